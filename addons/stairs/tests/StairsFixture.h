#pragma once
// The whole Ziduva add-on in the test process, started by the stand-in host as the host starts the built
// library (standin::ProductTest).
#include "StairsAddon.h"

#include "data/PartParameters.h"
#include "elements/Object.h"
#include "standin/ProductTest.h"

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
