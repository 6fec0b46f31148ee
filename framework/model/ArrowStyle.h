#pragma once
// ArrowStyle: the arrow of dimension lines and splines (arrow type, pen and size), handled like an
// attribute without a host table of its own (type code 0).
#include <cstdint>

#include "hostapi/Elements.h"
#include "model/Attribute.h"
#include "model/Pen.h"

namespace kestrova {

class ArrowStyle : public Attribute {
public:
    explicit ArrowStyle(std::int32_t arrowType); // pen 1, size 0.1
    explicit ArrowStyle(const hostapi::ArrowRecord& arrow);
    ArrowStyle(const ArrowStyle& other);
    ArrowStyle& operator=(const ArrowStyle& other);
    ~ArrowStyle() override = default;

    ArrowStyle* clone() const override { return new ArrowStyle(*this); }
    std::uint8_t getType() const override { return 0; }
    hostapi::AttributeRecord* makeRecordCopy() const override { return new hostapi::AttributeRecord(record_); }
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return record_; }
    hostapi::AttributeRecord& editRecord() override { return record_; }

    void toHostArrow(hostapi::ArrowRecord& arrow) const;
    std::int32_t getArrowType() const { return arrowType_; }
    const Pen& getPen() const { return pen_; }
    double getSize() const { return size_; }
    void setArrowType(std::int32_t type) { arrowType_ = type; }
    void setPen(const Pen& pen) { pen_ = pen; }
    void setSize(double size) { size_ = size; }
    // The three byte members (30, 0 and 0 unless set).
    const std::uint8_t* getExtraBytes() const { return extra_; }
    void setExtraByte(int index, std::uint8_t value) {
        if (index >= 0 && index < 3)
            extra_[index] = value;
    }

private:
    hostapi::AttributeRecord record_; // zeroed; an arrow has no host attribute
    std::int32_t arrowType_ = 0;
    Pen pen_;
    double size_ = 0.1;
    std::uint8_t extra_[3] = {30, 0, 0};
};

} // namespace kestrova
