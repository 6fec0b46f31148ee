/*
 * Builds four preset records from constant field tables and registers one of each with the preset
 * database. Each concrete constructor passes its type name, its table and the optional element
 * name to the AttributePreset constructor, which hands the rows to addPresetFields. Only the text
 * style adds a further field by hand.
 */
#include "presets/AttributePresets.h"

#include "Src/Environment/Host.h"
#include "presets/PresetDatabase.h"

namespace kestrova {

namespace {

using Kind = PresetFieldRow::Kind;

constexpr PresetFieldRow kLineRows[] = {
    {"linePen", Kind::Int32, 1, 1},
    {"lineType", Kind::Int32, 1, 1},
};

constexpr PresetFieldRow kSectionRows[] = {
    {"sectionPen", Kind::Int32, 1, 1},         {"sectionFillPen", Kind::Int32, 1, 1},
    {"sectionFillBkgdPen", Kind::Int32, 1, 1}, {"sectionFillType", Kind::Int32, 1, 1},
    {"sectionLineType", Kind::Int32, 1, 1},
};

// "textEffects" is the font effect field, added beside these.
constexpr PresetFieldRow kTextRows[] = {
    {"textFont", 1, "Arial"},  {"textScript", 1, "Western"},   {"textSize", Kind::Real, 1, 3.0},
    {"textSizeUnit", 1, "mm"}, {"textPen", Kind::Int32, 1, 1},
};

constexpr PresetFieldRow kViewRows[] = {
    {"viewPen", Kind::Int32, 1, 1},      {"viewFillPen", Kind::Int32, 1, 1},  {"viewFillBkgdPen", Kind::Int32, 1, 1},
    {"viewFillType", Kind::Int32, 1, 1}, {"viewLineType", Kind::Int32, 1, 1},
};

} // namespace

// The base gets 3 as its value count, and the flags then go to indexes 0, 1 and 2, so their order
// here is the order in the field.
PresetFontEffectField::PresetFontEffectField(bool first, bool second, bool third) : BooleanField(false, 3) {
    setTypedValue(first, 0);
    setTypedValue(second, 1);
    setTypedValue(third, 2);
}

// Both name pointers are stored as given, so the strings must outlive the record and every clone
// of it.
AttributePreset::AttributePreset(const char* typeName, const char* elementName, std::span<const PresetFieldRow> rows)
    : PresetRecord(elementName != nullptr), typeName_(typeName), elementName_(elementName) {
    addPresetFields(*this, rows);
}

LineAttributesPreset::LineAttributesPreset(const char* elementName)
    : AttributePreset("LineAttributes", elementName, kLineRows) {}

SectionAttributesPreset::SectionAttributesPreset(const char* elementName)
    : AttributePreset("SectionAttributes", elementName, kSectionRows) {}

TextStylePreset::TextStylePreset(const char* elementName) : AttributePreset("TextStyle", elementName, kTextRows) {
    addField(String("textEffects"), new PresetFontEffectField(false, false, false));
}

ViewAttributesPreset::ViewAttributesPreset(const char* elementName)
    : AttributePreset("ViewAttributes", elementName, kViewRows) {}

void registerAttributePresetTypes() {
    const Host& host = Host::instance();
    // Records come in without an element name, so they answer to their type name.
    const auto add = [&host](PresetRecord* preset, int item, const char* legacy) {
        PresetDatabase::registerType(preset, host.getResourceString(presettext::kList, item), String(legacy), 2);
    };
    // The item number picks the display name, so each must stay paired with its type: 6 belongs to
    // the line preset, 9 to the view preset.
    add(new LineAttributesPreset, 6, "KT Attributes - Preset Linetype");
    add(new SectionAttributesPreset, 7, "KT Attributes - Preset Section");
    add(new TextStylePreset, 8, "KT Attributes - Preset Text Style");
    add(new ViewAttributesPreset, 9, "KT Attributes - Preset Projection");
}

} // namespace kestrova
