#include "model/Pen.h"

#include <algorithm>

#include "model/AttributeDatabase.h"

namespace kestrova {
namespace {

void makeBlank(hostapi::AttributeRecord& record) {
    record = hostapi::AttributeRecord{};
    record.pen.width = 0.1;
}

} // namespace

Pen::Pen() : Attribute(AttributeLink(), TypeCode), record_(std::make_unique<hostapi::AttributeRecord>()) {
    makeBlank(*record_);
}

Pen::Pen(const AttributeLink& link) : Attribute(link, TypeCode) {}

Pen::Pen(const hostapi::AttributeRecord& record, const AttributeLink& link)
    : Attribute(link, TypeCode), record_(std::make_unique<hostapi::AttributeRecord>(record)) {}

Pen::Pen(const Pen& other)
    : Attribute(other), record_(other.record_ ? std::make_unique<hostapi::AttributeRecord>(*other.record_) : nullptr) {}

Pen& Pen::operator=(const Pen& other) {
    if (this != &other) {
        Attribute::operator=(other);
        record_ = other.record_ ? std::make_unique<hostapi::AttributeRecord>(*other.record_) : nullptr;
    }
    return *this;
}

Attribute* Pen::create(const hostapi::AttributeRecord& record, const AttributeLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    return new Pen(record, link);
}

void Pen::load() const {
    if (record_)
        return;
    if (Specification* specification = link.specification) {
        std::unique_ptr<Attribute> made(specification->makeAttribute(link));
        if (auto* pen = dynamic_cast<Pen*>(made.get()); pen && pen->record_) {
            record_ = std::make_unique<hostapi::AttributeRecord>(*pen->record_);
            return;
        }
    }
    // A missing host pen keeps its link and reads as a blank pen.
    record_ = std::make_unique<hostapi::AttributeRecord>();
    makeBlank(*record_);
}

const hostapi::AttributeRecord& Pen::getRecord() const {
    load();
    return *record_;
}

hostapi::AttributeRecord& Pen::editRecord() {
    load();
    return *record_;
}

hostapi::AttributeRecord* Pen::makeRecordCopy() const {
    return new hostapi::AttributeRecord(getRecord());
}

Colour Pen::getColour() const {
    const hostapi::PenRecord& p = getRecord().pen;
    return Colour(p.red, p.green, p.blue, 1.0);
}

void Pen::setColour(const Colour& colour) {
    hostapi::PenRecord& p = editRecord().pen;
    p.red = colour.red;
    p.green = colour.green;
    p.blue = colour.blue;
}

std::int32_t Pen::getColourCode() const {
    const hostapi::PenRecord& p = getRecord().pen;
    return (std::int32_t(p.red * 255) << 16) | (std::int32_t(p.green * 255) << 8) | std::int32_t(p.blue * 255);
}

void Pen::setColourCode(std::int32_t code) {
    hostapi::PenRecord& p = editRecord().pen;
    p.red = std::min(((code >> 16) & 0xFF) / 255.0, 1.0);
    p.green = std::min(((code >> 8) & 0xFF) / 255.0, 1.0);
    p.blue = std::min((code & 0xFF) / 255.0, 1.0);
}

double Pen::getWidth() const {
    return getRecord().pen.width;
}

void Pen::setWidth(double width) {
    editRecord().pen.width = width;
}

} // namespace kestrova
