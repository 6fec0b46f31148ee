/*
 * Sorts elements by their class, and by an ID parameter where the class is not enough. The two
 * getProfileKind functions supply the type number that the first two filters build on, with -1
 * meaning no profile timber; IsObjectIndex compares part indexes alone.
 */
#include "timber/ProfileFilters.h"

#include "timber/Blob.h"
#include "timber/PolyExtrusion.h"
#include "timber/TimberKinds.h"

#include "elements/Lamp.h"
#include "elements/Object.h"
#include "libraryparts/TypedParameters.h"

namespace halvenk {

namespace {

// The first four characters of a string parameter in upper case; empty when there is none.
String kindCodeOf(const Object& object, const char* name) {
    // A parameter that exists but holds no string also gives an empty code.
    auto* parameter = dynamic_cast<const StringParameter*>(object.findParameter(String(name)));
    if (!parameter)
        return String();
    const String value = const_cast<StringParameter*>(parameter)->getValue(0, 0).toUpper();
    // "Custom-12" gives "CUST", which is how a longer ID matches its kind.
    return value.getSubstring(0, 4);
}

} // namespace

int getProfileKind(const Crafted& timber) {
    // The first cast that succeeds decides, so the order matters for a class that fits more than
    // one of them.
    if (dynamic_cast<const PolyExtrusion*>(&timber))
        return 3;
    if (dynamic_cast<const Custom*>(&timber))
        return 0;
    if (dynamic_cast<const Extrusion*>(&timber))
        return 1;
    if (dynamic_cast<const Lathe*>(&timber))
        return 2;
    return -1;
}

int getProfileKind(const Element& element) {
    auto* timber = dynamic_cast<const Crafted*>(&element);
    return timber ? getProfileKind(*timber) : -1;
}

bool IsUpgradeable::accept(const Element& element) const {
    if (getProfileKind(element) >= 0 || dynamic_cast<const Blob*>(&element))
        return true;
    // The 3D test applies to plain objects and lamps; profile and blob timbers were accepted above
    // without it.
    return (dynamic_cast<const Object*>(&element) || dynamic_cast<const Lamp*>(&element)) &&
           element.getElement3D() != nullptr;
}

bool IsCustomTimber::accept(const Element& element) const {
    auto* object = dynamic_cast<const Object*>(&element);
    if (!object)
        return false;
    // A part index given to the filter decides alone; the timber's kind and ID are then not looked
    // at.
    if (partIndex != 0)
        return object->getPartIndex() == partIndex;
    if (getProfileKind(element) >= 0)
        return true;
    String code = kindCodeOf(*object, "ID");
    // The second name counts when "ID" is absent altogether. An "ID" with some other code is not
    // overruled by it.
    if (!object->findParameter(String("ID")))
        code = kindCodeOf(*object, "morvia_ID");
    return code == "CUST" || code == "EXTR" || code == "LATH";
}

bool IsObjectIndex::accept(const Element& element) const {
    auto* object = dynamic_cast<const Object*>(&element);
    return object && object->getPartIndex() == partIndex;
}

} // namespace halvenk
