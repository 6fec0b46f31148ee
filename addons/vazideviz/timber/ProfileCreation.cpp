// New Profile: a polygon the user selected becomes a new profile part (a copy of its kind's template
// in a folder the user chose), and, when asked, a timber of it is placed at the clicked anchor.
#include "timber/ProfileCommands.h"

#include "data/ProfilePrefs.h"
#include "timber/CraftedObject.h"
#include "timber/PolyExtrusion.h"
#include "timber/ProfileDialog.h"
#include "timber/ProfilePlacement.h"
#include "timber/ProfileScript.h"
#include "timber/TimberDatabase.h"
#include "timber/TimberKinds.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/AttributeDatabase.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Views.h"

#include <memory>
#include <numbers>
#include <string>

namespace halvenk {

namespace {

// The string list of this command's error messages; the items below are read from it.
constexpr std::int16_t MessageList = 32524;
constexpr int ShapeMissing = 5;
constexpr int NoFolders = 10;
constexpr int PartNotMade = 11;
// Indexed by the profile type 0 to 3, so the second and third types share item 2 and type 3 shows
// item 24. The caller checks the range before indexing.
constexpr int TemplateMissing[] = {1, 2, 2, 24};
constexpr std::int16_t Warnings = 32523;
constexpr int LayerHiddenOrLocked = 7;
constexpr int LayerMissing = 8;
constexpr double QuarterTurn = std::numbers::pi / 2;

void showError(int item) {
    ErrorAlert().show(Host::instance().getResourceString(MessageList, item));
}

// Asks a question from the warnings list; an answer other than 1 counts as a refusal, and
// placeTimber then stops.
bool confirmed(int item) {
    return ConfirmAlert().ask(Host::instance().getResourceString(Warnings, item)) == 1;
}

// The part file's name as the folder makes it: trailing dots dropped, ".gsm" added.
String partFileName(const String& name) {
    // "Oak.." becomes "Oak.gsm". createProfile looks for an existing file under this name, so it
    // has to match the one createFile gives the same profile name.
    std::string base = name.getText();
    while (!base.empty() && base.back() == '.')
        base.pop_back();
    base += ".gsm";
    return String(base.c_str(), int(base.size()));
}

// A new timber of the kind on the part of the name; null for poly-extrusions' and unknown kinds.
std::unique_ptr<FramingMember> newTimber(int type, const ComponentLink& part) {
    // The four profile types each give a timber, poly-extrusions included; another value gives
    // null, and placeTimber then returns false.
    switch (type) {
    case ElevationProfile:
        return std::make_unique<Custom>(part);
    case SectionProfile:
        return std::make_unique<Extrusion>(part);
    case LatheProfile:
        return std::make_unique<Lathe>(part);
    case PolyExtrusionProfile:
        return std::make_unique<PolyExtrusion>(part);
    default:
        return nullptr;
    }
}

// The timber of the new part placed at the anchor, turned by the angle; false when a layer question is
// declined.
bool placeTimber(Drawing& drawing, const ProfilePrefs& prefs, const CadPoint& point, double angle) {
    Host& host = Host::instance();
    std::unique_ptr<FramingMember> timber =
        newTimber(prefs.profileType, ComponentLink(prefs.profileName, 4, host.getLibrary()));
    if (!timber)
        return false;
    // The layer a new timber of this kind starts with; it has to exist, be visible and be unlocked
    // before the timber is placed.
    Layer layer = timber->getLayer();
    if (!layer.isValid()) {
        if (!confirmed(LayerMissing))
            return false;
        // With the user's consent, a fixed layer link stands in for the one that does not exist.
        layer = Layer(AttributeLink(std::int16_t(0), std::uint8_t(1)));
    } else if (layer.isHidden() || layer.isLocked()) {
        if (!confirmed(LayerHiddenOrLocked))
            return false;
        // These calls change the local Layer object; storeAttribute below is what writes the
        // change to the project.
        layer.setLocked(false);
        layer.setHidden(false);
        if (Specification* specification = host.getSpecification())
            specification->storeAttribute(layer);
    }
    timber->setMirrored(false);
    timber->setLayer(layer);
    timber->clearRecordIds();
    if (prefs.profileType == LatheProfile)
        timber->setAnchor(1, 1);
    else
        timber->setAnchorType(1);
    timber->setPosition(point);
    // placeProfile measures the angle from an axis drawn straight up, the timber from one drawn to
    // the right. An axis drawn to the right comes in as -90 degrees and gives 0 here; a section
    // profile comes in as 0 and gives 90.
    timber->setAngle(angle + QuarterTurn);
    timber->setSwivel(0.0);
    timber->setIncline(0.0);
    // Stored before the section case below, so the defaults keep incline 0 and no mirroring even
    // when this one timber is tilted and mirrored.
    timber->storeAsDefault();
    if (prefs.profileType == SectionProfile) {
        timber->setIncline(-QuarterTurn);
        timber->setMirrored(true);
    }
    timber->refresh();

    // A poly-extrusion is not stored in the drawing here. Its tool is selected instead, after the
    // defaults above have been set.
    if (prefs.profileType == PolyExtrusionProfile) {
        host.selectTool(timber->getLink());
        return true;
    }
    if (drawing.storeElement(*timber, false, true)) {
        // In a cut plane the timber is moved to the plan first, and its link is pointed back at
        // this drawing further down.
        auto* cutPlane = dynamic_cast<CutPlane*>(&drawing);
        if (cutPlane)
            moveTimberToPlan(drawing, *timber);
        timber->updateSpots(true);
        // Stores the timber again after its spots are updated, in the drawing its link names,
        // which after the move above need not be the one the user clicked in.
        if (Drawing* home = timber->getLink().getDrawing())
            home->storeElement(*timber, false, true);
        timber->storeID();
        if (cutPlane) {
            // The link is given this cut plane as its linked drawing before selectElement uses it,
            // so the selection is made in the view the user is working in.
            ElementLink link = timber->getLink();
            link.setLinkedDrawing(&drawing);
            static_cast<Crafted&>(*timber).setLink(link);
            if (Plan* plan = host.getPlan())
                plan->sendRedraw();
            drawing.rebuild(false);
        }
        drawing.selectElement(timber->getLink());
        drawing.rebuildDatabase();
    }
    return true;
}

} // namespace

bool createProfile(Drawing& drawing) {
    Host& host = Host::instance();
    // Kept from the selection because the element may be deleted at the end, after the selection
    // itself has been cleared.
    ElementLink polygonLink;
    std::unique_ptr<CadPolygon> polygon(getSelectedShape(drawing, ShapeMissing, &polygonLink));
    if (!polygon)
        return false;
    Library* library = host.getLibrary();
    // Holds clones of the library's folder entries. Without a library the list stays empty, so the
    // check below also ensures that library is not null where the dialog is built.
    FileList folders;
    if (library)
        for (const File* entry : library->getFolders())
            if (entry && entry->isFolder())
                folders.push_back(entry->clone());
    if (folders.empty()) {
        showError(NoFolders);
        return false;
    }
    ProfileDialog dialog(folders, library->getSelectedDirectory());
    // The dialog writes its choices to the project's profile package when accepted, so the package
    // is read after this point; any other result ends the command with no file made.
    if (dialog.open() != 1)
        return false;
    if (host.addon)
        host.addon->savePreferences(0);
    Project* project = host.getProject();
    auto* prefs = project ? dynamic_cast<ProfilePrefs*>(project->findPackage(ProfilePrefs::kCode)) : nullptr;
    if (!prefs)
        return false;
    Directory* folder = nullptr;
    // The dialog hands back a path, not an entry, so the folder is found again by comparing paths.
    // An entry that matches but is no Directory leaves folder null and ends the command.
    for (File* entry : folders)
        if (entry->getPath() == prefs->profilePath) {
            folder = dynamic_cast<Directory*>(entry);
            break;
        }
    if (!folder)
        return false;

    // Only a file this command made is removed again when the part is not made after all.
    const bool existed = DataFile(*folder, partFileName(prefs->profileName), 3, false).isValid();
    int error = 0;
    // Made after the test for an existing file, which would otherwise find the new file and keep
    // dropFile from removing it.
    std::unique_ptr<DataFile> file(folder->createFile(prefs->profileName, 3, error, String("gsm")));
    if (!file) {
        showError(PartNotMade);
        return false;
    }
    // Called on each failure from here until the part is stored. A file that was there before the
    // command is left in place.
    auto dropFile = [&] {
        if (!existed)
            file->remove();
    };
    const int type = prefs->profileType;
    std::unique_ptr<ObjectSource> source(makeProfileSource(type));
    if (!source) {
        if (type >= 0 && type <= 3)
            showError(TemplateMissing[type]);
        dropFile();
        return false;
    }
    // The file is closed before the template copy takes it as its target; placeProfile later
    // stores the part through that copy.
    file->close();
    source->setFile(*file);
    source->setDocumentName(file->getName());
    source->setFileName(file->getName());
    source->setDetailsThirdFlag(1);

    host.activateDatabase(&drawing);
    drawing.clearSelection();
    // The one size the type needs: thickness, length or sweep angle. A poly-extrusion has none and
    // passes 0.
    const double value = type == ElevationProfile ? prefs->profileThick
                         : type == SectionProfile ? prefs->profileLength
                         : type == LatheProfile   ? prefs->profileSweep
                                                  : 0.0;
    CadPoint point;
    double angle = 0.0;
    const bool placed = placeProfile(*source, *polygon, type, value, point, angle);
    // The part source is released before the file may be removed and before placeTimber opens the
    // new part by name.
    source.reset();
    if (!placed) {
        dropFile();
        return false;
    }
    // The drawn shape is deleted after the part is stored, so a cancelled or failed placement
    // leaves it in the drawing.
    if (prefs->deleteSelected)
        drawing.deleteElement(polygonLink);
    if (!prefs->placeProfile)
        return true;
    // The new part stays in its folder even when the layer question is declined; then just the
    // result is false.
    return placeTimber(drawing, *prefs, point, angle);
}

} // namespace halvenk
