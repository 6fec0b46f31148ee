// The project's host services: file and notes, units and preferences, location, layer combination,
// the tool layer check, the tools' user data, and the users and reservations of a shared project.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "hostapi/ProjectServices.h"
#include "interface/Alert.h"
#include "model/AttributeDatabase.h"
#include "model/City.h"
#include "model/ElementLinkList.h"
#include "model/HostProject.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "model/Project.h"

namespace kestrova {
namespace {

namespace err = hostapi::err;
namespace code = hostapi::code;

constexpr int NoteBytes = 256;
constexpr int FrameworkTexts = 32700;

// At most the first 256 bytes of a note, whole characters only.
String noteText(const std::string& text) {
    // A note of exactly 256 bytes is taken whole here; one of 257 goes to the limited form below.
    if (text.size() <= std::size_t(NoteBytes))
        return String(text.c_str());
    return String(text.c_str(), NoteBytes);
}

// Null links are skipped, so a list of nothing but nulls gives an empty result, which the reserve
// and release calls treat like an empty list.
std::vector<hostapi::Guid> guidsOf(const ElementLinkList& links) {
    std::vector<hostapi::Guid> guids;
    guids.reserve(links.size());
    for (const ElementLink* link : links)
        if (link)
            guids.push_back(link->getGuid().getRecord());
    return guids;
}

// NoData counts as a failure here, which is why the tool user data functions compare the answer
// themselves.
bool ok(hostapi::Result answer) {
    return answer == err::NoError;
}

} // namespace

// ---- file and notes ----

DataFile* Project::getProjectFile() {
    hostapi::ProjectInfo info;
    // The fields are read only after the host call succeeded. A titled project that reports an
    // empty path gives null as well.
    if (!ok(host::environment(code::ProjectInfo, &info)) || info.untitled || info.location.empty())
        return nullptr;
    return new DataFile(String(info.location.c_str()), hostapi::openmode::ReadWrite, false);
}

// Nothing is cached: each text getter requests the full notes again, so it sees changes at once,
// but a caller that needs a text repeatedly should keep it.
bool Project::readNotes(hostapi::ProjectNotes& notes) {
    return ok(host::environment(code::ProjectNotes, &notes));
}

String Project::getName() {
    hostapi::ProjectNotes notes;
    return readNotes(notes) ? noteText(notes.projectName) : String();
}

String Project::getCityName() {
    hostapi::ProjectNotes notes;
    return readNotes(notes) ? noteText(notes.city) : String();
}

String Project::getNoteText7() {
    hostapi::ProjectNotes notes;
    return readNotes(notes) ? noteText(notes.text7) : String();
}

String Project::getNoteText8() {
    hostapi::ProjectNotes notes;
    return readNotes(notes) ? noteText(notes.text8) : String();
}

// ---- units and preferences ----

bool Project::usesMetricUnits() {
    hostapi::PreferencesRequest request;
    request.kind = hostapi::prefkind::WorkingUnits;
    // Length units numbered below 3 count as metric. A refused request also gives false, so false
    // alone does not prove a non-metric unit.
    return ok(host::environment(code::Preferences, &request)) && request.lengthUnit < 3;
}

const hostapi::PreferencesRequest* Project::getPreferenceRecord() {
    if (!preferenceCache) {
        auto cache = std::make_unique<PreferenceCache>();
        // The kind must be set before the call, since it tells the host which preferences to fill
        // in.
        cache->record.kind = hostapi::prefkind::Kind5;
        if (!ok(host::environment(code::Preferences, &cache->record)))
            return nullptr;
        // Stored only after success, so a refusal is tried again on the next call. The pointer
        // returned below stays good until the next project reset destroys the cache.
        preferenceCache = std::move(cache);
    }
    return &preferenceCache->record;
}

std::int32_t Project::getPreferenceValue() {
    const hostapi::PreferencesRequest* record = getPreferenceRecord();
    // A result of 0 can mean either a stored 0 or a refused request; callers that must tell them
    // apart use getPreferenceRecord.
    return record ? record->values5[1] : 0;
}

// ---- location ----

double Project::getLocationAngle() {
    hostapi::LocationRecord location;
    // The fallback, about 1.5708, looks like any stored angle, so the caller cannot see that the
    // host refused.
    if (!ok(host::environment(code::GetLocation, &location)))
        return std::numbers::pi / 2.0;
    return location.values[4];
}

bool Project::setLocationAngle(double angle) {
    hostapi::LocationRecord location;
    // The change request sends the whole record, so the current one is read first; otherwise the
    // other location values would be overwritten with the defaults of a fresh record.
    if (!ok(host::environment(code::GetLocation, &location)))
        return false;
    location.values[4] = angle;
    return ok(host::environment(code::ChangeLocation, &location));
}

// A new city takes its first coordinate from the third value and its second from the second, the
// way findCity matches them, so that a stored location is found again.
City* Project::getLocation() {
    hostapi::LocationRecord location;
    if (!specification || !ok(host::environment(code::GetLocation, &location)))
        return nullptr;
    // The city is matched by the location's second and third values; index 0 means that none
    // matched.
    const AttributeIndex found = specification->findCity(location.values[1], location.values[2]);
    City* city = nullptr;
    if (found.index == 0) {
        city = new City();
        city->setName(getCityName());
        city->setAngle2(location.values[1]);
    } else {
        // A matched city keeps its own second coordinate and name, loaded through the link.
        city = new City(AttributeLink(found, City::TypeCode, specification.get()));
    }
    // Done for both cases, so a matched city also takes this coordinate from the project instead
    // of its stored one. Only the returned object changes; nothing is written back here.
    city->setAngle1(location.values[2]);
    city->setValue3(location.member);
    return city;
}

// ---- layers ----

LayerCombination* Project::getCurrentLayerCombination() {
    std::int16_t index = 0;
    if (!ok(host::environment(code::LayerCombination, &index)))
        return nullptr;
    // The object only links to the combination's index in the project's specification, so it
    // should not be used after the project is gone.
    return new LayerCombination(AttributeLink(index, LayerCombination::TypeCode, specification.get()));
}

LayerMap* Project::getCurrentLayerMap() {
    std::unique_ptr<LayerCombination> combination(getCurrentLayerCombination());
    // The combination is deleted on return, so the caller gets a copy of its map. With no
    // combination, or one without a map, the map of all layers below is used.
    if (combination)
        if (LayerMap* map = combination->getMap())
            return new LayerMap(*map);
    return new LayerMap(true);
}

bool Project::checkToolLayer(const ElementLink& tool, bool quiet) {
    Host& h = Host::instance();
    // Each round reads the tool defaults again, because the user may have chosen another layer in
    // the tool settings since the last one.
    for (;;) {
        hostapi::ElementRecord defaults;
        tool.writeHostHeader(defaults.header, false);
        if (!readToolDefaults(defaults, nullptr))
            return false;
        Layer layer(AttributeLink(defaults.header.layer, Layer::TypeCode, specification.get()));
        const bool locked = layer.isLocked(), hidden = layer.isHidden(), outside = layer.isOutsideWorkspace();
        const bool exists = layer.isValid();
        if (exists && !locked && !hidden && !outside)
            return true;
        // Quiet callers get the plain answer here, before any text is loaded or alert shown.
        if (quiet)
            return false;
        // The starting values serve a layer that is only hidden. The tests below rank the
        // problems: missing, then outside the workspace, then locked. A layer both locked and
        // hidden is thus reported as locked, with text 12 and button text 16.
        int message = 11;
        int fixing = 15;
        if (!exists) {
            message = 14;
            // A fixing text of 0 leaves the third button empty, because a missing or
            // out-of-workspace layer cannot be repaired by changing its flags.
            fixing = 0;
        } else if (outside) {
            message = 13;
            fixing = 0;
        } else if (locked) {
            message = 12;
            fixing = 16;
        }
        String text = h.getResourceString(FrameworkTexts, message);
        text.replaceAll(String("$1"), layer.getName());
        CustomAlert alert(h.getResourceString(FrameworkTexts, 17), h.getResourceString(FrameworkTexts, 18),
                          h.getResourceString(FrameworkTexts, 6),
                          fixing ? h.getResourceString(FrameworkTexts, fixing) : String());
        switch (alert.ask(text, String())) {
        case 1:
            if (!h.openToolSettings(tool))
                return false;
            // Goes on with the enclosing for loop, so whatever layer the settings now hold is
            // checked from the start.
            continue;
        case 2:
            return false;
        case 3:
            if (!fixing)
                return false;
            // Both flags are cleared whichever was reported, so a layer that is locked and hidden
            // needs one answer, not two. The change reaches the project through storeAttribute,
            // whose result is returned without another round of checks.
            layer.setLocked(false);
            layer.setHidden(false);
            return specification && specification->storeAttribute(layer);
        default:
            // An answer the alert cannot give: stop rather than ask for ever.
            return false;
        }
    }
}

// ---- tool user data ----

MemoryBlock* Project::getToolUserData(const ElementLink& tool, std::int32_t* flags, std::int32_t* version,
                                      std::int32_t* platform) {
    hostapi::ToolUserData request;
    request.typeId = tool.getTypeID().elementType;
    request.variation = std::uint32_t(tool.hostVariation);
    const hostapi::Result answer = host::elementTool(code::GetToolUserData, &request);
    // NoData is a normal answer: the request's data stays empty and the caller gets an empty
    // block, while null is kept for real errors.
    if (answer != err::NoError && answer != err::NoData)
        return nullptr;
    auto* block = new MemoryBlock(request.data.data.data(), int(request.data.data.size()));
    // Each output may be null when not wanted. They are written only on this path, so after a null
    // result the caller's variables are unchanged.
    if (flags)
        *flags = std::int32_t(request.data.flags);
    if (version)
        *version = request.data.dataVersion;
    if (platform)
        *platform = request.data.platformSign;
    return block;
}

bool Project::setToolUserData(const ElementLink& tool, const MemoryBlock* block, bool keepEmpty, std::int32_t flags,
                              std::int32_t version, std::int32_t platform) {
    hostapi::ToolUserData request;
    request.typeId = tool.getTypeID().elementType;
    request.variation = std::uint32_t(tool.hostVariation);
    // When this fails, the request goes out with empty data, which removes what the tool had. An
    // empty block with keepEmpty passes and is stored with its version, platform and flags.
    if (block && (!block->isEmpty() || keepEmpty)) {
        // Version and platform are cut to 16 bits: a version of 70000 is stored as 4464.
        request.data.dataVersion = std::int16_t(version);
        request.data.platformSign = std::uint16_t(platform);
        request.data.flags = std::uint32_t(flags);
        const char* bytes = block->getData();
        request.data.data.assign(bytes, bytes + block->getSize());
    }
    const hostapi::Result answer = host::elementTool(code::SetToolUserData, &request);
    // NoData counts as success, so removing data from a tool that has none returns true.
    return answer == err::NoError || answer == err::NoData;
}

// ---- users and team work ----

Project::UserList& Project::userList() {
    if (!users) {
        // Set before the host is asked, so an unshared project or a refused request is remembered
        // as an empty list until the next reset.
        users = std::make_unique<UserList>();
        hostapi::SharedProjectInfo info;
        if (isShared() && ok(host::environment(code::SharedUsers, &info)))
            for (const hostapi::UserRecord& record : info.users)
                users->push_back(new User(record));
    }
    return *users;
}

int Project::getUserCount() {
    return int(userList().size());
}

User* Project::getUserAt(int index) {
    UserList& list = userList();
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

bool Project::isShared() {
    bool shared = false;
    // A refused request reads as not shared. The answer is not cached, so each call asks the host.
    return ok(host::environment(code::IsShared, &shared)) && shared;
}

bool Project::isTeamworkConnected() {
    bool connected = false;
    return ok(host::environment(code::IsTeamworkConnected, &connected)) && connected;
}

bool Project::reserveElements(const ElementLinkList& links) {
    const std::vector<hostapi::Guid> guids = guidsOf(links);
    if (guids.empty())
        return true;
    std::map<hostapi::Guid, std::int16_t> conflicts;
    // An accepted call is not enough: the host reports elements held by others in conflicts, and a
    // single entry makes the result false. The const_cast only fits the request's non-const
    // parameter.
    return ok(host::environment(code::ReserveElements, const_cast<std::vector<hostapi::Guid>*>(&guids), &conflicts)) &&
           conflicts.empty();
}

bool Project::releaseElements(const ElementLinkList& links) {
    const std::vector<hostapi::Guid> guids = guidsOf(links);
    if (guids.empty())
        return true;
    return ok(host::environment(code::ReleaseElements, const_cast<std::vector<hostapi::Guid>*>(&guids)));
}

bool Project::attributeSetRequest(std::uint8_t type, bool reserve) {
    if (type != Layer::TypeCode)
        return false;
    std::string name = "LayerSettingsDialog";
    hostapi::Guid set;
    // The set is known by name, but the later requests need its Guid, so this lookup comes first.
    // A null Guid means there is no such set.
    if (!ok(host::environment(code::LockableSet, &name, &set)) || set.isNull())
        return false;
    bool mayReserve = false, mayChange = false;
    // Both rights are required for releasing as well as for reserving.
    if (!ok(host::environment(code::ReserveRight, &set, &mayReserve)) ||
        !ok(host::environment(code::ChangeRight, &set, &mayChange)) || !mayReserve || !mayChange)
        return false;
    std::int32_t status = 0;
    if (!ok(host::environment(code::LockableStatus, &set, &status)))
        return false;
    // The set is requested only while it is Reservable. A second reserve by the user who already
    // holds it therefore returns false without a reserve call, so false does not always mean that
    // somebody else has it.
    if (reserve)
        return status == hostapi::lockstatus::Reservable && ok(host::environment(code::ReserveSet, &set));
    // Only a set this user holds is released; in any other state the answer is false and nothing
    // changes.
    return status == hostapi::lockstatus::HeldByMe && ok(host::environment(code::ReleaseSet, &set));
}

bool Project::reserveAttributeSet(std::uint8_t type) {
    return attributeSetRequest(type, true);
}

bool Project::releaseAttributeSet(std::uint8_t type) {
    return attributeSetRequest(type, false);
}

} // namespace kestrova
