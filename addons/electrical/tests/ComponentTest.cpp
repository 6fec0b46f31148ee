// Components on walls: the alignment to the nearest wall face and what a newly placed component is given
// when the host reports it.
#include "ElectricalFixture.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace electricaltest {
namespace {

constexpr double kPi = std::numbers::pi;

class ComponentTest : public ElectricalTest {};

// Wall alignment, one table: a straight wall 0.2 thick along (0, 0) to (5, 0), and an arc wall of radius 2
// about (0, 10) through its top.
TEST_F(ComponentTest, AlignsToTheNearestWallFace) {
    addWall({0, 0}, {5, 0}, 0.2);
    addWall({2, 10}, {-2, 10}, 0.2, kPi);
    const struct {
        double x, y;
        std::optional<CadPoint> aligned; // none: left where it is
        double angle;
    } rows[] = {
        {2, 0.15, CadPoint(2, 0.1, 0), 0.0},   // 0.05 from the face
        {2, 0.2, CadPoint(2, 0.1, 0), 0.0},    // exactly h/2 + 0.1 from the centre line
        {2, 0.2001, std::nullopt, 0.0},        // a hair farther
        {2, -0.15, CadPoint(2, -0.1, 0), kPi}, // the other side, turned round
        {5.1, 0.05, std::nullopt, 0.0},        // nearest to the wall's end point
        {0, 12.15, CadPoint(0, 12.1, 0), 0.0}, // outside the arc: its outer face
        {0, 11.85, CadPoint(0, 11.9, 0), kPi}, // inside the arc: its inner face, turned round
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        auto component = place("Switch", row.x, row.y, 0.3);
        EXPECT_EQ(component->alignToWall(plan()), row.aligned.has_value());
        const CadPoint at = component->getPosition();
        const CadPoint want = row.aligned.value_or(CadPoint(row.x, row.y, 0));
        EXPECT_NEAR(at.x, want.x, 1e-9);
        EXPECT_NEAR(at.y, want.y, 1e-9);
        const double angle = row.aligned ? row.angle : 0.3;
        EXPECT_NEAR(std::cos(component->getAngle()), std::cos(angle), 1e-9);
        EXPECT_NEAR(std::sin(component->getAngle()), std::sin(angle), 1e-9);
    }
}

// Of two walls at the same distance the later one wins; a wall nearest at its end gives way to another.
TEST_F(ComponentTest, TakesTheLastOfEqualWallsAndSkipsWallEnds) {
    addWall({0, 0}, {5, 0}, 0.2);
    addWall({0, 0.3}, {5, 0.3}, 0.1);
    CadPoint q;
    PolyEdge edge;
    double h = 0.0;
    ASSERT_TRUE(findNearestWallEdge(plan(), CadPoint(2, 0.15, 0), q, edge, h));
    EXPECT_NEAR(q.y, 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(h, 0.1);

    addWall({6, -1}, {6, 1}, 0.3);
    ASSERT_TRUE(findNearestWallEdge(plan(), CadPoint(5.5, 0.0, 0), q, edge, h));
    EXPECT_NEAR(q.x, 6, 1e-9);
    EXPECT_DOUBLE_EQ(h, 0.3);
}

// A new 'ELEC' component reported by the host snaps to its wall, is observed and stands at its placement
// height, the storey's level not added; an object of another variation is left alone.
TEST_F(ComponentTest, ANewComponentIsAlignedAndRaised) {
    addWall({0, 0}, {5, 0}, 0.2);
    auto placed = place("Switch", 2, 0.15);
    auto other = place<Object>("Switch", 3, 0.15);
    std::vector<standin::NotificationItem> items(2);
    items[0].code = items[1].code = 1;
    items[0].header = db().stored(placed->getLinkGuid().getRecord())->header;
    items[1].header = db().stored(other->getLinkGuid().getRecord())->header;
    db().raiseSeries(items);

    auto component = reread<ElectricalComponent>(*placed);
    ASSERT_NE(component, nullptr);
    EXPECT_NEAR(component->getPosition().x, 2, 1e-9);
    EXPECT_NEAR(component->getPosition().y, 0.1, 1e-9);
    EXPECT_NEAR(component->getElevation(false), 1.2, 1e-9);
    EXPECT_TRUE(db().isObserved(placed->getLinkGuid().getRecord()));
    auto untouched = reread<Object>(*other);
    EXPECT_NEAR(untouched->getPosition().y, 0.15, 1e-9);
    EXPECT_NEAR(untouched->getElevation(false), 0.0, 1e-9);
}

// The placement copy: the nine parameters that both have, the preset rows 0 and 1 only, the source's
// elevation.
TEST_F(ComponentTest, CopiesThePlacementOfAnother) {
    auto source = place("Switch", 1, 1);
    auto target = place("Socket", 4, 5);
    ParameterList& from = source->getParameters();
    findForm<TextForm>(from, "presetFile_")->putValue(String("changed"), 0, 1);
    findForm<TextForm>(from, "presetFile_")->putValue(String("not copied"), 2, 0);
    findForm<TextForm>(from, "placementHeightCode")->putValue(String("0.45"), 0, 0);
    findForm<RealForm>(from, "placementHeight")->putValue(0.45, 0, 0);
    source->setElevation(0.45, false);
    EXPECT_TRUE(target->copyPlacement(*source));
    ParameterList& to = target->getParameters();
    EXPECT_EQ(cellValue<TextForm>(to, "placementHeightCode", 0), String("0.45"));
    EXPECT_EQ(lengthValue(to, "placementHeight"), 0.45);
    const auto* file = findForm<TextForm>(to, "presetFile_");
    EXPECT_EQ(file->getValues()[1], String("changed"));
    EXPECT_EQ(file->getValues()[4], String("file-e"));
    EXPECT_NEAR(target->getPosition().x, 4, 1e-9);
    EXPECT_NEAR(target->getPosition().z, source->getPosition().z, 1e-9);
}

// Unmirroring: a mirrored component turns to 2 pi minus its angle; an unmirrored one is left as it is.
TEST_F(ComponentTest, Unmirrors) {
    auto mirrored = place("Switch", 1, 1);
    mirrored->setMirrored(true);
    mirrored->setAngle(0.5);
    mirrored->unmirror();
    EXPECT_FALSE(mirrored->isMirrored());
    EXPECT_NEAR(mirrored->getAngle(), 2 * kPi - 0.5, 1e-9);
    auto plain = place("Switch", 2, 1, 0.5);
    plain->unmirror();
    EXPECT_NEAR(plain->getAngle(), 0.5, 1e-9);
}

} // namespace
} // namespace electricaltest
