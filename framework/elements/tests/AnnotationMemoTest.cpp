// The memo parts of annotation elements through a memo record of the stand-in host: dimension points
// (with the node search through the host), pictures, drawing data and spline polygons.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/DimensionMemo.h"
#include "elements/ElementMemoStore.h"
#include "elements/PictureMemos.h"
#include "elements/SplinePolygonMemo.h"
#include "interface/Image.h"
#include "model/tests/ProjectFixture.h"
#include "shipping/TextStyle.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ImageLibrary.h"

using namespace kestrova;

namespace {

template <class T> char** handleOf(const std::vector<T>& items, std::size_t extraBytes = 0) {
    char** h = allocateHandle(int(items.size() * sizeof(T) + extraBytes));
    if (!items.empty())
        std::memcpy(static_cast<void*>(*h), items.data(), items.size() * sizeof(T));
    return h;
}

template <class T> std::vector<T> contents(char** handle) {
    std::vector<T> out(handle ? std::size_t(getHandleSize(handle)) / sizeof(T) : 0);
    if (!out.empty())
        std::memcpy(static_cast<void*>(out.data()), *handle, out.size() * sizeof(T));
    return out;
}

// A memo part whose owning element reads the fixture's memo record (counting the reads).
template <class Part> class Owned : public Part {
public:
    explicit Owned(const hostapi::ElementMemo* record) : record(record) {}
    void fetch(std::uint64_t, MemoStore*&) override {
        ++fetches;
        if (!record) {
            this->setLoaded(true);
            return;
        }
        ElementMemoStore store(nullptr, record);
        this->readFrom(store);
    }
    const hostapi::ElementMemo* record;
    int fetches = 0;
};

class Spline : public Owned<SplinePolygonMemo> {
public:
    using Owned::Owned;
    bool hasNoDirections() const override { return noDirections; }
    bool noDirections = false;
};

hostapi::DimensionPoint entry(double x, std::uint32_t guid) {
    hostapi::DimensionPoint e;
    e.position = {x, 2.0};
    e.element = {guid, 0};
    e.elementType = 1;
    e.hostValue = 77;
    e.note = {3, 4, 2.5};
    return e;
}

class AnnotationMemo : public kestrova::testing::ProjectFixture {
protected:
    void TearDown() override {
        disposeMemoRecord(record);
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    hostapi::ElementMemo record;
};

} // namespace

TEST_F(AnnotationMemo, DimensionEntriesReadWholeOnlyAndWriteBackInOrder) {
    // Two whole entries and part of a third: two points, the host's own value cleared in each.
    record.dimensionPoints = handleOf(std::vector{entry(1, 1), entry(2, 2)}, sizeof(hostapi::DimensionPoint) / 2);
    Owned<DimensionMemo> memo(&record);
    ASSERT_EQ(memo.getPointCount(), 2u);
    EXPECT_TRUE(memo.isValid());
    EXPECT_EQ(memo.getPoint(1)->getEntry().position.x, 2.0);
    EXPECT_EQ(memo.getPoint(0)->getEntry().hostValue, 0u);
    EXPECT_EQ(memo.getPoint(2), nullptr);
    std::unique_ptr<TextStyle> note(memo.getPoint(0)->getNoteStyle());
    EXPECT_EQ(note->makeCompactRecord().size, 2.5);

    ElementMemoStore store;
    ASSERT_TRUE(memo.writeTo(store));
    const auto written = contents<hostapi::DimensionPoint>(store.getTarget().dimensionPoints);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].element.high, 1u);
    EXPECT_EQ(written[1].position.x, 2.0);
    EXPECT_EQ(memo.fetches, 1);

    // A record without entries: an empty memo that is not loaded, and nothing written.
    hostapi::ElementMemo empty;
    Owned<DimensionMemo> none(&empty);
    EXPECT_EQ(none.getPointCount(), 0u);
    EXPECT_FALSE(none.isLoaded());
    ElementMemoStore untouched;
    EXPECT_TRUE(none.writeTo(untouched));
    EXPECT_EQ(untouched.getTarget().dimensionPoints, nullptr);
}

TEST_F(AnnotationMemo, DimensionPointOperationsKeepOwnershipAsDocumented) {
    Owned<DimensionMemo> memo(nullptr);
    // Points added before any read are kept: the edit marks the memo loaded.
    memo.addPoint(new DimensionPoint);
    memo.addPoint(nullptr);
    memo.insertPoint(new DimensionPoint, 0);
    EXPECT_EQ(memo.getPointCount(), 2u);
    EXPECT_EQ(memo.fetches, 1);

    auto keep = std::make_unique<DimensionPoint>();
    memo.setPoint(keep.get(), 5); // out of range: the caller keeps it
    DimensionPoint* held = memo.getPoint(0);
    memo.setPoint(held, 0); // the same object: nothing changes
    EXPECT_EQ(memo.getPoint(0), held);
    memo.setPoint(keep.release(), 1);
    memo.removePoint(9);
    EXPECT_EQ(memo.getPointCount(), 2u);

    // Detached points stay alive and belong to the caller.
    std::vector<std::unique_ptr<DimensionPoint>> detached;
    detached.emplace_back(memo.getPoint(0));
    detached.emplace_back(memo.getPoint(1));
    memo.clear(true);
    EXPECT_EQ(memo.getPointCount(), 0u);
    detached[0]->setPosition(CadPoint(1, 2, 3));
    EXPECT_EQ(detached[0]->getPosition().z, 3.0);
    memo.addPoint(detached[1].release());
    memo.clear(false);
    EXPECT_EQ(memo.getPointCount(), 0u);
}

TEST_F(AnnotationMemo, FindPointMatchesTheTiedElementFromTheStart) {
    record.dimensionPoints = handleOf(std::vector{entry(1, 5), entry(2, 6), entry(3, 5)});
    Owned<DimensionMemo> memo(&record);
    const ElementLink five(Guid(hostapi::Guid{5, 0}), nullptr);
    EXPECT_EQ(memo.findPoint(five, 0), 0u);
    EXPECT_EQ(memo.findPoint(five, 1), 2u);
    EXPECT_EQ(memo.findPoint(five, 3), 0xFFFFFFFFu);
    EXPECT_EQ(memo.findPoint(ElementLink(Guid(hostapi::Guid{9, 0}), nullptr), 0), 0xFFFFFFFFu);
    // A copy holds its own points.
    Owned<DimensionMemo> copy(memo);
    memo.removePoint(0);
    EXPECT_EQ(copy.getPointCount(), 3u);
}

TEST_F(AnnotationMemo, ElementTypeSetsTheEntryFlags) {
    struct Case {
        std::uint8_t type;
        std::uint8_t a, b;
    };
    for (const Case& c : {Case{5, 0, 0}, Case{4, 1, 1}, Case{3, 1, 0}, Case{45, 1, 0}, Case{2, 0, 1}, Case{24, 0, 1}}) {
        ElementLink link(element_id(c.type), 0, nullptr);
        link.setGuid(Guid(hostapi::Guid{42, 0}));
        const CadPoint target(0, 0, 0);
        DimensionPoint p(link, 0, &target, 7, 1e-3);
        EXPECT_EQ(p.getEntry().flagA, c.a) << int(c.type);
        EXPECT_EQ(p.getEntry().flagB, c.b) << int(c.type);
        EXPECT_EQ(p.getEntry().elementType, c.type);
        EXPECT_EQ(p.getEntry().callerValue, 7);
    }
}

TEST_F(AnnotationMemo, NodeSearchAsksTheHostNodeByNode) {
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Wall;
    const hostapi::Guid wall = db().addElement(r);
    db().setNodes(wall, {{0, 0, 0}, {4, 0, 0}, {4, 3, 1.5}, {0, 3, 0}});
    ElementLink link(element_id(1), 0, nullptr);
    link.setGuid(Guid(wall));

    const CadPoint atThird(4.0005, 3, 0);
    DimensionPoint third(link, 0, &atThird, 0, 1e-3);
    EXPECT_TRUE(third.isFound());
    EXPECT_EQ(third.getNodeIndex(), 3);
    EXPECT_EQ(third.getEntry().planCopy.x, 4.0005);
    EXPECT_EQ(calls("NTOC"), 3u); // nodes 1 to 3, not 4
    EXPECT_EQ(third.getElementLink(), link);

    const std::size_t before = calls("NTOC");
    const CadPoint nowhere(9, 9, 0);
    DimensionPoint lost(link, 0, &nowhere, 0, 1e-3);
    EXPECT_FALSE(lost.isFound());
    EXPECT_EQ(lost.getNodeIndex(), 0);
    EXPECT_EQ(calls("NTOC") - before, 5u); // 1 to 4, and 5 refused

    // A given node that matches is the only one asked; one that does not starts the search.
    const std::size_t given = calls("NTOC");
    DimensionPoint second(link, 2, nullptr, 0, 1e-3);
    EXPECT_EQ(second.getNodeIndex(), 2);
    EXPECT_EQ(second.getPosition().x, 4.0);
    EXPECT_EQ(calls("NTOC") - given, 2u); // asked before and after the node index is set
    DimensionPoint moved(link, 4, &atThird, 0, 1e-3);
    EXPECT_EQ(moved.getNodeIndex(), 3);
    DimensionPoint missing(link, 7, nullptr, 0, 1e-3);
    EXPECT_FALSE(missing.isFound());
}

TEST_F(AnnotationMemo, PictureAndDrawingDataSurviveAWriteAndARead) {
    hostapi::PixMap map;
    map.width = 6;
    map.height = 4;
    map.pixels.assign(6 * 4 * 4, 200);
    hostapi::HostImage picture;
    picture.pixels = map;
    picture.type = hostapi::imagetype::Png;
    picture.colorDepth = 24;
    std::vector<unsigned char> png;
    ASSERT_EQ(standin::imageLibrary().encode(picture, hostapi::imagetype::Png, 24, png), 0);

    Owned<ImageMemo> image(nullptr);
    MemoryBlock bytes(png.data(), int(png.size()));
    image.setImage(new Image(bytes, true));
    ElementMemoStore store;
    ASSERT_TRUE(image.writeTo(store));
    Owned<ImageMemo> back(&store.getTarget());
    ASSERT_NE(back.getImage(), nullptr);
    EXPECT_EQ(back.getImage()->getRect(), ScreenRect(0, 0, 6, 4));
    Owned<ImageMemo> copy(back);
    back.setImage(nullptr);
    EXPECT_NE(copy.getImage(), nullptr);

    Owned<DrawingDataMemo> data(nullptr);
    const std::string block = "drawing\0data";
    data.setData(new MemoryBlock(block.data(), int(block.size())));
    ASSERT_TRUE(data.writeTo(store));
    Owned<DrawingDataMemo> read(&store.getTarget());
    ASSERT_NE(read.getData(), nullptr);
    EXPECT_EQ(std::string(read.getData()->getData(), std::size_t(read.getData()->getSize())), block);
    EXPECT_EQ(read.getMemoMask(), 2048u);
    read.releaseData();
    EXPECT_EQ(read.getData(), nullptr); // loaded: not asked again
}

TEST_F(AnnotationMemo, SplineCoordinatesStartAtZeroWithoutClosingCoordinate) {
    record.coords = handleOf(std::vector<hostapi::Coord>{{0, 0}, {2, 1}, {5, 0}});
    Spline plain(&record);
    const CadPolygon* read = plain.getPolygon();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getVertexCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain.getDirection(i).lenPrev, 0.0);
        EXPECT_EQ(plain.getDirection(i).angle, 0.0);
    }
    EXPECT_EQ((*read)[1]->x, 2.0);

    // Directions written per vertex and read back; a short direction handle reads zeros past its end.
    auto* polygon = new CadPolygon(3);
    polygon->setClosed(false);
    polygon->push_back(new PolyPoint(CadPoint(0, 0, 0), 0, 0));
    polygon->push_back(new PolyPoint(CadPoint(3, 1, 0), 0, 0));
    polygon->push_back(new PolyPoint(CadPoint(6, 0, 0), 0, 0));
    Spline written(nullptr);
    written.setPolygon(polygon);
    written.setDirection(0, {1, 2, 0.5});
    written.setDirection(2, {3, 4, 1.5});
    ElementMemoStore store;
    ASSERT_TRUE(written.writeTo(store));
    const auto coords = contents<hostapi::Coord>(store.getTarget().coords);
    ASSERT_EQ(coords.size(), 3u);
    EXPECT_EQ(coords[0].x, 0.0);
    EXPECT_EQ(coords[2].x, 6.0);
    EXPECT_EQ(store.getTarget().contourEnds, nullptr);
    const auto directions = contents<hostapi::SplineDirection>(store.getTarget().splineDirections);
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_EQ(directions[0].lenNext, 2.0);
    EXPECT_EQ(directions[1].lenPrev, 0.0);
    EXPECT_EQ(directions[2].angle, 1.5);

    resizeHandle(&store.getTarget().splineDirections, int(sizeof(hostapi::SplineDirection) + 8));
    Spline back(&store.getTarget());
    ASSERT_EQ(back.getPolygon()->getVertexCount(), 3);
    EXPECT_EQ(back.getDirection(0).lenPrev, 1.0);
    EXPECT_EQ(back.getDirection(2).angle, 0.0);

    Spline bare(nullptr);
    bare.noDirections = true;
    bare.setPolygonCopy(*back.getPolygon());
    ElementMemoStore without;
    ASSERT_TRUE(bare.writeTo(without));
    EXPECT_EQ(without.getTarget().splineDirections, nullptr);
    EXPECT_EQ(contents<hostapi::Coord>(without.getTarget().coords).size(), 3u);
}
