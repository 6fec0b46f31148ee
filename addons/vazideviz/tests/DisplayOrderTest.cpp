// Set Display Order through the stand-in: the menu command ranks each storey's elements by the top of
// their 3D model and steps their display orders there, one host request per pass.
#include "TimberFixture.h"

#include "tools/DisplayOrder.h"

#include "elements/ElementSelection.h"
#include "standin/DatabaseRegistry.h"
#include "standin/DialogManager.h"
#include "standin/Model3D.h"

#include <set>
#include <string>
#include <vector>

namespace vazideviztest {
namespace {

class DisplayOrderTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        standin::DatabaseRegistry& views = elements().registry();
        views.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "Ground", 0}, {2, 3, 6.0, "Roof", 0}};
        views.currentStorey = 1;
        Host::instance().resetCaches();
        part_ = addPart("Block", "parameter: length length value 1\n");
    }
    // An object on the storey whose 3D model reaches up to top; its display order.
    hostapi::Guid block(double top, std::int8_t order, std::int16_t storey = 1) {
        const hostapi::Guid guid = place(part_);
        elements().stored(guid)->header.floorIndex = storey;
        elements().stored(guid)->header.drawIndex = order;
        host_->model3D().setElementBodies(guid, {standin::Model3D::cube({0.0, 0.0, top - 0.5}, 0.5)});
        return guid;
    }
    static hostapi::Guid opening(std::int16_t type, std::int8_t order) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.header.floorIndex = 1;
        r.header.drawIndex = order;
        return elements().addElement(r);
    }
    static int order(const hostapi::Guid& guid) { return elements().stored(guid)->header.drawIndex; }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    int run() { return host_->chooseMenuItem("Set Display Order"); }
    static void currentStorey(std::int16_t index) {
        elements().registry().currentStorey = index;
        Host::instance().resetCaches();
    }

    std::int32_t part_ = 0;
};

// Tops 0, 1 and 2 m rank 1, 7 and 14; doors and windows keep their orders; one undo step, four phases.
// The command orders the current storey's elements (the host's filter bits name it): on another storey
// the same 1 m is the lowest and ranks 1, and a storey of equal tops gives 7 to all.
TEST_F(DisplayOrderTest, EachStoreyIsRankedByItsTops) {
    const hostapi::Guid low = block(0.0, 9), middle = block(1.0, 2), high = block(2.0, 5);
    const hostapi::Guid door = opening(hostapi::elemtype::Door, 3), window = opening(hostapi::elemtype::Window, 11);
    const hostapi::Guid upperLow = block(1.0, 7, 2), upperHigh = block(4.0, 7, 2);
    const hostapi::Guid flatA = block(6.0, 1, 0), flatB = block(6.000001, 13, 0);

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(order(low), 1);
    EXPECT_EQ(order(middle), 7);
    EXPECT_EQ(order(high), 14);
    EXPECT_EQ(order(door), 3);
    EXPECT_EQ(order(window), 11);
    EXPECT_EQ(order(upperLow), 7);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Set Display Order"});
    EXPECT_TRUE(host_->alerts().empty());
    const auto& progress = standin::elementAreas().dialogs.progress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].title, "Display Order Progress");
    EXPECT_EQ(progress[0].phases, 4);
    using Phase = std::pair<std::string, std::int32_t>;
    EXPECT_EQ(
        progress[0].phaseNames,
        (std::vector<Phase>{{"Calculating bounds...", 3}, {"Sorting elements...", 3}, {"Reordering elements...", 6}}));
    EXPECT_TRUE(progress[0].closed);

    currentStorey(2);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(order(upperLow), 1);
    EXPECT_EQ(order(upperHigh), 14);
    EXPECT_EQ(order(middle), 7);

    currentStorey(0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(order(flatA), 7);
    EXPECT_EQ(order(flatB), 7);
    EXPECT_EQ(undoNames().size(), 3u);
}

// An element at its target is in no request (it is not changed at all); with nothing to order the
// command does nothing and says nothing.
TEST_F(DisplayOrderTest, ElementsAtTheirTargetsAreLeftAlone) {
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(undoNames().empty());
    EXPECT_TRUE(host_->alerts().empty());

    const hostapi::Guid low = block(0.0, 1), high = block(2.0, 3), middle = block(1.0, 7);
    const std::uint64_t lowStamp = elements().stored(low)->header.modificationStamp;
    const std::uint64_t middleStamp = elements().stored(middle)->header.modificationStamp;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(order(high), 14);
    EXPECT_EQ(elements().stored(low)->header.modificationStamp, lowStamp);
    EXPECT_EQ(elements().stored(middle)->header.modificationStamp, middleStamp);
    EXPECT_EQ(host_->log().count("request", "OBA1"), 0u);
    EXPECT_EQ(host_->log().count("request", "OFR1"), 11u); // 3 to 14, one request a step
}

// A host that refuses every backward step, without a progress window to cancel: the command still
// ends and records its step; the raised element reaches its target, the lowered one keeps its order.
// An element without a 3D box (its box refused) gets no target and keeps its order.
TEST_F(DisplayOrderTest, RefusedStepsAndElementsWithoutABoxEndTheCommand) {
    const hostapi::Guid low = block(0.0, 5), high = block(2.0, 10);
    const hostapi::Guid wall = opening(hostapi::elemtype::Wall, 4);
    host_->injector().failAlways("request", "OBA1");
    host_->injector().failAlways("request", "CABO");
    host_->injector().failAlways("request", "IPWD");

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(order(low), 5);
    EXPECT_EQ(order(high), 14);
    EXPECT_EQ(order(wall), 4);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Set Display Order"});
}

// The transaction hands back to the selection it was given every element it no longer steps: the one
// already at its target and those that reached theirs.
TEST_F(DisplayOrderTest, TheTransactionHandsItsElementsBackToItsSelection) {
    const std::set<hostapi::Guid> made{block(0.0, 9), block(1.0, 7), block(2.0, 5)};
    Drawing& plan = *Host::instance().getPlan();
    ElementLinkList links;
    for (const hostapi::Guid& guid : made)
        links.push_back(new ElementLink(Guid(guid), &plan));
    ElementSelection<Element> selection;
    ASSERT_EQ(selection.offerLinks(links), 3);

    ReorderElementTransaction transaction(selection, plan);
    EXPECT_TRUE(Host::instance().runTransaction(transaction));
    std::set<hostapi::Guid> back;
    for (std::size_t i = 0; i < selection.size(); ++i)
        back.insert(selection.at(i)->getLinkGuid().getRecord());
    EXPECT_EQ(back, made);
    std::multiset<int> orders;
    for (const hostapi::Guid& guid : made)
        orders.insert(order(guid));
    EXPECT_EQ(orders, (std::multiset<int>{1, 7, 14}));
}

} // namespace
} // namespace vazideviztest
