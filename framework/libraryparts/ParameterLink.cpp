/*
 * Compares links with each other and with parameters by name or non-zero index; the row and column
 * a link carries take no part.
 */
#include "libraryparts/ParameterLink.h"

#include "libraryparts/Parameter.h"

namespace kestrova {

bool ParameterLink::operator==(const ParameterLink& other) const {
    if (!name.isEmpty() && !other.name.isEmpty())
        return name == other.name;
    return index != 0 && index == other.index;
}

bool ParameterLink::matches(const Parameter& parameter) const {
    if (!name.isEmpty())
        return parameter.getName() == name;
    return index != 0 && parameter.getIndex() == index;
}

} // namespace kestrova
