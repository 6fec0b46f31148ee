// Exchange files of a database through its filtered view: what a filter keeps out of a written file, and
// what a read merges into the database, directly or into the collection's copy.
#include "UserDatabaseFixture.h"

#include "Src/Environment/DataFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace presetstest;

namespace {

using Pair = TestDatabase::Pair;

// Records travel from one database through XML text into another, with filters deciding what
// passes in either direction. ExchangeTest fills the project's database with three records,
// exportFile turns them into the text of a file, and the reading tests feed that text to a second
// database through a UserDatabaseCollection. The second argument of exportRecords chooses the
// target of a read: false merges into the database itself, true into a copy held by the
// collection, which takePackage or commitCollection then hands on. On a read the filters are asked
// first, and the edit time decides between two records with the same key.
struct LiveOnly : TestDatabase::Filter {
    bool accept(const Pair& p, const Pair&) const override { return !p.second->isCut(); }
};
struct Nothing : TestDatabase::Filter {
    bool accept(const Pair&, const Pair&) const override { return false; }
};
// Counts what it is asked and remembers the last pair of stored records it saw.
struct Watch : TestDatabase::Filter {
    // On a read the first pair comes from the file and the second is what the database holds under
    // that key. Accepting everything lets the test count calls without changing the merge.
    bool accept(const Pair&, const Pair& other) const override {
        ++asked;
        lastOther = other.second;
        return true;
    }
    // Mutable because accept is const.
    mutable int asked = 0;
    mutable std::shared_ptr<TestRecord> lastOther;
};

// The tests vary the year to order the edit times; at(2017) is written as 2017-03-09T14:05:00Z.
DateTime at(int year, int second = 0) {
    DateTime t;
    t.set(year, 3, 9, 14, 5, second);
    return t;
}

// The written forms of key('1'), key('2') and key('3'), as they appear in the expected XML.
const char kK1[] = "11111111-1111-1111-1111-111111111111";
const char kK2[] = "22222222-2222-2222-2222-222222222222";
const char kK3[] = "33333333-3333-3333-3333-333333333333";

class ExchangeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        put(*db(), key('1'), "Alpha", "first & last")->setEditTime(at(2017));
        put(*db(), key('2'), "Beta", "gone", true)->setEditTime(at(2018));
        put(*db(), key('3'), "Gamma", "")->setEditTime(at(2019));
        // The default is deliberately not the first live record, which is Alpha: a default read
        // from a file can then be told from one that getDefaultKey has repaired.
        db()->setDefaultKey(key('3'));
    }

    // The database's export, written to a file by the XML writer.
    std::string exportFile(const TestDatabase::FilterList& filters) {
        UserDatabaseCollection collection;
        db()->exportRecords(collection, false, filters);
        // The process id in the name keeps test processes running at the same time from writing
        // the same file.
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kestrova-userdb-" + std::to_string(::getpid()) + ".xml");
        {
            // The block ends the writer, the buffer and the file, in that order, before the text
            // is read back; without it, output still held in a buffer could be missing.
            DataFile file(String(path.string().c_str()), 3, true);
            DataBufferOut out(&file);
            XMLWriter writer(&out);
            EXPECT_TRUE(writer.write(&collection, true, true, true, false));
        }
        // Binary mode keeps line ends as written, since the tests compare the text exactly.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(path);
        return text.str();
    }
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

} // namespace

TEST_F(ExchangeTest, AFilterKeepsRecordsOutOfTheFile) {
    // Beta is cut and so left out. The ampersand is escaped, and an empty text still gets its
    // element.
    EXPECT_EQ(exportFile({std::make_shared<LiveOnly>()}), kDeclaration +
                                                              "<testRecords>\n"
                                                              "\t<testDatabase>\n"
                                                              "\t\t<default>" +
                                                              kK3 +
                                                              "</default>\n"
                                                              "\t\t<records>\n"
                                                              "\t\t\t<testRecord key=\"" +
                                                              kK1 +
                                                              "\" edit=\"2017-03-09T14:05:00Z\">\n"
                                                              "\t\t\t\t<name>Alpha</name>\n"
                                                              "\t\t\t\t<text>first &amp; last</text>\n"
                                                              "\t\t\t</testRecord>\n"
                                                              "\t\t\t<testRecord key=\"" +
                                                              kK3 +
                                                              "\" edit=\"2019-03-09T14:05:00Z\">\n"
                                                              "\t\t\t\t<name>Gamma</name>\n"
                                                              "\t\t\t\t<text></text>\n"
                                                              "\t\t\t</testRecord>\n"
                                                              "\t\t</records>\n"
                                                              "\t</testDatabase>\n"
                                                              "</testRecords>\n");

    // Filters act on records, not on the default key: with all three refused, the file still names
    // Gamma as default and has an empty records element.
    const std::string none = exportFile({std::make_shared<Nothing>()});
    EXPECT_NE(none.find(std::string("\t\t<default>") + kK3 + "</default>\n\t\t<records></records>\n"),
              std::string::npos)
        << none;
    EXPECT_EQ(none.find("<testRecord "), std::string::npos);

    // An empty entry in the list is no filter; an empty list writes what the store holds.
    EXPECT_EQ(exportFile({nullptr, std::make_shared<LiveOnly>(), nullptr}), exportFile({std::make_shared<LiveOnly>()}));
    const std::string all = exportFile({});
    EXPECT_NE(all.find(std::string("<testRecord key=\"") + kK2 + "\" cut=\"1\" edit=\"2018-03-09T14:05:00Z\">"),
              std::string::npos)
        << all;
    // A view without filters writes the same XML as the database itself.
    TestDatabase::FilteredProxy view(db(), {});
    EXPECT_EQ(xmlText(&view, false), xmlText(db(), false));
}

TEST_F(ExchangeTest, ReadingMergesByEditTime) {
    const std::string file = exportFile({});
    TestDatabase target;
    put(target, key('1'), "Alpha old", "old")->setEditTime(at(2016)); // the file's copy is later
    auto newer = put(target, key('3'), "Gamma new", "new");           // later than the file's
    newer->setEditTime(at(2020));
    // Both edit times are 2018, and a tie keeps the stored record.
    auto equal = put(target, key('2'), "Beta mine", "mine", true);
    equal->setEditTime(at(2018));
    put(target, key('4'), "Gamma");

    UserDatabaseCollection collection;
    auto watch = std::make_shared<Watch>();
    target.exportRecords(collection, false, {watch});
    ASSERT_TRUE(readXml(file, &collection));
    // Asked once for each of the file's three records, including the two that the merge then
    // leaves as they were.
    EXPECT_EQ(watch->asked, 3);
    EXPECT_EQ(watch->lastOther, newer); // a read shows the filter what the database holds

    EXPECT_EQ(target.size(), 4u);
    EXPECT_EQ(nameOf(target, key('1')), "Alpha");
    EXPECT_EQ(str(target.findRecord(key('1'), false)->text), "first & last");
    // Comparing pointers, not names, shows that the stored object itself was kept.
    EXPECT_EQ(target.findRecord(key('2'), false), equal);
    EXPECT_EQ(target.findRecord(key('3'), false), newer);
    // The target had set no default, so this one comes from the file.
    EXPECT_EQ(target.getDefaultKey(), key('3'));

    // A file without "default" leaves the key null; the next getDefaultKey repairs it.
    std::string withoutDefault = file;
    const std::size_t from = withoutDefault.find("\t\t<default>");
    // Erases the whole line, from its tabs through the line break; the 1 added covers the break
    // itself.
    withoutDefault.erase(from, withoutDefault.find('\n', from) + 1 - from);
    TestDatabase second;
    put(second, key('2'), "Beta", "", true);
    put(second, key('5'), "Epsilon");
    UserDatabaseCollection again;
    second.exportRecords(again, false, {std::make_shared<LiveOnly>()});
    ASSERT_TRUE(readXml(withoutDefault, &again));
    // The XML has to be checked before getDefaultKey is called, because that call fills in the
    // missing key.
    EXPECT_EQ(xmlText(&second, false).find("<default>"), std::string::npos);
    EXPECT_EQ(nameOf(second, key('3')), "Gamma");
    EXPECT_EQ(nameOf(second, key('2')), "Beta"); // the cut copy in the file was refused
    EXPECT_EQ(second.getDefaultKey(), key('1')); // the first live record
}

TEST_F(ExchangeTest, ReadingNumbersNewNamesAgainstStoredOnes) {
    const std::string file = exportFile({});
    TestDatabase target;
    // Names are made unique across different keys: the incoming Alpha of key 1 meets this live one
    // and becomes "Alpha1".
    put(target, key('7'), "Alpha");
    // Here the stored record is cut and the incoming Gamma is live, so the newcomer keeps the name
    // and the stored one is numbered.
    put(target, key('8'), "Gamma", "", true);
    UserDatabaseCollection collection;
    target.exportRecords(collection, false, {});
    ASSERT_TRUE(readXml(file, &collection));
    EXPECT_EQ(nameOf(target, key('1')), "Alpha1");
    EXPECT_EQ(nameOf(target, key('3')), "Gamma");
    EXPECT_EQ(nameOf(target, key('8')), "Gamma1"); // the cut record gave way
}

TEST_F(ExchangeTest, ReadingIntoTheCollectionsCopy) {
    const std::string file = exportFile({});
    TestDatabase target;
    put(target, key('5'), "Mine");
    UserDatabaseCollection collection;
    target.exportRecords(collection, true, {});
    ASSERT_TRUE(readXml(file, &collection));
    EXPECT_EQ(target.size(), 1u); // unchanged
    // Ownership passes to the caller and the collection no longer has the package, so the second
    // call below returns null.
    std::unique_ptr<Package> taken(collection.takePackage(TestDatabase::kPackageCode));
    auto* copy = dynamic_cast<TestDatabase*>(taken.get());
    ASSERT_NE(copy, nullptr);
    // The target's own record plus the three from the file.
    EXPECT_EQ(copy->size(), 4u);
    EXPECT_EQ(nameOf(*copy, key('5')), "Mine");
    EXPECT_EQ(copy->getDefaultKey(), key('3'));
    EXPECT_EQ(collection.takePackage(TestDatabase::kPackageCode), nullptr);

    // commitCollection hands what a collection holds to the project.
    UserDatabaseCollection toProject;
    // A new collection is needed, as the first one has given its package away.
    target.exportRecords(toProject, true, {});
    ASSERT_TRUE(readXml(file, &toProject));
    // Called on target, but the result lands in the project's database: Mine joins the three keys
    // it had, making 4.
    EXPECT_TRUE(target.commitCollection(toProject));
    EXPECT_EQ(db()->size(), 4u);
    EXPECT_EQ(nameOf(*db(), key('5')), "Mine");
}

TEST_F(ExchangeTest, RecordsThatDoNotArriveAsPairsAreIgnored) {
    // The 2030 edit time is later than Alpha's 2017, so the keyed record replaces it. The element
    // of another name, the record without a key and the unknown element after the records are
    // skipped, and the read still succeeds.
    const std::string file = kDeclaration + "<testRecords><testDatabase><records>" + "<testRecord key=\"" + kK1 +
                             "\" edit=\"2030-01-01T00:00:00Z\"><name>New</name></testRecord>" + "<other key=\"" + kK2 +
                             "\"/><testRecord><name>No key</name></testRecord>" +
                             "</records><unknown/></testDatabase></testRecords>";
    UserDatabaseCollection collection;
    db()->exportRecords(collection, false, {});
    ASSERT_TRUE(readXml(file, &collection));
    EXPECT_EQ(db()->size(), 3u);
    EXPECT_EQ(nameOf(*db(), key('1')), "New");
    // A record without a key must not end up stored under the null Guid.
    EXPECT_EQ(db()->findRecord(Guid(), false), nullptr);
}
