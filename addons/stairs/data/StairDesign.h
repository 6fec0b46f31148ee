#pragma once
// The stair's design model: a path of stair nodes cut into flights of legs, and the record that writes a
// design into the stair part's flight and leg parameters.
#include "Src/Environment/String.h"
#include "input/UserPoint.h"
#include "shipping/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrova {
class AngleParameter;
class IntegerParameter;
class LengthParameter;
class ParameterList;
class StringParameter;
} // namespace kestrova

namespace stairs {

// A node of a stair path: its vertex and the kind of the segment that ends at it.
class StairPoint : public kestrova::UserPoint {
public:
    static constexpr int Flight = 0;
    static constexpr int Landing = 1;

    StairPoint() = default;
    StairPoint(const kestrova::PolyPoint& point, int kind) : UserPoint(point), kind(kind) {}

    StairPoint* clone() const override { return new StairPoint(*this); }

    int kind = Flight;
};

// A stair path: its nodes in vertex order. A node of another class makes the path unusable.
using StairNodes = std::vector<std::unique_ptr<kestrova::UserPoint>>;

// One segment of the path.
struct StairLeg {
    int index = 0; // 1-based: the index of its end node
    StairPoint start;
    int startKind = StairPoint::Flight;
    StairPoint end; // its sweep makes the leg an arc
    int endKind = StairPoint::Flight;
    double cornerAngle = 0.0; // the turn to the next leg; 0 for the last
    double widthExtendLeft = 0.0;
    double widthExtendRight = 0.0;

    double getChord() const;
    // 0 for a straight leg.
    double getArcRadius() const;
    double getArcOffset() const;
    // The plan length: the arc's length for an arc leg.
    double getLength() const;
    bool isArc() const;
};

class StairFlight {
public:
    double getLength() const;
    // A flight measured by going (1) with an arc leg counts as measured by length (0).
    int getGoingMeasurement() const;
    int getTreadCount() const;
    // 0 for a flight without legs.
    int getFirstLegIndex() const;
    int getLastLegIndex() const;

    kestrova::Vector<StairLeg> legs;
    int kind = StairPoint::Flight;
    double frontArcOffset = 0.0;
    int goingMeasurement = 0;
    int treadCount = 0;
    double defaultGoing = 0.0;
};

class StairDesign {
public:
    StairDesign() = default;
    // Without the join flag a node where the path runs straight on splits the flight; with it only a
    // change of kind does.
    StairDesign(const StairNodes& path, bool join, int goingMeasurement, int treadCount, double defaultGoing);

    kestrova::Vector<StairFlight> flights;
    int flightCount = 0;
    int legCount = 0;
};

// The stair part's fifteen flight and leg parameters of one stair, looked up once.
class StairParameters {
public:
    StairParameters(kestrova::ParameterList& parameters, bool join);

    // All fifteen exist with their kinds.
    bool isValid() const { return valid; }
    // Writes the path's design, each leg array closed by one zero row; nothing for an invalid record or
    // an empty design. std::out_of_range from the parameters for a default row that is missing.
    void writeDesign(const StairNodes& path);

private:
    bool join;
    bool valid = false;
    kestrova::IntegerParameter* nFlights = nullptr;
    kestrova::StringParameter* flightType = nullptr;
    kestrova::IntegerParameter* flightNLegs = nullptr;
    kestrova::IntegerParameter* flightLegIndex = nullptr;
    kestrova::LengthParameter* flightFrontArcOffset = nullptr;
    kestrova::IntegerParameter* flightGoingMeasurement = nullptr;
    kestrova::IntegerParameter* flightNTreads = nullptr;
    kestrova::LengthParameter* flightDefaultGoing = nullptr;
    kestrova::LengthParameter* legLength = nullptr;
    kestrova::AngleParameter* legCornerAngle = nullptr;
    kestrova::AngleParameter* legArcAngle = nullptr;
    kestrova::LengthParameter* legArcRadius = nullptr;
    kestrova::LengthParameter* legArcOffset = nullptr;
    kestrova::LengthParameter* legWidthExtendLeft = nullptr;
    kestrova::LengthParameter* legWidthExtendRight = nullptr;
};

} // namespace stairs
