/*
 * Holds an attribute's host record as an owned heap copy that is loaded on first access. getRecord
 * goes through loadRecord, which asks the link's database for an attribute and takes or copies its
 * record, and falls back on setBlank. Loading happens inside const methods, so the record and the
 * loading flag are mutable state that the loading methods share.
 */
#include "model/RecordAttribute.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/String.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

RecordAttribute::RecordPointer RecordAttribute::copyRecord(const hostapi::AttributeRecord& record) {
    RecordPointer copy(new hostapi::AttributeRecord(record));
    // The plain copy shares the source's texture pointer. It is cleared before the allocation
    // below, so that a throw there cannot leave two records owning one location.
    copy->surface.textureFile = nullptr;
    if (record.surface.textureFile)
        copy->surface.textureFile = new hostapi::FileLocation(*record.surface.textureFile);
    return copy;
}

RecordAttribute::RecordAttribute(const hostapi::AttributeRecord& record, const AttributeLink& link,
                                 std::uint8_t typeCode)
    : Attribute(link, typeCode), record_(copyRecord(record)) {}

RecordAttribute::RecordAttribute(const RecordAttribute& other)
    : Attribute(other), record_(other.record_ ? copyRecord(*other.record_) : nullptr) {}

RecordAttribute& RecordAttribute::operator=(const RecordAttribute& other) {
    if (this != &other) {
        // Copied before anything is assigned, so a failed allocation leaves this record and link
        // as they were. A source without a record leaves this one unloaded too.
        RecordPointer copy = other.record_ ? copyRecord(*other.record_) : nullptr;
        Attribute::operator=(other);
        record_ = std::move(copy);
    }
    return *this;
}

RecordAttribute::~RecordAttribute() = default;

AttributeLink RecordAttribute::linkByIndex(std::int32_t index, std::uint8_t typeCode) {
    return AttributeLink(AttributeIndex::fromInt(index), typeCode);
}

void RecordAttribute::setBlank() const {
    if (!record_)
        record_ = RecordPointer(new hostapi::AttributeRecord);
    else {
        // The assignment below overwrites the pointer, so the location has to be freed first. The
        // record object itself is reused, and references to it stay valid.
        delete record_->surface.textureFile;
        *record_ = hostapi::AttributeRecord{};
    }
    makeBlank(*record_);
    if (unlinksWhenBlank())
        const_cast<RecordAttribute*>(this)->setLink(AttributeLink());
    const_cast<RecordAttribute*>(this)->recordTaken();
}

void RecordAttribute::loadRecord() const {
    if (record_ || loading_)
        return;
    loading_ = true;
    // Clears the flag on every way out, exceptions included. While it is set, a nested call
    // returns at once instead of loading again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    if (Specification* specification = link.specification) {
        std::unique_ptr<Attribute> made(specification->makeAttribute(link));
        if (made && isSameKind(*made)) {
            auto& source = static_cast<RecordAttribute&>(*made);
            // Looks at the member directly, since getRecord would start a load in the made
            // attribute. No record, another kind or no database all end in setBlank.
            if (source.record_) {
                if (movesLoadedRecord())
                    record_ = std::move(source.record_);
                else
                    record_ = copyRecord(*source.record_);
                const_cast<RecordAttribute*>(this)->recordTaken();
                return;
            }
        }
    }
    setBlank();
}

const hostapi::AttributeRecord& RecordAttribute::getRecord() const {
    loadRecord();
    // A reference taken at this point lasts only until loadRecord stores the loaded record in
    // place of the blank one.
    if (!record_)
        setBlank(); // only while the record is being loaded
    return *record_;
}

hostapi::AttributeRecord& RecordAttribute::editRecord() {
    return const_cast<hostapi::AttributeRecord&>(getRecord());
}

hostapi::AttributeRecord* RecordAttribute::makeRecordCopy() const {
    // Ownership passes to the caller.
    return copyRecord(getRecord()).release();
}

void RecordAttribute::linkByName(const String& name) {
    AttributeLink byName(name, getType(), Host::instance().getSpecification());
    link.index = byName.index;
    link.specification = Host::instance().getSpecification();
}

void RecordAttribute::blankUnlessValid(const String& name) {
    if (name.isEmpty() || isValid())
        return;
    setBlank();
    // Written after setBlank, which would otherwise wipe the name.
    record_->header.name = limitedName(name);
}

} // namespace kestrova
