/*
 * Fits a covering to one column. Placement runs first and sets storey, position and angle; the
 * parameter step then copies sizes, flags and attributes from the same column. Both steps refuse a
 * host of another class.
 */
#include "data/ColumnCovering.h"

#include "data/Attributes.h"

#include "elements/Column.h"
#include "model/Attribute.h"

namespace coverings {

using namespace kestrova;

std::int16_t ColumnCovering::getHostType() const {
    return Column::TypeCode;
}

bool ColumnCovering::placeFromHost(const Element& host) {
    const auto* column = dynamic_cast<const Column*>(&host);
    // The base step sets the storey and fails when the host has none, in which case position and
    // angle stay untouched.
    if (!column || !Covering::placeFromHost(host))
        return false;
    setPosition(column->getPosition());
    // The two column angles are added, so the covering turns with both.
    setAngle(column->getRotation() + column->getDirectionAngle());
    return true;
}

bool ColumnCovering::setParametersFromHost(const Element& host) {
    const auto* column = dynamic_cast<const Column*>(&host);
    if (!column)
        return false;
    // Results of the single writes are not checked: a parameter that cannot be set does not stop
    // the others, and the method still returns true.
    putLength("ac_column_height", column->getHeight());
    putLength("ac_core_depth", column->getDepth());
    putLength("ac_core_width", column->getWidth());
    putLength("ac_ven_thick", column->getVeneerThickness());
    putBool("ac_wrapping", column->isWrapped());
    putBool("ac_circle_based", column->isCircular());
    putInt("ac_core_type", column->getCoreType());
    putInt("ac_core_anchor", column->getCoreAnchor());
    // The last argument is the part of the column the attribute is read from. Pens, fills, line
    // styles and finishes are fetched by separate getters, so part 1 recurs below for different
    // kinds.
    putPen(*this, "ac_core_pen", host, 1);
    putPen(*this, "ac_core_fill_pen", host, 11);
    putPen(*this, "ac_core_bg_pen", host, 12);
    putPen(*this, "ac_ven_pen", host, 2);
    putPen(*this, "ac_ven_bg_pen", host, 13);
    putPen(*this, "ac_cont_3d_pen", host, 10);
    putFill(*this, "ac_core_fill", host, 1);
    putFill(*this, "ac_ven_fill", host, 2);
    putLineStyle(*this, "ac_cont_ltype", host, 1);
    putFinish(*this, "ac_mater", host, 4);
    return true;
}

Element* ColumnCovering::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Objects of other variations share the type code, so both must match; null declines the
    // record.
    return record.header.typeID == TypeCode && std::int32_t(record.header.variationID) == Variation
               ? new ColumnCovering(record, link)
               : nullptr;
}

} // namespace coverings
