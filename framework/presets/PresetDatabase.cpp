/*
 * Keeps one module-wide registry of preset types and the database of preset records that rests on
 * it. registerType fills the registry and hooks the package and the two commands into the add-on.
 * New records are clones of registered templates, found by type name or through the shared current
 * type, which selectType moves. Imports pass through makeNameUnique before they are stored, while
 * merges and replacements move counters that the dialog and typeCounts read. Without a registry
 * the lookups answer with null, 0 or empty values.
 */
#include "presets/PresetDatabase.h"
#include "presets/KestrovaLibrary.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "libraryparts/Parameter.h"
#include "presets/PresetDialog.h"
#include "shipping/PackageSupport.h"

namespace kestrova {

namespace {

// The node-based map matters: current is an iterator into it and findType hands out pointers to
// its values, and both stay valid when further types are inserted.
struct Registry {
    struct Type {
        std::unique_ptr<PresetRecord> record;
        std::int32_t mode = 0;
    };
    using Types = std::map<String, Type>;

    Types types;
    PresetDatabase::DisplayNames displayNames;
    std::map<String, String> legacyNames;
    // Must stay declared after types, since members are initialised in declaration order and this
    // one reads types.end(), which means nothing chosen yet.
    Types::iterator current = types.end();
    std::unique_ptr<PresetEditor> editor;
    std::unique_ptr<PresetUpdater> updater;

    // The current type, the first in name order until one is selected; end() with no type.
    Types::iterator currentType() {
        // The fallback is remembered, so it holds even when a type registered later sorts before
        // it. With no types begin() equals end(), and the next call tries again.
        if (current == types.end())
            current = types.begin();
        return current;
    }
};

std::unique_ptr<Registry> gRegistry;

const PresetDatabase::DisplayNames kNoDisplayNames;

Registry::Type* findType(const String& typeName) {
    if (!gRegistry)
        return nullptr;
    if (typeName.isEmpty()) {
        const auto current = gRegistry->currentType();
        return current == gRegistry->types.end() ? nullptr : &current->second;
    }
    const auto found = gRegistry->types.find(typeName);
    return found == gRegistry->types.end() ? nullptr : &found->second;
}

PresetRecord* cloneTemplate(const Registry::Type& type, std::int32_t* mode) {
    if (mode)
        *mode = type.mode;
    return type.record->clone();
}

bool isOfType(const PresetRecord& record, std::string_view typeName) {
    return std::string_view(record.getName()) == typeName;
}

} // namespace

// Shipping and XMLShipping are virtual bases, so this class initialises them itself. The counters
// start from their member defaults, so a copy has a merge count of 0 and counts its types afresh.
PresetDatabase::PresetDatabase(const PresetDatabase& other)
    : Shipping(other), XMLShipping(other), UserDatabase(other) {}

// The registry

void PresetDatabase::registerType(PresetRecord* templateRecord, const String& displayName, const String& legacyName,
                                  std::int32_t importMode) {
    // Takes ownership before any check, so that each early return below deletes the template.
    std::unique_ptr<PresetRecord> owned(templateRecord);
    if (!owned || displayName.isEmpty())
        return;
    if (!gRegistry)
        gRegistry = std::make_unique<Registry>();
    // Read before the template is moved into the map below, after which owned is null.
    const String typeName = owned->getTypeName();
    if (gRegistry->types.count(typeName) != 0)
        return;
    gRegistry->types.emplace(typeName, Registry::Type{std::move(owned), importMode});
    gRegistry->displayNames[typeName] = displayName;
    if (!legacyName.isEmpty())
        gRegistry->legacyNames[legacyName] = typeName;

    // Each newly added type comes this far, but once the add-on knows the package the function
    // stops here. With no add-on object the type is still kept.
    Addon* addon = Host::instance().addon;
    if (!addon || addon->isPackageRegistered(kPackageCode, false))
        return;
    PresetDatabase database;
    addon->registerPackage(database, 0);
    gRegistry->editor = std::make_unique<PresetEditor>();
    gRegistry->updater = std::make_unique<PresetUpdater>();
    addon->subscribe(gRegistry->editor.get());
    addon->subscribe(gRegistry->updater.get());
}

bool PresetDatabase::selectType(const String& name, bool isTypeName) {
    if (!gRegistry)
        return false;
    String typeName;
    if (isTypeName) {
        typeName = name;
    } else {
        // Display names need not be unique. The map runs in type name order, so if types A and B
        // both show as Pad, the name Pad selects A.
        for (const auto& [type, display] : gRegistry->displayNames) {
            if (display == name && gRegistry->types.count(type) != 0) {
                typeName = type;
                break;
            }
        }
    }
    if (typeName.isEmpty())
        return false;
    const auto found = gRegistry->types.find(typeName);
    if (found == gRegistry->types.end())
        return false;
    gRegistry->current = found;
    return true;
}

PresetRecord* PresetDatabase::makeRecord(const String& typeName, std::int32_t* mode) {
    // An unknown type gives null and leaves mode unwritten, so test the record before relying on
    // mode.
    const Registry::Type* type = findType(typeName);
    return type ? cloneTemplate(*type, mode) : nullptr;
}

PresetRecord* PresetDatabase::makeCurrentRecord(std::int32_t* mode) {
    return makeRecord(String(), mode);
}

std::int32_t PresetDatabase::getImportMode(const String& typeName) {
    const Registry::Type* type = findType(typeName);
    return type ? type->mode : 0;
}

const PresetDatabase::DisplayNames& PresetDatabase::getDisplayNames() {
    return gRegistry ? gRegistry->displayNames : kNoDisplayNames;
}

String PresetDatabase::getLegacyType(const String& legacyName) {
    if (!gRegistry)
        return String();
    const auto found = gRegistry->legacyNames.find(legacyName);
    return found == gRegistry->legacyNames.end() ? String() : found->second;
}

bool PresetDatabase::hasRegistry() {
    return gRegistry != nullptr;
}

void PresetDatabase::releaseRegistry() {
    gRegistry.reset();
}

// The database

void PresetDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) {
    attachView(collection, copyFirst, filters, "kestrovaPresets");
}

void PresetDatabase::makeNameUnique(const RecordPtr& record) {
    if (!record)
        return;
    const std::int32_t mode = gRegistry ? getImportMode(record->getTypeName()) : 0;
    if (mode == 2) {
        UserDatabase::makeNameUnique(record);
        return;
    }
    if (mode != 1)
        return;
    // The template's numbering, over the records of the record's own type only.
    const char* typeName = record->getName();
    // A copy, because text and the name parts are views that must last until numberedName has run.
    const String wanted = record->getRecordName();
    const std::string_view text = userdb::bytesOf(wanted);
    const userdb::NameParts parts = userdb::splitName(text);
    // A name of digits only, such as 12, gets an empty base and width 0, and is numbered among the
    // other all-digit names. One that splits into Pad and 07 has base Pad and width 2.
    const std::string_view base = parts.digits.size() == text.size() ? std::string_view() : parts.base;
    const std::size_t width = base.empty() ? 0 : parts.digits.size();
    userdb::DigitMaximum maximum;
    iterator clash = end();
    // One full pass finds both the clash and the highest number, so it must not stop at the clash.
    // With base Pad, Pad3 and Pad11 offer 3 and 11, while Padding offers nothing.
    for (auto entry = begin(); entry != end(); ++entry) {
        if (!entry->second || !isOfType(*entry->second, typeName))
            continue;
        const String& name = entry->second->getRecordName();
        const std::string_view t = userdb::bytesOf(name);
        if (!base.empty() && t.substr(0, base.size()) != base)
            continue;
        if (name == wanted)
            clash = entry;
        const std::string_view rest = t.substr(base.size());
        if (userdb::allDigits(rest))
            maximum.offer(rest);
    }
    if (clash == end())
        return;
    const String unique = userdb::numberedName(base, maximum.get(), width);
    const RecordPtr other = clash->second;
    if (other != record && other->isCut()) {
        const DateTime before = other->getEditTime();
        renameRecord(other, unique);
        // Puts back an edit time that was unset, so that the rename does not leave the cut record
        // with one.
        if (before == DateTime())
            other->setEditTime(before);
    } else {
        renameRecord(record, unique);
    }
}

Guid PresetDatabase::importRecords(const Guid& key, const RecordPtr& record) {
    if (!record)
        return Guid();
    const Guid stored = key.isNull() ? Guid::generate() : key;
    // Must come before storing. With mode 1 the scan would otherwise meet the freshly stored
    // record under its own name and renumber it without a real clash.
    makeNameUnique(record);
    storeRecord(stored, record);
    return stored;
}

PresetDatabase::RecordPtr PresetDatabase::makeLegacyRecord(const String& legacyType, const String& name) {
    const String typeName = getLegacyType(legacyType);
    if (typeName.isEmpty() || !selectType(typeName, true))
        return RecordPtr();
    RecordPtr record(makeRecord(typeName));
    if (!record)
        return RecordPtr();
    record->clear();
    record->setName(name);
    return record;
}

PresetDatabase::RecordPtr PresetDatabase::makeRecord() const {
    return RecordPtr(makeCurrentRecord());
}

PresetDatabase::RecordPtr PresetDatabase::makeReservingRecord(const PresetRecord& incoming) const {
    PresetRecord* made = makeRecord(incoming.getTypeName());
    return RecordPtr(made ? made : makeCurrentRecord());
}

PresetDatabase::RecordPtr PresetDatabase::makeRecordFor(const String& elementName) const {
    return RecordPtr(makeRecord(elementName));
}

void PresetDatabase::replaceRecord(iterator position, const Pair& pair, const RecordPtr& record) {
    // Half of the cache stamp in typeCounts: a replacement can put a record of another type under
    // an existing key, and the counts must then be rebuilt.
    ++replaced_;
    UserDatabase::replaceRecord(position, pair, record);
}

void PresetDatabase::mergeRecord(const Pair& pair) {
    // Needed to tell a real change from none: a record that was already stored under the key, or
    // that the base merge turned down, is not counted.
    const RecordPtr before = findRecord(pair.first, false);
    UserDatabase::mergeRecord(pair);
    if (pair.second && before != pair.second && findRecord(pair.first, false) == pair.second)
        ++merged_;
}

const PresetDatabase::TypeCounts& PresetDatabase::typeCounts() const {
    // Rebuilds when either stamp differs. The stored stamps start at all ones while replaced_
    // starts at 0, so the first call counts.
    if (countedChanges_ != getRecords().getChanges() || countedReplaced_ != replaced_) {
        typeCounts_.clear();
        for (const auto& entry : getRecords()) {
            if (entry.second)
                ++typeCounts_[std::string(entry.second->getName())];
        }
        countedChanges_ = getRecords().getChanges();
        countedReplaced_ = replaced_;
    }
    return typeCounts_;
}

bool PresetDatabase::hasRecordOfType(const String& typeName) const {
    const auto& counts = typeCounts();
    return counts.find(userdb::bytesOf(typeName)) != counts.end();
}

bool PresetDatabase::fillNameList(Parameter& parameter, const String& typeName, const Filter* filter) const {
    if (!parameter.isArray())
        return false;
    const std::string_view type = userdb::bytesOf(typeName);
    std::vector<const String*> names;
    const Pair none;
    for (const auto& entry : getRecords()) {
        const RecordPtr& record = entry.second;
        if (!record || record->isCut() || !isOfType(*record, type))
            continue;
        if (filter && !filter->accept(Pair(entry.first, record), none))
            continue;
        // These point at the records' own names, so the records must not change until the rows are
        // written.
        names.push_back(&record->getRecordName());
    }
    bool changed = false;
    if (names.empty()) {
        // A single row with empty text already counts as an empty list, so a repeated call reports
        // no change.
        if (parameter.getDim1() > 1 || !parameter.getText(0, 0).isEmpty()) {
            parameter.setDim1(0);
            parameter.setText(String(), 0, 0);
            changed = true;
        }
        return changed;
    }
    if (parameter.getDim1() != names.size()) {
        parameter.setDim1(names.size());
        changed = true;
    }
    std::sort(names.begin(), names.end(), [](const String* a, const String* b) { return *a < *b; });
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Rows that already match are not written. If they hold A and C and the names are A and B,
        // row 0 stays and row 1 gets B.
        if (!(parameter.getText(i, 0) == *names[i])) {
            parameter.setText(*names[i], i, 0);
            changed = true;
        }
    }
    return changed;
}

// The commands

void PresetEditor::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(kCategory, kKind));
}

bool PresetEditor::handleEvent(Event&) {
    auto dialog = std::make_unique<PresetDialog>();
    dialog->open();
    return true;
}

void PresetUpdater::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(kCategory, kKind));
}

bool PresetUpdater::handleEvent(Event&) {
    PresetUpdateTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

PresetUpdateTransaction::PresetUpdateTransaction()
    : Transaction(frameworkText(presettext::kList, presettext::kUpdateStyles)) {}

bool PresetUpdateTransaction::canRun() {
    return Host::instance().addon != nullptr;
}

std::int32_t PresetUpdateTransaction::run() {
    // Without an add-on or its library nothing is applied, and the result is still 0.
    if (Addon* addon = Host::instance().addon)
        if (const KestrovaLibrary* library = addon->getKestrovaLibrary())
            library->applyPresetsToSelection(true);
    return 0;
}

} // namespace kestrova
