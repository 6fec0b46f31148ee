#pragma once
// ZoneCategory: the host's zone category attribute (type 9): a code, the name of the library part
// that draws the zone stamp, a colour, and the stamp's parameters as the category's parameter memo
// (mask 4), which travel in the definitions record's parameter handle.
#include <cstdint>

#include "libraryparts/ComponentLink.h"
#include "libraryparts/ParameterMemo.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class ZoneCategory : public TypedRecordAttribute<9, ZoneCategory>, public ParameterMemo {
public:
    using Attribute::isValid;

    ZoneCategory() = default;
    explicit ZoneCategory(const AttributeLink& link) : TypedRecordAttribute(link) {}
    explicit ZoneCategory(std::int32_t index) : TypedRecordAttribute(linkByIndex(index, TypeCode)) {}
    explicit ZoneCategory(const String& name);
    ZoneCategory(const hostapi::AttributeRecord& record, const AttributeLink& link);
    ZoneCategory(const ZoneCategory& other) = default;
    ZoneCategory& operator=(const ZoneCategory& other);
    ~ZoneCategory() override = default;

    String getCode() const;
    String getStampName() const;
    // At most 7 UTF-16 code units.
    void setCode(const String& code);
    // At most 15 code units; links the stamp part (kind 6) and takes its default parameters.
    void setStampName(const String& name);
    std::int32_t getColourCode() const;
    void setColourCode(std::int32_t code);
    const ComponentLink& getStamp() const {
        getRecord();
        return stamp;
    }

    // A new definitions record with the stamp's default parameters; null without a library or when
    // the host gives none.
    hostapi::AttributeDefinitions* makeStampDefaults() const;
    // The category's parameters in a new definitions record (the caller owns it); null when the write
    // fails.
    hostapi::AttributeDefinitions* getRecordMemo() const override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;

protected:
    void recordTaken() override;

private:
    // The stamp named in the record, in the library of the category's project.
    void linkStamp();

    ComponentLink stamp;
};

} // namespace kestrova
