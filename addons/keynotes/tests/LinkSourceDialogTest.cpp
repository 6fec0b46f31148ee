// Linking from a Masterspec project through the stand-in host with its Masterspec peer loaded in
// process: the source dialog, the notice shown once per user, the project tree and its search, the
// import into a copy reviewed before it is kept, and the local file when the peer offers nothing.
#include "KeynoteTreeFixture.h"
#include "KeynotesFixture.h"

#include "MasterDataPeer.h"
#include "data/KeynoteEvents.h"
#include "exchange/ImportActionDialog.h"
#include "exchange/KeynoteChangesDialog.h"
#include "exchange/LinkSourceDialog.h"

#include "Src/Environment/Addon.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

const char* const kGS1 = "5A000000-0000-4000-8000-000000000001";
constexpr std::int16_t kOk = 1, kLocal = 4, kMasterspec = 5, kSearch = 8, kProjects = 9, kMoreInfo = 3;

class LinkSourceTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        masterspecpeer::reset();
        KeynoteTreeFixture::SetUp();
        if (withPeer()) {
            standin::LoadedAddon& peer =
                host_->loadInProcess(&masterspecpeer::getExported, &masterspecpeer::setImported, "masterspec");
            host_->startUp(peer);
        }
        host_->openProject("/tmp/kestrova-link-source.pln");
        masterspecpeer::clearCalls();
        dialogs().onRecord = [this](const standin::DialogRecord& r) {
            if (r.atOpen) {
                opened.push_back(r);
            } else {
                closed.push_back(r);
                if (r.resourceId == LinkSourceDialog::DialogId)
                    shownAtClose = shown(r.panelId, kProjects);
                if (!picture.empty()) {
                    EXPECT_TRUE(dialogs().snapshot(
                        r.panelId, snapshotFile(picture + "-" + std::to_string(r.resourceId) + ".png")));
                }
            }
        };
    }
    void TearDown() override {
        dialogs().onRecord = nullptr;
        KeynoteTreeFixture::TearDown();
    }
    virtual bool withPeer() const { return true; }

    static MasterSpecUserPrefs* userPrefs() {
        return dynamic_cast<MasterSpecUserPrefs*>(
            Host::instance().addon->findPackageInContext(MasterSpecUserPrefs::kCode, 1));
    }
    // "Link Vurovuza..." with the source dialog's actions (then Cancel when they do not close it).
    void link(std::vector<standin::DialogAction> actions) {
        actions.push_back({Kind::Cancel});
        dialogs().script(standin::DialogScript{LinkSourceDialog::DialogId, {}, actions});
        Event menu(EventType(kCategory, kind::Link));
        EXPECT_TRUE(Host::instance().addon->publish(menu));
    }
    // The project tree's item ids by text after the actions, from an opening without the notice: a new
    // opening that plays the same actions makes the same items under the same ids.
    std::map<std::string, std::int32_t> treeIds(std::vector<standin::DialogAction> actions) {
        const bool displayed = userPrefs()->noticeDisplayed;
        userPrefs()->noticeDisplayed = true;
        link(std::move(actions));
        userPrefs()->noticeDisplayed = displayed;
        std::map<std::string, std::int32_t> ids;
        for (const ShownItem& i : shownAtClose)
            ids[i.text] = i.id;
        masterspecpeer::clearCalls();
        return ids;
    }
    static standin::DialogAction select(std::int32_t id) {
        standin::DialogAction a{Kind::SelectTreeItems, kProjects};
        a.rows = {id};
        return a;
    }
    static const hostapi::DialogItem& itemOf(const standin::DialogRecord& r, std::int16_t id) {
        return r.items.at(std::size_t(id - 1));
    }
    const standin::DialogRecord* lastClosed(std::int16_t resourceId) const {
        for (auto r = closed.rbegin(); r != closed.rend(); ++r)
            if (r->resourceId == resourceId)
                return &*r;
        return nullptr;
    }
    std::size_t openings(std::int16_t resourceId) const {
        std::size_t n = 0;
        for (const auto& r : opened)
            n += r.resourceId == resourceId ? 1 : 0;
        return n;
    }
    static std::size_t launchCount() { return standin::environmentAreas().system.launches().size(); }

    std::vector<standin::DialogRecord> opened, closed;
    std::vector<ShownItem> shownAtClose;
    std::string picture; // when set, each dialog's snapshot as it closes, named by its resource
};

class LinkSourceWithoutPeer : public LinkSourceTest {
protected:
    bool withPeer() const override { return false; }
};

TEST_F(LinkSourceTest, AMasterspecProjectIsLinkedAfterTheNoticeShownOnce) {
    const auto ids = treeIds({{Kind::ChooseRadio, kMasterspec}});
    EXPECT_EQ(texts(shownAtClose), (std::vector<std::string>{
                                       "Masterspec", "  Being Edited", "    Harbour School (Architectural)",
                                       "  Complete", "    Harbour School", "  Archived", "    Old Depot (Structure)"}));
    // OK waits for a project to be chosen.
    EXPECT_FALSE(itemOf(*lastClosed(LinkSourceDialog::DialogId), kOk).enabled);

    const std::size_t launches = launchCount();
    dialogs().script(
        standin::DialogScript{MasterspecNoticeDialog::DialogId, {}, {{Kind::Click, kMoreInfo}, {Kind::Ok}}});
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
    const std::size_t files = linkedFiles()->size();
    picture = "link-source";
    link({{Kind::ChooseRadio, kMasterspec}, select(ids.at("Harbour School (Architectural)")), {Kind::Ok}});
    picture.clear();

    // The dialog opened on the local file.
    const auto openedSource = std::find_if(opened.begin(), opened.end(), [](const standin::DialogRecord& r) {
        return r.resourceId == LinkSourceDialog::DialogId;
    });
    ASSERT_NE(openedSource, opened.end());
    EXPECT_EQ(itemOf(*openedSource, kLocal).value, 1);
    EXPECT_EQ(itemOf(*openedSource, kMasterspec).value, 0);
    // The list was asked for once (size, then data) without a specification, then the one chosen.
    const auto& calls = masterspecpeer::calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_FALSE(calls[0].has("specificationId"));
    EXPECT_EQ(calls[0].parameter("getSize"), "1");
    EXPECT_EQ(calls[0].parameter("command_id"), "1297303379");
    EXPECT_EQ(calls[0].parameter("command_version"), "0");
    EXPECT_EQ(calls[1].parameter("getSize"), "0");
    EXPECT_EQ(calls[2].parameter("specificationId"), kGS1);

    // The notice with the peer's texts; More Info opened its link and kept the notice open.
    ASSERT_EQ(openings(MasterspecNoticeDialog::DialogId), 1u);
    const standin::DialogRecord* notice = lastClosed(MasterspecNoticeDialog::DialogId);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title, "Masterspec Notice");
    EXPECT_EQ(itemOf(*notice, 2).text, "Specification data supplied under licence.");
    ASSERT_EQ(launchCount(), launches + 1);
    EXPECT_EQ(standin::environmentAreas().system.launches().back().back(), "https://masterspec.example/terms");
    EXPECT_TRUE(userPrefs()->noticeDisplayed);
    Host::instance().addon->savePreferences(1);
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ / "home")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        saved = saved || text.find("<noticeDisplayed>1</noticeDisplayed>") != std::string::npos;
    }
    EXPECT_TRUE(saved);

    // The Masterspec project's keynotes, reviewed and kept; no link record.
    for (const char* name : {"Harbour School - Architectural", "4213A", "4213A 4.2", "4213A 4.2.7", "C1"}) {
        const auto keynote = db()->findRecord(db()->findNameClash(String(name), TaggedIndex()), false);
        ASSERT_NE(keynote, nullptr) << name;
        EXPECT_EQ(keynote->getSource(), DatabaseSource::masterspec) << name;
    }
    EXPECT_EQ(linkedFiles()->size(), files);
    EXPECT_EQ(openings(KeynoteChangesDialog::DialogId), 1u);
    // A project without Masterspec keynotes is not asked whether the import replaces one.
    EXPECT_EQ(openings(ImportActionDialog::DialogId), 0u);
    // The review has no Import buttons.
    const standin::DialogRecord* review = lastClosed(KeynoteChangesDialog::DialogId);
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(itemOf(*review, 6).visible);
    EXPECT_FALSE(itemOf(*review, 7).visible);

    // A second list shows no notice.
    link({{Kind::ChooseRadio, kMasterspec}});
    EXPECT_EQ(openings(MasterspecNoticeDialog::DialogId), 1u);
}

TEST_F(LinkSourceTest, LinkingTheSpecificationAgainReplacesItAfterTheReview) {
    const auto ids = treeIds({{Kind::ChooseRadio, kMasterspec}});
    userPrefs()->noticeDisplayed = true;
    const std::vector<standin::DialogAction> pick{
        {Kind::ChooseRadio, kMasterspec}, select(ids.at("Harbour School (Architectural)")), {Kind::Ok}};
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
    link(pick);
    ASSERT_EQ(openings(ImportActionDialog::DialogId), 0u);

    // The peer's gS1 now titles the clause "Mortar and grout" and no longer holds "7".
    std::string data = masterspecpeer::specData();
    const auto replace = [&data](const std::string& from, const std::string& to) {
        const std::size_t at = data.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        data.replace(at, from.size(), to);
    };
    replace("<ClauseTitle>Mortar</ClauseTitle>", "<ClauseTitle>Mortar and grout</ClauseTitle>");
    const std::size_t from = data.find("<Keynote>");
    replace(data.substr(from, data.find("</Keynote>", from) + 10 - from), "");
    ASSERT_TRUE(masterspecpeer::setSpecData(data));
    findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::upper;

    // Replacing the project's one specification; the review is accepted, so the copy is kept.
    standin::DialogAction row{Kind::SelectRows, 6};
    row.rows = {1};
    dialogs().script(
        standin::DialogScript{ImportActionDialog::DialogId, {}, {{Kind::ChooseRadio, 5}, row, {Kind::Ok}}});
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
    link(pick);
    EXPECT_EQ(openings(ImportActionDialog::DialogId), 1u);
    EXPECT_EQ(openings(KeynoteChangesDialog::DialogId), 2u);
    const auto named = [](const char* name) {
        return db()->findRecord(db()->findNameClash(String(name), TaggedIndex()), false);
    };
    const auto clause = named("4213A 4.2");
    ASSERT_NE(clause, nullptr);
    EXPECT_EQ(str(clause->getTitle()), "Mortar and grout");
    const auto gone = named("4213A 4.2.7");
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->isCut());
    // One specification keynote: the import replaced it rather than adding a second.
    std::size_t specifications = 0;
    for (const auto& [k, record] : db()->getRecords())
        specifications += record && record->getSource() == DatabaseSource::masterspec && record->getParent().isNull();
    EXPECT_EQ(specifications, 1u);
}

TEST_F(LinkSourceTest, TheSearchNarrowsTheProjectsAndOkWaitsForAChoice) {
    const auto ids = treeIds({{Kind::ChooseRadio, kMasterspec}});
    // With the local file chosen (the tree emptied) a double click in the tree does nothing.
    userPrefs()->noticeDisplayed = true;
    const std::size_t asked = standin::environmentAreas().fileDialogs.requests().size();
    const std::size_t faults = dialogs().scriptFaults().size();
    link({{Kind::ChooseRadio, kMasterspec},
          select(ids.at("Harbour School (Architectural)")),
          {Kind::ChooseRadio, kLocal},
          {Kind::DoubleClick, kProjects}});
    EXPECT_EQ(dialogs().scriptFaults().size(), faults);
    EXPECT_EQ(standin::environmentAreas().fileDialogs.requests().size(), asked);
    EXPECT_EQ(openings(KeynoteChangesDialog::DialogId), 0u);
    userPrefs()->noticeDisplayed = false;
    standin::DialogAction search{Kind::Type, kSearch};
    search.text = "depot";
    treeIds({{Kind::ChooseRadio, kMasterspec}, select(ids.at("Harbour School (Architectural)")), search});
    EXPECT_EQ(texts(shownAtClose), (std::vector<std::string>{"Masterspec", "  Archived", "    Old Depot (Structure)"}));
    EXPECT_FALSE(itemOf(*lastClosed(LinkSourceDialog::DialogId), kOk).enabled);

    // A double click on a project accepts the dialog: the project is imported and reviewed.
    const auto afterSearch = treeIds({{Kind::ChooseRadio, kMasterspec}, search});
    userPrefs()->noticeDisplayed = true;
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Cancel}}});
    standin::DialogAction twice{Kind::DoubleClickTreeItem, kProjects};
    twice.number = afterSearch.at("Old Depot (Structure)");
    link({{Kind::ChooseRadio, kMasterspec}, search, select(twice.number), twice});
    EXPECT_EQ(openings(KeynoteChangesDialog::DialogId), 1u);
    // The review was cancelled: nothing was kept.
    EXPECT_EQ(db()->begin(), db()->end());
}

TEST_F(LinkSourceTest, AProjectThatDoesNotImportIsNotReviewed) {
    const auto ids = treeIds({{Kind::ChooseRadio, kMasterspec}});
    userPrefs()->noticeDisplayed = true;
    // The list comes; the project's data then holds one GUID twice.
    masterspecpeer::setFault(masterspecpeer::Fault::dataDuplicateGuid);
    link({{Kind::ChooseRadio, kMasterspec}, select(ids.at("Harbour School (Architectural)")), {Kind::Ok}});
    ASSERT_NE(lastClosed(LinkSourceDialog::DialogId), nullptr);
    EXPECT_TRUE(masterspecpeer::calls().back().has("specificationId"));
    EXPECT_EQ(openings(KeynoteChangesDialog::DialogId), 0u);
    EXPECT_EQ(db()->begin(), db()->end());
}

TEST_F(LinkSourceTest, ResizingMovesTheButtonsAndGrowsTheProjectsAndTheSearch) {
    standin::DialogAction resize{Kind::Resize};
    resize.x = 100;
    resize.y = 50;
    link({resize});
    const standin::DialogRecord* source = lastClosed(LinkSourceDialog::DialogId);
    ASSERT_NE(source, nullptr);
    const auto rect = [&](std::int16_t id) { return itemOf(*source, id).rect; };
    EXPECT_EQ(rect(kOk).left, 510);
    EXPECT_EQ(rect(kOk).top, 416);
    EXPECT_EQ(rect(2).left, 420);
    EXPECT_EQ(rect(kProjects).right, 590);
    EXPECT_EQ(rect(kProjects).bottom, 406);
    EXPECT_EQ(rect(kSearch).right, 590);
    EXPECT_EQ(rect(kSearch).bottom, 122);
    EXPECT_EQ(itemOf(*source, 7).image, KeynoteTreeView::SearchIcon);
}

TEST_F(LinkSourceTest, WithoutSpecificationsTheSourceGoesBackToTheLocalFile) {
    masterspecpeer::setFault(masterspecpeer::Fault::errorCode);
    const std::size_t asked = standin::environmentAreas().fileDialogs.requests().size();
    link({{Kind::ChooseRadio, kMasterspec}, {Kind::Ok}});
    const standin::DialogRecord* source = lastClosed(LinkSourceDialog::DialogId);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(itemOf(*source, kLocal).value, 1);
    EXPECT_EQ(itemOf(*source, kMasterspec).value, 0);
    EXPECT_EQ(openings(MasterspecNoticeDialog::DialogId), 0u);
    EXPECT_TRUE(host_->alerts().empty());
    // OK went on with the local file: the open dialog.
    EXPECT_EQ(standin::environmentAreas().fileDialogs.requests().size(), asked + 1);
}

TEST_F(LinkSourceTest, TheNoticeOpensOnlyWebLinks) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {{"file:///usr/bin/xterm", false},
                 {"/bin/sh", false},
                 {"javascript:alert(1)", false},
                 {"HTTPS://masterspec.example/a", true}};
    for (const auto& c : cases) {
        masterspecpeer::setNotice("Masterspec Notice", "Licence", c.link);
        userPrefs()->noticeDisplayed = false;
        const std::size_t launches = launchCount();
        dialogs().script(
            standin::DialogScript{MasterspecNoticeDialog::DialogId, {}, {{Kind::Click, kMoreInfo}, {Kind::Ok}}});
        link({{Kind::ChooseRadio, kMasterspec}});
        const standin::DialogRecord* notice = lastClosed(MasterspecNoticeDialog::DialogId);
        ASSERT_NE(notice, nullptr) << c.link;
        EXPECT_EQ(itemOf(*notice, kMoreInfo).enabled, c.opened) << c.link;
        EXPECT_EQ(launchCount(), launches + (c.opened ? 1 : 0)) << c.link;
    }
    // The notice stays open after More Info: a second click opens the link again.
    masterspecpeer::setNotice("Masterspec Notice", "Licence", "https://masterspec.example/terms");
    userPrefs()->noticeDisplayed = false;
    const std::size_t launches = launchCount();
    dialogs().script(standin::DialogScript{
        MasterspecNoticeDialog::DialogId, {}, {{Kind::Click, kMoreInfo}, {Kind::Click, kMoreInfo}, {Kind::Ok}}});
    link({{Kind::ChooseRadio, kMasterspec}});
    EXPECT_EQ(launchCount(), launches + 2);
    EXPECT_TRUE(userPrefs()->noticeDisplayed);
    // Without a title and a message there is no notice.
    masterspecpeer::setNotice("", "", "https://masterspec.example/terms");
    userPrefs()->noticeDisplayed = false;
    const std::size_t before = openings(MasterspecNoticeDialog::DialogId);
    link({{Kind::ChooseRadio, kMasterspec}});
    EXPECT_EQ(openings(MasterspecNoticeDialog::DialogId), before);
    EXPECT_FALSE(userPrefs()->noticeDisplayed);
}

TEST_F(LinkSourceWithoutPeer, TheMenuGoesStraightToTheOpenDialog) {
    const std::size_t asked = standin::environmentAreas().fileDialogs.requests().size();
    Event menu(EventType(kCategory, kind::Link));
    EXPECT_TRUE(Host::instance().addon->publish(menu));
    EXPECT_EQ(openings(LinkSourceDialog::DialogId), 0u);
    EXPECT_EQ(standin::environmentAreas().fileDialogs.requests().size(), asked + 1);
}

} // namespace
} // namespace keynotestest
