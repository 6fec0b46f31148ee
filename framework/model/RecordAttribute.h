#pragma once
// RecordAttribute: the shape every record-holding attribute kind shares. It owns a heap copy of the
// host record, null while not loaded; the first read or write loads it through the link's attribute
// database. An attribute whose host record is missing reads its kind's blank record (Layer, City and
// LayerCombination also lose their link then, becoming new, unsaved attributes).
#include <memory>

#include "model/Attribute.h"

namespace kestrova {

class RecordAttribute : public Attribute {
public:
    RecordAttribute(const AttributeLink& link, std::uint8_t typeCode) : Attribute(link, typeCode) {}
    // A copy of the host record (its texture location copied too).
    RecordAttribute(const hostapi::AttributeRecord& record, const AttributeLink& link, std::uint8_t typeCode);
    RecordAttribute(const RecordAttribute& other);
    RecordAttribute& operator=(const RecordAttribute& other);
    ~RecordAttribute() override;

    hostapi::AttributeRecord* makeRecordCopy() const override;
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override;
    hostapi::AttributeRecord& editRecord() override;

    // The record is held (loaded or blank).
    bool hasRecord() const { return record_ != nullptr; }

protected:
    // The kind's blank record (zeroed, then the kind's own values).
    virtual void makeBlank(hostapi::AttributeRecord& record) const = 0;
    virtual bool unlinksWhenBlank() const { return false; }
    // The attribute made by the database is of this kind.
    virtual bool isSameKind(const Attribute& other) const = 0;
    // Takes the made attribute's record over instead of copying it (the texture location moves).
    virtual bool movesLoadedRecord() const { return false; }
    // A record was taken in (constructor from a record, load): caches follow it.
    virtual void recordTaken() {}

    // Loads the record when it is not held.
    void loadRecord() const;
    // A zeroed record with the kind's values (unlinking where the kind does).
    void setBlank() const;
    // The rule of the kinds built by name (called from the most-derived constructor): the link by
    // name (index 0 when the host does not find it) with the current project's database; then, when
    // the name is not empty and the attribute is not valid, a blank record holding the name.
    void linkByName(const String& name);
    void blankUnlessValid(const String& name);
    static AttributeLink linkByIndex(std::int32_t index, std::uint8_t typeCode);

    struct RecordDeleter {
        void operator()(hostapi::AttributeRecord* record) const { freeRecordCopy(record); }
    };
    using RecordPointer = std::unique_ptr<hostapi::AttributeRecord, RecordDeleter>;
    static RecordPointer copyRecord(const hostapi::AttributeRecord& record);

    mutable RecordPointer record_;
    // Loading, for the classes whose own members follow the record.
    mutable bool loading_ = false;
};

// A kind of RecordAttribute with its host type code. Kind may give a static blankRecord.
template <std::uint8_t Code, class Kind> class TypedRecordAttribute : public RecordAttribute {
public:
    static constexpr std::uint8_t TypeCode = Code;

    TypedRecordAttribute() : RecordAttribute(AttributeLink(), Code) {
        record_ = RecordPointer(new hostapi::AttributeRecord);
        Kind::blankRecord(*record_);
    }
    explicit TypedRecordAttribute(const AttributeLink& link) : RecordAttribute(link, Code) {}
    TypedRecordAttribute(const hostapi::AttributeRecord& record, const AttributeLink& link)
        : RecordAttribute(record, link, Code) {}

    Attribute* clone() const override { return new Kind(static_cast<const Kind&>(*this)); }
    std::uint8_t getType() const override { return Code; }

    // The creator: null when the record is not of this kind.
    static Attribute* create(const hostapi::AttributeRecord& record, const AttributeLink& link) {
        return record.header.typeID == Code ? new Kind(record, link) : nullptr;
    }
    static void blankRecord(hostapi::AttributeRecord& record) { record = hostapi::AttributeRecord{}; }

protected:
    void makeBlank(hostapi::AttributeRecord& record) const override { Kind::blankRecord(record); }
    bool isSameKind(const Attribute& other) const override { return dynamic_cast<const Kind*>(&other) != nullptr; }
};

} // namespace kestrova
