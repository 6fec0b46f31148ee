#pragma once
// For tests of framework code without an add-on library: resources built in code, and a bare add-on
// (plain entry callbacks that do nothing) whose service table goes to the given function, usually one
// that installs it as the framework's host.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/DialogResource.h"
#include "hostapi/Resources.h"
#include "standin/Host.h"

namespace standin {

class ResourceBuilder {
public:
    ResourceBuilder& strings(std::int32_t listId, const std::vector<std::string>& items);
    ResourceBuilder& moduleId(std::int32_t id, std::int32_t developerId, std::int32_t localId);
    ResourceBuilder& data(std::uint32_t type, std::int32_t id, std::vector<unsigned char> bytes);
    // A dialog or tab-page resource in its compiled form.
    ResourceBuilder& dialog(std::int32_t id, const hostapi::DialogTemplate& dialog);
    // The module, valid while the builder lives and is not changed.
    const hostapi::ResourceModule* module();

private:
    struct Item {
        std::uint32_t type;
        std::int32_t id;
        std::vector<unsigned char> bytes;
    };
    std::vector<Item> items_;
    std::vector<hostapi::ResourceEntry> entries_;
    hostapi::ResourceModule module_{};
};

// The framework's shared texts of list 32700 as the add-ons have them (the items tests rely on).
std::vector<std::string> frameworkTexts();

// Loads a bare add-on named name with these resources; setImported receives its service table.
LoadedAddon& loadBareAddon(Host& host, const std::string& name, const hostapi::ResourceModule* resources,
                           hostapi::SetImportedFuncAddrsProc setImported);

} // namespace standin
