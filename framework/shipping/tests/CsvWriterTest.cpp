// CSVWriter: the text of rows and units, quoting, and what it refuses.
#include "TablesFixture.h"

namespace tablestest {
namespace {

using kestrova::CSVArray;
using kestrova::CSVTypeProxy;
using kestrova::Shipping;

// A table of single texts, one line each; items can be switched off.
class LinesTable : public CSVArray {
public:
    std::uint64_t getCount() const override { return lines.size(); }
    void clear() override { lines.clear(); }
    Shipping* createItem() override {
        lines.emplace_back();
        return new CSVTypeProxy<String>(&lines.back());
    }
    Shipping* makeItem(std::uint64_t index) override {
        if (index >= lines.size())
            return nullptr;
        auto* item = new CSVTypeProxy<String>(&lines[index]);
        item->setEnabled(index != disabled);
        return item;
    }
    std::vector<String> lines;
    std::uint64_t disabled = std::uint64_t(-1);
};

// A table whose only row holds a member that is not a field.
class BadRow : public CSVArray {
public:
    std::uint64_t getCount() const override { return 1; }
    Shipping* createItem() override { return nullptr; }
    Shipping* makeItem(std::uint64_t) override { return new LinesTable(); }
};
class BadTable : public CSVArray {
public:
    std::uint64_t getCount() const override { return 1; }
    Shipping* createItem() override { return nullptr; }
    Shipping* makeItem(std::uint64_t) override { return new BadRow(); }
};

TEST_F(TablesTest, CsvWriterDoublesQuotesAndQuotesFields) {
    const auto table = tableOf({{"\"hi\""}, {"a", "", "c"}});
    EXPECT_EQ(writeCsv(table, ",", true), "\"\"\"hi\"\"\"\n\"a\",\"\",\"c\"\n");
    EXPECT_EQ(writeCsv(table, ",", false), "\"\"hi\"\"\na,,c\n");
    EXPECT_EQ(writeCsv(table, "\t", true, "\r\n"), "\"\"\"hi\"\"\"\r\n\"a\"\t\"\"\t\"c\"\r\n");
}

// Only a field holding the separator, a quotation mark, a CR or an LF is enclosed, and only there are
// the marks doubled; the rows read back as written.
TEST_F(TablesTest, CsvWriterQuotesOnlyTheFieldsThatNeedIt) {
    const auto table = tableOf({{"Brick, 215 mm", "Block \"dense\"", "plain"}, {"a\rb", "c\nd", "", "x;y"}});
    const std::string text = writeCsv(table, ",", kestrova::CSVQuoting::Needed);
    EXPECT_EQ(text, "\"Brick, 215 mm\",\"Block \"\"dense\"\"\",plain\n\"a\rb\",\"c\nd\",,x;y\n");
    EXPECT_EQ(readRows(text), (Rows{{"Brick, 215 mm", "Block \"dense\"", "plain"}, {"a\rb", "c\nd", "", "x;y"}}));
    // The separator given is the one looked for.
    EXPECT_EQ(writeCsv(table, ";", kestrova::CSVQuoting::Needed),
              "Brick, 215 mm;\"Block \"\"dense\"\"\";plain\n\"a\rb\";\"c\nd\";;\"x;y\"\n");
}

TEST_F(TablesTest, CsvWriterWritesUnitsAndSkipsDisabledItems) {
    LinesTable lines;
    for (const char* text : {"one", "two, \"2\"", "three"})
        lines.lines.emplace_back(text);
    lines.disabled = 1;
    bool ok = false;
    EXPECT_EQ(writeCsv(lines, ",", true, "\n", &ok), "\"one\"\n\"three\"\n");
    EXPECT_TRUE(ok);

    const kestrova::GenericCSV empty;
    EXPECT_EQ(writeCsv(empty, ",", true, "\n", &ok), "");
    EXPECT_TRUE(ok);
}

TEST_F(TablesTest, CsvWriterRefusesWhatItCannotWrite) {
    const auto table = tableOf({{"a"}});
    String text;
    kestrova::DataBufferOut out(&text);
    EXPECT_FALSE(kestrova::CSVWriter(nullptr).write(table, ",", "\n", true));
    EXPECT_FALSE(kestrova::CSVWriter(&out).write(table, nullptr, "\n", true));
    EXPECT_FALSE(kestrova::CSVWriter(&out).write(table, ",", nullptr, true));
    // A unit is no container; a row member that is not a field fails the write.
    String member;
    CSVTypeProxy<String> unit(&member);
    EXPECT_FALSE(kestrova::CSVWriter(&out).write(unit, ",", "\n", true));
    EXPECT_FALSE(kestrova::CSVWriter(&out).write(BadTable(), ",", "\n", true));
}

} // namespace
} // namespace tablestest
