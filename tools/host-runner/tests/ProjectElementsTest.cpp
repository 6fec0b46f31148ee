// The project file's elements: the example project's elements load with their records, memo parts and
// user data, a saved project reads back the same, the stand-in host serves them as memo handles, and a
// malformed element is refused with a message naming it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProjectFile.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

namespace {

const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";
using M = hostapi::ElementMemo;

const standin::StoredElement& element(const standin::Model& model, const char* guid) {
    return model.project.elements.elements.at(hostapi::guidFromText(guid));
}
constexpr const char* Wall = "454C454D-0000-0000-0000-000000001001";
constexpr const char* Slab = "454C454D-0000-0000-0000-000000001004";
constexpr const char* SectionElem = "454C454D-0000-0000-0000-000000001005";

TEST(ProjectElements, TheExampleHoldsItsElementsAndSavesThemAsRead) {
    standin::Model model;
    runner::readProjectFile(examplePath, model);
    ASSERT_EQ(model.project.elements.elements.size(), 7u);
    // The keynote schedule of an older release on its library part, with its parameters.
    ASSERT_EQ(model.project.library.size(), 3u);
    EXPECT_EQ(model.project.library[2].documentName, "Kestrova Keynote Schedule");
    const standin::StoredElement& schedule = element(model, "454C454D-0000-0000-0000-000000002002");
    EXPECT_EQ(schedule.record.object.libraryPartIndex, 3);
    EXPECT_TRUE(schedule.record.header.hasMemo);
    ASSERT_EQ(schedule.parameters.size(), 7u);
    EXPECT_EQ(schedule.parameters[0].name, "noteGUID");
    EXPECT_EQ(schedule.parameters[0].rows, 4);
    EXPECT_EQ(schedule.parameters[0].texts[2], "not-a-guid");
    EXPECT_EQ(schedule.parameters[3].columns, 4);
    const standin::StoredElement& wall = element(model, Wall);
    EXPECT_EQ(wall.record.idText, "W-001");
    EXPECT_EQ(wall.record.wall.end.x, 5);
    EXPECT_TRUE(wall.record.header.hasMemo);
    EXPECT_EQ(wall.memo.get<hostapi::Coord>(&M::coords).size(), 6u);
    EXPECT_EQ(wall.memo.get<hostapi::Guid>(&M::doors).size(), 1u);
    ASSERT_TRUE(wall.userData);
    EXPECT_EQ(wall.userData->flags, 12u);
    EXPECT_EQ(wall.userData->data, (std::vector<std::uint8_t>{1, 2, 3}));
    const standin::StoredElement& slab = element(model, Slab);
    const std::vector<hostapi::PolygonArc> arcs = slab.memo.get<hostapi::PolygonArc>(&M::arcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].endIndex, 3);
    EXPECT_EQ(slab.memo.get<double>(&M::heights)[3], 0.1);
    const standin::StoredElement& section = element(model, SectionElem);
    EXPECT_EQ(section.record.header.homeDatabase.kind, hostapi::dbkind::Section);
    EXPECT_EQ(section.record.sectionElem.parentGuid, hostapi::guidFromText(Wall));
    EXPECT_EQ(element(model, "454C454D-0000-0000-0000-000000001003").record.header.variationID,
              hostapi::fourCC("CABT"));

    // Handles whose size is no whole number of entries, the blocks of paragraphs and the curtain-wall
    // block survive a save as well.
    standin::StoredElement& changed = model.project.elements.elements.at(hostapi::guidFromText(Slab));
    changed.memo.setPart(&M::vertexIds, {1, 2, 3, 4, 5});
    changed.memo.setPart(&M::bodies, {9, 8, 7});
    standin::StoredParagraph paragraph;
    paragraph.record.range = 4;
    paragraph.tabs = standin::Bytes(sizeof(hostapi::TabEntry), 1);
    paragraph.runs = standin::Bytes{5, 6};
    changed.memo.paragraphs = std::vector<standin::StoredParagraph>{paragraph};
    changed.memo.curtainWallContour = standin::StoredContour{3, 1, 0, standin::Bytes(48, 0), std::nullopt, {}, {}};
    changed.memo.embedded[3] = 7;

    standin::Model again;
    runner::projectFromJson(runner::projectToJson(model), "saved", again);
    ASSERT_EQ(again.project.elements.elements.size(), 7u);
    for (const auto& [guid, stored] : model.project.elements.elements) {
        SCOPED_TRACE(hostapi::guidToText(guid));
        const standin::StoredElement& read = again.project.elements.elements.at(guid);
        EXPECT_EQ(read.memo, stored.memo);
        EXPECT_EQ(read.userData.has_value(), stored.userData.has_value());
        EXPECT_EQ(read.record.header.typeID, stored.record.header.typeID);
        EXPECT_EQ(read.record.header.homeDatabase.databaseGuid, stored.record.header.homeDatabase.databaseGuid);
        EXPECT_EQ(read.record.idText, stored.record.idText);
        EXPECT_EQ(read.parameters.size(), stored.parameters.size());
    }
    EXPECT_EQ(runner::projectToJson(again), runner::projectToJson(model));
}

TEST(ProjectElements, TheHostServesTheProjectsElementsAsMemoHandles) {
    standin::Host host;
    runner::readProjectFile(examplePath, host.model());
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::ElementMemo memo;
    ASSERT_EQ(db.getMemo(hostapi::guidFromText(Slab), memo, hostapi::memomask::Polygon), 0);
    EXPECT_EQ(host.memory().getHandleSize(memo.coords), std::int64_t(10 * sizeof(hostapi::Coord)));
    EXPECT_EQ(memo.heights, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::int32_t*>(*memo.contourEnds)[2], 9);
    db.disposeMemo(memo);
    std::vector<hostapi::Guid> walls;
    db.listFiltered(hostapi::elemtype::Wall, 0, 0, {}, walls);
    EXPECT_EQ(walls.size(), 1u);
    EXPECT_EQ(host.memory().liveBlocks(), 0);
}

TEST(ProjectElements, MalformedElementsAreRefusedWithoutChange) {
    const struct {
        const char* element;
        const char* message;
    } cases[] = {
        {R"({"guid": "x", "type": 1})", "p: elements[0].guid: \"x\" is not a Guid"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 0})",
         "p: elements[0].type: 0 is out of range (1 to 45)"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001"})", "p: elements[0].type: missing"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "wall": {}})",
         "p: elements[0].wall: is not the record of an element of type 6"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "wall": {"begin": [1]}})",
         "p: elements[0].wall.begin: a point is [x, y]"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "memo": {"coord": []}})",
         "p: elements[0].memo.coord: unknown key"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "memo": {"arcs": [[1, 2]]}})",
         "p: elements[0].memo.arcs[0]: must hold 3 numbers"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "memo": {"gables": [1]}})",
         "p: elements[0].memo.gables: must be base64 text"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "memo": {"vertexIds": [-1]}})",
         "p: elements[0].memo.vertexIds[0]: -1 is out of range"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "variation": "AB"})",
         "p: elements[0].variation: a variation is four characters or a number"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 29, "home": {"kind": "section",
             "guid": "5EC70000-0000-0000-0000-000000000009"}})",
         "p: elements[0].home: names no database of the project"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "userData": {"base64": ""}})",
         "p: elements[0].userData.base64: an element's data block is not empty"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "parameters": [
             {"name": "noteKey", "type": "text", "rows": [["1"], ["2", "3"]]}]})",
         "p: elements[0].parameters[0].rows[1]: every row has 1 values"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "parameters": [
             {"name": "A", "type": "length", "value": "x"}]})",
         "p: elements[0].parameters[0].value: "},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "parameters": [
             {"name": "A", "type": "size", "value": 1}]})",
         "p: elements[0].parameters[0].type: \"size\" is none of integer, length"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "parameters": [
             {"name": "A", "type": "text", "value": "a", "rows": []}]})",
         "p: elements[0].parameters[0].rows: give either \"value\" or \"rows\""},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "parameters": [
             {"name": "A", "type": 4, "value": 1}, {"name": "A", "type": 4, "value": 2}]})",
         "p: elements[0].parameters[1].name: parameter \"A\" is given twice"},
    };
    for (const auto& c : cases) {
        standin::Model model;
        const std::string text =
            std::string(R"({"format": "kestrova-project", "version": 1, "elements": [)") + c.element + "]}";
        try {
            runner::projectFromJson(text, "p", model);
            ADD_FAILURE() << c.element;
        } catch (const runner::InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(model.project.elements.elements.empty()) << c.element;
    }
    standin::Model model;
    try {
        runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "elements": [
            {"guid": "454C454D-0000-0000-0000-000000000001", "type": 1},
            {"guid": "454C454D-0000-0000-0000-000000000001", "type": 8}]})",
                                "p", model);
        ADD_FAILURE() << "a Guid used twice was taken";
    } catch (const runner::InputError& e) {
        EXPECT_NE(std::string(e.what()).find("p: elements[1].guid: Guid"), std::string::npos) << e.what();
    }
}

} // namespace
