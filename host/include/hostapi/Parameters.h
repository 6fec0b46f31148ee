#pragma once
// Library-part parameters as the host hands them over. A parameter handle is a host memory handle
// holding ParameterRecords one after the other; its record count is its size divided by
// sizeof(ParameterRecord), rounded down. Texts of 8 bits are UTF-8; UTF-16 texts are code units.
#include <cstdint>

namespace hostapi {

// Host type codes of library-part parameters.
namespace paramtypeid {
constexpr std::int32_t Integer = 1;
constexpr std::int32_t Length = 2;
constexpr std::int32_t Angle = 3;
constexpr std::int32_t Real = 4;
constexpr std::int32_t LightSwitch = 5;
constexpr std::int32_t Colour = 6;
constexpr std::int32_t Intensity = 7;
constexpr std::int32_t LineType = 8;
constexpr std::int32_t Material = 9;
constexpr std::int32_t FillPattern = 10;
constexpr std::int32_t Pen = 11;
constexpr std::int32_t Text = 12;
constexpr std::int32_t Boolean = 13;
constexpr std::int32_t Separator = 14;
constexpr std::int32_t Title = 15;
} // namespace paramtypeid

namespace paramkind {
constexpr std::int16_t Single = 0;
constexpr std::int16_t Array = 2; // every other kind carries no values
} // namespace paramkind

constexpr int ParameterNameBytes = 32;  // a full field has no terminating 0
constexpr int ParameterTextUnits = 128; // UTF-16 units, a terminating 0 included

// One parameter of a library part or a placed element.
struct ParameterRecord {
    std::int32_t typeID = 0;
    std::int16_t index = 0;
    std::int16_t kind = paramkind::Single;
    char name[ParameterNameBytes] = {};
    unsigned short description[ParameterTextUnits] = {};
    std::int32_t dim1 = 0; // rows
    std::int32_t dim2 = 0; // columns
    std::int16_t flags = 0;
    // Kind Single: a number in real, or a text parameter's text in place. Kind Array: a handle of
    // dim1 x dim2 values row by row, as doubles, or for texts each text's units and a 0 unit.
    union Value {
        double real;
        unsigned short text[ParameterTextUnits];
        char** array;
    } value = {};
};

// One cell sent with the host's parameter-change request; cell indices count from 1 in arrays.
struct ParameterChange {
    char name[ParameterNameBytes] = {};
    std::int16_t index = 0;
    std::int32_t ind1 = 0;
    std::int32_t ind2 = 0;
    const unsigned short* text = nullptr; // UTF-16, 0-terminated
    double real = 0.0;
};

} // namespace hostapi
