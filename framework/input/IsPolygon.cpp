/*
 * Accepts an element by its dynamic type alone, so classes derived from the three tested ones pass
 * too.
 */
#include "input/IsPolygon.h"

#include "elements/DraftingLines.h"
#include "elements/PolygonMemo.h"

namespace kestrova {

bool IsPolygon::accept(const Element& element) const {
    return dynamic_cast<const Circle*>(&element) || dynamic_cast<const LineElement*>(&element) ||
           dynamic_cast<const PolygonMemo*>(&element);
}

} // namespace kestrova
