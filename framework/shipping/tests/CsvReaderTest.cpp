// CSVReader: records, fields, quoting and line breaks, the table round trip, separator detection and
// the column count.
#include "TablesFixture.h"

namespace tablestest {
namespace {

using kestrova::CSVArray;
using kestrova::CSVTypeProxy;
using kestrova::GenericCSV;
using kestrova::Shipping;

// One table entry of the reader test. The text is a std::string because one case builds a run of
// 100000 blanks at run time; rows is what readRows must return for text, separator and quoted.
struct ReadCase {
    const char* name;
    std::string text;
    const char* separator;
    bool quoted;
    Rows rows;
};

// Blanks around a field are dropped, those inside quotation marks stay. A doubled mark does not
// close its field: "a"",b",c gives a",b and c. Without quoting, separators split inside marks too,
// so a,"b,c",d gives four fields. The marks still decide where a record ends: in a"b,c the count
// is odd, so the line feed after c joins the next line and the second field is c, line feed, d.
TEST_F(TablesTest, CsvReaderSplitsRecordsIntoFields) {
    const std::vector<ReadCase> cases = {
        {"quoted separator", "a,\"b,c\",d", ",", true, {{"a", "b,c", "d"}}},
        {"unquoted keeps the marks", "a,\"b,c\",d", ",", false, {{"a", "\"b", "c\"", "d"}}},
        {"doubled mark inside", "\"a\"\",b\",c", ",", true, {{"a\",b", "c"}}},
        {"only the enclosing pair goes", "\"\"\"hi\"\"\"", ",", true, {{"\"hi\""}}},
        {"empty pieces inside quotes", "\"a,,b\",,c", ",", true, {{"a,,b", "", "c"}}},
        {"spaces around fields", " a ,\tb\t, \" c \" ,d", ",", true, {{"a", "b", " c ", "d"}}},
        {"space inside a joined field", "\"a , b\",c", ",", true, {{"a , b", "c"}}},
        {"unclosed quote runs to the end", "x,\"abc, d", ",", true, {{"x", "abc, d"}}},
        {"empty quoted field", "\"\",\"\"", ",", true, {{"", ""}}},
        {"single field", "abc\n", ",", true, {{"abc"}}},
        {"single quoted empty field", "\"\"\n", ",", true, {{""}}},
        {"final line end adds nothing", "a,b\nc,d\n", ",", true, {{"a", "b"}, {"c", "d"}}},
        {"blank lines skipped", "\r\na,b\r\n\r\n\n   \nc,d\r", ",", true, {{"a", "b"}, {"c", "d"}}},
        {"lone CR ends lines", "a,b\rc,d", ",", true, {{"a", "b"}, {"c", "d"}}},
        {"CR LF in a quoted field", "1,\"x\r\ny\",2\r\n3", ",", true, {{"1", "x\r\ny", "2"}, {"3"}}},
        {"LF in a quoted field", "1,\"x\ny\",2", ",", true, {{"1", "x\ny", "2"}}},
        {"CR in a quoted field", "1,\"x\ry\",2", ",", true, {{"1", "x\ry", "2"}}},
        {"blank line in a quoted field", "\"x\n\n\r\ny\",2", ",", true, {{"x\n\n\r\ny", "2"}}},
        {"line end right after the opening mark", "\"\nx,\ny\"", ",", true, {{"\nx,\ny"}}},
        {"odd marks join lines also unquoted", "a\"b,c\nd,e", ",", false, {{"a\"b", "c\nd", "e"}}},
        {"a long run of blank pieces in an open field",
         "\"a\"b" + std::string(100000, ' ') + "\n",
         " ",
         true,
         {{"a\"b"}}},
        {"separator of two characters", "a::b::\"c::d\"", "::", true, {{"a", "b", "c::d"}}},
        {"tabs", "a\tb\t\"c\td\"\n", "\t", true, {{"a", "b", "c\td"}}},
        {"non-ASCII text", "\xC3\xA9t\xC3\xA9,\"\xE2\x82\xAC\"", ",", true, {{"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}}},
    };
    for (const ReadCase& c : cases) {
        // Names the case in a failure message; EXPECT rather than ASSERT lets the remaining cases
        // run after one fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readRows(c.text, c.separator, c.quoted), c.rows);
    }
}

TEST_F(TablesTest, CsvReaderRecordGivesRawTextAndFields) {
    const std::string text = "a, \"b\"\n\"x\ny\",z";
    kestrova::DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    String raw;
    std::vector<String> fields;
    ASSERT_TRUE(kestrova::readCSVRecord(in, ",", "\r\n", true, raw, fields));
    // The raw text keeps the blank and the marks but not the line end, while the field below is
    // trimmed and unquoted.
    EXPECT_EQ(str(raw), "a, \"b\"");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(str(fields[1]), "b");
    ASSERT_TRUE(kestrova::readCSVRecord(in, ",", "\r\n", true, raw, fields));
    EXPECT_EQ(str(raw), "\"x\ny\",z");
    // At the end: true, an empty raw text and one empty field.
    ASSERT_TRUE(kestrova::readCSVRecord(in, ",", "\r\n", true, raw, fields));
    // Since the return value is true here as well, a caller looping over records has to recognise
    // the end by the empty raw text.
    EXPECT_TRUE(raw.isEmpty());
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_TRUE(fields[0].isEmpty());
    // The end of the text gives true, so false here comes from the null separator and, below, the
    // null line end.
    EXPECT_FALSE(kestrova::readCSVRecord(in, nullptr, "\r\n", true, raw, fields));
    EXPECT_FALSE(kestrova::readCSVRecord(in, ",", nullptr, true, raw, fields));
}

// The rows hold what quoting must protect: separators, line breaks, outer blanks, empty fields,
// and marks alone or at the end. A field of one mark is written as four, two enclosing and two for
// the doubled mark, and must come back as one. Rows of different widths must keep their widths.
TEST_F(TablesTest, CsvRoundTripGivesTheSameRows) {
    const Rows rows = {
        {"Key", "Title", "Description"},       {"K1", "Door \"D1\"", "a, b, c"}, {"", "two\nlines", "crlf\r\nbreak"},
        {"empty,,pieces", " padded ", "\"\""}, {"x\n\ny", "\"", "end\""},        {"only"},
    };
    for (const char* separator : {",", "\t", ";"}) {
        SCOPED_TRACE(separator);
        const std::string written = writeCsv(tableOf(rows), separator, true);
        GenericCSV back;
        ASSERT_TRUE(readCsv(written, back, separator, true));
        EXPECT_EQ(rowsOf(back), rows);
        // Writing the rows read back must give the same text byte for byte, so a second round trip
        // changes nothing.
        EXPECT_EQ(writeCsv(back, separator, true), written);
    }
}

TEST_F(TablesTest, CsvReaderStopsAtMaxRecordsAndKeepsWhatWasRead) {
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += std::to_string(i) + ",x\n";
    GenericCSV table;
    // Reaching the limit counts as success although 15 records are left; the tenth row is the one
    // starting with 9.
    ASSERT_TRUE(readCsv(text, table, ",", true, 10));
    ASSERT_EQ(table.rows.size(), 10u);
    EXPECT_EQ(str(table.rows[9].fields[0]), "9");

    // A NUL byte is no character: the read fails, the rows before it stay.
    const std::string bad = std::string("a,b\nc,d\ne,") + '\0' + "f\n";
    GenericCSV partial;
    // The NUL sits in the third record after its first field was complete, yet no partial row for
    // e may appear in the table.
    EXPECT_FALSE(readCsv(bad, partial));
    EXPECT_EQ(rowsOf(partial), (Rows{{"a", "b"}, {"c", "d"}}));
}

// A file is read in staged blocks: records, runs of blank lines and quoted line breaks that straddle the
// block borders read as they do from memory.
TEST_F(TablesTest, CsvReaderReadsFilesAcrossStagedBlocks) {
    std::string text;
    Rows expected;
    // The text grows to at least four stage sizes. The differing periods 7, 50 and 40 shift the
    // record lengths, so block borders fall at varying places in fields, quoted breaks and blank
    // lines. For i = 9 the quoted field is q9, CR LF, two line feeds, end; nine x follow, then
    // nine line ends.
    for (int i = 0; text.size() < 4 * std::size_t(kestrova::DataBufferIn::StageSize); ++i) {
        const std::string quoted = "q" + std::to_string(i) + "\r\n" + std::string(i % 7, '\n') + "end";
        text += std::to_string(i) + ",\"" + quoted + "\"," + std::string(i % 50, 'x');
        for (int n = 0; n < i % 40; ++n)
            text += n % 3 ? "\r\n" : "\n";
        // When i % 40 is 0 this lone CR is the only line end of the record; otherwise it adds one
        // more blank line. A digit always follows it or the text ends, so it cannot merge into a
        // CR LF.
        text += "\r";
        expected.push_back({std::to_string(i), quoted, std::string(i % 50, 'x')});
    }
    const std::string path = writeFile("staged.csv", text);
    {
        // The inner scope closes this reader and its file before the same path is opened again
        // below. The buffer is declared after the file it reads from, so it is destroyed first.
        kestrova::DataFile file(String(path.c_str()), 3, false);
        kestrova::DataBufferIn in(&file, 99);
        GenericCSV table;
        ASSERT_TRUE(kestrova::CSVReader(&in).read(table, ",", true, 0, "\r\n"));
        EXPECT_EQ(rowsOf(table), expected);
    }
    // Record by record, the raw texts are those of memory.
    kestrova::DataFile file(String(path.c_str()), 3, false);
    kestrova::DataBufferIn fromFile(&file, 99);
    kestrova::DataBufferIn fromMemory(text.data(), static_cast<int>(text.size()), 99);
    String raw, rawFromMemory;
    std::vector<String> fields;
    // Runs one round more than there are records: the last one reads at the end of both inputs,
    // which is why raw must be empty after the loop.
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        ASSERT_TRUE(kestrova::readCSVRecord(fromFile, ",", "\r\n", true, raw, fields));
        ASSERT_TRUE(kestrova::readCSVRecord(fromMemory, ",", "\r\n", true, rawFromMemory, fields));
        ASSERT_EQ(str(raw), str(rawFromMemory)) << i;
    }
    EXPECT_TRUE(raw.isEmpty());
}

// A table of single texts: a unit item takes a record of one field as its whole text.
class LinesTable : public CSVArray {
public:
    std::uint64_t getCount() const override { return lines.size(); }
    void clear() override { lines.clear(); }
    Shipping* createItem() override {
        // The item points into the vector, and a later emplace_back may move the texts, so an item
        // is good only until the next createItem.
        lines.emplace_back();
        return new CSVTypeProxy<String>(&lines.back());
    }
    Shipping* makeItem(std::uint64_t index) override {
        return index < lines.size() ? new CSVTypeProxy<String>(&lines[index]) : nullptr;
    }
    std::vector<String> lines;
};

// A field that rejects the text "bad".
class PickyField : public kestrova::CSVUnit {
public:
    explicit PickyField(String* target) : target_(target) {}
    bool getText(String& out) override {
        out = *target_;
        return true;
    }
    void clear() override {}
    // Stores the text before judging it, so a rejected "bad" is still found in the row after the
    // read has failed.
    bool setText(const String& text) override {
        *target_ = text;
        return !(text == "bad");
    }

private:
    String* target_;
};
class PickyRow : public CSVArray {
public:
    explicit PickyRow(std::vector<String>* fields) : fields_(fields) {}
    std::uint64_t getCount() const override { return fields_->size(); }
    void clear() override { fields_->clear(); }
    Shipping* createItem() override {
        fields_->emplace_back();
        return new PickyField(&fields_->back());
    }
    // Unlike LinesTable there is no range check: index must be below getCount().
    Shipping* makeItem(std::uint64_t index) override { return new PickyField(&(*fields_)[index]); }

private:
    std::vector<String>* fields_;
};
class PickyTable : public CSVArray {
public:
    std::uint64_t getCount() const override { return rows.size(); }
    // The row item points at an element of rows, so a row must be filled before the next one is
    // created.
    Shipping* createItem() override {
        rows.emplace_back();
        return new PickyRow(&rows.back());
    }
    Shipping* makeItem(std::uint64_t index) override { return new PickyRow(&rows[index]); }
    std::vector<std::vector<String>> rows;
};

TEST_F(TablesTest, CsvReaderFillsUnitsAndStopsAtARejectedField) {
    const std::string text = "one\n\"two\"\nthree,3\n";
    kestrova::DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    LinesTable lines;
    ASSERT_TRUE(kestrova::CSVReader(&in).read(lines, ",", true, 0, "\r\n"));
    // The record three,3 still creates its item, which then stays empty.
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(str(lines.lines[0]), "one");
    EXPECT_EQ(str(lines.lines[1]), "\"two\""); // a unit takes the record's text as it stands
    EXPECT_TRUE(lines.lines[2].isEmpty());     // and ignores a record of several fields

    const std::string picky = "a,b\nc,bad\nd,e\n";
    kestrova::DataBufferIn in2(picky.data(), static_cast<int>(picky.size()), 99);
    PickyTable table;
    EXPECT_FALSE(kestrova::CSVReader(&in2).read(table, ",", true, 0, "\r\n"));
    // The row c,bad was created before its second field was refused, so it counts; d,e after it
    // was not read into the table.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(str(table.rows[0][1]), "b");

    GenericCSV generic;
    EXPECT_FALSE(kestrova::CSVReader(nullptr).read(generic, ",", true, 0, "\r\n"));
    EXPECT_FALSE(kestrova::CSVReader(&in).read(generic, nullptr, true, 0, "\r\n"));
}

TEST_F(TablesTest, CsvReaderReadsUtf16Files) {
    const std::string text = "a,\"b\r\nc\"\r\nd,e\r\n";
    // Builds UTF-16 little-endian: the byte order mark FF FE, then each character followed by a
    // zero high byte, so a becomes 61 00. This holds only because the text is plain ASCII.
    std::string bytes = "\xFF\xFE";
    for (char c : text)
        bytes += std::string{c, '\0'};
    kestrova::DataFile file(String(writeFile("wide.csv", bytes).c_str()), 3, false);
    kestrova::DataBufferIn in(&file, 99);
    GenericCSV table;
    ASSERT_TRUE(kestrova::CSVReader(&in).read(table, ",", true, 0, "\r\n"));
    EXPECT_EQ(rowsOf(table), (Rows{{"a", "b\r\nc"}, {"d", "e"}}));
}

TEST_F(TablesTest, CsvDetectSeparatorPicksTheWidestCandidate) {
    struct Case {
        const char* text;
        const char* separator;
    };
    // The candidate giving the most columns wins: a,b;c,d has three by comma and two by semicolon.
    // The comma inside "x, y" does not count, and text with a single column gives an empty
    // separator.
    const std::vector<Case> cases = {
        {"a;b;c\nd;e;f\ng;h;i\n", ";"},
        {"a,b;c,d\ne,f;g,h\n", ","},
        {"a:b;c\nd:e;f\n", ";"}, // colon and semicolon both give 2 columns: the later candidate wins
        {"a\tb\tc\td\n1\t2\t3\t4\n", "\t"},
        {"\xEF\xBB\xBFname,\"x, y\",z\n1,2,3\n", ","},
        {"alpha\nbeta\ngamma\n", ""},
        {"", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kestrova::DataFile file(String(writeFile("detect" + std::to_string(n++) + ".csv", c.text).c_str()), 3, false);
        EXPECT_EQ(str(kestrova::CSVReader::detectSeparator(file)), c.separator);
        // Detection must leave the file at its start, because the import below reads the table
        // from the same DataFile.
        EXPECT_EQ(file.getPosition(), 0u);
    }
}

TEST_F(TablesTest, CsvColumnCountIsTheUsualRowWidth) {
    // Builds a table whose rows have the given numbers of empty fields; only the widths matter to
    // the count.
    auto widths = [](std::vector<int> counts) {
        GenericCSV table;
        for (int count : counts)
            table.rows.emplace_back().fields.resize(static_cast<std::size_t>(count));
        return table.getColumnCount();
    };
    EXPECT_EQ(widths({3, 3, 4}), 3u);
    // One row in four is too few to make a width the usual one, whereas one in two is enough in
    // the {5, 4} case.
    EXPECT_EQ(widths({2, 3, 4, 5}), 0u);
    EXPECT_EQ(widths({1, 1, 1}), 0u);
    // Widths 1 and 4 both occur twice; a width of 1 does not count as columns, as the line above
    // shows, so 4 is the result.
    EXPECT_EQ(widths({1, 1, 4, 4, 5}), 4u);
    EXPECT_EQ(widths({5, 4}), 4u); // equal tallies: the smaller count
    EXPECT_EQ(widths({}), 0u);
}

TEST_F(TablesTest, CsvImportPipeline) {
    // Detect, read, count the columns and write the table out again with quotes.
    const std::string source = "Key;Title;Note\nK1;\"Door;main\";\"says:\"\"hi\"\"\"\nK2;Window;\n";
    kestrova::DataFile file(String(writeFile("import.csv", source).c_str()), 3, false);
    const String separator = kestrova::CSVReader::detectSeparator(file);
    ASSERT_EQ(str(separator), ";");
    GenericCSV table;
    {
        kestrova::DataBufferIn in(&file, 99);
        ASSERT_TRUE(kestrova::CSVReader(&in).read(table, separator.getText(), true, 0, "\r\n"));
    }
    // The last line, K2;Window; ends in a separator and so has an empty third field, which gives
    // every row three columns.
    EXPECT_EQ(table.getColumnCount(), 3u);
    EXPECT_EQ(table.rows[1].indexOf(String("Door;main")), 1);
    // With a comma as the new separator, Door;main keeps its semicolon as plain text, and the
    // marks around hi are doubled again on writing.
    EXPECT_EQ(writeCsv(table, ",", true),
              "\"Key\",\"Title\",\"Note\"\n\"K1\",\"Door;main\",\"says:\"\"hi\"\"\"\n\"K2\",\"Window\",\"\"\n");
}

} // namespace
} // namespace tablestest
