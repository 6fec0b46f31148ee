#pragma once
// The whole Riravozuzo add-on in the test process, started by the stand-in host as the host starts the
// built library (standin::ProductTest), with the electrical fixture parts in the library and a project open.
#include "ElectricalAddon.h"
#include "data/ElectricalComponent.h"
#include "data/ElectricalPlate.h"
#include "data/PartParameters.h"

#include "elements/Lamp.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/LibraryFixtures.h"
#include "standin/ProductTest.h"

#include <memory>
#include <vector>

namespace electricaltest {

using namespace kestrova;
using namespace electrical;
using standin::registrationsOf;

class ElectricalTest : public standin::ProductTest<ElectricalAddon> {
protected:
    ElectricalTest() : ProductTest("riravozuzo", "electrical") {}

    void SetUp() override {
        ProductTest::SetUp();
        standin::addElectricalFixtures(host_->library());
        host_->openProject("/tmp/riravozuzo.pln");
        standin::DatabaseRegistry& registry = standin::elementAreas().elements.registry();
        registry.storeys = {{0, 1, 0.0, "Ground", 0}, {1, 2, 3.0, "First", 0}};
        registry.topLevel = 6.0;
        registry.currentStorey = 0;
    }

    static ElectricalAddon* electricalAddon() { return product(); }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    static Library& library() { return *Host::instance().getLibrary(); }

    // A new object of the named part stored in the plan at (x, y), turned by the angle; read back as the
    // host holds it once the add-on has followed the new element up (aligned, raised, observed), so that a
    // later store of it writes nothing stale.
    template <class T = ElectricalComponent>
    static std::unique_ptr<T> place(const char* part, double x, double y, double angle = 0.0) {
        auto element = std::make_unique<T>(ComponentLink(String(part), 0, &library()));
        element->setPosition(CadPoint(x, y, 0.0));
        element->setAngle(angle);
        EXPECT_TRUE(plan().storeElement(*element, true)) << part;
        if (auto stored = reread<T>(*element))
            return stored;
        return element;
    }
    // The lamp "Ceiling Lamp" at (x, y).
    static std::unique_ptr<Lamp> placeLamp(double x, double y) {
        auto lamp = std::make_unique<Lamp>(ComponentLink(String("Ceiling Lamp"), 0, &library()), 0);
        lamp->setPosition(CadPoint(x, y, 0.0));
        EXPECT_TRUE(plan().storeElement(*lamp, true));
        return lamp;
    }
    // A straight wall from start to end, or an arc wall of that sweep, of the thickness.
    static hostapi::Guid addWall(hostapi::Coord start, hostapi::Coord end, double thickness, double arc = 0.0) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.begin = start;
        r.wall.end = end;
        r.wall.thickness = thickness;
        r.wall.height = 3;
        r.wall.arcAngle = arc;
        r.wall.referenceOffset = thickness / 2; // the reference line is the centre line
        return db().addElement(r);
    }
    // The stored element of the link, read afresh.
    template <class T> static std::unique_ptr<T> reread(const Element& element) {
        std::unique_ptr<Element> e(plan().getElement(element.getLink()));
        return std::unique_ptr<T>(dynamic_cast<T*>(e.release()));
    }
    static void select(const std::vector<const Element*>& elements) {
        std::vector<hostapi::Guid> guids;
        for (const Element* e : elements)
            guids.push_back(e->getLinkGuid().getRecord());
        ASSERT_TRUE(db().userSelects(guids));
        plan().reset();
    }
};

} // namespace electricaltest
