// A page of the door tool's settings dialog through the stand-in host: its registration and handler,
// the pages made and dropped with each opening, the hooks in order, the tool's default element and data
// block read and written through the dialog's working copy, and a close the page refuses.
#include "DialogFixture.h"

#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/System.h"
#include "elements/Element.h"
#include "interface/Controls.h"
#include "interface/ElementSettingsPanel.h"
#include "interface/ItemReceiver.h"

namespace dialogtest {
namespace {

constexpr std::int16_t kDoor = 5;
constexpr std::int16_t kPage = 1400;

class TestPage : public ElementSettingsPanel {
public:
    TestPage(std::uint32_t variation = 0) : ElementSettingsPanel(kDoor, variation, kPage, 32657, 1401, true, true) {}
    void onOpen() override {
        hooks.push_back("initialise");
        field = new EditText(ControlLink(6, this));
        ++controlsMade;
    }
    void onOpened() override {
        hooks.push_back("opened");
        if (whileOpen)
            whileOpen(*this);
    }
    void onAccept(ActionEvent& event) override {
        hooks.push_back("accepted");
        if (refuse)
            if (auto* receiver = dynamic_cast<ItemReceiver*>(event.getReceiver()))
                receiver->value = 0;
    }
    void onCancel(ActionEvent&) override { hooks.push_back("cancelled"); }
    void onClosed() override { hooks.push_back("closed"); }
    void onIdle() override { hooks.push_back("idle"); }
    void onElementChanged(std::uint8_t record, std::uint8_t memo) override {
        hooks.push_back("changed " + std::to_string(record) + " " + std::to_string(memo));
    }

    std::vector<std::string> hooks;
    EditText* field = nullptr;
    int controlsMade = 0;
    bool refuse = false;
    std::function<void(TestPage&)> whileOpen;
};

class ElementSettingsPanelTest : public DialogFixture {
protected:
    // The page as the add-on's start-up passes make it.
    std::unique_ptr<TestPage> startPage(std::uint32_t variation = 0) {
        auto page = std::make_unique<TestPage>(variation);
        registered = page->registerInterface();
        initialised = page->initialize();
        return page;
    }
    const standin::ToolDefault* doorDefault() { return host.model().project.findToolDefault(kDoor, 0); }

    bool registered = false, initialised = false;
};

TEST_F(ElementSettingsPanelTest, RegistersThePageAndInstallsItsHandler) {
    auto page = startPage();
    EXPECT_TRUE(registered);
    EXPECT_TRUE(initialised);
    ASSERT_EQ(host.settingsPages().size(), 1u);
    const hostapi::SettingsPanelRecord& r = host.settingsPages()[0].record;
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.elementType, kDoor);
    EXPECT_EQ(r.variation, 0u);
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(r.refNumber, page->getPanelNumber());
    EXPECT_EQ(r.iconId, 32657);
    EXPECT_EQ(r.titleListId, 1401);
    EXPECT_EQ(r.pageResourceId, kPage);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.growBits, 3);
    ASSERT_EQ(host.settingsHandlers().size(), 1u);
    EXPECT_EQ(host.settingsHandlers()[0].record.refNumber, page->getPanelNumber());
    // No page before the dialog opens.
    EXPECT_EQ(page->getPanelId(), 0);
    EXPECT_EQ(page->getSize(0).x, 0);
    EXPECT_EQ(page->getSize(0).y, 0);
    EXPECT_FALSE(page->hasOpenPage());
    EXPECT_FALSE(page->getElement(false));
    EXPECT_TRUE(page->getUserData()->isEmpty());
    EXPECT_FALSE(page->setUserData(MemoryBlock("x", 1)));

    // A refused registration: no handler, and the dialog has no page to show.
    host.injector().failOnce("request", "RGSP");
    auto refused = startPage();
    EXPECT_FALSE(registered);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(host.settingsHandlers().size(), 1u);
    refused->setOptional(true);
    host.injector().failOnce("request", "RGSP");
    EXPECT_TRUE(refused->registerInterface());
}

TEST_F(ElementSettingsPanelTest, EachOpeningMakesAFreshPageOverAWorkingCopy) {
    auto page = startPage();
    page->whileOpen = [this](TestPage& p) {
        // The host's refusal is the answer.
        host.injector().failOnce("settings", "setUserData");
        EXPECT_FALSE(p.setUserData(MemoryBlock("lost", 4)));
        EXPECT_TRUE(p.hasOpenPage());
        EXPECT_NE(p.getPanelId(), 0);
        EXPECT_EQ(p.getSize(0).x, 300);
        EXPECT_TRUE(p.getUserData()->isEmpty());
        EXPECT_TRUE(p.setUserData(MemoryBlock("notes", 5)));
        const std::unique_ptr<MemoryBlock> block = p.getUserData();
        EXPECT_EQ(std::string(block->getData(), std::size_t(block->getSize())), "notes");
    };
    script(kPage, {cancel()});
    EXPECT_EQ(host.openToolSettingsDialog(kDoor, 0), std::optional<bool>(false));
    EXPECT_EQ(page->hooks, (std::vector<std::string>{"initialise", "opened", "cancelled", "closed"}));
    EXPECT_FALSE(page->hasOpenPage());
    EXPECT_EQ(page->getPanelId(), 0);
    // Cancel leaves the default as it was.
    EXPECT_FALSE(doorDefault() && doorDefault()->userData);

    page->hooks.clear();
    script(kPage, {ok()});
    // 'SETD' opens the same dialog.
    EXPECT_TRUE(kestrova::Host::instance().openToolSettings(kDoor, 0));
    EXPECT_EQ(page->hooks, (std::vector<std::string>{"initialise", "opened", "accepted", "closed"}));
    EXPECT_EQ(page->controlsMade, 2);
    ASSERT_TRUE(doorDefault() && doorDefault()->userData);
    const hostapi::UserData& data = *doorDefault()->userData;
    EXPECT_EQ(std::string(data.data.begin(), data.data.end()), "notes");
    EXPECT_EQ(data.dataVersion, 0);
    EXPECT_EQ(data.platformSign, System::getPlatformSign());
    EXPECT_EQ(data.flags, 12u);
    // Every call of the page went through the dialog's data.
    const auto& calls = host.settingsCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setUserData 5/0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "attachObserver 5/0"), calls.end());
    // Pages of another tool do not serve this one; a page of variation 0 serves every variation.
    EXPECT_EQ(host.openToolSettingsDialog(4, 0), std::nullopt);
    page->whileOpen = [](TestPage& p) { EXPECT_EQ(p.getUserData()->getSize(), 5); };
    script(kPage, {cancel()});
    EXPECT_EQ(host.openToolSettingsDialog(kDoor, 7), std::optional<bool>(false));
}

TEST_F(ElementSettingsPanelTest, APageThatRefusesOkKeepsTheDialogOpen) {
    auto page = startPage();
    page->refuse = true;
    page->whileOpen = [](TestPage& p) { p.setUserData(MemoryBlock("kept", 4)); };
    script(kPage, {ok()});
    // OK is refused; the script then runs out and the dialog is cancelled: nothing is stored.
    EXPECT_EQ(host.openToolSettingsDialog(kDoor, 0), std::optional<bool>(false));
    EXPECT_EQ(page->hooks, (std::vector<std::string>{"initialise", "opened", "accepted", "cancelled", "closed"}));
    EXPECT_FALSE(doorDefault() && doorDefault()->userData);
}

} // namespace
} // namespace dialogtest
