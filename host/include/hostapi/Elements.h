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
#include "hostapi/TextLine.h"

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

// Memo masks: the bits that name the memo parts of an element (ElementMemo below). A read with 0 or
// All gives every part; a change replaces only the parts its mask names (0: none).
namespace memomask {
constexpr std::uint64_t All = 0x7FFFFFBFFFFFFFull; // bits 0 to 54 except bit 30
constexpr std::uint64_t Polygon = 0x1;             // coordinates, contour ends, arcs, vertex ids
constexpr std::uint64_t Gables = 0x2;
constexpr std::uint64_t Parameters = 0x4;
constexpr std::uint64_t EdgeTrims = 0x8;
constexpr std::uint64_t Heights = 0x10;
constexpr std::uint64_t MeshLevels = 0x20; // level coordinates and level ends
constexpr std::uint64_t DimensionPoints = 0x40;
constexpr std::uint64_t TextContent = 0x80;
constexpr std::uint64_t TextLayout = 0x100; // line starts and paragraphs
constexpr std::uint64_t Text = TextContent | TextLayout;
constexpr std::uint64_t SplineDirections = 0x200;
constexpr std::uint64_t Picture = 0x400;
constexpr std::uint64_t DrawingData = 0x800;
constexpr std::uint64_t SectionSegments = 0x1000;
constexpr std::uint64_t Extra34 = 0x2000;
constexpr std::uint64_t Extra35 = 0x4000;
constexpr std::uint64_t Extra36 = 0x8000;
constexpr std::uint64_t Extra37 = 0x10000;
constexpr std::uint64_t Extra45 = 0x20000;
constexpr std::uint64_t Windows = 0x40000;
constexpr std::uint64_t Doors = 0x80000;
constexpr std::uint64_t Extra47 = 0x100000;
constexpr std::uint64_t Embedded = 0x200000;
constexpr std::uint64_t CurtainWallContour = 0x1000000;
constexpr std::uint64_t CurtainWallSegments = 0x2000000;
constexpr std::uint64_t CurtainWallFrames = 0x4000000;
constexpr std::uint64_t CurtainWallPanels = 0x8000000;
constexpr std::uint64_t CurtainWallJunctions = 0x10000000;
constexpr std::uint64_t CurtainWallAccessories = 0x20000000;
constexpr std::uint64_t EdgeKinds = 0x80000000;
constexpr std::uint64_t SideSurfaces = 0x100000000;
constexpr std::uint64_t PivotPolygon = 0x200000000; // the four pivot-polygon handles and the pivot edges
constexpr std::uint64_t Bodies = 0x400000000;
// A marker's section line, the section-segments handle: a marker has no polygon, and the host reads
// and writes its section line under the polygon bit, under its own bit and under 0x8000, the bit a
// stored section line is reported with.
constexpr std::uint64_t SectionLine = Polygon | SectionSegments | Extra36;
// Reads: 0 and All both ask for every part.
constexpr std::uint64_t forRead(std::uint64_t mask) {
    return mask == 0 ? All : mask;
}
} // namespace memomask

// A database (view) of the project: kind 1 floor plan, 2 section, 3 detail, 4 3D model, 5 layout,
// 9 master layout, 10 elevation, 11 interior elevation, 12 worksheet, 13 3D document.
// Its three texts are UTF-16, 0-terminated, 256 units each: text 1 the first text given when the
// database was made, text 2 a worksheet's name, text 3 a worksheet's reference id; a layout also names
// its master layout.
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
    bool operator==(const DatabaseId&) const = default;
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
    std::uint8_t flags = 0;  // the header's flag byte (drawing primitives take it over)
    Guid renovationGuid;     // the Guid that goes with the renovation status
    bool operator==(const ElementHeader&) const = default;
};

// Element-filter bits of the list and element-test services.
namespace filterbits {
// Only elements of the floor plan's current storey (the header's storey).
constexpr std::uint32_t CurrentStorey = 0x4;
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
    bool operator==(const StoreyVisibilityRecord&) const = default;
};

// An element's tie to a storey relative to its home storey.
struct StoreyLinkRecord {
    std::int16_t relativeStorey = 0;
    bool flag = false;
    bool operator==(const StoreyLinkRecord&) const = default;
};

// The arrow (or marker) of dimension lines, labels and splines.
struct ArrowRecord {
    std::int32_t arrowType = 0;
    std::int16_t arrowPen = 0;
    double arrowSize = 0.0;
    bool operator==(const ArrowRecord&) const = default;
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
    bool operator==(const ObjectRecord&) const = default;
};

// Doors, windows and skylights. The opening part: the pens of the contour, the cut fill and its
// background and part 10, line type, surface material, cut fill, three placement flags (reflected, oSide,
// refSide) and a fourth, width, height and the library part. Doors and windows add the surface choice
// (kind and attribute), side flags A to C, lengths A to E, the owner wall, the location along the wall's
// reference line and the sill height; skylights the owner roof or shell, kinds A to C, an anchor point
// and lengths A and B (the first two lengths).
struct OpeningRecord {
    std::int32_t libraryPartIndex = 0;
    double width = 0.0;
    double height = 0.0;
    double sill = 0.0; // sill height: the bottom above the wall's base
    double revealDepth = 0.0;
    bool reflected = false; // first placement flag
    bool oSide = false;     // second placement flag
    double objLoc = 0.0;    // location: the centre's distance along the owner wall's reference line
    Guid owner;             // owner wall; a skylight's roof or shell
    std::int16_t pen = 0;   // contour pen
    std::int16_t lineType = 0;
    std::int16_t material = 0; // surface material
    std::int16_t cutFill = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::int16_t pen10 = 0;
    bool refSide = false; // third placement flag
    bool fourthFlag = false;
    std::int32_t surfaceChoice = 0;    // kind; 1 and 3 name an attribute
    std::int16_t surfaceAttribute = 0; // its index
    bool sideFlags[3] = {};            // A, B, C
    double lengths[5] = {};            // A to E
    std::int32_t kinds[3] = {};        // skylights: A, B, C
    Coord3D anchor;                    // skylights
    bool operator==(const OpeningRecord&) const = default;
};

// The polygon counts of a record whose vertices live in the memo.
struct PolygonCountsRecord {
    std::int32_t coordinates = 0;
    std::int32_t contours = 0;
    std::int32_t arcs = 0;
    bool operator==(const PolygonCountsRecord&) const = default;
};

// A wall (type 1). pen and lineType are the contour's, material the building material (used when the
// structure type is 0: 1 composite, 2 complex profile). referenceLine is where the reference line runs
// (1: along the middle). The three surfaces hold an attribute index in bits 0-15 and an override flag
// in bits 16-23. Geometry kind 1 is a trapezoid (own end thickness), 2 a polygonal wall whose outline
// is the memo polygon, with its counts in polygon (the host recomputes them when it stores the wall).
// The stored number n is held as (n + 42) * 100 (0: none); topLink counts storeys above the home
// storey (0: not linked).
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
    std::int16_t lineType = 0;
    std::int16_t pen10 = 0;
    std::int32_t structureType = 0;
    std::int32_t storedNumber = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::uint8_t secondFlag = 0;
    std::int64_t surfaces[3] = {};
    std::int16_t profile = 0; // complex profile
    std::int16_t profileCode = 0;
    std::uint8_t flipped = 0;
    std::int32_t geometryKind = 0;
    std::int32_t furtherCode = 0;
    double endThickness = 0.0;
    double furtherLength = 0.0;
    double referenceOffset = 0.0; // of the reference line from the wall's side
    std::uint8_t allRelevantStoreys = 0;
    std::int16_t topLink = 0;
    std::int32_t codeA = 0;
    std::int32_t codeB = 0;
    std::int16_t pen5 = 0;
    std::int32_t kindValue = 0;
    double furtherValueA = 0.0;
    double furtherValueB = 0.0;
    std::int32_t floorPlanDisplay = 0; // the floor-plan display option
    std::int32_t wallType = 0;         // the wall's type setting
    double offset = 0.0;               // the wall's own offset setting (apart from referenceOffset)
    PolygonCountsRecord polygon;
    bool operator==(const WallRecord&) const = default;
};

// A column (type 2): a core of the building material and a veneer of its own material around a
// rectangular (width along x, depth along y) or circular section, placed at origin and turned by
// rotation. pen4 is also the pen of part 10. The surface is as a wall's.
struct ColumnRecord {
    std::int16_t pen = 0;
    std::int16_t lineType = 0;
    std::int16_t pen2 = 0;
    std::int16_t pen3 = 0;
    std::int16_t pen4 = 0;
    std::int16_t pen5 = 0;
    std::int32_t structureType = 0;
    std::int16_t material = 0; // the core's
    std::int16_t veneerMaterial = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::int64_t surface = 0;
    std::int16_t profile = 0;
    std::int16_t profileCode = 0;
    std::uint8_t columnFlag = 0;
    std::uint8_t circular = 0;
    std::int16_t codeB = 0;
    std::uint16_t codeA = 0;
    double depth = 0.0;
    double width = 0.0;
    double veneerThickness = 0.0;
    double height = 0.0;
    double bottomOffset = 0.0;
    Coord origin;
    double valueA = 0.0;
    double valueB = 0.0;
    std::uint8_t allRelevantStoreys = 0;
    double rotation = 0.0;
    std::uint8_t wrapping = 0;   // the veneer wraps the core
    std::int32_t coreAnchor = 0; // the anchor point of the core
    std::int32_t coreType = 0;
    double directionAngle = 0.0; // added to the rotation
    bool operator==(const ColumnRecord&) const = default;
};

// A beam (type 3) from begin to end, curved by arcAngle and, when slanted, rising by slantAngle. The
// five surfaces (as a wall's) are those of part 2, of parts 0 and 1, of part 3, of part 7 and of part 5.
struct BeamRecord {
    std::int16_t pen = 0;
    std::int16_t lineType = 0;
    std::int16_t pen2 = 0;
    std::int16_t lineType2 = 0;
    std::int16_t pen4 = 0;
    std::int16_t pen10 = 0;
    std::int32_t structureType = 0;
    std::int16_t material = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::int64_t surfaces[5] = {};
    std::int16_t profile = 0;
    std::int16_t profileCode = 0;
    double height = 0.0;
    double width = 0.0;
    double bottomOffset = 0.0;
    Coord begin;
    Coord end;
    double arcAngle = 0.0;
    std::uint8_t slanted = 0;
    double slantAngle = 0.0;
    bool operator==(const BeamRecord&) const = default;
};

// One fill-settings block of a roof or slab: three flags and two 16-bit values; the two blocks of a
// record share one tail (a 16-bit value and a flag byte).
struct FillSettingsRecord {
    std::uint8_t flags[3] = {};
    std::int16_t values[2] = {};
    bool operator==(const FillSettingsRecord&) const = default;
};
struct FillSettingsTail {
    std::int16_t value = 0;
    std::uint8_t flag = 0;
    bool operator==(const FillSettingsTail&) const = default;
};

// A roof (type 9), class 0 a single plane, class 1 a poly-roof. Pens by part (contour 0/1, 5, 6, 8, 10)
// and the own cut-fill pens that apply when ownCutFillPens (flag A) is set, else the building
// material's; the structure (0 the building material, 1 the composite, whose index is read without its
// sign); three finishes (parts 0/1, 5, 7: index in the low 16 bits, a non-zero override byte above, else
// the material's finish applies); two fill-settings blocks. The elevation is relative to the home
// storey. Class 0: pitch (radians), the roof polygon's counts, the pivot line and its side; class 1:
// the counts of the pivot polygon and of the contour. The host recomputes the counts on store from the
// memo's polygons.
struct RoofRecord {
    std::int32_t roofClass = 0;
    std::int16_t pen = 0;
    std::int16_t lineType = 0;
    std::int32_t structureKind = 0;
    std::int16_t material = 0; // building material
    std::int16_t composite = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0; // flag A
    std::uint8_t flagB = 0;
    std::int16_t pen10 = 0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int16_t pen5 = 0;
    std::int32_t finishes[3] = {};
    FillSettingsRecord fillSettings[2];
    FillSettingsTail fillTail;
    double elevation = 0.0;
    double thickness = 0.0;
    std::int32_t valueC = 0;
    // Class 0.
    double pitch = 0.0;
    PolygonCountsRecord polygon;
    Coord pivotBegin;
    Coord pivotEnd;
    std::int32_t side = 0;
    std::vector<std::int32_t> planeIds;
    // Class 1.
    PolygonCountsRecord pivotPolygon;
    PolygonCountsRecord contour;
    bool operator==(const RoofRecord&) const = default;
};

// A slab (type 8): pens (contour 0/1, 6, 8, 10, the own cut-fill pens behind flag A), line type, the
// structure as a roof's, three finishes (top: parts 0/1/6, side: 5, bottom: 7; packed as a roof's), the
// reference plane (0 top, 1 and 2 the core faces, 3 bottom) and its level relative to the storey, the
// distance from it up to the top (recomputed by the host on store), the cover fill (part 2), the fill
// orientation (set flag, kind, origin, two axes), two fill-settings blocks and the outline's counts.
struct SlabRecord {
    double thickness = 0.0;
    double level = 0.0;
    double topDistance = 0.0; // recomputed by the host on store
    std::int16_t pen = 0;
    std::int16_t sectionPen = 0; // the own cut-fill pen
    std::int16_t fill = 0;       // the cover fill
    std::int32_t topMaterial = 0;
    std::int32_t bottomMaterial = 0;
    std::int32_t sideMaterial = 0;
    std::int16_t lineType = 0;
    std::int32_t structureKind = 0;
    std::int16_t material = 0; // building material
    std::int16_t composite = 0;
    std::int16_t sectionBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0; // flag A
    std::uint8_t flagB = 0;
    std::int16_t pen10 = 0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int32_t referencePlane = 0;
    FillSettingsRecord fillSettings[2];
    FillSettingsTail fillTail;
    std::uint8_t orientationSet = 0;
    std::int32_t orientationKind = 0;
    Coord fillOrigin;
    Coord fillAxisX;
    Coord fillAxisY;
    PolygonCountsRecord polygon;
    bool operator==(const SlabRecord&) const = default;
};

// A label (type 16): a text label ('TEXT'), whose text is in the memo, or a symbol label ('SYMB')
// placed from a label library part. The host keeps some members in one place for both kinds; here
// each has its own name, and the comment says what it is for each kind.
struct LabelRecord {
    std::uint32_t labelKind = fourCC("TEXT"); // 'TEXT' or 'SYMB'
    Coord begin;                              // the position
    Coord middle;                             // point B
    Coord end;                                // point C
    double angle = 0.0;                       // symbol label: its angle; text label: value 3 of its text style
    double textAngle = 0.0;                   // text label: its angle
    bool useSymbolColour = false;
    Guid owner;
    std::string text;
    std::int32_t libraryPartIndex = 0; // symbol label: its part
    ArrowRecord arrow;                 // the arrow pen is the pen of part 17
    // Text label: the text style.
    std::int16_t textPen = 1;
    std::uint16_t textFace = 0;
    std::int16_t textFont = 1;
    std::int32_t textValue1 = 6;
    std::int32_t textValue2 = 0;
    double textSize = 2.5;
    std::uint8_t symbolFlag = 0; // symbol label: the host's symbol flag
    std::uint8_t fixedSize = 0;  // symbol label: A and B are lengths, not factors of the part's defaults
    double textValueA = 0.0;     // text label: two further values
    double textValueB = 0.0;
    double symbolA = 1.0; // symbol label: A and B, lengths or factors of the part's default A and B
    double symbolB = 1.0;
    Coord pointD;
    // Symbol label: the text style (with the main pen).
    std::int16_t symbolFont = 1;
    std::uint16_t symbolFace = 0;
    double symbolTextSize = 2.5;
    std::int16_t pen8 = 0;         // the pen of part 8
    std::int16_t pen = 1;          // parts 0 and 1; a symbol label's text pen too
    std::int16_t lineType = 1;     // parts 0 and 1
    std::int32_t symbolValue1 = 2; // symbol label: value 1 of its text style, divided by 3
    bool operator==(const LabelRecord&) const = default;
};

// One witness point of a dimension: an entry of the dimension record and of the memo record's
// dimension handle. position is the plan position, hotspot the node (special point, from 1) of the
// element it is tied to.
struct DimensionPoint {
    Coord position;
    Guid element; // the element the point is tied to; null free
    std::int32_t hotspot = 0;
    std::int32_t elementType = 0; // type of the dimensioned element
    std::uint8_t flagA = 0;       // set by the element type
    std::uint8_t flagB = 0;
    std::int32_t callerValue = 0;
    Coord3D position3D;
    CompactTextRecord note;       // the text settings of the dimension text
    std::uint64_t hostValue = 0;  // the host's own; cleared whenever an entry is copied in
    Coord planCopy;               // the second copy of the plan position
    Coord projection;             // the point's foot on the dimension line
    std::int32_t witnessType = 0; // 0 none, 1 small, 2 large, 3 fixed
    double witnessSize = 0.0;
    bool operator==(const DimensionPoint&) const = default;
};

// A linear dimension (type 11): the dimension line's pen and line type, text placement and appearance,
// a real option and three option flags with an option byte the framework passes through (of the byte
// only bit 1 is ever changed), what new points inherit, the text settings and their frame, the reference
// point on the dimension line and its direction, and the number of points (the points themselves are in
// the memo's dimension handle).
struct LinearDimensionRecord {
    std::int32_t linePen = 1;
    std::int16_t lineType = 1;      // of the dimension line (parts 0 and 1)
    std::int32_t textPosition = 0;  // 0 above, 1 within, 2 below
    std::int32_t textAlignment = 0; // 0 parallel, 1 horizontal, 2 vertical, 3 general, 4 radial, 5 arc
    double realOption = 0.0;
    std::int32_t textAppearance = 0; // 0 normal, 1 cumulative, 2 baseline, 3 elevation
    bool option1 = false;
    bool option2 = false;
    std::uint8_t optionByte = 0;
    bool option3 = false;
    std::int32_t witnessType = 2; // the default of new points
    double witnessSize = 1.0;
    CompactTextRecord text{1, 1, 2.5};
    bool opaque = false;
    bool framed = false;
    std::int16_t backgroundPen = 0;
    std::int16_t framePen = 1;
    ArrowRecord marker{0, 1, 2.0};
    std::uint8_t markerOptions[3] = {};
    bool horizontalText = false;
    Coord referencePoint;
    Coord direction{1.0, 0.0};
    std::int32_t pointCount = 0;
    bool operator==(const LinearDimensionRecord&) const = default;
};

// A base point of an angular dimension; only its location is read.
struct DimensionBaseRecord {
    Coord location;
    Guid element;
    bool operator==(const DimensionBaseRecord&) const = default;
};

// An angular dimension (type 14): the first base point is its position. intOption and realOption are
// passed through.
struct AngularDimensionRecord {
    std::int32_t linePen = 1;
    std::int32_t textPosition = 0;
    std::int32_t textAlignment = 0;
    std::int32_t intOption = 0;
    double realOption = 0.0;
    ArrowRecord marker{0, 1, 2.0};
    CompactTextRecord text{1, 1, 2.5};
    DimensionBaseRecord base[4];
    bool operator==(const AngularDimensionRecord&) const = default;
};

// A radial dimension (type 12).
struct RadialDimensionRecord {
    std::int32_t linePen = 1;
    std::int32_t textPosition = 0;
    std::int32_t textAlignment = 0;
    ArrowRecord marker{0, 1, 2.0};
    CompactTextRecord text{1, 1, 2.5};
    Coord position;
    bool operator==(const RadialDimensionRecord&) const = default;
};

// A level dimension (type 13).
struct LevelDimensionRecord {
    std::int32_t linePen = 1;
    CompactTextRecord text{1, 1, 2.5};
    Coord position;
    bool operator==(const LevelDimensionRecord&) const = default;
};

// The dimensions (types 11 to 14): the kind, the points, text and marker of the first set, and the
// record of each of the four types; only the one of the header's type is meaningful.
struct DimensionRecord {
    std::int32_t dimensionKind = 0; // linear, radial, level, angular
    std::vector<DimensionPoint> points;
    std::string text;
    ArrowRecord marker;
    LinearDimensionRecord linear;
    RadialDimensionRecord radial;
    LevelDimensionRecord level;
    AngularDimensionRecord angular;
    bool operator==(const DimensionRecord&) const = default;
};

// A drawing placed on a layout (type 30): the source view, scale and boundary of the first set; the name
// (used when its kind is 2) and custom number (used when its kind is 2), UTF-8 and 0-terminated; a flag
// byte, a double and an int passed through; the pen, the title's library part, the box and position, the
// frame's polygon counts (the frame is in the memo), the Guid of the object it was made from and a second
// point.
struct PlacedDrawingRecord {
    DatabaseId source;
    double scale = 0.0;          // the drawing's scale on the layout (layout length per model length)
    double angle = 0.0;          // its rotation on the layout, radians
    double magnification = 1.0;  // a further factor on the scale
    std::vector<Coord> boundary; // the part of the view shown, on the layout; none: the whole view
    char name[256] = {};
    std::int32_t nameKind = 0;
    std::int32_t numberKind = 0;
    char customNumber[256] = {};
    std::uint8_t drawingFlag = 0;
    double doubleValue = 1.0;
    std::int32_t intValue = 4;
    std::int16_t pen = 1;
    std::int32_t libraryPartIndex = 0;
    Box box;
    Coord position;
    PolygonCountsRecord polygon;
    Guid sourceGuid;
    Coord secondPoint;
    bool operator==(const PlacedDrawingRecord&) const = default;
};

// 'GDLN': what a placed drawing shows. kind 1: a view of this project (guid its database Guid).
struct DrawingLinkInfo {
    std::int32_t kind = 0;
    Guid guid;
};

// A picture (type 31): its box and a further value passed through; the picture itself is in the memo.
struct PictureRecord {
    Box box;
    std::int32_t value = 4;
    bool operator==(const PictureRecord&) const = default;
};

// Pens of line-like records are extended pen values: the pen index in the low 16 bits, further pen
// data above.
struct LineRecord {
    std::int32_t pen = 1;
    std::int16_t lineType = 1;
    bool lineFlag = false;
    ArrowRecord arrow;
    Coord begin;
    Coord end;
    bool operator==(const LineRecord&) const = default;
};

// An arc or circle (types 21, 22); angles in radians.
struct ArcRecord {
    std::int32_t pen = 1;
    std::int16_t lineType = 1;
    bool lineFlag = false;
    ArrowRecord arrow;
    Coord origin;
    double radius = 1.0;
    double mainAxisAngle = 0.0;
    double ratio = 1.0;
    double beginAngle = 0.0;
    double endAngle = 0.0;
    bool reflected = false;
    bool operator==(const ArcRecord&) const = default;
};

struct PolyLineRecord {
    std::int32_t pen = 1;
    std::int16_t lineType = 1;
    bool lineFlag = false;
    ArrowRecord arrow;
    PolygonCountsRecord polygon;
    bool operator==(const PolyLineRecord&) const = default;
};

struct SplineRecord {
    std::int32_t pen = 1;
    std::int16_t lineType = 1;
    ArrowRecord arrow;
    bool splineFlag = false;
    bool closed = false;
    PolygonCountsRecord polygon;
    bool operator==(const SplineRecord&) const = default;
};

struct HotspotRecord {
    std::int16_t pen = 1;
    Coord position;
    bool operator==(const HotspotRecord&) const = default;
};

// A hatch (type 18). Kind 1 takes fill and pens from the building material unless the override
// flags say otherwise (4: own fill pen, 8: own background pen). The outline is in the memo.
struct HatchRecord {
    std::int32_t contourPen = 1; // extended pen value
    std::int32_t hatchKind = 0;
    std::uint8_t overrideFlags = 0;
    std::int32_t fillPen = 1; // extended pen value
    std::int16_t backgroundPen = 0;
    std::int16_t fill = 1;
    std::int16_t buildingMaterial = 0;
    std::int16_t contourLineType = 1;
    bool hatchFlag = false;
    CompactTextRecord text;
    PolygonCountsRecord polygon;
    bool operator==(const HatchRecord&) const = default;
};

// A text (type 15): its style as the first members, the content in the memo.
struct TextRecord {
    std::int16_t pen = 1;
    std::uint16_t face = 0;
    std::int16_t font = 1;
    std::int32_t value1 = 6; // the two text settings
    std::int32_t value2 = 0;
    double size = 2.5;   // millimetres
    double value3 = 3.0; // the second size value
    double extraValue = 0.0;
    Coord location;
    double width = 0.0;
    double height = 0.0;
    bool textFlag = false;
    std::uint8_t multiStyle = 0;
    std::int32_t lineCount = 0;
    bool operator==(const TextRecord&) const = default;
};

// A section element (type 29): the image of a model element in a section, elevation, interior
// elevation or 3D document.
struct SectionElemRecord {
    Guid parentGuid;
    std::int16_t parentType = 0;
    bool operator==(const SectionElemRecord&) const = default;
};

// A section or elevation marker (types 25, 33): the marker pen, the base and top elevations
// (absolute), the marker it is linked to, the number of points of its section line (the section-line
// handle of the memo holds them; the host counts them on store) and the view it generates.
struct CutPlaneRecord {
    std::int16_t pen = 1;
    double base = 0.0;
    double top = 3.0;
    Guid linkedMarker;
    std::int32_t pointCount = 0;
    Guid databaseGuid;
    bool operator==(const CutPlaneRecord&) const = default;
};

// A hotlinked module instance (type 36): its hotlink node and its placement.
struct HotlinkRecord {
    Guid node;
    Coord3D offset;
    double angle = 0.0;
    bool operator==(const HotlinkRecord&) const = default;
};

// A shell (type 43): its class (0 extruded, 1 revolved, 2 ruled), pens and line types of its parts,
// building material, own cut-fill pens with their switch, three finishes (index in the low 16 bits, a
// non-zero override byte above it: otherwise the material's finish applies) and two fill-settings blocks
// (flags in their first three bytes).
struct ShellRecord {
    std::int32_t shellClass = 0;
    std::int16_t pen = 0;
    std::int16_t lineType = 0;
    std::int16_t buildingMaterial = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::int16_t pen10 = 0;
    std::int16_t lineType3 = 0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int32_t finishes[3] = {};
    std::uint8_t fillSettings[2][8] = {};
    bool operator==(const ShellRecord&) const = default;
};

// A mesh (type 10): pens, line type, building material, own cut-fill pens with their switch, three
// finishes (as a shell's), an option switch and value, its elevation over the home storey and a second
// elevation value, two fill-settings blocks, the outline's polygon counts and its level sizes.
struct MeshRecord {
    std::int16_t pen = 0;
    std::int16_t pen2 = 0;
    std::int16_t lineType = 0;
    std::int16_t buildingMaterial = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::int16_t pen10 = 0;
    std::int32_t finishes[3] = {};
    std::uint8_t option = 0;
    std::int32_t optionValue = 0;
    double level = 0.0;
    double secondLevel = 0.0;
    std::uint8_t fillSettings[2][8] = {};
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int32_t coordinateCount = 0; // the outline's polygon counts
    std::int32_t contourCount = 0;
    std::int32_t arcCount = 0;
    std::int32_t levelSizes[4] = {}; // the host's level sizes, passed through
    bool operator==(const MeshRecord&) const = default;
};

// One entry of a mesh's level coordinates handle: a vertex of a level line or a level point. The level
// ends handle holds an int32 per line: the running count of entries after it (a point is a line of one).
struct MeshLevelCoord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t vertexId = 0;
    std::int32_t padding = 0;
};

// A zone (type 17): contour pen, category (attribute type 9), flags A to C, name and number (UTF-16,
// 0-terminated, 256 and 32 units), elevation over the home storey, height, values A and B, surface
// material, the pens of parts 2, 6 and 8, the stamp's library part, the top storey as an offset from
// the home storey (0: none), the polygon counts, a second plan point and the stamp's position.
struct ZoneRecord {
    std::int16_t pen = 0;
    std::int16_t category = 0;
    bool flagA = false;
    bool flagC = false;
    std::uint16_t name[256] = {};
    std::uint16_t number[32] = {};
    double level = 0.0;
    double height = 0.0;
    double valueA = 0.0;
    bool flagB = false;
    std::int16_t material = 0;
    double valueB = 0.0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int16_t pen2 = 0;
    std::int32_t libraryPartIndex = 0;
    std::int32_t topStoreyOffset = 0;
    PolygonCountsRecord polygon;
    Coord secondPoint;
    Coord stampPosition;
    bool operator==(const ZoneRecord&) const = default;
};

// A free form (type 45): two fill-settings blocks (flags in their first three bytes), building
// material, own cut-fill pens with their switch, pens and line types by part, one finish (as a shell's)
// and its elevation over the home storey. Its bodies travel in the memo's bodies handle.
struct FreeFormRecord {
    std::uint8_t fillSettings[2][8] = {};
    std::int16_t buildingMaterial = 0;
    std::int16_t cutFillPen = 0;
    std::int16_t cutFillBackgroundPen = 0;
    std::uint8_t ownCutFillPens = 0;
    std::int16_t lineType3 = 0;
    std::int16_t pen10 = 0;
    std::int16_t lineType = 0;
    std::int16_t pen = 0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::int32_t finish = 0;
    double level = 0.0;
    bool operator==(const FreeFormRecord&) const = default;
};

// A curtain wall (type 37): pen, line type, building material, the pens of parts 6 and 8 with their
// switch (off: the material's pens), its reference line from begin to end, the base polygon's counts
// (its vertices live in the memo's polygon handles) and three values the host keeps for itself.
struct CurtainWallRecord {
    std::int16_t pen = 0;
    double recordDouble = 0.0;
    std::uint8_t flag = 0; // non-zero: flagged
    std::int16_t lineType = 0;
    std::int16_t buildingMaterial = 0;
    std::int16_t pen6 = 0;
    std::int16_t pen8 = 0;
    std::uint8_t ownPens = 0;
    Coord3D begin;
    Coord3D end;
    PolygonCountsRecord polygon;
    std::int32_t recordInt = 0;
    bool operator==(const CurtainWallRecord&) const = default;
};

// The parts of a curtain wall (types 38 to 42), elements of their own that the host also delivers as
// entries of the wall's memo arrays (CurtainWallEntry: the header and the part record, copied byte for
// byte). Each names its curtain wall; segments and frames run from their position to their end point.
struct CurtainWallSegmentRecord {
    Guid owner;
    Coord3D position;
    Coord3D end;
    bool operator==(const CurtainWallSegmentRecord&) const = default;
};
struct CurtainWallFrameRecord {
    Guid owner;
    Coord3D position;
    Coord3D end;
    bool operator==(const CurtainWallFrameRecord&) const = default;
};
struct CurtainWallPanelRecord {
    Guid owner;
    double value = 0.0; // the host's own
    bool operator==(const CurtainWallPanelRecord&) const = default;
};
struct CurtainWallJunctionRecord {
    Guid owner;
    bool operator==(const CurtainWallJunctionRecord&) const = default;
};
struct CurtainWallAccessoryRecord {
    Guid owner;
    bool operator==(const CurtainWallAccessoryRecord&) const = default;
};

// One entry of a curtain wall's memo array of a part kind (the segments, frames, panels, junctions or
// accessories handle): a handle holds whole entries; a partial last entry is no entry.
template <class Part> struct CurtainWallEntry {
    ElementHeader header;
    Part part;
};
using CurtainWallSegmentEntry = CurtainWallEntry<CurtainWallSegmentRecord>;
using CurtainWallFrameEntry = CurtainWallEntry<CurtainWallFrameRecord>;
using CurtainWallPanelEntry = CurtainWallEntry<CurtainWallPanelRecord>;
using CurtainWallJunctionEntry = CurtainWallEntry<CurtainWallJunctionRecord>;
using CurtainWallAccessoryEntry = CurtainWallEntry<CurtainWallAccessoryRecord>;

struct ElementRecord {
    ElementHeader header;
    std::string idText; // the element ID ('GEIS', 'GCIS')
    SectionElemRecord sectionElem;
    ObjectRecord object;   // objects, lamps
    OpeningRecord opening; // windows, doors, skylights
    WallRecord wall;
    ColumnRecord column;
    BeamRecord beam;
    RoofRecord roof;
    SlabRecord slab;
    ZoneRecord zone;
    LabelRecord label;
    DimensionRecord dimension;
    PlacedDrawingRecord drawing;
    ShellRecord shell;
    MeshRecord mesh;
    FreeFormRecord freeForm;
    CurtainWallRecord curtainWall;
    CurtainWallSegmentRecord cwSegment;
    CurtainWallFrameRecord cwFrame;
    CurtainWallPanelRecord cwPanel;
    CurtainWallJunctionRecord cwJunction;
    CurtainWallAccessoryRecord cwAccessory;
    // A segment's contour counts, refreshed when the record is made (its contour lives in the memo's
    // curtain-wall block); not part of its memo entry.
    PolygonCountsRecord cwSegmentContour;
    LineRecord line;
    ArcRecord arc; // arcs and circles
    PolyLineRecord polyLine;
    SplineRecord spline;
    HotspotRecord hotspot;
    TextRecord text;
    HatchRecord hatch;
    CutPlaneRecord cutPlane; // section and elevation markers
    HotlinkRecord hotlink;
    PictureRecord picture;
    bool operator==(const ElementRecord&) const = default;
};

// One arc of a memo polygon: from vertex begIndex to endIndex, turning through arcAngle.
struct PolygonArc {
    std::int32_t begIndex = 0;
    std::int32_t endIndex = 0;
    double arcAngle = 0.0;
};

// Per-edge entries of a roof's or slab's polygon (the edge that starts at the coordinate of the same
// index): the edge trim (its side kind and side angle), an int32 edge kind, and the side surface (a
// finish packed as the record's: index in the low 16 bits, override byte in bits 16 to 23).
struct EdgeTrim {
    std::int32_t value = 0; // the host's own
    std::int32_t sideKind = 0;
    double sideAngle = 0.0;
};
struct EdgeSideSurface {
    std::int32_t finish = 0;
    std::int32_t padding = 0;
};
// One entry of a poly-roof's pivot edges, per coordinate of the pivot polygon (the edge that starts
// there). The stand-in's entry holds what its decomposition needs: the pitch (radians) and side flag of
// the plane the edge carries; the two further values are passed through.
struct PivotEdge {
    double pitch = 0.0;
    std::int32_t side = 0;
    std::int32_t flags = 0;
    double value1 = 0.0;
    double value2 = 0.0;
};
static_assert(sizeof(EdgeTrim) == 16 && sizeof(EdgeSideSurface) == 8 && sizeof(PivotEdge) == 32);

struct SplineDirection {
    double lenPrev = 0.0;
    double lenNext = 0.0;
    double angle = 0.0;
};

// The curtain-wall block of a memo record: the contour of a curtain-wall segment, its polygon counts
// and its polygon handles (laid out as the record's own polygon handles). A host pointer block.
struct CurtainWallContour {
    std::int32_t coordinateCount = 0;
    std::int32_t contourCount = 0;
    std::int32_t arcCount = 0;
    char** coords = nullptr;
    char** contourEnds = nullptr;
    char** arcs = nullptr;
    char** vertexIds = nullptr;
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

// An element's memo record: its variable-length parts as host memory handles (hostapi/Memory.h),
// loaded by mask (memomask). Whoever receives a record from the host disposes it through the host
// (ElementServices::disposeMemo), which frees every handle. A handle's entry count is its size
// divided by the entry size; readers never read past a handle's end.
// Polygon handles are 1-based: coordinate 0 is a placeholder, a closed contour repeats its first
// coordinate as its last, contour ends start with 0 and hold each contour's last coordinate index,
// an arc belongs to the edge ending at its end index, vertex id 0 holds the highest id given.
struct ElementMemo {
    char** coords = nullptr;           //  1 Coord per coordinate (the record's first member)
    char** contourEnds = nullptr;      //  2 int32 per contour, after a leading 0
    char** arcs = nullptr;             //  3 PolygonArc
    char** vertexIds = nullptr;        //  4 uint32 per coordinate
    char** params = nullptr;           //  5 library-part parameters (hostapi/Parameters.h, with value handles)
    char** gables = nullptr;           //  6
    char** edgeTrims = nullptr;        //  7
    char** heights = nullptr;          //  8 double per coordinate
    char** meshLevelCoords = nullptr;  //  9
    char** meshLevelEnds = nullptr;    // 10
    char** dimensionPoints = nullptr;  // 11
    char** splineDirections = nullptr; // 12 SplineDirection per vertex
    char** textContent = nullptr;      // 13 UTF-8 bytes
    char** lineStarts = nullptr;       // 14 uint16 start per line of the whole text
    char** windows = nullptr;          // 15 Guid per window of a wall
    char** doors = nullptr;            // 16 Guid per door of a wall
    char** picture = nullptr;          // 17
    char** paragraphs = nullptr;       // 18 ParagraphRecord (hostapi/Paragraph.h, with pointer blocks)
    char** drawingData = nullptr;      // 19
    char** sectionSegments = nullptr;  // 27 markers: Coord per point of the section line
    CurtainWallContour* curtainWallContour = nullptr; // 28 pointer block
    char** cwSegments = nullptr;                      // 29
    char** cwFrames = nullptr;                        // 30
    char** cwPanels = nullptr;                        // 31
    char** cwJunctions = nullptr;                     // 32
    char** cwAccessories = nullptr;                   // 33
    char** extra34 = nullptr;                         // 34
    char** extra35 = nullptr;                         // 35
    char** extra36 = nullptr;                         // 36
    char** extra37 = nullptr;                         // 37
    char** edgeKinds = nullptr;                       // 38 int32 per edge
    char** sideSurfaces = nullptr;                    // 39 8 bytes per edge
    char** pivotCoords = nullptr;                     // 40 the pivot polygon, laid out as the polygon handles
    char** pivotContourEnds = nullptr;                // 41
    char** pivotArcs = nullptr;                       // 42
    char** pivotVertexIds = nullptr;                  // 43
    char** pivotEdges = nullptr;                      // 44 32 bytes per pivot edge
    std::uint8_t embedded[16] = {};                   // an embedded (non-handle) member
    char** extra45 = nullptr;                         // 45
    char** bodies = nullptr;                          // 46 free-form bodies (opaque to the host's element area)
    char** extra47 = nullptr;                         // 47

    // No handle, no curtain-wall block and a zero embedded member.
    bool isEmpty() const;
};

// The plain byte handles of the record with the mask bit of each, in the record's order (the
// parameters, the paragraphs and the curtain-wall block hold further blocks and are not listed).
struct MemoHandleMember {
    char** ElementMemo::*member;
    std::uint64_t mask;
};
inline constexpr MemoHandleMember memoHandleMembers[] = {
    {&ElementMemo::coords, memomask::Polygon},
    {&ElementMemo::contourEnds, memomask::Polygon},
    {&ElementMemo::arcs, memomask::Polygon},
    {&ElementMemo::vertexIds, memomask::Polygon},
    {&ElementMemo::gables, memomask::Gables},
    {&ElementMemo::edgeTrims, memomask::EdgeTrims},
    {&ElementMemo::heights, memomask::Heights},
    {&ElementMemo::meshLevelCoords, memomask::MeshLevels},
    {&ElementMemo::meshLevelEnds, memomask::MeshLevels},
    {&ElementMemo::dimensionPoints, memomask::DimensionPoints},
    {&ElementMemo::splineDirections, memomask::SplineDirections},
    {&ElementMemo::textContent, memomask::TextContent},
    {&ElementMemo::lineStarts, memomask::TextLayout},
    {&ElementMemo::windows, memomask::Windows},
    {&ElementMemo::doors, memomask::Doors},
    {&ElementMemo::picture, memomask::Picture},
    {&ElementMemo::drawingData, memomask::DrawingData},
    {&ElementMemo::sectionSegments, memomask::SectionLine},
    {&ElementMemo::cwSegments, memomask::CurtainWallSegments},
    {&ElementMemo::cwFrames, memomask::CurtainWallFrames},
    {&ElementMemo::cwPanels, memomask::CurtainWallPanels},
    {&ElementMemo::cwJunctions, memomask::CurtainWallJunctions},
    {&ElementMemo::cwAccessories, memomask::CurtainWallAccessories},
    {&ElementMemo::extra34, memomask::Extra34},
    {&ElementMemo::extra35, memomask::Extra35},
    {&ElementMemo::extra36, memomask::Extra36},
    {&ElementMemo::extra37, memomask::Extra37},
    {&ElementMemo::edgeKinds, memomask::EdgeKinds},
    {&ElementMemo::sideSurfaces, memomask::SideSurfaces},
    {&ElementMemo::pivotCoords, memomask::PivotPolygon},
    {&ElementMemo::pivotContourEnds, memomask::PivotPolygon},
    {&ElementMemo::pivotArcs, memomask::PivotPolygon},
    {&ElementMemo::pivotVertexIds, memomask::PivotPolygon},
    {&ElementMemo::pivotEdges, memomask::PivotPolygon},
    {&ElementMemo::extra45, memomask::Extra45},
    {&ElementMemo::bodies, memomask::Bodies},
    {&ElementMemo::extra47, memomask::Extra47},
};

inline bool ElementMemo::isEmpty() const {
    for (const MemoHandleMember& m : memoHandleMembers)
        if (this->*m.member)
            return false;
    for (std::uint8_t b : embedded)
        if (b)
            return false;
    return !params && !paragraphs && !curtainWallContour;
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
    // A shell's section: areas of its reference side, its opposite side and its edges, two further
    // values, its volume.
    struct Shell {
        double area = 0.0;
        double lowerArea = 0.0;
        double edgeArea = 0.0;
        double value4 = 0.0;
        double value5 = 0.0;
        double volume = 0.0;
    } shell;
    // A mesh's section: areas of its lower and upper surface and of its edges, its volume, a further
    // value, the area and the perimeter of its holes.
    struct Mesh {
        double lowerArea = 0.0;
        double area = 0.0;
        double edgeArea = 0.0;
        double volume = 0.0;
        double value5 = 0.0;
        double holeArea = 0.0;
        double holePerimeter = 0.0;
    } mesh;
    // The sections of walls, columns and beams, in this order. Each member is the one quantity the
    // getter of the same name answers (one member per request); the fixtures give their values.
    struct Wall {
        double volume = 0.0; // the section's first member
        double quantityA = 0.0;
        double quantityB = 0.0;
        double surfaceArea = 0.0;
        double netVolume = 0.0;
        double quantityHeightA = 0.0;
        double quantityHeightB = 0.0;
        double quantityC = 0.0;
        double quantityD = 0.0;
        double wallQuantity1 = 0.0;
        double wallQuantity2 = 0.0;
        double wallQuantity3 = 0.0;
        double wallQuantity4 = 0.0;
        double wallQuantity5 = 0.0;
        double wallQuantity6 = 0.0;
        double wallQuantity7 = 0.0;
        double wallQuantity8 = 0.0;
        std::int32_t wallQuantity9 = 0;
    } wall;
    struct Column {
        double quantityA = 0.0; // the veneer's area: also getQuantityB, getSurfaceArea and getQuantityA2
        double coreVolume = 0.0;
        double veneerVolume = 0.0;
        double netVolume = 0.0;
        double quantityHeightA = 0.0;
        double quantityHeightB = 0.0;
        double coreArea = 0.0;
        double columnQuantity1 = 0.0;
        double columnQuantity2 = 0.0;
        double columnQuantity3 = 0.0;
        double columnQuantity4 = 0.0;
    } column;
    struct Beam {
        double quantityA = 0.0;
        double quantityB = 0.0;
        double surfaceArea = 0.0;
        double volume = 0.0;
        double quantityC = 0.0;
        double quantityD = 0.0;
        double beamQuantity1 = 0.0;
        double beamQuantity2 = 0.0;
        double beamQuantity3 = 0.0;
        double beamQuantity4 = 0.0;
        double beamQuantity5 = 0.0;
        double beamQuantity6 = 0.0;
    } beam;
    // A door's or window's section.
    struct Opening {
        double nominalWidth = 0.0;
        double nominalHeight = 0.0;
        double area = 0.0;
        double lowerArea = 0.0;
        double volume = 0.0;
        double grossVolume = 0.0;
        double surfaceArea = 0.0;
    } opening;
    // A zone's section: its area, the perimeter of its holes, its volume and the values A to S; C and D
    // are whole numbers, side by side in one double's place. The host recomputes area, hole perimeter and
    // volume when the zone is stored.
    struct Zone {
        double area = 0.0;
        double holePerimeter = 0.0;
        double quantityA = 0.0;
        std::int32_t quantityC = 0;
        std::int32_t quantityD = 0;
        double quantityB = 0.0;
        double quantityE = 0.0;
        double quantityF = 0.0;
        double quantityG = 0.0;
        double quantityH = 0.0;
        double quantityI = 0.0;
        double volume = 0.0;
        double quantityO = 0.0;
        double quantityP = 0.0;
        double quantityN = 0.0;
        double quantityM = 0.0;
        double quantityJ = 0.0;
        double quantityK = 0.0;
        double quantityL = 0.0;
        double quantityQ = 0.0;
        double quantityR = 0.0;
        double quantityS = 0.0;
    } zone;
    // A free form's section: its surface area and its volume.
    struct FreeForm {
        double surfaceArea = 0.0;
        double volume = 0.0;
    } freeForm;
    // A curtain wall's section: the area of its edges, eight further values, its surface area, its
    // outline length and its height.
    struct CurtainWall {
        double edgeArea = 0.0;
        double values[8] = {};
        double surfaceArea = 0.0;
        double length = 0.0;
        double height = 0.0;
    } curtainWall;
    // A curtain-wall panel's section: its surface area.
    struct Panel {
        double surfaceArea = 0.0;
    } panel;
    // A roof's section: areas of its lower and upper surface and of its edges, its volume, the area and
    // the perimeter of its holes, its gross volume and the further roof values A to L.
    struct Roof {
        double lowerArea = 0.0;
        double area = 0.0;
        double edgeArea = 0.0;
        double volume = 0.0;
        double holeArea = 0.0;
        double holePerimeter = 0.0;
        double quantityA = 0.0;
        double quantityB = 0.0;
        double quantityC = 0.0;
        double grossVolume = 0.0;
        double quantityD = 0.0;
        double quantityE = 0.0;
        double quantityF = 0.0;
        double quantityG = 0.0;
        double quantityH = 0.0;
        double quantityI = 0.0;
        double quantityJ = 0.0;
        double quantityK = 0.0;
        double quantityL = 0.0;
    } roof;
    // A slab's section: areas of its bottom, top and side, its volume and perimeter, the area and the
    // perimeter of its holes, the further slab values A to C and its gross volume.
    struct Slab {
        double bottomArea = 0.0;
        double topArea = 0.0;
        double sideArea = 0.0;
        double volume = 0.0;
        double perimeter = 0.0;
        double holeArea = 0.0;
        double holePerimeter = 0.0;
        double quantityA = 0.0;
        double quantityB = 0.0;
        double quantityC = 0.0;
        double grossVolume = 0.0;
    } slab;
    // A skylight's section: its nominal width and height, its area and its volume.
    struct Skylight {
        double nominalWidth = 0.0;
        double nominalHeight = 0.0;
        double area = 0.0;
        double volume = 0.0;
    } skylight;
    // A hatch's section: its area, its perimeter, the perimeter and the area of its holes.
    struct Hatch {
        double area = 0.0;
        double perimeter = 0.0;
        double holePerimeter = 0.0;
        double holeArea = 0.0;
    } hatch;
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
