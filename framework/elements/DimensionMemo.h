#pragma once
// DimensionMemo: the witness points of a dimension, one DimensionPoint per entry of the memo record's
// dimension handle. A DimensionPoint can also be made for a special point (node) of another element,
// found by asking the host for that element's nodes one after the other.
#include <cstdint>

#include "elements/Memo.h"
#include "geometry/CadPoint.h"
#include "hostapi/Elements.h"
#include "model/ElementLink.h"
#include "shipping/Vector.h"

namespace kestrova {

class TextStyle;

class DimensionPoint {
public:
    // The witness line of a point, by its host code.
    enum WitnessType { None = 0, Small = 1, Large = 2, Fixed = 3 };
    // "none", "small", "large", "fixed"; null for another value.
    static const char* witnessTypeName(std::int32_t type);
    // The type of a name; false (type unchanged) for another text.
    static bool witnessTypeFromName(const char* name, WitnessType& type);

    // A copy of a host entry (its host-owned value cleared); zeros without one.
    explicit DimensionPoint(const hostapi::DimensionPoint* entry = nullptr);
    // The point on node `node` of the link's element. With a target, the node whose plan position lies
    // within tolerance of it (node `node` first when given, else nodes 1, 2, ... until the host refuses:
    // then the point is not found); without one, node `node` itself (not found when the host refuses).
    DimensionPoint(const ElementLink& link, std::int32_t node, const CadPoint* target, std::int32_t value,
                   double tolerance);
    DimensionPoint(const DimensionPoint&) = default;
    DimensionPoint& operator=(const DimensionPoint&) = default;
    virtual ~DimensionPoint() = default;

    virtual DimensionPoint* clone() const { return new DimensionPoint(*this); }
    // A new style from the note settings (the caller owns it).
    virtual TextStyle* getNoteStyle() const;
    virtual void setNoteStyle(const TextStyle& style);

    // The dimensioned element (no project), its type and its node index in the pick sub-part.
    ElementLink getElementLink() const;
    void setElementLink(const ElementLink& link, std::int32_t node);
    // The plan position with the z of the 3D position.
    CadPoint getPosition() const;
    void setPosition(const CadPoint& point);
    // The point's foot on the dimension line.
    CadPoint getProjection() const { return CadPoint(entry.projection, 0.0); }
    void setProjection(const CadPoint& point) { entry.projection = {point.x, point.y}; }
    WitnessType getWitnessType() const { return WitnessType(entry.witnessType); }
    void setWitnessType(WitnessType type) { entry.witnessType = type; }
    double getWitnessSize() const { return entry.witnessSize; }
    void setWitnessSize(double size) { entry.witnessSize = size; }
    bool isFound() const { return !notFound; }
    std::int32_t getNodeIndex() const { return entry.hotspot; }
    const hostapi::DimensionPoint& getEntry() const { return entry; }

private:
    hostapi::DimensionPoint entry;
    bool notFound = false;
};

class DimensionMemo : public Memo {
public:
    using PointList = Vector<DimensionPoint>;

    DimensionMemo() = default;
    DimensionMemo(const DimensionMemo&) = default; // clones the points
    DimensionMemo& operator=(const DimensionMemo&) = default;
    ~DimensionMemo() override = default;

    // At least two points.
    bool isValid() const override { return points.size() >= 2; }
    // Reads only while the memo is not loaded: the point operations below mark it loaded, so points
    // set before the first read are not replaced by the host's (Element::reloadMemo reads again).
    bool load(std::uint64_t mask) override;
    // One entry per point in the store's dimension handle (none without points); true.
    bool writeTo(MemoStore& store) override;
    // One point per whole entry of the store's dimension handle; false (empty, not loaded) without one.
    bool readFrom(MemoStore& store) override;
    // Replaces the point at index and deletes the old one. Takes the point only when the index is in
    // range and the point is not the one held there; otherwise nothing (the caller keeps the point).
    virtual void setPoint(DimensionPoint* point, std::size_t index);
    // Takes the point (a null point is ignored): before index, or appended at or past the end.
    virtual void insertPoint(DimensionPoint* point, std::size_t index);
    // Takes the point (a null point is ignored) and appends it.
    virtual void addPoint(DimensionPoint* point);
    // Empties the list; with detach the points are left to the caller, else they are deleted.
    virtual void clear(bool detach);
    // Deletes the point at a valid index.
    virtual void removePoint(std::size_t index);
    virtual std::uint64_t getMemoMask() const { return hostapi::memomask::All; }

    // Null out of range; the memo keeps the point.
    DimensionPoint* getPoint(std::size_t index);
    std::size_t getPointCount();
    // The index of the first point from start tied to the link's element; 0xFFFFFFFF when none.
    std::uint32_t findPoint(const ElementLink& link, std::size_t start);
    void deleteAll() { points.deleteAll(); }

protected:
    PointList points;

private:
    void loadForEdit();
};

} // namespace kestrova
