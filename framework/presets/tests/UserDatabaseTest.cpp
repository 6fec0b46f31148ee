// The user-database template through the test database 'TSTD' registered for the project: unique
// names, placeholders, merging by edit time, the default key, copies, the sorted view and the project
// data road (saved and opened again).
#include "UserDatabaseFixture.h"

#include "standin/Model.h"

#include <tuple>
#include <vector>

using namespace presetstest;

namespace {

// Checks the database template against a project that is open in the host, mostly through db(),
// the package registered there. Records are usually placed with put(), which neither numbers names
// nor checks them, so a test can build clashes before calling the method it examines. Names, keys,
// edit times and cut flags are then compared, often by object identity, because merging and
// cloning share record objects. Two tests merge the same records twice, at once and one at a time,
// and expect equal names. The last ones go through the saved data block, reading or writing it as
// text.
struct Stored {
    const char* name;
    bool cut;
};

// The stored names go in under keys '1', '2' and so on; then proposed is inserted and must come
// out as expected.
struct NameCase {
    const char* what;
    std::vector<Stored> stored;
    const char* proposed;
    const char* expected;
};

// Finds the data block of the project in the host's model. The reading test places its own block
// under the same key.
const std::tuple<std::int32_t, std::int32_t, std::string> kBlockKey{860313, 4343, ""};

std::string blockText(standin::Host& host) {
    // at() throws when there is no block yet, so the project has to be saved before this is
    // called.
    const auto& bytes = host.model().project.moduleData.at(kBlockKey).bytes;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A clashing name is split into a base and its trailing digits. "Note 07" beside "Note 12" has the
// base "Note " and the highest number 12, so it becomes "Note 13". The digits keep their width, as
// 08 leads to 09, unless the name is all digits: "007" becomes "8". The long runs show that
// numbers are not limited to an integer type.
TEST_F(DatabaseTest, InsertedNamesAreNumbered) {
    const std::vector<NameCase> cases = {
        {"a second untitled", {{"Untitled", false}}, "", "Untitled1"},
        {"the highest number plus one", {{"Note 07", false}, {"Note 12", false}}, "Note 07", "Note 13"},
        {"the width is kept", {{"Note 07", false}, {"Note 08", false}}, "Note 07", "Note 09"},
        {"a wider number outgrows the width", {{"Note 09", false}}, "Note 09", "Note 10"},
        {"all digits: empty base, no width", {{"007", false}}, "007", "8"},
        {"all digits count beside other names", {{"007", false}, {"12", false}, {"Note 40", false}}, "007", "13"},
        {"no clash keeps the name", {{"Note 07", false}, {"Note 12", false}}, "Note 08", "Note 08"},
        {"names clash by case", {{"Plan", false}}, "plan", "plan"},
        {"other texts after the base do not count",
         {{"Plan", false}, {"Plan B2", false}, {"Plan 5", false}},
         "Plan",
         "Plan1"},
        {"past 32 bits", {{"Note 99999999999", false}}, "Note 99999999999", "Note 100000000000"},
        {"a 25-digit run",
         {{"1234567890123456789012345", false}},
         "1234567890123456789012345",
         "1234567890123456789012346"},
        {"leading zeros of a long run",
         {{"Run 0099999999999999999999", false}},
         "Run 0099999999999999999999",
         "Run 0100000000000000000000"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the project's database, so it is emptied each time and the keys start
        // again at '1'.
        db()->reset();
        char next = '1';
        for (const Stored& s : c.stored)
            put(*db(), key(next++), s.name, "", s.cut);
        // A null source means a new record instead of a copy. The key 'f' is not among the stored
        // ones and is therefore used as given.
        const Guid k = db()->insertRecord(Guid(), String(c.proposed), key('f'));
        EXPECT_EQ(k, key('f'));
        EXPECT_EQ(nameOf(*db(), k), c.expected);
    }
}

TEST_F(DatabaseTest, ThreeUntitledRecordsAndNewKeys) {
    // An empty name becomes "Untitled", and a null key asks for a new one, different at each call.
    const Guid a = db()->insertRecord(Guid(), String(), Guid());
    const Guid b = db()->insertRecord(Guid(), String(), Guid());
    const Guid c = db()->insertRecord(Guid(), String(), Guid());
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(nameOf(*db(), a), "Untitled");
    EXPECT_EQ(nameOf(*db(), b), "Untitled1");
    EXPECT_EQ(nameOf(*db(), c), "Untitled2");
    // Equality holds because the clock is not advanced between the insert and this line.
    EXPECT_EQ(db()->findRecord(a, false)->getEditTime(), DateTime(true)); // stamped with the host clock
}

TEST_F(DatabaseTest, ACutRecordGivesWayToALiveName) {
    auto cut = put(*db(), key('1'), "Plan", "", true);
    tick();
    const Guid k = db()->insertRecord(Guid(), String("Plan"), key('2'));
    EXPECT_EQ(nameOf(*db(), k), "Plan");
    // The new live record keeps "Plan" and the cut one is renamed in place, which shows through
    // the pointer taken earlier.
    EXPECT_EQ(str(cut->getRecordName()), "Plan1");
    EXPECT_TRUE(cut->isCut());

    // A stored record clashes with itself.
    db()->reset();
    auto plan = put(*db(), key('1'), "Plan");
    // The method does not leave out the record it is given, so a live record that is already
    // stored finds its own name and gets a number.
    db()->makeNameUnique(plan);
    EXPECT_EQ(str(plan->getRecordName()), "Plan1");
}

TEST_F(DatabaseTest, InsertingACopyOfASource) {
    auto live = put(*db(), key('1'), "Plan", "walls");
    // With a source key the proposed name is not used. The copy starts from the source's name,
    // "Plan", which a live record holds, so the copy is numbered.
    const Guid copy = db()->insertRecord(key('1'), String("ignored"), key('2'));
    auto record = db()->findRecord(copy, false);
    ASSERT_NE(record, nullptr);
    // The copy is an object of its own, so renaming it leaves the source's name alone.
    EXPECT_NE(record, live);
    EXPECT_EQ(str(record->getRecordName()), "Plan1");
    EXPECT_EQ(str(record->text), "walls");
    EXPECT_EQ(str(live->getRecordName()), "Plan");

    // A cut source: the copy keeps the name (and the cut flag), the source takes the number.
    db()->reset();
    auto cut = put(*db(), key('1'), "Plan", "old", true);
    const Guid second = db()->insertRecord(key('1'), String(), key('2'));
    EXPECT_EQ(nameOf(*db(), second), "Plan");
    EXPECT_TRUE(db()->findRecord(second, false)->isCut());
    EXPECT_EQ(str(cut->getRecordName()), "Plan1");
}

TEST_F(DatabaseTest, PlaceholdersForMissingKeys) {
    // A null key gets no placeholder even when one is asked for, and without asking a lookup adds
    // nothing: the size stays 0.
    EXPECT_EQ(db()->getRecord(Guid(), true), nullptr);
    EXPECT_EQ(db()->getRecord(key('5'), false), nullptr);
    EXPECT_EQ(db()->size(), 0u);

    auto first = db()->getRecord(key('5'), true);
    ASSERT_NE(first, nullptr);
    // The name ends in a space, so a number added later reads "Missing 1".
    EXPECT_EQ(str(first->getRecordName()), "Missing ");
    EXPECT_TRUE(first->isCut());
    EXPECT_EQ(first->getEditTime(), DateTime());
    EXPECT_EQ(db()->findRecord(key('5'), false), first);

    tick();
    auto second = db()->getRecord(key('6'), true);
    EXPECT_EQ(str(second->getRecordName()), "Missing ");
    // The first placeholder is cut and so gives way to the second, like a cut record before a live
    // name.
    EXPECT_EQ(str(first->getRecordName()), "Missing 1");
    EXPECT_EQ(first->getEditTime(), DateTime()); // still the earliest, so a real record replaces it

    // Only a live record of that name numbers the new placeholder (when it is the last clash in key order).
    put(*db(), key('9'), "Missing ");
    auto third = db()->getRecord(key('7'), true);
    // At this point '5' is "Missing 1", '6' is "Missing " and cut, and '9' is "Missing " and live.
    // The last clash is the live '9', so the new one takes the number: the highest is 1, which
    // gives 2.
    EXPECT_EQ(str(third->getRecordName()), "Missing 2");
}

// An incoming record replaces the stored one of the same key if its edit time is later. Key '2'
// goes from early to middle and is replaced; '3' has equal times and '4' a later stored one, so
// both stay. Key '6' is unknown and is added.
TEST_F(DatabaseTest, MergingByEditTime) {
    DateTime early, middle, late;
    early.set(2017, 3, 9, 14, 5, 7);
    middle.set(2018, 1, 1, 0, 0, 0);
    late.set(2019, 6, 1, 12, 0, 0);
    // Hands back the same pointer, so that the checks below can ask which object ended up in the
    // database.
    auto stamped = [](std::shared_ptr<TestRecord> r, const DateTime& t) {
        r->setEditTime(t);
        return r;
    };
    auto alpha = stamped(put(*db(), key('1'), "Alpha", "stored"), middle);
    auto olderStored = stamped(put(*db(), key('2'), "Beta", "stored"), early);
    auto equalStored = stamped(put(*db(), key('3'), "Gamma", "stored"), middle);
    auto newerStored = stamped(put(*db(), key('4'), "Delta", "stored"), late);
    // The placeholder carries the earliest time, so even the record stamped early replaces it.
    db()->getRecord(key('5'), true);

    TestDatabase other;
    auto added = stamped(put(other, key('6'), "Alpha", "incoming"), middle);
    auto replacing = stamped(put(other, key('2'), "Beta", "incoming"), middle);
    stamped(put(other, key('3'), "Gamma", "incoming"), middle);
    stamped(put(other, key('4'), "Delta", "incoming"), middle);
    auto real = stamped(put(other, key('5'), "Epsilon", "incoming"), early);
    PackageList list;
    db()->merge(other, list);

    EXPECT_EQ(db()->findRecord(key('6'), false), added); // the record object itself
    // Renamed on the incoming object itself, since the live "Alpha" under '1' holds the name.
    // After a merge both databases share such records.
    EXPECT_EQ(str(added->getRecordName()), "Alpha1");
    EXPECT_EQ(db()->findRecord(key('1'), false), alpha);
    EXPECT_EQ(db()->findRecord(key('2'), false), replacing);
    EXPECT_EQ(db()->findRecord(key('3'), false), equalStored);
    EXPECT_EQ(db()->findRecord(key('4'), false), newerStored);
    EXPECT_EQ(db()->findRecord(key('5'), false), real);
    EXPECT_FALSE(real->isCut());
    EXPECT_EQ(db()->size(), 6u);

    // A package of another type changes nothing.
    DeletedDatabase foreign;
    // Key '9' is free in db(), so a merge that ignored the type would show as a seventh record.
    foreign.insertRecord(Guid(), String(), key('9'));
    db()->merge(foreign, list);
    EXPECT_EQ(db()->size(), 6u);
    EXPECT_EQ(db()->findRecord(key('9'), false), nullptr);
}

TEST_F(DatabaseTest, MergedNamesMatchTheWalk) {
    // Merging numbers the same names as inserting one record at a time, clashing with stored names,
    // with each other and with cut records.
    const char* const storedNames[] = {"Wall", "Wall1", "Door 07", "Door 12", "Roof", "12", "Window"};
    const char* const incomingNames[] = {"Wall", "Wall", "Door 07", "Roof", "12", "Window", "Stair", "Stair"};
    TestDatabase other;
    // The last two names fall on keys a and b again and replace "Wall" there, so six records are
    // merged: "Stair" twice, then "Door 07", "Roof", "12" and "Window".
    for (int i = 0; i < 8; ++i)
        put(other, key(char('a' + i % 6)), incomingNames[i]); // keys a to f, the first two named again
    TestDatabase walked;
    // Both databases start alike but with separate record objects; index 4, "Roof" under key '5',
    // is cut in both.
    for (int i = 0; i < 7; ++i) {
        put(*db(), key(char('1' + i)), storedNames[i], "", i == 4);
        put(walked, key(char('1' + i)), storedNames[i], "", i == 4);
    }
    // Each record is copied first. Merging stores and renames the objects it is given, so without
    // copies the names given here would leak into the merge that follows.
    for (const auto& entry : other.getRecords()) // one record at a time, each name found by the walk
        walked.mergeRecord(TestDatabase::Pair(entry.first, std::make_shared<TestRecord>(*entry.second)));
    PackageList list;
    db()->merge(other, list);
    // Asserted so that the loop below, which runs over the keys of walked, cannot overlook extra
    // records in db().
    ASSERT_EQ(db()->size(), walked.size());
    // For example "Door 07" meets 07 and 12 and becomes "Door 13", "12" becomes "13", and the
    // second "Stair" becomes "Stair1".
    for (const auto& entry : walked.getRecords())
        EXPECT_EQ(nameOf(*db(), entry.first), str(entry.second->getRecordName()));
    EXPECT_EQ(nameOf(*db(), key('5')), "Roof1"); // the cut "Roof" took the number
    EXPECT_EQ(nameOf(*db(), key('d')), "Roof");
}

TEST_F(DatabaseTest, RandomMergesNameAsTheWalkDoes) {
    // Names from a small pool, so that texts clash, digit runs of several widths follow one base, known
    // keys come back under other names (the index drops their old names) and cut records give way.
    const char* const pool[] = {"A",    "A1", "A01", "A9", "A10",      "B 7", "B 07",
                                "B 12", "7",  "007", "",   "Missing ", "C",   "C99999999999999999999"};
    // A fixed start value makes each run draw the same kind of sequence, so a failing round can be
    // repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % range;
    };
    auto keyOf = [](std::uint32_t n) {
        hostapi::Guid g;
        // Adding 1 keeps the key for 0 from being null. The largest n used is 19, and 20 in the
        // top byte still fits 64 bits.
        g.high = 0x0100000000000000ull * (n + 1);
        g.low = n;
        return Guid(g);
    };
    DateTime early, late;
    early.set(2020, 1, 1, 0, 0, 0);
    late.set(2021, 1, 1, 0, 0, 0);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        TestDatabase indexed, walked, incoming;
        // Twelve possible keys, of which about a third are left empty, so that rounds differ in
        // size as well as in names.
        for (std::uint32_t k = 0; k < 12; ++k) {
            if (next(3) == 0)
                continue;
            const char* name = pool[next(14)];
            // Name and flag are drawn once and used for both databases; drawing them per database
            // would make the two start out different.
            const bool cut = next(4) == 0;
            put(indexed, keyOf(k), name, "", cut)->setEditTime(early);
            put(walked, keyOf(k), name, "", cut)->setEditTime(early);
        }
        // Keys come from 20, so some match the 12 stored ones and others are new. A key drawn
        // twice keeps its last record. Both early and late stamps occur, and early ones lose to a
        // stored record of the same key.
        for (std::uint32_t i = 0; i < 10; ++i)
            put(incoming, keyOf(next(20)), pool[next(14)])->setEditTime(next(2) ? late : early);
        // This loop has to come before the real merge and work on copies, since that merge takes
        // over and renames the incoming objects.
        for (const auto& entry : incoming.getRecords()) // one record at a time: every name by the walk
            walked.mergeRecord(TestDatabase::Pair(entry.first, std::make_shared<TestRecord>(*entry.second)));
        PackageList list;
        indexed.merge(incoming, list);
        ASSERT_EQ(indexed.size(), walked.size());
        for (const auto& entry : walked.getRecords()) {
            EXPECT_EQ(nameOf(indexed, entry.first), str(entry.second->getRecordName()));
            // Names alone could agree while the wrong side had won, so the cut flag is compared
            // too.
            EXPECT_EQ(indexed.findRecord(entry.first, false)->isCut(), entry.second->isCut());
        }
    }
}

TEST_F(DatabaseTest, DefaultKeyAndItsRepair) {
    put(*db(), key('1'), "Cut", "", true);
    put(*db(), key('2'), "Live");
    put(*db(), key('3'), "Other");
    db()->setDefaultKey(key('3'));
    db()->setDefaultKey(key('1')); // a cut record's key leaves the default as it is
    EXPECT_EQ(db()->getDefaultKey(), key('3'));
    // A key with no record is refused in the same way as that of a cut one.
    db()->setDefaultKey(key('9'));
    EXPECT_EQ(db()->getDefaultKey(), key('3'));

    // Cutting the default record makes its key invalid as default. Key '1' is cut as well, so '2'
    // is next.
    db()->setRecordCut(key('3'), true);
    EXPECT_EQ(db()->getDefaultKey(), key('2')); // the first live record in key order
    db()->removeRecord(key('2'));
    // Only the cut '1' and '3' remain, and without a live record the default is null.
    EXPECT_EQ(db()->getDefaultKey(), Guid());

    // Both methods report by their result whether the key was found; an unknown key changes
    // nothing and gives false.
    EXPECT_FALSE(db()->removeRecord(key('7')));
    EXPECT_FALSE(db()->setRecordCut(key('7'), true));
    EXPECT_TRUE(db()->setRecordCut(key('3'), false));
}

TEST_F(DatabaseTest, CopiesShareOrCloneRecords) {
    auto a = put(*db(), key('1'), "A", "text", true);
    put(*db(), key('2'), "B");
    db()->setDefaultKey(key('2'));

    // A null filter accepts every record, cut ones included. The caller owns the returned copy,
    // hence the unique_ptr.
    std::unique_ptr<TestDatabase> copy(db()->copyFiltered(nullptr));
    ASSERT_EQ(copy->size(), 2u);
    auto cloned = copy->findRecord(key('1'), false);
    // The copy holds new objects with equal content, so editing a record in it leaves the original
    // alone.
    EXPECT_NE(cloned, a);
    EXPECT_EQ(*cloned, *a);
    EXPECT_EQ(str(cloned->text), "text");
    EXPECT_EQ(xmlText(copy.get(), false).find("<default>"), std::string::npos); // no default key

    // The second pair offered to accept() plays no part in this filter; returning false leaves the
    // record out of the copy.
    struct LiveOnly : TestDatabase::Filter {
        bool accept(const TestDatabase::Pair& p, const TestDatabase::Pair&) const override {
            return !p.second->isCut();
        }
    };
    std::unique_ptr<TestDatabase> live(db()->copyFiltered(std::make_shared<LiveOnly>()));
    EXPECT_EQ(live->size(), 1u);

    // clone shares the record objects until an entry is replaced.
    std::unique_ptr<Package> shared(db()->clone());
    auto* sharedDb = dynamic_cast<TestDatabase*>(shared.get());
    ASSERT_NE(sharedDb, nullptr);
    // The same object as in db(): a change made to the record through the clone would show in the
    // project's database too.
    EXPECT_EQ(sharedDb->findRecord(key('1'), false), a);
    // Keeps the type and drops the records. The cast below depends on that type.
    std::unique_ptr<Package> empty(db()->cloneCleared());
    EXPECT_EQ(dynamic_cast<TestDatabase*>(empty.get())->size(), 0u);
}

// Names are compared without regard to case, so "alpha" and "Alpha" are equal and fall back to key
// order, '2' before '3'.
TEST_F(DatabaseTest, SortedRecordsFoldCaseAndKeepKeyOrder) {
    put(*db(), key('1'), "beta");
    put(*db(), key('2'), "alpha");
    put(*db(), key('3'), "Alpha");
    put(*db(), key('4'), "\xC3\x89toile"); // "Étoile" sorts after the plain letters
    // An entry without a record. It counts in size() but is left out of the sorted view, until
    // removeEmptyEntries() drops it and both come to 4.
    db()->getRecords().put(key('5'), nullptr);
    auto sorted = db()->getSortedRecords();
    ASSERT_EQ(sorted->size(), 4u);
    EXPECT_EQ((*sorted)[0].first, key('2'));
    EXPECT_EQ((*sorted)[1].first, key('3'));
    EXPECT_EQ((*sorted)[2].first, key('1'));
    EXPECT_EQ((*sorted)[3].first, key('4'));
    db()->removeEmptyEntries();
    EXPECT_EQ(db()->size(), 4u);
}

TEST_F(DatabaseTest, SortingLowerCasesAsTheHostDoes) {
    // Starts at 1 because the text is handed over with c_str(), where a zero byte would end it.
    std::string ascii;
    for (int c = 1; c < 128; ++c)
        ascii += char(c);
    // Beyond ASCII come a sharp s, a capital E with acute and the Kelvin sign, whose lower case in
    // Unicode is a plain k. The literal is split before the E because E is a hex digit and would
    // otherwise be read as part of the escape.
    for (const std::string& text : {ascii,
                                    std::string("Stra\xC3\x9F"
                                                "E \xC3\x89TAGE \xE2\x84\xAA"),
                                    std::string()}) {
        const String name(text.c_str());
        // The host's toLower() is the measure: a different result would sort names in another
        // order than the host's.
        EXPECT_EQ(str(userdb::lowerName(name)), str(name.toLower()));
    }
}

TEST_F(DatabaseTest, MemberTextsAndNameClashes) {
    put(*db(), key('1'), "Plan", "first");
    put(*db(), key('2'), "Plan", "second");
    // Member 2 is the name and member 3 the text; the end iterator gives an empty text instead of
    // failing.
    EXPECT_EQ(str(db()->getMemberText(db()->getRecords().find(key('2')), 2)), "Plan");
    EXPECT_EQ(str(db()->getMemberText(db()->getRecords().find(key('2')), 3)), "second");
    EXPECT_EQ(str(db()->getMemberText(db()->end(), 2)), "");
    // The second argument is the key to pass over, so a record does not clash with itself. With a
    // null key nothing is passed over and the first match in key order is returned; no match gives
    // a null key.
    EXPECT_EQ(db()->findNameClash(String("Plan"), key('1')), key('2'));
    EXPECT_EQ(db()->findNameClash(String("Plan"), Guid()), key('1'));
    EXPECT_EQ(db()->findNameClash(String("plan"), Guid()), Guid());

    // Any member can be numbered: the last clash in key order is reported.
    TestDatabase::iterator clash;
    // The member index applies here as well: "second" is looked for among the texts, found under
    // '2', and numbered to "second1".
    EXPECT_EQ(str(db()->makeUniqueName(String("second"), 3, clash)), "second1");
    EXPECT_EQ(clash->first, key('2'));
}

// While a scope holds the index of names, name clashes are answered from it as the walk answers them,
// and the database's own inserts and removals keep those answers current.
TEST_F(DatabaseTest, NameClashesFromTheIndexOfNamesAgreeWithTheWalk) {
    // Key '1' is left free, so that the later insert lands in front of the records already
    // indexed.
    put(*db(), key('2'), "Plan", "first");
    put(*db(), key('3'), "Plan", "second");
    put(*db(), key('4'), "Wall", "third");
    // Asks 4 names with 4 exclusions each, among them a name nobody has and the empty one, giving
    // 16 answers in a fixed order.
    const auto answers = [&] {
        std::vector<Guid> found;
        for (const char* name : {"Plan", "Wall", "Roof", ""})
            for (const Guid& excluded : {Guid(), key('2'), key('3'), key('4')})
                found.push_back(db()->findNameClash(String(name), excluded));
        return found;
    };
    // Must be taken before the scope below exists, since from then on the answers come from the
    // index.
    const std::vector<Guid> walked = answers();
    TestDatabase::NameIndexScope names(*db());
    EXPECT_EQ(answers(), walked);
    EXPECT_EQ(db()->insertRecord(Guid(), String("Roof"), key('1')), key('1'));
    ASSERT_TRUE(db()->removeRecord(key('2')));
    // The inserted "Roof" is found although it came after the index was built.
    EXPECT_EQ(db()->findNameClash(String("Roof"), Guid()), key('1'));
    // The first "Plan" was removed with key '2', so '3' answers; with that one excluded, none is
    // left.
    EXPECT_EQ(db()->findNameClash(String("Plan"), Guid()), key('3'));
    EXPECT_EQ(db()->findNameClash(String("Plan"), key('3')), Guid());
}

TEST_F(DatabaseTest, SavedAndOpenedAgain) {
    // The earliest edit time is stored on purpose, to show that it survives writing and reading
    // unchanged.
    put(*db(), key('1'), "Wall & door", "keep", true)->setEditTime(DateTime());
    tick();
    put(*db(), key('2'), "Roof", "tiles");
    host_->saveProject();
    EXPECT_EQ(blockText(*host_).find("<default>"), std::string::npos); // no default key, no element
    db()->setDefaultKey(key('2'));
    host_->saveProject();
    const std::string saved = blockText(*host_);
    // Pins the element order and attributes at the start of the block. Projects saved earlier
    // depend on this form, so a failure here may mean that they no longer read alike.
    EXPECT_NE(saved.find("<testDatabase><default>22222222-2222-2222-2222-222222222222</default><records>"
                         "<testRecord key=\"11111111-1111-1111-1111-111111111111\" cut=\"1\" edit=\""),
              std::string::npos)
        << saved;

    // Copied out before reset() empties the database, to be compared with the time read back.
    const DateTime roofTime = db()->findRecord(key('2'), false)->getEditTime();
    // Replaces the content with a stray record, so that what is found after opening can come only
    // from the saved block. A size of 2 then shows that the stray was dropped and not merged.
    db()->reset();
    put(*db(), key('3'), "Stray");
    host_->openProject("/tmp/kestrova-userdb.pln");
    ASSERT_EQ(db()->size(), 2u);
    auto wall = db()->findRecord(key('1'), false);
    auto roof = db()->findRecord(key('2'), false);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(roof, nullptr);
    // The ampersand has a meaning in XML, so this name tests escaping on the way out and back.
    EXPECT_EQ(str(wall->getRecordName()), "Wall & door");
    EXPECT_EQ(str(wall->text), "keep");
    EXPECT_TRUE(wall->isCut());
    EXPECT_EQ(wall->getEditTime(), DateTime());
    EXPECT_FALSE(roof->isCut());
    EXPECT_EQ(roof->getEditTime(), roofTime);
    EXPECT_EQ(db()->getDefaultKey(), key('2'));
}

TEST_F(DatabaseTest, ReadingKeepsTheFirstOfTwoEntriesWithOneKey) {
    const std::string k1 = "11111111-1111-1111-1111-111111111111";
    // Two databases share the block. The records include two entries with one key, an element that
    // is no record, a key that is no Guid, and a plain one after them, which shows that reading
    // goes on past the odd entries.
    const std::string block =
        "<deletedDatabase><records><deletedRecord key=\"" + k1 +
        "\" edit=\"2024-01-01T00:00:00Z\" databaseID=\"7\"><name>Deleted</name></deletedRecord></records>"
        "</deletedDatabase><testDatabase><records>"
        "<testRecord key=\"" +
        k1 + "\" edit=\"2024-01-01T00:00:00Z\"><name>First</name></testRecord>" + "<testRecord key=\"" + k1 +
        "\" edit=\"2025-01-01T00:00:00Z\"><name>Second</name></testRecord>"
        "<note key=\"" +
        k1 +
        "\"/>"
        "<testRecord key=\"not a guid\" edit=\"2024-01-01T00:00:00Z\"><name>Keyless</name></testRecord>"
        "<testRecord key=\"33333333-3333-3333-3333-333333333333\" edit=\"2024-01-01T00:00:00Z\"><name>Third</name>"
        "<text>t</text></testRecord></records></testDatabase>";
    // Nothing was saved in this test, so operator[] creates the block here.
    auto& stored = host_->model().project.moduleData[kBlockKey];
    stored.dataVersion = 1;
    stored.platformSign = hostapi::PlatformWindows;
    stored.bytes.assign(block.begin(), block.end());
    host_->openProject("/tmp/kestrova-userdb.pln");
    // Duplicates and unknown elements are passed over without a message to the user.
    EXPECT_TRUE(host_->alerts().empty());
    // The first entry wins although the second has the later edit time; reading does not compare
    // times as merging does.
    EXPECT_EQ(nameOf(*db(), key('1')), "First");
    EXPECT_EQ(nameOf(*db(), key('3')), "Third");
    ASSERT_EQ(deleted()->size(), 1u);
    EXPECT_EQ(deleted()->findRecord(key('1'), false)->getDatabaseId(), 7u);

    // A record whose key is no Guid stays under the null key, found by no lookup, written back alike.
    ASSERT_EQ(db()->size(), 3u);
    EXPECT_EQ(db()->getRecords().begin()->first, Guid());
    EXPECT_EQ(db()->findRecord(Guid(), false), nullptr);
    // The block names no default, so the first live record supplies it. The one under the null key
    // comes earlier in order but is passed over.
    EXPECT_EQ(db()->getDefaultKey(), key('1'));
    EXPECT_NE(xmlText(db(), false).find("<testRecord key=\"00000000-0000-0000-0000-000000000000\""), std::string::npos);
}
