// "Repair Tamberlo…" through the stand-in: the selected doors, windows or schedule objects, or after a
// question the whole project, get their notes in the current form; doors and windows rebuild themselves.
#include "UpdateScheduleFixture.h"
#include "tools/JoineryRepairTool.h"

#include <algorithm>

namespace joinerytest {
namespace {

// The fixture adds to the base's doors and windows a worksheet with two schedule objects, and runs
// the command through its menu item. The tests then read the traces it leaves: parameters on the
// elements, "RPAS" entries in the host's log, undo steps, alerts and progress records.
class RepairTest : public UpdateScheduleTest {
protected:
    void SetUp() override {
        UpdateScheduleTest::SetUp();
        // The doors carry "repairDoor".
        for (const char* id : {"D01", "D02", "D03"})
            elements()
                .parameters(openings_.at(id))
                ->push_back(PartParameter::number("repairDoor", hostapi::paramtypeid::Boolean, 0));
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3054, 1};
        standin::setFieldText(info.text2, "Sheet");
        elements().registry().add(info);
        // The navigator has its own Guid for the sheet. sheet_ keeps the database Guid, which the
        // objects' home database and showSheet() need.
        host_->model().project.navigator.worksheetAdded(hostapi::Guid{0x4E54, 1}, info.databaseGuid, "Sheet", "S");
        sheet_ = info.databaseGuid;
        for (int i = 0; i < 2; ++i) {
            hostapi::ElementRecord r;
            r.header.typeID = hostapi::elemtype::Object;
            r.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet_};
            r.object.libraryPartIndex = casementObjectPart();
            // The element gets its own copy of the part's parameters next, so setRows() can change
            // one object's notes without touching the part or the other object.
            const hostapi::Guid guid = elements().addElement(r);
            *elements().parameters(guid) = host_->library().part(casementObjectPart())->parameters;
            setRows(guid, {{"A", "A1"}});
            objects_.push_back(guid);
        }
        // requests() searches the whole log, so entries from the set-up would otherwise be counted
        // as the command's.
        host_->log().clear();
    }
    // Library parts are numbered from 1, which leaves 0 free to mean that the part was not found.
    std::int32_t casementObjectPart() {
        for (std::int32_t i = 1; i <= host_->library().count(); ++i)
            if (host_->library().part(i)->documentName == "Casement_Schedule")
                return i;
        return 0;
    }
    // Writes "kestNotes" as rows of category and text, flattened row by row: {{"C", "N"}} becomes
    // one row with the texts "C", "N". The row count has to follow the texts. An element without
    // that parameter is left as it is.
    static void setRows(const hostapi::Guid& guid, const std::vector<std::pair<std::string, std::string>>& rows) {
        for (PartParameter& p : *elements().parameters(guid))
            if (p.name == "kestNotes") {
                p.rows = std::int32_t(rows.size());
                p.texts.clear();
                for (const auto& [category, text] : rows) {
                    p.texts.push_back(category);
                    p.texts.push_back(text);
                }
            }
    }
    static std::vector<std::string> texts(const hostapi::Guid& guid, const char* name) {
        for (const PartParameter& p : *elements().parameters(guid))
            if (p.name == name)
                return p.texts;
        return {"<none>"};
    }
    // A missing parameter gives -1, which matches neither the 0 nor the 1 the tests expect of a
    // flag.
    static double value(const hostapi::Guid& guid, const char* name) {
        for (const PartParameter& p : *elements().parameters(guid))
            if (p.name == name)
                return p.value();
        return -1;
    }
    // Counts the "RPAS" entries whose arguments contain the element's Guid as text; the comparison
    // adds 1 or 0 for an entry.
    std::size_t requests(const hostapi::Guid& guid) const {
        std::size_t n = 0;
        for (const standin::LogEntry& e : host_->log().entries())
            n += e.service == "RPAS" && e.args.find(hostapi::guidToText(guid)) != std::string::npos;
        return n;
    }
    void showSheet() {
        Project* project = Host::instance().getProject();
        project->activateDrawing(project->getDrawing(DrawingLink(hostapi::dbkind::Worksheet, Guid(sheet_))));
    }
    // Goes by the item's text, so the menu and the command's event are tested along with the
    // repair.
    void repair() { host_->chooseMenuItem("Repair Tamberlo…"); }

    hostapi::Guid sheet_;
    std::vector<hostapi::Guid> objects_;
};

TEST_F(RepairTest, OneSelectedDoorIsRepairedWithoutAQuestion) {
    const hostapi::Guid door = openings_.at("D01");
    // Its block names B1 and A1; its older rows still name N.
    setRows(door, {{"C", "N"}});
    // With a selection the command asks nothing, and the repair must stay within it: the loops
    // below want no request for the other openings or the schedule objects.
    ASSERT_TRUE(elements().userSelects({door}));
    const std::size_t steps = host_->undoSteps().size();
    elements().viewRequests.clear();
    repair();

    EXPECT_TRUE(host_->alerts().empty());
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Audit Ruzevuv");
    // Both flags were 0 before; "repairDoor" is there because the fixture gave it to the doors.
    EXPECT_EQ(value(door, "updateAll"), 1);
    EXPECT_EQ(value(door, "repairDoor"), 1);
    EXPECT_EQ(requests(door), 1u);
    for (const char* other : {"D02", "D03", "C01"})
        EXPECT_EQ(requests(openings_.at(other)), 0u) << other;
    for (const hostapi::Guid& object : objects_)
        EXPECT_EQ(requests(object), 0u);
    // The union of both, rewritten from the notes (the block's first, then the rows').
    EXPECT_EQ(texts(door, "kestNotes"), (std::vector<std::string>{"B", "B1", "A", "A1", "C", "N"}));
    const auto& progress = standin::elementAreas().dialogs.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().title, "Tamberlo Repair");
    EXPECT_EQ(progress.back().phaseNames,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Updating parameters…", 1}}));
    // The requests were cleared just before the command, so this is one for the whole run.
    EXPECT_EQ(elements().viewRequests[fourCC("RBDB")], 1);
    EXPECT_EQ(currentKind(), hostapi::dbkind::FloorPlan);
}

TEST_F(RepairTest, WithNothingSelectedTheWholeProjectIsRepairedAfterTheQuestion) {
    // The worksheet is made current first, so that the last check can show the command leaves the
    // user on it after working through the project.
    showSheet();
    const std::size_t steps = host_->undoSteps().size();
    // Answers count from 1 in the order of the buttons: 2 is "Cancel" and 1, queued further down,
    // is "OK".
    host_->queueAlertAnswer(2);
    repair();
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts().back().title, "Confirmation");
    EXPECT_EQ(host_->alerts().back().largeText,
              "This process will audit the settings of each door/window throughout the project and update them "
              "as required. Do you wish to proceed?");
    EXPECT_EQ(host_->alerts().back().buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // After "Cancel" there is neither an undo step nor a changed flag.
    EXPECT_EQ(host_->undoSteps().size(), steps);
    EXPECT_EQ(value(openings_.at("D01"), "updateAll"), 0);

    host_->queueAlertAnswer(1);
    repair();
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    for (const auto& [id, guid] : openings_) {
        EXPECT_EQ(requests(guid), 1u) << id;
        EXPECT_EQ(value(guid, "updateAll"), 1) << id;
    }
    // The schedule objects are repaired along with the openings, and their single row of notes
    // comes out as it was.
    for (const hostapi::Guid& object : objects_) {
        EXPECT_EQ(requests(object), 1u);
        EXPECT_EQ(texts(object, "kestNotes"), (std::vector<std::string>{"A", "A1"}));
    }
    // Only doors and windows count in the progress.
    EXPECT_EQ(standin::elementAreas().dialogs.progress().back().phaseNames,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Updating parameters…", 6}}));
    EXPECT_EQ(currentKind(), hostapi::dbkind::Worksheet);
}

// A door that cannot be made editable (locked, and the host refuses to unlock it) is skipped and still
// counts its progress step.
TEST_F(RepairTest, ADoorThatCannotBeEditedIsSkippedButCounted) {
    const hostapi::Guid door = openings_.at("D02");
    // Both are needed: the lock alone could be lifted by the command, and the failing request
    // matters only for a locked element.
    elements().stored(door)->header.locked = true;
    host_->injector().failAlways("request", "ULCK");
    ASSERT_TRUE(elements().userSelects({openings_.at("D01"), door}));
    repair();
    // D01 shows that the run goes on and that one refused door does not spoil the other.
    EXPECT_EQ(requests(openings_.at("D01")), 1u);
    EXPECT_EQ(requests(door), 0u);
    EXPECT_EQ(value(door, "updateAll"), 0);
    const standin::ProgressRecord& progress = standin::elementAreas().dialogs.progress().back();
    EXPECT_EQ(progress.phaseNames, (std::vector<std::pair<std::string, std::int32_t>>{{"Updating parameters…", 2}}));
    // Counts the recorded steps of one. Two of them fill the phase of length 2, so the bar reaches
    // its end although one door was left out.
    EXPECT_EQ(std::count_if(progress.values.begin(), progress.values.end(),
                            [](const auto& v) { return v.first == 'I' && v.second == 1; }),
              2);
}

TEST_F(RepairTest, SelectedScheduleObjectsAloneHaveTheirNotesConverted) {
    showSheet();
    // Only the second object is selected, so the first serves as the check that its neighbour is
    // not touched.
    ASSERT_TRUE(elements().userSelects({objects_[1]}));
    repair();
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(requests(objects_[1]), 1u);
    EXPECT_EQ(requests(objects_[0]), 0u);
    for (const auto& [id, guid] : openings_) {
        EXPECT_EQ(requests(guid), 0u) << id;
        EXPECT_EQ(value(guid, "updateAll"), 0) << id;
    }
    // The rows named a note of the project: the object now keeps it in its block too.
    hostapi::UserData data;
    // Asserted first, since the size says nothing if the block could not be read. Only the length
    // is tested, not what the block holds.
    ASSERT_EQ(elements().getUserData(objects_[1], data), hostapi::err::NoError);
    EXPECT_GT(data.data.size(), 4u);
}

} // namespace
} // namespace joinerytest
