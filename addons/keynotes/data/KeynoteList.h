#pragma once
// KeynoteList: an ordered list of keynote keys with a sorted flag: the keynotes of a label, a schedule,
// an attribute or an export. Each key keeps its own hidden and attribute flags. Element "keynoteList":
// one "index" per key, and the attribute sorted="0" when the list is not sorted.
#include "data/KeynoteDatabase.h"
#include "presets/UserIndexList.h"

#include <vector>

namespace keynotes {

class KeynoteList : public kestrova::UserIndexList<Keynote, KeynoteDatabase> {
public:
    explicit KeynoteList(bool sorted = true) : UserIndexList(nullptr, "keynoteList"), sorted_(sorted) {}
    KeynoteList(const KeynoteList& other)
        : Shipping(other), XMLShipping(other), UserIndexList(other), sorted_(other.sorted_) {}
    KeynoteList& operator=(const KeynoteList& other) {
        UserIndexList::operator=(other);
        sorted_ = other.sorted_;
        return *this;
    }

    bool isSorted() const { return sorted_; }
    void setSorted(bool flag) { sorted_ = flag; }

    // The records of the keys in list order; when the list is sorted and sort is set, in the keynote
    // order (stably). Empty without a database.
    SharedEntryList getRecords(bool sort, KeynoteDatabase* database = nullptr) const override;

    // Appends the keys of other that this list lacks and, with update, takes the hidden flag of each
    // shared non-attribute key (which then stops being an attribute key). Unless accept is set or this
    // list was empty, the keys that are not in both lists are marked changed; with accept, updated keys
    // lose the mark. With mergeSorted the list becomes sorted when either list is.
    KeynoteList& merge(const KeynoteList& other, bool update, bool accept, bool mergeSorted);
    // Erases the keys of other; with keepAttributeKeys an attribute key is hidden instead.
    void remove(const KeynoteList& other, bool keepAttributeKeys);
    // Erases the keys whose keynotes are absent or cut.
    void removeMissing();
    bool hasVisible() const;
    bool hasNoHidden() const;
    void setAttributeFlag(bool flag);
    // Every key, or with other the keys that other holds.
    void setHiddenFlag(bool flag, const KeynoteList* other = nullptr);
    void setChangedFlag(bool flag);
    // Merges the keys, their ancestors and, with descendants, everything below them into output.
    void addRelated(KeynoteList& output, bool withDescendants, KeynoteDatabase* database = nullptr) const;

    // The lattice: the keys, then the "sorted" attribute.
    std::uint64_t getCount() const override { return size() + 1; }
    kestrova::Shipping* makeMember(std::uint64_t position, bool attributePass) override;
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
    // No keys, sorted: a list read without the attribute is sorted.
    void clear() override;

private:
    // The list's database, else the project's.
    KeynoteDatabase* findKeynotes(KeynoteDatabase* given) const;
    // The position of the first key with that Guid; -1 when there is none.
    long findKey(const TaggedIndex& key) const;

    bool sorted_;
};

} // namespace keynotes
