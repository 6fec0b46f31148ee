// The package store's road to the host: module data of the project, the project's own store and the
// framework's resource texts.
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "hostapi/ModuleData.h"
#include "hostapi/Resources.h"
#include "hostapi/ServiceTable.h"
#include "shipping/PackageSupport.h"

namespace kestrova {

// Gives an empty String for an index below 1, without the host's resource service, and when
// getIndString reports an error, so a caller cannot tell these cases from an empty text.
String frameworkText(int listId, int index) {
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->resources || index < 1)
        return String();
    char buffer[1024] = {};
    if (table->resources->getIndString(listId, index, buffer, static_cast<int>(sizeof buffer)) != 0)
        return String();
    return String(buffer);
}

void readModuleData(MemoryBlock& block, int& version, int& platform) {
    // Emptied before any return, so that without a host or data the caller does not see what an
    // earlier read left in the block.
    block = MemoryBlock();
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->moduleData)
        return;
    hostapi::ModuleData data;
    if (table->moduleData->getModuleData("", &data) != 0) {
        version = 0;
        platform = 0;
        return;
    }
    block.adopt(data.dataHandle);
    version = data.dataVersion;
    platform = data.platformSign == hostapi::PlatformMacNew ? 1 : 2;
}

// For the bytes EF BB BF 0A 3C, at becomes 3 after the mark and 4 after the line feed, and the
// result is true. The mark alone leaves at equal to size and gives false.
bool startsAsXml(const char* bytes, std::size_t size) {
    std::size_t at = 0;
    if (size >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF')
        at = 3;
    while (at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < size && bytes[at] == '<';
}

bool readModuleDataIsXml(MemoryBlock& block, int& version, int& platform) {
    readModuleData(block, version, platform);
    // The size is tested before the cast, which would turn a negative size into a huge one.
    return block.getSize() > 0 && startsAsXml(block.getData(), std::size_t(block.getSize()));
}

void PackageStore::saveToModuleData() const {
    std::unique_ptr<MemoryBlock> block(writePackages(nullptr));
    // With nothing to write, the block the host already holds is left as it is.
    if (!block || block->getSize() <= 0)
        return;
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->moduleData)
        return;
    // Host errors when storing are not reported.
    table->moduleData->storeModuleData("", 1, hostapi::PlatformWindows, block->getHandle());
}

} // namespace kestrova
