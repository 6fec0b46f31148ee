/*
 * Copies the index of a host element's pen, fill, line style or finish into a named covering
 * parameter. The four functions differ only in the getter they call; putIndexOf does the shared
 * work.
 */
#include "data/Attributes.h"

#include "data/Covering.h"

#include "model/Attribute.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pattern.h"
#include "model/Pen.h"

#include <memory>

namespace coverings {

using namespace kestrova;

namespace {

// Attributes and fills (a Pattern is not an Attribute) alike; the caller's new object is deleted.
template <class Kind> void putIndexOf(Covering& covering, const char* name, Kind* attribute) {
    // Ownership is taken before any test, so the object is deleted on every path. A null or
    // invalid attribute writes nothing, and the parameter keeps its earlier value.
    const std::unique_ptr<Kind> owned(attribute);
    if (owned && owned->isValid())
        covering.putInt(name, owned->getIndex().index);
}

} // namespace

void putPen(Covering& covering, const char* name, const Element& host, int part) {
    putIndexOf(covering, name, host.getPen(part));
}

void putFill(Covering& covering, const char* name, const Element& host, int part) {
    putIndexOf(covering, name, host.getFill(part));
}

void putLineStyle(Covering& covering, const char* name, const Element& host, int part) {
    putIndexOf(covering, name, host.getLineStyle(part));
}

void putFinish(Covering& covering, const char* name, const Element& host, int part) {
    putIndexOf(covering, name, host.getFinish(part));
}

} // namespace coverings
