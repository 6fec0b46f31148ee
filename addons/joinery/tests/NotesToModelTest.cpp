// Save Notes to Model through the stand-in host, chosen from the menu with the schedule's worksheet in
// front: the notes of the schedule objects go onto the doors and windows their "kestTBGUID" rows name,
// the question about older notes comes first while the project's notes are not migrated, and the
// migration command itself.
#include "UpdateScheduleFixture.h"

#include "tools/ExtractNotesTool.h"

#include "Src/Environment/MemoryBlock.h"
#include "shipping/PackageSupport.h"

#include <memory>

namespace joinerytest {
namespace {

class NotesToModelTest : public UpdateScheduleTest {
protected:
    void SetUp() override {
        UpdateScheduleTest::SetUp();
        host_->queueAlertAnswer(1);
        update(); // objects for C01 {C01}, D01 {D01, D02} and D03 {D03}
        for (const Placed& o : scheduleObjects())
            objects_[o.texts("kestTBIDs").front()] = o.guid;
        ASSERT_EQ(objects_.size(), 3u);
        for (const auto& [id, guid] : openings_)
            elements().parameters(guid)->push_back(PartParameter::text("kestDescription", ""));
        seal_ = note("Seal");
        hinge_ = note("Hinge", category("Hardware"));
    }
    void sheetInFront() {
        ASSERT_NE(worksheet(), nullptr);
        ASSERT_TRUE(Host::instance().activateDatabase(worksheet()));
        ASSERT_TRUE(Host::instance().activateDrawing(worksheet()));
    }
    // Menu item 7, "Save Notes to Model".
    void saveNotesToModel() { host_->chooseMenuItem(32500, 7); }
    // Gives the object of the opening notes in its data block.
    void giveNotes(const std::string& object, std::initializer_list<Guid> notes, const char* description) {
        JoineryNotes written(&database());
        written.setNoteList(list(notes));
        written.setDescription(String(description));
        MemoryBlock block;
        ASSERT_TRUE(written.writeToBlock(block));
        hostapi::UserData data;
        data.dataVersion = 1;
        data.data.assign(block.getData(), block.getData() + block.getSize());
        ASSERT_EQ(elements().setUserData(objects_.at(object), data), hostapi::err::NoError);
    }
    void setRows(const hostapi::Guid& element, const char* name, std::vector<std::string> texts) {
        for (PartParameter& p : *elements().parameters(element))
            if (p.name == name) {
                p.rows = std::int32_t(texts.size()) / p.columns;
                p.texts = std::move(texts);
            }
    }
    static std::string text(const hostapi::Guid& guid) { return Guid(guid).toString().getText(); }
    // The opening's notes, in its data block and its two parameters.
    struct Carried {
        std::vector<Guid> notes;
        std::string description;
        std::vector<std::string> rows;
        std::string parameter;
        bool operator==(const Carried&) const = default;
        friend void PrintTo(const Carried& c, std::ostream* out) {
            *out << c.notes.size() << " notes, \"" << c.description << "\", rows";
            for (const std::string& r : c.rows)
                *out << " \"" << r << "\"";
            *out << ", \"" << c.parameter << "\"";
        }
    };
    Carried carried(const std::string& id) {
        Carried c;
        JoineryNotes notes(&database());
        hostapi::UserData data;
        if (elements().getUserData(openings_.at(id), data) == hostapi::err::NoError) {
            MemoryBlock block(data.data.data(), int(data.data.size()));
            notes.readFromBlock(block);
        }
        c.notes = keys(&notes.getNotes());
        c.description = notes.getDescription().getText();
        for (const PartParameter& p : *elements().parameters(openings_.at(id))) {
            if (p.name == "kestNotes")
                c.rows = p.texts;
            if (p.name == "kestDescription")
                c.parameter = p.texts.at(0);
        }
        return c;
    }
    std::vector<std::string> undoNamesFrom(std::size_t from) const {
        const std::vector<std::string> all = undoNames();
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(from), all.end());
    }

    std::map<std::string, hostapi::Guid> objects_;
    Guid seal_, hinge_;
};

// Without a selection every object is copied, each onto every door and window it names; an opening
// two objects name keeps the notes of the later one.
TEST_F(NotesToModelTest, EveryObjectsNotesGoOntoTheOpeningsItNames) {
    giveNotes("D01", {seal_}, "sealed");
    giveNotes("C01", {hinge_}, "hinged");
    setRows(objects_.at("C01"), "kestTBGUID", {text(openings_.at("C01")), text(openings_.at("D01"))});
    const Carried d03 = carried("D03");
    sheetInFront();
    const std::size_t steps = undoNames().size(), alerts = host_->alerts().size();
    saveNotesToModel();
    EXPECT_EQ(undoNamesFrom(steps), std::vector<std::string>{"Notes To Model"});
    EXPECT_EQ(host_->alerts().size(), alerts);
    const Carried sealed{{seal_}, "sealed", {"", "Seal"}, "sealed"};
    EXPECT_EQ(carried("D01"), sealed);
    EXPECT_EQ(carried("D02"), sealed);
    EXPECT_EQ(carried("C01"), (Carried{{hinge_}, "hinged", {"Hardware", "Hinge"}, "hinged"}));
    EXPECT_EQ(carried("D03").notes, d03.notes); // its object's own notes, read from its rows
    EXPECT_EQ(currentKind(), hostapi::dbkind::Worksheet);
}

// With a selection only the selected objects are copied; rows that name no door or window are skipped.
TEST_F(NotesToModelTest, OnlyTheSelectedObjectsAreCopied) {
    giveNotes("D01", {seal_}, "sealed");
    giveNotes("D03", {hinge_}, "hinged");
    setRows(objects_.at("D03"), "kestTBGUID",
            {"not a guid", "", text(hostapi::Guid{0xBAD, 7}), text(addWall()), text(openings_.at("D03"))});
    const Carried d01 = carried("D01");
    sheetInFront();
    ASSERT_TRUE(elements().userSelects({objects_.at("D03")}));
    const std::size_t steps = undoNames().size();
    saveNotesToModel();
    EXPECT_EQ(undoNamesFrom(steps), std::vector<std::string>{"Notes To Model"});
    EXPECT_EQ(carried("D03"), (Carried{{hinge_}, "hinged", {"Hardware", "Hinge"}, "hinged"}));
    EXPECT_EQ(carried("D01"), d01);
}

// While the project's notes are not migrated the question comes first: "Cancel" leaves everything as it
// was, "Migrate" migrates (notes held only in a door's rows become records), marks the project and
// copies. Without the notes preferences the command does nothing.
TEST_F(NotesToModelTest, OlderNotesAreMigratedFirst) {
    const hostapi::Guid older = addOpening(hostapi::elemtype::Door, "D05", "Panel Door", 0.9, 2.1, 0, false, {});
    setRows(older, "kestNotes", {"Finish", "Oiled"});
    const auto findOiled = [this] {
        for (const auto& [key, record] : database())
            if (auto* n = dynamic_cast<ScheduleNote*>(record.get()); n && n->getRecordName() == String("Oiled"))
                return true;
        return false;
    };
    giveNotes("D01", {seal_}, "sealed");
    notesPrefs().extracted = false;
    const Carried before = carried("D01");
    sheetInFront();
    const std::size_t steps = undoNames().size(), alerts = host_->alerts().size();
    host_->queueAlertAnswer(2);
    saveNotesToModel();
    ASSERT_EQ(host_->alerts().size(), alerts + 1);
    const standin::AlertRecord& question = host_->alerts().back();
    EXPECT_EQ(question.title, "Migrate Schedule Notes");
    EXPECT_EQ(question.largeText, "This schedule contains notes from a previous version that should to be migrated "
                                  "before sending them to the model - click 'Migrate' to continue");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Migrate", "Cancel"}));
    EXPECT_FALSE(notesPrefs().extracted);
    EXPECT_EQ(undoNames().size(), steps);
    EXPECT_EQ(carried("D01"), before);
    EXPECT_FALSE(findOiled());

    const std::size_t windows = dialogs().progress().size();
    host_->queueAlertAnswer(1);
    saveNotesToModel();
    ASSERT_GT(dialogs().progress().size(), windows);
    EXPECT_EQ(dialogs().progress()[windows].title, "Migrate Schedule Notes");
    EXPECT_TRUE(findOiled());
    EXPECT_TRUE(notesPrefs().extracted);
    EXPECT_EQ(undoNamesFrom(steps), std::vector<std::string>{"Notes To Model"});
    EXPECT_EQ(carried("D01").notes, std::vector<Guid>{seal_});

    giveNotes("D01", {hinge_}, "hinged");
    const std::unique_ptr<Package> taken(projectPackageStore()->takePackage(ScheduleNotesPrefs::kCode));
    ASSERT_NE(taken, nullptr);
    saveNotesToModel();
    EXPECT_EQ(undoNamesFrom(steps).size(), 1u);
    EXPECT_EQ(carried("D01").notes, std::vector<Guid>{seal_});
}

// The migration command fills the preset database its event names, else the project's, and marks the
// project's notes migrated.
TEST_F(NotesToModelTest, TheMigrationFillsTheDatabaseItIsGiven) {
    const hostapi::Guid older = addOpening(hostapi::elemtype::Door, "D05", "Panel Door", 0.9, 2.1, 0, false, {});
    setRows(older, "kestNotes", {"Finish", "Oiled"});
    const auto notesIn = [](PresetDatabase& db) {
        std::vector<std::string> names;
        for (const auto& [key, record] : db)
            if (auto* n = dynamic_cast<ScheduleNote*>(record.get()))
                names.push_back(n->getRecordName().getText());
        return names;
    };
    notesPrefs().extracted = false;
    PresetDatabase other;
    ExtractNotesEvent into(&other);
    joineryAddon()->publish(into);
    EXPECT_EQ(notesIn(other), std::vector<std::string>{"Oiled"});
    EXPECT_TRUE(notesPrefs().extracted);
    const std::vector<std::string> project = notesIn(database());
    EXPECT_EQ(std::count(project.begin(), project.end(), "Oiled"), 0);
}

} // namespace
} // namespace joinerytest
