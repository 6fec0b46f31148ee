// TextField storage: fields are cut from shared slabs, so fields made and deleted in any order, on any
// thread, and fields of derived classes must keep their texts and give every byte back; field texts taken
// from table bytes keep the bytes that assign keeps.
#include "Src/Environment/Memory.h"
#include "TablesFixture.h"
#include "shipping/TextDatabase.h"

#include <memory>
#include <thread>
#include <vector>

namespace tablestest {
namespace {

using kestrova::TextDatabase;
using kestrova::TextField;
using kestrova::TextRecord;

class TextFieldStorageTest : public TablesTest {};

struct NamedField : TextField {
    explicit NamedField(const String& text) : TextField(text) {}
    TextField* clone() const override { return new NamedField(*this); }
    std::string name = std::string(100, 'n');
};

struct PlainField : TextField {
    using TextField::TextField;
    TextField* clone() const override { return new PlainField(*this); }
};

TEST_F(TextFieldStorageTest, FieldsOfAnyClassLiveAndGoInAnyOrderOnAnyThread) {
    std::vector<std::unique_ptr<TextField>> fields;
    for (int i = 0; i < 5000; ++i) {
        const String text(std::to_string(i).c_str());
        if (i % 7 == 0)
            fields.emplace_back(new NamedField(text));
        else if (i % 5 == 0)
            fields.emplace_back(new PlainField(text));
        else
            fields.emplace_back(new TextField(text));
    }
    // Every other field goes now, the rest after copies were made on another thread.
    for (std::size_t i = 0; i < fields.size(); i += 2)
        fields[i].reset();
    std::vector<std::unique_ptr<TextField>> copies;
    std::thread([&] {
        for (const auto& field : fields)
            if (field)
                copies.emplace_back(field->clone());
    }).join();
    fields.clear();
    ASSERT_EQ(copies.size(), 2500u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const int original = int(2 * i + 1);
        EXPECT_EQ(str(copies[i]->getText()), std::to_string(original));
        EXPECT_EQ(dynamic_cast<NamedField*>(copies[i].get()) != nullptr, original % 7 == 0);
        if (auto* named = dynamic_cast<NamedField*>(copies[i].get())) {
            EXPECT_EQ(named->name, std::string(100, 'n'));
        }
    }
}

TEST_F(TextFieldStorageTest, FieldTextsKeepWhatAssignKeeps) {
    // A NUL ends a field's text; a lead byte at a field's end stays; characters are counted when asked.
    TextRecord record;
    static const char bytes[] = "a\0b\tcaf\xC3\xA9\tx\xC3\t\xE2\x82\xAC!";
    const std::string line(bytes, sizeof bytes - 1);
    record.parseLine(line.data(), line.size(), '\t');
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(str(record[0]->getText()), "a");
    EXPECT_EQ(record[1]->getText().getLength(), 4);
    EXPECT_EQ(str(record[2]->getText()), "x\xC3");
    EXPECT_EQ(record[2]->getText().getLength(), 2);
    EXPECT_EQ(record[3]->getText().getLength(), 2);
    for (const TextField* field : record)
        EXPECT_EQ(field->getText().getLength(), String(field->getText().getText()).getLength());

    // A delimiter of several bytes is looked for with the one added after the line, as before.
    TextDatabase database;
    const std::string text = "xa\r\na\r\n";
    char* block = kestrova::allocatePointer(static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), block);
    ASSERT_TRUE(database.parse(&block, false, 0, String("aa"), String("\r\n")));
    kestrova::freePointer(&block);
    ASSERT_EQ(database.size(), 2u);
    Rows rows;
    for (const TextRecord* r : database) {
        rows.emplace_back();
        for (const TextField* field : *r)
            rows.back().push_back(str(field->getText()));
    }
    EXPECT_EQ(rows, (Rows{{"x"}, {""}}));
}

} // namespace
} // namespace tablestest
