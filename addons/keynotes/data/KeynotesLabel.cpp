#include "data/KeynotesLabel.h"

#include "Src/Environment/Host.h"
#include "data/LabelAttachment.h"
#include "libraryparts/Library.h"

#include <memory>

using namespace kestrova;

namespace keynotes {

Element* KeynotesLabel::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    Library* library = Host::instance().getLibrary();
    if (!library)
        return nullptr;
    auto label = std::make_unique<KeynotesLabel>(record, link);
    const FamilyGuid family = label->getFamilyGuid();
    if (family.isEmpty())
        return nullptr;
    const FamilyGuid builtIn = library->getFamilyGuid(BuiltInPart);
    if (builtIn.isEmpty() || !family.isSubtypeOf(builtIn))
        return nullptr;
    return label.release();
}

bool KeynotesLabel::collectNoteKeys(KeynoteList& keys) const {
    return appendNoteKeys(getParameters(), keys);
}

} // namespace keynotes
