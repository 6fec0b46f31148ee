/*
 * Keeps a morph element as a copied host record plus a body memo and answers attribute, elevation
 * and quantity questions from them. Pens, line types, finish, fill flags and level are read and
 * written in the copy alone; area and volume are asked of the host through the link at each call.
 * Setters change nothing in the host by themselves: a caller gets the changed data from
 * makeHostRecord and makeMemoRecord. Calling reload replaces the copy and drops unsaved changes.
 */
#include "elements/FreeForm.h"

#include <algorithm>
#include <memory>

#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "geometry/Cube.h"
#include "model/LineStyle.h"
#include "model/Storey.h"

namespace kestrova {
namespace {

using namespace heldrecord;

// Copies just the header and the free-form part, so the other parts stay at their defaults however
// the source was filled.
hostapi::ElementRecord freeFormPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.freeForm = from.freeForm;
    return out;
}

} // namespace

// Delegates first, so the object already counts as constructed when reload asks the host, and an
// exception there still runs the destructor.
FreeForm::FreeForm() : FreeForm(hostapi::ElementRecord{}, ElementLink(element_id(std::uint8_t(TypeCode)), 0, nullptr)) {
    reload();
}

FreeForm::FreeForm(const hostapi::ElementRecord& source, const ElementLink& link)
    : Element(link), record(freeFormPart(source)) {}

// Compares the low byte of the type alone: 301 (256 + 45) is accepted as 45. Any other type gives
// null.
Element* FreeForm::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return std::uint8_t(record.header.typeID & 0xFF) == TypeCode ? new FreeForm(record, link) : nullptr;
}

double FreeForm::freeFormQuantity(double hostapi::ElementQuantity::FreeForm::*member) const {
    return quantity(link, &hostapi::ElementQuantity::freeForm, member);
}

double FreeForm::getSurfaceArea() const {
    return freeFormQuantity(&hostapi::ElementQuantity::FreeForm::surfaceArea);
}

double FreeForm::getVolume() const {
    return freeFormQuantity(&hostapi::ElementQuantity::FreeForm::volume);
}

// Each branch makes a new pen that the caller owns; an unlisted part gets pen 0, not null. Parts
// 11 and 12 pass the building material along with the own-pens flags, as the cut fill pens can
// depend on both.
Pen* FreeForm::getPen(int part) const {
    const hostapi::FreeFormRecord& f = record.freeForm;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(f.pen));
    case 6:
        return new Pen(penOf(f.pen6));
    case 8:
        return new Pen(penOf(f.pen8));
    case 10:
        return new Pen(penOf(f.pen10));
    case 11:
        return new Pen(cutFillPen(f.ownCutFillPens, f.cutFillPen, f.buildingMaterial, true));
    case 12:
        return new Pen(cutFillPen(f.ownCutFillPens, f.cutFillBackgroundPen, f.buildingMaterial, false));
    default:
        return new Pen(penOf(0));
    }
}

LineStyle* FreeForm::getLineStyle(int part) const {
    const hostapi::FreeFormRecord& f = record.freeForm;
    const std::int16_t index = part == 0 || part == 1 ? f.lineType : part == 3 ? f.lineType3 : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

// A null choice makes finishOrMaterial go by the building material, so parts other than 0 and 1
// never see the record's finish.
Finish* FreeForm::getFinish(int part) const {
    const std::int32_t* chosen = part == 0 || part == 1 ? &record.freeForm.finish : nullptr;
    return new Finish(finishOrMaterial(chosen, record.freeForm.buildingMaterial));
}

Pattern* FreeForm::getFill(int part) const {
    return part == 0 || part == 1 || part == 3 ? materialFill(record.freeForm.buildingMaterial) : nullptr;
}

void FreeForm::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::FreeFormRecord& f = record.freeForm;
    switch (part) {
    case 0:
        // Part 0 writes all six pens at once, although getPen(0) reads back just the main one.
        f.cutFillPen = f.cutFillBackgroundPen = f.pen10 = f.pen = f.pen6 = f.pen8 = index;
        break;
    case 1:
        f.pen = index;
        break;
    case 6:
        f.pen6 = index;
        break;
    case 8:
        f.pen8 = index;
        break;
    case 10:
        f.pen10 = index;
        break;
    case 11:
        f.cutFillPen = index;
        break;
    case 12:
        f.cutFillBackgroundPen = index;
        break;
    default:
        break;
    }
}

// Part 0 sets both line types, part 1 the first and part 3 the second; other parts change nothing.
void FreeForm::setLineStyle(const Attribute& style, int part) {
    const std::int16_t index = style.getIndex().index;
    if (part == 0 || part == 1)
        record.freeForm.lineType = index;
    if (part == 0 || part == 3)
        record.freeForm.lineType3 = index;
}

void FreeForm::setFinish(const Attribute& finish, int part) {
    if (part == 0 || part == 1)
        record.freeForm.finish = finishValue(finish);
}

CadPoint FreeForm::getPosition() const {
    // The box's fallback takes its z from the elevation, which comes from the record: no cycle.
    const std::unique_ptr<Cube> box(getBounds(false));
    if (!box)
        return CadPoint();
    // Takes the smaller coordinate on each axis, so corners given in reverse order work too: x of
    // 4 and 1 gives 1.
    return CadPoint(std::min(box->min.x, box->max.x), std::min(box->min.y, box->max.y),
                    std::min(box->min.z, box->max.z));
}

// The record holds the level relative to the storey. With level 0.5 on a storey at 3.0 the
// absolute answer is 3.5; without a storey both answers are 0.5. setElevation is the exact
// reverse.
double FreeForm::getElevation(bool absolute) const {
    double z = record.freeForm.level;
    if (absolute)
        if (const Storey* storey = getStorey())
            z += storey->getLevel();
    return z;
}

void FreeForm::setElevation(double z, bool absolute) {
    if (absolute)
        if (const Storey* storey = getStorey())
            z -= storey->getLevel();
    record.freeForm.level = z;
}

hostapi::ElementRecord* FreeForm::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(freeFormPart(record));
    link.writeHostHeader(out->header, true);
    return out;
}

hostapi::ElementMemo* FreeForm::makeMemoRecord(std::uint64_t& mask) const {
    // Cleared before the write, so the mask is 0 on the failing path as well.
    mask = 0;
    ElementMemoStore store;
    if (!const_cast<FreeForm*>(this)->BodyMemo::writeTo(store))
        return nullptr;
    return store.release();
}

// The base class loads first and may already fill the store, which is then reused. The body parts
// are added to the mask when the bodies are not loaded or not valid, unless memo loading is
// suppressed.
void FreeForm::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed && (!BodyMemo::isLoaded() || !BodyMemo::isValid()))
        mask |= hostapi::memomask::All;
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        // Marked as loaded even though nothing came, so the next access does not count the bodies
        // as unread.
        BodyMemo::setLoaded(true);
        return;
    }
    if (mask & hostapi::memomask::All)
        BodyMemo::readFrom(*store);
}

// A separate pointer is needed because a MemoStore pointer cannot be passed by reference as an
// ElementMemoStore one. It starts null, so a store passed in is not used.
void FreeForm::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

int FreeForm::getFillKind(bool second) const {
    return fillKind(fillSettings(second), 257);
}

void FreeForm::setFillFlags(bool on, bool second) {
    std::uint8_t* flags = fillSettings(second);
    // Setting all three to 1 makes getFillKind answer 257; all 0 gives 256.
    flags[0] = flags[1] = flags[2] = on ? 1 : 0;
}

void FreeForm::reload() {
    record = freeFormPart(reloadRecord(link));
}

} // namespace kestrova
