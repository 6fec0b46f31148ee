// Schedule objects through the stand-in host: the "_Schedule" part found or generated into the
// library's schedule-object folder, and the values a new object carries.
#include "data/ScheduleObject.h"
#include "CollationFixture.h"

#include "elements/Object.h"
#include "libraryparts/TypedParameters.h"

#include <filesystem>

namespace joinerytest {

using collation::texts;

namespace {

// The single empty text differs from what the tests expect to read back, so identifiers found in
// the object must have been put there and not left over from the part.
PartParameter textArray(const char* name) {
    return texts(name, 1, {""});
}

// Starts as a 1 by 1 grid holding 0. With two doors the object is expected to have two rows, so
// the array has to grow as well as change.
PartParameter boolArray(const char* name) {
    PartParameter p = PartParameter::grid(name, hostapi::paramtypeid::Boolean, 1, 1, {0});
    return p;
}

std::string text(Object& object, const char* name, std::uint64_t row = 0) {
    auto* p = dynamic_cast<StringParameter*>(object.findParameter(String(name)));
    return p && row < p->getDim1() ? std::string(p->getText(row, 0).getText()) : std::string("<none>");
}

// The -1.0 for a missing or differently typed parameter cannot pass for an expected value here,
// since the tests look for 0.3 and 0.0.
double number(Object& object, const char* name) {
    auto* p = dynamic_cast<ParameterForm<double>*>(object.findParameter(String(name)));
    return p ? p->getValue(0, 0) : -1.0;
}

} // namespace

// The library's selected folder inside the test's root, the source part "Schedule Object" of the schedule
// family and the door parameters a schedule object reads.
class ScheduleObjectTest : public CollationTest {
protected:
    // The folder has to exist on disk and be the selected one, index 0 of a list of one, because
    // generated parts are written below it.
    void beforeOpening() override {
        folder_ = root_ / "library";
        std::filesystem::create_directories(folder_);
        host_->library().folders() = {{folder_.string() + "/"}};
        host_->library().selectedFolder() = 0;
    }
    // The source carries six sections. The first test expects ANCS, MCRS and TYPE to be gone from
    // the generated part and 3DSC to remain, so removing a code here would weaken those checks.
    // Its ownId is the schedule family, which a generated part then names as its parentId.
    void SetUp() override {
        CollationTest::SetUp();
        standin::StoredPart source;
        source.type = hostapi::libtype::Object;
        source.documentName = "Schedule Object";
        source.ownId = kScheduleFamily;
        for (const std::uint32_t code : {hostapi::fourCC("ANCS"), hostapi::fourCC("MCRS"), hostapi::fourCC("TYPE"),
                                         hostapi::fourCC("PARD"), hostapi::fourCC("2DSC"), hostapi::fourCC("3DSC")})
            source.setText(code, "text");
        // Kept so that a test can take this part out of the schedule family later by changing its
        // ownId.
        sourceIndex_ = host_->library().addPart(source);
    }
    // The start values are chosen to differ from the results: sill 7 against 0, "x" and "?"
    // against empty texts, updateAll 0 against 1. A value merely copied from the door's part would
    // therefore show up as a failure.
    static std::vector<PartParameter> doorParameters() {
        return {textArray("kestTBIDs"),
                textArray("kestTBGUID"),
                boolArray("kestTBMirrored"),
                PartParameter::text("kestTBID", "x"),
                PartParameter::number("kestWallThickness", hostapi::paramtypeid::Length, 0),
                PartParameter::number("kestSillHeight", hostapi::paramtypeid::Length, 7),
                PartParameter::text("renovationStatus", "?"),
                PartParameter::number("updateAll", hostapi::paramtypeid::Integer, 0)};
    }
    // Repeats the place and name that generation uses, so "Panel Door" gives "Panel
    // Door_Schedule.gsm". It builds the path without touching the disk.
    std::filesystem::path generatedFile(const std::string& part) const {
        return folder_ / "Kestrova" / "Door and Window Schedule Objects" / (part + "_Schedule.gsm");
    }
    // Collects the new doors into fresh groups and makes the object for the first group. The specs
    // of one call must fall into a single group, or the size check fails. Sorting comes before the
    // object is made because its rows follow the order of the group: doors added as D:2, D:1 come
    // out as D:1, D:2.
    std::shared_ptr<Object> make(const std::vector<DoorSpec>& specs, Object* templateObject = nullptr) {
        groups_ = std::make_unique<JoineryGroups>();
        for (const DoorSpec& spec : specs)
            addToGroups(*groups_, addDoor(spec), *schedule_);
        EXPECT_EQ(groups_->size(), 1u);
        groups_->begin()->second->sortByListingText();
        return makeScheduleObject(groups_->begin()->first, *groups_->begin()->second, templateObject);
    }
    // The index of the library's part of that name; 0 when there is none.
    std::int32_t partNamed(const std::string& name) const {
        // Part indices run from 1 to count inclusive, which leaves 0 free to mean that nothing was
        // found.
        for (std::int32_t i = 1; i <= host_->library().count(); ++i)
            if (host_->library().part(i)->documentName == name)
                return i;
        return 0;
    }
    // The groups were filled from the doors and the schedule of the base fixture, so they are
    // released before the base tears those down.
    void TearDown() override {
        groups_.reset();
        CollationTest::TearDown();
    }

    std::filesystem::path folder_;
    std::int32_t sourceIndex_ = 0;
    std::unique_ptr<JoineryGroups> groups_;
};

TEST_F(ScheduleObjectTest, AMissingPartIsGeneratedFromTheDoorsPartOverTheScheduleSource) {
    schedule_->isListingID = true;
    // The doors go in with D:2 first, and just D:1 is mirrored. The rows read below then show both
    // that the group was sorted and that the mirrored flag moved along with its door.
    const auto object = make({DoorSpec().withID("D:2").with(doorParameters()),
                              DoorSpec().withID("D:1").withMirror().with(doorParameters())});
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(std::filesystem::exists(generatedFile("Panel Door")));

    const std::int32_t index = partNamed("Panel Door_Schedule");
    ASSERT_GT(index, 0);
    const standin::StoredPart& part = *host_->library().part(index);
    EXPECT_EQ(part.parentId, kScheduleFamily);
    // The add-on asks for a new family with the all-zero one, and the host gives the part its own.
    const std::string zero = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
    // The loop does not stop at a match, so this ends up with the arguments of the last "LPCR"
    // request. It stays empty when there was none, and the search below then fails.
    std::string created;
    for (const standin::LogEntry& e : host_->log().entries())
        if (e.area == "request" && e.service == "LPCR")
            created = e.args;
    EXPECT_NE(created.find("\"Panel Door_Schedule\" overwrite 1 family " + zero), std::string::npos) << created;
    EXPECT_NE(part.ownId, zero);
    // Looks for at least one character besides braces, dashes and zeros, so a zero identifier
    // written in another form would fail too.
    EXPECT_NE(part.ownId.find_first_not_of("{}-0"), std::string::npos);
    EXPECT_EQ(part.flagB, 1);
    EXPECT_EQ(part.flagA, 0);
    ASSERT_FALSE(part.parameters.empty());
    // The door's parameters have no "kestWiDoName", so it must have been added during generation,
    // and ahead of the others.
    EXPECT_EQ(part.parameters.front().name, "kestWiDoName");
    EXPECT_EQ(part.parameters.front().texts, (std::vector<std::string>{"Panel Door"}));
    for (const std::uint32_t gone : {hostapi::fourCC("ANCS"), hostapi::fourCC("MCRS"), hostapi::fourCC("TYPE")})
        EXPECT_EQ(part.section(gone), nullptr) << gone;
    EXPECT_NE(part.section(hostapi::fourCC("3DSC")), nullptr);

    // The object: the group's identifiers in sorted order, the key's values, the table's rows.
    EXPECT_EQ(text(*object, "kestTBIDs", 0), "D:1");
    EXPECT_EQ(text(*object, "kestTBIDs", 1), "D:2");
    // Row 0 belongs to D:1, which was added second and is therefore doors_[1].
    EXPECT_EQ(text(*object, "kestTBGUID", 0), doors_[1]->getLinkGuid().toString().getText());
    auto* mirrored = dynamic_cast<BooleanParameter*>(object->findParameter(String("kestTBMirrored")));
    ASSERT_NE(mirrored, nullptr);
    // Stops the test unless there are two rows, since row 1 is read next.
    ASSERT_EQ(mirrored->getDim1(), 2u);
    EXPECT_TRUE(mirrored->getValue(0, 0));
    EXPECT_FALSE(mirrored->getValue(1, 0));
    EXPECT_EQ(text(*object, "kestTBID"), "");
    EXPECT_EQ(text(*object, "kestWiDoName"), "Panel Door");
    EXPECT_DOUBLE_EQ(number(*object, "kestWallThickness"), 0.3);
    EXPECT_DOUBLE_EQ(number(*object, "kestSillHeight"), 0.0); // the door's own sill, not its parameter
    EXPECT_EQ(text(*object, "renovationStatus"), "");
    auto* update = dynamic_cast<IntegerParameter*>(object->findParameter(String("updateAll")));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->getValue(0, 0), 1);

    // Next time the part is found: nothing is written again.
    std::filesystem::remove(generatedFile("Panel Door"));
    // The file was removed but the library still holds the part. A file that reappeared would mean
    // the part had been generated a second time.
    ASSERT_NE(make({DoorSpec().withID("D:3").with(doorParameters())}), nullptr);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Panel Door")));
}

// Each case checks the null result and also that no file was left behind, so giving up only after
// writing would fail as well.
TEST_F(ScheduleObjectTest, NoObjectWhenThePartCannotBeHadOrWouldBeWrittenOutsideTheFolder) {
    // A part with "sch_StructureStr" is never generated for.
    EXPECT_EQ(make({DoorSpec().with({texts("sch_StructureStr", 1, {"frame"})})}), nullptr);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Panel Door")));

    // A name that would leave the folder gives nothing, and no file anywhere.
    standin::StoredPart evil;
    evil.type = hostapi::libtype::Door;
    evil.documentName = "../Evil";
    // The doors added from here on stand on this part, so its name becomes the base of the
    // schedule part's name.
    partIndex_ = host_->library().addPart(evil);
    EXPECT_EQ(make({DoorSpec().with(doorParameters())}), nullptr);
    // Walks the whole of root_, one level above the library folder, so a file that had climbed out
    // of that folder would be found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        EXPECT_EQ(entry.path().filename().string().find("Evil"), std::string::npos) << entry.path();
    EXPECT_EQ(partNamed("../Evil_Schedule"), 0);

    // Without the source part of the schedule family nothing is generated either.
    standin::StoredPart plain;
    plain.type = hostapi::libtype::Door;
    plain.documentName = "Casement";
    partIndex_ = host_->library().addPart(plain);
    // The source part stays in the library under its name and just its family changes, which shows
    // that it is looked up by family. "Casement" is a fresh name, so no earlier case can have left
    // a schedule part for it.
    host_->library().part(sourceIndex_)->ownId =
        "{11111111-1111-1111-1111-111111111111}-{00000000-0000-0000-0000-000000000000}";
    EXPECT_EQ(make({DoorSpec().with(doorParameters())}), nullptr);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Casement")));
}

// Values arrive in two layers: first the template's, then those taken from the doors. The two
// texts set on the template show one that survives and one that is replaced.
TEST_F(ScheduleObjectTest, AnExistingSchedulePartTakesTheTemplatesValuesAndThenTheDoors) {
    standin::StoredPart own;
    own.type = hostapi::libtype::Object;
    own.documentName = "Panel Door_Schedule";
    own.parentId = kScheduleFamily;
    own.parameters = doorParameters();
    // Neither this title nor "kestWiDoName" is among the door's parameters. The title can
    // therefore come just from the template, while the name is filled in from the door's part.
    own.parameters.push_back(PartParameter::text("kestPanelTitle", ""));
    own.parameters.push_back(PartParameter::text("kestWiDoName", ""));
    host_->library().addPart(own);

    Object templateObject(String("Panel Door_Schedule"), Host::instance().getLibrary());
    templateObject.getSource();
    dynamic_cast<StringParameter*>(templateObject.findParameter(String("kestPanelTitle")))
        ->setText(String("Entrance"), 0, 0);
    // The door supplies this value itself, so "Kept?" must not survive.
    dynamic_cast<StringParameter*>(templateObject.findParameter(String("renovationStatus")))
        ->setText(String("Kept?"), 0, 0);

    // Phases are switched on so that the empty status below follows from the door's own status.
    schedule_->isShowPhase = true;
    const auto object = make({DoorSpec().with(doorParameters())}, &templateObject);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(std::filesystem::exists(generatedFile("Panel Door")));
    EXPECT_EQ(text(*object, "kestPanelTitle"), "Entrance");
    EXPECT_EQ(text(*object, "kestWiDoName"), "Panel Door");
    EXPECT_EQ(text(*object, "renovationStatus"), ""); // the door's status 0 names no phase
}

} // namespace joinerytest
