#pragma once
// Unicode character data of the stand-in host (generated into UnicodeTables.cpp by UnicodeTables.py).
#include <cstddef>

namespace standin::unicode_tables {

struct CodeRange {
    char32_t first;
    char32_t last;
};
struct CaseMapping {
    char32_t from;
    char32_t to;
};

extern const CodeRange letters[];
extern const std::size_t lettersCount;
extern const CodeRange digits[];
extern const std::size_t digitsCount;
extern const CaseMapping upperCase[]; // sorted by from
extern const std::size_t upperCaseCount;
extern const CaseMapping lowerCase[];
extern const std::size_t lowerCaseCount;

} // namespace standin::unicode_tables
