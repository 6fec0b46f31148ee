/*
 * Holds the starting values of the covering presets as constant tables and hands each table to its
 * preset class as a span. A row names a library-part parameter and gives the number of values a
 * new preset starts with and the default they share. Number rows also carry a kind, while text
 * rows leave it out. The tables live as long as the program, so a span returned by fields() stays
 * valid and nobody has to free it. A field name has to match the parameter it serves, so renaming
 * one means changing the library part too.
 */
#include "data/CoveringPresets.h"

namespace kestrova {

namespace {

using Kind = PresetFieldRow::Kind;
// Short forms for the kind column of the tables below. A row without a kind is a text field, so a
// number row that loses its kind no longer reads as the same sort of row.
constexpr Kind Real = Kind::Real;
constexpr Kind Angle = Kind::Angle;
constexpr Kind Boolean = Kind::Boolean;
constexpr Kind Int32 = Kind::Int32;

// Lengths in metres. Angle defaults are the numbers the library parts take as they are.

constexpr PresetFieldRow kRoofCladding[] = {
    {"roofCladdingType", 1, "Corrugate"},    {"roofCladdingThick", Real, 1, 0.02},
    {"roofTileLength", Real, 1, 0.45},       {"roofTileWidth", Real, 1, 0.3},
    {"roofTileThick", Real, 1, 0.025},       {"roofRibSpacing", Real, 1, 0.12},
    {"roofRibHeight", Real, 1, 0.09},        {"roofRibWidth", Real, 1, 0.09},
    {"roofCladdingOverhang", Real, 1, 0.04}, {"cladFillPatternCalculated", Boolean, 1, 1},
};

// Read a row as name, kind, number of values, default: purlinSpacing starts with one length of
// 0.6, so purlins stand 600 mm apart. The two kinds of switch value appear here as 1 (on) and 0
// (off).
constexpr PresetFieldRow kRoofFraming[] = {
    {"roofFramingType", 1, "Timber"},         {"roofFramingModelled", Boolean, 1, 1},
    {"battenWidth", Real, 1, 0.045},          {"battenDepth", Real, 1, 0.07},
    {"purlinWidth", Real, 1, 0.045},          {"purlinDepth", Real, 1, 0.09},
    {"purlinSpacing", Real, 1, 0.6},          {"roofFramingSpace", Real, 1, 0.09},
    {"roofFramingWithinRoof", Boolean, 1, 0}, {"roofFramingIncludeFirstMember", Boolean, 1, 1},
};

// The ridge-board sizes start without a value: a new preset carries none until one is read into it.
constexpr PresetFieldRow kRoofEdgeBoards[] = {
    {"fasciaType", 1, ""},
    {"fasciaBoardN", Int32, 1, 1},
    {"fasciaBoardWidth", Real, 1, 0.2},
    {"fasciaBoardThick", Real, 1, 0.025},
    {"fasciaBoardDrop", Real, 1, 0.05},
    {"bargeMatchesFascia", Boolean, 1, 1},
    {"bargeBoardN", Int32, 1, 1},
    {"bargeBoardWidth", Real, 1, 0.2},
    {"bargeBoardThick", Real, 1, 0.025},
    {"bargeBoardDrop", Real, 1, 0.05},
    {"bargeEndExtension", Real, 1, 0.1},
    {"bargeEndAngle", Angle, 1, 0},
    {"ridgeMatchesBarge", Boolean, 1, 1},
    {"ridgeBoardN", Int32, 1, 1},
    {"ridgeBoardWidth", Real, 0, 0},
    {"ridgeBoardThick", Real, 0, 0},
    {"ridgeBoardDrop", Real, 0, 0},
};

// The fascia side and the eaves side carry separate types and widths. Both widths start at 0.6,
// but they are independent fields, so a new default for one has to be repeated for the other if
// they are to stay equal.
constexpr PresetFieldRow kRoofSoffit[] = {
    {"soffitFasciaType", 1, "Flat"},  {"soffitFasciaWidth", Real, 1, 0.6}, {"soffitThick", Real, 1, 0.006},
    {"soffitEavesType", 1, "Raking"}, {"soffitEavesWidth", Real, 1, 0.6},
};

// The ridge has its own sizes even though flashingRidgeMatchesBarge starts switched on, and they
// are not a copy of the barge's: the cap is 0.022 against 0.025, and there is no ridge drop.
// flashingBargeRunLong is a whole number, not a switch like the two Boolean rows.
constexpr PresetFieldRow kRoofFlashing[] = {
    {"flashingBargeType", 1, "Flat"},
    {"flashingBargeWidth", Real, 1, 0.15},
    {"flashingBargeCap", Real, 1, 0.025},
    {"flashingBargeDrop", Real, 1, 0.07},
    {"flashingBargeThick", Real, 1, 0.003},
    {"flashingBargeDepth", Real, 1, 0.012},
    {"flashingBargeRunLong", Int32, 1, 0},
    {"flashingRidgeMatchesBarge", Boolean, 1, 1},
    {"flashingRidgeType", 1, "Flat"},
    {"flashingRidgeWidth", Real, 1, 0.15},
    {"flashingRidgeThick", Real, 1, 0.003},
    {"flashingRidgeDepth", Real, 1, 0.012},
    {"flashingRidgeCap", Real, 1, 0.022},
    {"flashingTileWidth", Real, 1, 0.08},
    {"flashingTileLength", Real, 1, 0.25},
    {"flashingTileThick", Real, 1, 0.012},
    {"flashingValleyWidth", Real, 1, 0.11},
    {"flashingValleyThick", Real, 1, 0.002},
    {"flashingValleyDepth", Real, 1, 0.025},
    {"flashingApronType", 1, "Realistic"},
    {"flashingApronHeight", Real, 1, 0.2},
    {"flashingApronThick", Real, 1, 0.005},
    {"flashingApronWidth", Real, 1, 0.15},
    {"flashingApronDepth", Real, 1, 0.012},
    {"flashingApronToHolesHeight", Real, 1, 0.02},
    {"flashingApronToHolesIsNormal", Boolean, 1, 0},
};

// With these defaults the height equals the depth plus the lip (0.07 + 0.012 = 0.082). The three
// are plain independent fields, so nothing in the table keeps that sum when one of them is
// changed.
constexpr PresetFieldRow kRoofGutter[] = {
    {"gutterType", 1, "Half Round"},    {"gutterWidth", Real, 1, 0.12}, {"gutterDepth", Real, 1, 0.07},
    {"gutterHeight", Real, 1, 0.082},   {"gutterLip", Real, 1, 0.012},  {"gutterDrop", Real, 1, 0.03},
    {"gutterBargeType", 1, "Internal"},
};

constexpr PresetFieldRow kRoofDownpipe[] = {
    {"downpipeType", 1, "Circular"},
    {"downpipeDiameter", Real, 1, 0.08},
    {"downpipeWidth", Real, 1, 0.08},
    {"downpipeDepth", Real, 1, 0.08},
    {"downpipeDrop", Real, 1, 0.3},
    {"downpipeNeckAngle", Angle, 1, 60},
    {"downpipeToeAngle", Angle, 1, 60},
    {"downpipeHasBrackets", Boolean, 1, 0},
    {"downpipeBracketOrientation", 1, "Align"},
    {"downpipeBracketLength", Real, 1, 0.09},
    {"downpipeBracketSpacing", Real, 1, 0.9},
};

// The cladding change's width, thickness and space are switches, unlike the corners' lengths.
constexpr PresetFieldRow kWallCladding[] = {
    {"wallCladdingType", 1, "Generic"},
    {"wallCladdingAngle", Angle, 1, 0},
    {"wallCladdingAirSpace", Real, 1, 0},
    {"wallCladdingThick", Real, 1, 0.03},
    {"wallWeatherboardWidth", Real, 1, 0.2},
    {"wallWeatherboardThick", Real, 1, 0.02},
    {"wallWeatherboardCover", Real, 1, 0.165},
    {"wallBrickLength", Real, 1, 0.25},
    {"wallBrickThick", Real, 1, 0.09},
    {"wallBrickHeight", Real, 1, 0.05},
    {"wallBrickOffset", Real, 1, 0.05},
    {"wallBricksDetailed", Boolean, 1, 0},
    {"wallBrickEndThick", Real, 1, 0.09},
    {"wallMortarThick", Real, 1, 0.01},
    {"wallMortarRakeDepth", Real, 1, 0.01},
    {"wallBrickChamfer", Real, 1, 0.003},
    {"wallBrickRandomOffset", Real, 1, 0.01},
    {"wallBrickCutCourse", Int32, 1, 1},
    {"wallBrickStart", Int32, 2, 1},
    {"wallBrickEnd", Int32, 2, 1},
    {"wallBrickCutPosition", Int32, 2, 3},
    {"wallBattenWidth", Real, 1, 0.05},
    {"wallBattenThick", Real, 1, 0.02},
    {"wallBattenSpacing", Real, 1, 0.6},
    {"wallBattenOffset", Real, 1, 0},
    {"wallCorrugateThick", Real, 1, 0.07},
    {"wallCorrugateWidth", Real, 1, 0.15},
    {"wallPanelHeight", Real, 1, 2.4},
    {"wallPanelWidth", Real, 1, 1.2},
    {"wallPanelOffset", Real, 1, 0.02},
    {"wallPanelGap", Real, 1, 0.02},
    {"wallVerticalTrimPosition", 5, "Cladding"},
    {"wallExternalCornerType", 1, "None"},
    {"wallExternalCornerWidth", Real, 1, 0.05},
    {"wallExternalCornerThick", Real, 1, 0.02},
    {"wallExternalCornerSpace", Real, 1, 0},
    {"wallQuoinHeight", Real, 1, 0.15},
    {"wallQuoinLength", Real, 1, 0.3},
    {"wallQuoinGap", Real, 1, 0.01},
    {"wallInternalCornerType", 1, "None"},
    {"wallInternalCornerWidth", Real, 1, 0.05},
    {"wallInternalCornerThick", Real, 1, 0.02},
    {"wallInternalCornerSpace", Real, 1, 0},
    {"wallButtEndType", 1, "None"},
    {"wallButtEndWidth", Real, 1, 0.05},
    {"wallButtEndThick", Real, 1, 0.02},
    {"wallButtEndSpace", Real, 1, 0},
    {"wallCladdingChangeType", 1, "None"},
    {"wallCladdingChangeWidth", Boolean, 1, 0},
    {"wallCladdingChangeThick", Boolean, 1, 0},
    {"wallCladdingChangeSpace", Boolean, 1, 0},
};

// The type starts as None while the sizes already hold usable values, so picking another type does
// not begin from zero widths. The sill width is a field of its own beside hTrimWidth, though both
// start at 0.05.
constexpr PresetFieldRow kHorizontalTrims[] = {
    {"hTrimType", 1, "None"},      {"hTrimSillWidth", Real, 1, 0.05}, {"hTrimWidth", Real, 1, 0.05},
    {"hTrimThick", Real, 1, 0.02}, {"hTrimOrigin", 1, "Cladding"},    {"hTrimAirSpace", Real, 1, 0},
};

// Several values serve an array parameter, one column each (head, left and right jambs, sill).
// oTrimMatchReveal is a length beside the oTrimMatchSill switch.
constexpr PresetFieldRow kOpeningTrims[] = {
    {"oTrimOffsetHead", Real, 1, 0},
    {"oTrimOffsetLeftJamb", Real, 1, 0},
    {"oTrimOffsetRightJamb", Real, 1, 0},
    {"oTrimOffsetSill", Real, 1, 0},
    {"oTrimOffset", Real, 4, 0},
    {"oTrimAutoOffset", 1, "Custom"},
    {"oTrimCladdingMinTopHeight", Real, 1, 0},
    {"oTrimMatchSill", Boolean, 1, 0},
    {"oTrimMatchReveal", Real, 1, 0},
    {"oTrimHeadExtension", Real, 1, 0},
    {"oTrimJambLocation", Boolean, 1, 1},
    {"oTrimSillExtension", Real, 1, 0.05},
    {"oTrimSillHeightMin", Real, 1, 0},
    {"oTrimType", 3, "None"},
    {"oTrimWidth", Real, 3, 0.05},
    {"oTrimThick", Real, 3, 0.02},
    {"oTrimOrigin", 3, "Cladding"},
    {"oTrimAirSpace", Real, 3, 0},
    {"oTrimSillFall", Angle, 1, 10},
    {"oTrimSillWidth", Real, 3, 0.08},
    {"oTrimSillBrickSize", Real, 1, 0.08},
    {"oTrimSillMortarGap", Real, 1, 0.01},
    {"oTrimSillRakeDepth", Real, 1, 0},
};

} // namespace

// The span takes its length from the array, so a row added to the table is included without a
// count to update. The same holds for the other fields() methods below.
std::span<const PresetFieldRow> RoofCladdingPreset::fields() {
    return kRoofCladding;
}
std::span<const PresetFieldRow> RoofFramingPreset::fields() {
    return kRoofFraming;
}
// This span includes the three ridge-board sizes whose number of values is 0. Code that walks it
// must not assume that a first value exists for every row.
std::span<const PresetFieldRow> RoofEdgeBoardsPreset::fields() {
    return kRoofEdgeBoards;
}
std::span<const PresetFieldRow> RoofSoffitPreset::fields() {
    return kRoofSoffit;
}
std::span<const PresetFieldRow> RoofFlashingPreset::fields() {
    return kRoofFlashing;
}
std::span<const PresetFieldRow> RoofGutterPreset::fields() {
    return kRoofGutter;
}
std::span<const PresetFieldRow> RoofDownpipePreset::fields() {
    return kRoofDownpipe;
}
// Some rows here start with more than one value: wallBrickStart, wallBrickEnd and
// wallBrickCutPosition have two, and wallVerticalTrimPosition has five. The single default stands
// for each of them, so wallBrickCutPosition starts as 3 and 3.
std::span<const PresetFieldRow> WallCladdingPreset::fields() {
    return kWallCladding;
}
std::span<const PresetFieldRow> HorizontalTrimsPreset::fields() {
    return kHorizontalTrims;
}
// The four single offsets (head, left jamb, right jamb, sill) stand beside oTrimOffset, which
// holds four values under one name. They are separate fields, so a change to one form does not
// reach the other through this table.
std::span<const PresetFieldRow> OpeningTrimsPreset::fields() {
    return kOpeningTrims;
}

} // namespace kestrova
