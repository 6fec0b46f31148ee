// Keynote lists (merging with change marks, removing, flags, the XML form, related keynotes, records in
// the keynote order) and the text operations behind the order.
#include "KeynotesFixture.h"

#include "data/KeynoteText.h"

#include <functional>
#include <vector>

using namespace keynotestest;

namespace {

// Short form of a list entry: {1, true} is a hidden key, {1, false, true} an attribute key and {1,
// false, false, true} one marked as changed.
struct Key {
    int n;
    bool hidden = false, attribute = false, changed = false;
};

// Keeps the given order and also keys given twice, even in a list flagged as sorted; the cases
// below count on both.
KeynoteList listOf(const std::vector<Key>& keys, bool sorted = true) {
    KeynoteList list(sorted);
    for (const Key& k : keys)
        list.push_back(TaggedIndex(key(k.n).getGuid(), k.hidden, k.attribute, k.changed));
    return list;
}

// The number of a test key is in the top 32 bits of its Guid, so shifting the high half right by
// 32 gives it back. The tuples make flags and order comparable in one step.
std::vector<std::tuple<int, bool, bool, bool>> contents(const KeynoteList& list) {
    std::vector<std::tuple<int, bool, bool, bool>> out;
    for (const TaggedIndex& k : list)
        out.emplace_back(static_cast<int>(k.getGuid().getRecord().high >> 32), k.isHidden(), k.isAttribute(),
                         k.isChanged());
    return out;
}

} // namespace

TEST_F(KeynotesTest, KeynoteListOperations) {
    // Keys 1 to 3 are keynotes; 3 is cut; 9 names none.
    put(*db(), key(1), "A");
    put(*db(), key(2), "B");
    put(*db(), key(3), "C")->setCut(true);
    // A case builds a list from held, applies change to it and compares the whole content, order
    // included, with expected.
    struct Case {
        const char* what;
        std::vector<Key> held;
        std::function<void(KeynoteList&)> change;
        // Key, hidden, attribute, changed.
        std::vector<std::tuple<int, bool, bool, bool>> expected;
    };
    // The three flags of merge() are update, accept and the taking over of the sorted flag.
    // Without update a shared key keeps its flags; accept clears the change marks of shared keys
    // only, so in that case key 2 stays marked.
    const std::vector<Case> cases = {
        {"merging {A, B} into {B, C} marks what is not in both",
         {{2}, {3}},
         [](KeynoteList& l) {
             // Key 2 is in both lists and stays plain. Key 3 was only held and key 1 only merged,
             // so both are marked. New keys go to the end and the list is not reordered.
             l.merge(listOf({{1}, {2}}), false, false, false);
         },
         {{2, false, false, false}, {3, false, false, true}, {1, false, false, true}}},
        {"a Guid held twice has only its first key marked; a key merged twice is added once",
         {{2}, {3}, {2}},
         [](KeynoteList& l) {
             // No held key is in the merged list, yet the second 2 stays unmarked since only the
             // first entry of a Guid is looked at. Of the two entries for key 1 the first counts,
             // so it is added as not hidden.
             l.merge(listOf({{1}, {1, true}}), false, false, false);
         },
         {{2, false, false, true}, {3, false, false, true}, {2, false, false, false}, {1, false, false, true}}},
        {"merging into an empty list marks nothing",
         {},
         [](KeynoteList& l) {
             // With nothing held there is nothing to differ from: the keys come in with their own
             // flags and without marks.
             l.merge(listOf({{1, true}, {2, false, true}}), false, false, false);
         },
         {{1, true, false, false}, {2, false, true, false}}},
        {"with update a plain key gives its hidden flag and ends the attribute flag",
         {{1, false, true}, {2, true, true}},
         [](KeynoteList& l) {
             // The plain key 1 passes on its hidden flag and makes the held key plain. The merged
             // key 2 is an attribute key and therefore changes nothing, so the held one stays
             // hidden.
             l.merge(listOf({{1, true}, {2, false, true}}), true, false, false);
         },
         {{1, true, false, false}, {2, true, true, false}}},
        {"with update and accept the shared keys lose their marks",
         {{1, false, false, true}, {2, false, false, true}},
         [](KeynoteList& l) { l.merge(listOf({{1}}), true, true, false); },
         {{1, false, false, false}, {2, false, false, true}}},
        {"remove keeping attribute keys hides them and erases plain ones",
         {{1, false, true}, {2}, {3}},
         [](KeynoteList& l) {
             // Key 1 belongs to the attribute and is only hidden, while the plain key 2 goes. Key
             // 9 is not held and has no effect.
             l.remove(listOf({{1}, {2}, {9}}), true);
         },
         {{1, true, true, false}, {3, false, false, false}}},
        {"remove without the flag erases attribute keys too",
         {{1, false, true}, {2}},
         [](KeynoteList& l) { l.remove(listOf({{1}}), false); },
         {{2, false, false, false}}},
        {"removeMissing drops cut and absent keynotes",
         {{9}, {1}, {3}, {2}},
         [](KeynoteList& l) { l.removeMissing(); },
         {{1, false, false, false}, {2, false, false, false}}},
        {"flags of every key, or of the keys another list holds",
         {{1}, {2}},
         [](KeynoteList& l) {
             l.setAttributeFlag(true);
             l.setChangedFlag(true);
             const KeynoteList other = listOf({{2}});
             // The second argument limits the change to the keys of the other list; without it the
             // flag goes to all keys, as in the two calls before.
             l.setHiddenFlag(true, &other);
         },
         {{1, false, true, true}, {2, true, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeynoteList list = listOf(c.held);
        c.change(list);
        EXPECT_EQ(contents(list), c.expected);
    }

    // The two questions are not opposites: an empty list has nothing visible and nothing hidden,
    // and a mixed list has both.
    KeynoteList empty;
    EXPECT_FALSE(empty.hasVisible());
    EXPECT_TRUE(empty.hasNoHidden());
    KeynoteList mixed = listOf({{1, true}, {2}});
    EXPECT_TRUE(mixed.hasVisible());
    EXPECT_FALSE(mixed.hasNoHidden());
    mixed.setHiddenFlag(true);
    EXPECT_FALSE(mixed.hasVisible());

    // The sorted flag merges only when asked.
    KeynoteList unsorted(false);
    unsorted.merge(listOf({{1}}, true), false, false, false);
    EXPECT_FALSE(unsorted.isSorted());
    unsorted.merge(listOf({{1}}, true), false, false, true);
    EXPECT_TRUE(unsorted.isSorted());
}

TEST_F(KeynotesTest, KeynoteListXML) {
    KeynoteList unsorted = listOf({{1, true}, {2, false, true}, {3}}, false);
    const std::string text = xmlText(&unsorted);
    // Only what differs from the default is written: a flag that is set, and sorted="0" for an
    // unsorted list.
    EXPECT_EQ(text, "<keynoteList sorted=\"0\"><index><uniqueID>" + keyText(1) +
                        "</uniqueID><isHidden>1</isHidden></index><index><uniqueID>" + keyText(2) +
                        "</uniqueID><isAttribute>1</isAttribute></index><index><uniqueID>" + keyText(3) +
                        "</uniqueID></index></keynoteList>");
    // Starts as a sorted list, so the check below proves that reading changes the flag.
    KeynoteList back;
    ASSERT_TRUE(readXml(text, &back));
    EXPECT_FALSE(back.isSorted());
    EXPECT_EQ(contents(back), contents(unsorted));

    KeynoteList sorted = listOf({{1}});
    EXPECT_EQ(xmlText(&sorted).find("sorted"), std::string::npos);
    KeynoteList none;
    // An empty sorted list has nothing to write and becomes a single closed element.
    EXPECT_EQ(xmlText(&none), "<keynoteList/>");
    // A list read without the attribute is sorted, whatever it was before.
    KeynoteList reread(false);
    // The list starts unsorted and the text has no attribute, so the flag must be set back by
    // reading. The unknown element is passed over without failing the read.
    ASSERT_TRUE(
        readXml("<keynoteList><index><uniqueID>" + keyText(1) + "</uniqueID></index><other/></keynoteList>", &reread));
    EXPECT_TRUE(reread.isSorted());
    EXPECT_EQ(contents(reread), contents(listOf({{1}})));
}

TEST_F(KeynotesTest, RelatedKeynotesAndRecordsInOrder) {
    put(*db(), key(1), "9");
    // The parents make a chain of three, 9 over 9.1 over 9.1.1, and the keynote 10 stands apart
    // from it.
    put(*db(), key(2), "9.1", key(1));
    put(*db(), key(3), "9.1.1", key(2));
    put(*db(), key(4), "10");
    EXPECT_EQ(contents([&] {
                  KeynoteList out;
                  listOf({{3}}).addRelated(out, false);
                  return out;
              }()),
              (std::vector<std::tuple<int, bool, bool, bool>>{
                  {3, false, false, true}, {2, false, false, true}, {1, false, false, true}}));
    // With true the walk goes down instead of up: the key itself, then the keynotes below it. The
    // keynote 10 is not related and stays out.
    KeynoteList below;
    listOf({{1}}).addRelated(below, true);
    ASSERT_EQ(below.size(), 3u);
    EXPECT_EQ(below[0], key(1));
    EXPECT_EQ(below[1], key(2));
    EXPECT_EQ(below[2], key(3));

    // Records: in the keynote order for a sorted list, in list order otherwise; a missing keynote first.
    auto names = [](const KeynoteList::SharedEntryList& entries) {
        std::vector<std::string> out;
        for (const auto& e : *entries)
            out.push_back(e.second ? str(e.second->getRecordName()) : "-");
        return out;
    };
    // The order is the natural one: 9 comes before 10, while plain text comparison would put "10"
    // first. Key 9 names no keynote and shows as "-".
    EXPECT_EQ(names(listOf({{4}, {3}, {9}, {1}}).getRecords(true)),
              (std::vector<std::string>{"-", "9", "9.1.1", "10"}));
    // Asking for order does nothing on a list flagged as unsorted.
    EXPECT_EQ(names(listOf({{4}, {3}, {9}, {1}}, false).getRecords(true)),
              (std::vector<std::string>{"10", "9.1.1", "-", "9"}));
    // Here the list is sorted but no order is asked for, so the list order stays.
    EXPECT_EQ(names(listOf({{4}, {1}}).getRecords(false)), (std::vector<std::string>{"10", "9"}));
    // Missing keynotes keep their list order among themselves.
    const KeynoteList::SharedEntryList missing = listOf({{8}, {4}, {7}, {9}, {1}}).getRecords(true);
    std::vector<std::size_t> positions;
    for (const auto& e : *missing)
        positions.push_back(e.first);
    // The first part of an entry is its place in the list. Keys 8, 7 and 9 have no keynote and
    // keep 0, 2, 3; then "9" comes from place 4 and "10" from place 1.
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 2, 3, 4, 1}));
}

TEST_F(KeynotesTest, TextOperations) {
    struct Less {
        const char* x;
        const char* y;
        bool less;
    };
    // Digits compare by value and letters without case, and digits come before letters. "a01" and
    // "a1" are less in neither direction, so they count as equal. The twenty-digit numbers are
    // beyond 64 bits, and the last pair tests case outside ASCII.
    const Less order[] = {
        {"a2", "a10", true},
        {"a10", "a2", false},
        {"10", "a", true},
        {"a", "10", false},
        {"A1", "a2", true},
        {"a", "B", true},
        {"a01", "a1", false},
        {"a1", "a01", false},
        {"a1", "a1b", true},
        {"", "a", true},
        {"a", "", false},
        {"x", "x", false},
        {"99999999999999999999", "100000000000000000000", true},
        {"\xC3\xA9 2", "\xC3\x89 10", true},
    };
    for (const Less& c : order)
        EXPECT_EQ(naturalLess(String(c.x), String(c.y)), c.less) << c.x << " < " << c.y;

    // The text falls into "wall", "12" and "b": a new run starts where letters and digits meet,
    // and letters are stored in lower case.
    const std::vector<TextRun> runs = splitRuns(String("Wall12b"));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(str(runs[0].text), "wall");
    EXPECT_TRUE(runs[1].numeric);
    EXPECT_FALSE(runs[2].numeric);
    EXPECT_TRUE(splitRuns(String()).empty());

    struct Split {
        const char* own;
        const char* rest;
        const char* key;
        const char* title;
    };
    // The first word becomes the key, without periods at its ends; inner ones stay, as in "1.2".
    // What follows is the title and replaces the old one, so "old" is lost. With no own text the
    // other text is split instead.
    const Split splits[] = {
        {"1.2. Walls", "", "1.2", "Walls"},
        {"1.2.\t \r\nWalls and doors", "", "1.2", "Walls and doors"},
        {"Concrete.", "old", "Concrete", ""},
        {"", "04 20 Unit Masonry", "04", "20 Unit Masonry"},
        {"..a..", "", "a", ""},
        {"", "", "", ""},
    };
    for (const Split& c : splits) {
        String keyText(c.own), rest(c.rest);
        // Both arguments are read and then overwritten, which is why each case works on its own
        // two strings.
        splitKeyAndTitle(keyText, rest);
        EXPECT_EQ(str(keyText), c.key) << c.own;
        EXPECT_EQ(str(rest), c.title) << c.own;
    }
}
