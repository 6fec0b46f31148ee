/*
 * Compares family GUIDs to tell whether an element's part descends from a built-in part; an
 * invalid GUID on either side gives false.
 */
#include "data/PartParameters.h"

#include "elements/ComponentElem.h"
#include "libraryparts/Library.h"

namespace stairs {

bool descendsFromBuiltInPart(kestrova::Library& library, kestrova::ComponentElem& element, std::int16_t part) {
    const kestrova::FamilyGuid family = element.getFamilyGuid();
    if (!family.isValid())
        return false;
    const kestrova::FamilyGuid builtIn = library.getFamilyGuid(part);
    return builtIn.isValid() && family.isSubtypeOf(builtIn);
}

} // namespace stairs
