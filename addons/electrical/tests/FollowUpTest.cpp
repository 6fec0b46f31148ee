// The follow-up of the user's own edits through the stand-in host: copies, drags, height changes and
// settings changes, deletions of components, plates and circuits, and the selection of components that
// sit on a plate.
#include "ElectricalFixture.h"
#include "data/CircuitTools.h"
#include "data/ElectricalPrefs.h"
#include "data/PlateFollowUp.h"

#include "standin/CallLog.h"

#include <algorithm>
#include <cmath>

namespace electricaltest {
namespace {

constexpr double kSpacing = 0.08;

class FollowUpTest : public ElectricalTest {
protected:
    static hostapi::Guid guidOf(const Element& e) { return e.getLinkGuid().getRecord(); }
    // The components the host relates to the element, in relation order.
    static std::vector<std::unique_ptr<ElectricalComponent>> componentsOf(const Element& element) {
        ElementLinkList related;
        element.getRelatedElements(related);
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
    // A plate at (x, y) with the two components the add-on gives it (switch, socket).
    struct Plate {
        std::unique_ptr<ElectricalComponent> plate, sw, socket;
    };
    static Plate placePlate(double x, double y) {
        Plate p;
        p.plate = place(kPlatePartName, x, y);
        auto made = componentsOf(*p.plate);
        EXPECT_EQ(made.size(), 2u);
        if (made.size() == 2) {
            p.sw = std::move(made[0]);
            p.socket = std::move(made[1]);
        }
        return p;
    }
    static std::vector<hostapi::Guid> selected() {
        std::vector<hostapi::Neighbour> records;
        db().getSelection(records);
        std::vector<hostapi::Guid> guids;
        for (const auto& r : records)
            guids.push_back(r.guid);
        return guids;
    }
    static bool isSelected(const Element& e) {
        const auto guids = selected();
        return std::find(guids.begin(), guids.end(), guidOf(e)) != guids.end();
    }
    static void expectAt(const Element& e, double x, double y) {
        auto read = reread<Object>(e);
        ASSERT_NE(read, nullptr);
        EXPECT_NEAR(read->getPosition().x, x, 1e-9);
        EXPECT_NEAR(read->getPosition().y, y, 1e-9);
    }
};

// A copied plate gets two new components of its own along its angle; its source keeps its own. A copied
// component is aligned to its wall and observed.
TEST_F(FollowUpTest, ACopiedPlateGetsComponentsOfItsOwn) {
    Plate source = placePlate(2, 3);
    const auto copies = db().copyElements({guidOf(*source.plate)}, 0, 2);
    ASSERT_EQ(copies.size(), 1u);
    ElementLink copyLink;
    plan().getElementHeader(Guid(copies[0]), &copyLink, nullptr);
    std::unique_ptr<Element> copy(plan().getElement(copyLink));
    ASSERT_NE(copy, nullptr);
    const auto made = componentsOf(*copy);
    ASSERT_EQ(made.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(made[i]->getLinkGuid(), source.sw->getLinkGuid());
        EXPECT_NE(made[i]->getLinkGuid(), source.socket->getLinkGuid());
        EXPECT_EQ(made[i]->getRelationFlags(*copy), kPlateLinkFlag + i);
        EXPECT_NEAR(made[i]->getPosition().x, 2 - kSpacing * double(i + 1), 1e-9);
        EXPECT_NEAR(made[i]->getPosition().y, 5, 1e-9);
    }
    const auto kept = componentsOf(*source.plate);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->getLinkGuid(), source.sw->getLinkGuid());
    EXPECT_EQ(kept[1]->getLinkGuid(), source.socket->getLinkGuid());
    expectAt(*source.sw, 2 - kSpacing, 3);

    // A socket copied next to a wall lands on the wall's face and is observed.
    addWall({0, 10}, {5, 10}, 0.2);
    auto loose = place("Socket", 1, 7);
    const auto socketCopies = db().copyElements({guidOf(*loose)}, 0, 2.95);
    ASSERT_EQ(socketCopies.size(), 1u);
    ElementLink socketLink;
    plan().getElementHeader(Guid(socketCopies[0]), &socketLink, nullptr);
    std::unique_ptr<Element> socketCopy(plan().getElement(socketLink));
    auto* aligned = dynamic_cast<Object*>(socketCopy.get());
    ASSERT_NE(aligned, nullptr);
    EXPECT_NEAR(aligned->getPosition().y, 9.9, 1e-9);
    EXPECT_TRUE(db().isObserved(socketCopies[0]));
}

// The changes, one table: a switch on a plate snaps back from 1.0 but not from 0.5, and its plate takes
// its placement; a hand-made vertical move becomes the placement height; a settings change of the height
// moves the component; the same on the upper storey, above its level.
TEST_F(FollowUpTest, ChangesFollowTheComponentsAndTheirHeights) {
    {
        SCOPED_TRACE("switch on a plate");
        Plate p = placePlate(2, 3);
        putCell<TextForm>(p.sw->getParameters(), "placementHeightCode", 0, String("0.7"));
        ASSERT_TRUE(plan().storeElement(*p.sw));
        db().dragElements({guidOf(*p.sw)}, 0.5, 0);
        expectAt(*p.sw, 2 - kSpacing + 0.5, 3);
        db().dragElements({guidOf(*p.sw)}, 1.0, 0);
        expectAt(*p.sw, 2 - kSpacing + 0.5, 3);
        EXPECT_EQ(textValue(reread<Object>(*p.plate)->getParameters(), "placementHeightCode"), String("0.7"));
    }
    const struct {
        const char* name;
        std::int16_t storey;
        bool byHand; // elevated by 0.3, else placementHeight set to 1.6 in the settings dialog
        double height, elevation;
    } cases[] = {
        {"raised by hand", 0, true, 1.5, 1.5},
        {"height set", 0, false, 1.6, 1.6},
        {"raised by hand upstairs", 1, true, 1.5, 1.5},
        {"height set upstairs", 1, false, 1.6, 1.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = place("Socket", 3, 3);
        if (c.storey != 0) {
            socket->setStorey(*plan().getStorey(c.storey), true);
            socket->setElevation(1.2, false);
            ASSERT_TRUE(plan().storeElement(*socket));
        }
        ASSERT_NEAR(reread<Object>(*socket)->getElevation(false), 1.2, 1e-9);
        if (c.byHand)
            db().elevateElements({guidOf(*socket)}, 0.3);
        else
            ASSERT_TRUE(db().setParameters(guidOf(*socket), {{"placementHeight", 1.6}}));
        auto read = reread<Object>(*socket);
        ParameterList& p = read->getParameters();
        EXPECT_NEAR(read->getElevation(false), c.elevation, 1e-9);
        EXPECT_NEAR(*lengthValue(p, "placementHeight"), c.height, 1e-9);
        if (c.byHand) {
            for (const char* name :
                 {"placementHeightPreset", "placementHeightEcho", "placementHeightGUID", "placementHeightCode"})
                EXPECT_EQ(textValue(p, name), String()) << name;
            EXPECT_EQ(lengthValue(p, "placementHeightStatus"), 8.0);
        } else {
            EXPECT_EQ(textValue(p, "placementHeightCode"), String("1.2"));
            EXPECT_EQ(lengthValue(p, "placementHeightStatus"), 0.0);
        }
    }
}

// A moved plate lays its components out from its new place, -s per step whether or not it also belongs
// to a circuit; a moved mirrored plate is unmirrored with its symbol position negated.
TEST_F(FollowUpTest, AMovedPlateTakesItsComponentsAlong) {
    for (const bool inCircuit : {false, true}) {
        SCOPED_TRACE(inCircuit);
        Plate p = placePlate(2, 3 + (inCircuit ? 2 : 0));
        if (inCircuit) {
            auto circuit = place<ElectricalCircuit>(kCircuitPartName, 0, 0);
            ASSERT_TRUE(p.plate->relateTo(*circuit, kSwitchLinkFlag));
            ASSERT_TRUE(circuit->relateTo(*p.plate, kSwitchLinkFlag));
        }
        db().dragElements({guidOf(*p.plate)}, 1, 0);
        const double y = 3 + (inCircuit ? 2 : 0);
        expectAt(*p.sw, 3 - kSpacing, y);
        expectAt(*p.socket, 3 - 2 * kSpacing, y);
    }

    Plate m = placePlate(2, 8);
    m.plate->setMirrored(true);
    ASSERT_TRUE(plan().storeElement(*m.plate));
    db().dragElements({guidOf(*m.plate)}, 0.5, 0);
    auto plate = reread<Object>(*m.plate);
    EXPECT_FALSE(plate->isMirrored());
    EXPECT_NEAR(*lengthValue(plate->getParameters(), "symbolPos"), -0.02, 1e-12);
}

// Moving a switch of a circuit rebuilds the circuit within the move: its switch row follows the switch,
// and no undo step of its own is made.
TEST_F(FollowUpTest, AMovedSwitchRebuildsItsCircuitInPlace) {
    auto sw = place("Switch", 1, 3);
    auto lamp = placeLamp(2, 5);
    ElectricalCircuit circuit(ComponentLink(String(kCircuitPartName), 0, &library()));
    ElementLinkList links;
    links.push_back(new ElementLink(sw->getLink()));
    links.push_back(new ElementLink(lamp->getLink()));
    ASSERT_TRUE(runCircuitInitialisation(circuit, links, true));
    std::unique_ptr<ElectricalCircuit> before(reread<ElectricalComponent>(*sw)->findCircuit());
    ASSERT_NE(before, nullptr);
    ASSERT_NEAR(*cellValue<RealForm>(before->getParameters(), "switchX", 0), 1, 1e-9);
    const std::size_t steps = host_->undoSteps().size();

    db().dragElements({guidOf(*sw)}, 0.5, 0);
    auto after = reread<ElectricalCircuit>(*before);
    EXPECT_NEAR(*cellValue<RealForm>(after->getParameters(), "switchX", 0), 1.5, 1e-9);
    EXPECT_EQ(host_->undoSteps().size(), steps);
}

// The deletions, one table: a deleted component dissolves its plate, the others coming off it at the
// plate's height; a deleted plate releases its components with the single wiring symbol; a deleted
// circuit's components become selected at the next selection change, once.
TEST_F(FollowUpTest, DeletionsReleaseTheRelatedComponents) {
    {
        SCOPED_TRACE("a component of a plate");
        Plate p = placePlate(2, 3);
        putCell<RealForm>(p.plate->getParameters(), "placementHeight", 0, 0.9);
        ASSERT_TRUE(plan().storeElement(*p.plate));
        ASSERT_TRUE(plan().deleteElement(p.sw->getLink()));
        EXPECT_FALSE(db().contains(guidOf(*p.plate)));
        auto socket = reread<ElectricalComponent>(*p.socket);
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(booleanValue(socket->getParameters(), "showInPlatesMVO"), true);
        EXPECT_NEAR(socket->getElevation(false), 0.9, 1e-9);
        EXPECT_TRUE(componentsOf(*socket).empty());
    }
    {
        SCOPED_TRACE("a plate");
        Plate p = placePlate(2, 6);
        putCell<TextForm>(p.sw->getParameters(), "symbolWiring", 0, String("2-Way"));
        ASSERT_TRUE(plan().storeElement(*p.sw));
        ASSERT_TRUE(plan().deleteElement(p.plate->getLink()));
        for (const auto* c : {p.sw.get(), p.socket.get()}) {
            auto read = reread<ElectricalComponent>(*c);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(booleanValue(read->getParameters(), "showInPlatesMVO"), true);
            ElementLinkList related;
            EXPECT_EQ(read->getRelatedElements(related), 0);
        }
        EXPECT_EQ(textValue(reread<ElectricalComponent>(*p.sw)->getParameters(), "symbolWiring"), String("Single"));
    }
    {
        SCOPED_TRACE("a circuit");
        auto sw = place("Switch", 1, 9);
        auto lamp = placeLamp(2, 9);
        ElectricalCircuit circuit(ComponentLink(String(kCircuitPartName), 0, &library()));
        ElementLinkList links;
        links.push_back(new ElementLink(sw->getLink()));
        links.push_back(new ElementLink(lamp->getLink()));
        ASSERT_TRUE(runCircuitInitialisation(circuit, links, true));
        std::unique_ptr<ElectricalCircuit> made(reread<ElectricalComponent>(*sw)->findCircuit());
        ASSERT_NE(made, nullptr);
        select({});
        ASSERT_TRUE(plan().deleteElement(made->getLink()));
        ElectricalPrefs* prefs = findElectricalPrefs();
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->links.size(), 2u);
        select({});
        EXPECT_TRUE(isSelected(*sw));
        EXPECT_TRUE(isSelected(*lamp));
        EXPECT_TRUE(prefs->links.empty());
    }
}

// With plates displayed a component on its plate does not stay selected, a grouped one neither, and group
// suspension is then on and stays on; with plates hidden it stays selected; without the check part plates
// count as displayed.
TEST_F(FollowUpTest, ComponentsOnPlatesStayOutOfTheSelection) {
    short plateView = 1;
    host_->library().setBehaviour(
        kCheckModelViewName, [&](std::vector<standin::PartParameter>& parameters, const std::vector<std::string>&) {
            bool asked = false;
            for (const auto& p : parameters)
                if (p.name == "getPlateView" && !p.values.empty())
                    asked = p.values[0] != 0;
            for (auto& p : parameters)
                if (p.name == "plateView" && asked && !p.values.empty())
                    p.values[0] = plateView;
        });
    Plate p = placePlate(2, 3);
    auto loose = place("Switch", 4, 3);
    Host::instance().setGroupsEnabled(true);
    select({p.socket.get(), loose.get()});
    EXPECT_FALSE(isSelected(*p.socket));
    EXPECT_TRUE(isSelected(*loose));
    EXPECT_TRUE(Host::instance().areGroupsEnabled());

    ElementLinkList grouped;
    grouped.push_back(new ElementLink(p.sw->getLink()));
    grouped.push_back(new ElementLink(loose->getLink()));
    ASSERT_TRUE(plan().group(grouped));
    select({p.sw.get()});
    EXPECT_FALSE(isSelected(*p.sw));
    EXPECT_FALSE(Host::instance().areGroupsEnabled());
    select({});
    EXPECT_FALSE(Host::instance().areGroupsEnabled());
    Host::instance().setGroupsEnabled(true);

    plateView = 0;
    EXPECT_EQ(queryPlateView(), 0);
    select({p.socket.get()});
    EXPECT_TRUE(isSelected(*p.socket));

    std::int32_t type = 0;
    const std::int32_t check = library().findByName(String(kCheckModelViewName), type);
    ASSERT_NE(check, 0);
    host_->library().part(check)->documentName = "Another Part";
    host_->library().part(check)->fileName = "Another Part.gsm";
    EXPECT_EQ(queryPlateView(), 1);
    select({p.socket.get()});
    EXPECT_FALSE(isSelected(*p.socket));
}

} // namespace
} // namespace electricaltest
