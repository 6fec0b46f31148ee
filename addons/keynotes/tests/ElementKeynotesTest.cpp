// The keynotes of placed elements through the stand-in host: the attribute walk's answers (a core's cut
// fill, a composite before its cores, a section element for the element it shows), a label paired with
// its element both ways, the selection's keynotes in order with the label's flags winning, elements
// that stand for one in another view, a label's keys rebuilt from its rows and stored once, and the
// ownership rules of a label target.
#include "ElementKeynotesFixture.h"

#include "data/ElementKeynotes.h"

#include "elements/ProxyElem.h"
#include "model/ElementLinkList.h"

using namespace keynotestest;

namespace {

constexpr std::uint8_t kFill = 4, kComposite = 5, kFinish = 6, kMaterial = 17;

class ElementKeynotesScenarioTest : public ElementKeynotesTest {
protected:
    // 'ALDB': first in Guid order a cut "Plaster" record, then "Brick Cut" stored at 7 listing K, the
    // live "Plaster" listing K2, and "Old Fill" (gone from the project) stored at 5. W1 is a wall of
    // "Cavity" with the symbol keynote label L (flag set) holding KL (hidden) and K; W2 a basic wall of
    // "Render".
    void SetUp() override {
        ElementKeynotesTest::SetUp();
        openWithRecords("");
        w1 = addWall(true, kCavity);
        w2 = addWall(false, kRender);
        l = addLabel(placedPart, {}, attachmentData({{3, true}, {1, false}}), &w1, true);
    }
    void openWithRecords(const std::string& more) {
        openWithBlock(keynoteBlock() + "<attributeLinkDatabase><records>" +
                      notesRecord(1, "finish", "Plaster", kPlaster, listedKey(2), true) +
                      notesRecord(2, "fill", "Brick Cut", 7, listedKey(1)) +
                      notesRecord(3, "finish", "Plaster", kPlaster, listedKey(2)) +
                      notesRecord(4, "fill", "Old Fill", 5, "") + more + "</records></attributeLinkDatabase>");
        ASSERT_NE(notes(), nullptr);
    }
    static AttributeNotesDatabase* notes() { return findProjectAttributeNotes(); }
    static void expectKeys(const KeynoteList& keys, const std::vector<std::tuple<int, bool, bool>>& expected) {
        ASSERT_EQ(keys.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& [n, hidden, attribute] = expected[i];
            EXPECT_EQ(keys[i].getGuid(), key(n).getGuid()) << i;
            EXPECT_EQ(keys[i].isHidden(), hidden) << i;
            EXPECT_EQ(keys[i].isAttribute(), attribute) << i;
        }
    }

    hostapi::Guid w1{}, w2{}, l{};
};

TEST_F(ElementKeynotesScenarioTest, TheAttributeThatCarriesAKeynote) {
    const auto wall1 = read(w1);
    const auto wall2 = read(w2);
    ASSERT_TRUE(wall1 && wall2);
    const AttributeNotesDatabase& database = *notes();
    EXPECT_EQ(database.findKeynoteSource(*wall1, key(1)), kFill); // the cut fill of the core's material
    EXPECT_EQ(database.findKeynoteSource(*wall1, key(3)), 0);     // on the label only
    EXPECT_EQ(database.findKeynoteSource(*wall2, key(2)), kFinish);
    EXPECT_EQ(database.findKeynoteSource(*wall2, key(1)), 0);

    // A section element answers for the wall it shows.
    hostapi::ElementRecord section;
    section.header.typeID = hostapi::elemtype::SectionElem;
    section.sectionElem.parentGuid = w1;
    const ProxyElem proxy(section, ElementLink(element_id(29), 0, &plan()));
    Drawing* current = Host::instance().getCurrentDrawing();
    EXPECT_EQ(database.findKeynoteSource(proxy, key(1)), kFill);
    EXPECT_EQ(Host::instance().getCurrentDrawing(), current);

    // The composite is tried before its cores; the core's building material before its surface.
    openWithRecords(notesRecord(5, "composite", "Cavity", kCavity, listedKey(1)) +
                    notesRecord(6, "material", "Brick", kBrick, listedKey(3)) +
                    notesRecord(7, "finish", "Clay", kClay, listedKey(3)));
    EXPECT_EQ(notes()->findKeynoteSource(*wall1, key(1)), kComposite);
    EXPECT_EQ(notes()->findKeynoteSource(*wall1, key(3)), kMaterial);

    KeynoteList collected;
    notes()->collectNotes(*wall1, collected);
    expectKeys(collected, {{1, false, false}, {3, false, false}});

    // The index of a walk answers as the scan does, cut records passed over where asked.
    const AttributeNotesDatabase::LinkIndex index(*notes());
    for (const auto& [recordKey, record] : notes()->getRecords()) {
        for (const bool skipCut : {false, true})
            EXPECT_EQ(index.find(record->getLink(), skipCut), notes()->findByLink(record->getLink(), skipCut));
    }
    EXPECT_TRUE(index.find(AttributeLink(std::int16_t(8), kFill), false).isNull());
}

TEST_F(ElementKeynotesScenarioTest, ALabelAndItsElementFindEachOther) {
    const auto label = read(l);
    ASSERT_NE(dynamic_cast<KeynotesLabel*>(label.get()), nullptr);
    const LabelTarget fromLabel = findLabelTarget(*label, &plan());
    EXPECT_EQ(fromLabel.getLabel(), label.get());
    EXPECT_FALSE(fromLabel.ownsLabel());
    ASSERT_NE(fromLabel.getElement(), nullptr);
    EXPECT_EQ(fromLabel.getElement()->getLinkGuid(), Guid(w1));
    EXPECT_TRUE(fromLabel.ownsElement());

    const auto wall = read(w1);
    const LabelTarget fromWall = findLabelTarget(*wall, &plan());
    ASSERT_NE(fromWall.getLabel(), nullptr);
    EXPECT_EQ(fromWall.getLabel()->getLinkGuid(), Guid(l));
    EXPECT_TRUE(fromWall.ownsLabel());
    EXPECT_EQ(fromWall.getElement(), wall.get());
    EXPECT_FALSE(fromWall.ownsElement());

    // A related element that is no keynote label (a tag) is passed over.
    const auto bare = read(w2);
    addLabel(tagPart, {}, std::nullopt, &w2);
    const LabelTarget none = findLabelTarget(*bare, &plan());
    EXPECT_EQ(none.getLabel(), nullptr);
    EXPECT_EQ(none.getElement(), bare.get());
}

TEST_F(ElementKeynotesScenarioTest, TheSelectionsKeynotes) {
    ElementLinkList selection;
    selection.push_back(new ElementLink(Guid(w1), &plan()));
    selection.push_back(new ElementLink(Guid(w2), &plan()));
    ASSERT_TRUE(plan().setSelection(selection));
    KeynoteList keys;
    collectSelectedKeynotes(keys, &plan());
    // KL as the label has it, K from the label (its flags win over the core's fill), K2 from "Plaster".
    expectKeys(keys, {{3, true, false}, {1, false, false}, {2, true, true}});

    // One element by link.
    KeynoteList one;
    const ElementLink second(Guid(w2), &plan());
    collectSelectedKeynotes(one, &plan(), &second);
    expectKeys(one, {{2, true, true}});

    // Without attributes an unlabelled wall gives nothing; the target is the wall all the same.
    const auto wall2 = read(w2);
    KeynoteList without;
    const LabelTarget target = collectElementKeynotes(*wall2, without, &plan(), false);
    EXPECT_TRUE(without.empty());
    EXPECT_EQ(target.getElement(), wall2.get());
    EXPECT_EQ(target.getLabel(), nullptr);
}

TEST_F(ElementKeynotesScenarioTest, AnElementStandingForOneInAnotherView) {
    // Standing for W1: its label's keys and its attributes', W1 owned by the target.
    auto stand = read(w2);
    ElementLink link = stand->getLink();
    link.linkedGuid = Guid(w1);
    link.setLinkedDrawing(&plan());
    stand->setLink(link);
    KeynoteList keys;
    const LabelTarget target = collectElementKeynotes(*stand, keys, &plan(), true);
    expectKeys(keys, {{3, true, false}, {1, false, false}});
    ASSERT_NE(target.getElement(), nullptr);
    EXPECT_EQ(target.getElement()->getLinkGuid(), Guid(w1));
    EXPECT_TRUE(target.ownsElement());
    EXPECT_NE(target.getLabel(), nullptr);

    // The element it stands for is gone: nothing, and an empty target.
    link.linkedGuid = Guid(String(keyText(9).c_str()));
    stand->setLink(link);
    KeynoteList gone;
    const LabelTarget empty = collectElementKeynotes(*stand, gone, &plan(), true);
    EXPECT_TRUE(gone.empty());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(ElementKeynotesScenarioTest, ALabelWithoutItsBlockIsRebuiltFromItsRowsAndStoredOnce) {
    const hostapi::Guid rows = addLabel(placedPart, {keyText(1), keyText(8)}, std::nullopt, &w2);
    host_->log().clear();
    const auto label = read(rows);
    ASSERT_NE(dynamic_cast<KeynotesLabel*>(label.get()), nullptr);
    LabelAttachment attachment;
    ASSERT_TRUE(LabelAttachment::read(attachment, *label));
    expectKeys(attachment.getKeys(), {{1, false, false}});
    EXPECT_EQ(host_->log().count("elements", "setUserData"), 1u);
    hostapi::UserData data;
    ASSERT_EQ(elements().getUserData(rows, data), hostapi::err::NoError);
    EXPECT_EQ(data.flags, 12u);
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0);

    // Read again from the host, the stored block answers and nothing more is written.
    const auto again = read(rows);
    LabelAttachment stored;
    ASSERT_TRUE(LabelAttachment::read(stored, *again));
    expectKeys(stored.getKeys(), {{1, false, false}});
    EXPECT_EQ(host_->log().count("elements", "setUserData"), 1u);
}

// A keynote label that counts the objects alive, to show which parts a target deletes.
class CountedLabel : public KeynotesLabel {
public:
    CountedLabel() : KeynotesLabel(record(), ElementLink()) { ++alive; }
    CountedLabel(const CountedLabel& other) : KeynotesLabel(other) { ++alive; }
    ~CountedLabel() override { --alive; }
    CountedLabel* clone() const override { return new CountedLabel(*this); }
    static hostapi::ElementRecord record() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        return r;
    }
    static inline int alive = 0;
};

TEST_F(ElementKeynotesTest, ALabelTargetDeletesWhatItOwns) {
    ASSERT_EQ(CountedLabel::alive, 0);
    CountedLabel shared;
    {
        LabelTarget target;
        target.setLabel(new CountedLabel, true);
        target.setElement(&shared, false);
        EXPECT_EQ(CountedLabel::alive, 2);

        // A copy clones the owned label and shares the element that is not owned.
        LabelTarget copy(target);
        EXPECT_EQ(CountedLabel::alive, 3);
        EXPECT_NE(copy.getLabel(), target.getLabel());
        EXPECT_EQ(copy.getElement(), &shared);
        EXPECT_TRUE(copy.ownsLabel());
        EXPECT_FALSE(copy.ownsElement());

        // Assignment deletes the owned parts first; self-assignment changes nothing.
        copy = LabelTarget();
        EXPECT_EQ(CountedLabel::alive, 2);
        EXPECT_TRUE(copy.isEmpty());
        target = target;
        EXPECT_EQ(CountedLabel::alive, 2);

        // Replacing a side deletes the owned one, unless it is given again.
        target.setLabel(target.getLabel(), true);
        EXPECT_EQ(CountedLabel::alive, 2);
        target.setLabel(&shared, false);
        EXPECT_EQ(CountedLabel::alive, 1);
        target.setElement(new CountedLabel, true);
        EXPECT_EQ(CountedLabel::alive, 2);
    }
    EXPECT_EQ(CountedLabel::alive, 1); // the owned element went with the target
}

} // namespace
