#pragma once
// The whole Zadovirev add-on in the test process, started by the stand-in host through the framework's
// entry layer as the host starts the built library. Each test has its own folders; the host clock is
// fixed and moves by whole seconds.
#include "HalvenkAddon.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/Publisher.h"
#include "hostapi/Entry.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace vazideviztest {

using namespace kestrova;
using namespace halvenk;

// The publisher's registrations, read through a member pointer of a class that may name them.
struct Registrations : Publisher {
    static const SubscriberMap& of(Publisher& publisher) {
        static constexpr auto member = &Registrations::subscribers;
        static const SubscriberMap none;
        return (publisher.*member) ? *(publisher.*member) : none;
    }
};

inline std::size_t registrationsOf(Publisher& publisher, Subscriber* subscriber) {
    std::size_t n = 0;
    for (const auto& entry : Registrations::of(publisher))
        n += entry.second == subscriber;
    return n;
}

class VazidevizTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-zadovirev-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        startHost();
        ASSERT_NE(halvenkAddon(), nullptr);
    }
    // A new host process with the add-on started.
    void startHost() {
        host_.reset();
        standin::environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<standin::Host>();
        host_->clock().setStep(0);
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "vazideviz");
        host_->startUp(*addon_);
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static HalvenkAddon* halvenkAddon() { return dynamic_cast<HalvenkAddon*>(Host::instance().addon); }
    std::tuple<std::int32_t, std::int32_t, std::string> blockKey() const {
        return {addon_->moduleId().developerId, addon_->moduleId().localId, ""};
    }
    // The add-on's module data in the project: none for nullopt.
    void setBlock(const std::optional<std::string>& bytes, std::uint16_t platform = hostapi::PlatformWindows) {
        auto& blocks = host_->model().project.moduleData;
        if (!bytes) {
            blocks.erase(blockKey());
            return;
        }
        standin::ModuleBlock block{1, platform, {}};
        block.bytes.assign(bytes->begin(), bytes->end());
        blocks[blockKey()] = block;
    }
    std::string block() const {
        const auto& blocks = host_->model().project.moduleData;
        auto it = blocks.find(blockKey());
        return it == blocks.end() ? std::string() : std::string(it->second.bytes.begin(), it->second.bytes.end());
    }
    static Package* projectPackage(std::uint32_t code) {
        Project* project = Host::instance().getProject();
        return project ? project->findPackage(code) : nullptr;
    }

    std::filesystem::path root_;
    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
};

} // namespace vazideviztest
