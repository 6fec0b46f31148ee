// The path elements' filter: what it accepts, and that its copies filter alike.
#include <gtest/gtest.h>

#include <memory>

#include "elements/DraftingLines.h"
#include "elements/Object.h"
#include "input/IsPolygon.h"

using namespace kestrova;

// Clone and original go through the same checks, so a copy that lost its type or its filter bits
// would fail here. The elements are default-constructed with no geometry set, so what separates
// the three accepted ones from the rejected Object is their type.
TEST(IsPolygon, AcceptsCirclesLinesAndElementsWithAPolygon) {
    const IsPolygon filter(6, element_id(), false, true, false);
    const std::unique_ptr<Drawing::Filter> copy(filter.clone());
    ASSERT_NE(dynamic_cast<IsPolygon*>(copy.get()), nullptr);
    EXPECT_EQ(copy->filterBits, 6u);
    const Circle circle;
    const LineElement line;
    const PolyLine polyline;
    const Object object;
    for (const Drawing::Filter* f :
         {static_cast<const Drawing::Filter*>(&filter), static_cast<const Drawing::Filter*>(copy.get())}) {
        EXPECT_TRUE(f->accept(circle));
        EXPECT_TRUE(f->accept(line));
        EXPECT_TRUE(f->accept(polyline));
        EXPECT_FALSE(f->accept(object));
    }
}
