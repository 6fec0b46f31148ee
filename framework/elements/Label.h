#pragma once
// Label: the host's labels (type 16). A text label ("TEXT") carries its text in the text memo; a
// symbol label ("SYMB") is placed from a label library part (kind 9) and carries that part's
// parameters. Some members of the label record mean one thing for a text label and another for a
// symbol label; the operations read the one of the label's class. Part codes: 0 and 1 the label's
// lines (and its text style), 8 the part-8 pen, 16 a text label's text pen, 17 the arrow pen.
#include <cstdint>

#include "elements/ComponentElem.h"
#include "elements/TextMemo.h"
#include "hostapi/Codes.h"

namespace kestrova {

class ArrowStyle;
class LineStyle;
class Pen;
class TextStyle;

class Label : public ComponentElem, public TextMemo {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::Label;
    static constexpr std::uint32_t TextClass = hostapi::fourCC("TEXT");
    static constexpr std::uint32_t SymbolClass = hostapi::fourCC("SYMB");

    // The creator's: a symbol label's part from the record's part index, else an empty part link; the
    // text memo starts empty.
    Label(const hostapi::ElementRecord& record, const ElementLink& link);
    // The host's default label; with withMemo its memo parts come from the default memo, otherwise a
    // symbol label takes its part's sizes and parameters.
    explicit Label(bool withMemo);
    // A text label of the text with the host's defaults.
    explicit Label(const String& text);
    explicit Label(const char* text) : Label(String(text)) {}
    // A label of the part with an empty text and the host's defaults.
    explicit Label(const ComponentLink& component);
    // A copy is a new element until it is created in the host: its header has no element Guid.
    Label(const Label& other);
    ~Label() override;

    Label* clone() const override { return new Label(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // ---- Element ----
    Pen* getPen(int part) const override;
    LineStyle* getLineStyle(int part) const override;
    ArrowStyle* getArrowStyle(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    CadPoint getPosition() const override;
    void setPosition(const CadPoint& point) override;
    hostapi::ElementRecord* makeHostRecord() const override;
    // The data block, then the parameters, gables and text not loaded yet (a label has no gables, a
    // text label no parameters).
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // A symbol label's parameters (mask 4) and the text (0x180) in a new record. Null when a symbol
    // label's parameters cannot be written, and for a text label without text.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The mask of the record made for it, as the base makes it.
    std::uint64_t heldMemoMask() const override { return Element::heldMemoMask(); }
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // Label parts (kind 9, or 0) only: the label becomes a symbol label of the part.
    void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) override;
    // Every memo part loads through loadMemo.
    void fetch(std::uint64_t mask, MemoStore*& store) override;

    // ---- sizes: a symbol label's A and B, lengths when of fixed size, else factors of the part's defaults ----
    double getA() override;
    double getB() override;
    void setA(double value) override;
    void setB(double value) override;

    // ---- own ----
    virtual std::uint32_t getLabelClass() const { return record.label.labelKind; }
    virtual bool isTextLabel() const { return record.label.labelKind == TextClass; }
    virtual bool isSymbolLabel() const { return record.label.labelKind == SymbolClass; }
    virtual bool getSymbolFlag() const { return isSymbolLabel() && record.label.symbolFlag != 0; }
    virtual bool getExtraFlag() const { return false; }
    virtual void setLabelClass(std::uint32_t code) { record.label.labelKind = code; }
    // Symbol labels only; whether it is one.
    virtual bool setSymbolFlag(std::uint8_t value);
    virtual void prepare() {}
    // The label's text style for parts 0 and 1 (the caller owns it); null for other parts. A symbol
    // label's style has the main pen.
    TextStyle* getTextStyle(int part) const override;
    void setTextStyle(const TextStyle& style, int part) override;
    virtual double getAngle() const;
    virtual CadPoint getPointB() const { return CadPoint(record.label.middle, 0.0); }
    virtual CadPoint getPointC() const { return CadPoint(record.label.end, 0.0); }
    virtual CadPoint getPointD() const { return CadPoint(record.label.pointD, 0.0); }
    // Text labels only; whether it is one.
    virtual bool setTextValueA(double value);
    virtual bool setTextValueB(double value);
    // Symbol labels only: the angle reduced into [0, 2 pi).
    virtual void setAngle(double angle);
    virtual void setPointB(const CadPoint& point);
    virtual void setPointC(const CadPoint& point);
    virtual void setPointD(const CadPoint& point);
    // The host's defaults of the label's link, the text settings mirrored between the two kinds; with a
    // valid part the label becomes a symbol label of it with the part's fixed-size flag and default sizes.
    virtual void loadDefaultRecord();

protected:
    hostapi::ElementRecord record;

private:
    // Copies the text settings of the label's kind to the other kind's members.
    void mirrorTextSettings();
};

} // namespace kestrova
