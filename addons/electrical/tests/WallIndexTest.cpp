// The walls read once for a notification series: the index answers the nearest-wall question exactly as
// the walk over the drawing does (ties, the tolerance, wall ends, arcs, points far away), and a drag
// through the stand-in aligns its components as the walk would, with the walls read again when one is
// reported in the series and in every new series.
#include "ElectricalFixture.h"
#include "data/WallLineIndex.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>

namespace electricaltest {
namespace {

constexpr double kPi = std::numbers::pi;

class WallIndexTest : public ElectricalTest {
protected:
    struct Answer {
        bool found = false;
        CadPoint nearest;
        PolyEdge edge;
        double thickness = -1.0;
    };
    static void expectSame(const Answer& walk, const Answer& index) {
        ASSERT_EQ(walk.found, index.found);
        if (!walk.found)
            return;
        EXPECT_EQ(walk.nearest.x, index.nearest.x);
        EXPECT_EQ(walk.nearest.y, index.nearest.y);
        EXPECT_EQ(walk.edge.getStart().x, index.edge.getStart().x);
        EXPECT_EQ(walk.edge.getStart().y, index.edge.getStart().y);
        EXPECT_EQ(walk.edge.getEnd().x, index.edge.getEnd().x);
        EXPECT_EQ(walk.edge.getEnd().y, index.edge.getEnd().y);
        EXPECT_EQ(walk.edge.getSweep(), index.edge.getSweep());
        EXPECT_EQ(walk.thickness, index.thickness);
    }
    static hostapi::Guid guidOf(const Element& e) { return e.getLinkGuid().getRecord(); }
    // The component where the walk aligns it from (x, y), read from its stored state.
    static std::pair<CadPoint, double> walkAligned(const Element& component, double x, double y) {
        auto copy = reread<ElectricalComponent>(component);
        copy->setPosition(CadPoint(x, y, copy->getPosition().z));
        copy->alignToWall(plan());
        return {copy->getPosition(), copy->getAngle()};
    }
    static void expectAligned(const Element& component, const std::pair<CadPoint, double>& want) {
        auto read = reread<ElectricalComponent>(component);
        EXPECT_EQ(read->getPosition().x, want.first.x);
        EXPECT_EQ(read->getPosition().y, want.first.y);
        EXPECT_EQ(read->getAngle(), want.second);
    }
};

// One plan of clusters, each a case, and a field of 400 scattered walls; every point is asked of the
// index and of the walk.
TEST_F(WallIndexTest, AnswersAsTheWalkDoes) {
    // Ties: two walls 0.3 apart, asked half way; the later added wins.
    addWall({0, 0}, {5, 0}, 0.2);
    addWall({0, 0.3}, {5, 0.3}, 0.1);
    // Within the tolerance: distances 1, 1 + 0.8e-5 and 1 + 1.6e-5 from (22, 0), nearest first and last.
    addWall({20, 1}, {24, 1}, 0.2);
    addWall({20, -1.000008}, {24, -1.000008}, 0.2);
    addWall({21, 0}, {21, 4}, 0.2); // farther, between them in the order
    addWall({23.000016 + 1, -3}, {23.000016 + 1, 3}, 0.2);
    addWall({40, 1.000016}, {44, 1.000016}, 0.2);
    addWall({40, -1.000008}, {44, -1.000008}, 0.2);
    addWall({40, -1}, {44, -1}, 0.2);
    // A wall nearest at its end gives way to a farther one.
    addWall({60, 0}, {65, 0}, 0.2);
    addWall({66, -1}, {66, 1}, 0.3);
    // Arcs: a half circle of radius 2 about (80, 10), a quarter of radius 50 about (100, -50).
    addWall({82, 10}, {78, 10}, 0.2, kPi);
    addWall({150, -50}, {100, 0}, 0.2, kPi / 2);
    // A tie between walls 12 apart, the earlier one above the point.
    addWall({140, 26}, {160, 26}, 0.2);
    addWall({140, 14}, {160, 14}, 0.1);
    // One wall along the whole plan, and one across it.
    addWall({-50, -30}, {250, -30}, 0.25);
    addWall({-60, 140}, {240, -60}, 0.15);
    std::mt19937 random(71);
    std::uniform_real_distribution<double> along(0, 190), across(40, 120), length(0.5, 6), turn(0, 2 * kPi);
    for (int i = 0; i < 400; ++i) {
        const double x = along(random), y = across(random), l = length(random), a = turn(random);
        addWall({x, y}, {x + l * std::cos(a), y + l * std::sin(a)}, 0.1 + 0.05 * (i % 4), i % 25 == 0 ? 0.7 : 0.0);
    }
    std::vector<CadPoint> points = {
        {2, 0.15, 0},   {2, 0.1500001, 0}, {22, 0, 0},     {42, 0, 0},    {64.9, 0.4, 0}, {65.5, 0.0, 0},
        {80, 12.15, 0}, {80, 10, 0},       {80, 11.85, 0}, {100, -50, 0}, {135, -14, 0},  {-400, 300, 0},
        {1e6, -1e6, 0}, {120, -30.2, 0},   {NAN, 0, 0},    {250, -29, 0}, {150, 20, 0},   {-45, 131, 0},
    };
    for (int i = 0; i < 600; ++i)
        points.emplace_back(along(random) * 1.1 - 10, across(random) * 1.1 - 10, 0);
    // The field's own ties: half way between the ends of walls.
    for (int i = 0; i < 50; ++i)
        points.emplace_back(std::floor(along(random)), std::floor(across(random)), 0);

    const WallLineIndex index(plan());
    EXPECT_EQ(index.size(), 417u);
    for (const CadPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Answer walk, indexed;
        walk.found = findNearestWallEdge(plan(), p, walk.nearest, walk.edge, walk.thickness);
        indexed.found = index.findNearest(p, indexed.nearest, indexed.edge, indexed.thickness);
        expectSame(walk, indexed);
    }
    // The stated cases' answers, as the walk gives them.
    Answer a;
    ASSERT_TRUE(index.findNearest(CadPoint(22, 0, 0), a.nearest, a.edge, a.thickness));
    EXPECT_DOUBLE_EQ(a.nearest.y, -1.000008);
    ASSERT_TRUE(index.findNearest(CadPoint(42, 0, 0), a.nearest, a.edge, a.thickness));
    EXPECT_DOUBLE_EQ(a.nearest.y, -1);
    ASSERT_TRUE(index.findNearest(CadPoint(65.5, 0, 0), a.nearest, a.edge, a.thickness));
    EXPECT_DOUBLE_EQ(a.thickness, 0.3);
    ASSERT_TRUE(index.findNearest(CadPoint(150, 20, 0), a.nearest, a.edge, a.thickness));
    EXPECT_DOUBLE_EQ(a.nearest.y, 14);
    ASSERT_TRUE(index.findNearest(CadPoint(-45, 131, 0), a.nearest, a.edge, a.thickness));
    EXPECT_DOUBLE_EQ(a.thickness, 0.15);
}

TEST_F(WallIndexTest, APlanWithoutWallsHasNoAnswer) {
    const WallLineIndex index(plan());
    Answer a;
    EXPECT_FALSE(index.findNearest(CadPoint(1, 1, 0), a.nearest, a.edge, a.thickness));
    EXPECT_EQ(a.thickness, -1.0);
}

// A drag of components over a field of walls, one series, lands each where the walk would put it.
TEST_F(WallIndexTest, ADragAlignsEveryComponentAsTheWalkWould) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 60);
    for (int i = 0; i < 300; ++i) {
        const double x = at(random), y = at(random);
        addWall({x, y}, {x + (i % 2 ? 3.0 : 0.0), y + (i % 2 ? 0.0 : 3.0)}, 0.2);
    }
    // Two walls with components half way between them: a tie.
    addWall({100, 0}, {110, 0}, 0.2);
    addWall({100, 0.3}, {110, 0.3}, 0.2);
    std::vector<std::unique_ptr<ElectricalComponent>> components;
    for (int i = 0; i < 40; ++i)
        components.push_back(place("Socket", at(random), at(random)));
    components.push_back(place("Socket", 105, 0.12));
    const double dx = 0.05, dy = 0.03;
    std::vector<std::pair<CadPoint, double>> want;
    std::vector<hostapi::Guid> guids;
    for (const auto& c : components) {
        auto before = reread<ElectricalComponent>(*c);
        want.push_back(walkAligned(*c, before->getPosition().x + dx, before->getPosition().y + dy));
        guids.push_back(guidOf(*c));
    }
    db().dragElements(guids, dx, dy);
    for (std::size_t i = 0; i < components.size(); ++i) {
        SCOPED_TRACE(i);
        expectAligned(*components[i], want[i]);
    }
}

// A wall that comes under a dragged component while the series is delivered (moved there, or made there
// and reported new) is met by the components after its report; one moved between two series without a
// word is met in the next series.
TEST_F(WallIndexTest, WallsAreReadAgainWhenReportedAndInEveryNewSeries) {
    static hostapi::Guid changeAt;       // the component whose delivery changes the walls
    static std::function<void()> change; // what changes, once the add-on has had that notification
    struct Hook {
        static hostapi::Result observer(const hostapi::ElementNotification& n) {
            if (change && n.header.guid == changeAt)
                change();
            return hostapi::err::NoError;
        }
    };
    ASSERT_EQ(db().installElementObserver(&Hook::observer), hostapi::err::NoError);
    const auto expectAt = [&](const Element& e, double x, double y, double angle) {
        auto read = reread<ElectricalComponent>(e);
        EXPECT_NEAR(read->getPosition().x, x, 1e-9);
        EXPECT_NEAR(read->getPosition().y, y, 1e-9);
        EXPECT_NEAR(std::cos(read->getAngle()), std::cos(angle), 1e-9);
        EXPECT_NEAR(std::sin(read->getAngle()), std::sin(angle), 1e-9);
    };
    // The components moved to height y and reported in one series, the wall's report (if any) after the first.
    const auto drag = [&](const std::vector<const Element*>& which, double y,
                          std::optional<std::pair<hostapi::Guid, std::int32_t>> wallReport) {
        std::vector<standin::NotificationItem> items;
        for (const Element* e : which) {
            hostapi::ElementRecord* r = db().stored(guidOf(*e));
            standin::NotificationItem item;
            item.code = hostapi::elemnotify::Changed;
            item.parent = *r;
            r->object.position.y = y;
            ++r->header.modificationStamp;
            item.header = r->header;
            items.push_back(item);
            if (wallReport && items.size() == 1) {
                standin::NotificationItem w;
                w.code = wallReport->second;
                w.header = db().stored(wallReport->first)->header;
                items.push_back(w);
            }
        }
        db().raiseSeries(items);
    };

    const struct {
        const char* what;
        std::int32_t code;
    } rows[] = {{"moved and reported changed", hostapi::elemnotify::Changed},
                {"made and reported new", hostapi::elemnotify::New}};
    double x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        addWall({x, 0}, {x + 10, 0}, 0.2);
        // Far away until a's notification has been delivered; observed, so that a change of it is reported.
        const hostapi::Guid coming = addWall({x + 4, 100}, {x + 8, 100}, 0.2);
        db().attachObserver(coming);
        auto a = place("Socket", x + 2, 0.1), b = place("Socket", x + 6, 0.1);
        changeAt = guidOf(*a);
        change = [&] {
            hostapi::ElementRecord* w = db().stored(coming);
            w->wall.begin.y = w->wall.end.y = 0.3;
        };
        drag({a.get(), b.get()}, 0.16, std::pair{coming, row.code});
        change = nullptr;
        expectAt(*a, x + 2, 0.1, 0.0); // the first wall's upper face: the other is nearest at its end
        expectAt(*b, x + 6, 0.2, kPi); // the wall that came, nearer: its lower face, turned round
        x += 50;
    }

    // Between two series a wall moves under b, unreported.
    addWall({x, 0}, {x + 10, 0}, 0.2);
    auto b = place("Socket", x + 6, 0.1);
    drag({b.get()}, 0.15, std::nullopt);
    expectAt(*b, x + 6, 0.1, 0.0);
    hostapi::ElementRecord* moved = db().stored(addWall({x + 4, 2}, {x + 8, 2}, 0.2));
    drag({b.get()}, 1.85, std::nullopt);
    expectAt(*b, x + 6, 1.9, kPi);
    moved->wall.begin.y = moved->wall.end.y = 3;
    drag({b.get()}, 2.85, std::nullopt);
    expectAt(*b, x + 6, 2.9, kPi);
}

} // namespace
} // namespace electricaltest
