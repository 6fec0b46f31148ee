// The element memo store over host memo records: which record each accessor reads, the members only
// attribute definitions have, the curtain-wall block, disposal, and a polygon memo written into and
// read back from the stand-in's element database.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "Src/Environment/Memory.h"
#include "elements/AttributeMemoStore.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "elements/Object.h"
#include "elements/PolygonMemo.h"
#include "elements/tests/RecordPolygon.h"
#include "hostapi/Paragraph.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/tests/ProjectFixture.h"
#include "standin/MemoryAndUnicode.h"

using namespace kestrova;
using kestrova::testing::RecordPolygon;

namespace {

char** handleOf(const std::string& bytes) {
    char** h = allocateHandle(int(bytes.size()));
    if (!bytes.empty())
        copyMemory(*h, bytes.data(), int(bytes.size()));
    return h;
}

std::string textOf(char** h) {
    return h ? std::string(*h, std::size_t(getHandleSize(h))) : "(none)";
}

class ElementMemoStoreTest : public kestrova::testing::ProjectFixture {
protected:
    void TearDown() override {
        EXPECT_EQ(host.memory().liveBlocks(), 0) << "host blocks left allocated";
        ProjectFixture::TearDown();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
};

} // namespace

TEST_F(ElementMemoStoreTest, AccessorsReadTheSourceExceptWhereTheTargetIsNamed) {
    using M = hostapi::ElementMemo;
    auto* target = new M;
    M source;
    // Each member holds a handle naming its record, in both records.
    const struct {
        const char* name;
        char** M::*member;
        std::function<char**(ElementMemoStore&)> read;
        bool fromTarget;
    } pairs[] = {
        {"coordinates", &M::coords, [](ElementMemoStore& s) { return s.getCoords(); }, false},
        {"text content", &M::textContent, [](ElementMemoStore& s) { return s.getTextContent(); }, false},
        {"doors", &M::doors, [](ElementMemoStore& s) { return s.getDoors(); }, false},
        {"drawing data", &M::drawingData, [](ElementMemoStore& s) { return s.getDrawingData(); }, false},
        {"section segments", &M::sectionSegments, [](ElementMemoStore& s) { return s.getSectionSegments(); }, true},
        {"accessories", &M::cwAccessories, [](ElementMemoStore& s) { return s.getAccessories(); }, false},
        {"side surfaces", &M::sideSurfaces, [](ElementMemoStore& s) { return s.getSideSurfaces(); }, false},
        {"pivot coordinates", &M::pivotCoords, [](ElementMemoStore& s) { return s.getPivotCoords(); }, true},
        {"pivot vertex ids", &M::pivotVertexIds, [](ElementMemoStore& s) { return s.getPivotVertexIds(); }, true},
        {"pivot edges", &M::pivotEdges, [](ElementMemoStore& s) { return s.getPivotEdges(); }, false},
        {"bodies", &M::bodies, [](ElementMemoStore& s) { return s.getBodies(); }, true},
        {"last member", &M::extra47, [](ElementMemoStore& s) { return s.getExtra47(); }, true},
    };
    for (const auto& p : pairs) {
        target->*p.member = handleOf("target");
        source.*p.member = handleOf("source");
    }
    {
        ElementMemoStore store(target, &source);
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(textOf(p.read(store)), p.fromTarget ? "target" : "source");
        }
        // The first member's target accessor gives the record itself; the single operation its
        // embedded member.
        EXPECT_EQ(static_cast<void*>(store.targetCoords()), static_cast<void*>(target));
        EXPECT_EQ(store.targetEmbedded(), static_cast<void*>(target->embedded));
        EXPECT_EQ(store.targetGables(), &target->gables);

        // The members of attribute definitions are not the element record's.
        const std::function<void()> attributeOnly[] = {
            [&] { store.getDashItems(); },   [&] { store.targetLineItems(); }, [&] { store.getFillLines(); },
            [&] { store.getFillLengths(); }, [&] { store.targetSkins(); },     [&] { store.getLines(); },
            [&] { store.getLayerStates(); },
        };
        for (const auto& ask : attributeOnly) {
            try {
                ask();
                ADD_FAILURE() << "answered";
            } catch (const std::bad_alloc& e) {
                EXPECT_STREQ(e.what(), "bad allocation");
            }
        }
    }
    // The store disposed its own record, not the one it read from.
    for (const auto& p : pairs)
        EXPECT_EQ(textOf(source.*p.member), "source");
    disposeMemoRecord(source);

    AttributeMemoStore definitions;
    EXPECT_THROW(definitions.getCoords(), std::bad_alloc);
}

TEST_F(ElementMemoStoreTest, TheCurtainWallBlockIsMadeOnceZeroFilledAndDisposed) {
    ElementMemoStore store;
    EXPECT_EQ(store.getCurtainWallContour(), nullptr);
    hostapi::CurtainWallContour* block = store.targetCurtainWallContour();
    ASSERT_NE(block, nullptr);
    const hostapi::CurtainWallContour zero;
    EXPECT_EQ(std::memcmp(block, &zero, sizeof zero), 0);
    EXPECT_EQ(getPointerSize(block), int(sizeof(hostapi::CurtainWallContour)));
    block->coords = handleOf("contour");
    EXPECT_EQ(store.targetCurtainWallContour(), block);
    EXPECT_EQ(store.getCurtainWallContour(), block); // the source is the target
}

TEST_F(ElementMemoStoreTest, ARecordFromTheHostIsDisposedUnlessReleased) {
    standin::MemoParts parts;
    parts.set<char>(&hostapi::ElementMemo::textContent, {'a', 'b'});
    parts.set<double>(&hostapi::ElementMemo::heights, {0, 1, 2});
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    const hostapi::Guid guid = db().addElement(wall, parts);
    const int before = host.memory().liveBlocks();

    auto read = [&] {
        auto* record = new hostapi::ElementMemo;
        EXPECT_EQ(host::elements()->getMemo(guid, *record, 0), 0);
        return record;
    };
    { ElementMemoStore store(read()); }
    EXPECT_EQ(host.memory().liveBlocks(), before);

    hostapi::ElementMemo* kept;
    {
        ElementMemoStore store(read());
        EXPECT_EQ(textOf(store.getTextContent()), "ab");
        kept = store.release();
    }
    EXPECT_EQ(host.memory().liveBlocks(), before + 2);
    ElementMemoStore owner(kept); // hands the record back to a store that disposes it
}

TEST_F(ElementMemoStoreTest, APolygonTravelsThroughTheHostAndMaskZeroKeepsIt) {
    hostapi::ElementRecord slab;
    slab.header.typeID = hostapi::elemtype::Slab;
    hostapi::Guid guid = db().addElement(slab);
    slab.header.guid = guid;

    auto* square = new CadPolygon(4);
    square->push_back(new PolyPoint(CadPoint(0, 0, 0), 0, 1));
    square->push_back(new PolyPoint(CadPoint(3, 0, 0), 0, 2));
    square->push_back(new PolyPoint(CadPoint(3, 3, 0), -0.5, 3));
    square->push_back(new PolyPoint(CadPoint(0, 3, 0), 0, 4));
    square->setLastVertexId(4);
    RecordPolygon memo;
    memo.setPolygon(square);
    {
        ElementMemoStore store;
        ASSERT_TRUE(memo.writeTo(store));
        ASSERT_EQ(host::elements()->changeElement(slab, &store.getTarget(), hostapi::memomask::Polygon), 0);
        // An empty memo record with mask 0 replaces no part.
        ElementMemoStore empty;
        ASSERT_EQ(host::elements()->changeElement(slab, &empty.getTarget(), 0), 0);
    }

    auto* record = new hostapi::ElementMemo;
    ASSERT_EQ(host::elements()->getMemo(guid, *record, hostapi::memomask::Polygon), 0);
    ElementMemoStore store(record);
    RecordPolygon back;
    back.source = memo.source;
    ASSERT_TRUE(back.readFrom(store));
    const CadPolygon& read = *back.getPolygon();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[1]->x, 3);
    EXPECT_EQ(read[1]->y, 3);
    EXPECT_EQ(read[1]->getSweep(), -0.5);
    EXPECT_EQ(read[3]->getId(), 1);
}

// Without the host's element area the store still frees every handle and block of its record.
// Inside a read scope an object's memo is read through views of the one held record. A view reads the
// held record's parts, its own target members read empty until a part writes one, and what a part wrote
// is disposed with the view; a view nothing wrote to asks the host to dispose of nothing.
TEST_F(ElementMemoStoreTest, AViewOfTheHeldRecordMakesItsOwnRecordOnlyWhenWritten) {
    standin::MemoParts parts;
    parts.set<double>(&hostapi::ElementMemo::heights, {0, 1, 2});
    hostapi::ElementRecord object;
    object.header.typeID = Object::TypeCode;
    object.header.guid = db().addElement(object, parts);
    ASSERT_EQ(db().getElementHeader(object.header), 0);
    const ElementLink link(Guid(object.header.guid), project().getPlan());
    const auto disposals = [&] { return host.log().count("elements", "disposeMemo"); };
    const int before = host.memory().liveBlocks();
    {
        heldrecord::MemoReadScope scope(object);
        const std::size_t disposed = disposals();
        {
            std::unique_ptr<ElementMemoStore> view(heldrecord::readMemoStore(link, ~0ull, ~0ull));
            ASSERT_NE(view, nullptr);
            ASSERT_NE(view->getHeights(), nullptr);
            EXPECT_EQ(getHandleSize(view->getHeights()), int(3 * sizeof(double)));
            EXPECT_EQ(view->getBodies(), nullptr); // a target member, and no target yet
            EXPECT_EQ(view->getPivotCoords(), nullptr);
        }
        EXPECT_EQ(disposals(), disposed);
        {
            std::unique_ptr<ElementMemoStore> view(heldrecord::readMemoStore(link, ~0ull, ~0ull));
            *view->targetBodies() = handleOf("body");
            EXPECT_EQ(textOf(view->getBodies()), "body");
            EXPECT_NE(view->getHeights(), nullptr); // still read from the held record
        }
        EXPECT_EQ(disposals(), disposed + 1);
    }
    EXPECT_EQ(host.memory().liveBlocks(), before);
}

TEST(ElementMemoStoreWithoutElementArea, FreesEveryHandleAndBlock) {
    standin::BasicServices basics;
    setHostServices(basics.table());
    {
        ElementMemoStore store;
        hostapi::ElementMemo& record = store.getTarget();
        for (const hostapi::MemoHandleMember& m : hostapi::memoHandleMembers)
            record.*m.member = handleOf("part");
        hostapi::ParagraphRecord paragraph;
        paragraph.tabs = allocatePointer(16);
        paragraph.lineEnds = allocatePointer(4);
        record.paragraphs = allocateHandle(int(sizeof paragraph));
        copyMemory(*record.paragraphs, &paragraph, int(sizeof paragraph));
        store.targetCurtainWallContour()->coords = handleOf("contour");
        EXPECT_GT(basics.memory().liveBlocks(), 40);
    }
    EXPECT_EQ(basics.memory().liveBlocks(), 0);
    setHostServices(nullptr);
}
