// The preset type registry and the preset database through the test add-on: registration and the
// add-on's second life, record making by type, names by import mode, reading and exporting 'PSET',
// the name lists of library parts.
#include "PresetFixture.h"

#include "Src/Environment/tests/EnvironmentFixture.h"
#include "libraryparts/TypedParameters.h"

using namespace presetstest;

namespace {

using Types = std::vector<std::string>;

// The subscriber counts are the measure here: a repeated registration that subscribed the commands
// again would raise them to 2, and a restart that forgot them would leave 0. The order matters,
// since the second half needs the registry that freeData has taken away.
TEST_F(PresetTest, FirstRegistrationBringsTheDatabaseAndTheCommandsOncePerLife) {
    EXPECT_TRUE(addon()->isPackageRegistered(PresetDatabase::kPackageCode, false));
    EXPECT_EQ(addon()->subscriberCount(PresetEditor::kCategory, PresetEditor::kKind), 1u);
    EXPECT_EQ(addon()->subscriberCount(PresetUpdater::kCategory, PresetUpdater::kKind), 1u);

    // A second registration of a type changes nothing; its template is deleted.
    PresetDatabase::registerType(new TestWall(), String("Other Walls"), String("Old Walls"), 2);
    // If this repeat were taken, the empty display name would replace "Wall Styles" and the mode
    // would fall from 1 to 0.
    PresetDatabase::registerType(new TestWall(), String(), String(), 0);
    // A null template registers nothing, so "None" must not become a fifth display name.
    PresetDatabase::registerType(nullptr, String("None"), String(), 0);
    const auto& names = PresetDatabase::getDisplayNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(text(names.at(String("testWall"))), "Wall Styles");
    EXPECT_EQ(PresetDatabase::getImportMode(String("testWall")), 1);
    // The refused registration must leave no trace in the legacy names either; an unknown legacy
    // name gives an empty string.
    EXPECT_EQ(PresetDatabase::getLegacyType(String("Old Walls")), String());
    EXPECT_EQ(addon()->subscriberCount(PresetEditor::kCategory, PresetEditor::kKind), 1u);

    // Freed and started again: the registry is made afresh and brings 'PSET' and the commands again.
    host_->freeData(*addon_);
    // Between the two lives the static lookups must still answer, with null, 0, false or an empty
    // map, and not depend on a registry being there.
    EXPECT_FALSE(PresetDatabase::hasRegistry());
    EXPECT_EQ(PresetDatabase::makeCurrentRecord(), nullptr);
    EXPECT_EQ(PresetDatabase::getImportMode(String("testWall")), 0);
    EXPECT_FALSE(PresetDatabase::selectType(String("testWall"), true));
    EXPECT_TRUE(PresetDatabase::getDisplayNames().empty());
    host_->startUp(*addon_);
    EXPECT_TRUE(addon()->isPackageRegistered(PresetDatabase::kPackageCode, false));
    EXPECT_EQ(addon()->subscriberCount(PresetEditor::kCategory, PresetEditor::kKind), 1u);
    EXPECT_EQ(addon()->subscriberCount(PresetUpdater::kCategory, PresetUpdater::kKind), 1u);
    // A count of 1 shows that a subscriber is listed; publishing shows that the one of the second
    // life also takes the event.
    Event edit(EventType(PresetEditor::kCategory, PresetEditor::kKind));
    EXPECT_TRUE(addon()->publish(edit));
}

// The current type is state shared by these steps: each selection or legacy record changes what a
// later makeRecord without a name returns, so the steps cannot be reordered freely.
TEST_F(PresetTest, RecordsAreMadeByTypeNameOrTheCurrentType) {
    // Starts at a value no type here has as its mode, so the 2 below can only have been written by
    // makeRecord.
    std::int32_t mode = -1;
    std::unique_ptr<PresetRecord> first(PresetDatabase::makeRecord(String(), &mode));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first->getTypeName()), "testDoor"); // the first type name in order
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(PresetDatabase::makeRecord(String("testShelf")), nullptr);
    EXPECT_EQ(PresetDatabase::getImportMode(String("testShelf")), 0);

    // The flag tells which name is given: false for the display name, true for the type name. The
    // two failing calls below use unregistered names of both kinds.
    EXPECT_TRUE(PresetDatabase::selectType(String("Trim Styles"), false));
    EXPECT_EQ(text(std::unique_ptr<PresetRecord>(PresetDatabase::makeCurrentRecord())->getTypeName()), "testTrim");
    EXPECT_EQ(PresetDatabase::getImportMode(String()), 0);
    EXPECT_FALSE(PresetDatabase::selectType(String("Shelf Styles"), false));
    EXPECT_FALSE(PresetDatabase::selectType(String("testShelf"), true));
    EXPECT_EQ(text(db()->makeRecord()->getTypeName()), "testTrim"); // unchanged by a failed selection

    // A legacy record is of the type registered under the legacy name, cleared, and makes it current.
    auto legacy = db()->makeLegacyRecord(String("Walls"), String("Ash"));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(text(legacy->getTypeName()), "testWall");
    EXPECT_EQ(text(legacy->getRecordName()), "Ash");
    EXPECT_EQ(text(db()->makeRecord()->getTypeName()), "testWall");
    EXPECT_EQ(db()->makeLegacyRecord(String("Shelves"), String("x")), nullptr);
    // "Trim Styles" was good enough for selectType as a display name, but legacy records are
    // looked up by legacy name alone.
    EXPECT_EQ(db()->makeLegacyRecord(String("Trim Styles"), String("x")), nullptr);
}

TEST_F(PresetTest, InsertedNamesAreMadeUniqueByTheTypesImportMode) {
    // In each row two records want the name "Oak": one already stored at key 1, the other inserted
    // at key 2. The last two columns give the names both end up with, as the stored one may be the
    // one renamed.
    const struct {
        const char* inserted;
        const char* beside;
        bool besideCut;
        const char* newName;
        const char* besideName;
    } cases[] = {
        {"testWall", "testWall", false, "Oak1", "Oak"}, // mode 1: within the type
        {"testWall", "testDoor", false, "Oak", "Oak"},
        {"testWall", "testWall", true, "Oak", "Oak1"},  // a cut record gives way
        {"testDoor", "testDoor", false, "Oak1", "Oak"}, // mode 2: within the database
        {"testDoor", "testWall", false, "Oak1", "Oak"},
        {"testTrim", "testTrim", false, "Oak", "Oak"}, // mode 0: as it is
    };
    for (const auto& c : cases) {
        // Each row starts from an empty database; an "Oak" left from the row before would change
        // the numbering.
        db()->reset();
        auto beside = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String(c.beside)));
        beside->setName(String("Oak"));
        beside->setCut(c.besideCut);
        // Put straight into the record map, so that insertRecord does its naming once, for the
        // second record.
        db()->getRecords().put(keyOf('1'), beside);
        // insertRecord is given no type and makes a record of the current one, so the selection
        // has to come first.
        ASSERT_TRUE(PresetDatabase::selectType(String(c.inserted), true));
        const Guid key = db()->insertRecord(Guid(), String("Oak"), keyOf('2'));
        ASSERT_EQ(key, keyOf('2'));
        EXPECT_EQ(nameAt(keyOf('2')), c.newName) << c.inserted << " beside " << c.beside;
        EXPECT_EQ(nameAt(keyOf('1')), c.besideName) << c.inserted << " beside " << c.beside;
        EXPECT_EQ(text(db()->findRecord(key, false)->getTypeName()), c.inserted);
    }
}

// An imported record is renamed by its type's mode and stored; a cut record of its name gives way.
TEST_F(PresetTest, ImportedRecordsAreRenamedThenStored) {
    const struct {
        const char* imported;
        bool besideCut;
        const char* newName;
        const char* besideName;
    } cases[] = {
        {"testWall", false, "Oak1", "Oak"}, // mode 1: within the type
        {"testWall", true, "Oak", "Oak1"},
        {"testTrim", false, "Oak", "Oak"}, // mode 0: as it is
    };
    for (const auto& c : cases) {
        db()->reset();
        auto beside = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String(c.imported)));
        beside->setName(String("Oak"));
        beside->setCut(c.besideCut);
        db()->getRecords().put(keyOf('1'), beside);
        // Unlike insertRecord, the import receives a finished record, so its mode comes from the
        // record's own type and nothing is selected beforehand.
        auto imported = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String(c.imported)));
        imported->setName(String("Oak"));
        EXPECT_EQ(db()->importRecords(keyOf('2'), imported), keyOf('2'));
        // Compares pointers: the database holds the very record passed in, not a copy, and any
        // renaming was done on that object.
        EXPECT_EQ(db()->findRecord(keyOf('2'), false), imported);
        EXPECT_EQ(nameAt(keyOf('2')), c.newName) << c.imported;
        EXPECT_EQ(nameAt(keyOf('1')), c.besideName) << c.imported;
    }
    // A null key gets a new one; no record stores nothing.
    auto other = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String("testWall")));
    other->setName(String("Elm"));
    const Guid made = db()->importRecords(Guid(), other);
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(nameAt(made), "Elm");
    // The null result reports the failure even though a usable key was given, and no empty entry
    // may remain under that key.
    EXPECT_TRUE(db()->importRecords(keyOf('3'), nullptr).isNull());
    EXPECT_FALSE(db()->findRecord(keyOf('3'), false));
}

// A merged preset's name is made unique by its own type's import mode, the same whichever type is current.
TEST_F(PresetTest, MergedNamesAreMadeUniqueByTheirOwnTypeWhicheverTypeIsCurrent) {
    const struct {
        const char* incoming;
        const char* beside;
        const char* newName;
    } cases[] = {
        {"testWall", "testWall", "Brick1"}, // mode 1: within the type
        {"testWall", "testDoor", "Brick"},
        {"testDoor", "testWall", "Brick1"}, // mode 2: within the database
        {"testTrim", "testTrim", "Brick"},  // mode 0: as it is
    };
    for (const auto& c : cases) {
        // Runs every row under all four types, 16 merges in all. A door merged while testTrim is
        // current shows the difference: the current type's mode 0 would leave "Brick", the door's
        // own mode 2 gives "Brick1".
        for (const char* current : {"testWall", "testDoor", "testTrim", "testFrame"}) {
            db()->reset();
            auto beside = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String(c.beside)));
            beside->setName(String("Brick"));
            db()->getRecords().put(keyOf('1'), beside);
            ASSERT_TRUE(PresetDatabase::selectType(String(current), true));
            auto incoming = std::shared_ptr<PresetRecord>(PresetDatabase::makeRecord(String(c.incoming)));
            incoming->setName(String("Brick"));
            db()->mergeRecord(PresetDatabase::Pair(keyOf('2'), incoming));
            EXPECT_EQ(db()->findRecord(keyOf('2'), false), incoming) << c.incoming << " with " << current << " current";
            EXPECT_EQ(nameAt(keyOf('2')), c.newName) << c.incoming << " beside " << c.beside << ", " << current;
            // In a merge the live record already stored keeps its name; the number goes to the
            // incoming one.
            EXPECT_EQ(nameAt(keyOf('1')), "Brick");
        }
    }
}

// The edit time travels with its UTC offset, an offset under an hour too: an import replaces the stored
// preset only when the file's copy was edited later, in any zone.
TEST_F(PresetTest, AnImportReplacesOnlyAnOlderEditInZonesUnderAnHour) {
    // With an hour part of zero the sign is easily lost. A file time of 12:00 -00:30 is 12:30 UTC;
    // read as +00:30 it would be 11:30 UTC, an hour too early. The edits lie one minute apart, so
    // such a shift would turn the outcome round.
    const struct {
        const char* zone; // POSIX: "-00:30" is half an hour ahead of UTC
        const char* written;
        int editedAfter; // minutes from the export to the stored edit
        bool replaced;
    } cases[] = {
        {"HLF-00:30", "+00:30", 1, false},
        {"HLF+00:30", "-00:30", 1, false},
        {"HLF-00:30", "+00:30", -1, true},
        {"HLF+00:30", "-00:30", -1, true},
    };
    for (const auto& c : cases) {
        const kestrova::testing::FixedZone zone(c.zone);
        db()->reset();
        // The case before has moved the clock, so it is set back to give each export the same
        // starting time.
        host_->clock().set(standin::Clock::DefaultStart);
        put<TestWall>(keyOf('1'), "Exported");
        UserDatabaseCollection out;
        db()->exportRecords(out, false, {});
        const std::string file = writeXml(&out);
        EXPECT_NE(file.find(c.written), std::string::npos) << file;

        // Minutes to microseconds: 1 becomes 60,000,000. A negative value moves the clock back,
        // which makes the stored edit older than the exported one.
        host_->clock().advance(c.editedAfter * 60 * 1000000LL);
        // Renaming is the later or earlier edit, timed by the moved clock; the new name also shows
        // which version survived the import.
        db()->findRecord(keyOf('1'), false)->setName(String("Stored"));
        UserDatabaseCollection in;
        // With false the collection refers to the live database, so reading the file into it
        // changes db() itself. The copy made with true is tested further down.
        db()->exportRecords(in, false, {});
        ASSERT_TRUE(readXml(file, &in));
        EXPECT_EQ(nameAt(keyOf('1')), c.replaced ? "Exported" : "Stored") << c.zone << ", " << c.editedAfter;
    }
}

TEST_F(PresetTest, StoredDatabaseDropsRecordsOfUnregisteredTypes) {
    // The unregistered testShelf stands between two known types, so the test also shows that
    // reading goes on after the dropped element.
    const std::string stored = std::string("<presetDatabase><records>") + "<testWall key=\"" + keyText('1') +
                               "\"><name>Ash</name><viewPen><value>3</value></viewPen></testWall>" +
                               "<testShelf key=\"" + keyText('2') + "\"><name>Shelf</name></testShelf>" +
                               "<testDoor key=\"" + keyText('3') + "\"><name>Oak</name></testDoor>" +
                               "</records></presetDatabase>";
    PresetDatabase database;
    // An unknown type does not fail the read; its record is simply left out.
    ASSERT_TRUE(readXml(stored, &database));
    ASSERT_EQ(database.size(), 2u);
    auto ash = database.findRecord(keyOf('1'), false);
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(text(ash->getTypeName()), "testWall");
    EXPECT_EQ(owned(ash->getSetting(String("viewPen"), 0))->int32Value(), 3);
    EXPECT_EQ(database.findRecord(keyOf('2'), false), nullptr);
    EXPECT_EQ(text(database.findRecord(keyOf('3'), false)->getRecordName()), "Oak");
    // The dropped record is not kept aside as text: once the database is written again, it is gone
    // from the stored form.
    EXPECT_EQ(writeXml(&database).find("testShelf"), std::string::npos);
}

TEST_F(PresetTest, ExportNamesTheStylesFileRootAndACopyTakesTheRead) {
    put<TestWall>(keyOf('1'), "Ash");
    UserDatabaseCollection out;
    db()->exportRecords(out, false, {});
    const std::string file = writeXml(&out);
    // rfind with position 0 finds a match only at the very start, so nothing, not even an XML
    // declaration, may come before the root.
    EXPECT_EQ(file.rfind("<kestrovaPresets><presetDatabase>", 0), 0u) << file;
    EXPECT_NE(file.find("<testWall key="), std::string::npos);

    // The live database now holds just "Oak" and the file just "Ash", so the sizes below tell
    // which side took the read: 1 for the untouched original, 2 for the copy.
    db()->reset();
    put<TestDoor>(keyOf('2'), "Oak");
    UserDatabaseCollection in;
    db()->exportRecords(in, true, {});
    ASSERT_TRUE(readXml(file, &in));
    EXPECT_EQ(db()->size(), 1u);
    // The caller owns the package it takes out of the collection, hence the unique_ptr.
    std::unique_ptr<Package> taken(in.takePackage(PresetDatabase::kPackageCode));
    auto* copy = dynamic_cast<PresetDatabase*>(taken.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size(), 2u);
    EXPECT_EQ(text(copy->findRecord(keyOf('1'), false)->getRecordName()), "Ash");
}

TEST_F(PresetTest, RecordsOfATypeAndTheProjectsEmptyingAtClose) {
    EXPECT_FALSE(db()->hasRecordOfType(String("testWall")));
    put<TestWall>(keyOf('1'), "Ash", true);
    EXPECT_TRUE(db()->hasRecordOfType(String("testWall"))); // cut records count
    EXPECT_FALSE(db()->hasRecordOfType(String("testDoor")));
    // A key may hold a null record. The type search must pass over it, and it is all that remains
    // after the next removal.
    db()->getRecords().put(keyOf('2'), nullptr);
    db()->removeRecord(keyOf('1'));
    EXPECT_FALSE(db()->hasRecordOfType(String("testWall")));
    // Replacing a record in place is seen too.
    put<TestWall>(keyOf('3'), "Elm");
    auto entry = db()->findRecordNode(keyOf('3'));
    // The entry stays under its key and only its record changes, so the answer by type must not
    // rest on insertions and removals alone.
    db()->replaceRecord(entry, {}, std::make_shared<TestDoor>(false, String("Elm")));
    EXPECT_FALSE(db()->hasRecordOfType(String("testWall")));
    EXPECT_TRUE(db()->hasRecordOfType(String("testDoor")));

    host_->newProject(); // 32 empties 'PSET'
    // Two entries were left, the null one at key 2 and the door at key 3; both must go.
    EXPECT_EQ(db()->size(), 0u);
}

TEST_F(PresetTest, NameListsHoldTheSortedLiveNamesOfTheType) {
    // The parameter is made with one row and then resized, so a test can start from any number of
    // old names.
    const auto list = [](std::vector<const char*> rows) {
        auto p = std::make_unique<StringParameter>(String("styleList"), String(), String(), 0, 1, 1, true);
        p->setDim1(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            p->setText(String(rows[i]), i, 0);
        return p;
    };
    const auto rows = [](StringParameter& p) {
        std::vector<std::string> out;
        for (std::uint64_t i = 0; i < p.getDim1(); ++i)
            out.push_back(text(p.getText(i, 0)));
        return out;
    };
    auto old = list({"Old"});
    // The result says whether the list changed. With no walls stored the list becomes one empty
    // row, not zero rows, and "Old" is overwritten.
    EXPECT_TRUE(db()->fillNameList(*old, String("testWall"), nullptr));
    EXPECT_EQ(rows(*old), std::vector<std::string>{""});
    auto empty = list({""});
    // One empty row is already the form of an empty list, so nothing changes.
    EXPECT_FALSE(db()->fillNameList(*empty, String("testWall"), nullptr));
    StringParameter single(String("styleName"), String("Old"));
    // This parameter was made from a name and a value, without row and column counts; it is
    // refused and keeps its text, though the same database state overwrote "Old" above.
    EXPECT_FALSE(db()->fillNameList(single, String("testWall"), nullptr));
    EXPECT_EQ(text(single.getText(0, 0)), "Old");

    // Stored out of order, so the sorted result cannot come from the keys; the cut wall and the
    // door must both be missing from it.
    put<TestWall>(keyOf('1'), "Beta");
    put<TestWall>(keyOf('2'), "Alpha");
    put<TestWall>(keyOf('3'), "Gamma");
    put<TestWall>(keyOf('4'), "Cut", true);
    put<TestDoor>(keyOf('5'), "Door");
    EXPECT_TRUE(db()->fillNameList(*empty, String("testWall"), nullptr));
    EXPECT_EQ(rows(*empty), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Filling again with the same names must report no change, or an update of a part already in
    // step could not return false.
    EXPECT_FALSE(db()->fillNameList(*empty, String("testWall"), nullptr));

    struct NotBeta : PresetDatabase::Filter {
        // The filter is asked about the entry in the first pair; returning false leaves its name
        // out, and the list shrinks from three rows to two.
        bool accept(const PresetDatabase::Pair& p, const PresetDatabase::Pair&) const override {
            return !(p.second->getRecordName() == "Beta");
        }
    } notBeta;
    EXPECT_TRUE(db()->fillNameList(*empty, String("testWall"), &notBeta));
    EXPECT_EQ(rows(*empty), (std::vector<std::string>{"Alpha", "Gamma"}));
}

} // namespace

namespace {

TEST_F(PresetTest, UpdateStylesIsOneUndoStepOutsideNotifications) {
    Event update(EventType(PresetUpdater::kCategory, PresetUpdater::kKind));
    EXPECT_TRUE(addon()->publish(update));
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Update Styles");
    // Inside a project notification the host refuses it; the event is still consumed.
    addon()->inNotification = true;
    // The result is true in both situations, so it does not tell whether an update took place; the
    // number of undo steps does.
    EXPECT_TRUE(addon()->publish(update));
    addon()->inNotification = false;
    EXPECT_EQ(host_->undoSteps().size(), 1u);
}

} // namespace
