// The owning containers: detaching an element by position.
#include "shipping/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct Item {
    explicit Item(int v) : value(v) {}
    Item* clone() const { return new Item(*this); }
    int value;
};

TEST(OwningContainers, TakeAtDetachesOrThrowsPastTheEnd) {
    kestrova::Vector<Item> items;
    items.push_back(new Item(1));
    items.push_back(new Item(2));
    std::unique_ptr<Item> taken(items.takeAt(0));
    EXPECT_EQ(taken->value, 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->value, 2);
    EXPECT_THROW(items.takeAt(1), std::out_of_range);
    EXPECT_THROW(items.takeAt(static_cast<std::size_t>(-1)), std::out_of_range);
    EXPECT_EQ(items.size(), 1u);
}

} // namespace
