#pragma once
// Pen: the pen attribute (colour and line width in millimetres); its host record loads on first use.
#include <memory>

#include "model/Attribute.h"
#include "presets/Colour.h"

namespace kestrova {

class Pen : public Attribute {
public:
    static constexpr std::uint8_t TypeCode = 1;

    Pen(); // a blank record: width 0.1
    explicit Pen(const AttributeLink& link);
    Pen(const hostapi::AttributeRecord& record, const AttributeLink& link);
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);
    ~Pen() override = default;

    // The creator: null when the record is not a pen's.
    static Attribute* create(const hostapi::AttributeRecord& record, const AttributeLink& link);

    Pen* clone() const override { return new Pen(*this); }
    std::uint8_t getType() const override { return TypeCode; }
    hostapi::AttributeRecord* makeRecordCopy() const override;
    void* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override;
    hostapi::AttributeRecord& editRecord() override;

    Colour getColour() const;
    void setColour(const Colour& colour);
    std::int32_t getColourCode() const;
    void setColourCode(std::int32_t code);
    double getWidth() const;
    void setWidth(double width);

private:
    void load() const;
    mutable std::unique_ptr<hostapi::AttributeRecord> record_;
};

} // namespace kestrova
