// The project file's views: the example project loads with its databases and storeys and is written
// back unchanged; a malformed database, storey or layout entry is refused with its key path.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProjectFile.h"

namespace {

// Binary mode keeps the bytes as they are, which the byte comparison of the example needs. A file
// that cannot be opened gives an empty text.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";

// The example is checked from both sides: a few values in the loaded model show that it was
// understood, and the written text shows that nothing was lost or added.
TEST(ProjectViews, TheExampleLoadsAndIsWrittenBackUnchanged) {
    standin::Model model;
    runner::readProjectFile(examplePath, model);
    const standin::DatabaseRegistry& views = model.project.views;
    ASSERT_EQ(views.storeys.size(), 3u);
    EXPECT_EQ(views.storeys[1].name, "Ground");
    EXPECT_EQ(views.storeys[1].number, 2);
    EXPECT_EQ(views.currentStorey, 1);
    EXPECT_DOUBLE_EQ(views.topLevel, 6.0);
    EXPECT_EQ(views.guidsOf(hostapi::dbkind::Section).size(), 1u);
    EXPECT_EQ(views.guidsOf(hostapi::dbkind::Worksheet).size(), 2u);
    const std::vector<hostapi::Guid> layouts = views.guidsOf(hostapi::dbkind::Layout);
    ASSERT_EQ(layouts.size(), 1u);
    const standin::DatabaseEntry* layout = views.find(hostapi::dbkind::Layout, layouts[0]);
    // The layout holds only its master's Guid. Looking that up under the master layout kind proves
    // that the reference leads to a listed database of the right kind.
    const standin::DatabaseEntry* master = views.find(hostapi::dbkind::MasterLayout, layout->info.masterGuid);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->info.kind, hostapi::dbkind::MasterLayout);
    EXPECT_EQ(layout->layout.customData.size(), 1u);

    nlohmann::json original = nlohmann::json::parse(readText(examplePath));
    nlohmann::json saved = nlohmann::json::parse(runner::projectToJson(model));
    saved["project"].erase("location"); // reading a file records where it came from
    // This compares values, whatever the layout of the text, and gives a readable difference when
    // one is lost.
    EXPECT_EQ(saved, original);
    // This compares bytes. The library writes the keys of an object in sorted order, so whoever
    // edits the example must keep sorted keys, one tab per level and a single line break at the
    // end.
    EXPECT_EQ(saved.dump(1, '\t') + "\n", readText(examplePath));
}

// Each case holds a views text and the words its refusal must contain. The path in front of the
// message is part of the expectation, since it is what leads a user to the faulty place.
TEST(ProjectViews, MalformedEntriesAreRefusedWithTheirPlace) {
    // The text has no "project" object at all, and the cases rely on the reader getting as far as
    // the views without one.
    auto withViews = [](const std::string& views) {
        return R"({"format":"kestrova-project","version":1,"views":)" + views + "}";
    };
    const std::string g1 = "\"5EC70000-0000-0000-0000-000000000001\"";
    // The second Guid is used in two ways: as the master that a layout names although no such
    // master layout is listed, and as the Guid of a master layout in the cases about its "layout"
    // values.
    const std::string g2 = "\"3A570000-0000-0000-0000-000000000001\"";
    // The numbers sit just past their limits. Margins of 0.1 and 0.2 need 0.3 on paper 0.2 wide, a
    // top level of 2 lies below a storey at 3, and 2147483648 is one more than a signed 32-bit
    // number holds. A key that could be mistaken for part of a path, such as a.b, or that is empty
    // or holds a line break, is shown quoted in brackets, with the break escaped.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"databases":{}})", "views.databases: must be a list"},
        {R"({"databases":[7]})", "views.databases[0]: must be an object"},
        {R"({"databases":[{"kind":"hall","guid":)" + g1 + "}]}", "views.databases[0].kind: unknown kind \"hall\""},
        {R"({"databases":[{"kind":"section","guid":"x"}]})", "views.databases[0].guid: \"x\" is not a Guid"},
        {R"({"databases":[{"kind":"section"}]})", "views.databases[0].guid: \"\" is not a Guid"},
        {R"({"databases":[{"kind":"floorPlan","guid":)" + g1 + "}]}",
         "views.databases[0].kind: the floor plan and the 3D model are not listed"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(},{"kind":"detail","guid":)" + g1 + "}]}",
         "views.databases[1].guid: Guid 5EC70000-0000-0000-0000-000000000001 is used twice"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"name":5}]})",
         "views.databases[0].name: must be a text in quotes, not 5"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"name":")" + std::string(300, 'n') + "\"}]}",
         "views.databases[0].name: is longer than 255 characters"},
        {R"({"databases":[{"kind":"layout","guid":)" + g1 + R"(,"master":)" + g2 + "}]}",
         "views.databases[0].master: names no master layout"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"master":)" + g2 + "}]}",
         "views.databases[0].master: only a layout has"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 +
             R"(,"layout":{"width":0.2,"margins":[0.1,0,0.2,0]}}]})",
         "views.databases[0].layout: the margins do not fit the paper"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"margins":[0]}}]})",
         "views.databases[0].layout.margins: must hold four numbers"},
        {R"({"storeys":[{"index":1,"level":0},{"index":0,"level":3}]})", "views.storeys[1]: storeys must be listed"},
        {R"({"storeys":[{"index":0,"level":3}],"topLevel":2})", "views.topLevel: must lie above"},
        {R"({"storeys":[{"index":0,"level":3}],"topLevel":6,"currentStorey":4})",
         "views.currentStorey: names no storey"},
        {R"({"storeys":[{"index":0,"level":3}]})", "views.topLevel: missing (the level above the top storey)"},
        {R"({"current":{"kind":"section","guid":)" + g1 + "}}", "views.current: names no database"},
        // Every object of the views refuses keys it does not know, and numbers are range-checked.
        {"5", "views: must be an object, not 5"},
        {R"({"Databases":[]})", "views.Databases: unknown key"},
        {"{\"Data\\nbases\":[]}", "views[\"Data\\nbases\"]: unknown key"},
        {R"({"":[], "a":1})", "views[\"\"]: unknown key"},
        {R"({"a.b":[]})", "views[\"a.b\"]: unknown key"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"nmae":"A"}]})",
         "views.databases[0].nmae: unknown key"},
        {R"({"databases":[{"kind":"section","kind":"detail"}]})", "views.databases[0].kind: the key is given twice"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"margin":[0,0,0,0]}}]})",
         "views.databases[0].layout.margin: unknown key"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"margins":[0,"a",0,0]}}]})",
         "views.databases[0].layout.margins[1]: must be a number, not \"a\""},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"numberingStart":2147483648}}]})",
         "views.databases[0].layout.numberingStart: 2147483648 is out of range"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"customData":{"client":7}}}]})",
         "views.databases[0].layout.customData.client: must be a text"},
        {R"({"storeys":[{"index":0,"levle":3}],"topLevel":6})", "views.storeys[0].levle: unknown key"},
        {R"({"storeys":[{"index":40000}],"topLevel":6})",
         "views.storeys[0].index: 40000 is out of range (-32768 to 32767)"},
        {R"({"storeys":[{"flag":256}],"topLevel":6})", "views.storeys[0].flag: 256 is out of range (0 to 255)"},
        {R"({"storeys":[{"level":"3"}],"topLevel":6})", "views.storeys[0].level: must be a number, not \"3\""},
        {R"({"storeys":[{"index":1}],"topLevel":6,"currentStorey":1.5})",
         "views.currentStorey: 1.5 is not a whole number"},
        {R"({"current":{"kind":"floorPlan","Guid":)" + g1 + "}}", "views.current.Guid: unknown key"},
        {R"({"window":{"kind":"hall"}})", "views.window.kind: unknown kind \"hall\""},
    };
    for (const auto& [views, message] : cases) {
        standin::Model model;
        // No case gives 9 as the current storey. Some are refused only after good storeys or
        // databases have been read, so a reader that filled the model as it went would be caught
        // by this marker.
        model.project.views.currentStorey = 9;
        try {
            // The name passed here only labels the messages; the text is handed over directly and
            // no such file has to exist.
            runner::projectFromJson(withViews(views), "p.json", model);
            // This line is reached only when the text was accepted, as a refusal leaves the block
            // by the exception.
            ADD_FAILURE() << "accepted: " << views;
        } catch (const runner::InputError& e) {
            const std::string what = e.what();
            // The rest of a message may go on with details such as the allowed range, so only the
            // expected part is searched for.
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_EQ(what.rfind("p.json: ", 0), 0u) << what;
            // Some keys of the cases contain a line break, and the report must still be one line.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        EXPECT_EQ(model.project.views.currentStorey, 9) << views; // nothing changed
    }
}

} // namespace
