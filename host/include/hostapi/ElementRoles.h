#pragma once
// The element services the host serves by role, without a function code of its own: changing the
// parameters of an element under a mask record, tool defaults per (type, variation) with their memo
// and user data, element relations, the element-group query, the selection's kind, trims and solid
// operations. They answer through the request dispatcher in the element family (Family::Element).
#include <cstdint>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/Elements.h"

namespace hostapi {

// A mask record: the element record's shape; each member changes on its own when its mask member is
// marked, that is, differs from the member of a default-constructed record (not zero, not empty, or not
// its non-zero default). allMembers stands for the record whose every byte is 0xFF: every member changes.
struct ElementMask {
    bool allMembers = false;
    ElementRecord members;

    static ElementMask all() {
        ElementMask mask;
        mask.allMembers = true;
        return mask;
    }
};

// 'ECHP': one element changed to the record (and memo) under the mask. The header names the element
// on the way in and holds its header after the change on the way out.
struct ElementParameterChange {
    ElementHeader* header = nullptr;
    const ElementRecord* record = nullptr;
    const ElementMemo* memo = nullptr; // may be null
    std::uint64_t memoMask = 0;
    const ElementMask* mask = nullptr;
};

// A relation from one element to another with its 16-bit flags.
struct ElementRelation {
    Guid from;
    Guid to;
    std::uint32_t flags = 0;
};

// One of an element's items: a Guid with two 32-bit values, kept per element in the order written.
struct ElementItem {
    Guid item;
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// A link of one element to another that an add-on asks the host for, with the link's four-character kind.
struct ElementLinkRequest {
    Guid from;
    Guid to;
    std::uint32_t code = 0;
    bool flag = false;
};

// A solid operation: the target element cut or united by the operator element.
struct SolidOperation {
    Guid target;
    Guid operatorElement;
    std::int32_t operation = 0; // the host's operation code (subtraction, intersection, ...)
    std::int32_t flags = 0;
};

// One part the host generates when it decomposes an element (a plane of a poly-roof), handed to the
// decomposer with its identifier, record and memo (both the host's: valid during the call only).
struct ElementPartId {
    std::int32_t main = 0;
    std::int32_t sub = 0;
    bool operator==(const ElementPartId&) const = default;
};
class ElementDecomposer {
public:
    virtual ~ElementDecomposer() = default;
    virtual Result generatePart(const ElementPartId& id, const ElementRecord& record, const ElementMemo& memo) = 0;
};

// One connection of a wall to another wall: the other wall and whether the connection is at the
// other wall's begin.
struct WallConnection {
    Guid wall;
    bool atBegin = false;
};

// The five connection lists of a wall relation record, in the record's order.
namespace wallconn {
constexpr int AtBegin = 0;       // walls connected at this wall's begin
constexpr int AtEnd = 1;         // at its end
constexpr int ReferenceSide = 2; // to its reference side
constexpr int OppositeSide = 3;  // to its opposite side
constexpr int Other = 4;         // other connections
constexpr int Lists = 5;
} // namespace wallconn

// 'EWRL': a wall's relation record. The wall's plan polygon in three handles laid out as the memo
// polygon's (coordinates, contour ends, arcs) with its counts, and five handles of WallConnection
// entries with their counts. The receiver gives it back to 'EWRD', which frees every handle and zeroes
// the record.
struct WallRelations {
    char** coords = nullptr;
    char** contourEnds = nullptr;
    char** arcs = nullptr;
    PolygonCountsRecord polygon;
    char** connections[wallconn::Lists] = {};
    std::int32_t connectionCounts[wallconn::Lists] = {};
};

// The selection's kind: 0 none, 1 elements, 2 to 4 a marquee (2 plain, 3 rotated, 4 a 3D box).
namespace selkind {
constexpr std::int32_t None = 0;
constexpr std::int32_t Elements = 1;
constexpr std::int32_t FirstMarquee = 2;
constexpr std::int32_t LastMarquee = 4;
} // namespace selkind

// The trim type of a pair that is not trimmed.
constexpr std::uint32_t NoTrim = 0x54524E4F; // 'TRNO'

namespace code {
// Element family.
constexpr std::uint32_t ChangeParameters = fourCC("ECHP"); // p1 ElementParameterChange*
constexpr std::uint32_t GetDefaults =
    fourCC("EGDF"); // p1 ElementRecord* (in: type, variation), p2 ElementMemo* or null
constexpr std::uint32_t ChangeDefaults =
    fourCC("ECDF"); // p1 const ElementRecord*, p2 const ElementMemo*, p3 const ElementMask*
constexpr std::uint32_t GetDefaultUserData =
    fourCC("EGDU"); // p1 const ElementHeader* (type, variation), p2 UserData* (out)
constexpr std::uint32_t SetDefaultUserData =
    fourCC("ECDU");                                     // p1 const ElementHeader*, p2 const UserData* (empty: removes)
constexpr std::uint32_t Relate = fourCC("ELNK");        // p1 const ElementRelation*
constexpr std::uint32_t RelationFlags = fourCC("EGLF"); // p1 ElementRelation* (in: from, to; out: flags)
constexpr std::uint32_t Unrelate = fourCC("EULK");      // p1 const ElementRelation* (from, to)
constexpr std::uint32_t RelatedElements = fourCC("EGLK"); // p1 const Guid*, p2 std::vector<Guid>* (out, host order)
// The element's items: 'EGIL' lists their Guids (p1 const Guid*, p2 std::vector<Guid>* out, in order);
// 'EGIV' reads one's values (p1 const Guid* element, p2 ElementItem* in: item, out: values); 'ESIV'
// writes one (p1 const Guid*, p2 const ElementItem*: replaced in place or appended); 'ERIT' removes them
// all (p1 const Guid*).
constexpr std::uint32_t ElementItems = fourCC("EGIL");
constexpr std::uint32_t ElementItemValues = fourCC("EGIV");
constexpr std::uint32_t SetElementItem = fourCC("ESIV");
constexpr std::uint32_t RemoveElementItems = fourCC("ERIT");
constexpr std::uint32_t RequestLink = fourCC("ELRQ");     // p1 const ElementLinkRequest*
constexpr std::uint32_t ElementGroup = fourCC("EGRP");    // p1 const Guid*, p2 Guid* (out)
constexpr std::uint32_t SelectionKind = fourCC("ESLK");   // p1 std::int32_t* (out, selkind)
constexpr std::uint32_t TrimmedElements = fourCC("ETRL"); // p1 const Guid*, p2 std::vector<Guid>* (out)
constexpr std::uint32_t TrimType =
    fourCC("ETRT"); // p1 const Guid* trimmed, p2 const Guid* trimming, p3 std::uint32_t* (in and out)
constexpr std::uint32_t Trim =
    fourCC("ETRM"); // p1 const std::vector<Guid>*, p2 const Guid* with, p3 const std::uint32_t* type
constexpr std::uint32_t SolidOperators = fourCC("ESOL");        // p1 const Guid* target, p2 std::vector<Guid>* (out)
constexpr std::uint32_t RemoveSolidOperations = fourCC("ESRA"); // p1 const Guid* target
constexpr std::uint32_t SolidOperationOf =
    fourCC("ESOF"); // p1 SolidOperation* (in: target, operator; out: operation, flags)
constexpr std::uint32_t CreateSolidOperation = fourCC("ESOC"); // p1 const SolidOperation*
// The elements of a type connected to an element (the skylights of a roof): p1 const Guid*, p2 const
// std::int16_t* type, p3 std::vector<Guid>* (out, appended).
constexpr std::uint32_t ConnectedElements = fourCC("EGCE");
// Decomposes an element into generated parts: p1 const Guid*, p2 ElementDecomposer* (one call per part).
constexpr std::uint32_t Decompose = fourCC("EDEC");
// p1 const Guid*, p2 const std::int16_t* element type (1), p3 WallRelations* (out, zeroed on a failure)
constexpr std::uint32_t WallRelationQuery = fourCC("EWRL");
constexpr std::uint32_t DisposeWallRelations = fourCC("EWRD"); // p1 WallRelations*
} // namespace code

} // namespace hostapi
