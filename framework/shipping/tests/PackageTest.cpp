// Packages and the package store: the memory-block and document forms, reading that keeps the data a
// block cannot replace, and the store operations.
#include "ShippingFixture.h"
#include "TestRecords.h"

#include "Src/Environment/HostEvents.h"
#include "Src/Environment/MemoryBlock.h"

using namespace kestrova;
using namespace shippingtest;

namespace {

std::string blockText(MemoryBlock& block) {
    return block.getSize() > 0 ? std::string(block.getData(), static_cast<std::size_t>(block.getSize())) : "";
}

MemoryBlock blockOf(const std::string& text) {
    return MemoryBlock(text.data(), static_cast<int>(text.size()));
}

DateTime at(int y, int mo, int d, int h, int mi, int s, int offset) {
    DateTime t;
    t.set(y, mo, d, h, mi, s);
    t.setOffset(offset);
    return t;
}

// A record package that counts its deletions.
class CountedRecords : public RecordPackage {
public:
    explicit CountedRecords(int& deleted) : deleted_(deleted) {}
    ~CountedRecords() override { ++deleted_; }

private:
    int& deleted_;
};

class AcceptNothing : public PackageStore::Filter {
public:
    bool accept(const Package&) const override { return false; }
};

} // namespace

TEST_F(ShippingTest, MemoryBlockFormOfAStore) {
    PackageStore store;
    std::unique_ptr<MemoryBlock> empty(store.writePackages());
    EXPECT_EQ(empty->getSize(), 0);

    RecordPackage records;
    NoteRecord& note = records.add("First <one>");
    note.setEditTime(at(2017, 3, 9, 14, 5, 7, 780));
    note.text = "a & b";
    note.size = 1234567;
    note.key = Guid(String("0123ABCD-0000-0000-0000-00000000FFFF"));
    note.done = true;
    note.setCut(true);
    note.setEditTime(at(2017, 3, 9, 14, 5, 7, 780));
    SettingsPackage settings;
    settings.title = "T";
    settings.count = 3;
    store.setPackage(settings, false);
    store.setPackage(records, false);

    std::unique_ptr<MemoryBlock> block(store.writePackages());
    const std::string expected = "<testRecords><notes><note cut=\"1\" edit=\"2017-03-09T14:05:07+13:00\" "
                                 "key=\"0123ABCD-0000-0000-0000-00000000FFFF\"><name>First &lt;one&gt;</name>"
                                 "<text>a &amp; b</text><size>1234567</size><done>1</done></note></notes>"
                                 "</testRecords><testSettings><title>T</title><count>3</count>"
                                 "<ratio>0.5</ratio></testSettings>";
    EXPECT_EQ(blockText(*block), expected);

    // Read back into a store of freshly registered packages.
    PackageStore back;
    back.setPackage(RecordPackage(), false);
    back.setPackage(SettingsPackage(), false);
    ASSERT_TRUE(back.readPackages(*block, false));
    auto* r = dynamic_cast<RecordPackage*>(back.findPackage(kRecordsCode));
    ASSERT_EQ(r->list.notes.size(), 1u);
    const NoteRecord& n = *r->list.notes[0];
    EXPECT_EQ(str(n.getRecordName()), "First <one>");
    EXPECT_TRUE(n.isCut());
    EXPECT_EQ(n.getEditTime().getOffset(), 780);
    EXPECT_EQ(n.getEditTime().getHour(), 14);
    EXPECT_EQ(n.size, 1234567.0);
    EXPECT_EQ(n.key, note.key);
    EXPECT_TRUE(n.done);
    EXPECT_EQ(dynamic_cast<SettingsPackage*>(back.findPackage(kSettingsCode))->count, 3);
    std::unique_ptr<MemoryBlock> again(back.writePackages());
    EXPECT_EQ(blockText(*again), expected);

    // The codes form: in the given order, twice when given twice, missing codes skipped.
    PackageCodes codes = {kSettingsCode, 0x1234, kSettingsCode};
    std::unique_ptr<MemoryBlock> twice(store.writePackages(&codes));
    const std::string one = "<testSettings><title>T</title><count>3</count><ratio>0.5</ratio></testSettings>";
    EXPECT_EQ(blockText(*twice), one + one);
}

TEST_F(ShippingTest, ReadingBlocks) {
    PackageStore store;
    SettingsPackage settings;
    settings.title = "kept";
    settings.count = 9;
    store.setPackage(settings, false);
    auto current = [&] { return dynamic_cast<SettingsPackage*>(store.findPackage(kSettingsCode)); };

    // An element no package takes is skipped; a missing package element ends in its reset state.
    MemoryBlock unknown = blockOf("<other><x>1</x></other><testSettings><count>4</count></testSettings>");
    ASSERT_TRUE(store.readPackages(unknown, false));
    EXPECT_EQ(current()->count, 4);
    EXPECT_EQ(str(current()->title), "default");

    // Read twice: the second wins.
    MemoryBlock twice = blockOf("<testSettings><count>5</count></testSettings><testSettings><count>6</count>"
                                "</testSettings>");
    ASSERT_TRUE(store.readPackages(twice, false));
    EXPECT_EQ(current()->count, 6);

    // A block that does not read changes nothing.
    current()->title = "mine";
    for (const char* bad : {"<testSettings><count>7</count>", "<testSettings><title>x</nope></testSettings>",
                            "<testSettings><count>7</count></testSettings><"}) {
        MemoryBlock block = blockOf(bad);
        EXPECT_FALSE(store.readPackages(block, false)) << bad;
        EXPECT_EQ(current()->count, 6) << bad;
        EXPECT_EQ(str(current()->title), "mine") << bad;
    }

    // The store keeps its package objects: a pointer taken before a read sees what the read gave, and
    // after a failed read still the values it held.
    SettingsPackage* held = current();
    MemoryBlock good = blockOf("<testSettings><title>new</title><count>8</count></testSettings>");
    ASSERT_TRUE(store.readPackages(good, false));
    EXPECT_EQ(current(), held);
    EXPECT_EQ(held->count, 8);
    EXPECT_EQ(str(held->title), "new");
    MemoryBlock bad = blockOf("<testSettings><count>3</count><title>x</testSettings>");
    EXPECT_FALSE(store.readPackages(bad, false));
    EXPECT_EQ(current(), held);
    EXPECT_EQ(held->count, 8);
    EXPECT_EQ(str(held->title), "new");

    // An empty block clears the store.
    MemoryBlock empty;
    ASSERT_TRUE(store.readPackages(empty, false));
    EXPECT_EQ(current()->count, 1);
}

TEST_F(ShippingTest, DocumentFormOfAStore) {
    PackageStore none("frameworkPreferenceStore");
    EXPECT_EQ(writeFile(&none),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<frameworkPreferenceStore></frameworkPreferenceStore>\n");

    PackageStore store("frameworkPreferenceStore");
    SettingsPackage settings;
    settings.title = "t";
    store.setPackage(settings, false);
    const std::string text = writeFile(&store);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                    "<frameworkPreferenceStore>\n"
                    "\t<testSettings>\n"
                    "\t\t<title>t</title>\n"
                    "\t\t<count>1</count>\n"
                    "\t\t<ratio>0.5</ratio>\n"
                    "\t</testSettings>\n"
                    "</frameworkPreferenceStore>\n");
    PackageStore back("frameworkPreferenceStore");
    back.setPackage(SettingsPackage(), false);
    ASSERT_TRUE(readXml(text, &back));
    EXPECT_EQ(str(dynamic_cast<SettingsPackage*>(back.findPackage(kSettingsCode))->title), "t");
}

TEST_F(ShippingTest, StoreOperations) {
    PackageStore store;
    SettingsPackage::destroyed() = 0;
    auto* first = new SettingsPackage();
    store.adoptPackage(first, false);
    store.setPackage(*first, false); // the very object: nothing stored
    EXPECT_EQ(store.findPackage(kSettingsCode), first);
    store.adoptPackage(new SettingsPackage(), false); // replacing deletes the old one
    EXPECT_EQ(SettingsPackage::destroyed(), 1);

    store.setFilter(new AcceptNothing());
    EXPECT_EQ(store.findPackage(kSettingsCode, true), nullptr);
    EXPECT_NE(store.findPackage(kSettingsCode, false), nullptr);
    EXPECT_EQ(store.makeMember(0, false), nullptr);
    EXPECT_FALSE(store.hasExportablePackages());
    std::unique_ptr<PackageStore> copy(store.clone());
    EXPECT_EQ(copy->getFilter(), nullptr);
    EXPECT_TRUE(copy->hasExportablePackages());
    store.setFilter(nullptr);

    RecordPackage records;
    records.add("n");
    store.setPackage(records, false);
    dynamic_cast<SettingsPackage*>(store.findPackage(kSettingsCode))->exportable = false;
    std::unique_ptr<PackageStore> exported(store.makeExportStore());
    EXPECT_EQ(exported->getCount(), 0u); // records give no export copy, settings refuse theirs

    PackageCodes codes;
    store.getCodes(codes);
    EXPECT_EQ(codes, (PackageCodes{kRecordsCode, kSettingsCode}));

    // Reset on close: only packages not kept.
    auto* settings = dynamic_cast<SettingsPackage*>(store.findPackage(kSettingsCode));
    settings->count = 5;
    store.resetPackages(true);
    EXPECT_EQ(settings->count, 1);
    EXPECT_EQ(dynamic_cast<RecordPackage*>(store.findPackage(kRecordsCode))->list.notes.size(), 1u);

    // Merging: a package of the same code merges, a new one is copied in.
    PackageStore other;
    SettingsPackage more;
    more.count = 10;
    other.setPackage(more, false);
    PackageStore target;
    target.setPackage(SettingsPackage(), false);
    target.mergeStore(other);
    EXPECT_EQ(dynamic_cast<SettingsPackage*>(target.findPackage(kSettingsCode))->count, 11);
    other.setPackage(records, false);
    target.mergeStore(other);
    EXPECT_NE(target.findPackage(kRecordsCode), nullptr);

    Package* taken = store.takePackage(kRecordsCode);
    EXPECT_EQ(store.findPackage(kRecordsCode), nullptr);
    delete taken;
}

TEST_F(ShippingTest, UserDatabaseCollectionWalksItsItems) {
    auto* records = new RecordPackage();
    records->add("a");
    {
        UserDatabaseCollection collection;
        collection.setName("kestrovaTest");
        collection.addDatabase(new XMLAssemblyProxy(records), records);
        EXPECT_EQ(collection.findPackage(kRecordsCode), records);
        const std::string text = writeMemory(&collection);
        EXPECT_EQ(text.substr(0, 35), "<kestrovaTest><testRecords><notes><");

        records->list.notes.deleteAll();
        ASSERT_TRUE(readXml(text, &collection));
        EXPECT_EQ(records->list.notes.size(), 1u);
        EXPECT_EQ(collection.takePackage(kRecordsCode), records);
    }
    delete records;
}

TEST_F(ShippingTest, ModuleEventCopiesHoldDeepCopiesOfBothStores) {
    int deleted = 0; // originals only: a copy's packages are plain record packages
    auto storeWith = [&](const char* name) {
        auto* records = new CountedRecords(deleted);
        records->add(name);
        auto* store = new PackageStore("frameworkPreferenceStore");
        store->adoptPackage(records, false);
        return store;
    };
    auto nameIn = [](const PackageStore* store) {
        auto* records = store ? dynamic_cast<RecordPackage*>(store->findPackage(kRecordsCode)) : nullptr;
        return records && records->list.notes.size() == 1 ? str(records->list.notes[0]->getRecordName())
                                                          : std::string("<none>");
    };
    auto original = std::make_unique<ModuleEvent>(storeWith("first"), storeWith("second"), 2, nullptr);
    ModuleEvent copy(*original);
    ModuleEvent assigned(storeWith("own"), nullptr, 0, nullptr);
    assigned = *original;
    EXPECT_EQ(deleted, 1); // the assigned event's own store went
    original.reset();
    EXPECT_EQ(deleted, 3); // and the original's two with it
    for (const ModuleEvent* event : {&copy, &assigned}) {
        EXPECT_EQ(nameIn(event->firstStore), "first");
        EXPECT_EQ(nameIn(event->secondStore), "second");
        EXPECT_EQ(event->mode, 2);
    }
    ASSERT_NE(copy.secondStore, nullptr);
    ASSERT_NE(assigned.secondStore, nullptr);
    EXPECT_NE(copy.secondStore, assigned.secondStore);
    EXPECT_NE(copy.secondStore->findPackage(kRecordsCode), assigned.secondStore->findPackage(kRecordsCode));
}

TEST_F(ShippingTest, UserDatabaseCollectionDeletesThePackagesItStillHolds) {
    int deleted = 0;
    auto add = [&](UserDatabaseCollection& collection) {
        auto* package = new CountedRecords(deleted);
        collection.addDatabase(new XMLAssemblyProxy(package), package);
        return package;
    };
    {
        UserDatabaseCollection collection;
        add(collection);
    }
    EXPECT_EQ(deleted, 1); // destroyed with the package in it

    UserDatabaseCollection collection;
    add(collection);
    collection.removeAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(collection.getCount(), 0u);
    EXPECT_EQ(collection.findPackage(kRecordsCode), nullptr);

    // A package taken out is the taker's; the collection stays usable after being emptied.
    Package* added = add(collection);
    std::unique_ptr<Package> taken(collection.takePackage(kRecordsCode));
    EXPECT_EQ(taken.get(), added);
    collection.removeAll();
    EXPECT_EQ(deleted, 2);
    taken.reset();
    EXPECT_EQ(deleted, 3);
}
