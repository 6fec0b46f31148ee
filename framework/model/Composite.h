#pragma once
// Composite: a composite structure (host attribute type 5). Its skins and lines are the
// ConstructionMemo part, moved through the host's definitions record; its index reads negated.
#include "elements/ConstructionMemo.h"
#include "model/Pattern.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class Composite : public TypedRecordAttribute<5, Composite>, public PatternOf<Composite>, public ConstructionMemo {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
    Composite(const Composite&) = default;
    Composite& operator=(const Composite&) = default;

    using Attribute::getLink;
    using Attribute::getName;
    using Attribute::isValid;

    AttributeIndex getIndex() const override { return AttributeIndex(std::int16_t(-link.index.index)); }
    // The skins and lines as a definitions record (the caller owns it); null when they cannot be written.
    hostapi::AttributeDefinitions* getRecordMemo() const override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
};

} // namespace kestrova
