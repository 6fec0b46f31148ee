#pragma once
// One element edit in the form the host's element-edit service takes: an edit type and the points
// that define it. Elements queue transformations; the drawings hand them to the host when they edit
// or copy elements.
#include <cstdint>

#include "hostapi/Elements.h"

namespace kestrova {

class CadPoint;
class Line;

class Transformation {
public:
    // Edit types (four-character codes).
    static constexpr std::uint32_t Drag = hostapi::fourCC("DRAG");
    static constexpr std::uint32_t Elevation = hostapi::fourCC("ELEV");
    static constexpr std::uint32_t VerticalStretch = hostapi::fourCC("VSTR");
    static constexpr std::uint32_t Mirror = hostapi::fourCC("MIRR");
    static constexpr std::uint32_t Rotate = hostapi::fourCC("ROTZ");
    static constexpr std::uint32_t Resize = hostapi::fourCC("RSIZ");
    static constexpr std::uint32_t Stretch = hostapi::fourCC("STRE");

    // An edit of a type about an origin. The record's flag byte is inverted: 1 when copy is false,
    // 0 when it is true.
    Transformation(std::uint32_t editType, bool copy, const CadPoint& origin);
    // The edit the user is performing, from the host's current-transformation record.
    explicit Transformation(const hostapi::EditRecord& current);
    Transformation(const Transformation&) = default;
    Transformation& operator=(const Transformation&) = default;
    virtual ~Transformation() = default;

    virtual Transformation* clone() const { return new Transformation(*this); }
    // Same type and flag byte, origins equal in plan and begin, end and third points equal (1e-5).
    virtual bool isEqual(const Transformation& other) const;

    // Begin and end from the two ends of a line.
    void setBeginEnd(const Line& line);

    const hostapi::EditParameters& getRecord() const { return record_; }
    hostapi::EditParameters& editRecord() { return record_; }
    std::uint32_t getType() const { return record_.typeID; }
    std::uint8_t getFlag() const { return record_.withDelete; }
    CadPoint getOrigin() const;
    CadPoint getBegin() const;
    CadPoint getEnd() const;
    CadPoint getThird() const;

protected:
    Transformation() = default;
    hostapi::EditParameters record_;
};

// A move by a displacement from a base point.
class MoveTransform : public Transformation {
public:
    MoveTransform(const CadPoint& displacement, const CadPoint& base);
    MoveTransform* clone() const override { return new MoveTransform(*this); }
};

// A rotation about a vertical axis through a centre.
class RotateTransform : public Transformation {
public:
    RotateTransform(double angle, const CadPoint& centre);
    RotateTransform* clone() const override { return new RotateTransform(*this); }
};

// The transformation of the element edit in progress, from the host's edit record; null when
// allocation fails.
Transformation* makeEditTransformation();

} // namespace kestrova
