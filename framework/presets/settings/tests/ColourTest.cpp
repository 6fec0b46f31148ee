// Colour: channel conversions and equality within 1e-5.
#include <gtest/gtest.h>

#include <cstdint>

#include "presets/Colour.h"

using kestrova::Colour;

namespace {

TEST(Colour, ChannelsConvertWithHalfRoundingUp) {
    // The middle value gives 32768 * 255 / 65535 = 127.502, hence 128 in eight bits.
    const Colour c(std::uint16_t(65535), std::uint16_t(32768), std::uint16_t(0), std::uint16_t(65535));
    std::uint16_t r = 1, g = 1, b = 1;
    c.getRGB16(r, g, b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 32768);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c.getRed8(), 255);
    EXPECT_EQ(c.getGreen8(), 128);
    EXPECT_EQ(c.getBlue8(), 0);
    EXPECT_EQ(c.getAlpha8(), 255);

    // Both scales land on a half here: 0.5 * 65535 = 32767.5 gives 32768, and 0.5 * 255 = 127.5
    // gives 128.
    const Colour half(0.5, 0.5, 0.5, 0.5);
    half.getRGB16(r, g, b);
    EXPECT_EQ(r, 32768);
    EXPECT_EQ(half.getRed8(), 128);

    EXPECT_EQ(Colour(), Colour(std::uint16_t(0), std::uint16_t(0), std::uint16_t(0), std::uint16_t(65535)));
    // Takes the channels of c with alpha 0.25; opaque below sets alpha back to full.
    const Colour faded(c, 0.25);
    EXPECT_EQ(faded, Colour(1.0, 32768 / 65535.0, 0.0, 0.25));
    EXPECT_EQ(Colour::opaque(faded), c);
    double red = 0, green = 0, blue = 0;
    faded.getRGB(red, green, blue);
    EXPECT_EQ(red, 1.0);
    EXPECT_EQ(blue, 0.0);
}

TEST(Colour, EqualWithinTheTolerance) {
    // Red differs by 0.000005, under the bound; the next pair differs by 0.00002, over it.
    EXPECT_EQ(Colour(0.5, 0.2, 0.1, 1.0), Colour(0.500005, 0.2, 0.1, 1.0));
    EXPECT_FALSE(Colour(0.5, 0.2, 0.1, 1.0) == Colour(0.50002, 0.2, 0.1, 1.0));
    // Alpha counts in the comparison as well.
    EXPECT_FALSE(Colour(0.5, 0.2, 0.1, 1.0) == Colour(0.5, 0.2, 0.1, 0.9));
}

} // namespace
