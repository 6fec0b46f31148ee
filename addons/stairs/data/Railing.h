#pragma once
// Railing: an object whose library part descends from the add-on's built-in railing part. It runs along
// one side of a stair, its nodes following the side the stair part reports, with extensions of its own
// before the stair's first node and after its last that keep their shape when the stair changes.
#include "Src/Environment/Event.h"
#include "elements/Object.h"

#include <cstdint>

namespace stairs {

class Stair;

class Railing : public kestrova::Object {
public:
    static constexpr std::int16_t BuiltInPart = 133;
    static constexpr std::uint32_t Variation = kestrova::fourCC("RLGT");

    // The railing tool's default object, with the tool's parameter values.
    Railing();
    Railing(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    Railing(const Railing& other) = default;
    ~Railing() override;

    // The creator: a railing for an object whose part descends from the built-in railing part; null
    // otherwise.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    Railing* clone() const override { return new Railing(*this); }

    // "railingIsLeftSide"; false without it.
    bool isLeftSide() const;
    // "updateAll" becomes 1 and is committed, so that the part's script runs.
    void setUpdateAll();
    // Fits the railing to the stair's side (1 left, 0 right), keeping its extensions; placing (updating
    // false) also sets "flipRailing" for a left side. False, the railing unchanged, when a parameter of the
    // fit is missing, the side has no leg or the railing fewer than two nodes. Only the object in memory
    // changes. std::out_of_range from the parameters for an array shorter than its count says.
    bool updateFromStair(Stair& stair, int side, bool updating);
};

} // namespace stairs
