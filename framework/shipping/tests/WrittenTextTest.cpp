// What the writers put out reads back: bytes that are no UTF-8 in XML values, and a sink that refuses
// bytes (a full disk) answered as a failed write by every writer.
#include "TablesFixture.h"
#include "TestRecords.h"

#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"
#include "shipping/TextDatabase.h"
#include "shipping/XMLProxies.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <memory>

namespace tablestest {
namespace {

using namespace kestrova;
using shippingtest::LabelPackage;
using shippingtest::SettingsPackage;

// Gives null when the store has no package under that code or one of another type. The tests
// dereference the result directly, so they put a LabelPackage into each store before they read.
LabelPackage* labelIn(PackageStore& store) {
    return dynamic_cast<LabelPackage*>(store.findPackage(shippingtest::kLabelCode));
}

TEST_F(TablesTest, BytesThatAreNoUtf8AreWrittenAsWindows1252AndReadBack) {
    // Text that is not well-formed UTF-8 is taken byte by byte as Windows-1252: E9 is U+00E9 and
    // becomes C3 A9. In the cut character E2 82 the bytes turn into U+00E2 and U+201A, which take
    // two and three bytes.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"caf\xE9 x", "caf\xC3\xA9 x"},
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},                               // € Ÿ
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // left undefined by 1252: C1
        {"a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},                               // a cut character: its bytes one by one
        {"\xC3\xA9 & \xE2\x82\xAC", "\xC3\xA9 & \xE2\x82\xAC"},               // well-formed text as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PackageStore store;
        LabelPackage label;
        label.text = c.bytes;
        label.label = c.bytes;
        store.setPackage(label, false);

        // The memory form, read back directly.
        std::unique_ptr<MemoryBlock> block(store.writePackages());
        PackageStore fromBlock;
        fromBlock.setPackage(LabelPackage(), false);
        ASSERT_TRUE(fromBlock.readPackages(*block, false));
        EXPECT_EQ(str(labelIn(fromBlock)->text), c.text);
        EXPECT_EQ(str(labelIn(fromBlock)->label), c.text);

        // The file form, read back through the stream.
        const std::string path = pathOf("labels.xml");
        {
            // The inner scope ends the buffer and then the file before the same path is opened for
            // reading.
            DataFile file(String(path.c_str()), 3, true);
            // The cases share one path, so the file is emptied first; a shorter text would
            // otherwise leave the tail of the one before.
            file.setSize(0);
            DataBufferOut out(&file);
            ASSERT_TRUE(XMLWriter(&out).write(&store, true, true, true, false));
        }
        PackageStore fromFile;
        fromFile.setPackage(LabelPackage(), false);
        {
            DataFile file(String(path.c_str()), 3, false);
            DataBufferIn in(&file, 99);
            ASSERT_TRUE(XMLReader(&in).read(&fromFile));
        }
        EXPECT_EQ(str(labelIn(fromFile)->text), c.text);
        EXPECT_EQ(str(labelIn(fromFile)->label), c.text);
    }
}

TEST_F(TablesTest, WritersAnswerFalseWhenTheFileRefusesTheirBytes) {
    auto refuseWrites = [] {
        standin::environmentAreas().inputOutput.injectFailure({"write", hostapi::ioerr::WriteFailed, 0, -1});
    };
    auto fileAt = [this](const char* name) {
        return std::make_unique<DataFile>(String(pathOf(name).c_str()), 3, true);
    };

    {
        // The file is opened before the refusal starts, so a false answer comes from writing and
        // not from opening.
        auto file = fileAt("table.csv");
        const auto table = tableOf({{"a", "b"}, {"c", "d"}});
        refuseWrites();
        DataBufferOut out(file.get());
        // The buffer still exists when write answers, so bytes it holds back must have been
        // offered to the file by then; a failure found only when the buffer goes would come too
        // late for the answer.
        EXPECT_FALSE(CSVWriter(&out).write(table, ",", "\n", true));
        // Ends the refusal, so that the next block can open its file under normal conditions.
        standin::environmentAreas().inputOutput.reset();
    }
    {
        auto file = fileAt("table.txt");
        TextDatabase database;
        TextRecord* record = database.newRecord();
        record->push_back(new TextField(String("a")));
        database.push_back(record);
        refuseWrites();
        EXPECT_FALSE(database.write(*file, String("\t")));
        standin::environmentAreas().inputOutput.reset();
    }
    {
        auto file = fileAt("store.xml");
        PackageStore store;
        store.setPackage(SettingsPackage(), false);
        refuseWrites();
        DataBufferOut out(file.get());
        EXPECT_FALSE(XMLWriter(&out).write(&store, true, true, true, false));
        standin::environmentAreas().inputOutput.reset();
    }
    // Without the failure the same writes answer true.
    auto file = fileAt("store.xml");
    // This is the control: the same store and the same flags succeed, so the false answers above
    // are due to the refusal alone.
    PackageStore store;
    store.setPackage(SettingsPackage(), false);
    DataBufferOut out(file.get());
    EXPECT_TRUE(XMLWriter(&out).write(&store, true, true, true, false));
}

} // namespace
} // namespace tablestest
