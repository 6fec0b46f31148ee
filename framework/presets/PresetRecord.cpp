#include "presets/PresetRecord.h"

#include <iterator>
#include <numbers>

namespace kestrova {

PresetRecord::PresetRecord(bool child, const String& name) : UserDataRecord(name), child_(child) {}

PresetRecord::PresetRecord(const PresetRecord& other)
    : Shipping(other), XMLShipping(other), UserDataRecord(other), fields_(other.fields_),
      children_(other.children_ ? std::make_unique<ChildMap>(*other.children_) : nullptr), child_(other.child_),
      userFlag_(other.userFlag_) {}

PresetRecord::~PresetRecord() = default;

bool PresetRecord::operator==(const UserDataRecord& other) const {
    const auto* preset = dynamic_cast<const PresetRecord*>(&other);
    if (!preset || !UserDataRecord::operator==(other) || getTypeName() != preset->getTypeName() ||
        fields_.size() != preset->fields_.size() || getChildCount() != preset->getChildCount())
        return false;
    for (auto mine = fields_.begin(), theirs = preset->fields_.begin(); mine != fields_.end(); ++mine, ++theirs) {
        if (mine->first != theirs->first || !mine->second->hasSameValues(*theirs->second))
            return false;
    }
    if (children_) {
        for (auto mine = children_->begin(), theirs = preset->children_->begin(); mine != children_->end();
             ++mine, ++theirs) {
            if (mine->first != theirs->first || !mine->second->operator==(*theirs->second))
                return false;
        }
    }
    return true;
}

const PresetField* PresetRecord::findField(const String& name, const String& childName) const {
    if (childName.isEmpty()) {
        const auto found = fields_.find(name);
        return found == fields_.end() ? nullptr : found->second;
    }
    if (!children_)
        return nullptr;
    if (const PresetRecord* child = getChild(childName)) {
        if (const PresetField* field = child->findField(name, String()))
            return field;
    }
    for (const auto& [key, child] : *children_) {
        if (const PresetField* field = child->findField(name, childName))
            return field;
    }
    return nullptr;
}

PresetField* PresetRecord::findField(const String& name, const String& childName) {
    return const_cast<PresetField*>(static_cast<const PresetRecord*>(this)->findField(name, childName));
}

std::uint64_t PresetRecord::getValueCount(const String& name) const {
    const PresetField* field = findField(name, String());
    return field ? field->getValueCount() : 0;
}

std::uint64_t PresetRecord::getChildCount() const {
    return children_ ? children_->size() : 0;
}

String PresetRecord::getChildName(std::uint64_t index) const {
    if (index >= getChildCount())
        return String();
    return std::next(children_->begin(), std::ptrdiff_t(index))->first;
}

const PresetRecord* PresetRecord::getChild(const String& name) const {
    if (!children_)
        return nullptr;
    const auto found = children_->find(name);
    return found == children_->end() ? nullptr : found->second;
}

const PresetRecord* PresetRecord::getChild(std::uint64_t index) const {
    if (index >= getChildCount())
        return nullptr;
    return std::next(children_->begin(), std::ptrdiff_t(index))->second;
}

PresetRecord* PresetRecord::getChild(const String& name) {
    return const_cast<PresetRecord*>(static_cast<const PresetRecord*>(this)->getChild(name));
}

PresetRecord* PresetRecord::getChild(std::uint64_t index) {
    return const_cast<PresetRecord*>(static_cast<const PresetRecord*>(this)->getChild(index));
}

Setting* PresetRecord::getSetting(const String& name, std::uint64_t index) const {
    const PresetField* field = findField(name, String());
    return field ? field->getValue(index) : nullptr;
}

void PresetRecord::addField(const String& name, PresetField* field) {
    std::unique_ptr<PresetField> owned(field);
    if (!owned || fields_.count(name) != 0)
        return;
    fields_.emplace(name, owned.get());
    owned.release();
}

void PresetRecord::addChild(const String& name, PresetRecord* child) {
    std::unique_ptr<PresetRecord> owned(child);
    if (!owned || fields_.count(name) != 0 || fields_.count(owned->getTypeName()) != 0 || getChild(name))
        return;
    addField(name, new IDField(Guid(), 1));
    if (!children_)
        children_ = std::make_unique<ChildMap>();
    children_->emplace(name, owned.get());
    owned.release();
}

void PresetRecord::copyFields(const PresetRecord& other) {
    if (&other == this)
        return;
    FieldMap copy(other.fields_);
    fields_.deleteAll();
    fields_.swap(copy);
}

bool PresetRecord::resizeField(const String& name, std::uint64_t count) {
    PresetField* field = findField(name, String());
    if (!field)
        return false;
    field->resize(count);
    return true;
}

bool PresetRecord::setSetting(const String& name, const Setting& setting, std::uint64_t index) {
    PresetField* field = findField(name, String());
    if (!field)
        return false;
    if (auto* angle = dynamic_cast<AngleField*>(field))
        angle->setValue(AngleSetting(setting.realValue() * (std::numbers::pi / 180.0)), index);
    else
        field->setValue(setting, index);
    return true;
}

PresetRecord* PresetRecord::childInPlaceOf(const String& name, const PresetField& field) const {
    if (!children_ || field.isIgnored())
        return nullptr;
    const auto found = children_->find(name);
    if (found == children_->end())
        return nullptr;
    const auto* id = dynamic_cast<const IDField*>(&field);
    return id && id->getTypedValue(0).isNull() ? found->second : nullptr;
}

Shipping* PresetRecord::makeMember(std::uint64_t index, bool attributePass) {
    if (index < kBaseMembers)
        return child_ ? nullptr : UserDataRecord::makeMember(index, attributePass);
    const std::uint64_t position = index - kBaseMembers;
    if (position >= fields_.size())
        return nullptr;
    const auto& [name, field] = *std::next(fields_.begin(), std::ptrdiff_t(position));
    if (PresetRecord* child = childInPlaceOf(name, *field))
        return new XMLAssemblyProxy(child);
    return new PresetFieldProxy(field, name.getText());
}

Shipping* PresetRecord::findMember(const String& tag, const String& prefix) {
    const auto found = fields_.find(tag);
    if (found != fields_.end())
        return new PresetFieldProxy(found->second, found->first.getText());
    if (children_) {
        for (const auto& [key, child] : *children_) {
            if (tag == child->getName())
                return new XMLAssemblyProxy(child);
        }
    }
    return child_ ? nullptr : UserDataRecord::findMember(tag, prefix);
}

} // namespace kestrova
