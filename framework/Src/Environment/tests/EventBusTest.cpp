// The event bus: publishing by exact (category, kind) in priority order, and the start-up passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Environment/HostEvents.h"
#include "Src/Environment/Publisher.h"

namespace {

using namespace kestrova;

const EventType ping(fourCC("TEST"), fourCC("PING"));

// A subscriber that appends its name to a log shared with the other subscribers of a test, so the
// order of the log is the order of delivery.
struct Recording : Subscriber {
    Recording(std::vector<std::string>& calls, std::string name, std::vector<EventType> types = {ping},
              bool consume = false, std::uint16_t p = 0)
        : calls(calls), name(std::move(name)), types(std::move(types)), consume(consume) {
        priority = p;
    }
    void getEventTypes(EventTypeList& out) override { out.insert(out.end(), types.begin(), types.end()); }
    bool handleEvent(Event&) override {
        // Logged before onEvent runs, so anything the hook triggers shows up behind this entry.
        calls.push_back(name);
        if (onEvent)
            onEvent();
        return consume;
    }
    bool initialize() override {
        calls.push_back(name + " init");
        return initAnswer;
    }
    // Held by reference: the vector has to be declared before the subscribers and outlive them.
    std::vector<std::string>& calls;
    std::string name;
    std::vector<EventType> types;
    bool consume;
    // False makes the pass fail at this subscriber, after its call has been logged.
    bool initAnswer = true;
    std::function<void()> onEvent;
};

TEST(EventBus, PublishingWithoutSubscribersGivesFalse) {
    Publisher p;
    Event e(ping);
    EXPECT_FALSE(p.publish(e));
    // Neither building the publisher nor publishing creates the subscriber map.
    EXPECT_FALSE(p.hasSubscriberMap(false));
}

TEST(EventBus, OrderByUnsignedPriorityThenRegistrationAndTheFirstConsumerEnds) {
    std::vector<std::string> calls;
    // 0x8000 is 32768 unsigned but -32768 as a signed 16-bit value, so high comes first only if
    // priorities compare unsigned. first, second and after share priority 0 and keep their order
    // of subscription; second consumes the event, so after is never called.
    Recording first(calls, "first"), second(calls, "second", {ping}, true), low(calls, "low", {ping}, false, 1),
        high(calls, "high", {ping}, false, 0x8000), after(calls, "after");
    Publisher p;
    for (Subscriber* s : std::initializer_list<Subscriber*>{&first, &second, &low, &high, &after})
        p.subscribe(s);
    Event e(ping);
    EXPECT_TRUE(p.publish(e));
    EXPECT_EQ(calls, (std::vector<std::string>{"high", "low", "first", "second"}));
}

TEST(EventBus, SubscribingTwiceMovesBehindAndUnsubscribeRemoves) {
    std::vector<std::string> calls;
    Recording a(calls, "a"), b(calls, "b");
    Publisher p;
    p.subscribe(&a);
    p.subscribe(&b);
    // The second subscription replaces the first instead of adding to it: a is called once, and
    // now behind b.
    p.subscribe(&a);
    Event e(ping);
    p.publish(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    calls.clear();
    p.unsubscribe(&b);
    p.publish(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(EventBus, ASubscriberWithoutPairsGetsOnlyTheZeroPair) {
    std::vector<std::string> calls;
    Recording none(calls, "none", {});
    Publisher p;
    p.subscribe(&none);
    // With no pairs given, the subscriber is filed under (0, 0). That is an exact pair and not a
    // wildcard, so ping passes it by.
    Event e(ping), zero(EventType(0, 0));
    EXPECT_FALSE(p.publish(e));
    EXPECT_TRUE(calls.empty());
    p.publish(zero);
    EXPECT_EQ(calls, (std::vector<std::string>{"none"}));
}

TEST(EventBus, TheListIsTakenBeforeTheFirstCall) {
    std::vector<std::string> calls;
    Recording a(calls, "a"), late(calls, "late");
    Publisher p;
    // late joins while ping is being delivered and has to wait for the next publish. A round that
    // walked the live list could call it here, or lose its place as the list changes.
    a.onEvent = [&] { p.subscribe(&late); };
    p.subscribe(&a);
    Event e(ping);
    p.publish(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// A subscriber that names the one value it hears gets only host events of that value; the others still hear
// everything, in the order they would without it, and the first consumer still ends the round.
TEST(EventBus, ASubscriberOfOneValueIsPassedOnlyEventsOfThatValue) {
    const EventType database(hostevent::Category, hostevent::Database);
    std::vector<std::string> calls;
    Recording all(calls, "all", {database}), copies(calls, "copies", {database}), later(calls, "later", {database}),
        changes(calls, "changes", {database}, true), first(calls, "first", {database}, false, 1);
    copies.heardValue = 2;
    changes.heardValue = 3;
    first.heardValue = 2;
    Publisher p;
    for (Subscriber* s : std::initializer_list<Subscriber*>{&all, &copies, &changes, &later, &first})
        p.subscribe(s);
    // Priority 1 puts first at the front. Value 2 reaches the two that ask for 2 and the two
    // without a value of their own; value 3 reaches all and then changes, which consumes it, so
    // later is not called; -2 is asked for by nobody.
    const struct {
        std::int32_t value;
        bool consumed;
        std::vector<std::string> heard;
    } cases[] = {
        {2, false, {"first", "all", "copies", "later"}},
        {3, true, {"all", "changes"}},
        {-2, false, {"all", "later"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        HostEvent e(hostevent::Database, c.value);
        EXPECT_EQ(p.publish(e), c.consumed) << c.value;
        EXPECT_EQ(calls, c.heard) << c.value;
    }
    // An event that carries no value reaches only those that hear every value.
    calls.clear();
    Event plain(database);
    p.publish(plain);
    EXPECT_EQ(calls, (std::vector<std::string>{"all", "later"}));
}

TEST(EventBus, PassesRunOnceAndStopAtAFailure) {
    std::vector<std::string> calls;
    Publisher empty; // never had a subscriber: every pass succeeds, once
    EXPECT_TRUE(empty.checkEnvironment());
    EXPECT_TRUE(empty.registerInterface());
    EXPECT_TRUE(empty.initialize());
    EXPECT_FALSE(empty.initialize());
    Recording a(calls, "a"), b(calls, "b"), c(calls, "c");
    b.initAnswer = false;
    Publisher p;
    p.subscribe(&a);
    p.subscribe(&b);
    p.subscribe(&c);
    EXPECT_FALSE(p.initialize());
    EXPECT_EQ(calls, (std::vector<std::string>{"a init", "b init"}));
    // The mark is set per subscriber: a ran before the failure and keeps it, while c was never
    // reached.
    EXPECT_TRUE(a.initializeDone);
    EXPECT_FALSE(c.initializeDone);
    EXPECT_FALSE(p.initialize()); // not retried
    // Each pass keeps its own once-only state. The failed initialize does not block this one, and
    // the second call gives false because the pass has already run, not because a subscriber
    // failed.
    EXPECT_TRUE(p.checkEnvironment());
    EXPECT_FALSE(p.checkEnvironment());
    p.unsubscribeAll();
    EXPECT_TRUE(p.registerInterface()); // all subscribers gone is no failure
    EXPECT_FALSE(p.registerInterface());
}

TEST(EventBus, ASubscriberOfSeveralPairsRunsAPassOnce) {
    std::vector<std::string> calls;
    // Two pairs file the same subscriber twice, but a pass has to call it once per subscriber, not
    // once per pair.
    Recording both(calls, "both", {ping, EventType(fourCC("TEST"), fourCC("PONG"))});
    Publisher p;
    p.subscribe(&both);
    EXPECT_TRUE(p.initialize());
    EXPECT_EQ(calls, (std::vector<std::string>{"both init"}));
}

struct Inbox : Receiver {
    void receive(boost::shared_ptr<Message> m) override { got.push_back(m); }
    std::vector<boost::shared_ptr<Message>> got;
};

TEST(EventBus, RepliesGoToTheReceiverWhenThereIsOne) {
    Inbox inbox;
    Event withReceiver(ping, &inbox), without(ping);
    withReceiver.reply(boost::shared_ptr<Message>(new Message));
    // Without a receiver the reply is dropped quietly.
    without.reply(boost::shared_ptr<Message>(new Message));
    EXPECT_EQ(inbox.got.size(), 1u);
}

TEST(EventBus, EventTypesOrderByCategoryThenKindUnsigned) {
    EXPECT_TRUE(EventType(1, 0xFFFFFFFF) < EventType(2, 0));
    EXPECT_TRUE(EventType(1, 1) < EventType(1, 0x80000000u));
    // H, O, S and T are 0x48, 0x4F, 0x53 and 0x54; the first letter lands in the top byte.
    EXPECT_EQ(fourCC("HOST"), 0x484F5354u);
}

} // namespace
