// Host::runTransaction through the stand-in's undoable command: numbering, nesting, refusals and the
// host's answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/HostServices.h"
#include "presets/Transaction.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

hostapi::Result install(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

class Product1 : public Addon {
public:
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void handleException() override { ++exceptions; }
    Product product{String("Product One")};
    int exceptions = 0;
};

class Step : public Transaction {
public:
    explicit Step(const char* name, std::int32_t answer = 0) : Transaction(String(name)), answer(answer) {}
    bool canRun() override { return runnable; }
    std::int32_t run() override {
        ++runs;
        seenNumber = getNumber();
        if (during)
            during();
        if (inner)
            innerOk = Host::instance().runTransaction(*inner);
        if (throws)
            throw std::runtime_error("step");
        return answer;
    }
    void finish(bool success) override { finished = success ? 1 : 0; }
    std::int32_t answer;
    bool runnable = true;
    bool throws = false;
    Step* inner = nullptr;
    std::function<void()> during;
    bool innerOk = false;
    int runs = 0;
    std::int32_t seenNumber = -1;
    int finished = -1;
};

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::loadBareAddon(host, "bare", resources.module(), &install);
        addon = std::make_unique<Product1>();
        Host::instance().addon = addon.get();
    }
    void TearDown() override {
        Host::instance().addon = nullptr;
        addon.reset();
        Host::instance().resetCaches();
        setHostServices(nullptr);
    }
    standin::Host host;
    standin::ResourceBuilder resources;
    std::unique_ptr<Product1> addon;
};

TEST_F(TransactionTest, OutermostTransactionsAreNumberedStepsAndTheNumbersStartAgain) {
    Step a("A"), b("B");
    EXPECT_TRUE(Host::instance().runTransaction(a));
    EXPECT_TRUE(Host::instance().runTransaction(b));
    EXPECT_EQ(a.seenNumber, 1);
    EXPECT_EQ(b.seenNumber, 2);
    EXPECT_EQ(a.finished, 1);
    ASSERT_EQ(host.undoSteps().size(), 2u);
    EXPECT_EQ(host.undoSteps()[0].name, "A");
    Host::instance().resetCaches(); // the next outermost host callback
    Step c("C");
    Host::instance().runTransaction(c);
    EXPECT_EQ(c.seenNumber, 1);
}

TEST_F(TransactionTest, ANestedTransactionRunsInsideTheOuterStepWithNumberZero) {
    Step outer("Outer"), inner("Inner");
    outer.inner = &inner;
    EXPECT_TRUE(Host::instance().runTransaction(outer));
    EXPECT_TRUE(outer.innerOk);
    EXPECT_EQ(inner.seenNumber, 0);
    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(host.undoSteps()[0].name, "Outer");
    EXPECT_EQ(Host::instance().currentTransaction, 0);
}

TEST_F(TransactionTest, ADeclinedTransactionSucceedsWithoutRunning) {
    Step a("A");
    a.runnable = false;
    EXPECT_TRUE(Host::instance().runTransaction(a));
    EXPECT_EQ(a.runs, 0);
    EXPECT_EQ(a.seenNumber, -1);
    EXPECT_TRUE(host.undoSteps().empty());
    EXPECT_EQ(Host::instance().transactionCounter, 0);
}

TEST_F(TransactionTest, AnswersOfTheUndoableCommand) {
    struct Case {
        bool throws;
        std::int32_t answer;
        bool ok;
        int exceptions;
    };
    const Case cases[] = {{false, 0, true, 0}, {false, 5, false, 0}, {true, 0, false, 1}};
    for (const auto& c : cases) {
        addon->exceptions = 0;
        Step s("S", c.answer);
        s.throws = c.throws;
        EXPECT_EQ(Host::instance().runTransaction(s), c.ok);
        EXPECT_EQ(addon->exceptions, c.exceptions);
        EXPECT_EQ(s.finished, c.ok ? 1 : 0);
    }
    EXPECT_EQ(host.undoSteps().back().answer, hostapi::err::UndoableThrew);
    Step refused("R");
    host.injector().failOnce("undo", "runUndoable", hostapi::err::General);
    EXPECT_FALSE(Host::instance().runTransaction(refused));
    EXPECT_EQ(refused.runs, 0);
}

TEST_F(TransactionTest, RefusedInsideAProjectNotification) {
    addon->inNotification = true;
    Step a("A");
    EXPECT_FALSE(Host::instance().runTransaction(a));
    EXPECT_EQ(a.runs, 0);
    EXPECT_EQ(a.finished, -1);
    ASSERT_EQ(host.debugLines().size(), 1u);
    EXPECT_EQ(host.debugLines()[0], "Product One is trying to start a transaction at the wrong time\n");
    addon->inNotification = false;
}

// A host callback that arrives while a transaction runs (an outermost one, which drops the host's caches)
// leaves the transaction as it was: its number stays, and a transaction started after it is still nested.
TEST_F(TransactionTest, ACallbackDuringATransactionLeavesItRunning) {
    Step outer("Outer"), inner("Inner");
    outer.inner = &inner;
    std::int32_t current = -1;
    outer.during = [&] {
        MenuEvent menu(32500, 1);
        addon->dispatchHostEvent(menu, true);
        current = Host::instance().currentTransaction;
    };
    EXPECT_TRUE(Host::instance().runTransaction(outer));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(inner.seenNumber, 0);
    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(Host::instance().currentTransaction, 0);
    Host::instance().resetCaches(); // with none running, the numbers start again
    Step next("Next");
    Host::instance().runTransaction(next);
    EXPECT_EQ(next.seenNumber, 1);
}

} // namespace
