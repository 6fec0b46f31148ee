#include "standin/ElementStore.h"

namespace standin {
namespace {

bool isOpening(std::int16_t type) {
    return type == hostapi::elemtype::Window || type == hostapi::elemtype::Door || type == hostapi::elemtype::Skylight;
}

} // namespace

void LazyElementIndex::refresh(const ElementMap& elements) {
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

ElementMap::iterator GuidLookup::find(ElementMap& elements, const hostapi::Guid& guid) {
    if (!built_ || entries_.size() != elements.size())
        rebuild(elements);
    else if (hasLast_ && lastGuid_ == guid)
        return last_;
    if (auto it = entries_.find(guid); it != entries_.end()) {
        hasLast_ = true;
        lastGuid_ = guid;
        last_ = it->second;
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
        entries_.emplace(it->first, it);
    built_ = true;
}

void OpeningIndex::forget() {
    byOwner_.clear();
    ownerOf_.clear();
}

void OpeningIndex::index(const hostapi::Guid& guid, const StoredElement* element) {
    if (auto was = ownerOf_.find(guid); was != ownerOf_.end()) {
        auto list = byOwner_.find(was->second);
        list->second.erase(guid);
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
