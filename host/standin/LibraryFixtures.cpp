/*
 * Fills a LibraryParts with sample parts for tests. The general parts are built field by field,
 * while the electrical ones are written as part text, joined from shared parameter blocks and
 * turned into StoredPart objects by electricalPart. Some plates also get a small preview picture,
 * encoded through the shared image library. The functions keep no state of their own; everything
 * lands in the library passed in, and the preset macro is also written to disk as a real file.
 */
#include "standin/LibraryFixtures.h"

#include "standin/ImageLibrary.h"

#include <stdexcept>
#include <filesystem>
#include <fstream>

namespace standin {

// The location is put in front of file names as it stands, so it must end with a separator. Only
// the chair and the shelf get one.
void addFixtureLibrary(LibraryParts& library, const std::string& location) {
    namespace id = hostapi::paramtypeid;
    namespace t = hostapi::libtype;

    StoredPart chair;
    chair.type = t::Object;
    chair.documentName = "Chair";
    chair.fileName = "Chair.gsm";
    chair.ownId = fixture::ChairFamily;
    chair.location = location + "Chair.gsm";
    // The same 0.5 and 0.6 appear again as the parameters "A" and "B" below; a change to one pair
    // needs the other changed too.
    chair.a = 0.5;
    chair.b = 0.6;
    chair.details.fixSize = 1;
    chair.details.autoHotspot = 1;
    // The grid is 3 by 2 and so lists six values. "ZZYZX" is upper case here but "zzyzx" in the
    // 3DSC script, so the two match only where letter case is ignored.
    chair.parameters = {
        PartParameter::number("A", id::Length, 0.5),
        PartParameter::number("B", id::Length, 0.6),
        PartParameter::number("ZZYZX", id::Length, 0.9),
        PartParameter::number("legLength", id::Length, 0.45),
        PartParameter::grid("pens", id::Pen, 3, 2, {1, 2, 3, 4, 5, 6}),
        PartParameter::text("mat", "oak"),
    };
    chair.setText(hostapi::fourCC("2DSC"), "PROJECT2 3, 270, 2\n");
    chair.setText(hostapi::fourCC("3DSC"), "BLOCK A, B, zzyzx\n");
    chair.setText(hostapi::fourCC("VLSC"), fixture::ChairParameterScript);
    library.addPart(std::move(chair));

    StoredPart shelf;
    shelf.type = t::Object;
    // Document name and file name differ by more than the extension, so a search by one cannot be
    // mistaken for a search by the other.
    shelf.documentName = "Wall Shelf";
    shelf.fileName = "shelf.gsm";
    shelf.ownId = fixture::ShelfFamily;
    shelf.location = location + "shelf.gsm";
    library.addPart(std::move(shelf));

    StoredPart gate;
    gate.type = t::Object;
    gate.documentName = "Garden Gate";
    gate.fileName = "Garden Gate.gsm";
    gate.ownId = fixture::GateFamily;
    // The gate has its own family below the door family, which lets it be found as a descendant
    // and not just by its own id.
    gate.parentId = fixture::DoorFamily;
    library.addPart(std::move(gate));

    StoredPart macro;
    macro.type = t::Macro;
    macro.documentName = "Leg Macro";
    macro.fileName = "Leg Macro.gsm";
    library.addPart(std::move(macro));

    StoredPart picture;
    picture.type = t::Picture;
    // Unlike the other parts here, the picture keeps its extension in the document name.
    picture.documentName = "Wood.png";
    picture.fileName = "Wood.png";
    library.addPart(std::move(picture));
}

// Writes the text to a fixed file name in the folder and registers that file as a macro, returning
// its path. Missing parent folders are made as well, and an older file of the same name is
// overwritten.
std::string addPresetRefreshMacro(LibraryParts& library, const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(folder);
    const std::string path = (std::filesystem::path(folder) / "Preset_Refresh_0_nocache.gdl").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the part is registered. Binary mode keeps its line ends unchanged.
    std::ofstream(path, std::ios::binary) << text;
    StoredPart macro;
    macro.type = hostapi::libtype::Macro;
    macro.documentName = "Preset_Refresh_0_nocache";
    macro.fileName = "Preset_Refresh_0_nocache.gdl";
    macro.location = path;
    library.addPart(std::move(macro));
    return path;
}

} // namespace standin

namespace standin {

namespace {

// The placement parameters every electrical component shares; "presetFile_" and "presetGUID_" have three
// rows, of which a placement copy takes two.
const char* const kPlacement = R"(parameter: alignToWall boolean value 1
parameter: presetFile_ text rows ["file-a", "file-b"] ["file-c", "file-d"] ["file-e", "file-f"]
parameter: presetGUID_ text rows ["guid-a", "guid-b"] ["guid-c", "guid-d"] ["guid-e", "guid-f"]
parameter: placementHeightPreset text value ""
parameter: placementHeightEcho text value ""
parameter: placementHeightStatus length value 0
parameter: placementHeightGUID text value ""
parameter: placementHeightCode text value "1.2"
parameter: placementHeight length value 1.2
parameter: placementHeightAnchor integer value 0
parameter: placementHeightText text value ""
)";

// The parameters a component on a plate takes.
const char* const kOnPlate = R"(parameter: showInPlatesMVO boolean value 1
parameter: placementPlateOffset length value 0
parameter: symbolNPoles integer value 1
parameter: plateCurrentRating integer value 10
parameter: updateElectrical integer value 0
parameter: elementGUID text value ""
)";

// Both counts are 0, yet each array has one row, with switchDeleted and lightDeleted set to 1 in
// it. Code reading this part must go by the counts and flags, not by the number of rows.
const char* const kCircuit = R"(name: Kestrova Circuit Wiring
type: object
family: {7E3A1C52-4B90-4D16-9A07-3C5E8F000001}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E000001}
parent: {7E3A1C52-4B90-4D16-9A07-3C5E8F132132}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E132132}
parameter: A length value 1
parameter: B length value 1
parameter: nSwitches integer value 0
parameter: nLights integer value 0
parameter: switchX length rows [0]
parameter: switchY length rows [0]
parameter: switchQ angle rows [0]
parameter: switchL length rows [0]
parameter: switchOffset length rows [0]
parameter: switchDeleted boolean rows [1]
parameter: plateX length rows [0]
parameter: plateY length rows [0]
parameter: plateL length rows [0]
parameter: plateOffsetX length rows [0]
parameter: plateOffsetY length rows [0]
parameter: lightX length rows [0]
parameter: lightY length rows [0]
parameter: lightQ angle rows [0]
parameter: lightM boolean rows [0]
parameter: lightDeleted boolean rows [1]
parameter: lightR length rows [0]
parameter: lightDx length rows [0]
parameter: lightDy length rows [0]
parameter: updatePresets boolean value 0
parameter: elementGUID text value ""
parameter: recalculateLinks boolean value 0
parameter: autoUpdateLinks boolean value 0
)";

// An incomplete parameter list: addElectricalFixtures appends kPlacement and kOnPlate, so the text
// must end with a line break. The same holds for kSocket and kRemote.
const char* const kSwitch = R"(name: Switch
type: object
family: {6A77918A-F48C-4CE4-BC38-5228EAF40001}-{20510D9E-DD1D-4E4F-876C-1C1B5A260001}
parent: {6A77918A-F48C-4CE4-BC38-5228EAF48484}-{20510D9E-DD1D-4E4F-876C-1C1B5A263F62}
parameter: symbolLength length value 0.086
parameter: wallOffset length value 0.01
parameter: isLinkedToCircuit boolean value 0
parameter: linkedCircuitGUID text value ""
parameter: symbolWiring text value "Single"
)";

// The names "Switch" and "Socket" are what the plates list in componentName, so renaming a
// component here breaks that match.
const char* const kSocket = R"(name: Socket
type: object
family: {7E3A1C52-4B90-4D16-9A07-3C5E8F000002}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E000002}
parent: {7E3A1C52-4B90-4D16-9A07-3C5E8F132132}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E132132}
parameter: isLinkedToCircuit boolean value 0
parameter: linkedCircuitGUID text value ""
)";

// Declares three switches but, unlike kCircuit, none of the switch arrays.
const char* const kRemote = R"(name: Kestrova Remote Circuit
type: object
family: {7E3A1C52-4B90-4D16-9A07-3C5E8F000003}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E000003}
parent: {7E3A1C52-4B90-4D16-9A07-3C5E8F132132}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E132132}
parameter: nSwitches integer value 3
)";

// The two rows of componentName and of symbolPos go with nComponents 2. Only kPlacement is
// appended to this text, because kOnPlate would declare symbolNPoles, plateCurrentRating,
// updateElectrical and elementGUID a second time.
const char* const kPlate = R"(name: Kestrova Riravozuzo Wall Plate
type: object
family: {A8BAD280-3046-48A7-863D-FD68AB25C37A}-{78451C7C-61B4-4371-9626-024FE40F4588}
parent: {A8BAD280-3046-48A7-863D-FD68AB250000}-{78451C7C-61B4-4371-9626-024FE4000000}
parameter: nComponents integer value 2
parameter: componentSpacing length value 0.08
parameter: componentName text rows ["Switch"] ["Socket"]
parameter: symbolPos length rows [0.02] [0.03]
parameter: symbolLength length value 0.15
parameter: symbolNPoles integer value 2
parameter: plateCurrentRating integer value 16
parameter: updatePresets boolean value 0
parameter: updateElectrical integer value 0
parameter: elementGUID text value ""
)";

// The one electrical fixture of type lamp. It has no parent line and gets no placement parameters.
const char* const kLamp = R"(name: Ceiling Lamp
type: lamp
family: {5B1E7C30-2F84-4A19-8C6D-9E0A7B000004}-{3C8F1A62-7D45-4B90-A1E3-6F2D8C000004}
parameter: A length value 0.3
parameter: B length value 0.3
)";

// The family of wall plates: its own part, which has no slots, and beside the named plate a sibling whose
// slots differ in letter case and order, a descendant of the sibling, a plate without a preview and one
// of three slots.
const char* const kPlates = R"(name: Kestrova Wall Plates
type: object
family: {A8BAD280-3046-48A7-863D-FD68AB250000}-{78451C7C-61B4-4371-9626-024FE4000000}
parent: {7E3A1C52-4B90-4D16-9A07-3C5E8F132132}-{2D6B9F14-8A23-4E51-B7C0-5F1A3E132132}
parameter: componentSpacing length value 0.08
)";

// The differing pieces of one plate's text; addElectricalFixtures puts the common lines around
// them.
struct PlateVariant {
    const char* name;
    const char* family;
    const char* parent;
    // Whole parameter lines, each ending in a line break, because more lines follow directly.
    const char* slots;
    bool preview;
};
// The second entry names the first one's family as its parent, so it sits two levels below the
// plates' family; the others sit directly below it.
const PlateVariant kPlateVariants[] = {
    {"Wall Plate Duo", "{A8BAD280-3046-48A7-863D-FD68AB250001}-{78451C7C-61B4-4371-9626-024FE4000001}",
     "{A8BAD280-3046-48A7-863D-FD68AB250000}-{78451C7C-61B4-4371-9626-024FE4000000}",
     "parameter: nComponents integer value 2\nparameter: componentName text rows [\"SOCKET\"] [\"switch\"]\n", true},
    {"Wall Plate Duo Steel", "{A8BAD280-3046-48A7-863D-FD68AB250002}-{78451C7C-61B4-4371-9626-024FE4000002}",
     "{A8BAD280-3046-48A7-863D-FD68AB250001}-{78451C7C-61B4-4371-9626-024FE4000001}",
     "parameter: nComponents integer value 2\nparameter: componentName text rows [\"Switch\"] [\"Socket\"]\n", true},
    {"Wall Plate Plain", "{A8BAD280-3046-48A7-863D-FD68AB250003}-{78451C7C-61B4-4371-9626-024FE4000003}",
     "{A8BAD280-3046-48A7-863D-FD68AB250000}-{78451C7C-61B4-4371-9626-024FE4000000}",
     "parameter: nComponents integer value 2\nparameter: componentName text rows [\"Switch\"] [\"Socket\"]\n", false},
    {"Wall Plate Triple", "{A8BAD280-3046-48A7-863D-FD68AB250004}-{78451C7C-61B4-4371-9626-024FE4000004}",
     "{A8BAD280-3046-48A7-863D-FD68AB250000}-{78451C7C-61B4-4371-9626-024FE4000000}",
     "parameter: nComponents integer value 3\nparameter: componentName text rows [\"Switch\"] [\"Socket\"] "
     "[\"Socket\"]\n",
     true},
};

// The model-view check part; its behaviour is the test's (LibraryParts::setBehaviour).
const char* const kCheckModelView = R"(name: Kestrova Check Model View
type: object
family: {5B1E7C30-2F84-4A19-8C6D-9E0A7B000005}-{3C8F1A62-7D45-4B90-A1E3-6F2D8C000005}
parameter: getPlateView boolean value 0
parameter: plateView integer value 0
)";

// A preview section: the encoded PNG bytes of a small picture, 4 x 3 pixels of one colour. The image
// library's log stays out of the fixture's making.
PartSection previewSection(std::uint8_t shade) {
    ImageLibrary& images = imageLibrary();
    // The logger is taken out for the duration and put back before returning. The explicit null is
    // needed because a moved-from object need not be empty.
    const auto logger = std::move(images.logger);
    images.logger = nullptr;
    hostapi::PixMap pixels;
    pixels.width = 4;
    pixels.height = 3;
    // Four bytes for each of the 12 pixels make 48, all 255 at first. The loop then sets bytes 0,
    // 4, 8 and so on up to 44 to the shade, which is how one preview differs from another.
    pixels.pixels.assign(std::size_t(4 * 3 * 4), 255);
    for (std::size_t i = 0; i < pixels.pixels.size(); i += 4)
        pixels.pixels[i] = shade;
    PartSection section;
    section.code = hostapi::fourCC("GIFF");
    // If the image cannot be made or encoded, the section is still returned, with its code but no
    // bytes.
    if (hostapi::HostImage* image = images.createImageFromPixMap(pixels)) {
        std::vector<unsigned char> bytes;
        if (images.encode(*image, hostapi::imagetype::Png, 32, bytes) == hostapi::err::NoError)
            section.bytes.assign(bytes.begin(), bytes.end());
        images.deleteImage(image);
    }
    images.logger = logger;
    return section;
}

// Text that cannot be read throws with the reader's message, so a typing error in a fixture shows
// up at once. The file name comes from the document name: "Switch" gives "Switch.gsm", appended
// directly to the location.
StoredPart electricalPart(const std::string& text, const std::string& location) {
    StoredPart part;
    std::string error;
    if (!LibraryParts::readPartText(text, part, error))
        throw std::runtime_error("electrical fixture: " + error);
    part.fileName = part.documentName + ".gsm";
    part.location = location + part.fileName;
    return part;
}

} // namespace

// Returns what addPart gave for the circuit, which is therefore added before the other parts. The
// location must end with a separator, as for addFixtureLibrary.
std::int32_t addElectricalFixtures(LibraryParts& library, const std::string& location) {
    library.addFamily(fixture::SwitchFamily, fixture::ElectricalFamily);
    const std::string components = std::string(kPlacement) + kOnPlate;
    const std::int32_t first = library.addPart(electricalPart(kCircuit, location));
    library.addPart(electricalPart(kSwitch + components, location));
    library.addPart(electricalPart(kSocket + components, location));
    library.addPart(electricalPart(kRemote + components, location));
    StoredPart named = electricalPart(kPlate + std::string(kPlacement), location);
    named.sections.push_back(previewSection(40));
    library.addPart(std::move(named));
    library.addPart(electricalPart(kLamp, location));
    library.addPart(electricalPart(kPlates, location));
    int shade = 40;
    for (const PlateVariant& v : kPlateVariants) {
        StoredPart plate = electricalPart(std::string("name: ") + v.name + "\ntype: object\nfamily: " + v.family +
                                              "\nparent: " + v.parent + "\n" + v.slots +
                                              "parameter: componentSpacing length value 0.08\n" + kPlacement,
                                          location);
        // The shade moves on only for plates with a preview: the named plate has 40, then come 80,
        // 120 and 160, with the plain plate skipped. It fits a byte up to 240; a sixth preview in
        // the table would wrap 280 round to 24.
        if (v.preview)
            plate.sections.push_back(previewSection(std::uint8_t(shade += 40)));
        library.addPart(std::move(plate));
    }
    library.addPart(electricalPart(kCheckModelView, location));
    return first;
}

} // namespace standin
