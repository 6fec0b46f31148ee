// The stand-in's dialog manager on its own: panels, items and the messages delivered to an observer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hostapi/DialogResource.h"
#include "standin/DialogManager.h"
#include "standin/NativeContext.h"

namespace {

class Recorder : public hostapi::PanelObserver {
public:
    std::int32_t panelMessage(const hostapi::DialogMessage& message) override {
        codes.push_back(message.code);
        if (message.code == hostapi::dgmsg::CharEntered) {
            auto* typed = reinterpret_cast<hostapi::CharEnterRecord*>(static_cast<std::uintptr_t>(message.value));
            characters.push_back(typed->charCode);
            typed->deny = typed->charCode > 0x7F;
        }
        return 7;
    }
    std::vector<std::int32_t> codes;
    std::vector<std::uint16_t> characters;
};

} // namespace

TEST(DialogManager, PanelsItemsAndMessages) {
    standin::DialogManager dialogs;
    hostapi::DialogItem edit;
    edit.id = 2;
    edit.kind = hostapi::dgitem::EditText;
    edit.maxLength = 3;
    dialogs.defineDialog(100, {edit});
    Recorder recorder;
    std::int16_t id = 0;
    ASSERT_EQ(dialogs.openPanel(100, &recorder, id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(dialogs.getItemCount(id), 1);
    ASSERT_EQ(dialogs.setItemText(id, 2, "abcdef"), 0);
    hostapi::DialogItem read;
    ASSERT_EQ(dialogs.getItem(id, 2, read), 0);
    EXPECT_EQ(read.text, "abc");
    EXPECT_NE(dialogs.getItem(id, 9, read), 0);

    EXPECT_EQ(dialogs.click(id, 2), 7);
    EXPECT_TRUE(dialogs.typeCharacter(id, 2, u'x'));
    EXPECT_FALSE(dialogs.typeCharacter(id, 2, u'\u00E9'));
    EXPECT_EQ(recorder.characters, (std::vector<std::uint16_t>{'x', 0xE9}));
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{4, 10, 10}));

    ASSERT_EQ(dialogs.closePanel(id), 0);
    EXPECT_EQ(dialogs.click(id, 2), 0);
    EXPECT_EQ(dialogs.messages().back().answer, 0);
    std::int16_t second = 0;
    dialogs.openPanel(100, nullptr, second);
    EXPECT_EQ(second, 2); // ids are not reused
}

namespace {

hostapi::DialogTemplate templateWithEdit(std::int32_t maxLength) {
    hostapi::DialogTemplate t;
    t.title = "Edit";
    t.width = 200;
    t.height = 100;
    hostapi::DialogItem edit;
    edit.id = 3;
    edit.kind = hostapi::dgitem::EditText;
    edit.rect = {10, 10, 190, 30};
    edit.maxLength = maxLength;
    t.items = {edit};
    return t;
}

} // namespace

TEST(DialogManager, DialogResourcesComeFromTheCallersModuleAndBrokenOnesAreRefused) {
    const auto bytes = hostapi::dialogresource::encode(templateWithEdit(5));
    const auto back = hostapi::dialogresource::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Edit");
    EXPECT_EQ(back->items.at(0).maxLength, 5);
    // Every cut of the bytes, and one byte too many, is not a dialog resource.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(hostapi::dialogresource::decode(bytes.data(), n)) << n;
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(hostapi::dialogresource::decode(longer.data(), longer.size()));

    const hostapi::ResourceEntry entries[] = {
        {hostapi::DialogResourceType, 7, bytes.data(), std::uint32_t(bytes.size())},
        {hostapi::DialogResourceType, 8, bytes.data(), 9},
    };
    const hostapi::ResourceModule module{entries, 2};
    standin::DialogManager dialogs;
    std::int16_t id = 0;
    ASSERT_EQ(dialogs.createDialog(&module, 7, hostapi::dgpanel::Modal, nullptr, id), 0);
    std::string title;
    dialogs.getTitle(id, title);
    EXPECT_EQ(title, "Edit");
    EXPECT_NE(dialogs.createDialog(&module, 8, hostapi::dgpanel::Modal, nullptr, id), 0);   // broken
    EXPECT_NE(dialogs.createDialog(&module, 9, hostapi::dgpanel::Palette, nullptr, id), 0); // missing
    EXPECT_EQ(id, 0);
}

TEST(DialogManager, TypingNotifiesPerCharacterAndChangesAtTheEndOrPerKeystroke) {
    struct Case {
        bool perKeystroke;
        std::string text;
        std::int32_t maxLength;
        std::size_t characters, changes;
        std::string result;
    };
    const Case cases[] = {
        {false, "abc", 0, 3, 1, "abc"},
        {true, "abc", 0, 3, 3, "abc"},
        {false, "a\xC3\xA9\xE2\x82\xAC", 4, 3, 1, "a\xC3\xA9"},     // cut at a character, not inside one
        {false, "x\xF0\x9F\x98\x80", 0, 3, 1, "x\xF0\x9F\x98\x80"}, // a surrogate pair: two notifications
        {false, "", 0, 0, 1, ""},
    };
    for (const Case& c : cases) {
        standin::DialogManager dialogs;
        const auto t = templateWithEdit(c.maxLength);
        dialogs.defineDialog(1, t.items, t.title);
        struct Counter : hostapi::PanelObserver {
            std::int32_t panelMessage(const hostapi::DialogMessage& m) override {
                if (m.code == hostapi::dgmsg::CharEntered)
                    ++characters;
                if (m.code == hostapi::dgmsg::Change)
                    ++changes;
                return m.code == hostapi::dgmsg::Close ? 1 : 0;
            }
            std::size_t characters = 0, changes = 0;
        } counter;
        std::int16_t id = 0;
        ASSERT_EQ(dialogs.createDialog(nullptr, 1, hostapi::dgpanel::Modal, nullptr, id), 0);
        dialogs.attachObserver(id, &counter);
        standin::DialogAction type(standin::DialogAction::Kind::Type, 3);
        type.text = c.text;
        type.perKeystroke = c.perKeystroke;
        dialogs.script({1, {}, {type}});
        bool accepted = true;
        ASSERT_EQ(dialogs.invoke(id, accepted), 0);
        EXPECT_FALSE(accepted); // the script ran out: cancelled
        EXPECT_EQ(counter.characters, c.characters) << c.text;
        EXPECT_EQ(counter.changes, c.changes) << c.text;
        EXPECT_EQ(dialogs.records().back().items.at(0).text, c.result) << c.text;
    }
}

TEST(DialogManager, OneProgressWindowAndItsRequestsWithoutOne) {
    standin::DialogManager dialogs;
    std::int32_t value = 1;
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("SPRV"), &value, nullptr), hostapi::err::General);
    std::string title = "Work";
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("IPWD"), &title, &value), 0);
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("IPWD"), &title, &value), hostapi::err::General);
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("CANC"), nullptr, nullptr), 0);
    dialogs.cancelProgressAfter(0);
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("CANC"), nullptr, nullptr), hostapi::err::Cancelled);
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("CPWD"), nullptr, nullptr), 0);
    EXPECT_EQ(dialogs.progressRequest(hostapi::fourCC("CANC"), nullptr, nullptr), hostapi::err::General);
}

TEST(DialogManager, SnapshotsDrawUtf8TextsClippedToTheirItems) {
    standin::DialogManager dialogs;
    const auto label = [](std::int16_t id, hostapi::PanelRect rect, std::string text) {
        hostapi::DialogItem item;
        item.id = id;
        item.kind = hostapi::dgitem::StaticText;
        item.rect = rect;
        item.text = std::move(text);
        return item;
    };
    const hostapi::PanelRect latin{10, 10, 190, 30}, cjk{10, 40, 190, 60}, narrow{10, 70, 40, 90};
    dialogs.defineDialog(1,
                         {label(1, latin, "\u00dcn\u00efc\u00f8d\u00e9"), label(2, cjk, "\u540d\u524d"),
                          label(3, narrow, "WWWWWWWWWWWW")},
                         "T\u00eftle");
    std::int16_t id = 0;
    ASSERT_EQ(dialogs.openPanel(1, nullptr, id), 0);
    const std::shared_ptr<standin::DrawRecord> drawn = dialogs.snapshotDrawing(id);
    ASSERT_NE(drawn, nullptr);
    std::vector<const standin::DrawCall*> texts;
    for (const standin::DrawCall& call : drawn->calls)
        if (call.name == "DrawPlainText")
            texts.push_back(&call);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "T\u00eftle");

    // The inked pixels inside an item's frame (drawn 2 pixels right and 22 down).
    const auto inkOf = [](const standin::Raster& raster, const hostapi::PanelRect& r) {
        std::vector<bool> ink;
        for (std::int32_t y = 22 + r.top + 2; y < 22 + r.bottom - 1; ++y)
            for (std::int32_t x = 2 + r.left + 2; x < 2 + r.right - 1; ++x)
                ink.push_back(raster.isInk(x, y));
        return ink;
    };
    // The same place with the text given as UTF-16 drawn alone.
    const auto alone = [&](const standin::DrawCall& call, const std::u16string& text, const hostapi::PanelRect& r) {
        auto record = std::make_shared<standin::DrawRecord>();
        record->width = drawn->width;
        record->height = drawn->height;
        standin::RecordingContext c(record);
        hostapi::UniString units;
        units.units.assign(text.begin(), text.end());
        hostapi::TextFont font;
        font.size = call.args[3];
        c.SetForeColor(0, 0, 0, 255);
        c.DrawPlainText(units, font, call.args[0], call.args[1], 0);
        return inkOf(standin::rasterise(*record), r);
    };
    const standin::Raster raster = standin::rasterise(*drawn);
    const std::vector<bool> shown = inkOf(raster, latin);
    EXPECT_EQ(shown, alone(*texts[1], u"\u00dcn\u00efc\u00f8d\u00e9", latin));
    EXPECT_NE(shown, alone(*texts[1], u"??n??c??d??", latin)); // one mark per byte
    EXPECT_EQ(inkOf(raster, cjk), alone(*texts[2], u"\u540d\u524d", cjk));
    // The font has no such characters: one replacement glyph for each, not one mark per byte.
    int runs = 0;
    for (std::int32_t x = 2 + cjk.left + 2, before = 0; x < 2 + cjk.right - 1; ++x) {
        int ink = 0;
        for (std::int32_t y = 22 + cjk.top + 2; y < 22 + cjk.bottom - 1; ++y)
            ink |= raster.isInk(x, y);
        runs += ink && !before;
        before = ink;
    }
    EXPECT_EQ(runs, 2);
    // A text longer than its item ends at the item's frame.
    for (std::int32_t x = 2 + narrow.right + 1; x < 2 + latin.right; ++x)
        for (std::int32_t y = 22 + narrow.top + 2; y < 22 + narrow.bottom - 1; ++y)
            EXPECT_FALSE(raster.isInk(x, y)) << x << " " << y;

    const std::string path =
        (std::filesystem::temp_directory_path() / ("kestrova-snapshot-" + std::to_string(::getpid()) + ".png"))
            .string();
    EXPECT_TRUE(dialogs.snapshot(id, path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    EXPECT_FALSE(dialogs.snapshot(99, path));
    EXPECT_EQ(dialogs.snapshotDrawing(99), nullptr);
}

TEST(DialogManager, AnActionReachesTheShownItemOfThePageThatCanTakeIt) {
    // A dialog and two pages numbering their items alike, as a palette and its tabs do: item 5 is the
    // dialog's icon and each page's radio button, hidden on the first page.
    standin::DialogManager dialogs;
    const auto item = [](std::int16_t id, std::int32_t kind) {
        hostapi::DialogItem i;
        i.id = id;
        i.kind = kind;
        return i;
    };
    // Item 6 is the dialog's button and the second page's text field.
    dialogs.defineDialog(
        100, {item(1, hostapi::dgitem::TabControl), item(5, hostapi::dgitem::Icon), item(6, hostapi::dgitem::Button)});
    dialogs.defineDialog(101, {item(5, hostapi::dgitem::RadioButton)});
    dialogs.defineDialog(102, {item(5, hostapi::dgitem::RadioButton), item(6, hostapi::dgitem::EditText)});
    std::int16_t dialog = 0, first = 0, second = 0;
    ASSERT_EQ(dialogs.openPanel(100, nullptr, dialog), 0);
    ASSERT_EQ(dialogs.createTabPage(nullptr, dialog, 1, 1, 101, first), 0);
    ASSERT_EQ(dialogs.createTabPage(nullptr, dialog, 1, 2, 102, second), 0);
    ASSERT_EQ(dialogs.showItem(first, 5, false), 0);
    ASSERT_EQ(dialogs.selectTabItem(dialog, 1, 2), 0);

    const auto reached = [&](standin::DialogAction action) {
        const std::size_t before = dialogs.messages().size();
        dialogs.play(dialog, action);
        return dialogs.messages().size() > before ? dialogs.messages().back().panelId : std::int16_t(0);
    };
    using Kind = standin::DialogAction::Kind;
    EXPECT_EQ(reached({Kind::ChooseRadio, 5}), second);
    EXPECT_EQ(reached({Kind::Click, 5}), dialog);
    standin::DialogAction type{Kind::Type, 6};
    type.text = "typed";
    EXPECT_EQ(reached(type), second);
    EXPECT_EQ(dialogs.item(second, 6)->text, "typed");
    EXPECT_EQ(dialogs.item(dialog, 6)->text, "");
    ASSERT_EQ(dialogs.showItem(second, 5, false), 0);
    EXPECT_EQ(reached({Kind::ChooseRadio, 5}), first); // none shown: the first that can take it

    // An action naming a page goes to that page's item, though the dialog's could take it.
    standin::DialogAction onPage{Kind::Click, 5};
    onPage.page = 102;
    EXPECT_EQ(reached(onPage), second);
    onPage.page = 103;
    const std::size_t faults = dialogs.scriptFaults().size();
    EXPECT_EQ(reached(onPage), 0);
    ASSERT_EQ(dialogs.scriptFaults().size(), faults + 1);
    EXPECT_NE(dialogs.scriptFaults().back().text.find("the dialog has no tab page 103"), std::string::npos);
}

TEST(DialogManager, AnItemOfAPageThatIsNotSelectedIsNotShown) {
    // Two pages with the same visible button 5: a click reaches the selected page only, whichever it is.
    standin::DialogManager dialogs;
    const auto item = [](std::int16_t id, std::int32_t kind) {
        hostapi::DialogItem i;
        i.id = id;
        i.kind = kind;
        return i;
    };
    dialogs.defineDialog(100, {item(1, hostapi::dgitem::TabControl)});
    dialogs.defineDialog(101, {item(5, hostapi::dgitem::Button)});
    dialogs.defineDialog(102, {item(5, hostapi::dgitem::Button)});
    std::int16_t dialog = 0, first = 0, second = 0;
    ASSERT_EQ(dialogs.openPanel(100, nullptr, dialog), 0);
    ASSERT_EQ(dialogs.createTabPage(nullptr, dialog, 1, 1, 101, first), 0);
    ASSERT_EQ(dialogs.createTabPage(nullptr, dialog, 1, 2, 102, second), 0);

    const auto reached = [&](standin::DialogAction action) {
        const std::size_t before = dialogs.messages().size();
        dialogs.play(dialog, action);
        return dialogs.messages().size() > before ? dialogs.messages().back().panelId : std::int16_t(0);
    };
    using Kind = standin::DialogAction::Kind;
    EXPECT_EQ(reached({Kind::Click, 5}), first) << "before a page is selected";
    for (const auto& [page, panel] : {std::pair{2, second}, std::pair{1, first}}) {
        ASSERT_EQ(dialogs.selectTabItem(dialog, 1, std::int16_t(page)), 0);
        EXPECT_EQ(reached({Kind::Click, 5}), panel) << "page " << page;
    }
    standin::DialogAction switchTab{Kind::SwitchTab, 1};
    switchTab.number = 2;
    dialogs.play(dialog, switchTab);
    EXPECT_EQ(reached({Kind::Click, 5}), second) << "after the user's switch";
    ASSERT_EQ(dialogs.showItem(dialog, 1, false), 0);
    EXPECT_EQ(reached({Kind::Click, 5}), first) << "the tab control hidden";
    for (const auto& f : dialogs.scriptFaults())
        ADD_FAILURE() << f.text;
}

// Single-row insertions and deletions, in runs at one place and elsewhere, between cell edits and
// queries: the rows, their texts and the refusals are those of a plain list edited one row at a time.
TEST(DialogManager, ListRowEditsInRunsKeepEveryRowInPlace) {
    standin::DialogManager dialogs;
    hostapi::DialogItem list;
    list.id = 4;
    list.kind = hostapi::dgitem::ListBox;
    dialogs.defineDialog(100, {list});
    std::int16_t id = 0;
    ASSERT_EQ(dialogs.openPanel(100, nullptr, id), 0);

    std::vector<std::string> model;
    std::uint32_t state = 12345;
    const auto random = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    int named = 0;
    for (int round = 0; round < 400; ++round) {
        // A run of edits at one place, or edits here and there, before anything looks at the rows.
        const bool run = random(2) == 0;
        const std::uint32_t place = random(std::uint32_t(model.size()) + 3);
        for (std::uint32_t k = random(12); k > 0; --k) {
            const std::uint32_t at = run ? place : random(std::uint32_t(model.size()) + 3);
            if (random(3) == 0 || (run && round % 2 == 0)) {
                const std::uint16_t position = at == 0 ? hostapi::ListEnd : std::uint16_t(at);
                const std::size_t to =
                    position == hostapi::ListEnd ? model.size() : std::min<std::size_t>(at - 1, model.size());
                ASSERT_EQ(dialogs.listInsert(id, 4, position), 0);
                model.insert(model.begin() + std::ptrdiff_t(to), "");
            } else {
                const std::uint16_t row = std::uint16_t(at + 1);
                const bool there = row <= model.size();
                EXPECT_EQ(dialogs.listDelete(id, 4, row) == 0, there) << "round " << round << " row " << row;
                if (there)
                    model.erase(model.begin() + (row - 1));
            }
        }
        if (!model.empty() && random(2) == 0) {
            const std::uint32_t row = random(std::uint32_t(model.size()));
            model[row] = "n" + std::to_string(++named);
            ASSERT_EQ(dialogs.setListCellText(id, 4, std::uint16_t(row + 1), 1, model[row]), 0);
        }
        if (round % 50 == 49) {
            ASSERT_EQ(dialogs.listDelete(id, 4, 0), 0);
            model.clear();
        }
        ASSERT_EQ(dialogs.listItemCount(id, 4), std::int32_t(model.size())) << "round " << round;
        for (std::size_t r = 0; r < model.size(); ++r)
            ASSERT_EQ(dialogs.listCellText(id, 4, std::uint16_t(r + 1), 1), model[r]) << "round " << round;
    }

    // An insertion just past a run of new rows goes after the row that follows the run.
    ASSERT_EQ(dialogs.listDelete(id, 4, 0), 0);
    for (const char* text : {"a", "b"}) {
        ASSERT_EQ(dialogs.listInsert(id, 4, hostapi::ListEnd), 0);
        ASSERT_EQ(dialogs.setListCellText(id, 4, std::uint16_t(dialogs.listItemCount(id, 4)), 1, text), 0);
    }
    for (std::uint16_t position : {1, 1, 4})
        ASSERT_EQ(dialogs.listInsert(id, 4, position), 0);
    std::vector<std::string> rows;
    for (std::uint16_t r = 1; r <= dialogs.listItemCount(id, 4); ++r)
        rows.push_back(dialogs.listCellText(id, 4, r, 1));
    EXPECT_EQ(rows, (std::vector<std::string>{"", "", "a", "", "b"}));
    ASSERT_EQ(dialogs.listDelete(id, 4, 0), 0);

    // The row limit counts the rows of a run not yet placed.
    for (int r = 0; r < 32767; ++r)
        ASSERT_EQ(dialogs.listInsert(id, 4, 1), 0);
    EXPECT_NE(dialogs.listInsert(id, 4, hostapi::ListEnd), 0);
    EXPECT_EQ(dialogs.listItemCount(id, 4), 32767);
    for (int r = 0; r < 32767; ++r)
        ASSERT_EQ(dialogs.listDelete(id, 4, 1), 0);
    EXPECT_NE(dialogs.listDelete(id, 4, 1), 0);
    EXPECT_EQ(dialogs.listItemCount(id, 4), 0);
}
