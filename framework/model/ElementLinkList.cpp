/*
 * Copies, searches, sorts and exports a list of element links that it owns through raw pointers.
 * Copying clones the links, so two lists never share one, and assignment builds on the copy
 * constructor. Null entries are allowed, and each operation decides for itself whether to keep,
 * skip or blank them. The two export methods share one template that packs host records into a
 * single handle.
 */
#include "model/ElementLinkList.h"

#include <algorithm>
#include <cstring>

#include "Src/Environment/Memory.h"

namespace kestrova {

ElementLinkList::ElementLinkList(const ElementLinkList& other) : Vector<ElementLink>(other.size()) {
    try {
        for (const ElementLink* link : other)
            push_back(link ? link->clone() : nullptr);
    } catch (...) {
        // Clones made before the failure belong to nobody else, so they are deleted before the
        // exception goes on.
        deleteAll();
        throw;
    }
}

ElementLinkList& ElementLinkList::operator=(const ElementLinkList& other) {
    if (this != &other) {
        // The copy is made before the old links are deleted, so an exception while cloning leaves
        // this list unchanged.
        ElementLinkList copy(other);
        deleteAll();
        swap(copy);
        sorted = false;
    }
    return *this;
}

ElementLinkList* ElementLinkList::clone() const {
    auto* copy = new ElementLinkList(*this);
    // The copy constructor leaves the flag false, but the clone has the same order, so the flag
    // still holds.
    copy->sorted = sorted;
    return copy;
}

bool ElementLinkList::contains(const ElementLink& link) const {
    for (const ElementLink* held : *this)
        if (held && *held == link)
            return true;
    return false;
}

int ElementLinkList::appendCopies(const Vector<ElementLink>& other) {
    int appended = 0;
    for (const ElementLink* link : other)
        if (link) {
            push_back(link->clone());
            ++appended;
        }
    return appended;
}

void ElementLinkList::sort() {
    if (sorted)
        return;
    std::stable_sort(begin(), end(), [](const ElementLink* a, const ElementLink* b) {
        if (!a || !b)
            return a != nullptr && b == nullptr; // null entries last
        return *a < *b;
    });
    sorted = true;
}

namespace {

template <class Record, class Make> char** recordHandle(const ElementLinkList& list, Make make) {
    char** handle = allocateHandle(int(list.size() * sizeof(Record)));
    // Byte offset of the next record. A null link still writes a blank record, so the record for
    // entry i starts at i * sizeof(Record).
    std::size_t at = 0;
    for (ElementLink* link : list) {
        Record record = link ? make(*link) : Record{};
        std::memcpy(*handle + at, &record, sizeof record);
        at += sizeof record;
    }
    return handle;
}

} // namespace

char** ElementLinkList::makeHeaderHandle(bool useLinked) const {
    return recordHandle<hostapi::ElementHeader>(*this,
                                                [&](ElementLink& link) { return link.makeHostHeader(useLinked); });
}

char** ElementLinkList::makeSelectionHandle(bool useLinked) const {
    return recordHandle<hostapi::Neighbour>(*this,
                                            [&](ElementLink& link) { return link.toSelectionRecord(useLinked); });
}

} // namespace kestrova
