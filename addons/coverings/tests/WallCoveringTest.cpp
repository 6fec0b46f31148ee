// The covering of one wall face through the stand-in host with its modeller on: placement, the single
// parameters, the face outline, the junction zones, the cut-outs and the cut angles, all read from the
// host's model of temporary copies that are gone afterwards.
#include "data/WallCovering.h"
#include "CoveringsFixture.h"
#include "data/WallFaces.h"
#include "tools/WallChains.h"

#include "elements/ElementSelection.h"
#include "elements/Wall.h"
#include "geometry/CadPolygon.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/InputArea.h"
#include "standin/Modeller.h"
#include "standin/Polygon2DLibrary.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace coveringstest {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int16_t kFlaggedLayer = 7;

using Rows = std::vector<std::vector<double>>;

class WallCoveringTest : public CoveringsTest {
protected:
    void SetUp() override {
        CoveringsTest::SetUp();
        standin::setModellerOn(*host_, true);
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        standin::elementAreas().attributes.setLayer(kFlaggedLayer, "Flagged", hostapi::layerflag::StatusBit4);
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // A wall 0.2 thick (or of the thickness) and 3 high whose centre line runs from a to b, of the
    // priority level.
    hostapi::Guid addWall(hostapi::Coord a, hostapi::Coord b, std::int32_t level = 5, double arc = 0.0,
                          std::int16_t layer = 1, double thickness = 0.2) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.layer = layer;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.begin = a;
        r.wall.end = b;
        r.wall.thickness = thickness;
        r.wall.referenceOffset = thickness / 2;
        r.wall.height = 3;
        r.wall.arcAngle = arc;
        r.wall.junctionPriority = level * 100 + 4200;
        return db().addElement(r);
    }
    // A window 1.2 wide and 1.5 high at 2.5 along the wall, sill 0.9.
    hostapi::Guid addWindow(const hostapi::Guid& wall) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Window;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.opening.owner = wall;
        r.opening.objLoc = 2.5;
        r.opening.width = 1.2;
        r.opening.height = 1.5;
        r.opening.sill = 0.9;
        return db().addElement(r);
    }
    std::unique_ptr<WallCovering> cover(const hostapi::Guid& wall, const CadPoint& side, bool expected = true) {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> host(plan.getElement(ElementLink(Guid(wall), &plan)));
        auto covering = std::make_unique<WallCovering>();
        covering->setSidePoint(side);
        std::vector<hostapi::Guid> before;
        db().listElements(0, before);
        Drawing* current = Host::instance().getCurrentDrawing();
        EXPECT_EQ(covering->updateFromWall(*host), expected);
        std::vector<hostapi::Guid> after;
        db().listElements(0, after);
        EXPECT_EQ(after, before) << "a temporary element is left";
        EXPECT_EQ(Host::instance().getCurrentDrawing(), current);
        return covering;
    }
    static Rows rowsOf(Covering& covering, const char* name) {
        auto* p = dynamic_cast<RealParameter*>(covering.findParameter(String(name)));
        Rows rows;
        if (!p)
            return rows;
        for (std::uint64_t r = 0; r < p->getDim1(); ++r) {
            rows.emplace_back();
            for (std::uint64_t c = 0; c < p->getDim2(); ++c)
                rows.back().push_back(p->getValue(r, c));
        }
        return rows;
    }
    static double single(Covering& covering, const char* name) {
        const Rows rows = rowsOf(covering, name);
        return rows.empty() ? std::nan("") : rows[0][0];
    }
    static bool flag(Covering& covering, const char* name) {
        auto* p = dynamic_cast<BooleanParameter*>(covering.findParameter(String(name)));
        return p && !p->getValues().empty() && p->getValues().front();
    }
    static void expectRows(const Rows& got, const Rows& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(got[r].size(), want[r].size()) << r;
            for (std::size_t c = 0; c < want[r].size(); ++c)
                EXPECT_NEAR(got[r][c], want[r][c], 1e-6) << r << " " << c;
        }
    }
    // The points of a row of (x, y) pairs from the column, in order of x then y.
    static std::vector<std::pair<double, double>> pointsOf(const std::vector<double>& row, std::size_t from) {
        std::vector<std::pair<double, double>> points;
        for (std::size_t c = from; c + 1 < row.size(); c += 2)
            points.emplace_back(std::round(row[c] * 1e6) / 1e6, std::round(row[c + 1] * 1e6) / 1e6);
        std::sort(points.begin(), points.end());
        return points;
    }
    static std::vector<std::pair<double, double>> corners(double x0, double y0, double x1, double y1) {
        return {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
    }
};

TEST_F(WallCoveringTest, OneWallFace) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    {
        SCOPED_TRACE("without junctions or openings");
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        EXPECT_NEAR(c->getPosition().x, 0.0, 1e-9);
        EXPECT_NEAR(c->getPosition().y, -0.1, 1e-9);
        EXPECT_NEAR(c->getAngle(), 0.0, 1e-9);
        EXPECT_TRUE(flag(*c, "ac_refside"));
        EXPECT_NEAR(single(*c, "ac_wall_length"), 5.0, 1e-9);
        EXPECT_NEAR(single(*c, "ac_wall_height"), 3.0, 1e-9);
        EXPECT_NEAR(single(*c, "ac_wall_radius"), 0.0, 1e-9);
        Rows poly = rowsOf(*c, "ac_wall_poly");
        std::vector<double> flat;
        for (const auto& row : poly)
            flat.insert(flat.end(), row.begin(), row.end());
        EXPECT_EQ(poly.size(), 4u);
        EXPECT_EQ(pointsOf(flat, 0), corners(0, 0, 5, 3));
        expectRows(rowsOf(*c, "ac_side_poly"), {{0, 0}});
        expectRows(rowsOf(*c, "ac_wd_poly"), {{0, 0}});
        expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, kPi / 2}});
    }
    {
        SCOPED_TRACE("the other side");
        EXPECT_FALSE(flag(*cover(wall, CadPoint(2.5, 0.4, 0)), "ac_refside"));
    }
    {
        SCOPED_TRACE("a window");
        addWindow(wall);
        const Rows cut = rowsOf(*cover(wall, CadPoint(2.5, -0.4, 0)), "ac_wd_poly");
        ASSERT_EQ(cut.size(), 1u);
        ASSERT_EQ(cut[0].size(), 9u);
        EXPECT_NEAR(cut[0][0], 0.1016, 1e-9);
        EXPECT_EQ(pointsOf(cut[0], 1), corners(1.9, 0.9, 3.1, 2.4));
    }
}

// A wall in any direction: the face is found beside it, five long and three high.
TEST_F(WallCoveringTest, AFaceInEveryDirection) {
    const struct {
        hostapi::Coord end;
    } cases[] = {{{3, 4}}, {{-4, 3}}, {{-3, -4}}, {{4, -3}}, {{3.5355339, 3.5355339}}, {{0, -5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.end.x) + " " + std::to_string(c.end.y));
        db().deleteElements([] {
            std::vector<hostapi::Guid> all;
            db().listElements(0, all);
            return all;
        }());
        const hostapi::Guid wall = addWall({0, 0}, c.end);
        // One metre to the right of the middle of the centre line.
        const CadPoint side(c.end.x / 2 + c.end.y / 5, c.end.y / 2 - c.end.x / 5, 0);
        std::unique_ptr<WallCovering> covering = cover(wall, side);
        EXPECT_TRUE(flag(*covering, "ac_refside"));
        EXPECT_NEAR(single(*covering, "ac_wall_length"), 5.0, 1e-6);
        std::vector<double> flat;
        for (const auto& row : rowsOf(*covering, "ac_wall_poly"))
            flat.insert(flat.end(), row.begin(), row.end());
        EXPECT_EQ(pointsOf(flat, 0), corners(0, 0, 5, 3));
    }
}

// The chain tool's line at no offset gives a side point on the centre line: the covering takes the
// right face, its outline, its length and ac_refside alike.
TEST_F(WallCoveringTest, ASidePointOnTheCentreLineCoversTheRightFace) {
    const hostapi::Guid wall = addWall({5, 0}, {5, 4});
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(5, 2, 0));
    EXPECT_TRUE(flag(*c, "ac_refside"));
    EXPECT_NEAR(c->getPosition().x, 5.1, 1e-9);
    EXPECT_NEAR(single(*c, "ac_wall_length"), 4.0, 1e-9);
    std::vector<double> flat;
    for (const auto& row : rowsOf(*c, "ac_wall_poly"))
        flat.insert(flat.end(), row.begin(), row.end());
    EXPECT_EQ(pointsOf(flat, 0), corners(0, 0, 4, 3));
}

// Two walls leaving one point in nearly the same direction: the joint's trim carries the short wall's
// face behind its start, so its far end lies nearer the start. The face still runs in the wall's
// direction: its outline lies on the face, and the right side is reported as the right side.
TEST_F(WallCoveringTest, AFaceReachingBehindTheWallsStartRunsInItsDirection) {
    auto add = [](hostapi::Coord end, double thickness) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.end = end;
        r.wall.thickness = thickness;
        r.wall.referenceOffset = thickness / 2;
        r.wall.height = 3;
        r.wall.junctionPriority = 4300;
        return db().addElement(r);
    };
    add({5, 0.5}, 0.15);
    const hostapi::Guid wall = add({1, 0}, 0.05);
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(0.5, -1, 0));
    EXPECT_TRUE(flag(*c, "ac_refside"));
    EXPECT_NEAR(c->getAngle(), 0.0, 1e-9);
    const double length = single(*c, "ac_wall_length");
    ASSERT_GT(length, 1.0);
    EXPECT_LT(c->getPosition().x, 0.0);
    EXPECT_NEAR(c->getPosition().x + length, 1.0, 0.05);
    std::vector<double> flat;
    for (const auto& row : rowsOf(*c, "ac_wall_poly"))
        flat.insert(flat.end(), row.begin(), row.end());
    const double rounded = std::round(length * 1e6) / 1e6;
    EXPECT_EQ(pointsOf(flat, 0), corners(0, 0, rounded, 3));
}

TEST_F(WallCoveringTest, AWallJoinedToTheFace) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    const hostapi::Guid joined = addWall({2.5, 0}, {2.5, -3}, 5, 0.0, kFlaggedLayer);
    {
        SCOPED_TRACE("on the covered side, on a flagged layer");
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        expectRows(rowsOf(*c, "ac_side_poly"), {{2.4, 0, 2.6, 3}});
        expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, 2.3561945}, {0.7853982, kPi / 2}});
        const standin::AttributeTable::Entry* layer = standin::elementAreas().attributes.find(2, kFlaggedLayer);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->record.header.flags & hostapi::layerflag::StatusBit4, 0);
    }
    {
        SCOPED_TRACE("on the other side");
        db().stored(joined)->wall.end = {2.5, 3};
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        expectRows(rowsOf(*c, "ac_side_poly"), {{0, 0}});
        EXPECT_EQ(rowsOf(*c, "ac_angles").size(), 1u);
    }
}

TEST_F(WallCoveringTest, TheCornerOfAnL) {
    const hostapi::Guid a = addWall({0, 0}, {5, 0});
    const hostapi::Guid b = addWall({5, 0}, {5, 4});
    std::unique_ptr<WallCovering> ca = cover(a, CadPoint(2.5, -0.4, 0));
    EXPECT_NEAR(single(*ca, "ac_wall_length"), 5.1, 1e-9);
    expectRows({rowsOf(*ca, "ac_angles").at(0)}, {{kPi / 2, 0.7853982}});
    std::unique_ptr<WallCovering> cb = cover(b, CadPoint(5.4, 2, 0));
    EXPECT_NEAR(single(*cb, "ac_wall_length"), 4.1, 1e-9);
    expectRows({rowsOf(*cb, "ac_angles").at(0)}, {{2.3561945, kPi / 2}});
}

TEST_F(WallCoveringTest, OnlyTheStartWallOfHighestPriorityIsCopied) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    addWall({0, 0}, {0, 4}, 5);
    addWall({0, 0}, {-4, 0}, 7);
    host_->log().clear();
    cover(wall, CadPoint(2.5, -0.4, 0));
    EXPECT_EQ(host_->log().count("elements", "createElement"), 2u) << host_->log().dump();
}

// A clone starts without the join offsets of the covering it was made from.
TEST_F(WallCoveringTest, AClonesSideOffsetsAreZero) {
    WallCovering covering;
    covering.addParameter(new LengthParameter(String("left_offset"), 0.3));
    covering.addParameter(new LengthParameter(String("right_offset"), 0.3));
    const std::unique_ptr<WallCovering> copy(covering.clone());
    for (const char* name : {"left_offset", "right_offset"}) {
        EXPECT_NEAR(single(covering, name), 0.3, 1e-12) << name;
        EXPECT_NEAR(single(*copy, name), 0.0, 1e-12) << name;
    }
}

// Copies that would meet a wall of the project are made farther away: the wall is left alone and the
// covering is the one of a project without it.
TEST_F(WallCoveringTest, CopiesKeepClearOfTheProjectsWalls) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    const hostapi::Guid far = addWall({205, 200}, {205, 204});
    const hostapi::ElementRecord before = *db().stored(far);
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
    EXPECT_NEAR(single(*c, "ac_wall_length"), 5.0, 1e-9);
    expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, kPi / 2}});
    EXPECT_EQ(db().stored(far)->wall, before.wall);
}

TEST_F(WallCoveringTest, ACurvedWallsFaces) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 5}, 5, kPi / 2);
    // The centre line turns left about (0, 5) with radius 5: the outer face lies on its right.
    // Either face's outline spans its unrolled length and the wall's height.
    auto expectSpan = [](WallCovering& c, double length) {
        EXPECT_NEAR(single(c, "ac_wall_length"), length, 1e-6);
        const Rows poly = rowsOf(c, "ac_wall_poly");
        ASSERT_FALSE(poly.empty());
        double x0 = poly[0][0], x1 = x0, y0 = poly[0][1], y1 = y0;
        for (const auto& row : poly) {
            x0 = std::min(x0, row[0]), x1 = std::max(x1, row[0]);
            y0 = std::min(y0, row[1]), y1 = std::max(y1, row[1]);
        }
        EXPECT_NEAR(x0, 0.0, 1e-6);
        EXPECT_NEAR(x1, length, 1e-6);
        EXPECT_NEAR(y0, 0.0, 1e-6);
        EXPECT_NEAR(y1, 3.0, 1e-6);
    };
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(4, 1, 0));
    EXPECT_TRUE(flag(*c, "ac_refside"));
    EXPECT_NEAR(single(*c, "ac_wall_radius"), 5.1, 1e-6);
    expectSpan(*c, 5.1 * kPi / 2);
    std::unique_ptr<WallCovering> inner = cover(wall, CadPoint(1, 4, 0));
    EXPECT_FALSE(flag(*inner, "ac_refside"));
    EXPECT_NEAR(single(*inner, "ac_wall_radius"), 4.9, 1e-6);
    expectSpan(*inner, 4.9 * kPi / 2);
}

// Six walls crossing near one corner (one of no length): a side face of the first lies inside another
// of its faces, and the update drops it and carries on with the rest.
TEST_F(WallCoveringTest, AFaceInsideAnotherOfTheWallsFacesIsDropped) {
    struct Layout {
        hostapi::Coord a, b;
        double thickness;
        std::int32_t level;
    };
    const Layout layout[] = {{{0.5, 5.5}, {0, 0}, 0.4, 3}, {{0, 3}, {0.5, 5}, 0.25, 2}, {{8, 1}, {0.5, 8}, 0.15, 3},
                             {{0, 1}, {0, 1}, 0.05, 2},    {{0, 0}, {0, 9.5}, 0.1, 1},  {{0, 5}, {0, 0.5}, 0.05, 1}};
    std::vector<hostapi::Guid> walls;
    for (const Layout& w : layout)
        walls.push_back(addWall(w.a, w.b, w.level, 0.0, 1, w.thickness));
    // Beside the middle of the first wall's centre line, on its left.
    std::unique_ptr<WallCovering> c =
        cover(walls[0], CadPoint(0.25 - 5.5 / std::hypot(0.5, 5.5), 2.75 + 0.5 / std::hypot(0.5, 5.5), 0));
    const double length = single(*c, "ac_wall_length");
    for (const auto& row : rowsOf(*c, "ac_wall_poly")) {
        EXPECT_GE(row[0], -1e-6);
        EXPECT_LE(row[0], length + 1e-6);
        EXPECT_GE(row[1], -1e-6);
        EXPECT_LE(row[1], 3.0 + 1e-6);
    }
}

// The kept union answers as uniteAll for the faces it was made from, without a union of the host's,
// and a face that differs in one vertex or id is united anew.
TEST_F(WallCoveringTest, AFaceUnionIsKeptForTheSameFacesOnly) {
    auto strip = [](const std::vector<double>& xs, int firstId) {
        PolyList faces;
        int id = firstId;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            auto* f = new CadPolygon(4, 0, true);
            for (const auto& [x, y] : {std::pair{xs[i], 0.0}, {xs[i + 1], 0.0}, {xs[i + 1], 3.0}, {xs[i], 3.0}})
                f->push_back(new PolyPoint(CadPoint(x, y, 0.0), 0.0, id++));
            faces.append(f);
        }
        return faces;
    };
    auto same = [](const PolyList& a, const PolyList& b) {
        ASSERT_EQ(a.size(), b.size());
        for (auto p = a.begin(), q = b.begin(); p != a.end(); ++p, ++q) {
            ASSERT_EQ((*p)->getVertexCount(), (*q)->getVertexCount());
            for (int i = 0; i < (*p)->getVertexCount(); ++i) {
                EXPECT_EQ((*p)->vertexAt(i).x, (*q)->vertexAt(i).x);
                EXPECT_EQ((*p)->vertexAt(i).y, (*q)->vertexAt(i).y);
                EXPECT_EQ((*p)->vertexAt(i).id, (*q)->vertexAt(i).id);
            }
        }
    };
    standin::Polygon2DLibrary& library = standin::polygonLibrary();
    const PolyList faces = strip({0, 1, 2, 3}, 1);
    PolyList plain;
    uniteAll(faces, plain);
    ASSERT_EQ(plain.size(), 1u);
    FaceUnion unions;
    for (int pass = 0; pass < 2; ++pass) {
        library.clearCalls();
        PolyList kept;
        unions.unite(faces, kept);
        same(kept, plain);
        EXPECT_EQ(library.callCount(standin::PolygonOperation::Unify), pass == 0 ? 2 : 0);
    }
    for (const PolyList& other : {strip({0, 1, 2, 3}, 2), strip({0, 1, 2.5, 3}, 1), strip({0, 1, 2}, 1)}) {
        PolyList want, got;
        uniteAll(other, want);
        unions.unite(other, got);
        same(got, want);
    }
}

// The wall tool: the selected walls in groups joined end to end, one click per group for its side,
// one covering per wall of a group that got one.
TEST_F(WallCoveringTest, TheWallToolCoversEachGroupOnTheClickedSide) {
    host_->model().project.toolDefault(Object::TypeCode, fourCC("CWCV")).record.header.layer = 1;
    host_->model().toolSettingsScript = [](const hostapi::ToolBoxItem&) {
        // The dialog has the tool's Styles page: accepted there.
        standin::elementAreas().dialogs.script(
            standin::DialogScript{32605, {}, {standin::DialogAction{standin::DialogAction::Kind::Ok}}});
        return true;
    };
    const hostapi::Guid a = addWall({0, 0}, {5, 0});
    const hostapi::Guid b = addWall({5, 0}, {5, 4});
    const hostapi::Guid c = addWall({2.5, 0}, {2.5, -3});
    const hostapi::Guid window = addWindow(a);
    using Step = standin::InputStep;
    auto coverings = [] {
        Plan& plan = *Host::instance().getPlan();
        ElementSelection<Element> all;
        all.offerAll(plan, Drawing::Filter(0, element_id(Object::TypeCode), false, false, false));
        std::vector<std::unique_ptr<WallCovering>> found;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (auto* w = dynamic_cast<WallCovering*>(all.at(i)))
                found.emplace_back(w->clone());
        return found;
    };

    // Both clicks cancelled: the command fails and nothing is made.
    ASSERT_TRUE(db().userSelects({a, b, c}));
    host_->input().queue({Step::cancel(), Step::cancel()});
    host_->chooseMenuItem("Wall Vozidoziz...");
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].answer, 1);
    EXPECT_TRUE(coverings().empty());

    ASSERT_TRUE(db().userSelects({a, b, c}));
    const std::size_t asked = host_->input().inputRequests().size();
    host_->log().clear();
    host_->input().queue({Step::click(6, -1), Step::click(3, -1.5)});
    host_->chooseMenuItem("Wall Vozidoziz...");
    ASSERT_EQ(host_->undoSteps().size(), 2u);
    EXPECT_EQ(host_->undoSteps()[1].name, "Wall Vozidoziz");
    EXPECT_EQ(host_->undoSteps()[1].answer, 0);
    const auto& requests = host_->input().inputRequests();
    ASSERT_EQ(requests.size(), asked + 2); // A with B, then C: a T joint joins no groups
    for (std::size_t i = asked; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].prompt, "Click for the Side");
    EXPECT_EQ(host_->log().count("request", "DOOM"), 2u);
    const auto made = coverings();
    ASSERT_EQ(made.size(), 3u);
    std::vector<hostapi::Guid> covered;
    for (const auto& covering : made) {
        ElementLinkList related;
        ASSERT_EQ(covering->getRelatedElements(related), 1);
        const hostapi::Guid wall = related[0]->getGuid().getRecord();
        covered.push_back(wall);
        // A and B on the right of their chain, where (6, -1) lies; C on its left, where (3, -1.5) lies.
        EXPECT_EQ(flag(*covering, "ac_refside"), wall != c);
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> host(plan.getElement(*related[0]));
        ElementLinkList back;
        ASSERT_EQ(host->getRelatedElements(back), 1);
        EXPECT_EQ(back[0]->getGuid(), covering->getLinkGuid());
    }
    std::sort(covered.begin(), covered.end());
    std::vector<hostapi::Guid> walls{a, b, c};
    std::sort(walls.begin(), walls.end());
    EXPECT_EQ(covered, walls);
    EXPECT_TRUE(db().isObserved(window));

    // Outside the floor plan nothing happens.
    standin::DatabaseRegistry& views = db().registry();
    views.current = {hostapi::dbkind::Layout, {}};
    host_->chooseMenuItem("Wall Vozidoziz...");
    EXPECT_EQ(host_->undoSteps().size(), 2u);
}

// The covering line follows the cursor's side within its limits; neighbours meet at their crossing.
TEST_F(WallCoveringTest, TheChainBanderKeepsTheLineWithinItsLimits) {
    auto edge = [](double x0, double y0, double x1, double y1) {
        return PolyEdge(CadPoint(x0, y0, 0), PolyPoint(CadPoint(x1, y1, 0), 0.0, 0));
    };
    const ElementLink w1(Guid(hostapi::Guid{1, 1}), nullptr), w2(Guid(hostapi::Guid{2, 2}), nullptr);
    const struct {
        double thickness, cursor, distance;
    } cases[] = {{0.2, 0.05, 0.11}, {0.2, 1.0, 0.6},   {0.2, 0.3, 0.3},
                 {0.2, 0.0, 0.0},   {0.2, -1.0, -0.6}, {0.05, 1.0, 0.5}};
    for (const auto& c : cases) {
        WallChainBander bander({{edge(0, 0, 5, 0), w1}}, c.thickness, false);
        bander.offsetTo(CadPoint(2.5, c.cursor, 0));
        EXPECT_NEAR(bander.getSidePoint(w1).y, c.distance, 1e-9) << c.thickness << " " << c.cursor;
        EXPECT_EQ(bander.getSidePoint(w2), CadPoint()); // not in the chain
    }
    // An L: the two offset lines meet at their intersection.
    WallChainBander l({{edge(0, 0, 5, 0), w1}, {edge(5, 0, 5, 4), w2}}, 0.2, false);
    l.offsetTo(CadPoint(2.5, -1, 0));
    ASSERT_EQ(l.getOffsetEdges().size(), 2u);
    EXPECT_TRUE(l.getOffsetEdges()[0].getEnd().isEqual2D(CadPoint(5.6, -0.6, 0), 1e-9));
    EXPECT_TRUE(l.getOffsetEdges()[1].getStart().isEqual2D(CadPoint(5.6, -0.6, 0), 1e-9));
    // A closed ring of four joins its last and first edges; a closed chain of two does not.
    const ElementLink w3(Guid(hostapi::Guid{3, 3}), nullptr), w4(Guid(hostapi::Guid{4, 4}), nullptr);
    WallChainBander ring(
        {{edge(0, 0, 5, 0), w1}, {edge(5, 0, 5, 4), w2}, {edge(5, 4, 0, 4), w3}, {edge(0, 4, 0, 0), w4}}, 0.2, true);
    ring.offsetTo(CadPoint(2.5, -1, 0));
    EXPECT_TRUE(ring.getOffsetEdges()[3].getEnd().isEqual2D(CadPoint(-0.6, -0.6, 0), 1e-9));
    EXPECT_TRUE(ring.getOffsetEdges()[0].getStart().isEqual2D(CadPoint(-0.6, -0.6, 0), 1e-9));
    WallChainBander two({{edge(0, 0, 5, 0), w1}, {edge(5, 0, 0, 0), w2}}, 0.2, true);
    two.offsetTo(CadPoint(2.5, -1, 0));
    EXPECT_TRUE(two.getOffsetEdges()[0].getStart().isEqual2D(CadPoint(0, -0.6, 0), 1e-9));
}

} // namespace
} // namespace coveringstest
