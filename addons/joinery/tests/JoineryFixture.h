#pragma once
// The whole Ruzevuv add-on in the test process, started by the stand-in host as the host starts the
// built library (standin::ProductTest).
#include "JoineryAddon.h"
#include "data/ScheduleDatabase.h"

#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ProductTest.h"

namespace joinerytest {

using namespace kestrova;
using namespace joinery;
using standin::Registrations;
using standin::registrationsOf;

class JoineryTest : public standin::ProductTest<JoineryAddon> {
protected:
    JoineryTest() : ProductTest("ruzevuv", "joinery") {}

    static JoineryAddon* joineryAddon() { return product(); }
};

} // namespace joinerytest
