// The stand-in's own parameter section: what it writes reads back whole, and nothing else reads.
#include <gtest/gtest.h>

#include "standin/LibraryParts.h"

namespace {

using standin::LibraryParts;
using standin::PartParameter;

TEST(LibraryParts, TheParameterSectionReadsBackOnlyWhole) {
    const std::vector<PartParameter> parameters = {
        PartParameter::number("A", hostapi::paramtypeid::Length, 1.5),
        PartParameter::text("mat", "\xC3\xA9t\xC3\xA9"),
        PartParameter::grid("pens", hostapi::paramtypeid::Pen, 3, 2, {1, 2, 3, 4, 5, 6}),
    };
    const std::vector<std::uint8_t> bytes = LibraryParts::encodeParameters(parameters, 0.5, 0.7);
    std::vector<PartParameter> read;
    double a = 0, b = 0;
    ASSERT_TRUE(LibraryParts::decodeParameters(bytes.data(), bytes.size(), read, a, b));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0.7);
    EXPECT_EQ(read[1].texts, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(read[2].values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read[2].rows, 3);

    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<std::uint8_t> wrongMagic = bytes;
    wrongMagic[0] ^= 1;
    for (const auto& bad :
         {std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), longer, wrongMagic, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(LibraryParts::decodeParameters(bad.data(), bad.size(), read, a, b));
    EXPECT_FALSE(LibraryParts::decodeParameters(nullptr, 0, read, a, b));
}

} // namespace
