// The older forms of notes: note records of older files with several (category, text) pairs turned
// into notes and sets, a read into a working copy that keeps the copy's own notes, the "Import options"
// dialog, and the migration of the notes that doors hold in their parameters.
#include "NotesDialogFixture.h"

#include "data/NoteConversion.h"
#include "data/NoteFiles.h"
#include "tools/ImportOptionsDialog.h"

#include "Src/Environment/MemoryBlock.h"
#include "presets/PresetField.h"

#include <fstream>
#include <iterator>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;

// Runs older notes through the conversion and checks which notes, categories and sets come out.
// The helper legacy builds a record of the older form by filling its "kestNotes" field, and
// convertLegacyNoteRecords then replaces such records in the database; named, categoryOf and
// setNotes read the outcome back. The same rules are followed through a read of an older file into
// a copy and through a migration that starts from door parameters. The tests share the fixture's
// database, so records made before a conversion decide what it can find again.
class NoteConversionTest : public NotesDialogTest {
protected:
    // A note record of the older form named name with the values (category, text, category, text, ...).
    Guid legacy(const std::string& name, std::vector<std::string> values) {
        const Guid key = insert(ScheduleNote::kTypeName, name);
        auto* field = dynamic_cast<StringField*>(record<ScheduleNote>(key).findField(String("kestNotes"), String()));
        EXPECT_NE(field, nullptr);
        // Each value goes in at the current count, that is, behind the last one, so the flat list
        // keeps its order and neighbouring values form the (category, text) pairs.
        for (const std::string& value : values)
            field->setTypedValue(String(value.c_str()), field->getValueCount());
        return key;
    }
    // The database's records of a class by name.
    template <class T> std::vector<std::pair<Guid, T*>> named(const std::string& name) {
        // Gives a list and not a single record, so that a test can see duplicates and absences as
        // well. The class is checked along with the name, because a set and a note may bear the
        // same name. The pointers belong to the database and hold as long as their records stay in
        // it.
        std::vector<std::pair<Guid, T*>> out;
        for (const auto& [key, r] : database())
            if (auto* typed = dynamic_cast<T*>(r.get()); typed && std::string(r->getRecordName().getText()) == name)
                out.emplace_back(key, typed);
        return out;
    }
    std::string categoryOf(const Guid& note) {
        // A note whose category is not found gives "", so a missing category shows up as a failed
        // comparison and not as a crash.
        const auto category = database().findRecord(record<ScheduleNote>(note).getCategory(), false);
        return category ? std::string(category->getRecordName().getText()) : "";
    }
    std::vector<Guid> setNotes(const Guid& set) {
        return keys(record<ScheduleNoteSet>(set).getNotes(&database()).get());
    }
};

TEST_F(NoteConversionTest, OlderRecordsBecomeNotesAndSets) {
    const Guid doorNotes = legacy("Door notes", {"Hardware", "Lever set", "Finish", "Paint"});
    const Guid single = legacy("One", {"Glazing", "Toughened glass"});
    // Three pairs with an empty one in the middle. The empty pair is passed over, so the set made
    // from this record holds two notes, "Lever set" and "Hinge".
    const Guid other = legacy("Other notes", {"Hardware", "Lever set", "", "", "Hardware", "Hinge"});
    const Guid empty = legacy("Empty", {"", ""});
    const Guid current = note("Current");
    // Without a set of earlier keys the conversion also removes a plain note such as "Current",
    // which has no older values; the next test passes the keys and keeps such notes.
    convertLegacyNoteRecords(&database());

    for (const Guid& gone : {doorNotes, single, other, empty, current})
        EXPECT_FALSE(database().findRecord(gone, false)) << "converted or not from the file";
    const auto lever = named<ScheduleNote>("Lever set");
    ASSERT_EQ(lever.size(), 1u) << "one note for the pair both records hold";
    EXPECT_EQ(categoryOf(lever[0].first), "Hardware");
    // The new note remembers the pair it came from as its source texts, yet no longer counts as a
    // record of the older form.
    String sourceCategory, sourceText;
    lever[0].second->getSourceTexts(sourceCategory, sourceText);
    EXPECT_EQ(sourceCategory, "Hardware");
    EXPECT_EQ(sourceText, "Lever set");
    EXPECT_FALSE(lever[0].second->hasLegacyNotes());
    const auto paint = named<ScheduleNote>("Paint");
    const auto hinge = named<ScheduleNote>("Hinge");
    ASSERT_EQ(paint.size(), 1u);
    ASSERT_EQ(hinge.size(), 1u);
    EXPECT_EQ(categoryOf(paint[0].first), "Finish");

    const auto doorSet = named<ScheduleNoteSet>("Door notes");
    const auto otherSet = named<ScheduleNoteSet>("Other notes");
    ASSERT_EQ(doorSet.size(), 1u);
    ASSERT_EQ(otherSet.size(), 1u);
    // The notes of a set follow the order of the rows. Both sets begin with the same key, since
    // the shared pair became one note.
    EXPECT_EQ(setNotes(doorSet[0].first), (std::vector<Guid>{lever[0].first, paint[0].first}));
    EXPECT_EQ(setNotes(otherSet[0].first), (std::vector<Guid>{lever[0].first, hinge[0].first}));
    // One pair: a note and no set; an empty pair: nothing.
    EXPECT_EQ(named<ScheduleNote>("Toughened glass").size(), 1u);
    // The record's own name goes on as the name of a set; with a single pair there is no set, and
    // the note is named after its text, "Toughened glass".
    EXPECT_TRUE(named<ScheduleNoteSet>("One").empty());
    EXPECT_TRUE(named<ScheduleNoteSet>("Empty").empty());
    EXPECT_EQ(named<ScheduleNoteCategory>("").size(), 0u);
    // An empty name gives a null Guid instead of a category without a name.
    EXPECT_TRUE(findOrCreateCategory(&database(), String(), true).isNull());
}

TEST_F(NoteConversionTest, AReadIntoAWorkingCopyKeepsTheCopysNotes) {
    const Guid hardware = category("Hardware");
    const Guid lever = note("Lever set", hardware);
    const Guid seal = note("Seal");
    // The keys have to be collected before the older record is added. Taken afterwards, they would
    // include that record and mark it as one of the copy's own.
    std::unordered_set<Guid, GuidHash> before;
    for (const auto& [key, r] : database())
        before.insert(key);
    const Guid read = legacy("Door notes", {"Hardware", "Lever set", "Finish", "Paint"});
    convertLegacyNoteRecords(&database(), &before);

    EXPECT_FALSE(database().findRecord(read, false));
    // "Seal" is in no row of the record read; it stays because its key is among those collected
    // before.
    EXPECT_TRUE(database().findRecord(seal, false));
    ASSERT_TRUE(database().findRecord(lever, false));
    const auto doorSet = named<ScheduleNoteSet>("Door notes");
    ASSERT_EQ(doorSet.size(), 1u);
    const std::vector<Guid> notes = setNotes(doorSet[0].first);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], lever) << "the copy's own note, found again";
    // The second pair has no match in the copy, so both the note "Paint" and its category "Finish"
    // are new.
    EXPECT_EQ(std::string(record<ScheduleNote>(notes[1]).getRecordName().getText()), "Paint");
    EXPECT_EQ(categoryOf(notes[1]), "Finish");
    // Every note the set names is there.
    for (const Guid& key : notes)
        EXPECT_TRUE(database().findRecord(key, false));
}

// The manager's import road for an older file (group "KT TBB Preset - Notes", the record "Door notes"
// with the rows (Hardware, Lever set) and (Finish, Paint)): read into a copy of the working database and
// converted there.
TEST_F(NoteConversionTest, AnOlderNotesFileReadIntoACopyOfTheWorkingDatabase) {
    const Guid hardware = category("Hardware");
    const Guid lever = note("Lever set", hardware);
    const Guid seal = note("Seal");
    std::ifstream in(std::string(JOINERY_TEST_DIR) +
                         "/../../../fuzz/joinery/seeds/notes_import_legacy_fuzz/door-notes.dat",
                     std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named bytes instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty string, so the test stops here and not at a
    // confusing result of the read.
    ASSERT_FALSE(bytes.empty());
    std::size_t imported = 0;
    const std::unique_ptr<PresetDatabase> copy =
        readNotesData(database(), bytes.data(), bytes.size(), true, {}, imported);
    ASSERT_TRUE(copy);
    // Counts the one record in the file, not its two rows.
    EXPECT_EQ(imported, 1u);
    // The three are "Hardware", "Lever set" and "Seal", made at the start of the test.
    EXPECT_EQ(database().size(), 3u) << "the working database is not changed";
    // The copy's own notes stay; the record read goes once converted. Its rows reach the record only
    // through a presets library that maps "kestNotes", which this project has not: the conversion of the
    // rows is AReadIntoAWorkingCopyKeepsTheCopysNotes'.
    EXPECT_TRUE(copy->findRecord(seal, false));
    EXPECT_TRUE(copy->findRecord(lever, false));
    EXPECT_TRUE(copy->findRecord(hardware, false));
    EXPECT_FALSE(copy->findRecord(Guid(String("11111111-1111-1111-1111-111111111111")), false));
    // Text that is no older file gives no copy.
    EXPECT_FALSE(readNotesData(database(), "x", 1, true, {}, imported));
}

TEST_F(NoteConversionTest, TheImportOptions) {
    struct Case {
        std::vector<standin::DialogAction> actions;
        std::int16_t answer;
        bool rollBack;
    };
    const Case cases[] = {
        {{{Kind::Toggle, ImportOptionsDialog::RollBackItem}, {Kind::Ok}}, 1, true},
        {{{Kind::Ok}}, 1, false},
        {{{Kind::Toggle, ImportOptionsDialog::RollBackItem}, {Kind::Cancel}}, 2, false},
    };
    for (const Case& c : cases) {
        // The script has to be in place before open() runs, since it supplies the actions that end
        // the dialog.
        dialogs().script(standin::DialogScript{ImportOptionsDialog::ResourceId, {}, c.actions});
        // A new dialog for each case, so a box ticked in one does not carry over to the next.
        ImportOptionsDialog dialog;
        EXPECT_EQ(dialog.open(), c.answer);
        // The tick reaches rollBack when the dialog is left with OK; after a tick and Cancel it is
        // still false.
        EXPECT_EQ(dialog.rollBack, c.rollBack);
    }
    EXPECT_EQ(dialogs().records().back().title, "Import options");
}

TEST_F(NoteConversionTest, TheMigrationTurnsDoorParametersIntoRecords) {
    host_->openProject("/tmp/ruzevuv-migration.pln");
    const Guid hardware = category("Hardware");
    const Guid lever = note("Lever set", hardware);
    auto& elements = standin::elementAreas().elements;
    // Adds a door whose array parameter holds the pairs in one flat list of two columns: four
    // texts make 4 / 2 = 2 rows.
    const auto addDoor = [&](std::vector<std::string> rows) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        const hostapi::Guid guid = elements.addElement(r, {}, std::nullopt);
        standin::PartParameter p;
        p.name = "kestNotes";
        p.typeID = hostapi::paramtypeid::Text;
        p.array = true;
        p.columns = 2;
        // The row count has to be taken before the texts are moved out of rows on the next line,
        // after which its size can no longer be relied on.
        p.rows = std::int32_t(rows.size()) / 2;
        p.texts = std::move(rows);
        *elements.parameters(guid) = {p};
        return guid;
    };
    const hostapi::Guid d1 = addDoor({"Hardware", "Lever set", "Finish", "Paint"});
    // A text without a category is still a pair worth keeping: it becomes the note "Seal".
    const hostapi::Guid d2 = addDoor({"", "Seal"});
    // Two worksheets, entered both in the database registry and in the navigator. They match the
    // count of 2 expected for the second progress phase, as the two doors match that of the first.
    for (std::uint64_t n : {1u, 2u}) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3025, n};
        elements.registry().add(info);
        host_->model().project.navigator.worksheetAdded(hostapi::Guid{0x4E00, n}, info.databaseGuid, "Sheet", "S");
    }
    // A copy by value, because parameters() points at the door's live data, which would show any
    // change on both sides of the comparison.
    const std::vector<standin::PartParameter> d1Before = *elements.parameters(d1);
    migrateScheduleNotes(nullptr);

    EXPECT_EQ(named<ScheduleNote>("Lever set").size(), 1u);
    // The pair on the first door matches the note already in the database, which is used again
    // under its old key.
    EXPECT_EQ(named<ScheduleNote>("Lever set")[0].first, lever);
    ASSERT_EQ(named<ScheduleNote>("Paint").size(), 1u);
    EXPECT_EQ(categoryOf(named<ScheduleNote>("Paint")[0].first), "Finish");
    EXPECT_EQ(named<ScheduleNote>("Seal").size(), 1u);
    EXPECT_EQ(elements.parameters(d1)->front().texts, d1Before.front().texts);
    hostapi::UserData data;
    EXPECT_NE(elements.getUserData(d2, data), hostapi::err::NoError) << "the doors are not changed";

    ASSERT_FALSE(dialogs().progress().empty());
    const standin::ProgressRecord& progress = dialogs().progress().back();
    EXPECT_EQ(progress.title, "Migrate Schedule Notes");
    EXPECT_EQ(progress.phases, 2);
    EXPECT_EQ(progress.phaseNames, (std::vector<std::pair<std::string, std::int32_t>>{
                                       {"Migrate Doors/Windows Notes", 2}, {"Migrate Schedule Notes", 2}}));
}

} // namespace
} // namespace joinerytest
