// The project-wide requests: team work (users, element reservations, lockable sets), the project
// notes, the location, the current layer combination, the tools' defaults and their user data, the
// object settings dialog, an element's part name and refresh. They answer from the project model and
// the element database.
#include <cstring>

#include "hostapi/Guid.h"
#include "hostapi/Parameters.h"
#include "hostapi/ProjectServices.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

} // namespace

ToolDefault* ProjectModel::findToolDefault(std::int16_t type, std::uint32_t variation) {
    auto it = toolDefaults.find({type, variation});
    if (it == toolDefaults.end())
        it = toolDefaults.find({type, 0});
    return it == toolDefaults.end() ? nullptr : &it->second;
}

ToolDefault& ProjectModel::toolDefault(std::int16_t type, std::uint32_t variation) {
    if (auto it = toolDefaults.find({type, variation}); it != toolDefaults.end())
        return it->second;
    const ToolDefault* fallback = findToolDefault(type, variation);
    ToolDefault& made = toolDefaults[{type, variation}] = fallback ? *fallback : ToolDefault{};
    made.record.header.typeID = type;
    made.record.header.variationID = variation;
    return made;
}

void installProjectServices(Host& host) {
    Dispatcher& d = host.dispatcher();
    ProjectModel& p = host.model().project;
    Model& m = host.model();

    // ---- team work ----
    d.add(Family::Environment, code::IsShared, [&p](Request& r) -> Result {
        if (!r.p1)
            return err::BadParameter;
        *static_cast<bool*>(r.p1) = p.teamwork;
        return err::NoError;
    });
    d.add(Family::Environment, code::IsTeamworkConnected, [&p](Request& r) -> Result {
        if (!r.p1)
            return err::BadParameter;
        *static_cast<bool*>(r.p1) = p.teamwork && p.connected;
        return err::NoError;
    });
    d.add(Family::Environment, code::SharedUsers, [&p](Request& r) -> Result {
        auto* info = static_cast<hostapi::SharedProjectInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        if (!p.teamwork)
            return err::General;
        info->users = p.users;
        r.args = std::to_string(p.users.size()) + " users";
        return err::NoError;
    });
    // An element owned by another user is a conflict; the others become this user's.
    d.add(Family::Environment, code::ReserveElements, [&p](Request& r) -> Result {
        auto* guids = static_cast<const std::vector<hostapi::Guid>*>(r.p1);
        auto* conflicts = static_cast<std::map<hostapi::Guid, std::int16_t>*>(r.p2);
        if (!guids || !conflicts)
            return err::BadParameter;
        r.args = std::to_string(guids->size()) + " elements";
        if (!p.teamwork || !p.connected)
            return err::General;
        for (const hostapi::Guid& g : *guids) {
            hostapi::ElementRecord* e = elementAreas().elements.stored(g);
            if (!e)
                return err::BadParameter;
            if (e->header.teamworkOwner != 0 && e->header.teamworkOwner != p.userId)
                (*conflicts)[g] = e->header.teamworkOwner;
        }
        if (!conflicts->empty()) {
            r.args += ", " + std::to_string(conflicts->size()) + " held by others";
            return err::NoError;
        }
        for (const hostapi::Guid& g : *guids) {
            elementAreas().elements.stored(g)->header.teamworkOwner = p.userId;
            p.reserved.insert(g);
        }
        return err::NoError;
    });
    d.add(Family::Environment, code::ReleaseElements, [&p](Request& r) -> Result {
        auto* guids = static_cast<const std::vector<hostapi::Guid>*>(r.p1);
        if (!guids)
            return err::BadParameter;
        r.args = std::to_string(guids->size()) + " elements";
        if (!p.teamwork)
            return err::General;
        for (const hostapi::Guid& g : *guids) {
            if (hostapi::ElementRecord* e = elementAreas().elements.stored(g); e && e->header.teamworkOwner == p.userId)
                e->header.teamworkOwner = 0;
            p.reserved.erase(g);
        }
        return err::NoError;
    });
    d.add(Family::Environment, code::LockableSet, [&p](Request& r) -> Result {
        auto* name = static_cast<const std::string*>(r.p1);
        auto* guid = static_cast<hostapi::Guid*>(r.p2);
        if (!name || !guid)
            return err::BadParameter;
        r.args = "\"" + *name + "\"";
        auto it = p.lockableSets.find(*name);
        *guid = it == p.lockableSets.end() ? hostapi::Guid{} : it->second.guid;
        return it == p.lockableSets.end() ? err::General : err::NoError;
    });
    auto findSet = [&p](const void* guid) -> LockableSet* {
        if (!guid)
            return nullptr;
        for (auto& [name, set] : p.lockableSets)
            if (set.guid == *static_cast<const hostapi::Guid*>(guid))
                return &set;
        return nullptr;
    };
    // Both rights are this user's unless another user holds the set.
    for (std::uint32_t c : {code::ReserveRight, code::ChangeRight})
        d.add(Family::Environment, c, [&p, findSet](Request& r) -> Result {
            LockableSet* set = findSet(r.p1);
            if (!set || !r.p2)
                return err::BadParameter;
            *static_cast<bool*>(r.p2) = p.teamwork && (set->holder == 0 || set->holder == p.userId);
            return err::NoError;
        });
    d.add(Family::Environment, code::LockableStatus, [&p, findSet](Request& r) -> Result {
        LockableSet* set = findSet(r.p1);
        if (!set || !r.p2)
            return err::BadParameter;
        *static_cast<std::int32_t*>(r.p2) = set->holder == 0          ? hostapi::lockstatus::Reservable
                                            : set->holder == p.userId ? hostapi::lockstatus::HeldByMe
                                                                      : hostapi::lockstatus::HeldByOther;
        return err::NoError;
    });
    d.add(Family::Environment, code::ReserveSet, [&p, findSet](Request& r) -> Result {
        LockableSet* set = findSet(r.p1);
        if (!set)
            return err::BadParameter;
        if (set->holder != 0)
            return err::Refused;
        set->holder = p.userId;
        return err::NoError;
    });
    d.add(Family::Environment, code::ReleaseSet, [&p, findSet](Request& r) -> Result {
        LockableSet* set = findSet(r.p1);
        if (!set)
            return err::BadParameter;
        if (set->holder != p.userId)
            return err::Refused;
        set->holder = 0;
        return err::NoError;
    });

    // ---- notes, location, layer combination ----
    d.add(Family::Environment, code::ProjectNotes, [&p](Request& r) -> Result {
        auto* notes = static_cast<hostapi::ProjectNotes*>(r.p1);
        if (!notes)
            return err::BadParameter;
        *notes = p.notes;
        return err::NoError;
    });
    d.add(Family::Environment, code::GetLocation, [&p](Request& r) -> Result {
        auto* location = static_cast<hostapi::LocationRecord*>(r.p1);
        if (!location)
            return err::BadParameter;
        if (!p.geoLocation)
            return err::NoData;
        *location = *p.geoLocation;
        return err::NoError;
    });
    d.add(Family::Environment, code::ChangeLocation, [&p](Request& r) -> Result {
        auto* location = static_cast<const hostapi::LocationRecord*>(r.p1);
        if (!location)
            return err::BadParameter;
        p.geoLocation = *location;
        return err::NoError;
    });
    d.add(Family::Environment, code::LayerCombination, [&p](Request& r) -> Result {
        auto* index = static_cast<std::int16_t*>(r.p1);
        if (!index)
            return err::BadParameter;
        if (p.layerCombination == 0)
            return err::NoData;
        *index = p.layerCombination;
        return err::NoError;
    });

    // ---- tool defaults ----
    d.add(Family::ElementTool, code::GetToolDefaults, [&p, &host](Request& r) -> Result {
        auto* record = static_cast<hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        const std::int16_t type = record->header.typeID;
        const std::uint32_t variation = record->header.variationID;
        r.args = "type " + std::to_string(type);
        ToolDefault* tool = p.findToolDefault(type, variation);
        if (!tool)
            return err::NoData;
        *record = tool->record;
        record->header.typeID = type;
        record->header.variationID = variation;
        // The memo of a tool default carries its library-part parameters.
        if (auto* memo = static_cast<hostapi::ElementMemo*>(r.p2); memo && !tool->parameters.empty())
            memo->params = LibraryParts::makeParameterHandle(host.memory(), tool->parameters);
        return err::NoError;
    });
    d.add(Family::ElementTool, code::GetToolUserData, [&p](Request& r) -> Result {
        auto* q = static_cast<hostapi::ToolUserData*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = "type " + std::to_string(q->typeId);
        ToolDefault* tool = p.findToolDefault(q->typeId, q->variation);
        if (!tool || !tool->userData)
            return err::NoData;
        q->data = *tool->userData;
        return err::NoError;
    });
    d.add(Family::ElementTool, code::SetToolUserData, [&p](Request& r) -> Result {
        auto* q = static_cast<const hostapi::ToolUserData*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = "type " + std::to_string(q->typeId) + ", " + std::to_string(q->data.data.size()) + " bytes";
        ToolDefault& tool = p.toolDefault(q->typeId, q->variation);
        if (q->data.data.empty())
            tool.userData.reset();
        else
            tool.userData = q->data;
        return err::NoError;
    });

    // ---- elements placed from library parts ----
    d.add(Family::Interface, code::ObjectSettings, [&m](Request& r) -> Result {
        auto* q = static_cast<hostapi::ObjectSettingsRequest*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = "part " + std::to_string(q->element.object.libraryPartIndex);
        if (!m.objectSettingsScript)
            return err::Cancelled;
        return m.objectSettingsScript(*q);
    });
    d.add(Family::Goodies, code::LibraryPartName, [&host](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* name = static_cast<std::string*>(r.p2);
        if (!guid || !name)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(*guid);
        hostapi::ElementRecord* e = elementAreas().elements.stored(*guid);
        if (!e)
            return err::BadParameter;
        StoredPart* part = host.library().part(libraryPartIndexOf(*e));
        if (!part)
            return err::General;
        *name = part->documentName;
        return err::NoError;
    });
    d.add(Family::Database, code::Refresh, [&m](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        if (!header)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(header->guid);
        if (!elementAreas().elements.contains(header->guid))
            return err::BadParameter;
        m.refreshed.push_back(header->guid);
        return err::NoError;
    });
}

} // namespace standin
