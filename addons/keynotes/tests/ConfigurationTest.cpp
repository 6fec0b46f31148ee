// Import configurations and linked files: the built-in default configuration and its protection, the
// mapping forms, the user's preference file across a restart, and the linked-file records' forms.
#include "KeynotesFixture.h"

#include <fstream>
#include <sstream>

using namespace keynotestest;

namespace {

// The key is written out here and not taken from fixedDefaultKey(), so the first test fails if the
// built-in key ever changes. Stored default records are recognised by it.
const char* const kDefaultKey = "523C85D9-E3F3-42CA-9F0C-18DFDFE2B97C";

// The same character gives the same key here and in configuration(), so a record read from that
// text can be looked up with guid().
Guid guid(char d) {
    return Guid(String(keyText(d).c_str()));
}

// The (column, type) pairs of a list.
std::vector<std::pair<std::string, Mapping::Type>> pairsOf(const MappingList& list) {
    // The order of the list is kept, so comparing the result checks the positions as well as the
    // contents.
    std::vector<std::pair<std::string, Mapping::Type>> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.emplace_back(str(list[i].getColumnName()), list[i].getType());
    return out;
}

// The order matters along with the names: "Key" has to be at index 1, for instance, which the
// findColumn() check below relies on.
const std::vector<std::pair<std::string, Mapping::Type>> kDefaultMappings = {
    {"Unique ID", Mapping::guid},
    {"Key", Mapping::name},
    {"Short Description", Mapping::title},
    {"Long Description", Mapping::description},
    {"Specification Ref", Mapping::specReference},
    {"Time Stamp", Mapping::editTime},
    {"Category", Mapping::category}};

// Reads a stored database the way the package store does: reset, then the document.
bool readStored(ConfigurationDatabase& database, const std::string& records) {
    // Without the reset, records of an earlier call could stay behind, as the tests read several
    // documents into the same database.
    database.reset();
    return readXml("<configurationDatabase><records>" + records + "</records></configurationDatabase>", &database);
}

// The name is put into the text as it is, so it must not contain characters that XML reserves. The
// cut attribute is written only for a cut record, and the edit time is fixed.
std::string configuration(char d, const char* name, bool cut = false) {
    return "<configuration key=\"" + keyText(d) + "\"" + (cut ? " cut=\"1\"" : "") +
           " edit=\"2024-01-01T00:00:00Z\"><name>" + name + "</name></configuration>";
}

ConfigurationDatabase* userConfigurations() {
    return dynamic_cast<ConfigurationDatabase*>(
        Host::instance().addon->findPackageInContext(ConfigurationDatabase::kPackageCode, 1));
}

class ConfigurationTest : public KeynotesTest {};

TEST_F(ConfigurationTest, AFreshDatabaseHoldsTheProtectedDefault) {
    ConfigurationDatabase database;
    // The braces are needed: with parentheses the line would declare a function that takes a
    // String.
    const Guid fixed{String(kDefaultKey)};
    ASSERT_EQ(database.size(), 1u);
    const auto record = database.findRecord(fixed, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(str(record->getRecordName()), "Default");
    EXPECT_EQ(pairsOf(record->getMappings()), kDefaultMappings);
    EXPECT_EQ(database.getDefaultKey(), fixed);
    // The index counts from 0 and -1 means not found. The comparison respects case, so "key" does
    // not match "Key".
    EXPECT_EQ(record->getMappings().findColumn(String("Key")), 1);
    EXPECT_EQ(record->getMappings().findColumn(String("key")), -1);

    // Both refusals are reported by the return value, and the record must also be left unmarked.
    EXPECT_FALSE(database.setRecordCut(fixed, true));
    EXPECT_FALSE(database.removeRecord(fixed));
    EXPECT_FALSE(record->isCut());
    // The same two calls succeed on an added record, which shows that the protection belongs to
    // the default and not to every record.
    const Guid other = database.insertRecord(Guid(), String("Mine"), Guid());
    EXPECT_TRUE(database.setRecordCut(other, true));
    EXPECT_TRUE(database.removeRecord(other));
    EXPECT_EQ(database.size(), 1u);

    // A copy whose filter refuses the default still has one: its own fresh default.
    struct RefuseAll : ConfigurationDatabase::Filter {
        bool accept(const ConfigurationDatabase::Pair&, const ConfigurationDatabase::Pair&) const override {
            return false;
        }
    };
    // The original is renamed first so that the copy gives itself away: "Renamed" would mean the
    // record was copied in spite of the filter, while "Default" means it was made anew.
    record->setName(String("Renamed"));
    // The copy is returned as a plain pointer, and the unique_ptr takes over deleting it.
    std::unique_ptr<ConfigurationDatabase> copy(database.copyFiltered(std::make_shared<RefuseAll>()));
    const auto copied = copy->findRecord(fixed, false);
    ASSERT_TRUE(copied);
    EXPECT_EQ(str(copied->getRecordName()), "Default");
    EXPECT_EQ(pairsOf(copied->getMappings()), kDefaultMappings);

    UserDatabaseCollection collection;
    // Only the name that the export gives to the collection is checked here, not the records in
    // it.
    database.exportRecords(collection, false, {});
    EXPECT_STREQ(collection.getName(), "keynotesConfigurations");
}

TEST_F(ConfigurationTest, ReadingRestoresTheDefaultByTheNameRule) {
    const Guid fixed = ConfigurationDatabase::fixedDefaultKey();
    ConfigurationDatabase database;
    // A document without the database resets it only: the default stays.
    database.reset();
    ASSERT_EQ(database.size(), 1u);
    EXPECT_EQ(database.getDefaultKey(), fixed);
    // The document holds one record and not the default, so the default is added to it: two in
    // all.
    ASSERT_TRUE(readStored(database, configuration('1', "Other")));
    EXPECT_EQ(database.size(), 2u);
    EXPECT_EQ(str(database.findRecord(fixed, false)->getRecordName()), "Default");

    // The stored record keeps the name it was read with, and the restored default has to give way,
    // so it gets a number at the end.
    ASSERT_TRUE(readStored(database, configuration('1', "Default")));
    EXPECT_EQ(str(database.findRecord(fixed, false)->getRecordName()), "Default1");
    EXPECT_EQ(str(database.findRecord(guid('1'), false)->getRecordName()), "Default");

    // A cut record has no such claim. The default takes "Default", and the cut record is the one
    // renamed to "Default1".
    ASSERT_TRUE(readStored(database, configuration('1', "Default", true)));
    EXPECT_EQ(str(database.findRecord(fixed, false)->getRecordName()), "Default");
    EXPECT_EQ(str(database.findRecord(guid('1'), false)->getRecordName()), "Default1");

    // A stored default keeps its name and its mappings.
    ASSERT_TRUE(readStored(database, "<configuration key=\"" + std::string(kDefaultKey) +
                                         "\" edit=\"2024-01-01T00:00:00Z\"><name>Mine</name><mappings><mapping>"
                                         "<columnName>Code</columnName><type>name</type></mapping></mappings>"
                                         "</configuration>"));
    // The stored record counts as the default because of its key, so no second one is added. Its
    // single mapping also stays alone, without the seven built-in ones being merged in.
    ASSERT_EQ(database.size(), 1u);
    const auto record = database.findRecord(fixed, false);
    EXPECT_EQ(str(record->getRecordName()), "Mine");
    EXPECT_EQ(pairsOf(record->getMappings()),
              (std::vector<std::pair<std::string, Mapping::Type>>{{"Code", Mapping::name}}));
}

TEST_F(ConfigurationTest, MappingForms) {
    Configuration record;
    record.setName(String("Plain"));
    // A configuration without mappings leaves the element out altogether, unlike a linked table,
    // which writes an empty one.
    EXPECT_EQ(xmlText(&record).find("mappings"), std::string::npos);

    // An unknown word and a missing type both read as unused; an empty column name is not written.
    MappingList list;
    // The type words respect case, so "Title" is an unknown word here. The element that is not a
    // mapping is skipped without making the read fail, which leaves three mappings.
    ASSERT_TRUE(readXml("<mappings><mapping><columnName>A</columnName></mapping><mapping><type>Title</type>"
                        "</mapping><mapping><type>category</type></mapping><other/></mappings>",
                        &list));
    EXPECT_EQ(pairsOf(list), (std::vector<std::pair<std::string, Mapping::Type>>{
                                 {"A", Mapping::unused}, {"", Mapping::unused}, {"", Mapping::category}}));
    // Writing does not give back the text that was read: the missing type is now spelled out as
    // unused, and the unknown word is gone.
    EXPECT_EQ(xmlText(&list),
              "<mappings><mapping><columnName>A</columnName><type>unused</type></mapping><mapping><type>unused</type>"
              "</mapping><mapping><type>category</type></mapping></mappings>");
}

TEST_F(ConfigurationTest, KeptInTheUserFileAcrossARestart) {
    ConfigurationDatabase* database = userConfigurations();
    ASSERT_NE(database, nullptr);
    const Guid fixed = ConfigurationDatabase::fixedDefaultKey();
    // The changes are made directly on the records in memory, and the test never asks for a save.
    database->findRecord(fixed, false)->setName(String("Standard"));
    database->findRecord(fixed, false)->getMappings()[0].setColumnName(String("Id"));
    // The test relies on the shutdown to write the preferences, so quit() has to come before the
    // host is destroyed. The new host then starts from the file alone.
    host_->quit();
    host_.reset();
    startHost();
    // The earlier pointer belongs to the host that is gone, so the database must be looked up
    // again. The key is a value of its own and can still be used.
    database = userConfigurations();
    ASSERT_NE(database, nullptr);
    const auto record = database->findRecord(fixed, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(str(record->getRecordName()), "Standard");
    EXPECT_EQ(str(record->getMappings()[0].getColumnName()), "Id");
    // Only the first column name was changed, and the other six mappings must come back with it.
    EXPECT_EQ(record->getMappings().size(), 7u);
    // A count of 2 would mean that the built-in default had been added beside the stored one.
    EXPECT_EQ(database->size(), 1u);
}

// Linked files

TEST_F(ConfigurationTest, LinkedFileForms) {
    ExternalFile file;
    file.setName(String("/projects/Project Notes.rev4.csv"));
    file.setType(ExternalFile::csv);
    std::string text = xmlText(&file);
    // A table type writes its settings even when none was set: an empty separator, zeros and an
    // empty list of mappings.
    for (const char* part : {"<separator></separator>", "<isQuoted>0</isQuoted>", "<isHeader>0</isHeader>",
                             "<mappings/>", "<type>csv</type>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    file.setType(ExternalFile::xml);
    text = xmlText(&file);
    // The start tag is cut off at its first closing bracket, so its attributes need not be known.
    // The rest shows that the xml type writes none of the table settings.
    EXPECT_EQ(text.substr(text.find('>') + 1),
              "<name>/projects/Project Notes.rev4.csv</name><type>xml</type></externalFile>");

    String display;
    // The folder and the last extension are dropped, and only those: ".csv" goes, but ".rev4"
    // stays.
    file.getDisplayName(display);
    EXPECT_EQ(str(display), "Project Notes.rev4");
    file.getLongName(display);
    EXPECT_EQ(str(display), "Project Notes.rev4");
    EXPECT_EQ(str(file.getRecordName()), "/projects/Project Notes.rev4.csv");
    // The only dot is the first character, so the whole name counts as an extension and nothing is
    // left to show.
    file.setName(String("/projects/.notes"));
    file.getDisplayName(display);
    EXPECT_EQ(str(display), "");
    file.setName(String("/projects/plain"));
    file.getDisplayName(display);
    EXPECT_EQ(str(display), "plain");

    // A table read back keeps its settings; an upper-case type word reads as xml.
    ExternalFile read;
    ASSERT_TRUE(readXml("<externalFile><name>a.txt</name><type>txt</type><separator>;</separator><isQuoted>1</isQuoted>"
                        "<mappings><mapping><columnName>K</columnName><type>name</type></mapping></mappings>"
                        "</externalFile>",
                        &read));
    EXPECT_EQ(read.getType(), ExternalFile::txt);
    EXPECT_EQ(str(read.getSeparator()), ";");
    EXPECT_TRUE(read.isQuoted());
    EXPECT_EQ(read.getMappings().size(), 1u);
    // The record is cleared so that nothing from the first document can stand in for what the
    // second one lacks.
    read.clear();
    ASSERT_TRUE(readXml("<externalFile><name>a.csv</name><type>CSV</type></externalFile>", &read));
    EXPECT_EQ(read.getType(), ExternalFile::xml);

    // Setting the stored mappings again still stamps the record.
    const DateTime before = read.getEditTime();
    // The clock has to move on before the call, because the comparison below is strict and an
    // equal time would fail it.
    tick();
    read.setMappings(read.getMappings());
    EXPECT_TRUE(before < read.getEditTime());

    ExternalFileDatabase database;
    EXPECT_FALSE(database.isKeptOnReset());
    UserDatabaseCollection collection;
    database.exportRecords(collection, false, {});
    EXPECT_STREQ(collection.getName(), "keynotesAttributes");
}

} // namespace
