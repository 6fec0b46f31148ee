// The add-on life cycle driven through the stand-in host as the real host drives it: the two
// exports, the four callbacks, menus, transactions, notifications, commands and the supervisor link.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InProcessAddon.h"
#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/AddonEntry.h"
#include "Src/Environment/Host.h"
#include "standin/Host.h"
#include "standin/ParamLists.h"

namespace {

using standin::LoadedAddon;

// The peers are loaded as shared libraries by path. Tests that look into
// kestrova::Host::instance() use the add-on linked into this executable instead.
const std::string peerDir = KESTROVA_TEST_ADDON_DIR;
const std::string peerA = peerDir + "/test_peer_a.so";
const std::string peerB = peerDir + "/test_peer_b.so";

// Gives the names of the callbacks made to one add-on, in log order, so that a whole life can be
// compared as one list. The cast lets a const host be passed although its log is reached through a
// non-const reference.
std::vector<std::string> callbacks(const standin::Host& host, const std::string& addon) {
    std::vector<std::string> out;
    for (const auto& e : const_cast<standin::Host&>(host).log().find("callback", "", addon))
        out.push_back(e.service);
    return out;
}

// Counts whole lines that match exactly, over everything reported since the host was made; later
// checks in a test therefore see running totals.
int countReport(const standin::Host& host, const std::string& line) {
    return int(std::count(host.reportLines().begin(), host.reportLines().end(), line));
}

// Text for failure messages. It is streamed into the assertions, so it is built only when one of
// them fails.
std::string dump(standin::Host& host) {
    std::string s;
    for (const auto& l : host.reportLines())
        s += "  report: " + l + "\n";
    return s + host.log().dump();
}

TEST(LifeCycle, FourCallbacksInOrderAndAgainAfterFreeData) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    EXPECT_EQ(a.state(), standin::AddonState::Ready);
    EXPECT_EQ(a.entry().interfaceVersion, 21000);
    host.startUp(a);
    EXPECT_EQ(a.checkAnswer(), 2);
    EXPECT_EQ(host.freeData(a), 0);
    host.startUp(a);
    EXPECT_EQ(a.checkAnswer(), 2);
    // Seven entries: a full life of four callbacks, then three of a second life that is still
    // running when the list is compared.
    const std::vector<std::string> expected{"CheckEnvironment", "RegisterInterface", "Initialize", "FreeData",
                                            "CheckEnvironment", "RegisterInterface", "Initialize"};
    EXPECT_EQ(callbacks(host, "test_peer_a"), expected) << dump(host);
    // The second life registered its menu and installed its notification afresh, once each.
    EXPECT_EQ(a.menus().count(32500), 1u);
    EXPECT_TRUE(a.hasProjectHandler());
    // Runs across both lives: one installation each. A flag that survived FreeData would leave
    // this at 1.
    EXPECT_EQ(a.projectHandlerInstalls(), 2);
    EXPECT_EQ(host.chooseMenuItem(32500, 1), 0);
    // One choice gives one report, which also shows that no subscriber of the first life is still
    // answering.
    EXPECT_EQ(countReport(host, "a step done"), 1) << dump(host);
    EXPECT_EQ(a.registrationCount(), 2); // the argument-less registration of each life
    EXPECT_GT(a.keepLoadedCount(), 0);
}

TEST(LifeCycle, EnvironmentRecordOfHostKindOneAndTwo) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    EXPECT_EQ(host.checkEnvironment(a), 2);
    EXPECT_EQ(a.environmentName(), "Test Peer A");
    EXPECT_EQ(a.environmentDescription(), "Version 1.00 (build 7)\nA peer add-on of the life-cycle tests.");
    // The first life has to end before the host kind changes: while an add-on object exists,
    // CheckEnvironment returns its stored answer and does not fill the record again.
    host.freeData(a);

    host.setHostKind(2);
    EXPECT_EQ(host.checkEnvironment(a), 0);
    EXPECT_EQ(a.environmentName(), "");
    EXPECT_EQ(a.environmentDescription(), "");
}

TEST(LifeCycle, NotReadyBeforeTheServiceTable) {
    hostapi::EntryRecord record;
    ASSERT_EQ(GetExportedFuncAddrs(&record), 0);
    EXPECT_EQ(record.interfaceVersion, 21000);
    // The null table is set explicitly because these globals last as long as the process, and an
    // earlier test may have left a table behind.
    ASSERT_EQ(SetImportedFuncAddrs(nullptr), 0);
    hostapi::EnvironmentRecord env;
    EXPECT_EQ(record.checkEnvironment(&env), 0);
    EXPECT_EQ(record.registerInterface(), hostapi::err::General);
    EXPECT_EQ(record.initialize(), hostapi::err::General);
    EXPECT_EQ(record.freeData(), hostapi::err::General);
    // The check returned before reaching createAddon.
    EXPECT_EQ(kestrova::Host::instance().addon, nullptr);
}

TEST(LifeCycle, CallingCheckEnvironmentAgainMakesNoSecondObject) {
    standin::Host host;
    LoadedAddon& a = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "inprocess");
    // The counter is never reset between tests, so only the difference from this value means
    // anything.
    const int before = inprocess::created;
    EXPECT_EQ(host.checkEnvironment(a), 2);
    kestrova::Addon* first = kestrova::Host::instance().addon;
    ASSERT_NE(first, nullptr);
    // Takes the early return in CheckEnvironment: the 2 is the remembered answer of the first
    // call, and createAddon does not run again.
    EXPECT_EQ(host.checkEnvironment(a), 2);
    EXPECT_EQ(kestrova::Host::instance().addon, first);
    EXPECT_EQ(inprocess::created, before + 1);
    // destroyAddon clears Host::addon, which is what allows the next check to build a new object.
    host.freeData(a);
    EXPECT_EQ(kestrova::Host::instance().addon, nullptr);
    EXPECT_EQ(host.checkEnvironment(a), 2); // a fresh object in a new life
    EXPECT_EQ(inprocess::created, before + 2);
}

TEST(LifeCycle, TheProjectGoesAtFreeData) {
    standin::Host host;
    LoadedAddon& a = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "inprocess");
    host.startUp(a);
    ASSERT_NE(kestrova::Host::instance().getProject(), nullptr);
    host.freeData(a);
    // FreeData calls releaseProject before resetLife. The field is read directly here, without
    // going through getProject().
    EXPECT_EQ(kestrova::Host::instance().project, nullptr);
    EXPECT_EQ(kestrova::Host::instance().user, nullptr);
}

// The add-on is loaded, but checkEnvironment is skipped, so Host::addon is null. The callbacks
// then give 0 and not General, because the service table is already in place.
TEST(LifeCycle, WithoutAnAddonObjectTheLaterCallbacksDoNothing) {
    standin::Host host;
    LoadedAddon& a = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "inprocess");
    EXPECT_EQ(host.initialize(a), 0);
    EXPECT_FALSE(a.hasProjectHandler());
    EXPECT_EQ(host.registerInterface(a), 0);
    EXPECT_EQ(host.freeData(a), 0);
}

// The second round starts with the framework globals that the first one left. SetImportedFuncAddrs
// calls resetLife for each new host; without that, an install-once flag from round 0 could keep
// round 1 from installing its project handler.
TEST(LifeCycle, AFreshHostAfterAnotherStillGetsItsProjectNotifications) {
    for (int round = 0; round < 2; ++round) {
        standin::Host host;
        LoadedAddon& a = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "inprocess");
        host.startUp(a);
        ASSERT_TRUE(a.hasProjectHandler()) << "round " << round << "\n" << host.log().dump();
        // projectEvents also counts across rounds and tests, hence the comparison with a value
        // taken just before the event.
        const int before = inprocess::projectEvents;
        EXPECT_EQ(host.raiseProjectEvent(4), 1);
        EXPECT_EQ(inprocess::projectEvents, before + 1) << "round " << round;
    }
}

// The exception is caught by the guarded wrapper around Initialize, which shows the alert and
// returns 0. A result of 0 therefore does not prove success here; the alert is the evidence.
TEST(LifeCycle, AThrowInACallbackGivesZeroAndOneInternalErrorAlert) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.checkEnvironment(a);
    host.registerInterface(a);
    // Armed only after the first two callbacks, so that the single throw falls into initialize.
    // Those callbacks must run first, since Initialize without an add-on object returns 0 before
    // calling anything.
    host.injector().throwOnce("addon", "keepLoaded", "test_peer_a");
    EXPECT_EQ(host.initialize(a), 0);
    ASSERT_EQ(host.alerts().size(), 1u) << dump(host);
    EXPECT_EQ(host.alerts()[0].kind, -1);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].largeText, "An internal error has occurred in the test peer A add-on.");
}

// A library that is no add-on and a path that does not exist fail alike, and neither leaves a
// half-loaded entry in the host's list.
TEST(LifeCycle, ALibraryThatIsNoAddonIsRefused) {
    standin::Host host;
    EXPECT_THROW(host.load(peerDir + "/test_not_an_addon.so"), standin::LoadError);
    EXPECT_THROW(host.load(peerDir + "/missing.so"), standin::LoadError);
    EXPECT_TRUE(host.addons().empty());
}

TEST(Menus, AChoiceReachesItsSubscriberAndOneNamedUndoStep) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    ASSERT_EQ(a.menus().at(32500).items.size(), 7u);
    EXPECT_EQ(host.chooseMenuItem(32500, 1), 0);
    ASSERT_EQ(host.undoSteps().size(), 1u) << dump(host);
    EXPECT_EQ(host.undoSteps()[0].name, "Peer A Step");
    EXPECT_EQ(host.undoSteps()[0].addon, "test_peer_a");
    EXPECT_EQ(countReport(host, "a runs \"Peer A Step\" as number 1"), 1) << dump(host);

    // A transaction started inside another joins its step; numbers start again at each callback.
    EXPECT_EQ(host.chooseMenuItem("Nested Steps"), 0);
    ASSERT_EQ(host.undoSteps().size(), 2u);
    EXPECT_EQ(host.undoSteps()[1].name, "Peer A Outer");
    EXPECT_EQ(countReport(host, "a runs \"Peer A Outer\" as number 1"), 1) << dump(host);
    // The inner transaction gets number 0 because it opens no step of its own. That is why two
    // choices with three transactions leave two undo steps.
    EXPECT_EQ(countReport(host, "a runs \"Peer A Inner\" as number 0"), 1);
    EXPECT_EQ(countReport(host, "a nested done"), 1);
}

TEST(Menus, AFailedUndoableCommandFailsTheTransaction) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    // The failure is injected into the next undoable call only, so the choice itself goes through
    // and the peer has to notice that its step did not run.
    host.injector().failOnce("undo", "runUndoable", hostapi::err::UndoableThrew);
    host.chooseMenuItem(32500, 1);
    EXPECT_EQ(countReport(host, "a step failed"), 1) << dump(host);
    EXPECT_EQ(host.alerts().size(), 1u); // the answer of a throwing step calls the add-on's handler
}

TEST(Menus, ADisabledItemCannotBeChosen) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    // The flag is changed in the host's own model, not by the add-on. The same item leaves an undo
    // step when enabled, so the empty list below shows that the choice never reached the peer.
    host.model().menuItems[{"test_peer_a", 32500, 1}].flags = hostapi::menuflag::Disabled;
    EXPECT_NE(host.chooseMenuItem(32500, 1), 0);
    EXPECT_TRUE(host.undoSteps().empty());
}

TEST(Notifications, ATransactionDuringAProjectEventIsRefusedWithItsDebugLine) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    EXPECT_EQ(host.raiseProjectEvent(4), 1);
    EXPECT_EQ(countReport(host, "a step in notification refused"), 1) << dump(host);
    const auto delivered = host.log().find("callback", "project", "test_peer_a");
    ASSERT_EQ(delivered.size(), 1u);
    // The event arrived at depth 1, and insideNotification must be false again once it is over;
    // otherwise the last choice in this test would be refused too.
    EXPECT_EQ(delivered[0].depth, 1);
    EXPECT_FALSE(host.insideNotification());
    EXPECT_TRUE(host.undoSteps().empty());
    ASSERT_EQ(host.debugLines().size(), 1u);
    EXPECT_EQ(host.debugLines()[0], "Test Peer A is trying to start a transaction at the wrong time\n");
    // Once the notification is over, transactions work again.
    EXPECT_EQ(host.chooseMenuItem(32500, 1), 0);
    EXPECT_EQ(host.undoSteps().size(), 1u);
}

TEST(Notifications, AnExceptionInASubscriberGivesOneInternalErrorAlert) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    // The choice still answers 0: the exception stays inside the add-on and reaches the user only
    // as the alert.
    EXPECT_EQ(host.chooseMenuItem(32500, 3), 0);
    ASSERT_EQ(host.alerts().size(), 1u) << dump(host);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].largeText, "An internal error has occurred in the test peer A add-on.");
    EXPECT_TRUE(host.alerts()[0].defaulted);
}

TEST(Commands, ACommandWithoutIdentityArrivesAsEVNTVersionOne) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    hostapi::ParamList* none = host.newParamList();
    // An empty parameter list names no command, so the peer sees EVNT with version 1.
    EXPECT_EQ(host.callCommand(a.moduleId(), kestrova::fourCC("EVNT"), 1, none, nullptr), 0);
    EXPECT_EQ(countReport(host, "a command EVNT v1"), 1) << dump(host);

    hostapi::ParamList* named = host.newParamList();
    named->params.push_back({"command_id", hostapi::paramtype::Integer, "", std::int32_t(kestrova::fourCC("PCMD")), 0});
    // Both calls pass 1 as their third argument, so the 3 that the peer reports can come only from
    // this parameter.
    named->params.push_back({"command_version", hostapi::paramtype::Integer, "", 3, 0});
    EXPECT_EQ(host.callCommand(a.moduleId(), kestrova::fourCC("PCMD"), 1, named, nullptr), 0);
    EXPECT_EQ(countReport(host, "a command PCMD v3"), 1) << dump(host);
    host.freeParamList(none);
    host.freeParamList(named);
}

TEST(ModuleData, AMergeWithoutDestinationIsRefusedAndTheHandlersAreInstalledOnce) {
    standin::Host host;
    LoadedAddon& a = host.load(peerA);
    host.startUp(a);
    EXPECT_TRUE(a.moduleDataRegistered());
    EXPECT_TRUE(a.hasMergeHandler());
    // Exactly one of each: a second installation in the same life would show up as 2.
    EXPECT_EQ(host.log().count("moduleData", "registerModuleData", "test_peer_a"), 1u);
    EXPECT_EQ(host.log().count("notifications", "installProjectNotification", "test_peer_a"), 1u);
    EXPECT_EQ(host.mergeModuleData(a, 1, nullptr, nullptr, false), hostapi::err::MergeNoDestination);
    standin::ModuleBlock block;
    // The same call is accepted once blocks are given, so the refusal above is due to the null
    // pointers and not to the add-on's handler being absent.
    EXPECT_EQ(host.mergeModuleData(a, 1, &block, &block, true), 0);
}

// Each test gets a new host with both peers started. The order matters: a starts first and owns
// the link, and b finds it and joins. The pointer to a is kept while b is loaded, so the host must
// not move its loaded add-ons.
class SupervisorLink : public ::testing::Test {
protected:
    void SetUp() override {
        a = &host.load(peerA);
        host.startUp(*a);
        b = &host.load(peerB);
        host.startUp(*b);
    }
    standin::Host host;
    LoadedAddon* a = nullptr;
    LoadedAddon* b = nullptr;
};

TEST_F(SupervisorLink, TheSecondAddonJoinsTheFirstsLink) {
    EXPECT_EQ(countReport(host, "a owns its link"), 1);
    EXPECT_EQ(countReport(host, "b joined a link"), 1) << dump(host);
}

TEST_F(SupervisorLink, AnUnconsumedEventIsForwardedOnceWithoutBounce) {
    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 2), 0);
    EXPECT_EQ(countReport(host, "b saw PING"), 1) << dump(host);
    // Exactly one sighting on each side. If a sent the event back, b would have seen it twice.
    EXPECT_EQ(countReport(host, "a saw PING"), 1) << dump(host);
    EXPECT_EQ(countReport(host, "b ping not consumed"), 1);

    EXPECT_EQ(host.chooseMenuItem(*a, 32500, 2), 0);
    // Totals since the start: one PING from b's choice and one from a's, seen once each by both
    // peers.
    EXPECT_EQ(countReport(host, "a saw PING"), 2);
    EXPECT_EQ(countReport(host, "b saw PING"), 2) << dump(host);
}

TEST_F(SupervisorLink, TheLinkIsFreedAtQuitWhileTheOtherAddonStaysLoaded) {
    // Raised before a is unloaded, unlike in the next test, where a goes without it. Afterwards b
    // handles its own PING alone.
    host.raiseProjectEvent(64);
    host.unload(*a);
    ASSERT_EQ(host.addons().size(), 1u);
    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 2), 0);
    EXPECT_EQ(countReport(host, "b saw PING"), 1) << dump(host);
    EXPECT_EQ(countReport(host, "a saw PING"), 0);
}

TEST_F(SupervisorLink, TheOwnerLeavingDetachesTheMembersFirst) {
    host.unload(*a); // without quitting: the owner's destructor hands b a link of its own
    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 2), 0);
    EXPECT_EQ(countReport(host, "b saw PING"), 1) << dump(host);
    // Ends b's life as well, so that the link b was left with is also taken down within the test.
    host.freeData(*b);
}

TEST_F(SupervisorLink, AnExporterSendsAnEventAsTheOtherAddonsCommand) {
    // Baseline for the leak check at the end: the exporter's list must be gone once the call is
    // over.
    const auto before = host.liveParamLists();
    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 6), 0);
    // Sent with the command's identity (version 0, as the exporter writes it); the list is freed after.
    EXPECT_EQ(countReport(host, "a command EXPT v0 note hello"), 1) << dump(host);
    EXPECT_EQ(countReport(host, "b note not consumed"), 1);
    EXPECT_EQ(host.liveParamLists(), before);
    EXPECT_EQ(host.log().count("commands", "registerCommandUse", "test_peer_b"), 1u);
}

TEST_F(SupervisorLink, ACallFromTheEventLoopRunsWhenTheLoopRunsAndIsCancelledAtFreeData) {
    const auto before = host.liveParamLists();
    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 7), 0);
    EXPECT_EQ(countReport(host, "b note queued"), 1) << dump(host);
    EXPECT_EQ(host.pendingTaskCount(), 1u);
    // Still 0 after the choice: the call is only queued, and a receives it when runPendingTasks
    // runs.
    EXPECT_EQ(countReport(host, "a command EXPT v0 note hello"), 0);
    EXPECT_EQ(host.runPendingTasks(), 1);
    EXPECT_EQ(countReport(host, "a command EXPT v0 note hello"), 1) << dump(host);
    EXPECT_EQ(host.liveParamLists(), before); // the completion released the list

    EXPECT_EQ(host.chooseMenuItem(*b, 32500, 7), 0);
    // The second call is still waiting when b's life ends. It has to be cancelled, since its
    // completion belongs to an add-on that is going away.
    host.freeData(*b);
    EXPECT_EQ(host.pendingTaskCount(), 0u);
    EXPECT_EQ(host.log().count("eventloop", "cancelled"), 1u);
    // Cancelling must release the parameter list just as a completed call does.
    EXPECT_EQ(host.liveParamLists(), before);
    // Still 1, from the first call; the cancelled one never reached a.
    EXPECT_EQ(countReport(host, "a command EXPT v0 note hello"), 1);
}

TEST_F(SupervisorLink, AMemberLeavingIsTakenOffTheLink) {
    // The reverse of the owner leaving: a keeps its link but must drop b from it, or the next PING
    // would be forwarded into an unloaded library.
    host.unload(*b);
    EXPECT_EQ(host.chooseMenuItem(*a, 32500, 2), 0);
    EXPECT_EQ(countReport(host, "a saw PING"), 1) << dump(host);
}

} // namespace
