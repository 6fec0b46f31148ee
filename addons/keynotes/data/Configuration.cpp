#include "data/Configuration.h"

#include "data/PrefsMembers.h"
#include "data/WordProxy.h"

using namespace kestrova;

namespace keynotes {

namespace {

const char* const kTypeWords[] = {"guid",          "name",     "title",    "description",
                                  "specReference", "editTime", "category", "unused"};
const char* const kMappingTags[] = {"columnName", "type"};
const char kMappingsTag[] = "mappings";
constexpr int kDefaultName = 15; // "Default"

} // namespace

// Mapping

Mapping::Mapping(Type type, const String& columnName) : columnName_(columnName), type_(type) {}

Mapping::Mapping(const Mapping& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), columnName_(other.columnName_), type_(other.type_) {}

Mapping& Mapping::operator=(const Mapping& other) {
    columnName_ = other.columnName_;
    type_ = other.type_;
    setEnabled(other.isEnabled());
    return *this;
}

const char* Mapping::typeWord(Type type) {
    const auto index = static_cast<std::uint32_t>(type);
    return index < std::size(kTypeWords) ? kTypeWords[index] : nullptr;
}

Shipping* Mapping::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    if (index == 0)
        return prefs::proxy(&columnName_, kMappingTags[0], !columnName_.isEmpty());
    if (index == 1)
        return new WordProxy<Type, std::size(kTypeWords)>(&type_, kMappingTags[1], kTypeWords, unused);
    return nullptr;
}

Shipping* Mapping::findMember(const String& tag, const String&) {
    const int index = prefs::memberIndex(tag, kMappingTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void Mapping::clear() {
    columnName_.clear();
    type_ = unused;
}

// MappingList

MappingList::MappingList(const MappingList& other)
    : Shipping(other), XMLShipping(other), XMLArray(other), mappings_(other.mappings_) {}

MappingList& MappingList::operator=(const MappingList& other) {
    mappings_ = other.mappings_;
    setEnabled(other.isEnabled());
    return *this;
}

long MappingList::findColumn(const String& columnName) const {
    for (std::size_t i = 0; i < mappings_.size(); ++i) {
        if (mappings_[i].getColumnName() == columnName)
            return long(i);
    }
    return -1;
}

Shipping* MappingList::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index >= mappings_.size())
        return nullptr;
    return new XMLAssemblyProxy(&mappings_[index]);
}

Shipping* MappingList::makeItem(const String& name, const String&) {
    if (name != "mapping")
        return nullptr;
    mappings_.emplace_back();
    mappings_.back().clear();
    return new XMLAssemblyProxy(&mappings_.back());
}

// Configuration

Configuration::Configuration(const Configuration& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), mappings_(other.mappings_) {}

Shipping* Configuration::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return UserDataRecord::makeMember(index, attributePass);
    if (index == 3 && !attributePass) {
        auto* proxy = new XMLArrayProxy(&mappings_, kMappingsTag);
        proxy->setEnabled(!mappings_.empty());
        return proxy;
    }
    return nullptr;
}

Shipping* Configuration::findMember(const String& tag, const String& prefix) {
    if (tag == kMappingsTag)
        return makeMember(3, false);
    return UserDataRecord::findMember(tag, prefix);
}

void Configuration::clear() {
    UserDataRecord::clear();
    mappings_.clear();
}

// ConfigurationDatabase

Guid ConfigurationDatabase::fixedDefaultKey() {
    static const Guid key(String("523C85D9-E3F3-42CA-9F0C-18DFDFE2B97C"));
    return key;
}

ConfigurationDatabase::ConfigurationDatabase() {
    ensureDefault();
}

void ConfigurationDatabase::ensureDefault() {
    const Guid key = fixedDefaultKey();
    if (!findRecord(key, false)) {
        insertRecord(Guid(), keynoteText(kDefaultName), key);
        if (const RecordPtr record = findRecord(key, false)) {
            static const std::pair<const char*, Mapping::Type> kDefaults[] = {
                {"Unique ID", Mapping::guid},
                {"Key", Mapping::name},
                {"Short Description", Mapping::title},
                {"Long Description", Mapping::description},
                {"Specification Ref", Mapping::specReference},
                {"Time Stamp", Mapping::editTime},
                {"Category", Mapping::category},
            };
            MappingList& mappings = record->getMappings();
            mappings.clear();
            for (const auto& [column, type] : kDefaults)
                mappings.push_back(Mapping(type, String(column)));
        }
    }
    setDefaultKey(key);
}

bool ConfigurationDatabase::setRecordCut(const Guid& key, bool cut) {
    if (key == getDefaultKey())
        return false;
    return UserDatabase::setRecordCut(key, cut);
}

bool ConfigurationDatabase::removeRecord(const Guid& key) {
    if (key == getDefaultKey())
        return false;
    return UserDatabase::removeRecord(key);
}

// The records element read into the database: the first record of the default key read replaces the
// stand-in default.
class ConfigurationDatabase::RecordsReader : public XMLMapProxy {
public:
    RecordsReader(ConfigurationDatabase& database, const char* tag)
        : XMLMapProxy(&database.getRecords(), tag), database_(database) {}

    bool insertItem(Shipping* item) override {
        if (database_.standIn_) {
            auto* pair = dynamic_cast<RecordPair*>(item);
            auto* key = pair ? dynamic_cast<UnitKey*>(pair->getKey()) : nullptr;
            if (key && pair->getRecord() && key->getKey() == fixedDefaultKey())
                database_.dropStandIn();
        }
        return XMLMapProxy::insertItem(item);
    }

private:
    ConfigurationDatabase& database_;
};

void ConfigurationDatabase::reset() {
    UserDatabase::reset();
    ensureDefault();
    standIn_ = true;
}

void ConfigurationDatabase::dropStandIn() {
    standIn_ = false;
    RecordList& records = getRecords();
    if (auto entry = records.find(fixedDefaultKey()); entry != records.end())
        eraseNode(entry);
}

Shipping* ConfigurationDatabase::findMember(const String& name, const String& prefix) {
    if (name == "records")
        return makeMember(1, false);
    return UserDatabase::findMember(name, prefix);
}

Shipping* ConfigurationDatabase::makeMember(std::uint64_t index, bool attributePass) {
    if (index == 1)
        return new RecordsReader(*this, "records");
    return UserDatabase::makeMember(index, attributePass);
}

bool ConfigurationDatabase::validate() {
    if (standIn_)
        dropStandIn();
    ensureDefault();
    return true;
}

void ConfigurationDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst,
                                          const FilterList& filters) {
    attachView(collection, copyFirst, filters, "keynotesConfigurations");
}

} // namespace keynotes
