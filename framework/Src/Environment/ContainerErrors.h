#pragma once
// The container exceptions of the framework with their fixed texts, which callers and reports rely on
// (the standard library's own messages differ between implementations).
namespace kestrova {

// std::out_of_range with an empty message: a cell outside a parameter grid.
[[noreturn]] void throwOutOfRange();
// std::out_of_range "invalid vector<T> subscript".
[[noreturn]] void throwSubscriptError();
// std::length_error "vector<T> too long": growth past a vector's maximum.
[[noreturn]] void throwVectorTooLong();
// std::length_error "list<T> too long": growth past a list's maximum.
[[noreturn]] void throwListTooLong();

} // namespace kestrova
