// The keynote record and its key: names, content, the XML forms of both and of the key proxies.
#include "KeynotesFixture.h"

using namespace keynotestest;

TEST_F(KeynotesTest, Smoke) {
    auto k = put(*db(), key('1'), "1.1", TaggedIndex(), "Concrete");
    EXPECT_EQ(str(k->getFullName()), "1.1: Concrete");
}
