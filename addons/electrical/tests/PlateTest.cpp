// Wall plates through the stand-in host: a plate made from selected components, and the components a
// new plate is given.
#include "ElectricalFixture.h"
#include "data/PlateMatching.h"

#include "libraryparts/ComponentSource.h"
#include "standin/CallLog.h"

#include <cmath>

namespace electricaltest {
namespace {

class PlateTest : public ElectricalTest {
protected:
    // A new plate of the wall-plate part, not yet in the project.
    static std::unique_ptr<ElectricalPlate> newPlate() {
        ElectricalComponent part(ComponentLink(String(kPlatePartName), 0, &library()));
        EXPECT_NE(part.getSource(), nullptr);
        return std::unique_ptr<ElectricalPlate>(makePlate(*part.getSource()));
    }
    static ElementLinkList linksOf(const std::vector<const Element*>& elements) {
        ElementLinkList links;
        for (const Element* e : elements)
            links.push_back(new ElementLink(e->getLink()));
        return links;
    }
    // The plate's components as the host relates them, in relation order.
    static std::vector<std::unique_ptr<ElectricalComponent>> componentsOf(const Element& plate) {
        ElementLinkList related;
        plate.getRelatedElements(related);
        std::vector<std::unique_ptr<ElectricalComponent>> found;
        for (const ElementLink* link : related) {
            std::unique_ptr<Element> e(plan().getElement(*link));
            if (auto* c = dynamic_cast<ElectricalComponent*>(e.get())) {
                e.release();
                found.emplace_back(c);
            }
        }
        return found;
    }
    static void expectOnPlate(ElectricalComponent& c, const Element& plate, std::uint32_t slot, double x, double y) {
        EXPECT_NEAR(c.getPosition().x, x, 1e-9);
        EXPECT_NEAR(c.getPosition().y, y, 1e-9);
        EXPECT_EQ(lengthValue(c.getParameters(), "placementPlateOffset"), -0.08);
        EXPECT_EQ(booleanValue(c.getParameters(), "showInPlatesMVO"), false);
        EXPECT_EQ(integerValue(c.getParameters(), "symbolNPoles"), 2);
        EXPECT_EQ(integerValue(c.getParameters(), "plateCurrentRating"), 16);
        EXPECT_EQ(c.getRelationFlags(plate), kPlateLinkFlag + slot);
        EXPECT_EQ(plate.getRelationFlags(c), kPlateLinkFlag + slot);
        EXPECT_TRUE(db().isObserved(c.getLinkGuid().getRecord()));
    }
};

// The plate takes the first selected component's place and placement; the components accumulate along
// its angle by the layout offset; a grouped one ends ungrouped; a component of no slot is left alone.
TEST_F(PlateTest, InitialisesAPlateFromTheSelectedComponents) {
    auto sw = place("Switch", 1, 0.1);
    auto socket = place("Socket", 3, 0.1);
    auto spare = place("Kestrova Remote Circuit", 4, 4);
    findForm<TextForm>(sw->getParameters(), "placementHeightCode")->putValue(String("0.9"), 0, 0);
    ASSERT_TRUE(plan().storeElement(*sw));
    ElementLinkList both = linksOf({socket.get()});
    ASSERT_TRUE(plan().group(both));
    const std::size_t ungroups = host_->log().count("request", "UGRP");
    auto plate = newPlate();
    const std::size_t steps = host_->undoSteps().size();
    initialisePlate(*plate, linksOf({sw.get(), socket.get(), spare.get()}));

    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Intialise Plate");
    auto stored = reread<ElectricalPlate>(*plate);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->getPosition().x, 1, 1e-9);
    EXPECT_NEAR(stored->getPosition().y, 0.1, 1e-9);
    EXPECT_NEAR(stored->getAngle(), 0, 1e-9);
    ParameterList& p = stored->getParameters();
    EXPECT_EQ(textValue(p, "placementHeightCode"), String("0.9"));
    EXPECT_EQ(booleanValue(p, "updatePresets"), true);
    // The last two values reach the host with the plate's creation that follows: the caller's plate holds them.
    EXPECT_EQ(integerValue(plate->getParameters(), "updateElectrical"), 1);
    EXPECT_EQ(textValue(plate->getParameters(), "elementGUID"), stored->getLinkGuid().toString());
    EXPECT_TRUE(db().isObserved(stored->getLinkGuid().getRecord()));

    const auto components = componentsOf(*stored);
    ASSERT_EQ(components.size(), 2u);
    expectOnPlate(*reread<ElectricalComponent>(*sw), *stored, 0, 0.92, 0.1);
    expectOnPlate(*reread<ElectricalComponent>(*socket), *stored, 1, 0.84, 0.1);
    EXPECT_TRUE(reread<ElectricalComponent>(*socket)->getGroupGuid().isNull());
    EXPECT_EQ(host_->log().count("request", "UGRP"), ungroups + 1);

    auto untouched = reread<ElectricalComponent>(*spare);
    EXPECT_NEAR(untouched->getPosition().x, 4, 1e-9);
    EXPECT_EQ(stored->getRelationFlags(*untouched), 0u);
}

// The layout offset: -(n div 2) x s.
TEST_F(PlateTest, TheLayoutOffsetAccumulates) {
    const struct {
        int n;
        double d;
    } rows[] = {{0, 0.0}, {1, 0.0}, {2, -0.08}, {3, -0.08}, {4, -0.16}, {5, -0.16}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(plateOffset(row.n, 0.08), row.d) << row.n;
}

// A plate placed with the tool gets a new component for each slot at the same places; a slot naming no
// loaded part leaves no element, and the other slot is still made.
TEST_F(PlateTest, ANewPlateGetsItsComponents) {
    auto plate = place(kPlatePartName, 2, 0.1);
    auto made = componentsOf(*plate);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getPartName(), "Switch");
    EXPECT_EQ(made[1]->getPartName(), "Socket");
    expectOnPlate(*made[0], *plate, 0, 1.92, 0.1);
    expectOnPlate(*made[1], *plate, 1, 1.84, 0.1);
    EXPECT_EQ(integerValue(made[0]->getParameters(), "updateElectrical"), 1);
    EXPECT_EQ(textValue(made[0]->getParameters(), "elementGUID"), made[0]->getLinkGuid().toString());

    auto other = std::make_unique<ElectricalComponent>(ComponentLink(String(kPlatePartName), 0, &library()));
    findForm<TextForm>(other->getParameters(), "componentName")->putValue(String("No Such Part"), 0, 0);
    other->setPosition(CadPoint(3, 3, 0));
    ASSERT_TRUE(plan().storeElement(*other, true));
    const auto one = componentsOf(*other);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->getPartName(), "Socket");
    EXPECT_EQ(other->getRelationFlags(*one[0]), kPlateLinkFlag + 1);
}

// Signatures compare names without regard to case or order; a plate's comes from its slots. A component
// shown on no plate view of its own is on a plate.
TEST_F(PlateTest, SignaturesIgnoreCaseAndOrderAndPlatedComponentsAreFound) {
    const struct {
        std::vector<const char*> names;
        const char* signature;
    } cases[] = {
        {{"Switch", "Socket", "socket"}, "socket|socket|switch|"},
        {{}, ""},
        {{"SOCKET", "switch"}, "socket|switch|"},
    };
    for (const auto& c : cases) {
        std::vector<String> names;
        for (const char* n : c.names)
            names.emplace_back(n);
        EXPECT_EQ(selectionSignature(names), String(c.signature)) << c.signature;
    }
    ElectricalComponent part(ComponentLink(String(kPlatePartName), 0, &library()));
    auto* source = dynamic_cast<ObjectSource*>(part.getSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(plateSignature(source->getParameters()), String("socket|switch|"));

    auto loose = place("Switch", 1, 0.1);
    auto plated = place("Socket", 2, 0.1);
    auto lamp = placeLamp(1, 1);
    EXPECT_FALSE(hasPlatedComponent(plan(), linksOf({loose.get(), lamp.get()})));
    putCell<BoolForm>(plated->getParameters(), "showInPlatesMVO", 0, false);
    ASSERT_TRUE(plan().storeElement(*plated));
    EXPECT_TRUE(hasPlatedComponent(plan(), linksOf({loose.get(), lamp.get(), plated.get()})));
}

} // namespace
} // namespace electricaltest
