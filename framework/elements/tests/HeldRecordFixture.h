#pragma once
// A project in the stand-in host for the element classes that hold their host record: the drawing and
// construction creators registered, a building material (index 3: fill 5, pens 21 and 22, finish 9)
// the classes fall back on, and reading an element of the plan as its class.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Element.h"
#include "model/Pen.h"
#include "model/tests/ProjectFixture.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"

namespace kestrova::testing {

class HeldRecordFixture : public ProjectFixture {
protected:
    static constexpr std::int16_t MaterialIndex = 3;

    void SetUp() override {
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
        Element::registerConstructionCreators();
        Element::registerCurtainWallCreators();
        hostapi::AttributeRecord material;
        material.header.typeID = 17;
        material.header.index = MaterialIndex;
        material.buildingMaterial = {5, 21, 22, 9, 0, 0, 0}; // fill 5, pens 21 and 22, finish 9
        standin::elementAreas().attributes.setAttribute(material);
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }

    // The plan's element of the Guid as the class; null when it is of another class.
    template <class T> std::unique_ptr<T> readAs(const hostapi::Guid& guid) {
        std::unique_ptr<Element> e(plan().getElement(ElementLink(Guid(guid), &plan())));
        T* typed = dynamic_cast<T*>(e.get());
        if (typed)
            e.release();
        return std::unique_ptr<T>(typed);
    }
    std::size_t memoReads() { return host.log().count("elements", "getMemo"); }

    // The index of a new attribute an element answers (deleted here); -1 for none.
    template <class A> static std::int16_t indexOf(A* attribute) {
        const std::unique_ptr<A> owned(attribute);
        return owned ? owned->getIndex().index : std::int16_t(-1);
    }
    static Pen pen(std::int16_t index) { return Pen(AttributeLink(AttributeIndex(index), Pen::TypeCode)); }
};

} // namespace kestrova::testing
