// The project file's elements: the example project's elements load with their records, memo parts and
// user data, a saved project reads back the same (every member of every kind record of every element
// type), files of the first form load as before, the stand-in host serves the elements as memo handles,
// relations between elements are saved and read back, and a malformed element or relation is refused with
// a message naming it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "ProjectFile.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/RecordMembers.h"

namespace {

// Moves elements between project JSON and `standin::Model` in both directions and compares the two
// ends. Most round trips save a model with `projectToJson`, load the text into a second model and
// compare members; some also compare the text of a second save. Two tests go through
// `standin::Host` and the element database instead, which hand out the loaded elements as memo
// handles and records. The tests of malformed input expect `InputError` and a model that still has
// no elements, which shows that a document is taken whole or not at all. Elements, relations and
// items are all found by Guid.
const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";
using M = hostapi::ElementMemo;

// Returns a reference into the model's own map, so it holds only while the model lives and the
// element stays in it. `at` throws on a Guid the project does not have, which fails the test at
// the lookup.
const standin::StoredElement& element(const standin::Model& model, const char* guid) {
    return model.project.elements.elements.at(hostapi::guidFromText(guid));
}
// These texts must match the Guids in the example project; changing one there breaks the lookups
// by this name.
constexpr const char* Wall = "454C454D-0000-0000-0000-000000001001";
constexpr const char* Slab = "454C454D-0000-0000-0000-000000001004";
constexpr const char* SectionElem = "454C454D-0000-0000-0000-000000001005";

TEST(ProjectElements, TheExampleHoldsItsElementsAndSavesThemAsRead) {
    standin::Model model;
    runner::readProjectFile(examplePath, model);
    ASSERT_EQ(model.project.elements.elements.size(), 9u);
    // The keynote schedule of an older release on its library part, with its parameters.
    ASSERT_EQ(model.project.library.size(), 3u);
    EXPECT_EQ(model.project.library[2].documentName, "Kestrova Keynote Schedule");
    const standin::StoredElement& schedule = element(model, "454C454D-0000-0000-0000-000000002002");
    // The library part index counts from 1, so 3 means `library[2]`, the keynote schedule checked
    // above.
    EXPECT_EQ(schedule.record.object.libraryPartIndex, 3);
    EXPECT_TRUE(schedule.record.header.hasMemo);
    ASSERT_EQ(schedule.parameters.size(), 7u);
    EXPECT_EQ(schedule.parameters[0].name, "noteGUID");
    EXPECT_EQ(schedule.parameters[0].rows, 4);
    // The value is kept as written although it is no Guid: loading does not judge a parameter's
    // text by the parameter's name.
    EXPECT_EQ(schedule.parameters[0].texts[2], "not-a-guid");
    EXPECT_EQ(schedule.parameters[3].columns, 4);
    const standin::StoredElement& wall = element(model, Wall);
    EXPECT_EQ(wall.record.idText, "W-001");
    EXPECT_EQ(wall.record.wall.end.x, 5);
    EXPECT_TRUE(wall.record.header.hasMemo);
    // Six coordinates belong to a polygon count of 5, as the recount test below shows: the array
    // has one entry more than the count.
    EXPECT_EQ(wall.memo.get<hostapi::Coord>(&M::coords).size(), 6u);
    EXPECT_EQ(wall.memo.get<hostapi::Guid>(&M::doors).size(), 1u);
    // `userData` is optional, so the test must stop here if it is absent, before the lines below
    // dereference it.
    ASSERT_TRUE(wall.userData);
    EXPECT_EQ(wall.userData->flags, 12u);
    EXPECT_EQ(wall.userData->data, (std::vector<std::uint8_t>{1, 2, 3}));
    const standin::StoredElement& slab = element(model, Slab);
    const std::vector<hostapi::PolygonArc> arcs = slab.memo.get<hostapi::PolygonArc>(&M::arcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].endIndex, 3);
    // Exact comparison works here because the JSON number and the C++ literal 0.1 both round to
    // the same nearest double.
    EXPECT_EQ(slab.memo.get<double>(&M::heights)[3], 0.1);
    const standin::StoredElement& section = element(model, SectionElem);
    EXPECT_EQ(section.record.header.homeDatabase.kind, hostapi::dbkind::Section);
    EXPECT_EQ(section.record.sectionElem.parentGuid, hostapi::guidFromText(Wall));
    EXPECT_EQ(element(model, "454C454D-0000-0000-0000-000000001003").record.header.variationID,
              hostapi::fourCC("CABT"));

    // Handles whose size is no whole number of entries, the blocks of paragraphs and the curtain-wall
    // block survive a save as well.
    standin::StoredElement& changed = model.project.elements.elements.at(hostapi::guidFromText(Slab));
    // `changed` refers to the element inside `model`, so these edits are part of what is saved
    // below. Five bytes do not divide into entries of 2, 4 or 8 bytes, so a plain list of numbers
    // could not give this block back.
    changed.memo.setPart(&M::vertexIds, {1, 2, 3, 4, 5});
    changed.memo.setPart(&M::bodies, {9, 8, 7});
    standin::StoredParagraph paragraph;
    paragraph.record.range = 4;
    // Parentheses give a length and a fill value, here one `TabEntry` of bytes set to 1; the
    // braces on the next line list the two bytes 5 and 6 themselves.
    paragraph.tabs = standin::Bytes(sizeof(hostapi::TabEntry), 1);
    paragraph.runs = standin::Bytes{5, 6};
    changed.memo.paragraphs = std::vector<standin::StoredParagraph>{paragraph};
    changed.memo.curtainWallContour = standin::StoredContour{3, 1, 0, standin::Bytes(48, 0), std::nullopt, {}, {}};
    // One byte unlike its neighbours, at a place other than the first, shows whether the embedded
    // bytes keep both value and position.
    changed.memo.embedded[3] = 7;

    // A second, new model is loaded so that nothing left over from the first can make the
    // comparison pass.
    standin::Model again;
    runner::projectFromJson(runner::projectToJson(model), "saved", again);
    ASSERT_EQ(again.project.elements.elements.size(), 9u);
    for (const auto& [guid, stored] : model.project.elements.elements) {
        SCOPED_TRACE(hostapi::guidToText(guid));
        const standin::StoredElement& read = again.project.elements.elements.at(guid);
        // Memo equality covers the parts set by hand above as well as those that came from the
        // example.
        EXPECT_EQ(read.memo, stored.memo);
        EXPECT_EQ(read.userData.has_value(), stored.userData.has_value());
        EXPECT_EQ(read.record.header.typeID, stored.record.header.typeID);
        EXPECT_EQ(read.record.header.homeDatabase.databaseGuid, stored.record.header.homeDatabase.databaseGuid);
        EXPECT_EQ(read.record.idText, stored.record.idText);
        EXPECT_EQ(read.parameters.size(), stored.parameters.size());
    }
    // Saving the loaded model must give the same text again. This catches a value that is written
    // but read back changed, even one the loop does not compare; a member that is never written
    // would escape it.
    EXPECT_EQ(runner::projectToJson(again), runner::projectToJson(model));
}

// An element of every type with every member of its header and of the kind records it carries set to a
// value unlike its default reads back equal; the values the file checks are fixed up to ones it takes.
TEST(ProjectElements, EveryMemberOfEveryTypeSurvivesSaveAndLoad) {
    standin::Model model;
    const hostapi::ElementRecord defaults;
    // 1 to 45 is the whole range of types the loader accepts; the malformed cases below quote the
    // same limits.
    for (std::int16_t type = 1; type <= 45; ++type) {
        standin::StoredElement stored;
        hostapi::ElementRecord& e = stored.record;
        unsigned n = 0;
        // Fills the whole header first, so the assignments that follow must stay after it, or they
        // would be overwritten with generated values. The counter `n` goes on from the header into
        // the kind records.
        standin::fillMembers(e.header, defaults.header, n);
        e.header.typeID = type;
        // The type number makes the Guid unique, so the elements do not replace each other in the
        // map: type 16 gets 0x110 as its second half.
        e.header.guid = {0x454C454D00000000ull, std::uint64_t(0x100 + type)};
        e.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}}; // a plan is named by its kind
        e.header.renovationStatus = 2;
        e.header.hasMemo = false; // the host's: whether the element has a memo
        e.idText = "ID-" + std::to_string(type);
        // Calls the lambda once for each kind record this type carries, with the same record of
        // `defaults` beside it, so the fill can choose values that differ from the defaults.
        standin::typeRecords(
            type,
            [&](std::string_view, auto& record, const auto& original) { standin::fillMembers(record, original, n); }, e,
            defaults);
        // Given as text, a label kind must be TEXT or SYMB, so the generated value is replaced by
        // one of them.
        if (type == hostapi::elemtype::Label)
            e.label.labelKind = hostapi::fourCC("SYMB");
        // A drawing's source refers to a database, as the home does, so it too is set to the floor
        // plan, which needs no Guid.
        if (type == hostapi::elemtype::Drawing)
            e.drawing.source = {hostapi::dbkind::FloorPlan, {}};
        EXPECT_EQ(e == defaults, false);
        model.project.elements.elements[e.header.guid] = stored;
    }
    // A label kind that no file names by its four characters is kept as its number.
    standin::StoredElement& label = model.project.elements.elements.at({0x454C454D00000000ull, 0x100 + 16});
    // Replaces the SYMB that the loop gave to type 16, so this test round-trips the numeric form.
    // The text form is read in `FirstFormFilesLoadAsBefore`.
    label.record.label.labelKind = 7;

    const std::string saved = runner::projectToJson(model);
    standin::Model again;
    runner::projectFromJson(saved, "saved", again);
    ASSERT_EQ(again.project.elements.elements.size(), 45u);
    for (const auto& [guid, stored] : model.project.elements.elements) {
        const hostapi::ElementRecord& read = again.project.elements.elements.at(guid).record;
        SCOPED_TRACE(stored.record.header.typeID);
        // This one comparison decides whether the record survived; the visits below repeat it in
        // small steps so that a failure prints the member's name.
        EXPECT_TRUE(read == stored.record);
        // Member by member, to name the one that does not survive.
        standin::members([&](std::string_view name, const auto& a,
                             const auto& b) { EXPECT_TRUE(standin::sameValue(a, b)) << "header." << name; },
                         stored.record.header, read.header);
        EXPECT_EQ(read.idText, stored.record.idText);
        // Walks the saved and the loaded record in step, choosing the kind records by the saved
        // type. `key` names the record and `name` the member, so a failure prints both.
        standin::typeRecords(
            stored.record.header.typeID,
            [&](std::string_view key, const auto& was, const auto& is) {
                standin::members([&](std::string_view name, const auto& a,
                                     const auto& b) { EXPECT_TRUE(standin::sameValue(a, b)) << key << "." << name; },
                                 was, is);
            },
            stored.record, read);
    }
    EXPECT_EQ(runner::projectToJson(again), saved);
    // Members at their defaults are left out: a default column is an element without its record.
    standin::StoredElement column;
    column.record.header.typeID = hostapi::elemtype::Column;
    column.record.header.guid = {1, 2};
    standin::Model plain;
    plain.project.elements.elements[column.record.header.guid] = column;
    const nlohmann::json doc = nlohmann::json::parse(runner::projectToJson(plain));
    // Looks for the key in the parsed element, not in the text, so a match elsewhere in the
    // document cannot confuse the check.
    EXPECT_FALSE(doc["elements"][0].contains("column"));
}

// A file of the first form, whose kind records wrote every member of the ten kinds it knew (the example
// as it was), loads into the same elements as the example of today, which adds elements of new kinds.
TEST(ProjectElements, FirstFormFilesLoadAsBefore) {
    // The old file is compared with today's example, so an element found in both must stay the
    // same in both; editing it in the example alone fails this test.
    standin::Model first;
    runner::readProjectFile(std::string(KESTROVA_SOURCE_DIR) + "/tools/host-runner/tests/old-form-project.json", first);
    standin::Model now;
    runner::readProjectFile(examplePath, now);
    // Goes through the old file's elements only, since the example may hold more. An old element
    // that is gone from the example stops the test at the `ASSERT_NE`, before `at` is
    // dereferenced.
    for (const auto& [guid, stored] : first.project.elements.elements) {
        SCOPED_TRACE(hostapi::guidToText(guid));
        const auto at = now.project.elements.elements.find(guid);
        ASSERT_NE(at, now.project.elements.elements.end());
        EXPECT_TRUE(at->second.record == stored.record);
        EXPECT_EQ(at->second.memo, stored.memo);
    }
    // The first form's own keys: mirrored, the storey visibility, a label's kind and arrow, dimension points.
    standin::Model model;
    // Four small elements use the older keys and leave most members out, so the checks below see
    // both the translated keys and the defaults around them.
    runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "elements": [
        {"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "object": {"mirrored": true,
         "storeyVisibility": {"showOnHome": false, "showRelAbove": 2}, "libraryPart": 4}},
        {"guid": "454C454D-0000-0000-0000-000000000002", "type": 16, "label": {"labelKind": "SYMB",
         "arrow": {"type": 3, "pen": 5, "size": 1.5}, "owner": "454C454D-0000-0000-0000-000000000001"}},
        {"guid": "454C454D-0000-0000-0000-000000000003", "type": 11, "dimension": {"points": [
         {"position": [1, 2], "hotspot": 3, "element": "454C454D-0000-0000-0000-000000000001"}],
         "marker": {"pen": 2}}},
        {"guid": "454C454D-0000-0000-0000-000000000004", "type": 30, "drawing": {"source": {"kind": "floorPlan"},
         "scale": 0.01, "boundary": [[0, 0], [1, 0], [1, 1]]}}]})",
                            "p", model);
    const auto& elements = model.project.elements.elements;
    const hostapi::ObjectRecord& object =
        elements.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000001")).record.object;
    // The old key `mirrored` has no member of its own: true is stored as 1 in `flags[3]`. That is
    // why a document giving both, with a 0 in that place, is refused in the malformed cases.
    EXPECT_EQ(object.flags[3], 1);
    EXPECT_FALSE(object.visibility.showOnHome);
    EXPECT_EQ(object.visibility.showRelAbove, 2);
    // The document lists no library parts, yet index 4 is kept as given: loading does not check it
    // against the library.
    EXPECT_EQ(object.libraryPartIndex, 4);
    const hostapi::LabelRecord& label =
        elements.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000002")).record.label;
    EXPECT_EQ(label.labelKind, hostapi::fourCC("SYMB"));
    EXPECT_EQ(label.arrow.arrowPen, 5);
    EXPECT_EQ(label.arrow.arrowSize, 1.5);
    EXPECT_EQ(label.textPen, 1); // members the file leaves out keep their defaults
    const hostapi::DimensionRecord& dimension =
        elements.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000003")).record.dimension;
    ASSERT_EQ(dimension.points.size(), 1u);
    EXPECT_EQ(dimension.points[0].hotspot, 3);
    EXPECT_EQ(dimension.points[0].position.y, 2.0);
    // The old `marker` key fills the dimension's own marker. The marker inside `linear` is a
    // separate one, and the next check finds its size still at the default of 2.0.
    EXPECT_EQ(dimension.marker.arrowPen, 2);
    EXPECT_EQ(dimension.linear.marker.arrowSize, 2.0);
    const hostapi::PlacedDrawingRecord& drawing =
        elements.at(hostapi::guidFromText("454C454D-0000-0000-0000-000000000004")).record.drawing;
    EXPECT_EQ(drawing.source.kind, hostapi::dbkind::FloorPlan);
    EXPECT_EQ(drawing.boundary.size(), 3u);
}

TEST(ProjectElements, TheHostServesTheProjectsElementsAsMemoHandles) {
    standin::Host host;
    runner::readProjectFile(examplePath, host.model());
    // The database is reached through a free function, not through `host`, yet it serves the model
    // just loaded into that host. Keep the host alive as long as `db` is used.
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::ElementMemo memo;
    // The mask asks for the polygon parts only. The slab also has heights, as the first test
    // shows, but they are not requested, so that handle stays null below.
    ASSERT_EQ(db.getMemo(hostapi::guidFromText(Slab), memo, hostapi::memomask::Polygon), 0);
    // Ten coordinates for a polygon count of 9: the extra entry is the one at index 0.
    EXPECT_EQ(host.memory().getHandleSize(memo.coords), std::int64_t(10 * sizeof(hostapi::Coord)));
    EXPECT_EQ(memo.heights, nullptr);
    // A handle is a pointer to a pointer, so one dereference gives the data. Contour ends are also
    // read from index 1: entry 2 ends the second contour at coordinate 9, the last of the ten.
    EXPECT_EQ(reinterpret_cast<const std::int32_t*>(*memo.contourEnds)[2], 9);
    // The caller owns the handles that `getMemo` allocates. Without this call the count of live
    // blocks at the end would not be 0.
    db.disposeMemo(memo);
    std::vector<hostapi::Guid> walls;
    db.listFiltered(hostapi::elemtype::Wall, 0, 0, {}, walls);
    EXPECT_EQ(walls.size(), 1u);
    EXPECT_EQ(host.memory().liveBlocks(), 0);
}

// The polygon counts are the host's own: opening a file it takes them from the memos, whatever the file
// says, and names the elements whose given counts it replaced.
TEST(ProjectElements, OpeningAProjectRecountsThePolygonsFromTheMemos) {
    standin::Host host;
    runner::readProjectFile(examplePath, host.model());
    auto& elements = host.model().project.elements.elements;
    const hostapi::Guid wall = hostapi::guidFromText(Wall), slab = hostapi::guidFromText(Slab);
    // The slab gives counts its memo does not hold; the wall gives none.
    elements.at(slab).record.slab.polygon = {4, 1, 0};
    // Only the slab is reported; the wall's counts are filled in too, but it had given none that
    // could disagree. The slab's false counts exist only in the loaded model, so being named here
    // shows that the call works on that model and does not read the path afresh.
    EXPECT_EQ(host.openProject(examplePath), std::vector<hostapi::Guid>{slab});
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::ElementRecord record;
    // The Guid in the header is the input that selects the element; `getElement` then fills the
    // rest of the same record, so it can be reused for the slab.
    record.header.guid = wall;
    ASSERT_EQ(db.getElement(record), 0);
    // Five coordinates from a memo array of six, one contour and no arcs.
    EXPECT_EQ(record.wall.polygon, (hostapi::PolygonCountsRecord{5, 1, 0}));
    record.header.guid = slab;
    ASSERT_EQ(db.getElement(record), 0);
    // Nine coordinates from an array of ten, two contours, and the single arc seen in the first
    // test.
    EXPECT_EQ(record.slab.polygon, (hostapi::PolygonCountsRecord{9, 2, 1}));
    // Opened again, every count agrees with its memo.
    EXPECT_TRUE(host.openProject(examplePath).empty());
}

TEST(ProjectElements, MalformedElementsAreRefusedWithoutChange) {
    // Each message gives the full path to the bad value, down to a list position such as
    // `fillSettings[1].values[1]`. Limits are tried from outside: the long zone number has 34
    // characters where 31 fit, and flags of 300 exceed the 255 of one byte. In the case with
    // uneven parameter rows the first row sets the width to 1, so the second row, with two values,
    // is the one named.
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
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 19, "column": {}})",
         "p: elements[0].column: is not the record of an element of type 19"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 2, "column": {"circular": true}})",
         "p: elements[0].column.circular: must be a whole number, not true"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 2, "column": {"codeA": -1}})",
         "p: elements[0].column.codeA: -1 is out of range (0 to 65535)"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 17, "zone": {"name": 5}})",
         "p: elements[0].zone.name: must be a text in quotes, not 5"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 37, "curtainWall": {"begin": [1, 2]}})",
         "p: elements[0].curtainWall.begin: a point is [x, y, z], not [1,2]"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6, "object": {"flags": [1]}})",
         "p: elements[0].object.flags: must be a list of 6 values"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 6,
             "object": {"mirrored": true, "flags": [0, 0, 0, 0, 0, 0]}})",
         "p: elements[0].object.mirrored: disagrees with flags[3]"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 9,
             "roof": {"fillSettings": [{}, {"values": [1, "2"]}]}})",
         "p: elements[0].roof.fillSettings[1].values[1]: must be a whole number"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 12, "dimension": {"radial": {"texts": 1}}})",
         "p: elements[0].dimension.radial.texts: unknown key"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 16, "label": {"labelKind": "ABCD"}})",
         "p: elements[0].label.labelKind: must be \"TEXT\" or \"SYMB\""},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 31, "picture": {"box": [1, 2, 3]}})",
         "p: elements[0].picture.box: a box is [xMin, yMin, xMax, yMax]"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 38, "cwSegment": {"owner": "x"}})",
         "p: elements[0].cwSegment.owner: \"x\" is not a Guid"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 11,
             "dimension": {"points": [{"note": {"size": "big"}}]}})",
         "p: elements[0].dimension.points[0].note.size: must be a number"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 17, "zone": {"number": "a\u0000b"}})",
         "p: elements[0].zone.number: a text of this field holds no 0 character"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 17,
             "zone": {"number": "0123456789012345678901234567890123"}})",
         "p: elements[0].zone.number: is longer than 31 UTF-16 units"},
        {R"({"guid": "454C454D-0000-0000-0000-000000000001", "type": 1, "flags": 300})",
         "p: elements[0].flags: 300 is out of range (0 to 255)"},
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
         "p: elements[0].userData.base64: a data block is not empty"},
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
            // Reaching the line after this call means the malformed element was accepted, so the
            // test reports the element's text as a failure.
            runner::projectFromJson(text, "p", model);
            ADD_FAILURE() << c.element;
        } catch (const runner::InputError& e) {
            // A partial match is enough, since some cases quote only the start of a longer
            // message, such as the one for a length given as text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A new model has no elements, so one found here would mean that the loader had stored
        // something before it refused the document.
        EXPECT_TRUE(model.project.elements.elements.empty()) << c.element;
    }
    standin::Model model;
    try {
        // The two elements differ in type, so this shows that the Guid alone must be unique. The
        // error names `elements[1]`, the second use, not the first.
        runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "elements": [
            {"guid": "454C454D-0000-0000-0000-000000000001", "type": 1},
            {"guid": "454C454D-0000-0000-0000-000000000001", "type": 8}]})",
                                "p", model);
        ADD_FAILURE() << "a Guid used twice was taken";
    } catch (const runner::InputError& e) {
        EXPECT_NE(std::string(e.what()).find("p: elements[1].guid: Guid"), std::string::npos) << e.what();
    }
}

// Relations are the project's: saved with its elements by their Guids, in the order they were made, and
// read back after the elements; a relation to an element no longer there is left out.
TEST(ProjectElements, RelationsAreSavedAndReadBackWithTheirElements) {
    const char* const a = "454C454D-0000-0000-0000-000000000001";
    const char* const b = "454C454D-0000-0000-0000-000000000002";
    const char* const c = "454C454D-0000-0000-0000-000000000003";
    const auto g = [](const char* text) { return hostapi::guidFromText(text); };
    standin::Model model;
    for (const char* guid : {a, b, c}) {
        // `operator[]` creates the element under its key and `header.guid` is not set. Saving must
        // therefore write the Guid from the map key, or all three walls would come back with the
        // same one.
        hostapi::ElementHeader& h = model.project.elements.elements[g(guid)].record.header;
        h.typeID = hostapi::elemtype::Wall;
        h.homeDatabase.kind = hostapi::dbkind::FloorPlan;
    }
    // Relations are stored under the element they start from, each as from, to and flags. The one
    // to `c` comes before the one to `b`, so an order sorted by Guid would fail the checks below.
    model.project.elements.relations[g(a)] = {{g(a), g(c), 0}, {g(a), g(b), 7}};
    // The reverse of a relation above is no duplicate: direction counts, so a to c and c to a may
    // both exist.
    model.project.elements.relations[g(c)] = {{g(c), g(a), 0}};
    standin::Model again;
    runner::projectFromJson(runner::projectToJson(model), "saved", again);
    ASSERT_EQ(again.project.elements.relations.size(), 2u);
    const auto& fromA = again.project.elements.relations.at(g(a));
    ASSERT_EQ(fromA.size(), 2u);
    EXPECT_EQ(fromA[0].to, g(c));
    EXPECT_EQ(fromA[1].to, g(b));
    EXPECT_EQ(fromA[1].flags, 7u);
    EXPECT_EQ(again.project.elements.relations.at(g(c)).at(0).to, g(a));

    // Removes the element but leaves its relations in the model. Saving has to drop both the one
    // that starts at `c` and the one that ends there, which leaves only a to b.
    model.project.elements.elements.erase(g(c));
    const std::string saved = runner::projectToJson(model);
    // No trace of the Guid may remain in the text, since a relation to an element the document
    // does not hold is refused on loading.
    EXPECT_EQ(saved.find(c), std::string::npos) << saved;
    // Loads over a model that still holds the two earlier lists of relations; the count of 1 below
    // shows that they are replaced and not added to.
    runner::projectFromJson(saved, "saved", again);
    EXPECT_EQ(again.project.elements.relations.size(), 1u);
    EXPECT_EQ(again.project.elements.relations.at(g(a)).size(), 1u);
    // A project without relations saves none.
    EXPECT_EQ(runner::projectToJson(standin::Model{}).find("relations"), std::string::npos);
}

TEST(ProjectElements, MalformedRelationsAreRefusedWithoutChange) {
    // The quotes are part of these strings, so they can be joined straight into JSON text.
    const std::string a = "\"454C454D-0000-0000-0000-000000000001\"", b = "\"454C454D-0000-0000-0000-000000000002\"";
    // The members are `std::string` because the texts are joined at run time; a `const char*`
    // would point into a temporary that is gone once the table is built. The last case puts two
    // relation objects into one text, which the wrapper below turns into a list of two.
    const struct {
        std::string relation;
        std::string message;
    } cases[] = {
        {R"({"from": )" + a + R"(, "to": "454C454D-0000-0000-0000-000000000009"})",
         "p: relations[0].to: no element of the project has the Guid 454C454D-0000-0000-0000-000000000009"},
        {R"({"from": "x", "to": )" + b + "}", "p: relations[0].from: \"x\" is not a Guid"},
        {R"({"from": )" + a + R"(, "to": )" + a + "}", "p: relations[0]: an element is not related to itself"},
        {R"({"from": )" + a + R"(, "to": )" + b + R"(, "flags": 65536})",
         "p: relations[0].flags: 65536 is out of range (0 to 65535)"},
        {R"({"from": )" + a + R"(, "to": )" + b + R"(, "kind": 1})", "p: relations[0].kind: unknown key"},
        {R"({"from": )" + a + R"(, "to": )" + b + R"(}, {"from": )" + a + R"(, "to": )" + b + "}",
         "p: relations[1]: a second relation between the same elements"},
    };
    for (const auto& c : cases) {
        standin::Model model;
        // Both elements are valid and come before the relation, so the relation is the only reason
        // for refusal.
        const std::string text = R"({"format": "kestrova-project", "version": 1, "elements": [{"guid": )" + a +
                                 R"(, "type": 1}, {"guid": )" + b + R"(, "type": 16}], "relations": [)" + c.relation +
                                 "]}";
        try {
            runner::projectFromJson(text, "p", model);
            ADD_FAILURE() << c.relation;
        } catch (const runner::InputError& e) {
            // Compares the whole message, unlike the element cases above, so any change of wording
            // fails here.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The elements were valid, yet a bad relation must keep them out of the model as well.
        EXPECT_TRUE(model.project.elements.elements.empty()) << c.relation;
    }
}

// Items and the modeller switch are the project's too: the items of each element in order with their
// values (those of an element no longer there left out), the switch only when on; malformed items are
// refused.
TEST(ProjectElements, ItemsAndTheModellerAreSavedAndReadBack) {
    const char* const a = "454C454D-0000-0000-0000-000000000001";
    const char* const b = "454C454D-0000-0000-0000-000000000002";
    const auto g = [](const char* text) { return hostapi::guidFromText(text); };
    standin::Model model;
    for (const char* guid : {a, b}) {
        hostapi::ElementHeader& h = model.project.elements.elements[g(guid)].record.header;
        h.typeID = hostapi::elemtype::Wall;
        h.homeDatabase.kind = hostapi::dbkind::FloorPlan;
    }
    // An item holds a Guid and two signed 32-bit values. Unlike a relation, it may name the
    // element it belongs to, as the second one does, and 2147483647 is the largest value that
    // fits.
    model.project.elements.items[g(a)] = {{g(b), 1, -2}, {g(a), 2147483647, 0}};
    // No element has this Guid, so saving must skip the entry; the size of 1 checked after loading
    // depends on that.
    model.project.elements.items[hostapi::Guid{9, 9}] = {{g(b), 1, 1}}; // an element no longer there
    model.project.modeller = true;
    standin::Model again;
    runner::projectFromJson(runner::projectToJson(model), "saved", again);
    EXPECT_TRUE(again.project.modeller);
    ASSERT_EQ(again.project.elements.items.size(), 1u);
    const auto& items = again.project.elements.items.at(g(a));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].item, g(b));
    EXPECT_EQ(items[0].second, -2);
    EXPECT_EQ(items[1].first, 2147483647);
    // An empty project must name neither key, so a reader takes their absence to mean no items and
    // the modeller off.
    const std::string plain = runner::projectToJson(standin::Model{});
    EXPECT_EQ(plain.find("items"), std::string::npos);
    EXPECT_EQ(plain.find("modeller"), std::string::npos);

    const std::string e = "\"454C454D-0000-0000-0000-000000000001\"";
    // 2147483648 is one more than a signed 32-bit value can hold. In the last case the values
    // differ and only the item's Guid repeats, which is enough to refuse it.
    const struct {
        std::string item;
        std::string message;
    } cases[] = {
        {R"({"element": "454C454D-0000-0000-0000-000000000009", "item": )" + e + R"(, "values": [1, 2]})",
         "p: items[0].element: no element of the project has the Guid 454C454D-0000-0000-0000-000000000009"},
        {R"({"element": )" + e + R"(, "item": )" + e + R"(, "values": [1]})",
         "p: items[0].values: give two whole numbers"},
        {R"({"element": )" + e + R"(, "item": )" + e + R"(, "values": [1, 2147483648]})",
         "p: items[0].values: each value is a 32-bit whole number"},
        {R"({"element": )" + e + R"(, "item": )" + e + R"(, "values": [1, 2]}, {"element": )" + e + R"(, "item": )" +
             e + R"(, "values": [3, 4]})",
         "p: items[1]: a second item with the same Guid for one element"},
    };
    for (const auto& c : cases) {
        standin::Model refused;
        // The one element is valid, so the item alone causes the refusal, and the element must be
        // absent from `refused` afterwards.
        const std::string text = R"({"format": "kestrova-project", "version": 1, "elements": [{"guid": )" + e +
                                 R"(, "type": 1}], "items": [)" + c.item + "]}";
        try {
            runner::projectFromJson(text, "p", refused);
            ADD_FAILURE() << c.item;
        } catch (const runner::InputError& error) {
            // The full message must match, with the position counted from 0: the repeated item is
            // `items[1]`.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_TRUE(refused.project.elements.elements.empty()) << c.item;
    }
}

} // namespace
