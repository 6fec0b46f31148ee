// The Label Styles dialog of the whole add-on, opened by ('KNDE','LBSE') as the palette's style menu asks
// for it, and played through the stand-in host's dialog scripts.
#include "KeynotesFixture.h"
#include "data/KeynoteEvents.h"

#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/TestAddon.h"

#include <fstream>

// Plays the Label Styles dialog from opening to closing against an in-process host and checks what
// it leaves in the project's style database. The fixture starts the host, loads the add-on, opens
// a project and inserts three styles, one of them deleted. A test queues dialog actions and then
// publishes the menu event, so the script has to be in place before the event goes out. Results
// are read back afterwards from the database, the host's alerts, its log and the dialog records.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;
// The first number is the dialog's resource, the others are item numbers within it. Scripted
// actions address items by these numbers, so they have to follow the dialog's layout.
constexpr std::int16_t kDialog = 32518, kDelete = 5, kImport = 7, kExport = 8, kStatus = 9, kName = 11, kList = 12;

class LabelStyleEditorTest : public ::testing::Test {
protected:
    // The steps depend on each other: the add-on is loaded and started before the project opens,
    // and the styles can be inserted only once the project supplies its database.
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-labelstyles-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(*addon_);
        host_->openProject("/tmp/kestrova-labelstyles.pln");
        LabelStyleDatabase* db = styles();
        ASSERT_NE(db, nullptr);
        bold_ = db->insertRecord(Guid(), String("Bold Notes"), Guid());
        plain_ = db->insertRecord(Guid(), String("Plain Notes"), Guid());
        old_ = db->insertRecord(Guid(), String("Old Notes"), Guid());
        // A cut style stays in the database and still counts in size(), which is why the tests
        // below expect 3 while the dialog's first list shows two.
        db->setRecordCut(old_, true);
        db->setDefaultKey(plain_);
    }
    void TearDown() override {
        // A scripted action that the dialog could not play would otherwise pass unnoticed, so each
        // recorded fault fails the test.
        for (const auto& f : standin::elementAreas().dialogs.scriptFaults())
            ADD_FAILURE() << f.text;
        // The host goes first, so it is no longer running when its folder is removed.
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    // Looked up afresh on each call, so a test holds no pointer across a dialog run or a new
    // project. The result is null without an open project or when the package is of another type.
    static LabelStyleDatabase* styles() {
        Project* project = Host::instance().getProject();
        return project ? dynamic_cast<LabelStyleDatabase*>(project->findPackage(LabelStyleDatabase::kPackageCode))
                       : nullptr;
    }
    // A missing record gives "(none)", so a comparison fails with a readable text instead of
    // dereferencing null. The project must be open.
    static std::string nameOf(const Guid& key) {
        auto record = styles()->findRecord(key, false);
        return record ? str(record->getRecordName()) : std::string("(none)");
    }
    // Opens the dialog with the user's actions; whether the tool took the event.
    bool open(std::vector<standin::DialogAction> actions) {
        // Queued before the event because the dialog runs to its end inside publish; callers check
        // the outcome as soon as open returns.
        standin::elementAreas().dialogs.script(standin::DialogScript{kDialog, {}, std::move(actions)});
        Event event(EventType(kCategory, kind::LabelStyles));
        return Host::instance().addon->publish(event);
    }
    // The number matters to actions such as PickPopUp, where 1 on kStatus picks "All"; a plain
    // click leaves it at 0.
    static standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.number = number;
        return a;
    }
    static standin::DialogAction type(std::int16_t item, std::string text) {
        standin::DialogAction a{Kind::Type, item};
        a.text = std::move(text);
        return a;
    }
    // Rows count from 1 in the list as shown at that moment. Row 2 is Plain among the current
    // styles, but Old once "All" is picked.
    static standin::DialogAction rows(std::vector<std::int32_t> selected) {
        standin::DialogAction a{Kind::SelectRows, kList};
        a.rows = std::move(selected);
        return a;
    }
    // Takes the alert count noted before an action and copies what came after it. The count must
    // come from the present host, since SetUp builds a new one.
    std::vector<standin::AlertRecord> alertsSince(std::size_t from) const {
        return {host_->alerts().begin() + std::ptrdiff_t(from), host_->alerts().end()};
    }
    std::string path(const char* name) const { return (root_ / name).string(); }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    // Borrowed from host_, so it must not be used after TearDown resets the host.
    standin::LoadedAddon* addon_ = nullptr;
    // The keys insertRecord returned for the three styles; tests follow a style by key because its
    // name may change.
    Guid bold_, plain_, old_;
};

TEST_F(LabelStyleEditorTest, OpensTheLabelStylesAt428By293AndCancelKeepsTheStyles) {
    // Emptied so that a setSize entry found later comes from this opening and not from the
    // start-up.
    host_->log().clear();
    // Shown: the current styles in name order. A rename and a delete, then Cancel.
    ASSERT_TRUE(
        open({rows({1}), type(kName, "Bright Notes"), rows({2}), act(Kind::Click, kDelete), act(Kind::Cancel)}));
    const auto& records = standin::elementAreas().dialogs.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().resourceId, kDialog);
    EXPECT_EQ(records.front().title, "Label Styles");
    bool sized = false;
    // Arguments are logged as text, so both numbers are searched for within the same entry.
    for (const standin::LogEntry& e : host_->log().find("dialogs", "setSize"))
        sized = sized || (e.args.find("428") != std::string::npos && e.args.find("293") != std::string::npos);
    EXPECT_TRUE(sized) << host_->log().dump();
    // Neither the typed name nor the deletion reached the database, and the default is still
    // Plain.
    EXPECT_EQ(nameOf(bold_), "Bold Notes");
    EXPECT_FALSE(styles()->findRecord(plain_, false)->isCut());
    EXPECT_EQ(styles()->getDefaultKey(), plain_);
}

TEST_F(LabelStyleEditorTest, Renames) {
    struct Case {
        const char* typed;
        bool alert;
        const char* bold;
        const char* old;
    };
    // A live style's name is refused with an alert. A deleted style's name is granted, and the
    // deleted one moves aside to "Old Notes1". Blank input keeps the old name, and surrounding
    // white space is trimmed.
    const Case cases[] = {
        {"Plain Notes", true, "Bold Notes", "Old Notes"},
        {"Old Notes", false, "Old Notes", "Old Notes1"},
        {" \t ", false, "Bold Notes", "Old Notes"},
        {"  Wide Notes\n", false, "Wide Notes", "Old Notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted rename stays in the project, so each case rebuilds the fixture by hand; the
        // framework's own TearDown then closes the last one.
        TearDown();
        SetUp();
        // Counted after SetUp because the new host has its own alert list.
        const std::size_t before = host_->alerts().size();
        ASSERT_TRUE(open({rows({1}), type(kName, c.typed), act(Kind::Ok)}));
        const auto shown = alertsSince(before);
        ASSERT_EQ(shown.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(shown[0].largeText, "The name 'Plain Notes' has already been used - please choose a unique name");
        }
        EXPECT_EQ(nameOf(bold_), c.bold);
        EXPECT_EQ(nameOf(old_), c.old);
    }
}

TEST_F(LabelStyleEditorTest, OkMakesAChosenLiveStyleCurrentAndKeepsTheCurrentOneForADeletedChoice) {
    // Bold is made the default so that it differs from both styles chosen below.
    styles()->setDefaultKey(bold_);
    // "All" shows Bold, Old (deleted) and Plain.
    ASSERT_TRUE(open({act(Kind::PickPopUp, kStatus, 1), rows({2}), act(Kind::Ok)}));
    EXPECT_EQ(styles()->getDefaultKey(), bold_);
    // Without the pop-up pick the list is back to current styles, so row 2 is now Plain. Had "All"
    // been remembered, row 2 would be Old and the default would stay Bold.
    ASSERT_TRUE(open({rows({2}), act(Kind::Ok)}));
    EXPECT_EQ(styles()->getDefaultKey(), plain_);
}

TEST_F(LabelStyleEditorTest, ExportWritesALabelStyleFileAndAForeignFileChangesNothing) {
    standin::FileDialogs& files = standin::environmentAreas().fileDialogs;
    files.scriptChoice(path("styles.xml"), 0);
    // Leaving with Cancel shows that the export is written at the click and does not wait for OK.
    ASSERT_TRUE(open({act(Kind::Click, kExport), act(Kind::Cancel)}));
    std::ifstream in(path("styles.xml"));
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(exported.find("<labelStyleDatabase>"), std::string::npos) << exported;
    EXPECT_NE(exported.find("Bold Notes"), std::string::npos);
    ASSERT_FALSE(files.requests().empty());
    ASSERT_EQ(files.requests().back().filters.size(), 1u);
    // A result of 0 from rfind with start 0 means the text begins with the phrase; whatever
    // follows it is left open.
    EXPECT_EQ(files.requests().back().filters[0].text.rfind("Label Style File", 0), 0u);
    EXPECT_EQ(files.requests().back().filters[0].extension, "xml");

    // A file that is no label-style file: the read failure is told, and OK keeps the styles as they were.
    const std::string unreadable = str(frameworkText(32703, 14));
    // One text is no XML at all, the other is well-formed XML with a different root element; both
    // must end in the same alert.
    for (const char* foreign :
         {"Key,Title\n1.2,Walls\n", "<?xml version=\"1.0\"?><keynoteDatabase><records></records></keynoteDatabase>"}) {
        SCOPED_TRACE(foreign);
        std::ofstream(path("notes.xml")) << foreign;
        files.scriptChoice(path("notes.xml"), 0);
        const std::size_t before = host_->alerts().size();
        ASSERT_TRUE(open({act(Kind::Click, kImport), act(Kind::Ok)}));
        const auto shown = alertsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].largeText, unreadable);
        // The count includes the deleted style, so 3 means nothing was added or dropped.
        EXPECT_EQ(styles()->size(), 3u);
        EXPECT_EQ(nameOf(bold_), "Bold Notes");
        EXPECT_EQ(nameOf(plain_), "Plain Notes");
    }

    // The exported file itself imports without a word.
    files.scriptChoice(path("styles.xml"), 0);
    const std::size_t before = host_->alerts().size();
    ASSERT_TRUE(open({act(Kind::Click, kImport), act(Kind::Ok)}));
    EXPECT_EQ(host_->alerts().size(), before);
    // Reading back styles that already exist adds no duplicates, so the count is still 3.
    EXPECT_EQ(styles()->size(), 3u);
}

TEST_F(LabelStyleEditorTest, DeletingADeletedStyleAsksAndRemovesItOnlyWhenConfirmed) {
    // "All" shows Bold, Old (deleted) and Plain; Delete on Old asks the permanent-deletion question.
    for (const std::int16_t answer : {2, 1}) {
        SCOPED_TRACE(answer);
        // Answer 2 declines and has to come first: both passes share one project, and answer 1
        // removes the style that the question is about.
        host_->queueAlertAnswer(answer);
        const std::size_t before = host_->alerts().size();
        ASSERT_TRUE(open({act(Kind::PickPopUp, kStatus, 1), rows({2}), act(Kind::Click, kDelete), act(Kind::Ok)}));
        const auto shown = alertsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Label Styles");
        EXPECT_EQ(shown[0].largeText, str(frameworkText(32703, 24)));
        if (answer == 2) {
            ASSERT_NE(styles()->findRecord(old_, false), nullptr);
            EXPECT_TRUE(styles()->findRecord(old_, false)->isCut());
        } else {
            EXPECT_EQ(styles()->findRecord(old_, false), nullptr);
        }
        // Declining leaves Bold, Plain and the cut Old, making 3; confirming takes Old out for
        // good, making 2.
        EXPECT_EQ(styles()->size(), answer == 2 ? 3u : 2u);
        EXPECT_FALSE(styles()->findRecord(bold_, false)->isCut());
    }
}

} // namespace
} // namespace keynotestest
