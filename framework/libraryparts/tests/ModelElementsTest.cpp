// The 3D model view's elements: iterating the exported model both ways, stepping past either end, and
// the finish lookup an element of the model uses.
#include <vector>

#include "libraryparts/Element3D.h"
#include "libraryparts/Library.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "model/Model.h"
#include "model/Project.h"

using namespace kestrova;

namespace {

// Exports three elements, numbered 1 to 3 with one cube each, and steps through them by iterator,
// by proxy and by index. Body indices count from 0, so element n sits at index n - 1. Elements
// reached through an iterator carry a proxy, which serves their stepping; those made by index have
// none.
class ModelElements : public kestrova::testing::ParameterTest {
protected:
    void SetUp() override {
        ParameterTest::SetUp();
        Library::installProjectHooks();
        for (std::uint64_t n = 1; n <= 3; ++n)
            host.model3D().setElementBodies(guid(n), {standin::Model3D::cube({double(n), 0, 0}, 1)});
    }
    // Undoes SetUp in reverse: the project is released while its hooks are still installed, and
    // the base class comes last.
    void TearDown() override {
        Host::instance().releaseProject();
        Project::hooks() = Project::Hooks{};
        ParameterTest::TearDown();
    }
    // The number goes into the low half of the identifier, where number() reads it back from an
    // element's link.
    static hostapi::Guid guid(std::uint64_t n) { return {0x454C454D00000000ull, n}; }
    static std::uint64_t number(const Element3D& e) { return e.getLink().link.getGuid().getRecord().low; }
    Model& model() { return *Host::instance().getProject()->getModel(); }
    const Drawing::Filter all{false, false};
};

// The test compares only this object's address, so the finish it would give plays no part.
struct OwnLookup : FinishLookup {
    void lookupFinish(Finish& finish, std::int16_t) override { finish = Finish(ModelerAPI::Material(), nullptr); }
};

} // namespace

TEST_F(ModelElements, BeginAndRbeginWalkTheModelBothWays) {
    std::vector<std::uint64_t> forward, backward;
    for (auto it = model().begin(all); !it.atEnd(); ++it)
        forward.push_back(number(*it));
    for (auto it = model().rbegin(all); !it.atEnd(); ++it)
        backward.push_back(number(*it));
    EXPECT_EQ(forward, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(backward, (std::vector<std::uint64_t>{3, 2, 1}));
    EXPECT_EQ(model().begin(all)->getBodyCount(), 1);
    // Three iterators were made, but the model was requested from the host once and then reused.
    EXPECT_EQ(host.log().count("request", "G3DS"), 1u);
}

TEST_F(ModelElements, NextStopsAtBothEnds) {
    ModelProxy* proxy = model().begin(all).get()->getLink().proxy;
    ASSERT_NE(proxy, nullptr);
    // Both links have an empty element link, so next() must find its way by body index alone: 0 is
    // the first and 2 the last. True steps forward, false backward.
    const Element3DLink first(ElementLink(), proxy, 0), last(ElementLink(), proxy, 2);
    EXPECT_EQ(proxy->next(first, false), nullptr);
    EXPECT_EQ(proxy->next(last, true), nullptr);
    const auto second = proxy->next(first, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(number(*second), 2u);
    EXPECT_EQ(second->getLink().bodyIndex, 1);
    // The element's own advance asks its proxy.
    ASSERT_NE(second->advance(false), nullptr);
    EXPECT_EQ(number(*second->advance(false)), 1u);
    EXPECT_EQ(proxy->next(last, false)->getLink().bodyIndex, 1);

    // An element made by index has no proxy: it does not step.
    const auto made = model().makeElement3D(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(number(*made), 3u);
    EXPECT_EQ(made->advance(false), nullptr);
    // Valid indices are 0 to 2, so 3 gives null.
    EXPECT_EQ(model().makeElement3D(3), nullptr);
}

TEST_F(ModelElements, AModelElementLooksUpFinishesThroughItsOwnLookupThenTheModel) {
    const auto it = model().begin(all);
    // This is a copy, so the lookup set below belongs to it and not to the iterator's element.
    Element3D element = *it;
    EXPECT_EQ(element.getFinishLookup(), static_cast<FinishLookup*>(&model()));
    OwnLookup own;
    element.setFinishLookup(&own);
    EXPECT_EQ(element.getFinishLookup(), &own);
    // Without a lookup of its own or a proxy, an element has no model to fall back on and returns
    // null.
    EXPECT_EQ(model().makeElement3D(0)->getFinishLookup(), nullptr);
}
