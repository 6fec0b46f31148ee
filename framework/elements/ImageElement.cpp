/*
 * Holds a picture as the box in its record plus an image memo part that is read from the host only
 * while it is not loaded. Reading ends in loadMemo, which fills the part from a store; for
 * writing, makeHostRecord and makeMemoRecord both ask getImage whether there is a picture to
 * announce or pack.
 */
#include "elements/ImageElement.h"

#include <memory>

#include "elements/ElementMemoStore.h"
#include "geometry/Cube.h"

namespace kestrova {

ImageElement::ImageElement(const hostapi::ElementRecord& source, const ElementLink& link)
    : DraftingElement(source, link) {
    record.picture = source.picture;
}

ImageElement::ImageElement() : DraftingElement(hostapi::elemtype::Picture) {
    // A new picture has no memo in the host, so the part counts as loaded and a later load does
    // not fetch over it.
    setLoaded(true);
    loadDefaultRecord();
}

Element* ImageElement::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Picture ? new ImageElement(record, link) : nullptr;
}

bool ImageElement::load(std::uint64_t mask) {
    fetchUnlessLoaded(*this, mask);
    return isLoaded();
}

void ImageElement::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchMemo(mask, store);
}

void ImageElement::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!(hostapi::memomask::forRead(mask) & hostapi::memomask::Picture))
        return;
    // Without a store the part still counts as loaded, so the host is not asked again at each use.
    if (memoStoreFor(hostapi::memomask::Picture, store))
        ImageMemo::readFrom(*store);
    else
        setLoaded(true);
}

hostapi::ElementMemo* ImageElement::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    auto* self = const_cast<ImageElement*>(this);
    if (!self->getImage())
        return nullptr;
    ElementMemoStore store;
    if (!self->ImageMemo::writeTo(store) || !store.getTarget().picture)
        return nullptr;
    mask = getMemoMask();
    return store.release();
}

hostapi::ElementRecord* ImageElement::makeHostRecord() const {
    // The unique_ptr frees the record should getImage throw before the release.
    std::unique_ptr<hostapi::ElementRecord> made(DraftingElement::makeHostRecord());
    made->header.hasMemo = const_cast<ImageElement*>(this)->getImage() != nullptr;
    return made.release();
}

CadPoint ImageElement::getPosition() const {
    return CadPoint(record.picture.box.xMin, record.picture.box.yMin, 0.0);
}

void ImageElement::setPosition(const CadPoint& point) {
    hostapi::Box& box = record.picture.box;
    // Both offsets are taken before the box changes, so its size is kept: x from 2 to 5 moved to
    // 10 gives an offset of 8 and x from 10 to 13.
    const double dx = point.x - box.xMin, dy = point.y - box.yMin;
    box = {box.xMin + dx, box.yMin + dy, box.xMax + dx, box.yMax + dy};
}

Cube* ImageElement::getBox() const {
    return new Cube(record.picture.box);
}

void ImageElement::setBox(const Cube& box) {
    record.picture.box = box.toBox2D();
}

void ImageElement::loadDefaultRecord() {
    loadHostDefaults(false);
    // Set after the defaults are loaded, so that it replaces the host's default value.
    record.picture.value = 4;
}

} // namespace kestrova
