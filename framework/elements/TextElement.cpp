/*
 * Keeps a text in two halves: style, pen and location in the record, the styled content in the
 * inherited memo part. loadMemo fills the content from the store; makeMemoRecord writes it to a
 * new memo record. makeHostRecord derives the memo flag, multi-style flag and line count from the
 * content, so these need no upkeep while the content changes.
 */
#include "elements/TextElement.h"

#include <memory>
#include <vector>

#include "elements/ElementMemoStore.h"
#include "model/Font.h"
#include "model/Pen.h"

namespace kestrova {

Text::Text(const hostapi::ElementRecord& source, const ElementLink& link) : DraftingElement(source, link) {
    record.text = source.text;
}

Text::Text(const String& content) : DraftingElement(hostapi::elemtype::Text), TextMemo(StyledString(content)) {
    setLoaded(true);
    loadDefaultRecord();
}

Element* Text::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Text ? new Text(record, link) : nullptr;
}

bool Text::load(std::uint64_t mask) {
    fetchUnlessLoaded(*this, mask);
    return isLoaded();
}

void Text::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchMemo(mask, store);
}

void Text::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!(hostapi::memomask::forRead(mask) & hostapi::memomask::Text))
        return;
    if (memoStoreFor(hostapi::memomask::Text, store))
        TextMemo::readFrom(*store);
}

hostapi::ElementMemo* Text::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    if (text.isEmpty())
        return nullptr;
    ElementMemoStore store;
    // writeTo loads the memo first and so is not const. Its result is not used: content without
    // style or ruler runs returns false but has already been written, and the check of the content
    // handle below decides.
    const_cast<Text*>(this)->TextMemo::writeTo(store);
    if (!store.getTarget().textContent)
        return nullptr;
    mask = hostapi::memomask::Text;
    return store.release();
}

hostapi::ElementRecord* Text::makeHostRecord() const {
    std::unique_ptr<hostapi::ElementRecord> made(DraftingElement::makeHostRecord());
    hostapi::TextRecord& part = made->text;
    const bool hasContent = text.getLength() > 0;
    made->header.hasMemo = hasContent;
    if (hasContent) {
        const int runs = text.getStyleRunCount();
        // Two runs or more set the flag and leave the record's style as it was; a single run
        // replaces the record's style with its own.
        part.multiStyle = runs > 1 ? 1 : 0;
        if (runs <= 1) {
            const StyledString::StyleRun first = text.getStyleRun(0);
            if (first.value)
                writeStyle(*first.value, part);
        }
        std::vector<LineRange> lines;
        // The count is the return value; the ranges collected in the vector are not used.
        part.lineCount = text.splitLines(lines, 0);
    } else {
        part.multiStyle = 0;
        part.lineCount = 0;
    }
    return made.release();
}

Pen* Text::getPen(int part) const {
    // The caller owns the pen. Parts other than 0 and 16 give an empty pen, not null.
    return part == 0 || part == 16 ? new Pen(AttributeLink(record.text.pen, Pen::TypeCode)) : new Pen();
}

void Text::setPen(const Attribute& pen, int part) {
    if (part == 0 || part == 16)
        record.text.pen = pen.getIndex().index;
}

void Text::setPosition(const CadPoint& point) {
    record.text.location = hostapi::Coord{point.getX(), point.getY()};
}

TextStyle* Text::getStyle(int part) const {
    if (part != 0 && part != 1)
        return nullptr;
    auto* style = new TextStyle(Font(AttributeLink(record.text.font, Font::TypeCode)),
                                Pen(AttributeLink(record.text.pen, Pen::TypeCode)));
    style->face = record.text.face;
    style->value1 = record.text.value1;
    style->value2 = record.text.value2;
    style->size = record.text.size;
    style->value3 = record.text.value3;
    return style;
}

void Text::writeStyle(const TextStyle& style, hostapi::TextRecord& to) {
    to.font = style.font.getIndex().index;
    to.pen = style.pen.getIndex().index;
    to.face = style.face;
    to.value1 = style.value1;
    to.value2 = style.value2;
    to.size = style.size;
    to.value3 = style.value3;
}

void Text::setStyle(const TextStyle& style, int part) {
    // Changes the record's style but not the runs of the content; for content of one style,
    // makeHostRecord puts that run's style over it again.
    if (part == 0 || part == 1)
        writeStyle(style, record.text);
}

void Text::loadDefaultRecord() {
    // The defaults must come first, because getStyle builds the style from the record they fill.
    loadHostDefaults(false);
    std::unique_ptr<TextStyle> style(getStyle(0));
    if (text.getLength() > 0)
        text.applyStyle(*style, 0, -1);
    setPosition(CadPoint());
}

} // namespace kestrova
