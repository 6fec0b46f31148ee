#include "Src/Environment/ContainerErrors.h"

#include <stdexcept>

namespace kestrova {

void throwOutOfRange() {
    throw std::out_of_range("");
}

void throwSubscriptError() {
    throw std::out_of_range("invalid vector<T> subscript");
}

void throwVectorTooLong() {
    throw std::length_error("vector<T> too long");
}

void throwListTooLong() {
    throw std::length_error("list<T> too long");
}

} // namespace kestrova
