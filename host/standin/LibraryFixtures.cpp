#include "standin/LibraryFixtures.h"

#include <filesystem>
#include <fstream>

namespace standin {

void addFixtureLibrary(LibraryParts& library, const std::string& location) {
    namespace id = hostapi::paramtypeid;
    namespace t = hostapi::libtype;

    StoredPart chair;
    chair.type = t::Object;
    chair.documentName = "Chair";
    chair.fileName = "Chair.gsm";
    chair.ownId = fixture::ChairFamily;
    chair.location = location + "Chair.gsm";
    chair.a = 0.5;
    chair.b = 0.6;
    chair.details.fixSize = 1;
    chair.details.autoHotspot = 1;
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
    gate.parentId = fixture::DoorFamily;
    library.addPart(std::move(gate));

    StoredPart macro;
    macro.type = t::Macro;
    macro.documentName = "Leg Macro";
    macro.fileName = "Leg Macro.gsm";
    library.addPart(std::move(macro));

    StoredPart picture;
    picture.type = t::Picture;
    picture.documentName = "Wood.png";
    picture.fileName = "Wood.png";
    library.addPart(std::move(picture));
}

std::string addPresetRefreshMacro(LibraryParts& library, const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(folder);
    const std::string path = (std::filesystem::path(folder) / "Preset_Refresh_0_nocache.gdl").string();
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
