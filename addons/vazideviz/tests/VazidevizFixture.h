#pragma once
// The whole Zadovirev add-on in the test process, started by the stand-in host as the host starts the
// built library (standin::ProductTest).
#include "HalvenkAddon.h"

#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ProductTest.h"

namespace vazideviztest {

using namespace kestrova;
using namespace halvenk;
using standin::Registrations;
using standin::registrationsOf;

class VazidevizTest : public standin::ProductTest<HalvenkAddon> {
protected:
    VazidevizTest() : ProductTest("zadovirev", "vazideviz") {}

    static HalvenkAddon* halvenkAddon() { return product(); }
};

} // namespace vazideviztest
