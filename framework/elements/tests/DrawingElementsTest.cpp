// A drawing's elements through the stand-in host: reading, filters, counting, iteration, sections,
// selection, edits, data blocks and the tool commands, on a plan of 20 elements of three test types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/User.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "elements/ProxyElem.h"
#include "geometry/CadPoint.h"
#include "geometry/Cube.h"
#include "hostapi/ElementRoles.h"
#include "model/BaseElemSelection.h"
#include "model/Composite.h"
#include "model/HostProject.h"
#include "model/Layer.h"
#include "model/Material.h"
#include "model/Views.h"
#include "model/tests/ProjectFixture.h"
#include "standin/ElementRoles.h"

using namespace kestrova;

namespace {

namespace err = hostapi::err;
// These are type codes, not classes. makeTest answers for the three of them with one test class,
// so the drawing's own work is tested without real walls, slabs or lines.
constexpr std::int16_t Wall = 1, Slab = 8, Line = 19;

// A test element class of any type; its link names the host variation (1 or 2) as its variation.
class TestElem : public Element {
public:
    TestElem(const hostapi::ElementRecord& record, const ElementLink& link) : Element(link), record_(record) {
        // The parameter link hides the member of the same name, so the member needs this-> to be
        // changed. Variations of 3 and more leave the link as it was given.
        if (record.header.variationID < 3)
            this->link.elementID.variation = std::uint8_t(record.header.variationID);
    }
    TestElem* clone() const override { return new TestElem(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    // Without text it gives null and an empty mask. With text the mask names the text part, and
    // the caller owns the new memo and the block inside it.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override {
        mask = memoText_ ? hostapi::memomask::TextContent : 0;
        if (!memoText_)
            return nullptr;
        auto* memo = new hostapi::ElementMemo;
        // The block is exactly as long as the text, with no closing zero. Whoever reads it must
        // take the length from getHandleSize.
        memo->textContent = allocateHandle(int(memoText_->size()));
        copyMemory(*memo->textContent, memoText_->data(), int(memoText_->size()));
        return memo;
    }
    // Open to the tests, which set it to give an element a memo and reset it to take the memo
    // away.
    std::optional<std::string> memoText_;

private:
    hostapi::ElementRecord record_;
};

// Null refuses a record of some other type, which leaves it to a further creator.
Element* makeTest(const hostapi::ElementRecord& record, const ElementLink& link) {
    const std::int16_t t = record.header.typeID;
    return t == Wall || t == Slab || t == Line ? new TestElem(record, link) : nullptr;
}

// An element selection over a fixed list, keeping the headers a tool command hands back.
class ListSelection : public BaseElemSelection {
public:
    explicit ListSelection(std::vector<ElementLink> links) : links_(std::move(links)) {}
    // An empty selection is reported as null and not as an empty list. Otherwise the caller gets a
    // new list with a new link for each member.
    ElementLinkList* makeList() override {
        if (links_.empty())
            return nullptr;
        auto* list = new ElementLinkList;
        for (const ElementLink& l : links_)
            list->push_back(new ElementLink(l));
        return list;
    }
    int getCount() const override { return int(links_.size()); }
    void refreshLinks(char** headers, int count) override {
        // The headers arrive through a pointer to a pointer, as one run of records. They are
        // copied out, so the checks can read them after the command has returned.
        refreshed.assign(reinterpret_cast<hostapi::ElementHeader*>(*headers),
                         reinterpret_cast<hostapi::ElementHeader*>(*headers) + count);
    }
    std::vector<hostapi::ElementHeader> refreshed;

private:
    std::vector<ElementLink> links_;
};

// SetUp fills one plan with 20 elements and a section with five section elements, and the tests
// address them by number through guids and sectionElems. Nearly all expected counts rest on that
// layout: a further element, or a different layer, lock or status, changes results throughout the
// file.
class DrawingElements : public kestrova::testing::ProjectFixture {
protected:
    // Names the renovation filter that hides status 3. The project uses it as its current filter,
    // and slab 11 alone has that status.
    static constexpr hostapi::Guid Demolition{0xDE30, 1};

    void SetUp() override {
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
        // With true the creator goes into the list that is asked first. The registry test below
        // relies on this when it adds a second creator for slabs to the other list.
        Element::registerCreator(Wall, &makeTest, true);
        Element::registerCreator(Slab, &makeTest, true);
        Element::registerCreator(Line, &makeTest, true);
        // 8 walls (variations 0, 0, 0, 0, 1, 1, 2, 2), 6 slabs, 6 lines; wall 0 has a data block,
        // walls 1 and 2 are locked, slab 3 is demolished (status 3), line 5 lies on layer 9.
        for (int i = 0; i < 20; ++i) {
            hostapi::ElementRecord r;
            r.header.typeID = i < 8 ? Wall : i < 14 ? Slab : Line;
            r.header.variationID = i >= 4 && i < 6 ? 1 : i >= 6 && i < 8 ? 2 : 0;
            r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            r.header.locked = i == 1 || i == 2;
            r.header.renovationStatus = i == 11 ? 3 : 1;
            r.header.layer = i == 19 ? 9 : 1;
            r.idText = "E-" + std::to_string(i);
            std::optional<hostapi::UserData> data;
            if (i == 0)
                data = hostapi::UserData{1, 0x5757, 12, {1, 2, 3}};
            guids.push_back(db().addElement(r, {}, data));
        }
        // One bit stands for each status: 1 shifted by 3 hides status 3, so five of the six slabs
        // remain under this filter.
        db().setRenovationHidden(Demolition, 1u << 3);
        host.model().project.renovationFilter = Demolition;
        // Section A shows walls 0, 1, 4 and slabs 8, 9 as section elements.
        for (int parent : {0, 1, 4, 8, 9}) {
            hostapi::ElementRecord r;
            r.header.typeID = hostapi::elemtype::SectionElem;
            r.header.homeDatabase = {hostapi::dbkind::Section, SectionA};
            r.sectionElem.parentGuid = guids[std::size_t(parent)];
            r.sectionElem.parentType = parent < 8 ? Wall : Slab;
            // The positions here follow the parents: sectionElems[0], [1] and [2] show walls 0, 1
            // and 4, and [3] and [4] show slabs 8 and 9.
            sectionElems.push_back(db().addElement(r));
        }
    }
    void TearDown() override {
        // The creators are registered through static functions and outlive the fixture's objects,
        // so they are released here, before the project goes.
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }

    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }
    Drawing& section() { return *project().getSection(Guid(SectionA)); }
    ElementLink linkOf(int i) { return ElementLink(Guid(guids[std::size_t(i)]), &plan()); }
    std::size_t elementCalls(const char* service) { return host.log().count("elements", service); }
    // Replaces the host's selection. The order of the numbers is kept, and findSelected depends on
    // it.
    void selectHost(std::initializer_list<int> which) {
        std::vector<hostapi::Neighbour> records;
        for (int i : which)
            records.push_back({ElementLink::typeSelectionCode(i < 8    ? Wall
                                                              : i < 14 ? Slab
                                                                       : Line),
                               guids[std::size_t(i)], 1, 0});
        // An empty list with false clears the whole selection, so nothing from an earlier call is
        // left among the new records.
        db().selectElements({}, false);
        db().selectElements(records, true);
        // The drawing may already hold a selection it read before. After the reset it has to read
        // the new one.
        plan().reset();
    }
    template <class It> static std::vector<Guid> walk(It it) {
        std::vector<Guid> seen;
        // advance(true) deletes the element just visited, so its Guid is copied first. The walk
        // ends when the iterator holds no element.
        for (; it.get(); it.advance(true))
            seen.push_back(it.getCurrent().getLinkGuid());
        return seen;
    }

    std::vector<hostapi::Guid> guids;
    std::vector<hostapi::Guid> sectionElems;
};

TEST_F(DrawingElements, CountingCollectingAndIteratingOverFilters) {
    // Two walls, a slab and a line: this gives the 4 of the selected case and the 2 of the
    // selected walls.
    selectHost({0, 4, 8, 15});
    struct Case {
        const char* name;
        Drawing::Filter filter;
        // Counting works from the host's list and never makes an element, so conditions tested on
        // a made element do not lower this number. That is why it can be larger than the iterated
        // one.
        unsigned counted;  // countElements
        unsigned iterated; // elements made by the iterator
    };
    Drawing::Filter renovation(0x400, element_id(Slab), false, true, false);
    Drawing::Filter ownRenovation = renovation;
    // The filter's own Guid takes the place of the project's current one. No statuses are hidden
    // under it, so the sixth slab is counted again.
    ownRenovation.renovationFilter = Guid(hostapi::Guid{0x5AFE, 1}); // hides nothing
    // A variation of 0 matches whatever variation is asked for. The four walls with 0 and the two
    // with the variation asked for make 6 of the 8.
    const Case cases[] = {
        {"all", Drawing::Filter(false, false), 20, 20},
        {"walls", Drawing::Filter(element_id(Wall), false, true, false), 8, 8},
        // The variation is not asked of the host list: counting takes every wall, iterating one variation.
        {"walls of variation 1", Drawing::Filter(element_id(Wall, 1), false, true, false), 8, 6},
        {"walls of variation 2", Drawing::Filter(element_id(Wall, 2), false, true, false), 8, 6},
        {"selected", Drawing::Filter(true, false), 4, 4},
        {"selected walls", Drawing::Filter(element_id(Wall), true, true, false), 2, 2},
        // withDataOnly acts only when elements are made.
        {"with data", Drawing::Filter(false, true), 20, 1},
        {"slabs, current renovation filter", renovation, 5, 5},
        {"slabs, own renovation filter", ownRenovation, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan().countElements(c.filter), c.counted);
        ElementLinkList links;
        plan().collect(c.filter, links);
        // collect gathers links without making elements, so it must agree with the count and not
        // with the iterator.
        EXPECT_EQ(links.size(), c.counted);
        EXPECT_EQ(walk(plan().makeIterator(c.filter, false)).size(), c.iterated);
    }
}

TEST_F(DrawingElements, MakingElementsThroughFilters) {
    selectHost({3});
    const Drawing::Filter selectedOnly(true, false);
    // Null here does not mean a missing element: wall 2 can be read, but the filter turns it down.
    EXPECT_EQ(plan().makeElement(linkOf(2), &selectedOnly), nullptr); // exists, not selected
    std::unique_ptr<Element> selected(plan().makeElement(linkOf(3), &selectedOnly));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->getLink().picked);

    // accept refuses elements only when they are made.
    struct OnlyLayer9 : Drawing::Filter {
        OnlyLayer9() : Filter(false, false) {}
        // A copy made through the base's clone would lose the accept below. Each filter with its
        // own accept therefore needs its own clone.
        OnlyLayer9* clone() const override { return new OnlyLayer9(*this); }
        bool accept(const Element& e) const override { return e.getLayerIndex() == 9; }
    } onlyLayer9;
    EXPECT_EQ(plan().countElements(onlyLayer9), 20u);
    EXPECT_EQ(walk(plan().makeIterator(onlyLayer9, false)).size(), 1u);

    // getElement reads from any database and loads the data block.
    std::unique_ptr<Element> first(section().getElement(linkOf(0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLinkGuid(), Guid(guids[0]));
    std::unique_ptr<MemoryBlock> data(first->getUserData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSize(), 3);
    EXPECT_EQ(plan().getElement(ElementLink(Guid(hostapi::Guid{9, 9}), &plan())), nullptr);
}

// With recordOnly set, the walk must give the same elements in the same order as the normal walk
// while asking the host for less.
TEST_F(DrawingElements, ARecordOnlyWalkMakesTheSameElementsFromTheirRecordsAlone) {
    selectHost({0, 4, 8});
    // The filter comes in by value, so the case keeps its normal form for the comparison walk.
    const auto recordOnly = [](Drawing::Filter filter) {
        filter.recordOnly = true;
        return filter;
    };
    struct Case {
        const char* name;
        Drawing::Filter filter;
        std::size_t iterated;
    };
    const Case cases[] = {
        // The variation and the type are checked on the made element, as the bare links carry none.
        {"walls of variation 1", Drawing::Filter(element_id(Wall, 1), false, true, false), 6},
        {"slabs, current renovation filter", Drawing::Filter(0x400, element_id(Slab), false, true, false), 5},
        {"selected walls", Drawing::Filter(element_id(Wall), true, true, false), 2},
        {"with data", Drawing::Filter(false, true), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Guid> made = walk(plan().makeIterator(recordOnly(c.filter), false));
        EXPECT_EQ(made.size(), c.iterated);
        // Comparing the Guids in sequence also catches a walk that has the right number of
        // elements but the wrong ones.
        EXPECT_EQ(made, walk(plan().makeIterator(c.filter, false)));
    }

    // Per element one record read: no header per link, no host test, no selection, no data block
    // until it is asked for, and so no pick data of the selected wall 0.
    const char* services[] = {"getElementHeader", "testElement", "getSelection", "getUserData", "getElement"};
    std::vector<std::size_t> before;
    for (const char* service : services)
        before.push_back(elementCalls(service));
    // Drops what the plan learned during the walks above, so a saving seen below is not due to
    // something it still held.
    plan().reset();
    const Drawing::Filter walls = recordOnly(Drawing::Filter(element_id(Wall), false, true, false));
    Drawing::iterator it = plan().makeIterator(walls, false);
    // Making the iterator already makes its first element. This is the one getElement call counted
    // below.
    ASSERT_NE(it.get(), nullptr);
    // Wall 0 is selected in the host. The link does not say so, because this walk never asks for
    // the selection.
    EXPECT_FALSE(it.getCurrent().getLink().picked);
    for (std::size_t i = 0; i + 1 < std::size(services); ++i)
        EXPECT_EQ(elementCalls(services[i]), before[i]) << services[i];
    EXPECT_EQ(elementCalls("getElement"), before.back() + 1);
    // The block is fetched at this point, on request, so leaving it out of the walk loses nothing.
    std::unique_ptr<MemoryBlock> data(it.getCurrent().getUserData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSize(), 3);
}

TEST_F(DrawingElements, IteratorsWriteVisitedElementsAndWalkBothWays) {
    const Drawing::Filter walls(element_id(Wall), false, true, false);
    const std::size_t before = elementCalls("changeElement");
    {
        // With true the iterator writes each element to the host as it moves on from it.
        Drawing::iterator it = plan().makeIterator(walls, true);
        for (int visited = 0; visited < 3; ++visited) {
            it.getCurrent().setLayerIndex(5);
            // The write happens in this step. After three steps walls 0, 1 and 2 are stored, and
            // wall 3 is the current one.
            it.advance(true);
        }
        it.getCurrent().setLayerIndex(5); // current when destroyed: not written
    }
    EXPECT_EQ(elementCalls("changeElement") - before, 3u);
    hostapi::ElementHeader h;
    h.guid = guids[3];
    db().getElementHeader(h);
    // Wall 3 was changed as an object but never stepped past, so the host still has it on layer 1.
    // Leaving a loop early therefore loses the change to the current element.
    EXPECT_EQ(h.layer, 1);
    h.guid = guids[2];
    db().getElementHeader(h);
    // Wall 2 is locked, and its new layer is written all the same.
    EXPECT_EQ(h.layer, 5);

    // deleteIt false hands the element over.
    Drawing::iterator it = plan().makeIterator(walls, false);
    Element* kept = it.get();
    it.advance(false);
    EXPECT_EQ(kept->getLinkGuid(), Guid(guids[0]));
    // advance(false) left this element to the caller, so it has to be deleted here.
    delete kept;

    std::vector<Guid> forward = walk(plan().makeIterator(walls, false));
    // Turned round below, this must equal the forward walk, which checks both the order and that
    // neither end is skipped.
    std::vector<Guid> backward = walk(plan().makeReverseIterator(walls, false));
    ASSERT_EQ(forward.size(), 8u);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);

    // A const iterator made from an iterator shares the snapshot.
    Drawing::const_iterator copy(plan().makeIterator(walls, false));
    EXPECT_EQ(walk(copy).size(), 8u);

    Drawing::iterator end;
    // Stepping or reading past the end throws, while get() quietly gives null. Loops must
    // therefore test get() first.
    EXPECT_THROW(end.advance(true), std::out_of_range);
    EXPECT_THROW(end.getCurrent(), std::out_of_range);
    // No element has type 30. The iterators start out at their end, and walk returns at once in
    // both directions.
    EXPECT_TRUE(walk(plan().makeIterator(Drawing::Filter(element_id(30), false, true, false), false)).empty());
    EXPECT_TRUE(walk(plan().makeReverseIterator(Drawing::Filter(element_id(30), false, true, false), false)).empty());
}

TEST_F(DrawingElements, SectionElementsResolveToTheirParents) {
    const Drawing::Filter walls(element_id(Wall), false, true, false);
    ElementLinkList links;
    // The filter asks for walls but the links found are those of the section elements that show
    // walls: 0, 1 and 4, hence three.
    section().collect(walls, links);
    ASSERT_EQ(links.size(), 3u);
    for (ElementLink* link : links)
        EXPECT_EQ(link->getTypeID().elementType, hostapi::elemtype::SectionElem);

    std::vector<Guid> parents;
    // The same filter now gives the walls themselves. For each section element the iterator makes
    // the plan element it shows.
    for (Drawing::iterator it = section().makeIterator(walls, false); it.get(); it.advance(true)) {
        const ElementLink& made = it.getCurrent().getLink();
        // The link keeps both sides. Its own drawing and Guid are those of the wall on the plan,
        // while the linked drawing and linkedGuid lead back to what is shown in the section.
        EXPECT_EQ(made.getDrawing(), &plan());
        EXPECT_EQ(made.getLinkedDrawing(), &section());
        EXPECT_NE(std::find(sectionElems.begin(), sectionElems.end(), made.linkedGuid.getRecord()), sectionElems.end());
        parents.push_back(made.getGuid());
    }
    EXPECT_EQ(parents, (std::vector<Guid>{Guid(guids[0]), Guid(guids[1]), Guid(guids[4])}));

    // Selecting plan links in the section selects their section elements.
    ElementLinkList chosen;
    chosen.push_back(linkOf(1).clone());
    // The link given belongs to the plan. The section must translate it, so the host ends up with
    // the section element selected and not the wall.
    ASSERT_TRUE(section().setSelection(chosen));
    std::vector<hostapi::Neighbour> selected;
    db().getSelection(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].selectionCode, 55);
    // Wall 1 is shown by the second section element made in SetUp.
    EXPECT_EQ(selected[0].guid, sectionElems[1]);
}

TEST_F(DrawingElements, StoringCopyingAndTransforming) {
    // A new element (no Guid) is created with its data block, and takes the host's Guid.
    hostapi::ElementRecord fresh;
    fresh.header.typeID = Line;
    // The link has a type and a drawing but no Guid, and this is what makes storeElement create an
    // element instead of changing one.
    TestElem made(fresh, ElementLink(element_id(Line), 0, &plan()));
    made.setUserData(new MemoryBlock("xyz", 3));
    ASSERT_TRUE(plan().storeElement(made));
    const Guid created = made.getLinkGuid();
    ASSERT_FALSE(created.isNull());
    EXPECT_TRUE(db().contains(created.getRecord()));
    hostapi::UserData data;
    EXPECT_EQ(db().getUserData(created.getRecord(), data), err::NoError);
    EXPECT_EQ(data.data.size(), 3u);
    // The block has reached the host, so its mark must be gone; otherwise the next store would
    // send it again.
    EXPECT_FALSE(made.isUserDataChanged());

    // An existing one is changed with its memo and mask.
    std::unique_ptr<Element> wall(plan().getElement(linkOf(3)));
    // The memo text belongs to the test class, so the element is needed as what it really is.
    // makeTest guarantees the class for a wall.
    auto& own = static_cast<TestElem&>(*wall);
    own.memoText_ = "note";
    const std::size_t creates = elementCalls("createElement");
    ASSERT_TRUE(plan().storeElement(*wall));
    // Wall 3 already has a Guid, so storing must change it in place and not make a second one.
    EXPECT_EQ(elementCalls("createElement"), creates);
    hostapi::ElementMemo memo;
    db().getMemo(guids[3], memo, 0);
    ASSERT_NE(memo.textContent, nullptr);
    EXPECT_EQ(std::string(*memo.textContent, std::size_t(getHandleSize(memo.textContent))), "note");
    // The blocks in the memo came from the host and are given back once the text has been
    // compared.
    db().disposeMemo(memo);

    // A record that says it has a memo without one is refused before the host is asked.
    own.memoText_.reset();
    // hasMemo now promises a memo while makeMemoRecord gives null. The store stops at this
    // contradiction, and the count of changes shows that the host never heard of it.
    own.getWritableHostRecord().header.hasMemo = true;
    const std::size_t changes = elementCalls("changeElement");
    EXPECT_FALSE(plan().storeElement(*wall));
    EXPECT_EQ(elementCalls("changeElement"), changes);
    // Put right again, as the same object is used for the copies below.
    own.getWritableHostRecord().header.hasMemo = false;

    ASSERT_TRUE(plan().copyElement(*wall, MoveTransform(CadPoint(1, 0, 0), CadPoint())));
    EXPECT_EQ(wall->getLinkGuid(), Guid(guids[3])); // a move keeps the Guid, a copy gets a new one
    // The second argument asks for a copy. The object then takes the link of the new element, so
    // from here on wall stands for the copy and no longer for wall 3.
    Transformation copy(Transformation::Drag, true, CadPoint());
    copy.editRecord().end = {0, 10, 0};
    ASSERT_TRUE(plan().copyElement(*wall, copy));
    EXPECT_NE(wall->getLinkGuid(), Guid(guids[3]));
    EXPECT_TRUE(db().contains(wall->getLinkGuid().getRecord()));

    std::unique_ptr<Element> moving(plan().getElement(linkOf(5)));
    // The transformations queue up in the element and reach the host together: 1 along x and 2
    // along y leave the wall's start at (1, 2).
    moving->addTransformation(new MoveTransform(CadPoint(1, 0, 0), CadPoint()));
    moving->addTransformation(new MoveTransform(CadPoint(0, 2, 0), CadPoint()));
    ASSERT_TRUE(plan().applyTransformations(*moving));
    // The queue is empty after a successful run, so the same moves cannot be applied twice.
    EXPECT_EQ(moving->takeTransformation(), nullptr);
    hostapi::ElementRecord moved;
    moved.header.guid = guids[5];
    db().getElement(moved);
    EXPECT_EQ(moved.wall.begin.x, 1);
    EXPECT_EQ(moved.wall.begin.y, 2);

    host.injector().failOnce("elements", "editElements");
    moving->addTransformation(new MoveTransform(CadPoint(1, 0, 0), CadPoint()));
    EXPECT_FALSE(plan().applyTransformations(*moving));

    EXPECT_TRUE(plan().deleteElement(linkOf(6)));
    EXPECT_FALSE(db().contains(guids[6]));
    // Nothing to delete counts as success, for a list and for a selection alike.
    EXPECT_TRUE(plan().deleteElements(ElementLinkList()));
    ListSelection none({});
    EXPECT_TRUE(plan().deleteElementsFrom(none));
}

TEST_F(DrawingElements, DataBlocks) {
    // The record is empty and the link alone leads to wall 4, which has no data block.
    TestElem noData(hostapi::ElementRecord{}, linkOf(4));
    std::int32_t version = -1, platform = -1;
    // Having no data is not an error: an empty block comes back with version 0 and platform 2. The
    // -1 set above shows that both outputs are written.
    std::unique_ptr<MemoryBlock> block(noData.readUserData(&version, &platform));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isEmpty());
    EXPECT_EQ(version, 0);
    EXPECT_EQ(platform, 2);
    host.injector().failOnce("elements", "getUserData", err::General);
    // A real error gives null, and both outputs become 0. Callers can tell it from missing data by
    // testing the pointer before isEmpty.
    block.reset(noData.readUserData(&version, &platform));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(platform, 0);

    // An empty block without keepEmpty removes the data and succeeds.
    MemoryBlock empty;
    // The third argument would keep an empty block as data. With false the block is removed, and
    // the host then reports that wall 0 has none.
    EXPECT_TRUE(plan().setElementData(linkOf(0), &empty, false, 12, 1, 0x5757));
    hostapi::UserData data;
    EXPECT_EQ(db().getUserData(guids[0], data), err::NoData);
    std::int32_t flags = -1;
    block.reset(plan().getElementData(linkOf(0), &flags, &version, &platform));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isEmpty());
    EXPECT_EQ(flags, 0);

    // writeUserData refuses an empty block and still drops the held one.
    TestElem holder(hostapi::ElementRecord{}, linkOf(4));
    holder.setUserData(new MemoryBlock("ab", 2));
    // The result is false, yet the block held since setUserData is gone. A caller that still needs
    // the old block must not rely on the refusal to keep it.
    EXPECT_FALSE(holder.writeUserData(&empty, false, 12));
    EXPECT_EQ(holder.heldUserData(), nullptr);
    MemoryBlock two("cd", 2);
    EXPECT_TRUE(holder.writeUserData(&two, false, 12));
    EXPECT_EQ(db().getUserData(guids[4], data), err::NoError);
    // The caller gave neither of these two values; writeUserData fills them in.
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0x5757);
}

// The data block and the memo go to the host each only when marked changed; a stored part loses its
// mark, and a refused memo keeps it.
TEST_F(DrawingElements, StoringTheMarkedDataBlockAndMemo) {
    std::unique_ptr<Element> wall(plan().getElement(linkOf(4)));
    auto& own = static_cast<TestElem&>(*wall);
    own.memoText_ = "kept";
    // Reads the memo straight from the database, past the object under test. It gives an empty
    // string when there is no text, and returns the memo's blocks before leaving.
    const auto storedMemo = [&] {
        hostapi::ElementMemo memo;
        db().getMemo(guids[4], memo, 0);
        std::string text = memo.textContent
                               ? std::string(*memo.textContent, std::size_t(getHandleSize(memo.textContent)))
                               : std::string();
        db().disposeMemo(memo);
        return text;
    };
    // ECHP is the request that carries a changed element, so this count tells whether the memo was
    // sent.
    const std::size_t changes = calls("ECHP");

    // The text is already set but not marked, so this call must store the data block alone.
    wall->setUserData(new MemoryBlock("ab", 2));
    ASSERT_TRUE(plan().storeElementMemo(*wall));
    EXPECT_EQ(calls("ECHP"), changes);
    EXPECT_EQ(storedMemo(), "");
    hostapi::UserData data;
    ASSERT_EQ(db().getUserData(guids[4], data), err::NoError);
    EXPECT_EQ(std::string(data.data.begin(), data.data.end()), "ab");
    EXPECT_FALSE(wall->isUserDataChanged());

    // A member of the test class changed by hand does not mark itself. The mark has to be set for
    // the memo to be sent.
    wall->setMemoChanged(true);
    ASSERT_TRUE(plan().storeElementMemo(*wall));
    EXPECT_EQ(calls("ECHP"), changes + 1);
    EXPECT_EQ(storedMemo(), "kept");
    EXPECT_FALSE(wall->isMemoChanged());

    own.memoText_ = "refused";
    wall->setMemoChanged(true);
    // The host turns down the next change, once.
    host.injector().failOnce("request", "ECHP", err::BadParameter);
    EXPECT_FALSE(plan().storeElementMemo(*wall));
    // The mark is still set after the refusal, so a later store tries again and the new text is
    // not lost without notice.
    EXPECT_TRUE(wall->isMemoChanged());
    EXPECT_EQ(storedMemo(), "kept");
}

// A link that carries the section element showing its plan element addresses the section element only
// in the section; in the plan the same link adds and removes the plan element.
TEST_F(DrawingElements, SelectionChangesAddressSectionElementsOnlyInTheSection) {
    // The three operations take their links in different forms, as a selection, a list and a
    // single link, and must all choose the same Guid.
    enum Op { Add, Deselect, DeselectOne };
    const hostapi::Guid wall = guids[4], shownInSection = sectionElems[2];
    const struct {
        bool inSection;
        Op op;
        std::vector<hostapi::Guid> after;
    } cases[] = {
        {false, Add, {wall}},     {true, Add, {shownInSection}},          {false, Deselect, {shownInSection}},
        {true, Deselect, {wall}}, {false, DeselectOne, {shownInSection}}, {true, DeselectOne, {wall}},
    };
    // Its Guid is that of wall 4, and its linkedGuid that of the section element showing it. Each
    // case uses this one link.
    const ElementLink shown = CutPlane::findSectionElement(section(), linkOf(4));
    ASSERT_EQ(shown.linkedGuid, Guid(shownInSection));
    for (const auto& c : cases) {
        db().selectElements({}, false);
        // Removing starts with both elements selected. What is left shows which one was addressed:
        // deselecting on the plan takes the wall and leaves the section element, and in the
        // section it is the reverse.
        if (c.op != Add)
            db().selectElements({{ElementLink::typeSelectionCode(Wall), wall, 1, 0}, {55, shownInSection, 1, 0}}, true);
        Drawing& drawing = c.inSection ? section() : plan();
        ListSelection one({shown});
        ElementLinkList links;
        links.push_back(shown.clone());
        const bool ok = c.op == Add        ? drawing.addToSelectionFrom(one)
                        : c.op == Deselect ? drawing.deselect(links)
                                           : drawing.deselectElement(shown);
        EXPECT_TRUE(ok);
        std::vector<hostapi::Neighbour> selected;
        db().getSelection(selected);
        std::vector<hostapi::Guid> after;
        for (const hostapi::Neighbour& n : selected)
            after.push_back(n.guid);
        EXPECT_EQ(after, c.after) << "in section " << c.inSection << ", operation " << c.op;
    }
}

TEST_F(DrawingElements, SelectionAndToolCommands) {
    EXPECT_EQ(plan().findSelected(element_id()), nullptr); // nothing selected
    selectHost({8, 0, 9, 15});
    std::unique_ptr<Element> last(plan().findSelected(element_id()));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getLinkGuid(), Guid(guids[15]));
    std::unique_ptr<Element> slab(plan().findSelected(element_id(Slab)));
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->getLinkGuid(), Guid(guids[9]));
    std::unique_ptr<Element> wall(plan().findSelected(element_id(Wall, 2))); // wall 0's variation 0 matches any
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getLinkGuid(), Guid(guids[0]));
    EXPECT_EQ(plan().findSelected(element_id(Line + 1)), nullptr);

    ListSelection none({});
    // Selecting from an empty selection is not skipped: it clears what the host had selected.
    ASSERT_TRUE(plan().selectFrom(none));
    std::vector<hostapi::Neighbour> selected;
    db().getSelection(selected);
    EXPECT_TRUE(selected.empty());
    // No selection is null here and not an empty list, so callers must test the result.
    EXPECT_EQ(plan().getSelection(), nullptr);

    ListSelection three({linkOf(10), linkOf(11), linkOf(12)});
    ASSERT_TRUE(plan().group(three));
    // Three elements go out in one request, not one request each.
    EXPECT_EQ(host.log().count("request", "GRUP"), 1u);
    // The host's headers come back through refreshLinks in the order of the members, so they can
    // be compared by position. The first and third share the new group.
    ASSERT_EQ(three.refreshed.size(), 3u);
    EXPECT_FALSE(hostapi::Guid(three.refreshed[0].groupGuid).isNull());
    EXPECT_EQ(three.refreshed[0].groupGuid, three.refreshed[2].groupGuid);
    ASSERT_TRUE(plan().lockElements(three));
    EXPECT_TRUE(three.refreshed[1].locked);
    ElementLinkList unlock;
    // Walls 1 and 2 are the two that SetUp locks. Reading wall 2 again below shows that the list
    // form works as the selection form does.
    unlock.push_back(linkOf(1).clone());
    unlock.push_back(linkOf(2).clone());
    ASSERT_TRUE(plan().unlockElements(unlock));
    EXPECT_EQ(host.log().count("request", "LOCK"), 1u);
    EXPECT_EQ(host.log().count("request", "ULCK"), 1u);
    hostapi::ElementHeader h;
    h.guid = guids[2];
    db().getElementHeader(h);
    EXPECT_FALSE(h.locked);
    ASSERT_TRUE(plan().bringToFront(three));
    EXPECT_EQ(three.refreshed[0].drawIndex, 14);
    EXPECT_TRUE(plan().lockElements(ElementLinkList())); // nothing to send
}

// A tool command's refresh reads each member's record again, not only the header the host hands back,
// and gives back the memo record a member made for its mask.
TEST_F(DrawingElements, AnElementSelectionReadsItsMembersAgainAfterAToolCommand) {
    ElementSelection<Element> walls;
    ElementLinkList links;
    for (int i : {3, 4})
        links.push_back(linkOf(i).clone());
    // The return value is the number of links taken in, and both walls must be among them.
    ASSERT_EQ(walls.offerLinks(links), 2);
    // Gives the second member a memo, so that building its mask during the refresh allocates a
    // block.
    static_cast<TestElem*>(walls.at(1))->memoText_ = "note";
    // Written directly into the database, so the selection can learn of it by reading the record
    // again and not from its own command.
    db().stored(guids[3])->idText = "changed by other hands";
    // Counted after everything the test itself allocates, so that a block left over from the
    // refresh shows as a difference at the end.
    const int blocks = host.memory().liveBlocks();

    ASSERT_TRUE(plan().bringForward(walls));
    EXPECT_EQ(walls.at(0)->getDrawingOrder(), 1);
    EXPECT_EQ(walls.at(1)->getDrawingOrder(), 1);
    EXPECT_EQ(walls.at(0)->getHostRecord().idText, "changed by other hands");
    EXPECT_EQ(walls.at(0)->getLinkGuid(), Guid(guids[3]));
    // The second member keeps its own text, which shows that the records are not mixed up between
    // members.
    EXPECT_EQ(walls.at(1)->getHostRecord().idText, "E-4");
    EXPECT_EQ(host.memory().liveBlocks(), blocks);
}

// Reads and objects follow one another on the same road: each element's record holds what the host
// gave it for its own type and defaults elsewhere, whatever was read or written before it.
TEST_F(DrawingElements, EachRecordHoldsOnlyWhatItsOwnElementCarries) {
    // Objects use their real class here and not the test class, so this test needs a creator of
    // its own.
    Element::registerCreator(Object::TypeCode, &Object::create, true);
    hostapi::ElementRecord o;
    o.header.typeID = Object::TypeCode;
    o.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    o.idText = "O-1";
    o.object.a = 2.5;
    o.object.position = {3, 4};
    const ElementLink object(Guid(db().addElement(o)), &plan());
    hostapi::ElementRecord w;
    w.header.typeID = Wall;
    w.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    w.wall.thickness = 0.4;
    const ElementLink wall(Guid(db().addElement(w)), &plan());

    // Throws when nothing was read, so that the calls chained to the result never meet a null
    // pointer.
    auto read = [&](const ElementLink& link) {
        std::unique_ptr<Element> e(plan().getElement(link));
        if (!e)
            throw std::logic_error("not read");
        return e;
    };
    // An object read, then a wall: the wall's record has no object part.
    EXPECT_EQ(read(object)->getHostRecord().object.a, 2.5);
    std::unique_ptr<Element> w1 = read(wall);
    // The object was read just before. Its 2.5 must not turn up in the wall, so the part is
    // compared with an untouched one.
    EXPECT_EQ(w1->getHostRecord().object, hostapi::ObjectRecord{});
    EXPECT_EQ(w1->getHostRecord().wall.thickness, 0.4);
    // Freed before the next read, so that leftovers in storage used again would show in the line's
    // record.
    w1.reset();
    // A wall read, then a line: the line's record has no wall part.
    std::unique_ptr<Element> line = read(linkOf(15));
    EXPECT_EQ(line->getHostRecord().wall, hostapi::WallRecord{});
    EXPECT_EQ(line->getHostRecord().idText, "E-15");
    line.reset();
    // An object written beyond its own parts, then another object and a line.
    {
        std::unique_ptr<Element> first = read(object);
        // An object has no wall part of its own, yet the record has room for one. The clone must
        // carry even this, while a fresh read must not.
        first->getWritableHostRecord().wall.thickness = 0.7;
        first->getWritableHostRecord().idText = "changed";
        std::unique_ptr<Element> copy(first->clone());
        EXPECT_EQ(copy->getHostRecord(), first->getHostRecord());
    }
    std::unique_ptr<Element> second = read(object);
    EXPECT_EQ(second->getHostRecord().wall, hostapi::WallRecord{});
    // The host has O-1 for this object, but an object's record is read without its ID text.
    // Neither that text nor the one written above may appear.
    EXPECT_TRUE(second->getHostRecord().idText.empty());
    EXPECT_EQ(second->getHostRecord().object.position.x, 3.0);
    second.reset();
    EXPECT_EQ(read(linkOf(15))->getHostRecord().object, hostapi::ObjectRecord{});
}

TEST_F(DrawingElements, IdTextsAndHeaders) {
    std::unique_ptr<Element> onPlan(plan().getElement(linkOf(7)));
    ASSERT_NE(onPlan, nullptr);
    EXPECT_EQ(std::string(onPlan->getInfoString(true).getText()), "E-7"); // compound text equals the ID text
    ElementLink found;
    // A made-up address that is never followed. It shows that getElementHeader replaces the
    // pointer, which the check for null alone would not tell.
    Storey* storey = reinterpret_cast<Storey*>(1);
    Layer layer;
    ASSERT_TRUE(plan().getElementHeader(Guid(guids[7]), &found, &layer, &storey));
    EXPECT_EQ(layer.getIndex().index, 1);
    EXPECT_EQ(found.getGuid(), Guid(guids[7]));
    ASSERT_NE(storey, nullptr);
    EXPECT_EQ(storey->getIndex().index, 0);
    // On failure the outputs are reset and do not keep the values of wall 7: the layer goes to
    // index 0 and the link loses its Guid. Null is accepted for an output that is not wanted.
    EXPECT_FALSE(plan().getElementHeader(Guid(hostapi::Guid{4, 4}), &found, &layer, nullptr));
    EXPECT_EQ(layer.getIndex().index, 0);
    EXPECT_TRUE(found.getGuid().isNull());
    EXPECT_TRUE(plan().runParameterScript(linkOf(7)));
    EXPECT_EQ(host.log().count("request", "RPAS"), 1u);
}

TEST_F(DrawingElements, QuantitiesFillOnlyTheMarkedMembersOfTheirOwnRecords) {
    hostapi::ElementQuantity values;
    values.volume = 2.5;
    values.surface = 7.0;
    values.length = 3.0;
    values.area = 1.5;
    values.height = 2.8;
    values.perimeter = 9.0;
    // Material 3 appears in two entries and material 4 in one. They are kept apart here, so adding
    // up per material is left to the reader of the entries.
    db().setQuantities(guids[0], values, {{1.0, 4.0, 3}, {0.5, 2.0, 4}, {0.25, 1.0, 3}});
    ElementQuantities source;
    // The mask has the layout of the quantity record, so the offset of a member in the record
    // finds its mark in the mask.
    ElementQuantities::requestMember(source.elementMask()[offsetof(hostapi::ElementQuantity, volume)]);
    ElementQuantities::requestMember(source.compositeMask()[offsetof(hostapi::CompositeQuantity, volume)]);
    ElementQuantities::requestMember(source.compositeMask()[offsetof(hostapi::CompositeQuantity, buildMatIndex)]);
    // The copy takes over the marks but has results of its own. The query below fills the copy,
    // and the source stays empty.
    ElementQuantities copy(source);
    ASSERT_TRUE(copy.query(linkOf(0)));
    EXPECT_EQ(db().lastMinOpeningSize(), 1e-5);
    EXPECT_EQ(copy.getElementValues().volume, 2.5);
    // The host has 7.0 for the surface. It stays 0 because its mark was not set, so a zero can
    // mean that a member was not requested.
    EXPECT_EQ(copy.getElementValues().surface, 0.0); // not asked for
    ASSERT_EQ(copy.getComposites().size(), 3u);
    double material3 = 0;
    for (const hostapi::CompositeQuantity& c : copy.getComposites()) {
        // Volume and material index were marked for the entries, the area was not, so it is 0
        // although the host has 4.0, 2.0 and 1.0.
        EXPECT_EQ(c.area, 0.0);
        if (c.buildMatIndex == 3)
            material3 += c.volume;
    }
    // 1.0 and 0.25 from the two entries of material 3. These sums are exact in binary, so a plain
    // comparison is enough.
    EXPECT_EQ(material3, 1.25);
    EXPECT_EQ(source.getElementValues().volume, 0.0); // the source's records are its own
    EXPECT_TRUE(source.getComposites().empty());

    // An element without a composite structure gives no entries; a host error leaves zeros.
    ASSERT_TRUE(source.query(linkOf(1)));
    EXPECT_TRUE(source.getComposites().empty());
    host.injector().failOnce("elements", "getQuantities");
    // The copy still holds the results of its first query. A failed one must clear them, or old
    // quantities would pass for new.
    EXPECT_FALSE(copy.query(linkOf(0)));
    EXPECT_EQ(copy.getElementValues().volume, 0.0);
    EXPECT_TRUE(copy.getComposites().empty());
}

TEST_F(DrawingElements, ViewRequestsHighlightAndBounds) {
    const hostapi::RGBAColor red{1, 0, 0, 1};
    ElementLinkList twice;
    twice.push_back(linkOf(0).clone());
    twice.push_back(linkOf(3).clone());
    // Wall 0 is in the list twice and must be highlighted once, which makes two elements in all.
    twice.push_back(linkOf(0).clone());
    ASSERT_TRUE(plan().highlight(twice, red, true));
    EXPECT_EQ(db().highlighted().size(), 2u);
    EXPECT_TRUE(db().highlightWireframe);
    // An empty list clears the shown highlight and succeeds.
    EXPECT_TRUE(plan().highlight(ElementLinkList(), red, false));
    EXPECT_TRUE(db().highlighted().empty());

    EXPECT_DOUBLE_EQ(plan().getModelLengthPerPixel(), 0.01);
    host.injector().failOnce("request", "PTOC");
    // A refused request gives 0, so a caller that divides by this length has to test it first.
    EXPECT_EQ(plan().getModelLengthPerPixel(), 0.0);
    EXPECT_EQ(plan().getDrawingScale(), 100.0);
    EXPECT_TRUE(plan().setDrawingScale(50.0, false));
    EXPECT_EQ(plan().getDrawingScale(), 50.0);
    EXPECT_TRUE(plan().sendRedraw());
    // The view keeps the zoom it was given until it is zoomed to fit again.
    const std::unique_ptr<Cube> fitted(plan().getExtent(false));
    ASSERT_NE(fitted, nullptr);
    // The larger corner comes first: the numbers stand for a maximum of (4, 4, 0) and a minimum of
    // (0, 0, 0), as the checks below confirm.
    EXPECT_TRUE(plan().zoomTo(Cube(4, 4, 0, 0, 0, 0)));
    EXPECT_EQ(db().viewRequests[hostapi::code::Zoom], 1);
    const std::unique_ptr<Cube> zoomed(plan().getExtent(false));
    ASSERT_NE(zoomed, nullptr);
    EXPECT_EQ(zoomed->min, CadPoint(0, 0, 0));
    EXPECT_EQ(zoomed->max.x, 4);
    EXPECT_EQ(zoomed->max.y, 4);
    EXPECT_TRUE(plan().zoomToFit());
    EXPECT_EQ(std::unique_ptr<Cube>(plan().getExtent(false))->max, fitted->max);

    // The host box with the element's absolute elevation on both corners.
    struct Raised : TestElem {
        using TestElem::TestElem;
        // The two elevations differ, so the bounds show which one was used: with true it must be
        // 4.5.
        double getElevation(bool absolute) const override { return absolute ? 4.5 : 1.5; }
    };
    // In x the box runs from 3 to 1, the wrong way round. The bounds must still have the smaller
    // value as their minimum.
    db().setBox(guids[2], hostapi::Box3D{3, 2, 0, 1, 5, 3});
    Raised raised(hostapi::ElementRecord{}, linkOf(2));
    std::unique_ptr<Cube> bounds(raised.getBounds(true));
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->min.x, 1);
    EXPECT_EQ(bounds->max.x, 3);
    EXPECT_EQ(bounds->min.z, 4.5);
    EXPECT_EQ(bounds->max.z, 4.5);
    EXPECT_EQ(raised.getDepth(), 3);
    // The box comes from the element database. Working out the bounds must not ask for those of
    // the model.
    EXPECT_EQ(host.log().count("projection", "getModelBounds"), 0u);
}

// A creator is a plain function without an object of its own, so the count has to be global, and
// the test sets it back to 0 before use.
int gAsked = 0;
Element* refuseCounting(const hostapi::ElementRecord&, const ElementLink&) {
    ++gAsked;
    return nullptr;
}

TEST_F(DrawingElements, CreatorRegistry) {
    gAsked = 0;
    Element::registerCreator(40, &refuseCounting, true);
    Element::registerCreator(40, &refuseCounting, true); // again: one entry
    Element::registerCreator(Slab, &refuseCounting, false);
    hostapi::ElementRecord unknown;
    unknown.header.typeID = 40;
    // Null is the answer when the creators registered for a type have refused. The count of 1 also
    // shows that registering the same function twice did not make it be asked twice.
    EXPECT_EQ(Element::create(unknown, ElementLink()), nullptr); // no creator takes it
    EXPECT_EQ(gAsked, 1);
    hostapi::ElementRecord slab;
    slab.header.typeID = Slab;
    // Slabs now have a creator in each list: makeTest from SetUp and the refusing one from above.
    // An element of the test class with the count still at 1 means that the second was not
    // reached.
    std::unique_ptr<Element> made(Element::create(slab, ElementLink()));
    EXPECT_NE(dynamic_cast<TestElem*>(made.get()), nullptr);
    EXPECT_EQ(gAsked, 1); // the proxy list answered before the main one
    hostapi::ElementRecord proxy;
    proxy.header.typeID = hostapi::elemtype::SectionElem;
    proxy.sectionElem.parentGuid = guids[0];
    std::unique_ptr<Element> shown(Element::create(proxy, ElementLink(element_id(29), 0, &section())));
    // From here on this name hides the fixture's section(), which was used in the line above.
    auto* section = dynamic_cast<ProxyElem*>(shown.get());
    ASSERT_NE(section, nullptr);
    // The proxy reads the element it shows through the parent's Guid. This is a new object that
    // the caller frees.
    std::unique_ptr<Element> parent(section->getShownElement());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLinkGuid(), Guid(guids[0]));
}

// changeElementParameters carries values from a source element to a target, either the whole
// record or just the members marked by a mask element. reassignElement is the narrower way, for a
// few members of the header.
TEST_F(DrawingElements, ChangingParametersAndReassigning) {
    std::unique_ptr<Element> target(plan().getElement(linkOf(3)));
    // A slab serves as the source for a wall, so it is visible that values of foreign parts are
    // carried over while the target's type stays.
    std::unique_ptr<Element> source(plan().getElement(linkOf(13)));
    source->setLayerIndex(7);
    source->getWritableHostRecord().header.renovationStatus = 2;
    source->getWritableHostRecord().slab.thickness = 0.3;

    // Without a mask every member of the source's record changes; the element keeps its own Guid.
    target->addTransformation(new MoveTransform(CadPoint(2, 0, 0), CadPoint()));
    ASSERT_TRUE(plan().changeElementParameters(*target, source.get()));
    // The whole stored record: a read gives only the wall's own part.
    hostapi::ElementRecord stored = *std::as_const(db()).stored(guids[3]);
    EXPECT_EQ(stored.header.layer, 7);
    EXPECT_EQ(stored.header.renovationStatus, 2);
    EXPECT_EQ(stored.slab.thickness, 0.3);
    // The source is a slab. Type and Guid must stay the target's own, or the wall would turn into
    // another element.
    EXPECT_EQ(stored.header.typeID, Wall);
    EXPECT_EQ(stored.wall.begin.x, 2); // the queued move followed
    EXPECT_EQ(target->getLinkGuid(), Guid(guids[3]));
    EXPECT_EQ(target->getLayerIndex(), 7);
    // The queued move was sent after the change and has left the queue.
    EXPECT_EQ(target->getTransformCount(), 0);

    // A mask record marks members: only the layer and the wall's thickness change, each on its own.
    std::unique_ptr<Element> other(plan().getElement(linkOf(4)));
    hostapi::ElementRecord before;
    before.header.guid = guids[4];
    db().getElement(before);
    source->getWritableHostRecord().wall.thickness = 0.4;
    // Made different from the target's height but not marked, so the height must stay as it was.
    // With equal heights an unwanted copy would go unseen.
    source->getWritableHostRecord().wall.height = before.wall.height + 1;
    // An element used as a mask: a member that is not zero is marked. The 1 for the layer is thus
    // a mark, and the value written is the source's 7.
    TestElem mask(hostapi::ElementRecord{}, ElementLink());
    mask.setLayerIndex(1);
    mask.getWritableHostRecord().wall.thickness = 1;
    ASSERT_TRUE(plan().changeElementParameters(*other, source.get(), &mask));
    stored = *std::as_const(db()).stored(guids[4]);
    EXPECT_EQ(stored.header.layer, 7);
    EXPECT_EQ(stored.header.renovationStatus, 1);
    EXPECT_EQ(stored.slab.thickness, 0.0);
    // The mark of 1 stands for the member and not for a value: 0.4 comes from the source.
    EXPECT_EQ(stored.wall.thickness, 0.4);
    EXPECT_EQ(stored.wall.height, before.wall.height);

    // A record that says it has a memo without one asks nothing; a host refusal is recorded.
    const std::size_t asked = calls("ECHP");
    // The record promises a memo that the test class does not give. As with storing, this is
    // caught before a request goes out, which the unchanged count shows.
    other->getWritableHostRecord().header.hasMemo = true;
    EXPECT_FALSE(plan().changeElementParameters(*other));
    EXPECT_EQ(calls("ECHP"), asked);
    other->getWritableHostRecord().header.hasMemo = false;
    host.injector().failOnce("request", "ECHP", err::BadParameter);
    EXPECT_FALSE(plan().changeElementParameters(*other));
    // The result is just false, and the reason the host gave is kept by the drawing.
    EXPECT_EQ(plan().getLastError(), err::BadParameter);

    // Reassigning changes only the header members given.
    const Layer layer6(AttributeLink(6, Layer::TypeCode));
    const Guid group(hostapi::Guid{0x6A, 1});
    std::unique_ptr<Element> line(plan().getElement(linkOf(15)));
    // Changed in the object alone. reassignElement sends what it is given and not what the object
    // holds, so the host keeps its draw index of 0.
    line->setDrawingOrder(9); // not given: not sent
    ASSERT_TRUE(plan().reassignElement(*line, &layer6, nullptr, &group));
    stored.header.guid = guids[15];
    db().getElement(stored);
    EXPECT_EQ(stored.header.layer, 6);
    EXPECT_EQ(Guid(stored.header.groupGuid), group);
    EXPECT_EQ(stored.header.drawIndex, 0);
    // Asks for the group after the change, so the object need not be read again.
    EXPECT_EQ(line->queryGroupGuid(), group);
    const std::size_t reassigned = calls("ECHP");
    // With no member given there is nothing to do, and this counts as success without a request.
    EXPECT_TRUE(plan().reassignElement(*line, nullptr, nullptr, nullptr));
    // The line lives on the plan, so the section refuses it, also without a request.
    EXPECT_FALSE(section().reassignElement(*line, &layer6, nullptr, nullptr)); // not its drawing
    EXPECT_EQ(calls("ECHP"), reassigned);
}

TEST_F(DrawingElements, Relations) {
    ASSERT_TRUE(plan().relateElements(linkOf(0), linkOf(5)));
    ElementLinkList targets;
    for (int i : {2, 9})
        targets.push_back(linkOf(i).clone());
    // Placed before the last target, so it shows that a failure does not end the run: wall 1,
    // which follows it, is still related.
    targets.push_back(new ElementLink(Guid(hostapi::Guid{7, 7}), nullptr)); // not an element: tried, fails
    targets.push_back(linkOf(1).clone());
    // One failed target makes the result false although three relations were made. False does not
    // mean that nothing has changed.
    EXPECT_FALSE(plan().relateElementsTo(linkOf(0), targets));

    ElementLinkList related;
    ASSERT_EQ(plan().addRelatedElements(linkOf(0), related), 4);
    std::vector<Guid> order;
    for (const ElementLink* l : related)
        order.push_back(l->getGuid());
    // The order is the one in which the relations were made, starting with wall 5 from the single
    // call.
    EXPECT_EQ(order, (std::vector<Guid>{Guid(guids[5]), Guid(guids[2]), Guid(guids[9]), Guid(guids[1])}));
    // The type is filled in on the link, so no element has to be made to learn that this one is a
    // slab.
    EXPECT_EQ(related[2]->getTypeID().elementType, Slab);
    EXPECT_EQ(plan().addRelatedElements(linkOf(5), related), 0); // relations go one way
    // A link without a Guid gives the same 0 as an element without relations. The two can be told
    // apart by the drawing's last error.
    EXPECT_EQ(plan().addRelatedElements(ElementLink(), related), 0);
    EXPECT_NE(plan().getLastError(), err::NoError);

    std::unique_ptr<Element> a(plan().getElement(linkOf(3)));
    std::unique_ptr<Element> b(plan().getElement(linkOf(4)));
    EXPECT_EQ(a->getRelationFlags(*b), 0u);
    // The flags are kept with the relation, and 0 is the answer for a pair that has none.
    ASSERT_TRUE(a->relateTo(*b, 0x12));
    EXPECT_EQ(a->getRelationFlags(*b), 0x12u);
    ElementLinkList fromA;
    EXPECT_EQ(a->getRelatedElements(fromA), 1);
    ASSERT_TRUE(a->unrelateFrom(*b));
    // The relation is already gone, so taking it away again fails.
    EXPECT_FALSE(a->unrelateFrom(*b));
    EXPECT_EQ(a->getRelationFlags(*b), 0u);
}

// A covering takes its host's relations and items: the relations with their flags, the items with
// their values, in the host's order, after its own items when it keeps them.
TEST_F(DrawingElements, CopyingRelationsAndItems) {
    // This name hides the fixture's host object in the rest of the test. The calls below that
    // start with host:: still reach the namespace, as a variable is passed over in front of the
    // two colons.
    std::unique_ptr<Element> host(plan().getElement(linkOf(3)));
    std::unique_ptr<Element> other(plan().getElement(linkOf(6)));
    std::unique_ptr<Element> copy(plan().getElement(linkOf(4)));
    std::unique_ptr<Element> kept(plan().getElement(linkOf(5)));
    ASSERT_TRUE(host->relateTo(*other, 0x21));
    EXPECT_TRUE(copy->copyRelations(*host));
    EXPECT_EQ(copy->getRelationFlags(*other), 0x21u);

    // The service takes the Guid by address, so it is first copied into a variable.
    auto setItem = [](const Element& e, hostapi::ElementItem item) {
        hostapi::Guid g = e.getLinkGuid().getRecord();
        return host::elementService(hostapi::code::SetElementItem, &g, &item);
    };
    // Two steps: the first request gives the Guids of the items in order, and a further one per
    // item fetches its pair of values. The upper half of the Guid is enough to tell the items
    // apart here.
    auto itemsOf = [](const Element& e) {
        hostapi::Guid g = e.getLinkGuid().getRecord();
        std::vector<hostapi::Guid> ids;
        EXPECT_EQ(host::elementService(hostapi::code::ElementItems, &g, &ids), err::NoError);
        std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> items;
        for (const hostapi::Guid& id : ids) {
            hostapi::ElementItem item{id, 0, 0};
            EXPECT_EQ(host::elementService(hostapi::code::ElementItemValues, &g, &item), err::NoError);
            items.emplace_back(std::uint32_t(id.high), item.first, item.second);
        }
        return items;
    };
    const hostapi::Guid a{0xA1, 1}, b{0xB2, 2}, own{0xC3, 3};
    ASSERT_EQ(setItem(*host, {b, 3, 4}), err::NoError);
    ASSERT_EQ(setItem(*host, {a, 1, 2}), err::NoError);
    ASSERT_EQ(setItem(*host, {b, 5, -6}), err::NoError); // written again: keeps its place
    for (Element* e : {copy.get(), kept.get()})
        ASSERT_EQ(setItem(*e, {own, 7, 8}), err::NoError);

    // With true the wall's own item goes first, so the host's two remain. The other wall passes
    // false and keeps its item 0xC3 in front of them.
    EXPECT_TRUE(copy->copyElementLinks(host->getLink(), true));
    using Items = std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>>;
    EXPECT_EQ(itemsOf(*copy), (Items{{0xB2, 5, -6}, {0xA1, 1, 2}}));
    EXPECT_TRUE(kept->copyElementLinks(host->getLink(), false));
    EXPECT_EQ(itemsOf(*kept), (Items{{0xC3, 7, 8}, {0xB2, 5, -6}, {0xA1, 1, 2}}));
    EXPECT_EQ(itemsOf(*host), (Items{{0xB2, 5, -6}, {0xA1, 1, 2}}));
    // A host element the drawing does not hold: nothing is copied.
    EXPECT_FALSE(kept->copyElementLinks(ElementLink(Guid(hostapi::Guid{7, 7}), nullptr), true));
    // The call passed true, yet the three items are still there. Own items must not be removed
    // before it is known that there is something to copy.
    EXPECT_EQ(itemsOf(*kept).size(), 3u);
}

TEST_F(DrawingElements, MarqueeSelectionKinds) {
    for (std::int32_t kind : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(kind);
        standin::elementRoles().setMarquee(kind);
        // selectHost also resets the plan. Without that, loadSelection could still answer for the
        // kind of the pass before.
        selectHost({kind % 20});
        ASSERT_TRUE(plan().loadSelection());
        // Kinds 2, 3 and 4 count as a marquee; 0, 1 and 5 lie just outside that range on both
        // sides and in the middle of the list's ends.
        EXPECT_EQ(plan().isMarqueeSelection(), kind >= 2 && kind <= 4);
    }
}

TEST_F(DrawingElements, FindingSectionElements) {
    const ElementLink shown = CutPlane::findSectionElement(section(), linkOf(4));
    EXPECT_EQ(shown.getGuid(), Guid(guids[4]));
    EXPECT_EQ(shown.linkedGuid, Guid(sectionElems[2]));
    EXPECT_EQ(shown.getLinkedDrawing(), &section());
    // Wall 3 has no section element in section A. The result is a link without a Guid, so callers
    // must test it before use.
    EXPECT_TRUE(CutPlane::findSectionElement(section(), linkOf(3)).getGuid().isNull()); // not shown there

    // The element of a resolved link is read on the plan.
    std::unique_ptr<Element> parent(section().getElement(shown));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLinkGuid(), Guid(guids[4]));

    ElementLinkList wanted, found;
    // Slab 9 is asked for twice, wall 3 is not shown in the section, and wall 0 comes after them.
    for (int i : {9, 3, 0, 9})
        wanted.push_back(linkOf(i).clone());
    EXPECT_EQ(CutPlane::findSectionElements(section(), wanted, found), 3); // slab 9 twice, wall 0
    ASSERT_EQ(found.size(), 3u);
    // Wall 0 comes first although it was asked for third: the result follows the order of the
    // section's elements and not that of the list. Slab 9 stands in it as often as it was asked
    // for.
    EXPECT_EQ(found[0]->getGuid(), Guid(guids[0]));
    EXPECT_EQ(found[1]->linkedGuid, Guid(sectionElems[4]));
    EXPECT_EQ(found[2]->linkedGuid, Guid(sectionElems[4]));
}

TEST_F(DrawingElements, LinksReadTheirHeaderThroughTheDrawing) {
    hostapi::ElementRecord raised;
    raised.header.typeID = Wall;
    raised.header.variationID = 2;
    raised.header.floorIndex = 2;
    raised.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    const hostapi::Guid upstairs = db().addElement(raised);

    // A selection record holds a code, a Guid and pick data but neither variation nor storey. The
    // link reads these two from the element's header in the host.
    const ElementLink picked(hostapi::Neighbour{1, upstairs, 3, 1}, &plan());
    EXPECT_TRUE(picked.picked);
    EXPECT_EQ(picked.getTypeID().elementType, Wall);
    EXPECT_EQ(picked.hostVariation, 2);
    EXPECT_EQ(picked.homeDrawing.storey.index, 2);
    EXPECT_EQ(picked.pickPart, 3);

    // In a section the header gives no storey.
    const ElementLink inSection(hostapi::Neighbour{55, sectionElems[0], 1, 0}, &section());
    EXPECT_EQ(inSection.getTypeID().elementType, hostapi::elemtype::SectionElem);
    EXPECT_EQ(inSection.getDrawing(), &section());
    // Storeys belong to the plan, so 0 is left in a link to a section.
    EXPECT_EQ(inSection.homeDrawing.storey.index, 0);

    // Made from a Guid alone, the link still learns variation and storey from the header. What it
    // lacks is the pick data, as nothing was clicked.
    const ElementLink byGuid(Guid(upstairs), &plan());
    EXPECT_TRUE(byGuid.isValid());
    EXPECT_FALSE(byGuid.picked);
    EXPECT_EQ(byGuid.hostVariation, 2);
    EXPECT_EQ(byGuid.homeDrawing.storey.index, 2);
    const ElementLink missing(Guid(hostapi::Guid{3, 3}), &plan());
    EXPECT_FALSE(missing.isValid());
    // A Guid that the drawing does not know is not kept. The link is empty, so testing the Guid is
    // as good as isValid.
    EXPECT_TRUE(missing.getGuid().isNull());
}

TEST_F(DrawingElements, ToolDefaults) {
    hostapi::ElementRecord none;
    // Type Line and variation 1 are in the link, while the record is empty. Defaults are found by
    // the link, as the checks of the record show.
    TestElem fresh(none, ElementLink(element_id(Line), 1, &plan()));
    hostapi::ElementRecord record;
    hostapi::ElementMemo memo;
    // Succeeds although no defaults were stored: the record comes back with type and variation
    // filled in and otherwise at its start values.
    ASSERT_TRUE(fresh.loadDefaults(record, &memo));
    EXPECT_EQ(record.header.typeID, Line);
    EXPECT_EQ(record.header.variationID, 1u);
    EXPECT_EQ(record.header.layer, 0);

    // The object was made from an empty record, so the type has been in its link alone until now.
    fresh.getWritableHostRecord().header.typeID = Line;
    fresh.setLayerIndex(4);
    fresh.memoText_ = "default text";
    fresh.setUserData(new MemoryBlock("kn", 2));
    // Record, memo text and data block are stored together. The checks below fetch each of the
    // three again.
    ASSERT_TRUE(fresh.storeAsDefault());
    ASSERT_TRUE(fresh.loadDefaults(record, &memo));
    EXPECT_EQ(record.header.layer, 4);
    // The tool's own request reads the same default.
    hostapi::ElementRecord viaTool;
    viaTool.header.typeID = Line;
    viaTool.header.variationID = 1;
    ASSERT_TRUE(readToolDefaults(viaTool, nullptr));
    EXPECT_EQ(viaTool.header.layer, 4);
    ASSERT_NE(memo.textContent, nullptr);
    EXPECT_EQ(std::string(*memo.textContent, std::size_t(getHandleSize(memo.textContent))), "default text");
    // The memo was filled by the host, so its blocks are given back when the text has been
    // compared.
    disposeMemoRecord(memo);
    std::int32_t flags = 0, version = 0, platform = 0;
    std::unique_ptr<MemoryBlock> data(
        plan().getElementData(ElementLink(element_id(Line), 1, &plan()), &flags, &version, &platform));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSize(), 2);
    EXPECT_EQ(flags, 12);
    // Each variation has its own default.
    TestElem other(none, ElementLink(element_id(Line), 2, &plan()));
    // Layer 4 was stored for variation 1. Here the layer is 0, so the two defaults do not share a
    // record.
    ASSERT_TRUE(other.loadDefaults(record, nullptr));
    EXPECT_EQ(record.header.layer, 0);

    // A change with neither memo nor mask is refused.
    EXPECT_EQ(kestrova::host::elementService(hostapi::code::ChangeDefaults, &record), err::BadParameter);
    host.injector().failOnce("request", "ECDF");
    EXPECT_FALSE(fresh.storeAsDefault());
}

TEST_F(DrawingElements, ANewSectionElementTakesTheStoredToolDefaults) {
    hostapi::ElementRecord stored;
    stored.header.typeID = hostapi::elemtype::SectionElem;
    stored.header.layer = 6;
    stored.header.hasMemo = true;
    stored.sectionElem.parentType = Slab;
    // The whole record is marked as changed, because a change of defaults without a memo or a mask
    // is refused.
    hostapi::ElementMask all = hostapi::ElementMask::all();
    ASSERT_EQ(kestrova::host::elementService(hostapi::code::ChangeDefaults, &stored, nullptr, &all), 0);

    const std::size_t reads = elementCalls("getElement");
    // No arguments are given, yet the new object starts with layer 6 and the slab as its parent
    // type from the stored defaults.
    const ProxyElem fresh;
    EXPECT_EQ(fresh.getHostRecord().header.typeID, hostapi::elemtype::SectionElem);
    EXPECT_EQ(fresh.getHostRecord().header.layer, 6);
    EXPECT_EQ(fresh.getHostRecord().sectionElem.parentType, Slab);
    // The stored defaults say that they have a memo. The new object holds none, so the mark must
    // be cleared, or storing it would be refused.
    EXPECT_FALSE(fresh.getHostRecord().header.hasMemo);
    EXPECT_EQ(elementCalls("getElement"), reads); // no element is read for them
}

TEST_F(DrawingElements, TrimsAndSolidOperations) {
    standin::ElementRoles& roles = standin::elementRoles();
    constexpr std::uint32_t Butt = 0x42555454;
    // Wall 0 takes part in two trims, once as the trimmed wall and once as the one that trims.
    // Copying from it must take the first and leave the second.
    roles.trim(db(), {guids[0]}, guids[1], Butt); // wall 0 trimmed by wall 1
    roles.trim(db(), {guids[3]}, guids[0], Butt); // wall 3 trimmed by wall 0: not copied from 0
    std::unique_ptr<Element> model(plan().getElement(linkOf(0)));
    std::unique_ptr<Element> copy(plan().getElement(linkOf(2)));
    ASSERT_TRUE(copy->copyTrimsFrom(*model));
    std::uint32_t type = 0;
    roles.trimType(db(), guids[2], guids[1], type);
    EXPECT_EQ(type, Butt);
    // The variable still holds the type found above, so NoTrim shows that it was written anew. If
    // the second trim had been copied, wall 3 would be related to wall 2 here.
    roles.trimType(db(), guids[2], guids[3], type);
    EXPECT_EQ(type, hostapi::NoTrim);
    host.injector().failOnce("request", "ETRT");
    EXPECT_FALSE(copy->copyTrimsFrom(*model));

    // Wall 5 is cut by walls 6 and 7; wall 4 by line 14.
    std::unique_ptr<Element> target(plan().getElement(linkOf(5)));
    std::unique_ptr<Element> own(plan().getElement(linkOf(4)));
    std::unique_ptr<Element> cutter6(plan().getElement(linkOf(6)));
    std::unique_ptr<Element> cutter7(plan().getElement(linkOf(7)));
    std::unique_ptr<Element> line(plan().getElement(linkOf(14)));
    // The element called on is the one being cut, and the argument does the cutting. Operation and
    // flags differ between the two calls, so a mix-up shows below.
    ASSERT_TRUE(target->addSolidOperation(*cutter6, 2, 1));
    ASSERT_TRUE(target->addSolidOperation(*cutter7, 3, 0));
    ASSERT_TRUE(own->addSolidOperation(*line, 2, 0));
    std::unique_ptr<Element> plain(plan().getElement(linkOf(8)));
    // True asks for the own operations to be replaced. With nothing to copy they must stay, so the
    // count remains at the two of wall 5 and the one of wall 4.
    ASSERT_TRUE(own->copySolidOperationsFrom(*plain, true)); // none to copy: own operations stay
    EXPECT_EQ(roles.solidOperations().size(), 3u);

    ASSERT_TRUE(own->copySolidOperationsFrom(*target, true));
    std::vector<std::tuple<Guid, std::int32_t, std::int32_t>> ops;
    for (const hostapi::SolidOperation& op : roles.solidOperations())
        if (op.target == guids[4])
            ops.emplace_back(Guid(op.operatorElement), op.operation, op.flags);
    EXPECT_EQ(ops, (std::vector<std::tuple<Guid, std::int32_t, std::int32_t>>{{Guid(guids[6]), 2, 1},
                                                                              {Guid(guids[7]), 3, 0}}));
    // A refusal by the host must reach the caller as false and not pass as having nothing to copy.
    host.injector().failOnce("request", "ESOL");
    EXPECT_FALSE(own->copySolidOperationsFrom(*target, false));
}

TEST_F(DrawingElements, QuantitiesByMaterialLinksAndDetaching) {
    db().setQuantities(guids[0], hostapi::ElementQuantity{}, {{1.0, 4.0, 3}, {0.5, 2.0, 4}, {0.25, 1.0, 3}});
    // Structure and fill can be switched by the test, which leads getMaterialVolume and
    // getMaterialArea through each of their cases with one object.
    struct Layered : TestElem {
        using TestElem::TestElem;
        std::int32_t structure = 1;
        bool compositeFill = true;
        std::int32_t getStructureType() const override { return structure; }
        Pattern* getFill(int part) const override {
            return part == 1 && compositeFill ? new Composite(AttributeLink(2, Composite::TypeCode)) : nullptr;
        }
        Material* getMaterial(int) const override { return new Material(std::int32_t(3)); }
        double getVolume() const override { return 2.5; }
    };
    Layered e(hostapi::ElementRecord{}, linkOf(0));
    // With structure 1 and a composite fill the host's entries are added up per material: 1.0 +
    // 0.25 for the volume and 4.0 + 1.0 for the area on the next line.
    EXPECT_EQ(e.getMaterialVolume(3), 1.25);
    EXPECT_EQ(e.getMaterialArea(3), 5.0);
    EXPECT_EQ(e.getMaterialArea(9), 0.0);
    // The structure still says composite, but part 1 no longer gives a composite fill, so the
    // entries are not used.
    e.compositeFill = false;
    EXPECT_EQ(e.getMaterialArea(3), 0.0);
    e.structure = 0; // one building material: the element's own volume
    EXPECT_EQ(e.getMaterialVolume(3), 2.5);
    // Material 4 is not the element's own material 3, so it has no share in the volume. In this
    // structure the area is 0 even for the own material.
    EXPECT_EQ(e.getMaterialVolume(4), 0.0);
    EXPECT_EQ(e.getMaterialArea(3), 0.0);
    e.structure = 2;
    EXPECT_EQ(e.getMaterialVolume(3), 0.0);

    // setLink keeps the element's type and writes the new link into the header.
    ElementLink moved = linkOf(7);
    // The header of wall 7 gives another storey. It is overwritten in the link, so the 2 checked
    // below can come from nowhere but the link.
    moved.homeDrawing.storey = AttributeIndex(2);
    const std::uint8_t ownVariation = e.getLink().elementID.variation;
    e.setLink(moved);
    EXPECT_EQ(e.getLinkGuid(), Guid(guids[7]));
    // Wall 7 has variation 2 while this element was made from a record with 0. The element keeps
    // its own in the link's ID, and the header takes the host variation of the new link.
    EXPECT_EQ(e.getLink().elementID.variation, ownVariation);
    EXPECT_EQ(Guid(e.getHostRecord().header.guid), Guid(guids[7]));
    EXPECT_EQ(e.getHostRecord().header.floorIndex, 2);
    EXPECT_EQ(e.getHostRecord().header.variationID, 2u);

    // Detached, a held block goes with whichever element the object is stored as next.
    e.setUserData(new MemoryBlock("q", 1));
    // The mark is cleared by hand first, so that the mark seen after detach must have been set by
    // detach.
    e.setUserDataChanged(false);
    e.detach();
    EXPECT_TRUE(e.getLinkGuid().isNull());
    EXPECT_EQ(e.getLink().homeDrawing.kind, 0);
    EXPECT_TRUE(e.isUserDataChanged());
    // Without a Guid there is no element in the model to measure, and the answer is 0.
    EXPECT_EQ(e.getModelSurfaceArea(), 0.0);
}

TEST_F(DrawingElements, EditingRights) {
    standin::AttributeTable& layers = standin::elementAreas().attributes;
    layers.setLayer(1, "Free", 0);
    layers.setLayer(9, "Hidden", hostapi::layerflag::Hidden);
    layers.setLayer(5, "Locked", hostapi::layerflag::Locked);
    std::unique_ptr<Element> free(plan().getElement(linkOf(3)));
    std::unique_ptr<Element> locked(plan().getElement(linkOf(1)));
    std::unique_ptr<Element> hidden(plan().getElement(linkOf(19)));
    EXPECT_TRUE(free->isEditable());
    // This wall lies on the free layer, so its own lock is what stops the editing.
    EXPECT_FALSE(locked->isEditable());
    EXPECT_FALSE(hidden->isEditable());
    // The new layer is set in the object and not stored. The answer follows the record the object
    // holds.
    free->setLayerIndex(5);
    EXPECT_FALSE(free->isEditable());
    // Back on the free layer, so that the hotlink alone is the reason for the next refusal.
    free->setLayerIndex(1);
    free->setHotlinkGuid(Guid(hostapi::Guid{0x407, 1})); // placed by a hotlinked module
    EXPECT_FALSE(free->isEditable());

    // In a shared project the owner decides and the lock state is not written.
    host.model().project.teamwork = true;
    // Now owned by the current user, the wall can be edited although its header still says that it
    // is locked.
    locked->getWritableHostRecord().header.teamworkOwner = Host::instance().getUser()->getId();
    EXPECT_TRUE(locked->isEditable());
    // Has no effect in a shared project, so the lock is still there afterwards.
    locked->setLocked(false);
    EXPECT_TRUE(locked->isLocked());
    hidden->getWritableHostRecord().header.teamworkOwner = std::int16_t(Host::instance().getUser()->getId() + 1);
    // Moved off the hidden layer, so that the other owner is the one reason left to refuse.
    hidden->setLayerIndex(1);
    EXPECT_FALSE(hidden->isEditable());
}

TEST_F(DrawingElements, CarryingEditsOver) {
    // Gives a link to element i with its storey replaced, whether or not the plan has such a
    // storey.
    auto onStorey = [&](int i, std::int16_t storey) {
        ElementLink l = linkOf(i);
        l.homeDrawing.storey = AttributeIndex(storey);
        return l;
    };
    TestElem own(hostapi::ElementRecord{}, onStorey(3, 0));
    own.getWritableHostRecord().header.renovationStatus = 1;
    // The two records are the same element before and after an edit. They differ in the layer and
    // the renovation filter; the status is 3 in both.
    hostapi::ElementRecord before, after;
    before.header.layer = after.header.layer = 1;
    before.header.renovationStatus = after.header.renovationStatus = 3;
    after.header.layer = 5;
    after.header.renovationGuid = hostapi::Guid{0x6E, 1};
    TestElem previous(before, onStorey(3, 1));
    TestElem edited(after, onStorey(3, 2));
    // What differs between previous and edited is carried into own: layer 1 became 5, and storey 1
    // became 2. The status did not change, so own keeps its 1 and does not take the 3.
    own.applyChanges(edited, previous);
    EXPECT_EQ(own.getLink().homeDrawing.storey.index, 2);
    EXPECT_EQ(own.getHostRecord().header.floorIndex, 2);
    EXPECT_EQ(own.getLayerIndex(), 5);
    EXPECT_EQ(own.getHostRecord().header.renovationStatus, 1); // the same in both: kept
    EXPECT_EQ(Guid(own.getHostRecord().header.renovationGuid), Guid(after.header.renovationGuid));

    // A storey the plan does not have is not taken.
    TestElem nowhere(after, onStorey(3, 7));
    // Both sides come from the same record and differ in the storey alone, 2 against 7. As the
    // plan has no storey 7, own stays on 2.
    own.applyChanges(nowhere, edited);
    EXPECT_EQ(own.getLink().homeDrawing.storey.index, 2);
}

} // namespace
