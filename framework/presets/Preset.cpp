#include "presets/Preset.h"

#include <algorithm>
#include <iterator>

#include "Src/Environment/Host.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "shipping/PackageSupport.h"

namespace kestrova {

namespace {

// One cell of a slot: the parameter and its row, when the parameter has that row.
struct Cell {
    Parameter* parameter = nullptr;
    std::uint64_t row = 0;

    explicit operator bool() const { return parameter != nullptr; }
    String text() const { return parameter->getText(row, 0); }
    void setText(const String& value) const { parameter->setText(value, row, 0); }
    std::int32_t integer() const {
        const std::unique_ptr<Setting> value(parameter->makeSetting(row, 0));
        return value ? value->int32Value() : 0;
    }
    void setInteger(std::int32_t value) const { parameter->setValue(Int32Setting(value), row, 0); }
};

Cell cellAt(Parameter* parameter, std::uint64_t row) {
    if (!parameter || row >= parameter->getDim1())
        return Cell();
    return Cell{parameter, row};
}

Cell textCell(ParameterList& element, const PresetParameter& at, std::uint64_t slot) {
    return cellAt(findTextParameter(element, at.getParameterName()), at.getRow() + slot);
}

Cell integerCell(ParameterList& element, const PresetParameter& at, std::uint64_t slot) {
    return cellAt(findIntegerParameter(element, at.getParameterName()), at.getRow() + slot);
}

bool isOfType(const PresetRecord& record, const String& type) {
    return record.getTypeName() == type;
}

// The project's preset database, or null.
PresetDatabase* projectPresets() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
}

// A parameter member, written only when it names a parameter: an unnamed one would not read back.
Shipping* namedMember(PresetParameter& parameter, const char* tag) {
    auto* proxy = new XMLAssemblyProxy(&parameter, tag);
    proxy->setEnabled(!parameter.getParameterName().isEmpty());
    return proxy;
}

const char* const kParameterTags[] = {"name", "row", "column"};
const char* const kSettingTags[] = {"field", "parameter", "flags", "legacy"};
const char* const kFilterTags[] = {"type", "keyFilterField", "keyParameter"};
const char* const kPresetTags[] = {"type",         "menuName",        "filter",      "nameParameter", "echoParameter",
                                   "keyParameter", "statusParameter", "settingList", "indexRange",    "subtype"};

} // namespace

Shipping* findTaggedMember(XMLAssembly& owner, const char* const* tags, std::uint64_t count, const String& tag) {
    for (std::uint64_t i = 0; i < count; ++i) {
        if (tag == tags[i])
            return owner.makeMember(i, false);
    }
    return nullptr;
}

Parameter* findTextParameter(ParameterList& element, const String& name) {
    if (name.isEmpty())
        return nullptr;
    Parameter* parameter = element.findParameter(name);
    return dynamic_cast<StringParameter*>(parameter) ? parameter : nullptr;
}

Parameter* findIntegerParameter(ParameterList& element, const String& name) {
    if (name.isEmpty())
        return nullptr;
    Parameter* parameter = element.findParameter(name);
    return dynamic_cast<IntegerParameter*>(parameter) || dynamic_cast<LongParameter*>(parameter) ? parameter : nullptr;
}

// PresetParameter

PresetParameter& PresetParameter::operator=(const PresetParameter& other) {
    name_ = other.name_;
    row_ = other.row_;
    column_ = other.column_;
    return *this;
}

Shipping* PresetParameter::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0:
        return new XMLTypeProxy<String>(&name_, kParameterTags[0], true);
    case 1:
        return attributePass ? nullptr : new XMLTypeProxy<std::uint64_t>(&row_, kParameterTags[1]);
    case 2:
        return attributePass ? nullptr : new XMLTypeProxy<std::uint64_t>(&column_, kParameterTags[2]);
    default:
        return nullptr;
    }
}

Shipping* PresetParameter::findMember(const String& tag, const String&) {
    return findTaggedMember(*this, kParameterTags, 3, tag);
}

void PresetParameter::clear() {
    name_.clear();
    row_ = 0;
    column_ = 0;
}

// PresetSetting

PresetSetting::PresetSetting(const String& field, const PresetParameter& parameter)
    : field_(field), parameter_(parameter) {}

PresetSetting::PresetSetting(const PresetSetting& other)
    : Shipping(other), XMLShipping(other), XMLArray(other), field_(other.field_), parameter_(other.parameter_),
      flags_(other.flags_), legacy_(other.legacy_ ? std::make_unique<LegacyList>(*other.legacy_) : nullptr) {}

void PresetSetting::addLegacy(PresetParameter* parameter) {
    std::unique_ptr<PresetParameter> owned(parameter);
    if (!owned)
        return;
    if (!legacy_)
        legacy_ = std::make_unique<LegacyList>();
    legacy_->push_back(owned.release());
}

bool PresetSetting::applyToElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const {
    PresetField* field = record.findField(field_, String());
    if (!field)
        return false;
    bool changed = false;
    if (const Cell flag = integerCell(element, flags_, rowOffset)) {
        const std::int32_t wanted = field->isIgnored() ? 1 : 0;
        if (flag.integer() != wanted) {
            flag.setInteger(wanted);
            changed = true;
        }
    }
    if (!field->isIgnored()) {
        if (const Cell cell =
                cellAt(element.findParameter(parameter_.getParameterName()), parameter_.getRow() + rowOffset))
            changed = field->applyToParameter(*cell.parameter, cell.row) || changed;
    }
    return changed;
}

void PresetSetting::readFromElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const {
    PresetField* field = record.findField(field_, String());
    if (!field)
        return;
    if (const Cell flag = integerCell(element, flags_, rowOffset))
        field->setIgnored((flag.integer() & 1) != 0);
    if (!field->isIgnored()) {
        if (const Cell cell =
                cellAt(element.findParameter(parameter_.getParameterName()), parameter_.getRow() + rowOffset))
            field->readFromParameter(*cell.parameter, cell.row);
    }
}

Shipping* PresetSetting::makeMember(std::uint64_t index, bool attributePass) {
    if (index == 0)
        return new XMLTypeProxy<String>(&field_, kSettingTags[0], true);
    if (attributePass)
        return nullptr;
    if (index == 1)
        return namedMember(parameter_, kSettingTags[1]);
    if (index == 2)
        return namedMember(flags_, kSettingTags[2]);
    const std::uint64_t entry = index - 3;
    if (!legacy_ || entry >= legacy_->size())
        return nullptr;
    return namedMember(*(*legacy_)[std::size_t(entry)], kSettingTags[3]);
}

Shipping* PresetSetting::makeItem(const String& tag, const String&) {
    if (tag == kSettingTags[0])
        return makeMember(0, false);
    if (tag == kSettingTags[1])
        return new XMLAssemblyProxy(&parameter_, kSettingTags[1]);
    if (tag == kSettingTags[2])
        return new XMLAssemblyProxy(&flags_, kSettingTags[2]);
    if (tag == kSettingTags[3]) {
        addLegacy(new PresetParameter());
        return new XMLAssemblyProxy(legacy_->back(), kSettingTags[3]);
    }
    return nullptr;
}

void PresetSetting::clear() {
    field_.clear();
    legacy_.reset();
}

// PresetSettingList

bool PresetSettingList::applyToElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const {
    bool changed = false;
    for (const PresetSetting* setting : *this)
        changed = setting->applyToElement(element, rowOffset, record) || changed;
    return changed;
}

void PresetSettingList::readFromElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const {
    for (const PresetSetting* setting : *this)
        setting->readFromElement(element, rowOffset, record);
}

// PresetKeyFilter and PresetFilter

bool PresetKeyFilter::accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair&) const {
    return field_.indexOf(candidate.first) != IDField::kNotFound;
}

std::unique_ptr<PresetKeyFilter> PresetFilter::makeKeyFilter(const ParameterList& element) const {
    PresetDatabase* database = projectPresets();
    if (!database || type_.isEmpty() || keyFilterField_.isEmpty() || keyParameter_.getParameterName().isEmpty())
        return nullptr;
    const Cell cell = textCell(const_cast<ParameterList&>(element), keyParameter_, 0);
    if (!cell)
        return nullptr;
    const Guid key(cell.text());
    const auto record = database->findRecord(key, false);
    if (!record || !isOfType(*record, type_))
        return nullptr;
    const auto* field = dynamic_cast<const IDField*>(record->findField(keyFilterField_, String()));
    return field ? std::make_unique<PresetKeyFilter>(*field) : nullptr;
}

Shipping* PresetFilter::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0:
        return new XMLTypeProxy<String>(&type_, kFilterTags[0], true);
    case 1:
        return new XMLTypeProxy<String>(&keyFilterField_, kFilterTags[1], true);
    case 2:
        return attributePass ? nullptr : namedMember(keyParameter_, kFilterTags[2]);
    default:
        return nullptr;
    }
}

Shipping* PresetFilter::findMember(const String& tag, const String&) {
    return findTaggedMember(*this, kFilterTags, 3, tag);
}

void PresetFilter::clear() {
    type_.clear();
    keyFilterField_.clear();
    keyParameter_.clear();
}

// Preset: the model

Preset::Preset(const String& type, const String& menuName) : type_(type), menuName_(menuName) {}

Preset::Preset(const Preset& other)
    : Shipping(other), XMLShipping(other), XMLArray(other), type_(other.type_), menuName_(other.menuName_),
      filter_(other.filter_ ? std::make_unique<PresetFilter>(*other.filter_) : nullptr),
      nameParameter_(other.nameParameter_), echoParameter_(other.echoParameter_), keyParameter_(other.keyParameter_),
      statusParameter_(other.statusParameter_), settingList_(other.settingList_), indexRange_(other.indexRange_),
      subtypes_(other.subtypes_) {}

Preset::~Preset() = default;

bool Preset::matchesSubtype(std::int32_t value) const {
    return subtypes_.empty() || std::find(subtypes_.begin(), subtypes_.end(), value) != subtypes_.end();
}

PresetParameter Preset::findParameterForField(const String& field) const {
    for (const PresetSetting* setting : settingList_) {
        if (setting->getField() == field)
            return setting->getParameter();
    }
    return PresetParameter();
}

PresetParameter Preset::findFieldForParameter(const String& parameterName) const {
    PresetParameter found;
    for (const PresetSetting* setting : settingList_) {
        if (setting->getParameter().getParameterName() == parameterName) {
            found.setParameterName(setting->getField());
            return found;
        }
        if (const PresetSetting::LegacyList* legacy = setting->getLegacy()) {
            for (const PresetParameter* entry : *legacy) {
                if (entry->getParameterName() == parameterName) {
                    found.setParameterName(setting->getField());
                    found.setColumn(entry->getColumn());
                    break;
                }
            }
        }
    }
    return found;
}

// Preset: the application

bool Preset::update(ParameterList& element, PresetDatabase& database) const {
    Parameter* status = findIntegerParameter(element, statusParameter_.getParameterName());
    if (!status)
        return false;
    bool changed = false;
    const std::uint64_t first = indexRange_.getRow();
    const std::uint64_t count = indexRange_.getRowCount();
    for (std::uint64_t slot = first; count != 0 && slot - first < count; ++slot) {
        const Cell code = cellAt(status, statusParameter_.getRow() + slot);
        if (!code)
            break;
        const bool typeHasRecords = database.hasRecordOfType(type_);
        switch (code.integer()) {
        case Current:
        case ApplyRequest:
            changed = (typeHasRecords ? resolve(element, slot, database) : markMissing(element, slot)) || changed;
            break;
        case StoreRequest:
            store(element, slot, database);
            if (code.integer() != Current) {
                code.setInteger(Current);
                changed = true;
            }
            break;
        case ChooseRequest:
        case Choosing:
            changed = chooseByName(element, slot, database) || changed;
            break;
        default:
            break;
        }
    }
    if (Parameter* menu = findTextParameter(element, menuName_)) {
        const std::unique_ptr<PresetKeyFilter> keys = filter_ ? filter_->makeKeyFilter(element) : nullptr;
        changed = database.fillNameList(*menu, type_, keys.get()) || changed;
    }
    return changed;
}

bool Preset::markMissing(ParameterList& element, std::uint64_t slot) const {
    const Cell status = integerCell(element, statusParameter_, slot);
    if (!status || status.integer() == Missing)
        return false;
    status.setInteger(Missing);
    return true;
}

bool Preset::resolve(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const {
    const Cell name = textCell(element, nameParameter_, slot);
    const Cell echo = textCell(element, echoParameter_, slot);
    const Cell keyCell = textCell(element, keyParameter_, slot);
    if (!name || !echo || !keyCell)
        return false;
    const String typed = name.text();
    Guid key;
    PresetDatabase::RecordPtr record;
    if (!typed.isEmpty() && !(typed == echo.text())) {
        key = database.findNameClash(typed, Guid());
        record = database.findRecord(key, false);
        if (!record || !isOfType(*record, type_)) {
            key = Guid();
            record.reset();
        }
    }
    if (key.isNull()) {
        const Guid stored(keyCell.text());
        if (!stored.isNull())
            record = database.findRecord(stored, false);
        if (stored.isNull() || !record || !isOfType(*record, type_))
            key = database.getDefaultKey();
        else
            key = stored;
    }
    if (!record)
        record = database.findRecord(key, false);
    if (record && !record->isCut() && isOfType(*record, type_))
        return applyRecord(key, *record, element, slot, database);
    return markMissing(element, slot);
}

template <class Visit>
bool Preset::forEachChild(PresetRecord& record, PresetDatabase& database, Chain& chain, bool checkIgnored,
                          Visit visit) const {
    for (std::uint64_t i = 0; i < record.getChildCount(); ++i) {
        const String childName = record.getChildName(i);
        if (childName.isEmpty())
            continue;
        const PresetParameter mapped = findParameterForField(childName);
        if (mapped.getParameterName().isEmpty())
            continue;
        auto* field = dynamic_cast<IDField*>(record.findField(childName, String()));
        if (!field || (checkIgnored && field->isIgnored()))
            continue;
        const Guid stored = field->getTypedValue(0);
        const PresetDatabase::RecordPtr standing = stored.isNull() ? nullptr : database.findRecord(stored, false);
        PresetRecord* child = standing ? standing.get() : record.getChild(i);
        const Guid childKey = standing ? stored : Guid();
        if (!child || (standing && std::find(chain.begin(), chain.end(), stored) != chain.end()))
            continue;
        const Preset* preset = owner_ ? owner_->findPreset(child->getTypeName(), mapped.getParameterName()) : nullptr;
        if (!preset)
            continue;
        if (standing)
            chain.push_back(stored);
        const bool stop = visit(childKey, *child, *preset);
        if (standing)
            chain.pop_back();
        if (stop)
            return true;
    }
    return false;
}

bool Preset::applyRecord(const Guid& key, PresetRecord& record, ParameterList& element, std::uint64_t slot,
                         PresetDatabase& database) const {
    Chain chain;
    if (!key.isNull())
        chain.push_back(key);
    return applyRecord(key, record, element, slot, database, chain);
}

bool Preset::applyRecord(const Guid& key, PresetRecord& record, ParameterList& element, std::uint64_t slot,
                         PresetDatabase& database, Chain& chain) const {
    const Cell name = textCell(element, nameParameter_, slot);
    const Cell echo = textCell(element, echoParameter_, slot);
    const Cell keyCell = textCell(element, keyParameter_, slot);
    const Cell status = integerCell(element, statusParameter_, slot);
    if (!name || !echo || !keyCell || !status)
        return false;
    bool changed = false;
    const String& recordName = record.getRecordName();
    if (!(name.text() == recordName)) {
        name.setText(recordName);
        changed = true;
    }
    if (!(echo.text() == recordName)) {
        echo.setText(recordName);
        changed = true;
    }
    if (!(Guid(keyCell.text()) == key)) {
        keyCell.setText(key.toString());
        changed = true;
    }
    if (status.integer() != Current) {
        status.setInteger(Current);
        changed = true;
    }
    changed = settingList_.applyToElement(element, slot, record) || changed;
    forEachChild(record, database, chain, true, [&](const Guid& childKey, PresetRecord& child, const Preset& preset) {
        changed = preset.applyRecord(childKey, child, element, slot, database, chain) || changed;
        return false;
    });
    return changed;
}

void Preset::store(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const {
    const Cell name = textCell(element, nameParameter_, slot);
    const Cell echo = textCell(element, echoParameter_, slot);
    const Cell keyCell = textCell(element, keyParameter_, slot);
    if (!name || !echo || !keyCell)
        return;
    Guid key(keyCell.text());
    PresetDatabase::RecordPtr record = database.findRecord(key, false);
    String wanted = name.text();
    if (record) {
        if (wanted.isEmpty())
            wanted = record->getRecordName();
        if (wanted.isEmpty())
            wanted = frameworkText(userdbtext::kList, userdbtext::kUntitled);
        if (!(wanted == record->getRecordName())) {
            PresetDatabase::iterator clash = database.end();
            const String unique = database.makeUniqueName(wanted, 2, clash);
            if (clash != database.end() && clash->second && clash->second != record && clash->second->isCut())
                clash->second->setName(unique);
            else
                wanted = unique;
        }
        record->setName(wanted);
    } else {
        // A record of another type would be made while this type is not registered.
        if (!PresetDatabase::selectType(type_, true))
            return;
        key = database.insertRecord(Guid(), wanted, Guid());
        record = database.findRecord(key, false);
    }
    if (!record)
        return;
    record->setCut(false);
    name.setText(record->getRecordName());
    echo.setText(record->getRecordName());
    keyCell.setText(key.toString());
    readElement(*record, element, slot, database);
}

void Preset::readElement(PresetRecord& record, ParameterList& element, std::uint64_t slot,
                         PresetDatabase& database) const {
    Chain chain;
    readElement(record, element, slot, database, chain);
}

void Preset::readElement(PresetRecord& record, ParameterList& element, std::uint64_t slot, PresetDatabase& database,
                         Chain& chain) const {
    settingList_.readFromElement(element, slot, record);
    for (std::uint64_t i = 0; i < record.getChildCount(); ++i) {
        const String childName = record.getChildName(i);
        if (childName.isEmpty())
            continue;
        const PresetParameter mapped = findParameterForField(childName);
        if (mapped.getParameterName().isEmpty())
            continue;
        auto* field = dynamic_cast<IDField*>(record.findField(childName, String()));
        if (!field)
            continue;
        // Records that stand in the database are not overwritten from the part.
        const Guid stored = field->getTypedValue(0);
        if (!stored.isNull() && database.findRecord(stored, false))
            continue;
        field->setTypedValue(Guid(), 0);
        PresetRecord* child = record.getChild(i);
        const Preset* preset =
            child && owner_ ? owner_->findPreset(child->getTypeName(), mapped.getParameterName()) : nullptr;
        if (preset)
            preset->readElement(*child, element, slot, database, chain);
    }
}

bool Preset::chooseByName(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const {
    const Cell name = textCell(element, nameParameter_, slot);
    const Cell echo = textCell(element, echoParameter_, slot);
    const Cell keyCell = textCell(element, keyParameter_, slot);
    const Cell status = integerCell(element, statusParameter_, slot);
    if (!name || !echo || !keyCell || !status)
        return false;
    bool changed = false;
    if (!echo.text().isEmpty()) {
        echo.setText(String());
        changed = true;
    }
    const String keyText = keyCell.text();
    if (!keyText.isEmpty()) {
        database.setDefaultKey(Guid(keyText));
        keyCell.setText(String());
        changed = true;
    }
    if (status.integer() == Choosing) {
        const String typed = name.text();
        if (typed.isEmpty())
            return changed;
        const Guid key = database.findNameClash(typed, Guid());
        const auto record = database.findRecord(key, false);
        if (!record || !isOfType(*record, type_))
            return changed;
        keyCell.setText(key.toString());
        return resolve(element, slot, database) || changed;
    }
    if (!name.text().isEmpty())
        name.setText(String());
    status.setInteger(Choosing);
    return true;
}

bool Preset::mapsParameter(const String& parameterName, PresetRecord& record, PresetDatabase& database) const {
    Chain chain;
    return mapsParameter(parameterName, record, database, chain);
}

bool Preset::mapsParameter(const String& parameterName, PresetRecord& record, PresetDatabase& database,
                           Chain& chain) const {
    if (!findFieldForParameter(parameterName).getParameterName().isEmpty())
        return true;
    return forEachChild(record, database, chain, false, [&](const Guid&, PresetRecord& child, const Preset& preset) {
        return preset.mapsParameter(parameterName, child, database, chain);
    });
}

bool Preset::routeLegacyValue(PresetRecord& record, const String& parameterName, const Setting& value,
                              std::uint64_t offset, PresetDatabase& database) const {
    Chain chain;
    return routeLegacyValue(record, parameterName, value, offset, database, chain);
}

bool Preset::routeLegacyValue(PresetRecord& record, const String& parameterName, const Setting& value,
                              std::uint64_t offset, PresetDatabase& database, Chain& chain) const {
    const PresetParameter field = findFieldForParameter(parameterName);
    if (!field.getParameterName().isEmpty()) {
        record.setSetting(field.getParameterName(), value, field.getColumn() + offset);
        return true;
    }
    return forEachChild(record, database, chain, false, [&](const Guid&, PresetRecord& child, const Preset& preset) {
        return preset.routeLegacyValue(child, parameterName, value, offset, database, chain);
    });
}

// Preset: the lattice

Shipping* Preset::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0:
        return new XMLTypeProxy<String>(&type_, kPresetTags[0], true);
    case 1:
        return new XMLTypeProxy<String>(&menuName_, kPresetTags[1], true);
    default:
        break;
    }
    if (attributePass)
        return nullptr;
    switch (index) {
    case 2:
        return filter_ ? new XMLAssemblyProxy(filter_.get(), kPresetTags[2]) : nullptr;
    case 3:
        return namedMember(nameParameter_, kPresetTags[3]);
    case 4:
        return namedMember(echoParameter_, kPresetTags[4]);
    case 5:
        return namedMember(keyParameter_, kPresetTags[5]);
    case 6:
        return namedMember(statusParameter_, kPresetTags[6]);
    case 7:
        return new XMLArrayProxy(&settingList_, kPresetTags[7]);
    case 8:
        return new XMLAssemblyProxy(&indexRange_, kPresetTags[8]);
    default:
        break;
    }
    const std::uint64_t entry = index - 9;
    if (entry >= subtypes_.size())
        return nullptr;
    // Written as an unsigned integer, the same 32 bits.
    return new XMLTypeProxy<std::uint32_t>(reinterpret_cast<std::uint32_t*>(&subtypes_[std::size_t(entry)]),
                                           kPresetTags[9]);
}

Shipping* Preset::makeItem(const String& tag, const String&) {
    for (std::uint64_t i = 0; i < 9; ++i) {
        if (!(tag == kPresetTags[i]))
            continue;
        switch (i) {
        case 2:
            filter_ = std::make_unique<PresetFilter>();
            return new XMLAssemblyProxy(filter_.get(), kPresetTags[2]);
        case 3:
            return new XMLAssemblyProxy(&nameParameter_, kPresetTags[3]);
        case 4:
            return new XMLAssemblyProxy(&echoParameter_, kPresetTags[4]);
        case 5:
            return new XMLAssemblyProxy(&keyParameter_, kPresetTags[5]);
        case 6:
            return new XMLAssemblyProxy(&statusParameter_, kPresetTags[6]);
        default:
            return makeMember(i, false);
        }
    }
    if (tag == kPresetTags[9]) {
        subtypes_.push_back(0);
        return new XMLTypeProxy<std::uint32_t>(reinterpret_cast<std::uint32_t*>(&subtypes_.back()), kPresetTags[9]);
    }
    return nullptr;
}

void Preset::clear() {
    type_.clear();
    menuName_.clear();
    subtypes_.clear();
    filter_.reset();
}

// PresetList

const Preset* PresetList::findPreset(const String& type, const String& keyParameter) const {
    for (const Preset* preset : *this) {
        if (preset->getType() == type && preset->getKeyParameter().getParameterName() == keyParameter)
            return preset;
    }
    return nullptr;
}

void PresetList::append(Preset* preset) {
    std::unique_ptr<Preset> owned(preset);
    if (!owned)
        return;
    owned->setOwner(this);
    push_back(owned.release());
}

} // namespace kestrova
