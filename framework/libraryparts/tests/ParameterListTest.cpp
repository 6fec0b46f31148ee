// Parameter lists: lookups, positional edits, copying and merging by name, parameter handles and host
// command-parameter lists.
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Src/Environment/Memory.h"
#include "libraryparts/ParameterPositions.h"
#include "libraryparts/ParameterText.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "model/AttributeDatabase.h"
#include "presets/settings/Settings.h"
#include "standin/ParamLists.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

// Tests parameter lists as ordered collections found by case-folded name, and their passage
// through host handles and command-parameter lists. Fast paths are checked against plain ones:
// prepared names, fixed positions and name layouts against findIndex, and partial or on-demand
// handle reads against a whole read. Many tests rename, replace or remove parameters after a
// lookup, since what a list remembers about its names must follow such changes. Handles and host
// lists made in a test must be freed there, because the fixture checks for leftovers. Failure
// tests inject host errors and then look for leaks and for handles that were changed.
class List : public kestrova::testing::ParameterTest {
protected:
    // Names go in as given, duplicates and case variants included, so the i-th name sits at
    // position i. All parameters share one value, which lets a test tell by the value which list a
    // cell came from.
    static ParameterList named(std::initializer_list<const char*> names, double value = 1.0) {
        ParameterList list;
        for (const char* n : names)
            list.addParameter(new RealParameter(String(n), value));
        return list;
    }
    // Goes through getParameter, so on a list read on demand it makes the parameters that were
    // still waiting. Check waiting values before calling it.
    static std::vector<std::string> names(const ParameterList& list) {
        std::vector<std::string> out;
        for (std::uint64_t i = 0; i < list.getCount(); ++i)
            out.push_back(text(list.getParameter(i)->getName()));
        return out;
    }
    // The name must be in the list, since the result is dereferenced at once. Of several names
    // equal after folding it reaches the first; later ones have to be read by position. A
    // parameter that is not a RealParameter makes the cast throw.
    static double value(ParameterList& list, const char* name, std::uint64_t row = 0) {
        return dynamic_cast<RealParameter&>(*list.findParameter(String(name))).getValue(row, 0);
    }
};

TEST_F(List, LookupsFoldCaseAndPositionsPastTheEndMeanNoneOrAppend) {
    ParameterList empty;
    EXPECT_EQ(empty.findIndex(String("zzyzx")), ParameterList::NoPosition);

    ParameterList list = named({"A", "ZZYZX", "Width"});
    EXPECT_EQ(list.findIndex(String("zzyzx")), 1u);
    EXPECT_EQ(list.findParameter(String("WIDTH")), list.getParameter(2));
    EXPECT_EQ(list.findParameter(String("height")), nullptr);
    EXPECT_EQ(list.getParameter(3), nullptr);
    EXPECT_THROW(list.at(3), std::out_of_range);
    EXPECT_EQ(&list.at(0), list.getParameter(0));

    list.getParameter(2)->setName(String("Depth")); // the folded name follows a rename
    EXPECT_EQ(list.findIndex(String("depth")), 2u);
    EXPECT_EQ(list.findIndex(String("width")), ParameterList::NoPosition);

    // Position 7 is past the end of a list of three, so setting there appends, while removing at 7
    // changes nothing.
    list.setParameter(new RealParameter(String("p"), 2.0), 7);
    EXPECT_EQ(names(list), (std::vector<std::string>{"A", "ZZYZX", "Depth", "p"}));
    list.removeParameter(7);
    EXPECT_EQ(list.getCount(), 4u);
    // The list goes from A, ZZYZX, Depth, p to first, A, ZZYZX, Depth, p. Position 1 is then
    // replaced by a length of the same name, and removing position 2 drops ZZYZX.
    list.insertParameter(new RealParameter(String("first"), 0.0), 0);
    list.setParameter(new LengthParameter(String("A"), 3.0), 1);
    list.removeParameter(2);
    EXPECT_EQ(names(list), (std::vector<std::string>{"first", "A", "Depth", "p"}));
    EXPECT_EQ(typeid(*list.getParameter(1)), typeid(LengthParameter));

    // The setting's type follows the parameter's: "a" folds to the A that has just become a
    // length. The caller owns the setting.
    std::unique_ptr<Setting> s(list.makeSetting(String("a"), 0, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(typeid(*s), typeid(LengthSetting));
    EXPECT_EQ(list.makeSetting(String("none"), 0, 0), nullptr);
    EXPECT_TRUE(list.setValue(RealSetting(4.5), String("P"), 0, 0));
    EXPECT_EQ(value(list, "p"), 4.5);
    EXPECT_FALSE(list.setValue(RealSetting(4.5), String("none"), 0, 0));

    // By link: the name, else the index used as the list position (0: none).
    EXPECT_EQ(list.findParameter(ParameterLink(String("DEPTH"))), list.getParameter(2));
    // The index serves as a position here: p is found at 3 although its own index was never set.
    // ParameterLink::matches compares with the parameter's own index instead.
    EXPECT_EQ(list.findParameter(ParameterLink(std::int16_t(3))), list.getParameter(3));
    EXPECT_EQ(list.findParameter(ParameterLink(std::int16_t(0))), nullptr);

    // Copies and assignments clone.
    ParameterList copy(list);
    EXPECT_NE(copy.getParameter(0), list.getParameter(0));
    EXPECT_EQ(names(copy), names(list));
    // Assignment replaces the contents with clones, so assigning a list to itself must not drop
    // the parameters it is about to clone.
    copy = copy;
    copy = empty;
    EXPECT_EQ(copy.getCount(), 0u);
}

TEST_F(List, APreparedNameFindsWhatItsTextFinds) {
    ParameterList empty;
    EXPECT_EQ(empty.findIndex(ParameterName("zzyzx")), ParameterList::NoPosition);

    // Duplicates in case, an accented name, a long one (folded past the short buffer) and an empty one.
    const std::string longName(70, 'Q');
    // The empty name is a real entry here, so looking up "" has something to find. In an empty
    // list or one without such an entry it would find nothing.
    ParameterList list = named({"A", "Width", "WIDTH", "Größe", longName.c_str(), ""});
    for (const char* wanted : {"a", "width", "wIDTh", "GRÖSSE", "größe", "Größe",
                               "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"
                               "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
                               "", "height", "widt", "widths"}) {
        SCOPED_TRACE(wanted);
        const ParameterName prepared(wanted);
        // Compares the two kinds of lookup instead of stating positions, so the test holds
        // whatever the folding makes of ß against SS, as long as both kinds agree.
        EXPECT_EQ(list.findIndex(prepared), list.findIndex(String(wanted)));
        EXPECT_EQ(list.findParameter(prepared), list.findParameter(String(wanted)));
    }
    EXPECT_EQ(list.findIndex(ParameterName("WIDTH")), 1u);

    // The same prepared name follows a rename and a replaced parameter.
    const ParameterName depth("depth");
    EXPECT_EQ(list.findIndex(depth), ParameterList::NoPosition);
    list.getParameter(2)->setName(String("Depth"));
    EXPECT_EQ(list.findIndex(depth), 2u);
    // Position 2 was renamed to Depth before and still matches; the replacement at 0 matches too
    // and comes first, so the answer moves from 2 to 0.
    list.setParameter(new RealParameter(String("DEPTH"), 0.0), 0);
    EXPECT_EQ(list.findIndex(depth), 0u);
}

TEST_F(List, FixedNamesArePlacedInEveryListAsTheirLookupsPlaceThem) {
    const std::vector<std::string_view> wanted = {"a", "Width", "größe", "height", "key"};
    ParameterPositions positions(wanted);
    // The reference answer: a plain lookup by text, made afresh on the list as it is now.
    const auto lookup = [&](const ParameterList& list, std::size_t i) {
        return list.findIndex(String(wanted[i].data(), int(wanted[i].size())));
    };
    // Places all wanted names at once, compares each position with its plain lookup, then confirms
    // the positions. A missing name has NoPosition, for which getParameter gives null, so confirm
    // must give null as well.
    const auto check = [&](ParameterList& list) {
        const std::vector<std::uint64_t> at = positions.find(list);
        ASSERT_EQ(at.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i)
            EXPECT_EQ(at[i], lookup(list, i)) << wanted[i];
        // The parameters as confirmed are those of the lookups.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            EXPECT_EQ(positions.confirm(list, i, at[i]), list.getParameter(lookup(list, i))) << wanted[i];
    };
    // Lists of a few layouts met again and again (a duplicate in case, a missing name, an empty list), and
    // lists of other parameters under the names of a layout already met.
    ParameterList first = named({"A", "Width", "Depth"});
    ParameterList second = named({"Depth", "GRÖSSE", "width", "WIDTH", "a"});
    ParameterList third = named({"x", "Height"});
    ParameterList empty;
    // The same folded names as in first but other parameter objects. Positions learned from first
    // may be used again here, its parameters may not.
    ParameterList likeFirst = named({"a", "WIDTH", "depth"}, 2.0);
    // A name of other bytes whose folded text may be an ASCII name wanted (the Kelvin sign).
    ParameterList keys = named({"KEY", "Width"});
    // The literal is split because "e" is a hexadecimal digit and would otherwise be read as part
    // of the \xAA escape. The three bytes are U+212A, whose Unicode lower case is a plain k.
    ParameterList kelvin = named({"\xE2\x84\xAA"
                                  "ey",
                                  "Width"});
    // first comes twice within a round, and the second round meets all the layouts again, so both
    // the first placing of a layout and its reuse are checked.
    for (int round = 0; round < 2; ++round)
        for (ParameterList* list : {&first, &second, &third, &empty, &likeFirst, &first, &keys, &kelvin}) {
            SCOPED_TRACE(round);
            check(*list);
        }

    // A renamed, replaced or removed parameter in a list of a layout met before.
    first.getParameter(2)->setName(String("Height"));
    check(first);
    first.setParameter(new RealParameter(String("GRÖSSE"), 0.0), 0);
    check(first);
    likeFirst.removeParameter(0);
    check(likeFirst);
    check(third);
    // A list that gains parameters, or takes another's, after its names were looked up.
    third.insertParameter(new RealParameter(String("a"), 0.0), 0);
    check(third);
    third.addParameter(new RealParameter(String("Width"), 0.0));
    check(third);
    third = second;
    check(third);
    // A position confirmed after its parameter was renamed: the name's parameter wherever it now is.
    ParameterList moved = named({"x", "Width", "width"});
    // Index 1 of wanted is "Width", found at position 1 although "width" at 2 matches too. The
    // number is kept on purpose while the list changes, so confirm has to compare names again and
    // search when the old position no longer fits.
    const std::uint64_t width = positions.find(moved)[1];
    ASSERT_EQ(width, 1u);
    moved.getParameter(1)->setName(String("Depth"));
    EXPECT_EQ(positions.confirm(moved, 1, width), moved.getParameter(2));
    moved.getParameter(2)->setName(String("Height"));
    EXPECT_EQ(positions.confirm(moved, 1, width), nullptr);
    // Or after a parameter before it took its name: the first of the name.
    ParameterList earlier = named({"x", "Width"});
    ASSERT_EQ(positions.find(earlier)[1], 1u);
    // Position 1 still holds Width here, so checking that entry alone would accept it. confirm
    // must also notice that an earlier entry now has the same folded name.
    earlier.getParameter(0)->setName(String("WIDTH"));
    EXPECT_EQ(positions.confirm(earlier, 1, 1), earlier.getParameter(0));
    // A name that was not there when found, there now.
    earlier.addParameter(new RealParameter(String("Height"), 0.0));
    // Index 3 of wanted is "height". NoPosition is not final either: confirm searches again and
    // finds the parameter just added at position 2.
    EXPECT_EQ(positions.confirm(earlier, 3, ParameterList::NoPosition), earlier.getParameter(2));

    // More layouts than are kept, met twice: each placed as its lookups place it.
    std::vector<ParameterList> many;
    many.reserve(40);
    for (int i = 0; i < 40; ++i) {
        ParameterList& list = many.emplace_back();
        // The padding shifts the positions and the numbered name makes the layouts differ. List 9
        // has two pads, then extra9, height and a, so "height" is at 3, "a" at 4 and "Width" is
        // missing.
        for (int pad = 0; pad < i % 7; ++pad)
            list.addParameter(new RealParameter(String("pad"), 1.0));
        for (const std::string& name :
             {"extra" + std::to_string(i), std::string(i % 2 ? "height" : "Width"), std::string("a")})
            list.addParameter(new RealParameter(String(name.c_str()), 1.0));
    }
    for (int round = 0; round < 2; ++round)
        for (ParameterList& list : many) {
            SCOPED_TRACE(round);
            check(list);
        }
}

TEST_F(List, AsciiLettersLowerEightBytesAtATimeAsOneByOne) {
    // Every byte value at each of the eight places, among bytes of every kind.
    const char around[8] = {'Q', 'z', '@', '[', '`', '{', char(0xC3), char(0x80)};
    for (int place = 0; place < 8; ++place)
        for (int byte = 0; byte < 256; ++byte) {
            char bytes[8], lowered[8];
            std::memcpy(bytes, around, 8);
            bytes[place] = char(byte);
            for (int i = 0; i < 8; ++i)
                lowered[i] = lowerAscii(bytes[i]);
            std::uint64_t word, expected;
            // Copied with memcpy because a char array need not be aligned for a 64-bit word. Both
            // words are loaded the same way, so the machine's byte order does not affect the
            // comparison.
            std::memcpy(&word, bytes, 8);
            std::memcpy(&expected, lowered, 8);
            ASSERT_EQ(parametertext::lowerAsciiWord(word), expected) << place << " " << byte;
        }
    // Whole words and the bytes after them.
    const std::string name = "Sch_StructureSTR_X", folded = "sch_structurestr_x";
    // The name has 18 bytes, two whole words and two more, so the lengths from 0 to 18 cover the
    // empty comparison, part words, exact words and the bytes after them. The second text must
    // already be lowered.
    for (std::size_t n = 0; n <= name.size(); ++n) {
        EXPECT_TRUE(parametertext::equalsLowered(name.data(), folded.data(), n)) << n;
        std::string other = folded;
        if (n > 0) {
            // Changes the last byte compared, the one most easily skipped: at length 8 it ends the
            // first word, at 9 it is the first byte after it. Bit 0x01 is not the case bit, so
            // folding cannot hide the change.
            other[n - 1] = char(other[n - 1] ^ 0x01);
            EXPECT_FALSE(parametertext::equalsLowered(name.data(), other.data(), n)) << n;
        }
    }
}

TEST_F(List, NameLayoutsFollowTheListAndAreSharedByListsOfTheSameFoldedNames) {
    ParameterList list = named({"A", "Width", "größe", "width"});
    const auto expectOwnNames = [&](const ParameterList& of) {
        const std::shared_ptr<const ParameterNameLayout>& layout = of.getNameLayout();
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->getCount(), of.getCount());
        for (std::uint64_t i = 0; i < of.getCount(); ++i) {
            const String& folded = of.getParameter(i)->getFoldedName();
            EXPECT_EQ(layout->getFoldedName(i), std::string_view(folded.getText(), std::size_t(folded.getByteLength())))
                << i;
            // A layout marks which entry a lookup would return. In the first list "width" at 3
            // repeats "Width" at 1, so findIndex gives 1 and entry 3 is not the first of its name.
            EXPECT_EQ(layout->isFirstOfItsName(i), of.findIndex(folded) == i) << i;
        }
    };
    expectOwnNames(list);
    // Kept as a shared_ptr of its own, so the old layout stays alive. Otherwise a new layout could
    // be made at the same address, and the pointer comparisons below would prove nothing.
    const std::shared_ptr<const ParameterNameLayout> before = list.getNameLayout();
    // Other parameters and other letter case, the same folded names: the same layout.
    ParameterList same = named({"a", "WIDTH", "GRÖßE", "Width"}, 2.0);
    EXPECT_EQ(same.getNameLayout(), before);
    // One name more, or a renamed one: another.
    ParameterList longer = named({"A", "Width", "größe", "width", "x"});
    EXPECT_NE(longer.getNameLayout(), before);
    // A shared layout must not be edited in place: list gets another one, while same goes on using
    // the old.
    list.getParameter(1)->setName(String("Depth"));
    expectOwnNames(list);
    EXPECT_NE(list.getNameLayout(), before);
    EXPECT_EQ(same.getNameLayout(), before);
    // A change elsewhere leaves the layout as it was.
    const std::shared_ptr<const ParameterNameLayout> renamed = list.getNameLayout();
    same.getParameter(0)->setDescription(String("note"));
    EXPECT_EQ(list.getNameLayout(), renamed);
    // A name that is not well-formed leaves the list without a layout until it goes.
    list.setParameter(new RealParameter(String("\xff\xfe"), 0.0), 0);
    ASSERT_FALSE(list.getParameter(0)->isFoldedNameWellFormed());
    EXPECT_FALSE(list.getNameLayout());
    list.removeParameter(0);
    expectOwnNames(list);
    // An emptied list has none.
    list.clear();
    EXPECT_FALSE(list.getNameLayout());
    EXPECT_FALSE(ParameterList().getNameLayout());
}

TEST_F(List, CopiesFindWhatTheirSourcesFindThroughRenamesOnEitherSide) {
    ParameterList source = named({"A", "Width", "größe", "width"});
    ParameterList copy(source);
    ParameterList assigned;
    assigned = source;
    // Copies share the layout of their source until a rename, so lookups in them need not fold the
    // names again.
    for (const ParameterList* list : {&source, &copy, &assigned}) {
        EXPECT_EQ(list->findIndex(String("WIDTH")), 1u);
        EXPECT_EQ(list->findIndex(ParameterName("GRÖßE")), 2u);
        EXPECT_EQ(list->getNameLayout(), source.getNameLayout());
    }
    copy.getParameter(1)->setName(String("Depth"));
    source.getParameter(0)->setName(String("B"));
    EXPECT_EQ(copy.findIndex(String("depth")), 1u);
    // copy is now A, Depth, größe, width, so its first "width" is at 3, while source is B, Width,
    // größe, width and still finds it at 1. Renaming on one side must not reach the other.
    EXPECT_EQ(copy.findIndex(String("width")), 3u);
    EXPECT_EQ(copy.findIndex(String("a")), 0u);
    EXPECT_EQ(source.findIndex(String("width")), 1u);
    EXPECT_EQ(source.findIndex(String("depth")), ParameterList::NoPosition);
    EXPECT_EQ(source.findIndex(String("b")), 0u);
    EXPECT_EQ(assigned.findIndex(String("a")), 0u);

    // Another parameter made where a destroyed one was (as the allocator may place it): the list finds
    // it by its own name, not by what it kept of the one before.
    Parameter* at = assigned.getParameter(0);
    // The new object is built in the storage of the old one, which requires that storage to belong
    // to a RealParameter exactly. The list's pointer stays the same, so a remembered name tied to
    // the address alone would wrongly still find "a".
    ASSERT_EQ(typeid(*at), typeid(RealParameter));
    at->~Parameter();
    new (at) RealParameter(String("other"), 1.0);
    EXPECT_EQ(assigned.findIndex(String("other")), 0u);
    EXPECT_EQ(assigned.findIndex(String("a")), ParameterList::NoPosition);
}

TEST_F(List, LinksAreEqualByNameOrByANonZeroIndex) {
    // Row and column do not count for equality, and names are compared with their case, unlike
    // lookups in a list. Index 0 means no parameter, so two such links are unequal and match
    // nothing.
    EXPECT_EQ(ParameterLink(String("a"), 1, 2), ParameterLink(String("a"), 3, 4));
    EXPECT_NE(ParameterLink(String("a")), ParameterLink(String("A")));
    EXPECT_EQ(ParameterLink(std::int16_t(4)), ParameterLink(std::int16_t(4)));
    EXPECT_NE(ParameterLink(std::int16_t(0)), ParameterLink(std::int16_t(0)));
    // Equality is not the same as meaning one parameter: both of these links match p below, one by
    // name and one by index, yet they differ from each other.
    EXPECT_NE(ParameterLink(String("a")), ParameterLink(std::int16_t(4)));
    RealParameter p(String("a"), 1.0);
    p.setIndex(4);
    EXPECT_TRUE(ParameterLink(std::int16_t(4)).matches(p));
    EXPECT_TRUE(ParameterLink(String("a")).matches(p));
    EXPECT_FALSE(ParameterLink(std::int16_t(0)).matches(p));
    std::unique_ptr<ParameterLink> clone(ParameterLink(String("a"), 1, 2).clone());
    // The clone's cell has to be checked apart, since == ignores row and column.
    EXPECT_EQ(clone->row, 1u);
    EXPECT_EQ(clone->column, 2u);
}

TEST_F(List, CopyValuesTakesMatchingNamesAndCanSkipTheSizes) {
    ParameterList list = named({"A", "B", "ZZYZX", "zzyzx", "w", "l"}, 1.0);
    list.setParameter(new LengthParameter(String("l"), 1.0), 5);
    ParameterList other = named({"A", "B", "ZZYZX", "zzyzx", "w", "l", "extra"}, 2.0);
    // The first flag leaves out the sizes. They are recognised by exact case, so ZZYZX keeps 1.0
    // while zzyzx is copied; entry 3 is then read by position because a lookup would fold to entry
    // 2.
    list.copyValuesFrom(other, true, false, false);
    EXPECT_EQ(value(list, "A"), 1.0);
    EXPECT_EQ(value(list, "ZZYZX"), 1.0);
    EXPECT_EQ(dynamic_cast<RealParameter&>(*list.getParameter(3)).getValue(0, 0), 2.0); // "zzyzx" is no size
    EXPECT_EQ(value(list, "w"), 2.0);
    // The cast works because a length is a kind of real parameter. The copy still skips it, since
    // the types must agree exactly, and "extra" is not added because copying values adds no
    // parameters.
    EXPECT_EQ(dynamic_cast<RealParameter&>(*list.getParameter(5)).getValue(0, 0), 1.0); // another type
    EXPECT_EQ(list.getCount(), 6u);
    list.copyValuesFrom(other, false, false, false);
    EXPECT_EQ(value(list, "A"), 2.0);

    // One parameter, whole or by rows; the other list's array grows as it is read.
    ParameterList target;
    target.addParameter(new RealParameter(String("t"), String(), 0.0, 0, 1, 1, true));
    ParameterList source;
    source.addParameter(new RealParameter(String("T"), String(), 5.0, 0, 2, 1, true));
    target.copyParameterFrom(source, String("t"), ParameterList::Every, ParameterList::Every, true, false);
    EXPECT_EQ(target.getParameter(0)->getDim1(), 1u); // both flags are needed
    // Three rows are asked of a source with two. Reading its row 2 appends that row with 0.0, not
    // with the 5.0 its first rows were made with, so the result is 5, 5, 0.
    target.copyParameterFrom(source, String("t"), 3, ParameterList::Every, true, true);
    EXPECT_EQ(dynamic_cast<RealParameter&>(*target.getParameter(0)).getValues(), (std::vector<double>{5, 5, 0}));
    EXPECT_EQ(source.getParameter(0)->getDim1(), 3u);
}

TEST_F(List, MergeRemovesWhatTheUserRemovedAndAppendsWhatTheUserAdded) {
    ParameterList unedited = named({"a", "b"}, 1.0);
    ParameterList edited = named({"a", "c"}, 1.0);
    dynamic_cast<RealParameter&>(*edited.getParameter(0)).putValue(3.0, 0, 0);
    ParameterList current = named({"a", "b", "d"}, 2.0);
    // b was in unedited and is gone from edited, so it is removed here; c is new in edited and is
    // appended. d is known to neither and stays. a was edited from 1 to 3, which wins over the
    // current 2.
    current.mergeChanges(edited, unedited);
    EXPECT_EQ(names(current), (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(value(current, "a"), 3.0);

    // A parameter whose type changed is replaced by a clone of the edited one.
    ParameterList before = named({"x"}, 1.0);
    ParameterList after;
    after.addParameter(new LengthParameter(String("x"), 4.0));
    ParameterList now = named({"x", "y"}, 2.0);
    // The replacement goes into the old position, so x stays ahead of y.
    now.mergeChanges(after, before);
    EXPECT_EQ(typeid(*now.getParameter(0)), typeid(LengthParameter));
    EXPECT_EQ(names(now), (std::vector<std::string>{"x", "y"}));

    // Added parameters arrive in the reverse of their order in edited.
    ParameterList added = named({"p", "q", "r"});
    ParameterList base = named({"p"});
    ParameterList mine = named({"p"});
    mine.mergeChanges(added, base);
    EXPECT_EQ(names(mine), (std::vector<std::string>{"p", "r", "q"}));
}

TEST_F(List, AHandleReadsBackEqualParameterByParameter) {
    // Declared before the list so that it outlives the pen parameter, which is built with its
    // address.
    Specification attributes;
    ParameterList list;
    auto* length = new LengthParameter(String("A"), String("Width"), 1.0, 0, 1, 1, false);
    length->setIndex(1);
    list.addParameter(length);
    // The cells start with the pen's attribute number, 3, and one cell is set to 7, so reading
    // back both shows that the array's cells travel and not just its first value.
    auto* pens = new PenParameter(String("pens"), String("Pens"), Pen(AttributeLink(3, 1, &attributes)), 2, 3, 2, true);
    pens->putValue(7, 2, 1);
    list.addParameter(pens);
    auto* texts = new StringParameter(String("texts"), String(), String("t"), 0, 2, 3, true);
    texts->putValue(String("\xC3\xA9t\xC3\xA9"), 1, 2);
    list.addParameter(texts);
    list.addParameter(new BooleanParameter(String("on"), String(), true, 1, 1, 1, false));
    list.addParameter(new TitleParameter(String("Title"), String("Group"), 0, 0, 5, false));

    char** handle = nullptr;
    ASSERT_TRUE(list.writeToHandle(&handle));
    ASSERT_NE(handle, nullptr);
    // The block is exactly one record per parameter, although two of the arrays have six cells.
    // Array cells lie in blocks of their own, and therefore the handle is released with
    // freeParameterHandle.
    EXPECT_EQ(std::size_t(getHandleSize(handle)), 5 * sizeof(hostapi::ParameterRecord));
    ParameterList back;
    ASSERT_TRUE(back.readFromHandle(handle));
    ASSERT_EQ(back.getCount(), 5u);
    for (std::uint64_t i = 0; i < 5; ++i) {
        const Parameter& a = *list.getParameter(i);
        const Parameter& b = *back.getParameter(i);
        EXPECT_EQ(typeid(a), typeid(b)) << i;
        EXPECT_TRUE(a.isEqual(b)) << i;
        EXPECT_EQ(a.getDim1(), b.getDim1()) << i;
        EXPECT_EQ(a.getDim2(), b.getDim2()) << i;
        EXPECT_EQ(a.isArray(), b.isArray()) << i;
        EXPECT_EQ(a.getFlags(), b.getFlags()) << i;
        EXPECT_EQ(a.getIndex(), b.getIndex()) << i;
        EXPECT_EQ(text(a.getName()), text(b.getName())) << i;
        EXPECT_EQ(text(a.getDescription()), text(b.getDescription())) << i;
    }
    EXPECT_EQ(dynamic_cast<PenParameter&>(*back.getParameter(1)).getValue(0, 0), 3);
    EXPECT_EQ(dynamic_cast<PenParameter&>(*back.getParameter(1)).getValue(2, 1), 7);
    EXPECT_EQ(text(back.getParameter(2)->getText(1, 2)), "\xC3\xA9t\xC3\xA9");

    // A second record of type code 16 fails the whole read.
    hostapi::ParameterRecord second;
    std::memcpy(&second, *handle + sizeof second, sizeof second);
    const std::int32_t pen = second.typeID;
    second.typeID = 16;
    std::memcpy(*handle + sizeof second, &second, sizeof second);
    // back held five parameters from the read before. A failure at the second record must leave
    // none of them, nor the first record just read.
    EXPECT_FALSE(back.readFromHandle(handle));
    EXPECT_EQ(back.getCount(), 0u);
    // The pen code goes back in because the shortened copy below includes this record and has to
    // be read successfully.
    second.typeID = pen;
    std::memcpy(*handle + sizeof second, &second, sizeof second);

    // A size that is not a whole number of records: the whole records only.
    char** cut = nullptr;
    // Copies the records but not the blocks with the array cells, which still belong to the
    // original. So the copy is released with plain freeHandle, and the original with
    // freeParameterHandle after it.
    copyHandle(handle, &cut);
    resizeHandle(&cut, int(3 * sizeof(hostapi::ParameterRecord) - 1));
    ASSERT_TRUE(back.readFromHandle(cut));
    EXPECT_EQ(back.getCount(), 2u);
    freeHandle(&cut);
    freeParameterHandle(&handle);
    EXPECT_EQ(handle, nullptr);

    // No handle is an empty list and not a failure, and the two parameters from the read before
    // are cleared.
    EXPECT_TRUE(back.readFromHandle(nullptr));
    EXPECT_EQ(back.getCount(), 0u);
}

TEST_F(List, AHandleReadForSomeNamesFindsWhatTheWholeReadFinds) {
    ParameterList list;
    double v = 1.0;
    // The values run from 1 to 6, so that a comparison can tell "Width" with 2 from "WIDTH" with
    // 3, which a lookup by name cannot.
    for (const char* n : {"A", "Width", "WIDTH", "Größe", "height", "widths"})
        list.addParameter(new RealParameter(String(n), v++));
    char** handle = nullptr;
    ASSERT_TRUE(list.writeToHandle(&handle));
    ParameterList whole;
    ASSERT_TRUE(whole.readFromHandle(handle));
    const struct {
        std::vector<const char*> wanted;
        std::vector<std::string> kept; // records kept, in handle order
    } cases[] = {
        // Case folded, the first of two, a longer name left out; a non-ASCII record is left to the lookup.
        {{"wIDTH"}, {"Width", "WIDTH", "Größe"}},
        {{"a", "HEIGHT"}, {"A", "Größe", "height"}},
        {{"missing"}, {"Größe"}},
        // A non-ASCII name keeps every record.
        {{"GRÖSSE"}, {"A", "Width", "WIDTH", "Größe", "height", "widths"}},
    };
    for (const auto& c : cases) {
        std::vector<ParameterName> prepared(c.wanted.begin(), c.wanted.end());
        // Points into prepared, so that vector must be complete before the addresses are taken;
        // adding to it later could move its elements.
        std::vector<const ParameterName*> only;
        for (const ParameterName& name : prepared)
            only.push_back(&name);
        ParameterList some;
        ASSERT_TRUE(some.readFromHandle(handle, only));
        EXPECT_EQ(names(some), c.kept);
        for (const char* wanted : c.wanted) {
            SCOPED_TRACE(wanted);
            const Parameter* found = some.findParameter(String(wanted));
            const Parameter* expected = whole.findParameter(String(wanted));
            // Filtering may keep records nobody asked for, but a lookup must come out the same.
            // For "missing" both lists answer null, even though Größe was kept.
            ASSERT_EQ(found == nullptr, expected == nullptr);
            if (found) {
                EXPECT_TRUE(found->isEqual(*expected));
            }
        }
    }
    freeParameterHandle(&handle);
}

TEST_F(List, AHandleReadOnDemandGivesWhatTheWholeReadGives) {
    ParameterList list;
    list.addParameter(new LengthParameter(String("Width"), String("Breite"), 0.25, 3, 1, 1, false));
    list.addParameter(
        new StringParameter(String("ID"), String(), String(std::string(127, 'q').c_str()), 0, 1, 1, false));
    list.addParameter(new RealParameter(String("Größe"), 2.5));
    auto* rows = new RealParameter(String("rows"), String(), 1.0, 0, 3, 2, true);
    rows->putValue(9.0, 2, 1);
    list.addParameter(rows);
    list.addParameter(new IntegerParameter(String("width2"), String("\xC3\xA9"), 7, 1, 1, 1, false));
    list.addParameter(new TitleParameter(String("Title"), String("Group"), 0, 0, 5, false));
    list.addParameter(new StringParameter(String("full"), String(), String("t"), 0, 1, 1, false));
    char** handle = nullptr;
    ASSERT_TRUE(list.writeToHandle(&handle));
    // A text and a description filling their fields without a 0 unit.
    hostapi::ParameterRecord full;
    // "full" is the seventh record, at position 6. It is patched in the handle, so its text and
    // description run to the last unit of their fields and a reader has to stop at the field's end
    // without a terminator.
    std::memcpy(&full, *handle + 6 * sizeof full, sizeof full);
    for (int u = 0; u < hostapi::ParameterTextUnits; ++u)
        full.value.text[u] = full.description[u] = std::uint16_t('a' + u % 26);
    std::memcpy(*handle + 6 * sizeof full, &full, sizeof full);

    ParameterList whole;
    ASSERT_TRUE(whole.readFromHandle(handle));
    // Asks for the parameters one at a time, so on a list read on demand it makes those still
    // waiting. What depends on waiting records must be checked before it runs.
    auto same = [&](const ParameterList& lazy) {
        ASSERT_EQ(lazy.getCount(), whole.getCount());
        for (std::uint64_t i = 0; i < whole.getCount(); ++i) {
            const Parameter& a = *whole.getParameter(i);
            const Parameter& b = *lazy.getParameter(i);
            EXPECT_EQ(typeid(a), typeid(b)) << i;
            EXPECT_TRUE(a.isEqual(b)) << i;
            EXPECT_EQ(a.getDim1(), b.getDim1()) << i;
            EXPECT_EQ(a.getDim2(), b.getDim2()) << i;
            EXPECT_EQ(a.getFlags(), b.getFlags()) << i;
            EXPECT_EQ(a.getIndex(), b.getIndex()) << i;
            EXPECT_EQ(text(a.getName()), text(b.getName())) << i;
            EXPECT_EQ(text(a.getDescription()), text(b.getDescription())) << i;
        }
    };

    {
        // Lookups by name and position before anything else, then every parameter: what the whole read has,
        // and making a kept parameter is no change of the list.
        ParameterList lazy;
        ASSERT_TRUE(lazy.readFromHandleOnDemand(handle));
        // Taken after the read, so the check below covers just the lookups and the making of
        // parameters. Were making one to count as a change, anything that relies on the epoch
        // would be renewed for nothing.
        const std::uint64_t epoch = Parameter::changeEpoch();
        for (const char* name : {"width", "WIDTH2", "id", "GRÖSSE", "größe", "rows", "Title", "missing", "widt", ""}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(lazy.findIndex(String(name)), whole.findIndex(String(name)));
            EXPECT_EQ(lazy.findIndex(ParameterName(name)), whole.findIndex(ParameterName(name)));
        }
        Parameter* id = lazy.findParameter(ParameterName("ID"));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(text(id->getText(0, 0)), std::string(127, 'q'));
        // Asking twice must give one object: a parameter is made once and then kept, as callers
        // hold on to the pointer.
        EXPECT_EQ(lazy.getParameter(4), lazy.getParameter(4));
        EXPECT_EQ(Parameter::changeEpoch(), epoch);
        same(lazy);
        // A parameter handed out before stays where it is when the rest are made.
        EXPECT_EQ(lazy.getParameter(1), id);
    }
    {
        // A waiting value read alone gives what its record gives the parameter (a real, a text of 127
        // units, a text filling its field), and a made position has none.
        ParameterList lazy;
        ASSERT_TRUE(lazy.readFromHandleOnDemand(handle));
        std::uint64_t waited = 0;
        for (std::uint64_t i = 0; i < whole.getCount(); ++i) {
            SCOPED_TRACE(i);
            hostapi::ParameterRecord record;
            ParameterList::WaitingValue value;
            const bool waiting = lazy.readWaitingRecord(i, record);
            ASSERT_EQ(lazy.readWaitingValue(i, value), waiting);
            if (!waiting)
                continue;
            ++waited;
            EXPECT_EQ(value.typeID, record.typeID);
            EXPECT_EQ(value.kind, record.kind);
            // Both readers of a first value are applied to each waiting record, whatever its type,
            // since value.bytes and value.size have to stand for the same bytes as the record's
            // value.
            EXPECT_EQ(text(StringParameter::firstValueOf(value.bytes, value.size)),
                      text(StringParameter::firstValueOf(record)));
            EXPECT_EQ(RealParameter::firstValueOf(value.bytes, value.size), RealParameter::firstValueOf(record));
        }
        // Five of the seven records wait. For the other two both calls answer false, so callers
        // need the ordinary route through getParameter as well.
        EXPECT_EQ(waited, 5u);
        // Making the parameter ends its waiting. Its value could change from then on, so the old
        // record must no longer be offered for it.
        lazy.getParameter(1);
        ParameterList::WaitingValue made;
        EXPECT_FALSE(lazy.readWaitingValue(1, made));
    }
    {
        // Operations over the whole list make every parameter first.
        ParameterList lazy, copied;
        ASSERT_TRUE(lazy.readFromHandleOnDemand(handle));
        // Held through copying, assigning, writing and removing below: making the remaining
        // parameters must not replace one that was already handed out.
        const Parameter* width = lazy.findParameter(String("Width"));
        ParameterList copy(lazy);
        same(copy);
        ASSERT_TRUE(copied.readFromHandleOnDemand(handle));
        // copied has waiting records of its own at this moment. The assignment must drop them, or
        // they would turn up among the clones.
        copied = lazy;
        same(copied);
        char** again = nullptr;
        ASSERT_TRUE(lazy.writeToHandle(&again));
        ParameterList back;
        ASSERT_TRUE(back.readFromHandle(again));
        EXPECT_EQ(names(back), names(whole));
        freeParameterHandle(&again);
        // Removing Größe while later records could still be waiting must not shift them against
        // their positions. Six parameters remain, so the one added next is at 6.
        lazy.removeParameter(2);
        EXPECT_EQ(names(lazy), (std::vector<std::string>{"Width", "ID", "rows", "width2", "Title", "full"}));
        EXPECT_EQ(lazy.getParameter(0), width);
        lazy.addParameter(new RealParameter(String("extra"), 1.0));
        EXPECT_EQ(lazy.findIndex(String("EXTRA")), 6u);
    }

    // The same answer for a record of type code 16, and an empty list.
    hostapi::ParameterRecord second;
    std::memcpy(&second, *handle + sizeof second, sizeof second);
    second.typeID = 16;
    std::memcpy(*handle + sizeof second, &second, sizeof second);
    ParameterList lazy;
    // The unknown type is reported by the read itself, not when the parameter is first asked for,
    // so a true answer means that later access will not meet such a record.
    EXPECT_FALSE(lazy.readFromHandleOnDemand(handle));
    EXPECT_EQ(lazy.getCount(), 0u);
    EXPECT_TRUE(lazy.readFromHandleOnDemand(nullptr));
    EXPECT_EQ(lazy.getCount(), 0u);
    freeParameterHandle(&handle);
}

TEST_F(List, ListsReadOnDemandOneAfterAnotherHoldOnlyTheirOwnRecords) {
    // Lists read from handles and let go, some alive at once, then lists of other records: each later
    // list holds its own records only, whatever storage the earlier ones left.
    auto handleOf = [](const std::vector<std::pair<std::string, double>>& values) {
        ParameterList list;
        for (const auto& [name, value] : values)
            list.addParameter(new RealParameter(String(name.c_str()), value));
        char** handle = nullptr;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one. The caller frees the handle.
        EXPECT_TRUE(list.writeToHandle(&handle));
        return handle;
    };
    char** longer = handleOf({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}, {"h", 8}});
    char** shorter = handleOf({{"x", 10}, {"y", 20}});
    for (int round = 0; round < 2; ++round) {
        {
            // Six lists are alive together and let go at the end of this block, which leaves
            // storage from several long lists for the short ones that follow. The second round
            // also makes long lists after short ones.
            std::vector<std::unique_ptr<ParameterList>> alive;
            for (int i = 0; i < 6; ++i) {
                alive.push_back(std::make_unique<ParameterList>());
                ASSERT_TRUE(alive.back()->readFromHandleOnDemand(longer));
                EXPECT_EQ(alive.back()->findIndex(ParameterName("h")), 7u);
            }
        }
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            ParameterList lazy;
            ASSERT_TRUE(lazy.readFromHandleOnDemand(shorter));
            EXPECT_EQ(lazy.getCount(), 2u);
            // "a" was in all the longer lists. Finding it here, or a count above 2, would mean
            // that records left in reused storage had been read.
            EXPECT_EQ(lazy.findIndex(ParameterName("a")), ParameterList::NoPosition);
            ParameterList::WaitingValue value;
            // Read while the parameter is still waiting, so the 20 comes straight from the stored
            // record. The call to names() below then makes the parameters.
            ASSERT_TRUE(lazy.readWaitingValue(1, value));
            EXPECT_EQ(RealParameter::firstValueOf(value.bytes, value.size), 20.0);
            EXPECT_EQ(names(lazy), (std::vector<std::string>{"x", "y"}));
        }
    }
    freeParameterHandle(&longer);
    freeParameterHandle(&shorter);
}

TEST_F(List, AFailedAllocationWhileWritingAHandleLeavesNothingBehind) {
    ParameterList list;
    list.addParameter(new RealParameter(String("a"), String(), 1.0, 0, 2, 2, true));
    list.addParameter(new RealParameter(String("b"), String(), 1.0, 0, 3, 3, true));
    // The first array takes 4 doubles and the second 9, so the failure strikes when the first
    // array has already been written. Its block and the records must then be given back, which the
    // fixture confirms.
    host.memory().failAllocationsOfSize(9 * sizeof(double));
    char** handle = nullptr;
    EXPECT_THROW(list.writeToHandle(&handle), MemoryError);
    host.memory().clearFailures();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(List, CommandListsTravelInReverseAndCarryTheCommandsIdentity) {
    ParameterList list;
    list.addParameter(new LengthParameter(String("p"), String("with a description"), 1.5, 0, 1, 1, false));
    list.addParameter(new StringParameter(String("q"), String("door")));
    hostapi::ParamList* params = nullptr;
    ASSERT_TRUE(list.writeCommandParameters(params, true, 5, 0));
    ASSERT_EQ(params->params.size(), 4u);
    // The command's identity follows the list's own parameters, id before version. Reading back
    // runs from the end, so the version comes first and p last.
    EXPECT_EQ(params->params[2].name, "command_id");
    EXPECT_EQ(params->params[2].integer, 5);
    EXPECT_EQ(params->params[3].name, "command_version");
    EXPECT_EQ(params->params[3].integer, 0);

    ParameterList back;
    back.addParameter(new RealParameter(String("stale"), 0.0));
    ASSERT_TRUE(back.readCommandParameters(params));
    EXPECT_EQ(names(back), (std::vector<std::string>{"command_version", "command_id", "q", "p"}));
    EXPECT_EQ(typeid(*back.getParameter(0)), typeid(LongParameter));
    EXPECT_EQ(typeid(*back.getParameter(2)), typeid(StringParameter));
    // The length comes back as a plain real and without its description: a host list carries a
    // name and a value of a basic type, so a round trip through it does not restore the parameter.
    EXPECT_EQ(typeid(*back.getParameter(3)), typeid(RealParameter));
    EXPECT_TRUE(back.getParameter(3)->getDescription().isEmpty());
    EXPECT_EQ(back.getParameter(3)->getIndex(), 1); // its place in the host list
    host.freeParamList(params);

    params = nullptr;
    // A command id of 0 means no command, so neither identity record is written and the version 3
    // is dropped with it.
    ASSERT_TRUE(list.writeCommandParameters(params, true, 0, 3));
    EXPECT_EQ(params->params.size(), 2u);

    // A failed fetch skips its index; a record of another type clears the list and fails.
    host.injector().failOnce("request", "GCLP");
    ASSERT_TRUE(back.readCommandParameters(params));
    EXPECT_EQ(names(back), (std::vector<std::string>{"p"}));
    params->params.push_back({"bad", 4, "", 0, 0});
    EXPECT_FALSE(back.readCommandParameters(params));
    EXPECT_EQ(back.getCount(), 0u);
    host.freeParamList(params);

    // Unlike a failed fetch of one parameter, a failed 'NCLP' ends the read with false. Having no
    // list at all counts as an empty one and succeeds.
    host.injector().failOnce("request", "NCLP");
    hostapi::ParamList* none = host.newParamList();
    EXPECT_FALSE(back.readCommandParameters(none));
    host.freeParamList(none);
    EXPECT_TRUE(back.readCommandParameters(nullptr));
}

TEST_F(List, AFailedAppendFreesTheHostListAndGivesNoHandle) {
    ParameterList list = named({"a", "b"});
    hostapi::ParamList* params = nullptr;
    // The second append fails when the new host list already holds one parameter. That list must
    // be freed and params left null, so the caller has nothing to release.
    host.injector().failNth("request", "ACLP", 2);
    EXPECT_FALSE(list.writeCommandParameters(params, true, 5, 0));
    EXPECT_EQ(params, nullptr);
    EXPECT_EQ(host.liveParamLists(), 0u);

    // A parameter that cannot fill its record stops the loop the same way.
    ParameterList bad;
    auto* b = new BooleanParameter(String("b"), String(), true, 0, 1, 1, false);
    bad.addParameter(b);
    // A boolean that claims to travel as text, which its value cannot fill. It makes the failure
    // come from the parameter, with no host request failing.
    struct TextBool : BooleanParameter {
        using BooleanParameter::BooleanParameter;
        std::int32_t getCommandType() const override { return hostapi::paramtype::Text; }
    };
    bad.setParameter(new TextBool(String("t"), String(), true, 0, 1, 1, false), 0);
    EXPECT_FALSE(bad.writeCommandParameters(params, true, 0, 0));
    EXPECT_EQ(params, nullptr);

    // A failed 'ICLP' leaves the handle as it was.
    hostapi::ParamList* kept = host.newParamList();
    params = kept;
    // Here the caller passes in a list of its own. The failure must neither free nor replace it,
    // so freeing it stays with the caller.
    host.injector().failOnce("request", "ICLP");
    EXPECT_FALSE(list.writeCommandParameters(params, true, 0, 0));
    EXPECT_EQ(params, kept);
    host.freeParamList(kept);
}

} // namespace
