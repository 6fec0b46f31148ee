#include "data/ScheduleDimensions.h"
#include "JoineryFixture.h"
#include "data/ScheduleObject.h"
#include "elements/Dimension.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "model/EditManager.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "model/Views.h"

#include <vector>

using namespace kestrova;
using namespace joinery;

namespace joinerytest {

// One dimension line as the object's script answers it, and what the host answers for its hotspots.
struct ScriptAnswer {
    // Values per row of `lines`. A row holds the kind at index 0, the level at 2, the number of
    // points at 4 and hotspot numbers from index 5 on, so seven columns leave room for two points.
    std::int32_t columns = 7;
    std::vector<double> lines; // rows of "kestDimensions"
    // Must match `hotspots`, which holds two values per row: four rows need eight values.
    std::int32_t hotspotRows = 4;
    std::vector<double> hotspots; // rows of (x, y)
};

// Through the stand-in: a worksheet and a part "Sched" at (10, 20), 2 x 3, whose script answers
// `answer_` once the dimensions it shows are set, and whose object has four host nodes at its corners.
class ScheduleDimensionsTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        host_->openProject("/tmp/ruzevuv-dimensions.pln");
        hostapi::DatabaseInfo sheet;
        sheet.kind = hostapi::dbkind::Worksheet;
        sheet.databaseGuid = kSheet;
        standin::elementAreas().elements.registry().add(sheet);

        using standin::PartParameter;
        namespace type = hostapi::paramtypeid;
        standin::StoredPart part;
        part.documentName = "Sched";
        part.a = 2;
        part.b = 3;
        // The grids start with zeros, so an object whose script has not been asked yet has one
        // line row of kind 0, which gives no dimension.
        part.parameters = {PartParameter::number("A", type::Length, 2),
                           PartParameter::number("B", type::Length, 3),
                           PartParameter::grid("kestShowDims", type::Boolean, 4, 1, {0, 0, 0, 0}),
                           PartParameter::number("updateAll", type::Integer, 0),
                           PartParameter::grid("kestDimensions", type::Integer, 1, 7, {0, 0, 0, 0, 0, 0, 0}),
                           PartParameter::grid("kestDimensionHotspots", type::Length, 1, 2, {0, 0}),
                           PartParameter::number("kestSillHeight", type::Length, 0.9)};
        host_->library().addPart(part);
        // The behaviour captures the fixture and reads `answer_` each time it runs, so tests can
        // change the answer after SetUp. It must not run once the fixture is gone.
        host_->library().setBehaviour(
            "Sched", [this](std::vector<PartParameter>& ps, const std::vector<std::string>& changed) {
                // The answer is given only when the shown dimensions are among the changed
                // parameters. Merely storing an object leaves the zeros in place.
                const bool asked = std::find(changed.begin(), changed.end(), "kestShowDims") != changed.end();
                for (PartParameter& p : ps) {
                    // The row count comes from a whole-number division: 14 values in 7 columns
                    // make 2 rows, and no values make 0 rows. The test for a positive column count
                    // keeps the division from dividing by zero.
                    if (asked && p.name == "kestDimensions" && answer_.columns > 0)
                        p = PartParameter::grid(p.name, p.typeID, std::int32_t(answer_.lines.size()) / answer_.columns,
                                                answer_.columns, answer_.lines);
                    if (asked && p.name == "kestDimensionHotspots")
                        p = PartParameter::grid(p.name, p.typeID, answer_.hotspotRows, 2, answer_.hotspots);
                    // Recorded on every run, asked or not, so `shown_` holds the values of the
                    // latest run.
                    if (p.name == "kestShowDims")
                        shown_ = p.values;
                }
            });
        schedule_ = std::make_unique<Schedule>();
        worksheet_ = std::make_unique<Worksheet>(Host::instance().getProject(), Guid(kSheet));
    }
    // The worksheet was built on the host's project, so it is released before the base class tears
    // the host down. Left to the members' own destruction, it would outlive that step.
    void TearDown() override {
        worksheet_.reset();
        schedule_.reset();
        JoineryTest::TearDown();
    }

    // The object is stored first, because the nodes are filed under the Guid of the stored
    // element. They run lower left, lower right, upper left, upper right; at the default place
    // these are the points that corners() lists.
    std::shared_ptr<Object> place(double x = 10, double y = 20) {
        auto object = std::make_shared<Object>(String("Sched"), Host::instance().getLibrary());
        object->setPosition(CadPoint(x, y, 0));
        EXPECT_TRUE(worksheet_->storeElement(*object, true, true));
        standin::elementAreas().elements.setNodes(object->getLinkGuid().getRecord(),
                                                  {{x, y, 0}, {x + 2, y, 0}, {x, y + 3, 0}, {x + 2, y + 3, 0}});
        return object;
    }
    // Hotspots at the corners of an object at (10, 20).
    static std::vector<double> corners() { return {10, 20, 12, 20, 10, 23, 12, 23}; }

    // The worksheet's linear dimensions in element order.
    std::vector<std::unique_ptr<LinearDimension>> dimensions() {
        // Collects clones, which stay usable after the iterator has moved on. Callers delete from
        // the worksheet while looping over the result; that works because the iteration is
        // finished by then and a clone's link still names the stored dimension. Dimensions of
        // other than linear type are passed over.
        std::vector<std::unique_ptr<LinearDimension>> out;
        const Drawing::Filter filter(element_id(std::uint8_t(hostapi::elemtype::Dimension)), false, false, false);
        for (auto it = worksheet_->makeIterator(filter, false); Element* e = it.get(); it.advance(true))
            if (auto* d = dynamic_cast<LinearDimension*>(e))
                out.emplace_back(d->clone());
        return out;
    }

    static constexpr hostapi::Guid kSheet{0x53, 0x1};
    ScriptAnswer answer_;
    std::vector<double> shown_;
    std::unique_ptr<Schedule> schedule_;
    std::unique_ptr<Worksheet> worksheet_;
};

// f = 50 / 1000; the schedule's offset and spacing are 10, so level 1 lies 0.5 and level 2 1.0 away.
TEST_F(ScheduleDimensionsTest, EachKindLiesOnItsSideAtTheOffsetOfItsLevel) {
    struct Case {
        const char* name;
        // `kind` picks the side: 1 left, 2 right, 3 above, 4 below. `first` and `second` are the
        // hotspot numbers of the two points.
        double kind, level, first, second;
        bool sill;
        bool vertical;
        double line; // x of a vertical line, y of a horizontal one
    };
    // Traced for "above with sill": the top hotspots lie at y = 23, the part's sill height adds
    // 0.9 and level 1 adds 10 * 0.05 = 0.5, so the line is at 24.4. Without the sill flag it is at
    // 23.5.
    const Case cases[] = {
        {"left", 1, 1, 1, 3, false, true, 10 - 0.5},
        {"left level 2", 1, 2, 1, 3, false, true, 10 - 1.0},
        {"right", 2, 1, 2, 4, false, true, 12 + 0.5},
        {"above", 3, 1, 3, 4, false, false, 23 + 0.5},
        {"above with sill", 3, 1, 3, 4, true, false, 23 + 0.9 + 0.5},
        {"below", 4, 1, 1, 2, false, false, 20 - 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One dimension is expected per case, so those of the case before have to go. The earlier
        // objects stay in the worksheet and do not count.
        for (auto& d : dimensions())
            worksheet_->deleteElement(d->getLink());
        schedule_->isSillDimension = c.sill;
        answer_.lines = {c.kind, 0, c.level, 0, 2, c.first, c.second};
        answer_.hotspots = corners();
        // The bounds start exactly at the object's outline, so any growth found below comes from
        // the dimension line.
        ScheduleItem item(place(), Cube(10, 20, 0, 12, 23, 0), String());
        EditManager edits(false, false);
        dimensionScheduleItem(item, *schedule_, *worksheet_, edits);

        const auto made = dimensions();
        ASSERT_EQ(made.size(), 1u);
        LinearDimension& d = *made[0];
        ASSERT_EQ(d.getPointCount(), 2u);
        // Both points must be tied to the object and not merely lie at its coordinates, or the
        // dimension could not follow it.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(d.getPoint(i)->getElementLink().getGuid(), item.getObject()->getLinkGuid());
        const CadPoint ref = d.getPosition();
        EXPECT_NEAR(c.vertical ? ref.x : ref.y, c.line, 1e-9);
        // The item's bounds now reach the dimension line.
        const Cube& b = item.bounds;
        // The side of the bounds to check follows from the line: 9.5 is less than 10, so the
        // minimum x must have moved there; 12.5 is not, so the maximum x must have.
        EXPECT_NEAR(c.vertical ? (c.line < 10 ? b.getMin().x : b.getMax().x)
                               : (c.line < 20 ? b.getMin().y : b.getMax().y),
                    c.line, 1e-9);
    }
}

TEST_F(ScheduleDimensionsTest, TheSchedulesKindsAreShownToTheScript) {
    schedule_->isRoughOpeningDimension = true;
    schedule_->isOverallDimension = false;
    schedule_->isShapeDimension = true;
    schedule_->isSashDimension = false;
    // No rows are answered, so nothing may be drawn although two kinds are switched on.
    answer_.lines = {};
    answer_.hotspots = corners();
    ScheduleItem item(place(), Cube(10, 20, 0, 12, 23, 0), String());
    EditManager edits(false, false);
    dimensionScheduleItem(item, *schedule_, *worksheet_, edits);
    // The order of the flags is rough opening, overall, shape, sash.
    EXPECT_EQ(shown_, (std::vector<double>{1, 0, 1, 0}));
    EXPECT_TRUE(dimensions().empty());
}

// The shapes of the script's answer: how many points each line gets, and lines that give none.
TEST_F(ScheduleDimensionsTest, PointsComeFromTheColumnsThereAre) {
    struct Case {
        const char* name;
        ScriptAnswer answer;
        std::size_t dimensions;
        std::size_t points; // of the first dimension
    };
    // The points of a line are limited by the columns after the first five as well as by the
    // number asked for: 3 asked with 7 columns gives 2. Hotspot 0 is then dropped, so 1, 0, 2
    // leaves two points, while 1, 0 leaves one, which is too few for a dimension.
    const std::vector<Case> cases = {
        {"five columns: no point columns", {5, {4, 0, 1, 0, 2}, 4, corners()}, 0, 0},
        {"four columns: nothing read", {4, {4, 0, 1, 2}, 4, corners()}, 0, 0},
        {"three points asked, two columns", {7, {4, 0, 1, 0, 3, 1, 2}, 4, corners()}, 1, 2},
        {"kind 0", {7, {0, 0, 1, 0, 2, 1, 2}, 4, corners()}, 0, 0},
        {"one point", {7, {4, 0, 1, 0, 1, 1, 2}, 4, corners()}, 0, 0},
        {"hotspot 0 is no point", {8, {4, 0, 1, 0, 3, 1, 0, 2}, 4, corners()}, 1, 2},
        {"one point left after hotspot 0", {7, {4, 0, 1, 0, 2, 1, 0}, 4, corners()}, 0, 0},
        {"no point left", {7, {4, 0, 1, 0, 2, 0, 0}, 4, corners()}, 0, 0},
        // Hotspot 4 lies past the two hotspot rows: tied to the object's node 4 without a coordinate.
        {"hotspot past the rows", {7, {3, 0, 1, 0, 2, 1, 4}, 2, {10, 20, 12, 20}}, 1, 2},
        {"two lines", {7, {4, 0, 1, 0, 2, 1, 2, 1, 0, 1, 0, 2, 1, 3}, 4, corners()}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& d : dimensions())
            worksheet_->deleteElement(d->getLink());
        answer_ = c.answer;
        ScheduleItem item(place(), Cube(10, 20, 0, 12, 23, 0), String());
        EditManager edits(false, false);
        dimensionScheduleItem(item, *schedule_, *worksheet_, edits);
        const auto made = dimensions();
        ASSERT_EQ(made.size(), c.dimensions);
        // Cases without a dimension have no first one to look at; their point count of 0 is not
        // compared.
        if (!made.empty()) {
            EXPECT_EQ(made[0]->getPointCount(), c.points);
        }
    }
    // The point past the hotspot rows sits on the host's node.
    answer_ = {7, {3, 0, 1, 0, 2, 1, 4}, 2, {10, 20, 12, 20}};
    for (auto& d : dimensions())
        worksheet_->deleteElement(d->getLink());
    ScheduleItem item(place(), Cube(10, 20, 0, 12, 23, 0), String());
    EditManager edits(false, false);
    dimensionScheduleItem(item, *schedule_, *worksheet_, edits);
    const auto made = dimensions();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->getPointCount(), 2u);
    // Node 4 of the object is its upper right corner (12, 23), so x = 12 is taken from the node;
    // the answer has no fourth hotspot row.
    EXPECT_NEAR(made[0]->getPoint(1)->getPosition().x, 12, 1e-9);
}

TEST_F(ScheduleDimensionsTest, TargetDimensionAcceptsOnlyDimensionsTiedToTheElement) {
    answer_.lines = {4, 0, 1, 0, 2, 1, 2};
    answer_.hotspots = corners();
    ScheduleItem first(place(), Cube(10, 20, 0, 12, 23, 0), String());
    EditManager edits(false, false);
    dimensionScheduleItem(first, *schedule_, *worksheet_, edits);
    // A second object of the same part that is never dimensioned, so a filter for it must refuse
    // the dimension of the first.
    const std::shared_ptr<Object> other = place(30, 20);

    const auto made = dimensions();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(TargetDimension(first.getObject()->getLink()).accept(*made[0]));
    EXPECT_FALSE(TargetDimension(other->getLink()).accept(*made[0]));
    // An element that is no dimension is refused too, without regard to what the filter aims at.
    EXPECT_FALSE(TargetDimension(first.getObject()->getLink()).accept(*other));
    const TargetDimension copy(TargetDimension(first.getObject()->getLink()));
    EXPECT_TRUE(copy.accept(*made[0]));
}

// The stand-in's own schedule-object behaviour, which a generated part gets from the schedule family's
// part: the corners as hotspots and a line per kind shown. The dimensions then follow the object when the
// flow moves it.
TEST_F(ScheduleDimensionsTest, AGeneratedPartsObjectIsDimensionedByItsFamilysBehaviourAndTakesItsDimensionsAlong) {
    standin::LibraryParts& library = host_->library();
    const standin::StoredPart* sched = nullptr;
    // Library part indices start at 1, hence the loop up to and including count().
    for (std::int32_t i = 1; i <= library.count(); ++i)
        if (library.part(i)->documentName == "Sched")
            sched = library.part(i);
    ASSERT_NE(sched, nullptr);
    // Copied before the library is added to, so `sched` is not used after parts may have moved.
    standin::StoredPart source = *sched;
    source.documentName = "Schedule Object";
    source.ownId = kScheduleFamily;
    source.behaviour = "scheduleObject";
    library.addPart(source);
    standin::StoredPart generated = source;
    // The generated part has no behaviour of its own. It can get one only by its parent id, which
    // equals the own id of "Schedule Object".
    generated.behaviour.clear();
    generated.documentName = "Door_Schedule";
    generated.ownId = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
    generated.parentId = kScheduleFamily;
    library.addPart(generated);

    // Unlike place(), this sets no nodes for the object; the corners have to come from the
    // family's behaviour.
    auto object = std::make_shared<Object>(String("Door_Schedule"), Host::instance().getLibrary());
    object->setPosition(CadPoint(10, 20, 0));
    ASSERT_TRUE(worksheet_->storeElement(*object, true, true));
    schedule_->isRoughOpeningDimension = false; // overall, shape and sash are on by default
    ScheduleItem item(object, Cube(10, 20, 0, 12, 23, 0), String());
    EditManager edits(false, false);
    dimensionScheduleItem(item, *schedule_, *worksheet_, edits);

    // Overall below (y = 20 - 0.5), shape on the left (x = 10 - 0.5), sash above (y = 23 + 0.9 + 0.5).
    auto lines = [&] {
        // Each pair holds the position of the dimension line and the second measured point, since
        // the two are checked separately after the move.
        std::vector<std::pair<CadPoint, CadPoint>> out;
        for (const auto& d : dimensions()) {
            EXPECT_EQ(d->getPointCount(), 2u);
            out.emplace_back(d->getPosition(), d->getPoint(1)->getPosition());
        }
        return out;
    };
    const auto made = lines();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_NEAR(made[0].first.y, 19.5, 1e-9);
    // The second points show which side was measured: the lower right corner for the overall
    // width, the upper left for the shape height, the upper right for the sash line.
    EXPECT_EQ(made[0].second, CadPoint(12, 20, 0));
    EXPECT_NEAR(made[1].first.x, 9.5, 1e-9);
    EXPECT_EQ(made[1].second, CadPoint(10, 23, 0));
    EXPECT_NEAR(made[2].first.y, 24.4, 1e-9);
    EXPECT_EQ(made[2].second, CadPoint(12, 23, 0));

    // Shifts the object by (-8, -10), from (10, 20) to (2, 10). Three dimensions afterwards mean
    // that the present ones were moved and no second set was added.
    ASSERT_TRUE(worksheet_->copyElement(*object, MoveTransform(CadPoint(-8, -10, 0), CadPoint(10, 20, 0))));
    const auto moved = lines();
    ASSERT_EQ(moved.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(moved[i].first.x, made[i].first.x - 8, 1e-9);
        EXPECT_NEAR(moved[i].first.y, made[i].first.y - 10, 1e-9);
        // The measured point moves with the line: (12, 20) becomes (4, 10), while the overall line
        // goes from y = 19.5 to 9.5.
        EXPECT_EQ(moved[i].second, made[i].second - CadPoint(8, 10, 0));
    }
    // Without a shown kind the object answers no line.
    schedule_->isOverallDimension = schedule_->isShapeDimension = schedule_->isSashDimension = false;
    // The moved dimensions are cleared away first, so an empty worksheet after the next call
    // proves that it drew nothing.
    for (auto& d : dimensions())
        worksheet_->deleteElement(d->getLink());
    dimensionScheduleItem(item, *schedule_, *worksheet_, edits);
    EXPECT_TRUE(dimensions().empty());
}

} // namespace joinerytest
