#pragma once
// The host's library of library parts: the part record every library request reads and writes, the
// section header and request, the details record, the parameter-owner record of the parameter-change
// exchange, the image conversion record of 'CMPI' and the library-folder record of 'GLIB'.
//
// Locations travel as host memory handles holding the native UTF-8 path and its 0 byte; whoever fills
// a location into a record owns it and frees it with the memory services.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"
#include "hostapi/Requests.h"
#include "hostapi/Unicode.h"

namespace hostapi {

constexpr int LibPartNameUnits = 128; // UTF-16 units, a terminating 0 included
constexpr int FamilyIdBytes = 128;    // a family identifier text and its terminating 0

namespace libtype {
constexpr std::int32_t Any = 0;
constexpr std::int32_t Window = 2;
constexpr std::int32_t Door = 3;
constexpr std::int32_t Object = 4;
constexpr std::int32_t Lamp = 5;
constexpr std::int32_t ZoneStamp = 6;
constexpr std::int32_t Property = 7;
constexpr std::int32_t Label = 9;
constexpr std::int32_t Macro = 10;
constexpr std::int32_t Picture = 11;
constexpr std::int32_t Skylight = 13;
} // namespace libtype

struct LibPart {
    std::int32_t typeID = 0;
    std::int32_t index = 0; // from 1; 0 none
    unsigned short docuName[LibPartNameUnits] = {};
    unsigned short fileName[LibPartNameUnits] = {};
    bool missingDef = false;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::int32_t callerValue = 0; // given when a file is registered as a part
    std::int16_t hostValue = 0;   // filled in by the host when it creates or reads a part
    char** location = nullptr;    // owned by whoever filled it in
    char ownUnID[FamilyIdBytes] = {};
    char parentUnID[FamilyIdBytes] = {};
};

struct LibPartSection {
    std::uint32_t sectType = 0;
    std::int16_t subIdent = 0;
};

// The section requests 'LPGS' (get), 'LPAS' (add to the part being created) and 'LPUS' (update).
struct SectionRequest {
    std::int32_t index = 0; // the part (get and update)
    LibPartSection header;
    char** data = nullptr;     // get: out, the caller owns it; add and update: in, stays the caller's
    UniString* text = nullptr; // get: filled for the text codes when given; add and update: optional in
};

// The details record of a part: the first and third bytes by name, the rest carried whole.
struct LibPartDetails {
    std::uint8_t fixSize = 0;
    std::uint8_t reserved = 0;
    std::uint8_t autoHotspot = 0;
    std::uint8_t rest[61] = {};
};

// 'LPGP': a part's default parameters.
struct PartParametersRequest {
    std::int32_t index = 0;
    double a = 0.0;
    double b = 0.0;
    std::int32_t count = 0;
    char** params = nullptr; // out; the caller frees it with its value handles
};

// 'LPBP': builds a parameter section ('PARD') from a parameter handle and the two sizes.
struct ParameterSectionRequest {
    const LibPart* part = nullptr;
    char** params = nullptr; // in, stays the caller's
    double a = 0.0;
    double b = 0.0;
    char** section = nullptr; // out; the caller owns it
};

// Whose parameters an exchange ('OPAR') changes: an element by Guid, or a library part by index.
struct ParameterOwner {
    Guid guid;
    std::int32_t libInd = 0;
    std::int32_t typeID = 0;
    std::int32_t index = 0;
    std::uint32_t variationID = 0; // a tool default: the element type and this variation
};

// 'CMPI': converts an image held in a handle to another MIME type.
struct ImageConversion {
    char** input = nullptr;
    char outputMime[64] = {};
    char** output = nullptr; // out; the caller owns it
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    bool flag = false;
};

// One library folder of 'GLIB' / 'SLIB' / 'LLIB' (a host handle of these records).
constexpr int LibraryPathBytes = 1024;
struct LibraryInfo {
    char location[LibraryPathBytes] = {}; // native UTF-8 path, 0-terminated
    std::int32_t flags = 0;
};

namespace code {
// Library part family (p1 as noted).
constexpr std::uint32_t SearchLibPart = fourCC("LPSR");     // p1 LibPart* (type, document or file name in; all out)
constexpr std::uint32_t LibPartCount = fourCC("LPGN");      // p1 std::int32_t* (out)
constexpr std::uint32_t GetLibPart = fourCC("LPGT");        // p1 LibPart* (index in; all out)
constexpr std::uint32_t RegisterLibPart = fourCC("LPRG");   // p1 LibPart* (type, location, callerValue in; index out)
constexpr std::uint32_t LibPartParameters = fourCC("LPGP"); // p1 PartParametersRequest*
constexpr std::uint32_t LibPartDetailsGet = fourCC("LPGD"); // p1 std::int32_t* index, p2 LibPartDetails* (out)
constexpr std::uint32_t LibPartSectionList =
    fourCC("LPSL"); // p1 std::int32_t* index, p2 std::int32_t* count, p3 char*** headers
constexpr std::uint32_t GetSection = fourCC("LPGS");    // p1 SectionRequest*
constexpr std::uint32_t CreateLibPart = fourCC("LPCR"); // p1 LibPart* (the part to create)
constexpr std::uint32_t AddSection = fourCC("LPAS");    // p1 SectionRequest*
constexpr std::uint32_t SetDetails = fourCC("LPSD");    // p1 LibPart*, p2 char** parameter section, p3 LibPartDetails*
constexpr std::uint32_t SaveLibPart = fourCC("LPSV");   // p1 LibPart* (index, type, family ids, hostValue out)
constexpr std::uint32_t UpdateSection = fourCC("LPUS"); // p1 SectionRequest*
constexpr std::uint32_t BuildParameterSection = fourCC("LPBP"); // p1 ParameterSectionRequest*
// Goodies ('CLPS' code::LibraryPartSubtype: p1 const char* family, p2 const char* ancestor; 'COMP'
// code::CompareFamilies: p1, p2 const char*).
constexpr std::uint32_t LibPartFamilyId = fourCC("GLUI"); // p1 std::int32_t* index, p2 char[FamilyIdBytes] (out)
constexpr std::uint32_t ConvertImage = fourCC("CMPI");    // p1 ImageConversion*
constexpr std::uint32_t OpenParameters = fourCC("OPAR");  // p1 ParameterOwner*
constexpr std::uint32_t ChangeParameter = fourCC("CHGP"); // p1 ParameterChange*
constexpr std::uint32_t GetParameters = fourCC("GPAR");   // p1 char*** (out, the recalculated parameter handle)
constexpr std::uint32_t CloseParameters = fourCC("CPAR"); // no arguments
// Environment.
constexpr std::uint32_t GetLibraries =
    fourCC("GLIB"); // p1 char*** (out: LibraryInfo records), p2 std::int32_t* selected
constexpr std::uint32_t SetLibraries = fourCC("SLIB");     // p1 char** (LibraryInfo records)
constexpr std::uint32_t AddLibrary = fourCC("ALIB");       // p1 const char* location
constexpr std::uint32_t ReloadLibraries = fourCC("LLIB");  // p1 char** (LibraryInfo records)
constexpr std::uint32_t OverwriteLibPart = fourCC("OWLP"); // p1 std::int32_t* (1 on, 0 off)
} // namespace code

} // namespace hostapi
