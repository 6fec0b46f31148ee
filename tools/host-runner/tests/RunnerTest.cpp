/*
 * Tests the host runner from the inside out: project texts read and written in memory, scenarios
 * parsed and played against a host held in the test, and whole runs with arguments, exit code and
 * printed lines. Whole runs mostly go through runHost in this process, with both output streams
 * captured; one test starts the built program through the shell. Tests that need files write them
 * into a TempDir of their own, run, and then read the saved project back or compare the folder
 * with its earlier state. The expected texts are exact in wording and order, so a change to a
 * message or to the order of output has to be made here too.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "ProjectFile.h"
#include "Runner.h"
#include "Scenario.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"

namespace {

namespace fs = std::filesystem;

// A folder for one test. The process id and the test's name keep test programs that run at the
// same time apart, and what a broken-off run left under the same name is removed first. It can
// only be made while a test is running, since the name is taken from the current test.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("kestrova-runner-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error code forms do not throw, which a destructor must not do. The owner's rights
        // are added back first, so that a folder which lost them can still be emptied.
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        const std::string f = file(name);
        // The temporary stream is closed at the end of this statement, so all the bytes are in the
        // file before the mode is set. Setting the mode afterwards makes it exact whatever the
        // process's file mask, and lets even a 0444 file be filled.
        std::ofstream(f, std::ios::binary) << text;
        ::chmod(f.c_str(), mode);
        return f;
    }
    // A file that does not exist reads as an empty text, so a caller that must tell the two apart
    // has to check for itself.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file of the folder with its bytes and mode: what a refused run must leave as it was.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(path)) {
            // lstat describes a link itself and not its target, so a link replaced by a plain file
            // shows as a change.
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            // The mode includes the kind of the entry. Folders are listed too, with no content, so
            // one that was created or removed is noticed. Times are not recorded: a file rewritten
            // with the same bytes and mode counts as unchanged.
            files[e.path().string()] =
                std::to_string(st.st_mode) + ":" + (e.is_regular_file() ? read(e.path().string()) : "");
        }
        return files;
    }
};

mode_t modeOf(const std::string& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    // The mask drops the bits for the kind of file and keeps the permissions, so the result
    // compares directly with a value such as 0640.
    return st.st_mode & 07777;
}

// The first text goes inside the "project" object, the second behind it at the top level, and that
// one must bring its own leading comma. For example "userId":3 with ,"language":"GER" gives a
// project object holding the user id, followed by the language.
std::string projectText(const std::string& projectBody, const std::string& rest = "") {
    return R"({"format":"kestrova-project","version":1,"project":{)" + projectBody + "}" + rest + "}";
}

struct RunResult {
    int code;
    std::string out, err;
};

// Runs the host inside the test process. Output and errors are kept apart because many tests
// expect the error text to be exactly one line, or nothing.
RunResult runHost(std::vector<std::string> arguments) {
    std::ostringstream out, err;
    const int code = runner::runHost(arguments, out, err);
    return {code, out.str(), err.str()};
}

TEST(ProjectFile, RoundTripKeepsTextAndBinaryBlocks) {
    standin::Model model;
    model.language = "GER";
    model.project.teamwork = true;
    model.project.userId = -7;
    standin::ModuleBlock xml{1, 0x5757, {}};
    std::string text = "<keynotes><note key=\"1\"/></keynotes>";
    xml.bytes.assign(text.begin(), text.end());
    // The bytes 0xFF and 0x80 in this order are not valid UTF-8, and one byte is zero, so the
    // block cannot be kept as plain text and must take another form in the file.
    standin::ModuleBlock legacy{-3, 0x4D4D, {0x00, 0xFF, 0x10, 0x80, 0x7F}};
    model.project.moduleData[{1, 2, ""}] = xml;
    // The two keys differ in their second number and in the name, so a reader that dropped either
    // part would still have to return the right block for each.
    model.project.moduleData[{1, 3, "old"}] = legacy;

    standin::Model back;
    runner::projectFromJson(runner::projectToJson(model), "mem", back);
    EXPECT_EQ(back.language, "GER");
    EXPECT_TRUE(back.project.teamwork);
    EXPECT_EQ(back.project.userId, -7);
    ASSERT_EQ(back.project.moduleData.size(), 2u);
    // Looking the key up with at() throws when it came back changed, which fails the test before
    // any value is compared.
    const auto& x = back.project.moduleData.at({1, 2, ""});
    EXPECT_EQ(x.dataVersion, 1);
    EXPECT_EQ(x.platformSign, 0x5757);
    EXPECT_EQ(std::string(x.bytes.begin(), x.bytes.end()), text);
    const auto& l = back.project.moduleData.at({1, 3, "old"});
    EXPECT_EQ(l.dataVersion, -3);
    EXPECT_EQ(l.platformSign, 0x4D4D);
    EXPECT_EQ(l.bytes, legacy.bytes);
}

TEST(ProjectFile, NumbersAreTakenExactlyOrRefused) {
    // The text stops right after "version":, so a case adds the number, any further keys, and the
    // closing }].
    const char* const block = R"(,"moduleData":[{"developerId":1,"localId":2,"version":)";
    // An empty expectation means that the number is taken. The large values show that nothing is
    // cut to size: 4294967297 is 2^32 + 1 and would become the supported version 1 if only its low
    // 32 bits were kept. 18446744073709551616 is 2^64, which no 64-bit integer holds, so its
    // message shows a rounded floating-point value. 2.0 is whole and taken, 1.5 is not.
    const std::pair<std::string, std::string> cases[] = {
        {projectText(R"("userId":32767)"), ""},
        {projectText(R"("userId":-32768)"), ""},
        {projectText(R"("userId":2.0)"), ""},
        {projectText(R"("userId":99999)"), "f.json: project.userId: 99999 is out of range (-32768 to 32767)"},
        {projectText(R"("userId":-32769)"), "f.json: project.userId: -32769 is out of range"},
        {projectText(R"("userId":1.5)"), "f.json: project.userId: 1.5 is not a whole number"},
        {projectText(R"("userId":"7")"), "f.json: project.userId: must be a whole number, not \"7\""},
        {projectText(R"("userId":1e400)"), "f.json: project.userId: 1e400 is out of range"},
        {projectText(R"("userId":18446744073709551616)"),
         "f.json: project.userId: 1.8446744073709552e+19 is out of range"},
        {R"({"format":"kestrova-project","version":4294967297})", "f.json: version: 4294967297 is out of range"},
        {R"({"format":"kestrova-project","version":1.9})", "f.json: version: 1.9 is not a whole number"},
        {projectText("", block + std::string("1e10}]")),
         "f.json: moduleData[0].version: 10000000000.0 is out of range"},
        {projectText("", block + std::string("-2147483649}]")),
         "f.json: moduleData[0].version: -2147483649 is out of range"},
        {projectText("", block + std::string("1,\"localId\":2}]")),
         "f.json: moduleData[0].localId: the key is given twice"},
    };
    for (const auto& [text, expected] : cases) {
        standin::Model model;
        model.language = "INT";
        try {
            runner::projectFromJson(text, "f.json", model);
            // Reached when the text was accepted, which is right only for the cases with no
            // expected message.
            EXPECT_EQ(expected, "") << text;
        } catch (const runner::InputError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << text;
            // An empty expectation matches the front of every message in the line above, so
            // without this check a wrongly refused number would pass.
            EXPECT_NE(expected, "") << e.what();
        }
    }
}

TEST(ProjectFile, BadFilesAreRefusedAndChangeNothing) {
    // The cases go from texts that are no JSON to single wrong keys. Keys are matched with their
    // case, so userID and teamWork are unknown. An empty block {} is taken by itself, as the case
    // with two entries and the fault in the second shows; two of them are refused because both get
    // the same key from their defaults.
    const std::pair<std::string, std::string> bad[] = {
        {"", "f.json: not a project file (line 1, column 1: syntax error"},
        {"{", "f.json: not a project file"},
        {"[]", "f.json: not a project file"},
        {R"({"format":"other","version":1})", "not a project file"},
        {R"({"format":"kestrova-project","version":9})", "f.json: version: project file version 9 is not supported"},
        {R"({"format":"kestrova-project"})", "f.json: version: missing"},
        {R"({"format":"kestrova-project","version":1,"langauge":"GER"})", "f.json: langauge: unknown key"},
        {projectText(R"("teamWork":true)"), "f.json: project.teamWork: unknown key"},
        {projectText(R"("userID":3)"), "f.json: project.userID: unknown key"},
        {projectText(R"("teamwork":"yes")"), "f.json: project.teamwork: must be true or false, not \"yes\""},
        {projectText("", R"(,"moduleData":{})"), "f.json: moduleData: must be a list"},
        {projectText("", R"(,"moduleData":[7])"), "f.json: moduleData[0]: must be an object, not 7"},
        {projectText("", R"(,"moduleData":[{"platform":"W"}])"), "f.json: moduleData[0].platform: a platform sign"},
        {projectText("", R"(,"moduleData":[{},{"base64":"**"}])"), "f.json: moduleData[1].base64: malformed"},
        {projectText("", R"(,"moduleData":[{"text":"a","base64":"YQ=="}])"), "f.json: moduleData[0]: give either"},
        {projectText("", R"(,"moduleData":[{"Text":"a"}])"), "f.json: moduleData[0].Text: unknown key"},
        {projectText("", R"(,"moduleData":[{},{}])"), "f.json: moduleData[1]: a second block"},
    };
    for (const auto& [text, expected] : bad) {
        standin::Model model;
        model.language = "INT";
        // The model starts with one block and a language. Both must remain after every refusal, so
        // the reader may neither clear the model before it has read the text nor leave half of a
        // file in it.
        model.project.moduleData[{1, 1, ""}] = standin::ModuleBlock{1, 0x5757, {'<'}};
        try {
            runner::projectFromJson(text, "f.json", model);
            ADD_FAILURE() << text;
        } catch (const runner::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
        EXPECT_EQ(model.project.moduleData.size(), 1u) << text;
        EXPECT_EQ(model.language, "INT");
    }
}

TEST(ProjectFile, DeeplyNestedValuesAreRefusedWhileRead) {
    // A hundred times the limit of 1000. With this depth, code that calls itself once a level
    // would risk running out of stack, while reading that stops at the limit never gets there.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::pair<std::string, std::string> cases[] = {
        {projectText("", R"(,"language":)" + deep), "f.json: language[0][0][0]"},
        {projectText("", R"(,"elements":[{"guid":"454C454D-0000-0000-0000-000000000001","type":1,"wall":{"begin":)" +
                             deep + "}}]"),
         "f.json: elements[0].wall.begin[0][0]"},
    };
    for (const auto& [text, place] : cases) {
        standin::Model model;
        model.language = "INT";
        try {
            runner::projectFromJson(text, "f.json", model);
            ADD_FAILURE() << place;
        } catch (const runner::InputError& e) {
            const std::string what = e.what();
            // The front of the path must be complete, so that the user finds the value, whether it
            // lies at the top level or inside an element's wall.
            EXPECT_EQ(what.rfind(place, 0), 0u) << what;
            // The middle of the path is left out. A thousand levels of [0] would be 3000
            // characters, and the whole message has to stay under 200.
            EXPECT_NE(what.find("[0]...[0]"), std::string::npos) << what;
            EXPECT_NE(what.find("[0][0]: lists and objects nest deeper than 1000 levels"), std::string::npos) << what;
            EXPECT_LT(what.size(), 200u) << what;
        }
        EXPECT_EQ(model.language, "INT");
    }
}

// A value in a message is written from its front, whatever its size or depth.
TEST(ProjectFile, ShortTextsShowTheFrontOfAValue) {
    // The value is built from the inside outwards. Each round moves the finished part into a new
    // list; a copy would walk the whole depth every time.
    runner::Json deep = runner::Json::array();
    for (int n = 0; n < 100000; ++n) {
        runner::Json outer = runner::Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    // The front is cut at 40 bytes and never inside a character. A quote and 39 letters make 40.
    // In the accented case the quote, 30 letters and four two-byte characters make 39, and a fifth
    // would make 41, so it stops at four. The object is 35 bytes and shown whole, its keys sorted.
    const std::pair<runner::Json, std::string> cases[] = {
        {std::move(deep), std::string(40, '[') + "..."},
        {runner::Json::parse(R"({"b":[1,2.5,null],"a":{"t":"x\"y"}})"), R"({"a":{"t":"x\"y"},"b":[1,2.5,null]})"},
        {runner::Json(std::string(1000000, 'a')), "\"" + std::string(39, 'a') + "..."},
        {runner::Json(std::string(30, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
         "\"" + std::string(30, 'a') + "\u00e9\u00e9\u00e9\u00e9..."},
        {runner::Json::array(), "[]"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(runner::shortText(value), expected);
}

TEST(ProjectFile, WritingKeepsModeAndLinksAndLeavesNoTemporaryFile) {
    TempDir dir;
    standin::Model model;
    model.project.userId = 5;
    // The old content is no project on purpose: writing has to replace it without reading it. Its
    // mode must pass to the new file.
    const std::string file = dir.write("p.json", "old", 0640);
    runner::writeProjectFile(file, model);
    EXPECT_EQ(modeOf(file), 0640u);
    standin::Model back;
    runner::readProjectFile(file, back);
    EXPECT_EQ(back.project.userId, 5);

    // Saving through a symbolic link replaces the file it points to.
    fs::create_symlink(file, dir.path / "link.json");
    model.project.userId = 6;
    runner::writeProjectFile(dir.file("link.json"), model);
    // Replacing the link itself would also have left the right content behind its name, so both
    // are checked: the link is still a link, and its target has the new user id.
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.json"));
    runner::readProjectFile(file, back);
    EXPECT_EQ(back.project.userId, 6);

    // A rename that fails (a folder in the way) leaves what was there and no temporary file.
    fs::create_directories(dir.path / "taken" / "inside");
    EXPECT_THROW(runner::writeProjectFile(dir.file("taken"), model), runner::InputError);
    EXPECT_TRUE(fs::is_directory(dir.path / "taken" / "inside"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path))
        ++files;
    // The three are p.json, link.json and the folder "taken"; the listing does not go into
    // folders. A temporary file left behind would be a fourth.
    EXPECT_EQ(files, 3u);
}

// Both spellings of an action occur here, a plain word such as "save" and an object with values,
// as do the short and the long form of "projectEvent".
TEST(Scenario, ParsesEveryAction) {
    auto s =
        runner::parseScenario(R"({"continueOnError":true,"holdTasks":true,"clock":"2024-02-29T12:34:56Z","actions":[
        {"menu":{"id":32500,"item":2}}, {"menu":{"text":"Export..."}}, {"projectEvent":8},
        {"projectEvent":{"code":4,"param":1}}, {"answerAlert":2}, "save", {"runTasks":-1}, "showModuleData",
        "quit"]})",
                              "s");
    EXPECT_TRUE(s.continueOnError);
    EXPECT_TRUE(s.holdTasks);
    // The clock is kept in microseconds since 1970. The date is a leap day, so a calendar
    // calculation without leap years would be a day off.
    EXPECT_EQ(s.clock, 1709210096LL * 1000000);
    // The scenario counts as saving because a "save" is among its actions. A run needs to know
    // this beforehand, as it refuses such a scenario when no file to save to is given.
    EXPECT_TRUE(s.saves());
    const runner::Scenario plain = runner::parseScenario(R"({"actions":[]})", "s");
    EXPECT_FALSE(plain.holdTasks);
    // With no clock given the value stays unset, which is different from a clock at zero.
    EXPECT_FALSE(plain.clock);
    const auto& actions = s.actions;
    ASSERT_EQ(actions.size(), 9u);
    EXPECT_EQ(actions[0].kind, runner::Action::Kind::MenuById);
    EXPECT_EQ(actions[0].menuId, 32500);
    EXPECT_EQ(actions[0].item, 2);
    EXPECT_EQ(actions[1].text, "Export...");
    EXPECT_EQ(actions[3].code, 4);
    EXPECT_EQ(actions[3].param, 1);
    // The alert's button number is kept in the field that also holds the code of a project event,
    // so the kind has to be looked at before the code is used.
    EXPECT_EQ(actions[4].code, 2);
    EXPECT_EQ(actions[5].kind, runner::Action::Kind::Save);
    EXPECT_EQ(actions[7].kind, runner::Action::Kind::ShowModuleData);
    EXPECT_EQ(actions[8].kind, runner::Action::Kind::Quit);
    // Each action remembers its place in the file, which the messages about a failure while
    // playing begin with.
    EXPECT_EQ(actions[8].path, "actions[8]");
}

TEST(Scenario, BadActionsNameTheirPlace) {
    // Each scenario is paired with the front of its message: the file, the path of the offending
    // value and the first words of the reason. Values are refused at their limits, such as item 0
    // where counting starts at 1, a tool name of five characters where four are wanted, or an
    // outline of two points. The clock cases cover a February 29 in a common year, hour 24, a
    // moment before 1970, a blank in place of the T, an offset in place of Z, and a plain number.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"actions":[{"menu":{"id":1,"item":0}}]})", "s.json: actions[0].menu.item: item indices start at 1"},
        {R"({"actions":["save",{"answerAlert":4}]})", "s.json: actions[1].answerAlert: an alert answer is a button"},
        {R"({"actions":[{"dance":1}]})", "s.json: actions[0].dance: unknown action"},
        {R"({"actions":["dance"]})", "s.json: actions[0]: unknown action \"dance\""},
        {R"({"actions":[{"menu":{"id":99999,"item":1}}]})", "s.json: actions[0].menu.id: 99999 is out of range"},
        {R"({"actions":[{"menu":{"id":1,"item":1.5}}]})", "s.json: actions[0].menu.item: 1.5 is not a whole number"},
        {R"({"actions":[{"menu":{"id":1}}]})", "s.json: actions[0].menu.item: missing"},
        {R"({"actions":[{"menu":{"id":1,"item":1,"text":"A"}}]})", "s.json: actions[0].menu: give either"},
        {R"({"actions":[{"menu":{"txt":"A"}}]})", "s.json: actions[0].menu.txt: unknown key"},
        {R"({"actions":[{"projectEvent":{"code":1,"parm":2}}]})", "s.json: actions[0].projectEvent.parm: unknown key"},
        {R"({"actions":[{"projectEvent":1e400}]})", "s.json: actions[0].projectEvent: 1e400 is out of range"},
        {R"({"actions":[{"runTasks":-2}]})", "s.json: actions[0].runTasks: a task count"},
        {R"({"actions":[{"save":true}]})", "s.json: actions[0].save: takes no value"},
        {R"({"actions":[{"select":"W-001"}]})", "s.json: actions[0].select: a list of element ids"},
        {R"({"actions":[{"select":["W-001",""]}]})", "s.json: actions[0].select[1]: an element is named by its id"},
        {R"({"actions":[{"select":{"relatedTo":"W","also":1}}]})", "s.json: actions[0].select.also: unknown key"},
        {R"({"actions":[{"select":{"in":{"kind":"layout","name":"L"},"relatedTo":"W"}}]})",
         "s.json: actions[0].select.relatedTo: unknown key"},
        {R"({"actions":[{"select":{"view":"V","parameter":"","value":"D01"}}]})",
         "s.json: actions[0].select.parameter: a parameter's name is not empty"},
        {R"({"actions":[{"snapshotView":{"view":"V","file":"../a.png"}}]})",
         "s.json: actions[0].snapshotView.file: a file name in the snapshot folder"},
        {R"({"actions":[{"snapshotView":{"view":"","file":"a.png"}}]})",
         "s.json: actions[0].snapshotView.view: a view is named by its name"},
        {R"({"actions":[{"select":{"in":{"kind":"layout"}}}]})",
         "s.json: actions[0].select.in.name: a layout is named by its \"name\""},
        {R"({"actions":[{"current":{"kind":"sheet","name":"A"}}]})",
         "s.json: actions[0].current.kind: unknown database kind \"sheet\""},
        {R"({"actions":[{"current":{"kind":"layout"}}]})",
         "s.json: actions[0].current.name: a layout is named by its \"name\""},
        {R"({"actions":[{"current":{"kind":"floorPlan","name":"Ground"}}]})",
         "s.json: actions[0].current.name: the floorPlan has no name to give"},
        {R"({"actions":[{"showElements":{"kind":"floorPlan","parameters":[1]}}]})",
         "s.json: actions[0].showElements.parameters[0]: a parameter's name is a text"},
        {R"({"actions":[{"showPart":{"name":""}}]})", "s.json: actions[0].showPart.name: a part's name is a text"},
        {R"({"actions":[{"showPart":{"name":"A","parameters":[""]}}]})",
         "s.json: actions[0].showPart.parameters[0]: a parameter's name is a text"},
        {R"({"actions":[{"showModuleData":1}]})", "s.json: actions[0].showModuleData: takes no value"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":["ok",{"type":{"item":4,"txt":"a"}}]}}]})",
         "s.json: actions[0].dialog.actions[1].type.txt: unknown key"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"switchTab":{"item":3,"page":0}}]}}]})",
         "s.json: actions[0].dialog.actions[0].switchTab.page: pages start at 1"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"onPage":{"page":0,"action":"ok"}}]}}]})",
         "s.json: actions[0].dialog.actions[0].onPage.page: the tab page's resource id is not 0"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"onPage":{"page":2,"action":{"click":0}}}]}}]})",
         "s.json: actions[0].dialog.actions[0].onPage.action.click: item ids start at 1"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"click":0}]}}]})",
         "s.json: actions[0].dialog.actions[0].click: item ids start at 1"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"resize":{"dx":1.5,"dy":0}}]}}]})",
         "s.json: actions[0].dialog.actions[0].resize.dx: 1.5 is not a whole number"},
        {R"({"actions":[{"dialog":{"resource":1,"title":"A","actions":[]}}]})",
         "s.json: actions[0].dialog: a dialog script names a \"resource\" or a \"title\""},
        {R"({"actions":[{"dialog":{"resource":99999,"actions":[]}}]})",
         "s.json: actions[0].dialog.resource: 99999 is out of range"},
        {R"({"actions":[{"drag":{"dx":1}}]})", "s.json: actions[0].drag.elements: missing"},
        {R"({"actions":[{"drag":{"elements":[],"dx":1}}]})", "s.json: actions[0].drag.elements: names no element"},
        {R"({"actions":[{"drag":{"elements":["W",3]}}]})",
         "s.json: actions[0].drag.elements[1]: an element is named by its ID text"},
        {R"({"actions":[{"drag":{"elements":["W"],"dz":1}}]})",
         "s.json: actions[0].drag.dz: an elevation \"ELEV\" and only it gives \"dz\""},
        {R"({"actions":[{"drag":{"elements":["W"],"kind":"MIRR","axis":[[1,1],[1,1]]}}]})",
         "s.json: actions[0].drag.axis: the axis's two points are one"},
        {R"({"actions":[{"drag":{"elements":["W"],"kind":"MIRR","axis":[[1,1]]}}]})",
         "s.json: actions[0].drag.axis: the axis is two of its points"},
        {R"({"actions":[{"place":{"tool":"POLE","at":[0,0],"keys":["shift"]}}]})",
         "s.json: actions[0].place.keys[0]: a key is \"backspace\", \"space\" or \"alt\""},
        {R"({"actions":[{"reshape":{"element":"S","polygon":[[0,0],[1,0]]}}]})",
         "s.json: actions[0].reshape.polygon: an outline has at least three points"},
        {R"({"actions":[{"rotate":{"elements":["W"],"centre":[0],"angle":1}}]})",
         "s.json: actions[0].rotate.centre: the centre is [x, y]"},
        {R"({"actions":[{"rotate":{"elements":["W"],"centre":[0,0]}}]})", "s.json: actions[0].rotate.angle: missing"},
        {R"({"actions":[{"delete":{"elements":["W"],"dx":1}}]})", "s.json: actions[0].delete.dx: unknown key"},
        {R"({"actions":[{"drag":{"elements":["W"],"kind":"MIRR"}}]})",
         "s.json: actions[0].drag.kind: a mirror \"MIRR\" and only it gives \"axis\""},
        {R"({"actions":[{"drag":{"elements":["W"],"kind":"TURN"}}]})",
         "s.json: actions[0].drag.kind: a drag is \"DRAG\", a stretch"},
        {R"({"actions":[{"drag":{"elements":["W"],"parameters":{"A":1}}}]})",
         "s.json: actions[0].drag.parameters: only a stretch gives parameter values"},
        {R"({"actions":[{"drag":{"elements":["W"],"kind":"STRE","parameters":{"A":"long"}}}]})",
         "s.json: actions[0].drag.parameters.A:"},
        {R"({"actions":[{"place":{"at":[0,0]}}]})", "s.json: actions[0].place.tool: missing"},
        {R"({"actions":[{"place":{"tool":"HlvKx","at":[0,0]}}]})",
         "s.json: actions[0].place.tool: a tool is its four characters or its number"},
        {R"({"actions":[{"place":{"tool":"HlvK","at":[0]}}]})", "s.json: actions[0].place.at: the point is [x, y]"},
        {R"({"actions":[{"place":{"tool":"HlvK","at":[0,0],"angle":1}}]})",
         "s.json: actions[0].place.angle: unknown key"},
        {R"({"actions":[{"place":{"tool":"HlvK","part":"P","at":[0,0]}}]})",
         "s.json: actions[0].place.tool: an element is placed with a tool or from a part, not both"},
        {R"({"actions":[{"place":{"part":"P","at":[0,0],"wall":"W"}}]})",
         "s.json: actions[0].place.wall: only a door or a window is placed in a wall"},
        {R"({"actions":[{"copy":{"elements":[]}}]})", "s.json: actions[0].copy.elements: names no element"},
        {R"({"actions":[{"setParameters":{"parameters":{}}}]})", "s.json: actions[0].setParameters.element: missing"},
        {R"({"actions":[{"setParameters":{"element":"M","parameters":[1]}}]})",
         "s.json: actions[0].setParameters.parameters:"},
        {R"({"actions":[{"fileDialog":"ok"}]})", "s.json: actions[0].fileDialog: a file dialog is answered with"},
        {R"({"actions":[{"fileDialog":{"filter":1}}]})", "s.json: actions[0].fileDialog.path: missing"},
        {R"({"actions":[{"fileDialog":{"path":""}}]})", "s.json: actions[0].fileDialog.path: the chosen file's path"},
        {R"({"actions":[{"fileDialog":{"path":"a","filter":0}}]})",
         "s.json: actions[0].fileDialog.filter: filters are counted from 1"},
        {R"({"actions":[{"fileDialog":{"path":"a","type":1}}]})", "s.json: actions[0].fileDialog.type: unknown key"},
        {R"({"actions":[{"toolSettings":{"type":0}}]})", "s.json: actions[0].toolSettings.type: an element type is 1"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"editDefault":{"value":"1"}}]}}]})",
         "s.json: actions[0].dialog.actions[0].editDefault.name: missing"},
        {R"({"actions":[{"dialog":{"resource":1,"actions":[{"editDefault":{"name":"a=b","value":"1"}}]}}]})",
         "s.json: actions[0].dialog.actions[0].editDefault.name: names a parameter"},
        {R"({"actions":[{"toolSettings":{"type":5,"page":1}}]})", "s.json: actions[0].toolSettings.page: unknown key"},
        {R"({"actions":["quit","save"]})", "s.json: actions[1]: comes after \"quit\""},
        {R"({"actions":[],"continueOnErrors":true})", "s.json: continueOnErrors: unknown key"},
        {R"({"actions":[],"continueOnError":1})", "s.json: continueOnError: must be true or false"},
        {R"({"actions":[],"holdTasks":"yes"})", "s.json: holdTasks: must be true or false"},
        {R"({"actions":[],"clock":"2023-02-29T00:00:00Z"})", "s.json: clock: a moment is written as"},
        {R"({"actions":[],"clock":"2024-01-01T24:00:00Z"})", "s.json: clock: a moment is written as"},
        {R"({"actions":[],"clock":"1969-12-31T23:59:59Z"})", "s.json: clock: a moment is written as"},
        {R"({"actions":[],"clock":"2024-01-01 00:00:00Z"})", "s.json: clock: a moment is written as"},
        {R"({"actions":[],"clock":"2024-01-01T00:00:00+01:00"})", "s.json: clock: a moment is written as"},
        {R"({"actions":[],"clock":1704067200})", "s.json: clock: a moment is written as"},
        {R"({"actions":{}})", "s.json: actions: must be a list"},
        {R"({"acts":[]})", "s.json: not a scenario file"},
        {"nope", "s.json: not a scenario file (line 1, column 2: syntax error"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            // Only parsing happens here, with no host and no project, so every one of these faults
            // can be found from the scenario text alone. Names that need a project are left to
            // checkScenarioNames.
            runner::parseScenario(text, "s.json");
            ADD_FAILURE() << text;
        } catch (const runner::InputError& e) {
            // The match must start at the first character, so an error reported at an outer or a
            // later place does not pass.
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
}

// The host's steps of a settings dialog's script: the message loop, the idle notice and a parameter edit.
TEST(Scenario, SettingsDialogStepsOfTheHost) {
    const runner::Scenario scenario =
        runner::parseScenario(R"({"actions":[{"dialog":{"resource":32605,"actions":["runTasks","settingsIdle",)"
                              R"({"editDefault":{"name":"gutterWidth","value":"0.2"}},"ok"]}}]})",
                              "s.json");
    ASSERT_EQ(scenario.actions.size(), 1u);
    const auto& actions = scenario.actions[0].dialog.actions;
    ASSERT_EQ(actions.size(), 4u);
    using Kind = standin::DialogAction::Kind;
    EXPECT_EQ(actions[0].kind, Kind::RunTasks);
    EXPECT_EQ(actions[1].kind, Kind::SettingsIdle);
    EXPECT_EQ(actions[2].kind, Kind::EditDefault);
    // The name and the value are joined with an equals sign into one text. That is why a name that
    // contains one is refused when parsing: "a=b" with "1" would give "a=b=1", which could be
    // split in two ways.
    EXPECT_EQ(actions[2].text, "gutterWidth=0.2");
    EXPECT_EQ(actions[3].kind, Kind::Ok);
}

TEST(ScenarioPlay, ToolSettingsOfAToolWithoutAPageFails) {
    // The host has no add-ons loaded, so no tool can have a settings page and the action must
    // fail.
    standin::Host host;
    const runner::Scenario scenario =
        runner::parseScenario(R"({"actions":[{"toolSettings":{"type":5,"variation":2}}]})", "s.json");
    ASSERT_EQ(scenario.actions.size(), 1u);
    EXPECT_EQ(scenario.actions[0].toolVariation, 2u);
    std::ostringstream out;
    runner::ScenarioPlayer player(host, out);
    EXPECT_FALSE(player.play(scenario, nullptr, nullptr));
    // The heading of the action is printed before it is tried, and the reason follows indented
    // under it. The type and the variation are shown as 5/2.
    EXPECT_EQ(out.str(),
              "> open the settings dialog of tool 5/2\n  failed: no add-on has a settings page for tool 5\n");
}

// The element and database actions played against a host holding a wall W-001, a label related to
// it (as placement relates them) and a layout L1.
TEST(ScenarioPlay, SelectSwitchAndShowElementsByName) {
    standin::Host host;
    // The elements live in one shared store and not in the host object. The test fills it here,
    // the player works on the same store, and the selection is read from it at the end.
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.idText = "W-001";
    const hostapi::Guid w = db.addElement(wall);
    // The second wall is in no relation. It passes the check of names, because it exists, and then
    // makes the last action fail while playing.
    hostapi::ElementRecord bare = wall;
    bare.idText = "W-002";
    db.addElement(bare);
    host.library().addPart(standin::StoredPart{});
    // Parts are counted from 1, so the part just added is number 1, the number the label refers to
    // below.
    host.library().part(1)->documentName = "Kestrova Keynote Label";
    hostapi::ElementRecord label;
    label.header.typeID = hostapi::elemtype::Label;
    label.label.libraryPartIndex = 1;
    hostapi::UserData data;
    const std::string xml = "<labelAttachment/>";
    data.data.assign(xml.begin(), xml.end());
    const hostapi::Guid l = db.addElement(label, {}, data);
    standin::PartParameter rows;
    rows.name = "noteCategory";
    rows.typeID = hostapi::paramtypeid::Text;
    rows.array = true;
    rows.rows = 2;
    rows.columns = 2;
    // A table is stored as one list, row after row. With two columns the first two texts are row 0
    // and the next two are row 1, which is how the expected output prints them, the empty text
    // included.
    rows.texts = {"GENERAL", "WALLS", "A", ""};
    *db.parameters(l) = {rows};
    // The label can only be reached through this relation, so the test stops here if it could not
    // be made.
    ASSERT_EQ(standin::elementRoles().relate(db, {w, l, 0}), 0);
    hostapi::DatabaseInfo sheet;
    sheet.kind = hostapi::dbkind::Layout;
    sheet.databaseGuid = {0x1A10, 1};
    standin::setFieldText(sheet.text1, "L1");
    host.model().project.views.add(sheet);

    // The actions build on each other: the second replaces the selection of the first, the third
    // switches the database, and the fourth names the floor plan itself and so does not depend on
    // that switch. The "noteKey" asked for is not a parameter of the label and prints no line.
    const runner::Scenario scenario = runner::parseScenario(
        R"({"actions":[{"select":["W-001","W-002"]},{"select":{"relatedTo":"W-001"}},
            {"current":{"kind":"layout","name":"L1"}},
            {"showElements":{"kind":"floorPlan","parameters":["noteCategory","noteKey"]}},
            {"select":{"relatedTo":"W-002"}}]})",
        "s.json");
    // The check only asks whether the named things exist. That nothing is related to W-002 shows
    // up when the action is played.
    EXPECT_NO_THROW(runner::checkScenarioNames(scenario, host.model().project));
    std::ostringstream out;
    runner::ScenarioPlayer player(host, out);
    EXPECT_FALSE(player.play(scenario, nullptr, nullptr));
    // The whole output is compared, so order and indentation count. Walls are named by their id;
    // the label has none and appears under its Guid.
    EXPECT_EQ(out.str(), "> select \"W-001\", \"W-002\"\n  selected \"W-001\"\n  selected \"W-002\"\n"
                         "> select the elements related to \"W-001\"\n  selected " +
                             hostapi::guidToText(l) +
                             "\n> make layout \"L1\" current\n> show the elements of floorPlan\n"
                             "  element \"W-001\": type 1\n  element \"W-002\": type 1\n  element " +
                             hostapi::guidToText(l) +
                             ": type 16, part \"Kestrova Keynote Label\"\n"
                             "    leader: (0, 0) (0, 0) (0, 0)\n"
                             "    noteCategory[0]: \"GENERAL\", \"WALLS\"\n    noteCategory[1]: \"A\", \"\"\n"
                             "    data: <labelAttachment/>\n"
                             "> select the elements related to \"W-002\"\n"
                             "  failed: the host relates no element to \"W-002\"\n");
    std::vector<hostapi::Neighbour> selection;
    db.getSelection(selection);
    // The one selected element is the label from the second action. The failed last action has
    // neither cleared nor changed the selection.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].guid, l);
    const standin::DatabaseRegistry& views = host.model().project.views;
    EXPECT_EQ(views.current, (standin::DatabaseRef{hostapi::dbkind::Layout, {0x1A10, 1}}));
    // Making a database current also moves the window to it; the project keeps the two as separate
    // values.
    EXPECT_EQ(views.window, views.current);
    // The first failure is one line that joins the file, the place of the action counted from 0,
    // its description and the reason.
    EXPECT_EQ(player.firstFailure(),
              "s.json: actions[4]: select the elements related to \"W-002\": the host relates no element to \"W-002\"");

    // Names the project lacks are refused before anything runs.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {R"({"actions":[{"select":["W-001","W-9"]}]})",
              "s.json: actions[0].select: no element of the project has the id \"W-9\""},
             {R"({"actions":["showModuleData",{"select":{"relatedTo":"X"}}]})",
              "s.json: actions[1].select: no element of the project has the id \"X\""},
             {R"({"actions":[{"current":{"kind":"layout","name":"L2"}}]})",
              "s.json: actions[0].current: the project has no layout \"L2\""},
             {R"({"actions":[{"showElements":{"kind":"section","name":"L1"}}]})",
              "s.json: actions[0].showElements: the project has no section \"L1\""},
             {R"({"actions":[{"select":["N1"]},{"place":{"tool":"HlvK","at":[0,0],"id":"N1"}}]})",
              "s.json: actions[0].select: no element of the project has the id \"N1\""}}) {
        try {
            // The names are checked in the order of the actions. In the last case N1 is selected
            // before the action that places it, so it is unknown at that point.
            runner::checkScenarioNames(runner::parseScenario(text, "s.json"), host.model().project);
            ADD_FAILURE() << text;
        } catch (const runner::InputError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    // An element the run places under an id may be named once placed.
    EXPECT_NO_THROW(runner::checkScenarioNames(
        runner::parseScenario(R"({"actions":[{"place":{"tool":"HlvK","at":[0,0],"id":"N1"}},{"select":["N1"]}]})",
                              "s.json"),
        host.model().project));
}

// "select" with "in" takes every element of the database, the ones placed during the run included.
TEST(ScenarioPlay, SelectEveryElementOfADatabase) {
    standin::Host host;
    standin::ElementDatabase& db = standin::elementAreas().elements;
    // L1 will hold two objects and L2 stays empty. An empty layout is a valid name, so its action
    // gets past the check and fails only when it is played.
    for (const auto& [guid, name] : {std::pair{hostapi::Guid{0x1A10, 1}, "L1"}, {hostapi::Guid{0x1A10, 2}, "L2"}}) {
        hostapi::DatabaseInfo sheet;
        sheet.kind = hostapi::dbkind::Layout;
        sheet.databaseGuid = guid;
        standin::setFieldText(sheet.text1, name);
        host.model().project.views.add(sheet);
    }
    // This wall is given no home layout. It must not appear in the selection of L1, which shows
    // that the action filters by database.
    hostapi::ElementRecord onPlan;
    onPlan.header.typeID = hostapi::elemtype::Wall;
    db.addElement(onPlan);
    hostapi::ElementRecord onLayout;
    onLayout.header.typeID = hostapi::elemtype::Object;
    onLayout.header.homeDatabase = {hostapi::dbkind::Layout, {0x1A10, 1}};
    const hostapi::Guid first = db.addElement(onLayout), second = db.addElement(onLayout);

    const runner::Scenario scenario = runner::parseScenario(
        R"({"actions":[{"select":{"in":{"kind":"layout","name":"L1"}}},
            {"select":{"in":{"kind":"layout","name":"L2"}}}]})",
        "s.json");
    EXPECT_NO_THROW(runner::checkScenarioNames(scenario, host.model().project));
    std::ostringstream out;
    runner::ScenarioPlayer player(host, out);
    EXPECT_FALSE(player.play(scenario, nullptr, nullptr));
    // The elements are printed in the order of their Guids and not in the order they were added,
    // so the two are sorted before the expected text is put together.
    const auto [low, high] = std::minmax(first, second);
    EXPECT_EQ(out.str(), "> select the elements of layout \"L1\"\n  selected " + hostapi::guidToText(low) +
                             "\n  selected " + hostapi::guidToText(high) +
                             "\n> select the elements of layout \"L2\"\n  failed: the database holds no element\n");
    std::vector<hostapi::Neighbour> selection;
    db.getSelection(selection);
    EXPECT_EQ(selection.size(), 2u) << "the failed action left the selection";
    try {
        // L3 does not exist at all. Unlike the empty L2 it is refused by the check of names,
        // before anything is played.
        runner::checkScenarioNames(
            runner::parseScenario(R"({"actions":[{"select":{"in":{"kind":"layout","name":"L3"}}}]})", "s.json"),
            host.model().project);
        ADD_FAILURE() << "L3 was taken";
    } catch (const runner::InputError& e) {
        EXPECT_EQ(std::string(e.what()), "s.json: actions[0].select: the project has no layout \"L3\"");
    }
}

// "select" by a parameter's first value takes the elements of the view that have it; "snapshotView" draws
// the view into the snapshot folder.
TEST(ScenarioPlay, SelectByParameterAndSnapshotAView) {
    standin::Host host;
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::DatabaseInfo sheet;
    sheet.kind = hostapi::dbkind::Worksheet;
    sheet.databaseGuid = {0x3025, 1};
    // A worksheet carries its name in the second text of the record, while the layouts of the
    // tests above carry theirs in the first. A view is looked up by the name it shows.
    standin::setFieldText(sheet.text2, "Door Schedule");
    host.model().project.views.add(sheet);
    std::vector<hostapi::Guid> objects;
    // D03 is added first, so the wanted D01 is objects[1] and cannot be found by simply taking the
    // first element.
    for (const char* id : {"D03", "D01"}) {
        hostapi::ElementRecord object;
        object.header.typeID = hostapi::elemtype::Object;
        object.header.homeDatabase = {hostapi::dbkind::Worksheet, {0x3025, 1}};
        // The position uses the number of objects so far, 0 and then 1, which puts them at 0 and
        // 3. They are 2 wide and so do not overlap in the drawing.
        object.object.position = {double(objects.size()) * 3, 0};
        object.object.a = 2;
        object.object.b = 1;
        objects.push_back(db.addElement(object));
        standin::PartParameter ids;
        ids.name = "kestTBIDs";
        ids.typeID = hostapi::paramtypeid::Text;
        ids.array = true;
        ids.rows = 2;
        // D02 stands in the second row of both objects. The action that looks for it must fail,
        // because only the first value counts.
        ids.texts = {id, "D02"};
        *db.parameters(objects.back()) = {ids};
    }
    const std::string folder = ::testing::TempDir() + "runner-snapshots";
    std::filesystem::create_directories(folder);
    // Two of the four actions fail. Going on after an error lets all four be tried in one run, so
    // the picture is drawn and both reasons are printed.
    const runner::Scenario scenario = runner::parseScenario(
        R"({"continueOnError":true,"actions":[{"select":{"view":"Door Schedule","parameter":"kestTBIDs","value":"D01"}},
            {"snapshotView":{"view":"Door Schedule","file":"door-schedule.png","width":200}},
            {"select":{"view":"Door Schedule","parameter":"kestTBIDs","value":"D02"}},
            {"snapshotView":{"view":"Window Schedule","file":"w.png"}}]})",
        "s.json");
    // The last action names a view that the project lacks, and the check still lets it pass. A
    // missing view is reported when the snapshot is played.
    EXPECT_NO_THROW(runner::checkScenarioNames(scenario, host.model().project));
    std::ostringstream out;
    runner::ScenarioPlayer player(host, out);
    player.setSnapshotFolder(folder);
    player.play(scenario, nullptr, nullptr);
    std::vector<hostapi::Neighbour> selection;
    db.getSelection(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].guid, objects[1]);
    // The width is the one asked for. The expected text stops after it and leaves the height open,
    // since that follows from what is drawn.
    EXPECT_NE(out.str().find("> snapshot the view \"Door Schedule\" into \"door-schedule.png\"\n"
                             "  wrote \"door-schedule.png\" (200 x "),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("  failed: no element of \"Door Schedule\" has \"D02\" first in \"kestTBIDs\""),
              std::string::npos);
    EXPECT_NE(out.str().find("  failed: the project has no view \"Window Schedule\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/door-schedule.png"));
}

// Tool defaults go into the project's one table and come back as they were.
TEST(ProjectFile, ToolDefaultsRoundTripAndBadOnesAreRefused) {
    standin::Model model;
    // The first default leaves out its variation, which then counts as 0. The second gives four
    // characters, which are stored as one number, a byte for each: C, A, B, T become 0x43414254.
    runner::projectFromJson(projectText("", R"(,"toolDefaults":[{"type":16,"layer":3,"label":{"libraryPart":2},
        "parameters":[{"name":"noteKey","type":"text","rows":[["1.2"]]}],
        "userData":{"flags":12,"base64":"PGE+"}},{"type":1,"variation":"CABT","layer":4}])"),
                            "p.json", model);
    ASSERT_EQ(model.project.toolDefaults.size(), 2u);
    // A default is found by its type and variation together, so one type can have several.
    const standin::ToolDefault& label = model.project.toolDefaults.at({hostapi::elemtype::Label, 0});
    EXPECT_EQ(label.record.header.typeID, hostapi::elemtype::Label);
    EXPECT_EQ(label.record.header.layer, 3);
    EXPECT_EQ(label.record.label.libraryPartIndex, 2);
    ASSERT_EQ(label.parameters.size(), 1u);
    EXPECT_EQ(label.parameters[0].texts, std::vector<std::string>{"1.2"});
    ASSERT_TRUE(label.userData);
    EXPECT_EQ(label.userData->flags, 12u);
    EXPECT_EQ(std::string(label.userData->data.begin(), label.userData->data.end()), "<a>");
    EXPECT_EQ(model.project.toolDefaults.at({1, 0x43414254}).record.header.layer, 4);
    standin::Model back;
    runner::projectFromJson(runner::projectToJson(model), "mem", back);
    // Only the two written texts are compared here; the values were checked one by one after the
    // first reading.
    EXPECT_EQ(runner::projectToJson(back), runner::projectToJson(model));

    // In the first case the two entries look different but have the same key, because a variation
    // that is not given is 0. In the second the type is a wall, and a wall's record has no label
    // values.
    for (const auto& [rest, expected] : std::vector<std::pair<std::string, std::string>>{
             {R"(,"toolDefaults":[{"type":16},{"type":16,"variation":0}])",
              "p.json: toolDefaults[1]: a second default of the same type and variation"},
             {R"(,"toolDefaults":[{"type":1,"label":{}}])",
              "p.json: toolDefaults[0].label: is not the record of an element of type 1"},
             {R"(,"toolDefaults":[{"layer":1}])", "p.json: toolDefaults[0].type: missing"}}) {
        try {
            standin::Model refused;
            runner::projectFromJson(projectText("", rest), "p.json", refused);
            ADD_FAILURE() << rest;
        } catch (const runner::InputError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
}

// The runner as a person uses it, with the add-ons of the build (Vurovuza and Ruzevuv).
class RunnerRun : public ::testing::Test {
protected:
    // The inputs are written anew for each test, into its own folder. The file to save to exists
    // beforehand, with known text and a mode of its own, so a test can tell a replaced file from
    // one left alone and check that the mode was kept.
    void SetUp() override {
        project = dir.write("project.json", projectText(R"("userId":3)", R"(,"language":"GER")"));
        saved = dir.write("saved.json", "the file from before the run\n", 0640);
        // Renaming a new file over this one would succeed in a folder that can be written to,
        // whatever the file's own mode. The runner therefore has to look at the mode itself to
        // refuse it.
        readOnly = dir.write("read-only.json", "kept\n", 0444);
        good = dir.write("good.json", R"({"actions":[{"projectEvent":524288},"save","quit"]})");
        // The first action saves and the second fails, which shows what becomes of a save that
        // came before the failure.
        failing = dir.write("failing.json", R"({"actions":["save",{"menu":{"id":12345,"item":1}},"quit"]})");
    }
    // The extra arguments go to the end, so an option without its value stays the last one on the
    // line, as one of the refused runs needs.
    std::vector<std::string> with(std::vector<std::string> more) const {
        std::vector<std::string> a{"--addons", KESTROVA_ADDON_DIR};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // It is made together with the fixture, while the test is already running, and removed with
    // it, so the files of a failed test do not reach the next one.
    TempDir dir;
    std::string project, saved, readOnly, good, failing;
};

TEST_F(RunnerRun, RefusedRunsChangeNoFile) {
    const std::string missingFolder = dir.file("no-such-folder/out.json");
    const std::string s = dir.file("s.json");
    // Code 2 stands for input or arguments refused before the run, code 1 for a run in which an
    // action failed. In both the files must stay as they were. A case writes its own scenario or
    // project only when it needs one; the others use the files from SetUp.
    const struct {
        std::string scenario; // written to s.json when not empty
        std::string project;  // written to p.json when not empty
        std::vector<std::string> arguments;
        int code;
        std::string message;
    } cases[] = {
        {"",
         projectText(R"("userId":99999)"),
         {"--project", dir.file("p.json"), "--save", saved},
         2,
         dir.file("p.json") + ": project.userId: 99999 is out of range (-32768 to 32767)"},
        {"",
         projectText(R"("teamWork":true)"),
         {"--project", dir.file("p.json"), "--save", saved},
         2,
         dir.file("p.json") + ": project.teamWork: unknown key"},
        {R"({"actions":["save"],"continueOnErorr":true})",
         "",
         {"--scenario", s, "--save", saved},
         2,
         s + ": continueOnErorr: unknown key"},
        {R"({"actions":["save"]})", "", {"--scenario", s}, 2, s + ": the scenario saves the project: give --save FILE"},
        {"",
         "",
         {"--project", project, "--save", readOnly},
         2,
         readOnly + ": cannot replace the file: it is read-only (mode 0444)"},
        {"",
         "",
         {"--project", project, "--save", missingFolder},
         2,
         missingFolder + ": cannot save into the folder " + dir.file("no-such-folder") + ": No such file or directory"},
        {"",
         "",
         {"--project", project, "--save", project + "/x.json"},
         2,
         project + "/x.json: cannot save into " + project + ": Not a directory"},
        {"",
         "",
         {"--project", project, "--save", dir.path.string()},
         2,
         dir.path.string() + ": cannot save: Is a directory"},
        {"",
         "",
         {"--project", dir.file("none.json"), "--save", saved},
         2,
         dir.file("none.json") + ": cannot open the project file: No such file or directory"},
        {"",
         "",
         {"--scenario", failing, "--project", project, "--save", saved},
         1,
         failing + ": actions[1]: menu 12345 item 1: no such menu (General 0x81060001)"},
        {R"({"actions":[{"menu":{"text":"No Such Item"}}]})",
         "",
         {"--scenario", s, "--save", saved},
         1,
         s + ": actions[0]: menu item \"No Such Item\": no such item (General 0x81060001)"},
        {"", "", {"--project", project, "--sav", saved}, 2, "unknown argument \"--sav\""},
        {"", "", {"--project", project, "--save"}, 2, "--save needs a value"},
    };
    for (const auto& c : cases) {
        if (!c.scenario.empty())
            dir.write("s.json", c.scenario);
        if (!c.project.empty())
            dir.write("p.json", c.project);
        // Taken after the files of the case are written, so only what the run itself does can make
        // a difference.
        const auto before = dir.snapshot();
        const RunResult r = runHost(with(c.arguments));
        EXPECT_EQ(r.code, c.code) << c.message << "\n" << r.err;
        // One line naming the file and the place; a usage line follows only for bad arguments.
        const std::string first = r.err.substr(0, r.err.find('\n') + 1);
        // If the errors held no line break at all, the text taken out would be empty, so this also
        // proves that the line is ended.
        EXPECT_EQ(first, "kestrova-host: " + c.message + "\n");
        // Errors about the arguments may be followed by a usage line. For every other case the
        // single line must be all there is.
        if (c.arguments.back() != "--save" && c.message.rfind("unknown argument", 0) != 0) {
            EXPECT_EQ(r.err, first);
        }
        // The comparison covers names, bytes and modes, so a temporary file left behind or a
        // changed mode would fail as well.
        EXPECT_EQ(dir.snapshot(), before) << c.message;
        // The files of a case must not be there for the next one. Removing one that was never
        // written does nothing.
        fs::remove(s);
        fs::remove(dir.file("p.json"));
    }
}

TEST_F(RunnerRun, ShowsTheModuleDataAndWhatTheAddonsDid) {
    // With the tasks held, the first action sees the project as it was opened. Otherwise the
    // migrations would run right after opening, and the output could not begin with "no module
    // data".
    const std::string s =
        dir.write("show.json", R"({"holdTasks":true,"actions":["showModuleData",{"runTasks":-1},"save","showModuleData",
                        {"menu":{"text":"Vurovuza Help"}},"quit"]})");
    const RunResult r = runHost(with({"--scenario", s, "--project", project, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.err;
    // The project had no data: Ruzevuv's and Vurovuza's migrations run as the pending tasks, each with its
    // undo step.
    EXPECT_NE(r.out.find("> show module data\n  no module data\n> run pending tasks\n  ran 2 task(s)\n"
                         "  undo step [joinery] Migrate Schedules\n  undo step [keynotes] Migrate Vurovuza Database\n"),
              std::string::npos)
        << r.out;
    // After the tasks have run, the second look finds the data they made, although the project
    // file had none.
    EXPECT_NE(r.out.find("  module data of keynotes: <addonPrefs><version>6.06</version>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  opened https://www.kestrovagroup.example/support/knowledgebase/vurovuza/overview\n"),
              std::string::npos)
        << r.out;
}

TEST_F(RunnerRun, ShowPartPrintsAPartsParametersAndMarkedBlocks) {
    // Only two of the part's parameters are asked for. The second action names a part that does
    // not exist, so the run ends there with code 1.
    const std::string s = dir.write("part.json", R"({"actions":[
        {"showPart": {"name": "Extrusion Template", "parameters": ["ID", "profWide"]}},
        {"showPart": {"name": "No Such Part"}}, "quit"]})");
    const RunResult r = runHost(with({"--scenario", s}));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("> show the part \"Extrusion Template\"\n  part \"Extrusion Template\" in \"vazideviz\"\n"
                         "    family: {6A1E3C50-2D4B-4F18-9E07-5B3C1D135135}-{2F8D6E41-7C0A-4B92-8D15-3E6A4F135135}\n"
                         "    ID[0]: \"EXTR-001\"\n    profWide[0]: 0.1\n    1DSC MORVIA_PROFILE:\n"
                         "      nHoles = 0\n      profWideOrig = 0.1\n"),
              std::string::npos)
        << r.out;
    // The heading of the second action follows directly on the last line of the first part's
    // block, so nothing may be printed in between.
    EXPECT_NE(r.out.find("      !End of polygon\n> show the part \"No Such Part\"\n"
                         "  failed: the library has no part named \"No Such Part\"\n"),
              std::string::npos)
        << r.out;
}

TEST_F(RunnerRun, AnUnreadableSettingsFileIsShownWithTheAddonThatKeptIt) {
    // The run's per-user and common folders lie in the test's folder.
    struct Variable {
        // Sets a variable for as long as the object lives. The earlier value is optional, because
        // a variable that was not set has to be removed again and not left as an empty text.
        const char* name;
        std::optional<std::string> before;
        explicit Variable(const char* n, const std::string& value) : name(n) {
            if (const char* v = std::getenv(n))
                before = v;
            ::setenv(n, value.c_str(), 1);
        }
        // Done in the destructor, so the environment is put back even when a failed assertion
        // leaves the test early, and later tests in the same process find their own folders.
        ~Variable() { before ? (void)::setenv(name, before->c_str(), 1) : (void)::unsetenv(name); }
    } user("XDG_DATA_HOME", dir.file("data")), common("XDG_DATA_DIRS", dir.file("common"));
    // The folder has to exist first, as write() creates files only.
    fs::create_directories(dir.path / "data/Kestrova");
    const std::string settings = dir.file("data/Kestrova/com.kestrovagroup.kestrovavurovuza.xml");
    // The elements are never closed, so no XML reader can take the file as a whole.
    const std::string broken = "<frameworkPreferenceStore><palettePrefs>";
    dir.write("data/Kestrova/com.kestrovagroup.kestrovavurovuza.xml", broken);

    const RunResult r = runHost(with({"--project", project}));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::size_t alert = r.out.find(
        "  alert [keynotes] Error: The Kestrova Vurovuza settings file \"" + settings +
        "\" could not be read, so the default settings are used. The file was kept as \"" + settings + ".bad\".");
    EXPECT_NE(alert, std::string::npos) << r.out;
    EXPECT_LT(alert, r.out.find("opened " + project)) << r.out; // shown where the add-on started
    // The unreadable file is kept under a second name with every byte, so the user's settings can
    // still be recovered by hand.
    EXPECT_EQ(TempDir::read(settings + ".bad"), broken);
}

// Besides the values, the description of each action is checked, as it is what the run prints as
// the action's heading.
TEST(Scenario, ElementActionsTakeTheirElementsAndGeometry) {
    const auto s = runner::parseScenario(R"({"actions":[{"drag":{"elements":["W-1","S-1"],"dx":1.5}},
        {"rotate":{"elements":["S-1"],"centre":[2,-1],"angle":1.5}}, {"delete":{"elements":["W-1"]}}]})",
                                         "s");
    ASSERT_EQ(s.actions.size(), 3u);
    EXPECT_EQ(s.actions[0].kind, runner::Action::Kind::Drag);
    EXPECT_EQ(s.actions[0].elements, (std::vector<std::string>{"W-1", "S-1"}));
    EXPECT_EQ(s.actions[0].x, 1.5);
    // An offset that is not given is 0, so a drag may name only one direction.
    EXPECT_EQ(s.actions[0].y, 0);
    EXPECT_EQ(s.actions[1].kind, runner::Action::Kind::Rotate);
    EXPECT_EQ(s.actions[1].describe(), "rotate \"S-1\" about (2, -1) by 1.5");
    EXPECT_EQ(s.actions[2].describe(), "delete \"W-1\"");
}

// The kind of a drag decides which values belong to it: an elevation takes "dz", a mirror takes an
// "axis". The refused scenarios above hold the opposite combinations.
TEST(Scenario, ElevationsMirrorsReshapesAndHeldKeysTakeTheirValues) {
    const auto s = runner::parseScenario(R"({"actions":[{"drag":{"elements":["S-1"],"kind":"ELEV","dz":1.5}},
        {"drag":{"elements":["S-1"],"kind":"MIRR","axis":[[0,1],[2,1]],"keys":["alt"]}},
        {"reshape":{"element":"S-1","polygon":[[0,0],[4,0],[0,4]]}},
        {"place":{"tool":"POLE","at":[2,0],"keys":["space","backspace"]}}]})",
                                         "s");
    ASSERT_EQ(s.actions.size(), 4u);
    EXPECT_EQ(s.actions[0].editKind, hostapi::fourCC("ELEV"));
    EXPECT_EQ(s.actions[0].describe(), "elevate \"S-1\" by 1.5");
    EXPECT_EQ(s.actions[1].describe(), "mirror \"S-1\" about (0, 1)-(2, 1)");
    // A key named in the file is stored as its number: alt as 18, space as 32 and backspace as 8.
    // The last action shows that the order given is kept.
    EXPECT_EQ(s.actions[1].keys, std::vector<int>{18});
    EXPECT_EQ(s.actions[2].kind, runner::Action::Kind::Reshape);
    // Three points are the fewest an outline may have.
    EXPECT_EQ(s.actions[2].polygon.size(), 3u);
    EXPECT_EQ(s.actions[2].describe(), "reshape \"S-1\" to 3 points");
    EXPECT_EQ(s.actions[3].keys, (std::vector<int>{32, 8}));
}

TEST(Scenario, PlacingCopyingStretchingAndSettingParametersTakeTheirValues) {
    const auto s = runner::parseScenario(
        R"({"actions":[{"place":{"tool":"HlvK","at":[1,2],"parameters":{"profWide":0.5},"id":"M1"}},
        {"place":{"tool":5,"type":7,"at":[0,-1]}}, {"copy":{"elements":["M1"],"dx":2}},
        {"drag":{"elements":["M1"],"kind":"STRE","parameters":{"length":2.5,"A":2.5}}},
        {"setParameters":{"element":"M1","parameters":{"profDeep":0.2}}}]})",
        "s");
    ASSERT_EQ(s.actions.size(), 5u);
    const runner::Action& place = s.actions[0];
    EXPECT_EQ(place.kind, runner::Action::Kind::Place);
    // A tool given by four characters alone leaves the element type at 6. The second action gives
    // both, and there the number 5 is the variation while "type" sets the element type to 7.
    EXPECT_EQ(place.toolType, 6);
    EXPECT_EQ(place.toolVariation, hostapi::fourCC("HlvK"));
    EXPECT_EQ(place.text, "M1");
    EXPECT_EQ(place.values, (std::vector<std::pair<std::string, double>>{{"profWide", 0.5}}));
    EXPECT_EQ(place.describe(), "place with tool 6/'HlvK' at (1, 2)");
    EXPECT_EQ(s.actions[1].toolType, 7);
    EXPECT_EQ(s.actions[1].toolVariation, 5u);
    EXPECT_EQ(s.actions[2].describe(), "copy \"M1\" by (2, 0)");
    EXPECT_EQ(s.actions[3].editKind, hostapi::fourCC("STRE"));
    // The values come back sorted by name, although the file gives "length" before "A". Code that
    // uses them cannot rely on the order in the file.
    EXPECT_EQ(s.actions[3].values, (std::vector<std::pair<std::string, double>>{{"A", 2.5}, {"length", 2.5}}));
    // A stretch may change parameters alone; with no offset given it is described as one by (0,
    // 0).
    EXPECT_EQ(s.actions[3].describe(), "stretch ('STRE') \"M1\" by (0, 0)");
    EXPECT_EQ(s.actions[4].kind, runner::Action::Kind::SetParameters);
    // An action on a single element still keeps it in the list of elements, so both kinds can be
    // handled in the same way.
    EXPECT_EQ(s.actions[4].elements, std::vector<std::string>{"M1"});
}

TEST_F(RunnerRun, TheUserDragsRotatesAndDeletesElementsByTheirIds) {
    // Two elements are edited and a third is there only to be deleted. The wall also carries the
    // "observed" mark, to show that editing and saving keep it.
    const std::string elements = R"(,"elements":[
        {"guid":"454C454D-0000-0000-0000-000000000001","type":1,"id":"W-1","observed":true,
         "wall":{"begin":[0,0],"end":[4,0]}},
        {"guid":"454C454D-0000-0000-0000-000000000002","type":6,"id":"O-1","object":{"position":[1,0]}},
        {"guid":"454C454D-0000-0000-0000-000000000003","type":6,"id":"O-2","object":{"position":[5,5]}}])";
    const std::string p = dir.write("elements.json", projectText("", elements));
    const std::string s = dir.write("edit.json", R"({"actions":[{"drag":{"elements":["W-1","O-1"],"dx":1,"dy":2}},
        {"rotate":{"elements":["O-1"],"centre":[0,0],"angle":3.141592653589793}}, {"delete":{"elements":["O-2"]}},
        "save","quit"]})");
    const RunResult r = runHost(with({"--scenario", s, "--project", p, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("> drag \"W-1\", \"O-1\" by (1, 2)\n"), std::string::npos) << r.out;
    standin::Model back;
    runner::readProjectFile(saved, back);
    const auto& stored = back.project.elements.elements;
    // O-2 is gone, the wall and O-1 remain.
    ASSERT_EQ(stored.size(), 2u);
    const standin::StoredElement& wall = stored.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000001"));
    // The wall's end moves from (4, 0) by (1, 2) to (5, 2).
    EXPECT_EQ(wall.record.wall.end.x, 5);
    EXPECT_EQ(wall.record.wall.end.y, 2);
    // The observation is the element's: saved with it.
    EXPECT_TRUE(wall.observed);
    const standin::StoredElement& object = stored.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000002"));
    EXPECT_FALSE(object.observed);
    // The drag takes O-1 from (1, 0) to (2, 2), and half a turn about the origin then takes it to
    // (-2, -2). The order matters: turned first, it would end at (0, 2). The comparison allows for
    // rounding, as half a turn is not exact in floating point.
    EXPECT_NEAR(object.record.object.position.x, -2, 1e-9);
    EXPECT_NEAR(object.record.object.position.y, -2, 1e-9);

    // Whether the element exists is found out while the action is played, so the run ends with
    // code 1 and not with the 2 of a refused file.
    const std::string unknown = dir.write("unknown.json", R"({"actions":[{"delete":{"elements":["W-9"]}},"quit"]})");
    const RunResult u = runHost(with({"--scenario", unknown, "--project", p}));
    EXPECT_EQ(u.code, 1);
    EXPECT_NE(u.out.find("  failed: no element has the ID \"W-9\"\n"), std::string::npos) << u.out;
}

// A door placed from its part in a wall: owned by the wall, centred where the click falls on its
// reference line, with the part's sizes and parameters; an unknown part or wall fails the action.
TEST_F(RunnerRun, ADoorIsPlacedFromItsPartInTheNamedWall) {
    // The wall runs straight up from (1, 1) to (1, 5). The object O-1 is there so that a later
    // case can name an element that exists but is no wall.
    const std::string rest = R"(,"elements":[
        {"guid":"454C454D-0000-0000-0000-000000000001","type":1,"id":"W-1","wall":{"begin":[1,1],"end":[1,5]}},
        {"guid":"454C454D-0000-0000-0000-000000000002","type":6,"id":"O-1","object":{"position":[0,0]}}],
        "library":[{"name":"Panel Door","family":"{5A000000-0000-4000-8000-4A4F494E0001}-{5A000000-0000-4000-8000-000000000001}","parameters":[{"name":"A","type":"length","value":0.9},
        {"name":"B","type":"length","value":2.1},{"name":"sill","type":"length","value":0}]}])";
    const std::string p = dir.write("door.json", projectText("", rest));
    const std::string s = dir.write("place.json", R"({"actions":[
        {"place":{"type":5,"part":"Panel Door","at":[1.2,3.5],"wall":"W-1","id":"D-1","parameters":{"sill":0.1}}},
        "save","quit"]})");
    const RunResult r = runHost(with({"--scenario", s, "--project", p, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    standin::Model back;
    runner::readProjectFile(saved, back);
    const standin::StoredElement* door = nullptr;
    // The run gives the door a Guid of its own, which the test cannot know, so the door is found
    // by the id from the scenario.
    for (const auto& [guid, stored] : back.project.elements.elements)
        if (stored.record.idText == "D-1")
            door = &stored;
    ASSERT_NE(door, nullptr) << r.out;
    EXPECT_EQ(door->record.header.typeID, hostapi::elemtype::Door);
    EXPECT_EQ(door->record.opening.owner, hostapi::guidFromText("454C454D-0000-0000-0000-000000000001"));
    // The click at (1.2, 3.5) falls on the reference line at (1, 3.5), and that is 2.5 from the
    // wall's start at (1, 1). The 0.2 to the side does not count.
    EXPECT_NEAR(door->record.opening.objLoc, 2.5, 1e-9);
    // The width and height are the part's parameters A and B.
    EXPECT_EQ(door->record.opening.width, 0.9);
    EXPECT_EQ(door->record.opening.height, 2.1);
    const auto sill = std::find_if(door->parameters.begin(), door->parameters.end(),
                                   [](const standin::PartParameter& q) { return q.name == "sill"; });
    ASSERT_NE(sill, door->parameters.end());
    // The scenario's value of 0.1 replaces the part's own 0, while the parameters it does not name
    // keep the part's values.
    EXPECT_EQ(sill->value(), 0.1);

    // In each case just one name is wrong, the part or the wall. An element that exists but is not
    // a wall gets the same message as one that does not exist.
    const struct {
        const char* place;
        const char* failure;
    } refused[] = {{R"({"type":5,"part":"Oak Door","at":[1,2],"wall":"W-1"})", "no library part is named \"Oak Door\""},
                   {R"({"type":5,"part":"Panel Door","at":[1,2],"wall":"O-1"})", "no wall has the ID \"O-1\""},
                   {R"({"type":5,"part":"Panel Door","at":[1,2],"wall":"W-9"})", "no wall has the ID \"W-9\""}};
    for (const auto& c : refused) {
        const std::string bad =
            dir.write("bad.json", std::string(R"({"actions":[{"place":)") + c.place + "},\"quit\"]}");
        // Nothing is saved and the project file is only read, so every case starts from the same
        // project.
        const RunResult u = runHost(with({"--scenario", bad, "--project", p}));
        EXPECT_EQ(u.code, 1) << c.place;
        EXPECT_NE(u.out.find(std::string("  failed: ") + c.failure + "\n"), std::string::npos) << u.out;
    }
}

// While groups are active the user who drags or turns one element of a group moves the whole group, and
// no element outside it.
TEST_F(RunnerRun, ADraggedOrTurnedElementTakesItsGroupAlong) {
    // O-1 and O-2 share a group and O-3 has none. Only one element of the group is named in each
    // action, a different one each time.
    const std::string elements = R"(,"elements":[
        {"guid":"454C454D-0000-0000-0000-000000000001","type":6,"id":"O-1","object":{"position":[1,0]},
         "group":"6A000000-0000-0000-0000-000000000001"},
        {"guid":"454C454D-0000-0000-0000-000000000002","type":6,"id":"O-2","object":{"position":[2,0]},
         "group":"6A000000-0000-0000-0000-000000000001"},
        {"guid":"454C454D-0000-0000-0000-000000000003","type":6,"id":"O-3","object":{"position":[3,0]}}])";
    const std::string p = dir.write("grouped.json", projectText("", elements));
    const std::string s = dir.write("turn.json", R"({"actions":[
        {"rotate":{"elements":["O-1"],"centre":[0,0],"angle":1.5707963267948966}},
        {"drag":{"elements":["O-2"],"dx":1,"dy":0}},"save","quit"]})");
    const RunResult r = runHost(with({"--scenario", s, "--project", p, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    standin::Model back;
    runner::readProjectFile(saved, back);
    const auto at = [&](const char* guid) {
        return back.project.elements.elements.at(hostapi::guidFromText(guid)).record.object.position;
    };
    // A quarter turn about the origin takes O-1 from (1, 0) to (0, 1) and O-2 from (2, 0) to (0,
    // 2). The drag by (1, 0) then gives (1, 1) and (1, 2). Had only the named elements moved, O-1
    // would be at (0, 1) and O-2 at (3, 0).
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000001").x, 1, 1e-9);
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000001").y, 1, 1e-9);
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000002").x, 1, 1e-9);
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000002").y, 2, 1e-9);
    // O-3 lies on the same line as the others but outside the group, and stays where it was.
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000003").x, 3, 1e-9);
    EXPECT_NEAR(at("454C454D-0000-0000-0000-000000000003").y, 0, 1e-9);
}

// The relations the add-ons make are the project's: a keynote label placed in one run follows its wall
// when a later run of the saved project drags the wall.
TEST_F(RunnerRun, ALabelFollowsItsElementInALaterRunOfTheSavedProject) {
    // The label is made through the add-on's menu item with the wall selected, as a user would do
    // it, and so is the relation that the second run depends on.
    const std::string place = dir.write("place.json", R"({"clock":"2024-01-01T00:00:00Z","actions":[
        {"select":["W-001"]},{"menu":{"text":"Label Attributes"}},"save","quit"]})");
    const std::string drag =
        dir.write("drag.json", R"({"actions":[{"drag":{"elements":["W-001"],"dx":2,"dy":1}},"save","quit"]})");
    const std::string first = dir.file("first.json"), second = dir.file("second.json");
    const RunResult r = runHost(with({"--project", KESTROVA_SOURCE_DIR "/examples/keynote-labels/project.json",
                                      "--scenario", place, "--save", first}));
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // The second run starts from the saved file alone. It has the relation only if the first run
    // wrote it.
    const RunResult d = runHost(with({"--project", first, "--scenario", drag, "--save", second}));
    ASSERT_EQ(d.code, 0) << d.out << d.err;

    const auto label = [](const std::string& file) {
        standin::Model model;
        runner::readProjectFile(file, model);
        for (const auto& [guid, stored] : model.project.elements.elements)
            if (stored.record.header.typeID == hostapi::elemtype::Label)
                return stored.record.label.begin;
        // The failure is recorded by hand because an ASSERT cannot be used in a function that
        // returns a value.
        ADD_FAILURE() << file << " holds no label";
        return hostapi::Coord{};
    };
    const hostapi::Coord before = label(first), after = label(second);
    // Only the difference is checked, which is the drag itself, so the test does not depend on
    // where the add-on first puts the label.
    EXPECT_NEAR(after.x - before.x, 2, 1e-9);
    EXPECT_NEAR(after.y - before.y, 1, 1e-9);
}

TEST_F(RunnerRun, AFailedActionStopsTheRunAndSavesNothing) {
    const RunResult r = runHost(with({"--scenario", failing, "--project", project, "--save", saved}));
    EXPECT_EQ(r.code, 1);
    // The "save" action reports success, yet the file is written only when the run has ended well.
    // The failure that follows therefore leaves the earlier content in place.
    EXPECT_NE(r.out.find("> save\n  saved\n> menu 12345 item 1\n  failed: no such menu (General 0x81060001)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("> quit"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not saved: " + saved + " is left as it was"), std::string::npos) << r.out;
    EXPECT_EQ(TempDir::read(saved), "the file from before the run\n");

    // With continueOnError the run goes on, saves, and still reports the failure.
    const std::string going =
        dir.write("going.json", R"({"continueOnError":true,"actions":[{"menu":{"id":12345,"item":1}},"save","quit"]})");
    const RunResult c = runHost(with({"--scenario", going, "--project", project, "--save", saved}));
    // Going on does not hide the failure: the file is saved and the code is still 1, so a calling
    // script learns of it.
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err,
              "kestrova-host: " + going + ": actions[0]: menu 12345 item 1: no such menu (General 0x81060001)\n");
    EXPECT_NE(c.out.find("> save\n  saved\n> quit\n"), std::string::npos) << c.out;
    // Reading the file as a project proves that it was replaced, as its earlier text was no
    // project.
    standin::Model back;
    runner::readProjectFile(saved, back);
    EXPECT_EQ(back.language, "GER");
    EXPECT_EQ(modeOf(saved), 0640u);
}

TEST_F(RunnerRun, SavesWithTheFileModeAndIndentsEverySavedLine) {
    // The scenario sends one event, saves and quits, so its output shows what a plain run prints
    // around each action.
    const RunResult r = runHost(with({"--scenario", good, "--project", project, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The text runs without a gap from the opening to "quit". The tasks are run once, after
    // opening, and no further idle line may follow the event or the save.
    EXPECT_NE(r.out.find("opened " + project +
                         "\n  idle: ran 2 task(s)\n  undo step [joinery] Migrate Schedules\n"
                         "  undo step [keynotes] Migrate Vurovuza Database\n> project event 524288\n  delivered to 8 "
                         "add-on(s)\n> save\n  saved\n"
                         "> quit\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("wrote " + saved + "\n"), std::string::npos);
    // The file existed with mode 0640, and replacing it must not fall back to the mode of a new
    // file.
    EXPECT_EQ(modeOf(saved), 0640u);
    standin::Model back;
    runner::readProjectFile(saved, back);
    EXPECT_EQ(back.project.userId, 3);
    EXPECT_EQ(back.language, "GER");

    // Without a "save" of its own the run saves at the end, after "quit" too, with the same lines.
    const std::string quitting = dir.write("quit.json", R"({"actions":["quit"]})");
    const std::string fresh = dir.file("fresh.json");
    const RunResult q = runHost(with({"--scenario", quitting, "--project", project, "--save", fresh}));
    ASSERT_EQ(q.code, 0) << q.err;
    // Here the save comes at the end of the run and has no heading of its own, as it follows
    // directly on "quit". Without a scenario, as in the next run, it is printed under "> save".
    EXPECT_NE(q.out.find("> quit\n  saved\nwrote " + fresh + "\n"), std::string::npos) << q.out;
    const RunResult e = runHost(with({"--project", project, "--save", fresh}));
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.out.find("> save\n  saved\nwrote " + fresh + "\n"), std::string::npos) << e.out;
    runner::readProjectFile(fresh, back);
    EXPECT_EQ(back.project.userId, 3);
}

// The unnamed namespace keeps this constant apart from one of the same name in another test file.
const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";

// The pending tasks run as a host's idle loop runs them: after opening and after each action, so that a
// save first still finds the example's old keynotes migrated.
TEST_F(RunnerRun, PendingTasksRunAfterOpeningAndAfterEachAction) {
    // Saving is the very first action, so whatever the tasks changed must have happened between
    // opening and that action.
    const std::string early = dir.write("early.json", R"({"actions":["save","quit"]})");
    const RunResult r = runHost(with({"--scenario", early, "--project", examplePath, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("opened " + examplePath +
                         "\n  idle: ran 2 task(s)\n  undo step [joinery] Migrate Schedules\n"
                         "  undo step [keynotes] Migrate Vurovuza Database\n"),
              std::string::npos)
        << r.out;
    // Looks for migrated data in the file itself, as the printed lines only show that the tasks
    // ran.
    EXPECT_NE(TempDir::read(saved).find("<name>2.1</name><parent>"), std::string::npos);

    // A task an action queues runs before the next action.
    const std::string again = dir.write("again.json", R"({"actions":[{"projectEvent":4},"quit"]})");
    // The event makes the add-ons queue their migrations again, and both run before "quit" is
    // printed.
    const RunResult a = runHost(with({"--scenario", again, "--project", project}));
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("> project event 4\n  delivered to 8 add-on(s)\n  idle: ran 2 task(s)\n"
                         "  undo step [joinery] Migrate Schedules\n  undo step [keynotes] Migrate Vurovuza Database\n"
                         "> quit\n"),
              std::string::npos)
        << a.out;

    // Held, they wait for "runTasks".
    const std::string held = dir.write("held.json", R"({"holdTasks":true,"actions":["quit"]})");
    const RunResult h = runHost(with({"--scenario", held, "--project", project}));
    ASSERT_EQ(h.code, 0) << h.err;
    // Neither the idle line nor any migration may appear. The scenario never asks for the tasks,
    // so they are still waiting when the run ends.
    EXPECT_EQ(h.out.find("idle:"), std::string::npos) << h.out;
    EXPECT_EQ(h.out.find("Migrate"), std::string::npos) << h.out;
}

// A project saved by one run and opened by another keeps its keynotes as they were saved: each run makes
// Guids of its own, so the second run's new Guids (the keynote tree's root among them) never equal the
// Guids the first run gave; a pinned seed gives the same Guids on every run.
TEST_F(RunnerRun, ARunMakesGuidsNoEarlierRunMadeUnlessTheScenarioPinsThem) {
    // The example's own scenario, whose help item makes Guids before the save.
    const std::string example = std::string(KESTROVA_SOURCE_DIR) + "/examples/scenario.json";
    const std::string early = dir.write("early.json", R"({"actions":["save","quit"]})");
    const std::string first = dir.file("first.json");
    // The first run has to succeed, as its saved file is the input of the second.
    ASSERT_EQ(runHost(with({"--scenario", example, "--project", examplePath, "--save", first})).code, 0);
    const std::string second = dir.file("second.json");
    const RunResult r = runHost(with({"--scenario", early, "--project", first, "--save", second}));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string reopened = TempDir::read(second);
    // A clash between new and saved Guids would disturb the saved tree. No recovered notes may
    // turn up, and the title from the first run must still be there.
    EXPECT_EQ(reopened.find("Recovered Notes"), std::string::npos) << reopened;
    EXPECT_NE(reopened.find("<title>Doors</title>"), std::string::npos) << reopened;

    // Both sources of difference are pinned, the seed for the Guids and the clock for the edit
    // times. With either one left free, two runs could not be expected to give equal files.
    const std::string pinned =
        dir.write("pinned.json", R"({"guidSeed":7,"clock":"2024-01-01T00:00:00Z","actions":["save","quit"]})");
    const std::string a = dir.file("a.json"), b = dir.file("b.json");
    ASSERT_EQ(runHost(with({"--scenario", pinned, "--project", examplePath, "--save", a})).code, 0);
    ASSERT_EQ(runHost(with({"--scenario", pinned, "--project", examplePath, "--save", b})).code, 0);
    // The two runs differ only in the name of the file they save to, and the files must agree byte
    // for byte.
    EXPECT_EQ(TempDir::read(a), TempDir::read(b));
    EXPECT_NE(TempDir::read(first), TempDir::read(a));
}

// The edit times the add-ons stamp and save: the system's time, or the scenario's pinned clock.
TEST_F(RunnerRun, TheClockRunsFromTheSystemUnlessTheScenarioPinsIt) {
    // Writes a moment in UTC in the same form as the saved stamps, so the two can be compared as
    // texts.
    const auto stamp = [](std::chrono::system_clock::time_point at) {
        const std::time_t t = std::chrono::system_clock::to_time_t(at);
        std::tm parts{};
        gmtime_r(&t, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
        return std::string(text);
    };
    const auto stamps = [](const std::string& file) {
        const std::string text = TempDir::read(file);
        const std::regex moment("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ");
        // A set drops repeats and keeps the stamps sorted. As the form has a fixed width with the
        // year first, the order of the texts is the order of time.
        std::set<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), moment); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    const std::string early = dir.write("early.json", R"({"actions":["save","quit"]})");
    // Stamps have whole seconds, the fraction being dropped. The second of slack on each side
    // keeps a stamp made close to the boundary inside the range.
    const std::string from = stamp(std::chrono::system_clock::now() - std::chrono::seconds(1));
    ASSERT_EQ(runHost(with({"--scenario", early, "--project", examplePath, "--save", saved})).code, 0);
    const std::string to = stamp(std::chrono::system_clock::now() + std::chrono::seconds(1));
    const std::set<std::string> running = stamps(saved);
    // The earliest and latest stamps are read next, which needs at least one to be there.
    ASSERT_FALSE(running.empty());
    EXPECT_GE(*running.begin(), from);
    EXPECT_LE(*running.rbegin(), to);

    const std::string pinned =
        dir.write("pinned.json", R"({"clock":"2030-05-06T07:08:09Z","actions":["save","quit"]})");
    ASSERT_EQ(runHost(with({"--scenario", pinned, "--project", examplePath, "--save", saved})).code, 0);
    // Every stamp in the file is the pinned moment, down to the second, so the clock does not
    // visibly move on during the run.
    EXPECT_EQ(stamps(saved), std::set<std::string>{"2030-05-06T07:08:09Z"});
}

// Polygon counts are the host's: a file's counts that disagree with the memo are replaced, with a warning.
TEST_F(RunnerRun, PolygonCountsThatDisagreeWithTheMemoAreReplacedWithAWarning) {
    // The list has six points, and the first only fills place 0. The outline takes places 1 to 5,
    // its last point repeating its first, so the count is 5. Likewise the two contour ends stand
    // for one contour, and there are no arcs: 5/1/0.
    const std::string memo = R"("memo":{"coords":[[0,0],[0,0],[5,0],[5,0.3],[0,0.3],[0,0]],"contourEnds":[0,5]})";
    // The first wall claims 4 coordinates, the second gives no counts at all.
    const std::string file = dir.write(
        "counts.json",
        projectText("", R"(,"elements":[{"guid":"454C454D-0000-0000-0000-000000000001","type":1,"id":"W-1",)"
                        R"("wall":{"polygon":{"coordinates":4,"contours":1}},)" +
                            memo + R"(},{"guid":"454C454D-0000-0000-0000-000000000002","type":1,)" + memo + "}]"));
    const RunResult r = runHost(with({"--project", file, "--save", saved}));
    ASSERT_EQ(r.code, 0) << r.err;
    // The comparison is exact, so there is one warning for the wrong counts and none for the wall
    // that gave no counts.
    EXPECT_EQ(r.err, "kestrova-host: warning: " + file +
                         ": element W-1 (454C454D-0000-0000-0000-000000000001): its polygon counts 4/1/0 "
                         "(coordinates/contours/arcs) disagree with its memo: opened with 5/1/0\n");
    standin::Model back;
    runner::readProjectFile(saved, back);
    // Both walls end up with the counts taken from the memo, and these are what is saved.
    for (const auto& [guid, stored] : back.project.elements.elements)
        EXPECT_EQ(stored.record.wall.polygon, (hostapi::PolygonCountsRecord{5, 1, 0})) << hostapi::guidToText(guid);
}

TEST_F(RunnerRun, HelpExamplesAreValidActions) {
    // The help is asked for without any add-on folder, so it has to work with no other argument.
    const RunResult r = runHost({"--help"});
    ASSERT_EQ(r.code, 0);
    // Every example action line of the help parses as the action it describes.
    std::istringstream lines(r.out);
    std::string line;
    int examples = 0;
    while (std::getline(lines, line)) {
        // Example lines are recognised by their indent of two blanks and the way an action starts;
        // all other lines of the help are passed over.
        if (line.rfind("  {\"", 0) != 0 && line.rfind("  \"save\"", 0) != 0 && line.rfind("  \"quit\"", 0) != 0)
            continue;
        // The example ends at the first double blank after the indent, where its explanation
        // starts. An example must therefore not contain two blanks in a row itself.
        const std::string action = line.substr(2, line.find("  ", 2) - 2);
        if (action.rfind("\"project\"", 0) == 0 || action.rfind("{\"format", 0) == 0)
            continue;
        EXPECT_NO_THROW(runner::parseScenario("{\"actions\":[" + action + "]}", "help")) << action;
        ++examples;
    }
    // The exact number guards the loop: if the help changed its form and no line matched any more,
    // the test would otherwise pass without checking anything. An example added to the help has to
    // be counted here.
    EXPECT_EQ(examples, 27);
    for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  "})
        EXPECT_NE(r.out.find(code), std::string::npos) << code;
}

} // namespace

#ifdef KESTROVA_RUNNER
#include "standin/ImageLibrary.h"

namespace {

// The runner plays a dialog script on the demo add-on and draws every dialog it records.
TEST(RunnerDialogs, SnapshotsShowEachDialogAtOpenAndClose) {
    TempDir dir;
    const std::string out = (dir.path / "out.txt").string();
    // This starts the built program through the shell, unlike the tests around it, and sends its
    // output to a file in the same folder as the pictures.
    const std::string command = std::string(KESTROVA_RUNNER) + " --addons " + KESTROVA_DEMO_ADDONS + " --scenario " +
                                KESTROVA_DEMO_SCENARIO + " --snapshots " + dir.path.string() + " > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string printed = TempDir::read(out);
    EXPECT_NE(printed.find("alert [dialogdemo] Error: Sorry, this name is unsuitable."), std::string::npos);
    EXPECT_NE(printed.find("    item 4 \"Kitchen\""), std::string::npos);
    // A picture is named after the dialog's number in the run, its resource and the moment it was
    // taken.
    for (const char* name : {"dialog-1-32600-open.png", "dialog-1-32600-close.png", "dialog-2-32600-open.png"}) {
        const std::string bytes = TempDir::read((dir.path / name).string());
        ASSERT_FALSE(bytes.empty()) << name;
        // Decoding the picture with the image library shows that it is a real PNG and gives access
        // to its pixels.
        std::unique_ptr<hostapi::HostImage> image(standin::imageLibrary().createImage(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hostapi::imagetype::Png));
        ASSERT_NE(image, nullptr) << name;
        // The dialog's client area (300 x 110) in a 2-pixel frame under a 20-pixel title bar.
        EXPECT_EQ(image->pixels.width, 304);
        EXPECT_EQ(image->pixels.height, 134);
        // The pixels are stored row by row with four bytes each. For (5, 5) that is (5 x 304 + 5)
        // x 4 = byte 6100; the checks below look at the first of the four.
        auto pixel = [&](int x, int y) { return &image->pixels.pixels[(std::size_t(y) * 304 + std::size_t(x)) * 4]; };
        EXPECT_EQ(pixel(5, 5)[0], 200);     // the title bar
        // The button starts at 210 in the client area, and the frame adds 2. Downwards the frame
        // and title bar add 22, so its top is at 97 and row 107 lies inside its height.
        EXPECT_EQ(pixel(212, 107)[0], 0);   // the left edge of the OK button (item 1 at 210, 75)
        EXPECT_EQ(pixel(250, 130)[0], 255); // white below the buttons
        // The image was made by the library and is handed back to it, so the pointer has to give
        // it up first.
        standin::imageLibrary().deleteImage(image.release());
    }
}

// Dialog scripts through the runner: a long typed text plays; an action the dialog cannot take and a
// script no dialog takes fail the run with a line naming them.
TEST(RunnerDialogs, ScriptsTheDialogCannotPlayFailTheRun) {
    TempDir dir;
    const std::string name = R"({"menu":{"text":"Name..."}})";
    // The script comes before the menu action that opens the dialog: it is queued and played when
    // a dialog of its resource appears.
    const auto dialog = [](const std::string& actions, int resource = 32600) {
        return R"({"dialog":{"resource":)" + std::to_string(resource) + R"(,"actions":[)" + actions + "]}}";
    };
    // In the first case 12000 letters are typed and the add-on reports the first 255, so the
    // length does not stop the script. The next two name an item that does not exist and an item
    // of the wrong kind. The last is for a resource that never opens, which is noticed only at the
    // end of the scenario, when the script is still waiting.
    const struct {
        std::string actions;
        int code;
        std::string printed;
    } cases[] = {
        {dialog(R"({"type":{"item":4,"text":")" + std::string(12000, 'x') + R"("}},"ok")") + "," + name, 0,
         "  report: name: " + std::string(255, 'x') + "\n"},
        {dialog(R"({"click":9},"ok")") + "," + name, 1,
         "  failed: dialog 1 (resource 32600): action 1 (click): the dialog has no item 9\n"},
        {dialog(R"({"toggle":4})") + "," + name, 1,
         "  failed: dialog 1 (resource 32600): action 1 (toggle): item 4 (edit) cannot take it: only checkbox items "
         "can\n"},
        {dialog(R"("ok")", 1234) + "," + name, 1,
         "> end of the scenario\n  failed: actions[0]: dialog script for resource 1234 (1 action(s)): no dialog of "
         "resource 1234 opened\n"},
    };
    for (const auto& c : cases) {
        const std::string scenario = dir.write("s.json", R"({"actions":[)" + c.actions + "]}");
        const RunResult r = runHost({"--addons", KESTROVA_DEMO_ADDONS, "--scenario", scenario});
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        // For a run that succeeds the expected front is empty and matches whatever the errors
        // hold. For a failed one the line must name the scenario and an action.
        const std::string failure = c.code != 0 ? "kestrova-host: " + scenario + ": actions[" : "";
        EXPECT_EQ(r.err.substr(0, failure.size()), failure) << r.err;
    }
}

// File dialog answers through the runner, taken in order by the demo add-on's open dialog: a path beside
// the scenario with the filter counted from 1, a cancel, a dialog with nothing queued, and an answer that
// no dialog takes, which fails the run.
TEST(RunnerDialogs, FileDialogAnswersAreTakenInOrder) {
    TempDir dir;
    const std::string open = R"({"menu":{"text":"Open File..."}})";
    // The text contains a closing bracket followed by a quote, which would end a plain raw string,
    // so the delimiter x is needed.
    const std::string listed = R"x(  open dialog "Open Demo File": "CSV (*.csv)", "Text (*.txt)" -> )x";
    // The scenario counts filters from 1 and the add-on reports them from 0, so filter 2 is
    // reported as 1, and one left out is the first, reported as 0. A relative path is taken from
    // the scenario's folder for the add-on but printed as it was written.
    const struct {
        std::string actions;
        int code;
        std::string printed;
    } cases[] = {
        {R"({"fileDialog":{"path":"in/keys.txt","filter":2}},{"fileDialog":"cancel"},)" + open + "," + open, 0,
         "  report: file: " + dir.file("in/keys.txt") + " filter 1\n" + listed + "\"in/keys.txt\" (filter 2)\n" +
             "> menu item \"Open File...\"\n  report: cancelled\n" + listed + "cancelled\n"},
        {R"({"fileDialog":{"path":")" + dir.file("keys.csv") + R"("}},)" + open, 0,
         "  report: file: " + dir.file("keys.csv") + " filter 0\n" + listed + "\"" + dir.file("keys.csv") +
             "\" (filter 1)\n"},
        {open, 0, "  report: cancelled\n" + listed + "cancelled (no answer queued)\n"},
        {R"({"fileDialog":"cancel"})", 1,
         "> end of the scenario\n  failed: actions[0]: cancel the next file dialog: no file dialog opened\n"},
    };
    fs::create_directories(dir.path / "in");
    for (const auto& c : cases) {
        const std::string scenario = dir.write("s.json", R"({"actions":[)" + c.actions + "]}");
        const RunResult r = runHost({"--addons", KESTROVA_DEMO_ADDONS, "--scenario", scenario});
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        // An answer that was never used points to a scenario that does not fit the add-on, so the
        // run fails although each action succeeded by itself.
        if (c.code != 0) {
            EXPECT_EQ(r.err, "kestrova-host: " + scenario +
                                 ": actions[0]: cancel the next file dialog: no file dialog "
                                 "opened\n");
        }
    }
}

} // namespace
#endif

// A library part names the stand-in behaviour its placed elements run and the body rule that models
// them, which a save writes back; a name the stand-in does not know is refused.
TEST(ProjectFile, ALibraryPartNamesItsBehaviourAndBodyRule) {
    // Both keys follow the same rules, so one loop checks them. The pointer to member says which
    // value of the part the key sets.
    struct Case {
        const char* key;
        const char* known;
        std::string standin::StoredPart::*field;
    } cases[] = {{"behaviour", "keynoteSchedule", &standin::StoredPart::behaviour},
                 {"body", "box", &standin::StoredPart::body}};
    for (const Case& c : cases) {
        // The text stops after the key, so the same start is completed once with a known name and
        // once with an unknown one.
        const std::string part =
            std::string(R"(,"library":[{"name":"Kestrova Keynote Schedule","family":"{5C4E}-{1}",")") + c.key + "\":";
        standin::Model model;
        model.language = "INT";
        runner::projectFromJson(projectText("", part + "\"" + c.known + "\"}]"), "f.json", model);
        ASSERT_EQ(model.project.library.size(), 1u);
        EXPECT_EQ(model.project.library[0].*c.field, c.known);
        // The written form has a blank after the colon. Searching the text shows that the save
        // writes the key itself and does not only keep the value in memory.
        EXPECT_NE(runner::projectToJson(model).find("\"" + std::string(c.key) + "\": \"" + c.known + "\""),
                  std::string::npos);
        standin::Model other;
        other.language = "INT";
        try {
            runner::projectFromJson(projectText("", part + "\"chair\"}]"), "f.json", other);
            ADD_FAILURE() << "an unknown " << c.key << " was taken";
        } catch (const runner::InputError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("f.json: library[0]." + std::string(c.key) + ": the stand-in's", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(ProjectFile, LibraryFoldersKeepTheirFlagsAndPartsTheirPlace) {
    // The folders text ends in a comma and the part's text starts without one, so the two can be
    // joined, and the refused cases can put their own folders in front of the same part.
    const std::string folders = R"(,"libraryFolders":[{"name":"Parts"},{"name":"Office","readOnly":true}],)"
                                R"("selectedLibraryFolder":"Parts",)";
    const std::string part = R"("library":[{"name":"Post","family":"{F}-{1}","location":)";
    standin::Model model;
    model.language = "INT";
    runner::projectFromJson(projectText("", folders + part + R"("Office/Post.gsm"}])"), "f.json", model);
    ASSERT_EQ(model.project.libraryFolders.size(), 2u);
    EXPECT_TRUE(model.project.libraryFolders[1].readOnly);
    EXPECT_EQ(model.project.selectedLibraryFolder, "Parts");
    EXPECT_EQ(model.project.library.at(0).location, "Office/Post.gsm");
    // The file name is not given in the text. It is the last piece of the location, Post.gsm from
    // Office/Post.gsm.
    EXPECT_EQ(model.project.library.at(0).fileName, "Post.gsm");
    standin::Model again;
    // The second reading uses only what was written, so the flag, the selection and the location
    // must all be in the file.
    runner::projectFromJson(runner::projectToJson(model), "g.json", again);
    EXPECT_EQ(again.project.libraryFolders[1].name, "Office");
    EXPECT_TRUE(again.project.libraryFolders[1].readOnly);
    EXPECT_EQ(again.project.selectedLibraryFolder, "Parts");
    EXPECT_EQ(again.project.library.at(0).location, "Office/Post.gsm");

    // The first four cases concern the folders' names: a way out of the folder, the folder itself,
    // the name of the project's own library, and a repeat. The others point to a folder that is
    // not listed, or give a location that climbs upwards or names no folder.
    const struct {
        std::string rest;
        std::string message;
    } bad[] = {
        {R"(,"libraryFolders":[{"name":"../up"}])", "f.json: libraryFolders[0].name: a folder's name is"},
        {R"(,"libraryFolders":[{"name":"."}])", "f.json: libraryFolders[0].name: a folder's name is"},
        {R"(,"libraryFolders":[{"name":"Embedded Library"}])",
         "f.json: libraryFolders[0].name: \"Embedded Library\" is the project's own library"},
        {R"(,"libraryFolders":[{"name":"A"},{"name":"A"}])", "f.json: libraryFolders[1].name: a second folder"},
        {R"(,"libraryFolders":[{"name":"A"}],"selectedLibraryFolder":"B")",
         "f.json: selectedLibraryFolder: no library folder of the name \"B\""},
        {R"(,"libraryFolders":[{"name":"A"}],)" + part + R"("B/Post.gsm"}])",
         "f.json: library[0].location: no library folder of the name \"B\""},
        {R"(,"libraryFolders":[{"name":"A"}],)" + part + R"("A/../x.gsm"}])",
         "f.json: library[0].location: a location is a library folder's name"},
        {R"(,"libraryFolders":[{"name":"A"}],)" + part + R"("Post.gsm"}])",
         "f.json: library[0].location: a location is a library folder's name"},
    };
    for (const auto& c : bad) {
        standin::Model other;
        try {
            runner::projectFromJson(projectText("", c.rest), "f.json", other);
            ADD_FAILURE() << c.rest;
        } catch (const runner::InputError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // In several cases the folders are valid and the fault comes after them. They must not be
        // in the model either, as a file is taken whole or not at all.
        EXPECT_TRUE(other.project.libraryFolders.empty());
    }
}

// Input steps through the runner: the demo add-on asks for a path of lines until the user cancels; each
// request is printed, and with --verbose the rubber lines the add-on draws.
TEST(RunnerInput, StepsPlayTheInputRequestsThatFollow) {
    TempDir dir;
    // The input steps come before the menu action that asks for them, so they wait until the
    // add-on requests a point. The cancel ends the path after two clicks.
    const std::string scenario =
        dir.write("s.json", R"({"actions":[{"input":[{"click":[0,0]},{"move":[0.05,0]},{"click":[2,0]},"cancel"]},)"
                            R"({"menu":{"text":"Path..."}}]})");
    const RunResult r = runHost({"--addons", KESTROVA_DEMO_ADDONS, "--scenario", scenario, "--verbose"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // In this order, each line whole.
    std::size_t at = 0;
    // The move of 0.05 is drawn as short rubber lines, and the first and last of them are checked,
    // each 0.01 long.
    for (const char* line :
         {"> input: click (0, 0), move (0.05, 0), click (2, 0), cancel\n", "> menu item \"Path...\"\n",
          "  report: path: 2 nodes (0, 0) (2, 0)\n",
          "  input 'IPOI' \"Start of the path\", cursor form 36 -> answered\n",
          "  input 'ILIN' \"Next point\" from (0, 0, 0), cursor form 36 -> answered\n",
          "  input 'ILIN' \"Next point\" from (2, 0, 0), cursor form 36 -> cancelled\n",
          "    rubber line (0, 0, 0) to (0.01, 0, 0)\n", "    rubber line (0.04, 0, 0) to (0.05, 0, 0)\n"}) {
        const std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "in\n" << r.out;
        // The next search starts behind the beginning of this line, so a line that is printed too
        // early is not found and the test fails.
        at = found + 1;
    }
    // The same scenario without --verbose must print no rubber line at all.
    EXPECT_EQ(runHost({"--addons", KESTROVA_DEMO_ADDONS, "--scenario", scenario}).out.find("rubber line"),
              std::string::npos);
}

// A malformed step, or a click on an element the project lacks, is one error line before anything runs.
TEST(RunnerInput, BadStepsAreRefusedBeforeAnythingRuns) {
    TempDir dir;
    // No project is given, so W-001 cannot exist. That case is well formed and fails on the name
    // alone, while the others are wrong in form.
    const struct {
        std::string steps;
        std::string error;
    } cases[] = {
        {R"([{"click":{"at":[5,0],"on":"W-001"}}])",
         "actions[0].input[0].click: no element of the project has the id \"W-001\""},
        {R"([{"jump":[1,2]}])", "actions[0].input[0].jump: unknown input step"},
        {R"([{"move":[1]}])", "actions[0].input[0].move: a point is [x, y] or [x, y, z], not [1]"},
        {R"([{"key":{"name":"enter","down":true}}])", "actions[0].input[0].key.name: a key is"},
        {R"(["later"])", "actions[0].input[0]: an input step is"},
    };
    for (const auto& c : cases) {
        const std::string scenario = dir.write("s.json", R"({"actions":[{"input":)" + c.steps + "}]}");
        const RunResult r = runHost({"--addons", KESTROVA_DEMO_ADDONS, "--scenario", scenario});
        EXPECT_EQ(r.code, 2) << r.out << r.err;
        // Even the line about opening a project may not appear, so the whole scenario is checked
        // before the first output.
        EXPECT_EQ(r.out, "");
        const std::string line = "kestrova-host: " + scenario + ": " + c.error;
        EXPECT_EQ(r.err.substr(0, line.size()), line) << r.err;
        // The expected text is only the front of the line, so counting the line breaks proves that
        // nothing follows it, no usage line either.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
