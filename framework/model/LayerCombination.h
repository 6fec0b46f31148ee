#pragma once
// LayerMap: the states of many layers by layer index. LayerMapMemo moves a map through the
// layer-state handle of an attribute definitions record; LayerCombination is the host's layer
// combination (a named set of layer states), whose index reads negated.
#include <map>
#include <memory>

#include "elements/Memo.h"
#include "model/Layer.h"
#include "model/RecordAttribute.h"

namespace kestrova {

class AttributeMemoStore;

class LayerMap {
public:
    // Empty, or (fromProject) one entry per layer of the current project.
    explicit LayerMap(bool fromProject = false);
    // One entry per record of a host handle of layer-state records, keyed by the record's layer index
    // (a repeated index keeps the last record's state); whole records only.
    explicit LayerMap(char** layerStates);
    LayerMap(const LayerMap& other);
    LayerMap& operator=(const LayerMap& other);
    virtual ~LayerMap() = default;

    int getCount() const { return entries ? int(entries->size()) : 0; }
    // The layer's entry; a layer the map does not name counts as hidden (flags 0x0001, group 0).
    Layer::Status getStatus(const Layer& layer) const;
    // Find or add the layer's entry (a new one starts shown and unlocked, group 0) and set a bit.
    void setHidden(const Layer& layer, bool on) { entry(layer).setHidden(on); }
    void setLocked(const Layer& layer, bool on) { entry(layer).setLocked(on); }
    void setOutsideWorkspace(const Layer& layer, bool on) { entry(layer).setOutsideWorkspace(on); }
    void setStatusBit4(const Layer& layer, bool on) { entry(layer).setStatusBit4(on); }
    void setGroup(const Layer& layer, std::int32_t group) { entry(layer).group = group; }
    void setStatus(const Layer& layer, const Layer::Status& status) { entry(layer) = status; }

private:
    Layer::Status& entry(const Layer& layer);
    std::unique_ptr<std::map<std::int16_t, Layer::Status>> entries;
};

class LayerMapMemo : public Memo {
public:
    // Every part of the record.
    static constexpr std::uint64_t LoadMask = 0x7FFFFFBFFFFFFFull;

    LayerMapMemo() = default;
    LayerMapMemo(const LayerMapMemo& other);
    LayerMapMemo& operator=(const LayerMapMemo& other);
    ~LayerMapMemo() override = default;

    bool isValid() const override { return map != nullptr; }
    // One layer-state record per layer of the project (those the map does not name hidden); false
    // without a map or without a current project.
    bool writeTo(MemoStore& store) override;
    // The map of the store's layer-state handle; false (and no map) when the handle is empty.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getLoadMask() const { return LoadMask; }

    // The map after loading the memo (may be null).
    LayerMap* getMap();
    // Takes the map over (nothing when it is the current one).
    void setMap(LayerMap* newMap);

protected:
    std::unique_ptr<LayerMap> map;
};

class LayerCombination : public TypedRecordAttribute<8, LayerCombination>, public LayerMapMemo {
public:
    using Attribute::isValid;
    using TypedRecordAttribute::TypedRecordAttribute;

    static void blankRecord(hostapi::AttributeRecord& record) {
        record = hostapi::AttributeRecord{};
        record.header.typeID = TypeCode;
        record.layerCombination.stateCount = 0;
    }

    AttributeIndex getIndex() const override { return AttributeIndex(std::int16_t(-link.index.index)); }
    // The layer states as a definitions record (the caller owns it), the record's state count set;
    // null without a map or a current project.
    hostapi::AttributeDefinitions* getRecordMemo() const override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;

protected:
    bool unlinksWhenBlank() const override { return true; }
};

} // namespace kestrova
