#pragma once
// KeynoteTree: the keynote hierarchy, built afresh from a keynote database whenever a hierarchy or the
// keynote order is needed (it is rebuilt, never updated). Vertex 0 is the root, under a Guid of its own;
// every other vertex is one keynote under its parent's vertex. The keynote order (compareKeynotes)
// gives the order of siblings in a sorted tree.
#include "data/Keynote.h"
#include "data/UserTree.h"
#include "presets/UserDatabase.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace keynotes {

class KeynoteDatabase;
class KeynotesPrefs;

using KeynotePtr = std::shared_ptr<Keynote>;
using KeynotePair = std::pair<TaggedIndex, KeynotePtr>;
// An entry of a keynote database, as its map holds it.
using KeynoteEntry = std::pair<const TaggedIndex, KeynotePtr>;

class KeynoteTree : public UserTree<Keynote, TaggedIndex, GuidHash> {
public:
    // What the record views ask of what they show: the keynote database's key, entry and filter types,
    // so that the database's record filters serve the tree unchanged.
    using KeyType = TaggedIndex;
    using Pair = KeynotePair;
    using Filter =
        kestrova::UserDatabase<Keynote, KeynoteDatabase, kestrova::UserDatabaseCollection, TaggedIndex>::Filter;
    using FilterPtr = std::shared_ptr<Filter>;
    using FilterList = std::vector<FilterPtr>;

    KeynoteTree();

    // The tree's state value: 0 after clear; kept for its users.
    virtual int getState() const { return state_; }
    void setState(int state) { state_ = state; }

    // State 0, every vertex dropped, then a new root: a cleared tree holds the root alone.
    void clear();
    // The root's index; on an empty graph, a root vertex is made under the root key (a new Guid when
    // the key is null).
    long getRoot();
    const TaggedIndex& getRootKey() const { return rootKey_; }

    // Builds the tree of the keynotes of source (defaultSource: every source), sorted in the keynote
    // order or in key order. A keynote whose parent is missing from the database hangs under the root
    // and keeps its parent key; one whose parent exists but took no part in the build hangs under the
    // root with its parent key cleared (and its edit time stamped).
    void build(KeynoteDatabase& database, DatabaseSource source, bool sorted);
    // The unsorted build of every source from the database's entries, collected in key order.
    void build(const std::vector<const KeynoteEntry*>& entries);

    // The parent steps from a vertex up to the root (a vertex without parent counts 1); -1 gives the
    // largest depth of all vertices. A walk stops after as many steps as there are vertices.
    unsigned short getDepth(long index) const;
    // Appends the vertex and everything below it, pre-order, children in order, to the visited list and
    // the key list (either may be null); a vertex already in the visited list, or whose key is already
    // in the key list, is not entered again.
    void collectSubtree(long index, std::vector<long>* visited, std::vector<TaggedIndex>* keys) const;
    // Calls finish with every vertex of the subtree of index once all its descendants were, children in
    // order; each vertex once, on an explicit stack (a chain of any depth).
    template <class Finish> void walkFinished(long index, Finish&& finish) const {
        std::vector<char> entered(static_cast<std::size_t>(getVertexCount()), 0);
        walkDown(
            index, entered, [](long) { return true; }, finish);
    }
    // Appends, in tree order, the keys of the set below index (-1: the root) that have no ancestor in it.
    void collectTopmost(const std::vector<TaggedIndex>& set, std::vector<TaggedIndex>& out, long index = -1) const;
    // The parent cycles: the strongly connected components that are cycles (more than one vertex, or a
    // vertex that is its own parent), each as its vertices in the order the search met them, in the
    // order they complete; empty when the parent links form none.
    std::vector<std::vector<long>> findCycles() const;
    // Sets the cut mark of every record of the subtree (touching the ones that change); restoring with
    // propagate clears the marks of every ancestor as well.
    void setCutSubtree(long index, bool cut, bool propagate);
    // Cuts the subtree of every vertex whose keynote is cut, in index order (the repair after a read).
    void cutBelowCutKeynotes();

    // The children of a vertex, in order.
    std::vector<long> getChildren(long index) const;

    // The shape below the root in flat arrays for the views' passes, made again on the first use after
    // the shape stamp moved: the vertices in the order walkFinished gives them from the root, and each
    // vertex's children, in order, as a range of one list (empty ranges for vertices the walk misses).
    struct Layout {
        std::vector<std::uint32_t> finished;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> childRanges; // by vertex
        std::vector<std::uint32_t> children;
    };
    const Layout& getLayout();

    // What a search reads of each vertex's keynote, in one word per vertex: the low bits mark the bytes
    // of the name, the title and the description (searchLetterBit), then the flags below. A vertex's word
    // is made again when its keynote's change stamp moved or another record hangs there; while no keynote
    // changed and the shape stayed, nothing is read.
    static constexpr std::uint64_t SearchHasKey = std::uint64_t(1) << 60;
    static constexpr std::uint64_t SearchHasRecord = std::uint64_t(1) << 61;
    static constexpr std::uint64_t SearchCut = std::uint64_t(1) << 62;
    // All three texts are ASCII: a text matched ignoring case holds the bit of every byte of the match.
    static constexpr std::uint64_t SearchLetters = std::uint64_t(1) << 63;
    const std::vector<std::uint64_t>& getSearchStates();
    // The bit of a byte, ASCII letters in either case alike; one of bits 0 to 59.
    static std::uint64_t searchLetterBit(char c);

    // What a tree item shows of a vertex's keynote, kept across refills beside the search words and made
    // again when they are: the display name (the name, then ": " and the cased title) as a range of one
    // pool of bytes, and the flags below. Faces made under another text case than the one the display
    // names are cased in now are dropped.
    struct ItemFace {
        std::uint32_t textStart = 0;
        std::uint32_t textBytes = 0;
        std::uint32_t flags = 0; // 0: not made
    };
    static constexpr std::uint32_t FaceMade = 1;
    static constexpr std::uint32_t FaceCut = 2;
    static constexpr std::uint32_t FaceSpecial = 4;
    static constexpr std::uint32_t FaceMarked = 8;
    static constexpr std::uint32_t FaceMasterspec = 16;
    static constexpr std::uint32_t FaceCustom = 32;       // a custom keynote of a specification
    static constexpr std::uint32_t FaceUnderOwnSpec = 64; // its specification key is its parent key
    // Brings the search words up to date and checks the kept faces against the text case getCasedText
    // cases with now; a refill calls it before it asks for faces.
    void prepareItemFaces();
    // The face of a vertex with a keynote, made now when none is kept; null for a vertex without one, and
    // when any keynote changed since prepareItemFaces (the caller then reads the keynote). Asked while
    // the refill's text case holds.
    const ItemFace* getItemFace(long vertex);
    // The flags of a face of the keynote (FaceMade among them).
    static std::uint32_t faceFlagsOf(const Keynote& keynote);
    const char* getItemText(const ItemFace& face) const { return faceText_.data() + face.textStart; }

private:
    const Keynote* recordAt(long index) const { return entryAt(index).second.get(); }
    // Every face unmade and the pool emptied.
    void dropItemFaces();
    // The build over (key, keynote) pairs in order; present tells a key that holds a keynote.
    template <class Pairs> void buildFrom(const Pairs& pairs, const FlatIndex<Guid, bool, GuidHash>& present);
    template <class Visit> void walkDown(long index, std::vector<char>& entered, Visit visit) const;
    template <class Visit, class Finish>
    void walkDown(long index, std::vector<char>& entered, Visit visit, Finish finish) const;

    TaggedIndex rootKey_;
    long rootIndex_ = -1;
    int state_ = 0;
    // What getLayout and getSearchStates keep, with the stamps they were made at (the tree's shape
    // stamp, the keynotes' change count, and by vertex the record and its change stamp).
    Layout layout_;
    std::uint64_t layoutShape_ = ~std::uint64_t(0);
    std::vector<std::uint64_t> searchStates_;
    std::vector<std::pair<const Keynote*, std::uint64_t>> searchSources_;
    std::uint64_t searchShape_ = ~std::uint64_t(0);
    std::uint64_t searchChanges_ = 0;
    // The faces by vertex, their texts one after another, and the change count they hold at.
    std::vector<ItemFace> faces_;
    std::string faceText_;
    std::uint64_t faceChanges_ = ~std::uint64_t(0);
    std::size_t faceGarbage_ = 0; // bytes of the pool no face names any longer
    // The text case of the faces, in plain copies (the tree may outlive the host's blocks): whether the
    // project had settings, the case, the exception rule and the exceptions (text, position).
    struct FaceCase {
        bool present = false;
        int type = 0;
        bool applied = false;
        std::vector<std::pair<std::string, int>> exceptions;
        bool casesAs(const KeynotesPrefs* prefs) const;
        void assign(const KeynotesPrefs* prefs);
    };
    FaceCase faceCase_;
    bool faceCaseSet_ = false;
};

template <class Visit, class Finish>
inline void KeynoteTree::walkDown(long index, std::vector<char>& entered, Visit visit, Finish finish) const {
    // Pre-order, children in order, on an explicit stack; a vertex is entered once, so that a graph of
    // parents that form a cycle is walked all the same. A vertex whose children were pushed is pushed
    // again below them, marked, so that it is finished once they all are.
    std::vector<std::pair<long, bool>> stack{{index, false}};
    while (!stack.empty()) {
        const auto [v, done] = stack.back();
        stack.pop_back();
        if (done) {
            finish(v);
            continue;
        }
        if (v < 0 || v >= getVertexCount() || entered[static_cast<std::size_t>(v)])
            continue;
        entered[static_cast<std::size_t>(v)] = 1;
        if (!visit(v))
            continue;
        stack.emplace_back(v, true);
        // The children go on the stack last first, so that the first is taken next.
        const std::size_t at = stack.size();
        auto [first, last] = boost::out_edges(static_cast<Vertex>(v), *this);
        for (; first != last; ++first)
            stack.emplace_back(static_cast<long>(boost::target(*first, *this)), false);
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(at), stack.end());
    }
}

template <class Visit> inline void KeynoteTree::walkDown(long index, std::vector<char>& entered, Visit visit) const {
    walkDown(index, entered, visit, [](long) {});
}

// The keynote order, a strict less-than over (key, keynote) pairs of one database: a pair without a
// keynote first; external-file keynotes, then specification keynotes, then the project's own; within a
// specification its custom keynotes last; otherwise by the names along the two ancestor chains from the
// top, so that a category comes before everything inside it; names in natural order.
bool compareKeynotes(const KeynoteDatabase& database, const KeynotePair& a, const KeynotePair& b);
// The order of two keys by their keynotes; a key whose keynote is missing sorts first.
bool compareKeynotes(const KeynoteDatabase& database, const TaggedIndex& a, const TaggedIndex& b);
// The order of two entries of a key list: positions into keys, with the records.
bool compareKeynotes(const KeynoteDatabase& database, const std::vector<TaggedIndex>& keys,
                     const std::pair<std::size_t, KeynotePtr>& a, const std::pair<std::size_t, KeynotePtr>& b);

// The keynote order for one sort: each key's ancestor chain is found once and kept while the sort runs
// (nothing may change the database meanwhile). It gives compareKeynotes' answers.
class KeynoteOrder {
public:
    explicit KeynoteOrder(const KeynoteDatabase& database) : database_(database) {}
    bool operator()(const KeynotePair& a, const KeynotePair& b);

    // Stably sorts pairs of the database.
    static void sort(const KeynoteDatabase& database, std::vector<KeynotePair>& pairs);

private:
    const std::vector<const String*>& chainOf(const TaggedIndex& key);

    const KeynoteDatabase& database_;
    std::unordered_map<Guid, std::vector<const String*>, GuidHash> chains_;
};

} // namespace keynotes
