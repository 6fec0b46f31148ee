// The notes selection as the notes page asks for it: a request published through the add-on, the
// dialog played by a script in the stand-in host, the rows it showed when it closed and the keys of the
// reply.
#include "NotesDialogFixture.h"

#include "data/NoteEvents.h"
#include "tools/NotesSelectionDialog.h"

#include "Src/Environment/Addon.h"

#include <optional>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
using Receiver = ScheduleNoteList::Base::Receiver;
constexpr std::int16_t kList = NotesSelectionDialog::ListItem;

// 'PSET': the categories "Hardware" and "Finish", the notes "Lever set" and "Hinge" (Hardware), "Paint"
// (Finish) and "Seal", the set "Door notes" = [Lever set, Paint] and the cut note "Old".
class NotesSelectionTest : public NotesDialogTest {
protected:
    void SetUp() override {
        NotesDialogTest::SetUp();
        host_->openProject("/tmp/ruzevuv-selection.pln");
        ASSERT_NE(projectPackage(PresetDatabase::kPackageCode), nullptr);
        hardware = category("Hardware");
        finish = category("Finish");
        lever = note("Lever set", hardware);
        hinge = note("Hinge", hardware);
        paint = note("Paint", finish);
        seal = note("Seal");
        doorNotes = set("Door notes", {lever, paint});
        cut(note("Old"));
    }
    // Publishes a request through the add-on (a SelectNotesEvent over database unless plain), the
    // dialog playing the actions; the keys of the reply, none without one.
    std::optional<std::vector<Guid>> pick(std::vector<standin::DialogAction> actions,
                                          PresetDatabase* database = nullptr, bool plain = false) {
        dialogs().script(standin::DialogScript{NotesSelectionDialog::ResourceId, {}, std::move(actions)});
        dialogs().onRecord = [this](const standin::DialogRecord& r) {
            if (r.atOpen || r.resourceId != NotesSelectionDialog::ResourceId)
                return;
            closedRows = rows(r.panelId, kList);
            closed = r;
        };
        Receiver receiver;
        bool consumed = false;
        if (plain) {
            Event event(EventType(kCategory, kind::SelectNotes), &receiver);
            consumed = Host::instance().addon->publish(event);
        } else {
            SelectNotesEvent event(database, &receiver);
            consumed = Host::instance().addon->publish(event);
        }
        dialogs().onRecord = nullptr;
        EXPECT_TRUE(consumed);
        if (!receiver.getList())
            return std::nullopt;
        return std::vector<Guid>(receiver.getList()->begin(), receiver.getList()->end());
    }
    static standin::DialogAction selectRows(std::vector<std::int32_t> rows) {
        standin::DialogAction a{Kind::SelectRows, kList};
        a.rows = std::move(rows);
        return a;
    }
    static standin::DialogAction type(const char* text) {
        standin::DialogAction a{Kind::Type, NotesSelectionDialog::SearchItem};
        a.text = text;
        return a;
    }
    const hostapi::DialogItem& closedItem(std::int16_t id) const {
        for (const auto& i : closed.items)
            if (i.id == id)
                return i;
        throw std::logic_error("no such item");
    }
    bool okEnabled() const { return closedItem(NotesSelectionDialog::OkItem).enabled; }
    std::vector<std::string> selectedTexts() const {
        std::vector<std::string> out;
        for (const ShownRow& r : closedRows)
            if (r.selected)
                out.push_back(r.text);
        return out;
    }

    Guid hardware, finish, lever, hinge, paint, seal, doorNotes;
    std::vector<ShownRow> closedRows;
    standin::DialogRecord closed;
};

TEST_F(NotesSelectionTest, ShowsTheLiveRecordsGroupedAndWaitsForAPick) {
    // Cancel replies nothing.
    EXPECT_EQ(pick({{Kind::Cancel}}), std::nullopt);
    EXPECT_EQ(closed.title, "Schedule Notes Selection");
    EXPECT_EQ(texts(closedRows),
              (std::vector<std::string>{"Door notes", "Seal", "Finish", "Paint", "Hardware", "Hinge", "Lever set"}));
    const std::vector<std::int16_t> icons{32643, 32642, 32348, 32642, 32348, 32642, 32642};
    for (std::size_t r = 0; r < closedRows.size(); ++r)
        EXPECT_EQ(closedRows[r].icon, icons[r]) << closedRows[r].text;
    EXPECT_FALSE(okEnabled());

    // A category alone is no pick.
    EXPECT_EQ(pick({selectRows({5}), {Kind::Cancel}}), std::nullopt);
    EXPECT_FALSE(okEnabled());
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"Hardware"}));

    // A note of a closed category is not listed.
    record<ScheduleNoteCategory>(hardware).setMarked(false);
    pick({{Kind::Cancel}});
    EXPECT_EQ(texts(closedRows), (std::vector<std::string>{"Door notes", "Seal", "Finish", "Paint", "Hardware"}));
    EXPECT_EQ(closedRows[4].icon, 32349);
}

TEST_F(NotesSelectionTest, ASelectedSetNarrowsTheListUntilTheSearchChanges) {
    const std::vector<std::string> narrowed{"Door notes", "Finish", "Paint", "Hardware", "Lever set"};
    EXPECT_EQ(pick({selectRows({1}), {Kind::Cancel}}), std::nullopt);
    EXPECT_EQ(texts(closedRows), narrowed);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"Door notes"}));
    EXPECT_TRUE(okEnabled());

    // Typing lifts the narrowing; the set's row is gone with the search.
    pick({selectRows({1}), type("Hinge"), {Kind::Cancel}});
    EXPECT_EQ(texts(closedRows), (std::vector<std::string>{"Hardware", "Hinge"}));
    EXPECT_FALSE(okEnabled());
    EXPECT_EQ(pick({selectRows({1}), type("Hinge"), selectRows({2}), {Kind::Ok}}), (std::vector<Guid>{hinge}));

    // A set and one of its notes: both, in row order, the set standing for itself.
    EXPECT_EQ(pick({selectRows({1}), selectRows({1, 3}), {Kind::Ok}}), (std::vector<Guid>{doorNotes, paint}));
    // With a category among them, the category is left out of the pick.
    EXPECT_EQ(pick({selectRows({1}), selectRows({3, 4, 5}), {Kind::Ok}}), (std::vector<Guid>{paint, lever}));
    // Selecting only notes shows every entry again.
    pick({selectRows({1}), selectRows({3}), {Kind::Cancel}});
    EXPECT_EQ(closedRows.size(), 7u);
    EXPECT_EQ(selectedTexts(), (std::vector<std::string>{"Paint"}));
}

TEST_F(NotesSelectionTest, TheDatabaseOfTheRequestAndTheResize) {
    // A request of another kind picks from the project's notes.
    EXPECT_EQ(pick({selectRows({2}), {Kind::Ok}}, nullptr, true), (std::vector<Guid>{seal}));

    PresetDatabase other;
    ASSERT_TRUE(PresetDatabase::selectType(String(ScheduleNote::kTypeName), true));
    const Guid own = other.insertRecord(Guid(), String("Own note"), Guid());
    EXPECT_EQ(pick({selectRows({1}), {Kind::Ok}}, &other), (std::vector<Guid>{own}));
    EXPECT_EQ(texts(closedRows), (std::vector<std::string>{"Own note"}));

    // The buttons follow a resize, the list and the search field grow, the icon moves along.
    standin::DialogAction grow{Kind::Resize};
    grow.x = 40;
    grow.y = 30;
    pick({grow, {Kind::Cancel}});
    EXPECT_EQ(closedItem(NotesSelectionDialog::OkItem).rect.left, 210);
    EXPECT_EQ(closedItem(NotesSelectionDialog::OkItem).rect.top, 343);
    EXPECT_EQ(closedItem(kList).rect.right, 280);
    EXPECT_EQ(closedItem(kList).rect.bottom, 335);
    EXPECT_EQ(closedItem(NotesSelectionDialog::SearchItem).rect.right, 258);
    EXPECT_EQ(closedItem(NotesSelectionDialog::SearchItem).rect.bottom, 28);
    EXPECT_EQ(closedItem(NotesSelectionDialog::SearchIconItem).rect.left, 262);
    // Never below the resource size.
    standin::DialogAction shrink{Kind::Resize};
    shrink.x = -40;
    shrink.y = -30;
    pick({shrink, {Kind::Cancel}});
    EXPECT_EQ(closedItem(NotesSelectionDialog::OkItem).rect.left, 170);
}

} // namespace
} // namespace joinerytest
