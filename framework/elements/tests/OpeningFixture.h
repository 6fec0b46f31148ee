#pragma once
// A project in the stand-in host for the library-part elements placed in or over the plan (zones,
// lamps, doors, windows): the object fixture's library and attributes, four storeys (indices and
// numbers 1 to 4 at levels 0, 3, 6 and 9), a zone stamp, a lamp, a door and a window part, a zone
// category "Offices" whose stamp is the zone stamp, and the construction creators registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "elements/tests/ObjectFixture.h"
#include "model/Views.h"
#include "model/ZoneCategory.h"

namespace kestrova::testing {

class OpeningFixture : public ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        views().storeys = {{1, 1, 0.0, "", 0}, {2, 2, 3.0, "", 0}, {3, 3, 6.0, "", 0}, {4, 4, 9.0, "", 0}};
        views().topLevel = 12.0;
        views().currentStorey = 1;
        project().getPlan()->reset();
        stamp = addPart(hostapi::libtype::ZoneStamp, "Zone Stamp", 1.0);
        lamp = addPart(hostapi::libtype::Lamp, "Ceiling Lamp", 0.3);
        door = addPart(hostapi::libtype::Door, "Door", 0.9);
        window = addPart(hostapi::libtype::Window, "Window", 1.2);
        ZoneCategory offices;
        offices.setName(String("Offices"));
        offices.setStampName(String("Zone Stamp"));
        ASSERT_TRUE(spec().storeAttribute(offices));
        officesIndex = offices.getIndex().index;
        Element::registerConstructionCreators();
        host.log().clear();
    }

    std::int32_t addPart(std::int32_t kind, const std::string& name, double a) {
        standin::StoredPart part;
        part.type = kind;
        part.documentName = name;
        part.fileName = name + ".gsm";
        part.a = a;
        part.b = a;
        part.parameters = {standin::PartParameter::number("A", hostapi::paramtypeid::Length, a),
                           standin::PartParameter::number("B", hostapi::paramtypeid::Length, a)};
        return host.library().addPart(std::move(part));
    }
    Plan& plan() { return *project().getPlan(); }
    Storey& storey(std::int16_t index) { return *plan().getStorey(index); }
    // The element of the Guid as the registered creators make it, when it is of class T.
    template <class T> std::unique_ptr<T> readAs(const hostapi::Guid& guid) {
        Element* e = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* made = dynamic_cast<T*>(e);
        if (!made)
            delete e;
        return std::unique_ptr<T>(made);
    }
    static hostapi::ElementRecord planRecord(std::int16_t type, std::int16_t storeyIndex) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.floorIndex = storeyIndex;
        return r;
    }

    std::int32_t stamp = 0, lamp = 0, door = 0, window = 0;
    std::int16_t officesIndex = 0;
};

} // namespace kestrova::testing
