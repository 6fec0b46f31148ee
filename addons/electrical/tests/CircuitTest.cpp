// Circuits through the stand-in host as the user makes them: select switches and lights, choose Place
// Circuit or Update Circuit.
#include "ElectricalFixture.h"
#include "data/CircuitTools.h"

#include "elements/DrawingIterator.h"
#include "geometry/Cube.h"
#include "standin/CallLog.h"

#include <algorithm>
#include <cmath>

namespace electricaltest {
namespace {

// Drives the Place Circuit and Update Circuit commands through the host menu and checks what they
// leave in the plan. Each test starts with one wall along the x axis, places components against
// it, selects some of them and runs a command. The outcome is then read back: circuits() gives
// copies of the circuits in the plan, reread gives a switch as it is now stored, and the host's
// undo, alert and call logs show what the user would see. Switch parameters are read again this
// way because a command writes to the stored element, not to the object the test placed.
class CircuitTest : public ElectricalTest {
protected:
    void SetUp() override {
        ElectricalTest::SetUp();
        // The wall is 0.2 thick about y = 0, so its faces lie at y = 0.1 and y = -0.1. Components
        // the tests place at y = 0.1 stand exactly on the upper face.
        addWall({0, 0}, {5, 0}, 0.2);
    }
    // The circuit objects of the plan.
    static std::vector<std::unique_ptr<ElectricalCircuit>> circuits() {
        // The caller owns the clones. A change to one reaches the plan only when it is handed to
        // storeElement, and deleting a circuit by a clone's link does not disturb a running
        // iterator.
        std::vector<std::unique_ptr<ElectricalCircuit>> found;
        const Drawing::Filter objects(element_id(Object::TypeCode), false, false, false);
        // The filter narrows the walk to objects, which still includes other kinds than circuits;
        // the cast picks the circuits out.
        for (auto it = plan().makeIterator(objects, false); Element* e = it.get(); it.advance(true))
            if (auto* circuit = dynamic_cast<ElectricalCircuit*>(e))
                found.emplace_back(circuit->clone());
        return found;
    }
    static std::vector<hostapi::Guid> selected() {
        std::vector<hostapi::Neighbour> records;
        db().getSelection(records);
        std::vector<hostapi::Guid> guids;
        for (const auto& r : records)
            guids.push_back(r.guid);
        return guids;
    }
    static bool isSelected(const Element& element) {
        const auto guids = selected();
        return std::find(guids.begin(), guids.end(), element.getLinkGuid().getRecord()) != guids.end();
    }
    static void relate(Element& a, Element& b, std::uint32_t flag) {
        // A failed assertion leaves only this helper, not the calling test. Each side keeps its
        // own flag, which is why the relation is made twice and later checked, or undone, from
        // both ends.
        ASSERT_TRUE(a.relateTo(b, flag));
        ASSERT_TRUE(b.relateTo(a, flag));
    }
    // A component on the plate: shown on no plate view of its own, related to the plate both ways.
    static void putOnPlate(ElectricalComponent& component, ElectricalComponent& plate, std::uint32_t slot) {
        putCell<BoolForm>(component.getParameters(), "showInPlatesMVO", 0, false);
        ASSERT_TRUE(plan().storeElement(component));
        // The slot is added to the base flag, so slot 0 gives kPlateLinkFlag itself and slot 1 the
        // next value.
        relate(component, plate, kPlateLinkFlag + slot);
    }
    // A plate without components: the ones the add-on gives a new plate are taken off it and deleted (a
    // component deleted while on its plate would dissolve the plate).
    static std::unique_ptr<ElectricalComponent> placeBarePlate(double x, double y) {
        auto plate = place(kPlatePartName, x, y);
        ElementLinkList made;
        plate->getRelatedElements(made);
        // The count is only expected, not asserted: the loop below takes off whatever components
        // are there, so a different number is reported but does not stop the test.
        EXPECT_EQ(made.size(), 2u);
        for (const ElementLink* link : made) {
            std::unique_ptr<Element> component(plan().getElement(*link));
            EXPECT_TRUE(plate->unrelateFrom(*component));
            EXPECT_TRUE(component->unrelateFrom(*plate));
            EXPECT_TRUE(plan().deleteElement(*link));
        }
        return plate;
    }
    void placeCircuit() {
        host_->chooseMenuItem("Place Circuit");
        plan().reset();
    }
    // An empty log gives an empty text, since back() must not be called on an empty list.
    std::string lastAlert() const { return host_->alerts().empty() ? std::string() : host_->alerts().back().largeText; }

    template <class F> static auto cell(Element& element, const char* name, std::uint64_t row = 0) {
        auto* object = dynamic_cast<Object*>(&element);
        return cellValue<F>(object->getParameters(), name, row);
    }
};

TEST_F(CircuitTest, PlacesACircuitOverTwoSwitchesAndALamp) {
    auto s1 = place("Switch", 1, 0.1, 0.0);
    // The angle 0.5 differs from the first switch's 0.0, so the switchQ rows would show the two
    // switches being swapped.
    auto s2 = place("Switch", 3, 0.1, 0.5);
    auto lamp = placeLamp(2, 2);
    select({s1.get(), s2.get(), lamp.get()});
    // Switched on beforehand so that the check after the command shows the setting is on again
    // once it has finished.
    Host::instance().setGroupsEnabled(true);
    // Counted after the placements, so that the one extra step expected below is the command's
    // own.
    const std::size_t steps = host_->undoSteps().size();
    placeCircuit();

    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Create Circuit");
    EXPECT_TRUE(Host::instance().areGroupsEnabled());
    auto found = circuits();
    ASSERT_EQ(found.size(), 1u);
    ElectricalCircuit& c = *found[0];
    EXPECT_EQ(c.getPartName(), kCircuitPartName);
    EXPECT_NEAR(c.getPosition().x, 0, 1e-9);
    EXPECT_NEAR(c.getPosition().y, 0, 1e-9);
    EXPECT_DOUBLE_EQ(c.getAngle(), 0.0);
    EXPECT_FALSE(c.isMirrored());
    ParameterList& p = c.getParameters();
    EXPECT_EQ(integerValue(p, "nSwitches"), 2);
    EXPECT_EQ(integerValue(p, "nLights"), 1);
    // Rows follow the order of selection: s1 is row 0 and s2 is row 1. The circuit stands at the
    // plan origin, so the switch rows equal plan positions, here x = 1 and x = 3.
    const ElectricalComponent* switches[] = {s1.get(), s2.get()};
    for (std::uint64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto s = reread<ElectricalComponent>(*switches[i]);
        EXPECT_NEAR(*cellValue<RealForm>(p, "switchX", i), s->getPosition().x, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "switchY", i), s->getPosition().y, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "switchQ", i), s->getAngle(), 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "switchL", i), 0.086, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "switchOffset", i), 0.01, 1e-9);
        EXPECT_EQ(cellValue<BoolForm>(p, "switchDeleted", i), false);
        // A switch without a plate fills the plate columns from itself: its own position and the
        // same length, 0.086, as in switchL.
        EXPECT_NEAR(*cellValue<RealForm>(p, "plateX", i), s->getPosition().x, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "plateY", i), s->getPosition().y, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "plateL", i), 0.086, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "plateOffsetX", i), 0, 1e-9);
        EXPECT_NEAR(*cellValue<RealForm>(p, "plateOffsetY", i), 0.01, 1e-9);
        EXPECT_EQ(booleanValue(s->getParameters(), "isLinkedToCircuit"), true);
        EXPECT_EQ(textValue(s->getParameters(), "linkedCircuitGUID"), c.getLinkGuid().toString());
        EXPECT_EQ(textValue(s->getParameters(), "symbolWiring"), String("2-Way"));
        // The row number is carried in the flag, so the second switch is linked with
        // kSwitchLinkFlag | 1. Both directions hold the same value.
        EXPECT_EQ(s->getRelationFlags(c), kSwitchLinkFlag | i);
        EXPECT_EQ(c.getRelationFlags(*s), kSwitchLinkFlag | i);
        EXPECT_TRUE(db().isObserved(s->getLinkGuid().getRecord()));
    }
    EXPECT_NEAR(*cellValue<RealForm>(p, "lightX", 0), 2, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "lightY", 0), 2, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "lightQ", 0), 0, 1e-9);
    EXPECT_EQ(cellValue<BoolForm>(p, "lightM", 0), false);
    // The only lamp is row 0, which leaves the light flag without any added bits.
    EXPECT_EQ(lamp->getRelationFlags(c), kLightLinkFlag);
    EXPECT_EQ(c.getRelationFlags(*lamp), kLightLinkFlag);
    EXPECT_TRUE(db().isObserved(lamp->getLinkGuid().getRecord()));
    EXPECT_TRUE(db().isObserved(c.getLinkGuid().getRecord()));
    const std::unique_ptr<ElectricalCircuit> own(reread<ElectricalComponent>(*s1)->findCircuit());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getLinkGuid(), c.getLinkGuid());
    EXPECT_EQ(booleanValue(p, "updatePresets"), true);
    EXPECT_EQ(textValue(p, "elementGUID"), c.getLinkGuid().toString());

    // A and B span the box from the plan origin over the three elements.
    Cube box{CadPoint(), CadPoint()};
    for (const Element* e : {static_cast<const Element*>(s1.get()), static_cast<const Element*>(s2.get()),
                             static_cast<const Element*>(lamp.get())}) {
        // The elements are read from the plan again, so that the bounds are those of the stored
        // state after the command.
        std::unique_ptr<Element> read(plan().getElement(e->getLink()));
        const std::unique_ptr<Cube> bounds(read->getBounds(false));
        ASSERT_NE(bounds, nullptr);
        box.includeBox(*bounds);
    }
    EXPECT_NEAR(c.getA(), box.getMax().x - box.getMin().x, 1e-9);
    EXPECT_NEAR(c.getB(), box.getMax().y - box.getMin().y, 1e-9);
    // The second switch stands at x = 3 and has a width, so a box that starts at x = 0 must be
    // wider than 3. This keeps the two comparisons above from agreeing on an empty box.
    EXPECT_GT(c.getA(), 3.0);
}

// The selection checks, one table: what is accepted and the notification for what is not.
TEST_F(CircuitTest, ChecksTheSelection) {
    struct Case {
        const char* name;
        // Fills the vector with the elements of the case, which keeps them alive, and returns the
        // ones to select as plain pointers in selection order.
        std::function<std::vector<const Element*>(std::vector<std::unique_ptr<Element>>&)> setUp;
        std::string message; // empty: accepted
    };
    // Moves the element into the held list and returns its address. The address stays valid when
    // the list grows, because only the owning pointers move.
    const auto keep = [](std::vector<std::unique_ptr<Element>>& held, auto element) {
        held.emplace_back(element.release());
        return held.back().get();
    };
    const Case cases[] = {
        {"a remote circuit, a switch and a lamp",
         [&](auto& held) {
             return std::vector<const Element*>{keep(held, place("Kestrova Remote Circuit", 1, 1)),
                                                keep(held, place("Switch", 2, 0.1)), keep(held, placeLamp(3, 3))};
         },
         ""},
        {"a remote circuit and a switch",
         [&](auto& held) {
             // A remote circuit adds to nLights in the case above, yet does not meet the demand
             // for an object or lamp by itself.
             return std::vector<const Element*>{keep(held, place("Kestrova Remote Circuit", 1, 1)),
                                                keep(held, place("Switch", 2, 0.1))};
         },
         "Please select at least one object or lamp to include in the circuit"},
        {"a lamp and a plate whose only unlinked component is a socket",
         [&](auto& held) {
             // Only the plate and the lamp are selected; the socket is reached through its
             // relation to the plate.
             auto plate = placeBarePlate(1, 0.1);
             auto socket = place("Socket", 1, 0.1);
             putOnPlate(*socket, *plate, 0);
             keep(held, std::move(socket));
             return std::vector<const Element*>{keep(held, std::move(plate)), keep(held, placeLamp(3, 3))};
         },
         "Please select at least one switch for the circuit"},
        {"a wall among them",
         [&](auto& held) {
             const hostapi::Guid wall = addWall({0, 5}, {5, 5}, 0.2);
             ElementLink link;
             plan().getElementHeader(Guid(wall), &link, nullptr);
             held.emplace_back(plan().getElement(link));
             // A braced list is evaluated from left to right, so held.back() is still the wall
             // when it is read; the keep calls after it append to the same list.
             return std::vector<const Element*>{held.back().get(), keep(held, place("Switch", 2, 0.1)),
                                                keep(held, placeLamp(3, 3))};
         },
         "Some of the selected items cannot be added to a circuit. Please select just electrical items to create a "
         "circuit"},
        {"a lamp already wired",
         [&](auto& held) {
             auto wired = place<ElectricalCircuit>(kCircuitPartName, 0, 0);
             auto lamp = placeLamp(3, 3);
             relate(*lamp, *wired, kLightLinkFlag);
             keep(held, std::move(wired));
             return std::vector<const Element*>{keep(held, place("Switch", 2, 0.1)), keep(held, std::move(lamp))};
         },
         "Some of the selected elements have already been wired. These will not be included in a new circuit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& old : circuits())
            plan().deleteElement(old->getLink());
        // A deleted circuit's components are selected at the next selection change: that one passes here.
        select({});
        // Must outlive the selection and the checks below, since chosen only points into it.
        std::vector<std::unique_ptr<Element>> held;
        const auto chosen = c.setUp(held);
        select(chosen);
        const std::size_t alerts = host_->alerts().size();
        // Taken after the set-up, so the circuit placed for the already wired lamp is counted and
        // a refusal must leave the number unchanged.
        const std::size_t before = circuits().size();
        Host::instance().setGroupsEnabled(true);
        placeCircuit();
        EXPECT_TRUE(Host::instance().areGroupsEnabled());
        if (c.message.empty()) {
            EXPECT_EQ(host_->alerts().size(), alerts);
            auto found = circuits();
            ASSERT_EQ(found.size(), before + 1);
            // The remote circuit and the lamp make two lights.
            EXPECT_EQ(integerValue(found.back()->getParameters(), "nLights"), 2);
            EXPECT_EQ(integerValue(found.back()->getParameters(), "nSwitches"), 1);
            auto s = reread<ElectricalComponent>(*chosen[1]);
            // With a remote circuit in the selection the one switch becomes "Intermediate", where
            // one switch counted alone would be "Single".
            EXPECT_EQ(textValue(s->getParameters(), "symbolWiring"), String("Intermediate"));
            continue;
        }
        ASSERT_EQ(host_->alerts().size(), alerts + 1);
        EXPECT_EQ(lastAlert(), c.message);
        EXPECT_EQ(host_->alerts().back().title, "Notification");
        EXPECT_EQ(circuits().size(), before);
        if (std::string(c.name) == "a wall among them") {
            // The refused wall is taken out of the selection while the switch stays in it, so the
            // user can go on from there.
            EXPECT_FALSE(isSelected(*chosen[0]));
            EXPECT_TRUE(isSelected(*chosen[1]));
        }
    }
}

// A selected plate whose selected switch sits on it leaves the run and is deselected at its end; the
// switch's row carries the plate's parameters.
TEST_F(CircuitTest, APlateWithItsSwitchSelectedGivesThePlateRow) {
    auto plate = placeBarePlate(1, 0.1);
    auto onPlate = place("Switch", 0.92, 0.1);
    putOnPlate(*onPlate, *plate, 0);
    auto lamp = placeLamp(2, 2);
    select({plate.get(), onPlate.get(), lamp.get()});
    placeCircuit();

    auto found = circuits();
    ASSERT_EQ(found.size(), 1u);
    ParameterList& p = found[0]->getParameters();
    EXPECT_EQ(integerValue(p, "nSwitches"), 1);
    EXPECT_EQ(integerValue(p, "nLights"), 1);
    EXPECT_NEAR(*cellValue<RealForm>(p, "switchX", 0), 0.92, 1e-9);
    // The switch keeps its own x of 0.92 while the plate columns take the plate's 1. The length is
    // the plate's too: 0.15 instead of 0.086.
    EXPECT_NEAR(*cellValue<RealForm>(p, "plateX", 0), 1, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "plateY", 0), 0.1, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "plateL", 0), 0.15, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "plateOffsetX", 0), -0.02, 1e-9);
    EXPECT_NEAR(*cellValue<RealForm>(p, "plateOffsetY", 0), 0.03, 1e-9);
    // The circuit is linked to the switch alone; the plate only lends its values to the row.
    EXPECT_EQ(plate->getRelationFlags(*found[0]), 0u);
    EXPECT_FALSE(isSelected(*plate));
    EXPECT_TRUE(isSelected(*onPlate));
}

// The wiring kind of n switches; a component already holding the text is not written.
TEST_F(CircuitTest, WritesTheWiringKind) {
    auto s = place("Switch", 1, 0.1);
    ElementLinkList links;
    links.push_back(new ElementLink(s->getLink()));
    const struct {
        int n;
        const char* text;
    } rows[] = {{0, "Intermediate"}, {1, "Single"}, {2, "2-Way"}, {3, "Intermediate"}, {7, "Intermediate"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        setSwitchWiring(links, row.n);
        EXPECT_EQ(textValue(reread<ElectricalComponent>(*s)->getParameters(), "symbolWiring"), String(row.text));
    }
    // The last row left "Intermediate" in the switch, and 5 switches give the same text, so the
    // call below must not add a write to the log.
    const std::size_t writes = host_->log().count("elements", "changeElement");
    setSwitchWiring(links, 5);
    EXPECT_EQ(host_->log().count("elements", "changeElement"), writes);
}

// Update Circuit rebuilds a circuit from what is still linked to it, keeping its identity; with no
// switch left the rebuild declines and only the recalculation flag was written.
TEST_F(CircuitTest, UpdatesACircuitFromItsLinkedElements) {
    auto s1 = place("Switch", 1, 0.1);
    auto s2 = place("Switch", 3, 0.1);
    auto lamp = placeLamp(2, 2);
    select({s1.get(), s2.get(), lamp.get()});
    placeCircuit();
    auto placed = circuits();
    ASSERT_EQ(placed.size(), 1u);
    const Guid guid = placed[0]->getLinkGuid();

    // Leaves one switch and the lamp linked, so the update should count 1 and 1.
    ASSERT_TRUE(plan().deleteElement(s2->getLink()));
    select({placed[0].get()});
    const std::size_t steps = host_->undoSteps().size();
    host_->chooseMenuItem("Update Circuit");
    plan().reset();
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Update Circuit");
    auto updated = circuits();
    ASSERT_EQ(updated.size(), 1u);
    ParameterList& p = updated[0]->getParameters();
    EXPECT_EQ(updated[0]->getLinkGuid(), guid);
    EXPECT_EQ(integerValue(p, "nSwitches"), 1);
    EXPECT_EQ(integerValue(p, "nLights"), 1);
    EXPECT_EQ(booleanValue(p, "recalculateLinks"), true);
    EXPECT_EQ(booleanValue(p, "autoUpdateLinks"), true);
    // The rows beyond the new count stay.
    EXPECT_NEAR(*cellValue<RealForm>(p, "switchX", 1), 3, 1e-9);
    EXPECT_EQ(textValue(p, "elementGUID"), guid.toString());

    ASSERT_TRUE(plan().deleteElement(s1->getLink()));
    // Both flags are cleared and stored first, so that a true value afterwards can only come from
    // the second update.
    findForm<BoolForm>(p, "recalculateLinks")->putValue(false, 0, 0);
    findForm<BoolForm>(p, "autoUpdateLinks")->putValue(false, 0, 0);
    ASSERT_TRUE(plan().storeElement(*updated[0]));
    select({updated[0].get()});
    host_->chooseMenuItem("Update Circuit");
    auto declined = circuits();
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(booleanValue(declined[0]->getParameters(), "recalculateLinks"), true);
    // A completed rebuild sets this flag, as seen above; that it stays false shows the rebuild
    // stopped before that point.
    EXPECT_EQ(booleanValue(declined[0]->getParameters(), "autoUpdateLinks"), false);
    // The old count remains although no switch is left, because the declined rebuild does not
    // touch it.
    EXPECT_EQ(integerValue(declined[0]->getParameters(), "nSwitches"), 1);
}

} // namespace
} // namespace electricaltest
