#pragma once
// A test product in the stand-in host that registers the test database 'TSTD' and a deleted-records
// database 'DLDB' for the project, with a project open; keys made from Guid texts, the host clock moved
// by whole seconds, and XML written and read in file form.
#include "TestDatabase.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "hostapi/Entry.h"
#include "model/Project.h"
#include "presets/DeletedDatabase.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace presetstest {

class DatabaseAddon : public Addon {
public:
    DatabaseAddon() { product_.name = Host::instance().getResourceString(32527, 1); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }

    void initialiseProduct() {
        TestDatabase records;
        registerPackage(records, 0);
        DeletedDatabase deleted;
        registerPackage(deleted, 0);
    }

private:
    Product product_;
};

namespace entry {
inline hostapi::Result getExported(hostapi::EntryRecord* record) {
    return testentry::exportProduct<DatabaseAddon>(record);
}
using testentry::setImported;
} // namespace entry

inline std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// A key from the digit d repeated: "11111111-1111-1111-1111-111111111111" and so on; keys order as
// their digits do.
inline Guid key(char d) {
    std::string text(36, d);
    text[8] = text[13] = text[18] = text[23] = '-';
    return Guid(String(text.c_str()));
}

inline std::string xmlText(XMLShipping* root, bool fileForm) {
    String text;
    {
        DataBufferOut out(&text);
        XMLWriter writer(&out);
        writer.write(root, fileForm, fileForm, fileForm, false);
    }
    return str(text);
}

inline bool readXml(const std::string& text, XMLShipping* target) {
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<standin::Host>();
        standin::LoadedAddon& addon = host_->loadInProcess(&entry::getExported, &entry::setImported, "databases");
        host_->startUp(addon);
        host_->openProject("/tmp/kestrova-userdb.pln");
        ASSERT_NE(db(), nullptr);
        ASSERT_NE(deleted(), nullptr);
    }
    void TearDown() override { host_.reset(); }

    static TestDatabase* db() {
        return dynamic_cast<TestDatabase*>(Host::instance().getProject()->findPackage(TestDatabase::kPackageCode));
    }
    static DeletedDatabase* deleted() {
        return dynamic_cast<DeletedDatabase*>(
            Host::instance().getProject()->findPackage(DeletedDatabase::kPackageCode));
    }
    void tick(int seconds = 1) { host_->clock().advance(std::int64_t(seconds) * 1000000); }

    // Stores a new record under key (no numbering), stamped now.
    static std::shared_ptr<TestRecord> put(TestDatabase& database, const Guid& k, const char* name,
                                           const char* text = "", bool cut = false) {
        auto record = std::make_shared<TestRecord>(String(name));
        record->text = text;
        record->setCut(cut);
        database.getRecords().put(k, record);
        return record;
    }
    static std::string nameOf(TestDatabase& database, const Guid& k) {
        auto record = database.findRecord(k, false);
        return record ? str(record->getRecordName()) : "<none>";
    }

    std::unique_ptr<standin::Host> host_;
};

} // namespace presetstest
