#pragma once
// PresetRecord: the record of the preset database. A named, Guid-keyed user-data record whose content
// is a set of named fields (each one or more typed values) and optional named child records. A preset
// class creates its fields and children in its constructor and names its XML element; reading only
// fills what is there, it never creates fields or children.
#include <cstdint>
#include <memory>

#include "presets/PresetField.h"
#include "shipping/Package.h"
#include "shipping/UserDataRecord.h"

namespace kestrova {

class PresetRecord : public UserDataRecord {
public:
    class FieldMap : public Map<String, PresetField> {};
    class ChildMap : public Map<String, PresetRecord> {};

    // child: the record lives inside another record (it ships no cut, edit or name).
    explicit PresetRecord(bool child = false, const String& name = String());
    PresetRecord(const PresetRecord& other);
    PresetRecord& operator=(const PresetRecord&) = delete;
    ~PresetRecord() override;

    // Base equality plus equal fields and children.
    bool operator==(const UserDataRecord& other) const override;

    // A new record of the preset's own class, copy-constructed.
    PresetRecord* clone() const override = 0;
    // The record's XML element name.
    virtual String getTypeName() const { return String(getName()); }
    // With an empty child name the field called name; otherwise that field of the child stored under
    // the child name, or else of the first descendant (depth first, key order) that has such a child.
    virtual const PresetField* findField(const String& name, const String& childName) const;
    virtual PresetField* findField(const String& name, const String& childName);
    virtual std::uint64_t getValueCount(const String& name) const;
    virtual std::uint64_t getChildCount() const;
    virtual String getChildName(std::uint64_t index) const;
    virtual const PresetRecord* getChild(const String& name) const;
    virtual const PresetRecord* getChild(std::uint64_t index) const;
    virtual PresetRecord* getChild(const String& name);
    virtual PresetRecord* getChild(std::uint64_t index);
    // A new setting holding that value (the caller owns it); null without such a field or value.
    virtual Setting* getSetting(const String& name, std::uint64_t index) const;
    virtual bool isChild() const { return child_; }
    virtual bool getUserFlag() const { return userFlag_; }
    // Takes the field; when the name is taken the offered field is deleted and the old one kept.
    virtual void addField(const String& name, PresetField* field);
    // Takes the child; it is kept (with a new ID field of the same name holding the null Guid) only when
    // neither the name nor the child's element name is a field and the name is no child yet.
    virtual void addChild(const String& name, PresetRecord* child);
    // This record's fields become clones of the other's; children stay as they are.
    virtual void copyFields(const PresetRecord& other);
    virtual bool resizeField(const String& name, std::uint64_t count);
    // An angle field takes the setting's real value as degrees; false without such a field.
    virtual bool setSetting(const String& name, const Setting& setting, std::uint64_t index);
    virtual void setChild(bool child) { child_ = child; }
    virtual void setUserFlag(bool flag) { userFlag_ = flag; }

    std::uint64_t getCount() const override { return kBaseMembers + fields_.size(); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* findMember(const String& tag, const String& prefix) override;

    const FieldMap& getFields() const { return fields_; }
    const ChildMap* getChildren() const { return children_.get(); }

private:
    // The child that is shipped in place of the field under name, or null.
    PresetRecord* childInPlaceOf(const String& name, const PresetField& field) const;

    FieldMap fields_;
    std::unique_ptr<ChildMap> children_; // destroyed before the fields
    bool child_;
    bool userFlag_ = false;
};

} // namespace kestrova
