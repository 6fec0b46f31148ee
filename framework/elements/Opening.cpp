/*
 * Maps part codes to fields of the opening record that a subclass holds, reading through
 * getOpeningPart and writing through editOpeningPart, so no second copy of the attributes is kept
 * here. The getters build new attribute objects from the stored indices, and the setters store
 * just the index of the attribute passed in. Choosing a library part updates the record first and
 * then lets ComponentElem do its share.
 */
#include "elements/Opening.h"

#include "elements/HeldRecordParts.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {

Opening::Opening(const ElementLink& link, const ComponentLink& part) : ComponentElem(link, part) {}

// The record is ignored because the subclass stores it. getOpeningPart is pure virtual, so it must
// not be called from here.
Opening::Opening(const hostapi::ElementRecord&, const ElementLink& link, const ComponentLink& part)
    : ComponentElem(link, part) {}

// IFCMemo has to be named, since a copy constructor would otherwise default-construct that base
// and lose its state.
Opening::Opening(const Opening& other) : ComponentElem(other), IFCMemo(other) {}

Opening::~Opening() = default;

Pen* Opening::getPen(int part) const {
    const hostapi::OpeningRecord& o = getOpeningPart();
    const std::int16_t index = part == 0 || part == 1 ? o.pen
                               : part == 10           ? o.pen10
                               : part == 11           ? o.cutFillPen
                               : part == 12           ? o.cutFillBackgroundPen
                                                      : 0;
    return new Pen(heldrecord::penOf(index));
}

LineStyle* Opening::getLineStyle(int part) const {
    return new LineStyle(part == 0 || part == 1 ? getOpeningPart().lineType : 0);
}

Finish* Opening::getFinish(int part) const {
    return new Finish(part == 0 || part == 1 ? getOpeningPart().material : 0);
}

Pattern* Opening::getFill(int part) const {
    const std::int16_t fill = getOpeningPart().cutFill;
    // Index 0 means no cut fill and gives null, whereas pens, line styles and finishes come back
    // as attributes of index 0.
    if ((part == 0 || part == 1 || part == 3) && fill != 0)
        return new Fill(AttributeLink(fill, Fill::TypeCode));
    return nullptr;
}

void Opening::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::OpeningRecord& o = editOpeningPart();
    switch (part) {
    case 0:
        o.pen = o.pen10 = o.cutFillPen = o.cutFillBackgroundPen = index;
        break;
    case 1:
        o.pen = index;
        break;
    case 6:
    case 11:
        o.cutFillPen = index;
        break;
    case 8:
    case 12:
        o.cutFillBackgroundPen = index;
        break;
    case 10:
        o.pen10 = index;
        break;
    default:
        break;
    }
}

void Opening::setFill(const Attribute& fill, int part) {
    // Index 0 is refused, so this can replace a cut fill but not remove one.
    if ((part == 0 || part == 3) && fill.getType() == Fill::TypeCode && fill.getIndex().index > 0)
        editOpeningPart().cutFill = fill.getIndex().index;
}

void Opening::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        editOpeningPart().lineType = style.getIndex().index;
}

void Opening::setFinish(const Attribute& finish, int part) {
    if (part == 0 || part == 1)
        editOpeningPart().material = finish.getIndex().index;
}

void Opening::setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) {
    // Written before the base runs, so anything it reads from the opening part already names the
    // new library part.
    editOpeningPart().libraryPartIndex = link.index;
    ComponentElem::setComponent(ComponentLink(link), resetSizes, keepValues);
}

} // namespace kestrova
