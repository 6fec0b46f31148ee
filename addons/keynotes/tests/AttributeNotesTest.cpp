// Attribute notes through the stand-in host: stored links found again by name or by index, the
// look-ups by type and by link, the XML form, a document with an unknown type word, and the migration
// of keynotes kept in the attributes' add-on data.
#include "KeynotesFixture.h"

#include "model/Attribute.h"
#include "model/AttributeDatabase.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"

using namespace keynotestest;

namespace {

constexpr std::uint8_t kFill = 4;
constexpr std::uint8_t kComposite = 5;
constexpr std::uint8_t kFinish = 6;

Guid guid(int n) {
    return Guid(String(keyText(n).c_str()));
}

hostapi::AttributeRecord attribute(std::uint8_t type, std::int16_t index, const std::string& name) {
    hostapi::AttributeRecord record;
    record.header.typeID = type;
    record.header.index = index;
    record.header.name = name;
    return record;
}

std::string record(int n, const char* type, const char* name, int index, const std::string& keys, bool cut = false) {
    return "<attributeLink key=\"" + keyText(n) + "\"" + (cut ? " cut=\"1\"" : "") +
           " edit=\"2024-01-01T00:00:00Z\"><name>" + name + "</name><attribute><type>" + type + "</type><name>" + name +
           "</name><index>" + std::to_string(index) + "</index></attribute><linkedKeynotes>" + keys +
           "</linkedKeynotes></attributeLink>";
}
std::string listed(int n) {
    return "<index><uniqueID>" + keyText(n) + "</uniqueID></index>";
}

class AttributeNotesTest : public KeynotesTest {
protected:
    // Keynotes K (1), K2 (2) and KL (3); fills "Brick Cut" at 9 and "Other" at 5, surface "Plaster" at 2,
    // composite "Cavity" at 3.
    void SetUp() override {
        KeynotesTest::SetUp();
        standin::AttributeTable& t = table();
        t.setAttribute(attribute(kFill, 5, "Other"));
        t.setAttribute(attribute(kFill, 9, "Brick Cut"));
        t.setAttribute(attribute(kFinish, 2, "Plaster"));
        hostapi::AttributeRecord composite = attribute(kComposite, 3, "Cavity");
        t.setAttribute(composite);
    }
    static standin::AttributeTable& table() { return standin::elementAreas().attributes; }
    static AttributeNotesDatabase* notes() { return findProjectAttributeNotes(); }
    static std::string keynotes() {
        return "<keynoteDatabase><records><keynote key=\"" + keyText(1) +
               "\" edit=\"2024-01-01T00:00:00Z\"><name>K</name></keynote><keynote key=\"" + keyText(2) +
               "\" edit=\"2024-01-01T00:00:00Z\"><name>A1</name></keynote><keynote key=\"" + keyText(3) +
               "\" edit=\"2024-01-01T00:00:00Z\"><name>KL</name></keynote></records></keynoteDatabase>";
    }
    void openWith(const std::string& records) {
        openWithBlock(keynotes() + "<attributeLinkDatabase><records>" + records + "</records></attributeLinkDatabase>");
        ASSERT_NE(notes(), nullptr);
    }
    static AttributeLink linkOf(std::uint8_t type, const char* name) { return AttributeLink(String(name), type); }
};

TEST_F(AttributeNotesTest, StoredLinksAreFoundAgainAndLookedUp) {
    openWith(record(1, "finish", "Plaster", 2, listed(2), true) + record(2, "fill", "Brick Cut", 7, listed(1)) +
             record(3, "finish", "Plaster", 2, listed(2)) + record(4, "fill", "Old Fill", 5, "") +
             record(5, "composite", "Cavity", 3, listed(3)));
    AttributeNotesDatabase& database = *notes();
    ASSERT_EQ(database.size(), 5u);
    EXPECT_EQ(database.findRecord(guid(2), false)->getLink().index.index, 9); // by name, under its new index
    EXPECT_EQ(database.findRecord(guid(4), false)->getLink().index.index, 5); // not found: its stored index
    EXPECT_EQ(database.findRecord(guid(4), false)->getLink().type, kFill);

    const AttributeLink plaster = linkOf(kFinish, "Plaster");
    EXPECT_EQ(database.findFirstOfType(kFinish), guid(1));
    EXPECT_EQ(database.findByLink(plaster, false), guid(1));
    EXPECT_EQ(database.findByLink(plaster, true), guid(3));
    EXPECT_TRUE(database.findFirstOfType(11).isNull());
    EXPECT_TRUE(database.findByLink(AttributeLink(std::int16_t(4), kFill), false).isNull());

    // The composite's record holds the host index, as an element's pattern part gives it.
    Specification& spec = *Host::instance().getSpecification();
    std::unique_ptr<Attribute> cavity(spec.makeAttribute(AttributeLink(std::int16_t(3), kComposite)));
    ASSERT_TRUE(cavity);
    EXPECT_EQ(database.findByLink(cavity->getLink(), true), guid(5));

    EXPECT_TRUE(database.hasKeynote(plaster, key(2)));
    EXPECT_FALSE(database.hasKeynote(plaster, key(1)));
    EXPECT_FALSE(database.hasKeynote(AttributeLink(), key(2)));
    KeynoteList collected;
    database.addNotesOf(linkOf(kFill, "Brick Cut"), collected);
    database.addNotesOf(plaster, collected);
    database.addNotesOf(plaster, collected);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0].getGuid(), key(1).getGuid());
    EXPECT_EQ(collected[1].getGuid(), key(2).getGuid());

    // Written with the project's names and indices, the composite as "composite".
    host_->saveProject();
    const std::string block = blockText();
    EXPECT_NE(block.find("<attributeLink key=\"" + keyText(2) +
                         "\" edit=\"2024-01-01T00:00:00Z\"><name>Brick Cut</name><attribute><type>fill</type>"
                         "<name>Brick Cut</name><index>9</index></attribute><linkedKeynotes>" +
                         listed(1) + "</linkedKeynotes></attributeLink>"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("<attribute><type>composite</type><name>Cavity</name><index>3</index></attribute>"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("<attribute><type>fill</type><name>Other</name><index>5</index></attribute>"),
              std::string::npos)
        << block; // "Old Fill" now names whatever fill has index 5
    openWithBlock(block);
    EXPECT_EQ(notes()->size(), 5u);
}

TEST_F(AttributeNotesTest, IndexTextsAndUnknownTypeWords) {
    AttributeNotes notesRecord;
    notesRecord.setLink(AttributeLink(std::int16_t(-1), kFill));
    EXPECT_NE(xmlText(&notesRecord).find("<type>fill</type><name></name><index>65535</index>"), std::string::npos)
        << xmlText(&notesRecord);
    AttributeNotes read;
    ASSERT_TRUE(readXml(record(1, "fill", "Gone", 65541, ""), &read));
    EXPECT_EQ(read.getLink().index.index, 5); // the low 16 bits

    // A type word compared exactly: "Fill" fails the read of the whole block, which is kept.
    const std::string bad = keynotes() + "<attributeLinkDatabase><records>" + record(1, "Fill", "Brick Cut", 9, "") +
                            "</records>"
                            "</attributeLinkDatabase>";
    openWithBlock(bad);
    EXPECT_EQ(host_->alerts().size(), 1u);
    host_->saveProject();
    EXPECT_EQ(blockText(), bad);
}

TEST_F(AttributeNotesTest, MigratesTheAttributesAddOnData) {
    openWith("");
    const auto fixed = [](std::initializer_list<std::string> texts, std::size_t size) {
        std::vector<std::uint8_t> bytes;
        for (const std::string& text : texts) {
            std::vector<std::uint8_t> one(size, 0);
            std::copy(text.begin(), text.end(), one.begin());
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    };
    table().setUserData(kFill, 9, {1, 0, fixed({"A1", "B2"}, 10)});
    // Version 2: a Guid text (K), an unreadable 36-byte text, a key text, a text that is not UTF-8.
    std::vector<std::uint8_t> second = fixed({keyText(1), std::string(36, 'x'), "KL", "K\xC3("}, 37);
    second.push_back(7); // a remainder shorter than a record
    table().setUserData(kFinish, 2, {2, 0, second});
    const auto before = table().find(kFinish, 2)->userData->bytes;

    AttributeNotesDatabase& database = *notes();
    database.importAttributeData();
    ASSERT_EQ(database.size(), 2u);
    const Guid brick = database.findByLink(linkOf(kFill, "Brick Cut"), false);
    const auto brickNotes = database.findRecord(brick, false);
    ASSERT_TRUE(brickNotes);
    EXPECT_EQ(str(brickNotes->getRecordName()), "Untitled");
    ASSERT_EQ(brickNotes->getKeynotes().size(), 1u);
    EXPECT_EQ(brickNotes->getKeynotes()[0].getGuid(), key(2).getGuid());
    const auto plaster = database.findRecord(database.findByLink(linkOf(kFinish, "Plaster"), false), false);
    ASSERT_TRUE(plaster);
    EXPECT_EQ(str(plaster->getRecordName()), "Untitled1");
    ASSERT_EQ(plaster->getKeynotes().size(), 2u);
    EXPECT_EQ(plaster->getKeynotes()[0].getGuid(), key(1).getGuid());
    EXPECT_EQ(plaster->getKeynotes()[1].getGuid(), key(3).getGuid());
    EXPECT_EQ(table().find(kFinish, 2)->userData->bytes, before);

    const DateTime stamped = brickNotes->getEditTime();
    tick();
    database.importAttributeData();
    EXPECT_EQ(database.size(), 2u);
    EXPECT_EQ(brickNotes->getEditTime(), stamped);

    // A record that is stored already takes the new keys and is stamped.
    brickNotes->getKeynotes().clear();
    tick();
    database.importAttributeData();
    EXPECT_EQ(brickNotes->getKeynotes().size(), 1u);
    EXPECT_TRUE(stamped < brickNotes->getEditTime());
}

} // namespace
