// Element and drawing references: the selection-code table, equality and order of links, type
// resolution through the host ('NTOE') and the owning link lists.
#include <gtest/gtest.h>

#include <cstring>

#include "ProjectFixture.h"
#include "Src/Environment/Memory.h"
#include "model/ElementLinkList.h"

using namespace kestrova;

namespace {

// The high half of the Guid is fixed, so tests steer equality and order through the low half
// alone.
ElementLink withGuid(std::uint8_t type, std::uint64_t low) {
    ElementLink link(element_id(type), 0);
    link.elementGuid = Guid(hostapi::Guid{0xE1, low});
    return link;
}

// Types without a selection code, and numbers outside the table such as -1 and 99, give 0 and must
// not read past its ends.
TEST(ElementLinkTable, FirstSelectionCodes) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 1},   {9, 17}, {16, 33}, {25, 51}, {29, 55},
                                                           {31, 57}, {20, 0}, {27, 0},  {30, 0},  {32, 0},
                                                           {0, 0},   {28, 0}, {-1, 0},  {99, 0}};
    for (auto [type, code] : cases)
        EXPECT_EQ(ElementLink::typeSelectionCode(type), code) << type;
}

// Variation 0 matches in both directions, which makes this equality non-transitive: 1 equals 0 and
// 0 equals 2, yet 1 does not equal 2. It is no basis for a hashed or sorted key.
TEST(ElementLinkTable, ElementIdVariationZeroMatchesAny) {
    EXPECT_TRUE(element_id(6, 0) == element_id(6, 2));
    EXPECT_TRUE(element_id(6, 2) == element_id(6, 0));
    EXPECT_FALSE(element_id(6, 1) == element_id(6, 2));
    EXPECT_FALSE(element_id(6, 0) == element_id(7, 0));
}

TEST(DrawingLinkTest, EqualityLooksAtTheLeftGuidOnly) {
    const DrawingLink any(2, Guid());
    const DrawingLink one(2, Guid(hostapi::Guid{1, 1}));
    const DrawingLink other(2, Guid(hostapi::Guid{1, 2}));
    // A null Guid on the left matches whatever is on the right, but not the other way round, so
    // swapping the operands changes the result.
    EXPECT_TRUE(any == one);
    EXPECT_FALSE(one == any);
    EXPECT_FALSE(one == other);
    // The storey of the right link, 4, does not count either.
    EXPECT_TRUE(DrawingLink(1, Guid()) == DrawingLink(1, Guid(hostapi::Guid{1, 1}), AttributeIndex(4)));

    // The floor plan and the 3D model are one database.
    EXPECT_TRUE(DrawingLink(1, Guid()).isSameDatabase(DrawingLink(4, Guid())));
    EXPECT_FALSE(DrawingLink(1, Guid()) == DrawingLink(4, Guid()));
    EXPECT_FALSE(DrawingLink(2, Guid()).isSameDatabase(DrawingLink(3, Guid())));

    // Kind 4 is valid without a Guid, while kind 2 needs one.
    EXPECT_FALSE(DrawingLink().isValid());
    EXPECT_TRUE(DrawingLink(4, Guid()).isValid());
    EXPECT_FALSE(DrawingLink(2, Guid()).isValid());
    EXPECT_TRUE(one.isValid());
    EXPECT_TRUE(DrawingLink(2, Guid()).isPlanLink());
    EXPECT_FALSE(one.isPlanLink());

    DrawingLink reset(2, Guid(hostapi::Guid{1, 1}), AttributeIndex(3, 7));
    // With false the kind is cleared and the storey kept. With true the storey index goes to 0 as
    // well, but its flag 7 survives both calls.
    reset.reset(false);
    EXPECT_EQ(reset.kind, 0);
    EXPECT_EQ(reset.storey.index, 3);
    reset.reset(true);
    EXPECT_EQ(reset.storey.index, 0);
    EXPECT_EQ(reset.storey.flag, 7);
}

TEST(ElementLinkEquality, GuidsDecideFirst) {
    ElementLink a = withGuid(1, 5);
    ElementLink b = withGuid(6, 5);
    b.homeDrawing = DrawingLink(2, Guid(hostapi::Guid{9, 9}));
    b.picked = true;
    b.pickPart = 4;
    EXPECT_TRUE(a == b); // same Guid: nothing else counts
    const ElementLink none(element_id(1), 0);
    // When just one side has a Guid the links differ, in either order, even though the types
    // agree.
    EXPECT_FALSE(a == none);
    EXPECT_FALSE(none == a);

    // Without Guids the types compare as element_id values.
    EXPECT_TRUE(ElementLink(element_id(6, 0), 0) == ElementLink(element_id(6, 2), 0));
    EXPECT_FALSE(ElementLink(element_id(6, 1), 0) == ElementLink(element_id(6, 2), 0));
    ElementLink linked(element_id(6), 0);
    // The linked type takes part in the comparison when neither link has a Guid.
    linked.linkedType = element_id(29);
    EXPECT_FALSE(linked == ElementLink(element_id(6), 0));
}

TEST(ElementLinkEquality, PickedLinksCompareTheirPickData) {
    ElementLink a;
    a.picked = true;
    a.selectionCode = 13;
    a.pickPart = 2;
    a.elementID = element_id(6);
    a.pickSubPart = 1;
    ElementLink b = a;
    // Type and sub-part are changed and the links stay equal: for picked links without Guids
    // neither of them counts.
    b.elementID = element_id(7);
    b.pickSubPart = 5;
    EXPECT_TRUE(a == b);
    b.pickPart = 3;
    EXPECT_FALSE(a == b);
    // Put back to 2 so that the linked drawing alone causes the next difference.
    b.pickPart = 2;
    b.linkedDrawing = DrawingLink(2, Guid(hostapi::Guid{1, 1}));
    EXPECT_FALSE(a == b);
}

TEST(ElementLinkOrder, TypeThenVariationThenGuid) {
    EXPECT_TRUE(withGuid(1, 9) < withGuid(2, 1));
    EXPECT_FALSE(withGuid(2, 1) < withGuid(1, 9));
    EXPECT_TRUE(withGuid(1, 1) < withGuid(1, 2));
    EXPECT_TRUE(withGuid(2, 1) > withGuid(1, 9));
    EXPECT_TRUE(withGuid(1, 2) > withGuid(1, 1));
    EXPECT_FALSE(withGuid(1, 1) > withGuid(1, 1));
    // The Guids are set against the variations, 9 before 1, to prove that the variation is looked
    // at first.
    ElementLink v1 = withGuid(6, 9);
    v1.elementID.variation = 1;
    ElementLink v2 = withGuid(6, 1);
    v2.elementID.variation = 2;
    EXPECT_TRUE(v1 < v2);
    EXPECT_TRUE(v2 > v1);
}

TEST(ElementLinkListTest, CopiesCloneAndSortStably) {
    ElementLinkList list;
    EXPECT_GE(list.capacity(), ElementLinkList::DefaultCapacity);
    for (auto [type, low] : {std::pair<int, int>{6, 3}, {1, 7}, {6, 1}, {1, 2}})
        list.push_back(withGuid(std::uint8_t(type), std::uint64_t(low)).clone());
    // A null entry is allowed in the list and has to sort to the end without being dereferenced.
    list.push_back(nullptr);
    list.sort();
    ASSERT_TRUE(list.sorted);
    // Type 1 comes first with 2 and 7, then type 6 with 1 and 3.
    const std::uint64_t order[] = {2, 7, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[std::size_t(i)]->getGuid().getRecord().low, order[i]);
    EXPECT_EQ(list[4], nullptr);

    // Adding an entry does not clear the sorted mark. The new link would belong in front, but the
    // second sort returns without moving it.
    list.push_back(withGuid(1, 1).clone());
    list.sort(); // sorted once: nothing moves
    EXPECT_EQ(list.back()->getGuid().getRecord().low, 1u);

    // The copy constructor clones the entries, keeps null ones and drops the sorted mark, while
    // clone() further down carries the mark over.
    ElementLinkList copy(list);
    EXPECT_FALSE(copy.sorted);
    ASSERT_EQ(copy.size(), list.size());
    EXPECT_NE(copy[0], list[0]);
    EXPECT_TRUE(*copy[0] == *list[0]);
    EXPECT_EQ(copy[4], nullptr);
    std::unique_ptr<ElementLinkList> cloned(list.clone());
    EXPECT_TRUE(cloned->sorted);

    ElementLinkList more(3);
    EXPECT_EQ(more.appendCopies(list), 5); // the null entry is skipped
    // The type 9 occurs nowhere in the list. The match rests on the Guid, as in the equality of
    // links.
    EXPECT_TRUE(more.contains(withGuid(9, 7)));
    EXPECT_FALSE(more.contains(withGuid(9, 70)));

    AttrRefList attributes;
    attributes.push_back(new AttributeLink(std::int16_t(0), 2));
    attributes.push_back(nullptr);
    // Cloning keeps null entries in their place, unlike appendCopies, so positions in both lists
    // correspond.
    std::unique_ptr<AttrRefList> attributeCopy(attributes.clone());
    ASSERT_EQ(attributeCopy->size(), 2u);
    EXPECT_EQ((*attributeCopy)[0]->type, 2);
    EXPECT_EQ((*attributeCopy)[1], nullptr);
}

TEST(Element3DLinkTest, AssignmentKeepsTheProxy) {
    // Made-up addresses that are compared but not dereferenced.
    auto* proxyA = reinterpret_cast<ModelProxy*>(0x10);
    auto* proxyB = reinterpret_cast<ModelProxy*>(0x20);
    Element3DLink a(withGuid(1, 1), proxyA, 3);
    Element3DLink b(7, proxyB);
    // Takes over the link and the body index but leaves the target's proxy alone. The equality
    // below holds although the proxies differ, so the proxy is no part of it.
    b = a;
    EXPECT_EQ(b.proxy, proxyB);
    EXPECT_EQ(b.bodyIndex, 3);
    EXPECT_TRUE(b == a);
    b.bodyIndex = 4;
    EXPECT_FALSE(b == a);
}

class ElementLinkHost : public kestrova::testing::ProjectFixture {};

TEST_F(ElementLinkHost, TypeResolutionAsksTheHostOnce) {
    ElementLink link;
    link.selectionCode = 17;
    EXPECT_EQ(link.getTypeID().elementType, 9);
    EXPECT_EQ(link.getTypeID().elementType, 9);
    // Comparing the link with itself also needs the type. The single counted call shows that the
    // first answer is kept in the link.
    EXPECT_TRUE(link == link);
    EXPECT_EQ(calls("NTOE"), 1u);

    // A failing conversion leaves the link without a type: not valid.
    ElementLink unknown;
    unknown.selectionCode = 99;
    unknown.elementGuid = Guid(hostapi::Guid{1, 1});
    // The Guid is set, but without a resolvable type it does not make the link valid.
    EXPECT_FALSE(unknown.isValid());
    EXPECT_TRUE(unknown.getTypeID().isNull());
}

TEST_F(ElementLinkHost, HostRecordsAndHandles) {
    Project& p = project();
    ElementLink link(element_id(6), 0x504F4C45, p.getPlan());
    link.elementGuid = Guid(hostapi::Guid{5, 5});
    link.homeDrawing.storey = AttributeIndex(1);
    hostapi::ElementHeader header = link.makeHostHeader();
    EXPECT_EQ(header.typeID, 6);
    EXPECT_EQ(header.variationID, 0x504F4C45u);
    EXPECT_EQ(header.floorIndex, 1);

    hostapi::ElementHeader existing;
    existing.layer = 9;
    existing.floorIndex = 2;
    // With false the record keeps its own storey 2. With true the link's storey 1 replaces it. The
    // layer is not touched by the first call.
    link.writeHostHeader(existing, false);
    EXPECT_EQ(existing.layer, 9);
    EXPECT_EQ(existing.floorIndex, 2);
    link.writeHostHeader(existing, true);
    EXPECT_EQ(existing.floorIndex, 1);

    // An image in a section: with useLinked the records name the image.
    Drawing* section = p.getSection(Guid(SectionA));
    link.linkToDrawing(section);
    link.linkedGuid = Guid(hostapi::Guid{7, 7});
    EXPECT_EQ(link.linkedType.elementType, 29);
    // The linked side is used on request: with true both type and Guid come from the image, not
    // from the element of type 6.
    EXPECT_EQ(link.makeHostHeader(true).typeID, 29);
    EXPECT_EQ(link.makeHostHeader(true).guid, (hostapi::Guid{7, 7}));
    const hostapi::Neighbour picked = link.makeSelectionRecord();
    // Code 55 belongs to type 29 in the selection-code table. With false the record names the
    // element itself, with code 13.
    EXPECT_EQ(picked.selectionCode, 55);
    EXPECT_EQ(picked.guid, (hostapi::Guid{7, 7}));
    EXPECT_EQ(link.toSelectionRecord(false).selectionCode, 13);
    EXPECT_EQ(link.selectionCode, 13); // kept

    ElementLinkList list;
    list.push_back(link.clone());
    list.push_back(withGuid(1, 3).clone());
    // The caller owns the returned handle and frees it. The second link has no linked type, so
    // even with true its header names the element itself, type 1.
    char** headers = list.makeHeaderHandle(true);
    ASSERT_EQ(getHandleSize(headers), int(2 * sizeof(hostapi::ElementHeader)));
    hostapi::ElementHeader second;
    // Copied out because the raw bytes of the handle are not a typed object to refer to.
    std::memcpy(&second, *headers + sizeof(hostapi::ElementHeader), sizeof second);
    EXPECT_EQ(second.typeID, 1);
    freeHandle(&headers);
    char** records = list.makeSelectionHandle(false);
    EXPECT_EQ(getHandleSize(records), int(2 * sizeof(hostapi::Neighbour)));
    freeHandle(&records);

    // Assignment from a header keeps the host variation and clears the pick data.
    hostapi::ElementHeader wall;
    wall.typeID = 1;
    wall.guid = {8, 8};
    wall.floorIndex = 2;
    link = wall;
    EXPECT_EQ(link.hostVariation, 0x504F4C45);
    EXPECT_EQ(link.getTypeID().elementType, 1);
    // A header knows the storey but not the drawing, so the kind is reset while the storey index
    // becomes 2.
    EXPECT_EQ(link.homeDrawing.kind, 0);
    EXPECT_EQ(link.homeDrawing.storey.index, 2);
    EXPECT_TRUE(link.linkedType.isNull());
    // A selection record carries a code and no type. The type 9 is resolved from code 17 when
    // getTypeID asks for it.
    hostapi::Neighbour selected{17, {9, 9}, 2, 1};
    link = selected;
    EXPECT_TRUE(link.picked);
    EXPECT_EQ(link.getTypeID().elementType, 9);
    EXPECT_EQ(link.pickPart, 2);

    // setGuid without a drawing puts the link on the floor plan.
    ElementLink free;
    free.setGuid(Guid(hostapi::Guid{3, 3}));
    EXPECT_EQ(free.homeDrawing.kind, 1);
    EXPECT_EQ(free.getDrawing(), p.getPlan());
}

} // namespace
