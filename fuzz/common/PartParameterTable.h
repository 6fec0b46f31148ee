#pragma once
// A library part's parameter table from a fuzz input: up to 23 parameters of the given names (each
// name once), of every kind, plain or arrays; text cells take one of the given texts, numbers the
// input's reals, integer cells a whole number within the given range.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzInput.h"
#include "standin/LibraryParts.h"

namespace fuzzinput {

struct TableShape {
    std::span<const char* const> names;
    std::span<const char* const> texts;
    int rowChoices = 5;      // an array has 1 to rowChoices - 1 rows (a shape of 0 mod rowChoices: no array)
    bool tallRows = false;   // the shape's top bit makes the rows 16 times as many
    int columnChoices = 3;   // 1 to columnChoices columns
    double wholeLowest = -4; // the range of an integer cell
    double wholeHighest = 11;
};

inline std::vector<standin::PartParameter> parameterTable(Input& in, const TableShape& shape) {
    static constexpr std::int32_t kinds[] = {hostapi::paramtypeid::Length,  hostapi::paramtypeid::Angle,
                                             hostapi::paramtypeid::Integer, hostapi::paramtypeid::Boolean,
                                             hostapi::paramtypeid::Text,    hostapi::paramtypeid::Real};
    std::vector<standin::PartParameter> out;
    const int count = in.byte() % 24;
    for (int i = 0; i < count && !in.done(); ++i) {
        standin::PartParameter p;
        p.name = shape.names[in.byte() % shape.names.size()];
        p.typeID = kinds[in.byte() % std::size(kinds)];
        const int form = in.byte();
        p.array = form % shape.rowChoices != 0;
        p.rows = p.array ? 1 + form % shape.rowChoices * (shape.tallRows && (form & 0x80) ? 16 : 1) : 1;
        p.columns = p.array ? 1 + (form >> 3) % shape.columnChoices : 1;
        for (std::int32_t c = 0; c < p.rows * p.columns; ++c) {
            if (p.typeID == hostapi::paramtypeid::Text) {
                p.texts.push_back(shape.texts[in.byte() % shape.texts.size()]);
            } else {
                const double v = in.real();
                // A NaN or an overflow has no integer: 0.
                const double whole = std::isfinite(v) ? std::clamp(v * 8, shape.wholeLowest, shape.wholeHighest) : 0.0;
                p.values.push_back(p.typeID == hostapi::paramtypeid::Integer ? double(std::int16_t(whole)) : v);
            }
        }
        const bool again = std::any_of(out.begin(), out.end(), [&](const auto& other) { return other.name == p.name; });
        if (!again)
            out.push_back(std::move(p));
    }
    return out;
}

} // namespace fuzzinput
