// A label's stored keys: the block's form, a label without a readable block rebuilt from its
// "noteGUID" rows and stored back in the host, and a block that does not parse.
#include "KeynotesFixture.h"

#include "data/LabelAttachment.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "hostapi/Guid.h"
#include "libraryparts/ParameterMemo.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"

#include <cctype>

using namespace keynotestest;

namespace {

// A placed label on the floor plan: an element with library-part parameters.
class PlacedLabel : public Element, public ParameterMemo {
public:
    // The parameters are marked as loaded at once because fetch below fills in nothing: a label
    // here has just the parameters that a test adds to it.
    explicit PlacedLabel(const ElementLink& link) : Element(link) { ParameterMemo::setLoaded(true); }
    Element* clone() const override { return new PlacedLabel(*this); }
    bool isValid() const override { return true; }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    void fetch(std::uint64_t, MemoStore*&) override {}

private:
    hostapi::ElementRecord record_{};
};

// Each test starts with two label elements in the host and two keynotes in the database. The tests
// build PlacedLabel objects over those elements, so what LabelAttachment stores can be looked up
// again in the host under guid_ or other_.
class LabelAttachmentTest : public KeynotesTest {
protected:
    void SetUp() override {
        KeynotesTest::SetUp();
        // Keys 1 and 3 get a keynote here. Key 7 gets none, so the tests use it as a well-formed
        // key that names no keynote.
        put(*db(), key(1), "K");
        put(*db(), key(3), "KL");
        hostapi::ElementRecord record;
        record.header.typeID = hostapi::elemtype::Label;
        record.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        record.header.layer = 1;
        // The same record is added twice to get two separate elements. The second serves a test
        // that needs a label nothing has been stored for yet.
        guid_ = standin::elementAreas().elements.addElement(record);
        other_ = standin::elementAreas().elements.addElement(record);
    }
    // Builds a label with a "noteGUID" array of one column and one row per text, the first text in
    // row 0. No block is attached, so unless one was stored before, the rows are the only source
    // of keys. An empty list gives an array without rows.
    std::unique_ptr<PlacedLabel> label(std::initializer_list<std::string> rows, bool other = false) {
        auto made = std::make_unique<PlacedLabel>(
            ElementLink(Guid(other ? other_ : guid_), Host::instance().getProject()->getPlan()));
        auto* noteRows = new StringParameter(String("noteGUID"), String(), String(), 0, rows.size(), 1, true);
        std::uint64_t row = 0;
        for (const std::string& text : rows)
            noteRows->setText(String(text.c_str()), row++, 0);
        made->addParameter(noteRows);
        return made;
    }
    hostapi::Guid guid_{};
    hostapi::Guid other_{};
};

// The hidden key 3 goes in first and key 1 second. After rereading, the flag is checked on the
// first entry and the Guid on the second, so losing the flag or the order fails the test.
TEST_F(LabelAttachmentTest, BlockForm) {
    KeynoteList keys;
    keys.push_back(TaggedIndex(key(3).getGuid(), true));
    keys.push_back(key(1));
    LabelAttachment attachment(keys);
    EXPECT_FALSE(attachment.isEmpty());
    MemoryBlock block;
    ASSERT_TRUE(attachment.writeBlock(block));
    const std::string text(block.getData(), std::size_t(block.getSize()));
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
    // does not search the whole text.
    EXPECT_EQ(text.rfind("<labelAttachment><keynoteList>", 0), 0u) << text;

    LabelAttachment reread;
    ASSERT_TRUE(reread.readBlock(block));
    ASSERT_EQ(reread.getKeys().size(), 2u);
    EXPECT_TRUE(reread.getKeys()[0].isHidden());
    EXPECT_EQ(reread.getKeys()[1].getGuid(), key(1).getGuid());
    MemoryBlock empty;
    EXPECT_FALSE(reread.readBlock(empty));
    // The length is given without the terminating zero: 17 characters for the first tag and 13 for
    // the second make 30. Both elements are opened and never closed.
    MemoryBlock broken("<labelAttachment><keynoteList>", 30);
    EXPECT_FALSE(reread.readBlock(broken));

    // store hands the block to the label as its data.
    auto placed = label({});
    ASSERT_TRUE(attachment.store(*placed));
    ASSERT_NE(placed->heldUserData(), nullptr);
    // The label was made without rows, so the two keys read back can come only from the block that
    // store left on it.
    LabelAttachment again;
    EXPECT_TRUE(LabelAttachment::read(again, *placed));
    EXPECT_EQ(again.getKeys().size(), 2u);
}

// Blocks as the writer gives them and in other forms of the same document read the same keys, flags
// and order; a written block cut short is refused.
TEST_F(LabelAttachmentTest, EveryFormOfTheBlockReadsTheSameKeys) {
    // A list made with false keeps the order of insertion: 3, 1, 7. The entries carry the flags
    // hidden only, attribute only and both, so swapped flags would show. Key 7 has no keynote and
    // must still come back, as a block is read without dropping such keys.
    KeynoteList written(false);
    written.push_back(TaggedIndex(key(3).getGuid(), true));
    written.push_back(TaggedIndex(key(1).getGuid(), false, true));
    written.push_back(TaggedIndex(key(7).getGuid(), true, true));
    MemoryBlock unsorted;
    ASSERT_TRUE(LabelAttachment(written).writeBlock(unsorted));
    const std::string text(unsorted.getData(), std::size_t(unsorted.getSize()));
    std::string spaced = text, lower = text;
    // White space goes in before the first entry only. If the written text had no such tag, find
    // would return npos and insert would throw.
    spaced.insert(spaced.find("<index>"), "\n  ");
    // Lowers just the 36 characters of key 1's Guid, 32 hex digits and 4 dashes. The tags keep
    // their case. The cast is needed because tolower is undefined for negative char values.
    for (std::size_t at = lower.find(keyText(1)), n = 0; n < 36; ++n)
        lower[at + n] = char(std::tolower(static_cast<unsigned char>(lower[at + n])));
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + text;
    for (const std::string& form : {text, spaced, lower, declared}) {
        MemoryBlock block(form.data(), int(form.size()));
        LabelAttachment read;
        ASSERT_TRUE(read.readBlock(block)) << form;
        const KeynoteList& keys = read.getKeys();
        EXPECT_FALSE(keys.isSorted()) << form;
        ASSERT_EQ(keys.size(), 3u) << form;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(keys[i].getGuid(), written[i].getGuid()) << form;
            EXPECT_EQ(keys[i].isHidden(), written[i].isHidden()) << form;
            EXPECT_EQ(keys[i].isAttribute(), written[i].isAttribute()) << form;
        }
    }
    // Whether a list is sorted travels with the block: the list made with false came back unsorted
    // above, and this default one must come back sorted.
    MemoryBlock sorted;
    KeynoteList one;
    one.push_back(key(1));
    ASSERT_TRUE(LabelAttachment(one).writeBlock(sorted));
    LabelAttachment read;
    ASSERT_TRUE(read.readBlock(sorted));
    EXPECT_TRUE(read.getKeys().isSorted());
    // Dropping a single character at the end is already enough for the block to be refused.
    const std::string cut = text.substr(0, text.size() - 1);
    MemoryBlock truncated(cut.data(), int(cut.size()));
    EXPECT_FALSE(read.readBlock(truncated));
}

// Each Guid text of a block in the writer's form reads as the host reads that text: every hex digit in
// its place (either case, braces or not), and the null key for a text of Guid characters that is none.
TEST_F(LabelAttachmentTest, EachGuidTextOfTheWrittenFormReadsAsTheHostReadsIt) {
    // The digits rise from 0 to F and fall back to 0, so a digit read into the wrong place changes
    // the value. The first half is in upper case, the second in lower case.
    const std::string digits = "01234567-89AB-CDEF-fedc-ba9876543210";
    std::string dashMoved = digits;
    // Swaps the dash at index 8 with the digit after it, giving "012345678-9AB-...": still 36
    // characters, but with a dash out of place.
    std::swap(dashMoved[8], dashMoved[9]);
    std::string braceInside = digits;
    // Index 20 is the second digit of the fourth group, so "fedc" becomes "f}dc".
    braceInside[20] = '}';
    for (const std::string& text : {digits, "{" + digits + "}", keyText(1), dashMoved, braceInside,
                                    digits.substr(0, 35), "{" + digits, std::string("-")}) {
        const std::string form = "<labelAttachment><keynoteList><index><uniqueID>" + text +
                                 "</uniqueID></index></keynoteList></labelAttachment>";
        MemoryBlock block(form.data(), int(form.size()));
        LabelAttachment read;
        // A malformed Guid text does not make the block fail: the read succeeds and the entry
        // stays in the list, so its size is 1 for the bad texts too.
        ASSERT_TRUE(read.readBlock(block)) << text;
        ASSERT_EQ(read.getKeys().size(), 1u) << text;
        EXPECT_EQ(read.getKeys()[0].getGuid(), Guid(hostapi::guidFromText(text))) << text;
    }
}

// Four rows give one key: the first is taken, key 7 has no keynote, the third is no Guid text, and
// the fourth repeats the first.
TEST_F(LabelAttachmentTest, ALabelWithoutItsBlockIsReadFromItsRows) {
    auto placed = label({keyText(1), keyText(7), "not a key", keyText(1)});
    host_->log().clear();
    LabelAttachment attachment;
    ASSERT_TRUE(LabelAttachment::read(attachment, *placed));
    ASSERT_EQ(attachment.getKeys().size(), 1u);
    EXPECT_EQ(attachment.getKeys()[0].getGuid(), key(1).getGuid());
    // Reading has a side effect here: the rebuilt block is written to the host, exactly once. The
    // log was cleared before the read so that only its calls count.
    EXPECT_EQ(host_->log().count("elements", "setUserData"), 1u);
    hostapi::UserData data;
    ASSERT_EQ(standin::elementAreas().elements.getUserData(guid_, data), hostapi::err::NoError);
    EXPECT_EQ(data.flags, 12u);
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0);
    EXPECT_EQ(std::string(data.data.begin(), data.data.end()).rfind("<labelAttachment>", 0), 0u);

    // No row names a keynote: nothing is stored.
    host_->log().clear();
    // The other element is used because guid_ now has a stored block. The attachment still holds
    // key 1 from the read above, so finding it empty afterwards shows that a failed read clears
    // it.
    auto bare = label({keyText(7)}, true);
    EXPECT_FALSE(LabelAttachment::read(attachment, *bare));
    EXPECT_TRUE(attachment.isEmpty());
    EXPECT_EQ(host_->log().count("elements", "setUserData"), 0u);
}

} // namespace
