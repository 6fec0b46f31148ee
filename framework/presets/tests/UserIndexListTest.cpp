// Index lists of the test database: the records they name, sorted or in list order, the database they
// look in, their XML, and the reply that carries a list back to a command's sender.
#include "UserDatabaseFixture.h"

#include "presets/UserIndexList.h"

using namespace presetstest;

namespace {

using TestList = UserIndexList<TestRecord, TestDatabase>;

} // namespace

TEST_F(DatabaseTest, IndexListRecords) {
    auto beta = put(*db(), key('1'), "beta");
    auto alpha = put(*db(), key('2'), "Alpha");
    TestList list;
    list.assign({key('1'), key('9'), key('2'), key('1')});

    auto sorted = list.getRecords(true);
    ASSERT_EQ(sorted->size(), 4u);
    EXPECT_EQ((*sorted)[0], TestList::Entry(1, nullptr)); // the missing one first
    EXPECT_EQ((*sorted)[1], TestList::Entry(2, alpha));
    EXPECT_EQ((*sorted)[2], TestList::Entry(0, beta));
    EXPECT_EQ((*sorted)[3], TestList::Entry(3, beta)); // the same key twice: its record twice, in list order
    auto plain = list.getRecords(false);
    EXPECT_EQ((*plain)[1], TestList::Entry(1, nullptr));
    EXPECT_EQ((*plain)[3], TestList::Entry(3, beta));
    EXPECT_EQ(db()->size(), 2u); // no placeholder was made

    EXPECT_EQ(list.getRecord(2), alpha);
    EXPECT_EQ(list.getRecord(1), nullptr);
    EXPECT_EQ(list.getRecord(4), nullptr);

    // A database of its own, or one given, is used instead of the project's.
    TestDatabase other;
    put(other, key('9'), "nine");
    EXPECT_EQ(str((*list.getRecords(false, &other))[1].second->getRecordName()), "nine");
    TestList own(&other);
    own.push_back(key('9'));
    EXPECT_EQ(str(own.getRecord(0)->getRecordName()), "nine");
    TestList copy(own);
    EXPECT_EQ(copy.getDatabase(), &other);
    EXPECT_EQ(copy.size(), 1u);
}

TEST_F(DatabaseTest, IndexListWithoutADatabase) {
    // A project without a 'TSTD' package.
    put(*db(), key('1'), "one");
    TestList list;
    list.assign({key('1'), key('2')});
    delete projectPackageStore()->takePackage(TestDatabase::kPackageCode);
    ASSERT_EQ(db(), nullptr);
    EXPECT_TRUE(list.getRecords(true)->empty());
    EXPECT_EQ(list.getRecord(0), nullptr);
}

TEST_F(DatabaseTest, IndexListXML) {
    TestList list(nullptr, "testList");
    EXPECT_EQ(xmlText(&list, false), "<testList/>");
    list.assign({key('2'), Guid(), key('1')});
    const std::string text = xmlText(&list, false);
    EXPECT_EQ(text, "<testList><index>22222222-2222-2222-2222-222222222222</index>"
                    "<index>00000000-0000-0000-0000-000000000000</index>"
                    "<index>11111111-1111-1111-1111-111111111111</index></testList>");
    TestList read(nullptr, "testList");
    read.push_back(key('7')); // cleared before the read
    ASSERT_TRUE(readXml("<testList><index>22222222-2222-2222-2222-222222222222</index><other/>"
                        "<index>00000000-0000-0000-0000-000000000000</index>"
                        "<index>11111111-1111-1111-1111-111111111111</index></testList>",
                        &read));
    EXPECT_EQ(static_cast<const std::vector<Guid>&>(read), static_cast<const std::vector<Guid>&>(list));
}

TEST_F(DatabaseTest, IndexListReplies) {
    auto chosen = std::make_shared<TestList>();
    chosen->push_back(key('3'));
    TestList::Receiver receiver;
    Event event(EventType(hostapi::fourCC("TEST"), hostapi::fourCC("PICK")), &receiver);
    event.reply(boost::shared_ptr<Message>(new TestList::Message(chosen)));
    EXPECT_EQ(receiver.getList(), chosen);
    event.reply(boost::shared_ptr<Message>(new Message())); // other replies are ignored
    EXPECT_EQ(receiver.getList(), chosen);
    std::unique_ptr<Message> clone(TestList::Message(chosen).clone());
    EXPECT_EQ(dynamic_cast<TestList::Message*>(clone.get())->getList(), chosen); // the clone shares the list
}
