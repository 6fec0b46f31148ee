#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ProjectFile.h"
#include "Scenario.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("kestrova-runner-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(ProjectFile, RoundTripKeepsTextAndBinaryBlocks) {
    standin::Model model;
    model.language = "GER";
    model.project.teamwork = true;
    model.project.userId = 7;
    standin::ModuleBlock xml{1, 0x5757, {}};
    std::string text = "<keynotes><note key=\"1\"/></keynotes>";
    xml.bytes.assign(text.begin(), text.end());
    standin::ModuleBlock legacy{3, 0x4D4D, {0x00, 0xFF, 0x10, 0x80, 0x7F}};
    model.project.moduleData[{1, 2, ""}] = xml;
    model.project.moduleData[{1, 3, "old"}] = legacy;

    standin::Model back;
    runner::projectFromJson(runner::projectToJson(model), "mem", back);
    EXPECT_EQ(back.language, "GER");
    EXPECT_TRUE(back.project.teamwork);
    EXPECT_EQ(back.project.userId, 7);
    ASSERT_EQ(back.project.moduleData.size(), 2u);
    const auto& x = back.project.moduleData.at({1, 2, ""});
    EXPECT_EQ(x.dataVersion, 1);
    EXPECT_EQ(x.platformSign, 0x5757);
    EXPECT_EQ(std::string(x.bytes.begin(), x.bytes.end()), text);
    const auto& l = back.project.moduleData.at({1, 3, "old"});
    EXPECT_EQ(l.platformSign, 0x4D4D);
    EXPECT_EQ(l.bytes, legacy.bytes);
}

TEST(ProjectFile, BadFilesAreRefusedAndChangeNothing) {
    const char* bad[] = {
        "",
        "{",
        "[]",
        R"({"format":"other","version":1})",
        R"({"format":"kestrova-project","version":9})",
        R"({"format":"kestrova-project","version":1,"moduleData":{}})",
        R"({"format":"kestrova-project","version":1,"moduleData":[{"platform":"W"}]})",
        R"({"format":"kestrova-project","version":1,"moduleData":[{"base64":"**"}]})",
        R"({"format":"kestrova-project","version":1,"project":{"userId":"x"}})",
    };
    for (const char* text : bad) {
        standin::Model model;
        model.language = "INT";
        model.project.moduleData[{1, 1, ""}] = standin::ModuleBlock{1, 0x5757, {'<'}};
        EXPECT_THROW(runner::projectFromJson(text, "f.json", model), runner::InputError) << text;
        EXPECT_EQ(model.project.moduleData.size(), 1u) << text;
        EXPECT_EQ(model.language, "INT");
    }
}

TEST(ProjectFile, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    std::string file = dir.write("p.json", "old contents");
    standin::Model model;
    // A folder in the way of the temporary file makes the write fail.
    fs::create_directories(file + ".saving");
    EXPECT_THROW(runner::writeProjectFile(file, model), runner::InputError);
    EXPECT_EQ(TempDir::read(file), "old contents");
    fs::remove_all(file + ".saving");
    runner::writeProjectFile(file, model);
    standin::Model back;
    EXPECT_NO_THROW(runner::readProjectFile(file, back));
    EXPECT_THROW(runner::readProjectFile((dir.path / "missing.json").string(), back), runner::InputError);
}

TEST(Scenario, ParsesEveryAction) {
    auto actions = runner::parseScenario(R"({"actions":[
        {"menu":{"id":32500,"item":2}}, {"menu":{"text":"Export..."}}, {"projectEvent":8},
        {"projectEvent":{"code":4,"param":1}}, {"answerAlert":2}, "save", {"runTasks":-1}, "quit"]})",
                                         "s");
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[0].kind, runner::Action::Kind::MenuById);
    EXPECT_EQ(actions[0].menuId, 32500);
    EXPECT_EQ(actions[0].item, 2);
    EXPECT_EQ(actions[1].text, "Export...");
    EXPECT_EQ(actions[3].code, 4);
    EXPECT_EQ(actions[3].param, 1);
    EXPECT_EQ(actions[4].code, 2);
    EXPECT_EQ(actions[5].kind, runner::Action::Kind::Save);
    EXPECT_EQ(actions[7].kind, runner::Action::Kind::Quit);
}

TEST(Scenario, BadActionsNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"actions":[{"menu":{"id":1,"item":0}}]})", "action 1"},
        {R"({"actions":["save",{"answerAlert":4}]})", "action 2"},
        {R"({"actions":[{"dance":1}]})", "unknown action"},
        {R"({"actions":[{"menu":{"id":99999,"item":1}}]})", "out of range"},
        {R"({"acts":[]})", "not a scenario"},
        {"nope", "not a scenario"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            runner::parseScenario(text, "s.json");
            ADD_FAILURE() << text;
        } catch (const runner::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

} // namespace

#ifdef KESTROVA_RUNNER
#include "standin/ImageLibrary.h"

namespace {

// The runner plays a dialog script on the demo add-on and draws every dialog it records.
TEST(RunnerDialogs, SnapshotsShowEachDialogAtOpenAndClose) {
    TempDir dir;
    const std::string out = (dir.path / "out.txt").string();
    const std::string command = std::string(KESTROVA_RUNNER) + " --addons " + KESTROVA_DEMO_ADDONS + " --scenario " +
                                KESTROVA_DEMO_SCENARIO + " --snapshots " + dir.path.string() + " > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string printed = TempDir::read(out);
    EXPECT_NE(printed.find("alert [dialogdemo] Error: Sorry, this name is unsuitable."), std::string::npos);
    EXPECT_NE(printed.find("    item 4 \"Kitchen\""), std::string::npos);
    for (const char* name : {"dialog-1-32600-open.png", "dialog-1-32600-close.png", "dialog-2-32600-open.png"}) {
        const std::string bytes = TempDir::read((dir.path / name).string());
        ASSERT_FALSE(bytes.empty()) << name;
        std::unique_ptr<hostapi::HostImage> image(standin::imageLibrary().createImage(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hostapi::imagetype::Png));
        ASSERT_NE(image, nullptr) << name;
        // The dialog's client area (300 x 110) in a 2-pixel frame under a 20-pixel title bar.
        EXPECT_EQ(image->pixels.width, 304);
        EXPECT_EQ(image->pixels.height, 134);
        auto pixel = [&](int x, int y) { return &image->pixels.pixels[(std::size_t(y) * 304 + std::size_t(x)) * 4]; };
        EXPECT_EQ(pixel(5, 5)[0], 200);     // the title bar
        EXPECT_EQ(pixel(212, 107)[0], 0);   // the left edge of the OK button (item 1 at 210, 75)
        EXPECT_EQ(pixel(250, 130)[0], 255); // white below the buttons
        standin::imageLibrary().deleteImage(image.release());
    }
}

} // namespace
#endif
