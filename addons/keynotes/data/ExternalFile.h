#pragma once
// ExternalFile: a file the project's keynotes are linked to (a keynote database file, a CSV or a text
// table), so that the linker can read it again. The record's name is the file's full path; a table
// also keeps its separator, quoting, header row and column assignments. ExternalFileDatabase is the
// project's 'EFDB', emptied when a project closes.
#include "data/Configuration.h"

namespace keynotes {

class ExternalFile : public kestrova::UserDataRecord {
public:
    enum FileType : std::int32_t { xml, csv, txt };

    ExternalFile() = default;
    ExternalFile(const ExternalFile& other);
    ExternalFile& operator=(const ExternalFile&) = delete;

    ExternalFile* clone() const override { return new ExternalFile(*this); }

    // Both the file name of the path without its last extension ("Notes.rev4" of ".../Notes.rev4.csv").
    void getDisplayName(String& out) const override;
    void getLongName(String& out) const override;

    FileType getType() const { return type_; }
    void setType(FileType type) { type_ = type; }
    const String& getSeparator() const { return separator_; }
    void setSeparator(const String& text) { separator_ = text; }
    bool isQuoted() const { return isQuoted_; }
    void setQuoted(bool flag) { isQuoted_ = flag; }
    bool isHeader() const { return isHeader_; }
    void setHeader(bool flag) { isHeader_ = flag; }
    const MappingList& getMappings() const { return mappings_; }
    // Stamps the edit time, whether or not the list differs, then takes the list.
    void setMappings(const MappingList& mappings);

    // The record base's members, "type", then "separator", "isQuoted", "isHeader" and "mappings", these
    // four only for a table (not xml).
    const char* getName() const override { return "externalFile"; }
    std::uint64_t getCount() const override { return 8; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // The five members to their defaults; the record base's part stays.
    void clear() override;

private:
    FileType type_ = xml;
    String separator_;
    bool isQuoted_ = false;
    bool isHeader_ = false;
    MappingList mappings_;
};

class ExternalFileDatabase : public kestrova::UserDatabase<ExternalFile, ExternalFileDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("EFDB");

    ExternalFileDatabase() = default;
    ExternalFileDatabase(const ExternalFileDatabase& other)
        : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "externalFileDatabase"; }
    // Closing the project empties it.
    bool isKeptOnReset() const override { return false; }
    // Root "keynotesAttributes".
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;
};

} // namespace keynotes
