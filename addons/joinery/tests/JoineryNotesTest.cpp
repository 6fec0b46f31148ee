// The notes of doors through the stand-in host: the data block and the "kestNotes" and
// "kestDescription" parameters written and read back, sets expanded, the architect's own order kept
// in line with the records, doors of older versions read from their parameters, the collation order
// and copies of a value.
#include "NotesFixture.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Door.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "model/Views.h"

#include <algorithm>
#include <array>
#include <map>

namespace joinerytest {

namespace {

// A two-column text array "kestNotes" (rows of category, text) or another shape.
standin::PartParameter noteRows(const std::vector<std::string>& texts, std::int32_t columns = 2) {
    standin::PartParameter p;
    p.name = "kestNotes";
    p.typeID = hostapi::paramtypeid::Text;
    p.array = true;
    p.columns = columns;
    // The row count follows from the texts, which run row by row with the category first: six
    // texts in two columns make three rows, two texts in one column make two. columns must not be
    // zero, and the number of texts should be a multiple of it.
    p.rows = std::int32_t(texts.size()) / columns;
    p.texts = texts;
    return p;
}

// The first parameter of that name decides. A door without one yields a single marker text, so a
// missing parameter cannot be taken for one whose list of texts is empty.
std::vector<std::string> textsOf(const std::vector<standin::PartParameter>& parameters, const char* name) {
    for (const auto& p : parameters)
        if (p.name == name)
            return p.texts;
    return {"<none>"};
}

// The positions of the texts in the XML, in order; npos where one is missing or out of order.
bool inOrder(const std::string& xml, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const auto& part : parts) {
        at = xml.find(part, at);
        if (at == std::string::npos)
            return false;
        // The search goes on behind the part just found, so a part given twice must occur twice,
        // while other text between the parts is allowed.
        at += part.size();
    }
    return true;
}

} // namespace

// 'PSET': the categories "B" and "A", the notes "B1" (B), "A1" (A), "B2" (B), "N" (no category), the set
// "S" = [A1, N] and the cut note "X".
class DoorNotesTest : public NotesTest {
protected:
    // The project is opened before any record is made, and the assertion leaves this method at
    // once if the preset package is not there. Category B is made before A and the tests expect
    // B's notes first, so a result sorted by category name would fail.
    void SetUp() override {
        NotesTest::SetUp();
        host_->openProject("/tmp/ruzevuv-notes.pln");
        ASSERT_NE(projectPackage(PresetDatabase::kPackageCode), nullptr);
        b = category("B");
        a = category("A");
        b1 = note("B1", b);
        a1 = note("A1", a);
        b2 = note("B2", b);
        n = note("N");
        s = set("S", {a1, n});
        x = note("X");
        cut(x);
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }
    // A door with the parameters and, when given, a data block of those bytes.
    static hostapi::Guid addDoor(std::vector<standin::PartParameter> parameters,
                                 std::optional<std::string> block = std::nullopt) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        std::optional<hostapi::UserData> data;
        // A given block, even one without bytes, makes user data of version 1. Without one the
        // optional stays empty and the door is added with no data at all.
        if (block) {
            data.emplace();
            data->dataVersion = 1;
            data->data.assign(block->begin(), block->end());
        }
        // The parameters are stored under the guid that addElement returns, so the element has to
        // be added first.
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = std::move(parameters);
        return guid;
    }
    // One blank row of category and text, and an empty description: the places that writeToElement
    // fills.
    static std::vector<standin::PartParameter> doorParameters() {
        return {noteRows({"", ""}), standin::PartParameter::text("kestDescription", "")};
    }
    // The caller owns the element. Tests read the same guid a second time to see what storeElement
    // left in the host, apart from the object they changed.
    static std::unique_ptr<Element> read(const hostapi::Guid& guid) {
        return std::unique_ptr<Element>(plan().getElement(ElementLink(Guid(guid), &plan())));
    }
    // An error from the host gives an empty string, the same result as a block of no bytes.
    static std::string storedBlock(const hostapi::Guid& guid) {
        hostapi::UserData data;
        if (elements().getUserData(guid, data) != hostapi::err::NoError)
            return {};
        return std::string(data.data.begin(), data.data.end());
    }
    // The size is taken from the block, so the text needs no NUL at its end. A failed write is
    // reported, but the text is returned all the same.
    static std::string written(JoineryNotes& notes) {
        MemoryBlock block;
        EXPECT_TRUE(notes.writeToBlock(block));
        return std::string(block.getData(), std::size_t(block.getSize()));
    }
    // The element that a list holds for one key. Tests use it both to look for keys in written XML
    // and to build blocks by hand.
    static std::string indexOf(const Guid& key) {
        return "<index>" + std::string(key.toString().getText()) + "</index>";
    }

    Guid b, a, b1, a1, b2, n, s, x;
};

// Goes the whole way round: writeToElement changes the element object, storeElement passes it to
// the host, and only then are the block and the parameters looked up by guid. The way back starts
// from a second element object, so the values compared come from the host.
TEST_F(DoorNotesTest, ADoorsNotesGoToItsBlockAndParametersAndComeBack) {
    const hostapi::Guid guid = addDoor(doorParameters());
    auto door = read(guid);
    ASSERT_NE(dynamic_cast<Door*>(door.get()), nullptr);
    JoineryNotes notes;
    notes.setNoteList(list({b1, a1, b2, n}));
    notes.setDescription(String("Paint both sides"));
    ASSERT_TRUE(notes.writeToElement(*door));
    ASSERT_TRUE(plan().storeElement(*door));

    const std::string xml = storedBlock(guid);
    EXPECT_TRUE(inOrder(xml, {"<joineryNotes>", "<scheduleNoteList>", indexOf(b1), indexOf(a1), indexOf(b2), indexOf(n),
                              "</scheduleNoteList>", "<description>Paint both sides</description>", "</joineryNotes>"}))
        << xml;
    // The notes were merely listed and the value has no order of its own, so the element for such
    // an order is left out.
    EXPECT_EQ(xml.find("sortedNotes"), std::string::npos);
    // The door began with one blank row. Four notes make it four rows, which are eight texts in
    // pairs of category and note.
    const auto& stored = *elements().parameters(guid);
    // By category: the note without one, then B's in attached order, then A's.
    EXPECT_EQ(textsOf(stored, "kestNotes"), (std::vector<std::string>{"", "N", "B", "B1", "B", "B2", "A", "A1"}));
    EXPECT_EQ(textsOf(stored, "kestDescription"), (std::vector<std::string>{"Paint both sides"}));

    JoineryNotes back;
    auto again = read(guid);
    ASSERT_TRUE(back.readFromElement(*again));
    EXPECT_EQ(keys(&back.getNotes()), (std::vector<Guid>{b1, a1, b2, n}));
    EXPECT_EQ(back.getDescription(), "Paint both sides");
    // The door has filled rows as well as a block, and the notes came from the block, so the value
    // does not count as legacy.
    EXPECT_FALSE(back.isLegacy());

    // Empty notes and description: a bare element.
    JoineryNotes empty;
    const std::string bare = written(empty);
    EXPECT_NE(bare.find("joineryNotes"), std::string::npos);
    EXPECT_EQ(bare.find("scheduleNoteList"), std::string::npos);
    EXPECT_EQ(bare.find("description"), std::string::npos);
}

// Merging adds the set S to the list B1, A1, B2, N and then drops A1 and N, because S supplies
// them. What is kept is B1, B2, S, and resolving puts A1 and N back in the place of S.
TEST_F(DoorNotesTest, SetsAreExpandedAndNotesTheySupplyLeaveTheList) {
    JoineryNotes notes;
    notes.setNoteList(list({b1, a1, b2, n}));
    JoineryNotes withSet;
    withSet.setNoteList(list({s, b}));
    notes.merge(withSet);
    // A1 and N come through S; the category B is no entry.
    EXPECT_EQ(keys(&notes.getNotes()), (std::vector<Guid>{b1, b2, s}));
    EXPECT_EQ(keys(notes.getResolvedNotes(false).get()), (std::vector<Guid>{b1, b2, a1, n}));
    // With true the notes come grouped by category: N first since it has none, then B1 and B2,
    // then A1.
    EXPECT_EQ(keys(notes.getResolvedNotes(true).get()), (std::vector<Guid>{n, b1, b2, a1}));
    // Asking for one order does not change the other.
    EXPECT_EQ(keys(notes.getResolvedNotes(false).get()), (std::vector<Guid>{b1, b2, a1, n}));
    // Here the set itself stays in the result, just ahead of the notes it supplies, whereas
    // getResolvedNotes gives the notes alone.
    EXPECT_EQ(keys(notes.getNoteList(true).get()), (std::vector<Guid>{b1, b2, s, a1, n}));

    // The rows stay as they were.
    const hostapi::Guid guid = addDoor(doorParameters());
    // The rows are made from the resolved notes and a set gets no row of its own, so the texts
    // equal those of the plain list B1, A1, B2, N.
    auto door = read(guid);
    ASSERT_TRUE(notes.writeToElement(*door));
    ASSERT_TRUE(plan().storeElement(*door));
    EXPECT_EQ(textsOf(*elements().parameters(guid), "kestNotes"),
              (std::vector<std::string>{"", "N", "B", "B1", "B", "B2", "A", "A1"}));

    // A set whose notes were all cut contributes nothing and stays listed.
    cut(a1);
    cut(n);
    JoineryNotes cutSet;
    cutSet.setNoteList(list({s, b1}));
    EXPECT_EQ(keys(cutSet.getResolvedNotes(false).get()), (std::vector<Guid>{b1}));
    EXPECT_EQ(keys(&cutSet.getNotes()), (std::vector<Guid>{s, b1}));
}

TEST_F(DoorNotesTest, TheArchitectsOrderFollowsTheRecords) {
    JoineryNotes notes;
    // The list mixes notes with a set and a category. A1 leaves the records because S supplies it,
    // and the category is dropped. The order A1, B2, B1 is kept beside the records, and N joins it
    // from S.
    notes.setOrderedNotes(list({a1, s, b2, b1, b}));
    EXPECT_EQ(keys(&notes.getNotes()), (std::vector<Guid>{s, b2, b1}));
    // N, supplied only by the set, at the end.
    EXPECT_EQ(keys(notes.getResolvedNotes(false).get()), (std::vector<Guid>{a1, b2, b1, n}));
    EXPECT_EQ(keys(notes.getNoteList(true).get()), (std::vector<Guid>{s, a1, b2, b1, n}));
    // The order is written as notes only. N is among them although the caller never gave it, and
    // the set is not.
    EXPECT_TRUE(inOrder(written(notes), {"<sortedNotes>", indexOf(a1), indexOf(b2), indexOf(b1), indexOf(n)}));

    // Read back, the own order comes with the value.
    MemoryBlock block;
    ASSERT_TRUE(notes.writeToBlock(block));
    JoineryNotes back;
    ASSERT_TRUE(back.readFromBlock(block));
    EXPECT_EQ(keys(back.getSortedNotes().get()), (std::vector<Guid>{a1, b2, b1, n}));

    // A cut note drops out of the order at the next call. When none of its notes is left there is
    // no order any more: the getter gives null instead of an empty list, and the block has no
    // element for it.
    cut(b2);
    EXPECT_EQ(keys(notes.getSortedNotes().get()), (std::vector<Guid>{a1, b1, n}));
    for (const Guid& key : {a1, b1, n})
        cut(key);
    EXPECT_EQ(notes.getSortedNotes(), nullptr);
    EXPECT_EQ(written(notes).find("sortedNotes"), std::string::npos);
}

// Without a block the rows are the source, and reading them makes records. Three rows give two
// notes, as the blank one is passed over, and the value is marked as legacy.
TEST_F(DoorNotesTest, DoorsOfOlderVersionsAreReadFromTheirRows) {
    PresetDatabase& presets = database();
    const std::vector<standin::PartParameter> rows = {noteRows({"Hardware", "Lever set", "", "Paint", "", ""})};
    JoineryNotes first;
    auto door = read(addDoor(rows));
    ASSERT_TRUE(first.readFromElement(*door));
    EXPECT_TRUE(first.isLegacy());
    ASSERT_EQ(first.getNotes().size(), 2u);
    // The first note must carry the very category that this call returns, so the comparison below
    // fails if reading the rows made a different record for the same name.
    const Guid hardware = findOrCreateCategory(&presets, String("Hardware"), false);
    ASSERT_FALSE(hardware.isNull());
    // The category is expected twice, as the key in the record and as the text that the row held.
    // For "Paint" these are a null key and an empty text.
    struct Expected {
        const char* name;
        Guid category;
        const char* originalCategory;
    };
    const Expected expected[] = {{"Lever set", hardware, "Hardware"}, {"Paint", Guid(), ""}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& made = record<ScheduleNote>(first.getNotes()[i]);
        EXPECT_EQ(made.getRecordName(), expected[i].name);
        EXPECT_EQ(made.getCategory(), expected[i].category);
        String category, text;
        made.getSourceTexts(category, text);
        EXPECT_EQ(category, expected[i].originalCategory);
        EXPECT_EQ(text, expected[i].name);
    }

    // A second such door, and one with a block of 4 bytes, find the same notes.
    const std::size_t records = std::size_t(std::distance(presets.begin(), presets.end()));
    // The same rows must lead to the same keys, and the number of records taken before the loop
    // must not grow. The second door does have a block, but one of 4 bytes is not read as notes,
    // so its rows are used as well.
    for (const auto& block : {std::optional<std::string>(), std::optional<std::string>("<jN>")}) {
        JoineryNotes second;
        auto other = read(addDoor(rows, block));
        ASSERT_TRUE(second.readFromElement(*other));
        EXPECT_EQ(keys(&second.getNotes()), keys(&first.getNotes()));
    }
    EXPECT_EQ(std::size_t(std::distance(presets.begin(), presets.end())), records);

    // Only an empty row: no notes, no flag.
    JoineryNotes none;
    // A door without notes still reads with success: the result tells of failure, not of
    // emptiness.
    auto blank = read(addDoor({noteRows({"", ""})}));
    EXPECT_TRUE(none.readFromElement(*blank));
    EXPECT_TRUE(none.getNotes().empty());
    EXPECT_FALSE(none.isLegacy());

    // One column: the texts are categories of empty notes, and the door's parameters do not change.
    JoineryNotes narrow;
    // With one column the two texts are two rows, not one row of category and text, so two notes
    // are expected.
    auto older = read(addDoor({noteRows({"Hw", "Fin"}, 1)}));
    ASSERT_TRUE(narrow.readFromElement(*older));
    ASSERT_EQ(narrow.getNotes().size(), 2u);
    EXPECT_EQ(record<ScheduleNote>(narrow.getNotes()[0]).getRecordName(), "");
    EXPECT_EQ(record<ScheduleNote>(narrow.getNotes()[0]).getCategory(),
              findOrCreateCategory(&presets, String("Hw"), false));
    // The check is made on the element object that was read, where rows widened to two columns
    // would show. getDim1 is the number of rows, 2, and getDim2 the number of columns, 1.
    auto* parameters = dynamic_cast<ParameterMemo*>(older.get());
    ASSERT_NE(parameters, nullptr);
    auto* kestNotes = dynamic_cast<StringParameter*>(parameters->findParameter(String("kestNotes")));
    ASSERT_NE(kestNotes, nullptr);
    EXPECT_EQ(kestNotes->getDim1(), 2u);
    EXPECT_EQ(kestNotes->getDim2(), 1u);
}

// Three kinds of change are kept apart: one to a value read earlier, one to the block on the
// element object, and one to the block in the host. A read takes the object's block, and a newer
// one in the host is not seen until loadUserData(true).
TEST_F(DoorNotesTest, ReadingADoorAgainGivesWhatItsBlockHoldsNow) {
    // Builds the smallest block that lists the keys, with no description and no own order. Inside
    // the lambda the parameter hides the fixture function of the same name.
    const auto blockOf = [&](std::initializer_list<Guid> keys) {
        std::string xml = "<joineryNotes><scheduleNoteList>";
        for (const Guid& key : keys)
            xml += indexOf(key);
        return xml + "</scheduleNoteList></joineryNotes>";
    };
    const hostapi::Guid guid = addDoor(doorParameters(), blockOf({b1, a1}));
    auto door = read(guid);
    JoineryNotes first;
    ASSERT_TRUE(first.readFromElement(*door));
    // If readers shared the parsed list, N would turn up in the second value.
    first.addNotes(list({n}));
    JoineryNotes second;
    ASSERT_TRUE(second.readFromElement(*door));
    EXPECT_EQ(keys(&second.getNotes()), (std::vector<Guid>{b1, a1})) << "a reader's change reached the next reader";

    // A block set on the object, then one the host holds, read again with force.
    JoineryNotes changed;
    changed.setNoteList(list({b2}));
    // This sets the block on the object without storeElement, so the host still holds the one with
    // B1 and A1 while the next read gives B2.
    ASSERT_TRUE(changed.writeToElement(*door));
    ASSERT_TRUE(second.readFromElement(*door));
    EXPECT_EQ(keys(&second.getNotes()), (std::vector<Guid>{b2}));
    hostapi::UserData data;
    data.dataVersion = 1;
    const std::string stored = blockOf({n, a1});
    data.data.assign(stored.begin(), stored.end());
    ASSERT_EQ(elements().setUserData(guid, data), hostapi::err::NoError);
    ASSERT_TRUE(second.readFromElement(*door));
    EXPECT_EQ(keys(&second.getNotes()), (std::vector<Guid>{b2})) << "the object's block is what it loaded";
    // The object now takes the host's block in place of its own, so B2 gives way to N and A1.
    door->loadUserData(true);
    ASSERT_TRUE(second.readFromElement(*door));
    EXPECT_EQ(keys(&second.getNotes()), (std::vector<Guid>{n, a1}));

    // A block that does not parse fails on every read.
    const std::string broken = blockOf({b1}).substr(0, 40);
    // Forty characters end inside the first key: the two opening tags take 14 and 18, the index
    // tag 7, which leaves one character of the key and no element closed.
    data.data.assign(broken.begin(), broken.end());
    ASSERT_EQ(elements().setUserData(guid, data), hostapi::err::NoError);
    door->loadUserData(true);
    EXPECT_FALSE(second.readFromElement(*door));
    // Read twice on purpose, since a failure must not leave the element in a state that lets the
    // next read pass.
    EXPECT_FALSE(second.readFromElement(*door));
}

TEST_F(DoorNotesTest, ABlockThatDoesNotParseKeepsWhatWasRead) {
    const std::string good = "<joineryNotes><scheduleNoteList>" + indexOf(b1) + indexOf(a1) +
                             "</scheduleNoteList><description>D</description></joineryNotes>";
    // The 30 characters taken off are the letter D and the closing tags of description (14) and
    // joineryNotes (15). The note list is already closed at that point, so both keys are read
    // although the call reports failure.
    MemoryBlock block(good.data(), int(good.size() - 30));
    JoineryNotes notes;
    EXPECT_FALSE(notes.readFromBlock(block));
    EXPECT_EQ(keys(&notes.getNotes()), (std::vector<Guid>{b1, a1}));
    // The same value is used again: an empty block fails too, but it also clears the two notes
    // read before.
    MemoryBlock empty;
    EXPECT_FALSE(notes.readFromBlock(empty));
    EXPECT_TRUE(notes.getNotes().empty());
}

TEST_F(DoorNotesTest, WithoutADatabaseOnlyTheBlockAndTheResetRowsAreWritten) {
    const hostapi::Guid guid =
        addDoor({noteRows({"B", "B1", "A", "A1"}), standin::PartParameter::text("kestDescription", "")});
    auto door = read(guid);
    auto* parameters = dynamic_cast<ParameterMemo*>(door.get());
    ASSERT_NE(parameters, nullptr);
    auto* rows = dynamic_cast<StringParameter*>(parameters->findParameter(String("kestNotes")));
    ASSERT_NE(rows, nullptr);
    // The door and its parameter are fetched first, because reading goes through the open
    // project's plan. From here on a JoineryNotes made without an argument finds no database.
    host_->closeProject();
    JoineryNotes notes;
    notes.setNoteList(list({b1}));
    notes.setDescription(String("Kept"));
    // Without a database nothing resolves. The result is null instead of an empty list, a value
    // does not even equal itself, and a merge leaves its one note as it was.
    EXPECT_EQ(notes.getResolvedNotes(false), nullptr);
    EXPECT_FALSE(notes == notes);
    notes.merge(notes);
    EXPECT_EQ(notes.getNotes().size(), 1u);
    EXPECT_TRUE(notes.writeToElement(*door));
    // The two rows become one blank row. B1 is in the list, but its texts cannot be had without
    // the records.
    EXPECT_EQ(rows->getDim1(), 1u);
    EXPECT_EQ(rows->getValues(), (std::vector<String>{String(), String()}));
    // The caller owns the returned block. A block of 4 bytes is passed over in favour of the rows,
    // so the one written must be longer to be read as notes.
    std::unique_ptr<MemoryBlock> block(door->getUserData());
    ASSERT_NE(block, nullptr);
    EXPECT_GT(block->getSize(), 4);
}

// The collation order and copies work on the test's own database: no project is open.
TEST_F(NotesTest, TheCollationOrderGroupsEqualNotes) {
    const Guid a = category("A"), b = category("B");
    const Guid a1 = note("A1", a), b1 = note("B1", b), b2 = note("B2", b), twin = note("B1", b);
    const Guid n = note("N"), m = note("M");
    auto value = [&](std::initializer_list<Guid> keys) {
        JoineryNotes made(&own_);
        made.setNoteList(list(keys));
        return made;
    };
    // Neither value comes before the other, which is how a map sees sameness. Equality is tested
    // separately because it is stricter.
    auto equivalent = [](const JoineryNotes& x, const JoineryNotes& y) { return !(x < y) && !(y < x); };

    const JoineryNotes ab = value({a1, b1}), ba = value({b1, a1}), ab2 = value({a1, b2});
    EXPECT_TRUE(equivalent(ab, ba));
    EXPECT_TRUE(ab == ba);
    EXPECT_TRUE(ab < ab2);
    EXPECT_TRUE(ba < ab2);
    std::array<const JoineryNotes*, 3> order = {&ab, &ba, &ab2};
    // next_permutation visits every order only when it starts from the lowest, so the pointers are
    // sorted first. In each of the 6 orders the map must end with two groups, and the first holds
    // both ab and ba, as they collate before ab2.
    std::sort(order.begin(), order.end());
    do {
        std::map<JoineryNotes, int> groups;
        for (const JoineryNotes* v : order)
            ++groups[*v];
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups.begin()->second, 2);
    } while (std::next_permutation(order.begin(), order.end()));

    // Notes without a category are told apart by their texts; equal pairs collate together.
    EXPECT_TRUE(value({m}) < value({n}));
    EXPECT_FALSE(value({n}) < value({m}));
    EXPECT_TRUE(equivalent(value({b1}), value({twin})));
    // The twin has the category and text of B1 but a key of its own, so equality separates what
    // the collation groups together.
    EXPECT_FALSE(value({b1}) == value({twin}));
    // Fewer notes first; a value without a database before all.
    EXPECT_TRUE(value({b2}) < value({a1, b1}));
    const JoineryNotes unbound;
    EXPECT_TRUE(unbound < value({}));
    EXPECT_FALSE(value({}) < unbound);
    // Two values without a database must be equivalent. If each came before the other, the order
    // would not be strict and could not serve a map.
    EXPECT_TRUE(equivalent(unbound, JoineryNotes()));
}

TEST_F(NotesTest, ACopyIsChangedOnlyThroughItself) {
    const Guid a1 = note("A1"), b1 = note("B1");
    JoineryNotes a(&own_);
    a.setOrderedNotes(list({a1, b1}));
    JoineryNotes b(&own_);
    // The assignment brings over the list together with its order. If the two values shared either
    // one, removing A1 from b would show in a.
    b = a;
    b.removeNotes(list({a1}));
    EXPECT_EQ(keys(b.getSortedNotes().get()), (std::vector<Guid>{b1}));
    EXPECT_EQ(keys(a.getSortedNotes().get()), (std::vector<Guid>{a1, b1}));
    // Bringing the original's order in line with its records again must change nothing. Had b
    // taken A1 out of a shared list, the order would lose it here.
    a.reconcileSortedNotes();
    EXPECT_EQ(keys(a.getSortedNotes().get()), (std::vector<Guid>{a1, b1}));
    EXPECT_EQ(keys(a.getResolvedNotes(false).get()), (std::vector<Guid>{a1, b1}));

    const JoineryNotes c(a);
    a.removeNotes(list({b1}));
    EXPECT_EQ(keys(&c.getNotes()), (std::vector<Guid>{a1, b1}));
    EXPECT_EQ(keys(const_cast<JoineryNotes&>(c).getSortedNotes().get()), (std::vector<Guid>{a1, b1}));
    EXPECT_EQ(keys(a.getSortedNotes().get()), (std::vector<Guid>{a1}));
}

TEST_F(NotesTest, ANoteListsRecordsComeInListOrderWithPlaceholders) {
    const Guid z = note("Z"), y = note("Y"), group = set("G", {z});
    // A fresh key that no record has, to show what the list makes of an unknown entry.
    const Guid nothing = Guid::generate();
    const ScheduleNoteList notes = list({z, nothing, y, group});
    // There is one entry for each of the four keys, so positions match the list. The unknown key
    // gets a cut placeholder, and the set an entry whose record is null.
    const auto records = notes.getRecords(true);
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].second->getRecordName(), "Z");
    ASSERT_NE((*records)[1].second, nullptr);
    EXPECT_TRUE((*records)[1].second->isCut());
    EXPECT_EQ((*records)[1].second->getRecordName(), "Missing ");
    EXPECT_EQ((*records)[2].second->getRecordName(), "Y");
    EXPECT_EQ((*records)[3].second, nullptr); // a set is no note
    // The placeholder now stands in the database; resolving passes it over.
    EXPECT_NE(own_.findRecord(nothing, false), nullptr);
    JoineryNotes value(&own_);
    value.setNoteList(notes);
    // Z is both in the list and in the set, yet it comes out once.
    EXPECT_EQ(keys(value.getResolvedNotes(false).get()), (std::vector<Guid>{z, y}));

    ScheduleNoteList sets, loose;
    // The set is given twice and comes out once. Z goes because the set supplies it, which leaves
    // Y as the one loose note.
    list({z, group, y, group, z}).splitSets(sets, loose);
    EXPECT_EQ(keys(&sets), (std::vector<Guid>{group}));
    EXPECT_EQ(keys(&loose), (std::vector<Guid>{y}));
}

} // namespace joinerytest
