/*
 * Splits a path into legs and flights and writes the result into the stair part's parameter
 * arrays. StairDesign makes one leg per pair of neighbouring nodes and groups the legs into
 * flights by kind and corner. StairFlight derives tread counts from the lengths of its legs.
 * StairParameters finds the arrays once, takes the going settings from their first row, builds a
 * design with them and writes it back, one row per flight and one per leg. Leg numbers start at 1
 * and run through the whole path, so they also name polygon vertices: leg i ends at vertex i.
 */
#include "data/StairDesign.h"

#include "data/PartParameters.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"

#include <cmath>

using namespace kestrova;

namespace stairs {

namespace {

// A smaller sweep counts as straight, which also keeps getArcRadius from dividing by a sine near
// zero.
constexpr double kSweepTolerance = 1e-5;

// A leg's curve is held as the sweep of its end point, so the edge made from the two points is an
// arc when the leg is one.
PolyEdge edgeOf(const StairLeg& leg) {
    return PolyEdge(leg.start.getPoint(), leg.end.getPoint());
}

} // namespace

double StairLeg::getChord() const {
    return start.getPoint().CadPoint::distance2D(end.getPoint());
}

bool StairLeg::isArc() const {
    return std::fabs(end.getPoint().sweep) > kSweepTolerance;
}

// Half the chord is the radius times the sine of half the sweep. A chord of 2 with a sweep of pi
// gives 2 / (2 * 1) = 1. The result is positive for either turning direction, and 0 stands for a
// straight leg.
double StairLeg::getArcRadius() const {
    if (!isArc())
        return 0.0;
    return std::fabs(getChord() / (2.0 * std::sin(end.getPoint().sweep / 2.0)));
}

double StairLeg::getArcOffset() const {
    return -(std::tan(end.getPoint().sweep / 4.0) * getChord());
}

double StairLeg::getLength() const {
    return edgeOf(*this).getLength2D();
}

double StairFlight::getLength() const {
    double length = 0.0;
    for (const StairLeg* leg : legs)
        length += leg->getLength();
    return length;
}

// Measurement 1 becomes 0 as soon as one leg of a flight is curved; landings and the other values
// keep what was set. getTreadCount reads the field directly, which makes no difference there
// because it treats 0 and 1 alike.
int StairFlight::getGoingMeasurement() const {
    if (kind == StairPoint::Flight && goingMeasurement == 1)
        for (const StairLeg* leg : legs)
            if (leg->isArc())
                return 0;
    return goingMeasurement;
}

// A landing has no treads, and measurement 2 takes the set count as it is. For 0 and 1 the count
// is the length divided by the going, rounded down: 2.6 / 0.25 = 10.4 gives 10, while 2.4999 /
// 0.25 = 9.9996 also gives 10 because its fraction is above 0.999.
int StairFlight::getTreadCount() const {
    if (kind == StairPoint::Landing)
        return 0;
    if (goingMeasurement == 2)
        return treadCount;
    if (goingMeasurement != 0 && goingMeasurement != 1)
        return 0;
    const double goings = getLength() / defaultGoing;
    // A going of 0 makes the quotient infinite or not a number, and converting that to int would
    // be undefined.
    if (!std::isfinite(goings))
        return 0;
    const double whole = std::floor(goings);
    // A length a hair short of a whole number of goings counts as that number.
    return int(whole) + (goings - whole > 1.0 - 0.001 ? 1 : 0);
}

// 0 means that the flight has no legs. divideFlightSide refuses a first leg below 1, so such a
// flight gets no treads.
int StairFlight::getFirstLegIndex() const {
    int first = 0;
    for (const StairLeg* leg : legs)
        if (first == 0 || leg->index < first)
            first = leg->index;
    return first;
}

int StairFlight::getLastLegIndex() const {
    int last = 0;
    for (const StairLeg* leg : legs)
        if (leg->index > last)
            last = leg->index;
    return last;
}

StairDesign::StairDesign(const StairNodes& path, bool join, int goingMeasurement, int treadCount, double defaultGoing) {
    StairLeg* previous = nullptr;
    // A path of fewer than two nodes never enters the loop and leaves a design without flights,
    // which writeDesign does not write.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto* from = dynamic_cast<const StairPoint*>(path[i].get());
        const auto* to = dynamic_cast<const StairPoint*>(path[i + 1].get());
        // One node of another type empties the whole design, so that a part of a path is never
        // taken for a complete one.
        if (!from || !to) {
            flights.deleteAll();
            flightCount = legCount = 0;
            return;
        }
        auto* leg = new StairLeg;
        leg->index = int(i) + 1;
        leg->start = *from;
        leg->startKind = from->kind;
        leg->end = *to;
        leg->endKind = to->kind;
        if (previous) {
            const PolyEdge before = edgeOf(*previous), after = edgeOf(*leg);
            // The corner belongs to the leg before it and can be known only once the next leg
            // exists, so the last leg keeps its initial value. It must be set before the split
            // test below, which reads it.
            previous->cornerAngle = after.getTangentAngle(after.start) - before.getTangentAngle(before.end);
        }
        // A leg takes the kind of its end node, and a change of kind starts a new flight. Without
        // join, a leg that goes straight on from the last one also starts a flight, while a real
        // corner stays inside it. Two flight legs in line thus give two flights when entered and
        // one when traced. Testing previous first protects the reads of flights.back() and the
        // corner.
        const bool split = !previous || leg->endKind != flights.back()->kind ||
                           (!join && isSameAngle(previous->cornerAngle, 0.0, 0.001));
        if (split) {
            auto* flight = new StairFlight;
            flight->kind = leg->endKind;
            flight->goingMeasurement = goingMeasurement;
            flight->treadCount = treadCount;
            flight->defaultGoing = defaultGoing;
            flights.push_back(flight);
            ++flightCount;
        }
        flights.back()->legs.push_back(leg);
        ++legCount;
        previous = leg;
    }
}

StairParameters::StairParameters(ParameterList& parameters, bool join) : join(join) {
    nFlights = findTyped<IntegerParameter>(parameters, "nFlights");
    flightType = findTyped<StringParameter>(parameters, "flightType");
    flightNLegs = findTyped<IntegerParameter>(parameters, "flightNLegs");
    flightLegIndex = findTyped<IntegerParameter>(parameters, "flightLegIndex");
    flightFrontArcOffset = findTyped<LengthParameter>(parameters, "flightFrontArcOffset");
    flightGoingMeasurement = findTyped<IntegerParameter>(parameters, "flightGoingMeasurement");
    flightNTreads = findTyped<IntegerParameter>(parameters, "flightNTreads");
    flightDefaultGoing = findTyped<LengthParameter>(parameters, "flightDefaultGoing");
    legLength = findTyped<LengthParameter>(parameters, "legLength");
    legCornerAngle = findTyped<AngleParameter>(parameters, "legCornerAngle");
    legArcAngle = findTyped<AngleParameter>(parameters, "legArcAngle");
    legArcRadius = findTyped<LengthParameter>(parameters, "legArcRadius");
    legArcOffset = findTyped<LengthParameter>(parameters, "legArcOffset");
    legWidthExtendLeft = findTyped<LengthParameter>(parameters, "legWidthExtendLeft");
    legWidthExtendRight = findTyped<LengthParameter>(parameters, "legWidthExtendRight");
    // The design is spread over all of these arrays, so a part lacking even one makes writeDesign
    // do nothing rather than write some of them.
    valid = nFlights && flightType && flightNLegs && flightLegIndex && flightFrontArcOffset && flightGoingMeasurement &&
            flightNTreads && flightDefaultGoing && legLength && legCornerAngle && legArcAngle && legArcRadius &&
            legArcOffset && legWidthExtendLeft && legWidthExtendRight;
}

void StairParameters::writeDesign(const StairNodes& path) {
    if (!valid)
        return;
    // Row 0 supplies the settings for every new flight and is read before the arrays are resized
    // and overwritten.
    const int measurement = flightGoingMeasurement->getValue(0, 0);
    const int treads = flightNTreads->getValue(0, 0);
    const double going = flightDefaultGoing->getValue(0, 0);
    const StairDesign design(path, join, measurement, treads, going);
    if (design.flightCount == 0 || design.legCount == 0)
        return;

    // The old flight rows are cut back to one so that none remain from a longer path. Rows after
    // the first then rely on putValue to extend the arrays.
    for (Parameter* perFlight :
         std::initializer_list<Parameter*>{flightType, flightNLegs, flightLegIndex, flightFrontArcOffset,
                                           flightGoingMeasurement, flightNTreads, flightDefaultGoing})
        perFlight->setDim1(1);
    RealParameter* const perLeg[] = {legLength,    legCornerAngle,     legArcAngle,        legArcRadius,
                                     legArcOffset, legWidthExtendLeft, legWidthExtendRight};
    for (RealParameter* leg : perLeg)
        leg->setDim1(std::uint64_t(design.legCount));

    nFlights->putValue(short(design.flightCount), 0, 0);
    // n counts legs across all flights and is the row in the leg arrays. Flights of 2 legs and 1
    // leg give flightLegIndex the rows 1, 2 and 3.
    std::uint64_t n = 0;
    for (std::size_t j = 0; j < design.flights.size(); ++j) {
        const StairFlight& flight = *design.flights[j];
        if (flight.legs.empty())
            continue;
        flightNLegs->putValue(short(flight.legs.size()), j, 0);
        flightType->putValue(String(flight.kind == StairPoint::Landing ? "Landing" : "Flight"), j, 0);
        flightFrontArcOffset->putValue(flight.frontArcOffset, j, 0);
        flightGoingMeasurement->putValue(short(flight.getGoingMeasurement()), j, 0);
        flightNTreads->putValue(short(flight.treadCount), j, 0);
        flightDefaultGoing->putValue(flight.defaultGoing, j, 0);
        // Widened only when this flight has more legs than there are columns, so the columns used
        // by earlier flights remain.
        if (flightLegIndex->getDim2() < flight.legs.size())
            flightLegIndex->setDim2(flight.legs.size());
        for (std::size_t k = 0; k < flight.legs.size(); ++k) {
            const StairLeg& leg = *flight.legs[k];
            flightLegIndex->putValue(short(n + 1), j, k);
            // The order must match perLeg, since values and arrays are paired by position.
            const double row[] = {leg.getChord(),     leg.cornerAngle,     leg.end.getPoint().sweep, leg.getArcRadius(),
                                  leg.getArcOffset(), leg.widthExtendLeft, leg.widthExtendRight};
            for (std::size_t p = 0; p < std::size(perLeg); ++p)
                perLeg[p]->putValue(row[p], n, 0);
            ++n;
        }
    }
    // n now equals the number of legs, so this puts a row of zeros after the last leg in each leg
    // array.
    for (RealParameter* leg : perLeg)
        leg->putValue(0.0, n, 0);
}

} // namespace stairs
