// The keynote file importer over files of the test's folder chosen in the stand-in's open dialog, with
// the CSV settings given as the import dialog would give them: round trips of the export's files, the
// refusals with their alerts (the project's keynotes untouched), categories made from category texts,
// and the two duplicate modes.
#include "KeynoteTreeFixture.h"

#include "exchange/FileImporter.h"

#include "Src/Environment/DataFile.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace keynotestest {
namespace {

// The UTF-8 byte order mark. Tests put it before the first heading, so a reader that took it for
// text would spoil the first column's name or value.
const std::string kMark = "\xEF\xBB\xBF";

// The number fills the first group as eight hexadecimal digits, so 10 gives "0000000A" followed by
// zero groups. The text is always 36 characters, which leaves room for the terminator in the
// 40-byte buffer.
std::string keyText(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-0000-0000-000000000000", static_cast<unsigned>(n));
    return text;
}
// Built from the same text the test files carry, so a row written with keyText(2) is looked up
// again with key(2).
TaggedIndex key(int n) {
    return TaggedIndex(Guid(String(keyText(n).c_str())));
}
// The length is counted in bytes, so text with multi-byte characters is copied whole and can be
// compared with plain literals.
std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// The importer with the settings the CSV import dialog would hand back.
class PresetImporter : public FileImporter {
public:
    using FileImporter::FileImporter;
    // Answers as an accepted dialog would, without looking at the file. It hands over whatever the
    // settings hold at that moment, so a test must change them before it calls import.
    bool askImportSettings(DataFile&, CSVImportSettings& out) override {
        out = settings;
        return true;
    }
    CSVImportSettings settings;
};

// The position in the list is the column: the first type applies to the first field of each row.
// Mapping::unused keeps the place of a column that is to be skipped.
MappingList mappingsOf(std::initializer_list<Mapping::Type> types) {
    MappingList list;
    for (const Mapping::Type type : types)
        list.push_back(Mapping(type));
    return list;
}
// The columns of the export.
MappingList exportMappings() {
    // The order must stay that of the heading rows in the tests, edit time before category;
    // swapping two entries here would feed one column's text to another field.
    return mappingsOf({Mapping::guid, Mapping::name, Mapping::title, Mapping::description, Mapping::specReference,
                       Mapping::editTime, Mapping::category});
}

class FileImporterTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        KeynoteTreeFixture::SetUp();
        host_->clock().setUtcOffsetMinutes(0);
        // The member was constructed on a null database and is replaced once the fixture is set
        // up. The settings have to follow this line, because the assignment replaces them as well.
        importer = PresetImporter(db());
        importer.settings.mappings = exportMappings();
        importer.settings.separator = String(",");
    }
    // Imports the text as a file of the format; the new database, null when it was refused.
    std::unique_ptr<KeynoteDatabase> import(const std::string& text, int format = FileImporter::CSVFile) {
        // Every call writes the same file again, so a test can import several texts in turn, but
        // only the last one stays on disk.
        const std::filesystem::path path = root_ / "import.file";
        {
            // Binary mode keeps line ends, the byte order mark and zero bytes exactly as the test
            // wrote them. The inner block closes the stream, so the text is flushed before the
            // importer opens the file.
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        // The choice has to be scripted before importFile opens the dialog. The format is given
        // twice, as the dialog's answer and on the importer, and the two must agree.
        standin::environmentAreas().fileDialogs.scriptChoice(path.string(), format);
        importer.setFormat(format);
        return std::unique_ptr<KeynoteDatabase>(importer.importFile(DatabaseSource::defaultSource));
    }
    // The moment written as "2024-03-05T10:20:30" in the rows, and with a "Z" in the database
    // file. Offset 0 makes both forms compare equal to it.
    static DateTime edited() {
        DateTime time;
        time.set(2024, 3, 5, 10, 20, 30);
        time.setOffset(0);
        return time;
    }
    // Goes from the name to an index and from there to the record, for keynotes whose unique ID
    // the test can't know, such as categories the import made.
    static std::shared_ptr<Keynote> named(const KeynoteDatabase& d, const char* name) {
        return d.findRecord(d.findNameClash(String(name), TaggedIndex()), false);
    }
    // Empty both when the keynote is missing and when it has no parent, so a failed look-up shows
    // as a text mismatch and not as a null access.
    std::string parentName(const KeynoteDatabase& d, const char* name) {
        const auto keynote = named(d, name);
        const auto parent = keynote ? d.findRecord(keynote->getParent(), false) : nullptr;
        return parent ? str(parent->getRecordName()) : "";
    }
    // Empty while no alert has been shown, so it can also serve as the failure message of an
    // import that was expected to succeed.
    std::string lastAlert() const { return host_->alerts().empty() ? "" : host_->alerts().back().largeText; }

    PresetImporter importer{nullptr};
};

TEST_F(FileImporterTest, TheExportedCsvComesBackWhole) {
    // The title holds the separator and the description a line break, both inside quotes, so this
    // is still one row of seven fields. Its last field, "1", is the key of the parent, not a
    // unique ID.
    const std::string row = "\"" + keyText(2) +
                            "\",\"1.1\",\"Brick, 215 mm\",\"Facing brick\nto match\",\"S-10\","
                            "\"2024-03-05T10:20:30\",\"1\"\n";
    const std::string text = kMark +
                             "\"Unique ID\",\"Key\",\"Title\",\"Description\",\"Reference\",\"Last Edit Time\","
                             "\"Category\"\n\"" +
                             keyText(1) + "\",\"1\",\"Walls\",\"\",\"\",\"2024-03-05T10:20:30\",\"\"\n" + row + "\"" +
                             keyText(3) +
                             "\",\"1.2\",\"Block \"\"dense\"\"\",\"\",\"\",\"2024-03-05T10:20:30\",\"1\"\n";
    const auto result = import(text);
    ASSERT_NE(result, nullptr) << lastAlert();
    EXPECT_TRUE(host_->alerts().empty());
    // Three keynotes from three rows: the heading is not counted, and the line break in the
    // description doesn't split the second row.
    EXPECT_EQ(result->size(), 3u);
    const auto brick = result->findRecord(key(2), false);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(str(brick->getRecordName()), "1.1");
    EXPECT_EQ(str(brick->getTitle()), "Brick, 215 mm");
    EXPECT_EQ(str(brick->getDescription()), "Facing brick\nto match");
    EXPECT_EQ(str(brick->getReference()), "S-10");
    // Category "1" was resolved to the row whose key is "1", which is the one with unique ID
    // key(1).
    EXPECT_EQ(brick->getParent().getGuid(), key(1).getGuid());
    EXPECT_EQ(brick->getEditTime(), edited());
    EXPECT_EQ(brick->getSource(), DatabaseSource::defaultSource);
    EXPECT_EQ(str(result->findRecord(key(3), false)->getTitle()), "Block \"dense\"");
    EXPECT_EQ(result->findRecord(key(1), false)->getEditTime(), edited());
    // The project's own database is untouched.
    EXPECT_EQ(db()->size(), 0u);

    // The same as text, with tabs.
    importer.settings.separator = String("\t");
    std::string tabbed = text;
    // Only a comma between two quotes is a separator here, so the one in "Brick, 215 mm" stays.
    // The search may resume at the same place because the replaced text no longer matches there.
    for (std::size_t at = 0; (at = tabbed.find("\",\"", at)) != std::string::npos;)
        tabbed.replace(at, 3, "\"\t\"");
    const auto fromText = import(tabbed, FileImporter::TextFile);
    ASSERT_NE(fromText, nullptr) << lastAlert();
    EXPECT_EQ(str(fromText->findRecord(key(2), false)->getTitle()), "Brick, 215 mm");
}

TEST_F(FileImporterTest, RefusedFilesTellWhyAndChangeNothing) {
    const std::string heading = "Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n";
    const std::string g1 = keyText(1), g2 = keyText(2);
    // Each case is one refusal with its exact alert. In the third, "A. Walls" makes category "A",
    // which the row of g1 takes over, so the row of g2 is the second "A". In the fourth, A1 lies
    // under A2 and A2 under A1, and the alert spells out the loop. Where several columns are
    // unmapped, as in the sixth, just one is named. The text with zero bytes is given an explicit
    // length, since a plain literal would end at the first zero.
    const struct {
        std::string text;
        MappingList mappings;
        std::string alert;
        int format = FileImporter::CSVFile;
    } cases[] = {
        {heading + g1 + ",A,,,,,\n" + g1 + ",B,,,,,\n", exportMappings(),
         "The CSV file could not be imported because the GUID \"" + g1 + "\" appears in it twice"},
        {heading + g1 + ",A,,,,,\n" + g2 + ",A,,,,,\n", exportMappings(),
         "The CSV file could not be imported because the keynote key \"A\" appears in it twice"},
        {heading + ",A1,,,,,A. Walls\n" + g1 + ",A,,,,,\n" + g2 + ",A,,,,,\n", exportMappings(),
         "The CSV file could not be imported because the keynote key \"A\" appears in it twice"},
        {heading + g1 + ",A1,,,,,A2\n" + g2 + ",A2,,,,,A1\n", exportMappings(),
         "The CSV file could not be imported because of cyclic dependencies between the imported records\n"
         "A1->A2->A1"},
        {heading + g1 + ",A,,,,,\n",
         mappingsOf({Mapping::unused, Mapping::name, Mapping::title, Mapping::description, Mapping::specReference,
                     Mapping::editTime}),
         "Please specify a \"Category\" field"},
        {heading + g1 + ",A,,,,,\n", mappingsOf({Mapping::unused, Mapping::unused, Mapping::title}),
         "Please specify a \"Key\" field"},
        {"1\tWalls\t\n1.1\tBrick\t1\n", mappingsOf({Mapping::name, Mapping::title, Mapping::category}),
         "Please specify a \"Last Edit Time\" field"},
        {"\n\n  \n", exportMappings(),
         "The selected CSV file does not appear to contain any valid entries - please check the specified import "
         "settings"},
        {"\xFF\xFE" + std::string("K\0e\0y\0", 6), exportMappings(),
         "The CSV file could not be imported. Please check that the source file and the selected import settings"},
        {"not xml at all", exportMappings(),
         "The data file couldn't be read. Please check that the correct file has been selected selected and that "
         "it isn't open in another application",
         FileImporter::DatabaseFile},
    };
    for (const auto& c : cases) {
        importer.settings.mappings = c.mappings;
        // A text containing a tab is read with tabs, which applies to the "Last Edit Time" case
        // alone; the others use commas.
        importer.settings.separator = String(c.text.find('\t') != std::string::npos ? "\t" : ",");
        // The alerts pile up over the loop, so the count is taken before each import to show that
        // a refusal raises exactly one.
        const std::size_t alertsBefore = host_->alerts().size();
        EXPECT_EQ(import(c.text, c.format), nullptr) << c.alert;
        ASSERT_EQ(host_->alerts().size(), alertsBefore + 1) << c.alert;
        EXPECT_EQ(host_->alerts().back().title, "Error");
        EXPECT_EQ(lastAlert(), c.alert);
    }
    EXPECT_EQ(db()->size(), 0u);
}

TEST_F(FileImporterTest, RowsWithoutKeysImportNothingWithAWarning) {
    add("1", "Walls");
    // The row has a title but neither a unique ID nor a key. This is no refusal: a database comes
    // back, and the alert is a warning instead of an error.
    const auto result = import("Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n,,x,,,,\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(host_->alerts().back().title, "Warning");
    EXPECT_EQ(lastAlert(), "Nothing imported from the selected file. Please ensure the correct mappings and the "
                           "correct file format were selected.");
    // The one keynote is the project's own "Walls": the result holds the project's keynotes with
    // the file merged in, not the file's rows alone.
    EXPECT_EQ(result->size(), 1u);
}

TEST_F(FileImporterTest, CategoryTextsMakeCategoriesThatLaterRowsTakeOver) {
    // Without headings the first row is a keynote; "A. Walls" makes category "A", which the later row
    // of key "A" replaces under its own unique ID, its child following it.
    importer.settings.isHeader = false;
    // The category text is split at the point, so "B. Floors" gives key "B" and title "Floors". A1
    // is read while "A" exists only as a made category; the row of keyText(6) comes after it.
    const auto result =
        import(",1,One,,,,\n" + keyText(5) + ",A1,Brick,,,2024-03-05T10:20:30,A. Walls\n" + keyText(6) +
               ",A,Walls proper,,,2024-03-05T10:20:30,\n" + keyText(7) + ",B1,Block,,,2024-03-05T10:20:30,B. Floors\n");
    ASSERT_NE(result, nullptr) << lastAlert();
    EXPECT_NE(named(*result, "1"), nullptr);
    const auto a = result->findRecord(key(6), false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(str(a->getTitle()), "Walls proper");
    EXPECT_EQ(result->findRecord(key(5), false)->getParent().getGuid(), key(6).getGuid());
    EXPECT_EQ(parentName(*result, "B1"), "B");
    EXPECT_EQ(str(named(*result, "B")->getTitle()), "Floors");
    // The five are 1, A1, A, B1 and B. A sixth would mean that the made category "A" was left
    // beside the row that replaced it.
    EXPECT_EQ(result->size(), 5u);
}

TEST_F(FileImporterTest, ASpreadsheetCsvReadsAsItsAuthorMeantIt) {
    // There is no reference column, so the list has six entries to match the six headings; the
    // import goes ahead without that field.
    importer.settings.mappings = mappingsOf(
        {Mapping::guid, Mapping::name, Mapping::title, Mapping::description, Mapping::editTime, Mapping::category});
    const auto result = import(kMark + "ID,Key,Title,Notes,Edited,Category\r\n" + keyText(1) +
                               ",1,\"Wall, external\",,2024-03-05T10:20:30,\r\n" + keyText(2) +
                               ",1.1,\"Two \"\"coats\"\" of render\r\non mesh\",Lime,2024-03-05T10:20:30,1\r\n\r\n");
    ASSERT_NE(result, nullptr) << lastAlert();
    EXPECT_EQ(str(result->findRecord(key(1), false)->getTitle()), "Wall, external");
    // A doubled quote becomes one, and the line break inside the quotes keeps both its characters,
    // although the same pair ends a row outside them.
    EXPECT_EQ(str(result->findRecord(key(2), false)->getTitle()), "Two \"coats\" of render\r\non mesh");
    EXPECT_EQ(str(result->findRecord(key(2), false)->getDescription()), "Lime");
    // The empty line at the end of the file makes no keynote.
    EXPECT_EQ(result->size(), 2u);
}

TEST_F(FileImporterTest, MergedRowsKeepNewerKeynotesAndUniqueKeysAddEveryRow) {
    // The project's keynote is dated 2024 and the file's row for the same unique ID 2020, so
    // merging keeps "Project title". Row 2 is unknown to the project and is added, which makes
    // two.
    auto held = std::make_shared<Keynote>();
    held->setName(String("1"));
    held->setTitle(String("Project title"));
    held->setEditTime(edited());
    db()->getRecords().put(key(1), held);
    const std::string later = "Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n" + keyText(1) +
                              ",1,File title,,,2020-01-01T00:00:00,\n" + keyText(2) + ",2,New,,,2024-03-05T10:20:30,\n";
    auto merged = import(later);
    ASSERT_NE(merged, nullptr) << lastAlert();
    EXPECT_EQ(str(merged->findRecord(key(1), false)->getTitle()), "Project title");
    EXPECT_NE(merged->findRecord(key(2), false), nullptr);
    EXPECT_EQ(merged->size(), 2u);

    // In this mode rows don't update keynotes with the same unique ID; both are added under new
    // ones, giving 1 + 2 = 3, and key(2) is not found. The count starts from one again because the
    // earlier merge went into its own result and not into the project.
    importer.settings.duplicateMode = 1;
    const auto added = import(later);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->size(), 3u);
    EXPECT_EQ(str(added->findRecord(key(1), false)->getTitle()), "Project title");
    EXPECT_EQ(added->findRecord(key(2), false), nullptr);
}

// A newer row renames the project's keynote to a key another keynote has, so it is numbered; a later new
// row of that number then clashes with the renamed keynote and is numbered in turn: every look-up by name
// sees the merge's own renames.
TEST_F(FileImporterTest, NamesTheMergeGivesAreSeenByLaterRows) {
    // The default edit time makes both held keynotes older than the file's rows, so the row for
    // key(1) is applied and not passed over.
    for (const auto& [n, name] : {std::pair{1, "1"}, std::pair{2, "7"}}) {
        auto held = std::make_shared<Keynote>();
        held->setName(String(name));
        held->setEditTime(DateTime());
        db()->getRecords().put(key(n), held);
    }
    auto merged = import("Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n" + keyText(1) +
                         ",7,Renamed,,,2024-03-05T10:20:30,\n" + keyText(4) + ",8,Added,,,2024-03-05T10:20:30,\n");
    ASSERT_NE(merged, nullptr) << lastAlert();
    // Key(1) asks for "7", which key(2) holds, and becomes "8". The row of key(4) asks for "8",
    // now taken by that rename, and becomes "9".
    EXPECT_EQ(str(merged->findRecord(key(1), false)->getRecordName()), "8");
    EXPECT_EQ(str(merged->findRecord(key(2), false)->getRecordName()), "7");
    EXPECT_EQ(str(merged->findRecord(key(4), false)->getRecordName()), "9");
}

// A category text names a keynote the project holds, and its row updates a keynote the project holds
// under a key before the category's: the category merges first, so the row follows it to the project's
// keynote of that name.
TEST_F(FileImporterTest, ACategoryMergesBeforeTheRowsUnderIt) {
    for (const auto& [n, name] : {std::pair{9, "C"}, std::pair{1, "C.1"}}) {
        auto held = std::make_shared<Keynote>();
        held->setName(String(name));
        held->setEditTime(DateTime());
        db()->getRecords().put(key(n), held);
    }
    auto merged = import("Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n" + keyText(1) +
                         ",C.1,Leaf,,,2024-03-05T10:20:30,C. Cat\n");
    ASSERT_NE(merged, nullptr) << lastAlert();
    EXPECT_EQ(str(merged->findRecord(key(1), false)->getTitle()), "Leaf");
    // The parent is the project's key(9), not a new keynote made for "C. Cat". The size of 2 below
    // confirms that no second "C" was added.
    EXPECT_EQ(merged->findRecord(key(1), false)->getParent(), key(9));
    EXPECT_EQ(str(merged->findRecord(key(9), false)->getTitle()), "Cat");
    EXPECT_EQ(merged->size(), 2u);
}

TEST_F(FileImporterTest, ADatabaseFileOfOtherSourcesKeysIsRefused) {
    // This keynote belongs to another source than the default one the tests import into, which is
    // what makes its unique ID a clash in the file.
    const auto spec = add("M1", "Spec", nullptr, DatabaseSource::masterspec);
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keynotesAttributes><keynoteDatabase><records>"
        "<keynote key=\"" +
        str(keyOf(spec).getGuid().toString()) +
        "\" edit=\"2024-03-05T10:20:30Z\"><name>9</name></keynote>"
        "<keynote key=\"" +
        keyText(4) +
        "\" edit=\"2024-03-05T10:20:30Z\"><name>4</name><title>Four</title></keynote>"
        "</records></keynoteDatabase></keynotesAttributes>\n";
    EXPECT_EQ(import(file, FileImporter::DatabaseFile), nullptr);
    EXPECT_EQ(lastAlert(), "Keynote(s) in other specifications exist with the same index");

    // Cuts the first keynote out of the file: the text before it is joined to the text from the
    // second one on. The search for the second starts one character later, or it would find the
    // first again.
    const std::size_t cut = file.find("<keynote key");
    const std::size_t next = file.find("<keynote key", cut + 1);
    const auto result = import(file.substr(0, cut) + file.substr(next), FileImporter::DatabaseFile);
    ASSERT_NE(result, nullptr) << lastAlert();
    EXPECT_EQ(str(result->findRecord(key(4), false)->getTitle()), "Four");
    // The other source's keynote is carried into the result although the file no longer mentions
    // it.
    EXPECT_NE(result->findRecord(keyOf(spec), false), nullptr);
    EXPECT_EQ(result->findRecord(key(4), false)->getEditTime(), edited());
}

// The keynotes an import stamps itself (rows without a unique ID, categories made from category texts)
// all take one time, though the clock moves on every reading: one import, one moment.
TEST_F(FileImporterTest, KeynotesWithoutTimesOfTheirOwnTakeOneTimeOfTheImport) {
    // With a step, two readings of the clock give different times, so keynotes stamped by separate
    // readings would fail the comparison below.
    host_->clock().setStep(1000000);
    const auto result = import("Unique ID,Key,Title,Description,Reference,Last Edit Time,Category\n,1,One,,,,\n"
                               ",2,Two,Text,R-2,,B. Floors\n" +
                               keyText(3) + ",A1,Brick,,,2024-03-05T10:20:30,A. Walls\n,3,Three,,,,\n");
    // Reset before the first assertion, because a failing ASSERT leaves the test at once and would
    // skip it.
    host_->clock().setStep(0);
    ASSERT_NE(result, nullptr) << lastAlert();
    // The keynote "1" sets the measure for the other two rows without an ID and for the categories
    // "A" and "B". It must differ from a default time, or five unstamped keynotes would pass as
    // equal.
    const DateTime stamp = named(*result, "1")->getEditTime();
    EXPECT_NE(stamp, DateTime());
    for (const char* name : {"2", "3", "A", "B"})
        EXPECT_EQ(named(*result, name)->getEditTime(), stamp) << name;
    // The row that brings its own unique ID and time keeps that time and doesn't take the
    // import's.
    EXPECT_EQ(result->findRecord(key(3), false)->getEditTime(), edited());
}

} // namespace
} // namespace keynotestest
