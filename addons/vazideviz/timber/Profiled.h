#pragma once
// Profiled: a framing member whose section is a library profile. Here only what the path extrusion
// stands on: the member's constructors.
#include "timber/CraftedObject.h"

namespace halvenk {

class Profiled : public FramingMember {
public:
    using FramingMember::FramingMember;
    Profiled(const Profiled&) = default;

    Profiled* clone() const override { return new Profiled(*this); }
};

} // namespace halvenk
