/*
 * Holds the fields and default values of the seven electrical presets as constant tables. Each
 * preset class hands out its table through a static fields(), as a view without a copy. A row with
 * a Kind holds a number, and one without holds text. Several tables use the same field name with
 * different defaults, symbolSize for instance, so a default has meaning only together with its
 * table.
 */
#include "data/ElectricalPresets.h"

namespace kestrova {

namespace {

using Kind = PresetFieldRow::Kind;
// Short names for the row kinds, which keep the tables readable. Text rows name no kind, as their
// default is a string.
constexpr Kind Real = Kind::Real;
constexpr Kind Angle = Kind::Angle;
constexpr Kind Int32 = Kind::Int32;

// Lengths of placement in metres, symbol sizes in the unit of symbolSizeUnit. Angle defaults are the
// numbers the library parts take as they are. The Int32 surfaces are material indices of the project.

constexpr PresetFieldRow kPlateSurfaces[] = {
    {"plateSurfaceDescription", 1, "Default plate surface"},
    {"plateSurfaceLinked", Int32, 1, 1},
    {"plateSurfacePlate", Int32, 1, 18},
    {"plateSurfaceSurround", Int32, 1, 18},
    {"plateSurfaceSwitch", Int32, 1, 18},
    {"plateSurfaceSocket", Int32, 1, 18},
    {"plateSurfaceControls", Int32, 1, 18},
    {"plateSurfacePullCord", Int32, 1, 18},
    {"plateSurfaceOnSpot", Int32, 1, 19},
    {"plateSurfaceNeonOn", Int32, 1, 19},
    {"plateSurfaceNeonOff", Int32, 1, 99},
    {"plateSurfaceDisplay", Int32, 1, 10},
    {"plateSurfaceLabel", Int32, 1, 18},
    {"plateSurfaceKey", Int32, 1, 11},
    {"plateSurfaceKeyGrip", Int32, 1, 10},
    {"plateSurfaceRed", Int32, 1, 19},
    {"plateSurfaceGreen", Int32, 1, 76},
    {"plateSurfaceYellow", Int32, 1, 101},
    {"plateSurfaceBlue", Int32, 1, 75},
    {"plateSurfaceWhite", Int32, 1, 18},
    {"plateSurfaceSensor", Int32, 1, 10},
};

// The code is the height as the user picked it from the part's list; the height itself is a number.
constexpr PresetFieldRow kPlacementHeight[] = {
    {"placementHeightCode", 1, "1.2"},
    {"placementHeight", Real, 1, 1.2},
    {"placementHeightAnchor", 1, "Top"},
    {"placementHeightText", 1, "Light Switch Height"},
};

// The last field is symbolDescriptions, plural, where the other symbols have symbolDescription.
constexpr PresetFieldRow kSwitchSymbol[] = {
    {"symbolStyle", 1, "International"},
    {"symbolShape", 1, "Circle"},
    {"symbolNGangs", Int32, 1, 1},
    {"symbolLeftAngle", Angle, 1, 30.0},
    {"symbolRightAngle", Angle, 1, 30.0},
    {"symbolHeight", Real, 1, 3.0},
    {"symbolSize", Real, 1, 1.5},
    {"symbolShowLeg", Int32, 1, 0},
    {"symbolOffset", Real, 1, 1.0},
    {"symbolOffsetPlate", Real, 1, 1.0},
    {"symbolSwitchLength", Real, 1, 1.5},
    {"symbolSwitchWidth", Real, 1, 0.5},
    {"symbolSwitchAngle", Angle, 1, 45.0},
    {"symbolSizeUnit", 1, "mm"},
    {"symbolSizeUnitPrev", 1, "mm"},
    {"symbolNPoles", Int32, 1, 1},
    {"symbolText", 1, ""},
    {"symbolTypeText", 1, ""},
    {"symbolDefaultCurrentRating", Int32, 1, 10},
    {"symbolDescriptions", 1, ""},
};

// Close to the switch table but not interchangeable with it. It adds symbolSwitched, has neither
// symbolSwitchAngle nor symbolNPoles, shows the leg by default (1 instead of 0) and uses a switch
// length of 1.0 instead of 1.5. A change to a shared field has to be made in both tables.
constexpr PresetFieldRow kSocketSymbol[] = {
    {"symbolStyle", 1, "International"},
    {"symbolShape", 1, "Circle"},
    {"symbolNGangs", Int32, 1, 1},
    {"symbolLeftAngle", Angle, 1, 30.0},
    {"symbolRightAngle", Angle, 1, 30.0},
    {"symbolSwitched", Int32, 1, 0},
    {"symbolHeight", Real, 1, 3.0},
    {"symbolSize", Real, 1, 1.5},
    {"symbolShowLeg", Int32, 1, 1},
    {"symbolOffset", Real, 1, 1.0},
    {"symbolOffsetPlate", Real, 1, 1.0},
    {"symbolSwitchLength", Real, 1, 1.0},
    {"symbolSwitchWidth", Real, 1, 0.5},
    {"symbolSizeUnit", 1, "mm"},
    {"symbolSizeUnitPrev", 1, "mm"},
    {"symbolText", 1, ""},
    {"symbolTypeText", 1, ""},
    {"symbolDefaultCurrentRating", Int32, 1, 10},
    {"symbolDescription", 1, "Socket"},
};

// Height and size are the other way round from the switch and socket symbols.
constexpr PresetFieldRow kExtrasSymbol[] = {
    {"symbolStyle", 1, "Earth 1"},
    {"symbolHeight", Real, 1, 1.5},
    {"symbolSize", Real, 1, 3.0},
    {"symbolOffset", Real, 1, 1.5},
    {"symbolSwitchLength", Real, 1, 1.0},
    {"symbolSwitchWidth", Real, 1, 0.5},
    {"symbolSizeUnit", 1, "mm"},
    {"symbolSizeUnitPrev", 1, "mm"},
    {"symbolText", 1, ""},
    {"symbolTypeText", 1, ""},
    {"symbolDefaultCurrentRating", Int32, 1, 10},
    {"symbolDescription", 1, "Earth"},
    {"symbolNote", 1, ""},
};

// The one table with both symbolCurrentRating and symbolDefaultCurrentRating. They are separate
// fields that start at the same value, 10, so changing one default leaves the other as it is.
// Height and size are equal here, both 3.0.
constexpr PresetFieldRow kRemoteCircuit[] = {
    {"symbolStyle", 1, "International"},
    {"symbolSwitches", Int32, 1, 0},
    {"symbolHeight", Real, 1, 3.0},
    {"symbolSize", Real, 1, 3.0},
    {"symbolSizeUnit", 1, "mm"},
    {"symbolSizeUnitPrev", 1, "mm"},
    {"symbolText", 1, ""},
    {"symbolTypeText", 1, ""},
    {"symbolCurrentRating", Int32, 1, 10},
    {"symbolDefaultCurrentRating", Int32, 1, 10},
    {"symbolDescription", 1, "Remote Circuit"},
};

// Two rows stand on each line, read from left to right, and the maximum wiggle angle (60) comes
// before the minimum (30). The wiggle is off by default, but its length and angles still have
// usable values for when it is switched on. There is no symbolSizeUnit row, so these lengths do
// not depend on a symbol unit.
constexpr PresetFieldRow kCircuitWiring[] = {
    {"wiringMethod", 1, "Continuous"},        {"wiringGridAngle", Angle, 1, 0.0},
    {"wiringGridSpacing", Real, 1, 0.6},      {"wiringWiggle", Int32, 1, 0},
    {"wiringWiggleLength", Real, 1, 0.3},     {"wiringWiggleAngleMax", Angle, 1, 60.0},
    {"wiringWiggleAngleMin", Angle, 1, 30.0}, {"wiringDescription", 1, "Wiring"},
};

} // namespace

// The array has static storage, so the span stays valid for the whole run. Its length comes from
// the array's type: a row added to the table is included without a count to maintain.
std::span<const PresetFieldRow> PlateSurfacesPreset::fields() {
    return kPlateSurfaces;
}
// Four rows, in which the height appears both as text (placementHeightCode) and as a number
// (placementHeight). A change of the default has to touch both, or the two disagree.
std::span<const PresetFieldRow> PlacementHeightPreset::fields() {
    return kPlacementHeight;
}
std::span<const PresetFieldRow> SwitchSymbolPreset::fields() {
    return kSwitchSymbol;
}
std::span<const PresetFieldRow> SocketSymbolPreset::fields() {
    return kSocketSymbol;
}
// The class and the table say Extras while the stored type name is ExtraSymbol; renaming one does
// not call for renaming the other.
std::span<const PresetFieldRow> ExtrasSymbolPreset::fields() {
    return kExtrasSymbol;
}
std::span<const PresetFieldRow> RemoteCircuitPreset::fields() {
    return kRemoteCircuit;
}
std::span<const PresetFieldRow> CircuitWiringPreset::fields() {
    return kCircuitWiring;
}

} // namespace kestrova
