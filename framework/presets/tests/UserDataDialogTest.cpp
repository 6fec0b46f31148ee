// The database manager dialog over the test database 'TSTD' with the deleted-records database, and the
// list view on a test panel, through the stand-in host: marking and purging, re-flagging on import,
// renaming past a cut record, what a project without the packages gives, and the fill and column rules of
// the list view.
#include "DatabaseDialogFixture.h"

#include "Src/Environment/DataBufferOut.h"
#include "presets/UserDataDialog.h"
#include "shipping/XMLWriter.h"

#include <functional>

using namespace presetstest;
using namespace presetstest::dbdialogs;

namespace {

// Plays scripted user actions against open dialogs and checks the working copy, the list rows, the
// alerts and the stored packages. A test fills the stored databases, then run() hands its body to
// the dialog's callback, queues the closing actions and calls open(), so the body's checks happen
// before open() returns. The manager dialog edits copies, so what OK stores is checked after
// run(). Alert answers and file choices are queued before the click that asks for them. The later
// tests drive the list view alone, on a panel of its own and mostly over local databases.
constexpr std::int16_t Records = 1500;
constexpr std::int16_t List = 13;
constexpr std::int16_t NameField = 11;
constexpr std::int16_t StatusMenu = 9;
constexpr std::int16_t Delete = 5, Import = 7, Export = 8;

// The manager dialog of the test database: two columns, name-field offset 0, with deleted records.
class RecordsDialog : public UserDataListDialog<TestDatabase, UserDatabaseCollection, RecordsDialog> {
public:
    // The title passed here comes back as the title of the purge confirmation, which the delete
    // test compares.
    RecordsDialog() : UserDataListDialog(Records, String("Test Records"), 0, 2, true) {}
    int getFileTypeList() const override { return 32528; }
    int getFileTypeIndex() const override { return 1; }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    // May stay empty: onOpened then does nothing, which the tests that build a RecordsDialog
    // without run() rely on.
    std::function<void(RecordsDialog&)> whileOpen;
};

// Runs a test body inside the open manager dialog. The body gets the dialog and its panel id; the
// return value is the answer of open(), 1 when the closing script presses OK.
class RecordsTest : public DatabaseDialogTest {
protected:
    // Opens the dialog, runs the body while it is open, then plays the closing script.
    std::int16_t run(const std::function<void(RecordsDialog&, std::int16_t)>& body,
                     std::vector<standin::DialogAction> closing = {act(Kind::Cancel)}) {
        RecordsDialog dialog;
        // The callback holds body by reference. That holds because open() returns before run()
        // does and the dialog lives no longer than this call.
        dialog.whileOpen = [&](RecordsDialog& d) { body(d, d.getPanelId()); };
        // Queued before open(), which does not return to this function until the dialog has
        // closed; afterwards there would be nobody left to press a button.
        script(Records, std::move(closing));
        return dialog.open();
    }
    // Cut records are not listed until this choice is made, so a test that selects them by row
    // calls it first.
    void showAll(std::int16_t panel) { play(panel, act(Kind::PickPopUp, StatusMenu, 1)); }
    // Finds the project's package, not the copy the open dialog works on; that one is
    // getDeletedRecords().
    DeletedDatabase* deletedStored() { return stored<DeletedDatabase>(); }
};

TEST_F(RecordsTest, TheItemsFollowTheColumnCount) {
    RecordsDialog dialog;
    // The ids expected here must agree with NameField and List, through which the other tests
    // reach the two items.
    EXPECT_EQ(dialog.getNameFieldId(), 11);
    EXPECT_EQ(dialog.getListId(), 13);
    EXPECT_EQ(dialog.getNameColumn(), 0);
    EXPECT_EQ(dialog.getColumnCount(), 2);
}

TEST_F(RecordsTest, DeleteMarksCurrentRecordsAndPurgesCutOnesAfterOneConfirmation) {
    putRecord(records(), '1', "Alder");
    putRecord(records(), '2', "Beech", true);
    putRecord(records(), '3', "Cedar", true);
    putRecord(records(), '4', "Dogwood");
    const std::int16_t answer = run(
        [&](RecordsDialog& d, std::int16_t panel) {
            // The working copy of the dialog. Marks and purges show here at once, while records()
            // is compared after OK.
            TestDatabase& copy = *d.getDatabase();
            // With all records shown, rows 1 to 4 are Alder, Beech, Cedar and Dogwood, that is
            // keys '1' to '4'.
            showAll(panel);
            // The purge declined: the marks of the same action stay, nothing is purged.
            host->queueAlertAnswer(2);
            // Alerts pile up in the host, so the count taken before an action separates its alerts
            // from earlier ones.
            std::size_t before = host->alerts().size();
            play(panel, rows(List, {1, 2, 3, 4}));
            play(panel, click(Delete));
            auto shown = alertsSince(before);
            // One question covers both cut records in the selection; the two current ones are
            // marked without asking.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "Test Records");
            EXPECT_EQ(shown[0].largeText,
                      "Permanently deleted records cannot be recovered\r\nAre you sure you want to continue ?");
            EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
            EXPECT_TRUE(copy.findRecord(key('1'), false)->isCut());
            EXPECT_TRUE(copy.findRecord(key('4'), false)->isCut());
            // Marking keeps a record in the database, so all four are still counted after the
            // purge was declined.
            EXPECT_EQ(copy.size(), 4u);
            EXPECT_EQ(d.getDeletedRecords()->size(), 0u);

            // Accepted: the cut records leave the copy and are noted under 'TSTD', not cut.
            host->queueAlertAnswer(1);
            before = host->alerts().size();
            // Nothing was purged so far, so rows 2 and 3 are still Beech and Cedar.
            play(panel, rows(List, {2, 3}));
            play(panel, click(Delete));
            EXPECT_EQ(alertsSince(before).size(), 1u);
            EXPECT_EQ(copy.size(), 2u);
            EXPECT_EQ(copy.findRecord(key('2'), false), nullptr);
            DeletedDatabase& deleted = *d.getDeletedRecords();
            ASSERT_EQ(deleted.size(), 2u);
            for (char k : {'2', '3'}) {
                auto entry = deleted.findRecord(key(k), false);
                ASSERT_NE(entry, nullptr);
                // The number is the code 'TSTD' read as four bytes, 0x54535444, with the first
                // letter highest.
                EXPECT_EQ(entry->getDatabaseId(), 1414747204u);
                EXPECT_FALSE(entry->isCut());
            }
            // Alder and Dogwood are cut by now and stay visible because the menu still shows all
            // records.
            EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Alder", "Dogwood"}));
        },
        {act(Kind::Ok)});
    EXPECT_EQ(answer, 1);
    // OK stored both packages.
    EXPECT_EQ(records().size(), 2u);
    // The mark made while the purge was declined reaches the project as well: declining stops the
    // purge, not the rest of the action.
    EXPECT_TRUE(records().findRecord(key('1'), false)->isCut());
    EXPECT_EQ(deletedStored()->size(), 2u);
}

// Import decides by edit time, so the order of the stamps and ticks is the test. The file's '3'
// comes first, then the stored '1' and '3', then the file's '1' and '5'. Moving a tick() changes
// which side is newer.
TEST_F(RecordsTest, ImportReflagsPurgedRecordsAndReplacesOnlyOlderOnes) {
    // The file: '1' edited after the stored copy, '3' before it, and '5', which was purged.
    auto stamped = [](std::shared_ptr<TestRecord> record, const char* text) {
        DateTime now;
        now.setToNow();
        record->setEditTime(now);
        record->text = text;
    };
    TestDatabase file;
    stamped(putRecord(file, '3', "Cedar"), "from the file");
    tick();
    stamped(putRecord(records(), '1', "Alder"), "stored");
    stamped(putRecord(records(), '3', "Cedar"), "stored");
    // Written to the project before the dialog opens, so that the dialog's copy of the deleted
    // records already holds '5'.
    deletedStored()->notePurged(TestDatabase::kPackageCode, key('5'));
    tick();
    stamped(putRecord(file, '1', "Alder"), "from the file");
    stamped(putRecord(file, '5', "Elm"), "");
    {
        UserDatabaseCollection collection;
        file.exportRecords(collection, false, {});
        // Declared outside the inner block: the writer and the buffer are destroyed before the
        // text is read, so nothing they still do on destruction is missed.
        String out;
        {
            DataBufferOut buffer(&out);
            XMLWriter writer(&buffer);
            ASSERT_TRUE(writer.write(&collection, true, true, true, false));
        }
        writeFile("records.xml", str(out));
    }
    auto textOf = [](TestDatabase& database, char k) {
        auto record = database.findRecord(key(k), false);
        return record ? str(record->text) : std::string("<none>");
    };
    run(
        [&](RecordsDialog& d, std::int16_t panel) {
            files().scriptChoice(path("records.xml"), 0);
            play(panel, click(Import));
            EXPECT_EQ(files().requests().back().filters.size(), 1u);
            TestDatabase& copy = *d.getDatabase();
            // The file's '1' is newer than the stored one and replaces it; the file's '3' is older
            // and is passed over.
            EXPECT_EQ(textOf(copy, '1'), "from the file");
            EXPECT_EQ(textOf(copy, '3'), "stored");
            EXPECT_NE(copy.findRecord(key('5'), false), nullptr);
            // The entry for '5' is not removed when the record returns. It is marked cut, and the
            // check after run() shows that OK stores that mark.
            EXPECT_TRUE(d.getDeletedRecords()->findRecord(key('5'), false)->isCut());
        },
        {act(Kind::Ok)});
    EXPECT_TRUE(deletedStored()->findRecord(key('5'), false)->isCut());
    EXPECT_EQ(textOf(records(), '1'), "from the file");
}

TEST_F(RecordsTest, AnXmlFileOfAnotherKindIsUnreadableAndChangesNothing) {
    putRecord(records(), '1', "Alder");
    // Well-formed XML that holds no test records: as a collection of another database, and as a bare one.
    writeFile("other.xml",
              "<?xml version=\"1.0\"?><collection><presetDatabase><records/></presetDatabase></collection>");
    writeFile("bare.xml", "<?xml version=\"1.0\"?><keynoteDatabase><records/></keynoteDatabase>");
    run([&](RecordsDialog& d, std::int16_t panel) {
        // Both files are imported in the same open dialog, so the second round also starts from
        // what the first one left behind.
        for (const char* file : {"other.xml", "bare.xml"}) {
            SCOPED_TRACE(file);
            // The address is kept to show that a failed import does not swap in another database
            // object; the size check then covers its content.
            const TestDatabase* copy = d.getDatabase();
            const std::size_t before = host->alerts().size();
            files().scriptChoice(path(file), 0);
            play(panel, click(Import));
            const auto shown = alertsSince(before);
            ASSERT_EQ(shown.size(), 1u);
            // The expected text comes from the framework's own string resource, so a change of
            // wording there does not break the test.
            EXPECT_EQ(shown[0].largeText, str(frameworkText(32703, 14)));
            EXPECT_EQ(d.getDatabase(), copy);
            EXPECT_EQ(copy->size(), 1u);
        }
    });
}

// Fails the export once while writing and once while renaming. After either, records.xml must hold
// its earlier bytes and no records.xml.tmp may remain, which is what lets the user keep the last
// good export.
TEST_F(RecordsTest, AnExportThatFailsLeavesTheEarlierFileWhole) {
    putRecord(records(), '1', "Alder");
    const std::string earlier = "<earlier export/>";
    writeFile("records.xml", earlier);
    run([&](RecordsDialog&, std::int16_t panel) {
        for (const char* operation : {"write", "rename"}) {
            SCOPED_TRACE(operation);
            standin::environmentAreas().inputOutput.injectFailure({operation, hostapi::ioerr::WriteFailed, 0, 1});
            files().scriptChoice(path("records.xml"), 0);
            const std::size_t before = host->alerts().size();
            play(panel, click(Export));
            const auto shown = alertsSince(before);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "Error");
            // A result of 0 from rfind with start 0 means the text begins with this sentence;
            // whatever follows it is left open and printed on failure.
            EXPECT_EQ(shown[0].largeText.rfind("The data file couldn't be written.", 0), 0u) << shown[0].largeText;
            EXPECT_EQ(readFile("records.xml"), earlier);
            EXPECT_FALSE(std::filesystem::exists(path("records.xml.tmp")));
        }
        // Without a failure the whole export takes the earlier file's place.
        files().scriptChoice(path("records.xml"), 0);
        const std::size_t before = host->alerts().size();
        play(panel, click(Export));
        // A successful export is silent: no alert is added, and the file itself shows the result.
        EXPECT_EQ(host->alerts().size(), before);
        EXPECT_NE(readFile("records.xml").find("<name>Alder</name>"), std::string::npos) << readFile("records.xml");
        EXPECT_FALSE(std::filesystem::exists(path("records.xml.tmp")));
    });
}

TEST_F(RecordsTest, RenamingToTheNameOfACutRecordRenumbersThatRecord) {
    putRecord(records(), '1', "Oak");
    putRecord(records(), '2', "Plan", true);
    // Counted before the dialog opens, so the last check covers the whole run: this clash is
    // settled without a message.
    const std::size_t alerts = host->alerts().size();
    run([&](RecordsDialog& d, std::int16_t panel) {
        // Row 1 is Oak, the one record listed, since the cut Plan is hidden until all records are
        // shown.
        play(panel, rows(List, {1}));
        play(panel, type(NameField, "Plan"));
        EXPECT_EQ(str(d.getDatabase()->findRecord(key('1'), false)->getRecordName()), "Plan");
        // The live record gets the name as typed and the cut one gives way: "Plan" has no number
        // yet, so it becomes "Plan1".
        EXPECT_EQ(str(d.getDatabase()->findRecord(key('2'), false)->getRecordName()), "Plan1");
        EXPECT_EQ(names(panel, List), std::vector<std::string>{"Plan"});
    });
    EXPECT_EQ(host->alerts().size(), alerts);
}

// For projects that lack a package or bring their own class. The product must be configured before
// the host starts, so SetUp does nothing and each test calls start() first; until then there is no
// project to work on.
class RecordsWithout : public RecordsTest {
protected:
    void SetUp() override {}
    // A deletedKind of 0 gives no deleted-records database, 2 gives the product's own class
    // ProductDeletedDatabase.
    void start(bool testDatabase, int deletedKind) {
        DialogProduct::withTestDatabase = testDatabase;
        DialogProduct::deletedKind = deletedKind;
        // The base version is named explicitly; an unqualified call would reach the empty override
        // above and start nothing.
        RecordsTest::SetUp();
    }
};

TEST_F(RecordsWithout, DeletedRecordsDeleteIgnoresCutOnes) {
    start(true, 0);
    putRecord(records(), '1', "Ash", true);
    run([&](RecordsDialog& d, std::int16_t panel) {
        EXPECT_EQ(d.getDeletedRecords(), nullptr);
        showAll(panel);
        play(panel, rows(List, {1}));
        // The selected record is already cut, so all that is left to do is purge it, and here no
        // database could note the purge. The button is therefore disabled.
        EXPECT_FALSE(enabled(panel, Delete));
        dialogs().click(panel, Delete); // pressed as the host would, disabled or not
        // Even a click that gets through leaves the record in place, and no confirmation appears.
        EXPECT_TRUE(d.getDatabase()->findRecord(key('1'), false)->isCut());
    });
    EXPECT_TRUE(host->alerts().empty());
}

TEST_F(RecordsWithout, TheTestDatabaseOpensNoDialog) {
    start(false, 1);
    RecordsDialog dialog;
    // The missing package already shows after construction, as a null database.
    EXPECT_EQ(dialog.getDatabase(), nullptr);
    // No closing script is queued, because open() gives up with 2 before a panel exists. The
    // dialog records stay empty and a debug line tells of it.
    EXPECT_EQ(dialog.open(), 2);
    EXPECT_TRUE(dialogs().records().empty());
    ASSERT_FALSE(host->debugLines().empty());
}

// Both the dialog's copy and the package stored by OK must keep the derived class. A copy made as
// a plain DeletedDatabase would fail the casts.
TEST_F(RecordsWithout, AProductsOwnDeletedRecordsClassIsStoredBack) {
    start(true, 2);
    putRecord(records(), '1', "Ash", true);
    run(
        [&](RecordsDialog& d, std::int16_t panel) {
            EXPECT_NE(dynamic_cast<ProductDeletedDatabase*>(d.getDeletedRecords()), nullptr);
            showAll(panel);
            play(panel, rows(List, {1}));
            host->queueAlertAnswer(1);
            play(panel, click(Delete));
        },
        {act(Kind::Ok)});
    EXPECT_NE(dynamic_cast<ProductDeletedDatabase*>(project().findPackage(DeletedDatabase::kPackageCode)), nullptr);
    EXPECT_EQ(deletedStored()->size(), 1u);
}

// ---- The list view on a test panel

// A record that may be highlighted.
class FlagRecord : public TestRecord {
public:
    FlagRecord(const String& name, bool flagged) : TestRecord(name), flagged(flagged) {}
    // Returns its own type so that a copy made through clone() keeps the flag and the overridden
    // isSpecial().
    FlagRecord* clone() const override { return new FlagRecord(*this); }
    bool isSpecial() const override { return flagged; }
    bool flagged;
};

using View = UserDataListView<TestDatabase>;
constexpr std::int16_t ViewPanel = 1501;

// Hosts one list view and one edit field. The controls are created in onOpen and the body runs in
// onOpened, so field and view are set by the time a body uses them. The body has to be assigned
// before open(): calling an empty std::function throws.
class ViewPanelDialog : public Dialog {
public:
    explicit ViewPanelDialog(std::int16_t columns) : Dialog(ViewPanel, true), columns(columns) {}
    void onOpen() override {
        field = new EditText(ControlLink(5, this));
        view = new View(ControlLink(10, this), 0, columns);
    }
    void onOpened() override { body(*this); }
    std::int16_t columns;
    EditText* field = nullptr;
    View* view = nullptr;
    std::function<void(ViewPanelDialog&)> body;
};

class ListViewTest : public DatabaseDialogTest {
protected:
    void run(std::int16_t columns, const std::function<void(ViewPanelDialog&)>& body) {
        ViewPanelDialog dialog(columns);
        // Without this flag a panel that failed to open would skip the checks in the body and the
        // test would still pass.
        bool ran = false;
        dialog.body = [&](ViewPanelDialog& d) {
            body(d);
            ran = true;
        };
        script(ViewPanel, {act(Kind::Cancel)});
        dialog.open();
        EXPECT_TRUE(ran);
    }
};

TEST_F(ListViewTest, FillShowsTheAcceptedRecordsAndSelectsByKeyOrRow) {
    // One call of fill() and its outcome. The row and the selected index count from 0, with -1 for
    // none. A keep of 1 lists the requested record even when the filter rejects it.
    struct Case {
        const char* what;
        bool empty;
        std::int16_t status; // the filter's fixed status (no pop-up)
        int keep;
        char requested; // 0: null
        std::int16_t row;
        std::vector<std::string> shown;
        std::int16_t selected;
    };
    // The database: Ash, Birch (cut), Cedar.
    const std::vector<Case> cases = {
        {"an empty database", true, 1, 0, '1', 0, {}, -1},
        {"a rejected key, the row instead", false, 1, 0, '2', 0, {"Ash", "Cedar"}, 0},
        {"a rejected key kept", false, 1, 1, '2', 0, {"Ash", "Birch", "Cedar"}, 1},
        {"a row beyond the new count", false, 1, 0, '2', 5, {"Ash", "Cedar"}, 1},
        {"no key and no row", false, 0, 0, 0, -1, {"Ash", "Birch", "Cedar"}, -1},
        {"an unknown key", false, 0, 0, '9', -1, {"Ash", "Birch", "Cedar"}, 2},
        {"deleted only", false, 2, 0, '2', -1, {"Birch"}, 0},
        {"any other status shows all", false, 7, 0, '3', -1, {"Ash", "Birch", "Cedar"}, 2},
    };
    // Each case gets a fresh database and panel, so no filter or selection carries over. The
    // selection follows the key if its record is listed, else the row, held to the last one: row 5
    // of two gives 1. The unknown key '9' with row -1 ends on the last row, 2, whereas a null key
    // with -1 selects nothing.
    for (const Case& c : cases) {
        TestDatabase database;
        if (!c.empty) {
            putRecord(database, '1', "Ash");
            putRecord(database, '2', "Birch", true);
            putRecord(database, '3', "Cedar");
        }
        const std::size_t size = database.size();
        run(1, [&](ViewPanelDialog& d) {
            // With no pop-up the fixed status counts: 1 lists current records, 2 cut ones, and 0
            // or 7 lists both.
            d.view->addFilter(std::make_shared<UserDataStatusFilter<TestDatabase>>(nullptr, c.status));
            d.view->setKeepRequested(c.keep);
            const std::int16_t got = d.view->fill(database, c.requested ? key(c.requested) : Guid(), c.row);
            const std::int16_t panel = d.getPanelId();
            EXPECT_EQ(names(panel, 10), c.shown) << c.what;
            EXPECT_EQ(got, c.selected) << c.what;
            // The host numbers rows from 1 and fill() from 0, hence the added 1.
            EXPECT_EQ(selected(panel, 10),
                      c.selected < 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.selected + 1})
                << c.what;
            EXPECT_EQ(database.size(), size) << c.what; // no placeholder made
            // The rows carry their numbers from 1 and map back to their keys; past-the-end maps to null.
            for (std::int16_t r = 0; r < d.view->getRowCount(); ++r)
                EXPECT_EQ(d.view->getUserData(r), std::uint64_t(r + 1)) << c.what;
            // The row count is one past the last row, and for the empty database that is row 0.
            EXPECT_TRUE(d.view->getRecordKey(d.view->getRowCount()).isNull()) << c.what;
            if (!c.shown.empty()) {
                // Enough for these cases: a list that is not empty starts with Ash, or with Birch
                // when only deleted records are shown.
                EXPECT_EQ(d.view->getRecordKey(0), key(c.shown[0] == "Ash" ? '1' : '2')) << c.what;
            }
        });
    }
}

TEST_F(ListViewTest, RefillsFollowRenamesAndNewRecords) {
    TestDatabase database;
    putRecord(database, '1', "Ash");
    putRecord(database, '2', "Birch");
    run(1, [&](ViewPanelDialog& d) {
        const std::int16_t panel = d.getPanelId();
        d.view->fill(database, Guid(), -1);
        EXPECT_EQ(names(panel, 10), (std::vector<std::string>{"Ash", "Birch"}));
        // Renames the record behind the view's back; the rows follow at the next fill(), which
        // sorts by the new name.
        database.findRecord(key('1'), false)->setName(String("Cedar"));
        d.view->fill(database, Guid(), -1);
        EXPECT_EQ(names(panel, 10), (std::vector<std::string>{"Birch", "Cedar"}));
        // The key stays with its record: '1' was in row 0 as Ash and is in row 1 as Cedar.
        EXPECT_EQ(d.view->getRecordKey(1), key('1'));
        // A null source asks for a new record and a null key for a newly made key, which the call
        // returns. Passing it to fill() selects Alder, the host's row 1.
        const Guid added = database.insertRecord(Guid(), String("Alder"), Guid());
        d.view->fill(database, added, -1);
        EXPECT_EQ(names(panel, 10), (std::vector<std::string>{"Alder", "Birch", "Cedar"}));
        EXPECT_EQ(selected(panel, 10), std::vector<std::int32_t>{1});
    });
}

TEST_F(ListViewTest, ColumnsShareTheWidthAfterFixedOnes) {
    run(3, [&](ViewPanelDialog& d) {
        // Asserted first because the widths below are worked out from 300.
        ASSERT_EQ(d.view->getWidth(0), 300);
        // With no layout set the columns share equally: 3 x 87 = 261. The fixed layout below comes
        // to 50 + 2 x 106 = 262, so both leave almost the same rest.
        d.view->fitColumns();
        for (std::int16_t c = 0; c < 3; ++c)
            EXPECT_EQ(d.view->getColumnStyle(c).getWidth(), 87);
        EXPECT_EQ(d.view->getColumnGap(), 4);
        // The second argument is a share of the free width, the third a fixed width. Column 0
        // takes 50, and the others halve what remains.
        d.view->setColumnLayout(0, 0.0, 50);
        d.view->setColumnLayout(1, 0.5, 0);
        d.view->setColumnLayout(2, 0.5, 0);
        // Set before fitColumns(), which is the call that gives the field its new width.
        d.view->setColumnControl(d.field);
        d.view->fitColumns();
        EXPECT_EQ(d.view->getColumnStyle(0).getWidth(), 50);
        EXPECT_EQ(d.view->getColumnStyle(1).getWidth(), 106);
        EXPECT_EQ(d.view->getColumnStyle(2).getWidth(), 106);
        EXPECT_EQ(d.field->getWidth(0), 50); // the name column's control follows its column
        // Reads the tabs from the host's list box, to show that the widths arrive there and not
        // just in the view's own styles.
        const auto& tabs = dialogs().listBox(d.getPanelId(), 10)->tabs;
        ASSERT_EQ(tabs.size(), 3u);
        EXPECT_EQ(tabs[1].right - tabs[1].left, 106);
    });
}

TEST_F(ListViewTest, CutAndHighlightedRecordsShowInRedItalics) {
    TestDatabase database;
    // Stored directly so that the objects are FlagRecords. Ash is flagged and, below, also cut;
    // Birch is neither, which gives the plain row to compare with.
    database.getRecords().put(key('1'), std::make_shared<FlagRecord>(String("Ash"), true));
    database.getRecords().put(key('2'), std::make_shared<FlagRecord>(String("Birch"), false));
    database.findRecord(key('1'), false)->setCut(true);
    run(1, [&](ViewPanelDialog& d) {
        d.view->fill(database, Guid(), -1);
        const auto& rows = dialogs().listBox(d.getPanelId(), 10)->rows;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].style, 32);
        // Colour channels go up to 65535: full red and no green for Ash, while Birch has no red
        // and style 0.
        EXPECT_EQ(rows[0].textColour[0], 65535);
        EXPECT_EQ(rows[0].textColour[1], 0);
        EXPECT_EQ(rows[1].style, 0);
        EXPECT_EQ(rows[1].textColour[0], 0);
    });
}

} // namespace
