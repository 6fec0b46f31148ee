#pragma once
// The whole Vozidoziz add-on in the test process, started by the stand-in host as the host starts the
// built library (standin::ProductTest).
#include "CoveringsAddon.h"

#include "standin/ProductTest.h"

namespace coveringstest {

using namespace kestrova;
using namespace coverings;
using standin::Registrations;
using standin::registrationsOf;

class CoveringsTest : public standin::ProductTest<CoveringsAddon> {
protected:
    CoveringsTest() : ProductTest("vozidoziz", "coverings") {}

    static CoveringsAddon* coveringsAddon() { return product(); }
};

} // namespace coveringstest
