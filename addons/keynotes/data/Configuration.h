#pragma once
// Import configurations: named sets of column assignments for keynote tables. A Mapping assigns one
// table column to a keynote field; a MappingList is the ordered assignments of one table (element
// "mappings"); a Configuration is a named record holding one. ConfigurationDatabase ('CONF', kept in
// the user's preference file) always holds the built-in "Default" configuration under a fixed key.
#include "data/KeynoteText.h"
#include "hostapi/Codes.h"
#include "presets/UserDatabase.h"
#include "shipping/Shipping.h"

#include <cstdint>
#include <vector>

namespace keynotes {

class Mapping : public kestrova::XMLAssembly {
public:
    // The keynote field a column fills.
    enum Type : std::int32_t { guid, name, title, description, specReference, editTime, category, unused };

    explicit Mapping(Type type = guid, const String& columnName = String());
    Mapping(const Mapping& other);
    Mapping& operator=(const Mapping& other);

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    const String& getColumnName() const { return columnName_; }
    void setColumnName(const String& text) { columnName_ = text; }
    bool operator==(const Mapping& other) const { return type_ == other.type_ && columnName_ == other.columnName_; }

    // The word of a type; null for a value outside the eight.
    static const char* typeWord(Type type);

    // "columnName" (only when not empty), then "type"; member 2 carries nothing.
    const char* getName() const override { return "mapping"; }
    std::uint64_t getCount() const override { return 3; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // Empty column name, unused: a mapping read without "type" is unused.
    void clear() override;

private:
    String columnName_;
    Type type_;
};

class MappingList : public kestrova::XMLArray {
public:
    MappingList() = default;
    MappingList(const MappingList& other);
    MappingList& operator=(const MappingList& other);

    std::size_t size() const { return mappings_.size(); }
    bool empty() const { return mappings_.empty(); }
    const Mapping& operator[](std::size_t i) const { return mappings_[i]; }
    Mapping& operator[](std::size_t i) { return mappings_[i]; }
    void push_back(const Mapping& mapping) { mappings_.push_back(mapping); }
    bool operator==(const MappingList& other) const { return mappings_ == other.mappings_; }

    // The position of the first mapping whose column name is the text exactly; -1 when none.
    long findColumn(const String& columnName) const;

    // One "mapping" per entry; each "mapping" read appends one.
    const char* getName() const override { return "mappings"; }
    std::uint64_t getCount() const override { return mappings_.size(); }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
    void clear() override { mappings_.clear(); }

private:
    std::vector<Mapping> mappings_;
};

class Configuration : public kestrova::UserDataRecord {
public:
    Configuration() = default;
    Configuration(const Configuration& other);
    Configuration& operator=(const Configuration&) = delete;

    Configuration* clone() const override { return new Configuration(*this); }

    const MappingList& getMappings() const { return mappings_; }
    MappingList& getMappings() { return mappings_; }

    // The record base's members, then "mappings", written only when it holds a mapping.
    const char* getName() const override { return "configuration"; }
    std::uint64_t getCount() const override { return 4; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // No mappings, and the record base reset (empty name and time, not cut, unused).
    void clear() override;

private:
    MappingList mappings_;
};

class ConfigurationDatabase : public kestrova::UserDatabase<Configuration, ConfigurationDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("CONF");
    // The key of the built-in configuration.
    static kestrova::Guid fixedDefaultKey();

    // Holds the default configuration from the start.
    ConfigurationDatabase();
    ConfigurationDatabase(const ConfigurationDatabase& other)
        : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    // Before a read: the records go, and a stand-in default is made at once, so that a document without
    // this database (or a read that stops) leaves the default in place. A default record read takes the
    // stand-in's place.
    void reset() override;
    kestrova::Shipping* findMember(const String& name, const String& prefix) override;
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "configurationDatabase"; }

    // Makes the fixed configuration exist (inserted with the seven default mappings when absent, an
    // existing one left as it is) and the default record unless it is cut.
    void ensureDefault();
    // Both refuse the default key (false, nothing changed).
    bool setRecordCut(const kestrova::Guid& key, bool cut) override;
    bool removeRecord(const kestrova::Guid& key) override;
    // After a read: ensureDefault, the stand-in default made again by the name rule when none was read.
    // Entries without a record are not purged here.
    bool validate() override;
    // Root "keynotesConfigurations".
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;

private:
    class RecordsReader;
    // Drops the stand-in default of the last reset when it is still there.
    void dropStandIn();

    bool standIn_ = false;
};

} // namespace keynotes
