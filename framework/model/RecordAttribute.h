#pragma once
// RecordAttribute: an attribute kind that keeps nothing but its own copy of the host record, loaded
// from its attribute database on first need (a missing host attribute reads as a blank record of its
// type and index). The least form of the kinds whose own fields are not wrapped yet.
#include <memory>

#include "model/Attribute.h"

namespace kestrova {

class RecordAttribute : public Attribute {
public:
    RecordAttribute(const AttributeLink& link, std::uint8_t typeCode) : Attribute(link, typeCode) {}
    RecordAttribute(const RecordAttribute& other);
    RecordAttribute& operator=(const RecordAttribute& other);

    hostapi::AttributeRecord* makeRecordCopy() const override;
    void* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override;
    hostapi::AttributeRecord& editRecord() override;

private:
    void load() const;
    mutable std::unique_ptr<hostapi::AttributeRecord> record_;
};

// A kind of RecordAttribute with its host type code.
template <std::uint8_t Code, class Kind> class TypedRecordAttribute : public RecordAttribute {
public:
    static constexpr std::uint8_t TypeCode = Code;

    TypedRecordAttribute() : RecordAttribute(AttributeLink(), Code) {}
    explicit TypedRecordAttribute(const AttributeLink& link) : RecordAttribute(link, Code) {}

    Attribute* clone() const override { return new Kind(static_cast<const Kind&>(*this)); }
    std::uint8_t getType() const override { return Code; }
};

} // namespace kestrova
