// The opening base over an opening part it does not own: pens, line type, finish and cut fill by part,
// the flags and sizes, and the library part written into the opening part.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Opening.h"
#include "elements/tests/ObjectFixture.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

using namespace kestrova;

namespace {

// The least concrete opening: a held record, its opening part the record's.
class HeldOpening : public Opening {
public:
    HeldOpening() : Opening(ElementLink(element_id(5), 0), ComponentLink()) {}
    // The copy constructor copies the record by value, so the clone's opening part is its own and
    // later writes to one do not reach the other.
    HeldOpening* clone() const override { return new HeldOpening(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // This and editOpeningPart return the same member, so what a setter writes is what the getters
    // read, and a test can check the raw fields in record.opening.
    const hostapi::OpeningRecord& getOpeningPart() const override { return record.opening; }
    hostapi::OpeningRecord& editOpeningPart() override { return record.opening; }

    hostapi::ElementRecord record;
};

// Takes ownership of the object a getter returned and deletes it. Null gives -1, which keeps "no
// attribute" apart from an attribute with index 0.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

using Openings = kestrova::testing::ObjectFixture;

} // namespace

TEST_F(Openings, PensByPart) {
    // Each row gives a part and the four pen fields expected after pen 9 is set for it; 0 means
    // the field was left alone. Part 0 writes all four, part 1 only the contour, 6 and 11 the fill
    // pen, 8 and 12 the background, 10 its own field, and 2, 5 and -1 nothing.
    struct Case {
        int part;
        std::int16_t contour, part10, fillPen, background;
    } cases[] = {
        {0, 9, 9, 9, 9},  {1, 9, 0, 0, 0},  {6, 0, 0, 9, 0}, {11, 0, 0, 9, 0}, {8, 0, 0, 0, 9},
        {12, 0, 0, 0, 9}, {10, 0, 9, 0, 0}, {2, 0, 0, 0, 0}, {5, 0, 0, 0, 0},  {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh opening for each row, so a pen left by an earlier row cannot hide a missing
        // write.
        HeldOpening o;
        o.setPen(Pen(AttributeLink(9, Pen::TypeCode)), c.part);
        const hostapi::OpeningRecord& r = o.record.opening;
        EXPECT_EQ(r.pen, c.contour) << c.part;
        EXPECT_EQ(r.pen10, c.part10) << c.part;
        EXPECT_EQ(r.cutFillPen, c.fillPen) << c.part;
        EXPECT_EQ(r.cutFillBackgroundPen, c.background) << c.part;
    }
    HeldOpening o;
    o.setPen(Pen(AttributeLink(7, Pen::TypeCode)), 0);
    for (int part : {0, 1, 10, 11, 12})
        EXPECT_EQ(indexOf(o.getPen(part)), 7) << part;
    // Reading knows fewer parts than writing: 6 and 8 are accepted by setPen but read as pen 0
    // here. The result is still an object, since null would give -1.
    for (int part : {2, 5, 6, 8, -3})
        EXPECT_EQ(indexOf(o.getPen(part)), 0) << part;
}

TEST_F(Openings, LineTypeFinishAndCutFill) {
    HeldOpening o;
    o.setLineStyle(LineStyle(AttributeLink(4, LineStyle::TypeCode)), 1);
    o.setFinish(Finish(AttributeLink(6, Finish::TypeCode)), 0);
    o.setLineStyle(LineStyle(AttributeLink(8, LineStyle::TypeCode)), 2); // not a part of the line type
    // Written through part 1 and read through part 0. It is still 4, so the write of 8 to part 2
    // was dropped.
    EXPECT_EQ(indexOf(o.getLineStyle(0)), 4);
    EXPECT_EQ(indexOf(o.getLineStyle(3)), 0);
    EXPECT_EQ(indexOf(o.getFinish(1)), 6);
    EXPECT_EQ(indexOf(o.getFinish(3)), 0);

    EXPECT_EQ(o.getFill(0), nullptr); // no cut fill yet
    o.setFill(Fill(AttributeLink(0, Fill::TypeCode)), 0);
    o.setFill(Fill(AttributeLink(5, Fill::TypeCode)), 1); // the contour has no fill
    EXPECT_EQ(o.record.opening.cutFill, 0);
    o.setFill(Fill(AttributeLink(5, Fill::TypeCode)), 3);
    // Part 1 is ignored when a fill is set, yet it reads the cut fill that was set through part 3.
    for (int part : {0, 1, 3}) {
        std::unique_ptr<Pattern> fill(o.getFill(part));
        ASSERT_NE(fill, nullptr) << part;
        EXPECT_EQ(dynamic_cast<Fill&>(*fill).getIndex().index, 5);
    }
    EXPECT_EQ(o.getFill(2), nullptr);
}

TEST_F(Openings, FlagsSizesAndThePartGoIntoTheOpeningPart) {
    HeldOpening o;
    o.setFlagA(true);
    o.setFlagC(true);
    o.setFlagD(true);
    EXPECT_TRUE(o.isFlagA());
    EXPECT_FALSE(o.isFlagB());
    EXPECT_TRUE(o.isFlagC());
    EXPECT_TRUE(o.record.opening.fourthFlag);
    o.setWidth(0.9);
    o.setOpeningHeight(2.1);
    EXPECT_EQ(o.getWidth(), 0.9);
    EXPECT_EQ(o.getLength(), 0.9);
    EXPECT_EQ(o.getHeight(), 2.1);
    // The nominal width does not follow setWidth.
    EXPECT_EQ(o.getNominalWidth(), 0.0);

    o.setPosition(CadPoint(1, 2, 3)); // placed by its host: nothing changes
    o.setElevation(4.0, true);
    EXPECT_EQ(o.getWidth(), 0.9);

    o.setComponent(ComponentLink(Chair, hostapi::libtype::Object, Host::instance().getLibrary()), true, false);
    EXPECT_EQ(o.record.opening.libraryPartIndex, Chair);
    EXPECT_EQ(o.getComponent().index, Chair);
    EXPECT_TRUE(o.getSecondLink().getGuid().isNull());
    std::unique_ptr<Element> copy(o.clone());
    EXPECT_EQ(dynamic_cast<HeldOpening&>(*copy).record.opening.width, 0.9);
}
