// The stand-in's database registry as an add-on meets it through the request codes: current database
// and front window, the Guid lists, creating and deleting, texts, storeys, layout information, 'NTOE',
// and the element area's calls in the call log.
#include <gtest/gtest.h>

#include <cstring>

#include "hostapi/Attributes.h"
#include "hostapi/Databases.h"
#include "hostapi/Dialogs.h"
#include "hostapi/Drawing.h"
#include "hostapi/Memory.h"
#include "hostapi/Notifications.h"
#include "hostapi/Projection.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/TestAddon.h"

namespace {

using hostapi::Guid;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;
using hostapi::Family;

// Sends database, environment and other requests through a bare add-on's service table and checks
// them against the registry behind them. SetUp fills that registry with three sections, a master
// layout with one layout on it, and two storeys, then loads the add-on, which hands over this
// pointer. The tests read results back by a second request or look straight into the registry, and
// use the call log and the injector to see that calls pass through both.
hostapi::ServiceTable* table = nullptr;
// Starts at 0, the answer for success, so the check for Refused can only pass if the callback
// really ran.
Result gNotifiedAnswer = 0;

Result setImported(hostapi::ServiceTable* t) {
    table = t;
    return 0;
}

// Shortens the Database requests; parameters left out go as null, which some tests use on purpose.
Result database(std::uint32_t c, void* p1 = nullptr, void* p2 = nullptr) {
    return table->requests->request(Family::Database, c, p1, p2);
}
Result environment(std::uint32_t c, void* p1 = nullptr, void* p2 = nullptr) {
    return table->requests->request(Family::Environment, c, p1, p2);
}

// Builds the record a request takes as its question. Without a Guid it names the kind alone,
// enough for the floor plan or the 3D model but not for a section.
hostapi::DatabaseInfo ref(std::int32_t kind, Guid guid = {}) {
    hostapi::DatabaseInfo info;
    info.kind = kind;
    info.databaseGuid = guid;
    return info;
}

// The host takes the return value as the handler's own answer, so the answer of the attempt to
// create is kept in gNotifiedAnswer for the test to read.
Result createDuringNotification(std::int32_t, std::int32_t) {
    hostapi::DatabaseInfo info = ref(hostapi::dbkind::Worksheet);
    gNotifiedAnswer = database(code::NewDatabase, &info);
    return 0;
}

class DatabaseRequests : public ::testing::Test {
protected:
    void SetUp() override {
        standin::DatabaseRegistry& v = views();
        // Added as 2, 1, 3 on purpose: the list test would prove nothing about sorting if they
        // went in already sorted.
        for (Guid g : {Guid{5, 2}, Guid{5, 1}, Guid{5, 3}})
            v.add(ref(hostapi::dbkind::Section, g));
        // Goes in before the layout that refers to it by masterGuid.
        v.add(ref(hostapi::dbkind::MasterLayout, master));
        hostapi::DatabaseInfo layout = ref(hostapi::dbkind::Layout, {7, 1});
        layout.masterGuid = master;
        v.add(layout);
        // Index, number, level, name and flag, from the bottom up: the cellar has index -1 and the
        // ground floor index 0.
        v.storeys = {{-1, 0, -3.0, "Cellar", 0}, {0, 1, 0.0, "Ground", 1}};
        // Not a storey, but the level above the top one; it comes back as the level of the extra
        // last record.
        v.topLevel = 3.2;
        standin::loadBareAddon(host, "bare", resources.module(), &setImported);
    }
    static standin::DatabaseRegistry& views() { return standin::elementAreas().elements.registry(); }
    // Asks for a list and copies it. The block is the caller's to free, and its size divided by
    // that of one Guid gives the count. A null block is read as an empty list. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    std::vector<Guid> list(std::uint32_t c) {
        Guid* block = nullptr;
        EXPECT_EQ(database(c, &block), 0);
        std::vector<Guid> guids;
        if (block) {
            const auto n = table->memory->getPtrSize(block) / std::int64_t(sizeof(Guid));
            guids.assign(block, block + n);
            // Freed only after the copy, since the Guids are read straight out of the block.
            table->memory->killPtr(block);
        }
        return guids;
    }

    static constexpr Guid master{9, 1};
    standin::Host host;
    standin::ResourceBuilder resources;
};

TEST_F(DatabaseRequests, CurrentDatabaseAndFrontWindowAreSeparate) {
    hostapi::DatabaseInfo info;
    ASSERT_EQ(database(code::CurrentDatabase, &info), 0);
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(standin::fieldText(info.text1), "Floor Plan");

    // Changing the current database moves later requests to the section but leaves the floor plan
    // as the front window, so the two must be read separately.
    hostapi::DatabaseInfo section = ref(hostapi::dbkind::Section, {5, 1});
    ASSERT_EQ(database(code::ChangeCurrentDatabase, &section), 0);
    ASSERT_EQ(database(code::WindowDatabase, &info), 0);
    EXPECT_EQ(info.kind, 1); // the window stays
    ASSERT_EQ(database(code::CurrentDatabase, &info), 0);
    EXPECT_EQ(info.databaseGuid, (Guid{5, 1}));

    hostapi::DatabaseInfo model = ref(hostapi::dbkind::Model3D);
    ASSERT_EQ(table->requests->request(Family::Automation, code::ChangeWindow, &model), 0);
    ASSERT_EQ(database(code::WindowDatabase, &info), 0);
    EXPECT_EQ(info.kind, 4);
    ASSERT_EQ(database(code::CurrentDatabase, &info), 0);
    EXPECT_EQ(info.kind, 4); // a window brought to the front is current too

    // No section has this Guid. It and the null Guid in the next question get the same General
    // answer and leave the current database as it was.
    hostapi::DatabaseInfo missing = ref(hostapi::dbkind::Section, {5, 9});
    EXPECT_EQ(database(code::ChangeCurrentDatabase, &missing), err::General);
    hostapi::DatabaseInfo noGuid = ref(hostapi::dbkind::Section);
    EXPECT_EQ(database(code::ChangeCurrentDatabase, &noGuid), err::General);
    // The switch to the section and the window change count; the two refused switches do not.
    EXPECT_EQ(views().currentChanges, 2);
    // Refused requests are logged too: one that worked and two that failed. The window change went
    // in under another code.
    EXPECT_EQ(host.log().count("request", "CDAT"), 3u);
    // The section exists and was accepted before, so this failure comes from the rule, which
    // answers General when no error is given. The current database stays the 3D model, kind 4.
    host.injector().failOnce("request", "CDAT");
    EXPECT_EQ(database(code::ChangeCurrentDatabase, &section), err::General);
    EXPECT_EQ(views().current.kind, 4);
}

std::vector<std::int32_t> gNotifiedWindows; // the front window's kind at each 0x80000

// Asks for the front window from inside the callback, which shows whether the switch was already
// made when the event was raised. The parameter named code does not get in the way of code::,
// because a name before :: is looked up only among namespaces and types.
Result noteWindow(std::int32_t code, std::int32_t) {
    hostapi::DatabaseInfo info;
    if (code == hostapi::projectevent::ChangeWindow && database(code::WindowDatabase, &info) == 0)
        gNotifiedWindows.push_back(info.kind);
    return 0;
}

// The user's window switch raises the window change once the new window is in front; an add-on's own
// 'CHWD' raises none, and a switch to no database changes and raises nothing.
TEST_F(DatabaseRequests, TheUsersWindowSwitchRaisesTheWindowChange) {
    // The vector is file-wide, so entries from an earlier run would upset the comparisons.
    gNotifiedWindows.clear();
    ASSERT_EQ(table->notifications->installProjectNotification(hostapi::projectevent::ChangeWindow, &noteWindow), 0);
    EXPECT_TRUE(host.bringToFront(hostapi::dbkind::Section, {5, 1}));
    EXPECT_EQ(gNotifiedWindows, std::vector<std::int32_t>{hostapi::dbkind::Section});
    // The user's switch moves window and current database together and counts as one change.
    EXPECT_EQ(views().current, views().window);
    EXPECT_EQ(views().currentChanges, 1);
    EXPECT_EQ(host.log().count("user", "bringToFront"), 1u);

    hostapi::DatabaseInfo model = ref(hostapi::dbkind::Model3D);
    // If this request raised the event, Model3D would stand between Section and FloorPlan in the
    // list compared below.
    ASSERT_EQ(table->requests->request(Family::Automation, code::ChangeWindow, &model), 0);
    EXPECT_TRUE(host.bringToFront(hostapi::dbkind::FloorPlan));
    EXPECT_EQ(gNotifiedWindows, (std::vector<std::int32_t>{hostapi::dbkind::Section, hostapi::dbkind::FloorPlan}));

    // Two ways to fail, an unknown Guid and an injected failure on an existing section. After
    // both, the floor plan is still in front and no third event has been noted.
    EXPECT_FALSE(host.bringToFront(hostapi::dbkind::Section, {5, 9}));
    host.injector().failOnce("user", "bringToFront");
    EXPECT_FALSE(host.bringToFront(hostapi::dbkind::Section, {5, 1}));
    EXPECT_EQ(views().window.kind, hostapi::dbkind::FloorPlan);
    EXPECT_EQ(gNotifiedWindows.size(), 2u);
    // Two events for the two switches that worked, in the log as in the vector.
    EXPECT_EQ(host.log().count("notify", "project"), 2u);
}

TEST_F(DatabaseRequests, GuidListsInAscendingOrder) {
    EXPECT_EQ(list(code::SectionList), (std::vector<Guid>{{5, 1}, {5, 2}, {5, 3}}));
    EXPECT_EQ(list(code::MasterLayoutList), (std::vector<Guid>{master}));
    EXPECT_EQ(list(code::LayoutList), (std::vector<Guid>{{7, 1}}));
    // Nothing of these kinds is in the registry; the request still answers 0, and the list is
    // empty.
    EXPECT_TRUE(list(code::DetailList).empty());
    EXPECT_TRUE(list(code::WorksheetList).empty());
}

TEST_F(DatabaseRequests, CreatingAndDeleting) {
    hostapi::DatabaseInfo layout = ref(hostapi::dbkind::Layout);
    layout.masterGuid = master;
    standin::setFieldText(layout.text1, "Plans");
    ASSERT_EQ(database(code::NewDatabase, &layout), 0);
    // The request writes the new database's Guid back into the record, which is how the caller can
    // name it from now on.
    ASSERT_FALSE(layout.databaseGuid.isNull());
    const standin::DatabaseEntry* made = views().find(hostapi::dbkind::Layout, layout.databaseGuid);
    ASSERT_NE(made, nullptr);
    // What the caller put into text1 has become the layout's name.
    EXPECT_EQ(std::string(made->layout.info.name), "Plans");
    EXPECT_EQ(list(code::LayoutList).size(), 2u);

    hostapi::DatabaseInfo badMaster = ref(hostapi::dbkind::Layout);
    // This Guid exists but belongs to a section, so being present is not enough: it must name a
    // master layout.
    badMaster.masterGuid = {5, 1};
    EXPECT_EQ(database(code::NewDatabase, &badMaster), err::BadParameter);
    // A section cannot be made by this request. BadParameter, unlike Refused further down, means
    // the request itself is at fault and not the moment.
    hostapi::DatabaseInfo section = ref(hostapi::dbkind::Section);
    EXPECT_EQ(database(code::NewDatabase, &section), err::BadParameter);

    // Refused while a notification is delivered.
    ASSERT_EQ(table->notifications->installProjectNotification(hostapi::projectevent::Open, &createDuringNotification),
              0);
    host.raiseProjectEvent(hostapi::projectevent::Open);
    EXPECT_EQ(gNotifiedAnswer, err::Refused);

    // A master layout in use stays; a layout goes; the current database falls back to the plan.
    hostapi::DatabaseInfo masterRef = ref(hostapi::dbkind::MasterLayout, master);
    // The layout from SetUp and the one made above both stand on this master layout, so it cannot
    // go.
    EXPECT_EQ(database(code::DeleteDatabase, &masterRef), err::General);
    // Made current first, so that deleting it shows the fall back to the floor plan, kind 1.
    // Deleting it a second time finds nothing and answers General.
    ASSERT_EQ(database(code::ChangeCurrentDatabase, &layout), 0);
    ASSERT_EQ(database(code::DeleteDatabase, &layout), 0);
    EXPECT_EQ(views().current.kind, 1);
    EXPECT_EQ(database(code::DeleteDatabase, &layout), err::General);
    hostapi::DatabaseInfo plan = ref(hostapi::dbkind::FloorPlan);
    EXPECT_EQ(database(code::DeleteDatabase, &plan), err::General);
}

TEST_F(DatabaseRequests, TextsAndMaster) {
    hostapi::DatabaseInfo info = ref(0, {7, 1}); // kind 0: found by its Guid
    ASSERT_EQ(database(code::GetDatabaseInfo, &info), 0);
    EXPECT_EQ(info.kind, hostapi::dbkind::Layout);
    EXPECT_EQ(info.masterGuid, master);
    // Goes out together with the wrong master layout first; the whole change is refused then, and
    // the text is stored by the second request.
    standin::setFieldText(info.text3, "third");
    info.masterGuid = {5, 1}; // not a master layout
    EXPECT_EQ(database(code::ModifyDatabaseInfo, &info), err::BadParameter);
    // A null master Guid is accepted and takes the layout off its master layout, unlike a Guid of
    // the wrong kind.
    info.masterGuid = {};
    ASSERT_EQ(database(code::ModifyDatabaseInfo, &info), 0);
    hostapi::DatabaseInfo back = ref(hostapi::dbkind::Layout, {7, 1});
    ASSERT_EQ(database(code::GetDatabaseInfo, &back), 0);
    EXPECT_EQ(standin::fieldText(back.text3), "third");
    EXPECT_TRUE(back.masterGuid.isNull());
    // Neither a kind nor a Guid: nothing to look for, hence General.
    hostapi::DatabaseInfo none = ref(0);
    EXPECT_EQ(database(code::GetDatabaseInfo, &none), err::General);
}

TEST_F(DatabaseRequests, StoreysComeWithOneRecordMore) {
    hostapi::StoreyInfo info;
    // The third argument is an option number carried in the pointer parameter, not an address.
    ASSERT_EQ(environment(code::GetStoreys, &info, reinterpret_cast<void*>(hostapi::storeyinfo::WithRecords)), 0);
    EXPECT_EQ(info.firstIndex, -1);
    EXPECT_EQ(info.lastIndex, 0);
    ASSERT_NE(info.records, nullptr);
    // From index -1 to 0 makes two storeys, and one more record follows: 0 - (-1) + 2 = 3.
    ASSERT_EQ(table->memory->getHandleSize(info.records), std::int64_t(3 * sizeof(hostapi::StoreyRecord)));
    // A handle points to the pointer to its block, so it is dereferenced once before the cast. The
    // records may be read only until killHandle below.
    const auto* r = reinterpret_cast<const hostapi::StoreyRecord*>(*info.records);
    EXPECT_EQ(r[0].index, -1);
    EXPECT_EQ(standin::fieldText(r[0].name), "Cellar");
    EXPECT_EQ(r[1].number, 1);
    EXPECT_EQ(r[1].flag, 1);
    EXPECT_DOUBLE_EQ(r[2].level, 3.2); // only the level above the top storey
    table->memory->killHandle(info.records);

    // Without the option the request gives the range but no records, so there is nothing to free.
    hostapi::StoreyInfo bare;
    ASSERT_EQ(environment(code::GetStoreys, &bare), 0);
    EXPECT_EQ(bare.records, nullptr);

    // Storeys are chosen by index, so -1 is the cellar. Index 4 does not exist and is refused.
    hostapi::StoreyCommand go{0, -1, 0};
    ASSERT_EQ(environment(code::ChangeStorey, &go), 0);
    EXPECT_EQ(views().currentStorey, -1);
    hostapi::StoreyCommand missing{0, 4, 0};
    EXPECT_EQ(environment(code::ChangeStorey, &missing), err::BadParameter);
}

TEST_F(DatabaseRequests, LayoutInformationWithCustomData) {
    // Points into the registry itself, so the test can prepare the stored layout here and later
    // see what the request changed in it.
    standin::DatabaseEntry* entry = views().find(hostapi::dbkind::Layout, {7, 1});
    entry->layout.info.width = 0.42;
    entry->layout.customData = {{"client", "Acme"}, {"phase", "Tender"}};
    Guid id{7, 1};
    hostapi::LayoutInfo info;
    ASSERT_EQ(environment(code::GetLayoutInfo, &info, &id), 0);
    EXPECT_DOUBLE_EQ(info.width, 0.42);
    ASSERT_NE(info.customData, nullptr);
    // Two pairs, so the block has the size of two records; the caller counts them from that size
    // and frees the block.
    ASSERT_EQ(table->memory->getPtrSize(info.customData), std::int64_t(2 * sizeof(hostapi::LayoutCustomData)));
    EXPECT_STREQ(info.customData[1].value, "Tender");
    table->memory->killPtr(info.customData);
    // The same record is sent back below, and it must not carry a pointer to the freed block. A
    // null pointer there leaves the stored pairs alone, as the size of 2 shows.
    info.customData = nullptr;

    std::strcpy(info.name, "Renamed");
    info.height = 0.3;
    ASSERT_EQ(environment(code::ChangeLayoutInfo, &info, &id), 0);
    EXPECT_STREQ(entry->layout.info.name, "Renamed");
    EXPECT_EQ(entry->layout.customData.size(), 2u); // kept
    // A Guid that names a section is answered with General, while no Guid at all is a
    // BadParameter.
    Guid section{5, 1};
    EXPECT_EQ(environment(code::GetLayoutInfo, &info, &section), err::General);
    EXPECT_EQ(environment(code::GetLayoutInfo, &info), err::BadParameter);
}

TEST_F(DatabaseRequests, SelectionCodesAndElementCallsGoThroughTheLog) {
    std::int32_t selectionCode = 17;
    std::int16_t type = 0;
    ASSERT_EQ(table->requests->request(Family::Goodies, code::SelectionCodeToType, &selectionCode, &type), 0);
    EXPECT_EQ(type, 9);
    selectionCode = 0;
    EXPECT_NE(table->requests->request(Family::Goodies, code::SelectionCodeToType, &selectionCode, &type), 0);
    // Both conversions are logged, the refused one for code 0 as well.
    EXPECT_EQ(host.log().count("request", "NTOE"), 2u);

    std::vector<Guid> guids;
    ASSERT_EQ(table->elements->listElements(0, guids), 0);
    EXPECT_EQ(host.log().count("elements", "listElements", "bare"), 1u);
    host.injector().failOnce("elements", "listElements", err::NoData);
    EXPECT_EQ(table->elements->listElements(0, guids), err::NoData);

    // The other shared areas answer through the log and the injector too.
    std::int16_t count = 0;
    table->attributes->getAttributeCount(1, count);
    EXPECT_EQ(host.log().count("attributes", "getAttributeCount", "bare"), 1u);
    host.injector().failOnce("projection", "getProjection", err::NoData);
    hostapi::ProjectionRecord projection;
    EXPECT_EQ(table->projection->getProjection(projection), err::NoData);
    // This service returns a pointer and not an answer, so the injected failure arrives as null.
    host.injector().failOnce("drawing", "createImageContext");
    EXPECT_EQ(table->drawing->createImageContext(4, 4), nullptr);
    // No panel was opened in this test. The answer's value is not fixed here, only that the log
    // holds the same one the caller got.
    const Result closed = table->dialogs->closePanel(99);
    ASSERT_EQ(host.log().count("dialogs", "closePanel"), 1u);
    EXPECT_EQ(host.log().find("dialogs", "closePanel").back().answer, closed);
}

} // namespace
