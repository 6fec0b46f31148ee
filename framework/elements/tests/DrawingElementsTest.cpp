// A drawing's elements through the stand-in host: reading, filters, counting, iteration, sections,
// selection, edits, data blocks and the tool commands, on a plan of 20 elements of three test types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "elements/ElementQuantities.h"
#include "elements/ProxyElem.h"
#include "geometry/CadPoint.h"
#include "geometry/Cube.h"
#include "model/BaseElemSelection.h"
#include "model/Views.h"
#include "model/tests/ProjectFixture.h"

using namespace kestrova;

namespace {

namespace err = hostapi::err;
constexpr std::int16_t Wall = 1, Slab = 8, Line = 19;

// A test element class of any type; its link names the host variation (1 or 2) as its variation.
class TestElem : public Element {
public:
    TestElem(const hostapi::ElementRecord& record, const ElementLink& link) : Element(link), record_(record) {
        if (record.header.variationID < 3)
            this->link.elementID.variation = std::uint8_t(record.header.variationID);
    }
    TestElem* clone() const override { return new TestElem(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override {
        mask = memoText_ ? hostapi::memomask::TextContent : 0;
        if (!memoText_)
            return nullptr;
        auto* memo = new hostapi::ElementMemo;
        memo->textContent = allocateHandle(int(memoText_->size()));
        copyMemory(*memo->textContent, memoText_->data(), int(memoText_->size()));
        return memo;
    }
    std::optional<std::string> memoText_;

private:
    hostapi::ElementRecord record_;
};

Element* makeTest(const hostapi::ElementRecord& record, const ElementLink& link) {
    const std::int16_t t = record.header.typeID;
    return t == Wall || t == Slab || t == Line ? new TestElem(record, link) : nullptr;
}

// An element selection over a fixed list, keeping the headers a tool command hands back.
class ListSelection : public BaseElemSelection {
public:
    explicit ListSelection(std::vector<ElementLink> links) : links_(std::move(links)) {}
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
        refreshed.assign(reinterpret_cast<hostapi::ElementHeader*>(*headers),
                         reinterpret_cast<hostapi::ElementHeader*>(*headers) + count);
    }
    std::vector<hostapi::ElementHeader> refreshed;

private:
    std::vector<ElementLink> links_;
};

class DrawingElements : public kestrova::testing::ProjectFixture {
protected:
    static constexpr hostapi::Guid Demolition{0xDE30, 1};

    void SetUp() override {
        ProjectFixture::SetUp();
        Drawing::registerDrawingCreators();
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
        db().setRenovationHidden(Demolition, 1u << 3);
        host.model().project.renovationFilter = Demolition;
        // Section A shows walls 0, 1, 4 and slabs 8, 9 as section elements.
        for (int parent : {0, 1, 4, 8, 9}) {
            hostapi::ElementRecord r;
            r.header.typeID = hostapi::elemtype::SectionElem;
            r.header.homeDatabase = {hostapi::dbkind::Section, SectionA};
            r.sectionElem.parentGuid = guids[std::size_t(parent)];
            r.sectionElem.parentType = parent < 8 ? Wall : Slab;
            sectionElems.push_back(db().addElement(r));
        }
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }

    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }
    Drawing& section() { return *project().getSection(Guid(SectionA)); }
    ElementLink linkOf(int i) { return ElementLink(Guid(guids[std::size_t(i)]), &plan()); }
    std::size_t elementCalls(const char* service) { return host.log().count("elements", service); }
    void selectHost(std::initializer_list<int> which) {
        std::vector<hostapi::Neighbour> records;
        for (int i : which)
            records.push_back({ElementLink::typeSelectionCode(i < 8    ? Wall
                                                              : i < 14 ? Slab
                                                                       : Line),
                               guids[std::size_t(i)], 1, 0});
        db().selectElements({}, false);
        db().selectElements(records, true);
        plan().reset();
    }
    template <class It> static std::vector<Guid> walk(It it) {
        std::vector<Guid> seen;
        for (; it.get(); it.advance(true))
            seen.push_back(it.getCurrent().getLinkGuid());
        return seen;
    }

    std::vector<hostapi::Guid> guids;
    std::vector<hostapi::Guid> sectionElems;
};

TEST_F(DrawingElements, CountingCollectingAndIteratingOverFilters) {
    selectHost({0, 4, 8, 15});
    struct Case {
        const char* name;
        Drawing::Filter filter;
        unsigned counted;  // countElements
        unsigned iterated; // elements made by the iterator
    };
    Drawing::Filter renovation(0x400, element_id(Slab), false, true, false);
    Drawing::Filter ownRenovation = renovation;
    ownRenovation.renovationFilter = Guid(hostapi::Guid{0x5AFE, 1}); // hides nothing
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
        EXPECT_EQ(links.size(), c.counted);
        EXPECT_EQ(walk(plan().makeIterator(c.filter, false)).size(), c.iterated);
    }
}

TEST_F(DrawingElements, MakingElementsThroughFilters) {
    selectHost({3});
    const Drawing::Filter selectedOnly(true, false);
    EXPECT_EQ(plan().makeElement(linkOf(2), &selectedOnly), nullptr); // exists, not selected
    std::unique_ptr<Element> selected(plan().makeElement(linkOf(3), &selectedOnly));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->getLink().picked);

    // accept refuses elements only when they are made.
    struct OnlyLayer9 : Drawing::Filter {
        OnlyLayer9() : Filter(false, false) {}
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

TEST_F(DrawingElements, IteratorsWriteVisitedElementsAndWalkBothWays) {
    const Drawing::Filter walls(element_id(Wall), false, true, false);
    const std::size_t before = elementCalls("changeElement");
    {
        Drawing::iterator it = plan().makeIterator(walls, true);
        for (int visited = 0; visited < 3; ++visited) {
            it.getCurrent().setLayerIndex(5);
            it.advance(true);
        }
        it.getCurrent().setLayerIndex(5); // current when destroyed: not written
    }
    EXPECT_EQ(elementCalls("changeElement") - before, 3u);
    hostapi::ElementHeader h;
    h.guid = guids[3];
    db().getElementHeader(h);
    EXPECT_EQ(h.layer, 1);
    h.guid = guids[2];
    db().getElementHeader(h);
    EXPECT_EQ(h.layer, 5);

    // deleteIt false hands the element over.
    Drawing::iterator it = plan().makeIterator(walls, false);
    Element* kept = it.get();
    it.advance(false);
    EXPECT_EQ(kept->getLinkGuid(), Guid(guids[0]));
    delete kept;

    std::vector<Guid> forward = walk(plan().makeIterator(walls, false));
    std::vector<Guid> backward = walk(plan().makeReverseIterator(walls, false));
    ASSERT_EQ(forward.size(), 8u);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);

    // A const iterator made from an iterator shares the snapshot.
    Drawing::const_iterator copy(plan().makeIterator(walls, false));
    EXPECT_EQ(walk(copy).size(), 8u);

    Drawing::iterator end;
    EXPECT_THROW(end.advance(true), std::out_of_range);
    EXPECT_THROW(end.getCurrent(), std::out_of_range);
    EXPECT_TRUE(walk(plan().makeIterator(Drawing::Filter(element_id(30), false, true, false), false)).empty());
    EXPECT_TRUE(walk(plan().makeReverseIterator(Drawing::Filter(element_id(30), false, true, false), false)).empty());
}

TEST_F(DrawingElements, SectionElementsResolveToTheirParents) {
    const Drawing::Filter walls(element_id(Wall), false, true, false);
    ElementLinkList links;
    section().collect(walls, links);
    ASSERT_EQ(links.size(), 3u);
    for (ElementLink* link : links)
        EXPECT_EQ(link->getTypeID().elementType, hostapi::elemtype::SectionElem);

    std::vector<Guid> parents;
    for (Drawing::iterator it = section().makeIterator(walls, false); it.get(); it.advance(true)) {
        const ElementLink& made = it.getCurrent().getLink();
        EXPECT_EQ(made.getDrawing(), &plan());
        EXPECT_EQ(made.getLinkedDrawing(), &section());
        EXPECT_NE(std::find(sectionElems.begin(), sectionElems.end(), made.linkedGuid.getRecord()), sectionElems.end());
        parents.push_back(made.getGuid());
    }
    EXPECT_EQ(parents, (std::vector<Guid>{Guid(guids[0]), Guid(guids[1]), Guid(guids[4])}));

    // Selecting plan links in the section selects their section elements.
    ElementLinkList chosen;
    chosen.push_back(linkOf(1).clone());
    ASSERT_TRUE(section().setSelection(chosen));
    std::vector<hostapi::Neighbour> selected;
    db().getSelection(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].selectionCode, 55);
    EXPECT_EQ(selected[0].guid, sectionElems[1]);
}

TEST_F(DrawingElements, StoringCopyingAndTransforming) {
    // A new element (no Guid) is created with its data block, and takes the host's Guid.
    hostapi::ElementRecord fresh;
    fresh.header.typeID = Line;
    TestElem made(fresh, ElementLink(element_id(Line), 0, &plan()));
    made.setUserData(new MemoryBlock("xyz", 3));
    ASSERT_TRUE(plan().storeElement(made));
    const Guid created = made.getLinkGuid();
    ASSERT_FALSE(created.isNull());
    EXPECT_TRUE(db().contains(created.getRecord()));
    hostapi::UserData data;
    EXPECT_EQ(db().getUserData(created.getRecord(), data), err::NoError);
    EXPECT_EQ(data.data.size(), 3u);
    EXPECT_FALSE(made.isUserDataChanged());

    // An existing one is changed with its memo and mask.
    std::unique_ptr<Element> wall(plan().getElement(linkOf(3)));
    auto& own = static_cast<TestElem&>(*wall);
    own.memoText_ = "note";
    const std::size_t creates = elementCalls("createElement");
    ASSERT_TRUE(plan().storeElement(*wall));
    EXPECT_EQ(elementCalls("createElement"), creates);
    hostapi::ElementMemo memo;
    db().getMemo(guids[3], memo, 0);
    ASSERT_NE(memo.textContent, nullptr);
    EXPECT_EQ(std::string(*memo.textContent, std::size_t(getHandleSize(memo.textContent))), "note");
    db().disposeMemo(memo);

    // A record that says it has a memo without one is refused before the host is asked.
    own.memoText_.reset();
    own.getWritableHostRecord().header.hasMemo = true;
    const std::size_t changes = elementCalls("changeElement");
    EXPECT_FALSE(plan().storeElement(*wall));
    EXPECT_EQ(elementCalls("changeElement"), changes);
    own.getWritableHostRecord().header.hasMemo = false;

    ASSERT_TRUE(plan().copyElement(*wall, MoveTransform(CadPoint(1, 0, 0), CadPoint())));
    EXPECT_EQ(wall->getLinkGuid(), Guid(guids[3])); // a move keeps the Guid, a copy gets a new one
    Transformation copy(Transformation::Drag, true, CadPoint());
    copy.editRecord().end = {0, 10, 0};
    ASSERT_TRUE(plan().copyElement(*wall, copy));
    EXPECT_NE(wall->getLinkGuid(), Guid(guids[3]));
    EXPECT_TRUE(db().contains(wall->getLinkGuid().getRecord()));

    std::unique_ptr<Element> moving(plan().getElement(linkOf(5)));
    moving->addTransformation(new MoveTransform(CadPoint(1, 0, 0), CadPoint()));
    moving->addTransformation(new MoveTransform(CadPoint(0, 2, 0), CadPoint()));
    ASSERT_TRUE(plan().applyTransformations(*moving));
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
    EXPECT_TRUE(plan().deleteElements(ElementLinkList()));
    ListSelection none({});
    EXPECT_TRUE(plan().deleteElementsFrom(none));
}

TEST_F(DrawingElements, DataBlocks) {
    TestElem noData(hostapi::ElementRecord{}, linkOf(4));
    std::int32_t version = -1, platform = -1;
    std::unique_ptr<MemoryBlock> block(noData.readUserData(&version, &platform));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isEmpty());
    EXPECT_EQ(version, 0);
    EXPECT_EQ(platform, 2);
    host.injector().failOnce("elements", "getUserData", err::General);
    block.reset(noData.readUserData(&version, &platform));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(platform, 0);

    // An empty block without keepEmpty removes the data and succeeds.
    MemoryBlock empty;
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
    EXPECT_FALSE(holder.writeUserData(&empty, false, 12));
    EXPECT_EQ(holder.heldUserData(), nullptr);
    MemoryBlock two("cd", 2);
    EXPECT_TRUE(holder.writeUserData(&two, false, 12));
    EXPECT_EQ(db().getUserData(guids[4], data), err::NoError);
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0x5757);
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
    ASSERT_TRUE(plan().selectFrom(none));
    std::vector<hostapi::Neighbour> selected;
    db().getSelection(selected);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(plan().getSelection(), nullptr);

    ListSelection three({linkOf(10), linkOf(11), linkOf(12)});
    ASSERT_TRUE(plan().group(three));
    EXPECT_EQ(host.log().count("request", "GRUP"), 1u);
    ASSERT_EQ(three.refreshed.size(), 3u);
    EXPECT_FALSE(hostapi::Guid(three.refreshed[0].groupGuid).isNull());
    EXPECT_EQ(three.refreshed[0].groupGuid, three.refreshed[2].groupGuid);
    ASSERT_TRUE(plan().lockElements(three));
    EXPECT_TRUE(three.refreshed[1].locked);
    ElementLinkList unlock;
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

TEST_F(DrawingElements, IdTextsAndHeaders) {
    std::unique_ptr<Element> onPlan(plan().getElement(linkOf(7)));
    ASSERT_NE(onPlan, nullptr);
    EXPECT_EQ(std::string(onPlan->getInfoString(true).getText()), "E-7"); // compound text equals the ID text
    ElementLink found;
    Storey* storey = reinterpret_cast<Storey*>(1);
    ASSERT_TRUE(plan().getElementHeader(Guid(guids[7]), &found, &storey));
    EXPECT_EQ(found.getGuid(), Guid(guids[7]));
    ASSERT_NE(storey, nullptr);
    EXPECT_EQ(storey->getIndex().index, 0);
    EXPECT_FALSE(plan().getElementHeader(Guid(hostapi::Guid{4, 4}), &found, nullptr));
    EXPECT_TRUE(found.getGuid().isNull());
    EXPECT_TRUE(plan().runParameterScript(linkOf(7)));
    EXPECT_EQ(host.log().count("request", "RPAS"), 1u);
}

TEST_F(DrawingElements, QuantitiesFillOnlyTheMarkedMembersOfTheirOwnRecords) {
    db().setQuantities(guids[0], hostapi::ElementQuantity{2.5, 7.0, 3.0, 1.5, 2.8, 9.0, {}, {}},
                       {{1.0, 4.0, 3}, {0.5, 2.0, 4}, {0.25, 1.0, 3}});
    ElementQuantities source;
    ElementQuantities::requestMember(source.elementMask()[offsetof(hostapi::ElementQuantity, volume)]);
    ElementQuantities::requestMember(source.compositeMask()[offsetof(hostapi::CompositeQuantity, volume)]);
    ElementQuantities::requestMember(source.compositeMask()[offsetof(hostapi::CompositeQuantity, buildMatIndex)]);
    ElementQuantities copy(source);
    ASSERT_TRUE(copy.query(linkOf(0)));
    EXPECT_EQ(db().lastMinOpeningSize(), 1e-5);
    EXPECT_EQ(copy.getElementValues().volume, 2.5);
    EXPECT_EQ(copy.getElementValues().surface, 0.0); // not asked for
    ASSERT_EQ(copy.getComposites().size(), 3u);
    double material3 = 0;
    for (const hostapi::CompositeQuantity& c : copy.getComposites()) {
        EXPECT_EQ(c.area, 0.0);
        if (c.buildMatIndex == 3)
            material3 += c.volume;
    }
    EXPECT_EQ(material3, 1.25);
    EXPECT_EQ(source.getElementValues().volume, 0.0); // the source's records are its own
    EXPECT_TRUE(source.getComposites().empty());

    // An element without a composite structure gives no entries; a host error leaves zeros.
    ASSERT_TRUE(source.query(linkOf(1)));
    EXPECT_TRUE(source.getComposites().empty());
    host.injector().failOnce("elements", "getQuantities");
    EXPECT_FALSE(copy.query(linkOf(0)));
    EXPECT_EQ(copy.getElementValues().volume, 0.0);
    EXPECT_TRUE(copy.getComposites().empty());
}

TEST_F(DrawingElements, ViewRequestsHighlightAndBounds) {
    const hostapi::RGBAColor red{1, 0, 0, 1};
    ElementLinkList twice;
    twice.push_back(linkOf(0).clone());
    twice.push_back(linkOf(3).clone());
    twice.push_back(linkOf(0).clone());
    ASSERT_TRUE(plan().highlight(twice, red, true));
    EXPECT_EQ(db().highlighted().size(), 2u);
    EXPECT_TRUE(db().highlightWireframe);
    // An empty list clears the shown highlight and succeeds.
    EXPECT_TRUE(plan().highlight(ElementLinkList(), red, false));
    EXPECT_TRUE(db().highlighted().empty());

    EXPECT_DOUBLE_EQ(plan().getModelLengthPerPixel(), 0.01);
    host.injector().failOnce("request", "PTOC");
    EXPECT_EQ(plan().getModelLengthPerPixel(), 0.0);
    EXPECT_EQ(plan().getDrawingScale(), 100.0);
    EXPECT_TRUE(plan().setDrawingScale(50.0, false));
    EXPECT_EQ(plan().getDrawingScale(), 50.0);
    EXPECT_TRUE(plan().sendRedraw());
    EXPECT_TRUE(plan().zoomTo(Cube(4, 4, 0, 0, 0, 0)));
    EXPECT_EQ(db().viewRequests[hostapi::code::Zoom], 1);

    // The host box with the element's absolute elevation on both corners.
    struct Raised : TestElem {
        using TestElem::TestElem;
        double getElevation(bool absolute) const override { return absolute ? 4.5 : 1.5; }
    };
    db().setBox(guids[2], hostapi::Box3D{3, 2, 0, 1, 5, 3});
    Raised raised(hostapi::ElementRecord{}, linkOf(2));
    std::unique_ptr<Cube> bounds(raised.getBounds(true));
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->min.x, 1);
    EXPECT_EQ(bounds->max.x, 3);
    EXPECT_EQ(bounds->min.z, 4.5);
    EXPECT_EQ(bounds->max.z, 4.5);
    EXPECT_EQ(raised.getDepth(), 3);
    EXPECT_EQ(host.log().count("projection", "getModelBounds"), 0u);
}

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
    EXPECT_EQ(Element::create(unknown, ElementLink()), nullptr); // no creator takes it
    EXPECT_EQ(gAsked, 1);
    hostapi::ElementRecord slab;
    slab.header.typeID = Slab;
    std::unique_ptr<Element> made(Element::create(slab, ElementLink()));
    EXPECT_NE(dynamic_cast<TestElem*>(made.get()), nullptr);
    EXPECT_EQ(gAsked, 1); // the proxy list answered before the main one
    hostapi::ElementRecord proxy;
    proxy.header.typeID = hostapi::elemtype::SectionElem;
    proxy.sectionElem.parentGuid = guids[0];
    std::unique_ptr<Element> shown(Element::create(proxy, ElementLink(element_id(29), 0, &section())));
    auto* section = dynamic_cast<ProxyElem*>(shown.get());
    ASSERT_NE(section, nullptr);
    std::unique_ptr<Element> parent(section->getShownElement());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLinkGuid(), Guid(guids[0]));
}

} // namespace
