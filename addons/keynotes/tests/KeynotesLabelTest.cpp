// Keynote labels through the stand-in host: the creator keeps a label only when its part descends from
// the built-in part, every other label reads as a plain Label; a clone stays a keynote label; the note
// keys of the "noteGUID" rows.
#include "ElementKeynotesFixture.h"

using namespace keynotestest;

namespace {

class KeynotesLabelTest : public ElementKeynotesTest {
protected:
    void SetUp() override {
        ElementKeynotesTest::SetUp();
        openWithBlock(keynoteBlock());
        ASSERT_NE(db(), nullptr);
    }
};

TEST_F(KeynotesLabelTest, OnlyLabelsOfTheBuiltInFamilyAreKeynoteLabels) {
    struct Case {
        const char* what;
        std::int32_t part;
        bool keynoteLabel;
    };
    const Case cases[] = {{"the placed part, a subtype", placedPart, true},
                          {"the built-in part itself", builtInPart, true},
                          {"a tag of another family", tagPart, false},
                          {"no part", 0, false}};
    for (const Case& c : cases) {
        const auto element = read(addLabel(c.part, {}));
        ASSERT_NE(dynamic_cast<Label*>(element.get()), nullptr) << c.what;
        EXPECT_EQ(dynamic_cast<KeynotesLabel*>(element.get()) != nullptr, c.keynoteLabel) << c.what;
    }
    // A text label has no part.
    hostapi::ElementRecord text;
    text.header.typeID = hostapi::elemtype::Label;
    text.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    const auto textLabel = read(elements().addElement(text));
    ASSERT_NE(dynamic_cast<Label*>(textLabel.get()), nullptr);
    EXPECT_EQ(dynamic_cast<KeynotesLabel*>(textLabel.get()), nullptr);

    const auto keynoteLabel = read(addLabel(placedPart, {}));
    const std::unique_ptr<Element> copy(keynoteLabel->clone());
    EXPECT_NE(dynamic_cast<KeynotesLabel*>(copy.get()), nullptr);
}

TEST_F(KeynotesLabelTest, NoteKeysOfTheRowsTheProjectKnows) {
    const auto element = read(addLabel(placedPart, {keyText(3), keyText(7), "not a Guid", keyText(1), keyText(3)}));
    auto* label = dynamic_cast<KeynotesLabel*>(element.get());
    ASSERT_NE(label, nullptr);
    KeynoteList keys;
    keys.push_back(key(2));
    ASSERT_TRUE(label->collectNoteKeys(keys));
    ASSERT_EQ(keys.size(), 3u); // appended after what the list held, in row order, each once
    EXPECT_EQ(keys[1].getGuid(), key(3).getGuid());
    EXPECT_EQ(keys[2].getGuid(), key(1).getGuid());
    EXPECT_FALSE(keys[1].isHidden());
    EXPECT_FALSE(keys[1].isAttribute());

    // A cut keynote still counts; rows of no keynote give false.
    db()->findRecord(key(1), false)->setCut(true);
    KeynoteList cut;
    EXPECT_TRUE(label->collectNoteKeys(cut));
    EXPECT_EQ(cut.size(), 2u);
    const auto unknown = read(addLabel(placedPart, {keyText(7)}));
    KeynoteList none;
    EXPECT_FALSE(dynamic_cast<KeynotesLabel&>(*unknown).collectNoteKeys(none));
    EXPECT_TRUE(none.empty());
}

} // namespace
