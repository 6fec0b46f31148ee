// The deleted-records database 'DLDB' of the project: its entries' names, the purge of a record from the
// test database 'TSTD', re-flagging after an import and the sweep, and its XML.
#include "UserDatabaseFixture.h"

using namespace presetstest;

namespace {

// Records removed from a database leave entries here, stored under the record's own Guid and
// carrying the code of the database they came from. The tests follow that cycle: purgeRecord makes
// or renews an entry, an import may bring the record back, reflagRecords then marks the entry cut,
// and sweepRecords removes returned records again unless their entries are cut. Reflagging
// therefore has to come before the sweep. The records live in the project's test database while
// the entries have their own store, so the checks look at both sides after a step.
constexpr std::uint32_t kTestCode = 1414747204; // 'TSTD'

class DeletedTest : public DatabaseTest {
protected:
    // Gives null when no entry has the key. The tests use the result unchecked, so the entry must
    // have been made before.
    std::shared_ptr<DeletedRecord> entry(char k) { return deleted()->findRecord(key(k), false); }
};

} // namespace

TEST_F(DeletedTest, EntriesAreNamedDeletedAndNumbered) {
    EXPECT_EQ(TestDatabase::kPackageCode, kTestCode);
    EXPECT_EQ(DeletedDatabase::kPackageCode, 1145848898u);
    // The first Guid names a record to copy, null for none; the last is the key to use, null for a
    // generated one.
    const Guid a = deleted()->insertRecord(Guid(), String(), Guid());
    const Guid b = deleted()->insertRecord(Guid(), String("x"), Guid());
    const Guid c = deleted()->insertRecord(Guid(), String("y"), key('3'));
    EXPECT_EQ(str(deleted()->findRecord(a, false)->getRecordName()), "Deleted");
    // The name passed in, "x", is not used: an entry is called "Deleted" and gets the next free
    // number.
    EXPECT_EQ(str(deleted()->findRecord(b, false)->getRecordName()), "Deleted1");
    EXPECT_EQ(str(deleted()->findRecord(c, false)->getRecordName()), "Deleted2");
    EXPECT_EQ(deleted()->findRecord(c, false)->getDatabaseId(), 0u);
    // A copy of an entry keeps its code (and takes the source's name, numbered).
    deleted()->findRecord(c, false)->setDatabaseId(kTestCode);
    const Guid d = deleted()->insertRecord(c, String(), Guid());
    EXPECT_EQ(deleted()->findRecord(d, false)->getDatabaseId(), kTestCode);
    EXPECT_EQ(str(deleted()->findRecord(d, false)->getRecordName()), "Deleted3");
}

TEST_F(DeletedTest, PurgingARecord) {
    put(*db(), key('1'), "Wall");
    put(*db(), key('2'), "Door");
    deleted()->purgeRecord(*db(), key('1'));
    EXPECT_EQ(db()->findRecord(key('1'), false), nullptr);
    EXPECT_EQ(db()->size(), 1u);
    ASSERT_EQ(deleted()->size(), 1u);
    // The pointer is kept across the later purges, so the checks on g hold only if a purge changes
    // the stored entry in place and does not replace it.
    auto g = entry('1');
    EXPECT_EQ(g->getDatabaseId(), kTestCode);
    EXPECT_FALSE(g->isCut());
    EXPECT_EQ(str(g->getRecordName()), "Deleted");
    // The cut attribute is left out while the flag is clear, and the code is written as a decimal
    // number.
    EXPECT_EQ(xmlText(deleted(), false), "<deletedDatabase><records><deletedRecord key=\"11111111-1111-1111-1111-"
                                         "111111111111\" edit=\"2024-01-01T00:00:00Z\" databaseID=\"1414747204\">"
                                         "<name>Deleted</name></deletedRecord></records></deletedDatabase>");

    // Again: the one entry only has its cut flag cleared.
    g->setCut(true);
    tick();
    const DateTime flagged = g->getEditTime();
    // The clock has to move before the purge, or a new stamp could equal the old one and the
    // greater-than check would fail.
    tick();
    deleted()->purgeRecord(*db(), key('1'));
    EXPECT_EQ(deleted()->size(), 1u);
    EXPECT_FALSE(g->isCut());
    EXPECT_GT(g->getEditTime(), flagged); // the flag changed
    tick();
    const DateTime cleared = g->getEditTime();
    // The record is long gone, the flag is clear and the code already matches, so the entry keeps
    // its edit time.
    deleted()->purgeRecord(*db(), key('1'));
    EXPECT_EQ(g->getEditTime(), cleared); // nothing changed

    // An entry of another database is taken over and stamped.
    deleted()->insertRecord(Guid(), String(), key('2'));
    entry('2')->setDatabaseId(hostapi::fourCC("KNDB"));
    // An empty time makes the new stamp visible. No tick() follows, so the stamp can be compared
    // with the current time.
    entry('2')->setEditTime(DateTime());
    deleted()->purgeRecord(*db(), key('2'));
    EXPECT_EQ(entry('2')->getDatabaseId(), kTestCode);
    EXPECT_EQ(entry('2')->getEditTime(), DateTime(true));
    EXPECT_EQ(db()->size(), 0u);
}

TEST_F(DeletedTest, ReflagAndSweep) {
    put(*db(), key('1'), "Back");
    put(*db(), key('2'), "Purged");
    deleted()->purgeRecord(*db(), key('1'));
    deleted()->purgeRecord(*db(), key('2'));
    deleted()->purgeRecord(*db(), key('3')); // no record: an entry all the same
    deleted()->insertRecord(Guid(), String(), key('4'));
    entry('4')->setDatabaseId(hostapi::fourCC("KNDB"));
    // An import brings both back, and a record under the other code's key.
    TestDatabase file;
    put(file, key('1'), "Back");
    put(file, key('2'), "Purged", "", true);
    put(file, key('4'), "Other");
    UserDatabaseCollection out;
    file.exportRecords(out, false, {});
    // Exported without a copy, so the read below goes straight into the project's database.
    UserDatabaseCollection in;
    db()->exportRecords(in, false, {});
    ASSERT_TRUE(readXml(xmlText(&out, true), &in));
    // Keys 1, 2 and 4 come from the file; key 3 has an entry but no record.
    ASSERT_EQ(db()->size(), 3u);

    // An entry is flagged when its code is this database's and a record is stored under its key.
    // Record 2 is itself cut, yet its entry is flagged too.
    deleted()->reflagRecords(*db());
    EXPECT_TRUE(entry('1')->isCut());
    EXPECT_TRUE(entry('2')->isCut());
    EXPECT_FALSE(entry('3')->isCut());
    EXPECT_FALSE(entry('4')->isCut()); // another database's entry

    entry('2')->setCut(false); // purged again later, by hand
    // Record 1 stays because its entry is cut, record 2 goes because its entry was cleared, and
    // record 4 stays although its entry is not cut, since that entry has another code.
    deleted()->sweepRecords(*db());
    EXPECT_NE(db()->findRecord(key('1'), false), nullptr);
    EXPECT_EQ(db()->findRecord(key('2'), false), nullptr);
    EXPECT_NE(db()->findRecord(key('4'), false), nullptr);
    EXPECT_EQ(deleted()->size(), 4u); // entries stay

    EXPECT_TRUE(deleted()->getDeletedRecords(hostapi::fourCC("LBLS"))->empty());
    auto ours = deleted()->getDeletedRecords(kTestCode);
    ASSERT_EQ(ours->size(), 3u);
    // By lower-case name: "Deleted", "Deleted1", "Deleted2" in the order they were inserted.
    EXPECT_EQ((*ours)[0].first, key('1'));
    EXPECT_EQ((*ours)[1].first, key('2'));
    EXPECT_EQ((*ours)[2].first, key('3'));
}

TEST_F(DeletedTest, EqualNamesKeepGuidOrder) {
    for (char k : {'3', '1', '2'}) {
        // Putting entries straight into the store skips the numbering of insertRecord, so their
        // names can be equal. Names compare without case, which leaves the Guid to decide: put in
        // as 3, 1, 2, they are listed as 1, 2, 3.
        deleted()->getRecords().put(key(k), std::make_shared<DeletedRecord>(false));
        entry(k)->setDatabaseId(kTestCode);
    }
    entry('2')->setName(String("deleted"));
    auto list = deleted()->getDeletedRecords(kTestCode);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].first, key('1'));
    EXPECT_EQ((*list)[1].first, key('2'));
    EXPECT_EQ((*list)[2].first, key('3'));
}

TEST_F(DeletedTest, XMLFormAndExport) {
    deleted()->insertRecord(Guid(), String(), key('1'));
    deleted()->insertRecord(Guid(), String(), key('2'));
    entry('2')->setDatabaseId(kTestCode);
    entry('2')->setCut(true);
    const std::string text = xmlText(deleted(), false);
    // A code of 0 is not written, and reading an entry without the attribute gives 0 again.
    EXPECT_EQ(text.find("databaseID=\"0\""), std::string::npos);
    EXPECT_NE(text.find("key=\"22222222-2222-2222-2222-222222222222\" cut=\"1\" edit="), std::string::npos);

    DeletedDatabase read;
    read.reset();
    ASSERT_TRUE(readXml(text, &read));
    EXPECT_EQ(read.findRecord(key('1'), false)->getDatabaseId(), 0u);
    EXPECT_EQ(read.findRecord(key('2'), false)->getDatabaseId(), kTestCode);
    EXPECT_TRUE(read.findRecord(key('2'), false)->isCut());
    EXPECT_EQ(str(read.findRecord(key('2'), false)->getRecordName()), "Deleted1");
    // Writing what was read gives the same text, so names, flags, codes and edit times all survive
    // the round trip.
    EXPECT_EQ(xmlText(&read, false), text);

    UserDatabaseCollection collection;
    deleted()->exportRecords(collection, true, {});
    EXPECT_STREQ(collection.getName(), "deletedRecords");
    // The caller owns the package it takes, hence the unique_ptr.
    std::unique_ptr<Package> copy(collection.takePackage(DeletedDatabase::kPackageCode));
    ASSERT_NE(dynamic_cast<DeletedDatabase*>(copy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<DeletedDatabase*>(copy.get())->size(), 2u);
    // The copy has record objects of its own, so changing one does not touch the project's entry.
    EXPECT_NE(dynamic_cast<DeletedDatabase*>(copy.get())->findRecord(key('1'), false), entry('1'));
}
