// The door and window base through the stand-in host: its place in the host wall, read, changed and
// written back through the floor plan.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Ruzevuv.h"
#include "model/tests/ProjectFixture.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

class TestDoor : public Ruzevuv {
public:
    using Ruzevuv::Ruzevuv;
    TestDoor* clone() const override { return new TestDoor(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == hostapi::elemtype::Door ? new TestDoor(record, link, ComponentLink()) : nullptr;
    }
};

class RuzevuvTest : public kestrova::testing::ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
        Element::registerCreator(hostapi::elemtype::Door, &TestDoor::create, true);
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }
    std::unique_ptr<Ruzevuv> read(const hostapi::Guid& guid) {
        Element* e = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* opening = dynamic_cast<Ruzevuv*>(e);
        if (!opening)
            delete e;
        return std::unique_ptr<Ruzevuv>(opening);
    }
};

} // namespace

TEST_F(RuzevuvTest, LocationAndSillGoBackToTheHost) {
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    const hostapi::Guid wallGuid = db().addElement(wall);
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Door;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.opening.objLoc = 2.0;
    r.opening.sill = 0.1;
    r.opening.owner = wallGuid;
    const hostapi::Guid guid = db().addElement(r);

    auto door = read(guid);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getLocation(), 2.0);
    EXPECT_EQ(door->getSillHeight(), 0.1);
    EXPECT_EQ(door->getHostWallLink().getGuid(), Guid(wallGuid));
    EXPECT_EQ(door->getHostWallLink().getTypeID(), element_id(hostapi::elemtype::Wall));

    door->setLocation(2.5);
    door->setSillHeight(0.2);
    door->setHostWall(ElementLink());
    const std::unique_ptr<Ruzevuv> copy(static_cast<Ruzevuv*>(door->clone()));
    EXPECT_EQ(copy->getLocation(), 2.5);
    ASSERT_TRUE(plan().storeElement(*door));
    auto back = read(guid);
    EXPECT_EQ(back->getLocation(), 2.5);
    EXPECT_EQ(back->getSillHeight(), 0.2);
    EXPECT_TRUE(back->getHostWallLink().getGuid().isNull());
}
