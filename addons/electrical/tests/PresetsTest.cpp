// The preset types of the Riravozuzo add-on as it registers them: the four attribute presets and the seven
// electrical presets, their defaults shipped through the project's preset database and read back, and
// clones.
#include "ElectricalFixture.h"
#include "data/ElectricalPresets.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "presets/AttributePresets.h"
#include "presets/PresetDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace electricaltest {
namespace {

// One fixed key serves for storing a record and for finding it again in the database that is read
// back.
const char kKey[] = "9A2C3E4F-1111-2222-3333-444455556666";

// Ships a package to XML and returns the text as bytes. A failed write is reported as a test
// failure, but whatever text was produced is still returned.
std::string xmlOf(XMLShipping* root) {
    String out;
    {
        // The inner block destroys the writer and then the buffer before out is read, so nothing
        // they do on destruction can come after the text has been copied.
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        EXPECT_TRUE(writer.write(root, false, false, false, false));
    }
    // The byte length is passed explicitly, so the copy does not depend on a terminating zero.
    return std::string(out.getText(), std::size_t(out.getByteLength()));
}

class ElectricalPresetsTest : public ElectricalTest {
protected:
    // The project's own preset database, looked up by package code. The result is null if the
    // package is absent or of another class, so a test must check it before use.
    static PresetDatabase* presets() {
        return dynamic_cast<PresetDatabase*>(projectPackage(PresetDatabase::kPackageCode));
    }
};

// Each row makes a record by type name, checks its class and field count, stores it in the
// project's database, searches the written XML for the expected texts, then reads that XML into a
// second database and compares the records.
TEST_F(ElectricalPresetsTest, EveryTypeShipsItsDefaultsAndReadsThemBack) {
    const struct {
        const char* type;
        const std::type_info& cls;
        const char* display;
        std::size_t fields;
        // Left empty for the four attribute presets, whose rows check the class, the display name,
        // the field count and the round trip but no single default. The texts include the tags, so
        // a value found under another field does not count.
        std::vector<std::string> parts; // texts the record's XML holds
    } cases[] = {
        {"LineAttributes", typeid(LineAttributesPreset), "Line Styles", 2, {}},
        {"SectionAttributes", typeid(SectionAttributesPreset), "Section Styles", 5, {}},
        {"TextStyle", typeid(TextStylePreset), "Text Styles", 6, {}},
        {"ViewAttributes", typeid(ViewAttributesPreset), "View Styles", 5, {}},
        {"PlateSurfaces",
         typeid(PlateSurfacesPreset),
         "Plate Surfaces",
         21,
         {"<plateSurfaceDescription><value>Default plate surface</value>", "<plateSurfaceLinked><value>1</value>",
          "<plateSurfaceNeonOff><value>99</value>", "<plateSurfaceYellow><value>101</value>",
          "<plateSurfaceSensor><value>10</value>"}},
        {"PlacementHeight",
         typeid(PlacementHeightPreset),
         "Height",
         4,
         {"<placementHeightCode><value>1.2</value>", "<placementHeight><value>1.200000</value>",
          "<placementHeightAnchor><value>Top</value>", "<placementHeightText><value>Light Switch Height</value>"}},
        {"SwitchSymbol",
         typeid(SwitchSymbolPreset),
         "Switch",
         20,
         {"<symbolLeftAngle><value>1718.873385</value>", "<symbolSwitchAngle><value>2578.310078</value>",
          "<symbolHeight><value>3.000000</value>", "<symbolSize><value>1.500000</value>",
          "<symbolShowLeg><value>0</value>", "<symbolSwitchLength><value>1.500000</value>",
          "<symbolDescriptions><value></value></symbolDescriptions>"}},
        {"SocketSymbol",
         typeid(SocketSymbolPreset),
         "Socket",
         19,
         {"<symbolSwitched><value>0</value>", "<symbolShowLeg><value>1</value>",
          "<symbolSwitchLength><value>1.000000</value>", "<symbolDescription><value>Socket</value>"}},
        {"ExtraSymbol",
         typeid(ExtrasSymbolPreset),
         "Extras",
         13,
         {"<symbolStyle><value>Earth 1</value>", "<symbolHeight><value>1.500000</value>",
          "<symbolSize><value>3.000000</value>", "<symbolNote><value></value></symbolNote>"}},
        {"RemoteCircuit",
         typeid(RemoteCircuitPreset),
         "Remote Circuit",
         11,
         {"<symbolSwitches><value>0</value>", "<symbolCurrentRating><value>10</value>",
          "<symbolDescription><value>Remote Circuit</value>"}},
        {"CircuitWiring",
         typeid(CircuitWiringPreset),
         "Circuit Wiring",
         8,
         {"<wiringGridAngle><value>0.000000</value>", "<wiringWiggleAngleMax><value>3437.746771</value>",
          "<wiringWiggleAngleMin><value>1718.873385</value>", "<wiringGridSpacing><value>0.600000</value>",
          "<wiringDescription><value>Wiring</value>"}},
    };
    // This must come before the loop, which dereferences the database in every row.
    ASSERT_NE(presets(), nullptr);
    // The rows name eleven different types. With equal sizes, and each row's name found below, the
    // registered types are exactly those of the table; a type registered without a row here fails
    // this check.
    ASSERT_EQ(PresetDatabase::getDisplayNames().size(), std::size(cases));
    for (const auto& c : cases) {
        const String type(c.type);
        EXPECT_EQ(PresetDatabase::getDisplayNames().at(type), String(c.display)) << c.type;
        // The record is shared between the test and the database, so it is still there for the
        // comparison at the end of the row.
        std::shared_ptr<PresetRecord> record(PresetDatabase::makeRecord(type));
        ASSERT_NE(record, nullptr) << c.type;
        // Through a reference to a polymorphic object typeid gives the class of the object itself,
        // so a record made as a plain PresetRecord would fail the next check.
        const PresetRecord& made = *record;
        EXPECT_EQ(typeid(made), c.cls) << c.type;
        EXPECT_EQ(record->getTypeName(), type);
        EXPECT_EQ(record->getFields().size(), c.fields) << c.type;

        // All rows use the same database. Without the reset, a text left by an earlier row could
        // satisfy a later search: the switch and the socket, for example, both ship symbolShowLeg,
        // with 0 and 1.
        presets()->reset();
        record->setName(String("Default"));
        presets()->getRecords().put(Guid(String(kKey)), record);
        const std::string stored = xmlOf(presets());
        // A missing text does not end the row; the failure message carries the whole XML, so the
        // value actually written can be seen.
        for (const std::string& part : c.parts)
            EXPECT_NE(stored.find(part), std::string::npos) << c.type << ": " << part << " in " << stored;

        // A separate database, not the project's, so the record found in it can only come from the
        // XML.
        PresetDatabase back;
        DataBufferIn in(stored.data(), int(stored.size()), 99);
        XMLReader reader(&in);
        ASSERT_TRUE(reader.read(&back)) << c.type;
        auto read = back.findRecord(Guid(String(kKey)), false);
        // Ends the test on a null result, since the comparison below dereferences it.
        ASSERT_NE(read, nullptr) << c.type;
        // The two are separate objects, so this compares what they hold and not their addresses.
        EXPECT_TRUE(*read == *record) << c.type;
    }
}

// A clone is a record of the same class with the same values; changing it leaves the original.
TEST_F(ElectricalPresetsTest, ClonesAreDeepCopiesOfTheirClass) {
    PlacementHeightPreset height;
    // The caller owns the clone; the cast below checks that its class survived a call made through
    // the base type.
    std::unique_ptr<PresetRecord> clone(height.clone());
    ASSERT_NE(dynamic_cast<PlacementHeightPreset*>(clone.get()), nullptr);
    EXPECT_TRUE(*clone == height);
    // Any value other than the default 1.2 would do: the clone now holds 0.3, so the two must
    // differ, and the original must still read 1.2.
    clone->setSetting(String("placementHeight"), RealSetting(0.3), 0);
    EXPECT_FALSE(*clone == height);
    // getSetting hands over a Setting that the caller must delete; the temporary pointer frees it
    // at the end of the statement.
    EXPECT_EQ(std::unique_ptr<Setting>(height.getSetting(String("placementHeight"), 0))->realValue(), 1.2);
    // The code is a text beside the number.
    const std::unique_ptr<Setting> code(height.getSetting(String("placementHeightCode"), 0));
    EXPECT_EQ(code->getKind(), Setting::Text);
    EXPECT_EQ(code->textValue(), String("1.2"));
}

} // namespace
} // namespace electricaltest
