// Arbitrary "kestDimensions" and "kestDimensionHotspots" answers of a schedule object's script (rows,
// columns and values from the input, negative and extreme numbers among them) through the dimensioning
// of the object: no crash, no hang, no read outside an array, and no dimension with fewer than two points.
#include "ScheduleFuzz.h"
#include "data/Collation.h"
#include "data/Schedule.h"
#include "data/ScheduleDimensions.h"

#include "elements/Dimension.h"
#include "elements/Object.h"
#include "model/EditManager.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using schedulefuzz::Guid;
using schedulefuzz::String;
using standin::PartParameter;

// The grids the object's script will answer with. The vectors must hold rows times columns values,
// row counts and column counts being kept beside them.
struct Answer {
    std::int32_t rows = 0, columns = 0, hotspotRows = 0, hotspotColumns = 0;
    std::vector<double> lines, hotspots;
};

// One shared instance joins the two sides: the fuzz entry fills it, and the part's behaviour, a
// lambda without captures, reads it whenever the script runs.
Answer& answer() {
    static Answer a;
    return a;
}

// The part is defined once. What differs between inputs reaches it only through answer(), so the
// library need not be rebuilt.
schedulefuzz::Project& project() {
    static auto* made = [] {
        auto* p = new schedulefuzz::Project;
        namespace type = hostapi::paramtypeid;
        standin::StoredPart part;
        part.documentName = "Sched";
        // The size 2 by 3 is repeated in the parameters "A" and "B", and the item's box in the
        // fuzz entry, 10 to 12 by 20 to 23, is built on it.
        part.a = 2;
        part.b = 3;
        part.parameters = {PartParameter::number("A", type::Length, 2),
                           PartParameter::number("B", type::Length, 3),
                           PartParameter::grid("kestShowDims", type::Boolean, 4, 1, {1, 1, 1, 1}),
                           PartParameter::number("updateAll", type::Integer, 0),
                           PartParameter::grid("kestDimensions", type::Integer, 1, 7, {0, 0, 0, 0, 0, 0, 0}),
                           PartParameter::grid("kestDimensionHotspots", type::Length, 1, 2, {0, 0}),
                           PartParameter::number("kestSillHeight", type::Length, 0.9)};
        p->library().addPart(part);
        // Replaces both grids whole, shape included, so the one-row grids declared above do not
        // limit the answer. Name and type are taken from the parameter being replaced, so only
        // shape and values change.
        p->library().setBehaviour("Sched", [](std::vector<PartParameter>& ps, const std::vector<std::string>&) {
            const Answer& a = answer();
            for (PartParameter& q : ps) {
                if (q.name == "kestDimensions")
                    q = PartParameter::grid(q.name, q.typeID, a.rows, a.columns, a.lines);
                if (q.name == "kestDimensionHotspots")
                    q = PartParameter::grid(q.name, q.typeID, a.hotspotRows, a.hotspotColumns, a.hotspots);
            }
        });
        return p;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    schedulefuzz::Project& fixture = project();
    schedulefuzz::Bytes in(data, size);
    // Filled before the object is made and stored, so that a script run from then on sees this
    // input's grids and not the last one's.
    Answer& a = answer();
    // Rows run from 0 to 5 and columns from 0 to 11, so the grid may be empty, narrower than the
    // seven columns the part declares, or wider: a byte of 15 gives 3 columns.
    a.rows = in.next() % 6;
    a.columns = in.next() % 12;
    a.hotspotRows = in.next() % 6;
    // At least one column, so an empty hotspot grid comes from zero rows only.
    a.hotspotColumns = 1 + in.next() % 3;
    // Sized exactly to the shape, 55 values at most, so the grid itself is consistent and only its
    // shape and numbers are unusual.
    a.lines.assign(std::size_t(a.rows * a.columns), 0.0);
    for (double& v : a.lines)
        v = in.number();
    a.hotspots.assign(std::size_t(a.hotspotRows * a.hotspotColumns), 0.0);
    for (double& v : a.hotspots)
        v = in.number();

    kestrova::Worksheet& sheet = *fixture.worksheet;
    auto object = std::make_shared<kestrova::Object>(String("Sched"), kestrova::Host::instance().getLibrary());
    object->setPosition(kestrova::CadPoint(10, 20, 0));
    if (!sheet.storeElement(*object, true, true))
        std::abort();
    joinery::Schedule schedule;
    // The box starts at the object's position and spans the part's 2 by 3.
    joinery::ScheduleItem item(object, kestrova::Cube(10, 20, 0, 12, 23, 0), String());
    kestrova::EditManager edits(false, false);
    joinery::dimensionScheduleItem(item, schedule, sheet, edits);

    // Restricts the walk to dimension elements, so the placed object itself is not visited.
    const kestrova::Drawing::Filter dimensions(kestrova::element_id(std::uint8_t(hostapi::elemtype::Dimension)), false,
                                               false, false);
    for (auto it = sheet.makeIterator(dimensions, false); kestrova::Element* e = it.get(); it.advance(true)) {
        // A dimension of another class gives null here and is passed over; the two-point rule is
        // checked on linear ones.
        auto* dimension = dynamic_cast<kestrova::LinearDimension*>(e);
        if (dimension && dimension->getPointCount() < 2) {
            std::fprintf(stderr, "a dimension with %zu points\n", std::size_t(dimension->getPointCount()));
            std::abort();
        }
    }
    // A dimension left on the shared sheet would be counted against the next input.
    schedulefuzz::clear(sheet);
    return 0;
}
