// Text Case Settings of the whole add-on, opened from the menu's ('KNDE','PRDE') and played through the
// stand-in host's dialog scripts and file dialogs.
#include "KeynotesFixture.h"
#include "data/KeynoteEvents.h"

#include "shipping/Package.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"

#include <fstream>
#include <sstream>

// The add-on's entry points, linked into the test program and handed to loadInProcess by address.
// The C linkage must match the definitions for the linker to find them, and it would not report a
// parameter type that differs.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;
// Item numbers of the dialog's controls, by which the scripts and records address them. The field
// for typing an expression, item 6, has no constant: it appears only in the focus check of the
// export test.
constexpr std::int16_t kDialog = 32524, kCase = 4, kApply = 5, kPosition = 7, kList = 8, kInsert = 9, kDelete = 10,
                       kImport = 11, kExport = 12;
// Pop-up entries, 1-based as the host counts them.
constexpr std::int32_t kTitleCase = 3, kWholeWord = 1, kAnywhere = 7;

// The export test compares the whole file byte for byte, so the space before the closing mark and
// the line break belong to the expected text.
const char kFileHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Runs the loaded add-on with one exception, "mm" after a number, as the starting point. A test
// scripts its actions, open publishes the event that brings up the dialog, and onRecord copies the
// list and the case pop-up at closing. The assertions then compare three things: the rows shown,
// the preferences held, and the stores and change events counted. What a dialog showed and what
// was kept can differ, above all after Cancel.
class TextCaseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders of tests running at the same time
        // apart, and the removal below clears what an aborted run may have left.
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-textcase-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host_->startUp(*addon_);
        host_->openProject("/tmp/kestrova-textcase.pln");
        // The preferences belong to the project, so they can be found only after openProject. The
        // values are set in full so that no test depends on the defaults.
        KeynotesPrefs* p = prefs();
        ASSERT_NE(p, nullptr);
        p->textCaseType = KeynotesPrefs::original;
        p->isCaseApplied = true;
        auto* list = new CaseExceptionList;
        list->add(CaseException(String("mm"), CaseException::numberEnd));
        p->setCaseExceptions(list);
        Host::instance().addon->subscribe(&changes_);
        // The list's rows and the case pop-up as the dialog closes.
        standin::elementAreas().dialogs.onRecord = [this](const standin::DialogRecord& r) {
            // Records also come when a dialog opens and for other dialogs; without this check they
            // would overwrite the rows or give those from before the user's actions.
            if (r.atOpen || r.resourceId != kDialog)
                return;
            auto& dialogs = standin::elementAreas().dialogs;
            // Clearing first means that a closing dialog without a list leaves both vectors empty
            // and not with the rows of the dialog before. The test without the package relies on
            // it.
            rows_.clear();
            header_.clear();
            if (auto* list = dialogs.listBox(r.panelId, kList)) {
                for (const auto& row : list->rows)
                    rows_.push_back((row.selected ? "*" : "") + row.texts.at(0) + "|" + row.texts.at(1));
                for (const auto& h : list->header)
                    header_.push_back(h.text);
            }
            auto* menu = dialogs.popUp(r.panelId, kCase);
            caseChosen_ = menu ? std::int32_t(menu->selected) : -1;
        };
    }
    void TearDown() override {
        // A scripted action that could not be played fails the test here, even when the assertions
        // happened to pass without it.
        for (const auto& f : standin::elementAreas().dialogs.scriptFaults())
            ADD_FAILURE() << f.text;
        // The subscriber has to be taken off while the add-on still exists, so this comes before
        // the host is destroyed.
        Host::instance().addon->unsubscribe(&changes_);
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    // Looks the package up on each call and keeps no pointer, since one test takes the package out
    // of the project.
    static KeynotesPrefs* prefs() { return findProjectKeynotesPrefs(); }
    // Opens the dialog with the user's actions.
    void open(std::vector<standin::DialogAction> actions) {
        // The script must be in place before the event is published, because the dialog runs to
        // its end inside publish. An event that nobody handles fails the assertion.
        standin::elementAreas().dialogs.script(standin::DialogScript{kDialog, {}, std::move(actions)});
        Event event(EventType(kCategory, kind::TextCase));
        ASSERT_TRUE(Host::instance().addon->publish(event));
        panel_ = standin::elementAreas().dialogs.records().back().panelId;
    }
    static standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.number = number;
        return a;
    }
    // Typing into the expression field placed on the selected row.
    static standin::DialogAction type(std::string text) {
        standin::DialogAction a{Kind::TypeInRow, kList};
        a.number = 1;
        a.text = std::move(text);
        return a;
    }
    // Row numbers count from 1: rows({1}) is the first row, "mm" in a freshly opened dialog.
    static standin::DialogAction rows(std::vector<std::int32_t> selected) {
        standin::DialogAction a{Kind::SelectRows, kList};
        a.rows = std::move(selected);
        return a;
    }
    // A new row holding the expression at the pop-up entry (nothing picked: "Anywhere").
    static std::vector<standin::DialogAction> row(const char* expression, std::int32_t position = 0) {
        // Insert adds a row at the end and selects it, so the typing and the pop-up choice that
        // follow apply to that row. With position 0 the pop-up is left alone.
        std::vector<standin::DialogAction> actions = {act(Kind::Click, kInsert), type(expression)};
        if (position != 0)
            actions.push_back(act(Kind::PickPopUp, kPosition, position));
        return actions;
    }
    static std::vector<standin::DialogAction> join(std::vector<std::vector<standin::DialogAction>> parts) {
        std::vector<standin::DialogAction> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // The rows of the last dialog's list at its closing: "expression|position", selected ones marked "*".
    const std::vector<std::string>& shownRows() const { return rows_; }
    // The last record of the dialog's item (at its closing).
    hostapi::DialogItem item(std::int16_t id) const {
        // Searches the newest record. An unknown id gives a default item and no failure, so a
        // wrong item number can look like a control with empty values.
        for (const auto& i : standin::elementAreas().dialogs.records().back().items)
            if (i.id == id)
                return i;
        return {};
    }
    // Gives the rows as the preferences hold them, with the names also used in the files, such as
    // "mm|numberEnd". The dialog shows the same row as "mm|After number", so the two kinds of text
    // cannot be compared directly.
    static std::vector<std::string> held(const KeynotesPrefs& p) {
        std::vector<std::string> out;
        for (const CaseException* e : p.getCaseExceptions())
            out.push_back(str(e->getText()) + "|" +
                          kestrova::EnumNames<CaseException::Position>::names[e->getPosition()]);
        return out;
    }
    // Alerts pile up for the life of the host. A test notes their number before it opens the
    // dialog and passes it here to see just its own.
    std::vector<standin::AlertRecord> alertsSince(std::size_t from) const {
        return {host_->alerts().begin() + std::ptrdiff_t(from), host_->alerts().end()};
    }
    static standin::FileDialogs& files() { return standin::environmentAreas().fileDialogs; }
    std::size_t stores() const { return host_->log().count("moduleData", "storeModuleData"); }
    std::string path(const char* name) const { return (root_ / name).string(); }
    static std::string fileText(const std::string& at) {
        // Binary mode keeps the line ends as they were written, so the comparison sees the file's
        // real bytes.
        std::ifstream in(at, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string exceptionXml(const char* text, const char* position) {
        return std::string("\t<caseException>\n\t\t<text>") + text + "</text>\n\t\t<position>" + position +
               "</position>\n\t</caseException>\n";
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
    TextCaseChanges changes_;
    std::int16_t panel_ = 0;
    std::vector<std::string> rows_, header_;
    std::int32_t caseChosen_ = -1;
};

// No row is selected at first, so Delete is off, while Export is on because the list has a row.
// The case pop-up shows entry 1, which stands for the original case set in SetUp.
TEST_F(TextCaseSettingsTest, OpensOnThePackage) {
    open({act(Kind::Cancel)});
    const auto& opened = standin::elementAreas().dialogs.records().front();
    EXPECT_EQ(opened.title, "Text Case Settings");
    EXPECT_EQ(caseChosen_, 1);
    EXPECT_EQ(item(kApply).value, 1.0);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"mm|After number"}));
    EXPECT_FALSE(item(kDelete).enabled);
    EXPECT_TRUE(item(kExport).enabled);
    EXPECT_EQ(header_, (std::vector<std::string>{"Expression", "Position"}));
}

TEST_F(TextCaseSettingsTest, EditsExportsAndOkStoresTheRows) {
    files().scriptChoice(path("cases.keycase"), 0);
    const std::size_t alerts = host_->alerts().size();
    const std::size_t storedBefore = stores();
    // Four filled rows are added to "mm", then an empty one that is still selected when Export is
    // clicked. The empty row shows in the list but reaches neither the file nor the preferences,
    // which both end up with five exceptions.
    open(join({{act(Kind::PickPopUp, kCase, kTitleCase)},
               row("PVC", kWholeWord),
               row("m2", kWholeWord),
               row("25"),
               row("mé", kWholeWord),
               {act(Kind::Click, kInsert), act(Kind::Click, kExport), act(Kind::Ok)}}));

    // "m2" is moved to "Anywhere" with the first warning, "25" keeps it with the second.
    const auto shown = alertsSince(alerts);
    // "m2" is accepted when typed, because a new row is on "Anywhere", and is refused when "Whole
    // word" is picked, since it holds a digit. "25" has no letter and is warned about. "mé" passes
    // as a whole word, so an accented letter counts as a letter.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Warning");
    EXPECT_EQ(shown[0].largeText, str(Host::instance().getResourceString(32523, 7)));
    EXPECT_EQ(shown[1].largeText, str(Host::instance().getResourceString(32523, 8)));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"mm|After number", "PVC|Whole word", "m2|Anywhere", "25|Anywhere",
                                                     "mé|Whole word", "*|Anywhere"}));
    bool focused = false;
    for (const standin::LogEntry& e : host_->log().find("dialogs", "focus"))
        focused = focused || e.args.find("item 6") != std::string::npos;
    EXPECT_TRUE(focused);

    // The file: every row with an expression, in row order.
    EXPECT_EQ(fileText(path("cases.keycase")), std::string(kFileHead) + "<caseExceptionList>\n" +
                                                   exceptionXml("mm", "numberEnd") + exceptionXml("PVC", "wordWhole") +
                                                   exceptionXml("m2", "anywhere") + exceptionXml("25", "anywhere") +
                                                   exceptionXml("mé", "wordWhole") + "</caseExceptionList>\n");
    const auto& request = files().requests().back();
    EXPECT_EQ(request.title, "Keynote Text Case Export");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].extension, "keycase");

    EXPECT_EQ(prefs()->textCaseType, KeynotesPrefs::title);
    EXPECT_TRUE(prefs()->isCaseApplied);
    EXPECT_EQ(held(*prefs()), (std::vector<std::string>{"mm|numberEnd", "PVC|wordWhole", "m2|anywhere", "25|anywhere",
                                                        "mé|wordWhole"}));
    // OK writes the project data once and publishes one change, however many rows were edited. The
    // edit also leaves no undo step.
    EXPECT_EQ(stores() - storedBefore, 1u);
    EXPECT_EQ(changes_.count, 1);
    EXPECT_TRUE(host_->model().undoSteps.empty());
}

TEST_F(TextCaseSettingsTest, CancelChangesNothing) {
    const std::size_t storedBefore = stores();
    // The script touches the case, the tick, an added row and a deleted row, so that a change
    // written before the dialog closes would show up in one of the checks below.
    open(join({{act(Kind::PickPopUp, kCase, kTitleCase), act(Kind::Toggle, kApply)},
               row("PVC", kWholeWord),
               {rows({1}), act(Kind::Click, kDelete), act(Kind::Cancel)}}));
    EXPECT_EQ(prefs()->textCaseType, KeynotesPrefs::original);
    EXPECT_TRUE(prefs()->isCaseApplied);
    EXPECT_EQ(held(*prefs()), (std::vector<std::string>{"mm|numberEnd"}));
    EXPECT_EQ(stores(), storedBefore);
    EXPECT_EQ(changes_.count, 0);
}

TEST_F(TextCaseSettingsTest, ValidatesTheExpressionForItsPosition) {
    struct Case {
        const char* expression;
        std::int32_t position;
        int warning; // STRS 32523 item, 0 none
        const char* kept;
    };
    // A whole word may hold letters only: the digit in "m2" and the raised one in "m²" both send
    // the row back to "Anywhere". On "Anywhere" one letter is enough, so "x-1" passes, while "25"
    // and "-" are kept with a warning.
    const Case cases[] = {
        {"PVC", kWholeWord, 0, "Whole word"}, {"m2", kWholeWord, 7, "Anywhere"}, {"m²", kWholeWord, 7, "Anywhere"},
        {"mé", kWholeWord, 0, "Whole word"},  {"25", kAnywhere, 8, "Anywhere"},  {"-", kAnywhere, 8, "Anywhere"},
        {"x-1", kAnywhere, 0, "Anywhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const std::size_t alerts = host_->alerts().size();
        // Typed on "Anywhere" and then given the position: letterless "Anywhere" texts warn at typing.
        open(join({row(c.expression, c.position), {act(Kind::Cancel)}}));
        const auto shown = alertsSince(alerts);
        if (c.warning == 0) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            // The last alert is compared, since a text without a letter is already warned about
            // while it is typed and the position is picked after that.
            EXPECT_EQ(shown.back().largeText, str(Host::instance().getResourceString(32523, c.warning)));
        }
        // The new row is the last one and is still selected, hence the star. Cancel ends each
        // case, so the next one starts from "mm" alone again.
        EXPECT_EQ(shownRows().back(), std::string("*") + c.expression + "|" + c.kept);
    }
}

TEST_F(TextCaseSettingsTest, ImportPutsTheFileFirstAndAFaultyFileKeepsTheRows) {
    std::ofstream(path("in.keycase")) << kFileHead
                                      << "<caseExceptionList><caseException><text>PVC</text><position>wordWhole</"
                                         "position></caseException><caseException><text>kN</text></caseException>"
                                         "<caseException><text>PVC</text><position>wordWhole</position>"
                                         "</caseException></caseExceptionList>";
    std::ofstream(path("bad.keycase")) << kFileHead
                                       << "<caseExceptionList><caseException><text>kN</text><position>middle</"
                                          "position></caseException></caseExceptionList>";
    files().scriptChoice(path("in.keycase"), 0);
    // The second entry of the file has no position and comes in as "Anywhere". The file's rows go
    // ahead of the current ones, and the "PVC" typed here is dropped because the file already
    // brings it at the same position.
    open(join({row("PVC", kWholeWord), {act(Kind::Click, kImport), act(Kind::Cancel)}}));
    // The file's own duplicate shows until OK; the current "PVC" is not repeated.
    EXPECT_EQ(shownRows(),
              (std::vector<std::string>{"PVC|Whole word", "kN|Anywhere", "PVC|Whole word", "mm|After number"}));
    EXPECT_EQ(files().requests().back().title, "Keynote Text Case Import");

    files().scriptChoice(path("in.keycase"), 0);
    // The import before was cancelled, so this one starts from "mm" again. OK drops the file's
    // second "PVC", which leaves three exceptions.
    open({act(Kind::Click, kImport), act(Kind::Ok)});
    EXPECT_EQ(held(*prefs()), (std::vector<std::string>{"PVC|wordWhole", "kN|anywhere", "mm|numberEnd"}));

    files().scriptChoice(path("bad.keycase"), 0);
    const std::size_t alerts = host_->alerts().size();
    // An unknown position name refuses the whole file with one error. The list stays as the
    // preferences filled it, and no part of the file is taken over.
    open({act(Kind::Click, kImport), act(Kind::Cancel)});
    const auto shown = alertsSince(alerts);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].largeText, str(frameworkText(32703, 14)));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"PVC|Whole word", "kN|Anywhere", "mm|After number"}));
}

TEST_F(TextCaseSettingsTest, OkDropsEmptyAndRepeatedRowsButKeepsOtherCapitals) {
    // The second added row becomes "mm" after a number through pop-up entry 5 and so repeats the
    // row from SetUp; the third stays empty. OK drops both and keeps "MM", because capitals count
    // as a difference.
    open(join({row("MM", kAnywhere), row("mm"), {act(Kind::PickPopUp, kPosition, 5)}, row(""), {act(Kind::Ok)}}));
    EXPECT_EQ(held(*prefs()), (std::vector<std::string>{"mm|numberEnd", "MM|anywhere"}));
}

TEST_F(TextCaseSettingsTest, DeleteSelectsTheRowAtItsPlace) {
    struct Case {
        std::vector<std::int32_t> selected;
        std::vector<std::string> left;
        bool deleteEnabled, exportEnabled;
    };
    const Case cases[] = {
        {{3}, {"mm|After number", "*a|Anywhere"}, true, true},
        {{1}, {"*a|Anywhere", "b|Anywhere"}, true, true},
    };
    // After a deletion the row that moves up to the freed place is selected, as "a" is when row 1
    // goes. When the last row goes, as with row 3, the new last row is selected. Delete therefore
    // stays on while rows remain.
    for (const Case& c : cases) {
        open(join({row("a"), row("b"), {rows(c.selected), act(Kind::Click, kDelete), act(Kind::Cancel)}}));
        EXPECT_EQ(shownRows(), c.left);
        EXPECT_EQ(item(kDelete).enabled, c.deleteEnabled);
        EXPECT_EQ(item(kExport).enabled, c.exportEnabled);
    }
    // Deleting the only row leaves nothing to select or to export, so both buttons go off. OK then
    // stores an empty list; the exception from SetUp does not come back.
    open({rows({1}), act(Kind::Click, kDelete), act(Kind::Ok)});
    EXPECT_TRUE(shownRows().empty());
    EXPECT_FALSE(item(kDelete).enabled);
    EXPECT_FALSE(item(kExport).enabled);
    EXPECT_TRUE(held(*prefs()).empty());
}

TEST_F(TextCaseSettingsTest, OkWithoutAChangeStillStoresAndTellsAndWithoutThePackageDoesNothing) {
    const std::size_t storedBefore = stores();
    open({act(Kind::Ok)});
    EXPECT_EQ(stores() - storedBefore, 1u);
    EXPECT_EQ(changes_.count, 1);
    EXPECT_EQ(held(*prefs()), (std::vector<std::string>{"mm|numberEnd"}));

    // takePackage hands the package over to the caller, so the test owns and frees it. The project
    // is now without these preferences, and OK must neither store nor publish anything.
    const std::unique_ptr<Package> taken(projectPackageStore()->takePackage(KeynotesPrefs::kCode));
    ASSERT_NE(taken, nullptr);
    const std::size_t storedNext = stores();
    open({act(Kind::Ok)});
    EXPECT_EQ(stores(), storedNext);
    EXPECT_EQ(changes_.count, 1);
    // No control was made: the list has no header and no rows.
    EXPECT_TRUE(header_.empty());
    EXPECT_TRUE(rows_.empty());
}

} // namespace
} // namespace keynotestest
