// A project whose module data holds a hand-written keynote database and deleted-records database, opened
// through the stand-in host: the repair, the sorted tree, category paths, naming, the XML form, deleted
// records and the project's end.
#include "KeynotesFixture.h"

#include <vector>

using namespace keynotestest;

namespace {

// Starts with a space because it is pasted straight after the key attribute. TheXMLForm looks for
// this same time in the saved text, so a change here has to be made there too.
const char kEdit[] = " edit=\"2024-01-01T00:00:00Z\"";

// Builds one keynote element in the order name, parent, title, the order TheXMLForm expects back
// from a save. A parent of 0 or a null title leaves its element out. Extra attributes go inside
// the start tag and must bring their own leading space. Nothing is escaped, so names and titles
// must hold no markup characters.
std::string keynote(int n, const char* name, int parent = 0, const char* title = nullptr, const char* extra = "") {
    std::string text = "<keynote key=\"" + keyText(n) + "\"" + kEdit + extra + "><name>" + name + "</name>";
    if (parent != 0)
        text += "<parent>" + keyText(parent) + "</parent>";
    if (title)
        text += std::string("<title>") + title + "</title>";
    return text + "</keynote>";
}

// The keynotes of the scenario, keys 1 to 16 in this order; 99 names no keynote.
std::string scenarioKeynotes(const char* sourceOfE1 = "externalFile") {
    // Keys 7 and 8 are each other's parent, 9 is its own, and 10 hangs from the absent 99 with 11
    // below it. Only 12 is marked cut, not 13 and 14 beneath it.
    return keynote(1, "1", 0, "General") + keynote(2, "1.2", 1, "Walls") + keynote(3, "1.2.3", 2) +
           keynote(4, "A2", 1) + keynote(5, "a10", 1) + keynote(6, "A1", 1) + keynote(7, "X1", 8) +
           keynote(8, "X2", 7) + keynote(9, "S1", 9) + keynote(10, "O1", 99) + keynote(11, "O2", 10) +
           keynote(12, "9", 0, nullptr, " cut=\"1\"") + keynote(13, "9.1", 12) + keynote(14, "9.1.1", 13) +
           keynote(15, "E1", 0, nullptr, (std::string(" source=\"") + sourceOfE1 + "\"").c_str()) +
           keynote(16, "M1", 0, nullptr, " source=\"masterspec\"");
}

// The cut flag decides what DeletedRecords sees: the uncut entry for key 3 gets its keynote
// removed by the sweep, while the cut entry for key 6 leaves its keynote in place.
std::string deletedEntry(int n, bool cut) {
    return "<deletedRecord key=\"" + keyText(n) + "\"" + (cut ? " cut=\"1\"" : "") + kEdit +
           " databaseID=\"1263420482\"><name>Deleted" + std::to_string(n) + "</name></deletedRecord>";
}

std::string scenarioBlock(const std::string& keynotes) {
    return "<keynoteDatabase><records>" + keynotes + "</records></keynoteDatabase><deletedDatabase><records>" +
           deletedEntry(3, false) + deletedEntry(6, true) + "</records></deletedDatabase>";
}

class ScenarioTest : public KeynotesTest {
protected:
    // The repair has already run when a test body starts, hence one keynote more than the text
    // holds. A failed ASSERT here keeps the body from running.
    void SetUp() override {
        KeynotesTest::SetUp();
        openWithBlock(scenarioBlock(scenarioKeynotes()));
        ASSERT_TRUE(host_->alerts().empty());
        ASSERT_EQ(db()->size(), 17u); // the sixteen and "Recovered Notes"
    }
    std::string nameAt(const KeynoteTree& tree, long v) const {
        const auto entry = tree.getEntry(v);
        return entry.second ? str(entry.second->getRecordName()) : "<placeholder>";
    }
    // The names of the tree in pre-order, children in order, the root left out.
    std::vector<std::string> preorder(const KeynoteTree& tree) const {
        // Vertex 0 is the root and comes first in the walk, so the loop below starts at 1.
        std::vector<long> visited;
        tree.collectSubtree(0, &visited, nullptr);
        std::vector<std::string> names;
        for (std::size_t i = 1; i < visited.size(); ++i)
            names.push_back(nameAt(tree, visited[i]));
        return names;
    }
};

} // namespace

TEST_F(ScenarioTest, TheReadRepairsCyclesAndSpreadsCuts) {
    const TaggedIndex recovered = keyOf(*db(), "Recovered Notes");
    ASSERT_TRUE(recovered.isValid());
    const auto category = db()->findRecord(recovered, false);
    EXPECT_EQ(str(category->getDescription()), "This category will contain all recovered keynotes");
    EXPECT_EQ(str(category->getTitle()), "");
    EXPECT_FALSE(category->getParent().isValid());
    // Every member of a ring moves directly under the category, so 7 and 8 end up as siblings
    // instead of one keeping the other as parent.
    for (const int n : {7, 8, 9})
        EXPECT_EQ(db()->findRecord(key(n), false)->getParent(), recovered) << n;
    EXPECT_EQ(db()->findRecord(key(10), false)->getParent(), key(99)); // O1 keeps its parent key
    EXPECT_TRUE(db()->findRecord(key(13), false)->isCut());
    EXPECT_TRUE(db()->findRecord(key(14), false)->isCut());
    EXPECT_FALSE(db()->findRecord(key(11), false)->isCut());

    // The second read must find nothing left to repair: another recovery category or a changed
    // edit time would make the two texts differ.
    host_->saveProject();
    const std::string first = blockText();
    host_->openProject("/tmp/kestrova-keynotes.pln");
    ASSERT_TRUE(host_->alerts().empty());
    host_->saveProject();
    EXPECT_EQ(blockText(), first);
}

TEST_F(ScenarioTest, TheSortedTree) {
    KeynoteTree tree;
    // The default source takes in keynotes of the other sources too, so E1 and M1 appear, ahead of
    // the project's own. Among siblings a10 follows A2, where comparing letter by letter without
    // regard to case would put it before. O1, whose parent is missing, stands at the top level.
    tree.build(*db(), DatabaseSource::defaultSource, true);
    EXPECT_EQ(preorder(tree), (std::vector<std::string>{"E1", "M1", "1", "1.2", "1.2.3", "A1", "A2", "a10", "9", "9.1",
                                                        "9.1.1", "O1", "O2", "Recovered Notes", "S1", "X1", "X2"}));
    // With -1 the answer is the depth of the deepest keynotes, here 3 for 1, 1.2, 1.2.3.
    EXPECT_EQ(tree.getDepth(-1), 3);
    EXPECT_EQ(tree.getDepth(tree.getRoot()), 0);
    EXPECT_EQ(tree.getDepth(tree.findVertex(key(3))), 3);

    std::vector<TaggedIndex> topmost;
    // 14 lies below 12 by way of 13, so it is dropped although it comes first in the list.
    tree.collectTopmost({key(14), key(12)}, topmost);
    EXPECT_EQ(topmost, std::vector<TaggedIndex>{key(12)});

    // "9.1" restored with propagation: its subtree and every category above it.
    tree.setCutSubtree(tree.findVertex(key(13)), false, true);
    for (const int n : {12, 13, 14})
        EXPECT_FALSE(db()->findRecord(key(n), false)->isCut()) << n;

    // Each build gives the root a new key, so a root key kept from an earlier build no longer
    // matches.
    const Guid firstRoot = tree.getRootKey().getGuid();
    tree.build(*db(), DatabaseSource::defaultSource, false);
    EXPECT_NE(tree.getRootKey().getGuid(), firstRoot);
    // Clearing keeps the root, which counts as a vertex but is not met when iterating.
    tree.clear();
    EXPECT_EQ(tree.getVertexCount(), 1);
    EXPECT_TRUE(tree.begin() == tree.end());
    EXPECT_EQ(tree.end()->second, nullptr);
}

TEST_F(ScenarioTest, CategoryPaths) {
    CategoryPath path;
    EXPECT_TRUE(db()->getCategoryPath(key(3), path));
    // The path runs from the nearest category upwards and leaves out the keynote itself.
    EXPECT_EQ(path, (CategoryPath{{String("1.2"), String("Walls")}, {String("1"), String("General")}}));
    // A top-level keynote succeeds with an empty path. The two entries of the previous call must
    // be gone, so the method clears what it is handed.
    EXPECT_TRUE(db()->getCategoryPath(key(1), path));
    EXPECT_TRUE(path.empty());
    // O2's chain breaks at O1's missing parent.
    EXPECT_FALSE(db()->getCategoryPath(key(11), path));
    // O1 was reached before the chain broke, yet no partial path is handed back.
    EXPECT_TRUE(path.empty());
}

TEST_F(ScenarioTest, InsertedNamesAndSourceClashes) {
    // Given an empty name, the database chooses one itself and fills in the title.
    const TaggedIndex first = db()->insertRecord(TaggedIndex(), String(), TaggedIndex());
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(str(db()->findRecord(first, false)->getRecordName()), "0");
    EXPECT_EQ(str(db()->findRecord(first, false)->getTitle()), "Untitled");
    const TaggedIndex second = db()->insertRecord(TaggedIndex(), String(), TaggedIndex());
    EXPECT_EQ(str(db()->findRecord(second, false)->getRecordName()), "10");

    auto spec = put(*db(), key(40), "1.1");
    spec->setSource(DatabaseSource::masterspec);
    spec->setSpecificationId(key(41));
    // No scenario keynote is named 1.1, so key 40 is the only possible clash. A default-source
    // name clashes with any source, but a masterspec name only within its own specification, so 42
    // finds nothing. The last argument is a keynote to pass over, which lets one keep its own
    // name.
    EXPECT_EQ(db()->findSourceNameClash(DatabaseSource::defaultSource, key(41), String("1.1"), TaggedIndex()), key(40));
    EXPECT_FALSE(
        db()->findSourceNameClash(DatabaseSource::masterspec, key(42), String("1.1"), TaggedIndex()).isValid());
    EXPECT_FALSE(db()->findSourceNameClash(DatabaseSource::defaultSource, key(41), String("1.1"), key(40)).isValid());
}

TEST_F(ScenarioTest, TheXMLForm) {
    host_->saveProject();
    const std::string block = blockText();
    // Keynote 2 has the default source, and no source attribute is written for it. Keynote 15
    // below shows the attribute for another source.
    EXPECT_NE(block.find("<keynote key=\"" + keyText(2) + "\" edit=\"2024-01-01T00:00:00Z\"><name>1.2</name><parent>" +
                         keyText(1) + "</parent><title>Walls</title></keynote>"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("<keynote key=\"" + keyText(15) + "\" edit=\"2024-01-01T00:00:00Z\" source=\"externalFile\">"),
              std::string::npos);

    // An unknown source fails the read of the whole block, and the project keeps what it held.
    openWithBlock(scenarioBlock(scenarioKeynotes("Default")));
    EXPECT_EQ(host_->alerts().size(), 1u);
    // A lone keynote read into an empty database shows that the source value by itself is enough
    // to fail the read.
    KeynoteDatabase fresh;
    EXPECT_FALSE(readXml("<keynoteDatabase><records>" + keynote(1, "1", 0, nullptr, " source=\"Default\"") +
                             "</records></keynoteDatabase>",
                         &fresh));
}

TEST_F(ScenarioTest, DeletedRecords) {
    db()->sweepDeletedRecords();
    EXPECT_EQ(db()->findRecord(key(3), false), nullptr);
    EXPECT_NE(db()->findRecord(key(6), false), nullptr);

    deleted()->notePurged(KeynoteDatabase::kPackageCode, key(4).getGuid());
    // Keynote 4 is still in the database, and the update leaves its entry cut. Were the entry
    // uncut, the next sweep would remove the keynote as it removed 3.
    db()->updateDeletedRecords();
    EXPECT_TRUE(deleted()->findRecord(key(4).getGuid(), false)->isCut());
    const std::size_t count = db()->size();
    db()->sweepDeletedRecords();
    EXPECT_EQ(db()->size(), count);

    // Both pointers are taken before the close and read after it, so closing must empty these
    // databases, not destroy them.
    KeynoteDatabase* keynotes = db();
    DeletedDatabase* entries = deleted();
    EXPECT_NE(dynamic_cast<DeletedKeynotesDatabase*>(entries), nullptr); // the project's copy keeps its class
    host_->closeProject();
    EXPECT_EQ(keynotes->size(), 0u);
    EXPECT_EQ(entries->size(), 0u);
}
