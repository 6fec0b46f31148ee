#pragma once
// Text: the host's text element (type 15). Its style lives in the record, its styled content in the
// text memo part (mask 0x180). Part codes 0 and 16 are the text pen; 0 and 1 the record's style.
#include "elements/DraftingLines.h"
#include "elements/TextMemo.h"

namespace kestrova {

class Text : public DraftingElement, public TextMemo {
public:
    Text(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new text of the content, in the style of the host's defaults, at the origin.
    explicit Text(const String& content = String());
    Text* clone() const override { return new Text(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The element's validity (the memo part is always valid).
    bool isValid() const override { return DraftingElement::isValid(); }
    // Fetches only a memo not loaded yet, so that content the program gave is not read over.
    bool load(std::uint64_t mask) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The content in a new memo record (mask 0x180); null (mask 0) for an empty text.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The record with the has-memo flag, the multi-style flag and the line count of the content; a
    // content of one style gives the record that style.
    hostapi::ElementRecord* makeHostRecord() const override;

    virtual Pen* getPen(int part) const;
    virtual void setPen(const Attribute& pen, int part);
    CadPoint getPosition() const override { return CadPoint(record.text.location, 0.0); }
    void setPosition(const CadPoint& point) override;
    double getHeight() const override { return record.text.height; }
    double getWidth() const override { return record.text.width; }

    virtual bool isTextFlag() const { return record.text.textFlag; }
    virtual std::int32_t getLineCount() const { return record.text.lineCount; }
    virtual void setLineCount(std::int32_t count) { record.text.lineCount = count; }
    // The record's style for parts 0 and 1 (the caller owns it); null for other parts.
    virtual TextStyle* getStyle(int part) const;
    virtual void setStyle(const TextStyle& style, int part);
    virtual double getExtraValue() const { return record.text.extraValue; }
    virtual void setWidth(double value) { record.text.width = value; }
    virtual void setHeight(double value) { record.text.height = value; }
    // The host's defaults; the whole content takes the record's style; the location the origin.
    virtual void loadDefaultRecord();

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.text = from.text;
    }

private:
    static void writeStyle(const TextStyle& style, hostapi::TextRecord& to);
};

} // namespace kestrova
