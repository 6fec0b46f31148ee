#pragma once
// The test fixture of a product add-on started whole in the test process: the stand-in host starts it
// through the framework's entry layer as the host starts the built library. Each test has its own
// folders; the host clock is fixed and moves by whole seconds. Only for test programs that link one
// product's entry functions.
#include "Src/Environment/Host.h"
#include "Src/Environment/Publisher.h"
#include "Src/Environment/Subscriber.h"
#include "hostapi/Entry.h"
#include "model/Project.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace standin {

// The publisher's registrations, read through a member pointer of a class that may name them.
struct Registrations : kestrova::Publisher {
    static const SubscriberMap& of(kestrova::Publisher& publisher) {
        static constexpr auto member = &Registrations::subscribers;
        static const SubscriberMap none;
        return (publisher.*member) ? *(publisher.*member) : none;
    }
};

inline std::size_t registrationsOf(kestrova::Publisher& publisher, kestrova::Subscriber* subscriber) {
    std::size_t n = 0;
    for (const auto& entry : Registrations::of(publisher))
        n += entry.second == subscriber;
    return n;
}

// Records the events of every item of a product's menu (Menu::eventOfItem below Menu::kHelpItem) before
// the product's own subscribers see them, and answers as told.
template <class Menu> class MenuProbe : public kestrova::Subscriber {
public:
    MenuProbe() { setPriority(1); }
    void getEventTypes(kestrova::EventTypeList& types) override {
        for (std::int32_t item = 1; item < Menu::kHelpItem; ++item)
            if (const kestrova::EventType type = Menu::eventOfItem(item); type.category != 0)
                types.push_back(type);
    }
    bool handleEvent(kestrova::Event& event) override {
        events.push_back(event.type);
        return answer;
    }
    std::vector<kestrova::EventType> events;
    bool answer = false;
};

// Product is the add-on's class; folder names the test's temporary folder, library the loaded add-on.
template <class Product> class ProductTest : public ::testing::Test {
protected:
    ProductTest(std::string folder, std::string library) : folder_(std::move(folder)), library_(std::move(library)) {}

    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("kestrova-" + folder_ + "-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        startHost();
        ASSERT_NE(product(), nullptr);
    }
    // A new host process with the add-on started.
    void startHost() {
        host_.reset();
        environmentAreas().system.setFolderRoot(root_.string());
        host_ = std::make_unique<Host>();
        host_->clock().setStep(0);
        addon_ = &host_->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, library_);
        host_->startUp(*addon_);
    }
    void TearDown() override {
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    static Product* product() { return dynamic_cast<Product*>(kestrova::Host::instance().addon); }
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
        ModuleBlock block{1, platform, {}};
        block.bytes.assign(bytes->begin(), bytes->end());
        blocks[blockKey()] = block;
    }
    std::string block() const {
        const auto& blocks = host_->model().project.moduleData;
        auto it = blocks.find(blockKey());
        return it == blocks.end() ? std::string() : std::string(it->second.bytes.begin(), it->second.bytes.end());
    }
    static kestrova::Package* projectPackage(std::uint32_t code) {
        kestrova::Project* project = kestrova::Host::instance().getProject();
        return project ? project->findPackage(code) : nullptr;
    }

    std::string folder_, library_;
    std::filesystem::path root_;
    std::unique_ptr<Host> host_;
    LoadedAddon* addon_ = nullptr;
};

} // namespace standin
