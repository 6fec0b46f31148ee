// The stand-in's own parameter section: what it writes reads back whole, and nothing else reads. The
// text form of built-in parts: its lines and parameter cells, and the lines it refuses.
#include <gtest/gtest.h>

#include "standin/LibraryParts.h"

namespace {

using standin::LibraryParts;
using standin::PartParameter;

TEST(LibraryParts, TheParameterSectionReadsBackOnlyWhole) {
    // One parameter of each form: a number, a text with non-ASCII bytes, and a grid of 3 rows by 2
    // columns with its six values.
    const std::vector<PartParameter> parameters = {
        PartParameter::number("A", hostapi::paramtypeid::Length, 1.5),
        PartParameter::text("mat", "\xC3\xA9t\xC3\xA9"),
        PartParameter::grid("pens", hostapi::paramtypeid::Pen, 3, 2, {1, 2, 3, 4, 5, 6}),
    };
    const std::vector<std::uint8_t> bytes = LibraryParts::encodeParameters(parameters, 0.5, 0.7);
    std::vector<PartParameter> read;
    double a = 0, b = 0;
    ASSERT_TRUE(LibraryParts::decodeParameters(bytes.data(), bytes.size(), read, a, b));
    // A wrong count has to end the test here, because the entries are indexed below.
    ASSERT_EQ(read.size(), 3u);
    // Compared exactly: 0.7 has no exact binary form, so any rounding on the way would show.
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0.7);
    EXPECT_EQ(read[1].texts, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(read[2].values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read[2].rows, 3);

    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<std::uint8_t> wrongMagic = bytes;
    // Flipping one bit makes the first byte wrong whatever its value is.
    wrongMagic[0] ^= 1;
    for (const auto& bad :
         {std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), longer, wrongMagic, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(LibraryParts::decodeParameters(bad.data(), bad.size(), read, a, b));
    // A null pointer with length 0 is refused like any other section that is not whole.
    EXPECT_FALSE(LibraryParts::decodeParameters(nullptr, 0, read, a, b));
}

TEST(LibraryParts, ThePartTextFormReadsItsParameterLines) {
    // Written with two levels of escapes: the C++ text \\\" is \" in the part's text. A comment,
    // an empty line and a line ending in a carriage return are mixed in and must leave no trace in
    // the values.
    const std::string text = "# a comment\n"
                             "name: Tag.gsm\n"
                             "type: label\n"
                             "family: {F}-{1}\n"
                             "parent: {P}-{1}\r\n"
                             "\n"
                             "parameter: A length value 1.25\n"
                             "parameter: sp title\n"
                             "parameter: head text value \"say \\\"hi\\\" \\\\ \xE2\x80\xA2 \"\n"
                             "parameter: flags boolean rows [1] [0] [1]\n"
                             "parameter: notes text rows [\"a\", \"\"] [\"b, c\", \"d\"]\n"
                             "section: 3DSC \"\\uFEFF\\nblock a,b,\\\"zz\\\" \\\\\\t\" \n";
    standin::StoredPart part;
    std::string error;
    ASSERT_TRUE(LibraryParts::readPartText(text, part, error)) << error;
    EXPECT_EQ(part.documentName, "Tag.gsm");
    EXPECT_EQ(part.type, hostapi::libtype::Label);
    EXPECT_EQ(part.ownId, "{F}-{1}");
    EXPECT_EQ(part.parentId, "{P}-{1}");
    // The title line has no value and still counts as a parameter.
    ASSERT_EQ(part.parameters.size(), 5u);
    EXPECT_EQ(part.parameters[0].typeID, hostapi::paramtypeid::Length);
    EXPECT_EQ(part.parameters[0].values, (std::vector<double>{1.25}));
    // "value" gives a single cell and "rows" an array, even when each row has just one cell, as in
    // flags with 3 rows and 1 column.
    EXPECT_FALSE(part.parameters[0].array);
    EXPECT_EQ(part.parameters[1].typeID, hostapi::paramtypeid::Title);
    // Both escapes are resolved, and the space before the closing quote is kept as part of the
    // text.
    EXPECT_EQ(part.parameters[2].texts, (std::vector<std::string>{"say \"hi\" \\ \xE2\x80\xA2 "}));
    const PartParameter& flags = part.parameters[3];
    EXPECT_TRUE(flags.array);
    EXPECT_EQ(flags.rows, 3);
    EXPECT_EQ(flags.columns, 1);
    EXPECT_EQ(flags.values, (std::vector<double>{1, 0, 1}));
    const PartParameter& notes = part.parameters[4];
    EXPECT_EQ(notes.rows, 2);
    EXPECT_EQ(notes.columns, 2);
    // Cells are stored row after row. The comma in "b, c" stands inside quotes and does not
    // separate cells.
    EXPECT_EQ(notes.texts, (std::vector<std::string>{"a", "", "b, c", "d"}));
    const standin::PartSection* script = part.section(hostapi::fourCC("3DSC"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(std::string(script->bytes.begin(), script->bytes.end()),
              std::string("\xEF\xBB\xBF\nblock a,b,\"zz\" \\\t") + '\0');

    struct Case {
        const char* line;
        const char* error;
    };
    const Case refused[] = {
        {"colour: red", "line 2: \"colour\" is no key of a part"},
        {"type: chair", "line 2: \"chair\" is no part type"},
        {"parameter: A size value 1", "line 2: \"size\" is no parameter type"},
        {"parameter: A length value 1,5", "line 2: the line goes on after its values"},
        {"parameter: A length value one", "line 2: \"one\" is not a number"},
        {"parameter: A length", "line 2: give \"value\" or \"rows\", not \"\""},
        {"parameter: t text value bare", "line 2: a text cell is double-quoted"},
        {"parameter: t text value \"open", "line 2: a text cell has no closing quote"},
        {"parameter: r real rows [1, 2] [3]", "line 2: every row has 2 cells"},
        {"parameter: r real rows [1", "line 2: a row ends with \"]\""},
        {"parameter: r real rows", "line 2: \"rows\" is followed by one bracketed row or more"},
        {"parameter: A real value 2", "line 2: parameter \"A\" is given twice"},
        {"parameter: ThisNameIsLongerThanThirtyTwoBytes real value 2", "line 2: a parameter's name has 1 to 32 bytes"},
        {"section: 3DS \"x\"", "line 2: a section is its four-character code and a double-quoted text"},
        {"section: 3DSC", "line 2: a section is its four-character code and a double-quoted text"},
        {"section: 3DSC \"open", "line 2: a section's text ends with its closing quote"},
        {"section: 3DSC \"x\" y", "line 2: a section's text ends with its closing quote"},
        {"section: 3DSC \"\\u12G4\"", "line 2: \\u is followed by four hexadecimal digits of a character"},
        {"section: 3DSC \"\\uD800\"", "line 2: \\u is followed by four hexadecimal digits of a character"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(LibraryParts::readPartText(std::string("parameter: A real value 1\n") + c.line, part, error))
            << c.line;
        // The whole message is compared, so rewording one in the reader means changing it in the
        // table as well.
        EXPECT_EQ(error, c.error) << c.line;
    }
}

} // namespace
