// The value grid of a parameter: positions, growth by rows, columns, setting values, copying, merging
// and the change record.
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "libraryparts/tests/ParameterFixture.h"
#include "presets/settings/Settings.h"

using namespace kestrova;
using kestrova::testing::cells;
using kestrova::testing::text;

namespace {

// Tests the cell grid of typed parameters: how it is laid out, how reads and writes enlarge it,
// and how copying, merging and change records treat it. Most tests start from realArray, whose
// known cells let a whole grid be compared as one row-by-row vector through cells(). The same
// operation is often run on an array and on a single value, because a single value refuses further
// rows but turns into an array when it gains columns. Tests share no parameters. The fixture
// checks after each that no host block or parameter list is left, so parameters must be gone by
// the end of the test body.
class Grid : public kestrova::testing::ParameterTest {};

// Fills the cells with 1, 2, 3 and so on, row by row, so realArray(2, 2) is 1 2 / 3 4 and
// realArray(3, 2) starts with those same four cells; the merge test depends on that shared start.
// The result is an array even at one row and one column.
RealParameter realArray(std::uint64_t rows, std::uint64_t columns) {
    RealParameter p(String("r"), String(), 0.0, 0, rows, columns, true);
    double v = 1;
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < columns; ++c)
            p.putValue(v++, r, c);
    return p;
}

TEST_F(Grid, CellsLieRowByRowAndReadsPastTheLastRowGrowAnArray) {
    RealParameter a = realArray(3, 2);
    EXPECT_EQ(a.getDim1(), 3u);
    EXPECT_EQ(a.getDim2(), 2u);
    // Row times column count plus column: 2 * 2 + 1 = 5. The fill starts at 1, so position 5 holds
    // 6.
    EXPECT_EQ(a.positionOf(2, 1), 5u);
    EXPECT_EQ(a.getValue(2, 1), 6.0);

    // The read itself appends rows 3 to 5 with the default 0, which takes the grid from 6 to 12
    // cells. Reading an array can therefore change it.
    EXPECT_EQ(a.getValue(5, 0), 0.0);
    EXPECT_EQ(a.getDim1(), 6u);
    EXPECT_EQ(cells(a), (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
    EXPECT_THROW(a.getValue(0, 2), std::out_of_range); // columns never grow on a read

    RealParameter single(String("s"), 7.0);
    EXPECT_FALSE(single.isArray());
    // Caught by hand because the message is checked too: it is empty. The refused read must also
    // leave the single row as it was.
    try {
        single.getValue(1, 0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "");
    }
    EXPECT_EQ(single.getDim1(), 1u);
    // makeSetting never throws: a cell outside the grid gives the default value.
    std::unique_ptr<Setting> outside(single.makeSetting(3, 3));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->realValue(), 0.0);
}

TEST_F(Grid, RowsAndColumnsChangeAsTheTableSays) {
    // One change on a fresh parameter, with the answer it returns and the full state expected
    // afterwards. The state is checked for refused changes as well, so a false answer must leave
    // the cells alone.
    struct Case {
        const char* what;
        std::function<bool(RealParameter&)> change;
        bool answer;
        std::uint64_t rows, columns;
        std::vector<double> values;
        bool array;
    };
    // All start from 1 2 / 3 4. A change of the column count has to move cells: after
    // addColumns(1) the 3 goes from position 2 to position 3, and after setDim2(1) the 1 and 3
    // become neighbours.
    const Case cases[] = {
        {"addColumns(1) on [a b; c d]",
         [](RealParameter& p) { return p.addColumns(1); },
         true,
         2,
         3,
         {1, 2, 0, 3, 4, 0},
         true},
        {"setDim2(1) on [a b; c d]", [](RealParameter& p) { return p.setDim2(1); }, true, 2, 1, {1, 3}, true},
        {"setDim1(1) keeps the first row", [](RealParameter& p) { return p.setDim1(1); }, true, 1, 2, {1, 2}, true},
        {"setDim1(0) acts as setDim1(1)", [](RealParameter& p) { return p.setDim1(0); }, true, 1, 2, {1, 2}, true},
        {"setDim1(3) adds a default row",
         [](RealParameter& p) { return p.setDim1(3); },
         true,
         3,
         2,
         {1, 2, 3, 4, 0, 0},
         true},
        {"setDim2(2) changes nothing", [](RealParameter& p) { return p.setDim2(2); }, true, 2, 2, {1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        RealParameter p = realArray(2, 2);
        EXPECT_EQ(c.change(p), c.answer) << c.what;
        EXPECT_EQ(p.getDim1(), c.rows) << c.what;
        EXPECT_EQ(p.getDim2(), c.columns) << c.what;
        EXPECT_EQ(cells(p), c.values) << c.what;
        EXPECT_EQ(p.isArray(), c.array) << c.what;
    }

    // A single value answers false to anything that needs a second row, and true to requests that
    // leave it at one cell. Columns are the one way it becomes an array.
    const Case singles[] = {
        {"setDim1(3) on a single value", [](RealParameter& p) { return p.setDim1(3); }, false, 1, 1, {7}, false},
        {"setDim1(0) on a single value", [](RealParameter& p) { return p.setDim1(0); }, true, 1, 1, {7}, false},
        {"setDim2(1) on a single value", [](RealParameter& p) { return p.setDim2(1); }, true, 1, 1, {7}, false},
        {"addRows on a single value", [](RealParameter& p) { return p.addRows(2); }, false, 1, 1, {7}, false},
        {"addColumns(1) makes an array of one row",
         [](RealParameter& p) { return p.addColumns(1); },
         true,
         1,
         2,
         {7, 0},
         true},
    };
    for (const Case& c : singles) {
        RealParameter p(String("s"), 7.0);
        EXPECT_EQ(c.change(p), c.answer) << c.what;
        EXPECT_EQ(p.getDim1(), c.rows) << c.what;
        EXPECT_EQ(p.getDim2(), c.columns) << c.what;
        EXPECT_EQ(cells(p), c.values) << c.what;
        EXPECT_EQ(p.isArray(), c.array) << c.what;
    }
}

TEST_F(Grid, SetValueWidensAndGrowsButASingleValueKeepsOneRow) {
    RealParameter single(String("s"), 7.0);
    // Column 2 needs three columns, so column 1 appears between the old value and the new one with
    // the default 0.
    single.setValue(RealSetting(9.0), 0, 2);
    EXPECT_TRUE(single.isArray());
    EXPECT_EQ(single.getDim1(), 1u);
    EXPECT_EQ(cells(single), (std::vector<double>{7, 0, 9}));

    RealParameter a = realArray(1, 1);
    // The text is converted to the cell's type, and writing row 2 of a one-row array also creates
    // row 1 with the default.
    a.setValue(StringSetting(String("2.5")), 2, 0);
    EXPECT_EQ(cells(a), (std::vector<double>{1, 0, 2.5}));

    RealParameter stays(String("s"), 7.0);
    EXPECT_THROW(stays.setValue(RealSetting(1.0), 1, 0), std::out_of_range);

    IntegerParameter i(String("i"), String(), 0, 0, 1, 1, false);
    i.setValue(Int32Setting(70000), 0, 0);
    // 70000 - 65536 = 4464, so a value too large for the cell wraps without an error.
    EXPECT_EQ(i.getValue(0, 0), 4464); // the low 16 bits

    // Real cells ignore NaN and the infinities through assignValue; putValue stores them.
    RealParameter r(String("r"), 1.0);
    r.assignValue(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    r.assignValue(std::numeric_limits<double>::infinity(), 0, 0);
    EXPECT_EQ(r.getValue(0, 0), 1.0);
    r.putValue(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_TRUE(std::isnan(r.getValue(0, 0)));
    EXPECT_FALSE(r.isEqual(r)); // a NaN is never equal
}

TEST_F(Grid, GrowthPastTheMostCellsIsALengthErrorBeforeAnyAllocation) {
    RealParameter a = realArray(1, 2);
    try {
        // 2^31 more rows of two columns would mean over 2^32 cells. The dimensions checked below
        // must still be the old ones, so the size is tested before anything is changed.
        a.addRows(std::uint64_t(1) << 31);
        FAIL() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "vector<T> too long");
    }
    EXPECT_EQ(a.getDim1(), 1u);
    EXPECT_THROW(a.getValue(std::uint64_t(1) << 40, 0), std::length_error);
    // The argument is 2^64 - 2, and with the two columns already there the sum wraps to 0. A limit
    // tested on the wrapped sum would let this through.
    EXPECT_THROW(a.addColumns(~std::uint64_t(0) - 1), std::length_error);
    EXPECT_EQ(cells(a), (std::vector<double>{1, 2}));
}

TEST_F(Grid, CopyFromNeedsTheSameTypeAndFormAndAllowedDimensions) {
    LengthParameter length(String("l"), String(), 1.0, 0, 2, 1, true);
    RealParameter real = realArray(2, 1);
    EXPECT_FALSE(length.copyFrom(real, true, true)); // type codes differ
    EXPECT_FALSE(real.copyFrom(IntegerParameter(String("i"), String(), 1, 0, 2, 1, true), true, true));

    RealParameter wide = realArray(3, 2);
    RealParameter target = realArray(2, 1);
    // wide has more rows and more columns than target, so withholding either permission refuses
    // the copy, and no cell may have been written by then.
    EXPECT_FALSE(target.copyFrom(wide, false, true));
    EXPECT_FALSE(target.copyFrom(wide, true, false));
    EXPECT_EQ(cells(target), (std::vector<double>{1, 2}));
    EXPECT_TRUE(target.copyFrom(wide, true, true));
    EXPECT_TRUE(target.isEqual(wide));

    RealParameter single(String("s"), 5.0);
    // With both permissions a single value also takes over the array form, not just the cells.
    EXPECT_TRUE(single.copyFrom(wide, true, true));
    EXPECT_TRUE(single.isArray());
    EXPECT_EQ(single.getDim1(), 3u);
    EXPECT_TRUE(single.isEqual(wide));

    BooleanParameter bits(String("b"), String(), true, 0, 3, 1, true);
    BooleanParameter other(String("b"), String(), false, 0, 1, 1, false);
    EXPECT_TRUE(other.copyFrom(bits, true, true));
    EXPECT_EQ(other.getDim1(), 3u);
    EXPECT_TRUE(other.getValue(2, 0));
}

TEST_F(Grid, MergeKeepsWhatTheUserLeftAndTakesWhatTheUserChanged) {
    const struct {
        double unedited, edited, current, result;
    } cells1[] = {{1.0, 1.0, 2.0, 2.0}, {1.0, 3.0, 2.0, 3.0}, {1.0, 1.00005, 2.0, 2.0}};
    for (const auto& c : cells1) {
        RealParameter current(String("x"), c.current);
        current.mergeChanges(RealParameter(String("x"), c.edited), RealParameter(String("x"), c.unedited));
        EXPECT_EQ(current.getValue(0, 0), c.result) << c.edited;
    }

    // One more row in the edited array is appended with its values.
    RealParameter current = realArray(2, 2);
    // edited and unedited agree on their first four cells, so this 10 survives the merge, while
    // the third row of edited brings 5 and 6.
    current.putValue(10, 0, 0);
    RealParameter unedited = realArray(2, 2);
    RealParameter edited = realArray(3, 2);
    current.mergeChanges(edited, unedited);
    EXPECT_EQ(cells(current), (std::vector<double>{10, 2, 3, 4, 5, 6}));

    // A type change takes the edited parameter whole; another type than the current one changes nothing.
    RealParameter changed = realArray(1, 1);
    LengthParameter uneditedLength(String("r"), String(), 4.0, 0, 1, 1, false);
    changed.mergeChanges(realArray(2, 1), uneditedLength);
    EXPECT_EQ(cells(changed), (std::vector<double>{1, 2}));
    // Here edited and unedited share a type and differ in value, 9 against 4, yet the real
    // parameter being merged into cannot take a length.
    changed.mergeChanges(LengthParameter(String("r"), 9.0), uneditedLength);
    EXPECT_EQ(cells(changed), (std::vector<double>{1, 2}));
}

TEST_F(Grid, ChangeRecordsCountArrayCellsFromOne) {
    RealParameter a = realArray(2, 2);
    hostapi::ParameterChange record;
    // The call counts cells from 0 and the record from 1, so cell (1, 1) is written as 2, 2. A
    // single value gets 0, 0 instead, which sets it apart from the first cell of an array.
    ASSERT_TRUE(a.writeChangeRecord(record, 0, 0));
    EXPECT_EQ(record.ind1, 1);
    EXPECT_EQ(record.ind2, 1);
    EXPECT_EQ(record.real, 1.0);
    ASSERT_TRUE(a.writeChangeRecord(record, 1, 1));
    EXPECT_EQ(record.ind1, 2);
    EXPECT_EQ(record.ind2, 2);
    EXPECT_EQ(record.real, 4.0);
    EXPECT_EQ(std::string(record.name, 1), "r");
    // A real value leaves the text empty but not null, so a reader may look at its first unit
    // without a test.
    ASSERT_NE(record.text, nullptr);
    EXPECT_EQ(record.text[0], 0);

    StringParameter s(String("t"), String("door"));
    ASSERT_TRUE(s.writeChangeRecord(record, 0, 0));
    EXPECT_EQ(record.ind1, 0);
    EXPECT_EQ(record.ind2, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.text)), u"door");
    EXPECT_THROW(s.writeChangeRecord(record, 1, 0), std::out_of_range);

    // A long text keeps its first 127 characters; the buffer is shared with the next change record.
    String longText;
    // Each é is two bytes of UTF-8 but one UTF-16 unit. The text has 400 bytes and 200 units, and
    // the cut after 127 counts units.
    for (int i = 0; i < 200; ++i)
        longText.append("\xC3\xA9"); // é
    StringParameter l(String("t"), longText);
    ASSERT_TRUE(l.writeChangeRecord(record, 0, 0));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.text)), std::u16string(127, u'\u00E9'));
}

} // namespace
