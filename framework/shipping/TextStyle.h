#pragma once
// TextStyle: the look of a run of text (pen, colour, font, face bits, size and the host's further run
// values); the value of the style runs of a StyledString. Sizes are in millimetres. An attribute
// without a host table of its own (type code 0, a blank record), never valid.
#include <cstdint>

#include "hostapi/Attributes.h"
#include "hostapi/TextLine.h"
#include "model/Attribute.h"
#include "model/Font.h"
#include "model/Pen.h"
#include "presets/Colour.h"

namespace kestrova {

class TextStyle : public Attribute {
public:
    // The defaults: a blank pen and font, opaque black, face 0, size 3.0.
    TextStyle() : Attribute(AttributeLink(), 0) {}
    // The defaults with a face word and a size.
    TextStyle(int face, double size)
        : Attribute(AttributeLink(), 0), face(static_cast<std::uint16_t>(face)), size(size) {}
    // Copies of the font and the pen with the defaults.
    TextStyle(const Font& font, const Pen& pen) : Attribute(AttributeLink(), 0), pen(pen), font(font) {}
    // Pen and font linked to the record's indices (not loaded), the record's size.
    explicit TextStyle(const hostapi::CompactTextRecord& record);
    // As the compact record, with face and second style word.
    explicit TextStyle(const hostapi::TextRunRecord& record);
    TextStyle(const TextStyle& other) = default;
    TextStyle& operator=(const TextStyle& other) = default;
    ~TextStyle() override = default;

    TextStyle* clone() const override { return new TextStyle(*this); }
    std::uint8_t getType() const override { return 0; }
    hostapi::AttributeRecord* makeRecordCopy() const override { return nullptr; }
    hostapi::AttributeDefinitions* getRecordMemo() const override { return nullptr; }
    const hostapi::AttributeRecord& getRecord() const override { return record_; }
    hostapi::AttributeRecord& editRecord() override { return record_; }

    void setFont(const Font& value) { font = value; }
    // The pen, and the colour from the pen (alpha 1.0).
    void setPen(const Pen& value);
    void setColour(const Colour& value) { colour = value; }
    void setFaceBit1(bool on) { setFaceBit(0x1, on); }
    void setFaceBit2(bool on) { setFaceBit(0x2, on); }
    void setFaceBit4(bool on) { setFaceBit(0x4, on); }
    // The size in whole points, rounded half up.
    int getSizeInPoints() const;
    hostapi::CompactTextRecord makeCompactRecord() const;
    hostapi::TextRunRecord makeRunRecord(std::int32_t position1, std::int32_t position2) const;
    // The host's length of a line of the text in this style ('GTLL'); 0 for an empty text or when the host
    // refuses. value's low 16 bits and the byte above them are passed on.
    double getLineLength(const String& text, std::int32_t value) const;
    // Equal indices, fonts, pens and colours (channels within 1e-5), then the doubles exactly and the rest.
    bool isEqual(const TextStyle& other) const;

    Pen pen;
    Colour colour{0.0, 0.0, 0.0, 1.0};
    Font font;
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
