// Keynote labels through the stand-in host: the creator keeps a label only when its part descends from
// the built-in part, every other label reads as a plain Label, within a family check scope too; a clone stays a keynote
// label; the note keys of the "noteGUID" rows; long texts in pieces; the rows written, counted and read back.
#include "ElementKeynotesFixture.h"

#include "data/Keynote.h"
#include "data/KeynotePrefs.h"
#include "libraryparts/TypedParameters.h"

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
    const auto check = [&](const char* scope) {
        for (const Case& c : cases) {
            const auto element = read(addLabel(c.part, {}));
            ASSERT_NE(dynamic_cast<Label*>(element.get()), nullptr) << c.what << scope;
            EXPECT_EQ(dynamic_cast<KeynotesLabel*>(element.get()) != nullptr, c.keynoteLabel) << c.what << scope;
        }
    };
    check("");
    {
        // Within a family check scope (nested, as the collector's are) each part keeps its own answer,
        // the first and the remembered one alike.
        const KeynotesLabel::FamilyCheckScope outer;
        const KeynotesLabel::FamilyCheckScope inner;
        check(", first in a scope");
        check(", again in the scope");
    }
    check(", after the scope");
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

namespace {

// The note rows of keynote labels on the placed part and on the built-in part: keynotes 1 "1" General,
// 2 "1.2" Walls under it, 3 "1.2.3" Brick veneer under that, and 4 "4" at the top.
class KeynoteRowsTest : public ElementKeynotesTest {
protected:
    void SetUp() override {
        ElementKeynotesTest::SetUp();
        openWithBlock("<keynoteDatabase><records></records></keynoteDatabase>");
        put(*db(), key(1), "1", TaggedIndex(), "General");
        put(*db(), key(2), "1.2", key(1), "Walls");
        put(*db(), key(3), "1.2.3", key(2), "Brick veneer")->setDescription(String("Stretcher bond"));
        put(*db(), key(4), "4", TaggedIndex(), "Roof");
    }
    // A keynote label of the part as the library gives it.
    std::unique_ptr<KeynotesLabel> labelOn(std::int32_t part) {
        const hostapi::Guid guid = addLabel(part, {});
        *elements().parameters(guid) = host_->library().part(part)->parameters;
        auto element = read(guid);
        EXPECT_NE(dynamic_cast<KeynotesLabel*>(element.get()), nullptr);
        return std::unique_ptr<KeynotesLabel>(dynamic_cast<KeynotesLabel*>(element.release()));
    }
    static StringParameter& text(KeynotesLabel& label, const char* name) {
        return dynamic_cast<StringParameter&>(*label.getParameters().findParameter(String(name)));
    }
    static std::vector<std::string> row(KeynotesLabel& label, const char* name, unsigned r) {
        StringParameter& p = text(label, name);
        std::vector<std::string> out;
        for (std::uint64_t c = 0; c < p.getDim2(); ++c)
            out.push_back(str(p.getText(r, c)));
        return out;
    }
    void show(KeynotesLabel& label, const std::vector<int>& numbers) {
        KeynoteList keys(false);
        for (int n : numbers)
            keys.push_back(key(n));
        EXPECT_TRUE(LabelAttachment(keys).writeToLabel(label));
    }
};

TEST_F(KeynoteRowsTest, TextColumnsCutByCharactersAndBytes) {
    const std::string e = "\xC3\xA9", smile = "\xF0\x9F\x98\x80";
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
        unsigned columns;
        std::vector<int> characters; // per column
    };
    const Case cases[] = {
        {"300 letters in four columns", std::string(300, 'a'), 4, {255, 45, 0, 0}},
        {"255 two-byte characters", repeat(e, 255), 4, {127, 127, 1, 0}},
        {"four-byte characters", repeat(smile, 100), 3, {63, 37, 0}},
        {"longer than every column", std::string(2600, 'd'), 10, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"empty", "", 2, {0, 0}},
    };
    for (const Case& c : cases) {
        StringParameter p(String("noteTitle"), String(), String("old"), 0, 2, c.columns, true);
        writeTextColumns(String(c.text.c_str()), p, 1);
        std::string joined;
        for (unsigned column = 0; column < c.columns; ++column) {
            const String piece = p.getText(1, column);
            EXPECT_EQ(piece.getLength(), c.characters[column]) << c.what << " column " << column;
            EXPECT_LE(piece.getByteLength(), 255) << c.what;
            joined += str(piece);
        }
        EXPECT_EQ(str(p.getText(0, 0)), "old") << c.what; // other rows stay
        EXPECT_EQ(str(readTextColumns(p, 1)), joined) << c.what;
        EXPECT_EQ(c.text.compare(0, joined.size(), joined), 0) << c.what;
        if (c.text.size() <= 255 * c.columns) {
            EXPECT_EQ(joined, c.text) << c.what;
        }
    }
    // A row the parameter lacks reads as empty and is not added.
    StringParameter p(String("noteTitle"), String(), String("x"), 0, 1, 2, true);
    EXPECT_EQ(str(readTextColumns(p, 5)), "");
    EXPECT_EQ(p.getDim1(), 1u);
}

TEST_F(KeynoteRowsTest, RowsOfTheShownKeynotes) {
    findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::upper;
    auto label = labelOn(placedPart);
    show(*label, {3, 4});
    EXPECT_EQ(row(*label, "noteGUID", 0), (std::vector<std::string>{keyText(3)}));
    EXPECT_EQ(row(*label, "noteKey", 1), (std::vector<std::string>{"4"}));
    EXPECT_EQ(row(*label, "noteDescription", 0)[0], "STRETCHER BOND");
    EXPECT_EQ(row(*label, "noteCategoryKey", 0), (std::vector<std::string>{"1", "1.2"}));
    EXPECT_EQ(row(*label, "noteCategory", 0), (std::vector<std::string>{"GENERAL", "WALLS"}));
    EXPECT_EQ(row(*label, "noteCategoryKey", 1), (std::vector<std::string>{"", ""}));

    // Read back: the texts as the label shows them; the path up to its first empty column.
    TaggedIndex k;
    Keynote keynote;
    CategoryPath path;
    ASSERT_TRUE(label->readNote(0, k, keynote, path));
    EXPECT_EQ(k.getGuid(), key(3).getGuid());
    EXPECT_EQ(str(keynote.getTitle()), "BRICK VENEER");
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(str(path[1].first), "1.2");
    text(*label, "noteCategory").setText(String(), 0, 1);
    ASSERT_TRUE(label->readNote(0, k, keynote, path));
    EXPECT_EQ(path.size(), 1u);
    EXPECT_FALSE(label->readNote(2, k, keynote, path));
    EXPECT_TRUE(k.isNull());

    // One record per Guid, the later row winning; a Guid that does not parse gets a key of its own.
    show(*label, {3, 4, 1});
    text(*label, "noteGUID").setText(String(keyText(3).c_str()), 1, 0);
    text(*label, "noteGUID").setText(String("not a Guid"), 2, 0);
    KeynoteDatabase shown;
    ASSERT_TRUE(label->readNotes(shown));
    ASSERT_EQ(shown.getRecords().size(), 2u);
    EXPECT_EQ(str(shown.findRecord(key(3), false)->getRecordName()), "4");
    EXPECT_EQ(str(shown.findRecord(key(3), false)->getTitle()), "ROOF");
    EXPECT_EQ(shown.findRecord(key(1), false), nullptr);
}

TEST_F(KeynoteRowsTest, NoteCounts) {
    struct Case {
        const char* what;
        bool builtIn;
        std::vector<std::vector<int>> shown; // in turn
        std::uint64_t singleRows, categoryRows;
    };
    const Case cases[] = {
        {"three keynotes, then two", false, {{3, 2, 1}, {4, 3}}, 2, 3},
        {"none", false, {{3}, {}}, 1, 1},
    };
    for (const Case& c : cases) {
        auto label = labelOn(placedPart);
        for (const auto& numbers : c.shown)
            show(*label, numbers);
        for (const char* single : {"noteGUID", "noteKey", "noteTitle", "noteDescription", "noteSpecReference"})
            EXPECT_EQ(text(*label, single).getDim1(), c.singleRows) << c.what << " " << single;
        for (const char* category : {"noteCategoryKey", "noteCategory"})
            EXPECT_EQ(text(*label, category).getDim1(), c.categoryRows) << c.what << " " << category;
        EXPECT_EQ(str(label->getParameters().findParameter(String("updateSettings"))->getText(0, 0)), "1") << c.what;
        if (c.shown.back().empty()) {
            EXPECT_EQ(row(*label, "noteGUID", 0), (std::vector<std::string>{""})) << c.what;
            EXPECT_EQ(row(*label, "noteTitle", 0), (std::vector<std::string>(4, ""))) << c.what;
        }
    }

    // The built-in part has no "noteCategoryKey": nothing is written or read.
    auto builtIn = labelOn(builtInPart);
    EXPECT_FALSE(builtIn->writeNote(key(3), *db()->findRecord(key(3), false), 0));
    EXPECT_EQ(row(*builtIn, "noteKey", 0), (std::vector<std::string>{"0.04.01"}));
    TaggedIndex k;
    Keynote keynote;
    CategoryPath path;
    EXPECT_FALSE(builtIn->readNote(0, k, keynote, path));
    KeynoteDatabase shown;
    EXPECT_TRUE(builtIn->readNotes(shown));
    EXPECT_TRUE(shown.getRecords().empty());
}

} // namespace
