// The project file's attribute tables: the example project's pens, layers, combination and surface
// material load into the model; a malformed attribute is refused with a message naming it.
#include <gtest/gtest.h>

#include <string>

#include "ProjectFile.h"

namespace {

// Runs project documents through the loader into a `standin::Model` and checks the attribute
// tables that result. Those tables are keyed by attribute type, and an entry's index in the
// document counts from 1 while its place in the vector counts from 0. One test reads the example
// on disk; the others pass JSON text along with the name `p`, which then begins the error
// messages. A refused load has to throw `runner::InputError` and leave the pens a new model starts
// with.
const std::string examplePath = std::string(KESTROVA_SOURCE_DIR) + "/examples/project.json";

// Takes the index as the project file writes it, so index 4 reads place 3. Both `at` calls throw
// on a type or index that is not there, index 0 included, since 0 - 1 wraps to a huge `size_t`.
const standin::AttributeEntry& entry(const standin::Model& model, std::uint8_t type, std::size_t index) {
    return model.project.attributes.tables.at(type).at(index - 1);
}

TEST(ProjectAttributes, TheExampleHoldsItsTables) {
    standin::Model model;
    runner::readProjectFile(examplePath, model);
    EXPECT_EQ(model.project.attributes.tables.at(1).size(), 4u);
    EXPECT_DOUBLE_EQ(entry(model, 1, 4).record.pen.width, 0.35);
    EXPECT_EQ(entry(model, 2, 2).record.header.name, "Walls");
    EXPECT_EQ(entry(model, 2, 2).record.header.flags, hostapi::layerflag::Locked);
    EXPECT_EQ(entry(model, 2, 3).record.header.flags, hostapi::layerflag::Hidden);
    // `layerStates` is sized in bytes, not records, so three states take three record sizes and
    // must agree with the `stateCount` checked next.
    EXPECT_EQ(entry(model, 8, 1).definitions.layerStates.size(), 3 * sizeof(hostapi::LayerStateRecord));
    EXPECT_EQ(entry(model, 8, 1).record.layerCombination.stateCount, 3);
    EXPECT_EQ(entry(model, 6, 1).texturePath, std::optional<std::string>("textures/brick.png"));
    EXPECT_EQ(entry(model, 6, 1).record.surface.shininess, 2500);
}

TEST(ProjectAttributes, HolesAndDefaults) {
    standin::Model model;
    runner::projectFromJson(R"({"format": "kestrova-project", "version": 1})", "p", model);
    EXPECT_EQ(model.project.attributes.tables.at(1).size(), 8u); // the host's default pens
    // Loads into the model that already holds the eight default pens. A given list replaces that
    // table instead of merging into it: the highest index, 4, sets the size, and index 1, which
    // the list skips, becomes a deleted entry.
    runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "attributes": [
        {"type": 1, "index": 3, "name": "Pen 3", "colour": [1, 0, 0], "width": 0.5},
        {"type": 1, "index": 4, "deleted": true}]})",
                            "p", model);
    const auto& pens = model.project.attributes.tables.at(1);
    // Stops the test here on a wrong size, because the checks below index `pens` without a bounds
    // check.
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_TRUE(pens[0].deleted);
    EXPECT_FALSE(pens[2].deleted);
    EXPECT_TRUE(pens[3].deleted);
    EXPECT_NE(runner::projectToJson(model).find("\"deleted\": true"), std::string::npos);
}

TEST(ProjectAttributes, MalformedAttributesAreRefusedWithoutChange) {
    // Each case is one attribute object with the text its error must contain. The composite, for
    // example, has one skin and so needs two lines, but gives one.
    const struct {
        const char* attribute;
        const char* message;
    } cases[] = {
        {R"({"type": 19, "index": 1})", "p: attributes[0].type: 19 is out of range (1 to 18)"},
        {R"({"type": 1, "index": 0})", "p: attributes[0].index: 0 is out of range (1 to 32767)"},
        {R"({"type": 1})", "p: attributes[0].index: missing"},
        {R"({"type": 1, "index": 1, "colour": [1, 0]})", "p: attributes[0].colour: must hold 3 numbers"},
        {R"({"type": 5, "index": 1, "skins": [[1, 1, 0.1, 0]], "lines": [[1, 1, 0]]})",
         "p: attributes[0].lines: a composite of n skins needs n + 1 lines"},
        {R"({"type": 7, "index": 1, "values": [1.5, 0, 0]})", "p: attributes[0].values[0]: 1.5 is not a whole number"},
        {R"({"type": 2, "index": 1, "flags": 70000})", "p: attributes[0].flags: 70000 is out of range (0 to 65535)"},
        {R"({"type": 1, "index": 1, "colur": [1, 0, 0]})", "p: attributes[0].colur: unknown key"},
        {R"({"type": 2, "index": 1, "width": 0.5})", "p: attributes[0].width: unknown key"},
        {R"({"type": 6, "index": 1, "percentages": [0, 0, 101, 0]})", "p: attributes[0].percentages[2]: 101 is out"},
        {R"({"type": 8, "index": 1, "states": [[1, 0]]})", "p: attributes[0].states[0]: must hold 3 numbers"},
        {R"({"type": 1, "index": 1, "userData": {"base64": "AA", "vers": 1}})",
         "p: attributes[0].userData.vers: unknown key"},
    };
    for (const auto& c : cases) {
        standin::Model model;
        const std::string text =
            std::string(R"({"format": "kestrova-project", "version": 1, "attributes": [)") + c.attribute + "]}";
        try {
            runner::projectFromJson(text, "p", model);
            ADD_FAILURE() << c.attribute;
        } catch (const runner::InputError& e) {
            // Searches for a part of the message, so a case may stop early, as `101 is out` does.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Eight is the count of default pens; a pen table replaced before the error was found
        // would show another size.
        EXPECT_EQ(model.project.attributes.tables.at(1).size(), 8u) << c.attribute;
    }
    standin::Model model;
    // Type and index together identify an attribute, so the same pair twice is refused even though
    // each entry is valid alone.
    EXPECT_THROW(runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "attributes": [
        {"type": 1, "index": 1}, {"type": 1, "index": 1}]})",
                                         "p", model),
                 runner::InputError);
}

TEST(ProjectAttributes, ANumberNoDoubleHoldsIsRefused) {
    standin::Model model;
    // The largest double is about 1.8e308, so 1e999 cannot be stored. The failure must reach the
    // caller as `InputError`, like any other bad input.
    EXPECT_THROW(runner::projectFromJson(R"({"format": "kestrova-project", "version": 1, "attributes": [
        {"type": 1, "index": 1, "width": 1e999}]})",
                                         "p", model),
                 runner::InputError);
}

} // namespace
