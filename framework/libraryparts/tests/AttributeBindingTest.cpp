// Binding an attribute's index to an attribute parameter of a list, by the modes of the script writer.
#include "libraryparts/tests/ParameterFixture.h"
#include "model/AttributeDatabase.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

// Shared setup for the binding tests: pen() and fill() build attributes that carry an index, a
// type code and the address of the shared specification, and bindAttribute looks for a list
// parameter to hold that index. Each call returns the parameter, or null, and reports the value's
// position through row. The tests pass one list through several calls, so the parameters and
// values left by earlier calls decide the later results.
class Binding : public kestrova::testing::ParameterTest {
protected:
    Pen pen(std::int16_t index) { return Pen(AttributeLink(index, Pen::TypeCode, &attributes)); }
    Fill fill(std::int16_t index) { return Fill(AttributeLink(index, Fill::TypeCode, &attributes)); }
    static PenParameter* single(const char* name, short value) {
        return new PenParameter(String(name), String(), value, 0, 1, 1, false);
    }
    Specification attributes;
    // Starts at a position that no case expects, so a 0 read after the first call proves that
    // bindAttribute wrote it.
    std::uint64_t row = 99;
};

TEST_F(Binding, ANumberedFamilyTakesAFreeOrEqualMemberElseTheNextNumber) {
    ParameterList list;
    list.addParameter(single("penA1", 4));
    list.addParameter(single("penA7", 9));
    // The members hold 4 and 9, so neither is equal to 5 or free; the highest number is 7, and
    // penA8 is appended with the value 5.
    PenParameter* p = PenParameter::bindAttribute(pen(5), &list, String("penA"), String("Pen"), 3, row);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->getName()), "penA8");
    EXPECT_EQ(p->getValue(0, 0), 5);
    EXPECT_EQ(row, 0u);
    EXPECT_EQ(list.getCount(), 3u);
    // penA7 already holds 9, so it is returned and the list does not grow.
    EXPECT_EQ(PenParameter::bindAttribute(pen(9), &list, String("penA"), String(), 3, row), list.getParameter(1));
    EXPECT_EQ(row, 0u);

    // All the characters after the prefix below mode -4; a member holding 0 is free.
    list.addParameter(single("penA12", 0));
    EXPECT_EQ(PenParameter::bindAttribute(pen(6), &list, String("penA"), String(), -5, row), list.getParameter(3));
    EXPECT_EQ(dynamic_cast<PenParameter&>(*list.getParameter(3)).getValue(0, 0), 6);
    p = PenParameter::bindAttribute(pen(2), &list, String("penA"), String(), -5, row);
    // No member holds 2 or 0 any more, because penA12 took 6 in the call before; the highest full
    // number is 12, which gives 13.
    EXPECT_EQ(text(p->getName()), "penA13");
    // Only as many characters as the mode: "penA12" reads as 1 with mode 1.
    p = PenParameter::bindAttribute(pen(3), &list, String("penA"), String(), 1, row);
    // Cut to one character, the numbers are 1, 7, 8, 1 and 1, so the next is 9 although penA13
    // exists.
    EXPECT_EQ(text(p->getName()), "penA9");
}

TEST_F(Binding, ModeZeroChoosesTheRowOfTheIndexInAnArray) {
    // An equal value wins (8 is in row 1), then a row holding 0 is reused (20 goes into row 0 of
    // {0, 8}), and otherwise a row is appended (20 becomes row 3 of {3, 8, 12}).
    const struct {
        std::vector<short> rows;
        std::int16_t index;
        std::uint64_t row;
        std::uint64_t rowsAfter;
    } cases[] = {{{3, 8, 12}, 8, 1, 3}, {{3, 8, 12}, 20, 3, 4}, {{0, 8}, 20, 0, 2}, {{3}, 3, 0, 1}};
    for (const auto& c : cases) {
        ParameterList list;
        // The last argument makes it an array even when the case has one row.
        auto* f = new FillParameter(String("fills"), String(), 0, 0, c.rows.size(), 1, true);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            f->putValue(c.rows[r], r, 0);
        list.addParameter(f);
        // Mode 0 ignores case: "FILLS" finds "fills".
        EXPECT_EQ(FillParameter::bindAttribute(fill(c.index), &list, String("FILLS"), String(), 0, row), f);
        EXPECT_EQ(row, c.row) << c.index;
        EXPECT_EQ(f->getDim1(), c.rowsAfter) << c.index;
        EXPECT_EQ(f->getValue(c.row, 0), c.index);
    }
}

TEST_F(Binding, ModeZeroFindsItsOwnClassAndNeverOverrunsASingleValue) {
    // The name is held only as a pen: the first binding appends one array fill, the second reuses it.
    ParameterList list;
    list.addParameter(single("hatch", 2));
    FillParameter* first = FillParameter::bindAttribute(fill(5), &list, String("hatch"), String("Hatch"), 0, row);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isArray());
    EXPECT_EQ(row, 0u);
    // The array made by the first call holds 5 in row 0, so 6 is appended as row 1 instead of
    // making another parameter.
    FillParameter* second = FillParameter::bindAttribute(fill(6), &list, String("Hatch"), String("Hatch"), 0, row);
    EXPECT_EQ(second, first);
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(list.getCount(), 2u);

    // A single-valued fill holding another index gives none, so the caller writes the literal value.
    ParameterList singles;
    singles.addParameter(new FillParameter(String("f"), String(), 4, 0, 1, 1, false));
    EXPECT_EQ(FillParameter::bindAttribute(fill(5), &singles, String("f"), String(), 0, row), nullptr);
    // An equal index needs no change to the value, so the single-valued parameter can be returned.
    EXPECT_EQ(FillParameter::bindAttribute(fill(4), &singles, String("f"), String(), 0, row), singles.getParameter(0));
}

TEST_F(Binding, ModesByExactNameAndTheRefusals) {
    ParameterList list;
    list.addParameter(single("line", 2));
    // Mode -1: a fill beside the pen of that name.
    FillParameter* f = FillParameter::bindAttribute(fill(7), &list, String("line"), String("d"), -1, row);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isArray());
    EXPECT_EQ(list.getCount(), 2u);
    // Unlike mode 0, mode -1 replaces the 7 held by the single value with 8.
    EXPECT_EQ(FillParameter::bindAttribute(fill(8), &list, String("line"), String(), -1, row), f);
    EXPECT_EQ(f->getValue(0, 0), 8);
    // Mode -2 makes nothing and matches names exactly.
    EXPECT_EQ(FillParameter::bindAttribute(fill(8), &list, String("LINE"), String(), -2, row), nullptr);
    // The parameter is returned although it holds 8 and not 3.
    EXPECT_EQ(FillParameter::bindAttribute(fill(3), &list, String("line"), String(), -2, row), f);
    auto* array = new FillParameter(String("many"), String(), 0, 0, 2, 1, true);
    array->putValue(4, 0, 0);
    array->putValue(5, 1, 0);
    list.addParameter(array);
    EXPECT_EQ(FillParameter::bindAttribute(fill(5), &list, String("many"), String(), -2, row), array);
    EXPECT_EQ(row, 1u);

    // These modes refuse even an exact name whose array already holds the index 5.
    for (int mode : {-3, -4})
        EXPECT_EQ(FillParameter::bindAttribute(fill(5), &list, String("many"), String(), mode, row), nullptr);
    EXPECT_EQ(FillParameter::bindAttribute(fill(5), nullptr, String("many"), String(), 0, row), nullptr);
    EXPECT_EQ(FillParameter::bindAttribute(fill(5), &list, String(), String(), 0, row), nullptr);
    // The last successful call left row at 1, so the 0 shows that a refusal resets it too.
    EXPECT_EQ(row, 0u);
    // The pen, the fill and the array: no refusal added a parameter.
    EXPECT_EQ(list.getCount(), 3u);

    LineStyleParameter style(String("s"), String(), LineStyle(AttributeLink(6, LineStyle::TypeCode, &attributes)), 0, 1,
                             1, false);
    EXPECT_EQ(style.getValue(0, 0), 6);
    EXPECT_EQ(style.getLineStyle().getIndex().index, 6);
    EXPECT_EQ(style.getLineStyle().getType(), 3);
    ParameterList materials;
    // Mode 0 on an empty list makes the parameter "m", which the next call then meets as a name of
    // another class.
    EXPECT_NE(MaterialParameter::bindAttribute(Finish(AttributeLink(2, Finish::TypeCode, &attributes)), &materials,
                                               String("m"), String(), 0, row),
              nullptr);
    EXPECT_EQ(LineStyleParameter::bindAttribute(LineStyle(AttributeLink(2, 3, &attributes)), &materials, String("m"),
                                                String(), -2, row),
              nullptr);
}

} // namespace

namespace {

TEST_F(Binding, AttributeParametersGiveTheirAttributes) {
    const PenParameter pens(String("pen"), String(), kestrova::Pen(AttributeLink(std::int16_t(7), 1, &attributes)), 0,
                            1, 1, false);
    // The pen is built from the stored index and the specification passed here; it has no record,
    // just its link.
    const kestrova::Pen pen = pens.getPen(&attributes);
    EXPECT_EQ(pen.getIndex().index, 7);
    EXPECT_EQ(pen.getLink().specification, &attributes);
    EXPECT_FALSE(pen.hasRecord());
    const FillParameter fills(String("fill"), String(), fill(3), 0, 1, 1, false);
    // A null specification is accepted, since the type and index come from the parameter itself.
    EXPECT_EQ(fills.getFill(nullptr).getType(), Fill::TypeCode);
    EXPECT_EQ(fills.getFill(nullptr).getIndex().index, 3);
    const MaterialParameter materials(String("mat"), String(), Finish(AttributeLink(std::int16_t(0), 6)), 0, 1, 1,
                                      false);
    EXPECT_EQ(materials.getFinish(&attributes).getIndex().index, 0);
    EXPECT_EQ(materials.getFinish(&attributes).getModelerMaterial(), nullptr);
    // Derives from the parameter to reach its values from inside and empty them, a state the
    // constructor arguments used here do not give.
    struct Emptied : PenParameter {
        using PenParameter::PenParameter;
        void drop() { values.clear(); }
    } empty(String("none"), String(), pen, 0, 1, 1, false);
    empty.drop();
    // With no value to read, getPen must throw rather than return a pen with a made-up index.
    EXPECT_THROW(empty.getPen(&attributes), std::out_of_range);
}

} // namespace
