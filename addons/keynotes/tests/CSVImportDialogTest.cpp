// The CSV import dialog over files of the test's folder, played by scripts in the stand-in host: the
// separator it detects, the preview, mappings by heading or by position, the configuration menu, and
// what OK and Cancel keep of the configurations.
#include "KeynoteTreeFixture.h"

#include "exchange/CSVImportDialog.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// These are item numbers of controls in the import dialog. Number 4 is written out where it is
// used, because it is the duplicate-mode pop-up in the import dialog but the text field in the
// name request.
constexpr std::int16_t kSeparators = 7, kHeadings = 9, kConfigurations = 12, kMappingMenu = 13, kColumns = 14;

// The dialog, which notes what its list and pop-ups show when OK is pressed.
class ShownDialog : public CSVImportDialog {
public:
    using CSVImportDialog::CSVImportDialog;
    // The snapshot is taken before the base class handles OK, so it holds what was on show at that
    // moment and not what accepting changes. A dialog that is not accepted leaves both vectors
    // empty.
    void onAccept(ActionEvent& event) override {
        standin::DialogManager& d = standin::elementAreas().dialogs;
        const std::int16_t panel = getPanelId();
        rows.clear();
        // List rows and columns count from 1, while the vectors count from 0: list cell (2, 3)
        // ends up in rows[1][2].
        for (std::int32_t row = 1; row <= d.listItemCount(panel, kColumns); ++row) {
            std::vector<std::string> cells;
            for (std::uint16_t column = 1; column <= 3; ++column)
                cells.push_back(d.listCellText(panel, kColumns, std::uint16_t(row), column));
            rows.push_back(cells);
        }
        configurationEntries.clear();
        // Menu entries count from 1 as well, so configurationEntries[4] is the entry that pick()
        // reaches with 5.
        for (std::int16_t i = 1; i <= d.popUpItemCount(panel, kConfigurations); ++i)
            configurationEntries.push_back(d.popUpText(panel, kConfigurations, std::uint16_t(i)));
        CSVImportDialog::onAccept(event);
    }
    // One element for each column of the file, with three cells: its heading, a sample value and
    // the name of the type it is mapped to.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> configurationEntries;
};

class CSVImportDialogTest : public KeynoteTreeFixture {
protected:
    // Opens the dialog on a file of that text and format, plays the actions and then OK.
    std::unique_ptr<ShownDialog> open(const std::string& text, int format,
                                      std::vector<standin::DialogAction> actions = {}, bool ok = true) {
        // Every opening writes the same path, so a test that opens twice replaces the earlier
        // table.
        const std::filesystem::path path = root_ / "table.txt";
        {
            // The inner block closes the stream, which flushes the text to disk before the
            // DataFile opens it. Binary mode keeps the line ends exactly as the test gives them.
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        // The file is a member because the returned dialog was built on it and is still queried
        // after this call. The next opening replaces it, so tests look at a dialog before they
        // open another.
        file_ = std::make_unique<DataFile>(String(path.string().c_str()), hostapi::openmode::Read, false);
        auto dialog = std::make_unique<ShownDialog>(*file_, format);
        // The closing action is appended here, so the callers list only the steps before it. The
        // script has to be in place before open(), which plays it.
        actions.emplace_back(ok ? Kind::Ok : Kind::Cancel);
        dialogs().script(standin::DialogScript{CSVImportDialog::DialogId, {}, actions});
        // The tests expect 1 after OK and 2 after Cancel.
        result = dialog->open();
        return dialog;
    }
    // The entry counts from 1, unlike some of the values it sets: entry 2 of the duplicate pop-up
    // gives getDuplicateMode() 1.
    static standin::DialogAction pick(std::int16_t item, std::int32_t entry) {
        standin::DialogAction action(Kind::PickPopUp, item);
        action.number = entry;
        return action;
    }
    // A list row stands for a column of the file, so row 2 selects its second column, and a
    // following pick in the mapping menu applies to that one.
    static standin::DialogAction selectRow(std::int32_t row) {
        standin::DialogAction action(Kind::SelectRows, kColumns);
        action.rows = {row};
        return action;
    }
    static standin::DialogAction typeName(const std::string& name) {
        standin::DialogAction action(Kind::Type, 4);
        action.text = name;
        return action;
    }
    // The index counts from 0: 0 gives the headings, 1 the samples and 2 the mapped types, from
    // top to bottom of the list.
    static std::vector<std::string> column(const ShownDialog& dialog, std::size_t c) {
        std::vector<std::string> out;
        for (const auto& row : dialog.rows)
            out.push_back(row[c]);
        return out;
    }
    // The cast gives null when the package found is of another class or there is none.
    static ConfigurationDatabase* stored() {
        return dynamic_cast<ConfigurationDatabase*>(
            Host::instance().addon->findPackageInContext(ConfigurationDatabase::kPackageCode, 1));
    }

    std::unique_ptr<DataFile> file_;
    std::int16_t result = 0;
};

TEST_F(CSVImportDialogTest, TheSeparatorIsTheOneTheFileUses) {
    // The last two cases use a text without any separator, where the format decides the fallback:
    // a comma for CSV, a tab for text.
    const struct {
        const char* text;
        int format;
        const char* separator;
        const char* title;
    } cases[] = {{"a\tb\tc\n1\t2\t3\n", CSVImportDialog::CSVFormat, "\t", "CSV Import"},
                 {"a;b\n1;2\n", CSVImportDialog::CSVFormat, ";", "CSV Import"},
                 {"one\ntwo\n", CSVImportDialog::CSVFormat, ",", "CSV Import"},
                 {"one\ntwo\n", CSVImportDialog::TextFormat, "\t", "TXT Import"}};
    for (const auto& c : cases) {
        const auto dialog = open(c.text, c.format);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dialog->getSeparator(), String(c.separator)) << c.text;
        EXPECT_EQ(dialogs().records().back().title, c.title);
        // These starting settings are expected in every case, whatever the format or the
        // separator.
        EXPECT_TRUE(dialog->isQuoted());
        EXPECT_TRUE(dialog->isHeader());
        EXPECT_EQ(dialog->getDuplicateMode(), 0);
    }
}

TEST_F(CSVImportDialogTest, ThePreviewNamesTheColumnsAndShowsASample) {
    // The second line is a single quoted empty field. It is passed over for the sample, which
    // comes from the third line.
    auto dialog = open("Key,Title\n\"\"\nA1,Walls\n", CSVImportDialog::CSVFormat);
    EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"Key", "Title"}));
    EXPECT_EQ(column(*dialog, 1), (std::vector<std::string>{"A1", "Walls"}));
    // The default configuration maps "Key" by its heading, the second column by position.
    EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"Key", "Key"}));

    // Switching the headings off replaces the names by numbered ones, but the sample is still "A1"
    // and "Walls".
    dialog = open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat, {{Kind::Toggle, kHeadings}, pick(4, 2)});
    EXPECT_FALSE(dialog->isHeader());
    EXPECT_EQ(dialog->getDuplicateMode(), 1);
    EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"Column 1", "Column 2"}));
    EXPECT_EQ(column(*dialog, 1), (std::vector<std::string>{"A1", "Walls"}));
    // The first opening made the default follow that file's headings.
    EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"Key", "Key"}));
}

TEST_F(CSVImportDialogTest, MappingsFollowTheHeadingsAndOkKeepsThem) {
    // Row 2, "Title", is mapped to the title (menu entry 3).
    open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat, {selectRow(2), pick(kMappingMenu, 3)});
    ASSERT_EQ(result, 1);
    const auto defaults = stored()->findRecord(ConfigurationDatabase::fixedDefaultKey(), false);
    // The stored list now has one mapping for each column of the file, in the file's order, so
    // index 1 belongs to "Title".
    ASSERT_EQ(defaults->getMappings().size(), 2u);
    EXPECT_EQ(defaults->getMappings()[1], Mapping(Mapping::title, String("Title")));

    // The same headings in another order take the same mappings.
    const auto dialog = open("Title,Key\nWalls,A1\n", CSVImportDialog::CSVFormat);
    // Matching by position would have shown "Key" and then "Title" here.
    EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"Title", "Key"}));
    ASSERT_NE(dialog->getMappings(), nullptr);
    EXPECT_EQ((*dialog->getMappings())[0], Mapping(Mapping::title, String("Title")));

    // The per-user file holds them.
    Host::instance().addon->savePreferences(1);
    bool found = false;
    // The whole folder tree is searched, so the test does not depend on where the preference file
    // lies or what it is called. One match is enough, since found stays true once set.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ / "home")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        found = found || text.str().find("<columnName>Title</columnName>") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(CSVImportDialogTest, CancelDropsTheChangedMappings) {
    // These are the steps that the previous test confirms with OK, so only the way of closing
    // differs.
    open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat, {selectRow(2), pick(kMappingMenu, 3)}, false);
    EXPECT_EQ(result, 2);
    // The second dialog starts from the stored default. Had the change been kept, "Title" would
    // show as the type of the second row.
    const auto dialog = open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat);
    EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"Key", "Key"}));
}

TEST_F(CSVImportDialogTest, TheConfigurationMenuAddsRenamesAndKeepsTheDefault) {
    // A new configuration under a taken name is refused in the name request, then named "Mine".
    dialogs().script(standin::DialogScript{
        RequestDialog::ResourceId, {}, {typeName("Default"), {Kind::Ok}, typeName("Mine"), {Kind::Ok}}});
    // Entry 1 adds a configuration and brings up the name request, whose script was queued above.
    // Each script names its dialog, so the request's can be queued before that of the dialog that
    // opens it. The refused name leaves the request open, and the same script goes on to type
    // "Mine".
    auto dialog = open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat, {pick(kConfigurations, 1)});
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(host_->alerts().front().largeText,
              "The name 'Default' has already been used - please choose a unique name");
    std::vector<std::string> entries = dialog->configurationEntries;
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0], "Add Configuration\u2026");
    EXPECT_EQ(entries[1], "Rename \"Mine\"");
    EXPECT_EQ(entries[2], "Delete \"Mine\"");
    // The order of the configuration names is not part of the test, so they are sorted, but only
    // in this copy: the menu position below needs the order as shown.
    std::sort(entries.begin() + 4, entries.end());
    EXPECT_EQ(entries[4], "Default");
    EXPECT_EQ(entries[5], "Mine");
    // The index is turned into a menu entry: if "Default" stands at index 4, the result is 5. The
    // number is used in the next opening, so it relies on the menu keeping its order.
    const std::int32_t defaultItem =
        std::int32_t(std::find(dialog->configurationEntries.begin(), dialog->configurationEntries.end(), "Default") -
                     dialog->configurationEntries.begin() + 1);
    // It starts with the mappings of the default.
    EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"Key", "Key"}));
    EXPECT_EQ(stored()->size(), 2u);

    // Deleting the default is refused; renaming it is allowed.
    dialogs().script(standin::DialogScript{RequestDialog::ResourceId, {}, {typeName("Standard"), {Kind::Ok}}});
    // The default must be picked first, because the entries for deleting (3) and renaming (2) act
    // on the current configuration. The refused deletion leaves it current, so the rename that
    // follows reaches it too.
    dialog = open("Key,Title\nA1,Walls\n", CSVImportDialog::CSVFormat,
                  {pick(kConfigurations, defaultItem), pick(kConfigurations, 3), pick(kConfigurations, 2)});
    EXPECT_EQ(host_->alerts().back().largeText, "The default Configuration cannot be deleted, only renamed.");
    EXPECT_EQ(dialog->configurationEntries[1], "Rename \"Standard\"");
    // Renaming changes the name only: the record is still found under the fixed key.
    EXPECT_EQ(stored()->findRecord(ConfigurationDatabase::fixedDefaultKey(), false)->getRecordName(),
              String("Standard"));
}

} // namespace
} // namespace keynotestest
