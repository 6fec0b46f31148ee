#pragma once
// Requests by four-character code: one dispatcher per host family, each taking a code and up to three
// pointer arguments and answering a host error code (0 = success; err::NoTableEntry for a code the
// host does not serve). The records below are what the codes of the core read and write; later areas
// add their records in their own headers and their handlers to the stand-in's dispatch table.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"

namespace hostapi {

enum class Family : std::int32_t {
    Environment = 1,
    Database = 2,
    Goodies = 3,
    Automation = 4,
    Interface = 5,
    ElementTool = 6,
    LibraryPart = 7, // the library-part services (hostapi/LibraryParts.h)
    Ifc = 8,         // the IFC data of elements (hostapi/Ifc.h)
    Model3D = 9,     // the 3D components and the model export (hostapi/Model3D.h)
    Element = 10,    // the element services served by role (hostapi/ElementRoles.h)
};

class RequestServices {
public:
    virtual ~RequestServices() = default;
    virtual Result request(Family family, std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                           void* p3 = nullptr) = 0;
};

namespace code {
// Environment
constexpr std::uint32_t ProjectInfo = fourCC("PROJ");     // p1 ProjectInfo*
constexpr std::uint32_t ApplicationInfo = fourCC("APPL"); // p1 ApplicationInfo*
constexpr std::uint32_t SpecialFolder = fourCC("GSPF");   // p1 SpecialFolderRequest*
constexpr std::uint32_t IsSuspendGroup = fourCC("ISSG");  // p1 bool* (suspension on)
constexpr std::uint32_t SelectTool = fourCC("STBX");      // p1 ToolBoxItem*
constexpr std::uint32_t GetTool = fourCC("GTBX");         // p1 ToolBoxItem* (out)
// Element tool
constexpr std::uint32_t SuspendGroups = fourCC("SUSP"); // toggles group suspension; no arguments
// Interface
constexpr std::uint32_t GetMenuItemFlags = fourCC("GMIF"); // p1 MenuItemRef*, p2 std::int32_t* (out)
constexpr std::uint32_t SetMenuItemFlags = fourCC("SMIF"); // p1 MenuItemRef*, p2 std::int32_t*
constexpr std::uint32_t SetMenuItemText = fourCC("SMIT");  // p1 MenuItemRef*, p2 const std::string* (UTF-8)
constexpr std::uint32_t ToolSettings = fourCC("SETD");     // p1 ToolBoxItem*
constexpr std::uint32_t ChooseLayer = fourCC("BADL");      // p1 LayerChoice*
// Automation
constexpr std::uint32_t OpenProject = fourCC("OPEN"); // p1 OpenRequest*
constexpr std::uint32_t SaveProject = fourCC("SAVE"); // p1 SaveRequest* (may be null: save in place)
// Database
constexpr std::uint32_t RenovationFilter = fourCC("GARF"); // p1 Guid* (out)
// Goodies: command parameter lists
constexpr std::uint32_t CreateParams = fourCC("ICLP"); // p1 ParamList** (out)
constexpr std::uint32_t AppendParam = fourCC("ACLP");  // p1 ParamList*, p2 const CommandParam*
constexpr std::uint32_t CountParams = fourCC("NCLP");  // p1 ParamList*, p2 std::int32_t* (out)
constexpr std::uint32_t GetParam = fourCC("GCLP");     // p1 ParamList*, p2 std::int32_t* (1-based), p3 CommandParam*
constexpr std::uint32_t FreeParams = fourCC("FCLP");   // p1 ParamList* (frees the list with its names and texts)

// The codes of the project and element model, by family (records: hostapi/Databases.h; 'GPRF' is
// code::Preferences of hostapi/Preferences.h).
// Database: current database and front window, switching, creating and deleting.
constexpr std::uint32_t CurrentDatabase = fourCC("GDAT");       // p1 DatabaseInfo* (out)
constexpr std::uint32_t WindowDatabase = fourCC("GWIN");        // p1 DatabaseInfo* (out)
constexpr std::uint32_t ChangeCurrentDatabase = fourCC("CDAT"); // p1 DatabaseInfo* (kind, Guid)
constexpr std::uint32_t NewDatabase = fourCC("NDAT");           // p1 DatabaseInfo* (in; out: the Guid)
constexpr std::uint32_t DeleteDatabase = fourCC("DDAT");        // p1 DatabaseInfo* (kind, Guid)
// Database: the Guid lists by kind; p1 Guid** (out: a host pointer block in ascending Guid order).
constexpr std::uint32_t DetailList = fourCC("GDDI");
constexpr std::uint32_t Document3DList = fourCC("GD3D");
constexpr std::uint32_t ElevationList = fourCC("GEDI");
constexpr std::uint32_t InteriorElevationList = fourCC("GIED");
constexpr std::uint32_t LayoutList = fourCC("GLDI");
constexpr std::uint32_t MasterLayoutList = fourCC("GMDI");
constexpr std::uint32_t SectionList = fourCC("GSDI");
constexpr std::uint32_t WorksheetList = fourCC("GWDI");
// Database: elements, database information and view requests.
constexpr std::uint32_t ElementByGuid = fourCC("GEFA");
constexpr std::uint32_t GetDatabaseInfo = fourCC("GDBI");    // p1 DatabaseInfo* (in: kind, Guid; out: all)
constexpr std::uint32_t ModifyDatabaseInfo = fourCC("MDAT"); // p1 DatabaseInfo*
// p1 const std::int16_t* (kind), p2 const std::int32_t* (old index), p3 Guid* (out)
constexpr std::uint32_t DatabaseOfOldId = fourCC("GGOD");
constexpr std::uint32_t WholeExtent = fourCC("GEX2");
constexpr std::uint32_t ZoomExtent = fourCC("GZOM");
constexpr std::uint32_t GetDrawingScale = fourCC("GSCL");
constexpr std::uint32_t ChangeDrawingScale = fourCC("CDRS");
constexpr std::uint32_t PointToCoord = fourCC("PTOC");
constexpr std::uint32_t DrawElement = fourCC("DRWE");
constexpr std::uint32_t RedrawDatabase = fourCC("DRDB");
constexpr std::uint32_t RebuildDatabase = fourCC("RBDB");
constexpr std::uint32_t ChangeElementIdText = fourCC("GCIS");
constexpr std::uint32_t ElementIdText = fourCC("GEIS");
constexpr std::uint32_t ElementBox3D = fourCC("CABO");
constexpr std::uint32_t Refresh = fourCC("RFSH");
constexpr std::uint32_t DrawingLinkInfo = fourCC("GDLN"); // p1 const Guid*, p2 DrawingLinkInfo* (out)
constexpr std::uint32_t CreateSubset = fourCC("CRSS");
constexpr std::uint32_t SubsetDefinition = fourCC("GSSD");
// Environment: users, notes, location, layer combinations, layouts, storeys, projections, navigator.
constexpr std::uint32_t SharedUsers = fourCC("SHAR");
constexpr std::uint32_t ProjectNotes = fourCC("GPRN");
constexpr std::uint32_t GetLocation = fourCC("GPLA");
constexpr std::uint32_t ChangeLocation = fourCC("CPLA");
constexpr std::uint32_t LayerCombination = fourCC("GCLC");
constexpr std::uint32_t GetLayoutInfo = fourCC("GLAY");    // p1 LayoutInfo* (out), p2 Guid* (the layout)
constexpr std::uint32_t ChangeLayoutInfo = fourCC("CLAY"); // p1 LayoutInfo*, p2 Guid* (the layout)
constexpr std::uint32_t GetStoreys = fourCC("GSTO");       // p1 StoreyInfo* (out), p2 the flags (storeyinfo)
constexpr std::uint32_t ChangeStorey = fourCC("CSTO");     // p1 StoreyCommand*
constexpr std::uint32_t GetProjection3D = fourCC("GP3D");
constexpr std::uint32_t ChangeProjection3D = fourCC("CP3D");
constexpr std::uint32_t NavigatorSet = fourCC("GNSE");
constexpr std::uint32_t NavigatorSetCount = fourCC("GNSN");
constexpr std::uint32_t NavigatorChildren = fourCC("GNCI");
constexpr std::uint32_t NavigatorParent = fourCC("GNPI");
constexpr std::uint32_t NavigatorItem = fourCC("GNIT");
constexpr std::uint32_t SearchNavigatorItem = fourCC("SNVI");
constexpr std::uint32_t NavigatorView = fourCC("GNVI");
constexpr std::uint32_t NewNavigatorItem = fourCC("NHNV");
constexpr std::uint32_t ChangeNavigatorItem = fourCC("CHNV");
constexpr std::uint32_t MoveNavigatorItem = fourCC("SNIP");
// Goodies.
constexpr std::uint32_t SelectionCodeToType = fourCC("NTOE"); // p1 const int32_t* (code), p2 int16_t* (out: type)
constexpr std::uint32_t TextLineLength = fourCC("GTLL");
// p1 const Guid* (the element), p2 const std::int32_t* (node, from 1), p3 Coord3D* (out): an
// element's special point; refused past its last node.
constexpr std::uint32_t SpecialPointCoord = fourCC("NTOC");
constexpr std::uint32_t ParameterScript = fourCC("RPAS");
constexpr std::uint32_t LibraryPartName = fourCC("GULN");
constexpr std::uint32_t LibraryPartSubtype = fourCC("CLPS");
constexpr std::uint32_t CompareFamilies = fourCC("COMP");
constexpr std::uint32_t GuidToHostGuid = fourCC("AGIG");
constexpr std::uint32_t HostGuidToGuid = fourCC("IGAG");
// Automation.
constexpr std::uint32_t ChangeWindow = fourCC("CHWD"); // p1 DatabaseInfo* (kind, Guid)
constexpr std::uint32_t Doom = fourCC("DOOM");
constexpr std::uint32_t Zoom = fourCC("ZOOM");
constexpr std::uint32_t Rebuild = fourCC("RBLD");
constexpr std::uint32_t OpenNavigatorView = fourCC("GOVW");
constexpr std::uint32_t Publish = fourCC("PUBL");
// Interface.
constexpr std::uint32_t HighlightElements = fourCC("HGEL");
constexpr std::uint32_t ObjectSettings = fourCC("OBJS");
// Element tool: p1 a handle of ElementHeader records (refreshed in place on success), p2 const
// std::int32_t* (their count). The order codes step by one (OFR1, OBA1) or go to an end (OFR0, OBA0).
constexpr std::uint32_t Group = fourCC("GRUP");
constexpr std::uint32_t Ungroup = fourCC("UGRP");
constexpr std::uint32_t BringForward = fourCC("OFR1");
constexpr std::uint32_t BringToFront = fourCC("OFR0");
constexpr std::uint32_t SendBackward = fourCC("OBA1");
constexpr std::uint32_t SendToBack = fourCC("OBA0");
constexpr std::uint32_t Lock = fourCC("LOCK");
constexpr std::uint32_t Unlock = fourCC("ULCK");
// Goodies: a Guid to and from its 22-character compact text (host/README.md gives the encoding)
constexpr std::uint32_t GuidToCompactText = fourCC("AGIG"); // p1 const Guid*, p2 std::string* (out)
constexpr std::uint32_t CompactTextToGuid = fourCC("IGAG"); // p1 const std::string*, p2 Guid* (out)
} // namespace code

// 'PROJ': the open project. Answers err::NoProject when none is open.
struct ProjectInfo {
    bool untitled = true;
    std::string location; // native path of the project file; empty when untitled
    bool teamwork = false;
    std::int16_t userId = 0; // the current user of a shared project
};

// 'APPL'
struct ApplicationInfo {
    std::string language; // e.g. "INT"
    std::int32_t mainVersion = 21;
};

// 'GSPF': folder 6 (application data), 7 (user preferences), 8 (the folder that holds "Add-Ons").
struct SpecialFolderRequest {
    std::int32_t folderId = 0;
    std::string path; // out: native path ending with "/"
};

// 'STBX', 'GTBX', 'SETD': an element tool by element type and variation.
struct ToolBoxItem {
    std::int16_t typeId = 0;
    std::uint32_t variation = 0;
};

// 'GMIF', 'SMIF', 'SMIT': an item of one of the add-on's menus (1-based index).
struct MenuItemRef {
    std::int16_t menuResId = 0;
    std::int32_t itemIndex = 0;
};
namespace menuflag {
constexpr std::int32_t Disabled = 1 << 0;
constexpr std::int32_t Checked = 1 << 1;
} // namespace menuflag

// 'BADL': the layer choice for an element type.
struct LayerChoice {
    std::int16_t typeId = 0;
    std::int16_t layerIndex = 0; // in: the current layer; out: the chosen one
    bool chosen = false;         // out: the user chose a layer
};

// 'OPEN'
struct OpenRequest {
    std::string location;
    bool silent = true;
    bool closeCurrent = true;
};

// 'SAVE'
struct SaveRequest {
    std::string location; // empty: the project's own file
};

// Command parameters: texts (type 1), 32-bit integers (2), reals (3).
struct ParamList; // host-owned; made by 'ICLP', freed by 'FCLP'
namespace paramtype {
constexpr std::int32_t Text = 1;
constexpr std::int32_t Integer = 2;
constexpr std::int32_t Real = 3;
} // namespace paramtype
struct CommandParam {
    std::string name;
    std::int32_t type = paramtype::Integer;
    std::string text;
    std::int32_t integer = 0;
    double real = 0;
    std::int32_t index = 0;    // 1-based position in the list; 'GCLP' sets it
    std::int32_t modified = 0; // 1 when the parameter's flags are not 0
};

} // namespace hostapi
