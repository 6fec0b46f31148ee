/*
 * Carries one value between two parameter lists through a Setting, which is what lets the two
 * parameters differ in kind.
 */
#include "data/PartParameters.h"

#include "presets/settings/Setting.h"

#include <memory>

namespace electrical {

void copyCell(kestrova::ParameterList& source, const char* sourceName, kestrova::ParameterList& target,
              const char* targetName, std::uint64_t row) {
    kestrova::Parameter* from = source.findParameter(kestrova::String(sourceName));
    kestrova::Parameter* to = target.findParameter(kestrova::String(targetName));
    if (!from || !to)
        return;
    // The Setting made is owned here; when none is made, the target cell keeps its value.
    if (std::unique_ptr<kestrova::Setting> value(from->makeSetting(0, 0)); value)
        to->setValue(*value, row, 0);
}

} // namespace electrical
