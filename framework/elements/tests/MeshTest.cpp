// Mesh elements through the stand-in host: level lines and points read from and written to the memo
// record, their heights on the outline, and the attributes by part.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/Mesh.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Pen.h"
#include "model/tests/ProjectFixture.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

using Level = hostapi::MeshLevelCoord;

// The index of a new attribute an element answers (deleted here); -1 for none.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

// Meshes are added as raw records with level entries and their ends, so a test decides exactly how
// the memo is split, and then read through the plan as Mesh elements.
class MeshTest : public kestrova::testing::ProjectFixture {
protected:
    void SetUp() override {
        // The base set-up goes first and the creators follow it; the construction creators let the
        // plan make a Mesh from a mesh record. TearDown goes the other way round.
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
        Element::registerConstructionCreators();
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }

    // A 4 x 4 square outline at height 0 with the given level entries and ends.
    hostapi::Guid addMesh(const std::vector<Level>& levels, const std::vector<std::int32_t>& ends) {
        hostapi::ElementRecord r;
        r.header.typeID = 10;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        // Five counts the vertices at entries 1 to 5, the last of which repeats the first to close
        // the square. Entry 0 of the coordinates stands before them, so the handle holds six
        // entries, the heights match it with six, and the contour ends run from 0 to 5.
        r.mesh.coordinateCount = 5;
        r.mesh.contourCount = 1;
        // These two pens get values of their own so that the attribute test can tell whether
        // setting the pen of part 0 touches them.
        r.mesh.pen6 = 16;
        r.mesh.pen8 = 18;
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
        memo.set(&hostapi::ElementMemo::heights, std::vector<double>(6, 0.0));
        memo.set(&hostapi::ElementMemo::meshLevelCoords, levels);
        memo.set(&hostapi::ElementMemo::meshLevelEnds, ends);
        return db().addElement(r, memo);
    }
    std::unique_ptr<Mesh> read(const hostapi::Guid& guid) {
        Element* e = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* mesh = dynamic_cast<Mesh*>(e);
        if (!mesh)
            delete e;
        return std::unique_ptr<Mesh>(mesh);
    }
    // The outline's z at a plan point; -1 when no vertex is there.
    static double heightAt(Mesh& mesh, double x, double y) {
        std::unique_ptr<CadPolygon> outline(mesh.getFootprint());
        // The point looked up has z 0 but must also meet raised vertices, such as (4, 4) at 5.0,
        // so the match counts in plan only. A mesh without an outline gives the same -1 as a
        // missing vertex.
        const int i = outline ? outline->findVertex(CadPoint(x, y, 0), nullptr, 1e-6) : kNotFound;
        return i == kNotFound ? -1.0 : outline->vertexAt(i).z;
    }
};

} // namespace

TEST_F(MeshTest, LevelEndsSplitTheEntriesIntoLinesAndPoints) {
    const std::vector<Level> inside{{1, 1, 2, 1, 0}, {2, 1, 2, 2, 0}, {3, 1, 2, 3, 0}, {2, 3, 7, 4, 0}};
    // Each end closes a run of entries begun at the end before it: 3 gives entries 0 to 2, a line;
    // 4 gives entry 3 alone, a point; the second 4 gives an empty run, which is dropped.
    auto mesh = read(addMesh(inside, {3, 4, 4}));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getLevelLineCount(), 1);
    EXPECT_EQ(mesh->getLevelLine(0).getVertexCount(), 3);
    EXPECT_EQ(mesh->getLevelPointCount(false), 1);
    // With true the vertices of the lines count as well: 3 on the line and 1 point make 4.
    EXPECT_EQ(mesh->getLevelPointCount(true), 4);
    EXPECT_EQ(mesh->getLevelPoint(0).z, 7.0);
    EXPECT_EQ(mesh->getLevelLine(0).vertexAt(2).getId(), 3);
    EXPECT_THROW(mesh->getLevelLine(1), std::out_of_range);
    EXPECT_THROW(mesh->getLevelPoint(-1), std::out_of_range);

    // Ends past the entries are capped at them; nothing is read past the handle.
    auto capped = read(addMesh(inside, {3, 9, 12}));
    // The ends 9 and 12 both come down to 4, the number of entries, so the result is that of the
    // ends 3, 4, 4.
    EXPECT_EQ(capped->getLevelLineCount(), 1);
    EXPECT_EQ(capped->getLevelPointCount(false), 1);
    auto descending = read(addMesh(inside, {2, 1, 4}));
    // The end 1 lies below the 2 before it and gives no run, while the runs closed by 2 and by 4
    // have several entries each: two lines and no point.
    EXPECT_EQ(descending->getLevelLineCount(), 2);
    EXPECT_EQ(descending->getLevelPointCount(false), 0);
}

TEST_F(MeshTest, LevelHeightsShapeTheOutline) {
    // A point on a vertex sets its z, one on an edge adds a vertex, one inside changes nothing.
    auto points = read(addMesh({{4, 4, 5, 0, 0}, {2, 0, 1, 0, 0}, {2, 2, 9, 0, 0}}, {1, 2, 3}));
    std::unique_ptr<CadPolygon> outline(points->getFootprint());
    // The square has four corners and (2, 0) on its lower edge adds one, which makes 5; the
    // closing vertex is not counted twice.
    EXPECT_EQ(outline->getVertexCount(), 5);
    EXPECT_EQ(heightAt(*points, 4, 4), 5.0);
    EXPECT_EQ(heightAt(*points, 2, 0), 1.0);
    EXPECT_EQ(heightAt(*points, 2, 2), -1.0);

    // On one vertex: the line beats the point, and the first-listed of each kind wins.
    auto both =
        read(addMesh({{0, 4, 3, 0, 0}, {1, 2, 0, 0, 0}, {0, 4, 4, 0, 0}, {0, 4, 8, 0, 0}, {0, 4, 6, 0, 0}}, {2, 4, 5}));
    // The ends 2, 4, 5 make two lines and a point. At (0, 4) the first line offers 3, the second 4
    // and 8, and the point 6; the first line's 3 is taken.
    EXPECT_EQ(heightAt(*both, 0, 4), 3.0);
    auto pointsOnly = read(addMesh({{0, 4, 8, 0, 0}, {0, 4, 6, 0, 0}}, {1, 2}));
    EXPECT_EQ(heightAt(*pointsOnly, 0, 4), 8.0);
}

TEST_F(MeshTest, LevelsWriteRunningEndsAndReadBack) {
    auto mesh = read(addMesh({}, {}));
    auto* line = new CadPolygon(2, 0, false);
    line->push_back(new PolyPoint(CadPoint(1, 1, 2), 0, 5));
    line->push_back(new PolyPoint(CadPoint(3, 1, 2), 0, 6));
    // The mesh takes the line over, and likewise the points below, so the test deletes none of
    // them. A null point is ignored and adds no entry.
    mesh->addLevelLine(line);
    mesh->addLevelPoint(new PolyPoint(CadPoint(2, 3, 4), 0, 7));
    mesh->addLevelPoint(new PolyPoint(CadPoint(1, 3, 5), 0, 8));
    mesh->addLevelPoint(nullptr);

    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(mesh->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, 1u | 16u | 32u);
    // The store takes over the released memo, so the test does not dispose of it itself.
    ElementMemoStore store(memo.release());
    const auto* ends = reinterpret_cast<const std::int32_t*>(*store.getTarget().meshLevelEnds);
    // The handle's size is in bytes: three ends of 4 bytes each. Checking it first keeps the reads
    // below within the handle.
    ASSERT_EQ(getHandleSize(store.getTarget().meshLevelEnds), 12);
    // The line's two vertices end at 2, and each point adds an end one further on, 3 and 4. The
    // entries lie in the same order, so the first point is entry 2.
    EXPECT_EQ(std::vector<std::int32_t>(ends, ends + 3), (std::vector<std::int32_t>{2, 3, 4}));
    const auto* entries = reinterpret_cast<const Level*>(*store.getTarget().meshLevelCoords);
    EXPECT_EQ(entries[2].z, 4.0);
    EXPECT_EQ(entries[3].vertexId, 8);

    Mesh back(mesh->getHostRecord(), mesh->getLink());
    // The levels come from the store given here, which shows that what makeMemoRecord wrote is
    // enough to build the lines and points again.
    ASSERT_TRUE(back.MeshMemo::readFrom(store));
    ASSERT_EQ(back.getLevelLineCount(), 1);
    EXPECT_EQ(back.getLevelLine(0).vertexAt(1).x, 3.0);
    EXPECT_EQ(back.getLevelPointCount(false), 2);
    EXPECT_EQ(back.getLevelPoint(1).getId(), 8);

    // Stored, the host keeps the lines and points, and a copy keeps its own.
    ASSERT_TRUE(plan().storeElement(*mesh));
    auto again = read(mesh->getLinkGuid().getRecord());
    EXPECT_EQ(again->getLevelPointCount(true), 4);
    Mesh copy(*again);
    // Cleared on the original after the copy was made, so a shared list would show as a lost line
    // in the copy.
    again->clearLevelLines();
    EXPECT_EQ(copy.getLevelLineCount(), 1);
}

TEST_F(MeshTest, AttributesAndElevation) {
    auto mesh = read(addMesh({}, {}));
    mesh->setPen(Pen(AttributeLink(AttributeIndex(3), Pen::TypeCode)), 0);
    // A reference into the mesh's own record, so it also shows what setFinish writes further down.
    const hostapi::MeshRecord& m = mesh->getHostRecord().mesh;
    EXPECT_EQ(m.pen, 3);
    EXPECT_EQ(m.pen2, 3);
    EXPECT_EQ(m.pen10, 3);
    EXPECT_EQ(m.pen6, 16);
    EXPECT_EQ(m.pen8, 18);
    const Finish finish(std::int32_t(5 | (1 << 16)));
    mesh->setFinish(finish, 0);
    for (std::int32_t f : m.finishes)
        EXPECT_EQ(f, 5 | (1 << 16));
    // A result of 0 means that a line style was returned and has index 0; with none returned it
    // would be -1.
    EXPECT_EQ(indexOf(mesh->getLineStyle(2)), 0);
    mesh->setElevation(2.5, true);
    EXPECT_EQ(mesh->getElevation(true), 2.5);
    mesh->setPosition(CadPoint(1, 1, 4));
    EXPECT_EQ(mesh->getPosition().z, 4.0);
    // The mesh was added with a single contour, its outline, so no contour is left to count as a
    // hole.
    EXPECT_EQ(mesh->getHoleCount(), 0);
    mesh->setFillFlags(true, true);
    // The two kinds share the 256 and differ by 1, so the argument must reach the right one.
    EXPECT_EQ(mesh->getFillKind(true), 257);
    EXPECT_EQ(mesh->getFillKind(false), 256);
}
