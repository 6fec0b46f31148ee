// The settings a keynote schedule carries: their XML form, written only where a member differs from its
// default, and read back whole or refused.
#include "KeynotesFixture.h"

#include "exchange/ScheduleAttachment.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Object.h"

namespace keynotestest {
namespace {

// Two different layouts, so that the tests can tell the links apart and check their order.
const char kLayoutGuid[] = "1A100000-0000-0000-0000-000000000001";
const char kOtherGuid[] = "1A100000-0000-0000-0000-000000000002";

DrawingLink layoutLink(const char* guid) {
    return DrawingLink(hostapi::dbkind::Layout, Guid(String(guid)));
}

// Returns the bytes of the block as text. The write is checked with EXPECT because the ASSERT
// macros can only be used in functions that return void.
std::string written(ScheduleAttachment& attachment) {
    MemoryBlock block;
    EXPECT_TRUE(attachment.writeBlock(block));
    return std::string(block.getData(), block.getData() + block.getSize());
}

// Passes on the result of the read instead of checking it, so that a test can also expect a
// refusal.
bool readText(ScheduleAttachment& attachment, const std::string& text) {
    MemoryBlock block(text.data(), int(text.size()));
    return attachment.readBlock(block);
}

std::string wrapped(const std::string& members) {
    return "<scheduleAttachment>" + members + "</scheduleAttachment>";
}

// Takes the type as a bare number so that a test can write kinds layoutLink() never gives. 5 is
// the number written for a layout.
std::string linked(int type, const char* guid) {
    return "<linkedLayout><type>" + std::to_string(type) + "</type><uniqueID>" + guid + "</uniqueID></linkedLayout>";
}

// Adds nothing to the shared fixture; it only groups these tests under a name of their own.
class ScheduleAttachmentTest : public KeynotesTest {};

TEST_F(ScheduleAttachmentTest, OnlyWhatDiffersFromTheDefaultsIsWritten) {
    ScheduleAttachment attachment;
    EXPECT_EQ(written(attachment), "<scheduleAttachment></scheduleAttachment>");
    // Margins are compared with a tolerance. A lower margin of 0.000001 still counts as the
    // default and is left out, while the 0.0001 below is written.
    attachment.pageMargin = PageMargin(0, 0, 0.000001, 0);
    EXPECT_EQ(written(attachment), "<scheduleAttachment></scheduleAttachment>");

    attachment.pageMargin = PageMargin(0, 0, 0.0001, 0);
    attachment.criteria = Schedule::custom;
    attachment.external = true;
    attachment.isFirstPage = true;
    attachment.customKeynotes.push_back(key('2'));
    attachment.linkedLayouts = {layoutLink(kLayoutGuid), layoutLink(kOtherGuid)};
    // The order of the elements is fixed and does not follow the assignments above: the margin is
    // set first but written after the first-page flag. Once one side differs, all four sides are
    // written. Each linked layout is an element of its own, with no list element around them.
    EXPECT_EQ(written(attachment),
              wrapped("<criteria>custom</criteria><external>1</external><customKeynotes><index><uniqueID>" +
                      keyText('2') +
                      "</uniqueID></index></customKeynotes><isFirstPage>1</isFirstPage><pageMargin><left>0</left>"
                      "<right>0</right><lower>0.0001</lower><upper>0</upper></pageMargin>" +
                      linked(5, kLayoutGuid) + linked(5, kOtherGuid)));

    ScheduleAttachment back;
    // Starts from a fresh attachment, so each value checked below must have come from the text.
    ASSERT_TRUE(readText(back, written(attachment)));
    EXPECT_EQ(back.criteria, Schedule::custom);
    EXPECT_TRUE(back.external);
    EXPECT_TRUE(back.isFirstPage);
    EXPECT_EQ(std::vector<TaggedIndex>(back.customKeynotes.begin(), back.customKeynotes.end()),
              std::vector<TaggedIndex>{key('2')});
    EXPECT_EQ(back.linkedLayouts, attachment.linkedLayouts);
    EXPECT_DOUBLE_EQ(back.pageMargin.lower, 0.0001);
}

TEST_F(ScheduleAttachmentTest, ReadingCriteriaAndLinkedLayouts) {
    // The links member is the number of links held after the read, whether or not the read
    // succeeded.
    struct Case {
        std::string members;
        bool read;
        Schedule::Criteria criteria;
        std::size_t links;
    };
    // Criteria may be a number or a word. Both 2 and 3 give singleLayout, and 5 fails the read,
    // yet an unknown word does not. An unknown element is skipped, and the link after it is still
    // read. A link of type 9 fails the read but has already been added, which is why that case
    // counts 2.
    const Case cases[] = {
        {"<criteria>2</criteria>", true, Schedule::singleLayout, 0},
        {"<criteria>3</criteria>", true, Schedule::singleLayout, 0},
        {"<criteria>1</criteria>", true, Schedule::project, 0},
        {"<criteria>allLayouts</criteria>", true, Schedule::allLayouts, 0},
        {"<criteria>5</criteria>", false, Schedule::all, 0},
        {"<criteria>everything</criteria>", true, Schedule::all, 0}, // the value the read began with stays
        {"<somethingElse>1</somethingElse>" + linked(5, kLayoutGuid), true, Schedule::all, 1},
        {linked(5, kLayoutGuid) + linked(9, kOtherGuid), false, Schedule::all, 2},
        {linked(5, "00000000-0000-0000-0000-000000000000"), false, Schedule::all, 1},
    };
    for (const Case& c : cases) {
        // A read starts from the cleared attachment.
        ScheduleAttachment attachment(Schedule::custom);
        EXPECT_EQ(readText(attachment, wrapped(c.members)), c.read) << c.members;
        EXPECT_EQ(attachment.criteria, c.criteria) << c.members;
        // A failed read leaves what it read before the failure: the callers clear it.
        EXPECT_EQ(attachment.linkedLayouts.size(), c.links) << c.members;
        // The links are compared only after a successful read, because a failed one may still hold
        // the link that was refused.
        if (c.read) {
            for (const DrawingLink& link : attachment.linkedLayouts)
                EXPECT_EQ(link, layoutLink(kLayoutGuid));
        }
    }
}

TEST_F(ScheduleAttachmentTest, StoredWithTheElementAndReadBack) {
    Object schedule;
    ScheduleAttachment none;
    // An element that nothing was stored with gives false, so the caller can tell that there are
    // no settings.
    EXPECT_FALSE(none.read(schedule));

    ScheduleAttachment attachment(Schedule::allLayouts, true);
    attachment.linkedLayouts = {layoutLink(kLayoutGuid)};
    ASSERT_TRUE(attachment.store(schedule));
    ScheduleAttachment back;
    // The stored attachment has the default margin, so its text has no margin element. These
    // values are set first to show what a read does with a margin it finds nothing for.
    back.pageMargin = PageMargin(1, 2, 3, 4);
    ASSERT_TRUE(back.read(schedule));
    EXPECT_EQ(back.criteria, Schedule::allLayouts);
    EXPECT_TRUE(back.external);
    EXPECT_EQ(back.linkedLayouts, attachment.linkedLayouts);

    // Clearing resets the criteria and the links but not the margin. The upper value of 4 dates
    // from before the read, so the read did not reset it either. Code that reuses an attachment
    // must set the margin itself.
    back.clear();
    EXPECT_EQ(back.criteria, Schedule::all);
    EXPECT_TRUE(back.linkedLayouts.empty());
    EXPECT_DOUBLE_EQ(back.pageMargin.upper, 4); // the margin stays

    // Data that is present but empty is refused like missing data. The attachment is cleared all
    // the same, so its custom criteria do not survive the failed read.
    schedule.setUserData(new MemoryBlock);
    ScheduleAttachment emptied(Schedule::custom, true);
    EXPECT_FALSE(emptied.read(schedule));
    EXPECT_EQ(emptied.criteria, Schedule::all);
}

} // namespace
} // namespace keynotestest
