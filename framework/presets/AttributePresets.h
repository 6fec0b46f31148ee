#pragma once
// The drawing-attribute presets that library parts share: line attributes, section attributes, text
// style and view attributes. Each record ships under its type name, or under an element name given at
// construction (such a record is a child record: it ships no cut, edit or name).
#include <span>

#include "presets/PresetFieldTable.h"

namespace kestrova {

// Three Boolean values from three flags (bold, italic, underline).
class PresetFontEffectField : public BooleanField {
public:
    PresetFontEffectField(bool first, bool second, bool third);
};

class AttributePreset : public PresetRecord {
public:
    AttributePreset(const AttributePreset& other) = default;

    String getTypeName() const override { return String(typeName_); }
    const char* getName() const override { return elementName_ ? elementName_ : typeName_; }
    const char* getElementName() const { return elementName_; }

protected:
    AttributePreset(const char* typeName, const char* elementName, std::span<const PresetFieldRow> rows);

private:
    const char* typeName_;
    const char* elementName_; // not owned; null ships under the type name
};

class LineAttributesPreset : public AttributePreset {
public:
    explicit LineAttributesPreset(const char* elementName = nullptr);
    LineAttributesPreset(const LineAttributesPreset& other) = default;
    PresetRecord* clone() const override { return new LineAttributesPreset(*this); }
};

class SectionAttributesPreset : public AttributePreset {
public:
    explicit SectionAttributesPreset(const char* elementName = nullptr);
    SectionAttributesPreset(const SectionAttributesPreset& other) = default;
    PresetRecord* clone() const override { return new SectionAttributesPreset(*this); }
};

class TextStylePreset : public AttributePreset {
public:
    explicit TextStylePreset(const char* elementName = nullptr);
    TextStylePreset(const TextStylePreset& other) = default;
    PresetRecord* clone() const override { return new TextStylePreset(*this); }
};

class ViewAttributesPreset : public AttributePreset {
public:
    explicit ViewAttributesPreset(const char* elementName = nullptr);
    ViewAttributesPreset(const ViewAttributesPreset& other) = default;
    PresetRecord* clone() const override { return new ViewAttributesPreset(*this); }
};

// Registers the four attribute presets, in the order line, section, text style, view, with their display
// names (STRS 32707 items 6 to 9) and the legacy names older preset files store them under. Every add-on
// that offers presets registers these first.
void registerAttributePresetTypes();

} // namespace kestrova
