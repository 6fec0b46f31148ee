// The element base: queued transformations, the data block, copies, and the creator registry.
#include <gtest/gtest.h>

#include <memory>

#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "geometry/CadPoint.h"
#include "standin/MemoryAndUnicode.h"

using namespace kestrova;

namespace {

// These tests drive the element base through a minimal concrete subclass that keeps its own copy
// of the host record and notes what its memo hook saw. One test queues transformations and a data
// block, then checks how they behave in a clone. Another registers two creator functions and
// follows creation from the record through the creator lists to the memo load. The fixture
// installs host services before each of these and clears the registered creators afterwards. The
// storey visibility test is plain value conversion and runs without the fixture.
class Plain : public Element {
public:
    Plain(const hostapi::ElementRecord& record, const ElementLink& link) : Element(link), record_(record) {}
    Plain* clone() const override { return new Plain(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    // Captures the static suppression flag during the call, since it has changed back by the time
    // a test can look. The length comes from the handle size because the content carries no
    // terminator; a missing store or content gives an empty string.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override {
        loadedMask = mask;
        suppressedWhileLoading = memoSuppressed;
        char** content = store ? store->getTextContent() : nullptr;
        text = content ? std::string(*content, std::size_t(getHandleSize(content))) : "";
    }
    hostapi::ElementRecord record_;
    std::uint64_t loadedMask = 0;
    bool suppressedWhileLoading = false;
    std::string text;
};

int gCalls = 0;
Element* makeAny(const hostapi::ElementRecord& record, const ElementLink& link) {
    ++gCalls;
    return new Plain(record, link);
}
// Counts the call before declining, so a test can tell that it was asked even though it produced
// nothing.
Element* refuse(const hostapi::ElementRecord&, const ElementLink&) {
    ++gCalls;
    return nullptr;
}

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        setHostServices(basics.table());
        gCalls = 0;
    }
    void TearDown() override {
        // Registration goes through static functions, so entries left here would outlive the test
        // and break the check that creation yields null before anything is registered.
        Element::releaseCreatorLists();
        setHostServices(nullptr);
    }
    // A fixture member outlives TearDown, so the installed table stays valid until the services
    // are reset.
    standin::BasicServices basics;
};

} // namespace

TEST_F(ElementTest, TransformationsAndTheDataBlockTravelWithCopies) {
    Plain element(hostapi::ElementRecord{}, ElementLink(element_id(6), 0));
    EXPECT_EQ(element.getTransformCount(), 0);
    EXPECT_EQ(element.takeTransformation(), nullptr);
    element.addTransformation(new MoveTransform(CadPoint(1, 0, 0), CadPoint()));
    element.addTransformation(new RotateTransform(1.0, CadPoint()));
    EXPECT_EQ(element.getTransformCount(), 2);
    EXPECT_FALSE(element.isUserDataChanged());
    element.setUserData(new MemoryBlock("abc", 3));
    EXPECT_TRUE(element.isUserDataChanged());
    EXPECT_TRUE(element.isUserDataLoaded());
    EXPECT_EQ(element.getUserDataFlags(), 12);
    EXPECT_EQ(element.getUserDataPlatform(), 0x5757);

    std::unique_ptr<Element> copy(element.clone());
    ASSERT_EQ(copy->getTransformCount(), 2);
    // The cast succeeds only if the copy kept the derived type of the second entry.
    EXPECT_NE(dynamic_cast<const RotateTransform*>(copy->getTransformation(1)), nullptr);
    ASSERT_NE(copy->heldUserData(), nullptr);
    EXPECT_EQ(copy->heldUserData()->getSize(), 3);
    EXPECT_NE(copy->heldUserData(), element.heldUserData());

    // The queue is first in, first out: the move added before the rotation comes out, leaving one
    // of two. The caller owns what it takes.
    std::unique_ptr<Transformation> first(element.takeTransformation());
    EXPECT_EQ(first->getType(), Transformation::Drag);
    EXPECT_EQ(element.getTransformCount(), 1);
    // Removing the block still counts as a change.
    element.setUserData(nullptr);
    EXPECT_EQ(element.heldUserData(), nullptr);
    EXPECT_TRUE(element.isUserDataChanged());
}

TEST_F(ElementTest, CreatorsAnswerInOrderProxyListFirst) {
    hostapi::ElementRecord record;
    record.header.typeID = 6;
    record.header.variationID = hostapi::fourCC("CABT");
    ElementLink link(element_id(6), 0);
    EXPECT_EQ(Element::create(record, link), nullptr);

    Element::registerCreator(6, &refuse, true);
    // The key is 6 + 512 = 518, with the type in the low byte.
    Element::registerCreator(6 | (2 << 8), &makeAny, false); // a creator of one variation of the type
    Element::registerCreator(6 | (2 << 8), &makeAny, false); // registered once
    hostapi::ElementMemo* memo = new hostapi::ElementMemo;
    // Exactly five bytes, with no room for a terminator.
    memo->textContent = allocateHandle(5);
    copyMemory(*memo->textContent, "parts", 5);
    ElementMemoStore store(memo);
    std::unique_ptr<Element> made(link.createElement(record, &store));
    ASSERT_NE(made, nullptr);
    // The refusal makes the count 1 and the search continues; makeAny makes it 2.
    EXPECT_EQ(gCalls, 2); // the proxy creator first, then the main one
    auto* plain = static_cast<Plain*>(made.get());
    EXPECT_EQ(plain->getVariation(), std::int32_t(hostapi::fourCC("CABT")));
    EXPECT_EQ(plain->loadedMask, hostapi::memomask::All);
    EXPECT_TRUE(plain->suppressedWhileLoading);
    EXPECT_FALSE(Element::memoSuppressed);
    EXPECT_EQ(plain->text, "parts");
    // Looking up the bare type 6 finds the creator registered under 518.
    EXPECT_EQ(Element::findCreator(6, false), &makeAny);
    EXPECT_EQ(Element::findCreator(8, false), nullptr);
}

TEST(StoreyVisibilityTest, DefaultsAndHostRecords) {
    const StoreyVisibility home;
    EXPECT_TRUE(home.onHome);
    EXPECT_FALSE(home.allAbove || home.allBelow);
    const hostapi::StoreyVisibilityRecord record{false, true, false, 2, 3};
    const hostapi::StoreyLinkRecord link{-1, true};
    const StoreyVisibility read(record, link);
    EXPECT_EQ(read.countAbove, 2);
    EXPECT_EQ(read.countBelow, 3);
    EXPECT_EQ(read.relativeStorey, -1);
    // Splitting the value into its two host records and rebuilding it must lose nothing.
    EXPECT_EQ(StoreyVisibility(read.toVisibilityRecord(), read.toLinkRecord()), read);
}
