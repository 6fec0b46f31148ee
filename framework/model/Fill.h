#pragma once
// Fill: a fill type (host attribute type 4); nothing beyond its header is used.
#include "model/Pattern.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class Fill : public TypedRecordAttribute<4, Fill>, public PatternOf<Fill> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    // By name: a blank record holding the name when the host has none.
    explicit Fill(const String& name) : TypedRecordAttribute(AttributeLink()) {
        linkByName(name);
        blankUnlessValid(name);
    }
    Fill(const Fill&) = default;
    Fill& operator=(const Fill&) = default;

    using Attribute::getIndex;
    using Attribute::getLink;
    using Attribute::getName;
    using Attribute::isValid;
};

} // namespace kestrova
