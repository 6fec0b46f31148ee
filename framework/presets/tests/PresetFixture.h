#pragma once
// The preset tests' add-on in the stand-in host: "Kestrova Test" (version "6.06"), which registers the
// four test preset types while it initialises, with a project open.
#include "TestPresets.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "hostapi/Entry.h"
#include "model/Project.h"
#include "presets/PresetDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace presetstest {

class PresetAddon : public Addon {
public:
    // What the next add-on object answers to usesPresets and usesZoomImages.
    static inline bool usesBoth = true;

    PresetAddon() { product_.name = String("Kestrova Test"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("6.06"); }
    String getBuildText() const override { return String("1"); }
    bool usesPresets() const override { return uses_; }
    bool usesZoomImages() const override { return uses_; }

    void initialiseProduct() {
        PresetDatabase::registerType(new TestWall(), String("Wall Styles"), String("Walls"), 1);
        PresetDatabase::registerType(new TestDoor(), String("Door Styles"), String("Doors"), 2);
        PresetDatabase::registerType(new TestTrim(), String("Trim Styles"), String(), 0);
        PresetDatabase::registerType(new TestFrame(), String("Frame Styles"), String(), 1);
    }
    // How many subscribers take the event type.
    std::size_t subscriberCount(std::uint32_t category, std::uint32_t kind) const {
        return subscribers ? subscribers->count(EventType(category, kind)) : 0;
    }

private:
    Product product_;
    bool uses_ = usesBoth;
};

namespace presetentry {
// As the entry layer's FreeData: the add-on object goes, then the framework's registries.
inline hostapi::Result freeData() {
    testentry::releaseAddon();
    PresetDatabase::releaseRegistry();
    Host::instance().resetLife();
    return 0;
}
inline hostapi::Result getExported(hostapi::EntryRecord* record) {
    return testentry::exportProduct<PresetAddon, &freeData>(record);
}
using testentry::setImported;
} // namespace presetentry

inline std::string text(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// "11111111-1111-1111-1111-111111111111" for '1', and so on: keys order as their digits do.
inline std::string keyText(char d) {
    std::string t(36, d);
    t[8] = t[13] = t[18] = t[23] = '-';
    return t;
}
inline Guid keyOf(char d) {
    return Guid(String(keyText(d).c_str()));
}

inline std::string writeXml(XMLShipping* root) {
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        writer.write(root, false, false, false, false);
    }
    return text(out);
}

inline bool readXml(const std::string& bytes, XMLShipping* target) {
    DataBufferIn in(bytes.data(), static_cast<int>(bytes.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

class PresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<standin::Host>();
        addon_ = &host_->loadInProcess(&presetentry::getExported, &presetentry::setImported, "presets");
        host_->startUp(*addon_);
        host_->newProject();
        ASSERT_NE(db(), nullptr);
    }
    void TearDown() override {
        host_.reset();
        // Transactions run from a test, outside any host callback, leave their count to the next callback.
        Host::instance().resetCaches();
    }

    static PresetDatabase* db() {
        Project* project = Host::instance().getProject();
        return project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
    }
    static PresetAddon* addon() { return dynamic_cast<PresetAddon*>(Host::instance().addon); }

    // Stores a record of the type under the key, named name.
    template <class Record> static std::shared_ptr<Record> put(const Guid& key, const char* name, bool cut = false) {
        auto record = std::make_shared<Record>(false, String(name));
        record->setCut(cut);
        db()->getRecords().put(key, record);
        return record;
    }
    static std::string nameAt(const Guid& key) {
        auto record = db()->findRecord(key, false);
        return record ? text(record->getRecordName()) : "<none>";
    }

    std::unique_ptr<standin::Host> host_;
    standin::LoadedAddon* addon_ = nullptr;
};

} // namespace presetstest
