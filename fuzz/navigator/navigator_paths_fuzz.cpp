// Arbitrary path, separator and name texts split and looked up in a small navigator of the stand-in:
// nothing may crash or hang. Every component splitPath gives is non-empty and holds no separator
// character, and the components never hold more bytes than the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "model/Navigator.h"
#include "model/Project.h"
#include "standin/Host.h"
#include "standin/NavigatorTree.h"
#include "standin/TestAddon.h"

namespace {

// Handed to loadBareAddon as a callback: it passes the host's service table on to the framework,
// and its result is 0 whatever the table holds.
hostapi::Result installServices(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

void addItem(standin::NavigatorTree& tree, hostapi::Guid parent, hostapi::Guid guid, std::int32_t type,
             const char* name) {
    hostapi::NavigatorItem item;
    standin::setNavigatorText(item.name, name);
    item.guid = guid;
    item.itemType = type;
    tree.addItem(parent, item);
}

// The host and its tree are built on the first call only, by the static's initializer, and never
// deleted, so the returned reference stays usable for every later input.
kestrova::Navigator& navigator() {
    static standin::Host* host = [] {
        auto* h = new standin::Host();
        static standin::ResourceBuilder resources;
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(*h, "bare", resources.module(), &installServices);
        standin::NavigatorTree& tree = h->model().project.navigator;
        tree.addMap(1, "Project", {0x71, 1});
        tree.addMap(2, "Views", {0x72, 1});
        tree.addMap(4, "Layouts", {0x74, 1});
        tree.addMap(5, "Set", {0x75, 1});
        // Nested three deep, A holding B holding Cut, so that a path of several components has
        // something to match.
        addItem(tree, {0x72, 1}, {0x20, 1}, 24, "A");
        addItem(tree, {0x20, 1}, {0x20, 2}, 24, "B");
        addItem(tree, {0x20, 2}, {0x20, 3}, 3, "Cut");
        // An item whose whole name is a likely separator character.
        addItem(tree, {0x72, 1}, {0x20, 4}, 24, "/");
        addItem(tree, {0x75, 1}, {0x50, 1}, 24, "Folder");
        addItem(tree, {0x50, 1}, {0x50, 2}, 14, "Sheet");
        h->log().setEnabled(false);
        return h;
    }();
    (void)host;
    return *kestrova::Host::instance().getProject()->getNavigator();
}

// The next text of the input: a length byte, then up to that many bytes.
std::string take(const std::uint8_t*& data, std::size_t& size) {
    if (size == 0)
        return {};
    // The length byte itself is taken off size before the cap, so n never exceeds what is left:
    // with 3 bytes remaining and a first byte of 50, 50 % 48 = 2 and size becomes 2, giving n = 2.
    std::size_t n = std::min<std::size_t>(*data++ % 48, --size);
    std::string text(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrova::Navigator& nav = navigator();
    // Peeks at the first byte without consuming it, so it also sets the separator's length. Values
    // 0 and 3 name no map added above.
    const std::int32_t mapId = size ? std::int32_t(*data % 6) : 0;
    // Declarators are evaluated left to right, which fixes the order of the three texts in the
    // input.
    const std::string separator = take(data, size), path = take(data, size), name = take(data, size);
    for (const std::string& text : {separator, path, name})
        if (!kestrova::String::isWellFormed(text.data(), int(text.size())))
            return 0;
    const kestrova::String sep(separator.c_str(), int(separator.size()));
    const kestrova::String full(path.c_str(), int(path.size()));
    std::vector<kestrova::String> parts;
    const bool found = kestrova::Navigator::splitPath(full, sep, parts);
    // The answer must be true exactly when at least one component came out.
    if (found != !parts.empty())
        std::abort();
    std::size_t bytes = 0;
    for (const kestrova::String& part : parts) {
        if (part.isEmpty())
            std::abort();
        // The separator counts as a set of characters here, not as one string; an empty one has
        // none to look for.
        if (!sep.isEmpty() && part.findFirstOf(sep) >= 0)
            std::abort();
        bytes += std::size_t(part.getByteLength());
    }
    if (bytes > path.size())
        std::abort();
    // The results are dropped: these lookups only have to return.
    nav.find(kestrova::String(name.c_str(), int(name.size())), mapId, 0, kestrova::String(), full, sep);
    nav.findFolder(full, mapId, sep, false);
    return 0;
}
