/*
 * Keeps attributes in one vector per type, with deletion leaving a hole so that no other index
 * shifts. Lookups go through findEntry, which hides holes; new places come from slot, and store
 * copies a record in and turns handles into bytes. Handles are made and read through the memory
 * manager, so setMemory must come before definitions or user data can travel. The service calls
 * report failures as results, while the test controls work on the same entries and return no
 * error.
 */
#include "standin/AttributeTable.h"

#include <cstring>

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

namespace {
bool validType(std::uint8_t type) {
    return type >= 1 && type <= hostapi::attrtype::Last;
}
} // namespace

AttributeTable::AttributeTable() {
    reset();
}

// Clearing also drops the log of deletions, but the memory manager stays set.
void AttributeTable::reset() {
    clear();
    for (std::int16_t i = 1; i <= 8; ++i)
        setPen(i, 0.0, 0.0, 0.0, 0.1 * i);
    setLayer(1, "ArchiCAD Layer", 0);
}

// Looks up with find and not with the map's operator[], so asking for an unknown type adds no
// empty table. The pointer holds only until the type's vector grows or the table is cleared.
AttributeTable::Entry* AttributeTable::findEntry(std::uint8_t typeID, std::int16_t index) {
    auto it = tables_.find(typeID);
    if (it == tables_.end() || index < 1 || index > int(it->second.size()))
        return nullptr;
    Entry& entry = it->second[std::size_t(index - 1)];
    return entry.deleted ? nullptr : &entry;
}

const AttributeTable::Entry* AttributeTable::find(std::uint8_t typeID, std::int16_t index) const {
    return const_cast<AttributeTable*>(this)->findEntry(typeID, index);
}

// Needs an index of at least 1. Asking for index 5 in a table of two adds three entries, all still
// holes; the caller must fill the fifth. Growth may move the entries, so earlier references into
// this type's vector become invalid.
AttributeTable::Entry& AttributeTable::slot(std::uint8_t typeID, std::int16_t index) {
    std::vector<Entry>& table = tables_[typeID];
    while (int(table.size()) < index)
        table.emplace_back(); // holes read as missing
    return table[std::size_t(index - 1)];
}

// Null can mean that there are no bytes, that no memory manager is set or that the allocation
// failed. The handle is a new copy that the receiver has to release.
char** AttributeTable::toHandle(const std::vector<std::uint8_t>& bytes) const {
    if (bytes.empty() || !memory_)
        return nullptr;
    char** handle = memory_->allocateHandle(std::int64_t(bytes.size()));
    if (handle)
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Copies the bytes out; the handle stays with the caller.
std::vector<std::uint8_t> AttributeTable::fromHandle(char** handle) const {
    if (!handle || !memory_)
        return {};
    const std::int64_t size = memory_->getHandleSize(handle);
    if (size <= 0 || !*handle)
        return {};
    return std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t*>(*handle),
                                     reinterpret_cast<std::uint8_t*>(*handle) + size);
}

// The record is replaced whole, so one without a texture file also removes the stored path. User
// data is left alone. A definition handle that is not null but has size zero empties the stored
// bytes.
void AttributeTable::store(Entry& entry, const hostapi::AttributeRecord& record,
                           const hostapi::AttributeDefinitions* definitions) {
    entry.record = record;
    // The pointer belongs to the caller and may not live as long as the entry, so only the path is
    // kept.
    entry.record.surface.textureFile = nullptr;
    if (record.surface.textureFile)
        entry.texturePath = record.surface.textureFile->path;
    else
        entry.texturePath.reset();
    entry.deleted = false;
    if (!definitions)
        return;
    // A null handle keeps what is stored.
    if (definitions->skins)
        entry.definitions.skins = fromHandle(definitions->skins);
    if (definitions->lines)
        entry.definitions.lines = fromHandle(definitions->lines);
    if (definitions->layerStates)
        entry.definitions.layerStates = fromHandle(definitions->layerStates);
    if (definitions->parameters)
        entry.definitions.parameters = fromHandle(definitions->parameters);
}

// Each successful read of a textured attribute allocates a new FileLocation, and the table keeps
// no pointer to it: it is the caller's to delete. On failure the record is untouched.
Result AttributeTable::getAttribute(hostapi::AttributeRecord& record) {
    const Entry* entry = findEntry(record.header.typeID, record.header.index);
    if (!entry)
        return err::General;
    record = entry->record;
    if (entry->texturePath)
        record.surface.textureFile = new hostapi::FileLocation{*entry->texturePath};
    return err::NoError;
}

// The count is the highest index, holes included: after creating three and deleting the second it
// is still 3. Callers walk 1 to count and skip the indices that fail.
Result AttributeTable::getAttributeCount(std::uint8_t typeID, std::int16_t& count) {
    if (!validType(typeID)) {
        count = 0;
        return err::BadParameter;
    }
    auto it = tables_.find(typeID);
    count = it == tables_.end() ? 0 : std::int16_t(it->second.size());
    return err::NoError;
}

// The lowest index with the name wins, and the header is overwritten only on a match.
Result AttributeTable::searchAttribute(hostapi::AttributeHeader& header) {
    auto it = tables_.find(header.typeID);
    if (it != tables_.end())
        for (const Entry& e : it->second)
            if (!e.deleted && e.record.header.name == header.name) {
                header = e.record.header;
                return err::NoError;
            }
    return err::General;
}

// Appends and never reuses a hole; the new index is written back into the caller's record.
Result AttributeTable::createAttribute(hostapi::AttributeRecord& record,
                                       const hostapi::AttributeDefinitions* definitions) {
    const std::uint8_t type = record.header.typeID;
    if (!validType(type))
        return err::BadParameter;
    std::vector<Entry>& table = tables_[type];
    // Index 0x7FFF is the largest a signed 16-bit index can hold.
    if (table.size() >= 0x7FFF)
        return err::General;
    const auto index = std::int16_t(table.size() + 1);
    record.header.index = index;
    store(slot(type, index), record, definitions);
    return err::NoError;
}

Result AttributeTable::modifyAttribute(hostapi::AttributeRecord& record,
                                       const hostapi::AttributeDefinitions* definitions) {
    Entry* entry = findEntry(record.header.typeID, record.header.index);
    if (!entry)
        return err::General;
    store(*entry, record, definitions);
    return err::NoError;
}

// A fresh Entry is marked deleted, so the assignment drops the record, definitions and user data
// and leaves a hole.
Result AttributeTable::deleteAttribute(const hostapi::AttributeHeader& header) {
    Entry* entry = findEntry(header.typeID, header.index);
    if (!entry)
        return err::General;
    *entry = Entry{};
    return err::NoError;
}

// One bad index does not stop the rest: the others are still deleted and the result is General. An
// index listed twice counts as bad the second time, since it is a hole by then.
Result AttributeTable::deleteAttributes(std::uint8_t typeID, const std::int16_t* indices, std::int32_t count) {
    if (!validType(typeID) || count < 0 || (count > 0 && !indices))
        return err::BadParameter;
    // Logged before any deletion, so requests that partly fail are recorded too; those refused as
    // bad parameters are not.
    deletions_.emplace_back(typeID, std::vector<std::int16_t>(indices, indices + count));
    Result result = err::NoError;
    for (std::int32_t i = 0; i < count; ++i) {
        Entry* entry = findEntry(typeID, indices[i]);
        if (!entry)
            result = err::General;
        else
            *entry = Entry{};
    }
    return result;
}

Result AttributeTable::getDefinitions(std::uint8_t typeID, std::int16_t index,
                                      hostapi::AttributeDefinitions& definitions) {
    // Cleared first, so a failed call leaves null handles that disposeDefinitions can take.
    definitions = hostapi::AttributeDefinitions{};
    const Entry* entry = findEntry(typeID, index);
    if (!entry)
        return err::General;
    definitions.skins = toHandle(entry->definitions.skins);
    definitions.lines = toHandle(entry->definitions.lines);
    definitions.layerStates = toHandle(entry->definitions.layerStates);
    definitions.parameters = toHandle(entry->definitions.parameters);
    return err::NoError;
}

// Walks the handles by pointer to member and nulls each one, so a second call finds nothing to
// release.
Result AttributeTable::disposeDefinitions(hostapi::AttributeDefinitions& definitions) {
    for (char** hostapi::AttributeDefinitions::*member :
         {&hostapi::AttributeDefinitions::dashItems, &hostapi::AttributeDefinitions::lineItems,
          &hostapi::AttributeDefinitions::fillLines, &hostapi::AttributeDefinitions::fillLengths,
          &hostapi::AttributeDefinitions::skins, &hostapi::AttributeDefinitions::lines,
          &hostapi::AttributeDefinitions::layerStates, &hostapi::AttributeDefinitions::parameters}) {
        if (definitions.*member && memory_)
            memory_->killHandle(definitions.*member);
        definitions.*member = nullptr;
    }
    return err::NoError;
}

// A missing attribute gives General and one without user data gives NoData. User data with no
// bytes succeeds with a null handle.
Result AttributeTable::getUserData(const hostapi::AttributeHeader& header, hostapi::AttributeUserData& data) {
    data = hostapi::AttributeUserData{};
    const Entry* entry = findEntry(header.typeID, header.index);
    if (!entry)
        return err::General;
    if (!entry->userData)
        return err::NoData;
    data.dataVersion = entry->userData->version;
    data.platformSign = entry->userData->platformSign;
    if (!entry->userData->bytes.empty()) {
        data.dataHandle = toHandle(entry->userData->bytes);
        if (!data.dataHandle)
            return err::General;
    }
    return err::NoError;
}

// Setting an existing index keeps its definitions and user data, because store gets no
// definitions. An index past the end leaves holes before it.
std::int16_t AttributeTable::setAttribute(hostapi::AttributeRecord record) {
    const std::uint8_t type = record.header.typeID;
    if (record.header.index <= 0)
        record.header.index = std::int16_t(tables_[type].size() + 1);
    Entry& entry = slot(type, record.header.index);
    store(entry, record, nullptr);
    return record.header.index;
}

std::int16_t AttributeTable::setPen(std::int16_t index, double red, double green, double blue, double width) {
    hostapi::AttributeRecord record;
    record.header.typeID = hostapi::attrtype::Pen;
    record.header.index = index;
    record.header.name = "Pen " + std::to_string(index);
    record.pen.red = red;
    record.pen.green = green;
    record.pen.blue = blue;
    record.pen.width = width;
    return setAttribute(record);
}

std::int16_t AttributeTable::setLayer(std::int16_t index, const std::string& name, std::uint16_t flags,
                                      std::int32_t group) {
    hostapi::AttributeRecord record;
    record.header.typeID = hostapi::attrtype::Layer;
    record.header.index = index;
    record.header.flags = flags;
    record.header.name = name;
    record.layer.group = group;
    return setAttribute(record);
}

// Replaces all four byte lists, empty ones included, unlike store; a missing attribute is ignored.
void AttributeTable::setDefinitions(std::uint8_t typeID, std::int16_t index, Definitions definitions) {
    if (Entry* entry = findEntry(typeID, index))
        entry->definitions = std::move(definitions);
}

void AttributeTable::setUserData(std::uint8_t typeID, std::int16_t index, UserData data) {
    if (Entry* entry = findEntry(typeID, index))
        entry->userData = std::move(data);
}

void AttributeTable::remove(std::uint8_t typeID, std::int16_t index) {
    if (Entry* entry = findEntry(typeID, index))
        *entry = Entry{};
}

// The header is rewritten to match the place it is stored in. The deleted flag is taken as given,
// so a hole can be put back as a hole.
void AttributeTable::setEntry(std::uint8_t typeID, std::int16_t index, Entry entry) {
    if (!validType(typeID) || index < 1)
        return;
    entry.record.header.typeID = typeID;
    entry.record.header.index = index;
    entry.record.surface.textureFile = nullptr;
    slot(typeID, index) = std::move(entry);
}

} // namespace standin
