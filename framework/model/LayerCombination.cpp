#include "model/LayerCombination.h"

#include <cstring>

#include "Src/Environment/Host.h"
#include "elements/AttributeMemoStore.h"
#include "model/AttributeDatabase.h"
#include "model/AttributeSelection.h"

namespace kestrova {

namespace {
Specification::Filter layerFilter() {
    return Specification::Filter(Layer::TypeCode, true, false);
}
} // namespace

LayerMap::LayerMap(bool fromProject) {
    if (!fromProject)
        return;
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return;
    const Specification::Filter layers = layerFilter();
    Specification::iterator it;
    specification->makeIterator(it, false, &layers);
    for (; it != Specification::iterator(); it.advance())
        if (const auto* layer = dynamic_cast<const Layer*>(it.get()))
            entry(*layer) = layer->getStatus();
}

LayerMap::LayerMap(char** layerStates) {
    if (!layerStates || !*layerStates)
        return;
    const int count = getHandleSize(layerStates) / int(sizeof(hostapi::LayerStateRecord));
    if (count <= 0)
        return;
    entries = std::make_unique<std::map<std::int16_t, Layer::Status>>();
    for (int i = 0; i < count; ++i) {
        hostapi::LayerStateRecord record;
        std::memcpy(&record, *layerStates + std::size_t(i) * sizeof record, sizeof record);
        (*entries)[record.index] = Layer::Status(record);
    }
}

LayerMap::LayerMap(const LayerMap& other)
    : entries(other.entries ? std::make_unique<std::map<std::int16_t, Layer::Status>>(*other.entries) : nullptr) {}

LayerMap& LayerMap::operator=(const LayerMap& other) {
    if (this != &other)
        entries = other.entries ? std::make_unique<std::map<std::int16_t, Layer::Status>>(*other.entries) : nullptr;
    return *this;
}

Layer::Status LayerMap::getStatus(const Layer& layer) const {
    if (entries) {
        auto it = entries->find(layer.getIndex().index);
        if (it != entries->end())
            return it->second;
    }
    return Layer::Status(hostapi::layerflag::Hidden, 0);
}

Layer::Status& LayerMap::entry(const Layer& layer) {
    if (!entries)
        entries = std::make_unique<std::map<std::int16_t, Layer::Status>>();
    return (*entries)[layer.getIndex().index];
}

LayerMapMemo::LayerMapMemo(const LayerMapMemo& other)
    : Memo(other), map(other.map ? std::make_unique<LayerMap>(*other.map) : nullptr) {}

LayerMapMemo& LayerMapMemo::operator=(const LayerMapMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        map = other.map ? std::make_unique<LayerMap>(*other.map) : nullptr;
    }
    return *this;
}

LayerMap* LayerMapMemo::getMap() {
    load(getLoadMask());
    return map.get();
}

void LayerMapMemo::setMap(LayerMap* newMap) {
    if (newMap == map.get())
        return;
    load(getLoadMask());
    map.reset(newMap);
    setLoaded(true);
}

bool LayerMapMemo::writeTo(MemoStore& store) {
    if (!map)
        return false;
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return false;
    AttributeSelection<Layer> layers;
    const Specification::Filter filter = layerFilter();
    Specification::iterator it;
    specification->makeIterator(it, false, &filter);
    for (; it != Specification::iterator(); it.advance(false)) {
        Attribute* attribute = it.get();
        if (!layers.add(attribute))
            delete attribute;
    }
    const int count = int(layers.size());
    char** states = allocateHandle(count * int(sizeof(hostapi::LayerStateRecord)));
    auto* records = reinterpret_cast<hostapi::LayerStateRecord*>(*states);
    for (int i = 0; i < count; ++i) {
        const Layer& layer = *layers[std::size_t(i)];
        records[i] = map->getStatus(layer).toHost();
        records[i].index = layer.getIndex().index;
    }
    char*** target = store.targetLayerStates();
    freeHandle(target);
    *target = states;
    return true;
}

bool LayerMapMemo::readFrom(MemoStore& store) {
    map.reset();
    setLoaded(false);
    char** states = store.getLayerStates();
    if (!states || !*states || getHandleSize(states) < int(sizeof(hostapi::LayerStateRecord)))
        return false;
    map = std::make_unique<LayerMap>(states);
    setLoaded(true);
    return true;
}

hostapi::AttributeDefinitions* LayerCombination::getRecordMemo() const {
    getRecord();
    auto& self = const_cast<LayerCombination&>(*this);
    AttributeMemoStore store;
    if (!self.LayerMapMemo::writeTo(store))
        return nullptr;
    char** states = store.getLayerStates();
    self.editRecord().layerCombination.stateCount =
        std::int16_t(getHandleSize(states) / int(sizeof(hostapi::LayerStateRecord)));
    return store.release();
}

void LayerCombination::fetch(std::uint64_t mask, MemoStore*& store) {
    getRecord();
    if (!store && link.specification)
        if (hostapi::AttributeDefinitions* definitions = link.specification->loadDefinitions(link))
            store = new AttributeMemoStore(definitions);
    if (!store) {
        if (mask & getLoadMask())
            setLoaded(true);
        return;
    }
    if (mask & getLoadMask())
        LayerMapMemo::readFrom(*store);
}

} // namespace kestrova
