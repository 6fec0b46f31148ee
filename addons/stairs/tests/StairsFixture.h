#pragma once
// The whole Ziduva add-on in the test process, started by the stand-in host as the host starts the built
// library (standin::ProductTest).
#include "StairsAddon.h"

#include "standin/ProductTest.h"

namespace stairstest {

using namespace kestrova;
using namespace stairs;
using standin::registrationsOf;

class StairsTest : public standin::ProductTest<StairsAddon> {
protected:
    StairsTest() : ProductTest("ziduva", "stairs") {}

    static StairsAddon* stairsAddon() { return product(); }
};

} // namespace stairstest
