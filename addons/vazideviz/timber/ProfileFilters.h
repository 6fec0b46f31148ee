#pragma once
// The element filters of the profile and upgrade commands, and the profile type of a timber.
#include <cstdint>

#include "model/Drawing.h"

namespace halvenk {

using namespace kestrova;

class Crafted;

// The profile type of a timber: Custom 0, Extrusion 1, Lathe 2, PolyExtrusion 3; -1 for other kinds.
int getProfileKind(const Crafted& timber);
// The same for any element: -1 unless it is a profile timber.
int getProfileKind(const Element& element);

// Profile and blob timbers, and objects and lamps that have a 3D representation.
class IsUpgradeable : public Drawing::Filter {
public:
    using Drawing::Filter::Filter;
    explicit IsUpgradeable(const Drawing::Filter& base) : Drawing::Filter(base) {}
    IsUpgradeable* clone() const override { return new IsUpgradeable(*this); }
    bool accept(const Element& element) const override;
};

// With a part index (not 0): the objects of that part. Without: profile timbers, and objects whose "ID"
// (or, without one, "morvia_ID") begins with a profile kind code, "CUST", "EXTR" or "LATH", in any case.
class IsCustomTimber : public Drawing::Filter {
public:
    IsCustomTimber(const Drawing::Filter& base, std::int32_t partIndex) : Drawing::Filter(base), partIndex(partIndex) {}
    IsCustomTimber* clone() const override { return new IsCustomTimber(*this); }
    bool accept(const Element& element) const override;

    std::int32_t partIndex = 0;
};

// The objects of one library part.
class IsObjectIndex : public Drawing::Filter {
public:
    IsObjectIndex(const Drawing::Filter& base, std::int32_t partIndex) : Drawing::Filter(base), partIndex(partIndex) {}
    IsObjectIndex* clone() const override { return new IsObjectIndex(*this); }
    bool accept(const Element& element) const override;

    std::int32_t partIndex = 0;
};

} // namespace halvenk
