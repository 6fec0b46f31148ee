/*
 * Keeps a label as a header and a label record whose labelKind makes it either a text label or a
 * symbol label, and several record fields change their meaning with that kind. The text lives in
 * the TextMemo part, the library part and its parameters in the ComponentElem base, and one memo
 * store serves both when reading and writing. Setting a component turns the label into a symbol
 * label. Its sizes are held as lengths when fixedSize is set, else as factors of the library
 * part's default sizes.
 */
#include "elements/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "hostapi/LibraryParts.h"
#include "model/ArrowStyle.h"
#include "model/Font.h"
#include "model/LineStyle.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"

namespace kestrova {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr int Part8 = 8;
constexpr int TextPart = 16;
constexpr int ArrowPart = 17;

// Parts 0 and 1 are the same main part, so setting a pen through one changes what the other
// returns.
bool isMainPart(int part) {
    return part == 0 || part == 1;
}

ElementLink newLabelLink() {
    return ElementLink(element_id(std::uint8_t(Label::TypeCode)), 0);
}

ComponentLink labelPart(std::int32_t index) {
    return ComponentLink(index, hostapi::libtype::Label, Host::instance().getLibrary());
}

Pen* penOf(std::int16_t index) {
    return new Pen(AttributeLink(index, Pen::TypeCode));
}

// Drops z, as the record keeps its points in the plan; getPosition hands them back with z 0.
hostapi::Coord planOf(const CadPoint& point) {
    return hostapi::Coord{point.getX(), point.getY()};
}

// value / base, or value itself when there is no base to divide by.
double ratio(double value, double base) {
    return base != 0.0 ? value / base : value;
}

} // namespace

// Only a symbol label passes its library part index to the base; a text label gets index 0
// whatever its record holds there.
Label::Label(const hostapi::ElementRecord& host, const ElementLink& link)
    : ComponentElem(link, labelPart(host.label.labelKind == SymbolClass ? host.label.libraryPartIndex : 0)) {
    record.header = host.header;
    record.label = host.label;
}

Label::Label(bool withMemo) : ComponentElem(newLabelLink(), labelPart(0)) {
    record.header.typeID = TypeCode;
    auto* memo = withMemo ? new hostapi::ElementMemo : nullptr;
    // The store takes the memo record over here, so it is released whether or not the host gives
    // defaults.
    std::unique_ptr<ElementMemoStore> store(memo ? new ElementMemoStore(memo) : nullptr);
    hostapi::ElementRecord defaults;
    if (Element::loadDefaults(defaults, memo)) {
        // The record has to be in place before loadMemo, which decides by the label's kind what to
        // read. The type is set again because the assignment replaces the whole header.
        record = defaults;
        record.header.typeID = TypeCode;
        record.header.hasMemo = true;
        if (store) {
            // loadMemo may change the pointer it is given, so it gets a copy and the unique_ptr
            // stays the owner.
            ElementMemoStore* s = store.get();
            loadMemo(hostapi::memomask::All, s);
        }
        mirrorTextSettings();
    } else {
        record = hostapi::ElementRecord{};
        record.header.typeID = TypeCode;
    }
    // The base was built with index 0, since the default label's library part is known only once
    // the defaults have arrived. Sizes are reset and values kept only when no memo was asked for.
    if (isSymbolLabel())
        setComponent(labelPart(record.label.libraryPartIndex), !withMemo, !withMemo);
}

Label::Label(const String& text) : ComponentElem(newLabelLink(), labelPart(0)), TextMemo(StyledString(text)) {
    record.header.typeID = TypeCode;
    // The given text counts as loaded, so that loadMemo does not add the text part to its mask by
    // itself.
    TextMemo::setLoaded(true);
    loadDefaultRecord();
    // A text label also when the host's default label is a symbol label (its text settings mirrored).
    record.label.labelKind = TextClass;
}

// The base holds the component before loadDefaultRecord runs, and that call makes the label a
// symbol label and sets its sizes when the component is valid.
Label::Label(const ComponentLink& component) : ComponentElem(newLabelLink(), component) {
    record.header.typeID = TypeCode;
    TextMemo::setLoaded(true);
    loadDefaultRecord();
}

// The copied header loses its Guid, so the new label's record does not name the source element.
Label::Label(const Label& other) : ComponentElem(other), TextMemo(other), record(other.record) {
    record.header.guid = hostapi::Guid{};
}

Label::~Label() = default;

Element* Label::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Label(record, link) : nullptr;
}

// ---- Element ----

Pen* Label::getPen(int part) const {
    const hostapi::LabelRecord& l = record.label;
    if (isMainPart(part))
        return penOf(l.pen);
    if (part == Part8)
        return penOf(l.pen8);
    // The text style of a symbol label uses the main pen, so this part has no pen of its own there
    // and falls through to an empty Pen.
    if (part == TextPart && isTextLabel())
        return penOf(l.textPen);
    if (part == ArrowPart)
        return penOf(l.arrow.arrowPen);
    return new Pen();
}

LineStyle* Label::getLineStyle(int part) const {
    return new LineStyle(isMainPart(part) ? std::int32_t(record.label.lineType) : 0);
}

// Other parts give null here, while getPen and getLineStyle return an object for them too, so a
// caller has to test the result.
ArrowStyle* Label::getArrowStyle(int part) const {
    return isMainPart(part) ? new ArrowStyle(record.label.arrow) : nullptr;
}

// Takes the same parts as getPen; another part, or the text part of a symbol label, is ignored
// without a sign to the caller.
void Label::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::LabelRecord& l = record.label;
    if (isMainPart(part))
        l.pen = index;
    else if (part == Part8)
        l.pen8 = index;
    else if (part == TextPart && isTextLabel())
        l.textPen = index;
    else if (part == ArrowPart)
        l.arrow.arrowPen = index;
}

void Label::setLineStyle(const Attribute& style, int part) {
    if (isMainPart(part))
        record.label.lineType = style.getIndex().index;
}

void Label::setArrowStyle(const ArrowStyle& arrow, int part) {
    if (isMainPart(part))
        arrow.toHostArrow(record.label.arrow);
}

CadPoint Label::getPosition() const {
    return CadPoint(record.label.begin, 0.0);
}

void Label::setPosition(const CadPoint& point) {
    record.label.begin = planOf(point);
}

hostapi::ElementRecord* Label::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->label = record.label;
    // The link writes last, so its values win over those held in the record.
    link.writeHostHeader(made->header, true);
    return made;
}

void Label::fetch(std::uint64_t mask, MemoStore*& store) {
    ComponentElem::fetch(mask, store);
}

void Label::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    if (!memoSuppressed && !TextMemo::isLoaded())
        mask |= hostapi::memomask::Text;
    // A label has no gables, and a text label no part parameters: neither is fetched.
    GableMemo::setLoaded(true);
    if (isTextLabel())
        ParameterMemo::setLoaded(true);
    // The element's data block first, then the parameters; the store it leaves serves the text too.
    ComponentElem::loadMemo(mask, store);
    // Without a store the text counts as loaded, which keeps the next load from adding the text
    // bit again. With a store but no text bit in the mask, the loaded state is left alone.
    if (!store) {
        TextMemo::setLoaded(true);
    } else if (mask & hostapi::memomask::Text) {
        TextMemo::readFrom(*store);
        // What the host holds, an empty text included: it is not asked again.
        TextMemo::setLoaded(true);
    }
}

// Packs parameters and text into one new memo record, which the caller owns. The mask is built
// from the handles the record really holds, so the mask the base reports is not used.
hostapi::ElementMemo* Label::makeMemoRecord(std::uint64_t& mask) const {
    auto& self = const_cast<Label&>(*this);
    mask = 0;
    hostapi::ElementMemo* made = nullptr;
    if (isSymbolLabel()) {
        std::uint64_t partMask = 0;
        made = ComponentElem::makeMemoRecord(partMask);
        if (!made)
            return nullptr;
        // A label has no gables, so the handle the base may have made is freed and no bit is set
        // for it.
        freeHandle(&made->gables);
    }
    ElementMemoStore store(made);
    if (store.getTarget().params)
        mask = ParameterMemo::Mask;
    // A text without style runs is written as its content alone, as texts are.
    const bool written = self.TextMemo::writeTo(store) || store.getTarget().textContent;
    if (written && store.getTarget().textContent)
        mask |= hostapi::memomask::Text;
    // A symbol label goes on without text because its parameters still have to be written; a text
    // label without text has nothing to write.
    if (!written && !isSymbolLabel())
        return nullptr;
    return store.release();
}

void Label::setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) {
    // Links of another library part type leave the label unchanged. An accepted link makes even a
    // text label a symbol label, and it is passed on with the label type, also when it came as
    // Any.
    if (link.type != hostapi::libtype::Label && link.type != hostapi::libtype::Any)
        return;
    record.label.labelKind = SymbolClass;
    record.label.libraryPartIndex = link.index;
    ComponentElem::setComponent(ComponentLink(link.index, hostapi::libtype::Label, link.library), resetSizes,
                                keepValues);
}

// ---- sizes ----

double Label::getA() {
    if (isTextLabel())
        return 0.0;
    // With a default of 0.5 and a factor of 2 the size is 1.0; with fixedSize the stored number is
    // the size itself.
    return record.label.fixedSize ? record.label.symbolA : getDefaultA() * record.label.symbolA;
}

double Label::getB() {
    if (isTextLabel())
        return 0.0;
    return record.label.fixedSize ? record.label.symbolB : getDefaultB() * record.label.symbolB;
}

void Label::setA(double value) {
    if (!isSymbolLabel())
        return;
    // Only a fixed size is handed to the base as well. Otherwise just the factor changes: 1.0
    // asked with a default of 0.5 stores 2, which getA turns back into 1.0.
    if (record.label.fixedSize) {
        record.label.symbolA = value;
        ComponentElem::setA(value);
    } else {
        record.label.symbolA = ratio(value, getDefaultA());
    }
}

void Label::setB(double value) {
    if (!isSymbolLabel())
        return;
    if (record.label.fixedSize) {
        record.label.symbolB = value;
        ComponentElem::setB(value);
    } else {
        record.label.symbolB = ratio(value, getDefaultB());
    }
}

// ---- own ----

bool Label::setSymbolFlag(std::uint8_t value) {
    if (!isSymbolLabel())
        return false;
    record.label.symbolFlag = value;
    return true;
}

TextStyle* Label::getTextStyle(int part) const {
    if (!isMainPart(part))
        return nullptr;
    const hostapi::LabelRecord& l = record.label;
    if (isSymbolLabel()) {
        auto* style =
            new TextStyle(Font(AttributeLink(l.symbolFont, Font::TypeCode)), Pen(AttributeLink(l.pen, Pen::TypeCode)));
        style->face = l.symbolFace;
        // The record keeps a third of the value; a project file may carry any 32-bit number there.
        constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
        // The product is formed in 64 bits and then clamped: a stored 1000000000 would give
        // 3000000000 and is returned as 2147483647.
        style->value1 = std::int32_t(std::clamp(std::int64_t(l.symbolValue1) * 3, low, high));
        style->size = l.symbolTextSize;
        return style;
    }
    auto* style =
        new TextStyle(Font(AttributeLink(l.textFont, Font::TypeCode)), Pen(AttributeLink(l.textPen, Pen::TypeCode)));
    style->face = l.textFace;
    style->value1 = l.textValue1;
    style->value2 = l.textValue2;
    style->size = l.textSize;
    style->value3 = l.angle; // a text label keeps its value 3 where a symbol label keeps its angle
    return style;
}

void Label::setTextStyle(const TextStyle& style, int part) {
    if (!isMainPart(part))
        return;
    hostapi::LabelRecord& l = record.label;
    if (isSymbolLabel()) {
        l.symbolFont = style.font.getIndex().index;
        // This is also the pen of parts 0 and 1, so a new text style changes what getPen returns
        // for them.
        l.pen = style.pen.getIndex().index;
        l.symbolFace = style.face;
        // The division drops the remainder, so a value that is no multiple of 3 reads back closer
        // to zero: 100 is stored as 33 and returned as 99.
        l.symbolValue1 = style.value1 / 3;
        l.symbolTextSize = style.size;
        return;
    }
    l.textFont = style.font.getIndex().index;
    l.textPen = style.pen.getIndex().index;
    l.textFace = style.face;
    l.textValue1 = style.value1;
    l.textValue2 = style.value2;
    l.textSize = style.size;
    l.angle = style.value3;
}

double Label::getAngle() const {
    // A text label's angle comes from textAngle because its angle field carries value 3 of the
    // text style.
    return isSymbolLabel() ? record.label.angle : record.label.textAngle;
}

bool Label::setTextValueA(double value) {
    if (!isTextLabel())
        return false;
    record.label.textValueA = value;
    return true;
}

bool Label::setTextValueB(double value) {
    if (!isTextLabel())
        return false;
    record.label.textValueB = value;
    return true;
}

void Label::setAngle(double angle) {
    if (!isSymbolLabel())
        return;
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn:
    // 5 pi becomes pi, and -pi/2 becomes 3 pi/2.
    angle = std::fmod(angle, TwoPi);
    if (angle < 0.0)
        angle += TwoPi;
    record.label.angle = angle;
}

void Label::setPointB(const CadPoint& point) {
    record.label.middle = planOf(point);
}

void Label::setPointC(const CadPoint& point) {
    record.label.end = planOf(point);
}

void Label::setPointD(const CadPoint& point) {
    record.label.pointD = planOf(point);
}

void Label::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    if (Element::loadDefaults(defaults, nullptr)) {
        // The default header would replace the label's own Guid, so the Guid is saved and put
        // back. When the host refuses, header and label settings stay as they were and the steps
        // below still run.
        const hostapi::Guid guid = record.header.guid;
        record.header = defaults.header;
        record.header.typeID = TypeCode;
        record.header.guid = guid;
        record.label = defaults.label;
    }
    record.header.hasMemo = true;
    // Runs before the kind may change below, so that a default text label passes its font, size
    // and face on to the symbol label it becomes.
    mirrorTextSettings();
    if (!component.isValid())
        return;
    // The kind comes first, as setA and setB do nothing unless this is a symbol label.
    record.label.labelKind = SymbolClass;
    record.label.libraryPartIndex = component.index;
    std::int32_t index = component.index;
    hostapi::LibPartDetails details;
    // Has to be known before the sizes are set, since it decides whether they are stored as
    // lengths or factors. When the host refuses it is 0, and a non-zero default size is then
    // stored as factor 1.
    record.label.fixedSize =
        host::libraryPart(hostapi::code::LibPartDetailsGet, &index, &details) == hostapi::err::NoError ? details.fixSize
                                                                                                       : 0;
    setA(getDefaultA());
    setB(getDefaultB());
}

// Copies font, size and face from the fields of the current kind to those of the other, so that a
// later change of labelKind keeps the look of the text. Pens and the remaining text values are not
// copied, and a label of neither kind is left as it is.
void Label::mirrorTextSettings() {
    hostapi::LabelRecord& l = record.label;
    if (l.labelKind == TextClass) {
        l.symbolFont = l.textFont;
        l.symbolTextSize = l.textSize;
        l.symbolFace = l.textFace;
    } else if (l.labelKind == SymbolClass) {
        l.textFont = l.symbolFont;
        l.textSize = l.symbolTextSize;
        l.textFace = l.symbolFace;
    }
}

} // namespace kestrova
