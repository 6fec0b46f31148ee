// The stand-in's core as an add-on meets it: a bare add-on made of plain functions gets its service
// table and calls the services directly.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "hostapi/AddonServices.h"
#include "hostapi/Alerts.h"
#include "hostapi/ElementRoles.h"
#include "hostapi/Menus.h"
#include "hostapi/Notifications.h"
#include "hostapi/ProjectServices.h"
#include "hostapi/Requests.h"
#include "hostapi/Undo.h"
#include "standin/Host.h"
#include "standin/ParamLists.h"
#include "standin/TestAddon.h"

namespace {

using hostapi::Result;
namespace err = hostapi::err;

// Works the host's services from plain functions: each Core test builds its own host, loads an
// add-on named "bare" with the small resource module below and gets the service table through
// setImported. The tests then call a service and compare its answer with what the host logged,
// stored or raised. The pointer is file-wide because the callbacks handed to the host are plain
// functions that cannot capture it. SetUp sets it anew for each Core test, so it belongs to the
// running test's host.
hostapi::ServiceTable* table = nullptr;

// A string list with three items, "One", "Two" (two bytes in the second character), "".
const unsigned char list1[] = {3, 0, 0, 0, 'O', 'n', 'e', 0, 'T', 0xC3, 0xA9, 'o', 0, 0};
// Two 32-bit words, low byte first: 5 and 6. The resource test expects them back as ModuleId{5, 6}
// and the size as 8 bytes.
const unsigned char mdid[] = {5, 0, 0, 0, 6, 0, 0, 0};
// The lengths come from sizeof on the arrays, which counts the closing zero bytes too: list1 is 4
// bytes of count, 4 for "One", 5 for the second string and 1 for the empty one, 14 in all.
const hostapi::ResourceEntry entries[] = {{hostapi::fourCC("STRS"), 100, list1, sizeof list1},
                                          {hostapi::fourCC("MDID"), 32500, mdid, sizeof mdid}};
// The count is written by hand, so an entry added above needs it raised as well.
const hostapi::ResourceModule resources{entries, 2};

// The tests use the table right after SetUp, so loading must have called this by then. The 0 it
// returns is the answer for success.
Result setImported(hostapi::ServiceTable* t) {
    table = t;
    return 0;
}

class Core : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so log entries, injector rules and undo steps start
    // fresh, while file-level variables such as stepCount keep their values from one test to the
    // next.
    void SetUp() override { bare = &standin::loadBareAddon(host, "bare", &resources, &setImported); }
    standin::Host host;
    standin::LoadedAddon* bare = nullptr;
};

TEST_F(Core, AnUnknownCodeAnswersNoTableEntryAndIsLogged) {
    EXPECT_EQ(table->requests->request(hostapi::Family::Database, hostapi::fourCC("ZZZZ")), err::NoTableEntry);
    // The search narrows by area, by the code's four characters and by the calling add-on, so one
    // hit means the refused request was logged once under "bare".
    const auto calls = host.log().find("request", "ZZZZ", "bare");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].answer, err::NoTableEntry);
    EXPECT_NE(calls[0].args.find("no table entry"), std::string::npos);
}

TEST_F(Core, TheLogSwitchedOffRecordsNothing) {
    host.log().setEnabled(false);
    EXPECT_EQ(table->requests->request(hostapi::Family::Database, hostapi::fourCC("ZZZZ")), err::NoTableEntry);
    // Taken while the log is still off and after the first request, so the closing before + 1
    // accounts for the 'YYYY' request alone.
    const std::size_t before = host.log().entries().size();
    host.log().setEnabled(true);
    EXPECT_EQ(host.log().count("request", "ZZZZ"), 0u);
    table->requests->request(hostapi::Family::Database, hostapi::fourCC("YYYY"));
    const auto calls = host.log().find("request", "YYYY", "bare");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].answer, err::NoTableEntry); // completed in its own entry
    EXPECT_EQ(host.log().entries().size(), before + 1);
}

TEST_F(Core, ProjectInformationAndNoProject) {
    hostapi::ProjectInfo info;
    EXPECT_EQ(table->requests->request(hostapi::Family::Environment, hostapi::code::ProjectInfo, &info), 0);
    EXPECT_TRUE(info.untitled);
    host.closeProject();
    // The same request that answered 0 a moment ago now fails only because the project is closed;
    // info still holds the earlier answer and is not looked at again.
    EXPECT_EQ(table->requests->request(hostapi::Family::Environment, hostapi::code::ProjectInfo, &info),
              err::NoProject);
}

TEST_F(Core, TheInjectorFailsOnceOnTheNthCallOrAlways) {
    // Gives every call a fresh record, so that only the answer tells one call from the next.
    auto proj = [&] {
        hostapi::ProjectInfo info;
        return table->requests->request(hostapi::Family::Environment, hostapi::code::ProjectInfo, &info);
    };
    // With the log off too: a rule held takes requests off the quiet road until the rules are cleared.
    for (const bool logged : {true, false}) {
        SCOPED_TRACE(logged ? "log on" : "log off");
        host.log().setEnabled(logged);
        // The rule is used up by the first matching call: General, then 0 again without a clear.
        host.injector().failOnce("request", "PROJ", err::General);
        EXPECT_EQ(proj(), err::General);
        EXPECT_EQ(proj(), 0);
        // Counting starts when the rule is set, not with the log: earlier 'PROJ' calls do not
        // count, so the answers run 0, NoData, 0.
        host.injector().failNth("request", "PROJ", 2, err::NoData);
        EXPECT_EQ(proj(), 0);
        EXPECT_EQ(proj(), err::NoData);
        EXPECT_EQ(proj(), 0);
        host.injector().failAlways("request", "PROJ", err::General, "other");
        EXPECT_EQ(proj(), 0); // the rule names another add-on
        // Added beside the rule for "other", which is still held. This one names the caller and
        // does not wear out, hence two failures in a row.
        host.injector().failAlways("request", "PROJ", err::General, "bare");
        EXPECT_EQ(proj(), err::General);
        EXPECT_EQ(proj(), err::General);
        // Without this the lasting rule would go on failing 'PROJ' requests, here and in the
        // second round of the loop.
        host.injector().clear();
        EXPECT_EQ(proj(), 0);
        // A throwing rule leaves the service as an InjectedFailure instead of an answer, and it
        // too is spent after one call.
        host.injector().throwOnce("addon", "keepLoaded");
        EXPECT_THROW(table->addon->keepLoaded(true), standin::InjectedFailure);
        EXPECT_EQ(table->addon->keepLoaded(true), 0);
        host.injector().clear();
    }
}

TEST_F(Core, ResourcesByTypeAndIdWithWholeCharacters) {
    char buffer[8];
    EXPECT_EQ(table->resources->getIndString(100, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "T\xC3\xA9o");
    // Three bytes leave room for two and the terminator. Copying "T" and the first byte of the
    // next character would cut that character in half, so the text ends after "T" and the answer
    // is still 0.
    EXPECT_EQ(table->resources->getIndString(100, 2, buffer, 3), 0); // "T" and the two-byte character do not fit
    EXPECT_STREQ(buffer, "T");
    // Items count from 1 and the list has three, so 4 and 0 both lie outside. The failed call also
    // empties the buffer, which held "T" before.
    EXPECT_EQ(table->resources->getIndString(100, 4, buffer, sizeof buffer), err::NoData);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(table->resources->getIndString(100, 0, buffer, sizeof buffer), err::NoData);
    std::uint32_t size = 0;
    // Type and id must both match: id 32500 exists, but under 'MDID' and not under 'STRS'.
    EXPECT_EQ(table->resources->findResource(hostapi::fourCC("STRS"), 32500, &size), nullptr);
    EXPECT_NE(table->resources->findResource(hostapi::fourCC("MDID"), 32500, &size), nullptr);
    EXPECT_EQ(size, 8u);
    EXPECT_TRUE(bare->hasModuleId());
    EXPECT_EQ(bare->moduleId(), (hostapi::ModuleId{5, 6}));
}

// Shared by the step functions and not set back, so another test that runs these steps would have
// to zero it before comparing.
Result stepCount = 0;
Result innerStep(void*) {
    ++stepCount;
    return 0;
}
// Starts a second undoable run from inside the first, the nesting that must not produce an undo
// step of its own.
Result outerStep(void*) {
    ++stepCount;
    return table->undo->runUndoable("inner", &innerStep, nullptr);
}
// Lets an exception out of the step to show that runUndoable turns it into an answer and does not
// pass it on.
Result throwingStep(void*) {
    throw std::runtime_error("step");
}

TEST_F(Core, OneUndoStepPerOutermostRun) {
    EXPECT_EQ(table->undo->runUndoable("Outer", &outerStep, nullptr), 0);
    EXPECT_EQ(stepCount, 2);
    // Both functions ran, as stepCount shows, but the host kept one step, named after the
    // outermost run.
    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(host.undoSteps()[0].name, "Outer");
    EXPECT_EQ(table->undo->runUndoable("Throws", &throwingStep, nullptr), err::UndoableThrew);
    // A run that throws still leaves its step, holding UndoableThrew as its answer.
    ASSERT_EQ(host.undoSteps().size(), 2u);
    EXPECT_EQ(host.undoSteps()[1].answer, err::UndoableThrew);
    // Writes inside a step are logged with it.
    const auto inner = host.log().find("undo", "runUndoable");
    // Three runs were asked for: "Outer", the "inner" one it starts, and "Throws". The second
    // entry carries the name of the outermost step rather than its own.
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_EQ(inner[1].undoStep, "Outer");
}

TEST_F(Core, AlertsTakeQueuedAnswersAndDefaultToTheFirstButton) {
    // Nothing is queued yet, so the alert answers 1, the first button, and marks the record as
    // defaulted.
    EXPECT_EQ(table->alerts->alert(-2, "T", "Large", "", "Yes", "No", ""), 1);
    EXPECT_TRUE(host.alerts().back().defaulted);
    // Queued answers are used in the order given: the first alert takes the 2, the second takes
    // the 3 and comes back as 2, because only "Yes" and "No" have text.
    host.queueAlertAnswer(2);
    host.queueAlertAnswer(3);
    EXPECT_EQ(table->alerts->alert(-2, "T", "Large", "", "Yes", "No", ""), 2);
    EXPECT_EQ(table->alerts->alert(-2, "T", "Large", "", "Yes", "No", ""), 2); // no third button
    ASSERT_EQ(host.alerts().size(), 3u);
    // The empty third name is not recorded as a button.
    EXPECT_EQ(host.alerts()[1].buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(Core, CommandParameterListsAreHostOwned) {
    hostapi::ParamList* list = nullptr;
    // Passes the unused parameters as null, so each request below shows only what it needs.
    auto goodies = [&](std::uint32_t code, void* p1, void* p2 = nullptr, void* p3 = nullptr) {
        return table->requests->request(hostapi::Family::Goodies, code, p1, p2, p3);
    };
    // The host makes the list and writes its address into the pointer; from here the add-on holds
    // it only to name it in later requests, until FreeParams.
    ASSERT_EQ(goodies(hostapi::code::CreateParams, &list), 0);
    hostapi::CommandParam p{"name", hostapi::paramtype::Text, "value", 0, 0};
    EXPECT_EQ(goodies(hostapi::code::AppendParam, list, &p), 0);
    std::int32_t n = 0;
    EXPECT_EQ(goodies(hostapi::code::CountParams, list, &n), 0);
    EXPECT_EQ(n, 1);
    // Parameters count from 1. With one appended, index 1 reads it and index 2 is refused as
    // BadParameter.
    std::int32_t index = 1;
    hostapi::CommandParam out;
    EXPECT_EQ(goodies(hostapi::code::GetParam, list, &index, &out), 0);
    EXPECT_EQ(out.text, "value");
    index = 2;
    EXPECT_EQ(goodies(hostapi::code::GetParam, list, &index, &out), err::BadParameter);
    EXPECT_EQ(goodies(hostapi::code::FreeParams, list), 0);
    // The host counts the lists not yet freed, so a list that was forgotten would show here.
    EXPECT_EQ(host.liveParamLists(), 0u);
    EXPECT_EQ(goodies(hostapi::code::FreeParams, list), err::BadParameter); // freed already
}

TEST_F(Core, MenuItemFlagsOfRegisteredMenusOnly) {
    // Menu 100, item 1. The same reference is refused now and accepted once the menu is
    // registered.
    hostapi::MenuItemRef ref{100, 1};
    std::int32_t flags = 0;
    EXPECT_NE(table->requests->request(hostapi::Family::Interface, hostapi::code::GetMenuItemFlags, &ref, &flags), 0);
    ASSERT_EQ(table->menus->registerMenu(100, 0, 0, 0), 0);
    // String list 100 holds "One", "Téo" and "". The first two serve as titles, which leaves the
    // empty string as the menu's single item, number 1.
    EXPECT_EQ(bare->menus().at(100).items, (std::vector<std::string>{""})); // the items after the two titles
    EXPECT_EQ(table->requests->request(hostapi::Family::Interface, hostapi::code::GetMenuItemFlags, &ref, &flags), 0);
    flags = hostapi::menuflag::Checked;
    EXPECT_EQ(table->requests->request(hostapi::Family::Interface, hostapi::code::SetMenuItemFlags, &ref, &flags), 0);
    // The key holds the add-on's name as well as menu and item, so the same menu number in another
    // add-on has its own flags. at throws when the entry is missing, which fails the test.
    EXPECT_EQ(host.model().menuItems.at({"bare", 100, 1}).flags, hostapi::menuflag::Checked);
}

// The handlers get no context argument, so they reach the host through this pointer. The test sets
// it first and clears it at the end, before the fixture's host goes away.
standin::Host* theHost = nullptr;
int seenDepth = 0;
bool seenInside = false;
// Notes the state at the moment of the call; after the event has returned, the depth inside the
// callback could no longer be read.
Result onProject(std::int32_t, std::int32_t) {
    seenDepth = theHost->depth();
    seenInside = theHost->insideNotification();
    return 0;
}
// Raises a project event while the host is still inside the menu handler, which makes the second
// level of nesting.
Result onMenu(const hostapi::MenuParams*) {
    theHost->raiseProjectEvent(hostapi::projectevent::Open);
    return 0;
}

TEST_F(Core, ANotificationRaisedInsideACallbackIsNested) {
    theHost = &host;
    ASSERT_EQ(table->menus->registerMenu(100, 0, 0, 0), 0);
    ASSERT_EQ(table->menus->installMenuHandler(100, &onMenu), 0);
    ASSERT_EQ(table->notifications->installProjectNotification(hostapi::projectevent::Open, &onProject), 0);
    EXPECT_EQ(host.raiseProjectEvent(hostapi::projectevent::Close), 0); // not in the mask
    // The answer is the number of handlers called: 0 for Close, which was not asked for, and 1 for
    // Open.
    EXPECT_EQ(host.raiseProjectEvent(hostapi::projectevent::Open), 1);
    EXPECT_EQ(seenDepth, 1);
    EXPECT_TRUE(seenInside);
    // The menu handler runs at depth 1 and the project handler it triggers at depth 2. Afterwards
    // the host must be back outside any notification.
    EXPECT_EQ(host.chooseMenuItem(100, 1), 0);
    EXPECT_EQ(seenDepth, 2);
    EXPECT_FALSE(host.insideNotification());
    ASSERT_EQ(table->notifications->installProjectNotification(hostapi::projectevent::Open, &onProject), 0);
    // Both installs are counted, yet the next event reaches one handler.
    EXPECT_EQ(bare->projectHandlerInstalls(), 2);
    EXPECT_EQ(host.raiseProjectEvent(hostapi::projectevent::Open), 1); // replaced, not doubled
    theHost = nullptr;
}

// Both families of default requests read and write one table: a default written by either is what
// the other reads, a variation without its own default reads the type's variation 0, and each request
// keeps its own answer for a missing default.
TEST_F(Core, ToolDefaultsAreOneTableForBothFamilies) {
    namespace code = hostapi::code;
    using hostapi::Family;
    constexpr std::int16_t Type = hostapi::elemtype::Label;
    // Builds a blank question record. The requests read type and variation from its header and
    // write the answer over it, so it is made anew before most reads.
    auto ask = [](std::uint32_t variation) {
        hostapi::ElementRecord r;
        r.header.typeID = Type;
        r.header.variationID = variation;
        return r;
    };
    hostapi::ElementRecord got = ask(7);
    // With no default stored, the ElementTool request fails with NoData while the Element request
    // succeeds with a zero record.
    EXPECT_EQ(table->requests->request(Family::ElementTool, code::GetToolDefaults, &got), err::NoData);
    got = ask(7);
    // Put in beforehand so that the 0 checked below proves the record was overwritten and not
    // merely left alone.
    got.header.layer = 9;
    ASSERT_EQ(table->requests->request(Family::Element, code::GetDefaults, &got), err::NoError);
    EXPECT_EQ(got.header.layer, 0); // a zero record of the type
    EXPECT_EQ(got.header.variationID, 7u);
    EXPECT_TRUE(host.model().project.toolDefaults.empty()); // reading made no default

    // Written for variation 0 only. The read for variation 7 then gives layer 5 from that record,
    // but keeps 7 in the header it returns.
    hostapi::ElementRecord written = ask(0);
    written.header.layer = 5;
    hostapi::ElementMask all = hostapi::ElementMask::all();
    ASSERT_EQ(table->requests->request(Family::Element, code::ChangeDefaults, &written, nullptr, &all), 0);
    got = ask(7);
    ASSERT_EQ(table->requests->request(Family::ElementTool, code::GetToolDefaults, &got), err::NoError);
    EXPECT_EQ(got.header.layer, 5);
    EXPECT_EQ(got.header.variationID, 7u);

    // A block set for variation 7 starts that variation's default from variation 0's record.
    hostapi::ToolUserData block{Type, 7, {1, 0, 12, {'k', 'n'}}};
    ASSERT_EQ(table->requests->request(Family::ElementTool, code::SetToolUserData, &block), 0);
    hostapi::UserData data;
    // The Element family names the default by an element header, where the ElementTool family used
    // the type and variation in the block. Both reach the same stored data.
    hostapi::ElementHeader header = ask(7).header;
    ASSERT_EQ(table->requests->request(Family::Element, code::GetDefaultUserData, &header, &data), 0);
    EXPECT_EQ(data.data, (std::vector<std::uint8_t>{'k', 'n'}));
    EXPECT_EQ(data.flags, 12u);
    // Variation 7 now has a default of its own, and layer 5 shows that it was copied from
    // variation 0 and not started from zeros.
    got = ask(7);
    ASSERT_EQ(table->requests->request(Family::Element, code::GetDefaults, &got), 0);
    EXPECT_EQ(got.header.layer, 5);
    // The block went to variation 7 alone; variation 0 must still have none.
    hostapi::ToolUserData ofZero{Type, 0, {}};
    EXPECT_EQ(table->requests->request(Family::ElementTool, code::GetToolUserData, &ofZero), err::NoData);

    // Setting empty user data removes the block, as the other family's NoData confirms.
    hostapi::UserData none;
    ASSERT_EQ(table->requests->request(Family::Element, code::SetDefaultUserData, &header, &none), 0);
    hostapi::ToolUserData removed{Type, 7, {}};
    EXPECT_EQ(table->requests->request(Family::ElementTool, code::GetToolUserData, &removed), err::NoData);
}

// Equal seeds give equal sequences and seed 8 a different first value. The text has 32 hex digits
// and 4 hyphens, 36 characters, and is read back with or without braces; unreadable text gives the
// null Guid.
TEST(Guids, SeededTextAndOrder) {
    standin::GuidGenerator a(7), b(7), c(8);
    const hostapi::Guid g1 = a.next();
    EXPECT_EQ(g1, b.next());
    EXPECT_FALSE(g1 == c.next());
    const std::string text = hostapi::guidToText(g1);
    EXPECT_EQ(text.size(), 36u);
    EXPECT_EQ(hostapi::guidFromText(text), g1);
    EXPECT_EQ(hostapi::guidFromText("{" + text + "}"), g1);
    EXPECT_TRUE(hostapi::guidFromText("not a guid").isNull());
    hostapi::Guid low, high;
    // The upper half fills the first three groups of the text, so 1 shows as the last digit of the
    // third. With a fixed number of digits per group, comparing texts gives the same order as
    // comparing values.
    low.high = 1;
    high.high = 2;
    EXPECT_TRUE(low < high);
    EXPECT_LT(hostapi::guidToText(low), hostapi::guidToText(high)); // text order is Guid order
    EXPECT_EQ(hostapi::guidToText(low), "00000000-0000-0001-0000-000000000000");
}

} // namespace
