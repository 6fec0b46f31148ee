// The keynote export through the stand-in host, as the menu's command reaches the exporter: the options
// dialog, the save dialog, the four file layouts and the references list of the keynotes placed on
// layouts. The host clock runs at offset 0, so every edit time is written as stored.
#include "KeynoteLabelParts.h"
#include "KeynotesFixture.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"

#include "exchange/ExportOptionsDialog.h"
#include "exchange/KeynoteExporter.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Label.h"
#include "model/Navigator.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/LibraryParts.h"
#include "standin/NavigatorTree.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

// The add-on's two entry points have C linkage and are declared here by hand. SetUp passes their
// addresses to loadInProcess, so the add-on under test is linked into the test program.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// The UTF-8 byte order mark. The CSV, text and references files are expected to start with it; the
// legacy CSV and the database file are expected to start directly with their text.
const std::string kMark = "\xEF\xBB\xBF";

class KeynoteExportTest : public ::testing::Test {
protected:
    // LayoutGuid ties three things together in layoutWithLabel: the registered database, its
    // navigator entry and the label's home database. If they differed, the label would no longer
    // sit on the listed layout.
    static constexpr hostapi::Guid LayoutGuid{0x1A10, 1}, BookRoot{0x7004, 0};

    void SetUp() override {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        // The process id and the test's name keep parallel runs out of each other's folder. The
        // folder is still cleared first, because a process id can come round again.
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-export-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        host_->clock().setUtcOffsetMinutes(0);
        standin::LoadedAddon& addon = host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(addon);
        ASSERT_NE(db(), nullptr);

        KeynoteDatabase& d = *db();
        // Two small trees: 1 holds 1.1 and 1.2, and 2 holds 2.1. The comma, line break and double
        // quotes in the texts are there to exercise the quoting rules of the file layouts.
        put(d, key(1), "1", TaggedIndex(), "Walls");
        put(d, key(2), "1.1", key(1), "Brick, 215 mm")->setDescription(String("Facing brick\nto match"));
        d.findRecord(key(2), false)->setReference(String("S-10"));
        put(d, key(3), "1.2", key(1), "Block \"dense\"");
        put(d, key(4), "2", TaggedIndex(), "Floors");
        put(d, key(5), "2.1", key(4), "Screed")->setReference(String("S-20"));
        // M1 has the masterspec source and 3 is cut. The export tests expect both to be left out,
        // so these two records check the filtering.
        put(d, key(6), "M1")->setSource(DatabaseSource::masterspec);
        put(d, key(7), "3")->setCut(true);
        // Runs after all the setters, so whatever edit time a record had by then is replaced and
        // the expected files can hold one fixed time.
        for (auto& entry : d)
            entry.second->setEditTime(edited());
    }
    void TearDown() override {
        // The host is destroyed before the folder it was given as its root is deleted.
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static KeynoteDatabase* db() { return findProjectKeynotes(); }
    // 5 March 2024, 10:20:30 at offset 0. CSV and text show it as 2024-03-05T10:20:30, legacy CSV
    // as " 5/ 3/2024": day first, day and month padded with a space to two places, no time of day.
    static DateTime edited() {
        DateTime time;
        time.set(2024, 3, 5, 10, 20, 30);
        time.setOffset(0);
        return time;
    }
    // Stores the keynote directly in the record map under the key the caller picks. The returned
    // pointer refers to the stored keynote, so setters called on it afterwards show up in the
    // export. A default parent makes a top-level keynote.
    static std::shared_ptr<Keynote> put(KeynoteDatabase& database, const TaggedIndex& k, const char* name,
                                        const TaggedIndex& parent = TaggedIndex(), const char* title = "") {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(name));
        keynote->setParent(parent);
        keynote->setTitle(String(title));
        database.getRecords().put(k, keynote);
        return keynote;
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    static standin::FileDialogs& fileDialogs() { return standin::environmentAreas().fileDialogs; }

    // Publishes the menu's export command (or the given event) with the options dialog answered by
    // choosing the scope (none: as it opens) and OK, and the save dialog by the file type.
    bool exportAs(int fileType, std::optional<std::int16_t> scope = std::nullopt, Event* event = nullptr) {
        std::vector<standin::DialogAction> actions;
        if (scope) {
            // Scope n is the radio button with item id 4 + n. Scope 0 is therefore item 4, the one
            // found chosen when the menu opens the dialog.
            actions.emplace_back(Kind::ChooseRadio, std::int16_t(4 + *scope));
        }
        actions.emplace_back(Kind::Ok);
        // Both dialogs are answered in advance, because they open and close inside the publish
        // call below and the test gets no turn in between.
        dialogs().script(standin::DialogScript{ExportOptionsDialog::DialogId, {}, actions});
        fileDialogs().scriptChoice(output().string(), fileType);
        Event menu(EventType(kCategory, kind::Export));
        // The result does not say that a file was written: it is also true when the save dialog is
        // cancelled or the scope holds no keynotes, and false when the options dialog is
        // cancelled.
        return Host::instance().addon->publish(event ? *event : menu);
    }
    std::filesystem::path output() const { return root_ / "export.out"; }
    // Reads in binary, so the mark and the line ends are compared byte for byte. A file that
    // doesn't exist gives an empty string.
    std::string written() const {
        std::ifstream in(output(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string guid(int n) { return str(key(n).getGuid().toString()); }

    // The last opening of the options dialog as it opened.
    static const standin::DialogRecord& optionsAtOpen() {
        // Searches from the newest record backwards, since a test may open the dialog more than
        // once, and skips records that were not taken at opening.
        const auto& records = dialogs().records();
        for (auto r = records.rbegin(); r != records.rend(); ++r)
            if (r->atOpen && r->resourceId == ExportOptionsDialog::DialogId)
                return *r;
        // The function returns a reference, so with nothing to refer to it has to throw, which
        // fails the test at this point.
        throw std::logic_error("the options dialog never opened");
    }
    static const hostapi::DialogItem& item(const standin::DialogRecord& record, std::int16_t id) {
        for (const auto& i : record.items)
            if (i.id == id)
                return i;
        throw std::logic_error("no such item");
    }
    // Cuts each filter text at its pattern, so "CSV (*.csv)" becomes "CSV". A text without a
    // pattern is kept whole, because find then gives npos.
    static std::vector<std::string> filterTexts(const hostapi::FileDialogRequest& request) {
        std::vector<std::string> texts;
        for (const auto& filter : request.filters)
            texts.push_back(filter.text.substr(0, filter.text.find(" (*.")));
        return texts;
    }

    // A layout in the layout book holding a keynote label that shows the keys; the layout is current.
    void layoutWithLabel(const std::vector<int>& keys) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Layout;
        info.databaseGuid = LayoutGuid;
        standin::setFieldText(info.text1, "L1");
        elements().registry().add(info);
        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(4, "Layouts", BookRoot);
        hostapi::NavigatorItem entry;
        standin::setNavigatorText(entry.name, "L1");
        entry.guid = {0x4000, 1};
        entry.itemType = 14;
        entry.dbKind = hostapi::dbkind::Layout;
        entry.dbGuid = LayoutGuid;
        tree.addItem(BookRoot, entry);
        // With no keys the layout exists but carries no label, which gives the layout scope
        // nothing to export.
        if (keys.empty())
            return;
        standin::LibraryParts& library = host_->library();
        standin::StoredPart filler;
        filler.type = hostapi::libtype::Label;
        // The built-in part has to land on the library index BuiltInPart, and indexes follow the
        // order of adding. Fillers are added until one place before it: for index 130 they stop at
        // a count of 129.
        while (library.count() < KeynotesLabel::BuiltInPart - 1) {
            filler.documentName = "Part " + std::to_string(library.count() + 1);
            library.addPart(filler);
        }
        const standin::StoredPart builtIn = builtInLabelPart(*host_->find("keynotes"));
        library.addPart(builtIn);
        // The label uses this subtype, not the built-in part itself. Its parentId is the built-in
        // part's ownId, and addPart returns the index that the label record needs below.
        const std::int32_t placed = library.addPart(placedLabelPart(builtIn));
        KeynoteList shown(false);
        for (int n : keys)
            shown.push_back(key(n));
        MemoryBlock block;
        // Writes the shown keys in the add-on's own attachment form, so the exporter reads them
        // from the label as it would from a placed one. A failure here leaves only this helper;
        // the calling test goes on.
        ASSERT_TRUE(LabelAttachment(shown).writeBlock(block));
        hostapi::UserData data;
        data.dataVersion = 1;
        data.flags = 12;
        data.data.assign(block.getData(), block.getData() + block.getSize());
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        // The home database is what puts the label on the layout rather than on the floor plan.
        r.header.homeDatabase = {hostapi::dbkind::Layout, LayoutGuid};
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = placed;
        elements().addElement(r, {}, data);
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
};

TEST_F(KeynoteExportTest, TheOptionsAndSaveDialogsOfferWhatTheDatabaseAllows) {
    fileDialogs().scriptCancel();
    dialogs().script(standin::DialogScript{ExportOptionsDialog::DialogId, {}, {{Kind::Ok}}});
    EXPECT_TRUE(Host::instance().addon->publish(*std::make_unique<Event>(EventType(kCategory, kind::Export))));
    const standin::DialogRecord& options = optionsAtOpen();
    EXPECT_EQ(options.title, "Keynote Export Options");
    EXPECT_EQ(item(options, 4).value, 1.0);
    // Item 5 is the choice for selected keynotes. A plain menu event carries no selection, so it
    // is disabled here; SelectedKeynotesBringTheirRelatives finds it chosen.
    EXPECT_FALSE(item(options, 5).enabled);
    EXPECT_FALSE(item(options, 8).enabled); // the current drawing is the floor plan
    ASSERT_EQ(fileDialogs().requests().size(), 1u);
    const hostapi::FileDialogRequest& save = fileDialogs().requests()[0];
    EXPECT_EQ(save.type, hostapi::filedialog::Save);
    EXPECT_EQ(save.title, "Vurovuza Manager Export");
    EXPECT_EQ(save.folder, "");
    EXPECT_EQ(filterTexts(save), (std::vector<std::string>{"Vurovuza Database", "CSV", "Text", "Legacy CSV"}));

    // A third level takes legacy CSV away; a cancelled options dialog asks for no file.
    put(*db(), key(8), "1.1.1", key(2), "Stretcher");
    exportAs(0);
    EXPECT_EQ(filterTexts(fileDialogs().requests().back()),
              (std::vector<std::string>{"Vurovuza Database", "CSV", "Text"}));
    // Clears the earlier requests, so the empty list checked below speaks for the cancelled run
    // alone.
    fileDialogs().reset();
    dialogs().script(standin::DialogScript{ExportOptionsDialog::DialogId, {}, {{Kind::Cancel}}});
    EXPECT_FALSE(Host::instance().addon->publish(*std::make_unique<Event>(EventType(kCategory, kind::Export))));
    EXPECT_TRUE(fileDialogs().requests().empty());
}

TEST_F(KeynoteExportTest, CsvAndTextHoldEveryExportableKeynoteQuoted) {
    // The last column is the parent's name, empty at top level. Inner quotes are already doubled
    // in this table, because the loop below adds just the outer ones. M1 and 3 have no row.
    const std::vector<std::vector<std::string>> rows = {
        {"Unique ID", "Key", "Title", "Description", "Reference", "Last Edit Time", "Category"},
        {guid(1), "1", "Walls", "", "", "2024-03-05T10:20:30", ""},
        {guid(2), "1.1", "Brick, 215 mm", "Facing brick\nto match", "S-10", "2024-03-05T10:20:30", "1"},
        {guid(3), "1.2", "Block \"\"dense\"\"", "", "", "2024-03-05T10:20:30", "1"},
        {guid(4), "2", "Floors", "", "", "2024-03-05T10:20:30", ""},
        {guid(5), "2.1", "Screed", "", "S-20", "2024-03-05T10:20:30", "2"}};
    for (const auto& [type, separator] : {std::pair{1, ","}, std::pair{2, "\t"}}) {
        std::string expected = kMark;
        for (const auto& row : rows) {
            // Every field is quoted, empty ones too, and the separator goes before each field but
            // the first, so no row ends in one.
            for (std::size_t i = 0; i < row.size(); ++i)
                expected += (i ? separator : "") + ("\"" + row[i] + "\"");
            expected += "\n";
        }
        EXPECT_TRUE(exportAs(type));
        EXPECT_EQ(written(), expected) << type;
    }
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(KeynoteExportTest, LegacyCsvHasRowsForKeynotesUnderACategory) {
    EXPECT_TRUE(exportAs(3)) << host_->log().dump();
    // Unlike the plain CSV, fields are quoted only where they hold a comma, line break or quote.
    // Keynotes 1 and 2 get no row of their own and appear as the category, number and title
    // joined: "1. Walls".
    EXPECT_EQ(written(), "Unique ID,Key,Short Description,Long Description,Specification Ref,Time Stamp,Category\n" +
                             guid(2) + ",1.1,\"Brick, 215 mm\",\"Facing brick\nto match\",S-10, 5/ 3/2024,1. Walls\n" +
                             guid(3) + ",1.2,\"Block \"\"dense\"\"\",,, 5/ 3/2024,1. Walls\n" + guid(5) +
                             ",2.1,Screed,,S-20, 5/ 3/2024,2. Floors\n");
}

TEST_F(KeynoteExportTest, TheDatabaseFileHoldsTheExportableKeynotes) {
    EXPECT_TRUE(exportAs(0));
    const std::string text = written();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
    // Both searches must give the same position, so the root element stands alone on the second
    // line, straight after the declaration.
    EXPECT_EQ(text.find("\n<keynotesAttributes>\n"), text.find('\n'));
    // One database in the root.
    EXPECT_EQ(text.find("<keynoteDatabase"), text.rfind("<keynoteDatabase"));
    // Needed beside the check above: if the element were missing, find and rfind would both give
    // npos and compare equal.
    EXPECT_NE(text.find("<keynoteDatabase"), std::string::npos);
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(text.find("key=\"" + keyText(n)), std::string::npos) << n;
    for (int n : {6, 7})
        EXPECT_EQ(text.find(keyText(n)), std::string::npos) << n;
}

TEST_F(KeynoteExportTest, SelectedKeynotesBringTheirRelatives) {
    // Puts a third level under 1.1. Only keynote 1 is selected, so 1.1.1 in the file shows that
    // descendants are followed all the way down and not just to the children.
    put(*db(), key(8), "1.1.1", key(2), "Stretcher")->setEditTime(db()->findRecord(key(1), false)->getEditTime());
    KeynoteList selected;
    selected.push_back(key(1));
    ExportKeynoteEvent event(selected, db());
    EXPECT_TRUE(exportAs(1, std::nullopt, &event));
    EXPECT_EQ(item(optionsAtOpen(), 5).value, 1.0);
    const std::string text = written();
    // The commas on both sides pin the match to a middle column. The category column ends its
    // line, so a "1" there can't stand in for the row of keynote 1.
    for (const char* name : {"\"1\"", "\"1.1\"", "\"1.2\"", "\"1.1.1\""})
        EXPECT_NE(text.find(std::string(",") + name + ","), std::string::npos) << name;
    EXPECT_EQ(text.find("\"2.1\""), std::string::npos);
}

TEST_F(KeynoteExportTest, AScopeWithoutKeynotesAsksForNoFile) {
    layoutWithLabel({});
    EXPECT_TRUE(exportAs(1, ExportOptionsDialog::VisibleInLayouts));
    EXPECT_TRUE(fileDialogs().requests().empty());
    EXPECT_FALSE(std::filesystem::exists(output()));
    // The progress window shows that the keynotes were gathered before the export stopped, so the
    // missing save dialog comes from the empty result.
    ASSERT_FALSE(dialogs().progress().empty());
    EXPECT_EQ(dialogs().progress().back().title, "Preparing Export");
}

TEST_F(KeynoteExportTest, AFailedWriteTellsTheUserAndKeepsTheFile) {
    // Covers the database file, the CSV and the legacy CSV. The inner block closes the stream, so
    // "before" is on disk when the export starts.
    for (int type : {0, 1, 3}) {
        { std::ofstream(output()) << "before"; }
        standin::environmentAreas().inputOutput.injectFailure({"write", hostapi::ioerr::WriteFailed, 0, 1});
        exportAs(type);
        ASSERT_FALSE(host_->alerts().empty()) << type;
        EXPECT_EQ(host_->alerts().back().title, "Error");
        EXPECT_EQ(host_->alerts().back().largeText,
                  "The data file couldn't be written. Please check that the selected export location is unlocked "
                  "and has sufficient free space");
        // The earlier content must survive the failed write, so a user who exports over a good
        // file doesn't lose it.
        EXPECT_EQ(written(), "before") << type;
    }
}

TEST_F(KeynoteExportTest, TheReferencesListHoldsThoseOfTheKeynotesOnLayouts) {
    const auto publishReferences = [] {
        Event event(EventType(kCategory, kind::ExportReferences));
        return Host::instance().addon->publish(event);
    };
    // No layout exists yet, so the command succeeds without asking for a file.
    EXPECT_TRUE(publishReferences());
    EXPECT_TRUE(fileDialogs().requests().empty());

    layoutWithLabel({3, 2, 6});
    fileDialogs().scriptChoice(output().string(), 0);
    EXPECT_TRUE(publishReferences());
    ASSERT_EQ(fileDialogs().requests().size(), 1u);
    EXPECT_EQ(fileDialogs().requests()[0].title, "Vurovuza Manager Export");
    EXPECT_EQ(filterTexts(fileDialogs().requests()[0]), (std::vector<std::string>{"Text"}));
    // There is no heading row. Keynotes 3 and 6 both lack a reference, yet one empty row appears,
    // and S-10 comes first although the label lists 3 before 2: the rows don't follow the label's
    // order.
    EXPECT_EQ(written(), kMark + "\"S-10\"\n\"\"\n");
}

} // namespace
} // namespace keynotestest
