// The container exceptions keep their fixed texts, whatever the standard library would say.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "Src/Environment/ContainerErrors.h"

namespace {

// Only E and classes derived from it are caught here; an exception of another class leaves the
// helper and fails the test.
template <class E> std::string messageOf(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (const E& e) {
        return e.what();
    }
    // A thrower that returns normally gives this text, which differs from the expected ones, the
    // empty text included.
    return "(no exception)";
}

TEST(ContainerErrors, EachThrowsItsClassWithItsText) {
    EXPECT_EQ(messageOf<std::out_of_range>(kestrova::throwOutOfRange), "");
    EXPECT_EQ(messageOf<std::out_of_range>(kestrova::throwSubscriptError), "invalid vector<T> subscript");
    EXPECT_EQ(messageOf<std::length_error>(kestrova::throwVectorTooLong), "vector<T> too long");
    EXPECT_EQ(messageOf<std::length_error>(kestrova::throwListTooLong), "list<T> too long");
}

} // namespace
