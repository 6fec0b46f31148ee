#pragma once
// Font: a host font (attribute type 10); nothing beyond its header is used. A font built by a name
// the host does not know stays unloaded with index 0 (its first use reads a blank record).
#include "model/RecordAttribute.h"

namespace kestrova {

class Font : public TypedRecordAttribute<10, Font> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    explicit Font(const String& name) : TypedRecordAttribute(AttributeLink()) { linkByName(name); }
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
};

} // namespace kestrova
