/*
 * Builds a tree of keynotes from the parent keys in their records, answers questions about it and
 * orders keynotes by their ancestors' names. The build overloads gather entries and the set of
 * known keys, and buildFrom turns them into vertices and edges. Layout, search states and item
 * faces are derived tables, remade when the shape stamp or the keynotes' change stamps differ from
 * those stored. prepareItemFaces has to run after a keynote change before getItemFace answers
 * again. Walks up the parents are bounded by the vertex count, because parent keys can form a
 * cycle, which findCycles reports.
 */
#include "data/KeynoteTree.h"

#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"
#include "data/KeynoteText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace keynotes {

using namespace kestrova;

KeynoteTree::KeynoteTree() {
    clear();
}

// The stored index and key are reset before getRoot is called, as getRoot would otherwise return
// the old index. A cleared tree therefore still has one vertex, its root.
void KeynoteTree::clear() {
    state_ = 0;
    rootIndex_ = -1;
    rootKey_ = TaggedIndex();
    removeAll();
    getRoot();
}

// Returns the stored index, else searches the vertices for the root's Guid, else makes the root in
// an empty tree. The result is -1 when there are vertices but none has that Guid.
long KeynoteTree::getRoot() {
    if (rootIndex_ != -1)
        return rootIndex_;
    const long n = getVertexCount();
    if (n > 0) {
        for (long v = 0; v < n; ++v) {
            if (getKey(v).getGuid() == rootKey_.getGuid()) {
                rootIndex_ = v;
                break;
            }
        }
        return rootIndex_;
    }
    if (rootKey_.isNull())
        rootKey_.setGuid(Guid::generate());
    rootIndex_ = addVertex(-1, rootKey_, KeynotePtr());
    return rootIndex_;
}

const KeynoteTree::Layout& KeynoteTree::getLayout() {
    // Taken before the stamps are compared, because getRoot may add the root vertex and so change
    // the shape.
    const long root = getRoot();
    if (layoutShape_ == getShapeStamp())
        return layout_;
    const auto count = static_cast<std::size_t>(getVertexCount());
    layout_.finished.clear();
    layout_.finished.reserve(count);
    // A range is a first position and an end position in children. A vertex the walk from the root
    // does not reach keeps {0, 0} and so shows no children.
    layout_.childRanges.assign(count, {0, 0});
    layout_.children.clear();
    layout_.children.reserve(count);
    walkFinished(root, [&](long v) {
        layout_.finished.push_back(static_cast<std::uint32_t>(v));
        const auto first = static_cast<std::uint32_t>(layout_.children.size());
        anyChild(v, [&](long child) {
            layout_.children.push_back(static_cast<std::uint32_t>(child));
            return false;
        });
        layout_.childRanges[static_cast<std::size_t>(v)] = {first, static_cast<std::uint32_t>(layout_.children.size())};
    });
    layoutShape_ = getShapeStamp();
    return layout_;
}

// Letters take bits 0 to 25, digits 26 to 35 and all other bytes share 36 to 59: 'C' gives bit 2,
// '7' bit 33 and a blank (32 % 24 = 8) bit 44. Since bytes share bits, a set bit only says that a
// character may occur, while a clear one says that it does not.
std::uint64_t KeynoteTree::searchLetterBit(char c) {
    const auto b = static_cast<unsigned char>(lowerAscii(c));
    if (b >= 'a' && b <= 'z')
        return std::uint64_t(1) << (b - 'a');
    if (b >= '0' && b <= '9')
        return std::uint64_t(1) << (26 + b - '0');
    return std::uint64_t(1) << (36 + b % 24);
}

namespace {

std::uint64_t lettersOf(const String& text) {
    std::uint64_t letters = 0;
    const char* bytes = text.getText();
    for (int i = 0, n = text.getByteLength(); i < n; ++i)
        letters |= KeynoteTree::searchLetterBit(bytes[i]);
    return letters;
}

// The letter bits are filled in only when name, title and description are all ASCII. Without
// SearchLetters their absence says nothing about the texts.
std::uint64_t searchStateOf(const KeynotePair& entry) {
    std::uint64_t state = entry.first.isNull() ? 0 : KeynoteTree::SearchHasKey;
    const Keynote* keynote = entry.second.get();
    if (!keynote)
        return state;
    state |= KeynoteTree::SearchHasRecord;
    if (keynote->isCut())
        state |= KeynoteTree::SearchCut;
    const String& name = keynote->getRecordName();
    if (name.isAscii() && keynote->getTitle().isAscii() && keynote->getDescription().isAscii())
        state |= KeynoteTree::SearchLetters | lettersOf(name) | lettersOf(keynote->getTitle()) |
                 lettersOf(keynote->getDescription());
    return state;
}

} // namespace

const std::vector<std::uint64_t>& KeynoteTree::getSearchStates() {
    const std::uint64_t changes = Keynote::getChangeCount();
    const auto count = static_cast<std::size_t>(getVertexCount());
    // The change count covers all keynotes, so an equal count with an equal shape means that no
    // vertex has to be looked at.
    if (searchShape_ == getShapeStamp() && searchChanges_ == changes && searchStates_.size() == count)
        return searchStates_;
    // After a change of shape every vertex is made again; otherwise those whose keynote changed. A face
    // goes with its word.
    if (searchShape_ != getShapeStamp() || searchStates_.size() != count) {
        searchStates_.assign(count, 0);
        searchSources_.assign(count, {nullptr, 0});
        dropItemFaces();
    }
    for (std::size_t v = 0; v < count; ++v) {
        const KeynotePair& entry = entryAt(static_cast<long>(v));
        const Keynote* keynote = entry.second.get();
        auto& source = searchSources_[v];
        // A word is kept only for the same keynote object with the same stamp. A vertex without a
        // keynote does not pass the test and is made again on each refresh.
        if (keynote && source.first == keynote && source.second == keynote->getChangeStamp())
            continue;
        searchStates_[v] = searchStateOf(entry);
        source = {keynote, keynote ? keynote->getChangeStamp() : 0};
        // The text pool only grows at its end, so the bytes of a dropped face stay behind and are
        // counted as garbage.
        if (faces_[v].flags != 0) {
            faceGarbage_ += faces_[v].textBytes;
            faces_[v] = ItemFace();
        }
    }
    // Texts of changed keynotes stay in the pool until they outweigh the rest.
    if (faceGarbage_ > 65536 && faceGarbage_ > faceText_.size() / 2)
        dropItemFaces();
    searchShape_ = getShapeStamp();
    searchChanges_ = changes;
    return searchStates_;
}

// Faces hold positions in faceText_, so the two are emptied together. The new size gives
// getSearchStates one face to look at for each vertex.
void KeynoteTree::dropItemFaces() {
    faces_.assign(static_cast<std::size_t>(getVertexCount()), ItemFace());
    faceText_.clear();
    faceGarbage_ = 0;
}

void KeynoteTree::prepareItemFaces() {
    // Comes first: it resizes the faces to the present vertices and drops those whose keynote
    // changed. What is left can be stale only through the text case, which is tested next.
    getSearchStates();
    const KeynotesPrefs* prefs = casedTextPrefs();
    if (!faceCaseSet_ || !faceCase_.casesAs(prefs)) {
        dropItemFaces();
        faceCase_.assign(prefs);
        faceCaseSet_ = true;
    }
    // getItemFace compares this with the current count and returns null once any keynote has
    // changed, until the faces are prepared again.
    faceChanges_ = Keynote::getChangeCount();
}

// Compares the settings by value, not by the address of the package, so a replaced package with
// equal settings keeps the faces. Exceptions are compared position by position: the same ones in
// another order do not match.
bool KeynoteTree::FaceCase::casesAs(const KeynotesPrefs* prefs) const {
    if (!prefs)
        return !present;
    if (!present || type != int(prefs->textCaseType) || applied != prefs->isCaseApplied)
        return false;
    // Exceptions that are not applied cannot alter a text, so changes to their list leave the
    // faces valid.
    if (!applied)
        return true;
    const CaseExceptionList& list = prefs->getCaseExceptions();
    if (list.size() != exceptions.size())
        return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CaseException* exception = list[i];
        const auto& [text, position] = exceptions[i];
        // A null item in the list is stored by assign as an empty text with position -1, and
        // matches only that.
        if (!exception) {
            if (position != -1)
                return false;
            continue;
        }
        const String& own = exception->getText();
        if (position != int(exception->getPosition()) ||
            std::string_view(own.getText(), std::size_t(own.getByteLength())) != text)
            return false;
    }
    return true;
}

// The texts are copied, not referred to, so that a later edit of the project's own list shows up
// as a difference in casesAs.
void KeynoteTree::FaceCase::assign(const KeynotesPrefs* prefs) {
    present = prefs != nullptr;
    type = prefs ? int(prefs->textCaseType) : 0;
    applied = prefs && prefs->isCaseApplied;
    exceptions.clear();
    if (!applied)
        return;
    for (const CaseException* exception : prefs->getCaseExceptions()) {
        if (!exception) {
            exceptions.emplace_back(std::string(), -1);
            continue;
        }
        const String& text = exception->getText();
        exceptions.emplace_back(std::string(text.getText(), std::size_t(text.getByteLength())),
                                int(exception->getPosition()));
    }
}

// Makes the face at the first request and returns the stored one afterwards. On null the caller
// has to read the keynote itself. The pointer holds only until the faces are next dropped or
// resized.
const KeynoteTree::ItemFace* KeynoteTree::getItemFace(long vertex) {
    if (vertex < 0 || static_cast<std::size_t>(vertex) >= faces_.size() || faceChanges_ != Keynote::getChangeCount())
        return nullptr;
    ItemFace& face = faces_[static_cast<std::size_t>(vertex)];
    // Nonzero flags mean that the face is made: faceFlagsOf starts from FaceMade, so even a
    // keynote with no other property is not made twice.
    if (face.flags != 0)
        return &face;
    const Keynote* keynote = recordAt(vertex);
    if (!keynote)
        return nullptr;
    String name;
    keynote->writeFullName(name);
    // Start and length are stored in 32 bits, so the pool may not grow past UINT32_MAX bytes.
    if (faceText_.size() + std::size_t(name.getByteLength()) > UINT32_MAX)
        return nullptr; // past what a face can name: the caller reads the keynote
    face.textStart = static_cast<std::uint32_t>(faceText_.size());
    face.textBytes = static_cast<std::uint32_t>(name.getByteLength());
    faceText_.append(name.getText(), face.textBytes);
    // Set last, after the text is in the pool, because the flags are what marks the face as
    // usable.
    face.flags = faceFlagsOf(*keynote);
    return &face;
}

std::uint32_t KeynoteTree::faceFlagsOf(const Keynote& keynote) {
    std::uint32_t flags = FaceMade;
    if (keynote.isCut())
        flags |= FaceCut;
    if (keynote.isSpecial())
        flags |= FaceSpecial;
    if (keynote.isMarked())
        flags |= FaceMarked;
    // The custom mark is asked for only within Masterspec keynotes; FaceCustom therefore implies
    // FaceMasterspec.
    if (keynote.getSource() == DatabaseSource::masterspec) {
        flags |= FaceMasterspec;
        if (keynote.isMasterspecCustom())
            flags |= FaceCustom;
    }
    if (keynote.getSpecificationId() == keynote.getParent())
        flags |= FaceUnderOwnSpec;
    return flags;
}

// The children in edge order, as a copy that the caller can go through while changing edges. index
// must name a vertex; -1 does not stand for the root here.
std::vector<long> KeynoteTree::getChildren(long index) const {
    std::vector<long> children;
    auto [first, last] = boost::out_edges(static_cast<Vertex>(index), *this);
    for (; first != last; ++first)
        children.push_back(static_cast<long>(boost::target(*first, *this)));
    return children;
}

// The set of present keys covers the whole database even when one source is built. A parent from
// another source thus gets a placeholder in buildFrom, which is removed again, and its children
// move to the root and lose their parent key.
void KeynoteTree::build(KeynoteDatabase& database, DatabaseSource source, bool sorted) {
    // Which keys hold a keynote, found once rather than by a lookup in the database for every parent.
    FlatIndex<Guid, bool, GuidHash> present;
    present.reserve(database.size());
    if (sorted || source != DatabaseSource::defaultSource) {
        for (const auto& entry : database.getRecords()) {
            if (entry.second && entry.first.isValid())
                present.emplace(entry.first.getGuid(), true);
        }
        // The local holds the shared list for as long as buildFrom refers to its pairs.
        const KeynoteDatabase::SharedPairList list = database.selectRecords(source, TaggedIndex(), sorted);
        buildFrom(*list, present);
        return;
    }
    // Every source in key order: the entries themselves, collected on the walk that finds the keys,
    // so that the map is walked once.
    std::vector<const KeynoteEntry*> entries;
    entries.reserve(database.size());
    for (const auto& entry : database.getRecords()) {
        entries.push_back(&entry);
        if (entry.second && entry.first.isValid())
            present.emplace(entry.first.getGuid(), true);
    }
    buildFrom(entries, present);
}

// Only the given entries count as present. A keynote whose parent is not among them goes straight
// under the root and keeps its parent key.
void KeynoteTree::build(const std::vector<const KeynoteEntry*>& entries) {
    FlatIndex<Guid, bool, GuidHash> present;
    present.reserve(entries.size());
    for (const KeynoteEntry* entry : entries) {
        if (entry->second && entry->first.isValid())
            present.emplace(entry->first.getGuid(), true);
    }
    buildFrom(entries, present);
}

namespace {
// The two overloads let buildFrom read a list of pairs and a list of pointers to database entries
// with the same code.
const KeynotePair& pairOf(const KeynotePair& pair) {
    return pair;
}
const KeynoteEntry& pairOf(const KeynoteEntry* entry) {
    return *entry;
}

// The build reads every keynote's parent key once, from records spread over the heap: the entries a few
// steps ahead are fetched early, so that those reads overlap rather than wait one after another.
constexpr std::size_t kEntryAhead = 8;
// Shorter than kEntryAhead on purpose: the record's address is read from the entry, which was
// itself fetched four steps earlier.
constexpr std::size_t kRecordAhead = 4;
void prefetchEntry(const KeynotePair&) {}
void prefetchEntry(const KeynoteEntry* entry) {
    __builtin_prefetch(entry);
}
void prefetchRecord(const KeynotePtr& keynote) {
    if (keynote)
        __builtin_prefetch(&keynote->getParent());
}
} // namespace

// Children may come before their parents. With C (parent P) listed before P, C's turn adds a
// placeholder for P at 1 and C at 2 with the edge 1 to 2; P's turn then finds vertex 1, gives it
// its keynote and adds the edge 0 to 1.
template <class Pairs> void KeynoteTree::buildFrom(const Pairs& pairs, const FlatIndex<Guid, bool, GuidHash>& present) {
    clear();
    const long root = getRoot();
    // Room for every keynote and a few categories more (the repair may add one): growing the vertices
    // copies them all.
    reserve(pairs.size() + 16);
    const std::size_t count = pairs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kEntryAhead < count)
            prefetchEntry(pairs[i + kEntryAhead]);
        if (i + kRecordAhead < count)
            prefetchRecord(pairOf(pairs[i + kRecordAhead]).second);
        const auto& [key, keynote] = pairOf(pairs[i]);
        if (!keynote || key.isNull())
            continue;
        long parent = root;
        const TaggedIndex& parentKey = keynote->getParent();
        if (parentKey.isValid()) {
            // A vertex of the parent's Guid exists only when its keynote was found before.
            parent = findVertex(parentKey);
            // A parent that is known but not yet met gets a vertex without a keynote, to be filled
            // on its own turn. A parent key that no keynote has leads to the root.
            if (parent == -1)
                parent = present.contains(parentKey.getGuid()) ? addVertex(-1, parentKey, KeynotePtr()) : root;
        }
        long own = findVertex(key);
        if (own == -1)
            own = addVertex(-1, key, keynote);
        else
            setRecord(own, keynote);
        boost::add_edge(static_cast<Vertex>(parent), static_cast<Vertex>(own), *this);
    }
    // Placeholders whose keynote never came go, from the highest index down.
    bool removed = false;
    // Going down keeps the indices still to be visited unchanged, since a removal can only shift
    // higher ones. The root has no keynote either, so the loop has to stop above it.
    for (long v = getVertexCount() - 1; v > root; --v) {
        if (!entryAt(v).second) {
            removeVertex(v);
            removed = true;
        }
    }
    if (removed)
        reindex();
    // Vertices left without a parent hang under the root; their keynotes forget the parent.
    const long n = getVertexCount();
    // Vertices without an incoming edge are here those whose placeholder was removed. Members of a
    // cycle have a parent each, so they are not attached and stay out of reach from the root.
    for (long v = 0; v < n; ++v) {
        if (v == root || boost::in_degree(static_cast<Vertex>(v), *this) != 0)
            continue;
        boost::add_edge(static_cast<Vertex>(root), static_cast<Vertex>(v), *this);
        if (const KeynotePtr& keynote = entryAt(v).second; keynote)
            keynote->setParent(TaggedIndex());
    }
}

// For a vertex, the number of steps up to the root: with A under the root and B under A, B gives 2
// and the root 0. For -1, the greatest depth in the tree. Results above 65535 are given as 65535.
unsigned short KeynoteTree::getDepth(long index) const {
    const long n = getVertexCount();
    const long root = rootIndex_;
    auto saturate = [](long depth) { return static_cast<unsigned short>(std::min<long>(depth, UINT16_MAX)); };
    if (index != -1) {
        long count = 0;
        // In a cycle the root is never met; the count then stops at the number of vertices.
        for (long v = index; v != root && count < n;) {
            ++count;
            const long parent = getParent(v);
            if (parent == -1)
                break;
            v = parent;
        }
        return saturate(count);
    }
    // Every vertex's depth once: each walk up stops at a vertex whose depth is known.
    std::vector<long> depth(static_cast<std::size_t>(n), -1);
    if (root >= 0 && root < n)
        depth[static_cast<std::size_t>(root)] = 0;
    std::vector<long> path;
    long largest = 0;
    for (long v = 0; v < n; ++v) {
        path.clear();
        long at = v;
        bool known = true;
        while (depth[static_cast<std::size_t>(at)] < 0) {
            // A path without repeats has fewer than n vertices before this test can stop it, so at
            // n steps with no known depth the walk is going round.
            if (static_cast<long>(path.size()) >= n) {
                known = false; // a cycle
                break;
            }
            path.push_back(at);
            const long parent = getParent(at);
            if (parent == -1)
                break;
            at = parent;
        }
        if (!known) {
            // The single walk gives these vertices the same value as a direct question would, and
            // marks them as known for the vertices that follow.
            for (const long u : path)
                depth[static_cast<std::size_t>(u)] = getDepth(u);
        } else {
            // The vertex where the walk stopped supplies the base, or 0 when the walk ended at a
            // vertex without a parent. For the path C, B, A below the root, A gets 1, B 2 and C 3;
            // the cap at n matches the single walk.
            const long base = depth[static_cast<std::size_t>(at)] >= 0 ? depth[static_cast<std::size_t>(at)] : 0;
            for (std::size_t i = path.size(); i-- > 0;)
                depth[static_cast<std::size_t>(path[i])] = std::min(base + static_cast<long>(path.size() - i), n);
        }
        largest = std::max(largest, depth[static_cast<std::size_t>(v)]);
    }
    return saturate(largest);
}

// Both lists are input as well as output: what they hold on entry is not added again, and the walk
// does not go below it. Either may be null; with both null there is nothing to collect.
void KeynoteTree::collectSubtree(long index, std::vector<long>* visited, std::vector<TaggedIndex>* keys) const {
    if (index == -1 || (!visited && !keys))
        return;
    std::unordered_set<long> seenVertices;
    std::unordered_set<Guid, GuidHash> seenKeys;
    if (visited)
        seenVertices.insert(visited->begin(), visited->end());
    if (keys) {
        for (const TaggedIndex& key : *keys)
            seenKeys.insert(key.getGuid());
    }
    std::vector<char> entered(static_cast<std::size_t>(getVertexCount()), 0);
    walkDown(index, entered, [&](long v) {
        if (visited && seenVertices.count(v) != 0)
            return false;
        const TaggedIndex& key = getKey(v);
        if (keys && key.isValid() && seenKeys.count(key.getGuid()) != 0)
            return false;
        if (visited) {
            visited->push_back(v);
            seenVertices.insert(v);
        }
        // A vertex without a valid key adds nothing to keys, but the walk still goes on to its
        // children.
        if (keys && key.isValid()) {
            keys->push_back(key);
            seenKeys.insert(key.getGuid());
        }
        return true;
    });
}

// Appends to out the keys of set that have no other member of set above them within the walk: with
// A and B in set and B below A, only A is added. An index of -1 starts at the root.
void KeynoteTree::collectTopmost(const std::vector<TaggedIndex>& set, std::vector<TaggedIndex>& out, long index) const {
    std::unordered_set<Guid, GuidHash> wanted;
    for (const TaggedIndex& key : set)
        wanted.insert(key.getGuid());
    std::vector<char> entered(static_cast<std::size_t>(getVertexCount()), 0);
    walkDown(index == -1 ? rootIndex_ : index, entered, [&](long v) {
        const TaggedIndex& key = getKey(v);
        if (wanted.count(key.getGuid()) == 0)
            return true;
        out.push_back(key);
        return false;
    });
}

void KeynoteTree::setCutSubtree(long index, bool cut, bool propagate) {
    if (index < 0 || index >= getVertexCount())
        return;
    std::vector<char> entered(static_cast<std::size_t>(getVertexCount()), 0);
    walkDown(index, entered, [&](long v) {
        if (const KeynotePtr keynote = getRecord(v))
            keynote->setCut(cut);
        return true;
    });
    // Clearing the mark with propagate also clears it on the ancestors, so that no uncut keynote
    // is left below a cut one. Setting it needs no such step, since a cut keynote may lie below an
    // uncut one.
    if (!propagate || cut)
        return;
    const long n = getVertexCount();
    long steps = 0;
    // The step count ends the walk when the parents form a cycle that does not contain the root.
    for (long v = getParent(index); v != -1 && v != rootIndex_ && steps < n; v = getParent(v), ++steps) {
        if (const KeynotePtr keynote = getRecord(v))
            keynote->setCut(false);
    }
}

void KeynoteTree::cutBelowCutKeynotes() {
    // One mark of entered vertices for every start: a vertex cut with an earlier subtree has its whole
    // subtree cut already.
    const long n = getVertexCount();
    std::vector<char> entered(static_cast<std::size_t>(n), 0);
    for (long start = 0; start < n; ++start) {
        // Every keynote is asked for its mark: the ones a few vertices on are fetched early.
        if (start + 8 < n) {
            if (const KeynotePtr& ahead = entryAt(start + 8).second)
                __builtin_prefetch(ahead.get());
        }
        // Keynotes cut by an earlier walk are met here as well, but their vertices are already
        // entered, so the work stays in proportion to the size of the tree.
        const KeynotePtr& keynote = entryAt(start).second;
        if (!keynote || !keynote->isCut())
            continue;
        walkDown(start, entered, [&](long v) {
            if (const KeynotePtr& below = entryAt(v).second)
                below->setCut(true);
            return true;
        });
    }
}

// The keynote order.

namespace {

// What steps 1 to 3 of the order read of a keynote.
struct Origin {
    // False for a missing record; the other fields then have no meaning and compareOrigins does
    // not read them.
    bool present = false;
    std::uint32_t source = 0;
    bool custom = false; // a custom keynote of a specification: its specification key is its parent
};

Origin originOf(const Keynote* k) {
    if (!k)
        return Origin();
    const auto source = static_cast<std::uint32_t>(k->getSource());
    // The last condition leaves out a custom keynote that lies under another parent than its
    // specification: such a one is ordered by its ancestors like the rest.
    const bool custom = k->getSource() == DatabaseSource::masterspec && k->isMasterspecCustom() &&
                        k->getSpecificationId().getGuid() == k->getParent().getGuid();
    return Origin{true, source, custom};
}

// Steps 1 to 3 of the order: records, sources and a specification's custom keynotes; none when the
// ancestor chains decide. bothCustom answers for two custom keynotes (the natural order of their names).
template <class BothCustom>
std::optional<bool> compareOrigins(const Origin& a, const Origin& b, BothCustom bothCustom) {
    // A missing record sorts first; two missing ones are equivalent, so they keep their order.
    if (!a.present || !b.present)
        return !a.present && b.present;
    // The greater source number comes first.
    if (a.source != b.source)
        return a.source > b.source;
    // Within one source, custom keynotes follow all others. Two of them are compared by their own
    // names alone, without their ancestors.
    if (a.custom && !b.custom)
        return false;
    if (a.custom && b.custom)
        return bothCustom();
    if (b.custom)
        return true;
    return std::nullopt;
}

std::optional<bool> compareOrigins(const Keynote* a, const Keynote* b) {
    // The names are read only when both are custom, which implies that neither pointer is null.
    return compareOrigins(originOf(a), originOf(b),
                          [&] { return naturalLess(a->getRecordName(), b->getRecordName()); });
}

// Step 4: the ancestor names (nearest first) compared from the top. A name is whatever same and less
// take: a String, or the index of a name prepared for one sort.
template <class Name, class Same, class Less>
bool compareChains(Name ownA, const Name* chainA, std::size_t countA, Name ownB, const Name* chainB, std::size_t countB,
                   Same same, Less less) {
    // The chains run from the nearest ancestor to the topmost, so counting down starts at the top.
    // The first pair of ancestors that differs decides.
    std::size_t i = countA, j = countB;
    while (i > 0 && j > 0) {
        if (!same(chainA[i - 1], chainB[j - 1]))
            return less(chainA[i - 1], chainB[j - 1]);
        --i;
        --j;
    }
    // B's chain is used up, so A's next ancestor stands at B's level. If it has B's own name, A
    // lies below B and comes after it: a parent sorts before its children.
    if (i > 0)
        return same(chainA[i - 1], ownB) ? false : less(chainA[i - 1], ownB);
    // The mirrored case: A comes first when its own name is B's next ancestor.
    if (j > 0)
        return same(ownA, chainB[j - 1]) ? true : less(ownA, chainB[j - 1]);
    return less(ownA, ownB);
}

bool compareChains(const Keynote& a, const String* const* chainA, std::size_t countA, const Keynote& b,
                   const String* const* chainB, std::size_t countB) {
    return compareChains(
        &a.getRecordName(), chainA, countA, &b.getRecordName(), chainB, countB,
        [](const String* x, const String* y) { return *x == *y; },
        [](const String* x, const String* y) { return naturalLess(*x, *y); });
}

} // namespace

bool compareKeynotes(const KeynoteDatabase& database, const KeynotePair& a, const KeynotePair& b) {
    // Missing records are always decided here, so both pointers can be dereferenced below.
    if (const auto decided = compareOrigins(a.second.get(), b.second.get()))
        return *decided;
    std::vector<const String*> chainA, chainB;
    database.getAncestorNames(a.first, chainA);
    database.getAncestorNames(b.first, chainB);
    return compareChains(*a.second, chainA.data(), chainA.size(), *b.second, chainB.data(), chainB.size());
}

bool compareKeynotes(const KeynoteDatabase& database, const TaggedIndex& a, const TaggedIndex& b) {
    return compareKeynotes(database, KeynotePair(a, database.findRecord(a, false)),
                           KeynotePair(b, database.findRecord(b, false)));
}

bool compareKeynotes(const KeynoteDatabase& database, const std::vector<TaggedIndex>& keys,
                     const std::pair<std::size_t, KeynotePtr>& a, const std::pair<std::size_t, KeynotePtr>& b) {
    // A named object, as keyA and keyB may refer to it until the comparison returns. It stands in
    // for a position past the end of keys.
    const TaggedIndex none;
    const TaggedIndex& keyA = a.first < keys.size() ? keys[a.first] : none;
    const TaggedIndex& keyB = b.first < keys.size() ? keys[b.first] : none;
    return compareKeynotes(database, KeynotePair(keyA, a.second), KeynotePair(keyB, b.second));
}

// Looks a keynote's ancestors up once per Guid. The stored pointers refer to names the database
// handed out, so the names and parents must not change while the order is in use.
const std::vector<const String*>& KeynoteOrder::chainOf(const TaggedIndex& key) {
    auto [at, added] = chains_.try_emplace(key.getGuid());
    if (added)
        database_.getAncestorNames(key, at->second);
    return at->second;
}

bool KeynoteOrder::operator()(const KeynotePair& a, const KeynotePair& b) {
    if (const auto decided = compareOrigins(a.second.get(), b.second.get()))
        return *decided;
    // chainA is still in use when chainOf adds B's chain, so chains_ has to keep its values in
    // place as it grows.
    const auto& chainA = chainOf(a.first);
    const auto& chainB = chainOf(b.first);
    return compareChains(*a.second, chainA.data(), chainA.size(), *b.second, chainB.data(), chainB.size());
}

void KeynoteOrder::sort(const KeynoteDatabase& database, std::vector<KeynotePair>& pairs) {
    // Each pair's chain once, side by side in one pool, and each name lower-cased once: the sort then
    // compares prepared names and moves small slots.
    std::vector<const String*> names;
    std::vector<NaturalKey> prepared;
    std::unordered_map<const String*, std::uint32_t> ids;
    // Numbers names by address, so the ancestors shared by many keynotes are prepared once. Equal
    // texts at two addresses get two numbers, which is why same compares the texts when the
    // numbers differ.
    auto idOf = [&](const String* name) {
        auto [at, added] = ids.try_emplace(name, static_cast<std::uint32_t>(names.size()));
        if (added) {
            names.push_back(name);
            prepared.push_back(naturalKey(*name));
        }
        return at->second;
    };
    std::vector<std::uint32_t> pool;
    std::vector<const String*> chain;
    struct Slot {
        const KeynotePair* pair;
        Origin origin;
        std::uint32_t own;
        // A position rather than a pointer, because the pool may move in memory while further
        // chains are added to it.
        std::size_t start, count;
    };
    std::vector<Slot> slots;
    slots.reserve(pairs.size());
    for (const KeynotePair& pair : pairs) {
        const std::size_t start = pool.size();
        std::uint32_t own = 0;
        // Without a record own stays 0 and the chain empty. Neither is read, because
        // compareOrigins decides for a missing record.
        if (pair.second) {
            own = idOf(&pair.second->getRecordName());
            chain.clear();
            database.getAncestorNames(pair.first, chain);
            for (const String* name : chain)
                pool.push_back(idOf(name));
        }
        slots.push_back({&pair, originOf(pair.second.get()), own, start, pool.size() - start});
    }
    auto same = [&](std::uint32_t x, std::uint32_t y) { return x == y || *names[x] == *names[y]; };
    auto less = [&](std::uint32_t x, std::uint32_t y) { return naturalLess(prepared[x], prepared[y]); };
    // Stable, so that pairs the order holds equivalent, such as two without a record, keep the
    // sequence they came in.
    std::stable_sort(slots.begin(), slots.end(), [&](const Slot& x, const Slot& y) {
        if (const auto decided = compareOrigins(x.origin, y.origin, [&] { return less(x.own, y.own); }))
            return *decided;
        return compareChains(x.own, pool.data() + x.start, x.count, y.own, pool.data() + y.start, y.count, same, less);
    });
    // The slots point into pairs, so the result is collected in a second vector and swapped in
    // only when the last slot has been read.
    std::vector<KeynotePair> sorted;
    sorted.reserve(pairs.size());
    for (const Slot& slot : slots)
        sorted.push_back(*slot.pair);
    pairs.swap(sorted);
}

// The single-pass low-link search, vertices taken in index order, successors in edge order, with
// explicit stacks.
std::vector<std::vector<long>> KeynoteTree::findCycles() const {
    using Graph = KeynoteTree::Graph;
    using OutEdge = boost::graph_traits<Graph>::out_edge_iterator;
    const long n = getVertexCount();
    const Graph& graph = *this;
    // number is the order in which a vertex was entered, -1 before that. low is the smallest such
    // number found from the vertex among those still on the stack; where the two stay equal, the
    // vertex was the first entered of its component.
    std::vector<long> number(static_cast<std::size_t>(n), -1), low(static_cast<std::size_t>(n), 0);
    std::vector<char> onStack(static_cast<std::size_t>(n), 0);
    std::vector<long> stack;
    struct Frame {
        long vertex;
        OutEdge next, last;
    };
    std::vector<Frame> frames;
    std::vector<std::vector<long>> cycles;
    long counter = 0;
    auto enter = [&](long v) {
        number[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = 1;
        auto [first, last] = boost::out_edges(static_cast<KeynoteTree::Vertex>(v), graph);
        frames.push_back({v, first, last});
    };
    for (long start = 0; start < n; ++start) {
        if (number[start] != -1)
            continue;
        enter(start);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const long v = frame.vertex;
            if (frame.next != frame.last) {
                const long w = static_cast<long>(boost::target(*frame.next, graph));
                // Advanced before enter is called: enter pushes a frame and may move the vector,
                // after which the reference frame is no longer valid. v was copied for the same
                // reason.
                ++frame.next;
                if (number[w] == -1)
                    enter(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], number[w]);
                continue;
            }
            frames.pop_back();
            // A finished vertex hands its low on to the vertex it was entered from, which is how
            // an edge back up reaches every vertex between.
            if (!frames.empty())
                low[frames.back().vertex] = std::min(low[frames.back().vertex], low[v]);
            // With edges 0 to 1, 1 to 2 and 2 to 1, vertex 2 gets low 1 and passes it to 1, whose
            // number is also 1. Vertices 1 and 2 are then taken off together, and 0 forms a
            // component of its own.
            if (low[v] != number[v])
                continue;
            // The component is the stack down to v; only a cycle is copied out.
            std::size_t bottom = stack.size();
            do
                onStack[stack[--bottom]] = 0;
            while (stack[bottom] != v);
            // A component of one vertex counts as a cycle only when the vertex has an edge to
            // itself.
            bool cycle = stack.size() - bottom > 1;
            if (!cycle) {
                auto [first, last] = boost::out_edges(static_cast<KeynoteTree::Vertex>(v), graph);
                for (; first != last && !cycle; ++first)
                    cycle = static_cast<long>(boost::target(*first, graph)) == v;
            }
            // Copied from the top of the stack down, so the vertex entered last comes first and v
            // last: the example above gives 2, 1.
            if (cycle)
                cycles.emplace_back(stack.rbegin(), stack.rend() - static_cast<std::ptrdiff_t>(bottom));
            stack.resize(bottom);
        }
    }
    return cycles;
}

} // namespace keynotes
