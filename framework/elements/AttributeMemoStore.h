#pragma once
// AttributeMemoStore: the store between an attribute's memo parts and one host definitions record
// (composite skins and lines, layer states, stamp parameters). It owns the record and, unless a user
// took it away (released), disposes its handles through the host and frees it.
#include "elements/Memo.h"
#include "hostapi/Attributes.h"

namespace kestrova {

class AttributeMemoStore : public MemoStore {
public:
    // Over the given record (owned from now on), or a new empty one.
    explicit AttributeMemoStore(hostapi::AttributeDefinitions* record = nullptr);
    ~AttributeMemoStore() override;

    char** getParameters() const override { return record->parameters; }
    char*** targetParameters() override { return &record->parameters; }
    char** getDashItems() const override { return record->dashItems; }
    // The first member: its address is the record's.
    char*** targetDashItems() override { return &record->dashItems; }
    char** getLineItems() const override { return record->lineItems; }
    char*** targetLineItems() override { return &record->lineItems; }
    char** getFillLines() const override { return record->fillLines; }
    char*** targetFillLines() override { return &record->fillLines; }
    char** getFillLengths() const override { return record->fillLengths; }
    char*** targetFillLengths() override { return &record->fillLengths; }
    char** getSkins() const override { return record->skins; }
    char*** targetSkins() override { return &record->skins; }
    char** getLines() const override { return record->lines; }
    char*** targetLines() override { return &record->lines; }
    char** getLayerStates() const override { return record->layerStates; }
    char*** targetLayerStates() override { return &record->layerStates; }

    hostapi::AttributeDefinitions& getRecord() { return *record; }
    // Hands the record over to the caller; the store then neither disposes nor frees it.
    hostapi::AttributeDefinitions* release() {
        released = 1;
        return record;
    }
    bool isReleased() const { return released != 0; }

private:
    hostapi::AttributeDefinitions* record;
    std::uint8_t released = 0;
};

// Disposes a definitions record's handles and frees it (nothing for null).
void freeDefinitions(hostapi::AttributeDefinitions* record);

} // namespace kestrova
