#pragma once
// The elements of a project as the stand-in keeps them: by Guid, each with its record, memo parts,
// user data, library-part parameters and quantity fixtures. The project model holds one; the element
// database serves the one attached to it (its own until a host attaches the project's).
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "hostapi/Elements.h"
#include "standin/ElementMemoParts.h"
#include "standin/LibraryParts.h"

namespace standin {

struct StoredElement {
    hostapi::ElementRecord record;
    MemoParts memo; // parameters are kept below
    std::optional<hostapi::UserData> userData;
    std::vector<PartParameter> parameters;
    hostapi::ElementQuantity quantities;
    std::vector<hostapi::CompositeQuantity> composites;
};

struct ElementStore {
    std::map<hostapi::Guid, StoredElement> elements;
};

// The attached store's elements under the map operations the element database uses.
class ElementTable {
public:
    using Map = std::map<hostapi::Guid, StoredElement>;
    explicit ElementTable(Map* map) : map_(map) {}
    void attach(Map* map) { map_ = map; }
    Map::iterator find(const hostapi::Guid& g) { return map_->find(g); }
    Map::const_iterator find(const hostapi::Guid& g) const { return map_->find(g); }
    Map::iterator begin() { return map_->begin(); }
    Map::iterator end() { return map_->end(); }
    Map::const_iterator begin() const { return map_->begin(); }
    Map::const_iterator end() const { return map_->end(); }
    std::size_t count(const hostapi::Guid& g) const { return map_->count(g); }
    StoredElement& operator[](const hostapi::Guid& g) { return (*map_)[g]; }
    Map::iterator erase(Map::iterator it) { return map_->erase(it); }
    void clear() { map_->clear(); }
    std::size_t size() const { return map_->size(); }

private:
    Map* map_;
};

} // namespace standin
