#include "Src/Environment/Host.h"

#include <cstring>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/HostProject.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"

namespace kestrova {

namespace code = hostapi::code;
using hostapi::Result;

[[gnu::hot]] Host& Host::instance() {
    static Host host;
    return host;
}

Host::~Host() {
    delete project;
}

[[gnu::hot]] void Host::resetCaches() {
    // A callback that arrives while a transaction runs must not renumber it: the numbers start again
    // only when no transaction is running.
    if (currentTransaction == 0)
        transactionCounter = 0;
    user.reset();
    if (project)
        project->reset();
}

bool Host::canRunTransaction() const {
    return !addon || !addon->inNotification;
}

void Host::resetLife() {
    installed = Installed{};
}

void Host::releaseProject() {
    delete project;
    project = nullptr;
    user.reset();
}

String Host::getResourceString(int listId, int index) const {
    auto* r = host::resources();
    if (!r)
        return String();
    char buffer[256];
    buffer[0] = 0;
    if (r->getIndString(listId, index, buffer, sizeof buffer) != hostapi::err::NoError)
        return String();
    return String(buffer);
}

char* Host::loadResource(std::uint32_t type, std::int16_t id) const {
    auto* r = host::resources();
    if (!r)
        return nullptr;
    std::uint32_t size = 0;
    const void* data = r->findResource(type, id, &size);
    if (!data || size == 0)
        return nullptr;
    char* block = allocatePointer(int(size));
    copyMemory(block, data, int(size));
    return block;
}

bool Host::getModuleId(hostapi::ModuleId& out, std::int16_t id) const {
    char* block = loadResource(fourCC("MDID"), id);
    if (!block)
        return false;
    const bool ok = getPointerSize(block) >= 8;
    if (ok) {
        std::memcpy(&out.developerId, block, 4);
        std::memcpy(&out.localId, block + 4, 4);
    }
    freePointer(&block);
    return ok;
}

bool Host::hasProject() const {
    hostapi::ProjectInfo info;
    return host::environment(code::ProjectInfo, &info) != hostapi::err::NoProject;
}

Guid Host::getFilterGuid() const {
    hostapi::Guid g;
    if (host::database(code::RenovationFilter, &g) != hostapi::err::NoError)
        return Guid();
    return Guid(g);
}

bool Host::openProject(Result& answer, const File& file) {
    hostapi::OpenRequest request;
    request.location = file.getLocation().getText();
    request.silent = true;
    request.closeCurrent = true;
    answer = host::automation(code::OpenProject, &request);
    return answer == hostapi::err::NoError;
}

bool Host::saveProject(Result& answer) {
    answer = host::automation(code::SaveProject, nullptr);
    return answer == hostapi::err::NoError;
}

bool Host::areGroupsEnabled() const {
    bool suspended = false;
    host::environment(code::IsSuspendGroup, &suspended);
    return !suspended;
}

bool Host::selectTool(std::int16_t typeId, std::uint32_t variation) {
    hostapi::ToolBoxItem item{typeId, variation};
    return host::environment(code::SelectTool, &item) == hostapi::err::NoError;
}

std::int16_t Host::getActiveTool() const {
    hostapi::ToolBoxItem item;
    if (host::environment(code::GetTool, &item) != hostapi::err::NoError)
        return DefaultTool;
    return std::int16_t(item.typeId & 0xFF);
}

bool Host::openToolSettings(std::int16_t typeId, std::uint32_t variation) {
    hostapi::ToolBoxItem item{typeId, variation};
    return host::interfaceFunction(code::ToolSettings, &item) == hostapi::err::NoError;
}

bool Host::chooseLayer(std::int16_t typeId, std::int16_t& layerIndex) {
    hostapi::LayerChoice choice;
    choice.typeId = typeId;
    choice.layerIndex = layerIndex;
    if (host::interfaceFunction(code::ChooseLayer, &choice) != hostapi::err::NoError || !choice.chosen)
        return false;
    layerIndex = choice.layerIndex;
    return true;
}

bool Host::setMenuItemFlag(std::int16_t menuListId, std::int16_t item, std::int32_t flag, bool on) {
    hostapi::MenuItemRef ref{menuListId, item};
    std::int32_t flags = 0;
    if (host::interfaceFunction(code::GetMenuItemFlags, &ref, &flags) != hostapi::err::NoError)
        return false;
    const std::int32_t wanted = on ? (flags | flag) : (flags & ~flag);
    if (wanted == flags)
        return true;
    return host::interfaceFunction(code::SetMenuItemFlags, &ref, const_cast<std::int32_t*>(&wanted)) ==
           hostapi::err::NoError;
}

void Host::setMenuItemEnabled(std::int16_t menuListId, std::int16_t item, bool enabled) {
    setMenuItemFlag(menuListId, item, hostapi::menuflag::Disabled, !enabled);
}

void Host::setMenuItemChecked(std::int16_t menuListId, std::int16_t item, bool checked) {
    setMenuItemFlag(menuListId, item, hostapi::menuflag::Checked, checked);
}

void Host::setMenuItemText(std::int16_t menuListId, std::int16_t item, const String& text) {
    hostapi::MenuItemRef ref{menuListId, item};
    std::string t = text.getText();
    host::interfaceFunction(code::SetMenuItemText, &ref, &t);
}

void Host::writeReport(const String& text) {
    if (auto* a = host::addonServices())
        a->writeReport(text.getText(), false);
}

void Host::debugPrint(const String& text) {
    if (auto* a = host::addonServices())
        a->debugPrint(text.getText());
}

void Host::sleep(int milliseconds) {
    if (auto* a = host::addonServices())
        a->sleep(milliseconds);
}

String Host::getLanguageCode() const {
    hostapi::ApplicationInfo info;
    if (host::environment(code::ApplicationInfo, &info) != hostapi::err::NoError)
        return String("INT");
    return String(info.language.c_str());
}

bool Host::isCommandAvailable(std::int32_t developerId, std::int32_t localId, std::uint32_t command,
                              std::int32_t version) const {
    auto* c = host::commands();
    return c && c->isCommandAvailable({developerId, localId}, command, version) == hostapi::err::NoError;
}

static bool specialFolderPath(std::string& path) {
    hostapi::SpecialFolderRequest request;
    request.folderId = 8;
    if (host::environment(code::SpecialFolder, &request) != hostapi::err::NoError || request.path.empty())
        return false;
    path = request.path;
    return true;
}

Directory* Host::getSpecialFolder() const {
    std::string path;
    if (!specialFolderPath(path))
        return nullptr;
    return new Directory(String(path.c_str()), false);
}

Directory* Host::getAddOnsFolder() const {
    std::string path;
    if (!specialFolderPath(path))
        return nullptr;
    return new Directory(Directory(String(path.c_str()), false), String("Add-Ons"), false);
}

} // namespace kestrova
