// Storeys as attributes without a record, Guid texts, and the attribute index's text forms.
#include <gtest/gtest.h>

#include <cstring>

#include "Src/Environment/Guid.h"
#include "Src/Environment/HostServices.h"
#include "model/Storey.h"
#include "shipping/ShippingText.h"
#include "standin/MemoryAndUnicode.h"

using namespace kestrova;

namespace {

// Installs the basic services for the length of one test. ClassifyLevel does without them and is a
// plain TEST.
class WithBasicHost : public ::testing::Test {
protected:
    void SetUp() override { setHostServices(basics.table()); }
    void TearDown() override { setHostServices(nullptr); }
    standin::BasicServices basics;
};

TEST(StoreyTest, ClassifyLevel) {
    // The storey spans 3.0 to 6.0. The expected values are 16 below, 2 at the base, 4 in between,
    // 8 at the top and 1 above; a height of 3.00001, a whole tolerance off, still counts as the
    // base.
    const Storey storey(nullptr, String("Ground"), 1, 3.0, 3.0);
    const std::pair<double, int> cases[] = {{3.0, 2},      {3.000005, 2}, {3.00001, 2}, {6.0, 8},
                                            {6.000004, 8}, {2.0, 16},     {7.0, 1},     {4.5, 4}};
    for (auto [z, expected] : cases)
        EXPECT_EQ(storey.classifyLevel(z, 1e-5), expected) << z;
    // Without height the base level is tested first.
    EXPECT_EQ(Storey(nullptr, String(), 0, 3.0, 0.0).classifyLevel(3.0, 1e-5), Storey::OnLevel);
}

TEST_F(WithBasicHost, StoreyIsAnAttributeWithoutRecord) {
    hostapi::StoreyRecord record;
    record.index = 2;
    record.number = 3;
    record.level = 6.0;
    const char16_t name[] = u"Dach\u00fc";
    // The size is in bytes and includes the terminating zero: six UTF-16 units make 12 bytes.
    std::memcpy(record.name, name, sizeof name);
    Storey storey(nullptr, record, 3.5);
    EXPECT_EQ(storey.getIndex().index, 2);
    EXPECT_EQ(storey.getNumber(), 3);
    // The single UTF-16 unit 00FC becomes the two UTF-8 bytes C3 BC.
    EXPECT_EQ(storey.getName(), String("Dach\xC3\xBC"));
    EXPECT_DOUBLE_EQ(storey.getHeight(), 3.5);
    EXPECT_TRUE(storey.getFlag());
    // The record's flag has the opposite sense: the default record gives true, and 1 gives false.
    record.flag = 1;
    EXPECT_FALSE(Storey(nullptr, record, 0).getFlag());
    EXPECT_EQ(storey.getType(), 0);
    EXPECT_FALSE(storey.isValid()); // its blank header has index 0
    EXPECT_EQ(storey.makeRecordCopy(), nullptr);
    EXPECT_EQ(storey.getRecordMemo(), nullptr);

    // The caller owns the clone. Changing the original's name and index afterwards must not reach
    // it, which the final inequality shows.
    std::unique_ptr<Attribute> copy(storey.clone());
    EXPECT_TRUE(*static_cast<Storey*>(copy.get()) == storey);
    storey.setName(String("Attic"));
    EXPECT_EQ(storey.getName(), String("Attic"));
    storey.setIndex(AttributeIndex(5));
    EXPECT_FALSE(*static_cast<Storey*>(copy.get()) == storey);
}

TEST_F(WithBasicHost, GuidTexts) {
    const Guid guid(String("0123abcd-4567-89ab-cdef-0123456789AB"));
    ASSERT_TRUE(guid.isValid());
    // Input may mix upper and lower case, but the text always comes out in capitals.
    EXPECT_EQ(guid.toString(), String("0123ABCD-4567-89AB-CDEF-0123456789AB"));
    char buffer[256];
    EXPECT_EQ(std::strcmp(guid.toChars(buffer), "0123ABCD-4567-89AB-CDEF-0123456789AB"), 0);
    String text;
    guid.getText(text);
    EXPECT_EQ(Guid(text), guid);
    EXPECT_FALSE(Guid().isValid());
    EXPECT_FALSE(Guid(String("not a guid")).isValid());
    // Invalid Guids hash too, and equally. The next check uses a text that differs only in its
    // last digit.
    EXPECT_EQ(Guid().hash(), Guid().hash());
    EXPECT_NE(guid.hash(), Guid(String("0123ABCD-4567-89AB-CDEF-0123456789AC")).hash());
}

TEST_F(WithBasicHost, AttributeIndexTexts) {
    // 65536 - 12 = 65524.
    EXPECT_EQ(toString(AttributeIndex(-12, 3)), String("65524")); // the 16 bits read as unsigned
    EXPECT_EQ(toString(AttributeIndex(32767)), String("32767"));
    String out;
    ShippingText<AttributeIndex>::write(AttributeIndex(-1, 1), out);
    EXPECT_EQ(out, String("65535"));
    AttributeIndex read(1, 1);
    // 65541 - 65536 = 5.
    EXPECT_TRUE(ShippingText<AttributeIndex>::read(String("65541"), read)); // the low 16 bits
    EXPECT_EQ(read.index, 5);
    EXPECT_EQ(read.flag, 1); // the flag byte stays
    EXPECT_TRUE(ShippingText<AttributeIndex>::read(String("65535"), read));
    EXPECT_EQ(read.index, -1);
    // Text without a number also returns true and sets the index to 0, so the result does not tell
    // a caller that parsing failed.
    EXPECT_TRUE(ShippingText<AttributeIndex>::read(String("x"), read));
    EXPECT_EQ(read.index, 0);
}

} // namespace
