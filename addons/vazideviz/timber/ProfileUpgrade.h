#pragma once
// Rebuilding a profile part from the current template of its kind: the part keeps its file, name,
// parameter values and polygon, and takes the template's scripts, parameters and version.
#include <memory>

#include "Src/Environment/String.h"

namespace kestrova {
class CadPoint;
class ObjectSource;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

// version: the timber's anchor scheme (1, or the part's version from 2 up). offset receives the move of
// the polygon to the part's origin that an older template makes. On success the pointer holds the
// rebuilt and stored part; on failure the error is shown (the template's message when it is missing,
// else the one of a part that could not be made) and the pointer is unchanged.
bool rebuildProfilePart(std::unique_ptr<ObjectSource>& source, const String& name, int type, int version,
                        CadPoint& offset);

} // namespace halvenk
