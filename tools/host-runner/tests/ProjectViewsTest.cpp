// The project file's views: the example project loads with its databases and storeys and is written
// back unchanged; a malformed database, storey or layout entry is refused with a message naming it.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProjectFile.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";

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
    EXPECT_EQ(views.guidsOf(hostapi::dbkind::Worksheet).size(), 1u);
    const std::vector<hostapi::Guid> layouts = views.guidsOf(hostapi::dbkind::Layout);
    ASSERT_EQ(layouts.size(), 1u);
    const standin::DatabaseEntry* layout = views.find(hostapi::dbkind::Layout, layouts[0]);
    const standin::DatabaseEntry* master = views.find(hostapi::dbkind::MasterLayout, layout->info.masterGuid);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->info.kind, hostapi::dbkind::MasterLayout);
    EXPECT_EQ(layout->layout.customData.size(), 1u);

    nlohmann::json original = nlohmann::json::parse(readText(examplePath));
    nlohmann::json saved = nlohmann::json::parse(runner::projectToJson(model));
    saved["project"].erase("location"); // reading a file records where it came from
    EXPECT_EQ(saved, original);
    EXPECT_EQ(saved.dump(1, '\t') + "\n", readText(examplePath));
}

TEST(ProjectViews, MalformedEntriesAreRefusedWithTheirPlace) {
    auto withViews = [](const std::string& views) {
        return R"({"format":"kestrova-project","version":1,"views":)" + views + "}";
    };
    const std::string g1 = "\"5EC70000-0000-0000-0000-000000000001\"";
    const std::string g2 = "\"3A570000-0000-0000-0000-000000000001\"";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"databases":{}})", "\"databases\" must be a list"},
        {R"({"databases":[7]})", "database 1 must be an object"},
        {R"({"databases":[{"kind":"hall","guid":)" + g1 + "}]}", "database 1: unknown kind \"hall\""},
        {R"({"databases":[{"kind":"section","guid":"x"}]})", "database 1: \"x\" is not a Guid"},
        {R"({"databases":[{"kind":"section"}]})", "database 1: \"\" is not a Guid"},
        {R"({"databases":[{"kind":"floorPlan","guid":)" + g1 + "}]}", "are not listed"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(},{"kind":"detail","guid":)" + g1 + "}]}",
         "database 2: Guid 5EC70000-0000-0000-0000-000000000001 is used twice"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"name":5}]})",
         "database 1: \"name\": has the wrong type"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"name":")" + std::string(300, 'n') + "\"}]}",
         "longer than 255 characters"},
        {R"({"databases":[{"kind":"layout","guid":)" + g1 + R"(,"master":)" + g2 + "}]}",
         "database 1: \"master\" names no master layout"},
        {R"({"databases":[{"kind":"section","guid":)" + g1 + R"(,"master":)" + g2 + "}]}", "only a layout has"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 +
             R"(,"layout":{"width":0.2,"margins":[0.1,0,0.2,0]}}]})",
         "database 1: the margins do not fit the paper"},
        {R"({"databases":[{"kind":"masterLayout","guid":)" + g2 + R"(,"layout":{"margins":[0]}}]})", "four numbers"},
        {R"({"storeys":[{"index":1,"level":0},{"index":0,"level":3}]})", "storey 2: storeys must be listed"},
        {R"({"storeys":[{"index":0,"level":3}],"topLevel":2})", "\"topLevel\" must lie above"},
        {R"({"storeys":[{"index":0,"level":3}],"topLevel":6,"currentStorey":4})", "\"currentStorey\" names no storey"},
        {R"({"storeys":[{"index":0,"level":3}]})", "\"topLevel\" (the level above the top storey) is missing"},
        {R"({"current":{"kind":"section","guid":)" + g1 + "}}", "\"current\": names no database"},
    };
    for (const auto& [views, message] : cases) {
        standin::Model model;
        model.project.views.currentStorey = 9;
        try {
            runner::projectFromJson(withViews(views), "p.json", model);
            ADD_FAILURE() << "accepted: " << views;
        } catch (const runner::InputError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_EQ(what.rfind("p.json: ", 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        EXPECT_EQ(model.project.views.currentStorey, 9) << views; // nothing changed
    }
}

} // namespace
