#pragma once
// LineStyle: a line type (host attribute type 3); nothing beyond its header is used.
#include "model/RecordAttribute.h"

namespace kestrova {

class LineStyle : public TypedRecordAttribute<3, LineStyle> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    // The low 16 bits are the index (the current project's database).
    explicit LineStyle(std::int32_t index) : TypedRecordAttribute(linkByIndex(index, TypeCode)) {}
    explicit LineStyle(const String& name) : TypedRecordAttribute(AttributeLink()) {
        linkByName(name);
        blankUnlessValid(name);
    }
    LineStyle(const LineStyle&) = default;
    LineStyle& operator=(const LineStyle&) = default;
};

} // namespace kestrova
