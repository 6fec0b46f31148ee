// The keynote database beyond the project scenario: the repair's choice of recovery category, long
// chains, builds over one source, merging by source and specification, and imports through the view.
#include "KeynotesFixture.h"

#include <unordered_map>

using namespace keynotestest;

namespace {

// Whether following parents from some keynote meets a key twice (each key walked once).
bool hasParentCycle(const KeynoteDatabase& database) {
    std::unordered_map<Guid, int, GuidHash> state; // 1 on the walk at hand, 2 known to end
    for (const auto& entry : database.getRecords()) {
        std::vector<Guid> walk;
        for (TaggedIndex at = entry.first; at.isValid();) {
            int& s = state[at.getGuid()];
            if (s == 2)
                break;
            if (s == 1)
                return true;
            s = 1;
            walk.push_back(at.getGuid());
            const auto keynote = database.findRecord(at, false);
            if (!keynote)
                break;
            at = keynote->getParent();
        }
        for (const Guid& g : walk)
            state[g] = 2;
    }
    return false;
}

} // namespace

TEST_F(KeynotesTest, TheRecoveryCategory) {
    struct Case {
        const char* what;
        // Stored before the repair: key number, name, parent number, cut.
        std::vector<std::tuple<int, const char*, int, bool>> keynotes;
        // The name of the category that takes key 1, and whether a category was made.
        const char* category;
        bool made;
    };
    const std::vector<Case> cases = {
        {"a live category elsewhere takes the cycle",
         {{1, "X", 2, false}, {2, "Y", 1, false}, {3, "Recovered Notes", 0, false}},
         "Recovered Notes",
         false},
        {"the first one in key order is cut: a new one, which takes the name from the cut one",
         {{1, "X", 2, false}, {2, "Y", 1, false}, {3, "Recovered Notes", 0, true}},
         "Recovered Notes",
         true},
        {"only the first one in key order counts",
         {{1, "X", 2, false}, {2, "Y", 1, false}, {3, "Recovered Notes", 0, true}, {4, "Recovered Notes", 0, false}},
         "Recovered Notes1",
         true},
        {"a category that is in the cycle is not used",
         {{1, "X", 2, false}, {2, "Recovered Notes", 1, false}},
         "Recovered Notes1",
         true},
        {"nor one that hangs below the cycle",
         {{1, "X", 2, false}, {2, "Y", 1, false}, {3, "Recovered Notes", 1, false}},
         "Recovered Notes1",
         true},
        {"nor a live one below a cut category, which the cut reaches",
         {{1, "X", 2, false}, {2, "Y", 1, false}, {3, "Recovered Notes", 4, false}, {4, "Old", 0, true}},
         "Recovered Notes1",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeynoteDatabase database;
        for (const auto& [n, name, parent, cut] : c.keynotes)
            put(database, key(n), name, parent ? key(parent) : TaggedIndex())->setCut(cut);
        const std::size_t before = database.size();
        database.removeEmptyEntries();
        EXPECT_FALSE(hasParentCycle(database));
        EXPECT_EQ(database.size(), before + (c.made ? 1 : 0));
        const auto parent = database.findRecord(database.findRecord(key(1), false)->getParent(), false);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(str(parent->getRecordName()), c.category);
        EXPECT_FALSE(parent->isCut());
        EXPECT_FALSE(parent->getParent().isValid());
        EXPECT_FALSE(database.findRecord(key(1), false)->isCut());
        EXPECT_FALSE(database.findRecord(key(2), false)->isCut());
        if (c.keynotes.size() == 3 && std::get<3>(c.keynotes[2])) {
            EXPECT_EQ(str(database.findRecord(key(3), false)->getRecordName()), "Recovered Notes1");
        }
    }
}

TEST_F(KeynotesTest, LongChainsAndRings) {
    constexpr int n = 100000;
    KeynoteDatabase database;
    // A chain whose top is cut, each parent after its child in key order, and a ring of the same length.
    for (int i = 1; i <= n; ++i)
        put(database, key(i), ("c" + std::to_string(i)).c_str(), i < n ? key(i + 1) : TaggedIndex())->setCut(i == n);
    for (int i = 1; i <= n; ++i)
        put(database, key(n + i), ("r" + std::to_string(i)).c_str(), key(n + i % n + 1));
    database.removeEmptyEntries();
    EXPECT_TRUE(database.findRecord(key(1), false)->isCut());
    const TaggedIndex recovered = keyOf(database, "Recovered Notes");
    ASSERT_TRUE(recovered.isValid());
    EXPECT_EQ(database.findRecord(key(n + 5), false)->getParent(), recovered);
    EXPECT_FALSE(hasParentCycle(database));

    KeynoteTree tree;
    tree.build(database, DatabaseSource::defaultSource, false);
    EXPECT_EQ(tree.getDepth(tree.findVertex(key(1))), std::uint16_t(65535)); // past the 16 bits: the largest
    std::vector<TaggedIndex> below;
    tree.collectSubtree(tree.findVertex(key(n)), nullptr, &below);
    EXPECT_EQ(below.size(), std::size_t(n));
    EXPECT_EQ(below.front(), key(n));
    EXPECT_EQ(below.back(), key(1));
    tree.setCutSubtree(tree.findVertex(key(1)), false, true);
    EXPECT_FALSE(database.findRecord(key(n), false)->isCut());
}

TEST_F(KeynotesTest, BuildingOneSource) {
    KeynoteDatabase database;
    auto category = put(database, key(1), "04");
    auto spec = put(database, key(2), "04 20", key(1));
    spec->setSource(DatabaseSource::masterspec);
    auto child = put(database, key(3), "04 20 00", key(2));
    child->setSource(DatabaseSource::masterspec);
    auto orphan = put(database, key(4), "04 30", key(9));
    orphan->setSource(DatabaseSource::masterspec);
    const DateTime before = spec->getEditTime();
    tick();
    KeynoteTree tree;
    tree.build(database, DatabaseSource::masterspec, false);
    EXPECT_EQ(tree.getVertexCount(), 4); // the root and the three specification keynotes
    // Its parent exists but took no part: under the root, the parent key cleared, the time stamped.
    EXPECT_EQ(tree.getParent(tree.findVertex(key(2))), tree.getRoot());
    EXPECT_FALSE(spec->getParent().isValid());
    EXPECT_TRUE(before < spec->getEditTime());
    // A missing parent keeps its key.
    EXPECT_EQ(tree.getParent(tree.findVertex(key(4))), tree.getRoot());
    EXPECT_EQ(orphan->getParent(), key(9));
    EXPECT_EQ(tree.getParent(tree.findVertex(key(3))), tree.findVertex(key(2)));
    EXPECT_EQ(tree.findVertex(key(1)), -1);
    (void)category;
}

TEST_F(KeynotesTest, TheKeynoteOrder) {
    KeynoteDatabase database;
    auto spec = [&](int n, const char* name, int parent, bool custom) {
        auto k = put(database, key(n), name, parent ? key(parent) : TaggedIndex());
        k->setSource(DatabaseSource::masterspec);
        k->setSpecificationId(key(1));
        k->setMasterspecCustom(custom);
        return k;
    };
    spec(1, "04", 0, false);
    spec(2, "zz custom", 1, true); // custom: its specification key is its parent
    spec(3, "04 20", 1, false);
    spec(4, "aa custom", 1, true);
    spec(5, "04 10", 3, true); // the flag alone does not make it custom
    put(database, key(6), "1")->setSource(DatabaseSource::externalFile);
    put(database, key(7), "a01");
    put(database, key(8), "a1");
    const auto sorted = database.selectRecords(DatabaseSource::defaultSource, TaggedIndex(), true);
    std::vector<std::string> names;
    for (const auto& pair : *sorted)
        names.push_back(str(pair.second->getRecordName()));
    EXPECT_EQ(names, (std::vector<std::string>{"1", "04", "04 20", "04 10", "aa custom", "zz custom", "a01", "a1"}));
    // The order by keys: a missing keynote first, and two missing ones equivalent.
    EXPECT_TRUE(compareKeynotes(database, key(99), key(7)));
    EXPECT_FALSE(compareKeynotes(database, key(7), key(99)));
    EXPECT_FALSE(compareKeynotes(database, key(98), key(99)));
    EXPECT_TRUE(compareKeynotes(database, key(6), key(7)));
    // One specification only.
    EXPECT_EQ(database.selectRecords(DatabaseSource::masterspec, key(1), false)->size(), 5u);
    EXPECT_EQ(database.selectRecords(DatabaseSource::defaultSource, key(2), false)->size(), 0u);
}

TEST_F(KeynotesTest, MergingBySourceAndSpecification) {
    KeynoteDatabase target;
    auto own = put(target, key(1), "1.1");
    own->setEditTime(DateTime());
    auto specA = put(target, key(2), "2.1");
    specA->setSource(DatabaseSource::masterspec);
    specA->setSpecificationId(key(50));

    KeynoteDatabase incoming;
    // Another specification's "2.1" keeps its name, and so does a file's "1.1" beside the project's own
    // (only a default-source keynote clashes with every source); a second "1.1" of the project is numbered.
    auto specB = put(incoming, key(3), "2.1");
    specB->setSource(DatabaseSource::masterspec);
    specB->setSpecificationId(key(51));
    put(incoming, key(4), "1.1")->setSource(DatabaseSource::externalFile);
    put(incoming, key(5), "1.1");
    // A second "2.1" of the first specification is numbered.
    auto sameSpec = put(incoming, key(6), "2.1");
    sameSpec->setSource(DatabaseSource::masterspec);
    sameSpec->setSpecificationId(key(50));
    PackageList list;
    target.merge(incoming, list);
    EXPECT_EQ(target.findRecord(key(3), false), specB); // stored as it came
    EXPECT_EQ(str(specB->getRecordName()), "2.1");
    EXPECT_EQ(str(target.findRecord(key(4), false)->getRecordName()), "1.1");
    EXPECT_EQ(str(target.findRecord(key(5), false)->getRecordName()), "1.2");
    EXPECT_EQ(str(target.findRecord(key(6), false)->getRecordName()), "2.2");
    EXPECT_EQ(target.findRecord(key(6), false)->getSpecificationId(), key(50));
    EXPECT_EQ(str(specA->getRecordName()), "2.1");
    // The same through the walk, without the merge's index.
    KeynoteDatabase walked;
    put(walked, key(1), "1.1");
    auto walkedSpec = put(walked, key(2), "2.1");
    walkedSpec->setSource(DatabaseSource::masterspec);
    walkedSpec->setSpecificationId(key(50));
    for (const int n : {5, 6})
        walked.addRecord(KeynoteDatabase::Pair(key(n), std::make_shared<Keynote>(*incoming.findRecord(key(n), false))));
    EXPECT_EQ(str(walked.findRecord(key(5), false)->getRecordName()), "1.2");
    EXPECT_EQ(str(walked.findRecord(key(6), false)->getRecordName()), "2.2");
}

TEST_F(KeynotesTest, ImportsReadIntoACopyAndRepairIt) {
    put(*db(), key(1), "Mine");
    UserDatabaseCollection collection;
    db()->exportRecords(collection, true, {});
    EXPECT_STREQ(collection.getName(), "keynotesAttributes");
    const std::string file = "<keynotesAttributes><keynoteDatabase><records>"
                             "<keynote key=\"" +
                             keyText(2) + "\" edit=\"2030-01-01T00:00:00Z\"><name>X</name><parent>" + keyText(3) +
                             "</parent></keynote><keynote key=\"" + keyText(3) +
                             "\" edit=\"2030-01-01T00:00:00Z\"><name>Y</name><parent>" + keyText(2) +
                             "</parent></keynote></records></keynoteDatabase></keynotesAttributes>";
    ASSERT_TRUE(readXml(file, &collection));
    std::unique_ptr<Package> taken(collection.takePackage(KeynoteDatabase::kPackageCode));
    auto* copy = dynamic_cast<KeynoteDatabase*>(taken.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size(), 4u); // Mine, X, Y and the recovery category
    EXPECT_FALSE(hasParentCycle(*copy));
    EXPECT_EQ(db()->size(), 1u);

    // Read into the database itself: a new "1.1" of the project's own is numbered, a file's keeps its name.
    put(*db(), key(10), "1.1");
    UserDatabaseCollection direct;
    db()->exportRecords(direct, false, {});
    const std::string names = "<keynotesAttributes><keynoteDatabase><records><keynote key=\"" + keyText(11) +
                              "\" edit=\"2030-01-01T00:00:00Z\"><name>1.1</name></keynote><keynote key=\"" +
                              keyText(12) +
                              "\" edit=\"2030-01-01T00:00:00Z\" source=\"externalFile\"><name>1.1</name></keynote>"
                              "</records></keynoteDatabase></keynotesAttributes>";
    ASSERT_TRUE(readXml(names, &direct));
    EXPECT_EQ(str(db()->findRecord(key(11), false)->getRecordName()), "1.2");
    EXPECT_EQ(str(db()->findRecord(key(12), false)->getRecordName()), "1.1");
    EXPECT_EQ(str(db()->findRecord(key(10), false)->getRecordName()), "1.1");

    // The deleted keynotes' copies are of their own class.
    DeletedKeynotesDatabase deletedKeynotes;
    std::unique_ptr<Package> empty(deletedKeynotes.cloneCleared());
    EXPECT_NE(dynamic_cast<DeletedKeynotesDatabase*>(empty.get()), nullptr);
    EXPECT_FALSE(empty->isKeptOnReset());
    std::unique_ptr<DeletedDatabase> filtered(deletedKeynotes.copyFiltered(nullptr));
    EXPECT_NE(dynamic_cast<DeletedKeynotesDatabase*>(filtered.get()), nullptr);
}

TEST_F(KeynotesTest, RingsAreRecoveredWithNothingCut) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> keynotes; // key number, parent number (0 for none)
    };
    const std::vector<Case> cases = {
        {"its own parent", {{1, 1}, {2, 0}}},
        {"a chain that runs into a ring after it in key order", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 3}}},
        {"a ring reached from a keynote walked before", {{1, 0}, {2, 1}, {3, 4}, {4, 3}, {5, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeynoteDatabase database;
        for (const auto& [n, parent] : c.keynotes)
            put(database, key(n), ("k" + std::to_string(n)).c_str(), parent ? key(parent) : TaggedIndex());
        database.removeEmptyEntries();
        EXPECT_FALSE(hasParentCycle(database));
        EXPECT_TRUE(keyOf(database, "Recovered Notes").isValid());
    }
    // A hierarchy without a ring or a cut keynote is left as it is, a parent that is missing included.
    KeynoteDatabase database;
    for (const auto& [n, parent] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 9}, {5, 3}})
        put(database, key(n), ("k" + std::to_string(n)).c_str(), parent ? key(parent) : TaggedIndex());
    database.removeEmptyEntries();
    EXPECT_EQ(database.size(), std::size_t(5));
    EXPECT_EQ(database.findRecord(key(4), false)->getParent(), key(9));
    EXPECT_EQ(database.findRecord(key(5), false)->getParent(), key(3));
    EXPECT_FALSE(keyOf(database, "Recovered Notes").isValid());
}
