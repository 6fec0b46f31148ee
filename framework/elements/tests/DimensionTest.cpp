// Dimensions through the stand-in host: a schedule placing a linear dimension in a worksheet from a
// template, points ordered along the dimension line, directions with snapping, pens and styles by part,
// the text names of the enumerations and the other three kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Dimension.h"
#include "elements/tests/AnnotationFixture.h"
#include "hostapi/ElementRoles.h"
#include "model/ArrowStyle.h"
#include "model/ElementAreas.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"
#include "standin/ElementDatabase.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

namespace t = hostapi::elemtype;

// Dimensions are kept in a worksheet here: addTemplate puts one into the host, readFromSheet reads
// it as an object, and hostPoints and db show what storing has left there.
class DimensionTest : public kestrova::testing::AnnotationFixture {
protected:
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Worksheet& sheet() { return *project().getWorksheet(Guid(WorksheetGuid)); }

    // A linear dimension kept in the worksheet, without points: the style a schedule copies.
    hostapi::Guid addTemplate() {
        hostapi::ElementRecord r;
        r.header.typeID = t::Dimension;
        // The home database has to name the worksheet, since the tests look the element up through
        // that sheet.
        r.header.homeDatabase = {hostapi::dbkind::Worksheet, WorksheetGuid};
        r.header.layer = 3;
        // These values and the layer are looked for again in the stored dimension and its points,
        // to show that the style came along.
        r.dimension.linear.witnessType = 3;
        r.dimension.linear.witnessSize = 0.25;
        r.dimension.linear.marker.arrowType = 12;
        return db().addElement(r);
    }
    std::unique_ptr<LinearDimension> readFromSheet(const hostapi::Guid& guid) {
        std::unique_ptr<Element> read(sheet().getElement(ElementLink(Guid(guid), &sheet())));
        // On a match, ownership passes to the typed pointer. Otherwise the first pointer still
        // owns the element and deletes it, and the caller gets null.
        auto* dimension = dynamic_cast<LinearDimension*>(read.get());
        if (dimension)
            read.release();
        return std::unique_ptr<LinearDimension>(dimension);
    }
    // Answers a point that nobody owns yet; the tests pass each one on to a dimension.
    static DimensionPoint* pointAt(double x, double y) {
        auto* point = new DimensionPoint();
        point->setPosition(CadPoint(x, y, 0));
        return point;
    }
    // The positions the host holds for an element's dimension points, in order.
    static std::vector<hostapi::DimensionPoint> hostPoints(const hostapi::Guid& guid) {
        // An element without a memo counts as one without points.
        const standin::MemoParts* parts = db().memoParts(guid);
        return parts ? parts->get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints)
                     : std::vector<hostapi::DimensionPoint>{};
    }
    static std::int16_t penOf(const Element& e, int part) {
        // getPen answers a new pen, deleted here. The result is used without a null check, so a
        // part without a pen has to answer one of index 0.
        return std::unique_ptr<Pen>(e.getPen(part))->getIndex().index;
    }
};

TEST_F(DimensionTest, AScheduleDimensionFromATemplate) {
    const hostapi::Guid templateGuid = addTemplate();
    std::unique_ptr<LinearDimension> style = readFromSheet(templateGuid);
    ASSERT_NE(style, nullptr);

    LinearDimension placed(*style);
    // Cuts the copy loose from the template's element. Storing it then makes a new element, with a
    // new Guid, and leaves the template as it was.
    placed.detach();
    // Added out of order on purpose: the dimension has to sort them to 1, 3, 5 along its line. The
    // flag true makes the points inherit the template's witness settings.
    for (double x : {5.0, 1.0, 3.0})
        placed.addPoint(pointAt(x, x), true);
    // The y part, 0.000001, is below the tolerance 0.00001, so the direction snaps to the x axis
    // with length 1: (4, 0.000001) becomes (1, 0) and the text alignment horizontal.
    placed.setDirection(CadPoint(4, 0.000001, 0), true, 1e-5);
    // Only the line through this place counts, here y = -2. The reference point becomes the
    // projection of the first point onto it: (1, 1) gives (1, -2), and the 10 is not kept.
    placed.setPosition(CadPoint(10, -2, 0));
    placed.setUserData(new MemoryBlock("item", 4));
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(placed.makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    // A linear dimension claims the whole memo, unlike the radial one in the last test, which
    // writes none.
    EXPECT_EQ(mask, hostapi::memomask::All);
    // Frees what the memo points to; the smart pointer deletes only the memo record itself.
    // Storing afterwards makes a memo of its own.
    host::elements()->disposeMemo(*memo);
    ASSERT_TRUE(sheet().storeElement(placed));

    // Storing has given the dimension the link of the new element, so its Guid can be asked for
    // here.
    const hostapi::Guid made = placed.getLinkGuid().getRecord();
    ASSERT_FALSE(made == templateGuid);
    const hostapi::ElementRecord& stored = *db().stored(made);
    EXPECT_EQ(stored.header.typeID, t::Dimension);
    EXPECT_EQ(stored.header.homeDatabase.kind, hostapi::dbkind::Worksheet);
    EXPECT_TRUE(stored.header.hasMemo);
    EXPECT_EQ(stored.header.layer, 3);
    const hostapi::LinearDimensionRecord& d = stored.dimension.linear;
    EXPECT_EQ(d.pointCount, 3);
    EXPECT_EQ(d.textAlignment, LinearDimension::horizontal);
    EXPECT_EQ(d.direction.x, 1.0);
    EXPECT_EQ(d.direction.y, 0.0);
    EXPECT_EQ(d.marker.arrowType, 12);
    EXPECT_DOUBLE_EQ(d.referencePoint.x, 1.0);
    EXPECT_DOUBLE_EQ(d.referencePoint.y, -2.0);
    const std::vector<hostapi::DimensionPoint> points = hostPoints(made);
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The expected places are 1, 3 and 5 for i = 0, 1 and 2.
        const double x = 1.0 + 2.0 * double(i);
        EXPECT_EQ(points[i].position.x, x);
        // Each point keeps its position, while its projection lies on the dimension line: the same
        // x, but y = -2.
        EXPECT_DOUBLE_EQ(points[i].projection.x, x);
        EXPECT_DOUBLE_EQ(points[i].projection.y, -2.0);
        // Inherited from the template.
        EXPECT_EQ(points[i].witnessType, 3);
        EXPECT_EQ(points[i].witnessSize, 0.25);
    }
    hostapi::UserData data;
    // The service answers 0 for success. The four bytes were stored along with the element, under
    // its new Guid.
    ASSERT_EQ(host::elements()->getUserData(made, data), 0);
    EXPECT_EQ(std::string(data.data.begin(), data.data.end()), "item");

    // Read back, the dimension has its points in the same order.
    std::unique_ptr<LinearDimension> back = readFromSheet(made);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getPointCount(), 3u);
    EXPECT_EQ(back->getPoint(2)->getPosition().x, 5.0);
    EXPECT_EQ(back->getPosition().x, 1.0);
}

TEST_F(DimensionTest, AReadDimensionKeepsThePointsGivenToIt) {
    const hostapi::Guid guid = addTemplate();
    std::unique_ptr<LinearDimension> read = readFromSheet(guid);
    ASSERT_NE(read, nullptr);
    // The host holds no points for the template. Those added to the object must stay there and not
    // be lost to a later load of the memo.
    read->addPoint(pointAt(2, 0), false);
    read->addPoint(pointAt(0, 0), false);
    ASSERT_EQ(read->getPointCount(), 2u);
    // Given as 2 and then 0, the points are held as 0 and then 2.
    EXPECT_EQ(read->getPoint(0)->getPosition().x, 0.0);
    EXPECT_EQ(read->getPoint(0)->getWitnessType(), DimensionPoint::None); // not inherited
    // This dimension was not detached, so it is stored over its own element and the Guid stays the
    // same.
    ASSERT_TRUE(sheet().storeElement(*read));
    EXPECT_EQ(hostPoints(guid).size(), 2u);
    EXPECT_EQ(db().stored(guid)->dimension.linear.pointCount, 2);

    // A forced read takes the host's points again.
    read->removePoint(0);
    EXPECT_EQ(read->getPointCount(), 1u);
    // The removal was made in the object alone. The reload drops it and takes the two stored
    // points again.
    read->reloadMemo();
    EXPECT_EQ(read->getPointCount(), 2u);
}

TEST_F(DimensionTest, DirectionsSnapToTheAxes) {
    struct Case {
        CadPoint vector;
        LinearDimension::TextAlignment alignment;
        double x, y;
    };
    // On an axis the vector is cut to length 1 and keeps its sign: (0, -3) becomes (0, -1). Off
    // the axes it stays as given, so (1, 1) is not normalised.
    for (const Case& c : {Case{CadPoint(0, -3, 0), LinearDimension::vertical, 0, -1},
                          Case{CadPoint(2, 0.000001, 0), LinearDimension::horizontal, 1, 0},
                          Case{CadPoint(-2, 0, 0), LinearDimension::horizontal, -1, 0},
                          Case{CadPoint(0, 0.5, 0), LinearDimension::vertical, 0, 1},
                          Case{CadPoint(1, 1, 0), LinearDimension::parallel, 1, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.vector.x << " " << c.vector.y);
        LinearDimension d;
        // Starts from an alignment that no case expects, so a setDirection that left it alone
        // would be noticed.
        d.setTextAlignment(LinearDimension::general);
        d.setDirection(c.vector, true, 1e-5);
        EXPECT_EQ(d.getTextAlignment(), c.alignment);
        EXPECT_EQ(d.getHostRecord().dimension.linear.direction.x, c.x);
        EXPECT_EQ(d.getHostRecord().dimension.linear.direction.y, c.y);
        // Without snapping the vector stays as given.
        d.setDirection(c.vector, false, 1e-5);
        // Without snapping even (0, -3) counts as parallel, and its y stays -3.
        EXPECT_EQ(d.getTextAlignment(), LinearDimension::parallel);
        EXPECT_EQ(d.getHostRecord().dimension.linear.direction.y, c.vector.y);
    }
    // A zero vector changes nothing; without points the reference point goes to the origin.
    LinearDimension d;
    d.setTextAlignment(LinearDimension::arc);
    // Both coordinates lie below the tolerance, so there is no direction to take and the alignment
    // stays arc.
    d.setDirection(CadPoint(0.000001, 0, 0), true, 1e-5);
    EXPECT_EQ(d.getTextAlignment(), LinearDimension::arc);
    // Moves the reference point away from the origin first; otherwise its return there could not
    // be seen.
    d.getWritableHostRecord().dimension.linear.referencePoint = {4, 4};
    d.setPosition(CadPoint(7, 8, 0));
    EXPECT_EQ(d.getPosition(), CadPoint());
}

TEST_F(DimensionTest, PointsFollowTheDirectionAndKeepTheirOrderOnEqualPlaces) {
    LinearDimension d;
    // Along (0, -1) a point's place is its y negated: y 5, 3 and 1 lie at -5, -3 and -1, so the
    // highest y comes first.
    d.setDirection(CadPoint(0, -1, 0), true, 1e-5);
    DimensionPoint* first = pointAt(0, 3);
    DimensionPoint* twin = pointAt(2, 3); // the same place along the line
    d.addPoint(pointAt(0, 1), false);
    d.addPoint(first, false);
    d.addPoint(pointAt(0, 5), false);
    d.addPoint(twin, false);
    ASSERT_EQ(d.getPointCount(), 4u);
    // Along (0, -1): y descending.
    EXPECT_EQ(d.getPoint(0)->getPosition().y, 5.0);
    // Comparing pointers shows two things: the dimension holds the very points it was given, and
    // of two at the same place the one added first stays first.
    EXPECT_EQ(d.getPoint(1), first);
    EXPECT_EQ(d.getPoint(2), twin);
    EXPECT_EQ(d.getPoint(3)->getPosition().y, 1.0);
    EXPECT_EQ(d.getHostRecord().dimension.linear.pointCount, 4);

    // The line is now x = -1. The first point, (0, 5), projects to (-1, 5), which becomes the
    // position, and the twin at (2, 3) projects to (-1, 3).
    d.setPosition(CadPoint(-1, 0, 0));
    EXPECT_EQ(d.getPosition(), CadPoint(-1, 5, 0));
    EXPECT_EQ(twin->getProjection(), CadPoint(-1, 3, 0));

    // The memo operations keep the order, the count and the reference point.
    d.removePoint(0);
    // With y = 5 gone, the point at y = 3 leads, and the reference point has to move to its
    // projection.
    EXPECT_EQ(d.getPosition(), CadPoint(-1, 3, 0));
    EXPECT_EQ(d.getHostRecord().dimension.linear.pointCount, 3);
    // The index does not decide the place. Inserted at 3, the point with y = 9 still moves to the
    // front.
    d.insertPoint(pointAt(0, 9), 3);
    EXPECT_EQ(d.getPoint(0)->getPosition().y, 9.0);
    // Replaces the point at y = 9. As -4 comes last along the line, the new point ends up at index
    // 3, behind 3, 3 and 1.
    d.setPoint(pointAt(0, -4), 0);
    EXPECT_EQ(d.getPoint(3)->getPosition().y, -4.0);
    d.clear(false);
    EXPECT_EQ(d.getHostRecord().dimension.linear.pointCount, 0);

    // A null or unresolved point is not taken.
    d.addPoint(nullptr, true);
    // The link has a Guid but no database to look it up in, so the point cannot be found.
    auto* unresolved = new DimensionPoint(ElementLink(Guid(hostapi::Guid{9, 9}), nullptr), 1, nullptr, 0, 1e-3);
    ASSERT_FALSE(unresolved->isFound());
    d.addPoint(unresolved, true);
    EXPECT_EQ(d.getPointCount(), 0u);
}

TEST_F(DimensionTest, PensAndStylesByPart) {
    LinearDimension d;
    // A reference into the live record, so the checks below see what each call writes.
    hostapi::LinearDimensionRecord& r = d.getWritableHostRecord().dimension.linear;
    r.framePen = 21;
    r.backgroundPen = 22;
    r.markerOptions[0] = 30;
    r.markerOptions[1] = 7;
    // Part 0 sets the line, text and marker pens together but leaves frame and background, parts 2
    // and 8, at 21 and 22.
    d.setPen(Pen(AttributeLink(std::int16_t(5), Pen::TypeCode)), 0);
    for (int part : {0, 1, 16, 17})
        EXPECT_EQ(penOf(d, part), 5) << part;
    EXPECT_EQ(penOf(d, 2), 21);
    EXPECT_EQ(penOf(d, 8), 22);
    // Part 6 has no pen here and answers index 0.
    EXPECT_EQ(penOf(d, 6), 0);
    // Single parts change only their own pen: 2 the frame, 8 the background, 17 the marker, 1 the
    // line. The text pen, part 16, keeps the 5 it got through part 0.
    d.setPen(Pen(AttributeLink(std::int16_t(6), Pen::TypeCode)), 2);
    d.setPen(Pen(AttributeLink(std::int16_t(7), Pen::TypeCode)), 8);
    d.setPen(Pen(AttributeLink(std::int16_t(8), Pen::TypeCode)), 17);
    d.setPen(Pen(AttributeLink(std::int16_t(9), Pen::TypeCode)), 1);
    EXPECT_EQ(r.framePen, 6);
    EXPECT_EQ(r.backgroundPen, 7);
    EXPECT_EQ(d.getMarkerPen().getIndex().index, 8);
    EXPECT_EQ(r.linePen, 9);
    EXPECT_EQ(d.getTextPen().getIndex().index, 5);

    // Part 16 answers a pen but neither a text style nor an arrow style.
    EXPECT_EQ(d.getTextStyle(16), nullptr);
    EXPECT_EQ(d.getArrowStyle(16), nullptr);
    std::unique_ptr<ArrowStyle> arrow(d.getArrowStyle(0));
    ASSERT_NE(arrow, nullptr);
    // The arrow style is put together from the marker's settings, so its pen is the marker pen 8
    // set through part 17.
    EXPECT_EQ(arrow->getPen().getIndex().index, 8);
    EXPECT_EQ(arrow->getExtraBytes()[0], 30);
    // The record holds 7 for this option and the style answers 1; setting the style back writes
    // that 1 into the record.
    EXPECT_EQ(arrow->getExtraBytes()[1], 1);
    arrow->setArrowType(Dimension::slash75);
    arrow->setSize(3.5);
    d.setArrowStyle(*arrow, 1);
    EXPECT_EQ(d.getMarkerType(), Dimension::slash75);
    EXPECT_EQ(d.getMarkerSize(), 3.5);
    EXPECT_EQ(r.markerOptions[1], 1);

    TextStyle style(0, 3.25);
    style.pen = Pen(AttributeLink(std::int16_t(11), Pen::TypeCode));
    d.setTextStyle(style, 1);
    EXPECT_EQ(d.getTextSize(), 3.25);
    EXPECT_EQ(d.getTextPen().getIndex().index, 11);
    // A text style for part 16 is ignored: the size stays 3.25 and does not become 9.
    d.setTextStyle(TextStyle(0, 9.0), 16);
    EXPECT_EQ(d.getTextSize(), 3.25);
    EXPECT_EQ(std::unique_ptr<TextStyle>(d.getTextStyle(0))->size, 3.25);

    // The call answers the option's former value and then sets it: 0 before the first call, 2
    // before the second, after which the byte is 0 again.
    EXPECT_EQ(d.setOptionBit(true), 0);
    EXPECT_EQ(d.setOptionBit(false), 2);
    EXPECT_EQ(r.optionByte, 0);

    // The level dimension has no marker.
    LevelDimension level;
    level.setPen(Pen(AttributeLink(std::int16_t(4), Pen::TypeCode)), 0);
    EXPECT_EQ(penOf(level, 1), 4);
    EXPECT_EQ(level.getTextPen().getIndex().index, 4);
    // Part 0 reached the line and text pens only, and asking for the marker's pen gives index 0
    // rather than null.
    EXPECT_EQ(penOf(level, 17), 0);
    EXPECT_EQ(level.getArrowStyle(0), nullptr);
    RadialDimension radial;
    radial.setPen(Pen(AttributeLink(std::int16_t(3), Pen::TypeCode)), 0);
    EXPECT_EQ(radial.getMarker().arrowPen, 3);
    EXPECT_EQ(penOf(radial, 2), 0);
}

TEST_F(DimensionTest, EnumerationNames) {
    EXPECT_STREQ(Dimension::markerTypeName(0), "crossLine");
    // The names go by the enumeration's number, 0 to 17. The first number past the end answers
    // null, as does a negative one further down.
    EXPECT_STREQ(Dimension::markerTypeName(12), "pepitaCircle");
    EXPECT_STREQ(Dimension::markerTypeName(17), "slash75");
    EXPECT_EQ(Dimension::markerTypeName(18), nullptr);
    EXPECT_STREQ(LinearDimension::textAppearanceName(3), "elevation");
    EXPECT_STREQ(LinearDimension::textAlignmentName(5), "arc");
    EXPECT_STREQ(LinearDimension::textPositionName(1), "within");
    EXPECT_STREQ(DimensionPoint::witnessTypeName(3), "fixed");
    EXPECT_EQ(DimensionPoint::witnessTypeName(-1), nullptr);
    Dimension::MarkerType marker = Dimension::crossLine;
    EXPECT_TRUE(Dimension::markerTypeFromName("closedArrow60", marker));
    EXPECT_EQ(marker, Dimension::closedArrow60);
    // Only a whole name counts, so the beginning of closedArrow60 is refused, and the variable
    // keeps the value from the call before.
    EXPECT_FALSE(Dimension::markerTypeFromName("closedArrow", marker));
    EXPECT_EQ(marker, Dimension::closedArrow60);
    LinearDimension::TextAlignment alignment = LinearDimension::parallel;
    EXPECT_TRUE(LinearDimension::textAlignmentFromName("vertical", alignment));
    EXPECT_EQ(alignment, LinearDimension::vertical);
}

TEST_F(DimensionTest, TheOtherKinds) {
    hostapi::ElementRecord r;
    r.header.typeID = t::AngleDimension;
    // The first base is the dimension's position. Moving it from (1, 1) to (4, 5) shifts the four
    // bases alike by (3, 4), so the angle keeps its shape.
    const hostapi::Coord bases[] = {{1, 1}, {2, 1}, {1, 3}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        r.dimension.angular.base[i].location = bases[i];
    std::unique_ptr<Element> angular(Element::create(r, ElementLink()));
    ASSERT_NE(dynamic_cast<AngularDimension*>(angular.get()), nullptr);
    angular->setPosition(CadPoint(4, 5, 0));
    for (int i = 0; i < 4; ++i) {
        const hostapi::Coord& moved = angular->getHostRecord().dimension.angular.base[i].location;
        EXPECT_EQ(moved.x, bases[i].x + 3);
        EXPECT_EQ(moved.y, bases[i].y + 4);
    }
    EXPECT_EQ(angular->getPosition(), CadPoint(4, 5, 0));
    std::unique_ptr<ArrowStyle> marker(angular->getArrowStyle(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getExtraBytes()[0], 30);

    // Each factory takes its own type only.
    hostapi::ElementRecord circle;
    circle.header.typeID = t::Circle;
    EXPECT_EQ(LinearDimension::create(circle, ElementLink()), nullptr);
    // The record still has the angle type, so the linear factory must refuse it although it too is
    // a dimension.
    EXPECT_EQ(LinearDimension::create(r, ElementLink()), nullptr);
    for (std::int16_t type : {t::Dimension, t::RadialDimension, t::LevelDimension}) {
        hostapi::ElementRecord own;
        own.header.typeID = type;
        // Goes through the registered creators, which have to pick the class for the type. The
        // angular factory then has to refuse the same record.
        std::unique_ptr<Element> made(Element::create(own, ElementLink(own.header, nullptr)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getTypeID(), type);
        EXPECT_EQ(AngularDimension::create(own, ElementLink()), nullptr);
    }

    // New elements come from the host's defaults and go to the host without a memo record.
    hostapi::ElementRecord defaults;
    defaults.header.typeID = t::RadialDimension;
    defaults.dimension.radial.textPosition = 2;
    hostapi::ElementMask all = hostapi::ElementMask::all();
    // The defaults have to be changed before the next dimension is constructed, since the
    // constructor takes them from the host.
    ASSERT_EQ(host::elementService(hostapi::code::ChangeDefaults, &defaults, nullptr, &all), 0);
    RadialDimension radial;
    EXPECT_EQ(radial.getTextPosition(), LinearDimension::below);
    // The height 9 has no place in the record: read back from the plan, the position is (2, 3, 0).
    radial.setPosition(CadPoint(2, 3, 9));
    std::unique_ptr<hostapi::ElementRecord> made(radial.makeHostRecord());
    EXPECT_EQ(made->header.typeID, t::RadialDimension);
    EXPECT_TRUE(radial.getHostRecord().header.hasMemo);
    // The element's own record says it has a memo, but the record made for the host must not, as
    // makeMemoRecord supplies none.
    EXPECT_FALSE(made->header.hasMemo);
    // Starts at 1 so that the reset to 0 can be seen.
    std::uint64_t mask = 1;
    EXPECT_EQ(radial.makeMemoRecord(mask), nullptr);
    EXPECT_EQ(mask, 0u);
    ASSERT_TRUE(plan().storeElement(radial));
    std::unique_ptr<Element> back(plan().getElement(ElementLink(radial.getLinkGuid(), &plan())));
    ASSERT_NE(dynamic_cast<RadialDimension*>(back.get()), nullptr);
    EXPECT_EQ(back->getPosition(), CadPoint(2, 3, 0));
}

} // namespace
