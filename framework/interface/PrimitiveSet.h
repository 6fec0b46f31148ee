#pragma once
// PrimitiveSet: 2D drawing primitives drawn together into a RenderContext and picked with the mouse.
// Each primitive carries a key (its id and sub-index) by which a picked one is traced back to what it
// stands for. Before it is first drawn or measured the set moves its primitives so that the centre of
// their common box is at the origin, and adds the distance moved to its offset; adding invalidates the
// box, and the next measure centres the set again (the offset accumulates). Optionally the set keeps
// a map from id to an ElementLink and assigns ids and sub-indices itself.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/CadPoint.h"
#include "geometry/Cube.h"
#include "libraryparts/Primitive.h"
#include "model/ElementLink.h"

namespace kestrova {

class Element;
class RenderContext;

class PrimitiveSet {
public:
    struct Key {
        std::uint32_t id = 0;
        std::uint16_t subIndex = 0;
        bool operator==(const Key&) const = default;
    };

    explicit PrimitiveSet(bool withIdMap = false);

    // Appends a primitive; with the id map and assignKey, a zero id becomes the next id and a zero
    // sub-index the id's next one, and the id's entry remembers the sub-index.
    void add(std::shared_ptr<Primitive> primitive, bool assignKey);
    // Appends the element's own 2D primitives (fill lines with includeFillLines). With the id map they
    // all take the id (the next one when 0), whose entry takes the element's link, and consecutive
    // sub-indices; the id used is returned (the given one without a map).
    std::uint32_t addElement(const Element& element, bool includeFillLines, std::uint32_t id);
    // Appends the key of every primitive whose hit test holds, in list order; the list's length.
    std::size_t pick(const CadPoint& point, double tolerance, std::vector<Key>& keys) const;
    // The first primitive with the key; null when none has it.
    Primitive* find(const Key& key) const;
    // The id map's link for the id; an empty link without a map or such an id.
    ElementLink getLink(std::uint32_t id) const;
    // The box of the primitives where it was computed (centring moves the primitives, not the box);
    // both corners at the origin when there are none.
    Cube getBounds();
    CadPoint getExtent();
    const CadPoint& getOffset() const { return offset; }
    // Sorts the list by ordering field, the pen's low 16 bits and the line type (stable), centres the
    // set, then draws each primitive at the point.
    void draw(RenderContext& context, const CadPoint& at);
    void ensureBounds();

    const std::vector<std::shared_ptr<Primitive>>& getPrimitives() const { return primitives; }

private:
    struct Entry {
        ElementLink link;
        std::uint16_t counter = 0;
    };
    std::uint32_t nextId() const;
    std::uint16_t nextSubIndex(std::uint32_t id) const;

    std::vector<std::shared_ptr<Primitive>> primitives;
    std::unique_ptr<std::map<std::uint32_t, Entry>> ids;
    std::optional<Cube> bounds;
    CadPoint offset;
    bool noSort = false;
};

} // namespace kestrova
