#pragma once
// ParameterLink: names one parameter of a ParameterList, by name or else by a non-zero index, and a
// cell of it (all bits set in the row or the column: every row or column).
#include <cstdint>

#include "Src/Environment/String.h"

namespace kestrova {

class Parameter;

class ParameterLink {
public:
    static constexpr std::uint64_t Every = ~std::uint64_t(0);

    ParameterLink(const String& name, std::uint64_t row = Every, std::uint64_t column = Every)
        : name(name), row(row), column(column) {}
    ParameterLink(std::int16_t index, std::uint64_t row = Every, std::uint64_t column = Every)
        : row(row), column(column), index(index) {}
    ParameterLink(const ParameterLink&) = default;
    ParameterLink& operator=(const ParameterLink&) = default;
    virtual ~ParameterLink() = default;
    virtual ParameterLink* clone() const { return new ParameterLink(*this); }

    // With two names the names decide; otherwise both indexes must be the same and not 0.
    bool operator==(const ParameterLink& other) const;
    bool operator!=(const ParameterLink& other) const { return !(*this == other); }
    // The parameter of the link's name, or without a name the one of its non-zero index.
    bool matches(const Parameter& parameter) const;

    String name;
    std::uint64_t row = Every;
    std::uint64_t column = Every;
    std::int16_t index = 0;
};

} // namespace kestrova
