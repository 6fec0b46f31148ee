#pragma once
// Navigator: the project's navigator read on demand from the host: its maps (project map, view map,
// layout book, each publisher set) and the entries under them as typed objects in nodes. Nothing is
// held between calls but the list of maps, which is filled once and kept while the navigator lives
// (Project::reset makes a new navigator at every outermost host callback).
#include <boost/shared_ptr.hpp>

#include <list>
#include <vector>

#include "interface/ViewIterator.h"
#include "model/NavigationData.h"

namespace kestrova {

class Layout;
class Project;
class Storey;
class View;

class Navigator {
public:
    class Node;
    class iterator;
    class const_iterator;
    using NodeList = std::list<Node>;
    using NodeListPtr = boost::shared_ptr<NodeList>;

    // A position in the navigator: shared data and the end flag. Copies share the data. Final, so its
    // destructor need not be virtual.
    class Node final {
    public:
        Node() = default;
        explicit Node(NavigationData* owned) : data_(owned), atEnd_(owned == nullptr) {}
        explicit Node(const NavigationData& data) : data_(data.clone()), atEnd_(false) {}
        virtual bool isValid() const { return data_ && !atEnd_; }
        virtual String getPath(const String& separator) const;

        bool operator==(const Node& other) const;
        // Throws std::out_of_range when the node is not valid.
        NavigationData& data() const;
        Node clone() const;
        void reset();
        Node firstChild() const;
        Node parent() const;
        Node sibling(bool forward) const;
        NodeListPtr siblings() const;
        // The children in order, from one host request; null for an invalid node.
        NodeListPtr children() const;
        bool advance(int mode);
        bool retreat(int mode);
        iterator beginChildren() const;
        iterator parentPosition() const;
        iterator endChildren() const;
        bool hasData() const { return bool(data_); }

        // The walk protocol of ViewIterator.
        bool isEnd() const { return !isValid(); }
        Guid key() const { return data_ ? data_->getKey().guid : Guid(); }
        bool next(int mode) { return advance(mode); }

    private:
        bool moveTo(const Node& to, int mode);

        boost::shared_ptr<NavigationData> data_;
        bool atEnd_ = true;
    };

    class iterator : public ViewIterator<Node> {
    public:
        iterator() = default;
        iterator(const Node& node, int mode) : ViewIterator<Node>(new Node(node), mode) {}
        iterator(const iterator& other)
            : ViewIterator<Node>(other.node ? new Node(other.node->clone()) : nullptr, other.mode) {}
        iterator& operator=(const iterator& other);
        bool operator<(const iterator& other) const { return atEnd() && !other.atEnd(); }
    };
    class const_iterator : public ViewIterator<const Node> {
    public:
        const_iterator() = default;
        const_iterator(const Node& node, int mode) : ViewIterator<const Node>(new Node(node), mode) {}
        const_iterator(const iterator& other) // shares the node's data, keeps the mode
            : ViewIterator<const Node>(other.getNode() ? new Node(*other.getNode()) : nullptr, other.getMode()) {}
        const_iterator(const const_iterator& other)
            : ViewIterator<const Node>(other.node ? new Node(other.node->clone()) : nullptr, other.mode) {}
        const_iterator& operator=(const const_iterator& other);
        bool operator<(const const_iterator& other) const { return atEnd() && !other.atEnd(); }
    };

    // The deepest nesting the walks follow: a climb to the ancestors (getPath, the pre-order advance) or a
    // descent (retreat, collect) that goes further means the host's tree loops, and the walk fails: an
    // empty path, advance and retreat at the end answering false, collect answering no list.
    static constexpr int MaxDepth = 1024;

    explicit Navigator(Project* project) : project(project) {}
    virtual ~Navigator() = default;
    virtual int getLastError() const { return lastError; }
    Project* getProject() const { return project; }

    NodeListPtr getMaps(std::int32_t mapId, bool firstOnly);
    Node findMap(const NavigationKey& key);
    Node makeNode(const hostapi::NavigatorItem& record, std::int32_t mapId);
    Node makeMapNode(const hostapi::NavigatorSet& record, std::int32_t mapId);
    Node getNode(const NavigationKey& key);
    iterator beginView(std::int32_t mapId, int mode);
    iterator end() const { return iterator(); }
    const_iterator find(const String& name, std::int32_t mapId, std::int32_t itemType, const String& id,
                        const String& path, const String& separator);
    iterator findIterator(const String& name, std::int32_t mapId, std::int32_t itemType, const String& id,
                          const String& path, const String& separator);
    NodeListPtr findItems(const DrawingLink& link, std::int32_t mapId, const Storey* storey = nullptr);
    iterator findLayoutItem(const DrawingLink& link);
    NodeListPtr collect(const iterator& at, bool recursive);
    static bool splitPath(const String& path, const String& separator, std::vector<String>& out);

    // Editing the host's navigator. Positions: after (the sibling after which an entry goes) and parent
    // (the folder or map under which it goes), each the end iterator when not given.
    Guid parentGuidFor(const iterator& root, const iterator& after, const iterator& parent);
    bool placeItem(const iterator& root, const Node& node, iterator after, const iterator& parent);
    iterator moveItem(const iterator& node, const iterator& after, const iterator& parent);
    iterator createFolder(const String& name, const iterator& after, const iterator& parent, std::int32_t mapId);
    iterator findFolder(const String& path, std::int32_t mapId, const String& separator, bool create);
    // view is owned by the caller and may be replaced by a view of the link's drawing class.
    iterator createView(View*& view, const DrawingLink& link, const iterator& after, const iterator& parent);
    iterator updateView(View& view);
    iterator createLayout(LayoutTarget& target, Layout* master, const iterator& after, const iterator& parent);
    iterator erase(const iterator& it);

private:
    // False when the tree is deeper than MaxDepth.
    bool collectUnder(const Node& node, bool recursive, NodeList& out);

    Project* project;
    NodeList maps;
    int lastError = 0;
};

} // namespace kestrova
