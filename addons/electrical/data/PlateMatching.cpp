/*
 * Reduces a list of part names to one comparable string, and builds the same string from a part's
 * parameters, so that two sets match when their strings are equal. A separate test looks for a
 * selected component that already sits on a plate.
 */
#include "data/PlateMatching.h"

#include "data/ElectricalComponent.h"
#include "data/PartParameters.h"

#include "libraryparts/ComponentSource.h"
#include "model/Drawing.h"
#include "presets/settings/Setting.h"

#include <algorithm>
#include <memory>

namespace electrical {

using kestrova::String;

String selectionSignature(const std::vector<String>& names) {
    std::vector<String> lowered;
    lowered.reserve(names.size());
    for (const String& name : names)
        lowered.push_back(name.toLower());
    // Repeated names stay, so their number counts too: Switch, Socket, Switch becomes
    // "socket|switch|switch|".
    std::sort(lowered.begin(), lowered.end());
    String signature;
    for (const String& name : lowered)
        signature += name + String("|");
    return signature;
}

String plateSignature(kestrova::ParameterList& parameters) {
    // A missing or negative count gives no slots and so the empty signature.
    const int n = std::max(0, int(integerValue(parameters, "nComponents").value_or(0)));
    std::vector<String> names;
    for (int i = 0; i < n; ++i) {
        const std::unique_ptr<kestrova::Setting> cell(
            parameters.makeSetting(String("componentName"), std::uint64_t(i), 0));
        // A slot without a cell still adds an empty name, which keeps the number of slots visible
        // in the signature.
        names.push_back(cell ? cell->textValue() : String());
    }
    return selectionSignature(names);
}

bool hasPlatedComponent(kestrova::Drawing& drawing, const kestrova::ElementLinkList& elements) {
    for (const kestrova::ElementLink* link : elements) {
        if (!link)
            continue;
        std::unique_ptr<kestrova::Element> element(drawing.getElement(*link));
        auto* component = dynamic_cast<ElectricalComponent*>(element.get());
        if (component && component->isOnPlate())
            return true;
    }
    return false;
}

} // namespace electrical
