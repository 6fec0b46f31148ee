/*
 * Loads the stair tool's defaults into a temporary Object, corrects two of its parameters and
 * stores the object as the default again. Events of other kinds or for other tools are left at the
 * first check, and a parameter that is absent or has no values is skipped.
 */
#include "data/StairToolSubscriber.h"

#include "data/PartParameters.h"
#include "data/Stair.h"

using namespace kestrova;

namespace stairs {

bool StairToolSubscriber::handleToolEvent(ToolChangeEvent& event) {
    const ElementLink& kind = event.getKind();
    if (event.value != ToolChangeEvent::DefaultsChanged || !(kind.elementID == element_id(Object::TypeCode)) ||
        std::uint32_t(kind.hostVariation) != Stair::Variation)
        return false;
    Object defaults(true, std::int32_t(Stair::Variation));
    // The object takes its part's values; the tool's own parameter values come after.
    if (!defaults.applyDefaultParameters(false, false, true, true))
        return false;
    bool changed = false;
    if (auto* flag = findTyped<BooleanParameter>(defaults.getParameters(), "isNew");
        flag && !flag->getValues().empty() && !flag->getValues().front()) {
        flag->putValue(true, 0, 0);
        changed = true;
    }
    if (auto* version = findTyped<IntegerParameter>(defaults.getParameters(), "kestVersionNumber");
        version && !version->getValues().empty() && version->getValues().front() != 1) {
        version->putValue(1, 0, 0);
        changed = true;
    }
    // Once both values are right, a further event finds nothing to change, so storing cannot set
    // off an endless round of stores.
    if (changed)
        defaults.storeAsDefault();
    return false;
}

} // namespace stairs
