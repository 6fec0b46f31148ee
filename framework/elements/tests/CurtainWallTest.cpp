// Curtain walls through the stand-in host: a wall with two segments (each with a contour and frames of
// its own), three frames, two panels, a junction and an accessory, read lazily in one host request,
// written back and stored; the part arrays with partial entries, index errors and owner links.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "elements/CurtainWall.h"
#include "elements/ElementMemoStore.h"
#include "elements/tests/HeldRecordFixture.h"
#include "model/Fill.h"

using namespace kestrova;

namespace {

namespace mm = hostapi::memomask;
using Coords = std::vector<hostapi::Coord>;

// The segments share the wall's first number and differ in the second. The parts built below use
// other first numbers (0xF frames, 0xA panels, 0xB junction, 0xD accessory), so the kinds cannot
// be mixed up by Guid.
constexpr hostapi::Guid WallGuid{0xC3A11, 1};
constexpr hostapi::Guid SegmentGuids[] = {{0xC3A11, 2}, {0xC3A11, 3}};

// Copies the entries as raw memory, so T has to be a plain record without pointers or constructors
// of its own to honour.
template <class T> standin::Bytes bytesOf(const std::vector<T>& entries) {
    standin::Bytes bytes(entries.size() * sizeof(T));
    // An empty vector may answer a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), entries.data(), bytes.size());
    return bytes;
}

hostapi::ElementHeader headerOf(std::int16_t type, hostapi::Guid guid) {
    hostapi::ElementHeader h;
    h.typeID = type;
    h.guid = guid;
    h.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    return h;
}

// An upright frame at the given x, running from height 0 to 3. The first coordinate is what
// getPosition answers, so the tests tell frames apart by x.
hostapi::CurtainWallFrameEntry frame(hostapi::Guid guid, hostapi::Guid owner, double x) {
    return {headerOf(hostapi::elemtype::CurtainWallFrame, guid), {owner, {x, 0, 0}, {x, 0, 3}}};
}

// A square of the side, closed (one-based, the first coordinate repeated last).
Coords square(double side) {
    // Six entries for four corners: index 0 is only a filler, the coordinates are 1 to 5. Counts
    // and contour ends that go with it therefore say 5, and the polygon read from it has 4
    // vertices.
    return {{0, 0}, {0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
}

// The triangle is handed over as a raw pointer, and so are its points to the polygon. Only the
// first pair spells out its type; the braced ones after it take theirs from it.
CadPolygon* openTriangle() {
    auto* open = new CadPolygon(3, 0, false);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 1.0}})
        open->push_back(new PolyPoint(CadPoint(x, y, 0), 0, 0));
    return open;
}

class CurtainWallTest : public kestrova::testing::HeldRecordFixture {
protected:
    hostapi::CurtainWallSegmentEntry segmentEntry(int i) const {
        // The segments lie end to end: segment 0 runs from x 0 to 4 and segment 1 from 4 to 8,
        // which together cover the wall's own line from 0 to 8.
        const double x = 4.0 * i;
        return {headerOf(hostapi::elemtype::CurtainWallSegment, SegmentGuids[i]), {WallGuid, {x, 0, 0}, {x + 4, 0, 0}}};
    }

    // The wall and its two segments, each segment with a contour and one frame in its own memo.
    void addWall(standin::MemoParts wallMemo = {}) {
        // Each segment is also an element of its own in the database, besides its entry in the
        // wall's memo. Without that, a segment taken from the wall would have no memo to read its
        // contour and frames from.
        for (int i = 0; i < 2; ++i) {
            hostapi::ElementRecord s;
            const hostapi::CurtainWallSegmentEntry entry = segmentEntry(i);
            s.header = entry.header;
            s.cwSegment = entry.part;
            standin::MemoParts memo;
            standin::StoredContour contour;
            // Counts the repeated closing coordinate but not the filler at index 0.
            contour.coordinateCount = 5;
            contour.contourCount = 1;
            // Sides 1 and 2, so the two contours differ.
            contour.coords = bytesOf(square(1.0 + i));
            contour.contourEnds = bytesOf(std::vector<std::int32_t>{0, 5});
            memo.curtainWallContour = contour;
            // The frame names the wall, not the segment, as its owner. Its Guid, {0xF, 10} or
            // {0xF, 11}, stays clear of the wall's frames 1 to 3.
            memo.set(&hostapi::ElementMemo::cwFrames, std::vector{frame({0xF, 10u + i}, WallGuid, 4.0 * i)});
            db().addElement(s, memo);
        }
        hostapi::ElementRecord w;
        w.header = headerOf(hostapi::elemtype::CurtainWall, WallGuid);
        hostapi::CurtainWallRecord& cw = w.curtainWall;
        // The two pens differ from each other and from those the tests set, so a test sees which
        // of the fields a call has changed.
        cw.pen = 2;
        cw.pen6 = 16;
        cw.buildingMaterial = MaterialIndex;
        cw.begin = {0, 0, 0};
        cw.end = {8, 0, 0};
        // The 5 and the 1 match the default outline below: five coordinates after the filler, one
        // contour. A test with another outline would have to change them too.
        cw.polygon = {5, 1, 0};
        // From here on a default goes in only where the test gave no part. A part given empty
        // counts as given and stays empty. The contour ends hang on the coordinates, so a test
        // that gives its own coords has to give the ends with them.
        if (!wallMemo.part(&hostapi::ElementMemo::coords)) {
            wallMemo.set(&hostapi::ElementMemo::coords, Coords{{0, 0}, {0, 0}, {8, 0}, {8, 1}, {0, 1}, {0, 0}});
            wallMemo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
        }
        if (!wallMemo.part(&hostapi::ElementMemo::cwSegments))
            wallMemo.set(&hostapi::ElementMemo::cwSegments, std::vector{segmentEntry(0), segmentEntry(1)});
        if (!wallMemo.part(&hostapi::ElementMemo::cwFrames))
            wallMemo.set(
                &hostapi::ElementMemo::cwFrames,
                std::vector{frame({0xF, 1}, WallGuid, 0), frame({0xF, 2}, WallGuid, 4), frame({0xF, 3}, WallGuid, 8)});
        if (!wallMemo.part(&hostapi::ElementMemo::cwPanels)) {
            const hostapi::ElementHeader panel = headerOf(hostapi::elemtype::CurtainWallPanel, {0xA, 1});
            // Both panels carry the same Guid and owner and differ only in the number, 1.5 or 2.5,
            // which is how a test knows which entry it got.
            wallMemo.set(&hostapi::ElementMemo::cwPanels, std::vector<hostapi::CurtainWallPanelEntry>{
                                                              {panel, {WallGuid, 1.5}}, {panel, {WallGuid, 2.5}}});
        }
        if (!wallMemo.part(&hostapi::ElementMemo::cwJunctions))
            wallMemo.set(&hostapi::ElementMemo::cwJunctions,
                         std::vector<hostapi::CurtainWallJunctionEntry>{
                             {headerOf(hostapi::elemtype::CurtainWallJunction, {0xB, 1}), {WallGuid}}});
        if (!wallMemo.part(&hostapi::ElementMemo::cwAccessories))
            wallMemo.set(&hostapi::ElementMemo::cwAccessories,
                         std::vector<hostapi::CurtainWallAccessoryEntry>{
                             {headerOf(hostapi::elemtype::CurtainWallAccessory, {0xD, 1}), {WallGuid}}});
        db().addElement(w, wallMemo);
    }
    std::unique_ptr<CurtainWall> read() { return readAs<CurtainWall>(WallGuid); }
};

} // namespace

TEST_F(CurtainWallTest, EveryMemoPartLoadsInOneRequest) {
    addWall();
    // Taken after the wall is added and before it is read, so the differences below count the
    // requests of the read and of the part calls alone.
    const std::size_t before = memoReads();
    auto wall = read();
    ASSERT_NE(wall, nullptr);
    // The memo bases offer methods of the same names, so each call says which base it means.
    EXPECT_EQ(wall->SegmentMemo::getPartCount(), 2u);
    EXPECT_EQ(wall->FrameMemo::getPartCount(), 3u);
    EXPECT_EQ(wall->PanelMemo::getPartCount(), 2u);
    EXPECT_EQ(wall->JunctionMemo::getPartCount(), 1u);
    EXPECT_EQ(wall->AccessoryMemo::getPartCount(), 1u);
    const CadPolygon* outline = wall->PolygonMemo::getPolygon();
    ASSERT_NE(outline, nullptr);
    // Five stored coordinates make four vertices, as the closing one repeats the first.
    EXPECT_EQ(outline->getVertexCount(), 4);
    // Five part lists and the outline were asked for, yet one request served them: the first
    // access has to fetch for every base. A base that loaded for itself would raise the count.
    EXPECT_EQ(memoReads() - before, 1u);

    CurtainWallPanel* panel = wall->PanelMemo::getPart(1);
    ASSERT_NE(panel, nullptr);
    // Part indexes are zero-based: index 1 is the second panel entry, the one with 2.5.
    EXPECT_EQ(panel->getRecordDouble(), 2.5);
    EXPECT_EQ(panel->getOwnerLink().getGuid(), Guid(WallGuid));
    EXPECT_EQ(wall->FrameMemo::getPart(2)->getPosition().x, 8.0);

    // A segment reads its contour and its own frames from its own memo, in one more request.
    CurtainWallSegment* second = wall->SegmentMemo::getPart(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLinkGuid(), Guid(SegmentGuids[1]));
    EXPECT_EQ(second->getPosition().x, 4.0);
    // The caller owns the polygon getFootprint answers.
    std::unique_ptr<CadPolygon> contour(second->getFootprint());
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->getVertexCount(), 4);
    EXPECT_TRUE(contour->isClosed());
    // One frame, not the wall's three: the segment reads its own memo here.
    EXPECT_EQ(second->FrameMemo::getPartCount(), 1u);
    // Contour and frames of the segment together cost a single further request, since the first of
    // them loads the memo for both.
    EXPECT_EQ(memoReads() - before, 2u);
    const PolyEdge line = second->getReferenceLine();
    EXPECT_EQ(line.getStart().x, 4.0);
    EXPECT_EQ(line.end.x, 8.0);
    // A sweep of zero means a straight line.
    EXPECT_EQ(line.end.getSweep(), 0.0);
}

TEST_F(CurtainWallTest, MemoRecordCarriesPolygonSegmentsAndFramesAndReadsBackAlike) {
    addWall();
    auto wall = read();
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(wall->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    // The mask names the parts the record carries. Panels, junctions and accessories are neither
    // in the mask nor in the record, which is what lets the host keep its own when the wall is
    // stored.
    EXPECT_EQ(mask, mm::Polygon | mm::CurtainWallSegments | mm::CurtainWallFrames);
    EXPECT_EQ(memo->cwPanels, nullptr);
    EXPECT_EQ(memo->cwJunctions, nullptr);
    EXPECT_EQ(memo->cwAccessories, nullptr);

    // The parts read back from the record hold the records the written parts make.
    ElementMemoStore store(memo.release());
    // The store now holds the memo released above, and the new element takes its parts from there
    // instead of from the host.
    std::unique_ptr<Element> made(wall->getLink().createElement(wall->getHostRecord(), &store));
    auto* back = dynamic_cast<CurtainWall*>(made.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->SegmentMemo::getPartCount(), 2u);
    ASSERT_EQ(back->FrameMemo::getPartCount(), 3u);
    // Compares a record newly made from the written part with the one the part read back holds.
    // Inside the loop the local name read hides the fixture's method.
    for (std::uint32_t i = 0; i < 2; ++i) {
        std::unique_ptr<hostapi::ElementRecord> written(wall->SegmentMemo::getPart(i)->makeHostRecord());
        const hostapi::ElementRecord& read = back->SegmentMemo::getPart(i)->getHostRecord();
        EXPECT_EQ(read.header.guid, written->header.guid);
        EXPECT_EQ(read.header.typeID, written->header.typeID);
        EXPECT_EQ(read.cwSegment.owner, written->cwSegment.owner);
        EXPECT_EQ(read.cwSegment.end.x, written->cwSegment.end.x);
    }
    EXPECT_EQ(back->FrameMemo::getPart(1)->getHostRecord().cwFrame.position.x, 4.0);
    EXPECT_EQ(back->PolygonMemo::getPolygon()->getVertexCount(), 4);

    // Storing the wall replaces the three parts written and keeps the panels, junction and accessory.
    const standin::MemoParts before = *db().memoParts(WallGuid);
    // The pen is changed so that the last check can show that the record was stored along with the
    // memo parts.
    wall->setPen(pen(7), 1);
    ASSERT_TRUE(plan().storeElement(*wall));
    // The earlier state was copied, while this is a reference to what the host holds now. With two
    // references the comparison would only set the stored parts against themselves.
    const standin::MemoParts& after = *db().memoParts(WallGuid);
    for (auto member :
         {&hostapi::ElementMemo::cwPanels, &hostapi::ElementMemo::cwJunctions, &hostapi::ElementMemo::cwAccessories})
        EXPECT_EQ(*after.part(member), *before.part(member));
    auto again = read();
    EXPECT_EQ(again->SegmentMemo::getPartCount(), 2u);
    EXPECT_EQ(again->FrameMemo::getPart(2)->getPosition().x, 8.0);
    EXPECT_EQ(again->PanelMemo::getPartCount(), 2u);
    EXPECT_EQ(indexOf(again->getPen(1)), 7);
}

TEST_F(CurtainWallTest, PartArraysReadWholeEntriesOnly) {
    standin::MemoParts memo;
    standin::Bytes segments = bytesOf(std::vector{segmentEntry(0), segmentEntry(1), segmentEntry(0)});
    // Cuts half an entry off three, leaving two and a half. Only the two whole ones may come out
    // as parts.
    segments.resize(segments.size() - sizeof(hostapi::CurtainWallSegmentEntry) / 2);
    memo.setPart(&hostapi::ElementMemo::cwSegments, segments);
    memo.setPart(&hostapi::ElementMemo::cwAccessories, {});
    // The empty braces leave the owner Guid at its default, which the link then has to answer as
    // null.
    memo.set(&hostapi::ElementMemo::cwJunctions, std::vector<hostapi::CurtainWallJunctionEntry>{
                                                     {headerOf(hostapi::elemtype::CurtainWallJunction, {0xB, 1}), {}}});
    addWall(memo);
    auto wall = read();
    EXPECT_EQ(wall->SegmentMemo::getPartCount(), 2u);
    // An empty list answers null for part 0, whereas a filled list throws for an index past its
    // end, as the frames do next.
    EXPECT_EQ(wall->AccessoryMemo::getPart(0), nullptr);
    EXPECT_EQ(wall->AccessoryMemo::getPartCount(), 0u);
    try {
        // The wall has the three default frames, so 5 is out of range. The message is checked as
        // well as the exception's type.
        wall->FrameMemo::getPart(5);
        FAIL() << "no error for a part past the end";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    CurtainWallJunction* junction = wall->JunctionMemo::getPart(0);
    ASSERT_NE(junction, nullptr);
    EXPECT_TRUE(junction->getOwnerLink().getGuid().isNull());

    // A list that cannot be that long is refused before anything is made.
    SegmentMemo::SegmentList list;
    EXPECT_THROW(SegmentMemo::reserveParts(list, list.max_size() + 1), std::length_error);

    // A copy holds clones of the parts.
    std::unique_ptr<CurtainWall> copy(wall->clone());
    // The original goes first, so a copy that merely shared its parts would be left pointing at
    // deleted ones.
    wall.reset();
    ASSERT_EQ(copy->SegmentMemo::getPartCount(), 2u);
    EXPECT_EQ(copy->SegmentMemo::getPart(1)->getLinkGuid(), Guid(SegmentGuids[1]));
}

TEST_F(CurtainWallTest, AttributesReferenceLineAndQuantities) {
    addWall();
    auto wall = read();
    // A reference into the wall's live record: the checks after each setPen see the change without
    // fetching the record again.
    const hostapi::CurtainWallRecord& w = wall->getHostRecord().curtainWall;
    // Part 2 has a pen of its own, so neither the pen of part 1 nor that of part 6 may move.
    wall->setPen(pen(9), 2);
    EXPECT_EQ(w.pen, 2);
    EXPECT_EQ(w.pen6, 16);
    // Without the own pens switch part 6 is the material's first pen, whatever the record holds.
    EXPECT_EQ(indexOf(wall->getPen(6)), 21);
    // Part 0 stands for the whole wall: one call sets the pens of the single parts too, here from
    // 2 and 16 to 9.
    wall->setPen(pen(9), 0);
    EXPECT_EQ(w.pen, 9);
    EXPECT_EQ(w.pen6, 9);
    EXPECT_EQ(w.pen8, 9);
    // With the switch on, the record's pen 9 is answered for part 8 instead of a pen of the
    // building material.
    wall->getWritableHostRecord().curtainWall.ownPens = 1;
    EXPECT_EQ(indexOf(wall->getPen(8)), 9);
    // getFill answers a new pattern or null, so each result is held by a pointer that deletes it.
    EXPECT_EQ(std::unique_ptr<Pattern>(wall->getFill(3)), nullptr);
    EXPECT_NE(std::unique_ptr<Pattern>(wall->getFill(1)), nullptr);

    const PolyEdge line = wall->getReferenceLine();
    EXPECT_EQ(line.getStart().x, 0.0);
    EXPECT_EQ(line.end.x, 8.0);
    EXPECT_EQ(line.end.getSweep(), 0.0);

    hostapi::ElementQuantity q;
    q.curtainWall.edgeArea = 1.5;
    // The array is zero-based: values[2] is what getQuantity3 answers, while getQuantity4 stays at
    // 0 because nothing was set for it.
    q.curtainWall.values[2] = 3.0;
    q.curtainWall.surfaceArea = 20.0;
    q.curtainWall.length = 8.0;
    q.curtainWall.height = 3.0;
    // Set after the wall was read, so the getters have to ask the host when called and cannot rely
    // on anything taken at reading.
    db().setQuantities(WallGuid, q);
    EXPECT_EQ(wall->getEdgeArea(), 1.5);
    EXPECT_EQ(wall->getQuantity3(), 3.0);
    EXPECT_EQ(wall->getQuantity4(), 0.0);
    EXPECT_EQ(wall->getSurfaceArea(), 20.0);
    EXPECT_EQ(wall->getLength(), 8.0);
    EXPECT_EQ(wall->getHeight(), 3.0);

    // A panel asks the host for its own quantities.
    hostapi::ElementRecord panelRecord;
    // The Guid is the one the panel entries in the wall's memo carry; the host's quantities are
    // found by it, not by the wall's.
    panelRecord.header = headerOf(hostapi::elemtype::CurtainWallPanel, {0xA, 1});
    db().addElement(panelRecord);
    hostapi::ElementQuantity panelValues;
    panelValues.panel.surfaceArea = 2.25;
    db().setQuantities({0xA, 1}, panelValues);
    EXPECT_EQ(wall->PanelMemo::getPart(0)->getSurfaceArea(), 2.25);
}

TEST_F(CurtainWallTest, NewWallsAndSegmentsHoldTheirPolygonsClosed) {
    // The polygon goes in open and is closed by the constructor, which also marks the record as
    // having a memo.
    CurtainWall wall(openTriangle());
    ASSERT_NE(wall.PolygonMemo::getPolygon(), nullptr);
    EXPECT_TRUE(wall.PolygonMemo::getPolygon()->isClosed());
    EXPECT_TRUE(wall.getHostRecord().header.hasMemo);

    CurtainWallSegment segment(openTriangle());
    EXPECT_TRUE(segment.CurtainWallSegmentContour::getPolygon()->isClosed());
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(segment.makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    // A segment writes its outline to the contour part, not to the coordinates that a wall's
    // polygon uses, so coords stays null.
    EXPECT_EQ(mask, mm::CurtainWallContour);
    ASSERT_NE(memo->curtainWallContour, nullptr);
    // Three vertices plus the repeated first one make 4 coordinates. The host record must give the
    // same count as the memo.
    EXPECT_EQ(memo->curtainWallContour->coordinateCount, 4);
    EXPECT_EQ(memo->coords, nullptr);
    std::unique_ptr<hostapi::ElementRecord> record(segment.makeHostRecord());
    EXPECT_EQ(record->cwSegmentContour.coordinates, 4);
    ElementMemoStore store(memo.release());
    ElementMemoStore* given = &store;
    // This segment starts from the record and link alone; its contour comes only from the memo
    // loaded next. Three vertices became 4 coordinates and have to come back as three.
    CurtainWallSegment back(segment.getHostRecord(), segment.getLink());
    back.loadMemo(mm::All, given);
    std::unique_ptr<CadPolygon> contour(back.getFootprint());
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->getVertexCount(), 3);
}

TEST_F(CurtainWallTest, CreatorsTakeTheirOwnTypesOnly) {
    Element::registerCurtainWallCreators(); // a second time: nothing changes
    const std::pair<std::int16_t, Element::Creator> creators[] = {
        {hostapi::elemtype::CurtainWallAccessory, &CurtainWallAccessory::create},
        {hostapi::elemtype::CurtainWallFrame, &CurtainWallFrame::create},
        {hostapi::elemtype::CurtainWallJunction, &CurtainWallJunction::create},
        {hostapi::elemtype::CurtainWallPanel, &CurtainWallPanel::create},
        {hostapi::elemtype::CurtainWall, &CurtainWall::create},
        {hostapi::elemtype::CurtainWallSegment, &CurtainWallSegment::create}};
    for (const auto& [type, creator] : creators) {
        // Even after the second registration the lookup must answer the same function.
        EXPECT_EQ(Element::findCreator(type, false), creator);
        hostapi::ElementRecord record;
        record.header.typeID = type;
        std::unique_ptr<Element> made(Element::create(record, ElementLink(element_id(std::uint8_t(type)), 0)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getTypeID(), type);
        // Offered a plain wall, a creator has to answer null rather than build its class around a
        // foreign record.
        record.header.typeID = hostapi::elemtype::Wall;
        EXPECT_EQ(creator(record, ElementLink()), nullptr);
    }
}
