#pragma once
// Preset classes built from a table: one row per field (name, kind, value count, default). A product's
// preset class derives from TablePreset<Class> and supplies its type name and its rows; the constructor
// adds the fields in row order, and copy, clone and the XML element name come with the template.
#include <cstdint>
#include <span>

#include "presets/PresetRecord.h"

namespace kestrova {

struct PresetFieldRow {
    enum class Kind { Real, Angle, Boolean, Int32, String };

    // A number field; a boolean default is any number other than 0, an angle default is in radians.
    constexpr PresetFieldRow(const char* name_, Kind kind_, std::uint32_t count_, double number_)
        : name(name_), kind(kind_), count(count_), number(number_) {}
    // A text field.
    constexpr PresetFieldRow(const char* name_, std::uint32_t count_, const char* text_)
        : name(name_), kind(Kind::String), count(count_), text(text_) {}

    const char* name;
    Kind kind;
    std::uint32_t count;
    double number = 0.0;
    const char* text = "";
};

// A new field of the row's kind holding count copies of its default; throws std::bad_alloc.
PresetField* makePresetField(const PresetFieldRow& row);
// Adds a field per row, in row order.
void addPresetFields(PresetRecord& record, std::span<const PresetFieldRow> rows);

// Class supplies `static constexpr const char* kTypeName` and `static std::span<const PresetFieldRow> fields()`.
template <class Class> class TablePreset : public PresetRecord {
public:
    TablePreset() : PresetRecord(false) { addPresetFields(*this, Class::fields()); }
    TablePreset(const TablePreset& other) = default;

    PresetRecord* clone() const override { return new Class(static_cast<const Class&>(*this)); }
    String getTypeName() const override { return String(Class::kTypeName); }
    const char* getName() const override { return Class::kTypeName; }
};

} // namespace kestrova
