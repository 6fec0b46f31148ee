// The note, category and set records' operations and the lookups of notes, categories and sets in a
// preset database.
#include "NotesFixture.h"

namespace joinerytest {

namespace {

using Pairs = ScheduleNote::LegacyPairs;

StringField& stringField(PresetRecord& record, const char* name) {
    auto* field = dynamic_cast<StringField*>(record.findField(String(name), String()));
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

} // namespace

TEST_F(NotesTest, NoteAndSetRecords) {
    // A new note: no category, an empty "original" pair, no legacy pairs.
    ScheduleNote fresh;
    String sourceCategory("x"), sourceText("y");
    fresh.getSourceTexts(sourceCategory, sourceText);
    EXPECT_TRUE(fresh.getCategory().isNull());
    EXPECT_EQ(sourceCategory, "");
    EXPECT_EQ(sourceText, "");
    Pairs pairs{{String("stale"), String()}};
    EXPECT_FALSE(fresh.hasLegacyNotes());
    EXPECT_FALSE(fresh.getLegacyNotes(pairs));
    EXPECT_TRUE(pairs.empty());

    // One "original" value is the sourceCategory; an odd run of legacy values ends with an empty sourceText.
    ScheduleNote older;
    stringField(older, "original").setTypedValue(String("Hw"), 0);
    older.getSourceTexts(sourceCategory, sourceText);
    EXPECT_EQ(sourceCategory, "Hw");
    EXPECT_EQ(sourceText, "");
    for (const char* value : {"Hw", "Lever", "Fin"})
        stringField(older, "kestNotes").setTypedValue(String(value), stringField(older, "kestNotes").getValueCount());
    ASSERT_TRUE(older.getLegacyNotes(pairs));
    EXPECT_EQ(pairs, (Pairs{{String("Hw"), String("Lever")}, {String("Fin"), String()}}));
    older.setEditTime(DateTime());
    older.clearLegacyNotes();
    EXPECT_FALSE(older.hasLegacyNotes());
    EXPECT_FALSE(older.getEditTime() == DateTime()); // stamped

    // The setters stamp; without their field they change nothing and keep the edit time.
    ScheduleNote plain;
    const Guid someCategory = Guid::generate();
    plain.setEditTime(DateTime());
    plain.setCategory(someCategory);
    EXPECT_EQ(plain.getCategory(), someCategory);
    EXPECT_FALSE(plain.getEditTime() == DateTime());
    plain.setSourceTexts(String("Hardware"), String("Lever set"));
    plain.getSourceTexts(sourceCategory, sourceText);
    EXPECT_EQ(sourceCategory, "Hardware");
    EXPECT_EQ(sourceText, "Lever set");
    plain.copyFields(ScheduleNoteCategory());
    plain.setEditTime(DateTime());
    plain.setCategory(Guid::generate());
    plain.setSourceTexts(String("a"), String("b"));
    plain.clearLegacyNotes();
    EXPECT_TRUE(plain.getCategory().isNull());
    EXPECT_TRUE(plain.getEditTime() == DateTime());
    // A field of another type counts as missing.
    ScheduleNote mistyped;
    mistyped.copyFields(ScheduleNoteSet());
    mistyped.addField(String("sourceCategory"), new StringField(String("sourceText"), 1));
    mistyped.setCategory(someCategory);
    EXPECT_TRUE(mistyped.getCategory().isNull());

    // A set resolves to its live notes in its order: a deleted note, a category and nothing are
    // skipped, a note listed twice comes twice.
    EXPECT_EQ(ScheduleNoteSet().getNotes(&own_)->size(), 0u);
    const Guid a = note("A"), b = note("B"), gone = note("Gone"), group = category("Group");
    cut(gone);
    const Guid s = set("S", {gone, a, group, Guid::generate(), b, a, Guid()});
    const auto notes = record<ScheduleNoteSet>(s).getNotes(&own_);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(keys(notes.get()), (std::vector<Guid>{a, b, a}));
    EXPECT_EQ(notes->getDatabase(), &own_);
    // No database given and no project: null, not an empty list.
    EXPECT_EQ(record<ScheduleNoteSet>(s).getNotes(nullptr), nullptr);
    // setNotes replaces the list and stamps.
    auto& written = record<ScheduleNoteSet>(s);
    written.setEditTime(DateTime());
    written.setNotes(list({b}));
    EXPECT_EQ(keys(written.getNotes(&own_).get()), (std::vector<Guid>{b}));
    EXPECT_FALSE(written.getEditTime() == DateTime());
}

TEST_F(NotesTest, LookupsOfNotesCategoriesAndSets) {
    const Guid hardware = category("Hardware");
    const Guid byName = note("Lever set", hardware);
    const Guid byOriginal = note("Renamed");
    record<ScheduleNote>(byOriginal).setSourceTexts(String("Finishes"), String("Paint"));
    const Guid older = note("Paint");
    stringField(record<ScheduleNote>(older), "kestNotes").setTypedValue(String("Finishes"), 0);
    record<ScheduleNote>(older).setSourceTexts(String("Old"), String("Pair"));
    const Guid lever = set("Lever set", {byName});

    struct Case {
        const char* category;
        const char* text;
        Guid expected;
    };
    const Case cases[] = {
        {"Finishes", "Paint", byOriginal}, // the "original" pair
        {"Hardware", "Lever set", byName}, // the name in a category of that name
        {"Hardware", "lever set", Guid()}, // exact comparisons
        {"", "Lever set", Guid()},         // the name alone is not enough
        {"Old", "Pair", Guid()},           // a note of the older form is passed over
    };
    for (const Case& c : cases)
        EXPECT_EQ(findOrCreateNote(&own_, String(c.category), String(c.text), false), c.expected)
            << c.category << "/" << c.text;

    // With create: a new note named by the text, in a category found or made, with the pair as "original".
    const std::size_t before = std::distance(own_.begin(), own_.end());
    const Guid made = findOrCreateNote(&own_, String("Ironmongery"), String("Closer"), true);
    ASSERT_FALSE(made.isNull());
    const auto& madeNote = record<ScheduleNote>(made);
    EXPECT_STREQ(madeNote.getName(), "KestNotes");
    EXPECT_EQ(madeNote.getRecordName(), "Closer");
    const Guid ironmongery = findOrCreateCategory(&own_, String("Ironmongery"), false);
    EXPECT_EQ(madeNote.getCategory(), ironmongery);
    String category, text;
    madeNote.getSourceTexts(category, text);
    EXPECT_EQ(category, "Ironmongery");
    EXPECT_EQ(text, "Closer");
    EXPECT_EQ(findOrCreateNote(&own_, String("Hardware"), String("Stop"), true).isNull(), false);
    EXPECT_EQ(std::size_t(std::distance(own_.begin(), own_.end())), before + 3); // one category made, one reused
    EXPECT_EQ(findOrCreateNote(&own_, String("Ironmongery"), String("Closer"), true), made);

    EXPECT_EQ(findOrCreateCategory(&own_, String("Hardware"), true), hardware);
    EXPECT_TRUE(findOrCreateCategory(&own_, String(), true).isNull());
    EXPECT_EQ(findNoteSet(&own_, String("Lever set")), lever);
    EXPECT_TRUE(findNoteSet(&own_, String("lever set")).isNull());
    EXPECT_TRUE(findNoteSet(&own_, String()).isNull());

    // Without a database (none given, no project) every lookup gives the null Guid.
    EXPECT_EQ(findPresetDatabase(nullptr), nullptr);
    EXPECT_TRUE(findOrCreateNote(nullptr, String("Hardware"), String("Lever set"), true).isNull());
    EXPECT_TRUE(findOrCreateCategory(nullptr, String("Hardware"), true).isNull());
    EXPECT_TRUE(findNoteSet(nullptr, String("Lever set")).isNull());
}

// The lookups answer as a scan of the records in key order would, whatever changed since the last one.
TEST_F(NotesTest, LookupsFollowInsertsRenamesAndCategoryChanges) {
    const Guid hardware = category("Hardware");
    const Guid lever = note("Lever", hardware);
    auto find = [&](const char* category, const char* text) {
        return findOrCreateNote(&own_, String(category), String(text), false);
    };
    EXPECT_EQ(find("Hardware", "Lever"), lever);
    record<ScheduleNote>(lever).setName(String("Pull"));
    EXPECT_TRUE(find("Hardware", "Lever").isNull());
    EXPECT_EQ(find("Hardware", "Pull"), lever);
    record<ScheduleNoteCategory>(hardware).setName(String("Ironmongery"));
    EXPECT_TRUE(find("Hardware", "Pull").isNull());
    EXPECT_EQ(find("Ironmongery", "Pull"), lever);
    record<ScheduleNote>(lever).setCategory(Guid());
    EXPECT_TRUE(find("Ironmongery", "Pull").isNull());
    record<ScheduleNote>(lever).setSourceTexts(String("Old"), String("Pull"));
    EXPECT_EQ(find("Old", "Pull"), lever);

    // A note inserted first in key order with the same pair is the first match now.
    EXPECT_TRUE(PresetDatabase::selectType(String(ScheduleNote::kTypeName), true));
    const Guid first = own_.insertRecord(Guid(), String("Pull"), Guid(String("00000000-0000-0000-0000-000000000001")));
    record<ScheduleNote>(first).setSourceTexts(String("Old"), String("Pull"));
    EXPECT_EQ(find("Old", "Pull"), first);
    own_.removeRecord(first);
    EXPECT_EQ(find("Old", "Pull"), lever);

    // A note made is found at once; after a rename by its pair and by its new name in its category.
    const Guid made = findOrCreateNote(&own_, String("New"), String("Item"), true);
    EXPECT_EQ(find("New", "Item"), made);
    record<ScheduleNote>(made).setName(String("Renamed"));
    EXPECT_EQ(find("New", "Item"), made);
    EXPECT_EQ(find("New", "Renamed"), made);
    EXPECT_TRUE(find("New", "Other").isNull());
}

} // namespace joinerytest
