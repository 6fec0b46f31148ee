// The stair's design written into the built-in stair part's parameters: flights split by kind and by
// straight runs, the corner angles, the leg arrays with their zero row, arc legs and tread counts; the
// stair's own values and its exported railing sides.
#include "StairsFixture.h"
#include "data/PartParameters.h"
#include "data/Stair.h"

#include "geometry/CadPolygon.h"
#include "geometry/Tolerance.h"
#include "presets/settings/NumberSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace stairstest {
namespace {

struct Node {
    double x, y;
    int kind = StairPoint::Flight;
    double sweep = 0.0;
};

StairNodes pathOf(const std::vector<Node>& nodes) {
    StairNodes path;
    for (const Node& n : nodes)
        path.push_back(std::make_unique<StairPoint>(PolyPoint(CadPoint(n.x, n.y, 0.0), n.sweep, 0), n.kind));
    return path;
}

class StairDesignTest : public StairsTest {
protected:
    // A stair of the tool's defaults: the built-in part's parameters.
    static std::unique_ptr<Stair> stair() { return std::make_unique<Stair>(true, std::int32_t(Stair::Variation)); }
    static int single(Stair& s, const char* name) { return int(column<IntegerParameter>(s, name).at(0)); }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-7) << what << " row " << i;
}

TEST_F(StairDesignTest, PathsBecomeFlightsOfLegs) {
    const double pi = kPi;
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        bool join;
        std::vector<std::string> flights;
        std::vector<double> legsPerFlight;
        std::vector<double> length, corner;
    };
    const Case cases[] = {
        {"straight run", {{0, 0}, {1, 0}, {3, 0}}, false, {"Flight", "Flight"}, {1, 1}, {1, 2, 0}, {0, 0, 0}},
        {"straight run joined", {{0, 0}, {1, 0}, {3, 0}}, true, {"Flight"}, {2}, {1, 2, 0}, {0, 0, 0}},
        {"L along +x then +y", {{0, 0}, {2, 0}, {2, 1}}, false, {"Flight"}, {2}, {2, 1, 0}, {pi / 2, 0, 0}},
        {"L along -y then +x", {{0, 0}, {0, -2}, {1, -2}}, false, {"Flight"}, {2}, {2, 1, 0}, {-3 * pi / 2, 0, 0}},
        {"flight, landing, flight",
         {{0, 0}, {3, 0}, {4.2, 0, StairPoint::Landing}, {7.2, 0}},
         false,
         {"Flight", "Landing", "Flight"},
         {1, 1, 1},
         {3, 1.2, 3, 0},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = stair();
        StairParameters parameters(s->getParameters(), c.join);
        ASSERT_TRUE(parameters.isValid());
        parameters.writeDesign(pathOf(c.nodes));
        EXPECT_EQ(single(*s, "nFlights"), int(c.flights.size()));
        EXPECT_EQ(types(*s), c.flights);
        EXPECT_EQ(column<IntegerParameter>(*s, "flightNLegs"), c.legsPerFlight);
        expectNear(column<LengthParameter>(*s, "legLength"), c.length, "legLength");
        expectNear(column<AngleParameter>(*s, "legCornerAngle"), c.corner, "legCornerAngle");
        // Every leg array has one row per leg and a zero row.
        for (const char* leg :
             {"legArcAngle", "legArcRadius", "legArcOffset", "legWidthExtendLeft", "legWidthExtendRight"}) {
            const std::vector<double> rows =
                leg == std::string("legArcAngle") ? column<AngleParameter>(*s, leg) : column<LengthParameter>(*s, leg);
            EXPECT_EQ(rows, std::vector<double>(c.length.size(), 0.0)) << leg;
        }
        // The legs are numbered through the whole stair.
        std::vector<double> indexes;
        for (std::uint64_t k = 0; k < std::uint64_t(c.legsPerFlight.front()); ++k)
            indexes.push_back(column<IntegerParameter>(*s, "flightLegIndex", k).at(0));
        EXPECT_EQ(indexes.front(), 1);
        EXPECT_EQ(column<IntegerParameter>(*s, "flightLegIndex").back(),
                  c.length.size() - 1 - (c.legsPerFlight.back() - 1));
    }
}

TEST_F(StairDesignTest, AnArcLegWritesItsSweepRadiusAndOffset) {
    auto s = stair();
    StairParameters parameters(s->getParameters(), false);
    parameters.writeDesign(pathOf({{0, 0}, {2, 0, StairPoint::Flight, kPi / 2}}));
    expectNear(column<LengthParameter>(*s, "legLength"), {2, 0}, "legLength");
    expectNear(column<AngleParameter>(*s, "legArcAngle"), {kPi / 2, 0}, "legArcAngle");
    expectNear(column<LengthParameter>(*s, "legArcOffset"), {-0.8284271247, 0}, "legArcOffset");
    expectNear(column<LengthParameter>(*s, "legArcRadius"), {1.4142135624, 0}, "legArcRadius");
}

// A path with a node of another class, a path of one node, or a part without one of the fifteen
// parameters (or with one of another kind) writes nothing; applying the path still marks the stair.
TEST_F(StairDesignTest, NothingIsWrittenForAForeignNodeOrAMissingParameter) {
    auto s = stair();
    const std::vector<double> before = column<LengthParameter>(*s, "legLength");
    StairNodes foreign = pathOf({{0, 0}, {1, 0}});
    foreign.push_back(std::make_unique<UserPoint>(PolyPoint(CadPoint(2, 0, 0), 0.0, 0)));
    StairParameters(s->getParameters(), false).writeDesign(foreign);
    StairParameters(s->getParameters(), false).writeDesign(pathOf({{0, 0}}));
    EXPECT_EQ(column<LengthParameter>(*s, "legLength"), before);

    ParameterList& list = s->getParameters();
    list.removeParameter(list.findIndex(String("legWidthExtendRight")));
    EXPECT_FALSE(StairParameters(list, false).isValid());
    list.addParameter(new RealParameter(String("legWidthExtendRight"), 0.0));
    EXPECT_FALSE(StairParameters(list, false).isValid());

    s->setNew(true);
    EXPECT_TRUE(s->isNew());
    findTyped<IntegerParameter>(list, "kestVersionNumber")->putValue(0, 0, 0);
    EXPECT_EQ(s->getVersionNumber(), 0);
    EXPECT_TRUE(s->applyPath(pathOf({{0, 0}, {5, 0}}), false));
    EXPECT_EQ(column<LengthParameter>(*s, "legLength"), before);
    EXPECT_FALSE(s->isNew());
    EXPECT_EQ(s->getVersionNumber(), 1);

    // Without the two markers a stair counts as new and of an older version.
    list.removeParameter(list.findIndex(String("isNew")));
    list.removeParameter(list.findIndex(String("kestVersionNumber")));
    EXPECT_TRUE(s->isNew());
    EXPECT_EQ(s->getVersionNumber(), 0);
}

TEST_F(StairDesignTest, TreadCountsFollowTheGoingMeasurement) {
    struct Case {
        int measurement;
        double length;
        double sweep;
        int kind;
        int treads;
        int measured;
    };
    const double going = 0.28;
    const Case cases[] = {
        {0, 3.0, 0, StairPoint::Flight, 10, 0},
        {1, 3.0, 0, StairPoint::Flight, 10, 1},
        {0, 2.9995 * going, 0, StairPoint::Flight, 3, 0},
        {1, 2.998 * going, 0, StairPoint::Flight, 2, 1},
        {2, 3.0, 0, StairPoint::Flight, 8, 2},
        {3, 3.0, 0, StairPoint::Flight, 0, 3},
        {0, 3.0, 0, StairPoint::Landing, 0, 0},
        {1, 3.0, kPi / 2, StairPoint::Flight, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measurement);
        SCOPED_TRACE(c.length);
        const StairDesign design(pathOf({{0, 0}, {c.length, 0, c.kind, c.sweep}}), false, c.measurement, 8, going);
        ASSERT_EQ(design.flightCount, 1);
        const StairFlight& flight = *design.flights.front();
        EXPECT_EQ(flight.getGoingMeasurement(), c.measured);
        if (c.sweep == 0)
            EXPECT_EQ(flight.getTreadCount(), c.treads);
        else
            EXPECT_NE(flight.getTreadCount(), 0); // an arc flight measured by going counts by its length
        EXPECT_EQ(flight.getFirstLegIndex(), 1);
        EXPECT_EQ(flight.getLastLegIndex(), 1);
    }
}

TEST_F(StairDesignTest, TheStairsWidthAndDefaultGoing) {
    auto s = stair();
    EXPECT_DOUBLE_EQ(s->getWidth(), 1.0);
    std::unique_ptr<Setting> setting;
    ParameterList& list = s->getParameters();
    auto* measurement = findTyped<IntegerParameter>(list, "flightGoingMeasurement");
    for (const int m : {0, 1, 2, 3}) {
        measurement->putValue(short(m), 0, 0);
        EXPECT_EQ(s->getDefaultGoingSetting(setting), m);
        if (m < 2)
            EXPECT_NEAR(dynamic_cast<RealSetting&>(*setting).getValue(), 0.28, 1e-12);
        else if (m == 2)
            EXPECT_EQ(dynamic_cast<Int32Setting&>(*setting).getValue(), 8);
        else
            EXPECT_EQ(setting, nullptr);
    }
    list.removeParameter(list.findIndex(String("flightGoingMeasurement")));
    list.removeParameter(list.findIndex(String("stairWidth")));
    EXPECT_EQ(s->getDefaultGoingSetting(setting), 0);
    EXPECT_EQ(setting, nullptr);
    EXPECT_EQ(s->getWidth(), 0.0);
}

// The part's sides (row 0 right, row 1 left) in world coordinates: mirrored first, then turned and
// moved; a side's arc offset gives the sweep of the segment it starts.
TEST_F(StairDesignTest, TheRailingSidesAreExportedInTheWorld) {
    auto s = stair();
    ParameterList& list = s->getParameters();
    auto* y = findTyped<LengthParameter>(list, "railingLegY");
    auto* offsets = findTyped<LengthParameter>(list, "railingLegArcOffset");
    offsets->putValue(-(1.5) * std::tan(kPi / 8), 1, 0); // the left side's one segment, sweep pi/2
    s->setPosition(CadPoint(10, 20, 0));
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        s->setMirrored(mirrored);
        s->setAngle(kPi / 2);
        std::vector<CadPolygon> sides;
        ASSERT_TRUE(s->exportRailingLegs(sides));
        ASSERT_EQ(sides.size(), 2u);
        const double m = mirrored ? -1 : 1;
        // Right side (0, -0.5) to (3, -0.5), left (0, 0.5) to (3, 0.5), each mirrored in y, then turned a
        // quarter: (x, y) becomes (-y, x).
        const double rows[2][4] = {{0.5 * m, 0, 0.5 * m, 3}, {-0.5 * m, 0, -0.5 * m, 3}};
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(sides[side].getVertexCount(), 2);
            EXPECT_FALSE(sides[side].isClosed()); // a side is an open path
            EXPECT_NEAR(sides[side][0]->getX(), 10 + rows[side][0], 1e-9);
            EXPECT_NEAR(sides[side][0]->getY(), 20 + rows[side][1], 1e-9);
            EXPECT_NEAR(sides[side][1]->getX(), 10 + rows[side][2], 1e-9);
            EXPECT_NEAR(sides[side][1]->getY(), 20 + rows[side][3], 1e-9);
            EXPECT_NEAR(sides[side][1]->getZ(), 1.75, 1e-9);
        }
        EXPECT_EQ(sides[0][1]->sweep, 0.0);
        EXPECT_NEAR(sides[1][1]->sweep, kPi / 2 * m, 1e-9);
    }
    y->setDim1(3);
    std::vector<CadPolygon> sides;
    EXPECT_FALSE(s->exportRailingLegs(sides));
    EXPECT_TRUE(sides.empty());
}

} // namespace
} // namespace stairstest
