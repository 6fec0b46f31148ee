// Collation of doors and windows read through the stand-in host: which of them share a group under the
// schedule's flags, the order of the groups, type codes and the identifiers' listing texts.
#include "CollationFixture.h"

#include "libraryparts/TypedParameters.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace joinerytest {

using collation::flag;
using collation::texts;

// Each case groups just two doors in a fresh JoineryGroups, so 1 means that their keys compare
// equal and 2 that something tells them apart. The cases mostly come in pairs, where one flag or
// one value changes the answer.
TEST_F(CollationTest, TwoDoorsShareAGroupUnlessTheScheduleTellsThemApart) {
    // Appends the three structure rows after the parameters given. Their presence changes what is
    // compared: a differing "gap" separates two doors without structure, but not two doors that
    // both have it.
    const auto structure = [](std::vector<PartParameter> more = {}) {
        more.push_back(texts("sch_StructureStr", 3, {"frame", "leaf", "glass"}));
        return more;
    };
    const auto realParameter = [](double v) { return PartParameter::number("gap", hostapi::paramtypeid::Real, v); };
    // The pen and material helpers differ from the real one in type, and that type decides: 1
    // against 2 separates the doors only under isPenFillIsolated or isMaterialIsolated, while a
    // real separates them with no flag set.
    const auto pen = [](double v) { return PartParameter::number("leafPen", hostapi::paramtypeid::Pen, v); };
    const auto material = [](double v) { return PartParameter::number("leafMat", hostapi::paramtypeid::Material, v); };
    struct Case {
        const char* what;
        std::function<void(Schedule&)> flags;
        DoorSpec first, second;
        std::size_t groups;
    };
    // For cases that rely on the flags as clear() leaves them. Their expected counts need
    // orientation, sill dimension and notes to be compared, and handing, wall thickness, pens,
    // materials and hardware not to be.
    const auto none = [](Schedule&) {};
    const DoorSpec mirrored = DoorSpec().withMirror();
    // The size cases bracket the tolerance: 0.900005 is 0.000005 from the default 0.9 and still
    // matches, while 0.90002 is 0.00002 away and does not. The heights around 2.1 use the same two
    // distances.
    const std::vector<Case> cases = {
        {"identical", none, {}, {}, 1},
        {"not collated", [](Schedule& s) { s.isCollated = false; }, {}, {}, 2},
        {"mirrored", none, {}, mirrored, 1},
        {"mirrored, handing, no structure (symmetric counts as false)", [](Schedule& s) { s.isHandingIsolated = true; },
         DoorSpec().with(std::vector<PartParameter>{flag("symmetric", true)}),
         DoorSpec().withMirror().with(std::vector<PartParameter>{flag("symmetric", true)}), 2},
        {"mirrored, handing, structure and symmetric", [](Schedule& s) { s.isHandingIsolated = true; },
         DoorSpec().with(structure({flag("symmetric", true)})),
         DoorSpec().withMirror().with(structure({flag("symmetric", true)})), 1},
        {"mirrored, handing, structure without symmetric", [](Schedule& s) { s.isHandingIsolated = true; },
         DoorSpec().with(structure()), DoorSpec().withMirror().with(structure()), 2},
        {"widths within the tolerance", none, {}, DoorSpec().withWidth(0.900005), 1},
        {"widths beyond the tolerance", none, {}, DoorSpec().withWidth(0.90002), 2},
        {"heights within the tolerance", none, {}, DoorSpec().withHeight(2.100005), 1},
        {"heights beyond the tolerance", none, {}, DoorSpec().withHeight(2.10002), 2},
        {"flipped, orientation isolated", none, {}, DoorSpec().withOpeningSide(), 2},
        {"flipped, orientation not isolated",
         [](Schedule& s) { s.isOrientationIsolated = false; },
         {},
         DoorSpec().withOpeningSide(),
         1},
        {"walls, thickness not isolated", none, {}, DoorSpec().withWall(0.2), 1},
        {"walls, thickness isolated",
         [](Schedule& s) { s.isWallThicknessIsolated = true; },
         {},
         DoorSpec().withWall(0.2),
         2},
        {"a parameter by name", none, DoorSpec().with(std::vector<PartParameter>{realParameter(1)}),
         DoorSpec().with(std::vector<PartParameter>{realParameter(2)}), 2},
        {"a pen, not isolated", none, DoorSpec().with(std::vector<PartParameter>{pen(1)}),
         DoorSpec().with(std::vector<PartParameter>{pen(2)}), 1},
        {"a pen, isolated", [](Schedule& s) { s.isPenFillIsolated = true; },
         DoorSpec().with(std::vector<PartParameter>{pen(1)}), DoorSpec().with(std::vector<PartParameter>{pen(2)}), 2},
        {"a material, not isolated", none, DoorSpec().with(std::vector<PartParameter>{material(1)}),
         DoorSpec().with(std::vector<PartParameter>{material(2)}), 1},
        {"a material, isolated", [](Schedule& s) { s.isMaterialIsolated = true; },
         DoorSpec().with(std::vector<PartParameter>{material(1)}),
         DoorSpec().with(std::vector<PartParameter>{material(2)}), 2},
        {"more parameters", none, {}, DoorSpec().with(std::vector<PartParameter>{realParameter(1)}), 2},
        {"structure and none", none, DoorSpec().with(structure()), {}, 2},
        {"structure texts", none, DoorSpec().with(structure()),
         DoorSpec().with(std::vector<PartParameter>{texts("sch_StructureStr", 3, {"frame", "leaf", "panel"})}), 2},
        {"structure, other parameters not compared", none, DoorSpec().with(structure({realParameter(1)})),
         DoorSpec().with(structure({realParameter(2)})), 1},
        {"hardware, not isolated", none, DoorSpec().with(structure({texts("sch_HardwareStr", 1, {"lever"})})),
         DoorSpec().with(structure({texts("sch_HardwareStr", 1, {"knob"})})), 1},
        {"hardware, isolated", [](Schedule& s) { s.isHardwareIsolated = true; },
         DoorSpec().with(structure({texts("sch_HardwareStr", 1, {"lever"})})),
         DoorSpec().with(structure({texts("sch_HardwareStr", 1, {"knob"})})), 2},
        {"sill parameter", none, DoorSpec().with(structure({PartParameter::number("sillHeight", 2, 0.1)})),
         DoorSpec().with(structure({PartParameter::number("sillHeight", 2, 0.2)})), 2},
        {"sill parameter, no sill dimension", [](Schedule& s) { s.isSillDimension = false; },
         DoorSpec().with(structure({PartParameter::number("sillHeight", 2, 0.1)})),
         DoorSpec().with(structure({PartParameter::number("sillHeight", 2, 0.2)})), 1},
        {"a text where a real is read counts as missing", none,
         DoorSpec().with(structure({texts("sch_StructureNum", 1, {"1"})})),
         DoorSpec().with(structure({texts("sch_StructureNum", 1, {"2"})})), 1},
        {"same notes in another order", none, DoorSpec().withNotes(std::vector<Guid>{notes_[0], notes_[1]}),
         DoorSpec().withNotes(std::vector<Guid>{notes_[1], notes_[0]}), 1},
        {"other notes", none, DoorSpec().withNotes(std::vector<Guid>{notes_[0], notes_[1]}),
         DoorSpec().withNotes(std::vector<Guid>{notes_[0], notes_[2]}), 2},
        {"other notes, notes not compared", [](Schedule& s) { s.isAdditionalNotes = false; },
         DoorSpec().withNotes(std::vector<Guid>{notes_[0], notes_[1]}),
         DoorSpec().withNotes(std::vector<Guid>{notes_[0], notes_[2]}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One schedule serves all cases, so it is reset first; otherwise a flag set by one case
        // would carry over into the next.
        schedule_->clear();
        // Set before the case's own flags run, so that the "not collated" case can still switch it
        // off.
        schedule_->isCollated = true;
        c.flags(*schedule_);
        EXPECT_EQ(group({c.first, c.second}).size(), c.groups);
    }
}

TEST_F(CollationTest, GroupsComeInKeyOrderWhateverTheInsertionOrder) {
    // Named for its row count, which has to decide before any text does: three rows of "z" come
    // ahead of four rows of "a", although "z" is the greater text.
    const DoorSpec threeRows =
        DoorSpec().withID("D:3").with(std::vector<PartParameter>{texts("sch_StructureStr", 3, {"z", "z", "z"})});
    const DoorSpec fourRows =
        DoorSpec().withID("D:4").with(std::vector<PartParameter>{texts("sch_StructureStr", 4, {"a", "a", "a", "a"})});
    // Of the same shape, by the first value that differs.
    const DoorSpec threeRowsBelow =
        DoorSpec().withID("D:25").with(std::vector<PartParameter>{texts("sch_StructureStr", 3, {"z", "z", "y"})});
    // The only door that is not 0.9 wide. Of the two doors without structure it comes first, by
    // width, and both come before the doors that have structure rows.
    const DoorSpec narrow = DoorSpec().withID("D:1").withWidth(0.8);
    const DoorSpec plain = DoorSpec().withID("D:2");
    // The doors go in as D:4, D:3, D:25, D:2, D:1, so insertion order cannot produce the expected
    // result. D:25 precedes D:3 because its last row is "y" against "z".
    EXPECT_EQ(firstIDs(group({fourRows, threeRows, threeRowsBelow, plain, narrow})),
              (std::vector<std::string>{"D:1", "D:2", "D:25", "D:3", "D:4"}));

    // The notes [A, B], [B, A] and [A, C] make two groups in every order of insertion.
    std::array<std::vector<Guid>, 3> lists = {
        std::vector<Guid>{notes_[0], notes_[1]}, {notes_[1], notes_[0]}, {notes_[0], notes_[2]}};
    // Has to start in ascending order: next_permutation returns false once it wraps round to the
    // sorted order, so only from here does the loop visit all 3! = 6 orders.
    std::array<int, 3> order = {0, 1, 2};
    do {
        std::vector<DoorSpec> specs;
        for (int i : order)
            specs.push_back(DoorSpec().withID("N:" + std::to_string(i)).withNotes(lists[std::size_t(i)]));
        const JoineryGroups groups = group(specs);
        // Stops the test before the first group is read through begin(). Lists 0 and 1 hold the
        // same notes and share that group in each order, which leaves list 2 alone in the second.
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups.begin()->second->size(), 2u);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The type code is the text parameter "widoTypeID" if the door has one, otherwise the identifier's
// part before the colon. The listing text then joins the code and the rest as the two flags ask:
// "D:12" with the parameter "D1" gives "D1:12", and "W3:07" without the type code gives "07".
TEST_F(CollationTest, TypeCodesAndListingTexts) {
    struct Case {
        std::string id;
        std::vector<PartParameter> parameters;
        bool listingID, typeCode;
        std::string code, listing;
    };
    // The last two cases have no colon to split at. "D5" yields an empty code and is listed whole,
    // and a "widoTypeID" holding a number instead of a text is passed over, so the code stays
    // empty there too.
    const std::vector<Case> cases = {
        {"D:12", {PartParameter::text("widoTypeID", "D1")}, true, true, "D1", "D1:12"},
        {"W3:07", {}, true, true, "W3", "W3:07"},
        {"W3:07", {}, true, false, "W3", "07"},
        {"W3:07", {}, false, true, "W3", "W3"},
        {"W3:07", {}, false, false, "W3", ""},
        {"D5", {}, true, true, "", "D5"},
        {"D5", {PartParameter::number("widoTypeID", hostapi::paramtypeid::Real, 4)}, false, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Both flags are set for each case before the identifier is built, because its constructor
        // takes the schedule and forms the listing text from them.
        schedule_->isListingID = c.listingID;
        schedule_->isTypeCode = c.typeCode;
        // Mirrored in each case so that the identifier's mirrored flag is seen to come from the
        // door and not from a default of false.
        Ruzevuv& door = addDoor(DoorSpec().withID(c.id).withMirror().with(c.parameters));
        EXPECT_EQ(std::string(getTypeCode(door).getText()), c.code);
        const JoineryIdentifier identifier(door, *schedule_);
        EXPECT_EQ(std::string(identifier.listingText.getText()), c.listing);
        // The full identifier is kept even where the listing text is shortened or empty.
        EXPECT_EQ(std::string(identifier.elementID.getText()), c.id);
        EXPECT_EQ(identifier.guid, door.getLinkGuid());
        EXPECT_TRUE(identifier.mirrored);
    }
}

TEST_F(CollationTest, AGroupsIdentifiersSortByListingTextKeepingEqualTextsInOrder) {
    // With the type code left out, the listing texts are only the parts after the colon: "2", "1",
    // "1", "2", "1" for the five doors in order. That gives the sort ties to preserve.
    schedule_->isListingID = true;
    schedule_->isTypeCode = false;
    // Gives all doors the type code "T" in place of their differing prefixes X, A, Y, B and C; the
    // test needs them in a single group.
    const std::vector<PartParameter> typed = {PartParameter::text("widoTypeID", "T")};
    std::vector<DoorSpec> specs;
    for (const char* id : {"X:2", "A:1", "Y:1", "B:2", "C:1"})
        specs.push_back(DoorSpec().withID(id).with(typed));
    const JoineryGroups groups = group(specs);
    ASSERT_EQ(groups.size(), 1u);
    // A reference to the list the group itself holds, so the sort reorders it in place.
    JoineryIdentifierList& ids = *groups.begin()->second;
    ids.sortByListingText();
    std::vector<std::string> sorted;
    for (const JoineryIdentifier* id : ids)
        sorted.push_back(id->elementID.getText());
    // A:1, Y:1 and C:1 tie on "1" and X:2 and B:2 on "2". Within each tie the order of insertion
    // remains, so an unstable sort could fail here.
    EXPECT_EQ(sorted, (std::vector<std::string>{"A:1", "Y:1", "C:1", "X:2", "B:2"}));
}

// Groups filled with the elements expected ahead are the groups filled without: also where expected
// elements are left out, many in a row, others come unannounced, and a pass meets more walls than its
// wall table first holds.
TEST_F(CollationTest, ExpectedElementsGiveTheSameGroups) {
    // Both flags are needed for the walls and the mirrored doors below to matter to the keys.
    schedule_->isWallThicknessIsolated = schedule_->isHandingIsolated = true;
    std::vector<DoorSpec> specs;
    // Width and notes repeat every 3 doors and wall thickness every 4, which makes 12
    // combinations. The mirrored doors with structure form another 12, so about 24 groups come
    // out, each with many members.
    for (int i = 0; i < 700; ++i) {
        DoorSpec spec = DoorSpec()
                            .withID("D:" + std::to_string(i))
                            .withWidth(0.8 + 0.1 * (i % 3))
                            .withWall(0.2 + 0.05 * (i % 4))
                            .withNotes({notes_[std::size_t(i % 3)]});
        // Even numbers get one row and odd numbers two; texts() cuts the list to the row count, so
        // a single row holds just "a".
        if (i % 5 == 0)
            spec = spec.withMirror().with({texts("sch_StructureStr", 1 + i % 2, {"a", "b"})});
        specs.push_back(spec);
    }
    // Flattens the groups in key order and each group's identifiers in list order, so the
    // comparisons below also catch a changed order, not only a changed membership.
    const auto members = [](const JoineryGroups& groups) {
        std::vector<std::vector<std::string>> all;
        for (const auto& [key, ids] : groups) {
            all.emplace_back();
            for (const JoineryIdentifier* id : *ids)
                all.back().push_back(id->elementID.getText());
        }
        return all;
    };
    // The doors are made once and then grouped several times. The pointers stay valid while more
    // are added, since doors_ owns each door through its own unique_ptr and growth moves only
    // those.
    std::vector<Ruzevuv*> doors;
    for (const DoorSpec& spec : specs)
        doors.push_back(&addDoor(spec));
    JoineryGroups plain;
    for (Ruzevuv* door : doors)
        addToGroups(plain, *door, *schedule_);
    // Guards the comparisons below against passing on a trivial grouping.
    ASSERT_GT(plain.size(), 20u);

    // Every tenth left out, a run of 100 left out, and the last door added again unannounced.
    const auto kept = [](std::size_t i) { return i % 10 != 3 && (i < 300 || i >= 400); };
    // Both are told to expect all 700 doors. The first then gets exactly those in order, while the
    // second gets only 540 of them plus one repeat.
    JoineryGroups expected, filtered;
    expected.expect(doors);
    filtered.expect(doors);
    for (std::size_t i = 0; i < doors.size(); ++i) {
        addToGroups(expected, *doors[i], *schedule_);
        if (kept(i))
            addToGroups(filtered, *doors[i], *schedule_);
        // The last door arrives here out of turn and again at its own place, 699, which is not
        // left out. It is therefore listed twice.
        if (i == 500)
            addToGroups(filtered, *doors.back(), *schedule_);
    }
    EXPECT_EQ(members(expected), members(plain));
    // The reference for the filtered groups: the same doors in the same sequence, repeat included,
    // but without expect(). The plain groups cannot serve, as they hold every door.
    JoineryGroups unhinted;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        if (kept(i))
            addToGroups(unhinted, *doors[i], *schedule_);
        if (i == 500)
            addToGroups(unhinted, *doors.back(), *schedule_);
    }
    EXPECT_EQ(members(filtered), members(unhinted));
}

TEST_F(CollationTest, ACopyOfTheGroupsOutlivesThemAndThePassIsLetGoWithTheLast) {
    std::vector<DoorSpec> specs;
    // Four widths over 40 doors give four groups of ten.
    for (int i = 0; i < 40; ++i)
        specs.push_back(DoorSpec().withID("D:" + std::to_string(i)).withWidth(0.8 + 0.1 * (i % 4)));
    const auto members = [](const JoineryGroups& groups) {
        std::vector<std::vector<std::string>> all;
        for (const auto& [key, ids] : groups) {
            all.emplace_back();
            // Reads the part name through the key as well as the identifier, so the check on the
            // copy also covers what the keys refer to after the first groups are gone.
            for (const JoineryIdentifier* id : *ids)
                all.back().push_back(key.getPartName().getText() + std::string(" ") + id->elementID.getText());
        }
        return all;
    };
    // A weak pointer watches the pass without keeping it alive; a shared one here would make the
    // final check fail.
    std::weak_ptr<CollationMemo::Kept> pass;
    std::optional<JoineryGroups> copy;
    std::vector<std::vector<std::string>> before;
    {
        // Lives only in this inner block, so from its end the copy is the one remaining holder of
        // the pass.
        JoineryGroups groups = group(specs);
        ASSERT_EQ(groups.size(), 4u);
        before = members(groups);
        pass = groups.memo.kept;
        copy.emplace(groups);
    }
    // Must hold before the copy's keys are read, since it shows that the copy shares ownership of
    // the pass and does not merely point into it.
    ASSERT_FALSE(pass.expired());
    EXPECT_EQ(members(*copy), before);
    copy.reset();
    EXPECT_TRUE(pass.expired());
}

TEST(CollationValues, GuidValuesFindWhatWasPutThroughGrowth) {
    GuidValues values;
    std::vector<Guid> guids;
    // The first half, i + 1, already makes every Guid distinct and none of them all zero. The
    // product in the second half may wrap, which is well defined for unsigned values.
    for (std::uint64_t i = 0; i < 3000; ++i)
        guids.push_back(Guid(hostapi::Guid{i + 1, i * 0x9E3779B97F4A7C15ull}));
    // Looking up in a table that has never held anything must give null.
    EXPECT_EQ(values.find(guids[0]), nullptr);
    for (std::size_t i = 0; i < 2000; ++i) {
        values.insert(guids[i], double(i));
        // Sweeps all 3000 Guids at 512, 513 and 2000 entries only; doing so after each insertion
        // would take six million lookups.
        if (i == 511 || i == 512 || i == 1999)
            for (std::size_t j = 0; j < guids.size(); ++j) {
                const double* found = values.find(guids[j]);
                // Entries up to i must still carry their own value after any growth, and later
                // ones must be absent. The last 1000 Guids are never put in, so they test misses
                // even in the full table.
                if (j <= i) {
                    ASSERT_NE(found, nullptr) << j;
                    EXPECT_EQ(*found, double(j));
                } else {
                    EXPECT_EQ(found, nullptr) << j;
                }
            }
    }
}

TEST(CollationValues, ParametersCompareByNullShapeThenValues) {
    // Fills the values row by row: with two columns, index 2 goes to row 1, column 0. The values
    // given must number rows times columns to fill the whole array.
    const auto real = [](std::uint64_t rows, std::uint64_t columns, std::vector<double> values) {
        auto p = std::make_unique<RealParameter>(String("p"), String(), 0.0, 0, rows, columns, true);
        for (std::uint64_t i = 0; i < values.size(); ++i)
            p->putValue(values[i], i / columns, i % columns);
        return p;
    };
    // These two share a shape and differ only in the last value, 4 against 5, so the comparison
    // has to go through the whole array to find it.
    const auto a = real(2, 2, {1, 2, 3, 4}), b = real(2, 2, {1, 2, 3, 5}), wide = real(1, 3, {0, 0, 0});
    const auto tall = real(3, 1, {0, 0, 0});
    EXPECT_EQ(compareParameterValues(nullptr, nullptr), 0);
    EXPECT_EQ(compareParameterValues(nullptr, a.get()), -1);
    EXPECT_EQ(compareParameterValues(a.get(), nullptr), 1);
    EXPECT_EQ(compareParameterValues(a.get(), b.get()), -1);
    EXPECT_EQ(compareParameterValues(b.get(), a.get()), 1);
    EXPECT_EQ(compareParameterValues(a.get(), a.get()), 0);
    EXPECT_EQ(compareParameterValues(wide.get(), a.get()), -1); // fewer rows, whatever the values
    // Three rows of zeros still rank above two rows of larger values, as the shape is settled
    // first.
    EXPECT_EQ(compareParameterValues(tall.get(), a.get()), 1);
    EXPECT_EQ(compareParameterValues(real(2, 1, {9, 9}).get(), a.get()), -1); // fewer columns
    StringParameter x(String("t"), String("abc")), y(String("t"), String("abd"));
    EXPECT_EQ(compareParameterValues(&x, &y), -1);
}

// Part names and type codes held by a pass order as their texts do, whatever order they come in: also
// where each new text falls between the same two (the places run out and are made anew), and against a
// text of another pass.
TEST_F(CollationTest, HeldTextsOrderAsTheirTexts) {
    // Covers the empty text, upper and lower case, texts that begin with one another and UTF-8
    // bytes beyond ASCII.
    std::vector<std::string> bytes = {"a", "b", "Z9", "", "ab", "\xC3\x84ra", "\xC3\xA9t\xC3\xA9", "abc", "B"};
    // Runs from 80 zeros down to one. Each text is a prefix of the one before, so each lands
    // between "a" and the text just held, always in the same narrowing gap.
    for (int k = 80; k > 0; --k)
        bytes.push_back("a" + std::string(std::size_t(k), '0'));
    CollationMemo memo, other;
    std::vector<std::shared_ptr<const HeldText>> held;
    for (const std::string& b : bytes)
        held.push_back(memo.hold(b));
    // Falls between "ab" and "abc" but is held by the other memo, so its order against the rest
    // cannot come from places given out by the first.
    const std::shared_ptr<const HeldText> foreign = other.hold("ab0");
    held.push_back(foreign);
    // Reduces the text comparison to -1, 0 or 1, because only its sign matters, whereas HeldText's
    // compare is expected to return exactly those values.
    const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    // Runs after everything is held, so it checks the final places, including any made anew on the
    // way. Every pair is taken in both directions and each text also against itself.
    for (const auto& x : held)
        for (const auto& y : held)
            ASSERT_EQ(x->compare(*y), sign(x->text.compare(y->text)))
                << x->text.getText() << " / " << y->text.getText();
    // Compares shared pointers, so it asks for the same object and not merely an equal text; index
    // 7 is "abc" in the list above.
    EXPECT_EQ(memo.hold("abc"), held[7]); // the same bytes, the same held text
}

} // namespace joinerytest
