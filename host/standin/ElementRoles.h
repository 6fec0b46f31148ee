#pragma once
// The stand-in's element services served by role (hostapi/ElementRoles.h): parameter changes under a
// mask record, the element family's tool-default requests on the project's table, relations, the selection's kind,
// trims and solid operations. They keep their own tables beside the element database and reach its elements through its
// public services; installElementRoleRequests enters them into the dispatcher's element family.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hostapi/ElementRoles.h"
#include "standin/ElementDatabase.h"
#include "standin/LibraryParts.h"
#include "standin/Modeller.h"
#include "standin/RecordMembers.h"

namespace standin {

class Host;
class Memory;
struct ProjectModel;

// What the relation query answers for a wall: its connection lists, the counts reported for them (the
// list sizes unless given; a count beyond its list is inconsistent data a test may give) and the plan
// polygon (the wall's memo polygon with the wall record's counts unless given).
struct WallRelationFixture {
    struct Polygon {
        std::vector<hostapi::Coord> coords;
        std::vector<std::int32_t> contourEnds;
        std::vector<hostapi::PolygonArc> arcs;
        hostapi::PolygonCountsRecord counts;
    };
    std::vector<hostapi::WallConnection> lists[hostapi::wallconn::Lists];
    std::optional<std::int32_t> counts[hostapi::wallconn::Lists];
    std::optional<Polygon> polygon;
};

class ElementRoles {
public:
    // ---- Parameter changes ----
    // Changes the element to the record's members the mask marks (each member on its own, see
    // elementMaskMembers below) and to the memo; the change notifies as any change.
    hostapi::Result changeParameters(ElementDatabase& db, hostapi::ElementParameterChange& change);

    // ---- Tool defaults (the project's one table, ProjectModel::toolDefaults) ----
    // The default of the record's (type, variation) or the type's variation 0: a zero record of that
    // type when neither is set.
    static hostapi::Result getDefaults(ProjectModel& project, hostapi::ElementRecord& record,
                                       hostapi::ElementMemo* memo, Memory* memory);
    // Refused (bad parameters) with neither a memo nor a mask; the mask's members go into the default.
    static hostapi::Result changeDefaults(ProjectModel& project, const hostapi::ElementRecord& record,
                                          const hostapi::ElementMemo* memo, const hostapi::ElementMask* mask,
                                          Memory* memory);
    static hostapi::Result getDefaultUserData(ProjectModel& project, const hostapi::ElementHeader& header,
                                              hostapi::UserData& data);
    static hostapi::Result setDefaultUserData(ProjectModel& project, const hostapi::ElementHeader& header,
                                              const hostapi::UserData& data);

    // ---- Relations (kept with the database's elements, ElementStore::relations) ----
    static hostapi::Result relate(ElementDatabase& db, const hostapi::ElementRelation& relation);
    // Records the link request; General unless both elements exist and differ. No notification.
    static hostapi::Result requestLink(ElementDatabase& db, const hostapi::ElementLinkRequest& request);
    static hostapi::Result relationFlags(const ElementDatabase& db, hostapi::ElementRelation& relation);
    static hostapi::Result unrelate(ElementDatabase& db, const hostapi::ElementRelation& relation);
    // The elements the element relates to, in the order the relations were made.
    static hostapi::Result related(const ElementDatabase& db, const hostapi::Guid& guid,
                                   std::vector<hostapi::Guid>& out);

    // ---- Wall relations ('EWRL', 'EWRD') ----
    void setWallRelations(const hostapi::Guid& wall, WallRelationFixture fixture) {
        wallRelations_[wall] = std::move(fixture);
    }
    // The modeller's connections and plan polygon of a wall without a fixture (null: none).
    void setWallModeller(std::function<WallPlan(const hostapi::Guid&)> modeller) {
        wallModeller_ = std::move(modeller);
    }
    // The wall's record in new handles of the database's memory (refused for an element that is not a
    // wall, or a type other than 1).
    hostapi::Result wallRelations(ElementDatabase& db, const hostapi::Guid& wall, std::int16_t type,
                                  hostapi::WallRelations& out) const;
    static void disposeWallRelations(ElementDatabase& db, hostapi::WallRelations& record);

    // ---- Selection kind (test control: a marquee drawn by the user) ----
    void setMarquee(std::int32_t kind) { marquee_ = kind; }
    std::int32_t selectionKind(ElementDatabase& db) const;

    // ---- Trims: (trimmed element, trimming element, trim type) ----
    hostapi::Result trimmedElements(const ElementDatabase& db, const hostapi::Guid& guid,
                                    std::vector<hostapi::Guid>& out) const;
    hostapi::Result trimType(const ElementDatabase& db, const hostapi::Guid& trimmed, const hostapi::Guid& trimming,
                             std::uint32_t& type) const;
    hostapi::Result trim(const ElementDatabase& db, const std::vector<hostapi::Guid>& elements,
                         const hostapi::Guid& with, std::uint32_t type);

    // ---- Solid operations ----
    hostapi::Result operatorsOf(const ElementDatabase& db, const hostapi::Guid& target,
                                std::vector<hostapi::Guid>& out) const;
    hostapi::Result removeOperations(const ElementDatabase& db, const hostapi::Guid& target);
    hostapi::Result operationOf(hostapi::SolidOperation& operation) const;
    hostapi::Result createOperation(const ElementDatabase& db, const hostapi::SolidOperation& operation);

    // Test view of the tables.
    const std::vector<hostapi::SolidOperation>& solidOperations() const { return solids_; }

    void reset();

private:
    struct Trim {
        hostapi::Guid trimmed;
        hostapi::Guid trimming;
        std::uint32_t type = 0;
    };
    std::vector<Trim> trims_;
    std::vector<hostapi::SolidOperation> solids_;
    std::map<hostapi::Guid, WallRelationFixture> wallRelations_;
    std::function<WallPlan(const hostapi::Guid&)> wallModeller_;
    std::int32_t marquee_ = 0;
};

// ---- Mask records ----
// The members a mask record marks on their own, visited in records of one type in parallel: f(member...)
// for each. Described records (RecordMembers.h) go member by member and arrays element by element, but
// for texts (arrays of UTF-8 or UTF-16 units), which are one member like vectors, strings, Guids,
// coordinates and boxes.
template <class T> constexpr bool isTextArray() {
    using E = std::remove_extent_t<T>;
    return std::rank_v<T> == 1 && (std::is_same_v<E, char> || std::is_same_v<E, std::uint16_t>);
}
template <class F, class T, class... R> void maskMembers(F& f, T& first, R&... rest) {
    using V = std::remove_const_t<T>;
    if constexpr (Described<V>) {
        members([&](std::string_view, auto&... m) { maskMembers(f, m...); }, first, rest...);
    } else if constexpr (std::is_array_v<V> && !isTextArray<V>()) {
        for (std::size_t i = 0; i < std::extent_v<V>; ++i)
            maskMembers(f, first[i], rest[i]...);
    } else {
        f(first, rest...);
    }
}
// A member set to a value (a text array unit by unit).
template <class T> void takeMember(T& target, const T& value) {
    if constexpr (std::is_array_v<T>)
        std::copy(std::begin(value), std::end(value), std::begin(target));
    else
        target = value;
}
// The header members that are the host's and never change by mask: the element's identity (type, Guid,
// home), its stamp, team-work owner and lock by another user, and its memo flag.
constexpr std::string_view HostsHeaderMembers[] = {"type",          "guid",    "stamp", "owner",
                                                   "lockedByOther", "hasMemo", "home"};
// maskMembers over element records: the header's members but the host's, the ID text and every kind record.
template <class F, class... E>
requires RecordsOf<hostapi::ElementRecord, E...>
void elementMaskMembers(F&& f, E&... e) {
    members(
        [&](std::string_view name, auto&... m) {
            if (std::find(std::begin(HostsHeaderMembers), std::end(HostsHeaderMembers), name) ==
                std::end(HostsHeaderMembers))
                maskMembers(f, m...);
        },
        e.header...);
    maskMembers(f, e.idText...);
    kindRecords([&](std::string_view, auto&... record) { maskMembers(f, record...); }, e...);
}

// The process-wide tables (cleared by resetElementAreas).
ElementRoles& elementRoles();
void installElementRoleRequests(Host& host);

} // namespace standin
