// The keynote changes review in the stand-in host over the trees' test project and an incoming copy of
// its keynote database: the colours and details of each kind of change, taking changes over, the
// mirrored selection, "Display changes only" and its preference, and the layout with and without an
// import. Its snapshot at opening is written beside the tests' output.
#include "KeynoteTreeFixture.h"

#include "exchange/KeynoteChangesDialog.h"

#include "shipping/Package.h"

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// The review, running a body once it has filled its panels.
class TestReview : public KeynoteChangesDialog {
public:
    using KeynoteChangesDialog::KeynoteChangesDialog;
    void onOpened() override {
        KeynoteChangesDialog::onOpened();
        if (whileOpen)
            whileOpen(*this);
    }
    std::function<void(TestReview&)> whileOpen;
};

enum class Shade { Black, Blue, Orange, Red, Green, Other };

Shade shadeOf(const std::uint16_t c[3]) {
    if (c[0] == 0 && c[1] == 0 && c[2] == 0)
        return Shade::Black;
    if (c[0] == 0 && c[1] == 0 && c[2] == 65535)
        return Shade::Blue;
    if (c[0] == 65535 && c[1] > 40000 && c[1] < 46000 && c[2] == 0)
        return Shade::Orange;
    if (c[0] == 65535 && c[1] == 0 && c[2] == 0)
        return Shade::Red;
    if (c[0] == 0 && c[1] == 65535 && c[2] == 0)
        return Shade::Green;
    return Shade::Other;
}

class KeynoteChangesDialogTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        buildProject();
        five = add("5", "Five");
        incoming.reset(db()->copyFiltered(nullptr));
        auto in = [&](const std::shared_ptr<Keynote>& k) { return incoming->findRecord(keyOf(k), false); };
        auto n1 = std::make_shared<Keynote>();
        n1->setName(String("N1"));
        n1->setTitle(String("New one"));
        incoming->getRecords().put(TaggedIndex(Guid::generate()), n1);
        in(walls)->setTitle(String("Wall"));
        in(floors)->setTitle(String("floors"));
        in(roofs)->setParent(keyOf(general));
        in(five)->setCut(true);
        in(cut)->setCut(false);
        in(cut)->setTitle(String("Back"));
        incoming->removeRecord(keyOf(e1)); // a keynote only the project has
    }
    // Runs the review (with the import flag or without) and the body while it is open; closed by the
    // last action.
    std::int16_t review(bool import, const std::function<void(TestReview&)>& body, Kind close = Kind::Ok) {
        TestReview dialog(db(), incoming.get(), nullptr, import);
        bool ran = false;
        dialog.whileOpen = [&](TestReview& d) {
            panel = d.getHostPanel();
            incomingPage = d.getIncomingPanel()->getHostPanel();
            projectPage = d.getProjectPanel()->getHostPanel();
            body(d);
            ran = true;
        };
        dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{close}}});
        const std::int16_t answer = dialog.open();
        EXPECT_TRUE(ran);
        accepted.assign(dialog.getAcceptedKeys().begin(), dialog.getAcceptedKeys().end());
        return answer;
    }
    hostapi::DialogItem item(std::int16_t panelId, std::int16_t id) const {
        hostapi::DialogItem out;
        dialogs().getItem(panelId, id, out);
        return out;
    }
    // Key, title, reference and description of a panel's details with their shades.
    std::vector<std::pair<std::string, Shade>> details(std::int16_t page) const {
        std::vector<std::pair<std::string, Shade>> out;
        for (const std::int16_t id : {3, 5, 7, 8}) {
            const hostapi::DialogItem i = item(page, id);
            out.emplace_back(i.text, shadeOf(i.textColour));
        }
        return out;
    }
    void select(std::int16_t page, const std::string& text) {
        const std::vector<ShownItem> items = shown(page, 1);
        const ShownItem* found = find(items, text);
        ASSERT_NE(found, nullptr) << text;
        standin::DialogAction action{Kind::SelectTreeItems, 1};
        action.rows = {found->id};
        dialogs().play(page, action);
    }
    void click(std::int16_t id) { dialogs().play(panel, standin::DialogAction{Kind::Click, id}); }
    Shade shadeIn(std::int16_t page, const std::string& text) const {
        const standin::DialogManager::TreeView* tree = dialogs().tree(page, 1);
        for (const auto& i : tree->items)
            if (i.text == text)
                return shadeOf(i.colour);
        ADD_FAILURE() << text;
        return Shade::Other;
    }
    static KeynoteReviewPrefs* reviewPrefs() {
        return dynamic_cast<KeynoteReviewPrefs*>(findProjectPackage(KeynoteReviewPrefs::kCode));
    }
    std::vector<TaggedIndex> keys(std::initializer_list<std::shared_ptr<Keynote>> keynotes) const {
        std::vector<TaggedIndex> out;
        for (const auto& k : keynotes)
            out.push_back(keyOf(k));
        return out;
    }

    std::shared_ptr<Keynote> five;
    std::unique_ptr<KeynoteDatabase> incoming;
    std::int16_t panel = 0, incomingPage = 0, projectPage = 0;
    std::vector<TaggedIndex> accepted;
};

TEST_F(KeynoteChangesDialogTest, EachChangeHasItsColourAndDetails) {
    review(true, [&](TestReview& d) {
        EXPECT_TRUE(dialogs().snapshot(panel, snapshotFile("keynote-review-open.png")));

        const ChangeMap& changes = d.getChanges();
        EXPECT_EQ(changes.size(), 6u);
        EXPECT_EQ(changes.count(keyOf(e1)), 0u);
        struct Case {
            std::string text;
            Shade shade;
            std::vector<Shade> fields; // key, title, reference, description
        };
        const Shade o = Shade::Orange, b = Shade::Black;
        const Case cases[] = {
            {"N1: NEW ONE", Shade::Blue, {Shade::Blue, Shade::Blue, Shade::Blue, Shade::Blue}},
            {"1.2: WALL", o, {b, o, b, b}},   // the title only
            {"1.3: FLOORS", o, {o, o, o, o}}, // equal once cased: every field
            {"2: ROOFS", o, {o, o, o, o}},    // only the parent
            {"5: FIVE", Shade::Red, {Shade::Red, Shade::Red, Shade::Red, Shade::Red}},
            {"9: BACK", Shade::Green, {Shade::Green, Shade::Green, Shade::Green, Shade::Green}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(shadeIn(incomingPage, c.text), c.shade);
            select(incomingPage, c.text);
            std::vector<Shade> fields;
            for (const auto& [text, shade] : details(incomingPage))
                fields.push_back(shade);
            EXPECT_EQ(fields, c.fields);
        }
        // Changes only: the unchanged keynotes are left out, their categories kept.
        EXPECT_EQ(find(shown(incomingPage, 1), "1.2.3: BRICK VENEER"), nullptr);
        EXPECT_NE(find(shown(incomingPage, 1), "1: GENERAL"), nullptr);
        // The project panel: no new keynote, the project's text for a pending change.
        EXPECT_EQ(find(shown(projectPage, 1), "N1: NEW ONE"), nullptr);
        EXPECT_NE(find(shown(projectPage, 1), "9: GONE"), nullptr);
        EXPECT_NE(find(shown(projectPage, 1), "1.2.3: BRICK VENEER"), nullptr);
        EXPECT_EQ(details(projectPage)[1].first, "GONE"); // mirrored from the incoming "9"
    });
    EXPECT_TRUE(accepted.empty());
}

TEST_F(KeynoteChangesDialogTest, ImportTakesTheSelectionOverAndMirrorsIt) {
    review(true, [&](TestReview& d) {
        dialogs().play(panel, standin::DialogAction{Kind::Toggle, 4}); // all keynotes
        EXPECT_FALSE(item(panel, 6).enabled);
        select(incomingPage, "1.2: WALL");
        EXPECT_TRUE(item(panel, 6).enabled);
        // The project panel follows with the keynote and what lies below it, revealing them.
        const std::vector<ShownItem> project = shown(projectPage, 1);
        EXPECT_EQ(selection(projectPage, 1), (std::vector<std::int32_t>{find(project, "1.2: WALLS")->id,
                                                                        find(project, "1.2.3: BRICK VENEER")->id}));
        EXPECT_TRUE(find(project, "1: GENERAL")->expanded);
        EXPECT_TRUE(find(project, "1.2: WALLS")->expanded);
        // Not the other way round.
        select(projectPage, "2: ROOFS");
        const std::vector<ShownItem> incoming = shown(incomingPage, 1);
        EXPECT_EQ(selection(incomingPage, 1), std::vector<std::int32_t>{find(incoming, "1.2: WALL")->id});

        click(6); // Import "1.2" with "1.2.3" below it
        EXPECT_EQ(d.getChanges().count(keyOf(walls)), 0u);
        EXPECT_EQ(shadeIn(incomingPage, "1.2: WALL"), Shade::Black);
        EXPECT_NE(find(shown(projectPage, 1), "1.2: WALL"), nullptr); // the incoming text now

        select(incomingPage, "5: FIVE");
        click(6);
        EXPECT_EQ(shadeIn(projectPage, "5: FIVE"), Shade::Red);
        EXPECT_EQ(find(shown(projectPage, 1), "9: GONE") != nullptr, true);
        select(incomingPage, "9: BACK");
        click(6);
        EXPECT_NE(find(shown(projectPage, 1), "9: BACK"), nullptr);
    });
    EXPECT_EQ(accepted, keys({walls, brick, five, cut}));
    ASSERT_NE(reviewPrefs(), nullptr);
    EXPECT_FALSE(reviewPrefs()->changesOnly); // stored on OK
}

TEST_F(KeynoteChangesDialogTest, ImportAllOrNoImportKeepsTheWholeIncomingDatabase) {
    review(true, [&](TestReview& d) {
        select(incomingPage, "1.2: WALL");
        click(6);
        click(7);
        EXPECT_TRUE(d.getChanges().empty());
        EXPECT_TRUE(d.getAcceptedKeys().empty());
    });
    EXPECT_TRUE(accepted.empty());
    review(true, [](TestReview&) {});
    EXPECT_TRUE(accepted.empty());
}

TEST_F(KeynoteChangesDialogTest, ChangesOnlyIsReadFromAndStoredInThePreferences) {
    // Cancel stores nothing.
    reviewPrefs()->changesOnly = false;
    review(
        true,
        [&](TestReview&) {
            EXPECT_EQ(item(panel, 4).value, 0.0);
            EXPECT_NE(find(shown(incomingPage, 1), "1.2.3: BRICK VENEER"), nullptr);
            dialogs().play(panel, standin::DialogAction{Kind::Toggle, 4});
        },
        Kind::Cancel);
    EXPECT_FALSE(reviewPrefs()->changesOnly);

    // Without the package the box starts on, and OK stores nothing.
    delete projectPackageStore()->takePackage(KeynoteReviewPrefs::kCode);
    ASSERT_EQ(reviewPrefs(), nullptr);
    review(true, [&](TestReview&) {
        EXPECT_EQ(item(panel, 4).value, 1.0);
        EXPECT_EQ(find(shown(incomingPage, 1), "1.2.3: BRICK VENEER"), nullptr);
        dialogs().play(panel, standin::DialogAction{Kind::Toggle, 4});
    });
    EXPECT_EQ(reviewPrefs(), nullptr);
}

TEST_F(KeynoteChangesDialogTest, TheLayoutWithAndWithoutAnImport) {
    struct Case {
        bool import;
        std::int32_t incomingWidth, projectLeft, label3, label5;
    };
    // Items 3 and 5 are centred in their halves (the resource places them at 83 and 418).
    for (const Case& c : {Case{true, 250, 345, 95, 395}, Case{false, 290, 305, 95, 395}}) {
        SCOPED_TRACE(c.import);
        review(c.import, [&](TestReview&) {
            EXPECT_EQ(item(panel, 6).visible, c.import);
            EXPECT_EQ(item(panel, 7).visible, c.import);
            const hostapi::PanelRect left = item(panel, 8).rect, right = item(panel, 9).rect;
            EXPECT_EQ(left.left, 5);
            EXPECT_EQ(left.right - left.left, c.incomingWidth);
            EXPECT_EQ(right.left, c.projectLeft);
            EXPECT_EQ(right.right - right.left, c.incomingWidth);
            EXPECT_EQ(item(panel, 3).rect.left, c.label3);
            EXPECT_EQ(item(panel, 5).rect.left, c.label5);
            EXPECT_EQ(item(panel, 4).rect.left, 235);
            if (c.import) {
                EXPECT_EQ(item(panel, 6).rect.left, 265);
            }
            EXPECT_EQ(item(panel, 3).text, c.import ? "Imported Vurovuza" : "Source Vurovuza");
            // The value fields on white.
            EXPECT_TRUE(item(incomingPage, 3).hasBackgroundColour);
            EXPECT_EQ(item(incomingPage, 8).backgroundColour[0], 65535);
        });
    }
    // A resize moves OK and Cancel and grows the panels.
    review(true, [&](TestReview&) {
        standin::DialogAction grow{Kind::Resize};
        grow.x = 100;
        grow.y = 40;
        dialogs().play(panel, grow);
        EXPECT_EQ(item(panel, 1).rect.left, 610);
        EXPECT_EQ(item(panel, 8).rect.right - item(panel, 8).rect.left, 300);
        EXPECT_EQ(item(panel, 9).rect.left, 395);
        EXPECT_EQ(item(incomingPage, 1).rect.bottom, 230);
    });
}

} // namespace
} // namespace keynotestest
