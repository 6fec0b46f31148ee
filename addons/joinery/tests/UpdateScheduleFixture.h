#pragma once
// A project to update schedules in, through the stand-in host with the whole add-on: walls 0.3 thick with
// the doors D01, D02 (mirrored), D03 and the windows C01, C02 and P01; the parts "Panel Door", "Casement",
// "Pivot" (with "sch_StructureStr"), "Casement_Schedule" and the source "Schedule Object"; the page-layout
// part; the master layout "A3" (420 x 297 mm, margins 10); and the collated schedule "Door Schedule"
// (code "DS1") without a worksheet; the storeys 0 and 1. Schedule objects' scripts answer their dimensions as the
// host's schedule-object behaviour does, for an object at the origin.
#include "NotesFixture.h"
#include "data/JoineryPrefs.h"
#include "data/PageFlow.h"
#include "data/ScheduleObject.h"
#include "tools/SchedulingTool.h"

#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "model/Navigator.h"
#include "standin/NavigatorTree.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace joinerytest {

using standin::PartParameter;

class UpdateScheduleTest : public NotesTest {
protected:
    static constexpr hostapi::Guid kMaster{0x5301, 1};
    static constexpr hostapi::Guid kMasterItem{0x5302, 1};
    static constexpr hostapi::Guid kProjectRoot{0x5303, 1};
    static constexpr hostapi::Guid kBookRoot{0x5304, 1};

    // The order matters. Parts and the master layout must exist before the project is opened, the
    // project's preferences and schedules are reached through the open project, and the notes must
    // be made before the doors that refer to them.
    void SetUp() override {
        NotesTest::SetUp();
        folder_ = root_ / "library";
        std::filesystem::create_directories(folder_);
        host_->library().folders() = {{folder_.string() + "/"}};
        host_->library().selectedFolder() = 0;
        addParts();
        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        addMaster(kMaster, kMasterItem, "A3");
        elements().registry().storeys = {{0, 0, 0.0, "Ground", 0}, {1, 1, 3.0, "First", 0}};
        host_->openProject("/tmp/ruzevuv-update.pln");
        notesPrefs().extracted = true;

        // D01 and D02 share part, size and notes. They differ in mirroring and in the order of the
        // notes, so tests can see what either does to collation. D03 differs in width and note.
        // C01 and C02 are alike apart from the identifier.
        const Guid a1 = note("A1", category("A"));
        const Guid b1 = note("B1", category("B"));
        const Guid n = note("N", category("C"));
        addDoor("D01", "Panel Door", 0.9, 2.1, false, {b1, a1});
        addDoor("D02", "Panel Door", 0.9, 2.1, true, {a1, b1});
        addDoor("D03", "Panel Door", 1.0, 2.1, false, {n});
        addWindow("C01", "Casement", 1.2, 1.5, 0.9);
        addWindow("C02", "Casement", 1.2, 1.5, 0.9);
        addWindow("P01", "Pivot", 1.2, 1.5, 0.9);
        ScheduleDatabase& db = *findProjectSchedules();
        // The key is kept instead of the record, which schedule() looks up again each time.
        scheduleKey_ = db.insertRecord(Guid(), String("Door Schedule"), Guid());
        Schedule& s = schedule();
        s.code = String("DS1");
        s.isCollated = true;
        // The new schedule must have picked the sole master layout by its navigator item, not by
        // its database.
        EXPECT_EQ(s.masterID, Guid(kMasterItem));
    }

    // Needs an open project, since the preferences are one of its packages.
    static ScheduleNotesPrefs& notesPrefs() {
        return *dynamic_cast<ScheduleNotesPrefs*>(projectPackage(ScheduleNotesPrefs::kCode));
    }
    // Looks the record up on each call, so no reference has to outlive an update or a reopened
    // project.
    Schedule& schedule() const { return *findProjectSchedules()->findRecord(scheduleKey_, false); }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }

    // The parameters every door and window part carries for its schedule object.
    static std::vector<PartParameter> scheduleParameters(double a, double b) {
        namespace type = hostapi::paramtypeid;
        // Builds an array of one row. The number of texts must equal rows times columns, so
        // "kestNotes" with two columns gets two empty texts.
        auto texts = [](const char* name, std::int32_t columns) {
            PartParameter p;
            p.name = name;
            p.typeID = type::Text;
            p.array = true;
            p.rows = 1;
            p.columns = columns;
            p.texts.assign(std::size_t(columns), "");
            return p;
        };
        // The order counts: addParts removes "kestWiDoName" by its position, the third. "x" and
        // "?" are start values that an update is expected to replace. "kestShowDims" has one row
        // for each of four kinds of dimension, "kestDimensions" seven columns for each line, and
        // "kestDimensionHotspots" an x and a y for each point.
        return {PartParameter::number("A", type::Length, a),
                PartParameter::number("B", type::Length, b),
                PartParameter::text("kestWiDoName", ""),
                texts("kestTBIDs", 1),
                texts("kestTBGUID", 1),
                PartParameter::grid("kestTBMirrored", type::Boolean, 1, 1, {0}),
                PartParameter::text("kestTBID", "x"),
                PartParameter::number("kestWallThickness", type::Length, 0),
                PartParameter::number("kestSillHeight", type::Length, 0),
                PartParameter::text("renovationStatus", "?"),
                texts("kestNotes", 2),
                PartParameter::number("updateAll", type::Integer, 0),
                PartParameter::grid("kestShowDims", type::Boolean, 4, 1, {0, 0, 0, 0}),
                PartParameter::grid("kestDimensions", type::Integer, 1, 7, {0, 0, 0, 0, 0, 0, 0}),
                PartParameter::grid("kestDimensionHotspots", type::Length, 1, 2, {0, 0})};
    }
    // Fills parts_ with the indices of the three parts that openings can stand on. It has to run
    // before the first addOpening, which looks them up there.
    void addParts() {
        standin::LibraryParts& library = host_->library();
        standin::StoredPart source;
        source.documentName = "Schedule Object";
        source.ownId = kScheduleFamily;
        for (const std::uint32_t code : {hostapi::fourCC("ANCS"), hostapi::fourCC("MCRS"), hostapi::fourCC("TYPE"),
                                         hostapi::fourCC("PARD"), hostapi::fourCC("2DSC")})
            source.setText(code, "text");
        library.addPart(source);

        standin::StoredPart layout;
        layout.documentName = kPageLayoutPart;
        // Scale and page number are integers starting at 1, while the ten sizes and margins are
        // real numbers starting at 0.
        for (const char* name : {"pageScale", "nPages"})
            layout.parameters.push_back(PartParameter::number(name, hostapi::paramtypeid::Integer, 1));
        for (const char* name :
             {"pageWidth", "pageHeight", "outerTopMargin", "outerBottomMargin", "outerLeftMargin", "outerRightMargin",
              "innerTopMargin", "innerBottomMargin", "innerLeftMargin", "innerRightMargin"})
            layout.parameters.push_back(PartParameter::number(name, hostapi::paramtypeid::Real, 0));
        library.addPart(layout);

        // The size goes in twice, as the part's own a and b and as the parameters "A" and "B", so
        // the two agree.
        const auto opening = [&](const char* name, std::int32_t type, double a, double b) {
            standin::StoredPart part;
            part.type = type;
            part.documentName = name;
            part.a = a;
            part.b = b;
            part.parameters = scheduleParameters(a, b);
            return part;
        };
        standin::StoredPart door = opening("Panel Door", hostapi::libtype::Door, 0.9, 2.1);
        // Position 2 is "kestWiDoName", after "A" and "B". A parameter inserted before it in
        // scheduleParameters would make this line remove a different one.
        door.parameters.erase(door.parameters.begin() + 2); // no "kestWiDoName"
        parts_["Panel Door"] = library.addPart(door);
        parts_["Casement"] = library.addPart(opening("Casement", hostapi::libtype::Window, 1.2, 1.5));
        standin::StoredPart pivot = opening("Pivot", hostapi::libtype::Window, 1.2, 1.5);
        // No schedule object is generated for a part with this parameter, so P01 is the opening
        // for which an update finds no object part.
        pivot.parameters.push_back(PartParameter::text("sch_StructureStr", "frame"));
        parts_["Pivot"] = library.addPart(pivot);
        // Since this part already exists in the schedule family, the windows on "Casement" need no
        // generated part. "Panel Door" has none yet, so its part must be generated.
        standin::StoredPart casementObject = opening("Casement_Schedule", hostapi::libtype::Object, 1.2, 1.5);
        casementObject.parentId = kScheduleFamily;
        casementObject.ownId = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        // No door or window part has this parameter, so its value can be set by hand on a placed
        // object and followed through an update.
        casementObject.parameters.push_back(PartParameter::text("kestPanelTitle", ""));
        library.addPart(casementObject);
        // The behaviour is tied to the name. It can therefore be registered for "Panel
        // Door_Schedule" here, before an update has generated that part.
        for (const char* name : {"Panel Door_Schedule", "Casement_Schedule"})
            library.setBehaviour(name, &answerDimensions);
    }
    // The host's schedule-object behaviour for an object at the origin: the four corners as hotspots and
    // one line per kind shown (rough opening, overall, shape, sash).
    static void answerDimensions(std::vector<PartParameter>& ps, const std::vector<std::string>& changed) {
        // Dimensions are answered just when "kestShowDims" is among the changed parameters; other
        // changes leave the list as it was.
        if (std::find(changed.begin(), changed.end(), "kestShowDims") == changed.end())
            return;
        double a = 0, b = 0;
        std::vector<double> shown;
        // A first pass collects the inputs and a second writes the results, so the answer does not
        // depend on the order of the parameters.
        for (const PartParameter& p : ps) {
            if (p.name == "A")
                a = p.value();
            if (p.name == "B")
                b = p.value();
            if (p.name == "kestShowDims")
                shown = p.values;
        }
        // The rows stand in the order of the flags in "kestShowDims", each with the seven values
        // of one "kestDimensions" line.
        const std::vector<std::vector<double>> kinds = {
            {4, 0, 2, 0, 2, 1, 2}, {4, 0, 1, 0, 2, 1, 2}, {1, 0, 1, 0, 2, 1, 3}, {3, 0, 1, 0, 2, 3, 4}};
        std::vector<double> lines;
        // Both lengths are checked, so a shorter flag array simply leaves out the later kinds.
        // With the flags 1, 1, 0, 0 two rows are joined into 14 values, which become a grid of 14
        // / 7 = 2 rows below.
        for (std::size_t i = 0; i < kinds.size() && i < shown.size(); ++i)
            if (shown[i] != 0)
                lines.insert(lines.end(), kinds[i].begin(), kinds[i].end());
        for (PartParameter& p : ps) {
            // Gives the corners in the order (0, 0), (a, 0), (0, b), (a, b). For a casement of 1.2
            // by 1.5 these are (0, 0), (1.2, 0), (0, 1.5) and (1.2, 1.5). They are set even when
            // no kind is shown.
            if (p.name == "kestDimensionHotspots")
                p = PartParameter::grid(p.name, p.typeID, 4, 2, {0, 0, a, 0, 0, b, a, b});
            // With no kind shown the old value stays, which avoids a grid without rows.
            if (p.name == "kestDimensions" && !lines.empty())
                p = PartParameter::grid(p.name, p.typeID, std::int32_t(lines.size() / 7), 7, lines);
        }
    }
    // Registers the layout as a database with a page size and as a navigator item in the layout
    // book, joined by dbGuid. A schedule refers to the item, while the size is read from the
    // database.
    void addMaster(hostapi::Guid database, hostapi::Guid item, const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = database;
        standin::setFieldText(info.text1, name);
        standin::DatabaseEntry& entry = elements().registry().add(info);
        // The entry is a reference into the registry, so these settings reach the stored layout.
        // Inside the margins a page has 420 - 20 = 400 by 297 - 20 = 277 mm.
        entry.layout.info.width = 420;
        entry.layout.info.height = 297;
        entry.layout.info.leftMargin = entry.layout.info.rightMargin = 10;
        entry.layout.info.topMargin = entry.layout.info.bottomMargin = 10;
        standin::NavigatorTree& tree = host_->model().project.navigator;
        // The book is made with the first layout; later ones are added under the same root.
        if (!tree.findMap(4))
            tree.addMap(4, "Layouts", kBookRoot);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = item;
        r.itemType = 15;
        r.dbKind = hostapi::dbkind::MasterLayout;
        r.dbGuid = database;
        tree.addItem(kBookRoot, r);
    }

    // Each opening gets a wall of its own from here, so openings never share or crowd one. The
    // thickness of 0.3 is what a schedule object should show as its wall thickness.
    hostapi::Guid addWall() {
        hostapi::ElementRecord wall;
        wall.header.typeID = hostapi::elemtype::Wall;
        wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        wall.wall.thickness = 0.3;
        wall.wall.end = {5.0, 0.0};
        return elements().addElement(wall);
    }
    // Stores the opening with its wall, its notes as user data and a set of part parameters, and
    // files its identifier under the text id. Notes are written through the add-on's own classes,
    // so the stored bytes have the form the add-on reads.
    hostapi::Guid addOpening(std::int16_t type, const std::string& id, const std::string& part, double width,
                             double height, double sill, bool mirrored, const std::vector<Guid>& notes) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.idText = id;
        // The lookup throws for a part that addParts did not register, so a misspelt name stops
        // the test at once.
        r.opening.libraryPartIndex = parts_.at(part);
        r.opening.width = width;
        r.opening.height = height;
        r.opening.sill = sill;
        r.opening.reflected = mirrored;
        r.opening.owner = addWall();
        // Stays empty when there are no notes: such an opening carries no user data, which is
        // different from carrying an empty list.
        std::optional<hostapi::UserData> data;
        if (!notes.empty()) {
            JoineryNotes written(&database());
            ScheduleNoteList keys(&database());
            keys.assign(notes.begin(), notes.end());
            written.setNoteList(keys);
            MemoryBlock block;
            EXPECT_TRUE(written.writeToBlock(block));
            data.emplace();
            data->dataVersion = 1;
            // The bytes are copied because the memory block ends with this scope, while the data
            // is handed over further down.
            data->data.assign(block.getData(), block.getData() + block.getSize());
        }
        // The element must exist before its parameters can be filled in. They start out with the
        // values of the library part.
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = host_->library().part(parts_.at(part))->parameters;
        // A second opening with the same id would replace the first in this map, though both would
        // stay in the project.
        openings_[id] = guid;
        return guid;
    }
    // Doors stand at sill 0.
    void addDoor(const std::string& id, const std::string& part, double width, double height, bool mirrored,
                 const std::vector<Guid>& notes) {
        addOpening(hostapi::elemtype::Door, id, part, width, height, 0.0, mirrored, notes);
    }
    // Windows are not mirrored and carry no notes.
    void addWindow(const std::string& id, const std::string& part, double width, double height, double sill) {
        addOpening(hostapi::elemtype::Window, id, part, width, height, sill, false, {});
    }

    // The worksheet of the schedule; null when it has none.
    Worksheet* worksheet() const { return schedule().getWorksheet(); }
    // The schedule objects on the worksheet, in element order.
    struct Placed {
        // Holds copies taken at the time of the call, so a test can keep a list from before an
        // update and compare it with one made afterwards.
        hostapi::Guid guid;
        double x = 0, y = 0;
        std::vector<PartParameter> parameters;
        // The pointer leads into this object's own copy and is good as long as that copy lives. It
        // is null when there is no such parameter.
        const PartParameter* find(const std::string& name) const {
            for (const PartParameter& p : parameters)
                if (p.name == name)
                    return &p;
            return nullptr;
        }
        std::vector<std::string> texts(const std::string& name) const {
            const PartParameter* p = find(name);
            return p ? p->texts : std::vector<std::string>{"<none>"};
        }
    };
    // Reads the worksheet as it is now, and the iterator ends at the first null element. Without a
    // worksheet the list is empty, so a test that needs to tell this from an empty worksheet
    // should ask worksheet() as well.
    std::vector<Placed> scheduleObjects() const {
        std::vector<Placed> out;
        Worksheet* sheet = worksheet();
        if (!sheet)
            return out;
        for (auto it = sheet->makeIterator(ScheduleItemFilter(), false); Element* e = it.get(); it.advance(true)) {
            Placed placed;
            placed.guid = e->getLinkGuid().getRecord();
            placed.x = e->getPosition().x;
            placed.y = e->getPosition().y;
            // An object without stored parameters still goes into the list, with none of its own.
            if (const auto* ps = elements().parameters(placed.guid))
                placed.parameters = *ps;
            out.push_back(std::move(placed));
        }
        return out;
    }
    // The number of the worksheet's elements of the type.
    unsigned count(std::int16_t type) const {
        // A schedule without a worksheet counts as 0, the same as a worksheet that holds no such
        // elements.
        Worksheet* sheet = worksheet();
        return sheet ? sheet->countElements(Drawing::Filter(element_id(std::uint8_t(type)), false, false, false)) : 0;
    }
    // Where the schedule part generated for this door or window part is expected. Checking it
    // before and after an update shows whether a part was written.
    std::filesystem::path generatedFile(const std::string& part) const {
        return folder_ / "Kestrova" / "Door and Window Schedule Objects" / (part + "_Schedule.gsm");
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // Names come in the order in which the host keeps its undo steps, so tests can check both how
    // many steps a command made and their order.
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const standin::UndoStep& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    // Gives -1 when no drawing is current. Asked before and after an update, it shows whether the
    // user was brought back to the same kind of drawing.
    static std::int32_t currentKind() {
        Drawing* current = Host::instance().getProject()->getCurrentDrawing();
        return current ? current->getKind() : -1;
    }
    // Goes through the menu item by its text, so the command runs as it does for a user, with its
    // dialogs and undo steps.
    void update() { host_->chooseMenuItem("Update Schedule"); }

    std::filesystem::path folder_;
    std::map<std::string, std::int32_t> parts_;
    // Keyed by the id text given to addOpening, such as "D01", so a test can reach the element to
    // change or delete it.
    std::map<std::string, hostapi::Guid> openings_;
    Guid scheduleKey_;
};

} // namespace joinerytest
