#pragma once
// The electrical presets: named styles for the electrical library parts (plate surface materials,
// placement heights, switch, socket and extra symbols, remote circuits and circuit wiring). Each is a
// table of fields named after the library part's parameters.
#include <span>

#include "presets/PresetFieldTable.h"

namespace kestrova {

class PlateSurfacesPreset : public TablePreset<PlateSurfacesPreset> {
public:
    static constexpr const char* kTypeName = "PlateSurfaces";
    static std::span<const PresetFieldRow> fields();
};

class PlacementHeightPreset : public TablePreset<PlacementHeightPreset> {
public:
    static constexpr const char* kTypeName = "PlacementHeight";
    static std::span<const PresetFieldRow> fields();
};

class SwitchSymbolPreset : public TablePreset<SwitchSymbolPreset> {
public:
    static constexpr const char* kTypeName = "SwitchSymbol";
    static std::span<const PresetFieldRow> fields();
};

class SocketSymbolPreset : public TablePreset<SocketSymbolPreset> {
public:
    static constexpr const char* kTypeName = "SocketSymbol";
    static std::span<const PresetFieldRow> fields();
};

// Its type name has no plural s, as older preset files store it.
class ExtrasSymbolPreset : public TablePreset<ExtrasSymbolPreset> {
public:
    static constexpr const char* kTypeName = "ExtraSymbol";
    static std::span<const PresetFieldRow> fields();
};

class RemoteCircuitPreset : public TablePreset<RemoteCircuitPreset> {
public:
    static constexpr const char* kTypeName = "RemoteCircuit";
    static std::span<const PresetFieldRow> fields();
};

class CircuitWiringPreset : public TablePreset<CircuitWiringPreset> {
public:
    static constexpr const char* kTypeName = "CircuitWiring";
    static std::span<const PresetFieldRow> fields();
};

} // namespace kestrova
