// The door and window base through the stand-in host: its place in the host wall, read, changed and
// written back through the floor plan.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Ruzevuv.h"
#include "elements/tests/ConstructionFixture.h"

using namespace kestrova;

namespace {

class RuzevuvTest : public kestrova::testing::ConstructionFixture {};

} // namespace

TEST_F(RuzevuvTest, LocationAndSillGoBackToTheHost) {
    // The wall is a real element in the database, so the door's link can report its type although
    // the door's record holds just the owner's GUID.
    const hostapi::Guid wallGuid = db().addElement(recordOf(hostapi::elemtype::Wall));
    hostapi::ElementRecord r = recordOf(hostapi::elemtype::Door);
    r.opening.objLoc = 2.0;
    r.opening.sill = 0.1;
    r.opening.owner = wallGuid;
    const hostapi::Guid guid = db().addElement(r);

    auto door = read<Ruzevuv>(guid);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getLocation(), 2.0);
    EXPECT_EQ(door->getSillHeight(), 0.1);
    EXPECT_EQ(door->getHostWallLink().getGuid(), Guid(wallGuid));
    EXPECT_EQ(door->getHostWallLink().getTypeID(), element_id(hostapi::elemtype::Wall));

    door->setLocation(2.5);
    door->setSillHeight(0.2);
    // An empty link takes the door out of its wall; after storing, the owner reads back as a null
    // GUID.
    door->setHostWall(ElementLink());
    // The copy is made before storing, so its 2.5 can come only from the changed element, as the
    // host still has 2.0.
    const std::unique_ptr<Ruzevuv> copy(static_cast<Ruzevuv*>(door->clone()));
    EXPECT_EQ(copy->getLocation(), 2.5);
    ASSERT_TRUE(plan().storeElement(*door));
    auto back = read<Ruzevuv>(guid);
    EXPECT_EQ(back->getLocation(), 2.5);
    EXPECT_EQ(back->getSillHeight(), 0.2);
    EXPECT_TRUE(back->getHostWallLink().getGuid().isNull());
}
