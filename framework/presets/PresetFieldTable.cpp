/*
 * Turns table rows into preset fields: addPresetFields has makePresetField build the field for a
 * row, then hands it to the record under the row's name.
 */
#include "presets/PresetFieldTable.h"

#include <memory>

namespace kestrova {

PresetField* makePresetField(const PresetFieldRow& row) {
    switch (row.kind) {
    case PresetFieldRow::Kind::Real:
        return new RealField(row.number, row.count);
    case PresetFieldRow::Kind::Angle:
        return new AngleField(row.number, row.count);
    case PresetFieldRow::Kind::Boolean:
        return new BooleanField(row.number != 0.0, row.count);
    case PresetFieldRow::Kind::Int32:
        // The cast drops the fraction: a default of 2.9 is stored as 2.
        return new Int32Field(std::int32_t(row.number), row.count);
    case PresetFieldRow::Kind::String:
        break;
    }
    // Every kind without a return above ends here, so the result is never null.
    return new StringField(StringSetting(String(row.text)), row.count);
}

void addPresetFields(PresetRecord& record, std::span<const PresetFieldRow> rows) {
    for (const PresetFieldRow& row : rows)
        record.addField(String(row.name), makePresetField(row));
}

} // namespace kestrova
