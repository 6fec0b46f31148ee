#pragma once
// The covering presets: named styles for the parts of the covering library parts (roof cladding,
// framing, edge boards, soffits, flashings, gutters and downpipes; wall cladding, horizontal trims and
// opening trims). Each is a table of fields named after the library part's parameters.
#include <span>

#include "presets/PresetFieldTable.h"

namespace kestrova {

class RoofCladdingPreset : public TablePreset<RoofCladdingPreset> {
public:
    static constexpr const char* kTypeName = "RoofCladding";
    static std::span<const PresetFieldRow> fields();
};

class RoofFramingPreset : public TablePreset<RoofFramingPreset> {
public:
    static constexpr const char* kTypeName = "RoofFraming";
    static std::span<const PresetFieldRow> fields();
};

class RoofEdgeBoardsPreset : public TablePreset<RoofEdgeBoardsPreset> {
public:
    static constexpr const char* kTypeName = "RoofEdgeBoards";
    static std::span<const PresetFieldRow> fields();
};

class RoofSoffitPreset : public TablePreset<RoofSoffitPreset> {
public:
    static constexpr const char* kTypeName = "RoofSoffit";
    static std::span<const PresetFieldRow> fields();
};

class RoofFlashingPreset : public TablePreset<RoofFlashingPreset> {
public:
    static constexpr const char* kTypeName = "RoofFlashing";
    static std::span<const PresetFieldRow> fields();
};

class RoofGutterPreset : public TablePreset<RoofGutterPreset> {
public:
    static constexpr const char* kTypeName = "RoofGutter";
    static std::span<const PresetFieldRow> fields();
};

class RoofDownpipePreset : public TablePreset<RoofDownpipePreset> {
public:
    static constexpr const char* kTypeName = "RoofDownpipe";
    static std::span<const PresetFieldRow> fields();
};

class WallCladdingPreset : public TablePreset<WallCladdingPreset> {
public:
    static constexpr const char* kTypeName = "WallCladding";
    static std::span<const PresetFieldRow> fields();
};

class HorizontalTrimsPreset : public TablePreset<HorizontalTrimsPreset> {
public:
    static constexpr const char* kTypeName = "HorizontalTrims";
    static std::span<const PresetFieldRow> fields();
};

class OpeningTrimsPreset : public TablePreset<OpeningTrimsPreset> {
public:
    static constexpr const char* kTypeName = "OpeningTrims";
    static std::span<const PresetFieldRow> fields();
};

} // namespace kestrova
