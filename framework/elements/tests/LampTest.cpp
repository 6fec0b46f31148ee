// Lamps through the stand-in host: the factory takes lamp records only, the part is a lamp part, and
// reading the record again keeps the lamp's own part.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Lamp.h"
#include "elements/tests/OpeningFixture.h"

using namespace kestrova;

namespace {

class Lamps : public kestrova::testing::OpeningFixture {
protected:
    hostapi::Guid addLamp(std::int32_t part) {
        hostapi::ElementRecord r = planRecord(Lamp::TypeCode, 1);
        r.object.libraryPartIndex = part;
        r.object.position = {1.0, 2.0};
        r.object.level = 2.4;
        return db().addElement(r);
    }
};

} // namespace

TEST_F(Lamps, TheFactoryTakesLampRecordsOnly) {
    auto lampElement = readAs<Lamp>(addLamp(lamp));
    ASSERT_NE(lampElement, nullptr);
    EXPECT_EQ(lampElement->getComponent().type, hostapi::libtype::Lamp);
    EXPECT_EQ(lampElement->getComponent().index, lamp);
    EXPECT_EQ(lampElement->getElevation(false), 2.4);
    std::unique_ptr<Element> copy(lampElement->clone());
    EXPECT_NE(dynamic_cast<Lamp*>(copy.get()), nullptr);

    // An object's record is not a lamp's.
    hostapi::ElementRecord object = planRecord(Object::TypeCode, 1);
    object.object.libraryPartIndex = Chair;
    EXPECT_EQ(Lamp::create(object, ElementLink()), nullptr);
    EXPECT_EQ(Lamp::create(planRecord(hostapi::elemtype::Zone, 1), ElementLink()), nullptr);
    auto chair = readAs<Lamp>(db().addElement(object));
    EXPECT_EQ(chair, nullptr); // the object's creator made an Object
}

TEST_F(Lamps, ReloadKeepsTheLampsOwnPart) {
    const hostapi::Guid guid = addLamp(lamp);
    auto made = readAs<Lamp>(guid);
    ASSERT_NE(made, nullptr);
    // The host's record names another part now; the lamp keeps its own.
    hostapi::ElementRecord changed;
    changed.header.guid = guid;
    ASSERT_EQ(db().getElement(changed), hostapi::err::NoError);
    changed.object.libraryPartIndex = Chair;
    changed.object.level = 1.1;
    ASSERT_EQ(db().changeElement(changed, nullptr, 0), hostapi::err::NoError);
    made->reload();
    EXPECT_EQ(made->getHostRecord().object.libraryPartIndex, lamp);
    EXPECT_EQ(made->getHostRecord().object.level, 1.1);
    EXPECT_TRUE(made->getHostRecord().header.hasMemo);
    EXPECT_EQ(made->getHostRecord().header.typeID, Lamp::TypeCode);
}

TEST_F(Lamps, NewLampsTakeTheirPartAndTheDefaults) {
    Lamp byName(String("Ceiling Lamp"), nullptr, 0);
    EXPECT_EQ(byName.getComponent().index, lamp);
    EXPECT_EQ(byName.getHostRecord().object.libraryPartIndex, lamp);
    EXPECT_EQ(byName.getHostRecord().header.typeID, Lamp::TypeCode);

    // The default lamp takes the part of the host's lamp defaults.
    Lamp prototype(ComponentLink(lamp, hostapi::libtype::Lamp, Host::instance().getLibrary()), 0);
    ASSERT_TRUE(prototype.storeAsDefault());
    Lamp fresh;
    EXPECT_EQ(fresh.getComponent().index, lamp);
    EXPECT_EQ(fresh.getComponent().type, hostapi::libtype::Lamp);
    EXPECT_EQ(fresh.getHostRecord().object.libraryPartIndex, lamp);
}
