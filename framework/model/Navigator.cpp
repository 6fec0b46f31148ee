/*
 * Walks, looks up and collects the entries of the project navigator by asking the host at each
 * step instead of holding a tree. makeNode turns host records into nodes; a node finds its parent,
 * children and siblings through further requests, and advance, retreat, find and collect build on
 * these. Maps are the roots and are kept in a list that findMap fills. Entries are compared by
 * Guid, and the long climbs and descents are bounded by MaxDepth in case the host's links loop.
 */
#include "model/Navigator.h"

#include <algorithm>

#include <stdexcept>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {
namespace {

namespace code = hostapi::code;

// Fetched anew on each call, and null when there is no project; the node methods answer that with
// an invalid node or a null list.
Navigator* navigator() {
    Project* project = Host::instance().getProject();
    return project ? project->getNavigator() : nullptr;
}

// The item records of a handle the host returned; the handle is freed.
std::vector<hostapi::NavigatorItem> takeItems(char** handle) {
    std::vector<hostapi::NavigatorItem> items;
    if (!handle)
        return items;
    // The count comes from the handle's byte size, and a remainder smaller than one record is
    // dropped. The records are copied out before the handle is freed.
    const auto count = std::size_t(getHandleSize(handle)) / sizeof(hostapi::NavigatorItem);
    const auto* first = reinterpret_cast<const hostapi::NavigatorItem*>(*handle);
    items.assign(first, first + count);
    freeHandle(&handle);
    return items;
}

// The children records of an entry ('GNCI'); empty on a host error.
std::vector<hostapi::NavigatorItem> childRecords(const NavigationData& data) {
    hostapi::NavigatorItem record;
    record.guid = data.getKey().guid.getRecord();
    record.mapId = data.getMapType();
    char** handle = nullptr;
    if (host::environment(code::NavigatorChildren, &record, &handle) != 0) {
        // takeItems, which otherwise frees the handle, is not reached on this path.
        freeHandle(&handle);
        return {};
    }
    return takeItems(handle);
}

bool isMap(const NavigationData& data) {
    return dynamic_cast<const NavigationMap*>(&data) != nullptr;
}

} // namespace

// Nodes.

bool Navigator::Node::operator==(const Node& other) const {
    // Two nodes without data are equal; otherwise only the Guids count. atEnd_ is not compared, so
    // a node moved past the end still equals the entry it stopped on.
    if (!data_ || !other.data_)
        return !data_ && !other.data_;
    return data_->getKey().guid == other.data_->getKey().guid;
}

NavigationData& Navigator::Node::data() const {
    if (!isValid())
        throw std::out_of_range("");
    return *data_;
}

// Copies the entry through its virtual clone(), so setting a name or key on the copy does not
// reach this node's entry.
Navigator::Node Navigator::Node::clone() const {
    Node copy;
    if (data_)
        copy.data_.reset(data_->clone());
    copy.atEnd_ = atEnd_;
    return copy;
}

void Navigator::Node::reset() {
    data_.reset();
    atEnd_ = true;
}

// Requests the whole child list and uses its first record. An invalid node gives an invalid result
// here, where parent() throws.
Navigator::Node Navigator::Node::firstChild() const {
    Navigator* nav = navigator();
    if (!isValid() || !nav)
        return Node();
    const std::vector<hostapi::NavigatorItem> children = childRecords(*data_);
    return children.empty() ? Node() : nav->makeNode(children.front(), data_->getMapType());
}

Navigator::Node Navigator::Node::parent() const {
    if (!isValid())
        throw std::out_of_range("");
    Navigator* nav = navigator();
    // Maps are the roots; this is what ends the climbs in advance and getPath.
    if (!nav || isMap(*data_))
        return Node();
    hostapi::Guid guid = data_->getKey().guid.getRecord();
    hostapi::NavigatorItem record;
    if (host::environment(code::NavigatorParent, &guid, &record) != 0)
        return Node();
    // makeNode looks among the maps first, so a parent record with a map's Guid comes back as the
    // map node itself.
    return nav->makeNode(record, data_->getMapType());
}

Navigator::NodeListPtr Navigator::Node::siblings() const {
    Navigator* nav = navigator();
    if (!isValid() || !nav)
        return NodeListPtr();
    // A map has no parent to ask, so its siblings are all the maps, itself included.
    if (isMap(*data_))
        return nav->getMaps(0, false);
    const Node up = parent();
    if (!up.isValid())
        return NodeListPtr();
    NodeListPtr list(new NodeList);
    for (const hostapi::NavigatorItem& record : childRecords(up.data())) {
        Node node = nav->makeNode(record, data_->getMapType());
        if (node.isValid())
            list->push_back(node);
    }
    return list;
}

// Records that makeNode has no class for are left out. An entry without children gives an empty
// list; null is kept for an invalid node or a missing navigator.
Navigator::NodeListPtr Navigator::Node::children() const {
    Navigator* nav = navigator();
    if (!isValid() || !nav)
        return NodeListPtr();
    NodeListPtr list(new NodeList);
    for (const hostapi::NavigatorItem& record : childRecords(*data_)) {
        Node node = nav->makeNode(record, data_->getMapType());
        if (node.isValid())
            list->push_back(node);
    }
    return list;
}

// Looks for this entry by Guid in a newly requested list, so each step costs host requests again.
// The result is invalid at either edge and when the entry is not in the list.
Navigator::Node Navigator::Node::sibling(bool forward) const {
    const NodeListPtr list = siblings();
    if (!list)
        return Node();
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (!(*it == *this))
            continue;
        if (forward) {
            ++it;
            return it == list->end() ? Node() : *it;
        }
        return it == list->begin() ? Node() : *std::prev(it);
    }
    return Node();
}

// Mode 1 stays among the siblings, modes 0 and 4 go in pre-order, and another mode ends the walk
// at once. With a1 and a2 under A, and B after A, the step from a2 finds no child or sibling,
// climbs to A and takes B.
bool Navigator::Node::advance(int mode) {
    if (!isValid())
        throw std::out_of_range("");
    Node next;
    if (mode == 1) {
        next = sibling(true);
    } else if (mode == 0 || mode == 4) {
        next = firstChild();
        if (!next.isValid())
            next = sibling(true);
        // Up through the ancestors; a climb beyond MaxDepth means the host's parents loop: the walk ends.
        int depth = 0;
        for (Node from = *this; !next.isValid(); ++depth) {
            if (depth == MaxDepth) {
                moveTo(Node(), mode);
                return false;
            }
            const Node up = from.parent();
            // No ancestor has a later sibling, so next stays invalid and moveTo marks the end.
            if (!up.isValid())
                break;
            next = up.sibling(true);
            from = up;
        }
    }
    return moveTo(next, mode);
}

// The reverse of advance. With a1 and a2 under A, and B after A, the step back from B goes to A,
// on to its last child a2, and stops there because a2 has no children.
bool Navigator::Node::retreat(int mode) {
    if (!isValid())
        throw std::out_of_range("");
    Node previous;
    if (mode == 1) {
        previous = sibling(false);
    } else if (mode == 0 || mode == 4) {
        previous = sibling(false);
        if (previous.isValid()) {
            // Down to the last descendant of the previous sibling; beyond MaxDepth the host's children loop.
            int depth = 0;
            for (Node child = previous.firstChild(); child.isValid(); child = previous.firstChild()) {
                if (++depth > MaxDepth) {
                    moveTo(Node(), mode);
                    return false;
                }
                // firstChild lands on the first entry of the level, but the one directly before in
                // pre-order lies under the last.
                for (Node after = child.sibling(true); after.isValid(); after = child.sibling(true))
                    child = after;
                previous = child;
            }
        } else {
            // With no earlier sibling this is a first child, and its parent comes directly before
            // it in pre-order.
            previous = parent();
        }
    }
    return moveTo(previous, mode);
}

// Takes the step's node (in mode 4 only within one map type), or marks the end keeping the data.
bool Navigator::Node::moveTo(const Node& to, int mode) {
    // data_ is set here because advance and retreat have checked isValid(). Stepping from one map
    // to its sibling is allowed in modes 0 and 1; mode 4 ends where the map type changes.
    if (to.isValid() && !(mode == 4 && to.data().getMapType() != data_->getMapType())) {
        data_ = to.data_;
        atEnd_ = false;
    } else {
        atEnd_ = true;
    }
    // True even when the end was marked: advance and retreat report false only when they hit
    // MaxDepth.
    return true;
}

// Mode 1 keeps the iterator on this level; an entry without children gives the same end value as
// endChildren().
Navigator::iterator Navigator::Node::beginChildren() const {
    const Node child = firstChild();
    return child.isValid() ? iterator(child, 1) : iterator();
}

Navigator::iterator Navigator::Node::parentPosition() const {
    const Node up = parent();
    return up.isValid() ? iterator(up, 1) : iterator();
}

Navigator::iterator Navigator::Node::endChildren() const {
    return iterator();
}

// Joins the ancestors' names, outermost first, without the entry's own. For an item in folder B of
// folder A in a map named M, with a slash as separator, path grows from B to A/B to M/A/B.
String Navigator::Node::getPath(const String& separator) const {
    String path;
    if (!isValid() || isMap(*data_))
        return path;
    int depth = 0;
    for (Node up = parent(); up.isValid(); up = up.parent()) {
        if (++depth > MaxDepth)
            return String(); // the host's parents loop: no path
        const String name = up.data().getName();
        // An unnamed map would only put a stray separator in front of the path.
        if (isMap(up.data()) && name.isEmpty())
            break;
        path = path.isEmpty() ? name : name + separator + path;
    }
    return path;
}

// Iterators.

Navigator::iterator& Navigator::iterator::operator=(const iterator& other) {
    if (this != &other) {
        // The copy is made before the old node is deleted, so the iterator keeps its node if
        // cloning throws. Cloning also gives each iterator a node of its own to step.
        Node* copy = other.node ? new Node(other.node->clone()) : nullptr;
        delete node;
        node = copy;
        mode = other.mode;
    }
    return *this;
}

Navigator::const_iterator& Navigator::const_iterator::operator=(const const_iterator& other) {
    if (this != &other) {
        // As in iterator, the copy has to exist before the old node goes.
        Node* copy = other.node ? new Node(other.node->clone()) : nullptr;
        delete node;
        node = copy;
        mode = other.mode;
    }
    return *this;
}

// The navigator.

Navigator::NodeListPtr Navigator::getMaps(std::int32_t mapId, bool firstOnly) {
    // mapId 0 asks for all maps, and firstOnly stops at the first one found. The order, ids 1 to 4
    // and then the publisher sets, is also the order in which siblings() steps from map to map.
    NodeListPtr list(new NodeList);
    bool stopped = false;
    // Id 3 is requested too, but makeMapNode has no class for it, so its invalid node is skipped.
    for (std::int32_t id = 1; id <= 4 && !stopped; ++id) {
        if (mapId != 0 && mapId != id)
            continue;
        hostapi::NavigatorSet record;
        record.mapId = id;
        if (host::environment(code::NavigatorSet, &record) != 0)
            continue;
        Node node = makeMapNode(record, id);
        if (node.isValid()) {
            list->push_back(node);
            stopped = firstOnly;
        }
    }
    // Map id 5 can stand for several publisher sets, so they are counted and fetched by index; one
    // the host refuses is passed over.
    if (!stopped && (mapId == 0 || mapId == 5)) {
        std::int32_t count = 0;
        if (host::environment(code::NavigatorSetCount, &count) == 0)
            for (std::int32_t index = 0; index < count; ++index) {
                hostapi::NavigatorSet record;
                record.mapId = 5;
                if (host::environment(code::NavigatorSet, &record, &index) != 0)
                    continue;
                list->push_back(makeMapNode(record, 5));
                if (firstOnly)
                    break;
            }
    }
    return list->empty() ? NodeListPtr() : list;
}

// The list is requested only while it is empty. The match is by Guid alone; key.mapId plays no
// part. getMaps builds its nodes with makeMapNode because makeNode would call back into this
// method.
Navigator::Node Navigator::findMap(const NavigationKey& key) {
    if (maps.empty())
        if (NodeListPtr all = getMaps(0, false))
            maps = *all;
    for (const Node& map : maps)
        if (map.key() == key.guid)
            return map;
    return Node();
}

Navigator::Node Navigator::makeMapNode(const hostapi::NavigatorSet& record, std::int32_t mapId) {
    switch (mapId) {
    case 1:
        return Node(new ProjectMap(record));
    case 2:
        return Node(new ViewMap(record));
    case 4:
        return Node(new LayoutMap(record));
    case 5:
        return Node(new PublisherMap(record));
    default:
        return Node();
    }
}

namespace {

// The entry of a drawing's item type: Typed<T> for the drawing class T, PlanClass for the floor plan.
template <template <class> class Typed, class PlanClass>
NavigationData* makeDrawingEntry(const hostapi::NavigatorItem& r) {
    // One table serves the project map and the view map, each with its own class templates. Types
    // 5 and 6 both stand for a Model, and an unlisted type gives null.
    switch (r.itemType) {
    case 2:
        return new PlanClass(r);
    case 3:
        return new Typed<Section>(r);
    case 4:
        return new Typed<Detail>(r);
    case 5:
    case 6:
        return new Typed<Model>(r);
    case 20:
        return new Typed<Elevation>(r);
    case 21:
        return new Typed<InteriorElevation>(r);
    case 22:
        return new Typed<Worksheet>(r);
    case 23:
        return new Typed<Document3D>(r);
    default:
        return nullptr;
    }
}

} // namespace

// The order matters: a map's Guid wins, then the folder-like types are settled, and only the rest
// is chosen by map. Type 2 becomes a PlanTarget in map 1, a PlanView in map 2, a PublisherTarget
// in map 5 and an invalid node in map 4.
Navigator::Node Navigator::makeNode(const hostapi::NavigatorItem& record, std::int32_t mapId) {
    if (mapId == 0)
        return Node();
    Node map = findMap(NavigationKey(record.guid, mapId));
    if (map.isValid())
        return map;
    const std::int32_t type = record.itemType;
    // In map 5 a folder must be a PublisherFolder to be publishable. The cast gives both branches
    // of the conditional one pointer type.
    if (type == 0 || type == 1 || type == 24)
        return Node(mapId == 5 ? static_cast<NavigationData*>(new PublisherFolder(record))
                               : new NavigationFolder(record, mapId));
    if (type == 16)
        return Node(new LayoutBook(record));
    if (type == 17)
        return Node(new MasterBook(record));
    if (type == 18)
        return Node(new LayoutSubset(record));
    switch (mapId) {
    case 1:
        return Node(makeDrawingEntry<DrawingTarget, PlanTarget>(record));
    case 2:
        return Node(makeDrawingEntry<DrawingView, PlanView>(record));
    case 4:
        if (type == 14)
            return Node(new LayoutTarget(record));
        if (type == 15)
            return Node(new MasterLayout(record));
        return Node();
    case 5:
        return Node(new PublisherTarget(record));
    default:
        return Node();
    }
}

// Maps are answered from the list. For other entries key.mapId decides the class of the node, so a
// key with map id 0 can find only a map.
Navigator::Node Navigator::getNode(const NavigationKey& key) {
    Node map = findMap(key);
    if (map.isValid())
        return map;
    hostapi::Guid guid = key.guid.getRecord();
    hostapi::NavigatorItem record;
    if (host::environment(code::NavigatorItem, &guid, &record) != 0)
        return Node();
    return makeNode(record, key.mapId);
}

// Asking for the first map only means mapId 0 starts at the first map the host provides, and mapId
// 5 at the first publisher set.
Navigator::iterator Navigator::beginView(std::int32_t mapId, int mode) {
    const NodeListPtr list = getMaps(mapId, true);
    if (!list || list->size() != 1)
        return end();
    return iterator(list->front(), mode);
}

// Appends to out and returns whether anything was added. Each character of separator splits on its
// own. With a slash, A/B gives A and B, while A//B gives only A, because the empty component ends
// the scan.
bool Navigator::splitPath(const String& path, const String& separator, std::vector<String>& out) {
    const char* text = path.getText();
    const int length = path.getByteLength();
    const auto isSeparator = [&](int at, int& size) {
        size = 1;
        // The lead byte gives the length of the UTF-8 character, so a separator of several bytes
        // is compared whole. A character cut off by the end of the text is shortened to the bytes
        // that are there.
        const auto lead = std::uint8_t(text[at]);
        if (lead >= 0xF0)
            size = 4;
        else if (lead >= 0xE0)
            size = 3;
        else if (lead >= 0xC0)
            size = 2;
        if (at + size > length)
            size = length - at;
        const String character(text + at, size);
        return separator.find(character) >= 0;
    };
    const std::size_t before = out.size();
    int start = 0;
    for (int at = 0; at <= length;) {
        int size = 1;
        // At the end of the text the first test already holds, so isSeparator does not read there
        // and the last component is closed.
        if (at == length || isSeparator(at, size)) {
            if (at == start)
                break; // an empty component ends the list
            out.emplace_back(text + start, at - start);
            start = at + size;
        }
        at += size;
    }
    return out.size() > before;
}

// With a type and a name but no path, the map is searched in pre-order for the first fit.
// Otherwise the path is followed level by level with name as its last component: path A/B and name
// C looks for A, B under A, then C under B.
Navigator::const_iterator Navigator::find(const String& name, std::int32_t mapId, std::int32_t itemType,
                                          const String& id, const String& path, const String& separator) {
    if (mapId == 0)
        return const_iterator();
    const auto idMatches = [&](const NavigationData& d) { return id.isEmpty() || d.getId().compare(id) == 0; };
    if (itemType != 0 && !name.isEmpty() && path.isEmpty()) {
        // Mode 4 ends the walk where the map type changes, yet still passes from one publisher set
        // to the next.
        for (iterator it = beginView(mapId, 4); !it.atEnd(); ++it) {
            const NavigationData& d = it->data();
            if (d.getType() == itemType && d.getName().compare(name) == 0 && idMatches(d))
                return const_iterator(*it, 4);
        }
        return const_iterator();
    }
    std::vector<String> components;
    splitPath(path, separator, components);
    if (!name.isEmpty())
        components.push_back(name);
    if (components.empty())
        return const_iterator();
    iterator at = beginView(mapId, 1);
    if (at.atEnd())
        return const_iterator();
    Node current = *at;
    // In map 5 the first component names a set, so the search starts among the sets themselves;
    // elsewhere it starts with the children of the one map.
    if (mapId != 5)
        current = current.firstChild();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        Node match;
        // The first entry of the right name is followed and later ones are not tried. Only the
        // last component must also fit the id and type, so there the search goes on past an unfit
        // entry of that name.
        for (Node n = current; n.isValid(); n = n.sibling(true)) {
            const NavigationData& d = n.data();
            if (d.getName().compare(components[i]) != 0)
                continue;
            if (last && (!idMatches(d) || (itemType != 0 && d.getType() != itemType)))
                continue;
            match = n;
            break;
        }
        if (!match.isValid())
            return const_iterator();
        if (last)
            return const_iterator(match, 1);
        // Without children current becomes invalid, and the next round ends the search with no
        // match.
        current = match.firstChild();
    }
    return const_iterator();
}

Navigator::iterator Navigator::findIterator(const String& name, std::int32_t mapId, std::int32_t itemType,
                                            const String& id, const String& path, const String& separator) {
    const const_iterator found = find(name, mapId, itemType, id, path, separator);
    // Mode 0 lets the caller continue from the match in pre-order, beyond its siblings and its
    // map.
    return found.atEnd() ? end() : iterator(*found, 0);
}

Navigator::NodeListPtr Navigator::findItems(const DrawingLink& link, std::int32_t mapId, const Storey* storey) {
    Project* p = Host::instance().getProject();
    Drawing* drawing = p ? p->getDrawing(link) : nullptr;
    if (!drawing)
        return NodeListPtr();
    hostapi::NavigatorSearch search;
    search.itemType = drawing->getNavigatorType();
    search.mapId = mapId;
    search.dbKind = drawing->getKind();
    // A floor plan is searched by floor number instead of by database Guid.
    if (search.dbKind != hostapi::dbkind::FloorPlan)
        search.dbGuid = drawing->getGuid().getRecord();
    // One search runs for each number in this list. Other drawings need one pass with 0; a floor
    // plan takes the given storey or all of them, so storeys -1 to 2 make four searches. With no
    // storeys the result is null.
    std::vector<std::int16_t> floors{0};
    if (search.dbKind == hostapi::dbkind::FloorPlan) {
        floors.clear();
        if (storey) {
            floors.push_back(storey->getIndex().index);
        } else if (Plan* plan = p->getPlan(); plan && plan->getStoreyCount() > 0) {
            for (int index = plan->getFirstStoreyIndex(); index <= plan->getLastStoreyIndex(); ++index)
                floors.push_back(std::int16_t(index));
        }
    }
    NodeListPtr list(new NodeList);
    for (std::int16_t floor : floors) {
        search.floorNumber = floor;
        char** handle = nullptr;
        lastError = host::environment(code::SearchNavigatorItem, &search, &handle);
        // A failed search loses only its own storey; the matches of the others are still returned.
        if (lastError != 0) {
            freeHandle(&handle);
            continue;
        }
        for (const hostapi::NavigatorItem& record : takeItems(handle)) {
            Node node = makeNode(record, mapId);
            if (node.isValid())
                list->push_back(node);
        }
    }
    return list->empty() ? NodeListPtr() : list;
}

Navigator::iterator Navigator::findLayoutItem(const DrawingLink& link) {
    const NodeListPtr list = findItems(link, 4);
    // findItems returns null instead of an empty list, so front() has an element. The first of
    // several matches is taken.
    return list ? iterator(list->front(), 0) : end();
}

// Adds clones of first and the siblings after it, and when recursive all that lies below them. On
// false, out holds a partial result that collect discards. An invalid first counts as nothing to
// do, not as a failure.
bool Navigator::collectUnder(const Node& first, bool recursive, NodeList& out) {
    // Pre-order with a stack of the sibling lists still to visit, one per level, so that a deep tree
    // needs no deep call stack; a tree deeper than MaxDepth means the host's children loop. Each level's
    // list is asked of the host once (a step by sibling asks for the whole list again).
    struct Level {
        // Keeps the list alive while next points into it.
        NodeListPtr list;
        NodeList::const_iterator next;
    };
    if (!first.isValid())
        return true;
    std::vector<Level> levels;
    // The first level: first and the siblings after it, or first alone when its list lacks it.
    NodeListPtr top = first.siblings();
    auto at = top ? std::find(top->cbegin(), top->cend(), first) : NodeList::const_iterator();
    if (!top || at == top->cend()) {
        top.reset(new NodeList{first});
        at = top->cbegin();
    }
    levels.push_back(Level{top, at});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.list->cend()) {
            levels.pop_back();
            continue;
        }
        // next moves on before a deeper level is pushed: push_back may relocate the levels and
        // invalidate the reference, and the loop later resumes here at the following sibling.
        const Node& n = *level.next++;
        out.push_back(n.clone());
        if (!recursive)
            continue;
        NodeListPtr children = n.children();
        if (!children || children->empty())
            continue;
        if (levels.size() == std::size_t(MaxDepth))
            return false;
        // Taken before the move, because the braces are evaluated left to right and children would
        // already be empty when cbegin() was called.
        const auto begin = children->cbegin();
        levels.push_back(Level{std::move(children), begin});
    }
    return true;
}

Navigator::NodeListPtr Navigator::collect(const iterator& at, bool recursive) {
    NodeListPtr list(new NodeList);
    bool whole = true;
    if (at.atEnd()) {
        // An end position stands for the whole navigator: collectUnder starts at the first map and
        // reaches the others as its siblings.
        iterator maps = beginView(0, 1);
        if (!maps.atEnd())
            whole = collectUnder(*maps, recursive, *list);
    } else {
        // The entry at the position is not collected itself, only what lies below it.
        whole = collectUnder(at->firstChild(), recursive, *list);
    }
    // Null covers both an empty result and a walk stopped at MaxDepth, so callers do not get a
    // partial list.
    return !whole || list->empty() ? NodeListPtr() : list;
}

} // namespace kestrova
