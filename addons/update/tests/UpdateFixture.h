#pragma once
// The whole update add-on in the test process, started by the stand-in host as the host starts the built
// library: each start is a new host process over the test's own folders, with the host clock fixed. The
// add-on's own file lies in an installation folder of the test beside its version text; the versions
// document's address is a closed loopback port unless a test serves one.
#include "SoftwareUpdateAddon.h"
#include "SoftwareUpdatePrefs.h"

#include "LoopbackServer.h"

#include "Src/Environment/Host.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace updatetest {

using namespace kestrova;

// 2024-03-12 10:00:00 UTC.
constexpr std::int64_t kNow = 1710237600LL * 1000000LL;
constexpr const char* kToday = "2024-03-12";
constexpr const char* kAccountPage = "https://www.kestrovagroup.example/myKestrova/account";
constexpr const char* kTipPage = "https://www.kestrovagroup.example/myKestrova/tip-of-the-day";

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A question of dialog 32521 as it closed: its title, its two texts and the right edges of its "Yes"
// button and first text.
struct Question {
    std::string title, text1, text2;
    std::int32_t yesRight = 0, textRight = 0;
};

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-update-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        install_ = root_ / "install";
        ownFile_ = install_ / "update.so";
        writeFile(ownFile_, "library");
        writeFile(install_ / "update.so.version", "Kestrova Update\t3.01\n");
        setAddress("http://127.0.0.1:" + std::to_string(closedPort()) + "/versions.xml");
    }
    void TearDown() override {
        if (host_)
            for (const auto& f : standin::elementAreas().dialogs.scriptFaults())
                ADD_FAILURE() << f.text;
        host_.reset();
        ::unsetenv("KESTROVA_UPDATE_VERSIONS_URL");
        std::filesystem::remove_all(root_);
    }

    static void setAddress(const std::string& address) { ::setenv("KESTROVA_UPDATE_VERSIONS_URL", address.c_str(), 1); }

    // A new host process with the add-on started; without an own file the host gives none.
    void start(bool withOwnFile = true) {
        host_.reset();
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        host_->clock().setStep(0);
        host_->clock().set(kNow);
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "update");
        if (withOwnFile)
            addon_->setPath(ownFile_.string());
        for (bool yes : answers_)
            standin::elementAreas().dialogs.script(standin::DialogScript{
                32521, {}, {standin::DialogAction(standin::DialogAction::Kind::Click, yes ? 3 : 4)}});
        answers_.clear();
        questionsBefore_ = standin::elementAreas().dialogs.records().size();
        launchesBefore_ = launches().size();
        host_->startUp(*addon_);
    }
    // A start with the automatic check and tip switched off.
    void startQuietly() {
        writePrefs("<isAutoCheck>0</isAutoCheck><isTipOfTheDay>0</isTipOfTheDay>");
        start();
    }
    // The answers of the next start's questions, in order ("Yes" true).
    void answer(std::vector<bool> answers) { answers_ = std::move(answers); }

    static update::SoftwareUpdateAddon* product() {
        return dynamic_cast<update::SoftwareUpdateAddon*>(kestrova::Host::instance().addon);
    }
    static update::SoftwareUpdatePrefs& prefs() {
        update::SoftwareUpdatePrefs* p = update::findSoftwareUpdatePrefs();
        if (!p)
            throw std::logic_error("no preferences");
        return *p;
    }

    std::filesystem::path prefsPath() const {
        return root_ / "home/.local/share/Kestrova/com.kestrovagroup.kestrovaupdate.xml";
    }
    // A user preference file holding the package's elements.
    void writePrefs(const std::string& elements) const {
        writeFile(prefsPath(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<frameworkPreferenceStore>\n<softwareUpdatePrefs>" +
                      elements + "</softwareUpdatePrefs>\n</frameworkPreferenceStore>\n");
    }
    // The package's elements as the file holds them, without the line breaks and indents between them.
    std::string writtenPrefs() const {
        std::string text = readFile(prefsPath());
        const auto from = text.find("<softwareUpdatePrefs>");
        const auto to = text.find("</softwareUpdatePrefs>");
        if (from == std::string::npos || to == std::string::npos)
            return text;
        text = text.substr(from + 21, to - from - 21);
        std::erase_if(text, [](char c) { return c == '\n' || c == '\t'; });
        return text;
    }

    static const std::vector<std::vector<std::string>>& launches() {
        return standin::environmentAreas().system.launches();
    }
    // The launches since the last start or the last call.
    std::vector<std::vector<std::string>> newLaunches() {
        std::vector<std::vector<std::string>> out(launches().begin() + std::ptrdiff_t(launchesBefore_),
                                                  launches().end());
        launchesBefore_ = launches().size();
        return out;
    }
    // The questions opened since the last start or the last call.
    std::vector<Question> newQuestions() {
        std::vector<Question> out;
        const auto& records = standin::elementAreas().dialogs.records();
        for (std::size_t i = questionsBefore_; i < records.size(); ++i) {
            const standin::DialogRecord& r = records[i];
            if (r.atOpen || r.resourceId != 32521)
                continue;
            Question q{r.title, {}, {}};
            for (const auto& item : r.items) {
                if (item.id == 3)
                    q.yesRight = item.rect.right;
                if (item.id == 5) {
                    q.text1 = item.text;
                    q.textRight = item.rect.right;
                }
                if (item.id == 6)
                    q.text2 = item.text;
            }
            out.push_back(q);
        }
        questionsBefore_ = records.size();
        return out;
    }

    std::filesystem::path root_, install_, ownFile_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
    std::vector<bool> answers_;
    std::size_t questionsBefore_ = 0, launchesBefore_ = 0;
};

} // namespace updatetest
