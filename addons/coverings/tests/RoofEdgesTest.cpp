// The roof-edge model over coverings made by "Roof Vozidoziz..." on single-plane roofs of the stand-in
// (modeller on): sides, their classes against the pivot line and slope, details read from and written
// to edge_set, and the configurations' defaults.
#include "data/RoofEdges.h"
#include "RoofEdgesFixture.h"
#include "data/RoofCovering.h"

#include "elements/ElementSelection.h"
#include "elements/Shelter.h"
#include "geometry/CadPolygon.h"
#include "geometry/Tolerance.h"
#include "interface/PrimitiveSet.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/RenderContext.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/settings/StringSetting.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Modeller.h"
#include "standin/NativeContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace coveringstest {

namespace {

TEST(RoofEdgeTables, AnglesDetailsAndDefaultsFollowTheLibraryPartsContract) {
    struct Case {
        EdgeType type;
        EdgeDetail detail;
        double angle;
        EdgeDetail readBack;
    };
    for (const Case& c : {Case{Hip, Gutter, 0.0, Junction}, Case{Eaves, BargeFascia, -kHalfPi, BargeFascia},
                          Case{Gable, Gutter, kHalfPi, Gutter}, Case{Gable, BargeFascia, 0.0, BargeFascia},
                          Case{Valley, Apron, 3 * kHalfPi, Apron}, Case{Ridge, None, kPi, None},
                          Case{HoleEaves, Gutter, 0.0, Gutter}, Case{Unclassified, Gutter, 0.0, None}}) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.detail));
        EXPECT_NEAR(edgeSetAngle(c.type, c.detail), c.angle, 1e-12);
        EXPECT_EQ(detailFromEdgeSetAngle(c.angle, c.type), c.readBack);
    }
    EXPECT_EQ(detailFromEdgeSetAngle(-kHalfPi, Hip), Junction);
    EXPECT_EQ(allowedDetails(Ridge), (std::vector<EdgeDetail>{None, BargeFascia, Apron, Junction}));
    EXPECT_EQ(allowedDetails(HoleValley), (std::vector<EdgeDetail>{None, BargeFascia, Apron, Gutter, Junction}));
    EXPECT_EQ(allowedDetails(Eaves), (std::vector<EdgeDetail>{None, BargeFascia, Apron, Gutter}));
    EXPECT_EQ(allowedDetails(Unclassified), (std::vector<EdgeDetail>{None, BargeFascia, Apron}));
    const std::vector<EdgeDetail> parapet = defaultDetails(Parapet);
    EXPECT_EQ(parapet[HoleEaves], Gutter);
    EXPECT_EQ(parapet[Unclassified], None);
    EXPECT_EQ(defaultDetails(Curved), std::vector<EdgeDetail>(11, None));
    EXPECT_STREQ(edgeSettingName(Gable, Junction), "");
    EXPECT_STREQ(edgeSettingName(HoleRidge, None), "None");
    EXPECT_STREQ(edgeSettingName(HoleRidge, Junction), "");
}

// Long straight edges are sides of their own, classed by the pivot line (along y = 0) and the slope.
TEST_F(RoofEdgesTest, PlanesSidesAreClassedByThePivotLineAndTheSlope) {
    struct Expected {
        double x, y;
        EdgeType type;
    };
    struct Case {
        const char* name;
        Outline outline;
        std::vector<Expected> sides;
    };
    const std::vector<Case> cases{
        {"rectangle",
         {{0, 0}, {10, 0}, {10, 6}, {0, 6}},
         {{5, 0, Eaves}, {10, 3, Gable}, {5, 6, Ridge}, {0, 3, Gable}}},
        {"hipped trapezoid",
         {{0, 0}, {10, 0}, {7, 3}, {3, 3}},
         {{5, 0, Eaves}, {8.5, 1.5, Hip}, {5, 3, Ridge}, {1.5, 1.5, Hip}}},
        {"L-shape",
         {{0, 0}, {4, 0}, {6, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{2, 0, Eaves}, {5, 1, Valley}, {8, 2, Eaves}, {10, 4, Gable}, {5, 6, Ridge}, {0, 3, Gable}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostapi::Guid roof = addCoveredRoof(c.outline);
        Rendered r = render(read(roof));
        ASSERT_EQ(r.model->getSides().size(), c.sides.size());
        for (const Expected& e : c.sides) {
            const CoveringSide* side = sideAt(*r.model, e.x, e.y);
            ASSERT_NE(side, nullptr) << e.x << ", " << e.y;
            EXPECT_EQ(side->type, e.type) << e.x << ", " << e.y;
            EXPECT_EQ(side->edges.size(), 1u);
        }
    }
}

// Runs of short edges of one direction within 0.26 rad become one side; closed rings are cut in two.
TEST_F(RoofEdgesTest, ShortEdgesOfOneCurveAreOneSide) {
    const hostapi::Guid roof = addCoveredRoof({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    const std::vector<CadPoint> rectangle{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    // A circular hole of 36 segments of about 0.35, clockwise as holes run.
    std::vector<CadPoint> ring;
    for (int i = 0; i < 36; ++i)
        ring.emplace_back(5 + 2 * std::cos(-i * kTwoPi / 36), 3 + 2 * std::sin(-i * kTwoPi / 36), 0);
    // Twelve segments 0.2 long turning by 0.1 rad each, from (10, 3) towards the upper left.
    std::vector<CadPoint> curved{{0, 0, 0}, {10, 0, 0}, {10, 3, 0}};
    for (int k = 0; k < 12; ++k) {
        CadPoint next = curved.back();
        next.movePolar(0.2, 3 * kPi / 4 + 0.1 * k);
        curved.push_back(next);
    }
    curved.emplace_back(0, 6, 0);
    // Two short collinear edges at the top's left end.
    const std::vector<CadPoint> twoShort{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {1.2, 6, 0}, {0.6, 6, 0}, {0, 6, 0}};
    struct Case {
        const char* name;
        std::vector<std::vector<CadPoint>> contours;
        std::multiset<std::size_t> sideLengths;
    };
    const std::vector<Case> cases{
        {"ring hole", {rectangle, ring}, {1, 1, 1, 1, 18, 18}},
        {"curve", {curved}, {1, 1, 1, 1, 12}},
        {"two short", {twoShort}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read rd = read(roof);
        ASSERT_TRUE(rd.covering && rd.roof);
        setEdges(*rd.covering, c.contours);
        RenderedCovering model(rd.covering.get(), rd.roof.release());
        std::multiset<std::size_t> lengths;
        std::multiset<std::uint64_t> numbers;
        for (const CoveringSide& side : model.getSides()) {
            lengths.insert(side.edges.size());
            numbers.insert(side.edges.begin(), side.edges.end());
        }
        EXPECT_EQ(lengths, c.sideLengths);
        // Every edge in exactly one side.
        std::multiset<std::uint64_t> all;
        for (std::uint64_t e = 0; e < model.getEdges().size(); ++e)
            all.insert(e);
        EXPECT_EQ(numbers, all);
        if (std::string(c.name) == "curve") {
            // The curve is drawn as the arc from its first point through its middle to its last.
            const auto side = std::find_if(model.getSides().begin(), model.getSides().end(),
                                           [](const CoveringSide& s) { return s.edges.size() == 12; });
            PolyEdge r;
            ASSERT_TRUE(side->getEdge(model.getEdges(), r));
            EXPECT_GT(std::fabs(r.getSweep()), 0.5);
            EXPECT_TRUE(r.getStart().isEqual2D(curved[2], 1e-6));
            EXPECT_TRUE(r.getEnd().isEqual2D(curved[14], 1e-6));
        }
    }
}

// Details go to the side's edges in edge_set and read back from there; configurations write their
// default names and give every side its default.
TEST_F(RoofEdgesTest, DetailsAndConfigurationsAreWrittenToTheCovering) {
    const hostapi::Guid trapezoid = addCoveredRoof({{0, 0}, {10, 0}, {7, 3}, {3, 3}});
    Rendered r = render(read(trapezoid));
    RenderedCovering& model = *r.model;
    auto keyAt = [&](double x, double y) {
        const CoveringSide* side = sideAt(model, x, y);
        EXPECT_NE(side, nullptr);
        return SideKey{0, std::int16_t(side ? side - model.getSides().data() : -1)};
    };
    auto angleOf = [&](const SideKey& key) {
        return edgeSet(*r.covering).getValue(model.getSides()[std::size_t(key.side)].edges[0], 0);
    };
    const SideKey hip = keyAt(8.5, 1.5), eaves = keyAt(5, 0), ridge = keyAt(5, 3);
    model.setDetail(hip, Gutter);
    model.setDetail(eaves, BargeFascia);
    EXPECT_NEAR(angleOf(hip), 0.0, 1e-12);
    EXPECT_NEAR(angleOf(eaves), -kHalfPi, 1e-12);
    EXPECT_EQ(model.getSides()[std::size_t(hip.side)].detail, Gutter);
    // A ridge allows no gutter: nothing changes.
    model.setDetail(ridge, Gutter);
    EXPECT_EQ(model.getSides()[std::size_t(ridge.side)].detail, None);
    // Opened again: the gutter on the hip reads as a junction.
    {
        RenderedCovering again(r.covering.get(), read(trapezoid).roof.release());
        EXPECT_EQ(again.getSides()[std::size_t(hip.side)].detail, Junction);
        EXPECT_EQ(again.getSides()[std::size_t(eaves.side)].detail, BargeFascia);
        EXPECT_EQ(again.getSides()[std::size_t(ridge.side)].detail, None);
        EXPECT_EQ(again.getConfiguration(), HipGable);
    }

    // The configurations on the L-shaped plane with its valley.
    Rendered l = render(read(addCoveredRoof({{0, 0}, {4, 0}, {6, 2}, {10, 2}, {10, 6}, {0, 6}})));
    const CoveringSide* valley = sideAt(*l.model, 5, 1);
    ASSERT_NE(valley, nullptr);
    // A gable allows no junction.
    const CoveringSide* gable = sideAt(*l.model, 0, 3);
    ASSERT_NE(gable, nullptr);
    l.model->setDetail(SideKey{0, std::int16_t(gable - l.model->getSides().data())}, Junction);
    EXPECT_EQ(gable->detail, None);
    struct Case {
        RoofConfiguration configuration;
        std::vector<std::string> names;
        EdgeDetail valleyDetail;
    };
    for (const Case& c : {Case{Monopitch, {"Ridge Barge", "Hip Barge", "Raked Gutter", "Barge", "Gutter"}, Gutter},
                          Case{Parapet, {"Apron", "Apron", "Apron Gutter", "Apron", "Gutter"}, Apron},
                          Case{HipGable, {"Ridge", "Hip", "Valley", "Barge", "Gutter"}, Junction}}) {
        SCOPED_TRACE(c.configuration);
        l.covering->putBool("reset", false);
        l.model->setConfiguration(c.configuration);
        EXPECT_EQ(l.model->getConfiguration(), c.configuration);
        EXPECT_EQ(textOf(*l.covering, "defaultType"), configurationText(c.configuration));
        EXPECT_EQ((std::vector<std::string>{textOf(*l.covering, "defaultRidge"), textOf(*l.covering, "defaultHip"),
                                            textOf(*l.covering, "defaultValley"), textOf(*l.covering, "defaultBarge"),
                                            textOf(*l.covering, "defaultGutter")}),
                  c.names);
        auto* reset = dynamic_cast<BooleanParameter*>(l.covering->findParameter(String("reset")));
        ASSERT_NE(reset, nullptr);
        EXPECT_TRUE(reset->getValue(0, 0));
        EXPECT_EQ(valley->detail, c.valleyDetail);
    }
    // Custom changes no parameter; a covering stored as Curved shows Custom.
    l.covering->putBool("reset", false);
    l.model->setConfiguration(Custom);
    EXPECT_EQ(textOf(*l.covering, "defaultType"), "Hip/Gable");
    EXPECT_FALSE(dynamic_cast<BooleanParameter*>(l.covering->findParameter(String("reset")))->getValue(0, 0));
    l.covering->setValue(StringSetting(String("Curved")), String("defaultType"), 0, 0);
    EXPECT_EQ(RenderedCovering(l.covering.get(), nullptr).getConfiguration(), Custom);
    l.covering->setValue(StringSetting(String("Gambrel")), String("defaultType"), 0, 0);
    EXPECT_EQ(RenderedCovering(l.covering.get(), nullptr).getConfiguration(), Invalid);

    // One primitive per side, keyed by the covering key and the side's position.
    PrimitiveSet set;
    l.model->addPrimitives(set, 3);
    ASSERT_EQ(set.getPrimitives().size(), l.model->getSides().size());
    for (std::size_t s = 0; s < l.model->getSides().size(); ++s) {
        EXPECT_EQ(set.getPrimitives()[s]->id, 3u);
        EXPECT_EQ(set.getPrimitives()[s]->subIndex, s);
        EXPECT_EQ(l.model->getSides()[s].key, (SideKey{3, std::int16_t(s)}));
    }
}

// A covering drawn into a recording context at a scale (pixels per model unit), the side set's
// centring offset given as the drawing offset, and its labels.
struct Drawn {
    std::shared_ptr<standin::DrawRecord> record = std::make_shared<standin::DrawRecord>();
    // The calls after the last fore colour of the eaves arrows (none when it was not set).
    std::size_t arrowLines() const {
        std::size_t lines = 0;
        bool arrows = false;
        for (const standin::DrawCall& call : record->calls) {
            if (call.name == "SetForeColor")
                arrows = call.args.size() > 2 && call.args[0] == 1 && call.args[1] == 119;
            else if (arrows && call.name == "MoveTo")
                ++lines;
        }
        return lines;
    }
};

Drawn drawAt(const RenderedCovering& model, double scale) {
    Drawn d;
    d.record->width = 400;
    d.record->height = 300;
    RenderContext context(std::make_shared<standin::RecordingContext>(d.record), ScreenRect(0, 0, 400, 300));
    context.setScale(scale);
    context.setOrigin(ScreenPoint(200, 150));
    model.draw(context, scale, CadPoint(-5, -3, 0));
    return d;
}

// Faces filled with their colour and holes in white, arrows at long eaves but not at holes' eaves;
// labels by length against the box, one per midpoint, turned to read left to right and kept off the
// face, with their texts.
TEST_F(RoofEdgesTest, FacesArrowsAndLabels) {
    const hostapi::Guid roof = addCoveredRoof({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, hostapi::Coord{4, 2});
    Rendered r = render(read(roof));
    const RenderedCovering& model = *r.model;
    ASSERT_EQ(model.getSides().size(), 8u);
    std::multiset<EdgeType> types;
    for (const CoveringSide& side : model.getSides())
        types.insert(side.type);
    EXPECT_EQ(types, (std::multiset<EdgeType>{Ridge, Gable, Gable, Eaves, HoleRidge, HoleGable, HoleGable, HoleEaves}));

    // The eaves is 10 long: 50 pixels, no arrow; 61, an arrow. The hole's eaves is 1 long: none at 61
    // pixels either.
    EXPECT_EQ(drawAt(model, 5.0).arrowLines(), 0u);
    EXPECT_EQ(drawAt(model, 6.1).arrowLines(), 3u);
    EXPECT_EQ(drawAt(model, 61.0).arrowLines(), 3u);
    const Drawn d = drawAt(model, 20.0);
    EXPECT_EQ(d.arrowLines(), 3u);
    const standin::Raster raster = standin::rasterise(*d.record);
    // (1, 1) is inside the face, (4.5, 2.5) inside the hole: at (200 + (x - 5) * 20, 150 - (y - 3) * 20).
    const std::uint32_t face = raster.at(120, 190), hole = raster.at(190, 160);
    EXPECT_NEAR(double((face >> 16) & 0xFF), 44543 / 257.0, 1.0);
    EXPECT_NEAR(double((face >> 8) & 0xFF), 56831 / 257.0, 1.0);
    EXPECT_NEAR(double(face & 0xFF), 56575 / 257.0, 1.0);
    EXPECT_EQ(hole & 0xFFFFFF, 0xFFFFFFu);

    // Labels: against a 10 x 6 box the hole's 1-long sides are too short; a smaller box labels them.
    std::vector<EdgeLabel> labels;
    model.collectLabels(labels, Cube(0, 0, 0, 10, 6, 0), 20.0);
    EXPECT_EQ(labels.size(), 4u);
    labels.clear();
    model.collectLabels(labels, Cube(0, 0, 0, 6, 4, 0), 20.0);
    EXPECT_EQ(labels.size(), 8u);
    // A second covering with sides at the same midpoints adds none.
    Rendered again = render(read(roof));
    again.model->collectLabels(labels, Cube(0, 0, 0, 6, 4, 0), 20.0);
    EXPECT_EQ(labels.size(), 8u);
    auto labelAt = [&](double x, double y) {
        const auto found = std::find_if(labels.begin(), labels.end(), [&](const EdgeLabel& l) {
            return l.position.isEqual2D(CadPoint(x, y, 0), 1e-6);
        });
        EXPECT_NE(found, labels.end()) << x << ", " << y;
        return found == labels.end() ? EdgeLabel() : *found;
    };
    // Across the text: the eaves' and the right gable's labels would fall on the face and go 13 pixels
    // to the other side; the left gable runs downwards and is turned to read upwards.
    struct Case {
        double x, y;
        double angle;
        double offsetPixels;
    };
    for (const Case& c : {Case{5, 0, 0, -13}, Case{10, 3, kHalfPi, -13}, Case{0, 3, kHalfPi, 5}, Case{5, 6, 0, 5}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const EdgeLabel label = labelAt(c.x, c.y);
        EXPECT_NEAR(label.angle, c.angle, 1e-9);
        EXPECT_NEAR(label.offset * 20.0, c.offsetPixels, 1e-9);
    }

    // A side running up and left (chord angle 3 pi / 4) is labelled turned by pi.
    Rendered hipped = render(read(addCoveredRoof({{20, 0}, {30, 0}, {27, 3}, {23, 3}})));
    labels.clear();
    hipped.model->collectLabels(labels, Cube(20, 0, 0, 30, 3, 0), 20.0);
    EXPECT_NEAR(labelAt(28.5, 1.5).angle, 7 * kPi / 4, 1e-9);
    EXPECT_NEAR(labelAt(21.5, 1.5).angle, kPi / 4, 1e-9);

    struct Text {
        EdgeType type;
        EdgeDetail detail;
        const char* text;
    };
    for (const Text& t : {Text{Eaves, Gutter, "Eaves: Gutter"}, Text{Eaves, BargeFascia, "Eaves: Fascia"},
                          Text{Gable, BargeFascia, "Gable: Barge"}, Text{HoleEaves, Gutter, "Gutter"},
                          Text{HoleGable, BargeFascia, "Barge"}, Text{HoleRidge, BargeFascia, "Fascia"}}) {
        EdgeLabel label;
        label.type = t.type;
        label.detail = t.detail;
        EXPECT_EQ(std::string(edgeLabelText(label).getText()), t.text);
    }
}

} // namespace
} // namespace coveringstest
