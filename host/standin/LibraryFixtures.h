#pragma once
// A fixture library built in code: an object "Chair" with sizes, a length, a pen array, scripts and a
// VALUES list; a part known by its file name "shelf.gsm"; a part whose family descends from the
// built-in door family while its record says object; a macro and a picture.
#include <string>

#include "standin/LibraryParts.h"

namespace standin {

namespace fixture {
inline const std::string DoorFamily = "{11E85B84-8DD1-491B-A2FE-337454A91545}-{9CD857B9-18A7-4F56-80E4-3E80CF98C51C}";
inline const std::string ChairFamily = "{6D0F6A41-3C1E-4B8E-9E61-2B5A4B7C0001}-{0C3D2A11-8F4B-4C1D-A2B3-5E6F70810001}";
inline const std::string ShelfFamily = "{6D0F6A41-3C1E-4B8E-9E61-2B5A4B7C0002}-{0C3D2A11-8F4B-4C1D-A2B3-5E6F70810002}";
inline const std::string GateFamily = "{6D0F6A41-3C1E-4B8E-9E61-2B5A4B7C0003}-{0C3D2A11-8F4B-4C1D-A2B3-5E6F70810003}";
inline const std::string ChairParameterScript = "values \"mat\" \"oak\", \"beech\"\n";
// The electrical add-on's template family (its built-in part 132), and the switch and wall-plate families.
inline const std::string ElectricalFamily =
    "{7E3A1C52-4B90-4D16-9A07-3C5E8F132132}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E132132}";
inline const std::string SwitchFamily = "{6A77918A-F48C-4CE4-BC38-5228EAF48484}-{20510D9E-DD1D-4E4F-876C-1C1B5A263F62}";
inline const std::string WallPlateFamily =
    "{A8BAD280-3046-48A7-863D-FD68AB25C37A}-{78451C7C-61B4-4371-9626-024FE40F4588}";
} // namespace fixture

// Adds the five parts (indices 1 Chair, 2 shelf, 3 gate, 4 macro, 5 picture) and the built-in
// families; location is the folder the parts' file locations point into.
void addFixtureLibrary(LibraryParts& library, const std::string& location = "/tmp/kestrova-library/");

// The electrical parts, in this order: "Kestrova Circuit Wiring" (the circuit's arrays, counts and flags),
// "Switch" (of the switch family), "Socket", "Kestrova Remote Circuit" ("nSwitches" 3), "Kestrova
// Riravozuzo Wall Plate" (of the wall-plate family: slots "Switch" and "Socket" 0.08 apart, a preview), the
// lamp "Ceiling Lamp", of no electrical family, then the family of wall plates: its own part "Kestrova Wall
// Plates" (no slots; the parent family of the named plate), "Wall Plate Duo" (slots "SOCKET", "switch"),
// its descendant "Wall Plate Duo Steel", "Wall Plate Plain" (no preview) and "Wall Plate Triple" (three
// slots), and last "Kestrova Check Model View" ("getPlateView", "plateView"; no behaviour of its own).
// Previews are PNG bytes in the 'GIFF' section. All but the lamp and the check part descend from the
// electrical template family. The index of the first.
std::int32_t addElectricalFixtures(LibraryParts& library, const std::string& location = "/tmp/kestrova-library/");

// The refresh macro that the Styles pages rewrite: "Preset_Refresh_0_nocache" (a macro, kind 10) over the
// file "Preset_Refresh_0_nocache.gdl" written with the text into the folder (made when missing); the
// file's path.
std::string addPresetRefreshMacro(LibraryParts& library, const std::string& folder, const std::string& text = "");

} // namespace standin
