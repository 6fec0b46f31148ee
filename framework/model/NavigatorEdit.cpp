// The navigator's edits of the host's navigator: placing and moving entries, folders in the view map
// and the layout book, saved views and layouts, removing entries.
#include <memory>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "model/Model.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {
namespace {

namespace code = hostapi::code;

// Tells a folder by the run-time type of the node's data. The node must be valid, since data()
// throws std::out_of_range otherwise; findFolder calls this only inside a loop that tests
// isValid().
bool isFolder(const Navigator::Node& node) {
    return dynamic_cast<const NavigationFolder*>(&node.data()) != nullptr;
}

// A view of the drawing's class made from the template; null when the drawing and its navigator type
// do not match.
View* rebuildView(const View& from, const Drawing& drawing) {
    // Only a custom name or id is carried over. An empty string makes the template constructor of
    // View clear the matching custom flag in the new record.
    const String name = from.hasCustomName() ? from.getName() : String();
    const String id = from.hasCustomId() ? from.getId() : String();
    // The null pointer passed to make carries only the type T. The drawing's class is checked as
    // well as its navigator type, so a drawing that reports 20 but is no Elevation gives null
    // instead of a view.
    const auto make = [&](auto* typed) -> View* {
        using T = std::remove_pointer_t<decltype(typed)>;
        if (!dynamic_cast<const T*>(&drawing))
            return nullptr;
        return new DrawingView<T>(from, drawing, name, id, 0, nullptr);
    };
    switch (drawing.getNavigatorType()) {
    case 2:
        // Plans are the only case that takes the template's storey along. getStorey answers null
        // when the template itself does not show a floor plan, and the new view's floor number is
        // then 0.
        return dynamic_cast<const Plan*>(&drawing) ? new PlanView(from, drawing, name, id, 0, from.getStorey())
                                                   : nullptr;
    case 3:
        return make(static_cast<Section*>(nullptr));
    case 4:
        return make(static_cast<Detail*>(nullptr));
    case 5:
    case 6:
        return make(static_cast<Model*>(nullptr));
    case 20:
        return make(static_cast<Elevation*>(nullptr));
    case 21:
        return make(static_cast<InteriorElevation*>(nullptr));
    case 22:
        return make(static_cast<Worksheet*>(nullptr));
    case 23:
        return make(static_cast<Document3D*>(nullptr));
    default:
        return nullptr;
    }
}

} // namespace

// Finds the parent under which an entry goes: the parent of the sibling after when that is given,
// otherwise the given parent. after wins when both are given.
Guid Navigator::parentGuidFor(const iterator& root, const iterator& after, const iterator& parent) {
    Node up;
    if (!after.atEnd())
        up = after->parent();
    else if (!parent.atEnd())
        up = *parent;
    // Reached when neither position yields a valid node, for example when after stands at the top
    // and has no parent. root must then be a real position, as its data is read at once.
    if (!up.isValid())
        up = *root;
    return up.data().getKey().guid;
}

// Moves an entry that the host already has to its place among its siblings. With after at the end,
// the entry goes behind the last child of parent. after is taken by value because it is replaced
// here; true means the host answered 0.
bool Navigator::placeItem(const iterator& root, const Node& node, iterator after, const iterator& parent) {
    bool first = false;
    if (after.atEnd()) {
        const Node child = (*parent).firstChild();
        if (!child.isValid()) {
            first = true;
        } else {
            // Walks to the last sibling. With children A, B and C, last ends on C, and the entry
            // is placed after C.
            Node last = child;
            for (Node next = last.sibling(true); next.isValid(); next = last.sibling(true))
                last = next;
            after = iterator(last, 1);
        }
    }
    hostapi::Guid guid = node.data().getKey().guid.getRecord();
    // Computed after the search above, so it sees the replaced after: its parent is then the given
    // parent. For a childless parent, after is still at the end and parent itself is used.
    hostapi::Guid parentGuid = parentGuidFor(root, after, parent).getRecord();
    // The conditional keeps after from being dereferenced at the end. The host gets a null
    // pointer, not a zero guid, when the entry becomes the first child.
    hostapi::Guid previous = first ? hostapi::Guid{} : after->data().getKey().guid.getRecord();
    return host::environment(code::MoveNavigatorItem, &guid, &parentGuid, first ? nullptr : &previous) == 0;
}

// The entry's own map type picks the root that parentGuidFor falls back on, so an entry is moved
// within its own map. The position returned is the one passed in.
Navigator::iterator Navigator::moveItem(const iterator& node, const iterator& after, const iterator& parent) {
    placeItem(beginView(node->data().getMapType(), 1), *node, after, parent);
    return node;
}

Navigator::iterator Navigator::createFolder(const String& name, const iterator& after, const iterator& parent,
                                            std::int32_t mapId) {
    // A map id of 0 means the map of the neighbouring position, with after asked before parent.
    // findFolder relies on this when it creates nested folders. With neither given, no map can be
    // derived and the end is returned.
    if (mapId == 0) {
        if (!after.atEnd())
            mapId = after->data().getMapType();
        else if (!parent.atEnd())
            mapId = parent->data().getMapType();
        else
            return end();
    }
    if (mapId == 2) {
        NavigationFolder folder(name, 2);
        hostapi::NavigatorItem record;
        folder.writeRecord(record);
        if (beginView(2, 4).atEnd())
            return end();
        hostapi::Guid parents[2] = {(*parent).data().getKey().guid.getRecord(), hostapi::Guid{}};
        lastError = host::environment(code::NewNavigatorItem, &record, nullptr, parents);
        if (lastError != 0)
            return end();
        // The host's answer is read back before placing, because placeItem and getNode below both
        // identify the folder by its key.
        folder.readRecord(record);
        placeItem(beginView(2, 1), Node(folder), after, parent);
        // Looked up again after the move, so the position returned comes from the host's navigator
        // and not from the local folder object, which dies with this block.
        const Node made = getNode(folder.getKey());
        return made.isValid() ? iterator(made, 0) : end();
    }
    if (mapId == 4) {
        LayoutSubset subset(name);
        hostapi::SubSet record;
        subset.getSubset(record);
        const iterator root = beginView(4, 1);
        if (root.atEnd())
            return end();
        // The subset is created directly under its final parent. The same guid then serves to
        // search that parent's children for the new entry.
        hostapi::Guid parentGuid = parentGuidFor(root, after, parent).getRecord();
        lastError = host::database(code::CreateSubset, &record, &parentGuid);
        if (lastError != 0)
            return end();
        subset.setSubset(record);
        // The new subset: the last child of that name under the parent.
        Node found;
        for (Node child = getNode(NavigationKey(parentGuid, 4)).firstChild(); child.isValid();
             child = child.sibling(true))
            if (dynamic_cast<const LayoutSubset*>(&child.data()) && child.data().getName().compare(name) == 0)
                found = child;
        if (!found.isValid() || !placeItem(root, found, after, parent))
            return end();
        const Node made = getNode(found.data().getKey());
        return made.isValid() ? iterator(made, 0) : end();
    }
    // Only maps 2 and 4 can take new folders. Other ids end here without a host request, and
    // lastError keeps its earlier value.
    return end();
}

// Follows the path one component per level, comparing names exactly. When a component is missing
// and create is set, the rest of the path is made below the deepest folder found. An empty path
// gives the map's root, except for map 5.
Navigator::iterator Navigator::findFolder(const String& path, std::int32_t mapId, const String& separator,
                                          bool create) {
    if (mapId == 0 || mapId == 1)
        return end();
    if (path.isEmpty())
        return mapId == 5 ? end() : beginView(mapId, 0);
    std::vector<String> components;
    if (!splitPath(path, separator, components))
        return end();
    const iterator root = beginView(mapId, 1);
    if (root.atEnd())
        return end();
    Node current = *root;
    // In map 5 the first component is matched against the root entry and its siblings. In other
    // maps the search starts with the root's children, and an empty map gives the end even with
    // create set.
    if (mapId != 5) {
        current = current.firstChild();
        if (!current.isValid())
            return end();
    }
    Node position;
    std::size_t remaining = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Node match;
        for (Node n = current; n.isValid(); n = n.sibling(true))
            if (isFolder(n) && n.data().getName().compare(components[i]) == 0) {
                match = n;
                break;
            }
        if (match.isValid()) {
            // The last component was found, so nothing needs creating. Otherwise the search goes
            // down to the folder's first child and continues there.
            if (i + 1 == components.size())
                return iterator(match, 0);
            const Node child = match.firstChild();
            if (child.isValid()) {
                current = child;
                continue;
            }
            // The folder exists but is empty, so creation starts with the next component. For
            // A/B/C with an empty A, position is A and remaining is 1, so B and C are made.
            position = match;
            remaining = i + 1;
        } else {
            // No sibling matched, so the missing folder belongs under their common parent. If
            // current is itself a map, position stays invalid and nothing is created.
            if (!dynamic_cast<const NavigationMap*>(&current.data()))
                position = current.parent();
            remaining = i;
        }
        break;
    }
    if (!create || !position.isValid())
        return end();
    iterator at(position, 0);
    // Each new folder becomes the parent of the next. A failed creation gives the end iterator,
    // which stops the loop and is returned; folders made before it remain.
    for (std::size_t i = remaining; i < components.size() && !at.atEnd(); ++i)
        at = createFolder(components[i], end(), at, 0);
    return at;
}

Navigator::iterator Navigator::createView(View*& view, const DrawingLink& link, const iterator& after,
                                          const iterator& parent) {
    // hasSettings also makes sure the settings are read now. The new entry request needs their
    // record, and a view rebuilt below shares them.
    if (!view || !view->hasSettings())
        return end();
    if (link.kind != 0) {
        Project* p = Host::instance().getProject();
        Drawing* drawing = p ? p->getDrawing(link) : nullptr;
        if (!drawing)
            return end();
        if (view->getType() != drawing->getNavigatorType()) {
            View* rebuilt = rebuildView(*view, *drawing);
            if (!rebuilt)
                return end();
            // Deleted only after rebuildView has finished reading from it. On failure the caller's
            // pointer still refers to the old view; after success, other pointers to the old view
            // are dangling.
            delete view;
            view = rebuilt;
        }
    }
    hostapi::NavigatorItem record;
    view->writeRecord(record);
    lastError = host::environment(code::NewNavigatorItem, &record, &view->getSettings()->record, nullptr);
    // When the host answers BadFileName, the record is sent once more as a change without the
    // settings, and lastError then holds the second result.
    if (lastError == hostapi::err::BadFileName)
        lastError = host::environment(code::ChangeNavigatorItem, &record, nullptr);
    if (lastError != 0)
        return end();
    // Must come before placing, since placeItem takes the guid from the node cloned from this
    // view.
    view->readRecord(record);
    // Placed only at a position given: without one the host's own place stands.
    if (!after.atEnd() || !parent.atEnd())
        placeItem(beginView(2, 1), Node(*view), after, parent);
    return iterator(Node(*view), 0);
}

// Sends the view and its settings to the host, and does nothing there when the settings cannot be
// read. A position on a clone of the view is returned in each case.
Navigator::iterator Navigator::updateView(View& view) {
    if (View::Container* settings = view.getSettings()) {
        hostapi::NavigatorItem record;
        view.writeRecord(record);
        lastError = host::environment(code::ChangeNavigatorItem, &record, &settings->record);
        // A second try without the settings record, used only for this error. Other errors leave
        // the view as it was.
        if (lastError == hostapi::err::BadFileName)
            lastError = host::environment(code::ChangeNavigatorItem, &record, nullptr);
        if (lastError == 0 || lastError == hostapi::err::BadFileName)
            view.readRecord(record);
    }
    return iterator(Node(view), 0);
}

Navigator::iterator Navigator::createLayout(LayoutTarget& target, Layout* master, const iterator& after,
                                            const iterator& parent) {
    Project* p = Host::instance().getProject();
    if (!p)
        return end();
    // Without a master, the layout that target links to lends its own master layout. If target
    // links to no layout, or that layout's master is not found, nothing is created.
    if (!master) {
        auto* layout = dynamic_cast<Layout*>(p->getDrawing(target.getLink()));
        master = layout ? dynamic_cast<Layout*>(p->getDrawing(layout->getMasterLayout())) : nullptr;
        if (!master)
            return end();
    }
    Layout* made = p->createLayout(target.getName(), master->getLink(), target.getId());
    if (!made)
        return end();
    // target must point to the new layout before findItems, which searches map 4 by this link.
    // Exactly one entry has to match, otherwise its position would be ambiguous.
    target.setLink(made->getLink());
    const NodeListPtr items = findItems(target.getLink(), 4);
    if (!items || items->size() != 1)
        return end();
    const Node item = items->front();
    if (!after.atEnd() || !parent.atEnd())
        placeItem(beginView(4, 1), item, after, parent);
    // Copies the entry's record into target, so the caller's object describes the entry now in the
    // layout book.
    hostapi::NavigatorItem record;
    static_cast<const NavigationItem&>(item.data()).writeRecord(record);
    target.readRecord(record);
    return iterator(item, 0);
}

Navigator::iterator Navigator::erase(const iterator& it) {
    // The following position is worked out while the entry still exists. The copy has its own
    // cloned node, so advancing it leaves the caller's iterator, and entry below, untouched.
    iterator next(it);
    ++next;
    const NavigationData& entry = it->data();
    if (const auto* view = dynamic_cast<const View*>(&entry)) {
        hostapi::NavigatorItem record;
        view->writeRecord(record);
        lastError = host::environment(code::ChangeNavigatorItem, &record, nullptr);
    } else if (const auto* layout = dynamic_cast<const LayoutTarget*>(&entry)) {
        // Layouts are deleted through the project by guid, and lastError is not changed on this
        // path.
        if (Project* p = Host::instance().getProject())
            p->deleteLayout(layout->getLink().getGuid());
    }
    return next;
}

} // namespace kestrova
