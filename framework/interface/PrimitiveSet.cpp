/*
 * Keeps primitives in one list and, when built with the id map, numbers them as they come in, so
 * that a hit found by pick can be traced back through find or getLink. Adding drops the cached
 * box; the next measure or draw rebuilds it and recentres the list. Drawing also reorders the list
 * itself, so the order that pick and find walk can change after a draw.
 */
#include "interface/PrimitiveSet.h"

#include <algorithm>

#include "elements/Element.h"
#include "elements/PrimitiveCollect.h"

namespace kestrova {

namespace {
// The 32-bit line-type index: the 16-bit index with its flag byte above it.
std::int32_t lineTypeOrder(const AttributeIndex& index) {
    // The unsigned cast keeps a negative index from spreading its sign bits over the flag: flag 1
    // with index -1 gives 0x1FFFF, not -1.
    return std::int32_t(std::uint32_t(index.flag) << 16 | std::uint16_t(index.index));
}
} // namespace

PrimitiveSet::PrimitiveSet(bool withIdMap) {
    if (withIdMap)
        ids = std::make_unique<std::map<std::uint32_t, Entry>>();
}

std::uint32_t PrimitiveSet::nextId() const {
    if (!ids)
        return 0;
    // The map is ordered, so its last key is the largest: ids 3 and 7 give 8, and gaps are not
    // refilled. Numbering starts at 1 because 0 means "not assigned yet".
    return ids->empty() ? 1 : ids->rbegin()->first + 1;
}

std::uint16_t PrimitiveSet::nextSubIndex(std::uint32_t id) const {
    if (!ids)
        return 0;
    const auto it = ids->find(id);
    return it == ids->end() ? 1 : std::uint16_t(it->second.counter + 1);
}

void PrimitiveSet::add(std::shared_ptr<Primitive> primitive, bool assignKey) {
    if (!primitive)
        return;
    bounds.reset();
    noSort = false;
    if (ids) {
        if (assignKey) {
            // The id has to be settled first, since the sub-index is counted per id.
            if (primitive->id == 0)
                primitive->id = nextId();
            if (primitive->subIndex == 0)
                primitive->subIndex = nextSubIndex(primitive->id);
        }
        (*ids)[primitive->id].counter = primitive->subIndex;
    }
    primitives.push_back(std::move(primitive));
}

std::uint32_t PrimitiveSet::addElement(const Element& element, bool includeFillLines, std::uint32_t id) {
    bounds.reset();
    noSort = false;
    PrimitiveList list;
    element.collectPrimitives(list, includeFillLines);
    // Marks where this element's primitives begin, so the loop below leaves the keys of earlier
    // ones alone.
    const std::size_t first = primitives.size();
    for (auto& primitive : list)
        if (primitive)
            primitives.push_back(primitive);
    if (!ids)
        return id;
    if (id == 0)
        id = nextId();
    // The entry is made even when the element yields no primitives, so getLink still answers for
    // the id.
    Entry& entry = (*ids)[id];
    entry.link = element.getLink();
    for (std::size_t i = first; i < primitives.size(); ++i) {
        primitives[i]->id = id;
        // Continues from the id's counter: at 2, three new primitives get 3, 4 and 5, replacing
        // whatever keys they had.
        primitives[i]->subIndex = ++entry.counter;
    }
    return id;
}

std::size_t PrimitiveSet::pick(const CadPoint& point, double tolerance, std::vector<Key>& keys) const {
    for (const auto& primitive : primitives)
        if (primitive->containsPoint(point, tolerance))
            keys.push_back(Key{primitive->id, primitive->subIndex});
    return keys.size();
}

Primitive* PrimitiveSet::find(const Key& key) const {
    for (const auto& primitive : primitives)
        if (primitive->id == key.id && primitive->subIndex == key.subIndex)
            return primitive.get();
    return nullptr;
}

ElementLink PrimitiveSet::getLink(std::uint32_t id) const {
    if (ids)
        if (const auto it = ids->find(id); it != ids->end())
            return it->second.link;
    return ElementLink();
}

void PrimitiveSet::ensureBounds() {
    if (bounds)
        return;
    for (const auto& primitive : primitives) {
        const std::unique_ptr<Cube> box(primitive->getBounds());
        if (!box)
            continue;
        // A primitive without a box takes no part in the common box, but is still moved with the
        // rest below.
        if (bounds)
            bounds->includeBox(*box);
        else
            bounds = *box;
    }
    if (!bounds)
        return;
    const CadPoint centre = bounds->getCentre();
    // A centre already within the tolerance of the origin leaves primitives and offset untouched.
    if (centre.isEqual(CadPoint(), 1e-5))
        return;
    const CadPoint back(-centre.x, -centre.y, -centre.z);
    for (const auto& primitive : primitives)
        primitive->move(back);
    // A box from (10, 0, 0) to (30, 20, 0) moves the primitives by (-20, -10, 0) and adds (20, 10,
    // 0) here, while bounds keeps the corners from before the move.
    offset = offset + centre;
}

Cube PrimitiveSet::getBounds() {
    ensureBounds();
    return bounds ? *bounds : Cube(CadPoint(), CadPoint());
}

CadPoint PrimitiveSet::getExtent() {
    ensureBounds();
    return bounds ? bounds->getMax() - bounds->getMin() : CadPoint();
}

void PrimitiveSet::draw(RenderContext& context, const CadPoint& at) {
    if (!noSort)
        std::stable_sort(primitives.begin(), primitives.end(), [](const auto& a, const auto& b) {
            if (a->tag != b->tag)
                return a->tag < b->tag;
            const auto penA = std::uint16_t(a->pen.index), penB = std::uint16_t(b->pen.index);
            if (penA != penB)
                return penA < penB;
            return lineTypeOrder(a->lineType) < lineTypeOrder(b->lineType);
        });
    ensureBounds();
    for (const auto& primitive : primitives)
        primitive->draw(context, at);
}

} // namespace kestrova
