// An element's 2D drawing collected from the stand-in's shape-primitive stream: one primitive per host
// record in the host's order, hatches and fill lines flagged, data that the counts reach past skipped,
// and the collection's state living only for one call.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "elements/DraftingLines.h"
#include "elements/PrimitiveCollect.h"
#include "elements/tests/AnnotationFixture.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveHatch.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePoint.h"
#include "libraryparts/PrimitiveText.h"
#include "standin/ShapePrimitives.h"

using namespace kestrova;
using standin::ShapePrimitive;

namespace {

constexpr double Pi = std::numbers::pi;

hostapi::PrimitiveHeader header(std::int32_t kind, std::int16_t pen = 0, std::int16_t lineType = 0) {
    hostapi::PrimitiveHeader h;
    h.kind = kind;
    h.pen = pen;
    h.lineType = lineType;
    return h;
}

ShapePrimitive marker(std::int32_t kind) {
    return ShapePrimitive{header(kind)};
}

ShapePrimitive hatchStart(std::int32_t distortion) {
    ShapePrimitive p = marker(hostapi::primkind::HatchStart);
    hostapi::PrimitiveFillRecord fill;
    fill.fillPen = 21;
    fill.backgroundPen = 22;
    fill.fillType = 3;
    fill.distortion = distortion;
    fill.origin = {1, 2};
    p.fill = fill;
    return p;
}

ShapePrimitive line(double x1, double y1, double x2, double y2, std::int16_t pen = 1) {
    hostapi::PrimitiveLineRecord r;
    r.header = header(hostapi::primkind::Line, pen, 2);
    r.start = {x1, y1};
    r.end = {x2, y2};
    return ShapePrimitive{r};
}

// A polyline of the coordinates (handed out one-based) and arcs.
ShapePrimitive polyline(std::vector<hostapi::Coord> coords, std::vector<hostapi::PolygonArc> arcs = {},
                        std::int32_t count = -1) {
    hostapi::PrimitivePolylineRecord r;
    r.header = header(hostapi::primkind::Polyline, 4, 5);
    r.coordCount = count >= 0 ? count : std::int32_t(coords.size());
    r.arcCount = std::int32_t(arcs.size());
    ShapePrimitive p{r};
    p.coords = std::move(coords);
    p.coords.insert(p.coords.begin(), hostapi::Coord{0, 0});
    p.arcs = std::move(arcs);
    return p;
}

// A closed polygon of one contour (its first coordinate repeated at the end), as a memo lays it out.
ShapePrimitive polygon(const std::vector<hostapi::Coord>& outline, std::int32_t coordCount = -1,
                       std::int32_t endCount = -1) {
    hostapi::PrimitivePolygonRecord r;
    r.header = header(hostapi::primkind::Polygon, 6, 7);
    r.contourCount = 1;
    r.filled = 1;
    ShapePrimitive p{r};
    p.coords.push_back({0, 0});
    p.coords.insert(p.coords.end(), outline.begin(), outline.end());
    p.coords.push_back(outline.front());
    auto& record = std::get<hostapi::PrimitivePolygonRecord>(p.record);
    record.coordCount = coordCount >= 0 ? coordCount : std::int32_t(p.coords.size() - 1);
    p.contourEnds = {0, endCount >= 0 ? endCount : std::int32_t(p.coords.size() - 1)};
    return p;
}

const std::vector<hostapi::Coord> Square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

class PrimitiveCollectTest : public kestrova::testing::AnnotationFixture {
protected:
    void SetUp() override {
        AnnotationFixture::SetUp();
        element.setEndPoint(CadPoint(1, 0, 0));
        ASSERT_TRUE(plan().storeElement(element));
    }
    void stream(std::vector<ShapePrimitive> primitives) {
        standin::shapePrimitives().set(element.getLinkGuid().getRecord(), std::move(primitives));
    }
    PrimitiveList collect(bool includeFillLines = false, bool expected = true) {
        PrimitiveList list;
        EXPECT_EQ(element.collectPrimitives(list, includeFillLines), expected);
        return list;
    }
    template <class P> static const P& as(const std::shared_ptr<Primitive>& p) {
        const P* typed = dynamic_cast<const P*>(p.get());
        EXPECT_NE(typed, nullptr);
        return typed ? *typed : *static_cast<const P*>(nullptr);
    }
    template <class P> static bool is(const std::shared_ptr<Primitive>& p) {
        return dynamic_cast<const P*>(p.get()) != nullptr;
    }
    LineElement element;
};

TEST_F(PrimitiveCollectTest, EveryKindBecomesItsPrimitiveInTheHostsOrder) {
    hostapi::PrimitiveHotspotRecord hotspot;
    hotspot.header = header(hostapi::primkind::Hotspot, 3, 9);
    hotspot.location = {5, 6};
    hostapi::PrimitiveArcRecord arc;
    arc.header = header(hostapi::primkind::Arc, 8, 1);
    arc.centre = {1, 1};
    arc.radius = 2;
    arc.endAngle = Pi / 2;
    hostapi::PrimitiveTextRecord text;
    text.header = header(hostapi::primkind::Text, 2, 4);
    text.anchor = {3, 3};
    ShapePrimitive text8{text};
    text8.text8 = "caf\xc3\xa9";
    ShapePrimitive text16 = text8;
    text16.text16 = u"wide";
    ShapePrimitive latin1 = ShapePrimitive{text};
    latin1.text8 = "caf\xe9"; // not UTF-8: read byte by byte
    hostapi::PrimitiveTriangleRecord triangle;
    triangle.header = header(hostapi::primkind::Triangle, 9, 1);
    triangle.corners[1] = {1, 0};
    triangle.corners[2] = {0, 1};
    triangle.filled = 1;
    // A kind the host does not stream, and a kind-less header of a record kind, are never delivered.
    stream({ShapePrimitive{hotspot}, line(0, 0, 3, 4), ShapePrimitive{arc}, text8, text16, latin1,
            ShapePrimitive{triangle}, polygon(Square), marker(8), marker(hostapi::primkind::Line)});

    const PrimitiveList list = collect();
    ASSERT_EQ(list.size(), 8u);
    const auto& point = as<PrimitivePoint>(list[0]);
    EXPECT_EQ(point.getPoint(), CadPoint(5, 6, 0));
    EXPECT_EQ(point.getPen().index, 3);
    EXPECT_EQ(point.getLineType().index, 1);
    const auto& l = as<PrimitiveLine>(list[1]);
    EXPECT_EQ(l.getEnd(), CadPoint(3, 4, 0));
    EXPECT_EQ(l.getLineType().index, 2);
    EXPECT_NEAR(as<PrimitiveArc>(list[2]).getSweep(), Pi / 2, 1e-12);
    EXPECT_EQ(std::string(as<PrimitiveText>(list[3]).getText()), "caf\xc3\xa9");
    EXPECT_EQ(as<PrimitiveText>(list[3]).getLineType().index, 4);
    EXPECT_EQ(std::string(as<PrimitiveText>(list[4]).getText()), "wide"); // the 16-bit text wins
    EXPECT_EQ(std::string(as<PrimitiveText>(list[5]).getText()), "caf\xc3\xa9");
    const auto& t = as<PrimitivePolygon>(list[6]);
    EXPECT_TRUE(t.isClosed());
    EXPECT_EQ(t.getVertexCount(), 3);
    EXPECT_TRUE(t.isFilled());
    const auto& p = as<PrimitivePolygon>(list[7]);
    EXPECT_FALSE(is<PrimitiveHatch>(list[7]));
    EXPECT_EQ(p.getVertexCount(), 4);
    EXPECT_EQ(p.getFillPen().index, 6);
    EXPECT_EQ(p.getLineType().index, 7);
    for (const auto& primitive : list) {
        EXPECT_FALSE(primitive->hatchLine);
        EXPECT_FALSE(primitive->insideFill);
        EXPECT_TRUE(primitive->writes2D);
        EXPECT_FALSE(primitive->writes3D);
    }
}

TEST_F(PrimitiveCollectTest, PolylinesByTheirCoordinateCount) {
    stream({polyline({{1, 1}}), polyline({{0, 0}, {2, 0}}, {{1, 2, 0.5}}), polyline({{0, 0}, {2, 0}}, {{1, 2, 1e-6}}),
            polyline({{0, 0}, {2, 0}}), polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 4, 0.25}, {1, 3, 0.7}}),
            polyline({}, {}, 0)});
    const PrimitiveList list = collect();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(as<PrimitivePoint>(list[0]).getPoint(), CadPoint(1, 1, 0));
    const auto& arc = as<PrimitiveArc>(list[1]);
    EXPECT_NEAR(arc.getSweep(), 0.5, 1e-12);
    EXPECT_NEAR(arc.getStartPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(arc.getEndPoint().x, 2.0, 1e-9);
    EXPECT_EQ(arc.getPen().index, 4);
    EXPECT_EQ(as<PrimitiveLine>(list[2]).getEnd(), CadPoint(2, 0, 0)); // an angle within 1e-5 of 0
    EXPECT_TRUE(is<PrimitiveLine>(list[3]));
    // Only an arc from the vertex before to the vertex bends an edge.
    const auto& open = as<PrimitivePolygon>(list[4]);
    EXPECT_FALSE(open.isClosed());
    ASSERT_EQ(open.getVertexCount(), 4);
    EXPECT_EQ(open[2]->getSweep(), 0.0);
    EXPECT_EQ(open[3]->getSweep(), 0.25);
    EXPECT_FALSE(open.isFilled());
}

TEST_F(PrimitiveCollectTest, PolygonsInsideHatchesAndFillLines) {
    stream({hatchStart(0), polygon(Square), marker(hostapi::primkind::FillLinesStart), line(0, 1, 4, 1),
            marker(hostapi::primkind::FillLinesEnd), marker(hostapi::primkind::HatchEnd), hatchStart(1),
            polygon(Square), marker(hostapi::primkind::HatchEnd), marker(hostapi::primkind::HatchStart),
            polygon(Square), marker(hostapi::primkind::HatchEnd), polygon(Square), polygon({{0, 0}, {3, 0}})});

    const PrimitiveList list = collect(false);
    ASSERT_EQ(list.size(), 5u);
    const auto& hatch = as<PrimitiveHatch>(list[0]);
    EXPECT_FALSE(is<PrimitiveDistortedHatch>(list[0]));
    EXPECT_EQ(hatch.getFillPen().index, 21);
    EXPECT_EQ(hatch.getBackgroundPen().index, 22);
    EXPECT_EQ(hatch.getFillType().index, 3);
    EXPECT_TRUE(hatch.insideFill);
    const auto& distorted = as<PrimitiveDistortedHatch>(list[1]);
    EXPECT_EQ(distorted.fillOrigin, CadPoint(1, 2, 0));
    // A hatch start without its fill record makes a plain polygon, still inside the hatch.
    EXPECT_FALSE(is<PrimitiveHatch>(list[2]));
    EXPECT_TRUE(list[2]->insideFill);
    EXPECT_FALSE(is<PrimitiveHatch>(list[3]));
    EXPECT_FALSE(list[3]->insideFill);
    // A polygon of two vertices is a line with the record's pen and line type (its outline starts
    // after the closing coordinate).
    const auto& edge = as<PrimitiveLine>(list[4]);
    EXPECT_EQ(edge.getStart(), CadPoint(3, 0, 0));
    EXPECT_EQ(edge.getEnd(), CadPoint(0, 0, 0));
    EXPECT_EQ(edge.getPen().index, 6);

    const PrimitiveList withLines = collect(true);
    ASSERT_EQ(withLines.size(), 6u);
    EXPECT_TRUE(withLines[1]->hatchLine);
    EXPECT_TRUE(withLines[1]->insideFill);
    EXPECT_FALSE(withLines[0]->hatchLine);
    EXPECT_FALSE(withLines[2]->hatchLine);
}

TEST_F(PrimitiveCollectTest, CountsBeyondTheirDataMakeNothing) {
    ShapePrimitive noEnds = polygon(Square);
    noEnds.contourEnds.clear();
    ShapePrimitive shortEnds = polygon(Square);
    std::get<hostapi::PrimitivePolygonRecord>(shortEnds.record).contourCount = 2;
    ShapePrimitive arcsMissing = polygon(Square);
    std::get<hostapi::PrimitivePolygonRecord>(arcsMissing.record).arcCount = 1;
    ShapePrimitive noCoords = polyline({{0, 0}, {1, 1}});
    noCoords.coords.clear();
    stream({polygon(Square, 6),     // more coordinates than handed out
            polygon(Square, -1, 9), // contour ends that need more coordinates than there are
            noEnds, shortEnds, arcsMissing, polyline({{0, 0}, {1, 1}}, {}, 3), noCoords, line(0, 0, 1, 1, 12)});
    const PrimitiveList list = collect();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getPen().index, 12);
}

TEST_F(PrimitiveCollectTest, TheCollectionLivesOnlyDuringOneCall) {
    hostapi::PrimitiveLineRecord record;
    record.header = header(hostapi::primkind::Line);
    EXPECT_EQ(collectShapePrimitive(&record.header, nullptr, nullptr, nullptr), hostapi::err::PrimitiveCallback);

    stream({hatchStart(0), marker(hostapi::primkind::FillLinesStart), line(0, 0, 1, 0)});
    EXPECT_EQ(collect(true).size(), 1u);
    EXPECT_EQ(collectShapePrimitive(&record.header, nullptr, nullptr, nullptr), hostapi::err::PrimitiveCallback);
    // The hatch and the fill lines left open by the last stream do not reach the next one.
    stream({line(0, 0, 1, 0)});
    const PrimitiveList fresh = collect(false);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_FALSE(fresh[0]->insideFill);

    // A host failure and an exception through the stream end the call with false, and with it the
    // collection.
    host.injector().failOnce("request", "ESPR");
    EXPECT_TRUE(collect(false, false).empty());
    host.injector().throwOnce("request", "ESPR");
    collect(false, false);
    EXPECT_EQ(collectShapePrimitive(&record.header, nullptr, nullptr, nullptr), hostapi::err::PrimitiveCallback);

    // A primitive that cannot be made (its coordinates' copy runs out of host memory, the third
    // allocation after the stand-in's two blocks) ends the stream; what came before it stays.
    stream({line(0, 0, 1, 0, 5), polygon(Square), line(0, 0, 1, 0)});
    host.memory().failAllocation(3);
    const PrimitiveList cut = collect(false, false);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->getPen().index, 5);
    EXPECT_EQ(collectShapePrimitive(&record.header, nullptr, nullptr, nullptr), hostapi::err::PrimitiveCallback);

    // An element the host does not know.
    LineElement unknown;
    PrimitiveList none;
    EXPECT_FALSE(unknown.collectPrimitives(none, true));
}

} // namespace
