#include "model/RecordAttribute.h"

#include "model/AttributeDatabase.h"

namespace kestrova {

RecordAttribute::RecordAttribute(const RecordAttribute& other)
    : Attribute(other), record_(other.record_ ? std::make_unique<hostapi::AttributeRecord>(*other.record_) : nullptr) {}

RecordAttribute& RecordAttribute::operator=(const RecordAttribute& other) {
    if (this != &other) {
        Attribute::operator=(other);
        record_ = other.record_ ? std::make_unique<hostapi::AttributeRecord>(*other.record_) : nullptr;
    }
    return *this;
}

void RecordAttribute::load() const {
    if (record_)
        return;
    if (Specification* specification = link.specification) {
        std::unique_ptr<Attribute> made(specification->makeAttribute(link));
        if (made) {
            record_ = std::make_unique<hostapi::AttributeRecord>(made->getRecord());
            return;
        }
    }
    record_ = std::make_unique<hostapi::AttributeRecord>();
    link.makeHeader(record_->header);
}

const hostapi::AttributeRecord& RecordAttribute::getRecord() const {
    load();
    return *record_;
}

hostapi::AttributeRecord& RecordAttribute::editRecord() {
    load();
    return *record_;
}

hostapi::AttributeRecord* RecordAttribute::makeRecordCopy() const {
    return new hostapi::AttributeRecord(getRecord());
}

} // namespace kestrova
