#pragma once
// The host's element database as the add-ons meet it: element records (a header and the record of
// the element's kind), memo parts loaded by mask, user data per element, the databases (views) the
// elements live in with the current one, the selection, and element notifications.
//
// Notification series: an add-on installs one element observer callback, and new-element
// notifications per type (and variation; type 0 for all types). A series opens with code -1 and
// closes with -2; inside come 1 new, 2 copied, 3 changed, 4 edited (the edit record tells how), 5
// deleted, 12 undone changes and 15 reserved-elements changes. While an item is delivered the host
// can give the element's previous state (its parent element) and, for code 4, the edit record.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

// The host's 128-bit Guid (text form and generation: hostapi/Guid.h). Ordered by (high, low) as
// unsigned numbers; null when both are 0.
struct Guid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    bool isNull() const { return high == 0 && low == 0; }
    bool operator==(const Guid&) const = default;
    bool operator<(const Guid& other) const { return high != other.high ? high < other.high : low < other.low; }
};

// Element types of the host.
namespace elemtype {
constexpr std::int16_t None = 0;
constexpr std::int16_t Wall = 1;
constexpr std::int16_t Column = 2;
constexpr std::int16_t Beam = 3;
constexpr std::int16_t Window = 4;
constexpr std::int16_t Door = 5;
constexpr std::int16_t Object = 6;
constexpr std::int16_t Lamp = 7;
constexpr std::int16_t Slab = 8;
constexpr std::int16_t Roof = 9;
constexpr std::int16_t Mesh = 10;
constexpr std::int16_t Dimension = 11;
constexpr std::int16_t RadialDimension = 12;
constexpr std::int16_t LevelDimension = 13;
constexpr std::int16_t AngleDimension = 14;
constexpr std::int16_t Text = 15;
constexpr std::int16_t Label = 16;
constexpr std::int16_t Zone = 17;
constexpr std::int16_t Hatch = 18;
constexpr std::int16_t Line = 19;
constexpr std::int16_t PolyLine = 20;
constexpr std::int16_t Arc = 21;
constexpr std::int16_t Circle = 22;
constexpr std::int16_t Spline = 23;
constexpr std::int16_t Hotspot = 24;
constexpr std::int16_t CutPlane = 25;
constexpr std::int16_t Camera = 26;
constexpr std::int16_t CamSet = 27;
constexpr std::int16_t Group = 28;
constexpr std::int16_t SectionElem = 29;
constexpr std::int16_t Drawing = 30;
constexpr std::int16_t Picture = 31;
constexpr std::int16_t Detail = 32;
constexpr std::int16_t Elevation = 33;
constexpr std::int16_t InteriorElevation = 34;
constexpr std::int16_t Worksheet = 35;
constexpr std::int16_t Hotlink = 36;
constexpr std::int16_t CurtainWall = 37;
constexpr std::int16_t CurtainWallSegment = 38;
constexpr std::int16_t CurtainWallFrame = 39;
constexpr std::int16_t CurtainWallPanel = 40;
constexpr std::int16_t CurtainWallJunction = 41;
constexpr std::int16_t CurtainWallAccessory = 42;
constexpr std::int16_t Shell = 43;
constexpr std::int16_t Skylight = 44;
constexpr std::int16_t Morph = 45;
} // namespace elemtype

// Element notification codes.
namespace elemnotify {
constexpr std::int32_t BeginSeries = -1;
constexpr std::int32_t EndSeries = -2;
constexpr std::int32_t New = 1;
constexpr std::int32_t Copied = 2;
constexpr std::int32_t Changed = 3;
constexpr std::int32_t Edited = 4;
constexpr std::int32_t Deleted = 5;
constexpr std::int32_t Undone = 12;
constexpr std::int32_t ReservationChanged = 15;
} // namespace elemnotify

// Memo masks: 0 and All load every part.
namespace memomask {
constexpr std::uint64_t All = 0x7FFFFFBFFFFFFFull;
constexpr std::uint64_t Polygon = 1ull << 0;
constexpr std::uint64_t Gables = 1ull << 1;
constexpr std::uint64_t Parameters = 1ull << 2;
constexpr std::uint64_t EdgeTrims = 1ull << 3;
constexpr std::uint64_t Heights = 1ull << 4;
constexpr std::uint64_t MeshLevels = 1ull << 5;
constexpr std::uint64_t TextContent = 1ull << 6;
constexpr std::uint64_t LineStarts = 1ull << 7;
constexpr std::uint64_t Paragraphs = 1ull << 8;
constexpr std::uint64_t DrawingData = 1ull << 9;
constexpr std::uint64_t Picture = 1ull << 10;
constexpr std::uint64_t DimensionPoints = 1ull << 11;
constexpr std::uint64_t SectionSegments = 1ull << 12;
constexpr std::uint64_t CurtainWallParts = 1ull << 13;
constexpr std::uint64_t OpeningLists = 1ull << 14;
constexpr std::uint64_t PivotPolygon = 1ull << 15;
constexpr std::uint64_t EdgeKinds = 1ull << 16;
constexpr std::uint64_t SideSurfaces = 1ull << 17;
constexpr std::uint64_t Splines = 1ull << 18;
constexpr std::uint64_t Bodies = 1ull << 19;
} // namespace memomask

// A database (view) of the project: kind 1 floor plan, 2 section, 3 detail, 4 3D model, 5 layout,
// 9 master layout, 10 elevation, 11 interior elevation, 12 worksheet, 13 3D document.
// Its three texts are UTF-16, 0-terminated, 256 units each: text 1 the database's name, text 2 its
// reference id, text 3 a free third text; a layout also names its master layout.
struct DatabaseInfo {
    std::int32_t kind = 0;
    Guid databaseGuid; // null for the floor plan and the 3D model
    std::int32_t index = 0;
    std::uint16_t text1[256] = {};
    std::uint16_t text2[256] = {};
    std::uint16_t text3[256] = {};
    Guid masterGuid; // layouts: the master layout; null otherwise
};

// A database named by its kind and Guid, as element records refer to one.
struct DatabaseId {
    std::int32_t kind = 0;
    Guid databaseGuid;
};

// The header every element record starts with.
struct ElementHeader {
    std::int16_t typeID = 0;
    std::uint32_t variationID = 0; // four-character subtype ('HlvK', 'POLE', ...); 0 none
    Guid guid;
    std::uint64_t modificationStamp = 0;
    Guid groupGuid;
    Guid hotlinkGuid;
    std::int16_t floorIndex = 0; // storey
    std::int16_t layer = 0;
    std::int32_t renovationStatus = 0; // 1 existing, 2 new, 3 demolished
    std::int16_t teamworkOwner = 0;    // user id of the owner; 0 free
    bool lockedByOther = false;
    std::int8_t drawIndex = 0; // display order, 1 to 14
    bool hasMemo = false;
    DatabaseId homeDatabase; // the database that holds the element
    bool locked = false;     // 'LOCK' / 'ULCK'
};

// Element-filter bits of the list and element-test services.
namespace filterbits {
// Only elements the renovation filter shows (the filter's Guid, or the host's current one when null).
constexpr std::uint32_t Renovation = 0x400;
} // namespace filterbits

// The storeys an element shows on: its home storey, all above or below, or a number of storeys above
// and below.
struct StoreyVisibilityRecord {
    bool showOnHome = true;
    bool showAllAbove = false;
    bool showAllBelow = false;
    std::int16_t showRelAbove = 0;
    std::int16_t showRelBelow = 0;
};

// An element's tie to a storey relative to its home storey.
struct StoreyLinkRecord {
    std::int16_t relativeStorey = 0;
    bool flag = false;
};

// The arrow (or marker) of dimension lines, labels and splines.
struct ArrowRecord {
    std::int32_t arrowType = 0;
    std::int16_t arrowPen = 0;
    double arrowSize = 0.0;
};

// The records of the kinds the products read. Only the one of the header's type is meaningful.
// Objects and lamps: the attributes (pen, line type, material, section fill and its two pens, a
// seventh pen), six flag bytes (third: part flag, fourth: mirrored, fifth: sizes absolute), a 16-bit
// value, the placement, the sizes (lengths when sizes are absolute, else ratios of the part's default
// A and B), a colour, the storey visibility and storey link, a related element and the part index.
struct ObjectRecord {
    std::int16_t pen = 0;
    std::int16_t lineType = 0;
    std::int16_t material = 0;
    std::int16_t sectionFill = 0;
    std::int16_t sectionFillPen = 0;
    std::int16_t sectionBackgroundPen = 0;
    std::int16_t seventhPen = 0;
    std::uint8_t flags[6] = {}; // flags[2] part flag, flags[3] mirrored, flags[4] sizes absolute
    std::int16_t recordValue = 0;
    double angle = 0.0;
    double level = 0.0; // elevation over the storey
    double a = 0.0;
    double b = 0.0;
    Coord offset; // placement offset
    double colour[3] = {};
    StoreyVisibilityRecord visibility;
    StoreyLinkRecord storeyLink;
    std::uint8_t extraFlags[2] = {};
    Guid related;
    std::int32_t libraryPartIndex = 0;
    Coord position;
    double height = 0.0; // the stand-in's box height
};

struct OpeningRecord {
    std::int32_t libraryPartIndex = 0;
    double width = 0.0;
    double height = 0.0;
    double sill = 0.0;
    double revealDepth = 0.0;
    bool reflected = false; // side
    bool oSide = false;
    double objLoc = 0.0; // place along the owner wall
    Guid owner;          // owner wall
    std::int16_t pen = 0;
};

struct WallRecord {
    Coord begin;
    Coord end;
    double thickness = 0.0;
    double arcAngle = 0.0;
    double height = 0.0;
    double bottomOffset = 0.0;
    std::int32_t referenceLine = 0;
    std::int32_t junctionPriority = 0;
    std::int32_t relationFlags = 0;
    std::int16_t pen = 0;
    std::int16_t fill = 0;
    std::int16_t composite = 0;
    std::int16_t material = 0;
    std::vector<Guid> openings;
};

struct RoofRecord {
    double thickness = 0.0;
    double pitch = 0.0;
    Coord pivotBegin;
    Coord pivotEnd;
    std::int32_t side = 0;
    std::vector<std::int32_t> planeIds;
    std::int16_t pen = 0;
    std::int16_t material = 0;
};

struct SlabRecord {
    double thickness = 0.0;
    double level = 0.0;
    double topDistance = 0.0; // recomputed by the host on store
    std::int16_t pen = 0;
    std::int16_t sectionPen = 0;
    std::int16_t fill = 0;
    std::int16_t topMaterial = 0;
    std::int16_t bottomMaterial = 0;
    std::int16_t sideMaterial = 0;
};

struct LabelRecord {
    std::uint32_t labelKind = 0; // 'TEXT' or 'SYMB'
    Coord begin;
    Coord middle;
    Coord end;
    double angle = 0.0;
    double textAngle = 0.0;
    bool useSymbolColour = false;
    Guid owner;
    std::string text;
    std::int32_t libraryPartIndex = 0;
    ArrowRecord arrow;
};

struct DimensionPoint {
    Coord position;
    Guid element; // the element the point is tied to; null free
    std::int32_t hotspot = 0;
};

struct DimensionRecord {
    std::int32_t dimensionKind = 0; // linear, radial, level, angular
    std::vector<DimensionPoint> points;
    std::string text;
    ArrowRecord marker;
};

struct PlacedDrawingRecord {
    DatabaseId source;
    double scale = 0.0;
    std::vector<Coord> boundary;
};

// A section element (type 29): the image of a model element in a section, elevation, interior
// elevation or 3D document.
struct SectionElemRecord {
    Guid parentGuid;
    std::int16_t parentType = 0;
};

struct ElementRecord {
    ElementHeader header;
    std::string idText; // the element ID ('GEIS', 'GCIS')
    SectionElemRecord sectionElem;
    ObjectRecord object;   // objects, lamps
    OpeningRecord opening; // windows, doors, skylights
    WallRecord wall;
    RoofRecord roof;
    SlabRecord slab;
    LabelRecord label;
    DimensionRecord dimension;
    PlacedDrawingRecord drawing;
};

// One arc of a memo polygon: from vertex begIndex to endIndex, turning through arcAngle.
struct PolygonArc {
    std::int32_t begIndex = 0;
    std::int32_t endIndex = 0;
    double arcAngle = 0.0;
};

struct TextRun {
    std::int32_t from = 0;
    std::int32_t length = 0;
    std::int16_t font = 0;
    double size = 0.0;
    std::int32_t faceBits = 0;
    std::int16_t pen = 0;
};

struct Paragraph {
    std::int32_t from = 0;
    std::int32_t length = 0;
    std::int32_t justification = 0;
    std::vector<TextRun> runs;
};

struct SplineDirection {
    double lenPrev = 0.0;
    double lenNext = 0.0;
    double angle = 0.0;
};

struct MemoBody {
    std::vector<Coord3D> vertices;
    std::vector<std::int32_t> edges;    // vertex index pairs
    std::vector<std::int32_t> polygons; // edge indices, 0 between polygons
};

// One gable of an object or lamp: a cutting plane through an origin, turned by an angle in the plan
// (a x + b y + c z = d).
struct GableRecord {
    double xOrigin = 0.0;
    double yOrigin = 0.0;
    double zOrigin = 0.0;
    double xyAngle = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};
constexpr std::size_t GableDoubles = sizeof(GableRecord) / sizeof(double);

// The memo parts of an element, loaded by mask. Polygon arrays are 1-based: entry 0 is unused; a
// contour ends with the repetition of its first vertex and contourEnds starts with 0. vertexIds
// entry 0 holds the highest id.
struct ElementMemo {
    std::vector<Coord> coords;
    std::vector<std::int32_t> contourEnds;
    std::vector<PolygonArc> arcs;
    std::vector<std::uint32_t> vertexIds;
    std::vector<double> gables; // GableDoubles values per GableRecord
    // The library-part parameters as a parameter handle (hostapi/Parameters.h); whoever holds the memo
    // frees it with its value handles.
    char** params = nullptr;
    std::vector<std::int32_t> edgeTrims;
    std::vector<double> heights;
    std::vector<Coord3D> meshLevels;
    std::string textContent;
    std::vector<std::int32_t> lineStarts;
    std::vector<Paragraph> paragraphs;
    std::vector<std::uint8_t> drawingData;
    std::vector<std::uint8_t> picture;
    std::vector<DimensionPoint> dimensionPoints;
    std::vector<Coord> sectionSegments;
    std::vector<Guid> curtainWallParts;
    std::vector<Guid> openings; // door and window lists
    std::vector<Coord> pivotPolygon;
    std::vector<std::int32_t> edgeKinds;
    std::vector<std::int16_t> sideSurfaces;
    std::vector<SplineDirection> splines;
    std::vector<MemoBody> bodies;

    bool isEmpty() const;
    void clear() { *this = ElementMemo{}; }
};

inline bool ElementMemo::isEmpty() const {
    return coords.empty() && contourEnds.empty() && arcs.empty() && vertexIds.empty() && gables.empty() && !params &&
           edgeTrims.empty() && heights.empty() && meshLevels.empty() && textContent.empty() && lineStarts.empty() &&
           paragraphs.empty() && drawingData.empty() && picture.empty() && dimensionPoints.empty() &&
           sectionSegments.empty() && curtainWallParts.empty() && openings.empty() && pivotPolygon.empty() &&
           edgeKinds.empty() && sideSurfaces.empty() && splines.empty() && bodies.empty();
}

// The add-on data kept with an element: version, platform sign ('WW' 0x5757, 'MM', 'mm'), flags
// (12 or 0) and the bytes. An empty block stored removes the data.
struct UserData {
    std::int16_t dataVersion = 0;
    std::uint16_t platformSign = 0;
    std::uint32_t flags = 0;
    std::vector<std::uint8_t> data;
};

// A colour with opacity, components 0 to 1 (element highlighting, 'HGEL').
struct RGBAColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
    bool operator==(const RGBAColor&) const = default;
};

// Quantities the host computes for an element on request, filling only the members the mask marks.
struct ElementQuantity {
    double volume = 0.0;
    double surface = 0.0;
    double length = 0.0;
    double area = 0.0;
    double height = 0.0;
    double perimeter = 0.0;
};

// One building material of a composite element.
struct CompositeQuantity {
    double volume = 0.0;
    double area = 0.0;
    std::int16_t buildMatIndex = 0;
};

// One byte per byte of the records: 0xFF on a member's first byte requests it.
struct QuantitiesMask {
    unsigned char elements[sizeof(ElementQuantity)] = {};
    unsigned char composites[sizeof(CompositeQuantity)] = {};
};

struct QuantitiesRequest {
    ElementQuantity* elements = nullptr;
    std::vector<CompositeQuantity>* composites = nullptr;
};

struct QuantityParameters {
    double minOpeningSize = 0.0;
};

// The host's record of the edit being performed (code 4 of a series).
struct EditRecord {
    std::uint32_t typeID = 0; // 'DRAG', 'ELEV', 'STRE', 'VSTR', 'RSIZ', 'MIRR', 'ROTZ', 'GENE' or 0
    Coord displacement;
    Coord mirrorAxis; // direction of the mirror axis
    Coord basePoint;
    Coord rotation; // the direction into which the x axis turns (cos, sin)
    double displacementZ = 0.0;
    double resizeRatio = 0.0;
    double elevation = 0.0;
    bool withCopy = false;
};

// The parameters of an element edit the add-on asks for: a type as above, withDelete (false for a
// copy), the origin and up to three points.
struct EditParameters {
    std::uint32_t typeID = 0;
    std::uint8_t withDelete = 0;
    Coord origin;
    Coord3D begin;
    Coord3D end;
    Coord3D third;
};

// The element under a click or the one the host reports with a selection change.
struct Neighbour {
    std::int32_t selectionCode = 0; // the host's code of the picked part
    Guid guid;
    std::int32_t part = 1;
    std::int32_t subPart = 0;
};

// One element notification as an observer receives it.
struct ElementNotification {
    std::int32_t code = 0;
    ElementHeader header; // type, variation, Guid, storey and home database
};

using ElementNotificationHandler = Result (*)(const ElementNotification& notification);
using SelectionChangeHandler = Result (*)(const Neighbour& selected);

class ElementServices {
public:
    virtual ~ElementServices() = default;

    // Records. Reading by header (type, variation) without Guid gives the tool default.
    virtual Result getElement(ElementRecord& element) = 0;      // by element.header.guid
    virtual Result getElementHeader(ElementHeader& header) = 0; // by header.guid
    virtual Result getMemo(const Guid& guid, ElementMemo& memo, std::uint64_t mask) = 0;
    virtual Result disposeMemo(ElementMemo& memo) = 0;                    // frees every part
    virtual Result getUserData(const Guid& guid, UserData& userData) = 0; // NoData without
    virtual Result setUserData(const Guid& guid, const UserData& userData) = 0;
    virtual Result listElements(std::int16_t typeID, std::vector<Guid>& guids) = 0; // type 0: all
    // The elements of the current database of a type (0: all) that pass the filter bits (filterbits);
    // variation 0 lists every variation.
    virtual Result listFiltered(std::int16_t typeID, std::uint32_t filterBits, std::uint32_t variationID,
                                const Guid& renovationFilter, std::vector<Guid>& guids) = 0;
    // NoError when the element exists and passes the filter bits; General otherwise.
    virtual Result testElement(const Guid& guid, std::uint32_t filterBits, std::uint32_t variationID,
                               const Guid& renovationFilter) = 0;

    // Writes; each notifies the observers of the element in a series of its own.
    virtual Result createElement(ElementRecord& element, const ElementMemo* memo) = 0; // assigns the Guid
    virtual Result changeElement(const ElementRecord& element, const ElementMemo* memo, std::uint64_t memoMask) = 0;
    virtual Result deleteElements(const std::vector<Guid>& guids) = 0;
    // The new selection (moved elements, or the copies) comes back in selection when given.
    virtual Result editElements(const std::vector<Guid>& guids, const EditParameters& edit,
                                std::vector<Neighbour>* selection = nullptr) = 0;

    // The quantities of an element into the request's records: only the masked members are filled.
    virtual Result getQuantities(const Guid& guid, const QuantityParameters& parameters, QuantitiesRequest& request,
                                 const QuantitiesMask& mask) = 0;

    // Databases are served by request codes ('GDAT', 'CDAT', ...: hostapi/Databases.h).

    // Selection.
    virtual Result getSelection(std::vector<Neighbour>& selection) = 0;
    // add false removes the elements from the selection; with no elements it clears the selection.
    virtual Result selectElements(const std::vector<Neighbour>& elements, bool add) = 0;
    // A selection code's element type is the goodies request 'NTOE' (hostapi/Databases.h).

    // Notifications.
    virtual Result installSelectionHandler(SelectionChangeHandler handler) = 0;
    virtual Result installElementObserver(ElementNotificationHandler handler) = 0;
    // New elements of a type and variation (0: any), or of all types when typeID is 0.
    virtual Result installNewElementNotification(std::int16_t typeID, std::uint32_t variationID,
                                                 ElementNotificationHandler handler) = 0;
    virtual Result attachObserver(const Guid& guid) = 0;
    virtual Result detachObserver(const Guid& guid) = 0;
    // During a notification: the element's state before it (with memo when asked, and its user
    // data). 0x810600DC (NoUserDataOnNotify) when the element has no user data, still with the record.
    virtual Result getParentElement(ElementRecord& element, ElementMemo* memo, std::uint64_t mask,
                                    UserData& userData) = 0;
    // During a code-4 notification: the edit being performed.
    virtual Result getEditRecord(EditRecord& edit) = 0;
};

} // namespace hostapi
