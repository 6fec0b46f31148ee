// The built-in library parts of an add-on: its folder list FLDR 128 (a 32-bit length of what follows,
// a 16-bit count, then per part the UTF-16 file name zero-filled to 524 bytes and the 16-bit FILE
// number, little-endian) names FILE resources in the text form of LibraryParts::readPartText. Each
// listed part is named by a part description (ACP0: a 32-bit length, then zero-ended texts, the name
// first): the one a tool registration pairs with it, else the one of its own number, else its name line.
#include "standin/DatabaseRegistry.h"
#include "standin/Host.h"

#include <cstring>
#include <string>
#include <vector>

namespace standin {

namespace {

constexpr std::size_t kNameBytes = 524;

std::uint32_t readLittle(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct ListedPart {
    std::string fileName;
    std::int16_t fileId = 0;
};

// The parts of a folder list; none when the resource is not in that layout.
std::vector<ListedPart> listedParts(const LoadedAddon& addon) {
    std::uint32_t size = 0;
    const auto* bytes = static_cast<const unsigned char*>(addon.findResource(hostapi::fourCC("FLDR"), 128, &size));
    if (!bytes || size < 6)
        return {};
    const std::uint32_t length = readLittle(bytes, 4);
    const std::uint32_t count = readLittle(bytes + 4, 2);
    if (length != size - 4 || length != 2 + count * (kNameBytes + 2))
        return {};
    std::vector<ListedPart> parts;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + 6 + i * (kNameBytes + 2);
        std::uint16_t units[kNameBytes / 2];
        for (std::size_t u = 0; u < kNameBytes / 2; ++u)
            units[u] = std::uint16_t(readLittle(entry + 2 * u, 2));
        parts.push_back({utf16FieldToUtf8(units, kNameBytes / 2), std::int16_t(readLittle(entry + kNameBytes, 2))});
    }
    return parts;
}

// The name of a part description; empty when there is none.
std::string descriptionName(const LoadedAddon& addon, std::int16_t id) {
    std::uint32_t size = 0;
    const auto* bytes = static_cast<const char*>(addon.findResource(hostapi::fourCC("ACP0"), id, &size));
    if (!bytes || size < 5)
        return {};
    const std::uint32_t length = readLittle(reinterpret_cast<const unsigned char*>(bytes), 4);
    if (length > size - 4)
        return {};
    return std::string(bytes + 4, strnlen(bytes + 4, length));
}

} // namespace

void Host::addBuiltInParts(LoadedAddon& addon) {
    const std::string folder = kBuiltInFolder + addon.name() + "/";
    for (const ListedPart& listed : listedParts(addon)) {
        std::uint32_t size = 0;
        const auto* text = static_cast<const char*>(addon.findResource(hostapi::fourCC("FILE"), listed.fileId, &size));
        if (!text)
            continue;
        StoredPart part;
        std::string error;
        if (!LibraryParts::readPartText(std::string(text, size), part, error))
            continue;
        part.fileName = listed.fileName;
        part.location = folder + listed.fileName;
        const hostapi::ToolRegistration* tool = nullptr;
        for (const auto& t : addon.tools())
            if (t.templateFileId == listed.fileId)
                tool = &t;
        std::string name = descriptionName(addon, tool ? tool->descriptionId : listed.fileId);
        if (!name.empty())
            part.documentName = name;
        // Once: a later life finds its parts in place.
        std::int32_t index = 0;
        for (std::int32_t i = 1; i <= library_.count() && !index; ++i)
            if (library_.part(i)->location == part.location)
                index = i;
        if (!index)
            index = library_.addPart(part);
        if (!tool)
            continue;
        const std::pair<std::int16_t, std::uint32_t> key{hostapi::elemtype::Object, tool->subtype};
        auto& defaults = model_.project.toolDefaults;
        if (defaults.count(key))
            continue;
        ToolDefault& d = model_.project.toolDefault(key.first, key.second);
        d.record.object.libraryPartIndex = index;
        d.parameters = library_.part(index)->parameters;
        d.record.header.hasMemo = !d.parameters.empty();
    }
}

} // namespace standin
