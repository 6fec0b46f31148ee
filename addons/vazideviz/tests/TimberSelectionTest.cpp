// The timber selection through the stand-in: storing its members, taking timbers from a list of
// links, the host's answer to a group command, and the widening by groups in a section.
#include "TimberFixture.h"

#include "timber/GroupedTimbers.h"

#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/Model.h"

namespace vazideviztest {
namespace {

constexpr hostapi::Guid kSection{0x5EC7, 1};

// A wall element that counts the objects alive, so that a refused one is seen deleted.
struct CountedWall : Element {
    explicit CountedWall(const hostapi::ElementRecord& r, const ElementLink& link) : Element(link), record(r) {
        ++alive;
    }
    // Copies have to be counted too, because the destructor also runs for them: a clone made and
    // deleted uncounted would leave the count one too low.
    CountedWall(const CountedWall& other) : Element(other), record(other.record) { ++alive; }
    ~CountedWall() override { --alive; }
    CountedWall* clone() const override { return new CountedWall(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    hostapi::ElementRecord record;
    // Shared by the whole test program, so a test sets it to zero before it relies on it.
    static inline int alive = 0;
};

class TimberSelectionTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        Element::registerCreator(hostapi::elemtype::Wall, &makeWall, true);
        standin::DatabaseRegistry& views = elements().registry();
        hostapi::DatabaseInfo section;
        section.kind = hostapi::dbkind::Section;
        section.databaseGuid = kSection;
        views.add(section);
        views.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "Ground", 0}, {2, 3, 6.0, "Roof", 0}};
        views.topLevel = 9.5;
        // Differs from the storey index 1 that the members get, so a change of storey left behind
        // by the code under test would show.
        views.currentStorey = 2;
        Host::instance().resetCaches();
        part_ = addPart("Member", "parameter: length length value 2\nparameter: prevLength length value 0\n");
    }
    // Gives null for a record of another type, so no wall object is ever built around a foreign
    // record.
    static Element* makeWall(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == hostapi::elemtype::Wall ? new CountedWall(record, link) : nullptr;
    }
    // A member on the storey of index 1.
    hostapi::Guid member() {
        const hostapi::Guid guid = place(part_);
        // Written straight into the host's stored record after placing, without a change command.
        elements().stored(guid)->header.floorIndex = 1;
        return guid;
    }
    static hostapi::Guid wall() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        return elements().addElement(r);
    }
    static ElementLinkList links(const std::vector<hostapi::Guid>& guids) {
        ElementLinkList list;
        for (const hostapi::Guid& g : guids)
            list.push_back(new ElementLink(Guid(g), &plan()));
        return list;
    }
    // Keeps the selection's own order, so comparing the result also checks the order in which
    // members joined.
    static std::vector<hostapi::Guid> guidsOf(TimberSelection& selection) {
        std::vector<hostapi::Guid> out;
        for (std::size_t i = 0; i < selection.size(); ++i)
            out.push_back(selection.at(i)->getLink().getGuid().getRecord());
        return out;
    }
    // What the host itself has selected, which is separate from the members a TimberSelection
    // holds.
    static std::vector<hostapi::Guid> hostSelection() {
        std::vector<hostapi::Neighbour> selected;
        elements().getSelection(selected);
        std::vector<hostapi::Guid> out;
        for (const hostapi::Neighbour& n : selected)
            out.push_back(n.guid);
        return out;
    }

    std::int32_t part_ = 0;
};

TEST_F(TimberSelectionTest, StoreAllWritesEachMemberThroughItsOwnDrawing) {
    const hostapi::Guid a = member(), b = member();
    TimberSelection selection;
    EXPECT_EQ(selection.offerLinks(links({a, b})), 2);
    // Gives a the length 3.0 and b the length 4.0, so a value written to the wrong element would
    // be noticed.
    for (std::size_t i = 0; i < 2; ++i)
        selection.at(i)->setLength(3.0 + double(i), false);
    EXPECT_TRUE(selection.storeAll(nullptr));
    EXPECT_EQ(stored(a, "length").value(), 3.0);
    // The part starts prevLength at 0 and the test never sets it directly, so 4.0 shows that the
    // new length reaches this parameter as well.
    EXPECT_EQ(stored(b, "prevLength").value(), 4.0);

    // A member without a host element has no drawing: that store fails, the others are made.
    std::unique_ptr<Crafted> loose(selection.at(0)->makeTemplateCopy());
    // release() ends the unique_ptr's ownership before the call, so the copy is not deleted here a
    // second time.
    ASSERT_TRUE(selection.offer(loose.release()->asElement()));
    selection.at(1)->setLength(5.0, false);
    EXPECT_FALSE(selection.storeAll(nullptr));
    EXPECT_EQ(stored(b, "length").value(), 5.0);
}

TEST_F(TimberSelectionTest, TimbersAreTakenFromLinksAndTheRestDeleted) {
    const hostapi::Guid a = member(), w = wall(), b = member();
    CountedWall::alive = 0;
    TimberSelection selection;
    EXPECT_EQ(selection.offerLinks(links({a, w, b})), 2);
    EXPECT_EQ(guidsOf(selection), (std::vector<hostapi::Guid>{a, b}));
    // Zero means that any wall object made for w has been deleted again.
    EXPECT_EQ(CountedWall::alive, 0);
    std::unique_ptr<ElementLinkList> list(selection.makeList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    // An empty selection gives a null pointer rather than an empty list, so callers must test the
    // result.
    EXPECT_EQ(TimberSelection().makeList(), nullptr);
}

TEST_F(TimberSelectionTest, AGroupCommandsAnswerReloadsTheMembers) {
    TimberSelection selection;
    selection.offerLinks(links({member(), member()}));
    ASSERT_TRUE(plan().group(selection));
    // Read from the objects already in the selection, with no new offer after the grouping, so
    // they must have been brought up to date.
    const Guid group = selection.at(0)->asElement()->getGroupGuid();
    EXPECT_FALSE(group.isNull());
    EXPECT_EQ(selection.at(1)->asElement()->getGroupGuid(), group);
    EXPECT_EQ(selection.at(1)->asElement()->queryGroupGuid(), group);
}

TEST_F(TimberSelectionTest, InASectionTheGroupsOtherMembersJoin) {
    const hostapi::Guid a = member(), b = member(), c = member(), other = wall();
    {
        TimberSelection grouping;
        grouping.offerLinks(links({a, b, c}));
        ASSERT_TRUE(plan().group(grouping));
    }
    Drawing& section = *Host::instance().getProject()->getSection(Guid(kSection));
    // Runs with group suspension on and off: the members must join in both cases, and the switch
    // must end as it was found.
    for (bool suspended : {true, false}) {
        SCOPED_TRACE(suspended);
        host_->model().groupsSuspended = suspended;
        // The wall is outside the group, so it serves as a marker: it must still be the host's
        // only selected element afterwards.
        ASSERT_TRUE(elements().userSelects({other}));
        plan().reset();
        ASSERT_TRUE(Host::instance().activateDrawing(&section));

        TimberSelection selection;
        ASSERT_EQ(selection.offerLinks(links({b})), 1);
        addGroupedTimbers(section, selection, Drawing::Filter(false, false));
        // The offered b stays first and appears once, although it belongs to the group too; a and
        // c follow.
        EXPECT_EQ(guidsOf(selection), (std::vector<hostapi::Guid>{b, a, c}));
        EXPECT_EQ(hostSelection(), std::vector<hostapi::Guid>{other});
        // The members lie on storey 1, yet the current storey, the suspension switch and the
        // current database must all be as they were before the call.
        EXPECT_EQ(elements().registry().currentStorey, 2);
        EXPECT_EQ(host_->model().groupsSuspended, suspended);
        EXPECT_EQ(elements().registry().current, (standin::DatabaseRef{hostapi::dbkind::Section, kSection}));

        // On the plan nothing joins.
        TimberSelection onPlan;
        onPlan.offerLinks(links({b}));
        addGroupedTimbers(plan(), onPlan, Drawing::Filter(false, false));
        EXPECT_EQ(onPlan.size(), 1u);
    }
}

} // namespace
} // namespace vazideviztest
