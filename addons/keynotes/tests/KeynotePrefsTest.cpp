// The keynote preference packages as their users meet them: the text case with its exceptions, the
// exception lists, the recent keynotes, the tree-view state, page margins and the schedule criteria.
#include "KeynotesFixture.h"

#include "geometry/Cube.h"

#include <vector>

using namespace keynotestest;

namespace {

using CaseType = KeynotesPrefs::CaseType;
using Position = CaseException::Position;

// One case of the table. The exceptions go into a fresh list in the order given, text is run
// through getCasedText, and cased is the exact result. The applied flag switches the exceptions
// off, not the case type: with false, "10 mm" in upper case still comes out as "10 MM".
struct CaseRow {
    CaseType type;
    bool applied;
    std::vector<std::pair<const char*, Position>> exceptions;
    const char* text;
    const char* cased;
};

class KeynotePrefsTest : public KeynotesTest {};

TEST_F(KeynotePrefsTest, TextCaseWithExceptions) {
    // The near misses matter as much as the hits. The numberEnd exception takes "10 mm" but not
    // "10-mm" or "mm 10". A sentence starts anew only when a space follows the full stop, so
    // "end.next" keeps its small n. Matches of one exception do not overlap: "AA" in "aaa" takes
    // the first two letters and leaves the third.
    const std::vector<CaseRow> rows = {
        {CaseType::upper, true, {{"mm", Position::numberEnd}}, "steel plate 10 mm", "STEEL PLATE 10 mm"},
        {CaseType::upper, true, {{"mm", Position::numberEnd}}, "10-mm", "10-MM"},
        {CaseType::upper, true, {{"mm", Position::numberEnd}}, "mm 10", "MM 10"},
        {CaseType::upper, true, {{"mm", Position::numberStart}}, "mm 10 and mm", "mm 10 AND MM"},
        {CaseType::upper, true, {{"x", Position::numberMid}}, "2 x 4", "2 x 4"},
        {CaseType::upper, true, {{"x", Position::numberMid}}, "size x", "SIZE X"},
        {CaseType::lower, true, {{"PVC", Position::wordWhole}}, "pvc, (pvc) pvcx pvc", "PVC, (PVC) pvcx PVC"},
        // A boundary may lie several segments away: the digits of "pvc12" do not keep "pvc" from counting.
        {CaseType::lower, true, {{"PVC", Position::wordWhole}}, "pvc12 pvc", "PVC12 PVC"},
        {CaseType::lower, true, {{"Mc", Position::wordStart}}, "old mcdonald", "old Mcdonald"},
        {CaseType::lower, true, {{"Mc", Position::wordStart}}, "xmcdonald", "xmcdonald"},
        {CaseType::lower, true, {{"SON", Position::wordEnd}}, "jackson sonny", "jackSON sonny"},
        {CaseType::sentence, true, {}, "end.next", "End.next"},
        {CaseType::sentence, true, {}, "end. next", "End. Next"},
        {CaseType::title, true, {}, "old mcdonald", "Old Mcdonald"},
        {CaseType::original, true, {}, "MiXed Text", "MiXed Text"},
        {CaseType::original, true, {{"AA", Position::anywhere}}, "aaaa", "AAAA"},
        {CaseType::original, true, {{"AA", Position::anywhere}}, "aaa", "AAa"},
        {CaseType::upper, false, {{"mm", Position::numberEnd}}, "10 mm", "10 MM"},
        {CaseType::original, false, {{"AA", Position::anywhere}}, "aaa", "aaa"},
        // Later exceptions search the text as it was; their replacements go over earlier ones.
        {CaseType::lower, true, {{"AB", Position::anywhere}, {"bC", Position::anywhere}}, "abc", "AbC"},
        // Positions are characters: a two-byte letter before the match.
        {CaseType::upper, true, {{"mm", Position::numberEnd}}, "größe 10 mm", "GRÖßE 10 mm"},
        {CaseType::lower, true, {{"ÄB", Position::wordWhole}}, "x äb", "x ÄB"},
    };
    // One package serves all the rows, so each row has to set the type, the flag and the list, or
    // it would run with those of the row before.
    KeynotesPrefs prefs;
    for (const CaseRow& row : rows) {
        prefs.textCaseType = row.type;
        prefs.isCaseApplied = row.applied;
        // The list is handed over by pointer and not deleted here. A new one for each row keeps
        // the exceptions of earlier rows out.
        auto* list = new CaseExceptionList;
        // add refuses an empty text and a repeated pair of text and position, so a row may hold
        // neither. The assertion stops the test there rather than let the row run with fewer
        // exceptions than it names.
        for (const auto& [text, position] : row.exceptions)
            ASSERT_TRUE(list->add(CaseException(String(text), position)));
        prefs.setCaseExceptions(list);
        EXPECT_EQ(str(prefs.getCasedText(String(row.text))), row.cased) << row.text;
    }
}

TEST_F(KeynotePrefsTest, ExceptionLists) {
    CaseExceptionList list;
    // An exception is identified by its text and position together. The second "mm" at numberEnd
    // is refused, while "mm" at anywhere is a new entry.
    EXPECT_FALSE(list.add(CaseException(String(), Position::anywhere)));
    EXPECT_TRUE(list.add(CaseException(String("mm"), Position::numberEnd)));
    EXPECT_FALSE(list.add(CaseException(String("mm"), Position::numberEnd)));
    EXPECT_TRUE(list.add(CaseException(String("mm"), Position::anywhere)));
    // One entry is already in the target list and one is new. addAll skips the first and appends
    // the second, so 2 entries become 3 and "PVC" is the last.
    CaseExceptionList more;
    more.add(CaseException(String("mm"), Position::anywhere));
    more.add(CaseException(String("PVC"), Position::wordWhole));
    list.addAll(more);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(str(list[2]->getText()), "PVC");

    // Reading keeps what add refuses; a position outside the seven writes nothing.
    ASSERT_TRUE(readXml("<caseExceptionList><caseException><position>wordWhole</position></caseException>"
                        "<caseException><text>mm</text><position>numberEnd</position></caseException>"
                        "<caseException><text>mm</text><position>numberEnd</position></caseException>"
                        "<other/></caseExceptionList>",
                        &list));
    // The list held three entries before the read as well, so the size shows that reading replaces
    // them: appending would give 6. The empty text at index 0, where "mm" stood before, confirms
    // it. The unknown element is passed over without failing the read.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(str(list[0]->getText()), "");
    EXPECT_EQ(list[0]->getPosition(), Position::wordWhole);
    // Only the position element is dropped when the value has no name; the entry and its text are
    // still written. An empty text, by contrast, is written as an empty element.
    list[2]->setPosition(static_cast<Position>(9));
    EXPECT_EQ(xmlText(&list), "<caseExceptionList><caseException><text></text><position>wordWhole</position>"
                              "</caseException><caseException><text>mm</text><position>numberEnd</position>"
                              "</caseException><caseException><text>mm</text></caseException></caseExceptionList>");
    // Position names are case-sensitive, and one wrong name inside an entry makes the read of the
    // whole list fail.
    CaseExceptionList refused;
    EXPECT_FALSE(readXml("<caseExceptionList><caseException><position>WordWhole</position></caseException>"
                         "</caseExceptionList>",
                         &refused));

    // An exception with empty text never matches; a position outside the seven never counts.
    KeynotesPrefs prefs;
    // Reading is the way to get an empty exception into the package here, since add would refuse
    // it.
    ASSERT_TRUE(readXml("<keynotesPrefs><caseExceptionList><caseException><text></text></caseException>"
                        "</caseExceptionList></keynotesPrefs>",
                        &prefs));
    // isCaseApplied is not set in this test. The "a B" further down shows that exceptions do apply
    // in this state, so the "A B" results come from exceptions that find no match and not from a
    // switched-off list.
    prefs.textCaseType = CaseType::upper;
    ASSERT_EQ(prefs.getCaseExceptions().size(), 1u);
    EXPECT_EQ(str(prefs.getCasedText(String("a b"))), "A B");
    // add checks for empty and repeated entries, not for the range of the position, so this one is
    // stored. It counts towards the size of 3 below, yet "b" still turns into "B".
    prefs.getCaseExceptions().add(CaseException(String("b"), static_cast<Position>(7)));
    EXPECT_EQ(str(prefs.getCasedText(String("a b"))), "A B");

    // The copy of a package owns its list; setCaseExceptions with the list held keeps it.
    prefs.getCaseExceptions().add(CaseException(String("a"), Position::wordWhole));
    // clone returns a new object that the caller must delete, hence the unique_ptr. The list at
    // this moment holds three entries: the empty text, "b" with the position out of range, and "a"
    // as a whole word. Only the last one affects the result.
    std::unique_ptr<Package> copy(prefs.clone());
    auto& copied = dynamic_cast<KeynotesPrefs&>(*copy);
    EXPECT_EQ(str(copied.getCasedText(String("a b"))), "a B");
    // Emptying the original list shows whether the two packages share it. If they did, the copy
    // would have no exceptions left and would give "A B".
    prefs.getCaseExceptions().clear();
    EXPECT_EQ(copied.getCaseExceptions().size(), 3u);
    EXPECT_EQ(str(copied.getCasedText(String("a b"))), "a B");
    // Passing a package its own list is the risky case for an owning setter: deleting the old list
    // before storing the new one would leave a pointer to freed memory.
    CaseExceptionList* held = &copied.getCaseExceptions();
    copied.setCaseExceptions(held);
    EXPECT_EQ(&copied.getCaseExceptions(), held);

    // "textCaseType" is compared exactly.
    for (const char* text : {"upper ", "Upper", "3"}) {
        // The number "3" is refused too, unlike the schedule criteria, where some digits are read
        // as values. Blanks are not trimmed.
        KeynotesPrefs read;
        EXPECT_FALSE(
            readXml(std::string("<keynotesPrefs><textCaseType>") + text + "</textCaseType></keynotesPrefs>", &read))
            << text;
    }
}

TEST_F(KeynotePrefsTest, RecentKeynotes) {
    DatabasePrefs prefs;
    prefs.addRecentKeynote(key(1));
    // Recency goes by the time of last use, so the clock has to move between two additions for
    // their order to be definite.
    tick();
    prefs.addRecentKeynote(key(2));
    tick();
    // The key is found by its Guid alone. The entry moves to the front, but the flags passed in
    // are not taken over, as the isHidden check below shows.
    prefs.addRecentKeynote(TaggedIndex(key(1).getGuid(), true, true)); // listed: moves, keeps its flags
    ASSERT_EQ(prefs.recentKeynotes.size(), 2u);
    EXPECT_EQ(prefs.recentKeynotes[0], key(1));
    EXPECT_FALSE(prefs.recentKeynotes[0].isHidden());
    EXPECT_EQ(prefs.recentKeynotes[1], key(2));

    // Full: a new keynote replaces the least recent, whose time goes.
    for (int n = 3; n <= 31; ++n) {
        // With keys 1 and 2 listed, keys 3 to 30 fill the list to its limit of 30, and only key 31
        // needs a place. Key 2 gives way and not key 1, because key 1 was used again after it.
        tick();
        prefs.addRecentKeynote(key(n));
    }
    ASSERT_EQ(prefs.recentKeynotes.size(), 30u);
    EXPECT_EQ(prefs.recentKeynotes.front(), key(31));
    EXPECT_EQ(prefs.recentKeynotes.back(), key(1));
    // The times are kept in a map beside the list, keyed by Guid. An entry that leaves the list
    // must leave the map too, or the map would grow without limit and no longer match the list.
    EXPECT_EQ(prefs.lastUse.count(key(2).getGuid()), 0u);
    EXPECT_EQ(prefs.lastUse.size(), 30u);

    // Key 40 is new and key 3 is already listed, so the two together cost one place. Key 1 is by
    // now the least recent and loses it.
    KeynoteList label;
    label.push_back(key(40));
    label.push_back(key(3));
    tick();
    prefs.addRecentKeynotes(label);
    EXPECT_EQ(prefs.recentKeynotes.size(), 30u);
    EXPECT_EQ(prefs.lastUse.count(key(1).getGuid()), 0u);

    // Written empty whatever it holds; reading leaves the defaults.
    EXPECT_EQ(xmlText(&prefs), "<databasePrefs></databasePrefs>");
    ASSERT_TRUE(readXml("<databasePrefs><maxRecent>3</maxRecent></databasePrefs>", &prefs));
    // The element is ignored without an error, so the limit stays at 30. The 30 keynotes held
    // before the read are gone, because reading resets the package first.
    EXPECT_EQ(prefs.maxRecent, 30);
    EXPECT_TRUE(prefs.recentKeynotes.empty());
}

TEST_F(KeynotePrefsTest, TreeViewState) {
    KeynoteTreeViewPrefs prefs;
    const KeynoteGroupKey root;
    const KeynoteGroupKey node{key(1).getGuid(), 2};
    // A node without a recorded state counts as collapsed, but the root counts as expanded.
    EXPECT_TRUE(prefs.isExpanded(root));
    EXPECT_FALSE(prefs.isExpanded(node));
    // This comes after isExpanded on purpose: asking for the state must not create an entry for
    // the node.
    EXPECT_FALSE(prefs.hasNode(node));
    // Both states are set to the opposite of their defaults, so that the reset by the read below
    // can be seen.
    prefs.setExpanded(node, true);
    prefs.setExpanded(root, false);
    EXPECT_TRUE(prefs.isExpanded(node));
    EXPECT_EQ(prefs.expandedNodes.begin()->first.kind, 2); // the greater kind first
    EXPECT_EQ(xmlText(&prefs), "<keynoteTreeViewPrefs/>");
    // The state is neither written nor read. The child element is skipped, and the read still
    // resets everything: the root is expanded again and the node is forgotten.
    ASSERT_TRUE(readXml("<keynoteTreeViewPrefs><node/></keynoteTreeViewPrefs>", &prefs));
    EXPECT_TRUE(prefs.isExpanded(root));
    EXPECT_FALSE(prefs.hasNode(node));
}

TEST_F(KeynotePrefsTest, PageMargins) {
    PageMargin margin(10, 10, 10, 10);
    // Sorted, the box spans 0 to 15 in x and 0 to 30 in y. Margins of 10 on both sides need 20 in
    // x, so the right edge stays at 15 instead of moving to 5, past the left edge at 10, and
    // applyTo returns false. The y direction has room and still gets both margins, 10 to 20.
    Cube box(15, 30, 0, 0, 0, 0); // corners in any order
    EXPECT_FALSE(margin.applyTo(box));
    EXPECT_TRUE(box.isEqual(Cube(10, 10, 0, 15, 20, 0), 1e-9));
    // Four different values show the order of the constructor: left 1, right 2, lower 3, upper 4.
    // Hence x runs from 1 to 100 - 2 = 98 and y from 3 to 50 - 4 = 46.
    Cube roomy(0, 0, 0, 100, 50, 0);
    EXPECT_TRUE(PageMargin(1, 2, 3, 4).applyTo(roomy));
    EXPECT_TRUE(roomy.isEqual(Cube(1, 3, 0, 98, 46, 0), 1e-9));

    SchedulePrefs prefs;
    // isZero works with a tolerance on either side of zero, and a margin within it is not written
    // at all.
    prefs.margin = PageMargin(0.000005, -0.000005, 0, 0.000005);
    EXPECT_TRUE(prefs.margin.isZero());
    EXPECT_EQ(xmlText(&prefs).find("pageMargin"), std::string::npos);
    // One side beyond the tolerance is enough to write the element. It then holds all four sides
    // with their actual values, the tiny ones included.
    prefs.margin.upper = 0.5;
    EXPECT_NE(xmlText(&prefs).find("<pageMargin><left>5e-06</left><right>-5e-06</right><lower>0</lower>"
                                   "<upper>0.5</upper></pageMargin>"),
              std::string::npos);
    // A read margin is exactly what its element holds; the reset leaves the margin.
    ASSERT_TRUE(readXml("<schedulePrefs><pageMargin><left>2</left></pageMargin></schedulePrefs>", &prefs));
    // The upper margin was 0.5 before the read and is absent from the element, so its 0 shows that
    // the margin is cleared before its children are read.
    EXPECT_EQ(prefs.margin.left, 2);
    EXPECT_EQ(prefs.margin.upper, 0);
    prefs.clear();
    EXPECT_EQ(prefs.margin.left, 2);
}

TEST_F(KeynotePrefsTest, ScheduleCriteria) {
    struct Row {
        const char* text;
        bool reads;
        Schedule::Criteria criteria;
    };
    // Digits and names are both accepted. "2" and "3" give the same value, and "4" makes the read
    // fail, whereas an unknown word is no error.
    const Row rows[] = {
        {"0", true, Schedule::all},          {"1", true, Schedule::project},
        {"2", true, Schedule::singleLayout}, {"3", true, Schedule::singleLayout},
        {"4", false, Schedule::custom},      {"allLayouts", true, Schedule::allLayouts},
        {"custom", true, Schedule::custom},  {"everything", true, Schedule::custom}}; // no match: the value stays
    SchedulePrefs prefs;
    prefs.criteria = Schedule::custom;
    for (const Row& row : rows) {
        SchedulePrefs read(prefs);
        // The reset makes the value singleLayout before the element is read, so the previous value is
        // that of the element read before it in the same document.
        const std::string xml = std::string("<schedulePrefs><criteria>custom</criteria><criteria>") + row.text +
                                "</criteria></schedulePrefs>";
        EXPECT_EQ(readXml(xml, &read), row.reads) << row.text;
        // After a failed read the value is not checked, so the criteria given in the row for "4"
        // only fills the field.
        if (row.reads) {
            EXPECT_EQ(read.criteria, row.criteria) << row.text;
        }
    }
    // Writing uses the name and not the number, although reading accepts both.
    prefs.criteria = Schedule::allLayouts;
    EXPECT_NE(xmlText(&prefs).find("<criteria>allLayouts</criteria>"), std::string::npos);
}

} // namespace
