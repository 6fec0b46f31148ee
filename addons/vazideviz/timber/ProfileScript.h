#pragma once
// The polygon of a profile part: a block of GDL text between the lines "!MORVIA_PROFILE_START" and
// "!MORVIA_PROFILE_END" that sets nHoles, profWideOrig and profDeepOrig and puts the vertex values for
// the part's own script. The writer makes the block from a polygon and puts it into the part's
// master script (the 3D script for parts of version 2); two readers turn a stored block back into a
// polygon: reader A the "put" form the writer makes, reader B the status-code polygons of version 2
// parts. Every number goes through the script number writer (rounded to 0.00001, six significant
// digits, a point as separator).
#include "Src/Environment/String.h"

namespace kestrova {
class CadPoint;
class CadPolygon;
class ObjectSource;
class ParameterList;
class ParametricSource;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

// The profile types, in the order of the New Profile dialog's pop-up.
enum ProfileType : int { ElevationProfile = 0, SectionProfile = 1, LatheProfile = 2, PolyExtrusionProfile = 3 };

inline constexpr const char* ProfileStartMarker = "!MORVIA_PROFILE_START";
inline constexpr const char* ProfileEndMarker = "!MORVIA_PROFILE_END";
// The family identifier of a part that is to get a fresh one when it is stored.
inline constexpr const char* ZeroFamilyText =
    "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";

// The integer parameter "morvia_version", 3 when the list has none.
int getProfileVersion(ParameterList& parameters);

// The block text of the polygon for the type, with its sizes W (across) and D (along x); false without
// a vertex. The polygon is oriented first when closed (outline counter-clockwise, holes clockwise).
bool makeProfileBlock(CadPolygon& polygon, int type, String& block, double& width, double& depth);

// Orients the polygon, writes its block, sets "canResizeProfile" false, "profWide" and "profDeep" when
// the part has all three, and puts the block into the part (in memory; storing is the caller's).
// False without a vertex or without the marker pair.
bool writeProfileScript(ParametricSource& part, int type, CadPolygon& polygon);
// Replaces the text between the markers of the section the part's version chooses; false (nothing
// changed) when a marker is missing or the end marker comes first.
bool replaceProfileBlock(ParametricSource& part, const String& block);
// Reads the stored polygon back, moves it (type 0: its box to the origin, offset set to that move;
// type 1: by the offset, whose y then becomes 0) and writes it again.
bool rewriteProfileScript(ParametricSource& part, int type, CadPoint& offset);

// The stored polygon text: between the markers of the 3D script, else of the master script, else the
// whole file of the macro part named by the part's name and "_put". Always true; the text may be empty.
bool readProfileText(ParametricSource& part, String& text);
// Reader A: the "put" form of the writer; false without "put", without "nholes = ", on a vertex line of
// fewer than three comma-terminated values, or for a polygon that is not valid.
bool parseProfileText(const String& text, CadPolygon& polygon);
// Reader B: status-code triples (x, y, status) after the first "put"; false when the values do not end
// on a whole triple or the polygon is not valid.
bool parseProfileStatusText(const String& text, CadPolygon& polygon);
// The reader the part's version chooses (B for version 2, else A).
bool parseStoredProfile(int version, const String& text, CadPolygon& polygon);

// Stores the part through the project's library with every section and its parameters; false when the
// host refuses (for instance a part in a read-only folder).
bool storeWholePart(ParametricSource& part);

// The text between the first start and the first end marker of a text (both searched from its start);
// false when either is missing or the end comes first.
bool findMarkedRange(const String& text, const char* start, const char* end, int& from, int& to);

} // namespace halvenk
