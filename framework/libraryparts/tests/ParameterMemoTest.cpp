// Parameter memos of library parts through the stand-in: loading on first access, default sizes,
// the parameter-change exchange with the host, merging and assigning.
#include <cmath>

#include "elements/ElementMemoStore.h"
#include "libraryparts/tests/LibraryFixture.h"
#include "model/ElementAreas.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

class Memo_ : public kestrova::testing::LibraryTest {
protected:
    // Ownership passes from the pointer source() returns to the one handed out. Separate calls
    // give independent memos of the same part, which the merge and assign tests depend on.
    std::unique_ptr<ParametricSource> chair() {
        return std::unique_ptr<ParametricSource>(dynamic_cast<ParametricSource*>(source(1).release()));
    }
    // The (row, column) cells of the 'CHGP' steps since the exchange record's mark.
    std::vector<std::pair<int, int>> cells(std::size_t since) {
        std::vector<std::pair<int, int>> out;
        const auto& steps = host.library().exchange();
        for (std::size_t i = since; i < steps.size(); ++i)
            if (steps[i].code == "CHGP")
                out.emplace_back(steps[i].ind1, steps[i].ind2);
        return out;
    }
    // The parameter must exist and hold doubles: the lookup result is dereferenced unchecked, and
    // a reference cast to the wrong form throws std::bad_cast. Row and column count from 0.
    double real(ParameterList& list, const char* name, std::uint64_t row = 0, std::uint64_t column = 0) {
        return dynamic_cast<ParameterForm<double>&>(*list.findParameter(String(name))).getValue(row, column);
    }
};

TEST_F(Memo_, LoadsOnFirstLookupButNotOnCount) {
    auto c = chair();
    EXPECT_EQ(host.log().count("request", "LPGP"), 0u);
    // The qualified call bypasses the loading getters and sees the list as it stands, still empty,
    // so the request count after it stays 0.
    EXPECT_EQ(c->ParameterList::getCount(), 0u);
    EXPECT_EQ(host.log().count("request", "LPGP"), 0u);
    // This is the call that triggers the single LPGP request; the getters below it are answered
    // from the loaded list, as the count of 1 at the end confirms.
    EXPECT_EQ(c->getParameterCount(), 6u);
    EXPECT_EQ(host.log().count("request", "LPGP"), 1u);
    EXPECT_EQ(c->getA(), 0.5);
    EXPECT_EQ(c->getZzyzx(), 0.9);
    EXPECT_EQ(c->getDefaultA(), 0.5);
    EXPECT_EQ(c->getDefaultB(), 0.6);
    EXPECT_EQ(c->findIndex("legLength"), 3u);
    EXPECT_EQ(host.log().count("request", "LPGP"), 1u);

    // Without a library nothing is asked and the default sizes read 0.
    ObjectSource fresh;
    EXPECT_EQ(fresh.getDefaultA(), 0.0);
    EXPECT_EQ(fresh.getDefaultB(), 0.0);
    EXPECT_EQ(fresh.getA(), 0.0);
    fresh.setZzyzx(3.0); // no such parameter: nothing
    EXPECT_EQ(fresh.getParameterCount(), 0u);
    EXPECT_EQ(host.log().count("request", "LPGP"), 1u);
}

// The row and column are those put in the link, counted from 0 or Every; the pairs in sent are
// what the host receives, counted from 1.
struct CellCase {
    std::uint64_t row, column;
    std::vector<std::pair<int, int>> sent;
};

TEST_F(Memo_, EveryCellALinkNamesIsSentWithTheHostsIndices) {
    auto c = chair();
    // The pens parameter has three rows and two columns. Link row 1 with every column therefore
    // sends (2, 1) and (2, 2), while row 5 lies outside the array and sends no cell.
    const CellCase cases[] = {
        {ParameterLink::Every, ParameterLink::Every, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {1, ParameterLink::Every, {{2, 1}, {2, 2}}},
        {ParameterLink::Every, 1, {{1, 2}, {2, 2}, {3, 2}}},
        {2, 0, {{3, 1}}},
        {5, ParameterLink::Every, {}},
    };
    for (const auto& k : cases) {
        const std::size_t since = host.library().exchange().size();
        EXPECT_TRUE(c->applyParameter(ParameterLink(String("pens"), k.row, k.column), false, false));
        EXPECT_EQ(cells(since), k.sent) << k.row << " " << k.column;
        // The exchange is closed even in the case where no cell was sent.
        EXPECT_EQ(host.library().exchange().back().code, "CPAR");
    }
    // The owner record names the part by index.
    EXPECT_EQ(host.library().exchange().front().ind1, 1);

    // A link matching no parameter sends nothing and is no failure.
    const std::size_t since = host.library().exchange().size();
    EXPECT_TRUE(c->applyParameter(ParameterLink(String("nothing")), false, false));
    EXPECT_TRUE(cells(since).empty());

    // An empty list asks nothing.
    const std::size_t before = mark();
    EXPECT_TRUE(c->applyParameters({}, false, false));
    EXPECT_TRUE(codesSince(before).empty());
}

TEST_F(Memo_, RecalculatedValuesComeBack) {
    // The host's recalculation makes B twice A. Finding A in a first pass keeps the result
    // independent of the order in which the two parameters are listed.
    host.library().setBehaviour("Chair", [](std::vector<standin::PartParameter>& ps, const std::vector<std::string>&) {
        double a = 0;
        for (auto& p : ps)
            if (p.name == "A")
                a = p.values[0];
        for (auto& p : ps)
            if (p.name == "B")
                p.values[0] = 2 * a;
    });
    auto c = chair();
    c->setA(1.5);
    EXPECT_EQ(c->getDefaultA(), 1.5); // a source's size is its default size too
    // Only A is sent, yet B changes too: 2 * 1.5 gives the 3.0 checked next, so the memo takes
    // back values the link didn't name.
    ASSERT_TRUE(c->applyParameter(ParameterLink(String("A")), false, false));
    EXPECT_EQ(c->getB(), 3.0);
    EXPECT_EQ(c->getA(), 1.5);
}

TEST_F(Memo_, AFailedChangeStillSendsTheOthersAndClosesTheExchange) {
    auto c = chair();
    // The second change request is the one for B, so A and legLength still arrive: three requests
    // are logged but only two cells are recorded.
    host.injector().failNth("request", "CHGP", 2);
    const std::size_t since = host.library().exchange().size();
    EXPECT_FALSE(c->applyParameters(
        {ParameterLink(String("A")), ParameterLink(String("B")), ParameterLink(String("legLength"))}, false, false));
    EXPECT_EQ(host.log().count("request", "CHGP"), 3u);
    EXPECT_EQ(cells(since).size(), 2u); // the failed one never reached the host
    // Recalculation and close each run once despite the failure, which shows up only in the false
    // result.
    EXPECT_EQ(host.log().count("request", "GPAR"), 1u);
    EXPECT_EQ(host.log().count("request", "CPAR"), 1u);

    // A refused opening ends the exchange at once.
    host.injector().failOnce("request", "OPAR");
    EXPECT_FALSE(c->applyParameter(ParameterLink(String("A")), false, false));
    EXPECT_EQ(host.log().count("request", "CPAR"), 1u);
    // A failed recalculation or close makes the result false.
    host.injector().failOnce("request", "GPAR");
    EXPECT_FALSE(c->applyParameter(ParameterLink(String("A")), false, false));
    host.injector().failOnce("request", "CPAR");
    EXPECT_FALSE(c->applyParameter(ParameterLink(String("A")), false, false));
    // None of the failed exchanges altered the memo's own value.
    EXPECT_EQ(c->getA(), 0.5);
}

TEST_F(Memo_, MergingTakesDefaultSizesTheUserChanged) {
    auto base = chair(), edited = chair(), unedited = chair();
    for (auto* m : {base.get(), edited.get(), unedited.get()})
        m->getDefaultA(); // read once; the kept values are set from here on
    base->setDefaultA(7.0);
    base->setDefaultB(8.0);
    edited->setDefaultA(2.0);
    unedited->setDefaultA(1.0);
    edited->setDefaultB(5.0);
    unedited->setDefaultB(5.0);
    // A differs between edited (2) and unedited (1), so base's 7 becomes 2. B is 5 in both, which
    // counts as untouched, so base keeps its 8.
    base->mergeChanges(static_cast<Memo&>(*edited), static_cast<Memo&>(*unedited));
    EXPECT_EQ(base->getDefaultA(), 2.0);
    EXPECT_EQ(base->getDefaultB(), 8.0);
    // Going from 5 to NaN counts as a change and is merged. The check needs isnan, since NaN
    // compares unequal even to itself.
    edited->setDefaultB(NAN);
    base->mergeChanges(static_cast<Memo&>(*edited), static_cast<Memo&>(*unedited));
    EXPECT_TRUE(std::isnan(base->getDefaultB()));
}

TEST_F(Memo_, AssigningValuesKeepsTheSizesWhenAsked) {
    auto target = chair(), other = chair();
    other->setA(4.0);
    other->setB(5.0);
    other->setZzyzx(6.0);
    dynamic_cast<ParameterForm<double>&>(*other->findParameter(String("legLength"))).assignValue(0.7, 0, 0);
    // With the first flag set, A, B and Zzyzx keep the target's own values while legLength is
    // still taken over.
    target->assignValues(other.get(), true, true, true);
    EXPECT_EQ(target->getA(), 0.5);
    EXPECT_EQ(target->getB(), 0.6);
    EXPECT_EQ(target->getZzyzx(), 0.9);
    EXPECT_EQ(real(*target, "legLength"), 0.7);
    // The same call with the first flag cleared also copies the sizes, so A becomes 4 and Zzyzx 6.
    target->assignValues(other.get(), false, true, true);
    EXPECT_EQ(target->getA(), 4.0);
    EXPECT_EQ(target->getZzyzx(), 6.0);
}

TEST_F(Memo_, RefreshingRereadsThePartsParameters) {
    auto c = chair();
    c->setA(3.0);
    dynamic_cast<ParameterForm<double>&>(*c->findParameter(String("legLength"))).assignValue(0.1, 0, 0);
    // The part changes behind a memo that is already loaded; the new parameter becomes visible
    // only through the refresh that follows, which raises the count from 6 to 7.
    host.library().part(1)->parameters.push_back(standin::PartParameter::number("extra", 4, 9.0));
    // The part's current parameter set with the values kept, the sizes the part's.
    c->refreshParameters(false, true, false);
    EXPECT_EQ(c->getParameterCount(), 7u);
    EXPECT_EQ(real(*c, "legLength"), 0.1);
    EXPECT_EQ(c->getA(), 0.5);
    // From the defaults: the part's values.
    c->refreshParameters(true, true, true);
    EXPECT_EQ(real(*c, "legLength"), 0.45);
    EXPECT_EQ(c->getA(), 0.5);
    const std::size_t before = mark();
    // With all three flags false the refresh makes no request.
    c->refreshParameters(false, false, false);
    EXPECT_TRUE(codesSince(before).empty());
}

TEST_F(Memo_, ReadingIntoAListFromAStore) {
    auto c = chair();
    ElementMemoStore store;
    std::int32_t count = 0;
    double a = 0, b = 0;
    // The handle goes straight into the store's memo, where readInto looks for it; count and the
    // two default sizes come back through the reference arguments.
    store.getTarget().params = Library::getParameters(library, c->getLink(), count, a, b);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(a, 0.5);
    ParameterList target;
    EXPECT_TRUE(c->readInto(target, store));
    EXPECT_EQ(target.getCount(), 6u);
    // A null library and a failed request give the same null handle.
    EXPECT_EQ(Library::getParameters(nullptr, c->getLink(), count, a, b), nullptr);
    host.injector().failOnce("request", "LPGP");
    EXPECT_EQ(Library::getParameters(library, c->getLink(), count, a, b), nullptr);
}

} // namespace

namespace {

// A memo part of an element that reads nothing by itself.
struct ElementParameters : ParameterMemo {
    // Marking the list as loaded without a request leaves readFrom as the source of the
    // parameters.
    void fetch(std::uint64_t, MemoStore*&) override { setLoaded(true); }
};

TEST_F(Memo_, AnElementsParametersTravelInItsMemosParameterHandle) {
    auto& elements = standin::elementAreas().elements;
    hostapi::ElementRecord record;
    record.header.typeID = 6;
    const hostapi::Guid guid = elements.addElement(record);
    *elements.parameters(guid) = {standin::PartParameter::number("A", hostapi::paramtypeid::Length, 2.0),
                                  standin::PartParameter::grid("pens", hostapi::paramtypeid::Pen, 2, 2, {1, 2, 3, 4})};
    ElementParameters memo;
    {
        // The inner block ends the store's life before the values are checked, so the memo must
        // hold them on its own.
        auto* read = new hostapi::ElementMemo;
        ASSERT_EQ(host::elements()->getMemo(guid, *read, ParameterMemo::Mask), hostapi::err::NoError);
        ElementMemoStore store(read);
        ASSERT_TRUE(memo.readFrom(store));
    }
    ASSERT_EQ(memo.getParameterCount(), 2u);
    EXPECT_EQ(real(memo, "A"), 2.0);
    dynamic_cast<ParameterForm<double>&>(*memo.findParameter(String("A"))).assignValue(3.0, 0, 0);

    ElementMemoStore written;
    ASSERT_TRUE(memo.writeTo(written));
    // The Guid directs the change at the stored element, and the mask below limits it to the
    // parameters.
    record.header.guid = guid;
    ASSERT_EQ(host::elements()->changeElement(record, &written.getTarget(), ParameterMemo::Mask),
              hostapi::err::NoError);
    EXPECT_EQ(elements.parameters(guid)->at(0).values[0], 3.0);
    // Only A was edited, yet pens survives the round trip: writeTo puts the whole list in the
    // handle, not just the changes.
    EXPECT_EQ(elements.parameters(guid)->at(1).values, (std::vector<double>{1, 2, 3, 4}));
}

} // namespace

namespace {

// An element's parameter memo as a placed object has it: the owner record names the element's Guid.
struct PlacedOwner : ComponentParameterMemo {
    hostapi::Guid guid;
    void fetch(std::uint64_t, MemoStore*&) override { setLoaded(true); }
    // The empty link means there is no library to ask, which the default size checks at the end of
    // the test rely on.
    ComponentLink getComponentLink() const override { return ComponentLink(); }
    bool prepareOwner() override {
        ++prepared;
        return true;
    }
    // Only the Guid is filled in; the flag argument is left as the caller set it.
    void fillParameterOwner(hostapi::ParameterOwner& owner, bool&) override { owner.guid = guid; }
    int prepared = 0;
};

TEST_F(Memo_, AnExchangeForAPlacedElementNamesItsGuid) {
    auto& elements = standin::elementAreas().elements;
    PlacedOwner memo;
    memo.guid = elements.addElement(hostapi::ElementRecord{});
    *elements.parameters(memo.guid) = {standin::PartParameter::number("A", hostapi::paramtypeid::Length, 1.0)};
    // The memo's 4.0 deliberately differs from the host's 1.0, so the value found in the exchange
    // must have come from the memo.
    memo.addParameter(new LengthParameter(String("A"), 4.0));
    EXPECT_TRUE(memo.applyParameter(ParameterLink(String("A")), false, true));
    EXPECT_EQ(memo.prepared, 0); // not by index: nothing to prepare
    EXPECT_EQ(memo.getA(), 4.0);
    ASSERT_EQ(host.library().exchange().size(), 4u);
    // Step 0 is the opening, so the change for A with its value is step 1 of the four.
    EXPECT_EQ(host.library().exchange()[1].real, 4.0);
    // With the first flag true the owner is prepared, exactly once for the exchange.
    EXPECT_TRUE(memo.applyParameter(ParameterLink(String("A")), true, true));
    EXPECT_EQ(memo.prepared, 1);
    // Without a library the default sizes are never asked for.
    EXPECT_EQ(memo.getDefaultA(), 0.0);
    EXPECT_FALSE(memo.loadDefaults(*std::make_unique<ElementMemoStore>(), false));
}

} // namespace
