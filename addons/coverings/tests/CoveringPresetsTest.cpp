// The preset types of the Vozidoziz add-on: the four attribute presets and the ten covering presets as
// the add-on registers them, their defaults shipped through the project's preset database and read
// back, element names, clones, and a legacy style file's preset of a covering type.
#include "data/CoveringPresets.h"
#include "CoveringsFixture.h"
#include "data/RoofCovering.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "model/Project.h"
#include "presets/AttributePresets.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"
#include "presets/PresetSettingsPanel.h"
#include "presets/tests/LegacyFile.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/CallLog.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/LibraryFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace coveringstest {

namespace {

// Drives the presets from their XML form up to the settings pages that apply them. The first tests
// make records, write them through xmlOf, read them back through readXml and compare. The page
// tests first load a library description that ties preset fields to tool parameters, then store a
// preset under kKey, the key that the tool's default also holds. A scripted dialog next opens the
// tool's settings, and the effect is read from the tool default, the macro file and the host's
// logs. The roof page works through queued tasks, while the door page writes a macro and finishes
// on an idle notice.
const char kKey[] = "12345678-1111-2222-3333-444455556666";

// The inner block ends the writer and its buffer before the string is read. A failed write is
// reported but does not stop the caller, which gets whatever text was produced.
std::string xmlOf(XMLShipping* root) {
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        EXPECT_TRUE(writer.write(root, false, false, false, false));
    }
    return std::string(out.getText(), std::size_t(out.getByteLength()));
}

// The outcome is returned and not checked here, so that each caller can assert it and stop before
// using a target that was not filled.
bool readXml(const std::string& bytes, XMLShipping* target) {
    DataBufferIn in(bytes.data(), int(bytes.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

class CoveringPresetsTest : public CoveringsTest {
protected:
    // Null when no project is open or when the package under this code is not a PresetDatabase.
    // The tests use the result directly, so they rely on the base SetUp having opened a project
    // with the add-on's database in it.
    static PresetDatabase* db() {
        Project* project = Host::instance().getProject();
        return project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
    }
};

// Each type is checked in two ways: fragments of its XML pin the default values and their
// spelling, and the round trip shows that reading restores an equal record. A changed default or a
// field added to a type therefore has to be changed in this table too.
TEST_F(CoveringPresetsTest, EveryTypeShipsItsDefaultsAndReadsThemBack) {
    const struct {
        const char* type;
        const std::type_info& cls;
        const char* display;
        std::size_t fields;
        std::vector<std::string> parts; // texts of the record's XML, in this order
    } cases[] = {
        {"LineAttributes", typeid(LineAttributesPreset), "Line Styles", 2, {"<lineType><value>1</value></lineType>"}},
        {"SectionAttributes", typeid(SectionAttributesPreset), "Section Styles", 5, {"<sectionFillBkgdPen>"}},
        {"TextStyle",
         typeid(TextStylePreset),
         "Text Styles",
         6,
         {"<textEffects><value>0</value><value>0</value><value>0</value></textEffects>", "<textFont><value>Arial",
          "<textSize><value>3.000000</value>"}},
        {"ViewAttributes", typeid(ViewAttributesPreset), "View Styles", 5, {"<viewLineType><value>1</value>"}},
        {"RoofCladding",
         typeid(RoofCladdingPreset),
         "Roof Cladding",
         10,
         {"<cladFillPatternCalculated><value>1</value>", "<roofCladdingType><value>Corrugate</value>"}},
        {"RoofFraming", typeid(RoofFramingPreset), "Roof Framing", 10, {"<roofFramingWithinRoof><value>0</value>"}},
        {"RoofEdgeBoards",
         typeid(RoofEdgeBoardsPreset),
         "Roof Edge Boards",
         17,
         {"<fasciaType><value></value></fasciaType>", "<ridgeBoardDrop/>", "<ridgeBoardN><value>1</value>",
          "<ridgeBoardThick/><ridgeBoardWidth/>"}},
        {"RoofSoffit", typeid(RoofSoffitPreset), "Roof Soffit", 5, {"<soffitThick><value>0.006000</value>"}},
        {"RoofFlashing", typeid(RoofFlashingPreset), "Roof Flashings", 26, {"<flashingBargeRunLong><value>0<"}},
        {"RoofGutter",
         typeid(RoofGutterPreset),
         "Roof Gutter",
         7,
         {"<gutterBargeType>", "<gutterDepth>", "<gutterDrop>", "<gutterHeight>", "<gutterLip>",
          "<gutterType><value>Half Round</value>", "<gutterWidth><value>0.120000</value>"}},
        {"RoofDownpipe",
         typeid(RoofDownpipePreset),
         "Roof Downpipe",
         11,
         {"<downpipeNeckAngle><value>3437.746771</value>", "<downpipeToeAngle><value>3437.746771</value>"}},
        {"WallCladding",
         typeid(WallCladdingPreset),
         "Wall Cladding",
         51,
         {"<wallBrickCutPosition><value>3</value><value>3</value></wallBrickCutPosition>",
          "<wallCladdingChangeWidth><value>0</value>", "<wallExternalCornerWidth><value>0.050000</value>",
          "<wallVerticalTrimPosition><value>Cladding</value><value>Cladding</value><value>Cladding</value>"
          "<value>Cladding</value><value>Cladding</value></wallVerticalTrimPosition>"}},
        {"HorizontalTrims", typeid(HorizontalTrimsPreset), "Wall Horizontal Trim", 6, {"<hTrimOrigin><value>Cladding"}},
        {"OpeningTrims",
         typeid(OpeningTrimsPreset),
         "Wall Opening",
         23,
         {"<oTrimOffset><value>0.000000</value><value>0.000000</value><value>0.000000</value><value>0.000000</value>"
          "</oTrimOffset>",
          "<oTrimSillFall><value>572.957795</value>",
          "<oTrimType><value>None</value><value>None</value><value>None</value></oTrimType>"}},
    };
    // The number of registered types must equal the number of rows, so a type registered without a
    // row here fails at once. The lookup by name in the loop covers the other direction.
    ASSERT_EQ(PresetDatabase::getDisplayNames().size(), std::size(cases));
    for (const auto& c : cases) {
        const String type(c.type);
        EXPECT_EQ(PresetDatabase::getDisplayNames().at(type), String(c.display)) << c.type;
        std::shared_ptr<PresetRecord> record(PresetDatabase::makeRecord(type));
        ASSERT_NE(record, nullptr) << c.type;
        // typeid applied to a reference gives the class of the object itself, so a record made as
        // a base or a sibling class fails, which a dynamic_cast to the base would let through.
        const PresetRecord& made = *record;
        EXPECT_EQ(typeid(made), c.cls) << c.type;
        EXPECT_EQ(record->getTypeName(), type);
        EXPECT_EQ(record->getFields().size(), c.fields) << c.type;

        // The database is emptied for each type, so the XML searched below holds this record and
        // none from an earlier row.
        db()->reset();
        record->setName(String("Default"));
        db()->getRecords().put(Guid(String(kKey)), record);
        const std::string stored = xmlOf(db());
        // Each search starts where the previous match ended, which makes the order of the
        // fragments part of the check: for RoofEdgeBoards, fasciaType has to come before
        // ridgeBoardDrop. After a miss the position stays, so the remaining fragments are still
        // looked for.
        std::size_t at = 0;
        for (const std::string& part : c.parts) {
            const std::size_t found = stored.find(part, at);
            EXPECT_NE(found, std::string::npos) << c.type << ": " << part << " in " << stored;
            at = found == std::string::npos ? at : found + part.size();
        }

        // A second database, filled from the text alone, so that the record found in it cannot be
        // the one stored above.
        PresetDatabase back;
        ASSERT_TRUE(readXml(stored, &back)) << c.type;
        auto read = back.findRecord(Guid(String(kKey)), false);
        ASSERT_NE(read, nullptr) << c.type;
        EXPECT_TRUE(*read == *record) << c.type;
    }
}

// Giving a preset an element name makes it a child: the name replaces the type as the XML element,
// while getTypeName still answers TextStyle. Clones must keep both the name and the changed
// settings.
TEST_F(CoveringPresetsTest, ElementNamesAndClones) {
    TextStylePreset caption("caption");
    EXPECT_TRUE(caption.isChild());
    EXPECT_EQ(caption.getTypeName(), String("TextStyle"));
    const std::string shipped = xmlOf(&caption);
    // rfind with position 0 can match at the very start only, so this asks whether the text begins
    // with the element.
    EXPECT_EQ(shipped.rfind("<caption>", 0), 0u) << shipped;
    EXPECT_FALSE(TextStylePreset().isChild());

    // The size is moved off its default of 3 before cloning; a clone that merely built a new
    // preset would show 3 and not 5.
    caption.setSetting(String("textSize"), RealSetting(5.0), 0);
    std::unique_ptr<PresetRecord> copy(caption.clone());
    EXPECT_EQ(xmlOf(copy.get()), xmlOf(&caption));
    // getSetting hands over a Setting that the caller has to delete, hence the temporary
    // unique_ptr.
    EXPECT_EQ(std::unique_ptr<Setting>(copy->getSetting(String("textSize"), 0))->realValue(), 5.0);

    OpeningTrimsPreset trims;
    std::unique_ptr<PresetRecord> clone(trims.clone());
    // The clone is made through the PresetRecord interface but must still be an
    // OpeningTrimsPreset.
    ASSERT_NE(dynamic_cast<OpeningTrimsPreset*>(clone.get()), nullptr);
    EXPECT_TRUE(*clone == trims);
    // Changing one value of the clone must break the equality and leave the source at 0.05, which
    // shows that the two share no settings.
    clone->setSetting(String("oTrimWidth"), RealSetting(0.07), 2);
    EXPECT_FALSE(*clone == trims);
    EXPECT_EQ(std::unique_ptr<Setting>(trims.getSetting(String("oTrimWidth"), 2))->realValue(), 0.05);
}

// The record type is not stated in the file as RoofGutter; the reader has to reach it from the
// title text "Preset Roof Gutters". The key and the name of the preset must survive the
// conversion.
TEST_F(CoveringPresetsTest, ALegacyCoveringPresetBecomesARecordOfItsType) {
    presetstest::LegacyFile file(true);
    file.header("Mac", "Version:5", 1);
    file.text("KT Vozidoziz - Preset Roof Gutters").text("").int32(0).int32(1);
    file.preset("Box Gutter", kKey).int32(0).int32(0);
    ASSERT_TRUE(db()->readLegacyData(file.bytes().data(), file.bytes().size(), nullptr));
    auto record = db()->findRecord(Guid(String(kKey)), false);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(dynamic_cast<const RoofGutterPreset*>(record.get()), nullptr);
    EXPECT_EQ(record->getRecordName(), String("Box Gutter"));
}

// The roof covering tool's default names a roof gutter preset of the project through its key.
class StylesPageTest : public CoveringPresetsTest {
protected:
    // Ties the preset's gutterWidth field to the tool parameter of the same name, and names the
    // four parameters that hold the preset's name, echo, key and status. SetUp has to add a
    // parameter for each name used here.
    static constexpr const char* kLibrary = R"(<kestrovaLibrary version="1"><presetList>
<preset type="RoofGutter" menuName="gutterStyles"><nameParameter name="gutterName"/><echoParameter name="gutterEcho"/>
<keyParameter name="gutterKey"/><statusParameter name="gutterStatus"/>
<settingList><setting field="gutterWidth"><parameter name="gutterWidth"/></setting></settingList>
<indexRange row="0" count="1"/></preset></presetList></kestrovaLibrary>)";

    // The base SetUp runs first because the add-on and the project's database are needed here. The
    // preset holds 0.15 and the tool default 0.12, so a width of 0.15 later proves that the preset
    // was applied. Name and echo start empty, which leaves the key as the link to the preset.
    void SetUp() override {
        CoveringPresetsTest::SetUp();
        KestrovaLibrary* library = coveringsAddon()->getKestrovaLibrary();
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(readXml(kLibrary, library));
        auto wide = std::make_shared<RoofGutterPreset>();
        wide->setName(String("Wide"));
        wide->setSetting(String("gutterWidth"), RealSetting(0.15), 0);
        db()->getRecords().put(Guid(String(kKey)), wide);

        namespace id = hostapi::paramtypeid;
        auto& parameters = roofDefault().parameters;
        parameters.push_back(standin::PartParameter::text("gutterName", ""));
        parameters.push_back(standin::PartParameter::text("gutterEcho", ""));
        parameters.push_back(standin::PartParameter::text("gutterKey", kKey));
        parameters.push_back(standin::PartParameter::number("gutterStatus", id::Integer, 0));
        parameters.push_back(standin::PartParameter::number("gutterWidth", id::Length, 0.12));
    }
    // Returns a reference into the project's model, so what SetUp adds through it is what the
    // settings page finds.
    standin::ToolDefault& roofDefault() {
        return host_->model().project.toolDefault(kestrova::Object::TypeCode, RoofCovering::Variation);
    }
    // Gives -1 when the parameter is missing, a value that no test expects as a width.
    double gutterWidth() {
        for (const standin::PartParameter& p : roofDefault().parameters)
            if (p.name == "gutterWidth")
                return p.value();
        return -1;
    }
    // Opens the roof covering tool's settings, the Styles page playing the actions; true when accepted.
    bool openRoofSettings(std::vector<standin::DialogAction> actions) {
        // The script has to be in place before the settings open, since the dialog takes its
        // actions from it while openToolSettings runs.
        dialogs().script(standin::DialogScript{PresetSettingsPanel::kPageResource, {}, std::move(actions)});
        return Host::instance().openToolSettings(kestrova::Object::TypeCode, RoofCovering::Variation);
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // Counts from the start of the host's log, not from the last call, so an expected number
    // includes whatever happened earlier in the test.
    std::size_t count(const char* service) {
        const auto& entries = host_->log().entries();
        return std::size_t(std::count_if(entries.begin(), entries.end(),
                                         [&](const standin::LogEntry& e) { return e.service == service; }));
    }
    // Matches the start of each entry because the call's arguments follow its name. Like count, it
    // is a running total.
    std::size_t writes() const {
        const auto& calls = host_->settingsCalls();
        return std::size_t(std::count_if(calls.begin(), calls.end(),
                                         [](const std::string& c) { return c.rfind("setDefaultElement", 0) == 0; }));
    }
    using Kind = standin::DialogAction::Kind;
};

// Writing the preset changes the tool default, and the page is told of that change as of any
// other. If it did not recognise its own write it would queue a processor for it and the count
// would be 2 or more.
TEST_F(StylesPageTest, OpeningQueuesOneProcessorThatWritesThePresetOnceAndDropsItsEcho) {
    ASSERT_TRUE(openRoofSettings({{Kind::RunTasks}, {Kind::Ok}}));
    EXPECT_EQ(count("postTask"), 1u); // the echo of the write queued nothing
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    EXPECT_DOUBLE_EQ(gutterWidth(), 0.15);
}

// Opening and the three edits each queue a processor before any of them runs. The preset wins over
// the edits: the width ends at 0.15, not 0.2, after a single write.
TEST_F(StylesPageTest, ChangesBeforeTheLoopRunsQueueATaskEachOfWhichOnlyTheFirstWrites) {
    standin::DialogAction edit{Kind::EditDefault, 0};
    edit.text = "gutterWidth=0.2";
    ASSERT_TRUE(openRoofSettings({edit, edit, edit, {Kind::RunTasks}, {Kind::Ok}}));
    EXPECT_EQ(count("postTask"), 4u); // the page opened, then three changes
    EXPECT_EQ(writes(), 1u);
    EXPECT_DOUBLE_EQ(gutterWidth(), 0.15);
}

TEST_F(StylesPageTest, ManageStylesOpensTheStylesDialog) {
    // The inner dialog opens while the page's click is still being handled, so its script must be
    // given before the page is opened.
    dialogs().script(standin::DialogScript{32604, {}, {{Kind::Cancel}}});
    standin::DialogAction manage{Kind::Click, PresetSettingsPanel::kManageItem};
    manage.number = 1; // the page's item, not the dialog's OK
    ASSERT_FALSE(openRoofSettings({manage, {Kind::Cancel}}));
    const auto& records = dialogs().records();
    // Records are also kept for dialogs as they close; atOpen picks the moment the dialog appears.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [](const standin::DialogRecord& r) { return r.atOpen && r.resourceId == 32604; }));
    EXPECT_EQ(count("postTask"), 2u); // the page opened, then its button's event was handled
}

// Quitting must drop the queued processor, not run it: the queue is emptied, one cancellation is
// logged and the number of writes stays as it was.
TEST_F(StylesPageTest, AProcessorStillQueuedWhenTheHostQuitsNeverRuns) {
    // The dialog is left by Cancel before the loop turns: the page's processor stays queued.
    ASSERT_FALSE(openRoofSettings({{Kind::Cancel}}));
    ASSERT_EQ(host_->pendingTaskCount(), 1u);
    const std::size_t before = writes();
    host_->quit();
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(count("cancelled"), 1u);
}

// A door page of the framework's Styles page, registered as an add-on registers it, over a door default
// whose counter is 4 and whose cladding preset key names "Tiled"; the macro part has a file of the test.
class DoorStylesPageTest : public CoveringPresetsTest {
protected:
    // Ties roofCladdingType to the door parameter of the same name. The counter parameter is not
    // listed here, although the door must have it for the macro.
    static constexpr const char* kDoorLibrary = R"(<kestrovaLibrary version="1"><presetList>
<preset type="RoofCladding" menuName="cladStyles"><nameParameter name="cladName"/><echoParameter name="cladEcho"/>
<keyParameter name="cladKey"/><statusParameter name="cladStatus"/>
<settingList><setting field="roofCladdingType"><parameter name="roofCladdingType"/></setting></settingList>
<indexRange row="0" count="1"/></preset></presetList></kestrovaLibrary>)";
    static constexpr std::int16_t kDoor = hostapi::elemtype::Door;

    void SetUp() override {
        CoveringPresetsTest::SetUp();
        ASSERT_TRUE(readXml(kDoorLibrary, coveringsAddon()->getKestrovaLibrary()));
        auto tiled = std::make_shared<RoofCladdingPreset>();
        tiled->setName(String("Tiled"));
        // The preset says "Tile" and the door below says "Wood", so the macro has something to
        // assign.
        tiled->findField(String("roofCladdingType"), String())->setValue(StringSetting(String("Tile")), 0);
        db()->getRecords().put(Guid(String(kKey)), tiled);

        // The macro file begins with other text, so the test can tell that it was replaced as a
        // whole. The returned path is kept for macro() and registrations().
        macroPath_ = standin::addPresetRefreshMacro(host_->library(), (root_ / "library").string(), "old text");
        namespace id = hostapi::paramtypeid;
        standin::ToolDefault& door = host_->model().project.toolDefault(kDoor, 0);
        door.record.header.typeID = kDoor;
        door.record.opening.sill = 0.9;
        // The counter starts at 4, which is why the macro is expected to carry 5. Name and echo
        // already agree with the preset, yet the cladding value differs from it.
        door.parameters = {
            standin::PartParameter::number("KTPresetRefreshCounter", id::Integer, 4),
            standin::PartParameter::text("cladName", "Tiled"),
            standin::PartParameter::text("cladEcho", "Tiled"),
            standin::PartParameter::text("cladKey", kKey),
            standin::PartParameter::number("cladStatus", id::Integer, 0),
            standin::PartParameter::text("roofCladdingType", "Wood"),
        };
        // The page is made by the test and not by the add-on, so the test can ask it for its
        // pending state and its saved sill height.
        page_ = std::make_unique<PresetSettingsPanel>(32528, element_id(std::uint8_t(kDoor)), 0, false);
        ASSERT_TRUE(page_->registerInterface());
        ASSERT_TRUE(page_->initialize());
    }
    // The page is released while the host is still up. Left to the destructor it would go after
    // the base TearDown.
    void TearDown() override {
        page_.reset();
        CoveringPresetsTest::TearDown();
    }
    // Read in binary so that line ends are compared as written. An empty file gives an empty
    // string, which is the state expected after the idle notice.
    std::string macro() const {
        std::ifstream in(macroPath_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Opens the door settings with the actions; the sill of the dialog's door as it closes.
    double openDoorSettings(std::vector<standin::DialogAction> actions) {
        // Stays -1 if the page never closes or its element has no sill, so a missing reading
        // cannot pass for a height.
        double sill = -1;
        dialogs().script(standin::DialogScript{PresetSettingsPanel::kPageResource, {}, std::move(actions)});
        // The height has to be read as the page closes, while its element can still be asked for;
        // once openToolSettings returns, the dialog is over. Records of opening and of other
        // dialogs are passed over.
        dialogs().onRecord = [&](const standin::DialogRecord& r) {
            if (r.atOpen || r.resourceId != PresetSettingsPanel::kPageResource)
                return;
            if (auto door = page_->getElement(false))
                if (auto* opening = dynamic_cast<Ruzevuv*>(door.get()))
                    sill = opening->getSillHeight();
        };
        Host::instance().openToolSettings(kDoor, 0);
        // The callback refers to the local sill, so it must not outlive this call.
        dialogs().onRecord = nullptr;
        return sill;
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // Counts the library registrations whose arguments name the macro file, leaving out those of
    // other parts.
    std::size_t registrations() {
        const auto& entries = host_->log().entries();
        return std::size_t(std::count_if(entries.begin(), entries.end(), [&](const standin::LogEntry& e) {
            return e.service == "LPRG" && e.args.find("type 10 \"" + macroPath_ + "\"") != std::string::npos;
        }));
    }

    std::string macroPath_;
    std::unique_ptr<PresetSettingsPanel> page_;
    using Kind = standin::DialogAction::Kind;
};

// Two openings of the same page: the first shows the state left waiting for the idle notice, the
// second lets that notice arrive. The sill of 0.9 is raised by 3 to 3.9 as the page opens, and the
// macro carries the line that puts 0.9 back.
TEST_F(DoorStylesPageTest, TheMacroAssignsThePresetAndTheSillIsNudgedThenSetBack) {
    EXPECT_DOUBLE_EQ(openDoorSettings({{Kind::Cancel}}), 3.9);
    // The counter goes from 4 to 5. The macro stores 5 before it assigns the preset's values, so a
    // further run that finds 5 ends at the second line and does not assign them again. The sill is
    // compared with a tolerance and written when it differs by more than 1e-05.
    EXPECT_EQ(macro(), "KTPresetRefreshCounter = int(a)\n"
                       "if (KTPresetRefreshCounter = 5) then end\n"
                       "KTPresetRefreshCounter = 5\n"
                       "parameters KTPresetRefreshCounter = 5\n"
                       "roofCladdingType = \"Tile\"\n"
                       "parameters roofCladdingType = \"Tile\"\n"
                       "if (abs(ac_wido_sill - 0.9) > 1e-05) then ac_wido_sill = 0.9\n"
                       "print \"ac_wido_sill = \", ac_wido_sill");
    EXPECT_EQ(registrations(), 1u);
    EXPECT_EQ(std::count_if(host_->log().entries().begin(), host_->log().entries().end(),
                            [](const standin::LogEntry& e) { return e.service == "postTask"; }),
              0); // a door page writes the macro at once
    // The refresh outlasts the cancelled dialog, and the page keeps the height from before the
    // nudge, since 3.9 would be the wrong value to return to.
    EXPECT_TRUE(page_->isRefreshPending());
    EXPECT_DOUBLE_EQ(page_->getSavedSillHeight(), 0.9);

    // The idle notice writes 1.9, then 0.9, and empties the macro.
    const std::size_t before = host_->settingsCalls().size();
    // With the idle notice played before Cancel, the height read at closing is back at 0.9 and not
    // the raised 3.9.
    EXPECT_DOUBLE_EQ(openDoorSettings({{Kind::SettingsIdle}, {Kind::Cancel}}), 0.9);
    EXPECT_EQ(macro(), "");
    EXPECT_FALSE(page_->isRefreshPending());
    const auto& calls = host_->settingsCalls();
    // Counting starts at the index saved before the second opening. An index is kept and not an
    // iterator, because the list grows in between.
    EXPECT_EQ(std::count_if(calls.begin() + std::ptrdiff_t(before), calls.end(),
                            [](const std::string& c) { return c.rfind("setDefaultElement", 0) == 0; }),
              3); // the nudge at open, then 1.9 and 0.9
}

} // namespace

} // namespace coveringstest
