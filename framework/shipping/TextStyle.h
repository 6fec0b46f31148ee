#pragma once
// TextStyle: the look of a run of text (face bits, size, colour and the host's further run values); the
// value of the style runs of a StyledString. Sizes are in millimetres. An attribute without a host table
// of its own (type code 0, a blank record).
#include "hostapi/Attributes.h"
#include "model/Attribute.h"
#include "presets/Colour.h"

#include <cstdint>

namespace kestrova {

class TextStyle : public Attribute {
public:
    using Colour = kestrova::Colour; // the framework's colour, handed on to controls as it is

    TextStyle() : Attribute(AttributeLink(), 0) {}
    // The defaults with a face word and a size.
    TextStyle(int face, double size)
        : Attribute(AttributeLink(), 0), face(static_cast<std::uint16_t>(face)), size(size) {}
    TextStyle(const TextStyle& other) = default;
    TextStyle& operator=(const TextStyle& other) = default;
    ~TextStyle() override = default;

    TextStyle* clone() const override { return new TextStyle(*this); }
    std::uint8_t getType() const override { return 0; }
    hostapi::AttributeRecord* makeRecordCopy() const override { return new hostapi::AttributeRecord(record_); }
    void* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return record_; }
    hostapi::AttributeRecord& editRecord() override { return record_; }

    void setColour(const Colour& value) { colour = value; }
    void setFaceBit1(bool on) { setFaceBit(0x1, on); }
    void setFaceBit2(bool on) { setFaceBit(0x2, on); }
    void setFaceBit4(bool on) { setFaceBit(0x4, on); }
    // The size in whole points, rounded half up.
    int getSizeInPoints() const;
    // The same index and every member equal (doubles exactly, colour channels within 1e-5).
    bool isEqual(const TextStyle& other) const;

    Colour colour;
    std::uint16_t face = 0;
    std::int16_t extraStyle = 0;
    std::int32_t value1 = 6;
    std::int32_t value2 = 0;
    double size = 3.0;
    double value3 = 3.0;
    double slant = 0.0;

private:
    hostapi::AttributeRecord record_; // blank: a text style has no host attribute
    void setFaceBit(std::uint16_t bit, bool on) { face = on ? std::uint16_t(face | bit) : std::uint16_t(face & ~bit); }
};

} // namespace kestrova
