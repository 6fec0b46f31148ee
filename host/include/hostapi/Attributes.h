#pragma once
// The host's attribute tables: attributes addressed by a type (1 pen, 2 layer, 3 line type, 4 fill,
// 5 composite, 6 surface material, 7 city, 8 layer combination, 9 zone category, 10 font, 11 profile,
// 17 building material; 1 to 18) and an index from 1 to the type's count. Variable-length parts (skins
// and lines of composites, layer states of combinations, zone-category parameters) travel in the
// definitions record as memory handles; the add-on data kept with an attribute travels in a handle too.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"

namespace hostapi {

namespace attrtype {
constexpr std::uint8_t Pen = 1;
constexpr std::uint8_t Layer = 2;
constexpr std::uint8_t LineType = 3;
constexpr std::uint8_t Fill = 4;
constexpr std::uint8_t Composite = 5;
constexpr std::uint8_t SurfaceMaterial = 6;
constexpr std::uint8_t City = 7;
constexpr std::uint8_t LayerCombination = 8;
constexpr std::uint8_t ZoneCategory = 9;
constexpr std::uint8_t Font = 10;
constexpr std::uint8_t Profile = 11;
constexpr std::uint8_t BuildingMaterial = 17;
constexpr std::uint8_t Last = 18;
} // namespace attrtype

// Layer status bits in the header's flag word.
namespace layerflag {
constexpr std::uint16_t Hidden = 0x0001;
constexpr std::uint16_t Locked = 0x0002;
constexpr std::uint16_t OutsideWorkspace = 0x0004;
constexpr std::uint16_t StatusBit4 = 0x0010; // kept with the layer; the stand-in gives it no meaning
} // namespace layerflag

// Surface-material texture status bits.
namespace texturestatus {
constexpr std::uint16_t MirroredX = 1 << 10;
constexpr std::uint16_t MirroredY = 1 << 11;
constexpr std::uint16_t HasTexture = 1 << 12;
} // namespace texturestatus

struct AttributeHeader {
    std::uint8_t typeID = 0;
    std::int16_t index = 0;
    std::uint16_t flags = 0;
    std::string name; // at most 255 bytes
};

struct PenRecord {
    double red = 0.0; // 0..1
    double green = 0.0;
    double blue = 0.0;
    double width = 0.0; // millimetres
    std::string description;
};

struct LayerRecord {
    std::int32_t group = 0;
};

struct LayerCombinationRecord {
    std::int16_t stateCount = 0; // layer-state records in the definitions' layer-state handle
};

struct CompositeRecord {
    std::int16_t skinCount = 0;
    std::uint16_t flags = 0;
};

struct RGBColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// A file location: a native path.
struct FileLocation {
    std::string path;
};

// The surface material. The record's holder owns textureFile: the host gives a new location with
// every record it hands out and copies the one it is given.
struct SurfaceMaterialRecord {
    std::int32_t materialType = 0;
    std::int16_t ambient = 0; // percentages
    std::int16_t diffuse = 0;
    std::int16_t specular = 0;
    std::int16_t transparency = 0;
    std::int16_t shininess = 0; // hundredths of a percent
    std::int16_t transparencyAttenuation = 0;
    std::int16_t emissionAttenuation = 0;
    RGBColour surfaceColour;
    RGBColour specularColour;
    RGBColour emissionColour;
    std::uint16_t textureStatus = 0; // texturestatus bits
    std::uint8_t textureMissing = 0; // not 0: the texture file is missing
    double textureXSize = 0.0;
    double textureYSize = 0.0;
    double textureAngle = 0.0;
    std::u16string textureName;
    FileLocation* textureFile = nullptr;
};

struct CityRecord {
    std::int16_t angle1 = 0; // whole minutes
    std::int16_t angle2 = 0;
    std::int16_t value3 = 0;
};

struct ZoneCategoryRecord {
    char16_t code[8] = {};       // at most 7 units and a terminator
    char16_t stampName[16] = {}; // at most 15 units and a terminator
    RGBColour colour;
};

struct ProfileRecord {
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    std::uint8_t flag3 = 0;
};

struct BuildingMaterialRecord {
    std::int16_t fillIndex = 0;
    std::int16_t firstPenIndex = 0;
    std::int16_t secondPenIndex = 0;
    std::uint16_t finishIndex = 0;
    double property1 = 0.0;
    double property2 = 0.0;
    double property3 = 0.0;
};

// One attribute: its header and the part of its kind (only the part of the header's type is
// meaningful). Fonts, line types and fills carry nothing beyond the header.
struct AttributeRecord {
    AttributeHeader header;
    PenRecord pen;
    LayerRecord layer;
    LayerCombinationRecord layerCombination;
    CompositeRecord composite;
    SurfaceMaterialRecord surface;
    CityRecord city;
    ZoneCategoryRecord zoneCategory;
    ProfileRecord profile;
    BuildingMaterialRecord buildingMaterial;
};

// The records in the definitions' handles.
struct CompositeSkin {
    std::int16_t buildingMaterial = 0;
    std::int16_t framePen = 0;
    double thickness = 0.0;
    std::uint16_t flags = 0;
};
struct CompositeLine {
    std::int16_t linePen = 0;
    std::int16_t lineType = 0;
    std::uint16_t flags = 0;
};
struct LayerStateRecord {
    std::int16_t index = 0;
    std::uint16_t flags = 0;
    std::int32_t group = 0;
};

// The definitions of an attribute: memory handles (null when absent), in the record's order. Counts
// are the handle's size divided by the size of the record it holds.
struct AttributeDefinitions {
    char** dashItems = nullptr;   // line-type dashes
    char** lineItems = nullptr;   // line-type symbol lines
    char** fillLines = nullptr;   // fill pattern lines
    char** fillLengths = nullptr; // fill line lengths
    char** skins = nullptr;       // CompositeSkin records
    char** lines = nullptr;       // CompositeLine records (one more than the skins)
    char** layerStates = nullptr; // LayerStateRecord records of a layer combination
    char** parameters = nullptr;  // ParameterRecord records of a zone category's stamp
};

// The add-on data kept with one attribute.
struct AttributeUserData {
    std::int16_t dataVersion = 0;
    std::uint16_t platformSign = 0; // 'MM' or 'WW'
    char** dataHandle = nullptr;    // the receiver owns it
};

class AttributeServices {
public:
    virtual ~AttributeServices() = default;
    // By record.header.typeID and record.header.index; General when there is no such attribute.
    virtual Result getAttribute(AttributeRecord& record) = 0;
    // The highest index of the type, deleted indices included.
    virtual Result getAttributeCount(std::uint8_t typeID, std::int16_t& count) = 0;
    // By type and name (header.typeID, header.name): the header found.
    virtual Result searchAttribute(AttributeHeader& header) = 0;
    // A new attribute of record.header.typeID: the new index is written into record.header.index.
    virtual Result createAttribute(AttributeRecord& record, const AttributeDefinitions* definitions) = 0;
    // Replaces the attribute at record.header.index; the definitions' null handles keep what is stored.
    virtual Result modifyAttribute(AttributeRecord& record, const AttributeDefinitions* definitions) = 0;
    virtual Result deleteAttribute(const AttributeHeader& header) = 0;
    // Deletes count indices of one type; General (after deleting the others) when one is missing.
    virtual Result deleteAttributes(std::uint8_t typeID, const std::int16_t* indices, std::int32_t count) = 0;
    // New handles of the attribute's definitions; the receiver disposes them (disposeDefinitions).
    virtual Result getDefinitions(std::uint8_t typeID, std::int16_t index, AttributeDefinitions& definitions) = 0;
    // Frees every handle of the record and sets it to null.
    virtual Result disposeDefinitions(AttributeDefinitions& definitions) = 0;
    // The add-on data of the attribute; NoData (with an empty record) when it has none.
    virtual Result getUserData(const AttributeHeader& header, AttributeUserData& data) = 0;
};

} // namespace hostapi
