// The keynote schedule object: the rows it writes into its part's parameters for a run of keys, and its
// fitting to a page box.
#include "ScheduleFixture.h"

#include "data/KeynoteList.h"
#include "geometry/Cube.h"
#include "libraryparts/TypedParameters.h"

namespace keynotestest {
namespace {

// These tests work on a Schedule object directly and read back its parameters by name and type,
// without a menu command or a placed element.
class ScheduleObjectTest : public ScheduleTest {
protected:
    // The keys of "A" (1) to "D" (40) in database order: "A" is 1, "A.1" 2, ... "B" 11.
    static KeynoteList keys(const std::vector<int>& numbers) {
        KeynoteList list(true);
        for (int n : numbers)
            list.push_back(key(n));
        return list;
    }
    // A missing parameter and one of another type both end as a null cast and throw with the
    // parameter's name, so a test stops there and does not read a wrong value. The reference
    // belongs to the schedule's own list.
    template <class P> static P& typed(Schedule& s, const char* name) {
        auto* p = dynamic_cast<P*>(s.getParameters().findParameter(String(name)));
        if (!p)
            throw std::logic_error(name);
        return *p;
    }
    // Reads one column from top to bottom, with as many rows as the parameter has now, so rows
    // left over from an earlier write would show.
    static std::vector<std::string> texts(Schedule& s, const char* name, std::uint64_t column = 0) {
        auto& p = typed<StringParameter>(s, name);
        std::vector<std::string> rows;
        for (std::uint64_t r = 0; r < p.getDim1(); ++r)
            rows.push_back(str(p.getValue(r, column)));
        return rows;
    }
    static std::vector<int> levels(Schedule& s) {
        auto& p = typed<IntegerParameter>(s, "noteLevel");
        return std::vector<int>(p.getValues().begin(), p.getValues().end());
    }
    static std::vector<bool> leaves(Schedule& s) { return typed<BooleanParameter>(s, "noteIsLeaf").getValues(); }
};

TEST_F(ScheduleObjectTest, ARunGetsTheAncestorsItLacksInKeynoteOrder) {
    Schedule s;
    // The run is from index 1 up to but not including 4, so it holds 3, 2 and 12. Key 1 lies
    // outside it and "A" returns only as the missing ancestor; "B" (11) is added for "B.1" in the
    // same way.
    ASSERT_TRUE(s.writeRows(keys({1, 3, 2, 12}), 1, 4)); // "A.2", "A.1", "B.1"
    EXPECT_EQ(texts(s, "noteKey"), (std::vector<std::string>{"A", "A.1", "A.2", "B", "B.1"}));
    EXPECT_EQ(texts(s, "noteGuid"),
              (std::vector<std::string>{str(key(1).getGuid().toString()), str(key(2).getGuid().toString()),
                                        str(key(3).getGuid().toString()), str(key(11).getGuid().toString()),
                                        str(key(12).getGuid().toString())}));
    EXPECT_EQ(texts(s, "noteTitle"), (std::vector<std::string>{"A", "A.1", "A.2", "B", "B.1"}));
    // Levels count from 1 at the top keynotes. "A" and "B" are not leaves because they have
    // children in the database, whether or not those are in the run.
    EXPECT_EQ(levels(s), (std::vector<int>{1, 2, 2, 1, 2}));
    EXPECT_EQ(leaves(s), (std::vector<bool>{false, true, true, false, true}));
    // The category parameters keep one row of two columns with no text, however many note rows are
    // written. Joining both cells checks them together.
    for (const char* category : {"noteCategoryKey", "noteCategory"}) {
        auto& p = typed<StringParameter>(s, category);
        EXPECT_EQ(p.getDim1(), 1u);
        EXPECT_EQ(p.getDim2(), 2u);
        EXPECT_EQ(str(p.getValue(0, 0)) + str(p.getValue(0, 1)), "");
    }
}

TEST_F(ScheduleObjectTest, ACutKeynoteLeavesAnEmptyRowOnlyBetweenWrittenRows) {
    struct Case {
        int cut;
        std::vector<std::string> rows;
        std::vector<int> levels;
    };
    // Cutting 3 ("A.2") leaves a gap between "A.1" and "A.3", written as an empty row of level 0.
    // Cutting 4 ("A.3") would leave the gap at the end, so no row is written for it.
    for (const Case& c : {Case{3, {"A", "A.1", "", "A.3"}, {1, 2, 0, 2}}, Case{4, {"A", "A.1", "A.2"}, {1, 2, 2}}}) {
        ASSERT_TRUE(db()->setRecordCut(key(c.cut), true));
        Schedule s;
        ASSERT_TRUE(s.writeRows(keys({2, 3, 4}), 0, 3));
        EXPECT_EQ(texts(s, "noteKey"), c.rows) << c.cut;
        EXPECT_EQ(levels(s), c.levels) << c.cut;
        // The cut is taken back so that the next case starts from the full database.
        ASSERT_TRUE(db()->setRecordCut(key(c.cut), false));
    }
}

TEST_F(ScheduleObjectTest, NothingIsWrittenForAnEmptyRunOrAMissingNoteParameter) {
    Schedule s;
    // A successful write comes first, so that the refused calls below have rows they could damage.
    ASSERT_TRUE(s.writeRows(keys({2}), 0, 1));
    // A run from 1 to 1 is empty although the list has two keys; the call returns false and keeps
    // the earlier rows.
    EXPECT_FALSE(s.writeRows(keys({2, 3}), 1, 1));
    EXPECT_EQ(texts(s, "noteKey"), (std::vector<std::string>{"A", "A.1"}));

    ParameterList& parameters = s.getParameters();
    // One missing note parameter refuses the whole write. noteKey still exists but must keep its
    // old rows, so the parameters cannot end up with different runs.
    parameters.removeParameter(parameters.findIndex(String("noteIsLeaf")));
    EXPECT_FALSE(s.writeRows(keys({12}), 0, 1));
    EXPECT_EQ(texts(s, "noteKey"), (std::vector<std::string>{"A", "A.1"}));
}

TEST_F(ScheduleObjectTest, LongTitlesArePiecedOverTheColumnsThePartHas) {
    put(*db(), key(2), "A.1", key(1), std::string(1000, 't').c_str());
    Schedule s;
    ASSERT_TRUE(s.writeRows(keys({2}), 0, 1));
    std::vector<std::size_t> pieces;
    // Row 0 is the ancestor "A", so the long title is in row 1. A column takes at most 255
    // characters: three full ones hold 765 of the 1000, and 235 remain for the fourth.
    for (std::uint64_t column = 0; column < 4; ++column)
        pieces.push_back(texts(s, "noteTitle", column).at(1).size());
    EXPECT_EQ(pieces, (std::vector<std::size_t>{255, 255, 255, 235}));
    // The description keeps its ten columns even though no description was set.
    EXPECT_EQ(typed<StringParameter>(s, "noteDescription").getDim2(), 10u);
}

TEST_F(ScheduleObjectTest, FittingToAPageBoxInMillimetres) {
    Schedule s;
    // The corners come in mixed order: x runs from 140 down to 10 and y from 10 up to 70. That
    // gives 130 by 60 mm, stored in metres as 0.13 and 0.06, with the position at the smaller x
    // and the larger y.
    s.fitToBox(Cube(140, 10, 0, 10, 70, 0));
    EXPECT_NEAR(s.getA(), 0.13, 1e-9);
    EXPECT_NEAR(s.getB(), 0.06, 1e-9);
    EXPECT_NEAR(typed<LengthParameter>(s, "columnLengthReal").getValue(0, 0), 0.06, 1e-9);
    EXPECT_NEAR(s.getPosition().getX(), 0.01, 1e-9);
    EXPECT_NEAR(s.getPosition().getY(), 0.07, 1e-9);

    // The anchor passed is 0 but the parameter stores 1, so the two numberings differ by one here.
    EXPECT_TRUE(s.setAnchor(0));
    EXPECT_TRUE(s.setUpdateSettings());
    s.setFirstPage(true);
    s.setSplit(true);
    EXPECT_EQ(typed<IntegerParameter>(s, "scheduleAnchor").getValue(0, 0), 1);
    EXPECT_EQ(typed<IntegerParameter>(s, "updateSettings").getValue(0, 0), 1);
    EXPECT_TRUE(typed<BooleanParameter>(s, "isFirstPage").getValue(0, 0));
    EXPECT_TRUE(typed<BooleanParameter>(s, "scheduleIsSplit").getValue(0, 0));
    // The last-page flag has not been set yet, so it must not follow from the first-page or split
    // flags.
    EXPECT_FALSE(typed<BooleanParameter>(s, "isLastPage").getValue(0, 0));

    ParameterList& parameters = s.getParameters();
    parameters.removeParameter(parameters.findIndex(String("scheduleAnchor")));
    parameters.removeParameter(parameters.findIndex(String("isLastPage")));
    // setAnchor reports the missing parameter through its result. For setLastPage the test only
    // requires that the call passes without an exception.
    EXPECT_FALSE(s.setAnchor(0));
    s.setLastPage(true); // skipped
}

} // namespace
} // namespace keynotestest

namespace keynotestest {
namespace {

// The built-in base part declares the contract's parameters, empty, as the placed part has them.
TEST_F(ScheduleTest, TheBasePartDeclaresTheContractsParameters) {
    std::uint32_t size = 0;
    const void* text = addon_->findResource(hostapi::fourCC("FILE"), Schedule::kBasePart, &size);
    ASSERT_NE(text, nullptr);
    standin::StoredPart base, placed;
    std::string error;
    // The text is built from the pointer and the size, so it does not rely on a terminating zero
    // in the resource.
    ASSERT_TRUE(standin::LibraryParts::readPartText(std::string(static_cast<const char*>(text), size), base, error))
        << error;
    ASSERT_TRUE(standin::LibraryParts::readPartText(kSchedulePartText, placed, error)) << error;
    // The fixture gives the placed part this same id as its parent, which ties the part to this
    // base.
    EXPECT_EQ(base.ownId, kScheduleBaseFamily);
    std::vector<std::pair<std::string, std::int32_t>> declared, expected;
    for (const standin::PartParameter& p : base.parameters) {
        declared.emplace_back(p.name, p.typeID);
        for (const std::string& t : p.texts)
            EXPECT_EQ(t, "") << p.name;
        for (double v : p.values)
            EXPECT_EQ(v, 0) << p.name;
    }
    // "A" and "B" are left out on the placed side only, so the base part must not declare them
    // itself. The vectors compare names, types and order.
    for (const standin::PartParameter& p : placed.parameters)
        if (p.name != "A" && p.name != "B")
            expected.emplace_back(p.name, p.typeID);
    EXPECT_EQ(declared, expected);
}

} // namespace
} // namespace keynotestest
