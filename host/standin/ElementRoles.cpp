#include "standin/ElementRoles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "hostapi/Guid.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Result;
namespace err = hostapi::err;

// The members of from that the mask marks, into to: a member is marked when it differs from the same
// member of a default-constructed record (allMembers: every member but the host's header members).
void applyMask(const hostapi::ElementRecord& from, hostapi::ElementRecord& to, const hostapi::ElementMask& mask) {
    static const hostapi::ElementRecord defaults;
    const bool all = mask.allMembers;
    elementMaskMembers(
        [all](const auto& marks, const auto& unmarked, const auto& value, auto& target) {
            if (all || !sameValue(marks, unmarked))
                takeMember(target, value);
        },
        mask.members, defaults, from, to);
}

} // namespace

ElementRoles& elementRoles() {
    static ElementRoles roles;
    return roles;
}

void ElementRoles::reset() {
    trims_.clear();
    solids_.clear();
    wallRelations_.clear();
    wallModeller_ = nullptr;
    marquee_ = 0;
}

// ---- Parameter changes ----

Result ElementRoles::changeParameters(ElementDatabase& db, hostapi::ElementParameterChange& change) {
    if (!change.header || !change.record || !change.mask)
        return err::BadParameter;
    // The whole stored record: the mask may name members of any part, and the others stay as stored.
    const hostapi::ElementRecord* current = std::as_const(db).stored(change.header->guid);
    if (!current)
        return err::General;
    hostapi::ElementRecord stored = *current;
    applyMask(*change.record, stored, *change.mask);
    const Result result = db.changeElement(stored, change.memo, change.memo ? change.memoMask : 0);
    if (result == err::NoError)
        db.getElementHeader(*change.header);
    return result;
}

// ---- Tool defaults ----

Result ElementRoles::getDefaults(ProjectModel& project, hostapi::ElementRecord& record, hostapi::ElementMemo* memo,
                                 Memory* memory) {
    if (record.header.typeID <= 0)
        return err::BadParameter;
    const ToolDefault* d = project.findToolDefault(record.header.typeID, record.header.variationID);
    const hostapi::ElementHeader asked = record.header;
    record = d ? d->record : hostapi::ElementRecord{};
    record.header.typeID = asked.typeID;
    record.header.variationID = asked.variationID;
    if (d && memo && memory) {
        writeMemoRecord(*memory, d->memo, hostapi::memomask::All, *memo);
        if (!d->parameters.empty() && !memo->params)
            memo->params = LibraryParts::makeParameterHandle(*memory, d->parameters);
    }
    return err::NoError;
}

Result ElementRoles::changeDefaults(ProjectModel& project, const hostapi::ElementRecord& record,
                                    const hostapi::ElementMemo* memo, const hostapi::ElementMask* mask,
                                    Memory* memory) {
    if (record.header.typeID <= 0 || (!memo && !mask))
        return err::BadParameter;
    ToolDefault& d = project.toolDefault(record.header.typeID, record.header.variationID);
    if (mask) {
        applyMask(record, d.record, *mask);
        d.record.header.typeID = record.header.typeID;
        d.record.header.variationID = record.header.variationID;
    }
    if (memo && memory) {
        readMemoRecord(*memory, *memo, hostapi::memomask::All, d.memo);
        d.parameters =
            memo->params ? LibraryParts::readParameterHandle(*memory, memo->params) : std::vector<PartParameter>{};
    }
    d.record.header.hasMemo = !d.memo.empty() || !d.parameters.empty();
    return err::NoError;
}

Result ElementRoles::getDefaultUserData(ProjectModel& project, const hostapi::ElementHeader& header,
                                        hostapi::UserData& data) {
    const ToolDefault* d = project.findToolDefault(header.typeID, header.variationID);
    if (!d || !d->userData)
        return err::NoData;
    data = *d->userData;
    return err::NoError;
}

Result ElementRoles::setDefaultUserData(ProjectModel& project, const hostapi::ElementHeader& header,
                                        const hostapi::UserData& data) {
    if (header.typeID <= 0)
        return err::BadParameter;
    ToolDefault& d = project.toolDefault(header.typeID, header.variationID);
    if (data.data.empty())
        d.userData.reset();
    else
        d.userData = data;
    return err::NoError;
}

// ---- Relations ----

Result ElementRoles::requestLink(ElementDatabase& db, const hostapi::ElementLinkRequest& request) {
    if (!db.contains(request.from) || !db.contains(request.to) || request.from == request.to)
        return err::General;
    db.linkRequests().push_back(request);
    return err::NoError;
}

Result ElementRoles::relate(ElementDatabase& db, const hostapi::ElementRelation& relation) {
    if (!db.contains(relation.from) || !db.contains(relation.to) || relation.from == relation.to)
        return err::General;
    std::vector<hostapi::ElementRelation>& from = db.relations()[relation.from];
    for (hostapi::ElementRelation& r : from)
        if (r.to == relation.to) {
            r.flags = relation.flags & 0xFFFF;
            return err::NoError;
        }
    from.push_back({relation.from, relation.to, relation.flags & 0xFFFF});
    return err::NoError;
}

Result ElementRoles::relationFlags(const ElementDatabase& db, hostapi::ElementRelation& relation) {
    auto from = db.relations().find(relation.from);
    if (from == db.relations().end())
        return err::General;
    for (const hostapi::ElementRelation& r : from->second)
        if (r.to == relation.to) {
            relation.flags = r.flags;
            return err::NoError;
        }
    return err::General;
}

Result ElementRoles::unrelate(ElementDatabase& db, const hostapi::ElementRelation& relation) {
    auto from = db.relations().find(relation.from);
    if (from == db.relations().end())
        return err::General;
    std::vector<hostapi::ElementRelation>& list = from->second;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const hostapi::ElementRelation& r) { return r.to == relation.to; });
    if (it == list.end())
        return err::General;
    list.erase(it);
    if (list.empty())
        db.relations().erase(from);
    return err::NoError;
}

Result ElementRoles::related(const ElementDatabase& db, const hostapi::Guid& guid, std::vector<hostapi::Guid>& out) {
    out.clear();
    if (!db.contains(guid) && !db.isBeingDeleted(guid))
        return err::General;
    if (auto from = db.relations().find(guid); from != db.relations().end())
        for (const hostapi::ElementRelation& r : from->second)
            if (db.contains(r.to))
                out.push_back(r.to);
    return err::NoError;
}

std::int32_t ElementRoles::selectionKind(ElementDatabase& db) const {
    if (marquee_ >= hostapi::selkind::FirstMarquee && marquee_ <= hostapi::selkind::LastMarquee)
        return marquee_;
    std::vector<hostapi::Neighbour> selected;
    db.getSelection(selected);
    return selected.empty() ? hostapi::selkind::None : hostapi::selkind::Elements;
}

// ---- Trims ----

Result ElementRoles::trimmedElements(const ElementDatabase& db, const hostapi::Guid& guid,
                                     std::vector<hostapi::Guid>& out) const {
    out.clear();
    if (!db.contains(guid))
        return err::General;
    auto add = [&](const hostapi::Guid& g) {
        if (db.contains(g) && std::find(out.begin(), out.end(), g) == out.end())
            out.push_back(g);
    };
    for (const Trim& t : trims_) {
        if (t.trimmed == guid)
            add(t.trimming);
        else if (t.trimming == guid)
            add(t.trimmed);
    }
    return err::NoError;
}

Result ElementRoles::trimType(const ElementDatabase& db, const hostapi::Guid& trimmed, const hostapi::Guid& trimming,
                              std::uint32_t& type) const {
    if (!db.contains(trimmed) || !db.contains(trimming))
        return err::General;
    type = hostapi::NoTrim;
    for (const Trim& t : trims_)
        if (t.trimmed == trimmed && t.trimming == trimming)
            type = t.type;
    return err::NoError;
}

Result ElementRoles::trim(const ElementDatabase& db, const std::vector<hostapi::Guid>& elements,
                          const hostapi::Guid& with, std::uint32_t type) {
    if (elements.empty() || type == hostapi::NoTrim || type == 0 || !db.contains(with))
        return err::BadParameter;
    for (const hostapi::Guid& g : elements)
        if (!db.contains(g) || g == with)
            return err::General;
    for (const hostapi::Guid& g : elements) {
        auto it = std::find_if(trims_.begin(), trims_.end(),
                               [&](const Trim& t) { return t.trimmed == g && t.trimming == with; });
        if (it != trims_.end())
            it->type = type;
        else
            trims_.push_back({g, with, type});
    }
    return err::NoError;
}

// ---- Solid operations ----

Result ElementRoles::operatorsOf(const ElementDatabase& db, const hostapi::Guid& target,
                                 std::vector<hostapi::Guid>& out) const {
    out.clear();
    if (!db.contains(target))
        return err::General;
    for (const hostapi::SolidOperation& s : solids_)
        if (s.target == target && db.contains(s.operatorElement))
            out.push_back(s.operatorElement);
    return err::NoError;
}

Result ElementRoles::removeOperations(const ElementDatabase& db, const hostapi::Guid& target) {
    if (!db.contains(target))
        return err::General;
    std::erase_if(solids_, [&](const hostapi::SolidOperation& s) { return s.target == target; });
    return err::NoError;
}

Result ElementRoles::operationOf(hostapi::SolidOperation& operation) const {
    for (const hostapi::SolidOperation& s : solids_)
        if (s.target == operation.target && s.operatorElement == operation.operatorElement) {
            operation.operation = s.operation;
            operation.flags = s.flags;
            return err::NoError;
        }
    return err::General;
}

Result ElementRoles::createOperation(const ElementDatabase& db, const hostapi::SolidOperation& operation) {
    if (!db.contains(operation.target) || !db.contains(operation.operatorElement) ||
        operation.target == operation.operatorElement)
        return err::General;
    for (hostapi::SolidOperation& s : solids_)
        if (s.target == operation.target && s.operatorElement == operation.operatorElement) {
            s = operation;
            return err::NoError;
        }
    solids_.push_back(operation);
    return err::NoError;
}

// ---- Wall relations ----

namespace {

template <class T> char** handleOf(Memory& memory, const std::vector<T>& entries) {
    char** handle = memory.allocateHandle(std::int64_t(entries.size() * sizeof(T)));
    if (handle && !entries.empty())
        std::memcpy(*handle, entries.data(), entries.size() * sizeof(T));
    return handle;
}

char** handleOf(Memory& memory, const Bytes* bytes) {
    return bytes ? handleOf(memory, *bytes) : nullptr;
}

} // namespace

Result ElementRoles::wallRelations(ElementDatabase& db, const hostapi::Guid& wall, std::int16_t type,
                                   hostapi::WallRelations& out) const {
    out = hostapi::WallRelations{};
    const hostapi::ElementRecord* record = db.stored(wall);
    if (!record)
        return err::General;
    if (type != hostapi::elemtype::Wall || record->header.typeID != hostapi::elemtype::Wall)
        return err::BadParameter;
    Memory& memory = db.memory();
    auto fixture = wallRelations_.find(wall);
    WallRelationFixture none;
    if (fixture == wallRelations_.end() && wallModeller_) {
        // The modeller's connections, and the plan polygon of a wall that is not polygonal.
        WallPlan plan = wallModeller_(wall);
        for (int i = 0; i < hostapi::wallconn::Lists; ++i)
            none.lists[i] = std::move(plan.lists[i]);
        if (plan.polygon) {
            WallRelationFixture::Polygon p;
            const std::size_t n = plan.corners.size();
            p.coords.push_back({0, 0});
            for (std::size_t i = 0; i <= n; ++i) {
                p.coords.push_back(plan.corners[i % n]);
                if (i < n && std::fabs(plan.sweeps[i]) > 1e-9)
                    p.arcs.push_back({std::int32_t(i + 1), std::int32_t(i + 2), plan.sweeps[i]});
            }
            p.contourEnds = {0, std::int32_t(n + 1)};
            p.counts = {std::int32_t(n + 1), 1, std::int32_t(p.arcs.size())};
            none.polygon = std::move(p);
        }
    }
    const WallRelationFixture& f = fixture == wallRelations_.end() ? none : fixture->second;
    if (f.polygon) {
        out.coords = handleOf(memory, f.polygon->coords);
        out.contourEnds = handleOf(memory, f.polygon->contourEnds);
        out.arcs = f.polygon->arcs.empty() ? nullptr : handleOf(memory, f.polygon->arcs);
        out.polygon = f.polygon->counts;
    } else if (const MemoParts* memo = db.memoParts(wall)) {
        out.coords = handleOf(memory, memo->part(&hostapi::ElementMemo::coords));
        out.contourEnds = handleOf(memory, memo->part(&hostapi::ElementMemo::contourEnds));
        out.arcs = handleOf(memory, memo->part(&hostapi::ElementMemo::arcs));
        out.polygon = record->wall.polygon;
    }
    for (int i = 0; i < hostapi::wallconn::Lists; ++i) {
        out.connections[i] = handleOf(memory, f.lists[i]);
        out.connectionCounts[i] = f.counts[i] ? *f.counts[i] : std::int32_t(f.lists[i].size());
    }
    return err::NoError;
}

void ElementRoles::disposeWallRelations(ElementDatabase& db, hostapi::WallRelations& record) {
    Memory& memory = db.memory();
    for (char** handle : {record.coords, record.contourEnds, record.arcs})
        if (handle)
            memory.killHandle(handle);
    for (char** handle : record.connections)
        if (handle)
            memory.killHandle(handle);
    record = hostapi::WallRelations{};
}

// ---- Dispatcher ----

void installElementRoleRequests(Host& host) {
    Dispatcher& d = host.dispatcher();
    const hostapi::Family E = hostapi::Family::Element;
    namespace code = hostapi::code;
    auto db = []() -> ElementDatabase& { return elementAreas().elements; };
    auto guidArg = [](Request& r, const void* p) {
        if (p)
            r.args += (r.args.empty() ? "" : " ") + hostapi::guidToText(*static_cast<const hostapi::Guid*>(p));
    };

    d.add(E, code::ChangeParameters, [db](Request& r) -> Result {
        auto* change = static_cast<hostapi::ElementParameterChange*>(r.p1);
        if (!change || !change->header)
            return err::BadParameter;
        r.args = hostapi::guidToText(change->header->guid);
        ElementDatabase& elements = db();
        // The change notifies on behalf of the add-on that asked.
        const void* previous = elements.caller();
        elements.setCaller(r.caller ? static_cast<const void*>(r.caller) : previous);
        const Result result = elementRoles().changeParameters(elements, *change);
        elements.setCaller(previous);
        return result;
    });
    d.add(E, code::GetDefaults, [&host](Request& r) -> Result {
        auto* record = static_cast<hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        r.args = std::to_string(record->header.typeID) + " " + std::to_string(record->header.variationID);
        return elementRoles().getDefaults(host.model().project, *record, static_cast<hostapi::ElementMemo*>(r.p2),
                                          &host.memory());
    });
    d.add(E, code::ChangeDefaults, [&host](Request& r) -> Result {
        auto* record = static_cast<const hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        r.args = std::to_string(record->header.typeID) + " " + std::to_string(record->header.variationID);
        const Result answer =
            elementRoles().changeDefaults(host.model().project, *record, static_cast<const hostapi::ElementMemo*>(r.p2),
                                          static_cast<const hostapi::ElementMask*>(r.p3), &host.memory());
        if (answer == err::NoError)
            host.toolDefaultsChanged(r.caller, record->header.typeID, record->header.variationID);
        return answer;
    });
    d.add(E, code::GetDefaultUserData, [&host](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto* data = static_cast<hostapi::UserData*>(r.p2);
        if (!header || !data)
            return err::BadParameter;
        return elementRoles().getDefaultUserData(host.model().project, *header, *data);
    });
    d.add(E, code::SetDefaultUserData, [&host](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto* data = static_cast<const hostapi::UserData*>(r.p2);
        if (!header || !data)
            return err::BadParameter;
        r.args = std::to_string(header->typeID) + " " + std::to_string(header->variationID);
        return elementRoles().setDefaultUserData(host.model().project, *header, *data);
    });
    d.add(E, code::Relate, [db, guidArg](Request& r) -> Result {
        auto* relation = static_cast<const hostapi::ElementRelation*>(r.p1);
        if (!relation)
            return err::BadParameter;
        guidArg(r, &relation->from);
        guidArg(r, &relation->to);
        return elementRoles().relate(db(), *relation);
    });
    d.add(E, code::RelationFlags, [db](Request& r) -> Result {
        auto* relation = static_cast<hostapi::ElementRelation*>(r.p1);
        return relation ? elementRoles().relationFlags(db(), *relation) : err::BadParameter;
    });
    d.add(E, code::RequestLink, [db, guidArg](Request& r) -> Result {
        auto* request = static_cast<const hostapi::ElementLinkRequest*>(r.p1);
        if (!request)
            return err::BadParameter;
        guidArg(r, &request->from);
        guidArg(r, &request->to);
        return elementRoles().requestLink(db(), *request);
    });
    d.add(E, code::Unrelate, [db](Request& r) -> Result {
        auto* relation = static_cast<const hostapi::ElementRelation*>(r.p1);
        return relation ? elementRoles().unrelate(db(), *relation) : err::BadParameter;
    });
    d.add(E, code::RelatedElements, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        guidArg(r, guid);
        return elementRoles().related(db(), *guid, *out);
    });
    d.add(E, code::ElementItems, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        guidArg(r, guid);
        out->clear();
        if (!db().contains(*guid))
            return err::General;
        if (auto items = db().items().find(*guid); items != db().items().end())
            for (const hostapi::ElementItem& item : items->second)
                out->push_back(item.item);
        return err::NoError;
    });
    d.add(E, code::ElementItemValues, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* item = static_cast<hostapi::ElementItem*>(r.p2);
        if (!guid || !item)
            return err::BadParameter;
        guidArg(r, guid);
        if (auto items = db().items().find(*guid); items != db().items().end() && db().contains(*guid))
            for (const hostapi::ElementItem& held : items->second)
                if (held.item == item->item) {
                    *item = held;
                    return err::NoError;
                }
        return err::General;
    });
    d.add(E, code::SetElementItem, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* item = static_cast<const hostapi::ElementItem*>(r.p2);
        if (!guid || !item)
            return err::BadParameter;
        guidArg(r, guid);
        if (!db().contains(*guid))
            return err::General;
        std::vector<hostapi::ElementItem>& items = db().items()[*guid];
        for (hostapi::ElementItem& held : items)
            if (held.item == item->item) {
                held = *item;
                return err::NoError;
            }
        items.push_back(*item);
        return err::NoError;
    });
    d.add(E, code::RemoveElementItems, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        if (!guid)
            return err::BadParameter;
        guidArg(r, guid);
        if (!db().contains(*guid))
            return err::General;
        db().items().erase(*guid);
        return err::NoError;
    });
    d.add(E, code::WallRelationQuery, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* type = static_cast<const std::int16_t*>(r.p2);
        auto* out = static_cast<hostapi::WallRelations*>(r.p3);
        if (!guid || !type || !out)
            return err::BadParameter;
        guidArg(r, guid);
        return elementRoles().wallRelations(db(), *guid, *type, *out);
    });
    d.add(E, code::DisposeWallRelations, [db](Request& r) -> Result {
        auto* record = static_cast<hostapi::WallRelations*>(r.p1);
        if (!record)
            return err::BadParameter;
        ElementRoles::disposeWallRelations(db(), *record);
        return err::NoError;
    });
    d.add(E, code::ElementGroup, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* group = static_cast<hostapi::Guid*>(r.p2);
        if (!guid || !group)
            return err::BadParameter;
        guidArg(r, guid);
        hostapi::ElementHeader header;
        header.guid = *guid;
        const Result result = db().getElementHeader(header);
        *group = result == err::NoError ? header.groupGuid : hostapi::Guid{};
        return result;
    });
    d.add(E, code::SelectionKind, [db](Request& r) -> Result {
        auto* kind = static_cast<std::int32_t*>(r.p1);
        if (!kind)
            return err::BadParameter;
        *kind = elementRoles().selectionKind(db());
        return err::NoError;
    });
    d.add(E, code::TrimmedElements, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        guidArg(r, guid);
        return elementRoles().trimmedElements(db(), *guid, *out);
    });
    d.add(E, code::TrimType, [db](Request& r) -> Result {
        auto* trimmed = static_cast<const hostapi::Guid*>(r.p1);
        auto* trimming = static_cast<const hostapi::Guid*>(r.p2);
        auto* type = static_cast<std::uint32_t*>(r.p3);
        if (!trimmed || !trimming || !type)
            return err::BadParameter;
        return elementRoles().trimType(db(), *trimmed, *trimming, *type);
    });
    d.add(E, code::Trim, [db, guidArg](Request& r) -> Result {
        auto* elements = static_cast<const std::vector<hostapi::Guid>*>(r.p1);
        auto* with = static_cast<const hostapi::Guid*>(r.p2);
        auto* type = static_cast<const std::uint32_t*>(r.p3);
        if (!elements || !with || !type)
            return err::BadParameter;
        guidArg(r, with);
        return elementRoles().trim(db(), *elements, *with, *type);
    });
    d.add(E, code::SolidOperators, [db, guidArg](Request& r) -> Result {
        auto* target = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p2);
        if (!target || !out)
            return err::BadParameter;
        guidArg(r, target);
        return elementRoles().operatorsOf(db(), *target, *out);
    });
    d.add(E, code::RemoveSolidOperations, [db, guidArg](Request& r) -> Result {
        auto* target = static_cast<const hostapi::Guid*>(r.p1);
        if (!target)
            return err::BadParameter;
        guidArg(r, target);
        return elementRoles().removeOperations(db(), *target);
    });
    d.add(E, code::SolidOperationOf, [](Request& r) -> Result {
        auto* operation = static_cast<hostapi::SolidOperation*>(r.p1);
        return operation ? elementRoles().operationOf(*operation) : err::BadParameter;
    });
    d.add(E, code::CreateSolidOperation, [db, guidArg](Request& r) -> Result {
        auto* operation = static_cast<const hostapi::SolidOperation*>(r.p1);
        if (!operation)
            return err::BadParameter;
        guidArg(r, &operation->target);
        guidArg(r, &operation->operatorElement);
        return elementRoles().createOperation(db(), *operation);
    });
}

} // namespace standin
