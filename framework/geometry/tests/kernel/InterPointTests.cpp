// Intersection points and their filtered list; the owning containers they live in.
#include "GeometryTestSupport.h"

#include "geometry/InterPoint.h"
#include "geometry/PolyPoint.h"
#include "shipping/List.h"
#include "shipping/Vector.h"

#include <memory>

using namespace kestrova;

namespace {
// Exercises a list that owns its intersection points and decides on adding whether to keep one.
// Two filters, one per figure, test the two codes and stamp their tags on a kept point; a swapped
// list exchanges the codes before that test. Removal of duplicates relies on the stamped tags as
// well as on position. The last test turns to copying the owning containers and taking elements
// out of them.
InterPoint* at(double x, double y, int first, int second) {
    return new InterPoint(CadPoint(x, y, 0), first, second);
}
} // namespace

TEST(InterPointTest, FiltersStampTagsAndSelectCodes) {
    struct Case {
        // A mask of 0 accepts any code; otherwise the code must share a bit with it, and both
        // filters must agree. 14 is 2 + 4 + 8, so 2 passes and 16 does not; in the row 12, 14, 2,
        // 4 the first filter alone rejects.
        int mask0, mask1, code0, code1;
        bool kept;
    } cases[] = {
        {0, 0, 0, 0, true},    {14, 0, 1, 0, false}, {14, 0, 16, 4, false}, {14, 0, 2, 99, true},
        {12, 14, 2, 4, false}, {12, 14, 8, 2, true}, {63, 63, 32, 1, true},
    };
    // A point handed over made, or by position and codes (made only when kept): the same answers.
    for (const Case& c : cases)
        for (bool byValue : {false, true}) {
            List<InterPoint> list(IntersectionFilter(c.mask0, 3, 4), IntersectionFilter(c.mask1, 5, 6));
            bool kept = byValue ? list.addPoint(CadPoint(1, 2, 0), c.code0, c.code1)
                                : list.addPoint(at(1, 2, c.code0, c.code1));
            EXPECT_EQ(kept, c.kept) << c.mask0 << " " << c.code0 << " " << byValue;
            ASSERT_EQ(list.size(), c.kept ? 1u : 0u);
            if (c.kept) {
                const InterPoint* p = list.front();
                EXPECT_EQ(p->getX(), 1.0);
                EXPECT_EQ(p->firstCode, c.code0);
                EXPECT_EQ(p->secondCode, c.code1);
                EXPECT_EQ(p->firstTagA, 3);
                EXPECT_EQ(p->firstTagB, 4);
                EXPECT_EQ(p->secondTagA, 5);
                EXPECT_EQ(p->secondTagB, 6);
            }
        }
}

TEST(InterPointTest, SwappedListExchangesCodesNotTags) {
    List<InterPoint> list(IntersectionFilter(14, 1, 2), IntersectionFilter(14, 7, 8));
    list.toggleSwapped();
    ASSERT_TRUE(list.addPoint(at(0, 0, 4, 2)));
    const InterPoint* p = list.front();
    EXPECT_EQ(p->firstCode, 2);
    EXPECT_EQ(p->secondCode, 4);
    EXPECT_EQ(p->firstTagA, 1);
    EXPECT_EQ(p->secondTagB, 8);
    // By position and codes, the swap decides what the filters see: first filter 14 takes 2, not 1.
    EXPECT_TRUE(list.addPoint(CadPoint(1, 0, 0), 4, 2));
    EXPECT_FALSE(list.addPoint(CadPoint(2, 0, 0), 4, 1));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back()->firstCode, 2);
    EXPECT_EQ(list.back()->secondTagA, 7);
    list.toggleSwapped();
    EXPECT_FALSE(list.isSwapped());
    // Adds bits to the mask: 14 | 1 = 15, after which code 1 passes.
    list.addMask(0, 1);
    EXPECT_EQ(list.filters[0].mask, 15);
    EXPECT_TRUE(list.isFiltered(0));
    EXPECT_TRUE(list.accepts(0, 1));
}

TEST(InterPointTest, RemoveDuplicatesKeepsTheLastOfEachGroup) {
    List<InterPoint> list;
    InterPoint* a = at(1, 1, 0, 0);
    InterPoint* b = at(2, 2, 0, 0);
    InterPoint* c = at(1.000001, 1, 0, 0);
    list.addPoint(a);
    list.addPoint(b);
    list.addPoint(c);
    // A point at the same place but another tag B stays.
    list.filters[1].tagB = 9;
    // Tags are stamped on adding, so only this point carries the 9; a, b and c keep the earlier
    // tag.
    InterPoint* d = at(1, 1, 0, 0);
    list.addPoint(d);
    // Drops a, whose place c repeats within the tolerance, so a must not be read afterwards.
    list.removeDuplicates(kTolerance);
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    EXPECT_EQ(*it++, b);
    EXPECT_EQ(*it++, c);
    EXPECT_EQ(*it++, d);
}

TEST(InterPointTest, CopyAndSwapFigures) {
    InterPoint p(CadPoint(1, 2, 3), 4, 8);
    p.firstTagA = 1;
    p.secondTagB = 2;
    std::unique_ptr<InterPoint> copy(p.clone());
    EXPECT_EQ(copy->secondCode, 8);
    copy->swapFigures();
    EXPECT_EQ(copy->firstCode, 8);
    // The tags travel with the codes here: the second figure's tag B, 2, is now the first's. A
    // swapped list leaves the tags in place.
    EXPECT_EQ(copy->firstTagB, 2);
    EXPECT_EQ(copy->secondTagA, 1);
    *copy = CadPoint(9, 9, 9); // coordinates only
    EXPECT_POINT(*copy, 9, 9, 9);
    EXPECT_EQ(copy->firstCode, 8);
}

TEST(OwningContainersTest, DeepCopiesKeepTheElementClass) {
    Vector<CadPoint> points;
    points.push_back(new PolyPoint(CadPoint(1, 0, 0), 0.5, 7));
    points.push_back(new CadPoint(2, 0, 0));
    Vector<CadPoint> copy(points);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_NE(copy[0], points[0]);
    // Copying keeps the element's real class; a copy made as a plain CadPoint would lose sweep and
    // id and make this cast null.
    auto* vertex = dynamic_cast<PolyPoint*>(copy[0]);
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->sweep, 0.5);
    EXPECT_EQ(vertex->id, 7);
    // Ownership passes to the caller, hence the unique_ptr.
    std::unique_ptr<CadPoint> taken(copy.takeAt(1));
    EXPECT_EQ(copy.size(), 1u);
    copy = points;
    EXPECT_EQ(copy.size(), 2u);
    copy.deleteAll();
    EXPECT_TRUE(copy.empty());

    List<InterPoint> list;
    list.addPoint(at(1, 0, 0, 0));
    list.addPoint(at(2, 0, 0, 0));
    List<InterPoint> listCopy(list);
    EXPECT_EQ(listCopy.size(), 2u);
    EXPECT_NE(listCopy.front(), list.front());
    auto position = listCopy.begin();
    std::unique_ptr<InterPoint> first(listCopy.takeAt(position));
    EXPECT_EQ(first->x, 1.0);
    // takeAt() moves the iterator on to the next element, since the one it pointed at has left the
    // list.
    EXPECT_EQ(*position, listCopy.front());
    auto end = listCopy.end();
    EXPECT_EQ(listCopy.takeAt(end), nullptr);

    List<CadPoint> plain;
    plain.push_back(new CadPoint(1, 1, 1));
    List<CadPoint> plainCopy;
    plainCopy = plain;
    EXPECT_EQ(plainCopy.size(), 1u);
}
