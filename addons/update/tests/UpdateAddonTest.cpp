// Kestrova Update in the test process: the start-up sequence and its question, the preference file, the
// automatic and the manual check against a loopback versions document, the tip of the day, the
// preferences dialog and the menu.
#include "UpdateFixture.h"

#include "MyKestrovaMenu.h"
#include "PreferencesDialog.h"
#include "UpdateEvents.h"
#include "UpdateTools.h"

#include "Src/Environment/HostEvents.h"
#include "standin/CallLog.h"

#include <sys/stat.h>

namespace updatetest {
namespace {

const char kTipQuestion[] =
    "Kestrova \"Tip of the Day\" is back! Would you like to view the daily tip when ArchiCAD launches ?";
const char kTipNote[] =
    "Note: This choice can be changed at any time by clicking the menu: Kestrova > myKestrova > Preferences";

// The second product is not installed in the test's folder, so its 9.99 must not count as an
// update; the version passed in alone decides the outcome.
std::string document(const std::string& version) {
    return "<versions><product name=\"Kestrova Update\" version=\"" + version +
           "\"/><product name=\"Kestrova Nowhere\" version=\"9.99\"/></versions>";
}

// Serves both as input for writePrefs and as the expected value of writtenPrefs. The comparison is
// by text, so the order of the elements and the form of the dates matter here. The default last
// tip date stands for a tip not shown yet.
std::string prefsElements(bool autoCheck, const std::string& frequency, const std::string& lastCheck, bool tip = false,
                          const std::string& lastTip = "0000-01-01") {
    return std::string("<isAutoCheck>") + (autoCheck ? "1" : "0") + "</isAutoCheck><frequency>" + frequency +
           "</frequency><lastCheckDate>" + lastCheck + "</lastCheckDate><isTipOfTheDay>" + (tip ? "1" : "0") +
           "</isTipOfTheDay><lastTipDate>" + lastTip + "</lastTipDate>";
}

// The fixture makes root the host's folder root, so this is where the add-on finds an installer
// under /opt without touching the real one.
std::filesystem::path installerPath(const std::filesystem::path& root) {
    return root / "opt/Kestrova/Kestrova Installer";
}

// Three starts in a row: without a preference file and answered "No", with the file the first one
// left, and again without a file but answered "Yes".
TEST_F(UpdateTest, TheFirstStartAsksOnceAndWritesThePreferences) {
    answer({false});
    start();
    EXPECT_EQ(addon_->environmentName(), "Kestrova Update");
    EXPECT_EQ(addon_->environmentDescription().rfind("Version 3.01 (build 20)\nThe Kestrova Software Update tool", 0),
              0u);
    const std::vector<Question> asked = newQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Tip of the Day");
    EXPECT_EQ(asked[0].text1, kTipQuestion);
    EXPECT_EQ(asked[0].text2, kTipNote);
    // Width 320 from the resource's 300: the buttons and texts follow the right edge.
    EXPECT_EQ(asked[0].yesRight, 290 + 20);
    EXPECT_EQ(asked[0].textRight, 290 + 20);
    EXPECT_FALSE(prefs().isTipOfTheDay);
    // No tip in the same start-up; the check ran (its versions document unreachable: silent).
    EXPECT_TRUE(newLaunches().empty());
    EXPECT_TRUE(host_->alerts().empty());
    // The last check date is today although the document could not be fetched, and the tip date is
    // untouched because no tip was shown. The frequency is the default of 7.
    EXPECT_EQ(writtenPrefs(), prefsElements(true, "7", kToday, false));

    // The file from the first start now exists, so the stored "No" is read and the question does
    // not come back.
    start();
    EXPECT_TRUE(newQuestions().empty());
    EXPECT_TRUE(prefs().wasRead);
    EXPECT_FALSE(prefs().isTipOfTheDay);

    // "Yes" on a first start: the tip at once, its day stored.
    std::filesystem::remove(prefsPath());
    answer({true});
    start();
    EXPECT_EQ(newQuestions().size(), 1u);
    // The tip page is the single launch: the check also ran, but with its document unreachable it
    // opens nothing.
    EXPECT_EQ(newLaunches(), (std::vector<std::vector<std::string>>{{"xdg-open", kTipPage}}));
    EXPECT_EQ(writtenPrefs(), prefsElements(true, "7", kToday, true, kToday));
}

// The date members read back the day they hold and write the same text; "frequency" without a number
// reads as 0, a file without it keeps 7.
TEST_F(UpdateTest, ThePreferenceFileReadsBackWhatItHolds) {
    // Check and tip are both off, so the start has no reason to move either date. The tip date is
    // a leap day, which a wrong month length would shift.
    writePrefs(prefsElements(false, "3", "2024-03-05", false, "2024-02-29"));
    start();
    EXPECT_TRUE(newQuestions().empty());
    EXPECT_EQ(prefs().lastCheckDate.getYear(), 2024);
    EXPECT_EQ(prefs().lastCheckDate.getMonth(), 3);
    EXPECT_EQ(prefs().lastCheckDate.getDay(), 5);
    EXPECT_EQ(prefs().frequency, 3);
    EXPECT_EQ(writtenPrefs(), prefsElements(false, "3", "2024-03-05", false, "2024-02-29"));

    // The automatic check is off because a frequency of 0 would otherwise make it due at once, as
    // the "frequency 0" row of the next test shows.
    writePrefs("<isAutoCheck>0</isAutoCheck><frequency>often</frequency>");
    start();
    EXPECT_EQ(prefs().frequency, 0);
    writePrefs("<isAutoCheck>0</isAutoCheck>");
    start();
    EXPECT_EQ(prefs().frequency, 7);
    EXPECT_TRUE(prefs().wasRead);
}

// The automatic check at start-up, with a newer version on offer and the installer present.
TEST_F(UpdateTest, TheAutomaticCheckRunsWhenDue) {
    // The fixture installs version 3.01, so 3.02 is newer and a check that runs leads to the
    // question.
    LoopbackServer server({{"/versions.xml", {200, document("3.02")}}});
    setAddress(server.address("/versions.xml"));
    writeFile(installerPath(root_), "installer");
    struct Row {
        const char* name;
        bool autoCheck;
        const char* frequency;
        const char* lastCheck;
        bool runs;
    };
    // Today is 2024-03-12, so 2024-03-06 is 6 days back and not due, while 2024-03-05 is 7 days
    // back and due: the limit itself counts. With frequency 0 a check made today is due again, and
    // switching the check off wins over a date that would be due.
    const Row rows[] = {
        {"6 days of 7", true, "7", "2024-03-06", false},   {"7 days of 7", true, "7", "2024-03-05", true},
        {"frequency 0", true, "0", kToday, true},          {"never checked", true, "7", "0000-01-01", true},
        {"switched off", false, "0", "0000-01-01", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tip stays off by default here, so a launch in this test can come from the update
        // check alone.
        writePrefs(prefsElements(row.autoCheck, row.frequency, row.lastCheck));
        answer({true});
        const int requests = server.requests();
        start();
        // The bool adds 1 or 0. A check that is not due must not even contact the server.
        EXPECT_EQ(server.requests(), requests + row.runs);
        const std::vector<Question> asked = newQuestions();
        // ASSERT rather than EXPECT, since the lines below index asked[0].
        ASSERT_EQ(asked.size(), row.runs ? 1u : 0u);
        if (row.runs) {
            EXPECT_EQ(asked[0].title, "Kestrova Update");
            EXPECT_EQ(asked[0].text1, addon_->resourceString(32522, 4));
            EXPECT_EQ(asked[0].text2, addon_->resourceString(32522, 5));
            // The same dialog resource as the tip question, but its right edge moves by 30 here
            // instead of 20.
            EXPECT_EQ(asked[0].yesRight, 290 + 30);
            EXPECT_EQ(newLaunches(),
                      (std::vector<std::vector<std::string>>{{installerPath(root_).string(), ownFile_.string()}}));
        } else {
            EXPECT_TRUE(newLaunches().empty());
        }
        // The date moves to today when the check ran and otherwise keeps the value from the file.
        EXPECT_EQ(writtenPrefs(), prefsElements(row.autoCheck, row.frequency, row.runs ? kToday : row.lastCheck));
    }
}

// What a due automatic check does after the question, or without anything newer or any document.
TEST_F(UpdateTest, TheAutomaticCheckAnswers) {
    // 3.010001 is above the installed 3.01 by 0.000001, which is within the tolerance of 1e-5 and
    // so not newer. The 404 answer carries a newer document in its body, to show that the status
    // is looked at before the text.
    LoopbackServer server({{"/newer.xml", {200, document("3.02")}},
                           {"/same.xml", {200, document("3.010001")}},
                           {"/missing.xml", {404, document("3.02")}}});
    struct Row {
        const char* path;
        bool yes;
        bool installer;
        std::size_t questions;
        std::vector<std::vector<std::string>> launched;
    };
    // "Yes" without an installer opens the account page; "No" launches nothing even with the
    // installer there. In the last two rows no question comes up, so the queued "Yes" goes unused.
    const Row rows[] = {
        {"/newer.xml", true, false, 1, {{"xdg-open", kAccountPage}}},
        {"/newer.xml", false, true, 1, {}},
        {"/same.xml", true, true, 0, {}},
        {"/missing.xml", true, true, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + (row.installer ? " with installer" : ""));
        setAddress(server.address(row.path));
        // Takes away the installer a row before this one may have written, so that row.installer
        // alone decides.
        std::filesystem::remove_all(root_ / "opt");
        if (row.installer)
            writeFile(installerPath(root_), "installer");
        writePrefs(prefsElements(true, "7", "0000-01-01"));
        answer({row.yes});
        start();
        EXPECT_EQ(newQuestions().size(), row.questions);
        EXPECT_EQ(newLaunches(), row.launched);
        // An automatic check stays silent when it fails or finds nothing; the notices belong to
        // the check by hand.
        EXPECT_TRUE(host_->alerts().empty());
        // The date is stored after "No" and after a failed fetch too, so the next automatic try
        // waits the full frequency.
        EXPECT_EQ(writtenPrefs(), prefsElements(true, "7", kToday));
    }
}

// The automatic check is off and the last check lies months back, so a request or a date of today
// comes from the menu item. Three starts cover nothing newer, no own file, and a newer version
// with the installer present.
TEST_F(UpdateTest, TheCheckByHand) {
    LoopbackServer server({{"/newer.xml", {200, document("3.02")}}, {"/same.xml", {200, document("3.01")}}});
    writePrefs(prefsElements(false, "7", "2024-01-01"));

    // Nothing newer: the notice.
    setAddress(server.address("/same.xml"));
    start();
    EXPECT_EQ(host_->chooseMenuItem(32500, 1), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Kestrova Update");
    EXPECT_EQ(host_->alerts()[0].largeText, "All your Kestrova software is up to date");
    EXPECT_EQ(DateTime::daysBetween(prefs().lastCheckDate, update::today()), 0.0);

    // No own file: the installed versions cannot be collected.
    start(false);
    EXPECT_EQ(host_->chooseMenuItem(32500, 1), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Error");
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32524, 2));
    EXPECT_EQ(DateTime::daysBetween(prefs().lastCheckDate, update::today()), 0.0);

    // Newer: the installer starts without a question. It is found though the user may not write it, and
    // it is opened for reading only.
    setAddress(server.address("/newer.xml"));
    writeFile(installerPath(root_), "installer");
    std::filesystem::permissions(installerPath(root_), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    start();
    // Drops whatever the start itself launched, so the comparison below sees just the menu item's
    // launch.
    newLaunches();
    EXPECT_EQ(host_->chooseMenuItem(32500, 1), 0);
    EXPECT_TRUE(newQuestions().empty());
    EXPECT_EQ(newLaunches(),
              (std::vector<std::vector<std::string>>{{installerPath(root_).string(), ownFile_.string()}}));
    // The command is the path in quotes, which keeps "Kestrova Installer" together despite the
    // space in it.
    EXPECT_EQ(update::findInstallerCommand(), String(("\"" + installerPath(root_).string() + "\"").c_str()));
    // Opens of the installer are sorted by the mode in the host's log: "mode 1" counts as reading,
    // anything else as writing. The check for at least one read-only open matters, because zero
    // writable opens would also hold if the file had not been opened at all.
    std::size_t writable = 0, readOnly = 0;
    for (const auto& e : host_->log().entries())
        if (e.service == "open" && e.args.find("Kestrova Installer") != std::string::npos)
            ++(e.args.find("mode 1") != std::string::npos ? readOnly : writable);
    EXPECT_GT(readOnly, 0u);
    EXPECT_EQ(writable, 0u);
    EXPECT_TRUE(host_->alerts().empty());
}

// The automatic check is off throughout, so the launches are tips. Each row is tried at start-up
// and then by hand in the same session.
TEST_F(UpdateTest, TheTipOfTheDay) {
    struct Row {
        const char* name;
        bool isTip;
        const char* lastTip;
        bool shownAtStart;
    };
    const Row rows[] = {{"shown yesterday", true, "2024-03-11", true},
                        {"shown today", true, kToday, false},
                        {"switched off", false, "0000-01-01", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writePrefs(prefsElements(false, "7", kToday, row.isTip, row.lastTip));
        start();
        EXPECT_EQ(newLaunches().size(), row.shownAtStart ? 1u : 0u);
        // A tip shown at start-up moves its date to today; otherwise the stored date stays, also
        // when the tip is switched off.
        EXPECT_EQ(writtenPrefs(),
                  prefsElements(false, "7", kToday, row.isTip, row.shownAtStart ? kToday : row.lastTip));
        // By hand it is always shown.
        EXPECT_EQ(host_->chooseMenuItem(32500, 2), 0);
        EXPECT_EQ(newLaunches(), (std::vector<std::vector<std::string>>{{"xdg-open", kTipPage}}));
        // The choice by hand stores today's date even with the tip switched off.
        EXPECT_EQ(DateTime::daysBetween(prefs().lastTipDate, update::today()), 0.0);
    }
    // Shown by hand in the morning: not again at the next start-up that day.
    writePrefs(prefsElements(false, "7", kToday, true, "2024-03-01"));
    start();
    // The stored date of 2024-03-01 makes the start show a tip of its own, which is dropped here.
    newLaunches();
    host_->chooseMenuItem(32500, 2);
    // The session ends before the next start, which has to learn of the tip from the preference
    // file.
    host_->quit();
    start();
    EXPECT_TRUE(newLaunches().empty());
}

// Runs the dialog three times on one host, each run going on from the values the one before left.
TEST_F(UpdateTest, ThePreferencesDialog) {
    using Kind = standin::DialogAction::Kind;
    writePrefs(prefsElements(true, "7", kToday, false));
    start();
    auto& dialogs = standin::elementAreas().dialogs;
    // Looks the item up in the latest dialog record, so it must be called after the dialog in
    // question has run. An id that is not found gives a default item.
    const auto item = [&](std::int16_t id) {
        for (const auto& i : dialogs.records().back().items)
            if (i.id == id)
                return i;
        return hostapi::DialogItem{};
    };

    // Unchecking the automatic check disables the days; OK keeps the stored frequency and writes the file.
    standin::DialogAction days(Kind::Type, 4);
    days.text = "30";
    // The 30 is typed first, then item 3 switches the automatic check off and item 6 switches the
    // tip on. With the check off at OK the typed number is dropped, and the file keeps 7.
    dialogs.script(standin::DialogScript{32520, {}, {days, {Kind::Toggle, 3}, {Kind::Toggle, 6}, {Kind::Ok}}});
    EXPECT_EQ(host_->chooseMenuItem(32500, 4), 0);
    EXPECT_EQ(dialogs.records().back().title, "myKestrova Preferences");
    EXPECT_FALSE(item(4).enabled);
    EXPECT_EQ(writtenPrefs(), prefsElements(false, "7", kToday, true));

    // Checked again, the days are taken.
    dialogs.script(standin::DialogScript{32520, {}, {{Kind::Toggle, 3}, days, {Kind::Ok}}});
    host_->chooseMenuItem(32500, 4);
    EXPECT_TRUE(item(4).enabled);
    EXPECT_EQ(writtenPrefs(), prefsElements(true, "30", kToday, true));

    // Cancel changes nothing.
    dialogs.script(standin::DialogScript{32520, {}, {{Kind::Toggle, 3}, {Kind::Toggle, 6}, {Kind::Cancel}}});
    host_->chooseMenuItem(32500, 4);
    EXPECT_TRUE(prefs().isAutoCheck);
    EXPECT_TRUE(prefs().isTipOfTheDay);
    EXPECT_EQ(prefs().frequency, 30);
    EXPECT_EQ(writtenPrefs(), prefsElements(true, "30", kToday, true));
}

// Items 1, 2 and 4 publish their pairs; the separator and other menus answer false.
TEST_F(UpdateTest, TheMenuPublishesItsEvents) {
    writePrefs(prefsElements(false, "7", kToday));
    start();
    // Listens for the three pairs the menu can publish and notes their kinds in order of arrival.
    struct Probe : Subscriber {
        void getEventTypes(EventTypeList& types) override {
            for (std::uint32_t k :
                 {update::kind::CheckForUpdates, update::kind::TipOfTheDay, update::kind::EditPreferences})
                types.emplace_back(update::kCategory, k);
        }
        bool handleEvent(Event& event) override {
            kinds.push_back(event.type.kind);
            return true;
        }
        std::vector<std::uint32_t> kinds;
    } probe;
    probe.setPriority(1);
    product()->subscribe(&probe);
    // The menu is called directly, not through the host, because its own true or false is part of
    // what is checked.
    update::MyKestrovaMenu* menu = nullptr;
    for (Subscriber* tool : product()->getTools())
        if (auto* m = dynamic_cast<update::MyKestrovaMenu*>(tool))
            menu = m;
    ASSERT_NE(menu, nullptr);
    // A published value of 0 means no event. The last row uses item 1 of another menu, which shows
    // that the menu number is compared as well as the item.
    for (const auto& [list, item, published] : {std::tuple{32500, 1, update::kind::CheckForUpdates},
                                                {32500, 2, update::kind::TipOfTheDay},
                                                {32500, 3, 0u},
                                                {32500, 4, update::kind::EditPreferences},
                                                {32501, 1, 0u}}) {
        // Emptied for each row, so the comparison below also catches an event published twice.
        probe.kinds.clear();
        MenuEvent event(list, item);
        EXPECT_EQ(menu->handleEvent(event), published != 0) << list << " " << item;
        EXPECT_EQ(probe.kinds, published ? std::vector<std::uint32_t>{published} : std::vector<std::uint32_t>{});
    }
    // The probe is a local object while the product lives on in the host, so it must be taken out
    // before the test returns.
    product()->unsubscribe(&probe);
    const auto& tools = product()->getTools();
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_NE(dynamic_cast<update::PreferencesEditor*>(tools.front()), nullptr);
    EXPECT_NE(dynamic_cast<update::MyKestrovaMenu*>(tools.back()), nullptr);
}

} // namespace
} // namespace updatetest

namespace updatetest {
namespace {

// The built library from the add-ons folder: its version text beside it says what its environment
// record says, and a check by hand finds the family's add-ons installed there.
TEST_F(UpdateTest, TheBuiltAddonCarriesItsVersionText) {
    const std::string folder = KESTROVA_ADDON_DIR;
    EXPECT_EQ(readFile(folder + "/update.so.version"), "Kestrova Update\t3.01\n");
    EXPECT_EQ(readFile(folder + "/cabinets.so.version"), "Kestrova Dazavudu\t7.03\n");
    // The document names just the other add-on, at 7.04 against the installed 7.03. An update can
    // therefore be found only if the walk of the folder picks up more than the add-on's own
    // version text.
    LoopbackServer server(
        {{"/versions.xml", {200, "<versions><product name=\"Kestrova Dazavudu\" version=\"7.04\"/></versions>"}}});
    setAddress(server.address("/versions.xml"));
    // With the file present and both switches off, the start asks nothing and launches nothing,
    // which leaves the check to the menu item.
    writePrefs("<isAutoCheck>0</isAutoCheck><isTipOfTheDay>0</isTipOfTheDay>");
    // Repeats the steps of start(), which loads the add-on in process and so cannot be used here.
    // The folder root is set before the host is made, as there.
    standin::environmentAreas().system.setFolderRoot(root_.string());
    host_ = std::make_unique<standin::Host>();
    host_->clock().setStep(0);
    host_->clock().set(kNow);
    standin::LoadedAddon& a = host_->load(folder + "/update.so");
    host_->startUp(a);
    EXPECT_EQ(a.environmentName(), "Kestrova Update");
    EXPECT_EQ(a.environmentDescription().rfind("Version 3.01 (build 20)\n", 0), 0u);
    // newLaunches() relies on a mark that start() sets, so the launches are counted by hand here.
    const std::size_t before = launches().size();
    EXPECT_EQ(host_->chooseMenuItem("Check for Updates…"), 0);
    EXPECT_TRUE(host_->alerts().empty());
    ASSERT_EQ(launches().size(), before + 1);
    // No installer lies under the test's root, so the update leads to the account page.
    EXPECT_EQ(launches().back(), (std::vector<std::string>{"xdg-open", kAccountPage}));
}

} // namespace
} // namespace updatetest
