#pragma once
// The framing member kinds. Each differs from FramingMember in a few timber operations: its standard
// library part, how its anchor is applied, how its path is shaped, its section. Profiled members may
// be bent by rises at mid-span and have their far end displaced; their path follows.
#include "timber/CraftedObject.h"

namespace halvenk {

// The list of the kinds' part names: 7 "Curved Timber", 8 "Elevation Template", 9 "Extrusion
// Template", 10 "Lathe Template", 12 "Assembly", 33 "Rectilinear" to 40 "Round Tapered".
constexpr std::int16_t kPartNames = 32521;

// The library part of that item of the names list, by name, of the object kind 4.
ComponentLink namedPart(int item);

// True when the library part of the object record descends from the family of the add-on's built-in
// part of that FILE resource (a template). The factories ask it of every object they are offered, so
// the part's family is read from its stored source, without making an element or asking which of the
// host's built-in families the part descends from.
bool descendsFromTemplate(const hostapi::ElementRecord& record, std::int16_t templateResource);

// A framing kind: its host element constructor, copies, and its standard part (item 0: none).
template <class Base, int StandardItem> class FramingKind : public Base {
public:
    FramingKind(const hostapi::ElementRecord& record, const ElementLink& link) : Base(record, link) {}
    FramingKind(const FramingKind&) = default;

    bool getStandardPart(ComponentLink& link) override {
        if constexpr (StandardItem == 0) {
            return false;
        } else {
            link = namedPart(StandardItem);
            return true;
        }
    }

protected:
    FramingKind(const ComponentLink& part, std::int32_t variation) : Base(part, variation) {}
};

class Profiled : public FramingMember {
public:
    using FramingMember::FramingMember;
    Profiled(const Profiled&) = default;
    Profiled* clone() const override;

    // Straight from the origin to (length + end displacement); bent by "hPath" to the side and
    // "vPath" upwards as arcs through their mid-span rise, divided within "arcToler".
    bool getPath(std::vector<CadPoint>& points) override;
    bool isShaped() override { return true; }

    // "hPath" and "vPath" (0 when missing); true when both exist. The setter writes each present.
    bool getPathOffsets(double& h, double& v);
    bool setPathOffsets(double h, double v);
    // "hEnd" and "vEnd", alike.
    bool getEnds(double& h, double& v);
    bool setEnds(double h, double v);
    // Both rises exist and one is not 0.
    bool isBent();
    // Both end displacements exist and one is not 0.
    bool hasEndOffsets();
};

#define HALVENK_KIND(Name, Base, Item)                                                                                 \
    class Name : public FramingKind<Base, Item> {                                                                      \
    public:                                                                                                            \
        using FramingKind::FramingKind;                                                                                \
        Name(const Name&) = default;                                                                                   \
        Name* clone() const override { return new (std::nothrow) Name(*this); }                                        \
    }

HALVENK_KIND(Camber, FramingMember, 37);
HALVENK_KIND(Jowl, FramingMember, 36);
HALVENK_KIND(Peg, FramingMember, 35);
HALVENK_KIND(Rectilinear, FramingMember, 33);
HALVENK_KIND(RoundTaper, FramingMember, 40);
HALVENK_KIND(SquareRound, FramingMember, 39);
HALVENK_KIND(Taper, FramingMember, 34);
HALVENK_KIND(ConstSection, Profiled, 0);
HALVENK_KIND(Round, Profiled, 38);

#undef HALVENK_KIND

// A curved timber follows an arc in its elevation; its timber width is "TimberWid".
class Curved : public FramingKind<FramingMember, 7> {
public:
    using FramingKind::FramingKind;
    Curved(const Curved&) = default;
    Curved* clone() const override { return new (std::nothrow) Curved(*this); }

    bool getTimberWidth(double& width) override;
    // "profWide" and the timber width; true only when both exist.
    bool getSection(double& width, double& depth) override;
    bool setSectionWidth(double) override { return true; }
    bool isShaped() override { return true; }
    // The arc of chord "length" rising "vPath" (a whole turn without it), moved outwards by
    // "profDeep" plus "zOffset", in the x-z plane.
    bool getPath(std::vector<CadPoint>& points) override;
};

// A custom member is drawn as an elevation: its anchor chooses a point along the length and across
// the width, and z is not offset.
class Custom : public FramingKind<FramingMember, 0> {
public:
    using FramingKind::FramingKind;
    // A new member on the elevation template part.
    Custom();
    Custom(const ComponentLink& part) : FramingKind(part, kTimberVariation) {}
    Custom(const Custom&) = default;
    Custom* clone() const override { return new (std::nothrow) Custom(*this); }

    // With the length locked along a sideways bend, the offset along the length shrinks to the bent
    // member's chord.
    bool applyAnchor() override;
};

class Lathe : public FramingKind<FramingMember, 0> {
public:
    using FramingKind::FramingKind;
    // A new member on the lathe template part.
    Lathe();
    Lathe(const ComponentLink& part) : FramingKind(part, kTimberVariation) {}
    Lathe(const Lathe&) = default;
    Lathe* clone() const override { return new (std::nothrow) Lathe(*this); }
};

// An extrusion keeps "prevWide" and "prevDeep" in step with its section from the start: when it is
// made and whenever its parameters are read from the host.
class Extrusion : public FramingKind<Profiled, 0> {
public:
    Extrusion(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new member on the extrusion template part.
    Extrusion();
    Extrusion(const ComponentLink& part);
    Extrusion(const Extrusion& other);
    Extrusion* clone() const override { return new (std::nothrow) Extrusion(*this); }

    // Writes the object's B and height as the section (so its previous sizes too).
    void syncSection();
    // The parameters read from the host are brought in step too.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
};

} // namespace halvenk
