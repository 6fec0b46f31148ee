#pragma once
// The tests' user database 'TSTD': records with one text member, element "testDatabase", record element
// "testRecord", export root "testRecords". Shared by the tests, the fuzz targets and the benchmarks.
#include "hostapi/Codes.h"
#include "presets/UserDatabase.h"

namespace presetstest {

using namespace kestrova;

// A record: the record base ("cut", "edit", "name"), then the child element "text".
class TestRecord : public UserDataRecord {
public:
    explicit TestRecord(const String& name = String()) : UserDataRecord(name) {}
    TestRecord* clone() const override { return new TestRecord(*this); }

    const char* getName() const override { return "testRecord"; }
    std::uint64_t getCount() const override { return kBaseMembers + 1; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (index == kBaseMembers)
            return attributePass ? nullptr : new XMLTypeProxy<String>(&text, "text");
        return UserDataRecord::makeMember(index, attributePass);
    }
    Shipping* findMember(const String& tag, const String& prefix) override {
        if (tag == "text")
            return makeMember(kBaseMembers, false);
        return UserDataRecord::findMember(tag, prefix);
    }
    void clear() override {
        UserDataRecord::clear();
        text.clear();
    }

    String text;
};

class TestDatabase : public UserDatabase<TestRecord, TestDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("TSTD");

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "testDatabase"; }
    void exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) override {
        attachView(collection, copyFirst, filters, "testRecords");
    }
};

} // namespace presetstest
