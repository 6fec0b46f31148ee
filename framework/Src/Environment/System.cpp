#include "Src/Environment/System.h"

#include <map>

#include "Src/Environment/Directory.h"
#include "Src/Environment/HostAreas.h"
#include "hostapi/Requests.h"

namespace kestrova {

namespace {

std::string text(const String& s) {
    return std::string(s.getText(), size_t(s.getByteLength()));
}

// The folder the host named (not created when it is missing); null when the host call failed.
Directory* folderAt(hostapi::Result result, const std::string& path) {
    if (result != 0 || path.empty())
        return nullptr;
    return new Directory(String(path.c_str(), int(path.size())), false);
}

Directory* systemFolder(int which) {
    hostapi::SystemServices* system = host::system();
    if (!system)
        return nullptr;
    std::string path;
    hostapi::Result result = system->getSpecialFolder(which, path);
    return folderAt(result, path);
}

Directory* ioFolder(int which) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io)
        return nullptr;
    std::string path;
    hostapi::Result result = io->getSpecialLocation(which, path);
    return folderAt(result, path);
}

Directory* hostFolder(int id) {
    hostapi::ServiceTable* services = hostServices();
    if (!services || !services->requests)
        return nullptr;
    hostapi::SpecialFolderRequest request;
    request.folderId = id;
    hostapi::Result result =
        services->requests->request(hostapi::Family::Environment, hostapi::code::SpecialFolder, &request);
    return folderAt(result, request.path);
}

std::string registryKey(const String& company, const String& product) {
    return "SOFTWARE\\" + text(company) + "\\" + text(product);
}

const std::map<int, std::uint16_t>& keyTable() {
    static const std::map<int, std::uint16_t> table = {{0, 8}, {1, 32}, {2, 18}};
    return table;
}

} // namespace

Directory* System::getUserAppDataFolder() {
    return systemFolder(hostapi::sysfolder::UserAppData);
}
Directory* System::getCommonAppDataFolder() {
    return systemFolder(hostapi::sysfolder::CommonAppData);
}
Directory* System::getIOSpecialFolder17() {
    return ioFolder(17);
}
Directory* System::getIOSpecialFolder4() {
    return ioFolder(4);
}
Directory* System::getIOSpecialFolder6() {
    return ioFolder(6);
}
Directory* System::getHostSpecialFolder6() {
    return hostFolder(6);
}
Directory* System::getHostSpecialFolder7() {
    return hostFolder(7);
}

Directory* System::getProgramsFolder() {
    return systemFolder(hostapi::sysfolder::Programs);
}

bool System::shellOpen(const String& path) {
    hostapi::SystemServices* system = host::system();
    return system && system->launch({"xdg-open", text(path)}) == 0;
}

bool System::shellOpen(const String& path, const String& parameters) {
    hostapi::SystemServices* system = host::system();
    if (!system)
        return false;
    // Every launch is an argument vector, so the quotes that would group a command line go.
    const auto unquoted = [](std::string s) {
        return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
    };
    return system->launch({unquoted(text(path)), unquoted(text(parameters))}) == 0;
}

bool System::isKeyDown(int hostKeyCode) {
    const auto& table = keyTable();
    auto it = table.find(hostKeyCode);
    if (it == table.end())
        return false;
    hostapi::SystemServices* system = host::system();
    return system && system->isKeyDown(it->second);
}

bool System::setRegistryString(const String& company, const String& product, const String& valueName,
                               const String& value, bool perUser, int view) {
    hostapi::SystemServices* system = host::system();
    return system &&
           system->setRegistryString(perUser, view, registryKey(company, product), text(valueName), text(value)) == 0;
}

bool System::getRegistryString(const String& company, const String& product, const String& valueName, String& value,
                               bool perUser, int view) {
    hostapi::SystemServices* system = host::system();
    std::string found;
    if (!system || system->getRegistryString(perUser, view, registryKey(company, product), text(valueName), found) != 0)
        return false;
    value.assign(found.c_str(), int(found.size()));
    return true;
}

void System::getHostTime(DateTime& out) {
    hostapi::SystemServices* system = host::system();
    hostapi::TimeRecord record;
    if (!system || system->getTimeRecord(0, hostapi::timeflag::Local, record) != 0) {
        out = DateTime();
        return;
    }
    out.setFromRecord(record);
}

} // namespace kestrova
