#pragma once
// The project fixture with the construction creators registered, two building materials and doors and
// windows of test classes on the opening base (registered in the proxy list), for the wall, column and
// beam tests.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Ruzevuv.h"
#include "model/tests/ProjectFixture.h"
#include "standin/ElementDatabaseAreas.h"

namespace kestrova::testing {

// A door or window: the opening base of the element type it stands for.
template <std::int16_t Type> class TestOpening : public Ruzevuv {
public:
    using Ruzevuv::Ruzevuv;
    TestOpening* clone() const override { return new TestOpening(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == Type ? new TestOpening(record, link, ComponentLink()) : nullptr;
    }
};
using TestWindow = TestOpening<hostapi::elemtype::Window>;
using TestDoor = TestOpening<hostapi::elemtype::Door>;

// The index of a new attribute an element answers (deleted here); -1 for none.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

class ConstructionFixture : public ProjectFixture {
protected:
    // Building material 3: fill 5, pens 21 and 22, finish 9; material 4: fill 6, pens 31 and 32, finish 7.
    static constexpr std::int16_t Material = 3;
    static constexpr std::int16_t OtherMaterial = 4;

    void SetUp() override {
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
        Element::registerConstructionCreators();
        Element::registerCreator(hostapi::elemtype::Window, &TestWindow::create, true);
        Element::registerCreator(hostapi::elemtype::Door, &TestDoor::create, true);
        hostapi::AttributeRecord material;
        material.header.typeID = 17;
        material.header.index = Material;
        material.buildingMaterial = {5, 21, 22, 9, 0, 0, 0};
        standin::elementAreas().attributes.setAttribute(material);
        material.header.index = OtherMaterial;
        material.buildingMaterial = {6, 31, 32, 7, 0, 0, 0};
        standin::elementAreas().attributes.setAttribute(material);
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }

    // A record of the type on the floor plan, on the storey of that index.
    static hostapi::ElementRecord recordOf(std::int16_t type, std::int16_t storey = 0) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.floorIndex = storey;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        return r;
    }
    // The floor plan's element of the Guid when it is of class T.
    template <class T> std::unique_ptr<T> read(const hostapi::Guid& guid) {
        Element* e = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* typed = dynamic_cast<T*>(e);
        if (!typed)
            delete e;
        return std::unique_ptr<T>(typed);
    }
};

} // namespace kestrova::testing
