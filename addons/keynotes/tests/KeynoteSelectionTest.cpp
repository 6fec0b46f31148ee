// The keynote selection dialog as a tool of the add-on asks for it: a request published through the
// add-on, the dialog played by a script in the stand-in host, and the keys of the reply.
#include "KeynoteTreeFixture.h"

#include "data/KeynoteList.h"
#include "interface/KeynoteSelectionDialog.h"
#include "interface/KeynoteSelector.h"

#include "Src/Environment/Addon.h"

#include <optional>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;
using Receiver = UserIndexList<Keynote, KeynoteDatabase>::Receiver;

class KeynoteSelectionTest : public KeynoteTreeFixture {
protected:
    // Publishes a request through the add-on, the dialog playing the actions; the keys of the reply,
    // none without one.
    std::optional<std::vector<TaggedIndex>> ask(std::optional<bool> single,
                                                std::vector<standin::DialogAction> actions) {
        dialogs().script(standin::DialogScript{KeynoteSelectionDialog::ResourceId, {}, std::move(actions)});
        // The views as the dialog closes (its items go with it).
        dialogs().onRecord = [this](const standin::DialogRecord& r) {
            if (onOpen && r.atOpen)
                onOpen(r);
            if (!r.atOpen) {
                for (const std::int16_t view : {kSingleView, kMultipleView})
                    shownAtClose_[view] = shown(r.panelId, view);
            }
        };
        Receiver receiver;
        bool consumed = false;
        if (single) {
            SelectKeynotesEvent event(*single, &receiver);
            consumed = Host::instance().addon->publish(event);
        } else {
            Event event(EventType(kCategory, kind::SelectKeynotes), &receiver);
            consumed = Host::instance().addon->publish(event);
        }
        EXPECT_TRUE(consumed);
        if (!receiver.getList())
            return std::nullopt;
        return std::vector<TaggedIndex>(receiver.getList()->begin(), receiver.getList()->end());
    }
    // The last opening of the dialog as recorded at its close.
    static const standin::DialogRecord& closed() {
        const auto& records = dialogs().records();
        for (auto r = records.rbegin(); r != records.rend(); ++r)
            if (!r->atOpen && r->resourceId == KeynoteSelectionDialog::ResourceId)
                return *r;
        throw std::logic_error("the dialog never closed");
    }
    static const hostapi::DialogItem& item(const standin::DialogRecord& record, std::int16_t id) {
        for (const auto& i : record.items)
            if (i.id == id)
                return i;
        throw std::logic_error("no such item");
    }
    // What a view of the last opening showed when it closed.
    std::vector<ShownItem> lastShown(std::int16_t treeItem) const { return shownAtClose_.at(treeItem); }
    // The tree items by text, as an opening that played the actions first made them: a new opening
    // that plays the same actions makes the same items under the same ids.
    std::map<std::string, std::int32_t> idsAfter(std::optional<bool> single, std::vector<standin::DialogAction> actions,
                                                 std::int16_t treeItem) {
        actions.push_back({Kind::Cancel});
        EXPECT_FALSE(ask(single, actions));
        std::map<std::string, std::int32_t> ids;
        for (const ShownItem& i : lastShown(treeItem))
            ids[i.text] = i.id;
        return ids;
    }
    static standin::DialogAction select(std::int16_t treeItem, std::vector<std::int32_t> ids) {
        standin::DialogAction a{Kind::SelectTreeItems, treeItem};
        a.rows = std::move(ids);
        return a;
    }
    static standin::DialogAction type(const char* text) {
        standin::DialogAction a{Kind::Type, KeynoteSelectionDialog::SearchItem};
        a.text = text;
        return a;
    }

    static constexpr std::int16_t kSingleView = KeynoteSelectionDialog::SingleTreeItem;
    static constexpr std::int16_t kMultipleView = KeynoteSelectionDialog::MultipleTreeItem;
    std::function<void(const standin::DialogRecord&)> onOpen;
    std::map<std::int16_t, std::vector<ShownItem>> shownAtClose_;
};

constexpr std::int16_t kSingle = KeynoteSelectionDialog::SingleTreeItem;
constexpr std::int16_t kMultiple = KeynoteSelectionDialog::MultipleTreeItem;

TEST_F(KeynoteSelectionTest, SeveralKeynotesComeInTheViewsOrderWithoutGroups) {
    buildProject();
    const auto ids = idsAfter(false, {}, kMultiple);
    // The snapshot of the dialog as it opens.
    const std::string picture = snapshotFile("keynote-selection-several-open.png");
    std::filesystem::remove(picture);
    onOpen = [&](const standin::DialogRecord& r) { EXPECT_TRUE(dialogs().snapshot(r.panelId, picture)); };
    const auto reply =
        ask(false, {select(kMultiple, {ids.at("1.2: WALLS"), ids.at("Custom Vurovuza"), ids.at("C1: CUSTOM ONE")}),
                    {Kind::Ok}});
    onOpen = nullptr;
    EXPECT_TRUE(std::filesystem::exists(picture));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (std::vector<TaggedIndex>{keyOf(c1), keyOf(walls)}));

    const standin::DialogRecord& record = closed();
    EXPECT_EQ(record.title, "Keynote Selection");
    EXPECT_FALSE(item(record, kSingle).visible);
    EXPECT_TRUE(item(record, kMultiple).visible);
    // The tree as the add-on's views show it, with no linked-file database and no cut keynotes.
    const std::vector<ShownItem> items = lastShown(kMultiple);
    EXPECT_EQ(items.size(), 14u);
    EXPECT_EQ(items[1].text, "");
    EXPECT_FALSE(find(items, "9: GONE"));
}

TEST_F(KeynoteSelectionTest, APlainRequestAsksForOneKeynoteWithEverythingExpanded) {
    buildProject();
    const auto ids = idsAfter(std::nullopt, {}, kSingle);
    for (const ShownItem& i : lastShown(kSingle)) {
        EXPECT_TRUE(i.expanded) << i.text;
    }
    EXPECT_FALSE(item(closed(), kMultiple).visible);
    EXPECT_TRUE(item(closed(), kSingle).visible);
    EXPECT_FALSE(item(closed(), KeynoteSelectionDialog::OkItem).enabled);

    // A category is a keynote like any other; Cancel replies nothing.
    EXPECT_EQ(ask(std::nullopt, {select(kSingle, {ids.at("1: GENERAL")}), {Kind::Ok}}),
              (std::vector<TaggedIndex>{keyOf(general)}));
    EXPECT_EQ(ask(std::nullopt, {select(kSingle, {ids.at("1: GENERAL")}), {Kind::Cancel}}), std::nullopt);
    EXPECT_EQ(ask(true, {select(kSingle, {ids.at("2: ROOFS")}), {Kind::Ok}}), (std::vector<TaggedIndex>{keyOf(roofs)}));
}

TEST_F(KeynoteSelectionTest, OkWaitsForAKeynoteOfTheTree) {
    buildProject();
    const auto ids = idsAfter(false, {}, kMultiple);
    struct Case {
        const char* what;
        std::vector<std::string> selected;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a keynote", {"1.3: FLOORS"}, true},
        {"a custom group", {"Custom Vurovuza"}, false},
        {"the root", {"Harbour House"}, false},
        {"a group first", {"Project Vurovuza", "2: ROOFS"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> selected;
        for (const std::string& text : c.selected)
            selected.push_back(ids.at(text));
        EXPECT_FALSE(ask(false, {select(kMultiple, selected), {Kind::Cancel}})) << c.what;
        EXPECT_EQ(item(closed(), KeynoteSelectionDialog::OkItem).enabled, c.enabled) << c.what;
    }
}

TEST_F(KeynoteSelectionTest, TypingFiltersByTheCasedTitleAndClearsTheSelection) {
    buildProject();
    const auto before = idsAfter(true, {}, kSingle);
    // Selected, then typed: the refill leaves nothing selected and OK disabled.
    EXPECT_FALSE(ask(true, {select(kSingle, {before.at("1.3: FLOORS")}), type("brick"), {Kind::Cancel}}));
    EXPECT_FALSE(item(closed(), KeynoteSelectionDialog::OkItem).enabled);
    EXPECT_EQ(texts(lastShown(kSingle)),
              (std::vector<std::string>{"Harbour House", "  Project Vurovuza", "    1: GENERAL", "      1.2: WALLS",
                                        "        1.2.3: BRICK VENEER"}));
    for (const ShownItem& i : lastShown(kSingle)) {
        EXPECT_FALSE(i.selected) << i.text;
    }

    const auto ids = idsAfter(true, {type("brick")}, kSingle);
    EXPECT_EQ(ask(true, {type("brick"), select(kSingle, {ids.at("1.2.3: BRICK VENEER")}), {Kind::Ok}}),
              (std::vector<TaggedIndex>{keyOf(brick)}));
    // A cut keynote never shows, not even found by its key.
    EXPECT_EQ(texts(lastShown(kSingle)).size(), 5u);
    ask(true, {type("9"), {Kind::Cancel}});
    EXPECT_FALSE(find(lastShown(kSingle), "9: GONE"));
}

TEST_F(KeynoteSelectionTest, WithoutAKeynoteDatabaseNothingCanBeChosen) {
    buildProject();
    const std::unique_ptr<Package> taken(projectPackageStore()->takePackage(KeynoteDatabase::kPackageCode));
    ASSERT_TRUE(taken);
    EXPECT_FALSE(ask(false, {select(kMultiple, {1}), {Kind::Cancel}}));
    EXPECT_EQ(texts(lastShown(kMultiple)), (std::vector<std::string>{"Harbour House"}));
    EXPECT_FALSE(item(closed(), KeynoteSelectionDialog::OkItem).enabled);
}

TEST_F(KeynoteSelectionTest, TheDialogFollowsItsSize) {
    buildProject();
    standin::DialogAction grow{Kind::Resize};
    grow.x = 40;
    grow.y = 60;
    ask(false, {grow, {Kind::Cancel}});
    const standin::DialogRecord& record = closed();
    const auto rect = [&](std::int16_t id) { return item(record, id).rect; };
    EXPECT_EQ(rect(KeynoteSelectionDialog::OkItem).left, 212 + 40);
    EXPECT_EQ(rect(KeynoteSelectionDialog::OkItem).top, 414 + 60);
    EXPECT_EQ(rect(KeynoteSelectionDialog::CancelItem).left, 122 + 40);
    EXPECT_EQ(rect(KeynoteSelectionDialog::SearchIconItem).left, 276 + 40);
    EXPECT_EQ(rect(KeynoteSelectionDialog::SearchIconItem).top, 10);
    EXPECT_EQ(rect(KeynoteSelectionDialog::SearchItem).right, 270 + 40);
    EXPECT_EQ(rect(KeynoteSelectionDialog::SearchItem).bottom, 28);
    EXPECT_EQ(rect(kMultiple).right, 292 + 40);
    EXPECT_EQ(rect(kMultiple).bottom, 404 + 60);
    EXPECT_EQ(rect(kSingle).right, 292); // the hidden view stays
}

} // namespace
} // namespace keynotestest
