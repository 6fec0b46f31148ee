// The Masterspec import dialog and project tree in the stand-in host: the import action's radio group,
// list and OK button as the user works them, and the project tree's groups, order and filter.
#include "KeynoteTreeFixture.h"
#include "KeynotesFixture.h"

#include "exchange/ImportActionDialog.h"
#include "exchange/MasterspecTreeView.h"
#include "exchange/masterdata/MasterDataRecords.h"

#include "interface/Dialog.h"

#include <functional>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// The import dialog, running a body once it has opened.
class TestImportAction : public ImportActionDialog {
public:
    using ImportActionDialog::ImportActionDialog;
    // The base handler runs first, so the dialog has finished its own opening work before the body
    // looks at the panel. The body runs inside open(), so it may refer to locals of the calling
    // test.
    void onOpened() override {
        ImportActionDialog::onOpened();
        if (whileOpen)
            whileOpen(getHostPanel());
    }
    std::function<void(std::int16_t)> whileOpen;
};

// Holds two Masterspec records in the database and the list of their keys in the same order, so
// row 1 stands for first and row 2 for second. Items are addressed by number: 1 is OK, 4 and 5 are
// the radio buttons, 6 is the list.
class ImportActionDialogTest : public KeynoteTreeFixture {
protected:
    // The base set-up has to come first, because specification() writes to the database that db()
    // returns.
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        first = specification("Harbour School - Architectural");
        second = specification("Old Depot - Structure");
        keys.setDatabase(db());
        keys.push_back(first);
        keys.push_back(second);
    }
    // Stores a Masterspec record under a fresh GUID and hands back its key. The name set here is
    // the text the dialog shows in its row.
    TaggedIndex specification(const char* name) {
        auto record = std::make_shared<Keynote>();
        record->setName(String(name));
        record->setSource(DatabaseSource::masterspec);
        const TaggedIndex k(Guid::generate());
        db()->getRecords().put(k, record);
        return k;
    }
    // Opens the dialog on the list; the body runs while it is open, then the script's actions.
    std::int16_t run(const KeynoteList& list, const std::vector<standin::DialogAction>& actions,
                     const std::function<void(std::int16_t)>& body = {}) {
        TestImportAction dialog(list);
        dialog.whileOpen = body;
        // The script must be in place before open(), which plays it and returns when an action has
        // ended the dialog. A script that leaves the dialog undecided therefore needs a closing Ok
        // or Cancel.
        dialogs().script(standin::DialogScript{ImportActionDialog::DialogId, {}, actions});
        const std::int16_t answer = dialog.open();
        // The chosen key is read while the dialog object still exists and kept in the fixture,
        // where the test compares it after run() has returned.
        chosen = dialog.getChosenKey();
        return answer;
    }
    static bool enabled(std::int16_t panel, std::int16_t id) {
        hostapi::DialogItem item;
        dialogs().getItem(panel, id, item);
        return item.enabled;
    }
    // Gives the first column of list item 6. A missing list box and a list without rows both give
    // an empty vector, and a row without texts counts as an empty string.
    static std::vector<std::string> rows(std::int16_t panel) {
        std::vector<std::string> out;
        if (const auto* list = dialogs().listBox(panel, 6))
            for (const auto& row : list->rows)
                out.push_back(row.texts.empty() ? std::string() : row.texts[0]);
        return out;
    }
    static void play(std::int16_t panel, const standin::DialogAction& action) { dialogs().play(panel, action); }
    static standin::DialogAction choose(std::int16_t radio) { return {Kind::ChooseRadio, radio}; }
    // Rows count from 1, so selectRow(2) picks the second key of the list.
    static standin::DialogAction selectRow(std::int32_t row) {
        standin::DialogAction action{Kind::SelectRows, 6};
        action.rows = {row};
        return action;
    }
    // A double click carries its row in number, whereas a selection carries its rows in rows.
    static standin::DialogAction doubleClick(std::int32_t row) {
        standin::DialogAction action{Kind::DoubleClickRow, 6};
        action.number = row;
        return action;
    }

    TaggedIndex first, second, chosen;
    KeynoteList keys{false};
};

// Walks through the states of the OK button: enabled for a new specification, disabled once
// replacing is chosen without a row, enabled again when row 2 is selected. Accepting then returns
// 1 with the key behind that row.
TEST_F(ImportActionDialogTest, ReplacingNeedsARowAndAcceptsItsKey) {
    const std::int16_t answer = run(keys, {{Kind::Ok}}, [&](std::int16_t panel) {
        EXPECT_EQ(dialogs().getCheckedRadio(panel, 1), 4);
        EXPECT_TRUE(enabled(panel, 1));
        // The list takes no input while radio button 4, the new specification, is chosen.
        EXPECT_FALSE(enabled(panel, 6));
        play(panel, choose(5));
        EXPECT_EQ(rows(panel), (std::vector<std::string>{"Harbour School - Architectural", "Old Depot - Structure"}));
        EXPECT_TRUE(enabled(panel, 6));
        EXPECT_FALSE(enabled(panel, 1));
        play(panel, selectRow(2));
        EXPECT_TRUE(enabled(panel, 1));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(chosen, second);
}

TEST_F(ImportActionDialogTest, NewSpecificationAcceptsWithoutAKey) {
    // Back to "New specification" after selecting a row: the import comes in as new.
    EXPECT_EQ(run(keys, {choose(5), selectRow(1), choose(4), {Kind::Ok}}), 1);
    // The row selected earlier must not leak into the answer. A null key is how the caller tells a
    // new import from a replacement.
    EXPECT_TRUE(chosen.isNull());
    // A double click while "New specification" is chosen does nothing; the script's Cancel ends it.
    EXPECT_EQ(run(keys, {choose(5), selectRow(1), choose(4), doubleClick(1), {Kind::Cancel}}), 2);
    EXPECT_TRUE(chosen.isNull());
    // While replacing, a double click on a row accepts with that row's key.
    EXPECT_EQ(run(keys, {choose(5), selectRow(2), doubleClick(2)}), 1);
    EXPECT_EQ(chosen, second);
}

TEST_F(ImportActionDialogTest, AnEmptyListLeavesOnlyNewSpecification) {
    KeynoteList none(false);
    none.setDatabase(db());
    EXPECT_EQ(run(none, {{Kind::Cancel}},
                  [&](std::int16_t panel) {
                      EXPECT_TRUE(enabled(panel, 1));
                      play(panel, choose(5));
                      EXPECT_TRUE(rows(panel).empty());
                      // With no row to select, choosing to replace leaves OK disabled, so the
                      // dialog can be left through Cancel or by going back to the new
                      // specification.
                      EXPECT_FALSE(enabled(panel, 1));
                  }),
              2);
}

// A dialog with a tree view item that shows the Masterspec project tree.
class TreeHost : public Dialog {
public:
    TreeHost() : Dialog(32517, true) {}
    // The view is made in onOpen, so it already exists when onOpened runs the body that uses it.
    void onOpen() override { view = new MasterspecTreeView(ControlLink(5, this)); }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    MasterspecTreeView* view = nullptr; // owned by the panel
    std::function<void(TreeHost&)> whileOpen;
};

// A specification as SpecData writes it.
std::string spec(const char* guid, const char* project, const char* name, const char* status, const char* updated,
                 const char* created = "2020-01-01T00:00:00Z") {
    // The arguments are pasted into the XML without escaping, so they must not hold characters
    // such as & or <. An empty name still writes its element, and the tree then shows the project
    // name without brackets.
    return std::string("<Specification><SpecGUID>") + guid + "</SpecGUID><ProjectName>" + project +
           "</ProjectName><SpecificationName>" + name + "</SpecificationName><SpecStatus>" + status +
           "</SpecStatus><DateCreated>" + created + "</DateCreated><DateUpdated>" + updated +
           "</DateUpdated></Specification>";
}

class MasterspecTreeViewTest : public KeynoteTreeFixture {
protected:
    // The tree after setSpecifications with the filter, as depth and text, the selected item marked "*".
    std::vector<std::string> tree(const std::string& specData, const char* filter, Guid* selected = nullptr,
                                  const char* pick = nullptr) {
        masterspec::SpecificationList list;
        EXPECT_TRUE(readXml(specData, &list));
        std::vector<std::string> out;
        TreeHost host;
        // The body captures locals by reference, which works because it runs within host.open()
        // below, before they go out of scope.
        host.whileOpen = [&](TreeHost& h) {
            h.view->setSpecifications(list, String(filter));
            for (const ShownItem& item : shown(h.getHostPanel(), 5)) {
                // Depth 0 is the root, 1 a status group and 2 a specification. The root and the
                // groups have to be shown expanded, while a specification has nothing below it to
                // expand.
                EXPECT_TRUE(item.expanded || item.depth == 2) << item.text;
                // The indent is one space for each level, so a specification at depth 2 reads "
                // Barn" and the selected root "Masterspec*".
                out.push_back(std::string(std::size_t(item.depth), ' ') + item.text + (item.selected ? "*" : ""));
            }
            if (pick) {
                const std::vector<ShownItem> items = shown(h.getHostPanel(), 5);
                const ShownItem* found = find(items, pick);
                // A failed ASSERT leaves just this lambda, so the selection is then not read and
                // the dialog still closes through its script.
                ASSERT_NE(found, nullptr) << pick;
                standin::DialogAction action{Kind::SelectTreeItems, 5};
                action.rows = {found->id};
                dialogs().play(h.getHostPanel(), action);
            }
            // Read after the pick has been played, so it reflects the picked item, or the
            // selection at opening when there is no pick.
            if (selected)
                *selected = h.view->getSelectedSpecification();
        };
        dialogs().script(standin::DialogScript{32517, {}, {{Kind::Cancel}}});
        host.open();
        return out;
    }
};

const char* const kS1 = "5A000000-0000-4000-8000-000000000001";

// The entries are not in display order, so a tree that kept the order of the data would fail.
// Three specifications share one update date, which brings the creation date and then the name
// into play.
std::string projects() {
    return "<SpecData>" +
           spec("5A000000-0000-4000-8000-000000000003", "Old Depot", "Structure", "Retired", "2020-01-01T00:00:00Z") +
           spec("5A000000-0000-4000-8000-000000000004", "Quay", "", "Editing", "2024-02-01T00:00:00Z") +
           spec("5A000000-0000-4000-8000-000000000002", "Harbour School", "", "Complete", "2023-06-01T00:00:00Z") +
           spec(kS1, "Harbour School", "Architectural", "Editing", "2024-02-01T00:00:00Z") +
           spec("5A000000-0000-4000-8000-000000000005", "Annex", "Civil", "Editing", "2024-03-01T00:00:00Z") +
           spec("5A000000-0000-4000-8000-000000000006", "Barn", "", "Editing", "2024-02-01T00:00:00Z",
                "2024-01-01T00:00:00Z") +
           spec("00000000-0000-0000-0000-000000000000", "Hidden", "", "Editing", "2025-01-01T00:00:00Z") +
           "</SpecData>";
}

// Within "Being Edited", Annex leads with its March update. Barn, Harbour School and Quay were all
// updated on 1 February: Barn was created in 2024 and goes first, the other two were created in
// 2020 and fall back to the name.
TEST_F(MasterspecTreeViewTest, GroupsByStatusNewestFirstThenByName) {
    // Equal dates keep name order ("Harbour School" before "Quay"); a later creation comes first
    // ("Barn"); the null GUID is not shown.
    EXPECT_EQ(tree(projects(), ""),
              (std::vector<std::string>{"Masterspec*", " Being Edited", "  Annex (Civil)", "  Barn",
                                        "  Harbour School (Architectural)", "  Quay", " Complete", "  Harbour School",
                                        " Archived", "  Old Depot (Structure)"}));
}

TEST_F(MasterspecTreeViewTest, TheFilterAndTheSelection) {
    // Starts as a random GUID, so a null result shows that the view really answered and that the
    // variable was not just left alone.
    Guid selected(Guid::generate());
    // "DEPOT" finds "Old Depot", so the filter ignores case, and status groups without a match
    // disappear. The root stays selected and stands for no specification.
    EXPECT_EQ(tree(projects(), "DEPOT", &selected),
              (std::vector<std::string>{"Masterspec*", " Archived", "  Old Depot (Structure)"}));
    EXPECT_TRUE(selected.isNull());
    EXPECT_EQ(tree(projects(), "nothing", &selected), std::vector<std::string>{"Masterspec*"});
    EXPECT_TRUE(selected.isNull());
    tree(projects(), "", &selected, "Harbour School (Architectural)");
    EXPECT_EQ(selected, Guid(String(kS1)));
    // A status group can be selected too, but it stands for no single specification and gives a
    // null GUID.
    tree(projects(), "", &selected, "Complete");
    EXPECT_TRUE(selected.isNull());
    // An empty list differs from a filter without matches: here the root has no text at all, while
    // above it keeps "Masterspec".
    EXPECT_EQ(tree("<SpecData></SpecData>", "", &selected), std::vector<std::string>{"*"});
}

} // namespace
} // namespace keynotestest
