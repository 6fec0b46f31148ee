/*
 * Keeps a hash table and two reverse indexes in step with the ordered map that owns the elements.
 * The opening and home indexes gather the Guids their writers name and work them off at the next
 * query, where a differing element count forces a full build. The Guid table is written at once
 * instead and holds map iterators, so an erased element must leave it before its map node goes.
 */
#include "standin/ElementStore.h"

namespace standin {
namespace {

bool isOpening(std::int16_t type) {
    return type == hostapi::elemtype::Window || type == hostapi::elemtype::Door || type == hostapi::elemtype::Skylight;
}

} // namespace

void LazyElementIndex::refresh(const ElementMap& elements) {
    // Named Guids are looked up by their present state, so one added and then erased simply
    // indexes as null. With 10 elements indexed and one announced, the expected count is 11 and
    // only that one is visited; 13 in the map would rebuild everything.
    if (built_)
        for (const hostapi::Guid& guid : pending_) {
            auto it = elements.find(guid);
            index(guid, it == elements.end() ? nullptr : &it->second);
        }
    pending_.clear();
    if (!built_ || count_ != elements.size()) {
        forget();
        for (const auto& [guid, element] : elements)
            index(guid, &element);
        built_ = true;
        count_ = elements.size();
    }
}

[[gnu::hot]] ElementMap::iterator GuidLookup::find(ElementMap& elements, const hostapi::Guid& guid) {
    // The size test precedes the shortcut, so a remembered iterator is not answered once the
    // counts differ.
    if (!built_ || entries_.size() != elements.size())
        rebuild(elements);
    else if (hasLast_ && lastGuid_ == guid)
        return last_;
    if (const ElementMap::iterator* it = entries_.find(guid)) {
        hasLast_ = true;
        lastGuid_ = guid;
        last_ = *it;
        return last_;
    }
    // Added by other hands while as many were erased: the map knows it.
    auto it = elements.find(guid);
    if (it != elements.end())
        rebuild(elements);
    return it;
}

void GuidLookup::rebuild(ElementMap& elements) {
    entries_.clear();
    hasLast_ = false;
    entries_.reserve(elements.size());
    for (auto it = elements.begin(); it != elements.end(); ++it)
        entries_.insert(it->first, it);
    built_ = true;
}

[[gnu::hot]] const ElementMap::iterator* GuidSlots::find(const hostapi::Guid& guid) const {
    if (slots_.empty())
        return nullptr;
    // The probe ends because at least half the slots are unused; the mask wraps it round and needs
    // a power-of-two size.
    for (std::size_t at = start(guid);; at = (at + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[at];
        if (!slot.used)
            return nullptr;
        if (slot.guid == guid)
            return &slot.it;
    }
}

void GuidSlots::insert(const hostapi::Guid& guid, ElementMap::iterator it) {
    if (find(guid))
        return;
    // Growth comes before the start slot is computed, since that depends on the size. The 33rd
    // entry turns 64 slots into 128.
    if (2 * (count_ + 1) > slots_.size())
        resize(slots_.empty() ? 64 : 2 * slots_.size());
    std::size_t at = start(guid);
    while (slots_[at].used)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = Slot{guid, it, true};
    ++count_;
}

void GuidSlots::erase(const hostapi::Guid& guid) {
    if (slots_.empty())
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = start(guid);
    while (slots_[hole].used && !(slots_[hole].guid == guid))
        hole = (hole + 1) & mask;
    if (!slots_[hole].used)
        return;
    // Later slots of the run move back into the hole unless their run starts after it.
    for (std::size_t next = (hole + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
        const std::size_t home = start(slots_[next].guid);
        // Distances are taken modulo the size, so runs may wrap. Of 64 slots, with the hole at 63
        // and next at 0, an entry starting at 62 moves (2 >= 1), while one starting at 0 stays (0
        // < 1).
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --count_;
}

void GuidSlots::reserve(std::size_t count) {
    std::size_t slots = slots_.empty() ? 64 : slots_.size();
    // Room for 100 entries takes 256 slots, as 128 would be more than half full. The table never
    // shrinks here.
    while (slots < 2 * count)
        slots *= 2;
    if (slots != slots_.size())
        resize(slots);
}

void GuidSlots::resize(std::size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.used) {
            // Start slots change with the size, so each entry is probed for anew.
            std::size_t at = start(slot.guid);
            while (slots_[at].used)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
            ++count_;
        }
}

void OpeningIndex::forget() {
    byOwner_.clear();
    ownerOf_.clear();
}

void OpeningIndex::index(const hostapi::Guid& guid, const StoredElement* element) {
    // The old owner comes from the reverse map because the record may already name another. Both
    // maps must change together: the list found here is used unchecked.
    if (auto was = ownerOf_.find(guid); was != ownerOf_.end()) {
        auto list = byOwner_.find(was->second);
        list->second.erase(guid);
        // Empty lists are dropped so that an owner without openings answers null.
        if (list->second.empty())
            byOwner_.erase(list);
        ownerOf_.erase(was);
    }
    if (!element)
        return;
    const hostapi::ElementRecord& r = element->record;
    if (!isOpening(r.header.typeID) || r.opening.owner.isNull())
        return;
    byOwner_[r.opening.owner][guid] = r.header.typeID;
    ownerOf_[guid] = r.opening.owner;
}

const OpeningIndex::Openings* OpeningIndex::of(const ElementMap& elements, const hostapi::Guid& owner) {
    refresh(elements);
    auto it = byOwner_.find(owner);
    // The pointer leads into the index, and a later query may drop the list behind it.
    return it == byOwner_.end() ? nullptr : &it->second;
}

void HomeIndex::forget() {
    byHome_.clear();
    homeOf_.clear();
}

void HomeIndex::index(const hostapi::Guid& guid, const StoredElement* element) {
    if (auto was = homeOf_.find(guid); was != homeOf_.end()) {
        auto list = byHome_.find(was->second);
        list->second.erase(guid);
        if (list->second.empty())
            byHome_.erase(list);
        homeOf_.erase(was);
    }
    if (!element)
        return;
    // An element of kind 4 is filed under kind 1 with an empty Guid, so queries for kinds 0, 1 and
    // 4 all find it.
    const Key key = keyOf(element->record.header.homeDatabase);
    byHome_[key].insert(guid);
    homeOf_.emplace(guid, key);
}

const HomeIndex::Elements* HomeIndex::of(const ElementMap& elements, const hostapi::DatabaseId& database) {
    refresh(elements);
    auto it = byHome_.find(keyOf(database));
    return it == byHome_.end() ? nullptr : &it->second;
}

} // namespace standin
