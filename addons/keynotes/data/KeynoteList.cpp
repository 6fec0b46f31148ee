#include "data/KeynoteList.h"

#include "shipping/XMLProxies.h"

#include <algorithm>
#include <vector>

namespace keynotes {

using namespace kestrova;

namespace {
const char kIndexElement[] = "index";
const char kSortedTag[] = "sorted";
} // namespace

KeynoteDatabase* KeynoteList::findKeynotes(KeynoteDatabase* given) const {
    if (given)
        return given;
    if (getDatabase())
        return getDatabase();
    return findProjectKeynotes();
}

long KeynoteList::findKey(const TaggedIndex& key) const {
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i] == key)
            return static_cast<long>(i);
    }
    return -1;
}

KeynoteList::SharedEntryList KeynoteList::getRecords(bool sort, KeynoteDatabase* database) const {
    SharedEntryList entries = UserIndexList::getRecords(false, database);
    KeynoteDatabase* used = findKeynotes(database);
    if (sort && sorted_ && used) {
        KeynoteOrder order(*used);
        const std::vector<TaggedIndex>& keys = *this;
        std::stable_sort(entries->begin(), entries->end(), [&](const Entry& a, const Entry& b) {
            return order(KeynotePair(keys[a.first], a.second), KeynotePair(keys[b.first], b.second));
        });
    }
    return entries;
}

namespace {

// The position of the first key of each Guid in a list of keys, by open addressing: a merge runs for
// every element of a walk against a list of hundreds of keys, so it allocates nothing per key and keeps
// its slots small (a position and part of the hash; the Guid is compared in the list).
class KeyPositions {
public:
    // Room for expected keys, in a buffer of the caller's that is reused from call to call.
    KeyPositions(const std::vector<TaggedIndex>& keys, std::size_t expected, std::vector<std::uint64_t>& slots)
        : keys_(keys), slots_(slots) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity <<= 1;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
    }
    std::size_t find(const Guid& guid) const {
        const std::uint64_t slot = slots_[slotOf(guid, GuidHash()(guid))];
        return slot == 0 ? Absent : std::size_t(slot >> 32) - 1;
    }
    // Holds the key at the position unless a key of its Guid is held; true when it was held now.
    bool add(std::size_t position) {
        const Guid& guid = keys_[position].getGuid();
        const std::size_t hash = GuidHash()(guid);
        std::uint64_t& slot = slots_[slotOf(guid, hash)];
        if (slot != 0)
            return false;
        slot = (std::uint64_t(position + 1) << 32) | tagOf(hash);
        return true;
    }
    static constexpr std::size_t Absent = ~std::size_t(0);

private:
    static std::uint64_t tagOf(std::size_t hash) { return std::uint32_t(hash >> 32); }
    // The Guid's slot, or the empty one where it would go.
    std::size_t slotOf(const Guid& guid, std::size_t hash) const {
        const std::uint64_t tag = tagOf(hash);
        std::size_t i = hash & mask_;
        for (std::uint64_t slot; (slot = slots_[i]) != 0; i = (i + 1) & mask_)
            if ((slot & 0xFFFFFFFFu) == tag && keys_[std::size_t(slot >> 32) - 1].getGuid() == guid)
                break;
        return i;
    }
    const std::vector<TaggedIndex>& keys_;
    std::vector<std::uint64_t>& slots_;
    std::size_t mask_ = 0;
};

// The slot buffers of the two tables a merge holds at once, and which keys of this list come first.
thread_local std::vector<std::uint64_t> ownSlots, otherSlots;
thread_local std::vector<unsigned char> firstKeys;

} // namespace

KeynoteList& KeynoteList::merge(const KeynoteList& other, bool update, bool accept, bool mergeSorted) {
    if (other.empty())
        return *this;
    const bool mark = !accept && !empty();
    const std::size_t before = size();
    // The first position of each Guid in this list, keys appended here included.
    KeyPositions positions(*this, before + other.size(), ownSlots);
    firstKeys.resize(before);
    for (std::size_t i = 0; i < before; ++i)
        firstKeys[i] = positions.add(i);
    for (const TaggedIndex& key : other) {
        const std::size_t found = positions.find(key.getGuid());
        if (found == KeyPositions::Absent) {
            TaggedIndex copy(key);
            copy.setChanged(mark);
            push_back(copy);
            positions.add(size() - 1);
        } else if (update) {
            TaggedIndex& held = (*this)[found];
            if (!key.isAttribute()) {
                held.setAttribute(false);
                held.setHidden(key.isHidden());
            }
            if (accept)
                held.setChanged(false);
        }
    }
    if (mark) {
        KeyPositions theirs(other, other.size(), otherSlots);
        for (std::size_t i = 0; i < other.size(); ++i)
            theirs.add(i);
        // The keys held before (merging changes no Guid): the first key of each Guid other lacks is marked.
        for (std::size_t i = 0; i < before; ++i)
            if (firstKeys[i] && theirs.find((*this)[i].getGuid()) == KeyPositions::Absent)
                (*this)[i].setChanged(true);
    }
    if (mergeSorted)
        sorted_ = sorted_ || other.sorted_;
    return *this;
}

void KeynoteList::remove(const KeynoteList& other, bool keepAttributeKeys) {
    for (const TaggedIndex& key : other) {
        const long at = findKey(key);
        if (at < 0)
            continue;
        TaggedIndex& held = (*this)[static_cast<std::size_t>(at)];
        if (keepAttributeKeys && held.isAttribute())
            held.setHidden(true);
        else
            erase(begin() + at);
    }
}

void KeynoteList::removeMissing() {
    const KeynoteDatabase* database = findKeynotes(nullptr);
    if (!database)
        return;
    erase(std::remove_if(begin(), end(), [&](const TaggedIndex& key) { return !database->findRecord(key, true); }),
          end());
}

bool KeynoteList::hasVisible() const {
    return std::any_of(begin(), end(), [](const TaggedIndex& key) { return !key.isHidden(); });
}

bool KeynoteList::hasNoHidden() const {
    return std::none_of(begin(), end(), [](const TaggedIndex& key) { return key.isHidden(); });
}

void KeynoteList::setAttributeFlag(bool flag) {
    for (TaggedIndex& key : *this)
        key.setAttribute(flag);
}

void KeynoteList::setHiddenFlag(bool flag, const KeynoteList* other) {
    if (!other) {
        for (TaggedIndex& key : *this)
            key.setHidden(flag);
        return;
    }
    KeyPositions theirs(*other, other->size(), otherSlots);
    for (std::size_t i = 0; i < other->size(); ++i)
        theirs.add(i);
    for (TaggedIndex& key : *this) {
        if (theirs.find(key.getGuid()) != KeyPositions::Absent)
            key.setHidden(flag);
    }
}

void KeynoteList::setChangedFlag(bool flag) {
    for (TaggedIndex& key : *this)
        key.setChanged(flag);
}

void KeynoteList::addRelated(KeynoteList& output, bool withDescendants, KeynoteDatabase* database) const {
    KeynoteDatabase* used = findKeynotes(database);
    if (!used)
        return;
    std::unique_ptr<KeynoteTree> tree;
    if (withDescendants) {
        tree = std::make_unique<KeynoteTree>();
        tree->build(*used, DatabaseSource::defaultSource, true);
    }
    output.merge(*this, false, false, false);
    KeynoteList ancestors;
    // Only a parent cycle can make a walk longer than the database.
    const std::size_t limit = used->size();
    for (const TaggedIndex& key : *this) {
        const auto keynote = used->findRecord(key, false);
        if (!keynote)
            continue;
        const TaggedIndex* parent = &keynote->getParent();
        for (std::size_t steps = 0; parent->isValid() && steps < limit; ++steps) {
            const auto above = used->findRecord(*parent, false);
            if (!above)
                break;
            ancestors.push_back(*parent);
            parent = &above->getParent();
        }
        if (tree) {
            KeynoteList below;
            tree->collectSubtree(tree->findVertex(key), nullptr, &below);
            output.merge(below, false, false, false);
        }
    }
    output.merge(ancestors, false, false, false);
}

Shipping* KeynoteList::makeMember(std::uint64_t position, bool attributePass) {
    if (position == size()) {
        auto* proxy = new XMLTypeProxy<bool>(&sorted_, kSortedTag, true);
        proxy->setEnabled(!sorted_);
        return proxy;
    }
    if (attributePass || position > size())
        return nullptr;
    return new XMLAssemblyProxy(&(*this)[static_cast<std::size_t>(position)], kIndexElement);
}

Shipping* KeynoteList::makeItem(const String& name, const String&) {
    if (name == kSortedTag)
        return new XMLTypeProxy<bool>(&sorted_, kSortedTag, true);
    if (!(name == kIndexElement))
        return nullptr;
    emplace_back();
    return makeMember(size() - 1, false);
}

void KeynoteList::clear() {
    UserIndexList::clear();
    sorted_ = true;
}

} // namespace keynotes
