/*
 * Supplies the parameter names a blob uses where Crafted asks by index, so the entries must keep
 * the order of the table in Crafted::getParameterName.
 */
#include "timber/Blob.h"

namespace halvenk {

const char* Blob::getParameterName(int index) const {
    static constexpr const char* kNames[Crafted::kParameterNames] = {
        "morvia_edgePen",    "morvia_fillPen",     "morvia_cutCount", "morvia_swivel",    "morvia_incline",
        "morvia_prevSwivel", "morvia_prevIncline", "morvia_cutAngle", "morvia_cutOffset", "morvia_isStretchy",
        "morvia_spots",      "morvia_spotCount",   "morvia_ID"};
    // An index outside the table gives an empty name, not null.
    return index >= 0 && index < Crafted::kParameterNames ? kNames[index] : "";
}

} // namespace halvenk
