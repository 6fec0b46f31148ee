// The schedule database: naming, duplicating, reading, exporting, the schedule of a worksheet, the
// worksheet of a schedule, and the two drawing filters.
#include "data/ScheduleDatabase.h"
#include "JoineryFixture.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "elements/Object.h"
#include "model/Navigator.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/NavigatorTree.h"

#include <vector>

namespace joinerytest {
namespace {

// The root entry of the project map that SetUp adds. The worksheet entries made by addWorksheet
// have Guids of the form {0x4E00, n}, so none of them can equal it.
constexpr hostapi::Guid kProjectRoot{0x7001, 0};

std::string text(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

// The inner block destroys the writer first and the buffer after it, before `out` is read, so
// whatever either of them still delivers on destruction is in the returned text.
std::string xmlText(XMLShipping* root) {
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        writer.write(root, false, false, false, false);
    }
    return text(out);
}

// The length is passed explicitly, so the input needs no terminating zero. `xml` must outlive the
// call, which holds for the literals passed here because buffer and reader end with the function.
bool readXml(const std::string& xml, XMLShipping* target) {
    DataBufferIn in(xml.data(), static_cast<int>(xml.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

class ScheduleDatabaseTest : public JoineryTest {
protected:
    // The map is added before the project is opened, and both come after the base SetUp, which has
    // to run first because `host_` is used here.
    void SetUp() override {
        JoineryTest::SetUp();
        host_->model().project.navigator.addMap(1, "Project", kProjectRoot);
        host_->openProject("/tmp/ruzevuv-database.pln");
    }
    // Looks the database up again at every call, so a test that reopens the project doesn't go on
    // with a reference from before. The result is dereferenced unchecked: a project must be open.
    static ScheduleDatabase& db() { return *findProjectSchedules(); }
    // Inserts a fresh record, since the empty first Guid names no record to copy. The record may
    // end up with another name than `name` when that one is taken. The cut mark is set after the
    // insertion, so the naming itself still treats the record as not cut.
    static std::shared_ptr<Schedule> put(const char* name, bool cut = false) {
        const Guid key = db().insertRecord(Guid(), String(name), Guid());
        auto record = db().findRecord(key, false);
        record->setCut(cut);
        return record;
    }
    // A worksheet in the host with its project-map entry (texts 2 and 3 its name and id); its database Guid.
    hostapi::Guid addWorksheet(std::uint64_t n, const std::string& name, const std::string& id) {
        // The same n goes into two different Guids: n = 1 gives the database {0x3025, 1} and the
        // navigator entry {0x4E00, 1}. Tests rely on this to write down the entry's Guid
        // themselves. They reopen the project after adding worksheets and before looking them up.
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3025, n};
        standin::setFieldText(info.text1, name);
        standin::setFieldText(info.text2, name);
        standin::setFieldText(info.text3, id);
        standin::elementAreas().elements.registry().add(info);
        host_->model().project.navigator.worksheetAdded(hostapi::Guid{0x4E00, n}, info.databaseGuid, name, id);
        return info.databaseGuid;
    }
};

// A free name is kept. For a taken one the number at its end goes one past the highest in use, not
// into the first gap: with "Door 07" and "Door 09" present, "Door 07" becomes "Door 10" and not
// "Door 08". A name without a number gets 1 appended with no space.
TEST_F(ScheduleDatabaseTest, NamesOfInsertedSchedules) {
    struct Case {
        std::vector<const char*> existing;
        const char* wanted;
        const char* given;
    };
    // In the case of "Door 07" beside "Door 7" both count as 7, so the next number is 8, written
    // with the two digits of the wanted name.
    const Case cases[] = {
        {{}, "", "Untitled"},
        {{"Untitled"}, "", "Untitled1"},
        {{"Untitled", "Untitled1"}, "", "Untitled2"},
        {{"Door 07", "Door 09"}, "Door 07", "Door 10"},
        {{"Door 07", "Door 7"}, "Door 07", "Door 08"}, // the width follows the wanted name
        {{"Door 7"}, "Door 07", "Door 07"},            // no name is equal
        {{"12"}, "12", "13"},
    };
    // The existing names go through the same insertion as the wanted one, so the names listed in a
    // case must not clash with one another, or they would be renamed before the check.
    for (const Case& c : cases) {
        db().reset();
        for (const char* name : c.existing)
            put(name);
        EXPECT_EQ(text(put(c.wanted)->getRecordName()), c.given) << c.wanted;
    }

    // A cut schedule of the name gives its name to the new one and takes the next number.
    db().reset();
    // `cut` points to the record itself, so the rename caused by the second insertion shows
    // through this pointer without another lookup.
    const auto cut = put("Level 3", true);
    EXPECT_EQ(text(put("Level 3")->getRecordName()), "Level 3");
    EXPECT_EQ(text(cut->getRecordName()), "Level 4");
}

TEST_F(ScheduleDatabaseTest, ADuplicateHasEveryMemberButTheWorksheet) {
    const auto original = put("Door Schedule");
    original->code = String("DS1");
    original->worksheetID = Guid(hostapi::Guid{0x4E00, 9});
    original->scale = 20;
    original->visibleLayer = {2, 4};
    original->isCollated = true;
    // The clash lookup serves to get the original's key from its name. With that key as the first
    // argument insertRecord copies the record, and the empty name makes the copy take the
    // original's name, numbered to "Door Schedule1".
    const Guid key = db().insertRecord(db().findNameClash(String("Door Schedule"), Guid()), String(), Guid());
    const auto copy = db().findRecord(key, false);
    // Were both pointers the same record, the comparisons of members below would compare it with
    // itself and prove nothing.
    ASSERT_NE(copy, original);
    EXPECT_EQ(text(copy->getRecordName()), "Door Schedule1");
    EXPECT_FALSE(copy->worksheetID.isValid());
    EXPECT_EQ(text(copy->code), "DS1");
    EXPECT_EQ(copy->scale, 20);
    EXPECT_EQ(copy->visibleLayer, original->visibleLayer);
    EXPECT_TRUE(copy->isCollated);
    // The worksheet link is dropped in the copy alone; taking it from the original would cut the
    // existing schedule off its worksheet.
    EXPECT_TRUE(original->worksheetID.isValid());
}

TEST_F(ScheduleDatabaseTest, ReadingKeepsTheFirstOfAKeyAndSkipsOtherElements) {
    // Reads into a database of its own, apart from the project's. The door has a key that no
    // schedule uses, so it is left out for its element name and not as a duplicate. Neither it nor
    // the repeated key makes the read fail.
    ScheduleDatabase read;
    ASSERT_TRUE(readXml("<scheduleDatabase><records>"
                        "<schedule key=\"00000001-0000-0000-0000-000000000000\"><name>First</name></schedule>"
                        "<door key=\"00000002-0000-0000-0000-000000000000\"><name>Door</name></door>"
                        "<schedule key=\"00000001-0000-0000-0000-000000000000\"><name>Second</name></schedule>"
                        "</records></scheduleDatabase>",
                        &read));
    ASSERT_EQ(read.getRecords().size(), 1u);
    EXPECT_EQ(text(read.getRecords().begin()->second->getRecordName()), "First");
}

TEST_F(ScheduleDatabaseTest, AnExportHoldsEveryRecord) {
    put("Door Schedule");
    put("Old Schedule", true);
    // Both values of the flag must give the same contents, cut records included. Each round fills
    // a new collection, so the second can't pass on the output of the first.
    for (const bool copyFirst : {false, true}) {
        UserDatabaseCollection collection;
        db().exportRecords(collection, copyFirst, {});
        const std::string xml = xmlText(&collection);
        // The first tag of the text has to be the root element, with no other markup ahead of it.
        EXPECT_EQ(xml.find("<Tamberlo>"), xml.find('<')) << xml;
        EXPECT_NE(xml.find("<name>Door Schedule</name>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<name>Old Schedule</name>"), std::string::npos) << xml;
    }
    EXPECT_EQ(db().getRecords().size(), 2u);
}

TEST_F(ScheduleDatabaseTest, TheWorksheetOfASchedule) {
    // Two worksheets share the name, so the name alone can't decide; the code "DS1" picks the
    // first.
    const hostapi::Guid named = addWorksheet(1, "Door Schedule", "DS1");
    addWorksheet(2, "Door Schedule", "DS2");
    host_->openProject("/tmp/ruzevuv-database.pln");
    Project& project = *Host::instance().getProject();

    // By its name and code: the navigator entry's Guid is stored.
    const auto door = put("Door Schedule");
    door->code = String("DS1");
    Worksheet* found = door->locateWorksheet();
    ASSERT_NE(found, nullptr);
    // The worksheet answers with its database Guid {0x3025, 1}, while the schedule stores the Guid
    // of the navigator entry, {0x4E00, 1}. The two must not be mixed up.
    EXPECT_EQ(found->getGuid(), Guid(named));
    EXPECT_EQ(door->worksheetID, Guid(hostapi::Guid{0x4E00, 1}));
    // By "worksheetID" from then on; the database finds the schedule of the worksheet.
    EXPECT_EQ(door->locateWorksheet(), found);
    EXPECT_EQ(db().findByWorksheet(*found).second, door);

    // A new one, named with the schedule's name and carrying its code.
    const auto window = put("Window Schedule");
    window->code = String("WS1");
    // Counted before the worksheet is made, to show that making it adds no undo step.
    const std::size_t steps = host_->undoSteps().size();
    Worksheet* made = window->locateWorksheet();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(text(made->getText2()), "Window Schedule");
    EXPECT_EQ(text(made->getText3()), "WS1");
    EXPECT_TRUE(window->worksheetID.isValid());
    EXPECT_EQ(findWorksheet(window->worksheetID), made);
    EXPECT_EQ(host_->undoSteps().size(), steps);
    // The new worksheet's entry follows its texts, so it is found by name and code later.
    window->worksheetID = Guid();
    // With the stored Guid emptied, the lookup must go by name and code again. Getting the same
    // pointer shows that no second worksheet was made.
    EXPECT_EQ(window->locateWorksheet(), made);

    // A worksheet whose entry was deleted has no schedule.
    host_->model().project.navigator.removeItem(hostapi::Guid{0x4E00, 1});
    // `door` still stores {0x4E00, 1} and the worksheet itself was not deleted, but the way from
    // worksheet to schedule leads through the entry, so it now ends in a null record.
    EXPECT_EQ(db().findByWorksheet(*found).second, nullptr);
    (void)project;
}

TEST_F(ScheduleDatabaseTest, TheDrawingFilters) {
    standin::StoredPart layout;
    layout.documentName = "kest_TBPageLayout";
    layout.ownId = "{7B000000-0000-0000-0000-000000000001}";
    standin::StoredPart item;
    item.documentName = "Door Elevation";
    item.ownId = "{7B000000-0000-0000-0000-000000000002}";
    item.parentId = ScheduleItemFilter::kFamily;
    standin::StoredPart chair;
    chair.documentName = "Chair";
    chair.ownId = "{7B000000-0000-0000-0000-000000000003}";
    // The order layout, item, chair is also the order of the objects placed below and of the
    // expected pairs.
    const std::int32_t parts[] = {host_->library().addPart(layout), host_->library().addPart(item),
                                  host_->library().addPart(chair)};
    const hostapi::Guid sheet = addWorksheet(3, "Sheet", "");
    std::vector<hostapi::Guid> objects;
    for (std::size_t i = 0; i < 3; ++i) {
        hostapi::ElementRecord record;
        record.header.typeID = Object::TypeCode;
        record.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet};
        record.object.libraryPartIndex = parts[i];
        objects.push_back(standin::elementAreas().elements.addElement(record));
    }
    // An element that is no object and has no library part; both filters have to refuse it.
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::Worksheet, sheet};
    objects.push_back(standin::elementAreas().elements.addElement(wall));
    host_->openProject("/tmp/ruzevuv-database.pln");
    Worksheet* worksheet = Host::instance().getProject()->getWorksheet(Guid(sheet));
    ASSERT_NE(worksheet, nullptr);
    const PageLayoutFilter pages;
    const ScheduleItemFilter items;
    // First is the answer of the page layout filter, second that of the schedule item filter. The
    // layout is recognised by its document name, the item by its parent's id.
    std::vector<std::pair<bool, bool>> accepted;
    for (const hostapi::Guid& guid : objects) {
        // getElement hands over ownership, so the element is released at the end of each round.
        std::unique_ptr<Element> element(worksheet->getElement(ElementLink(Guid(guid), worksheet)));
        ASSERT_NE(element, nullptr);
        accepted.emplace_back(pages.accept(*element), items.accept(*element));
    }
    EXPECT_EQ(accepted,
              (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}, {false, false}}));
}

} // namespace
} // namespace joinerytest
