// The Styles dialog through the stand-in host: opened by the preset editor command, played by dialog
// scripts and by the user's actions while it is open; what it shows, what it changes in its working copy
// and what OK and Cancel leave in the project.
#include "DatabaseDialogFixture.h"
#include "LegacyFile.h"

#include "presets/PresetDialog.h"

#include <functional>
#include <map>

using namespace presetstest;
using namespace presetstest::dbdialogs;

namespace {

constexpr std::int16_t Styles = 32604;
constexpr std::int16_t List = 14;
constexpr std::int16_t NameField = 11;
constexpr std::int16_t StatusMenu = 9;
constexpr std::int16_t TypeMenu = 12;
constexpr std::int16_t Insert = 4, Delete = 5, Restore = 6, Import = 7, Export = 8;

// The Styles dialog with a body that runs while it is open, before its script.
class StylesProbe : public PresetDialog {
public:
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    std::function<void(StylesProbe&)> whileOpen;
};

// Counts the change events of one package.
class ChangeCounter : public Subscriber {
public:
    explicit ChangeCounter(std::uint32_t code) : code(code) {}
    void getEventTypes(EventTypeList& types) override { types.push_back(EventType(code, 0)); }
    bool handleEvent(Event&) override {
        ++count;
        return false;
    }
    std::uint32_t code;
    int count = 0;
};

class StylesTest : public DatabaseDialogTest {
protected:
    void SetUp() override {
        DatabaseDialogTest::SetUp();
        ash = putPreset<AlphaStyle>('1', "Ash");
        oak = putPreset<AlphaStyle>('2', "Oak");
        elm = putPreset<BetaStyle>('3', "Elm");
        presets().setDefaultKey(key('2'));
    }
    // Opens the probe, runs the body while it is open, then plays the script (OK or Cancel).
    std::int16_t run(const std::function<void(StylesProbe&, std::int16_t)>& body,
                     std::vector<standin::DialogAction> closing = {act(Kind::Cancel)}) {
        StylesProbe dialog;
        bool ran = false;
        dialog.whileOpen = [&](StylesProbe& d) {
            body(d, d.getPanelId());
            ran = true;
        };
        script(Styles, std::move(closing));
        const std::int16_t answer = dialog.open();
        EXPECT_TRUE(ran);
        return answer;
    }
    std::string nameOf(PresetDatabase& database, char k) {
        auto record = database.findRecord(key(k), false);
        return record ? str(record->getRecordName()) : "<none>";
    }

    std::shared_ptr<AlphaStyle> ash, oak;
    std::shared_ptr<BetaStyle> elm;
};

TEST_F(StylesTest, OpeningShowsTheCurrentPresetsOfTheFirstType) {
    run([&](StylesProbe& d, std::int16_t panel) {
        EXPECT_EQ(str(d.getTitle()), "Kestrova Test Styles");
        std::int32_t width = 0, height = 0;
        dialogs().getMinSize(panel, 0, width, height);
        EXPECT_EQ(width, 468);
        EXPECT_EQ(height, 363);
        EXPECT_EQ(popUpTexts(panel, StatusMenu), (std::vector<std::string>{"All", "Current", "Deleted"}));
        EXPECT_EQ(popUpSelected(panel, StatusMenu), 2);
        // Display names ascending; the type first in type-name order ("alphaStyle") is selected.
        EXPECT_EQ(popUpTexts(panel, TypeMenu), (std::vector<std::string>{"Brass Styles", "Zinc Styles"}));
        EXPECT_EQ(popUpSelected(panel, TypeMenu), 2);
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Oak"}));
        EXPECT_TRUE(selected(panel, List).empty());
        EXPECT_FALSE(enabled(panel, Restore));
        EXPECT_FALSE(enabled(panel, Delete));
        EXPECT_TRUE(enabled(panel, Export));
    });
}

TEST_F(StylesTest, InsertRenameDeleteRestoreAndTypes) {
    run([&](StylesProbe& d, std::int16_t panel) {
        PresetDatabase& copy = *d.getDatabase();
        // Insert with nothing selected: "Untitled" of the current type, selected, the name field focused.
        const std::size_t focused = host->log().find("dialogs", "focus").size();
        play(panel, click(Insert));
        const auto focus = host->log().find("dialogs", "focus");
        ASSERT_EQ(focus.size(), focused + 1);
        EXPECT_EQ(focus.back().args, std::to_string(panel) + " item 11");
        ASSERT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Oak", "Untitled"}));
        EXPECT_EQ(selected(panel, List), std::vector<std::int32_t>{3});
        const Guid untitled = copy.findNameClash(String("Untitled"), Guid());
        ASSERT_FALSE(untitled.isNull());
        EXPECT_EQ(str(copy.findRecord(untitled, false)->getTypeName()), "alphaStyle");
        EXPECT_EQ(dialogs().item(panel, NameField)->text, "Untitled");

        // Rename: blanks and tabs trimmed; a current record's name refused with one alert.
        play(panel, type(NameField, "  Birch\t"));
        EXPECT_EQ(str(copy.findRecord(untitled, false)->getRecordName()), "Birch");
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Birch", "Oak"}));
        const std::size_t before = host->alerts().size();
        play(panel, type(NameField, "Oak"));
        const auto shown = alertsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Error");
        EXPECT_EQ(shown[0].largeText, "The name 'Oak' has already been used - please choose a unique name");
        EXPECT_EQ(str(copy.findRecord(untitled, false)->getRecordName()), "Birch");
        EXPECT_EQ(names(panel, List)[1], "Birch");
        EXPECT_EQ(dialogs().item(panel, NameField)->text, "Birch");
        // An all-blank name is refused silently.
        play(panel, type(NameField, " \t"));
        EXPECT_EQ(host->alerts().size(), before + 1);
        EXPECT_EQ(dialogs().item(panel, NameField)->text, "Birch");

        // Delete marks "Ash"; under "Current" it leaves, and the row at its position is selected.
        play(panel, rows(List, {1}));
        EXPECT_TRUE(enabled(panel, Delete));
        play(panel, click(Delete));
        EXPECT_TRUE(copy.findRecord(key('1'), false)->isCut());
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Birch", "Oak"}));
        EXPECT_EQ(selected(panel, List), std::vector<std::int32_t>{1});
        // "Deleted" shows it in italics with nothing selected; selecting it enables Restore.
        play(panel, act(Kind::PickPopUp, StatusMenu, 3));
        ASSERT_EQ(names(panel, List), std::vector<std::string>{"Ash"});
        EXPECT_EQ(dialogs().listBox(panel, List)->rows[0].style, 32);
        EXPECT_TRUE(selected(panel, List).empty());
        EXPECT_FALSE(enabled(panel, Restore));
        play(panel, rows(List, {1}));
        EXPECT_TRUE(enabled(panel, Restore));
        play(panel, click(Restore));
        EXPECT_FALSE(copy.findRecord(key('1'), false)->isCut());
        EXPECT_TRUE(names(panel, List).empty());

        // The type pop-up: "Brass Styles" shows "Elm" only, nothing selected; back to the alpha presets.
        play(panel, act(Kind::PickPopUp, StatusMenu, 2));
        play(panel, act(Kind::PickPopUp, TypeMenu, 1));
        EXPECT_EQ(names(panel, List), std::vector<std::string>{"Elm"});
        EXPECT_TRUE(selected(panel, List).empty());
        play(panel, act(Kind::PickPopUp, TypeMenu, 2));
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Birch", "Oak"}));
    });
    // Cancelled: the project's presets are as they were.
    EXPECT_EQ(presets().size(), 3u);
    EXPECT_FALSE(presets().findRecord(key('1'), false)->isCut());
}

TEST_F(StylesTest, CancelStoresNothingAndOkStoresTheWorkingCopy) {
    Host::instance().addon->savePreferences(0); // the product's module data before the session
    const std::vector<unsigned char> saved = moduleBlock();
    ASSERT_FALSE(saved.empty());
    const int liveBefore = host->memory().liveBlocks();

    // Through the command: insert, rename, delete, then Cancel.
    script(Styles, {click(Insert), type(NameField, "Fir"), rows(List, {1}), click(Delete), act(Kind::Cancel)});
    Event edit(EventType(PresetEditor::kCategory, PresetEditor::kKind));
    EXPECT_TRUE(Host::instance().addon->publish(edit));
    ASSERT_FALSE(dialogs().records().empty());
    EXPECT_EQ(dialogs().records().front().resourceId, Styles);
    EXPECT_EQ(dialogs().records().front().title, "Kestrova Test Styles");
    EXPECT_EQ(presets().size(), 3u);
    EXPECT_FALSE(presets().findRecord(key('1'), false)->isCut());
    Host::instance().addon->savePreferences(0);
    EXPECT_EQ(moduleBlock(), saved);
    EXPECT_EQ(host->memory().liveBlocks(), liveBefore);

    // The same session ended with "Oak" selected and OK.
    ChangeCounter changes(PresetDatabase::kPackageCode);
    Host::instance().addon->subscribe(&changes);
    script(Styles,
           {click(Insert), type(NameField, "Fir"), rows(List, {1}), click(Delete), rows(List, {2}), act(Kind::Ok)});
    EXPECT_TRUE(Host::instance().addon->publish(edit));
    Host::instance().addon->unsubscribe(&changes);
    PresetDatabase& now = presets();
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(now.size(), 4u);
    EXPECT_TRUE(now.findRecord(key('1'), false)->isCut());
    EXPECT_FALSE(now.findNameClash(String("Fir"), Guid()).isNull());
    EXPECT_EQ(now.getStoredDefaultKey(), key('2'));
    EXPECT_NE(moduleBlock(), saved);
    EXPECT_EQ(host->memory().liveBlocks(), liveBefore);
}

TEST_F(StylesTest, OkWithoutSelectionKeepsTheDefault) {
    EXPECT_EQ(run([](StylesProbe&, std::int16_t) {}, {act(Kind::Ok)}), 1);
    EXPECT_EQ(presets().getStoredDefaultKey(), key('2'));
    // A cut record selected does not become the default; a live one does.
    presets().findRecord(key('1'), false)->setCut(true);
    EXPECT_EQ(run([&](StylesProbe&, std::int16_t panel) { play(panel, act(Kind::PickPopUp, StatusMenu, 1)); },
                  {rows(List, {1}), act(Kind::Ok)}),
              1);
    EXPECT_EQ(presets().getStoredDefaultKey(), key('2'));
    presets().findRecord(key('1'), false)->setCut(false);
    EXPECT_EQ(run([](StylesProbe&, std::int16_t) {}, {rows(List, {1}), act(Kind::Ok)}), 1);
    EXPECT_EQ(presets().getStoredDefaultKey(), key('1'));
}

// A preset class that no product registers.
class GammaStyle : public PresetRecord {
public:
    explicit GammaStyle(bool child = false, const String& name = String()) : PresetRecord(child, name) {}
    GammaStyle* clone() const override { return new GammaStyle(*this); }
    const char* getName() const override { return "gammaStyle"; }
};

TEST_F(StylesTest, UnregisteredTypesNeverShowAndExportNeedsARecord) {
    putPreset<GammaStyle>('4', "Fig");
    run([&](StylesProbe&, std::int16_t panel) {
        play(panel, act(Kind::PickPopUp, StatusMenu, 1));
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Oak"}));
        play(panel, act(Kind::PickPopUp, TypeMenu, 1));
        EXPECT_EQ(names(panel, List), std::vector<std::string>{"Elm"});
    });
    presets().getRecords().eraseAll();
    run([&](StylesProbe&, std::int16_t panel) {
        EXPECT_FALSE(enabled(panel, Export));
        play(panel, click(Insert));
        EXPECT_TRUE(enabled(panel, Export));
    });
}

TEST_F(StylesTest, ExportWritesTheStylesFile) {
    files().scriptChoice(path("out.presets"), 0);
    run([&](StylesProbe&, std::int16_t panel) { play(panel, click(Export)); });
    const auto& request = files().requests().back();
    EXPECT_EQ(request.type, hostapi::filedialog::Save);
    EXPECT_EQ(request.title, "Style Export");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].text, "Styles File (*.presets)");
    const std::string written = readFile("out.presets");
    EXPECT_NE(written.find("<kestrovaPresets"), std::string::npos) << written;
    EXPECT_NE(written.find("<presetDatabase"), std::string::npos);
    EXPECT_NE(written.find("Elm"), std::string::npos); // every type, not only the shown one
}

TEST_F(StylesTest, ImportsOfBothKindsAndTheirNotification) {
    // A legacy file of group "Alphas" with two new presets.
    LegacyFile legacy(true);
    legacy.header("Mac", "Version:5", 1);
    legacy.text("Alphas").text("").int32(0).int32(2);
    legacy.preset("Pine", keyText('5')).int32(0).int32(0);
    legacy.preset("Yew", keyText('6')).int32(0).int32(0);
    writeFile("two.dat", legacy.bytes());
    // A styles file whose only preset is older than its stored copy.
    oak->setName(String("Oak"));
    files().scriptChoice(path("out.presets"), 0);
    run([&](StylesProbe&, std::int16_t panel) { play(panel, click(Export)); });
    tick();
    oak->setName(String("Oak Newer"));
    // A legacy file with a bad tag.
    std::string bad = legacy.bytes();
    bad.replace(0, 8, "Kestrel!");
    writeFile("bad.dat", bad);

    run([&](StylesProbe& d, std::int16_t panel) {
        std::size_t before = host->alerts().size();
        files().scriptChoice(path("two.dat"), 1);
        play(panel, click(Import));
        const auto& request = files().requests().back();
        EXPECT_EQ(request.type, hostapi::filedialog::Open);
        EXPECT_EQ(request.title, "Style Import");
        ASSERT_EQ(request.filters.size(), 2u);
        EXPECT_EQ(request.filters[0].text, "Styles File (*.presets)");
        EXPECT_EQ(request.filters[1].text, "Legacy Style File (*.dat)");
        auto shown = alertsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Notification");
        EXPECT_EQ(shown[0].largeText, "2 styles were imported from the selected file.");
        EXPECT_EQ(names(panel, List), (std::vector<std::string>{"Ash", "Oak Newer", "Pine", "Yew"}));

        before = host->alerts().size();
        files().scriptChoice(path("out.presets"), 0);
        play(panel, click(Import));
        EXPECT_EQ(host->alerts().size(), before); // nothing newer came in
        EXPECT_EQ(nameOf(*d.getDatabase(), '2'), "Oak Newer");

        const PresetDatabase* copy = d.getDatabase();
        const std::size_t size = copy->size();
        files().scriptChoice(path("bad.dat"), 1);
        play(panel, click(Import));
        shown = alertsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Error");
        EXPECT_EQ(shown[0].largeText, str(frameworkText(32703, 14)));
        EXPECT_NE(shown[0].largeText.find("selected selected"), std::string::npos);
        EXPECT_EQ(d.getDatabase(), copy);
        EXPECT_EQ(copy->size(), size);
    });
    EXPECT_EQ(presets().size(), 3u); // cancelled
}

TEST_F(StylesTest, ResizeMovesTheControlsInGroups) {
    run([&](StylesProbe&, std::int16_t panel) {
        std::map<std::int16_t, hostapi::PanelRect> before;
        for (std::int16_t item = 1; item <= 14; ++item)
            before[item] = rect(panel, item);
        const std::size_t groups = host->log().count("dialogs", "moveGrowItems");
        auto panelRedraws = [&] {
            std::size_t n = 0;
            for (const auto& entry : host->log().find("dialogs", "redraw"))
                n += entry.args == std::to_string(panel);
            return n;
        };
        const std::size_t redraws = panelRedraws();
        play(panel, resize(40, 30));
        auto moved = [&](std::int16_t item, int dx, int dy, int dw, int dh) {
            const hostapi::PanelRect now = rect(panel, item), old = before[item];
            EXPECT_EQ(now.left - old.left, dx) << item;
            EXPECT_EQ(now.top - old.top, dy) << item;
            EXPECT_EQ((now.right - now.left) - (old.right - old.left), dw) << item;
            EXPECT_EQ((now.bottom - now.top) - (old.bottom - old.top), dh) << item;
        };
        for (std::int16_t item : {1, 2, 9, 10, 12, 13})
            moved(item, 40, 30, 0, 0);
        for (std::int16_t item : {Insert, Delete, Restore, Import, Export})
            moved(item, 40, 0, 0, 0);
        moved(List, 0, 0, 40, 30);
        const std::int32_t listWidth = rect(panel, List).right - rect(panel, List).left;
        EXPECT_EQ(rect(panel, NameField).right - rect(panel, NameField).left, listWidth - 30);
        ASSERT_FALSE(dialogs().listBox(panel, List)->tabs.empty());
        const auto& tab = dialogs().listBox(panel, List)->tabs[0];
        EXPECT_EQ(tab.right - tab.left, listWidth - 30);
        // One group per phase, and the panel redrawn at the end.
        EXPECT_EQ(host->log().count("dialogs", "moveGrowItems"), groups + 3);
        EXPECT_EQ(panelRedraws(), redraws + 1);
    });
}

TEST_F(StylesTest, ScriptsThatRunOutCancel) {
    script(Styles, {click(Insert)});
    Event edit(EventType(PresetEditor::kCategory, PresetEditor::kKind));
    EXPECT_TRUE(Host::instance().addon->publish(edit));
    ASSERT_EQ(dialogs().records().size(), 2u);
    EXPECT_FALSE(dialogs().records().back().atOpen);
    EXPECT_EQ(presets().size(), 3u);
    EXPECT_EQ(dialogs().unusedScripts(), 0u);
}

} // namespace
