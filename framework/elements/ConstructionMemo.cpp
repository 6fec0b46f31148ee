/*
 * Moves the skins and contour lines of a composite between the store's two handles and two lists
 * this memo owns through raw pointers. The accessors and writeTo call loadParts first, so the
 * lists can be filled on first access. readFrom either fills both lists and marks the memo loaded,
 * or returns false and leaves it not loaded. writeTo builds complete new handles before it
 * replaces those of the store. Because of the raw pointers, copying is deep and a replaced list is
 * deleted here.
 */
#include "elements/ConstructionMemo.h"

#include <cstring>
#include <memory>

namespace kestrova {

namespace {
template <class List> List* copyList(const List* list) {
    // A null list stays null: isValid tests the pointers, so an empty list in its place would make
    // the copy of an empty memo valid.
    return list ? new List(*list) : nullptr;
}

// The number of whole records of a size a handle holds.
template <class Record> int recordCount(char** handle) {
    if (!handle || !*handle)
        return 0;
    // The integer division drops an incomplete record at the end: a handle of two and a half
    // records counts as 2.
    return getHandleSize(handle) / int(sizeof(Record));
}
} // namespace

ConstructionMemo::ConstructionMemo(const ConstructionMemo& other)
    : Memo(other), cores(copyList(other.cores)), edges(copyList(other.edges)) {}

ConstructionMemo& ConstructionMemo::operator=(const ConstructionMemo& other) {
    if (this != &other) {
        // Both copies exist before anything is deleted, so if the second allocation throws, the
        // first is freed and this memo keeps its lists.
        std::unique_ptr<CoreList> newCores(copyList(other.cores));
        std::unique_ptr<EdgeList> newEdges(copyList(other.edges));
        Memo::operator=(other);
        delete cores;
        delete edges;
        cores = newCores.release();
        edges = newEdges.release();
    }
    return *this;
}

ConstructionMemo::~ConstructionMemo() {
    delete cores;
    delete edges;
}

int ConstructionMemo::getCoreCount() {
    loadParts();
    return cores ? int(cores->size()) : 0;
}

ConstructionMemo::Core* ConstructionMemo::getCore(int index) {
    loadParts();
    // An index outside the list gives null, as does a null entry; the list keeps ownership of the
    // returned object.
    return cores && index >= 0 && index < int(cores->size()) ? (*cores)[std::size_t(index)] : nullptr;
}

const ConstructionMemo::Core* ConstructionMemo::getCore(int index) const {
    return const_cast<ConstructionMemo*>(this)->getCore(index);
}

int ConstructionMemo::getEdgeCount() {
    loadParts();
    return edges ? int(edges->size()) : 0;
}

ConstructionMemo::Edge* ConstructionMemo::getEdge(int index) {
    loadParts();
    return edges && index >= 0 && index < int(edges->size()) ? (*edges)[std::size_t(index)] : nullptr;
}

const ConstructionMemo::Edge* ConstructionMemo::getEdge(int index) const {
    return const_cast<ConstructionMemo*>(this)->getEdge(index);
}

void ConstructionMemo::setCore(int index, Core* core) {
    loadParts();
    if (!cores || index < 0 || index >= int(cores->size()))
        return;
    Core*& entry = (*cores)[std::size_t(index)];
    // Setting the entry's own pointer again must not delete it, or the list would keep a dangling
    // pointer.
    if (entry != core) {
        delete entry;
        entry = core;
    }
}

void ConstructionMemo::setLists(CoreList* newCores, EdgeList* newEdges) {
    if (newCores != cores)
        delete cores;
    if (newEdges != edges)
        delete edges;
    cores = newCores;
    edges = newEdges;
    setLoaded(true);
}

bool ConstructionMemo::writeTo(MemoStore& store) {
    loadParts();
    if (!isValid())
        return false;
    const int n = int(cores->size());
    // The number of skins sets both sizes, whatever the length of the line list: 3 skins give 3
    // skin records and 4 line records.
    char** skins = allocateHandle(n * int(sizeof(hostapi::CompositeSkin)));
    char** lines = nullptr;
    try {
        lines = allocateHandle((n + 1) * int(sizeof(hostapi::CompositeLine)));
    } catch (...) {
        // The skins handle belongs to nobody yet; the store is still untouched at this point.
        freeHandle(&skins);
        throw;
    }
    auto* skinRecords = reinterpret_cast<hostapi::CompositeSkin*>(*skins);
    auto* lineRecords = reinterpret_cast<hostapi::CompositeLine*>(*lines);
    // A missing entry (a null pointer, or a line list shorter than n + 1) is written as a zero record.
    auto lineAt = [&](std::size_t i) {
        return i < edges->size() && (*edges)[i] ? (*edges)[i]->record : hostapi::CompositeLine{};
    };
    for (int i = 0; i < n; ++i) {
        lineRecords[i] = lineAt(std::size_t(i));
        const Core* core = (*cores)[std::size_t(i)];
        skinRecords[i] = core ? core->record : hostapi::CompositeSkin{};
    }
    lineRecords[n] = edges->empty() ? hostapi::CompositeLine{} : lineAt(edges->size() - 1);
    char*** skinTarget = store.targetSkins();
    char*** lineTarget = store.targetLines();
    freeHandle(skinTarget);
    freeHandle(lineTarget);
    *skinTarget = skins;
    *lineTarget = lines;
    return true;
}

bool ConstructionMemo::readFrom(MemoStore& store) {
    // Cleared first, so each early return below leaves the memo marked as not loaded.
    setLoaded(false);
    delete cores;
    cores = nullptr;
    char** skins = store.getSkins();
    const int n = recordCount<hostapi::CompositeSkin>(skins);
    if (n == 0)
        return false;
    delete edges;
    edges = nullptr;
    char** lines = store.getLines();
    const int m = recordCount<hostapi::CompositeLine>(lines);
    // The lines must number exactly one more than the skins: 3 skins with 3 or 5 lines are
    // refused, and both lists stay null.
    if (m != n + 1)
        return false;
    auto newCores = std::make_unique<CoreList>();
    auto newEdges = std::make_unique<EdgeList>();
    newCores->reserve(std::size_t(n));
    newEdges->reserve(std::size_t(m));
    // Copied out record by record: the handles need not be aligned for the records.
    for (int i = 0; i < n; ++i) {
        hostapi::CompositeLine line;
        hostapi::CompositeSkin skin;
        std::memcpy(&line, *lines + std::size_t(i) * sizeof line, sizeof line);
        std::memcpy(&skin, *skins + std::size_t(i) * sizeof skin, sizeof skin);
        newEdges->push_back(new Edge(line));
        newCores->push_back(new Core(skin));
    }
    hostapi::CompositeLine last;
    std::memcpy(&last, *lines + std::size_t(n) * sizeof last, sizeof last);
    newEdges->push_back(new Edge(last));
    // The members take the lists over only when every record has been copied.
    cores = newCores.release();
    edges = newEdges.release();
    setLoaded(true);
    return true;
}

} // namespace kestrova
