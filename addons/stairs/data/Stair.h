#pragma once
// Stair: an object whose library part descends from the add-on's built-in stair part. The part builds
// the stair from its flight and leg parameters, which the add-on writes from a path, and reports the
// stair's two railing sides, which the add-on reads back.
#include "Src/Environment/Event.h"
#include "data/StairDesign.h"
#include "elements/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrova {
class CadPolygon;
class Setting;
} // namespace kestrova

namespace stairs {

class Stair : public kestrova::Object {
public:
    static constexpr std::int16_t BuiltInPart = 132;
    static constexpr std::uint32_t Variation = kestrova::fourCC("STRT");

    using Object::Object;
    Stair(const Stair& other) = default;
    ~Stair() override;

    // The creator: a stair for an object whose part descends from the built-in stair part; null otherwise.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    Stair* clone() const override { return new Stair(*this); }
    // "stairWidth"; 0 without it.
    double getWidth() const override;

    // Writes the path's design, marks the stair as pathed and of this version; true.
    bool applyPath(const StairNodes& path, bool join);
    // Sets "isNew" and commits it, so that the part's script runs for the change.
    void setNew(bool on);
    // "kestVersionNumber" becomes 1.
    void setVersionNumber();
    // "kestVersionNumber"; 0 without it.
    int getVersionNumber() const;
    // False only when "isNew" exists and is false.
    bool isNew() const;
    // The going measurement of the first flight (0 without it) and the setting that goes with it: the
    // default going for 0 and 1, the tread count for 2, none otherwise.
    int getDefaultGoingSetting(std::unique_ptr<kestrova::Setting>& setting) const;
    // The two railing sides in world coordinates as open paths, the right side first; false (nothing added) unless the
    // part reports both.
    bool exportRailingLegs(std::vector<kestrova::CadPolygon>& sides) const;
    // The path traced along an open polygon from its end nearer the stair (vertex 0 on a tie): a straight
    // run alternates flight and landing, a corner keeps the kind. True when it has at least 2 nodes.
    bool pathFromPolygon(const kestrova::CadPolygon& polygon, StairNodes& path) const;
};

} // namespace stairs
