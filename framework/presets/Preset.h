#pragma once
// The preset model: how one kind of library part takes its values from the preset database. A Preset
// names the part's parameters that show the preset names (the menu), hold the chosen preset's name,
// an echo of it, its key and a status code, maps preset fields to parameters (the setting list), says
// which parameter rows are preset slots and to which subtypes of the part it applies, and may restrict
// the presets offered (the filter). Presets are read from the library configuration; the presets of one
// configuration find each other (for child records) through the PresetList that holds them.
//
// Every operation on a placed part works on the part's parameter list. Slot reads check the row against
// the parameter's row count first, since reading past the last row of an array grows it.
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "presets/PresetDatabase.h"
#include "shipping/List.h"
#include "shipping/Vector.h"
#include "shipping/XMLProxies.h"

namespace kestrova {

class Parameter;
class ParameterList;
class PresetList;
class Setting;

// A library-part parameter by name, with the row of the first slot and a column.
class PresetParameter : public XMLAssembly {
public:
    explicit PresetParameter(const String& name = String(), std::uint64_t row = 0) : name_(name), row_(row) {}
    PresetParameter(const PresetParameter& other) = default;
    PresetParameter& operator=(const PresetParameter& other);
    virtual PresetParameter* clone() const { return new PresetParameter(*this); }

    std::uint64_t getCount() const override { return 3; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* findMember(const String& tag, const String& prefix) override;
    void clear() override;
    bool validate() override { return !name_.isEmpty(); }
    const char* getName() const override { return "presetParameter"; }

    const String& getParameterName() const { return name_; }
    std::uint64_t getRow() const { return row_; }
    std::uint64_t getColumn() const { return column_; }
    void setParameterName(const String& name) { name_ = name; }
    void setRow(std::uint64_t row) { row_ = row; }
    void setColumn(std::uint64_t column) { column_ = column; }

private:
    String name_;
    std::uint64_t row_ = 0;
    std::uint64_t column_ = 0;
};

// One field of the preset record mapped to a parameter; flags names an integer parameter holding the
// field's ignored flag; legacy lists older parameter names of the same field.
class PresetSetting : public XMLArray {
public:
    class LegacyList : public Vector<PresetParameter> {};

    explicit PresetSetting(const String& field = String(), const PresetParameter& parameter = PresetParameter());
    PresetSetting(const PresetSetting& other);
    PresetSetting& operator=(const PresetSetting&) = delete;
    virtual PresetSetting* clone() const { return new PresetSetting(*this); }

    // Writes the record's field into the part's row (the parameter's row + rowOffset); true when changed.
    virtual bool applyToElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const;
    // Reads the record's field from the part's row.
    virtual void readFromElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const;

    std::uint64_t getCount() const override { return 3 + (legacy_ ? legacy_->size() : 0); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* makeItem(const String& tag, const String& prefix) override;
    void clear() override;
    bool validate() override { return !field_.isEmpty(); }
    const char* getName() const override { return "presetSetting"; }

    const String& getField() const { return field_; }
    const PresetParameter& getParameter() const { return parameter_; }
    PresetParameter& getParameter() { return parameter_; }
    const PresetParameter& getFlags() const { return flags_; }
    PresetParameter& getFlags() { return flags_; }
    const LegacyList* getLegacy() const { return legacy_.get(); }
    void setField(const String& field) { field_ = field; }
    // Appends an older parameter name of the field (the list takes it).
    void addLegacy(PresetParameter* parameter);

private:
    String field_;
    PresetParameter parameter_;
    PresetParameter flags_;
    std::unique_ptr<LegacyList> legacy_;
};

// An owning list of arrays shipped as one child element per item, all under one tag.
template <class T> class ShippedList : public List<T>, public XMLArray {
public:
    explicit ShippedList(const char* itemTag) : itemTag_(itemTag) {}
    ShippedList(const ShippedList& other)
        : Shipping(other), XMLShipping(other), List<T>(other), XMLArray(other), itemTag_(other.itemTag_) {}
    ShippedList& operator=(const ShippedList&) = delete;

    std::uint64_t getCount() const override { return this->size(); }
    bool hasAttributes(String&, bool) override { return false; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (attributePass || index >= this->size())
            return nullptr;
        // The writer asks for the items in order: walk on from the last one asked.
        if (cursorIndex_ == kNoCursor || cursorIndex_ > index) {
            cursor_ = this->begin();
            cursorIndex_ = 0;
        }
        for (; cursorIndex_ < index; ++cursorIndex_)
            ++cursor_;
        return new XMLArrayProxy(*cursor_, itemTag_);
    }
    // A new item appended for each element of the tag.
    Shipping* makeItem(const String& tag, const String&) override {
        if (!(tag == itemTag_))
            return nullptr;
        append(new T());
        return new XMLArrayProxy(this->back(), itemTag_);
    }
    void clear() override { deleteAll(); }
    void deleteAll() {
        cursorIndex_ = kNoCursor;
        List<T>::deleteAll();
    }

protected:
    virtual void append(T* item) { this->push_back(item); }

private:
    static constexpr std::uint64_t kNoCursor = ~std::uint64_t(0);
    const char* itemTag_;
    typename List<T>::const_iterator cursor_{};
    std::uint64_t cursorIndex_ = kNoCursor;
};

class PresetSettingList : public ShippedList<PresetSetting> {
public:
    PresetSettingList() : ShippedList("setting") {}
    PresetSettingList(const PresetSettingList& other) = default;

    virtual bool applyToElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const;
    virtual void readFromElement(ParameterList& element, std::uint64_t rowOffset, PresetRecord& record) const;

    const char* getName() const override { return "presetSettingList"; }
};

// Accepts the records whose key is one of the Guids of one ID field of a preset record.
class PresetKeyFilter : public PresetDatabase::Filter {
public:
    explicit PresetKeyFilter(const IDField& field) : field_(field) {}
    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override;

private:
    const IDField& field_;
};

// Restricts the presets a menu offers to the keys listed in a Guid field of another preset record: the
// record whose key the part's key parameter holds.
class PresetFilter : public XMLAssembly {
public:
    explicit PresetFilter(const String& type = String()) : type_(type) {}
    PresetFilter(const PresetFilter& other) = default;
    PresetFilter& operator=(const PresetFilter&) = delete;

    // The key filter for the part, or null when any step finds nothing.
    std::unique_ptr<PresetKeyFilter> makeKeyFilter(const ParameterList& element) const;

    std::uint64_t getCount() const override { return 3; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* findMember(const String& tag, const String& prefix) override;
    void clear() override;
    bool validate() override { return !type_.isEmpty(); }
    const char* getName() const override { return "filter"; }

    const String& getType() const { return type_; }
    const String& getKeyFilterField() const { return keyFilterField_; }
    PresetParameter& getKeyParameter() { return keyParameter_; }
    void setType(const String& type) { type_ = type; }
    void setKeyFilterField(const String& field) { keyFilterField_ = field; }

private:
    String type_;
    String keyFilterField_;
    PresetParameter keyParameter_;
};

class Preset : public XMLArray {
public:
    virtual Preset* clone() const { return new Preset(*this); }
    // Status codes of a slot.
    enum Status : std::int32_t {
        Current = 0,
        Missing = 1,
        StoreRequest = 2,
        ApplyRequest = 4,
        ChooseRequest = 8,
        Choosing = 9
    };

    explicit Preset(const String& type = String(), const String& menuName = String());
    Preset(const Preset& other);
    Preset& operator=(const Preset&) = delete;
    ~Preset() override;

    // The model.
    virtual bool matchesSubtype(std::int32_t value) const;
    // The parameter of the first setting of the field; one with an empty name when there is none.
    virtual PresetParameter findParameterForField(const String& field) const;
    // The field (as the parameter name) that the parameter maps to, and the column of a legacy mapping.
    virtual PresetParameter findFieldForParameter(const String& parameterName) const;

    // The application to a placed part.
    virtual bool update(ParameterList& element, PresetDatabase& database) const;
    virtual bool resolve(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const;
    virtual bool applyRecord(const Guid& key, PresetRecord& record, ParameterList& element, std::uint64_t slot,
                             PresetDatabase& database) const;
    virtual void store(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const;
    virtual void readElement(PresetRecord& record, ParameterList& element, std::uint64_t slot,
                             PresetDatabase& database) const;
    virtual bool chooseByName(ParameterList& element, std::uint64_t slot, PresetDatabase& database) const;
    virtual bool markMissing(ParameterList& element, std::uint64_t slot) const;
    virtual bool mapsParameter(const String& parameterName, PresetRecord& record, PresetDatabase& database) const;
    // Places one legacy value into the record's field that the parameter maps to (children included).
    virtual bool routeLegacyValue(PresetRecord& record, const String& parameterName, const Setting& value,
                                  std::uint64_t offset, PresetDatabase& database) const;

    // The lattice.
    std::uint64_t getCount() const override { return 9 + subtypes_.size(); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* makeItem(const String& tag, const String& prefix) override;
    void clear() override;
    bool validate() override { return !type_.isEmpty() && !menuName_.isEmpty(); }
    const char* getName() const override { return "preset"; }

    const String& getType() const { return type_; }
    const String& getMenuName() const { return menuName_; }
    const PresetFilter* getFilter() const { return filter_.get(); }
    void setFilter(PresetFilter* filter) { filter_.reset(filter); }
    PresetParameter& getNameParameter() { return nameParameter_; }
    PresetParameter& getEchoParameter() { return echoParameter_; }
    PresetParameter& getKeyParameter() { return keyParameter_; }
    const PresetParameter& getKeyParameter() const { return keyParameter_; }
    PresetParameter& getStatusParameter() { return statusParameter_; }
    PresetSettingList& getSettingList() { return settingList_; }
    const PresetSettingList& getSettingList() const { return settingList_; }
    IndexRange& getIndexRange() { return indexRange_; }
    std::vector<std::int32_t>& getSubtypes() { return subtypes_; }

    // The configuration list that holds the preset, where child presets are found.
    const PresetList* getOwner() const { return owner_; }
    void setOwner(const PresetList* owner) { owner_ = owner; }

private:
    // The keys of the database records on the current chain of child presets: a child whose key is
    // already on it is skipped, so a record that names itself or an ancestor ends the walk.
    using Chain = std::vector<Guid>;
    struct ChildStep;

    bool applyRecord(const Guid& key, PresetRecord& record, ParameterList& element, std::uint64_t slot,
                     PresetDatabase& database, Chain& chain) const;
    void readElement(PresetRecord& record, ParameterList& element, std::uint64_t slot, PresetDatabase& database,
                     Chain& chain) const;
    bool mapsParameter(const String& parameterName, PresetRecord& record, PresetDatabase& database, Chain& chain) const;
    bool routeLegacyValue(PresetRecord& record, const String& parameterName, const Setting& value, std::uint64_t offset,
                          PresetDatabase& database, Chain& chain) const;
    // Calls visit(child key, child record, child preset) for each child the four walks follow; stops when
    // visit answers true, and answers that. checkIgnored skips ignored child fields.
    template <class Visit>
    bool forEachChild(PresetRecord& record, PresetDatabase& database, Chain& chain, bool checkIgnored,
                      Visit visit) const;

    String type_;
    String menuName_;
    std::unique_ptr<PresetFilter> filter_;
    PresetParameter nameParameter_;
    PresetParameter echoParameter_;
    PresetParameter keyParameter_;
    PresetParameter statusParameter_;
    PresetSettingList settingList_;
    IndexRange indexRange_{0, 1};
    std::vector<std::int32_t> subtypes_;
    const PresetList* owner_ = nullptr;
};

// The presets of a library configuration, element "presetList".
class PresetList : public ShippedList<Preset> {
public:
    PresetList() : ShippedList("preset") {}
    PresetList(const PresetList&) = delete;

    // The first preset of the type whose key parameter has the name.
    virtual const Preset* findPreset(const String& type, const String& keyParameter) const;
    // Takes the preset.
    void addPreset(Preset* preset) { append(preset); }

    const char* getName() const override { return "presetList"; }

protected:
    // The presets of the list find child presets through it.
    void append(Preset* preset) override;
};

// The member of an assembly for a tag of its tag table (member i has tags[i]); null for other tags.
Shipping* findTaggedMember(XMLAssembly& owner, const char* const* tags, std::uint64_t count, const String& tag);

// A parameter of the list by name that is a text (string) parameter, or an integer one; null otherwise.
Parameter* findTextParameter(ParameterList& element, const String& name);
Parameter* findIntegerParameter(ParameterList& element, const String& name);

} // namespace kestrova
