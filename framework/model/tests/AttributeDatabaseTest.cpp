// The attribute database through the stand-in host: walks, lookups by value, stores and deletes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "AttributeFixture.h"
#include "elements/AttributeMemoStore.h"
#include "model/City.h"
#include "model/Composite.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "model/Pen.h"

using namespace kestrova;
using kestrova::testing::AttributeFixture;

namespace {

// A kind a product adds for a type the framework does not wrap.
class Extra : public TypedRecordAttribute<18, Extra> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;
};

class Walks : public AttributeFixture {
protected:
    // Creators are registered on the class, not on one database, so they would otherwise carry
    // over into later tests.
    void TearDown() override {
        Specification::unregisterAttributeCreators();
        AttributeFixture::TearDown();
    }
    // The (type, index) of every attribute the table holds and a creator takes, in type order.
    static std::vector<std::pair<int, int>> expected() {
        std::vector<std::pair<int, int>> all;
        // Index 1 is entries[0]. A deleted entry keeps its place, so the indices after it do not
        // shift. Type 18 is included, so a test comparing with this list has to register Extra
        // first.
        for (const auto& [type, entries] : table().tables())
            if (type <= 11 || type == 17 || type == 18)
                for (std::size_t i = 0; i < entries.size(); ++i)
                    if (!entries[i].deleted && type != 9)
                        all.emplace_back(type, int(i + 1));
        return all;
    }
};

TEST_F(Walks, EveryTypeInOrderSkippingHoles) {
    // Must come before the iterator is made, which already looks for the first attribute.
    Specification::registerCreator(18, &Extra::create);
    Specification::iterator it;
    spec().makeIterator(it, false, nullptr);
    std::vector<std::pair<int, int>> seen;
    for (; it != Specification::iterator(); it.advance())
        seen.emplace_back(it->getType(), it->getLink().index.index);
    EXPECT_EQ(seen, expected());
    // A walk with write mode off must leave the table untouched.
    EXPECT_EQ(attributeCalls("modifyAttribute"), 0u);
    // At the end, both moving on and reading must throw rather than return a stale attribute.
    EXPECT_THROW(it.advance(), std::out_of_range);
    EXPECT_THROW(it.getCurrent(), std::out_of_range);

    // A type without attributes gives the end at once, either way.
    const Specification::Filter zones(9);
    spec().makeIterator(it, false, &zones);
    EXPECT_EQ(it, Specification::iterator());
    Specification::reverse_iterator back;
    spec().makeReverseIterator(back, &zones);
    EXPECT_EQ(back, Specification::reverse_iterator());
}

TEST_F(Walks, OneTypeWithCachedCountAsksTheCountOnce) {
    // The second argument asks the filter to keep the count instead of requesting it again at each
    // step.
    const Specification::Filter pens(Pen::TypeCode, true);
    Specification::iterator it;
    spec().makeIterator(it, false, &pens);
    int visited = 0;
    for (; it != Specification::iterator(); it.advance()) {
        EXPECT_EQ(it->getType(), Pen::TypeCode);
        EXPECT_NE(it->getLink().index.index, 7);
        ++visited;
    }
    // Indices run from 1 to 255 and pen 7 is a hole, which leaves 254.
    EXPECT_EQ(visited, 254);
    EXPECT_EQ(attributeCalls("getAttributeCount"), 1u);
}

TEST_F(Walks, AFilterRefusingAttributesIsSkipped) {
    struct Locked : Specification::Filter {
        Locked() : Filter(Layer::TypeCode) {}
        // Returning a Locked keeps the accept override in the copy; a plain Filter would let every
        // layer through.
        Filter* clone() const override { return new Locked(*this); }
        // The cast holds because the filter is restricted to the layer type.
        bool accept(const Attribute& a) const override { return static_cast<const Layer&>(a).isLocked(); }
    };
    const Locked locked;
    Specification::iterator it;
    spec().makeIterator(it, false, &locked);
    std::vector<String> names;
    for (; it != Specification::iterator(); it.advance())
        names.push_back(it->getName());
    EXPECT_EQ(names, (std::vector<String>{String("Walls"), String("Doors")}));
}

// A reverse walk has no write argument and stores what it visits: 254 pens give 254 changes, and
// no pen is created in the hole at 7.
TEST_F(Walks, ReverseWalkVisitsThePensBackwardStoringEach) {
    const Specification::Filter pens(Pen::TypeCode);
    Specification::reverse_iterator it;
    spec().makeReverseIterator(it, &pens);
    std::vector<int> seen;
    for (; it != Specification::reverse_iterator(); it.advance())
        seen.push_back(it->getLink().index.index);
    std::vector<int> wanted;
    for (int i = 255; i >= 1; --i)
        if (i != 7)
            wanted.push_back(i);
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(attributeCalls("modifyAttribute"), 254u);
    EXPECT_EQ(attributeCalls("createAttribute"), 0u);
}

// 0x7FFF is the largest 16-bit signed index. A start taken as one past the last would overflow to
// a negative number, so the walk has to begin on the index itself.
TEST_F(Walks, ReverseWalkOfAFullTypeStartsAtItsLastIndex) {
    table().setLayer(0x7FFE, "Next to last", 0);
    table().setLayer(0x7FFF, "Last", 0);
    const Specification::Filter layers(Layer::TypeCode);
    Specification::reverse_iterator it;
    spec().makeReverseIterator(it, &layers);
    ASSERT_NE(it, Specification::reverse_iterator());
    EXPECT_EQ(it->getLink().index.index, 0x7FFF);
    it.advance();
    ASSERT_NE(it, Specification::reverse_iterator());
    EXPECT_EQ(it->getLink().index.index, 0x7FFE);
}

TEST_F(Walks, WriteModeStoresEveryVisitedAttributeButTheLast) {
    const Specification::Filter layers(Layer::TypeCode);
    Specification::iterator it;
    spec().makeIterator(it, true, &layers);
    static_cast<Layer&>(*it).setGroup(42);
    it.advance();
    it.advance();
    { Specification::iterator gone = std::move(it); }
    // Each advance stores the attribute it leaves, which makes two. The third layer is still
    // current when the moved-to iterator is destroyed, and that must not store it.
    EXPECT_EQ(attributeCalls("modifyAttribute"), 2u);
    EXPECT_EQ(table().find(Layer::TypeCode, 1)->record.layer.group, 42);
}

// The sign changes on the way in and out: a link made with -3 holds 3, while getIndex on a
// composite linked as 4 gives -4.
TEST_F(Walks, NegativeCompositeIndices) {
    std::unique_ptr<Attribute> made(spec().makeAttribute(AttributeLink(std::int16_t(-3), Composite::TypeCode)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getLink().index.index, 3);
    EXPECT_EQ(made->getName(), String("Composite 3"));

    Composite four(AttributeLink(std::int16_t(4), Composite::TypeCode));
    EXPECT_EQ(four.getIndex().index, -4);
    // Through a reference to the base, the index must still come out negative, so the composite's
    // version has to be the one called.
    const Pattern& pattern = four;
    EXPECT_EQ(pattern.getIndex().index, -4);
    EXPECT_EQ(pattern.getName(), String("Composite 4"));
    EXPECT_EQ(LayerCombination(AttributeLink(std::int16_t(3), LayerCombination::TypeCode)).getIndex().index, -3);
}

TEST_F(Walks, CountsSumTheTypesAndKeepHoles) {
    // The count is the highest index, hole included: 255, although 254 pens exist.
    EXPECT_EQ(spec().getCount(Pen::TypeCode).index, 255);
    int sum = 0;
    for (const auto& [type, entries] : table().tables())
        sum += int(entries.size());
    EXPECT_EQ(spec().getCount(0).index, sum);
    // A hole gives no attribute, and neither does type 0, which getCount takes to mean all types.
    EXPECT_EQ(spec().makeAttribute(AttributeLink(std::int16_t(7), Pen::TypeCode)), nullptr);
    EXPECT_EQ(spec().makeAttribute(AttributeLink(std::int16_t(1), 0)), nullptr);
}

TEST_F(Walks, NearestPen) {
    standin::AttributeTable& t = table();
    // Without the fixture's pens, the three set below are the only candidates.
    t.clear();
    t.setPen(1, 1.0, 0.0, 0.0, 0.35); // the same distance from grey 0.5 as pen 2
    t.setPen(2, 0.0, 1.0, 0.0, 0.1);
    t.setPen(3, 0.0, 0.0, 0.0, 0.3);
    // All three pens are off by 0.5 in red and in green, so the width decides. The differences
    // from 0.3 are 0.05, -0.2 and 0; they are compared with their sign, so pen 2 wins over pen 3,
    // whose width matches exactly.
    EXPECT_EQ(spec().findNearestPen(0.5, 0.5, 0.0, 0.3).index, 2); // 0.1 - 0.3 below 0.35 - 0.3
    EXPECT_EQ(spec().findNearestPen(0.0, 0.0, 0.0, 0.3).index, 3);
    t.clear();
    // With no pens at all the answer is 1, not 0.
    EXPECT_EQ(spec().findNearestPen(0.0, 0.0, 0.0, 0.3).index, 1);
}

TEST_F(Walks, CityWithinOneDegree) {
    // Budapest lies at angles 45.5 and 19.0.
    EXPECT_EQ(spec().findCity(20.0, 44.5).index, 1);
    // Being exactly one degree off in both angles still matches, so the limit is inclusive and
    // applies to each angle separately.
    EXPECT_EQ(spec().findCity(18.0, 46.5).index, 1);
    // 20.01 is 1.01 from 19.0, just over the limit, and 0 means no city was found.
    EXPECT_EQ(spec().findCity(20.01, 45.5).index, 0);
    EXPECT_EQ(spec().findCity(19.0, 44.49).index, 0);
    EXPECT_EQ(spec().findCity(10.0, 60.0).index, 2);
}

TEST_F(Walks, StoringCreatesOrChanges) {
    Layer fresh;
    fresh.setName(String("Furniture"));
    fresh.setLocked(true);
    // A layer without an index is created, here after the four already present. Its link and
    // record header must both take the new index.
    ASSERT_TRUE(spec().storeAttribute(fresh));
    EXPECT_EQ(fresh.getLink().index.index, 5);
    EXPECT_EQ(fresh.getLink().specification, &spec());
    EXPECT_EQ(fresh.getRecord().header.index, 5);
    EXPECT_TRUE(table().find(Layer::TypeCode, 5)->record.header.flags & hostapi::layerflag::Locked);

    fresh.setHidden(true);
    // The link now names this database and index 5, so the same call changes the layer and the
    // count stays at 5.
    ASSERT_TRUE(spec().storeAttribute(fresh));
    EXPECT_EQ(attributeCalls("modifyAttribute"), 1u);
    EXPECT_EQ(spec().getCount(Layer::TypeCode).index, 5);

    Specification elsewhere;
    Layer walls(AttributeLink(Walls, Layer::TypeCode, &elsewhere));
    walls.getRecord(); // loads through the other database, which reaches the same host table
    // The link names another database, so its index does not count here: the layer is created
    // again at 6 instead of changing the original.
    ASSERT_TRUE(spec().storeAttribute(walls));
    EXPECT_EQ(walls.getLink().index.index, 6);
    EXPECT_EQ(table().find(Layer::TypeCode, 6)->record.header.name, "Walls");
    EXPECT_EQ(attributeCalls("createAttribute"), 2u);

    table().remove(Layer::TypeCode, 6);
    EXPECT_FALSE(spec().storeAttribute(walls)); // changing a deleted index fails
}

TEST_F(Walks, DeletingAListGroupsByTypeInReverse) {
    AttrRefList list;
    list.push_back(new AttributeLink(Walls, Layer::TypeCode));
    list.push_back(new AttributeLink(std::int16_t(3), Pen::TypeCode));
    list.push_back(new AttributeLink(Notes, Layer::TypeCode));
    list.push_back(new AttributeLink(std::int16_t(9), Pen::TypeCode));
    list.push_back(new AttributeLink(Doors, Layer::TypeCode));
    EXPECT_TRUE(spec().deleteAttributes(list));
    using Request = std::pair<std::uint8_t, std::vector<std::int16_t>>;
    // One request goes out per type, pens (1) before layers (2), although the list mixes them.
    // Within a type the list order is reversed: pens 3 and 9 go out as 9 and 3.
    EXPECT_EQ(table().deletions(), (std::vector<Request>{{1, {9, 3}}, {2, {Doors, Notes, Walls}}}));
    EXPECT_EQ(table().find(Pen::TypeCode, 3), nullptr);
    // Deleting leaves holes, so the count does not fall.
    EXPECT_EQ(spec().getCount(Pen::TypeCode).index, 255);
    // The list keeps its links after the first call, which is why it can be sent again.
    EXPECT_FALSE(spec().deleteAttributes(list)); // gone already
    EXPECT_FALSE(spec().deleteAttribute(AttributeLink(Walls, Layer::TypeCode)));
    EXPECT_TRUE(spec().deleteAttribute(AttributeLink(std::int16_t(1), Layer::TypeCode)));
}

TEST_F(Walks, DefinitionsRecordTheHostAnswer) {
    hostapi::AttributeDefinitions* d = spec().loadDefinitions(AttributeLink(std::int16_t(-2), Composite::TypeCode));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(spec().getLastError(), 0);
    EXPECT_NE(d->skins, nullptr);
    // The record belongs to the caller and is freed here.
    freeDefinitions(d);
    // For a hole the host refuses: the result is null and the reason is left in getLastError.
    EXPECT_EQ(spec().loadDefinitions(AttributeLink(std::int16_t(7), Pen::TypeCode)), nullptr);
    EXPECT_EQ(spec().getLastError(), hostapi::err::General);
}

} // namespace
