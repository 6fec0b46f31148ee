#pragma once
// The stand-in's attribute tables: attributes by type (1 to 18) and 1-based index with holes, their
// definitions (kept as bytes, handed out as new handles of the memory manager) and add-on data.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/Attributes.h"
#include "hostapi/Memory.h"

namespace hostapi {
struct TextLineRecord;
}

namespace standin {

class Dispatcher;
// 'GTLL': 0.6 x size per UTF-16 unit, 1.1 times that with face bit 0x1 (bold); other bits, the font
// and the slant do not change it.
double measureTextLine(const hostapi::TextLineRecord& line);
void installAttributeRequests(Dispatcher& dispatcher);

class AttributeTable : public hostapi::AttributeServices {
public:
    // What the table keeps of one attribute beside its record.
    struct Definitions {
        std::vector<std::uint8_t> skins;
        std::vector<std::uint8_t> lines;
        std::vector<std::uint8_t> layerStates;
        std::vector<std::uint8_t> parameters;
    };
    struct UserData {
        std::int16_t version = 0;
        std::uint16_t platformSign = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Entry {
        hostapi::AttributeRecord record; // its textureFile is always null: texturePath holds the location
        std::optional<std::string> texturePath;
        Definitions definitions;
        std::optional<UserData> userData;
        bool deleted = true; // a hole
    };

    AttributeTable();

    hostapi::Result getAttribute(hostapi::AttributeRecord& record) override;
    hostapi::Result getAttributeCount(std::uint8_t typeID, std::int16_t& count) override;
    hostapi::Result searchAttribute(hostapi::AttributeHeader& header) override;
    hostapi::Result createAttribute(hostapi::AttributeRecord& record,
                                    const hostapi::AttributeDefinitions* definitions) override;
    hostapi::Result modifyAttribute(hostapi::AttributeRecord& record,
                                    const hostapi::AttributeDefinitions* definitions) override;
    hostapi::Result deleteAttribute(const hostapi::AttributeHeader& header) override;
    hostapi::Result deleteAttributes(std::uint8_t typeID, const std::int16_t* indices, std::int32_t count) override;
    hostapi::Result getDefinitions(std::uint8_t typeID, std::int16_t index,
                                   hostapi::AttributeDefinitions& definitions) override;
    hostapi::Result disposeDefinitions(hostapi::AttributeDefinitions& definitions) override;
    hostapi::Result getUserData(const hostapi::AttributeHeader& header, hostapi::AttributeUserData& data) override;

    // The memory manager whose handles the definitions and add-on data travel in (the host's).
    void setMemory(hostapi::MemoryServices* memory) { memory_ = memory; }

    // Test control. setAttribute sets (or adds) the attribute at record.header.index of its type (index 0
    // appends; a record's textureFile is copied); gives the index.
    std::int16_t setAttribute(hostapi::AttributeRecord record);
    // A pen at an index with a colour (0..1) and a width in millimetres, named "Pen <index>".
    std::int16_t setPen(std::int16_t index, double red, double green, double blue, double width);
    // A layer with its status flags and group (index 0 appends).
    std::int16_t setLayer(std::int16_t index, const std::string& name, std::uint16_t flags, std::int32_t group = 0);
    void setDefinitions(std::uint8_t typeID, std::int16_t index, Definitions definitions);
    void setUserData(std::uint8_t typeID, std::int16_t index, UserData data);
    // Makes an index a hole (the count stays).
    void remove(std::uint8_t typeID, std::int16_t index);
    const Entry* find(std::uint8_t typeID, std::int16_t index) const;
    // Every type's entries, index i + 1 at position i (the project file writes them).
    const std::map<std::uint8_t, std::vector<Entry>>& tables() const { return tables_; }
    void setEntry(std::uint8_t typeID, std::int16_t index, Entry entry);
    // The default table: pens 1 to 8, black, 0.1 mm upwards, and layer 1 "ArchiCAD Layer".
    void reset();
    // Empties every type.
    void clear() {
        tables_.clear();
        deletions_.clear();
    }
    // Every deleteAttributes request: the type and the indices in the order given.
    const std::vector<std::pair<std::uint8_t, std::vector<std::int16_t>>>& deletions() const { return deletions_; }

private:
    Entry* findEntry(std::uint8_t typeID, std::int16_t index);
    Entry& slot(std::uint8_t typeID, std::int16_t index);
    void store(Entry& entry, const hostapi::AttributeRecord& record, const hostapi::AttributeDefinitions* definitions);
    char** toHandle(const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> fromHandle(char** handle) const;

    std::map<std::uint8_t, std::vector<Entry>> tables_; // entry i is index i + 1
    std::vector<std::pair<std::uint8_t, std::vector<std::int16_t>>> deletions_;
    hostapi::MemoryServices* memory_ = nullptr;
};

} // namespace standin
