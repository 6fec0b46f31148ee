#pragma once
// The whole Ziduva add-on in the test process, started by the stand-in host as the host starts the built
// library (standin::ProductTest).
#include "StairsAddon.h"

#include "data/PartParameters.h"
#include "data/Stair.h"
#include "elements/Object.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ProductTest.h"
#include "standin/StairParts.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace stairstest {

using namespace kestrova;
using namespace stairs;
using standin::registrationsOf;

class StairsTest : public standin::ProductTest<StairsAddon> {
protected:
    StairsTest() : ProductTest("ziduva", "stairs") {}

    static StairsAddon* stairsAddon() { return product(); }
};

// A project of one storey whose plan holds one observed stair along a straight flight 3 long from the origin (width 1,
// so its sides run at y 0.5 on the left and -0.5 on the right), with the stand-in's behaviours of the
// stair and railing parts.
class StairInPlanTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        host_->library().setBehaviour("Kestrova Stair", &standin::stairPartBehaviour);
        host_->library().setBehaviour("Kestrova Railing", &standin::railingPartBehaviour);
        host_->openProject("/tmp/ziduva-stair-in-plan.pln");
        standin::DatabaseRegistry& registry = standin::elementAreas().elements.registry();
        registry.storeys = {{0, 1, 0.0, "", 0}};
        registry.currentStorey = 0;
        stair_ = std::make_unique<Stair>(true, std::int32_t(Stair::Variation));
        // Not a stair placed by the user: the creator leaves it alone.
        findTyped<BooleanParameter>(stair_->getParameters(), "isNew")->putValue(false, 0, 0);
        ASSERT_TRUE(plan().storeElement(*stair_, true));
        StairNodes path;
        for (const double x : {0.0, 3.0})
            path.push_back(std::make_unique<StairPoint>(PolyPoint(CadPoint(x, 0, 0), 0.0, 0), StairPoint::Flight));
        StairParameters(stair_->getParameters(), false).writeDesign(path);
        ASSERT_TRUE(plan().storeElement(*stair_));
        stair_->setNew(false);
        ASSERT_TRUE(plan().storeElement(*stair_));
        ASSERT_TRUE(stair_->setObserved(true));
    }
    void TearDown() override {
        stair_.reset();
        StairsTest::TearDown();
    }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }

    std::unique_ptr<Stair> stair_;
};

// Column c of a stair or railing part's array parameter of that name and class, row by row.
template <class P> std::vector<double> column(const Object& o, const char* name, std::uint64_t c = 0) {
    const P* p = findTyped<P>(o.getParameters(), name);
    if (!p)
        throw std::logic_error(name);
    std::vector<double> rows;
    for (std::uint64_t r = 0; r < p->getDim1(); ++r)
        rows.push_back(double(cellOf(*p, r, c)));
    return rows;
}

// The stair's "flightType" rows.
inline std::vector<std::string> types(const Object& o) {
    const auto* p = findTyped<StringParameter>(o.getParameters(), "flightType");
    if (!p)
        throw std::logic_error("flightType");
    std::vector<std::string> rows;
    for (std::uint64_t r = 0; r < p->getDim1(); ++r)
        rows.emplace_back(p->getValues()[r].getText(), std::size_t(p->getValues()[r].getByteLength()));
    return rows;
}

} // namespace stairstest
