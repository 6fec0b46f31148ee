/*
 * Builds resource blocks in memory in fixed byte layouts and loads an add-on whose callbacks just
 * return 0. Each builder call appends one item and returns the builder, so calls chain; module()
 * then lays an entry table over the collected bytes. loadBareAddon passes its table to the entry
 * callback through a file-level pointer, which the next load overwrites.
 */
#include "standin/TestAddon.h"

namespace standin {

// Layout: a four-byte count, lowest byte first, then each text with a closing NUL. {"OK", "No"}
// gives 02 00 00 00, O K 00, N o 00, ten bytes. A text must hold no NUL itself, as the count is of
// texts and not of bytes.
ResourceBuilder& ResourceBuilder::strings(std::int32_t listId, const std::vector<std::string>& list) {
    std::vector<unsigned char> bytes(4);
    const auto count = std::uint32_t(list.size());
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = (unsigned char)((count >> (8 * i)) & 0xFF);
    for (const auto& s : list) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    return data(hostapi::fourCC("STRS"), listId, std::move(bytes));
}

ResourceBuilder& ResourceBuilder::moduleId(std::int32_t id, std::int32_t developerId, std::int32_t localId) {
    std::vector<unsigned char> bytes;
    // Unsigned values keep the shifts well defined for negative ids: -1 becomes four FF bytes.
    for (std::uint32_t v : {std::uint32_t(developerId), std::uint32_t(localId)})
        for (int i = 0; i < 4; ++i)
            bytes.push_back((unsigned char)((v >> (8 * i)) & 0xFF));
    return data(hostapi::fourCC("MDID"), id, std::move(bytes));
}

ResourceBuilder& ResourceBuilder::dialog(std::int32_t id, const hostapi::DialogTemplate& dialog) {
    return data(hostapi::DialogResourceType, id, hostapi::dialogresource::encode(dialog));
}

ResourceBuilder& ResourceBuilder::data(std::uint32_t type, std::int32_t id, std::vector<unsigned char> bytes) {
    items_.push_back({type, id, std::move(bytes)});
    return *this;
}

const hostapi::ResourceModule* ResourceBuilder::module() {
    // Entries hold raw pointers into items_, so the table is rebuilt from scratch on every call.
    entries_.clear();
    for (const auto& i : items_)
        entries_.push_back({i.type, i.id, i.bytes.data(), std::uint32_t(i.bytes.size())});
    module_ = {entries_.data(), std::uint32_t(entries_.size())};
    return &module_;
}

std::vector<std::string> frameworkTexts() {
    // Slots 19, 25 and 27 stay empty strings, so the other texts keep their indices.
    std::vector<std::string> t(28);
    t[0] = "Notification";
    t[1] = "Warning";
    t[2] = "Error";
    t[3] = "Confirmation";
    t[4] = "OK";
    t[5] = "Cancel";
    t[6] = "An unexpected error has ocurred.";
    t[7] = "New Name Entry";
    t[8] = "Please specify a name";
    t[9] = "Sorry, this name is unsuitable.";
    t[10] = "The layer named \"$1\" is hidden. Please show it or choose another layer for this tool.";
    t[11] = "The layer named \"$1\" is locked. Please unlock it or choose another layer for this tool.";
    t[12] = "The layer named \"$1\" is not in your workspace. Please choose another layer for this tool.";
    t[13] = "The layer previously selected for this tool is missing. Please choose another layer for this tool.";
    t[14] = "Show Layer";
    t[15] = "Unlock Layer";
    t[16] = "Editing";
    t[17] = "Choose Layer";
    t[18] = "ArchiCAD Layer";
    t[20] = "Version";
    t[21] = "build";
    t[22] = "Existing";
    t[23] = "Demolished";
    t[24] = "Proposed";
    t[26] = "$1 styles were imported from the selected file.";
    return t;
}

namespace {
const hostapi::ResourceModule* gResources = nullptr;
hostapi::Result nothing() {
    return 0;
}
hostapi::Result noCheck(hostapi::EnvironmentRecord*) {
    return 0;
}
hostapi::Result bareEntry(hostapi::EntryRecord* r) {
    r->interfaceVersion = hostapi::InterfaceVersion;
    r->checkEnvironment = &noCheck;
    r->registerInterface = r->initialize = r->freeData = &nothing;
    r->resources = gResources;
    return 0;
}
} // namespace

LoadedAddon& loadBareAddon(Host& host, const std::string& name, const hostapi::ResourceModule* resources,
                           hostapi::SetImportedFuncAddrsProc setImported) {
    // Must come before the load: bareEntry is a plain function and gets its resources only from
    // here.
    gResources = resources;
    return host.loadInProcess(&bareEntry, setImported, name);
}

} // namespace standin
