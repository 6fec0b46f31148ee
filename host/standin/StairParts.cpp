#include "standin/StairParts.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace standin {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBreakHeights[4] = {0.9, 1.1, 1.3, 1.5};

PartParameter* findParameter(std::vector<PartParameter>& parameters, const char* name) {
    for (PartParameter& p : parameters)
        if (strcasecmp(p.name.c_str(), name) == 0)
            return &p;
    return nullptr;
}

double cell(std::vector<PartParameter>& parameters, const char* name, std::int32_t row, double fallback = 0.0) {
    const PartParameter* p = findParameter(parameters, name);
    return p && row < p->rows ? p->value(row, 0) : fallback;
}

// The parameter laid out anew as rows × columns of these values (row-major); nothing when the part lacks it.
void put(std::vector<PartParameter>& parameters, const char* name, std::int32_t rows, std::int32_t columns,
         std::vector<double> values) {
    if (PartParameter* p = findParameter(parameters, name)) {
        p->array = p->array || rows * columns > 1;
        p->rows = rows;
        p->columns = columns;
        p->values = std::move(values);
    }
}

struct Node {
    double x = 0.0, y = 0.0, z = 0.0;
};

} // namespace

void stairPartBehaviour(std::vector<PartParameter>& parameters, const std::vector<std::string>&) {
    const PartParameter* lengths = findParameter(parameters, "legLength");
    if (!lengths || lengths->rows < 2)
        return;
    const std::int32_t legs = lengths->rows - 1; // the leg arrays end with a zero row
    const double width = cell(parameters, "stairWidth", 0), riser = cell(parameters, "riserHeight", 0);

    // The centre path from the origin along +x: each leg's chord turns by half its sweep from the
    // tangent at its start; the next leg starts at the tangent of the end plus the corner angle.
    std::vector<Node> centre(std::size_t(legs) + 1);
    const std::size_t legCount = std::size_t(legs);
    std::vector<double> startTangent(legCount), endTangent(legCount), sweeps(legCount);
    double tangent = 0.0;
    for (std::int32_t i = 0; i < legs; ++i) {
        const double chord = cell(parameters, "legLength", i), sweep = cell(parameters, "legArcAngle", i);
        const double direction = tangent + sweep / 2;
        centre[std::size_t(i) + 1] = {centre[std::size_t(i)].x + chord * std::cos(direction),
                                      centre[std::size_t(i)].y + chord * std::sin(direction), 0.0};
        startTangent[std::size_t(i)] = tangent;
        endTangent[std::size_t(i)] = tangent + sweep;
        sweeps[std::size_t(i)] = sweep;
        tangent = endTangent[std::size_t(i)] + cell(parameters, "legCornerAngle", i);
    }

    // The rise: each flight's treads (its tread count when measured by count, else its length over its
    // going) spread along its legs by length; landings stay level.
    std::vector<double> legRise(legCount, 0.0);
    const std::int32_t flights = std::int32_t(cell(parameters, "nFlights", 0));
    std::int32_t leg = 0;
    for (std::int32_t f = 0; f < flights && leg < legs; ++f) {
        const std::int32_t count = std::max(0, std::int32_t(cell(parameters, "flightNLegs", f)));
        const bool landing = [&] {
            const PartParameter* types = findParameter(parameters, "flightType");
            return types && std::size_t(f) < types->texts.size() && types->texts[std::size_t(f)] == "Landing";
        }();
        double length = 0.0;
        for (std::int32_t k = leg; k < std::min(legs, leg + count); ++k)
            length += cell(parameters, "legLength", k);
        const double going = cell(parameters, "flightDefaultGoing", f);
        const double treads = cell(parameters, "flightGoingMeasurement", f) == 2
                                  ? cell(parameters, "flightNTreads", f)
                                  : (going > 0 ? std::floor(length / going + 1e-3) : 0.0);
        for (std::int32_t k = leg; k < std::min(legs, leg + count); ++k)
            legRise[std::size_t(k)] =
                landing || length <= 0 ? 0.0 : riser * treads * cell(parameters, "legLength", k) / length;
        leg += count;
    }
    for (std::int32_t i = 0; i < legs; ++i)
        centre[std::size_t(i) + 1].z = centre[std::size_t(i)].z + legRise[std::size_t(i)];

    // The sides: each node moved half the width to the right (row 0) and the left (row 1) of travel,
    // mitred at a corner between the end tangent of the leg before and the start tangent of the next.
    const std::int32_t nodes = legs + 1;
    std::vector<double> xs(std::size_t(2 * nodes)), ys(xs.size()), zs(xs.size()), offsets(xs.size(), 0.0);
    const std::size_t nodeCount = std::size_t(nodes);
    std::vector<Node> side[2] = {std::vector<Node>(nodeCount), std::vector<Node>(nodeCount)};
    for (std::int32_t j = 0; j < nodes; ++j) {
        const double in = j > 0 ? endTangent[std::size_t(j - 1)] : startTangent[0];
        const double out = j < legs ? startTangent[std::size_t(j)] : endTangent[std::size_t(legs - 1)];
        const double half = (out - in) / 2;
        const double normal = in + half + kPi / 2, reach = width / 2 / std::cos(half);
        for (int s = 0; s < 2; ++s) {
            const double d = s == 0 ? -reach : reach;
            side[s][std::size_t(j)] = {centre[std::size_t(j)].x + d * std::cos(normal),
                                       centre[std::size_t(j)].y + d * std::sin(normal), centre[std::size_t(j)].z};
        }
    }
    for (int s = 0; s < 2; ++s)
        for (std::int32_t j = 0; j < nodes; ++j) {
            const std::size_t at = std::size_t(s * nodes + j);
            const Node& n = side[s][std::size_t(j)];
            xs[at] = n.x;
            ys[at] = n.y;
            zs[at] = n.z;
            if (j < legs && std::fabs(sweeps[std::size_t(j)]) > 1e-5) {
                const Node& next = side[s][std::size_t(j) + 1];
                const double chord = std::hypot(next.x - n.x, next.y - n.y);
                offsets[at] = -(chord / 2) * std::tan(sweeps[std::size_t(j)] / 4);
            }
        }
    put(parameters, "railingLegN", 2, 1, {double(legs), double(legs)});
    put(parameters, "railingLegX", 2, nodes, xs);
    put(parameters, "railingLegY", 2, nodes, ys);
    put(parameters, "railingLegZ", 2, nodes, zs);
    put(parameters, "railingLegArcOffset", 2, nodes, offsets);
    put(parameters, "zzyzx", 1, 1, {centre.back().z});
    put(parameters, "breakHeight", 4, 1, std::vector<double>(std::begin(kBreakHeights), std::end(kBreakHeights)));
}

void railingPartBehaviour(std::vector<PartParameter>&, const std::vector<std::string>&) {}

} // namespace standin
