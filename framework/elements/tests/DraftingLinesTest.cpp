// Lines, arcs, polylines, splines and hotspots through the stand-in host: made by the registered
// creators from stored records, their geometry, pens and arrows, and new ones stored and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "elements/DraftingLines.h"
#include "elements/tests/AnnotationFixture.h"
#include "model/ArrowStyle.h"
#include "model/LineStyle.h"
#include "model/Pen.h"
#include "standin/ElementDatabase.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

constexpr double Pi = std::numbers::pi;
namespace t = hostapi::elemtype;

// Each test either puts a record into the host's database and lets the plan make the element for
// it, or makes an element in the program, stores it and reads it again. The second way gives a new
// object, so the checks see what the host kept and not what the first object remembers.
class DraftingLinesTest : public kestrova::testing::AnnotationFixture {
protected:
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // The element the plan makes for a stored record.
    std::unique_ptr<Element> read(hostapi::ElementRecord record) {
        // The record is taken by value because its home is overwritten here: the plan is asked for
        // the element, so the element has to live on the floor plan.
        record.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        const hostapi::Guid guid = db().addElement(record);
        return std::unique_ptr<Element>(plan().getElement(ElementLink(Guid(guid), &plan())));
    }
    std::unique_ptr<Element> readBack(Element& element) {
        // Storing must come first. An element made in the program has no Guid until then, and the
        // link on the next line is built from it.
        EXPECT_TRUE(plan().storeElement(element));
        return std::unique_ptr<Element>(plan().getElement(ElementLink(element.getLinkGuid(), &plan())));
    }
    static hostapi::ElementRecord ofType(std::int16_t type) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        return r;
    }
    static hostapi::ElementRecord arc(double begin, double end, bool reflected, double radius = 1.0) {
        hostapi::ElementRecord r = ofType(t::Arc);
        r.arc.beginAngle = begin;
        r.arc.endAngle = end;
        r.arc.reflected = reflected;
        r.arc.radius = radius;
        return r;
    }
};

// read goes through the registered creators, so a cast that gives null can mean a wrong class or
// no element at all. The direct calls below need no real link, as the type alone decides the
// refusal.
TEST_F(DraftingLinesTest, CreatorsTakeTheirTypesOnly) {
    EXPECT_NE(dynamic_cast<LineElement*>(read(ofType(t::Line)).get()), nullptr);
    EXPECT_NE(dynamic_cast<PolyLine*>(read(ofType(t::PolyLine)).get()), nullptr);
    EXPECT_NE(dynamic_cast<Spline*>(read(ofType(t::Spline)).get()), nullptr);
    EXPECT_NE(dynamic_cast<Hotspot*>(read(ofType(t::Hotspot)).get()), nullptr);
    // Arcs and circles are one class, reporting the arc type; the host keeps the circle's type.
    std::unique_ptr<Element> circle = read(ofType(t::Circle));
    ASSERT_NE(dynamic_cast<Circle*>(circle.get()), nullptr);
    EXPECT_EQ(circle->getTypeID(), t::Arc);
    // makeHostRecord hands out a new record, which the unique_ptr frees at the end of the
    // statement.
    EXPECT_EQ(std::unique_ptr<hostapi::ElementRecord>(circle->makeHostRecord())->header.typeID, t::Circle);

    const ElementLink link;
    EXPECT_EQ(LineElement::create(ofType(t::Arc), link), nullptr);
    EXPECT_EQ(Circle::create(ofType(t::Line), link), nullptr);
    EXPECT_EQ(PolyLine::create(ofType(t::Spline), link), nullptr);
    EXPECT_EQ(Spline::create(ofType(t::PolyLine), link), nullptr);
    EXPECT_EQ(Hotspot::create(ofType(t::Text), link), nullptr);
}

TEST_F(DraftingLinesTest, ArcSweepsAndFullCircles) {
    struct Case {
        double begin, end;
        bool reflected;
        double sweep;
    };
    // The sweep runs from begin to end and takes the sign of the direction. From Pi to Pi / 2 it
    // is -Pi / 2 + 2 Pi = 3 Pi / 2. Reflected, 0 to Pi / 2 goes the other way round, -3 Pi / 2.
    // Equal angles, or angles a full turn apart, mean the whole circle and not an empty arc.
    for (const Case& c :
         {Case{0, Pi / 2, false, Pi / 2}, Case{0, Pi / 2, true, -3 * Pi / 2}, Case{Pi, Pi / 2, false, 3 * Pi / 2},
          Case{1.0, 1.0, false, 2 * Pi}, Case{1.0, 1.0, true, -2 * Pi}, Case{0.5, 0.5 + 2 * Pi, false, 2 * Pi}}) {
        SCOPED_TRACE(::testing::Message() << c.begin << " " << c.end << " " << c.reflected);
        std::unique_ptr<Element> e = read(arc(c.begin, c.end, c.reflected));
        auto& circle = dynamic_cast<Circle&>(*e);
        const CadArc got = circle.getArc();
        EXPECT_NEAR(got.getSweep(), c.sweep, 1e-9);
        // The start angle stays as it was stored even for a reflected arc; the sign of the sweep
        // alone carries the direction.
        EXPECT_DOUBLE_EQ(got.getStartAngle(), c.begin);
    }

    // A circle the program made: closed two-vertex outline covering the whole circle.
    Circle made(CadArc(CadPoint(1, 1, 0), 2.0, 2 * Pi, 0.0, Vector3(0, 0, 1)));
    EXPECT_TRUE(made.isFullCircle());
    EXPECT_DOUBLE_EQ(made.getEndAngle(), 2 * Pi);
    std::unique_ptr<CadPolygon> outline(made.getFootprint());
    ASSERT_EQ(outline->getVertexCount(), 2);
    EXPECT_TRUE(outline->isClosed());
    // The two vertices lie opposite each other: x = 1 + 2 = 3 at the start and 1 - 2 = -1 half a
    // turn on.
    EXPECT_NEAR((*outline)[0]->getX(), 3.0, 1e-9);
    EXPECT_NEAR((*outline)[1]->getX(), -1.0, 1e-9);
    EXPECT_NEAR((*outline)[1]->getSweep(), Pi, 1e-9);
    // Two vertices joined by straight edges would enclose nothing, so the whole area, Pi * 2 * 2,
    // comes from the two half-circle sweeps.
    EXPECT_NEAR(outline->getArea(true, false), 4 * Pi, 1e-9);

    // A quarter arc: open outline from start to end with the sweep on the end.
    std::unique_ptr<Element> quarter = read(arc(0, Pi / 2, false, 2.0));
    std::unique_ptr<CadPolygon> open(dynamic_cast<Circle&>(*quarter).getFootprint());
    EXPECT_FALSE(open->isClosed());
    EXPECT_NEAR((*open)[1]->getY(), 2.0, 1e-9);
    EXPECT_NEAR((*open)[1]->getSweep(), Pi / 2, 1e-9);
    // Perimeter and area are those of the whole circle.
    auto& q = dynamic_cast<Circle&>(*quarter);
    // With radius 2 the perimeter 2 Pi * 2 and the area Pi * 2 * 2 are the same number, which is
    // why both lines expect 4 Pi.
    EXPECT_DOUBLE_EQ(q.getFootprintPerimeter(), 4 * Pi);
    EXPECT_DOUBLE_EQ(q.getFootprintArea(), 4 * Pi);
}

TEST_F(DraftingLinesTest, LineGeometry) {
    hostapi::ElementRecord r = ofType(t::Line);
    r.line.begin = {0, 0};
    r.line.end = {3, 4};
    std::unique_ptr<Element> e = read(r);
    auto& line = dynamic_cast<LineElement&>(*e);
    // The sides 3 and 4 give a length of exactly 5.
    EXPECT_DOUBLE_EQ(line.getFootprintPerimeter(), 5.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 5.0);
    std::unique_ptr<CadPolygon> outline(line.getFootprint());
    ASSERT_EQ(outline->getVertexCount(), 2);
    EXPECT_FALSE(outline->isClosed());
    EXPECT_EQ((*outline)[1]->getY(), 4.0);

    // The height 5 is given up on purpose in the check below: a line's record holds flat points,
    // so z reads back as 0.
    line.setPosition(CadPoint(1, 1, 5));
    line.setEndPoint(CadPoint(2, 2, 0));
    std::unique_ptr<Element> back = readBack(line);
    EXPECT_EQ(back->getPosition().getX(), 1.0);
    EXPECT_EQ(back->getPosition().getZ(), 0.0);
    EXPECT_EQ(dynamic_cast<LineElement&>(*back).getEndPoint().getY(), 2.0);
}

TEST_F(DraftingLinesTest, ExtendedPensArrowsAndLineTypes) {
    LineElement line;
    line.setPen(Pen(AttributeLink(AttributeIndex::fromInt(0x12345678), Pen::TypeCode)), 0);
    // The record keeps the low three bytes of the number. Of these 0x5678 is the pen's index and
    // 0x34 its flag, and the top byte 0x12 is dropped.
    EXPECT_EQ(line.getHostRecord().line.pen, 0x345678);
    // Parts 0 and 1 name the same pen of the line, so what was set through one is read through the
    // other.
    std::unique_ptr<Pen> pen(line.getPen(1));
    EXPECT_EQ(pen->getIndex().index, 0x5678);
    EXPECT_NE(pen->getIndex().flag, 0); // extended
    // A plain index replaces the whole number. If the flag were left in place, pen 7 would still
    // read as extended.
    line.setPen(Pen(AttributeLink(std::int16_t(7), Pen::TypeCode)), 0);
    EXPECT_EQ(std::unique_ptr<Pen>(line.getPen(0))->getIndex().flag, 0);

    line.setPen(Pen(AttributeLink(std::int16_t(9), Pen::TypeCode)), 17);
    // Part 17 is the pen of the arrow, which is kept apart from the pen of the line.
    EXPECT_EQ(line.getHostRecord().line.arrow.arrowPen, 9);
    EXPECT_EQ(std::unique_ptr<Pen>(line.getPen(17))->getIndex().index, 9);
    EXPECT_EQ(std::unique_ptr<Pen>(line.getPen(5))->getIndex().index, 0);
    // Part 5 is not a part of a line. Reading it gave index 0, and writing to it must leave the
    // line's pen at 7.
    line.setPen(Pen(AttributeLink(std::int16_t(4), Pen::TypeCode)), 5);
    EXPECT_EQ(line.getHostRecord().line.pen & 0xFFFF, 7);

    // Set through part 1 and read through part 0, as a line has a single line style. Part 2
    // answers with index 0 and not with null.
    line.setLineStyle(LineStyle(6), 1);
    EXPECT_EQ(std::unique_ptr<LineStyle>(line.getLineStyle(0))->getIndex().index, 6);
    EXPECT_EQ(std::unique_ptr<LineStyle>(line.getLineStyle(2))->getIndex().index, 0);

    ArrowStyle arrow(3);
    arrow.setSize(0.25);
    line.setArrowStyle(arrow, 0);
    std::unique_ptr<ArrowStyle> got(line.getArrowStyle(1));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getArrowType(), 3);
    EXPECT_EQ(got->getSize(), 0.25);
    EXPECT_EQ(got->getExtraBytes()[0], 30);
    // Unlike pens and line styles, an arrow asked for at an unknown part is null, so callers have
    // to test for it.
    EXPECT_EQ(line.getArrowStyle(16), nullptr);
    Spline spline;
    EXPECT_EQ(spline.getArrowStyle(16), nullptr);

    // The hotspot's pen is a plain index.
    Hotspot hotspot;
    hotspot.setPen(Pen(AttributeLink(AttributeIndex::fromInt(0x20005), Pen::TypeCode)), 0);
    // The flag in 0x20005 has no room in a plain index, so 5 is what remains.
    EXPECT_EQ(hotspot.getHostRecord().hotspot.pen, 5);
}

TEST_F(DraftingLinesTest, PolylineAndSplineOutlinesGoThroughTheHost) {
    auto* polygon = new CadPolygon(3, 0, false);
    // The vertices read back in the order they are added, so kNotFound as the position puts each
    // one at the end.
    polygon->addVertex(new PolyPoint(CadPoint(0, 0, 0), 0.0, 0), kNotFound);
    polygon->addVertex(new PolyPoint(CadPoint(4, 0, 0), 0.0, 0), kNotFound);
    // A sweep on a vertex bends the edge that ends there, here the one from (4, 0) to (4, 3), into
    // a half of a half turn.
    polygon->addVertex(new PolyPoint(CadPoint(4, 3, 0), Pi / 2, 0), kNotFound);
    PolyLine line(polygon);
    // The outline travels in the memo, not in the record. The constructor must set this mark so
    // that storing sends the memo along.
    EXPECT_TRUE(line.getHostRecord().header.hasMemo);
    std::unique_ptr<Element> back = readBack(line);
    auto& read = dynamic_cast<PolyLine&>(*back);
    EXPECT_EQ(read.getHostRecord().polyLine.polygon.coordinates, 3);
    std::unique_ptr<CadPolygon> outline(read.getFootprint());
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->getVertexCount(), 3);
    EXPECT_FALSE(outline->isClosed());
    EXPECT_EQ((*outline)[2]->getY(), 3.0);
    EXPECT_NEAR((*outline)[2]->getSweep(), Pi / 2, 1e-9);

    // A closed spline comes back closed.
    auto* square = new CadPolygon(4, 0, true);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        square->addVertex(new PolyPoint(CadPoint(x, y, 0), 0.0, 0), kNotFound);
    Spline spline(square);
    spline.setClosed(true);
    std::unique_ptr<Element> splineBack = readBack(spline);
    auto& readSpline = dynamic_cast<Spline&>(*splineBack);
    EXPECT_TRUE(readSpline.isClosed());
    std::unique_ptr<CadPolygon> splineOutline(readSpline.getFootprint());
    ASSERT_NE(splineOutline, nullptr);
    // Four vertices go in and four come out: closing the outline does not show up as a repeated
    // first point.
    EXPECT_EQ(splineOutline->getVertexCount(), 4);
    EXPECT_TRUE(splineOutline->isClosed());

    // Without an outline: no memo record and no footprint.
    PolyLine empty;
    // Starts non-zero so that the check below can tell a mask that was cleared from one that was
    // never written.
    std::uint64_t mask = 1;
    EXPECT_EQ(empty.makeMemoRecord(mask), nullptr);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(empty.getFootprint(), nullptr);
}

TEST_F(DraftingLinesTest, NewElementsStartAtTheOrigin) {
    Circle circle;
    // Radius and ratio start at 1, so a new circle can be stored before either has been set.
    EXPECT_EQ(circle.getRadius(), 1.0);
    EXPECT_EQ(circle.getRatio(), 1.0);
    EXPECT_FALSE(circle.getHostRecord().header.hasMemo);
    circle.setPosition(CadPoint(2, 3, 0));
    circle.setRadius(0.5);
    std::unique_ptr<Element> back = readBack(circle);
    EXPECT_EQ(back->getPosition().getY(), 3.0);
    EXPECT_EQ(dynamic_cast<Circle&>(*back).getRadius(), 0.5);

    Hotspot hotspot;
    EXPECT_EQ(hotspot.getPosition().getX(), 0.0);
    hotspot.setPosition(CadPoint(5, 6, 0));
    std::unique_ptr<Element> spot = readBack(hotspot);
    EXPECT_EQ(spot->getPosition().getX(), 5.0);
    EXPECT_EQ(dynamic_cast<Hotspot&>(*spot).getFootprintPerimeter(), 0.0);

    // A circle from a link alone holds a zero-filled arc part.
    Circle bare(ElementLink(element_id(t::Arc), 0));
    // The link brings a type but no values, so here the radius is 0 where the default constructor
    // gives 1.
    EXPECT_EQ(bare.getRadius(), 0.0);
    EXPECT_EQ(bare.getHostRecord().arc.pen, 0);
}

} // namespace
