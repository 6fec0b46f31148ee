// TextDatabase: splitting text into records, the header, chunked reading, and writing that refuses what
// would not read back.
#include "shipping/TextDatabase.h"
#include "Src/Environment/Memory.h"
#include "TablesFixture.h"

namespace tablestest {
namespace {

using kestrova::TextDatabase;
using kestrova::TextField;
using kestrova::TextRecord;

// Turns the records into rows of std::string, one row per record, so that gtest can compare and
// print them. The header is no part of this iteration; fieldsOf reads it apart.
Rows recordsOf(const TextDatabase& database) {
    Rows rows;
    for (const TextRecord* record : database) {
        rows.emplace_back();
        for (const TextField* field : *record)
            rows.back().push_back(str(field->getText()));
    }
    return rows;
}

// A null record gives an empty list, so a header that is missing shows up as a failed comparison
// instead of a null dereference.
std::vector<std::string> fieldsOf(const TextRecord* record) {
    std::vector<std::string> fields;
    if (record) {
        for (const TextField* field : *record)
            fields.push_back(str(field->getText()));
    }
    return fields;
}

class TextDatabaseTest : public TablesTest {
protected:
    // Reads text through a file, the way an import does.
    bool readText(TextDatabase& database, const std::string& text, bool hasHeader, const char* delimiter = "",
                  const char* lineEnd = "\r\n") {
        // The counter gives each call within a test its own file, table0.txt, then table1.txt, so
        // a second read cannot meet the bytes of the first.
        kestrova::DataFile file(String(writeFile("table" + std::to_string(files_++) + ".txt", text).c_str()), 3, false);
        return database.read(file, hasHeader, String(delimiter), String(lineEnd));
    }
    // Parses text from a host pointer block.
    static bool parseText(TextDatabase& database, const std::string& text, bool hasHeader, const char* delimiter = "") {
        // The block has exactly the size of the text, with no closing NUL, so parse has to take
        // its end from the block and not from a terminator.
        char* block = kestrova::allocatePointer(static_cast<int>(text.size()));
        std::copy(text.begin(), text.end(), block);
        // A count of 0 takes the whole block; ParseReadsNoFurtherThanTheBlock passes other counts.
        // The block is freed before the caller looks at the records, so the database must hold its
        // own texts by then.
        const bool ok = database.parse(&block, hasHeader, 0, String(delimiter), String("\r\n"));
        kestrova::freePointer(&block);
        return ok;
    }
    int files_ = 0;
};

TEST_F(TextDatabaseTest, SplitsLinesAtTheGivenOrGuessedDelimiter) {
    struct Case {
        const char* name;
        std::string text;
        const char* delimiter;
        Rows rows;
    };
    // An empty delimiter asks for a guess. A tab in the second line decides for the first one too:
    // "a,b" stays one field while "c\td,e" becomes "c" and "d,e". Empty lines give no record, and
    // text after the last line end still counts as a line.
    const std::vector<Case> cases = {
        {"tabs guessed", "a\tb\tc\r\nd\te\tf\r\n", "", {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"commas guessed", "a,b,c\nd,e,f", "", {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"one tab anywhere makes tabs", "a,b\nc\td,e\n", "", {{"a,b"}, {"c", "d,e"}}},
        {"empty lines and no final line end", "\r\n\r\na,b\r\n\n\nc,d", ",", {{"a", "b"}, {"c", "d"}}},
        {"delimiter at the end gives an empty field", "a,b,\n", ",", {{"a", "b", ""}}},
        {"lone CR ends lines", "a;b\rc;d", ";", {{"a", "b"}, {"c", "d"}}},
        {"delimiter of two characters", "a::b::c\n", "::", {{"a", "b", "c"}}},
    };
    // Each case goes through a file and through a memory block into databases of their own, and
    // both ways must give the same rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextDatabase fromFile;
        ASSERT_TRUE(readText(fromFile, c.text, false, c.delimiter));
        EXPECT_EQ(recordsOf(fromFile), c.rows);
        TextDatabase fromBlock;
        ASSERT_TRUE(parseText(fromBlock, c.text, false, c.delimiter));
        EXPECT_EQ(recordsOf(fromBlock), c.rows);
    }
}

TEST_F(TextDatabaseTest, HeaderNamesTheColumns) {
    TextDatabase database;
    // Quotes are plain characters here: the first column is named "Key" with its quotes. The
    // header line is taken out of the records, so one record remains.
    ASSERT_TRUE(readText(database, "\"Key\"\tname\tTitle\r\nK1\tDoor\tMain\r\n", true));
    ASSERT_NE(database.getHeader(), nullptr);
    EXPECT_EQ(fieldsOf(database.getHeader()), (std::vector<std::string>{"\"Key\"", "name", "Title"}));
    EXPECT_EQ(database.getColumnCount(), 3u);
    EXPECT_EQ(recordsOf(database), (Rows{{"K1", "Door", "Main"}}));
    // The second argument asks for the exact case: "Name" finds "name" at index 1 without it and
    // gives -1 with it. A database without a header also answers -1.
    EXPECT_EQ(database.findColumn(String("Name"), false), 1);
    EXPECT_EQ(database.findColumn(String("Name"), true), -1);
    EXPECT_EQ(database.findColumn(String("Title"), true), 2);
    EXPECT_EQ(TextDatabase().findColumn(String("Title"), false), -1);

    // Copies are deep.
    TextDatabase copy(database);
    TextDatabase assigned;
    // The target holds a record before the assignment, so the single row expected below also shows
    // that assigning replaces the old content and does not add to it.
    assigned.addLine(String("old,"), String(","));
    assigned = database;
    // The source is emptied before the copies are looked at; a copy that shared header or records
    // with it would fail the checks that follow.
    database.setHeader(nullptr);
    database.deleteAll();
    EXPECT_EQ(assigned.findColumn(String("title"), false), 2);
    EXPECT_EQ(recordsOf(assigned), (Rows{{"K1", "Door", "Main"}}));
    EXPECT_EQ(copy.findColumn(String("name"), true), 1);
    EXPECT_EQ(recordsOf(copy), (Rows{{"K1", "Door", "Main"}}));
}

TEST_F(TextDatabaseTest, RecordParseTakesOnlyDelimitedPieces) {
    TextRecord record;
    // Only pieces that a delimiter closes become fields: "x,y" gives "x" and drops "y". Without
    // any delimiter parse answers false and leaves the record empty, so the "x" of the call before
    // is gone as well.
    EXPECT_TRUE(record.parse(String("x,y"), String(",")));
    EXPECT_EQ(fieldsOf(&record), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(record.parse(String("xy"), String(",")));
    EXPECT_TRUE(record.empty());

    TextDatabase database;
    // addLine follows the same rule: "x,y," gives two fields, and "nothing" holds no delimiter and
    // adds no record. Reading a text differs, as there the last piece of a line counts without a
    // closing delimiter.
    database.addLine(String("x,y,"), String(","));
    database.addLine(String("nothing"), String(","));
    EXPECT_EQ(recordsOf(database), (Rows{{"x", "y"}}));
}

TEST_F(TextDatabaseTest, FieldsReadAndWriteNumbers) {
    // Leading blanks are skipped and reading stops at the first character that does not fit, so "
    // 42abc" gives 42. A text without a number sets 0 instead of leaving the -1.
    TextField field(String(" 42abc"));
    int i = -1;
    field.get(i);
    EXPECT_EQ(i, 42);
    double d = -1;
    TextField(String("x")).get(d);
    EXPECT_EQ(d, 0.0);
    bool b = false;
    TextField(String("1")).get(b);
    EXPECT_TRUE(b);
    // A double is written with six significant digits, so 1234567 becomes 1.23457e+06; the XML
    // proxies write the same value as 1234567.
    field.set(1234567.0);
    EXPECT_EQ(str(field.getText()), "1.23457e+06");
    field.set(true);
    EXPECT_EQ(str(field.getText()), "1");
    field.set(short(-7));
    EXPECT_EQ(str(field.getText()), "-7");
}

// Lines that straddle chunk borders, a character cut by a border, a line longer than the buffer and a NUL
// in a line that the next chunk completes (the NUL still ends its field).
TEST_F(TextDatabaseTest, ChunkBordersChangeNothing) {
    std::string text;
    Rows expected;
    for (int i = 0; i < 3000; ++i) {
        // Each value holds a two-byte character, and the lines grow with the number of digits, so
        // chunk borders meet the lines at changing places.
        const std::string value = "v\xC3\xA9" + std::to_string(i);
        text += std::to_string(i) + "," + value + "\r\n";
        expected.push_back({std::to_string(i), value});
        if (i == 2000) {
            // The NUL is added as a counted string because one inside a literal would end the
            // conversion. The field keeps "a", the 20000 letters after the NUL are dropped, and
            // "c" must still be found behind them.
            text += "nul,a" + std::string(1, '\0') + std::string(20000, 'b') + ",c\r\n";
            expected.push_back({"nul", "a", "c"});
        }
    }
    const std::string longValue(100000, 'x');
    text += "long," + longValue + "," + "\xE2\x82\xAC" + "\n";
    expected.push_back({"long", longValue, "\xE2\x82\xAC"});
    // Up to two leading line feeds push the whole text along by a byte each, which moves the chunk
    // borders within it. Empty lines give no record, so the expected rows stay the same.
    for (int shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE(shift);
        const std::string shifted = std::string(static_cast<std::size_t>(shift), '\n') + text;
        TextDatabase database;
        ASSERT_TRUE(readText(database, shifted, false, ","));
        EXPECT_EQ(recordsOf(database), expected);
        TextDatabase parsed;
        ASSERT_TRUE(parseText(parsed, shifted, false, ","));
        EXPECT_EQ(recordsOf(parsed), expected);
    }
}

TEST_F(TextDatabaseTest, WritesLinesWithCrLf) {
    // Nothing made with new is deleted in this test: the fields are handed to their records, and
    // the header and records to the database.
    auto* header = new TextRecord();
    header->push_back(new TextField(String("Key")));
    header->push_back(new TextField(String("Title")));
    TextDatabase database(header);
    TextRecord* record = database.newRecord();
    record->push_back(new TextField(String("K1")));
    record->push_back(new TextField(String("Door")));
    // newRecord only makes the record; it becomes part of the database with push_back.
    database.push_back(record);
    database.push_back(new TextRecord()); // no fields: no line

    // writeString appends, so the text that was there before stays in front.
    String text("before:");
    ASSERT_TRUE(database.writeString(text, String("\t")));
    EXPECT_EQ(str(text), "before:Key\tTitle\r\nK1\tDoor\r\n");

    // A null handle makes writeHandle allocate one, which the caller frees. Its size is that of
    // the text without a terminator: 11 bytes for the header line and 9 for the record, 20 in sum.
    char** handle = nullptr;
    ASSERT_TRUE(database.writeHandle(handle, String(",")));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(std::string(*handle, static_cast<std::size_t>(kestrova::getHandleSize(handle))),
              "Key,Title\r\nK1,Door\r\n");
    kestrova::freeHandle(&handle);

    const std::string path = writeFile("out.txt", "old\r\n");
    kestrova::DataFile file(String(path.c_str()), 3, false);
    // write starts at the file's current position. "old\r\n" has 5 bytes, so position 5 puts the
    // lines behind it.
    ASSERT_TRUE(file.setPosition(5));
    ASSERT_TRUE(database.write(file, String("\t")));
    EXPECT_EQ(readFile(path), "old\r\nKey\tTitle\r\nK1\tDoor\r\n");

    TextDatabase back;
    kestrova::DataFile again(String(path.c_str()), 3, false);
    // Read with a header, the first line of the file, "old", is the header, and the header written
    // above comes back as an ordinary record.
    ASSERT_TRUE(back.read(again, true, String("\t"), String("\r\n")));
    EXPECT_EQ(fieldsOf(back.getHeader()), (std::vector<std::string>{"old"}));
    EXPECT_EQ(recordsOf(back), (Rows{{"Key", "Title"}, {"K1", "Door"}}));
}

TEST_F(TextDatabaseTest, RefusesValuesThatWouldNotReadBack) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        const char* delimiter;
    };
    // With "aa" as delimiter, "xa" and "ay" would be written as "xaaaay", which splits into "x",
    // "" and "y". With no delimiter "a" and "b" would run together as "ab". A single empty field
    // would be written as an empty line, which reading skips.
    const std::vector<Case> cases = {
        {"delimiter in a value", {"a", "b\tc"}, "\t"},
        {"line feed in a value", {"a", "b\nc"}, ","},
        {"carriage return in a value", {"a\r", "b"}, ","},
        {"two-character delimiter made across values", {"xa", "ay"}, "aa"},
        {"no delimiter between two values", {"a", "b"}, ""},
        {"one empty field", {""}, ","},
        {"one empty field without delimiter", {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextDatabase database;
        // A record that can be written comes first, so the refusal is met only at the second one.
        // The checks below then show that not even the first record's line was put out.
        TextRecord* good = database.newRecord();
        good->push_back(new TextField(String("ok")));
        database.push_back(good);
        TextRecord* record = database.newRecord();
        for (const auto& value : c.values)
            record->push_back(new TextField(String(value.c_str())));
        database.push_back(record);

        String text("kept");
        EXPECT_FALSE(database.writeString(text, String(c.delimiter)));
        EXPECT_EQ(str(text), "kept");

        char** handle = kestrova::allocateHandle(0);
        EXPECT_FALSE(database.writeHandle(handle, String(c.delimiter)));
        EXPECT_EQ(kestrova::getHandleSize(handle), 0);
        kestrova::freeHandle(&handle);

        const std::string path = writeFile("refused.txt", "old\r\n");
        kestrova::DataFile file(String(path.c_str()), 3, false);
        EXPECT_FALSE(database.write(file, String(c.delimiter)));
        // The file is closed before its bytes are compared, so the check sees its final state.
        file.close();
        EXPECT_EQ(readFile(path), "old\r\n");
    }
}

TEST_F(TextDatabaseTest, ParseReadsNoFurtherThanTheBlock) {
    const std::string text = "a,b\nc,d";
    char* block = kestrova::allocatePointer(static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), block);
    TextDatabase database;
    // The block has 7 bytes; a count of 1000 is cut down to that. A count of 4 covers just "a,b\n"
    // and gives the first record alone.
    EXPECT_TRUE(database.parse(&block, false, 1000, String(","), String("\r\n")));
    EXPECT_EQ(recordsOf(database), (Rows{{"a", "b"}, {"c", "d"}}));
    TextDatabase firstLine;
    EXPECT_TRUE(firstLine.parse(&block, false, 4, String(","), String("\r\n")));
    EXPECT_EQ(recordsOf(firstLine), (Rows{{"a", "b"}}));
    kestrova::freePointer(&block);
    TextDatabase none;
    // A null block counts as an empty text: parse succeeds and gives no record, even when a header
    // is asked for.
    EXPECT_TRUE(none.parse(nullptr, true, 0, String(","), String("\r\n")));
    EXPECT_TRUE(none.empty());
}

TEST_F(TextDatabaseTest, ReadFailsForAFileThatCannotBeOpened) {
    TextDatabase database;
    // Constructing the DataFile gives no sign that the file is missing; read is the call that
    // reports it.
    kestrova::DataFile missing(String(pathOf("missing.txt").c_str()), 3, false);
    EXPECT_FALSE(database.read(missing, false, String(","), String("\r\n")));
    EXPECT_TRUE(database.empty());
}

} // namespace
} // namespace tablestest
