#pragma once
// IsPolygon: the drawing filter of elements that give a path: circles, lines and every element with
// a polygon memo.
#include "model/Drawing.h"

namespace kestrova {

class IsPolygon : public Drawing::Filter {
public:
    using Drawing::Filter::Filter;
    IsPolygon(const IsPolygon&) = default;
    IsPolygon& operator=(const IsPolygon&) = default;
    ~IsPolygon() override = default;

    IsPolygon* clone() const override { return new IsPolygon(*this); }
    bool accept(const Element& element) const override;
};

} // namespace kestrova
