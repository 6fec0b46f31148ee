#include "standin/ElementRoles.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "hostapi/Guid.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Result;
namespace err = hostapi::err;

bool set(const hostapi::Guid& g) {
    return !g.isNull();
}
bool set(const hostapi::Coord& c) {
    return c.x != 0 || c.y != 0;
}

// A kind record is marked when any of its members is set in the mask.
bool marked(const hostapi::SectionElemRecord& r) {
    return set(r.parentGuid) || r.parentType;
}
bool marked(const hostapi::ObjectRecord& r) {
    const hostapi::StoreyVisibilityRecord& v = r.visibility;
    const bool anyFlag = std::any_of(std::begin(r.flags), std::end(r.flags), [](std::uint8_t f) { return f != 0; }) ||
                         r.extraFlags[0] || r.extraFlags[1];
    return r.libraryPartIndex || set(r.position) || r.level != 0 || r.angle != 0 || r.a != 0 || r.b != 0 ||
           set(r.offset) || r.pen || r.lineType || r.material || r.sectionFill || r.sectionFillPen ||
           r.sectionBackgroundPen || r.seventhPen || r.recordValue || r.colour[0] != 0 || r.colour[1] != 0 ||
           r.colour[2] != 0 || !v.showOnHome || v.showAllAbove || v.showAllBelow || v.showRelAbove || v.showRelBelow ||
           r.storeyLink.relativeStorey || r.storeyLink.flag || set(r.related) || anyFlag || r.height != 0;
}
bool marked(const hostapi::OpeningRecord& r) {
    const auto any = [](const auto& values) {
        return std::any_of(std::begin(values), std::end(values), [](auto v) { return v != decltype(v){}; });
    };
    return r.libraryPartIndex || r.width != 0 || r.height != 0 || r.sill != 0 || r.revealDepth != 0 || r.reflected ||
           r.oSide || r.objLoc != 0 || set(r.owner) || r.pen || r.lineType || r.material || r.cutFill || r.cutFillPen ||
           r.cutFillBackgroundPen || r.pen10 || r.refSide || r.fourthFlag || r.surfaceChoice || r.surfaceAttribute ||
           any(r.sideFlags) || any(r.lengths) || any(r.kinds) || r.anchor.x != 0 || r.anchor.y != 0 || r.anchor.z != 0;
}
bool marked(const hostapi::WallRecord& r) {
    return !(r == hostapi::WallRecord{});
}
bool marked(const hostapi::ColumnRecord& r) {
    return !(r == hostapi::ColumnRecord{});
}
bool marked(const hostapi::BeamRecord& r) {
    return !(r == hostapi::BeamRecord{});
}
bool marked(const hostapi::RoofRecord& r) {
    return r.thickness != 0 || r.pitch != 0 || set(r.pivotBegin) || set(r.pivotEnd) || r.side || !r.planeIds.empty() ||
           r.pen || r.material;
}
bool marked(const hostapi::SlabRecord& r) {
    return r.thickness != 0 || r.level != 0 || r.topDistance != 0 || r.pen || r.sectionPen || r.fill || r.topMaterial ||
           r.bottomMaterial || r.sideMaterial;
}
bool marked(const hostapi::ZoneRecord& r) {
    const hostapi::PolygonCountsRecord& c = r.polygon;
    return r.pen || r.category || r.flagA || r.flagC || r.name[0] || r.number[0] || r.level != 0 || r.height != 0 ||
           r.valueA != 0 || r.flagB || r.material || r.valueB != 0 || r.pen6 || r.pen8 || r.pen2 ||
           r.libraryPartIndex || r.topStoreyOffset || c.coordinates || c.contours || c.arcs || set(r.secondPoint) ||
           set(r.stampPosition);
}
bool marked(const hostapi::LabelRecord& r) {
    // Members whose host default is not zero count as marked when they differ from it.
    const hostapi::LabelRecord d;
    const bool style = r.textPen != d.textPen || r.textFace != d.textFace || r.textFont != d.textFont ||
                       r.textValue1 != d.textValue1 || r.textValue2 != d.textValue2 || r.textSize != d.textSize ||
                       r.symbolFont != d.symbolFont || r.symbolFace != d.symbolFace ||
                       r.symbolTextSize != d.symbolTextSize || r.symbolValue1 != d.symbolValue1;
    return r.labelKind != d.labelKind || set(r.begin) || set(r.middle) || set(r.end) || set(r.pointD) || r.angle != 0 ||
           r.textAngle != 0 || r.useSymbolColour || set(r.owner) || !r.text.empty() || r.libraryPartIndex ||
           r.arrow.arrowType || r.arrow.arrowPen || r.arrow.arrowSize != 0 || style || r.symbolFlag || r.fixedSize ||
           r.textValueA != 0 || r.textValueB != 0 || r.symbolA != d.symbolA || r.symbolB != d.symbolB || r.pen8 ||
           r.pen != d.pen || r.lineType != d.lineType;
}
bool marked(const hostapi::CutPlaneRecord& r) {
    const hostapi::CutPlaneRecord d;
    return r.pen != d.pen || r.base != d.base || r.top != d.top || set(r.linkedMarker) || r.pointCount ||
           set(r.databaseGuid);
}
bool marked(const hostapi::HotlinkRecord& r) {
    return set(r.node) || r.offset.x != 0 || r.offset.y != 0 || r.offset.z != 0 || r.angle != 0;
}
bool marked(const hostapi::DimensionRecord& r) {
    return r.dimensionKind || !r.points.empty() || !r.text.empty() || r.marker.arrowType || r.marker.arrowPen ||
           r.marker.arrowSize != 0;
}
bool marked(const hostapi::PlacedDrawingRecord& r) {
    return r.source.kind || set(r.source.databaseGuid) || r.scale != 0 || !r.boundary.empty();
}

// The members of from that the mask marks, into to. The element's identity (type, Guid, home), its
// stamp, owner and memo flag are the host's and never change this way.
void applyMask(const hostapi::ElementRecord& from, hostapi::ElementRecord& to, const hostapi::ElementMask& mask) {
    const bool all = mask.allMembers;
    const hostapi::ElementRecord& m = mask.members;
    const hostapi::ElementHeader& f = from.header;
    hostapi::ElementHeader& t = to.header;
    if (all || m.header.variationID)
        t.variationID = f.variationID;
    if (all || set(m.header.groupGuid))
        t.groupGuid = f.groupGuid;
    if (all || set(m.header.hotlinkGuid))
        t.hotlinkGuid = f.hotlinkGuid;
    if (all || m.header.floorIndex)
        t.floorIndex = f.floorIndex;
    if (all || m.header.layer)
        t.layer = f.layer;
    if (all || m.header.renovationStatus)
        t.renovationStatus = f.renovationStatus;
    if (all || m.header.drawIndex)
        t.drawIndex = f.drawIndex;
    if (all || m.header.locked)
        t.locked = f.locked;
    if (all || m.header.flags)
        t.flags = f.flags;
    if (all || set(m.header.renovationGuid))
        t.renovationGuid = f.renovationGuid;
    if (all || !m.idText.empty())
        to.idText = from.idText;
    auto part = [all](const auto& mp, const auto& fp, auto& tp) {
        if (all || marked(mp))
            tp = fp;
    };
    part(m.sectionElem, from.sectionElem, to.sectionElem);
    part(m.object, from.object, to.object);
    part(m.opening, from.opening, to.opening);
    part(m.wall, from.wall, to.wall);
    part(m.column, from.column, to.column);
    part(m.beam, from.beam, to.beam);
    part(m.roof, from.roof, to.roof);
    part(m.slab, from.slab, to.slab);
    part(m.zone, from.zone, to.zone);
    part(m.label, from.label, to.label);
    part(m.dimension, from.dimension, to.dimension);
    part(m.drawing, from.drawing, to.drawing);
    part(m.cutPlane, from.cutPlane, to.cutPlane);
    part(m.hotlink, from.hotlink, to.hotlink);
}

} // namespace

ElementRoles& elementRoles() {
    static ElementRoles roles;
    return roles;
}

void ElementRoles::reset() {
    defaults_.clear();
    relations_.clear();
    trims_.clear();
    solids_.clear();
    wallRelations_.clear();
    marquee_ = 0;
}

// ---- Parameter changes ----

Result ElementRoles::changeParameters(ElementDatabase& db, hostapi::ElementParameterChange& change) {
    if (!change.header || !change.record || !change.mask)
        return err::BadParameter;
    hostapi::ElementRecord stored;
    stored.header.guid = change.header->guid;
    if (db.getElement(stored) != err::NoError)
        return err::General;
    applyMask(*change.record, stored, *change.mask);
    const Result result = db.changeElement(stored, change.memo, change.memo ? change.memoMask : 0);
    if (result == err::NoError)
        db.getElementHeader(*change.header);
    return result;
}

// ---- Tool defaults ----

ElementRoles::Default& ElementRoles::defaultOf(const hostapi::ElementHeader& header) {
    auto [it, added] = defaults_.try_emplace(DefaultKey{header.typeID, header.variationID});
    if (added) {
        it->second.record.header.typeID = header.typeID;
        it->second.record.header.variationID = header.variationID;
    }
    return it->second;
}

Result ElementRoles::getDefaults(hostapi::ElementRecord& record, hostapi::ElementMemo* memo, Memory* memory) {
    if (record.header.typeID <= 0)
        return err::BadParameter;
    const Default& d = defaultOf(record.header);
    record = d.record;
    if (memo && memory) {
        writeMemoRecord(*memory, d.memo, hostapi::memomask::All, *memo);
        if (!d.parameters.empty() && !memo->params)
            memo->params = LibraryParts::makeParameterHandle(*memory, d.parameters);
    }
    return err::NoError;
}

Result ElementRoles::changeDefaults(const hostapi::ElementRecord& record, const hostapi::ElementMemo* memo,
                                    const hostapi::ElementMask* mask, Memory* memory) {
    if (record.header.typeID <= 0 || (!memo && !mask))
        return err::BadParameter;
    Default& d = defaultOf(record.header);
    if (mask)
        applyMask(record, d.record, *mask);
    if (memo && memory) {
        readMemoRecord(*memory, *memo, hostapi::memomask::All, d.memo);
        d.parameters =
            memo->params ? LibraryParts::readParameterHandle(*memory, memo->params) : std::vector<PartParameter>{};
    }
    d.record.header.hasMemo = !d.memo.empty() || !d.parameters.empty();
    return err::NoError;
}

Result ElementRoles::getDefaultUserData(const hostapi::ElementHeader& header, hostapi::UserData& data) const {
    auto it = defaults_.find(DefaultKey{header.typeID, header.variationID});
    if (it == defaults_.end() || !it->second.userData)
        return err::NoData;
    data = *it->second.userData;
    return err::NoError;
}

Result ElementRoles::setDefaultUserData(const hostapi::ElementHeader& header, const hostapi::UserData& data) {
    if (header.typeID <= 0)
        return err::BadParameter;
    Default& d = defaultOf(header);
    if (data.data.empty())
        d.userData.reset();
    else
        d.userData = data;
    return err::NoError;
}

// ---- Relations ----

Result ElementRoles::relate(const ElementDatabase& db, const hostapi::ElementRelation& relation) {
    if (!db.contains(relation.from) || !db.contains(relation.to) || relation.from == relation.to)
        return err::General;
    for (hostapi::ElementRelation& r : relations_)
        if (r.from == relation.from && r.to == relation.to) {
            r.flags = relation.flags & 0xFFFF;
            return err::NoError;
        }
    relations_.push_back({relation.from, relation.to, relation.flags & 0xFFFF});
    return err::NoError;
}

Result ElementRoles::relationFlags(hostapi::ElementRelation& relation) const {
    for (const hostapi::ElementRelation& r : relations_)
        if (r.from == relation.from && r.to == relation.to) {
            relation.flags = r.flags;
            return err::NoError;
        }
    return err::General;
}

Result ElementRoles::unrelate(const hostapi::ElementRelation& relation) {
    auto it = std::find_if(relations_.begin(), relations_.end(), [&](const hostapi::ElementRelation& r) {
        return r.from == relation.from && r.to == relation.to;
    });
    if (it == relations_.end())
        return err::General;
    relations_.erase(it);
    return err::NoError;
}

Result ElementRoles::related(const ElementDatabase& db, const hostapi::Guid& guid,
                             std::vector<hostapi::Guid>& out) const {
    out.clear();
    if (!db.contains(guid))
        return err::General;
    for (const hostapi::ElementRelation& r : relations_)
        if (r.from == guid && db.contains(r.to))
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
    const WallRelationFixture none;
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
        return elementRoles().getDefaults(*record, static_cast<hostapi::ElementMemo*>(r.p2), &host.memory());
    });
    d.add(E, code::ChangeDefaults, [&host](Request& r) -> Result {
        auto* record = static_cast<const hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        r.args = std::to_string(record->header.typeID) + " " + std::to_string(record->header.variationID);
        return elementRoles().changeDefaults(*record, static_cast<const hostapi::ElementMemo*>(r.p2),
                                             static_cast<const hostapi::ElementMask*>(r.p3), &host.memory());
    });
    d.add(E, code::GetDefaultUserData, [](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto* data = static_cast<hostapi::UserData*>(r.p2);
        if (!header || !data)
            return err::BadParameter;
        return elementRoles().getDefaultUserData(*header, *data);
    });
    d.add(E, code::SetDefaultUserData, [](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto* data = static_cast<const hostapi::UserData*>(r.p2);
        if (!header || !data)
            return err::BadParameter;
        r.args = std::to_string(header->typeID) + " " + std::to_string(header->variationID);
        return elementRoles().setDefaultUserData(*header, *data);
    });
    d.add(E, code::Relate, [db, guidArg](Request& r) -> Result {
        auto* relation = static_cast<const hostapi::ElementRelation*>(r.p1);
        if (!relation)
            return err::BadParameter;
        guidArg(r, &relation->from);
        guidArg(r, &relation->to);
        return elementRoles().relate(db(), *relation);
    });
    d.add(E, code::RelationFlags, [](Request& r) -> Result {
        auto* relation = static_cast<hostapi::ElementRelation*>(r.p1);
        return relation ? elementRoles().relationFlags(*relation) : err::BadParameter;
    });
    d.add(E, code::Unrelate, [](Request& r) -> Result {
        auto* relation = static_cast<const hostapi::ElementRelation*>(r.p1);
        return relation ? elementRoles().unrelate(*relation) : err::BadParameter;
    });
    d.add(E, code::RelatedElements, [db, guidArg](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        guidArg(r, guid);
        return elementRoles().related(db(), *guid, *out);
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
