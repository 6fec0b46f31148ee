/*
 * Recognises stair objects and moves data between them and their library part's parameters. create
 * makes a stair only when its part descends from the built-in stair part. applyPath sends a path
 * through StairParameters into the parameter list and then marks the stair as pathed and
 * versioned. exportRailingLegs goes the other way and turns the leg nodes reported by the part
 * into world polygons. Parameters are looked up by name at each call, and a getter falls back to a
 * default when its parameter is missing or empty.
 */
#include "data/Stair.h"

#include "data/PartParameters.h"

#include "Src/Environment/Host.h"
#include "geometry/CadPolygon.h"
#include "geometry/Rotater.h"
#include "geometry/Tolerance.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterLink.h"
#include "presets/settings/Setting.h"

#include <cmath>

using namespace kestrova;

namespace stairs {

Stair::~Stair() = default;

// The descent test needs a built Stair, so one is made first. The unique_ptr frees it when the
// test fails; on success release hands ownership to the caller.
Element* Stair::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    Library* library = Host::instance().getLibrary();
    if (!library)
        return nullptr;
    auto stair = std::make_unique<Stair>(record, link);
    return descendsFromBuiltInPart(*library, *stair, BuiltInPart) ? stair.release() : nullptr;
}

double Stair::getWidth() const {
    const auto* width = findTyped<LengthParameter>(getParameters(), "stairWidth");
    return width && !width->getValues().empty() ? width->getValues().front() : 0.0;
}

// The design is written before setNew, whose commit runs the part's script. StairCreator stores a
// placed stair afterwards and calls setNew a second time, because the script then works from the
// stored design.
bool Stair::applyPath(const StairNodes& path, bool join) {
    StairParameters parameters(getParameters(), join);
    parameters.writeDesign(path);
    setNew(false);
    setVersionNumber();
    return true;
}

void Stair::setNew(bool on) {
    auto* flag = findTyped<BooleanParameter>(getParameters(), "isNew");
    if (!flag)
        return;
    flag->putValue(on, 0, 0);
    applyParameter(ParameterLink(String("isNew"), ParameterLink::Every, ParameterLink::Every), false, true);
}

void Stair::setVersionNumber() {
    if (auto* version = findTyped<IntegerParameter>(getParameters(), "kestVersionNumber"))
        version->putValue(1, 0, 0);
}

// StairCreator upgrades a stair whose number is below 1, so a part without the parameter is
// upgraded too.
int Stair::getVersionNumber() const {
    const auto* version = findTyped<IntegerParameter>(getParameters(), "kestVersionNumber");
    return version && !version->getValues().empty() ? version->getValues().front() : 0;
}

// A missing or empty flag counts as new, which is why StairCreator tests the version before it
// asks this.
bool Stair::isNew() const {
    const auto* flag = findTyped<BooleanParameter>(getParameters(), "isNew");
    return !flag || flag->getValues().empty() || flag->getValues().front();
}

int Stair::getDefaultGoingSetting(std::unique_ptr<Setting>& setting) const {
    // Cleared first, so that an early return or a value without a matching parameter leaves the
    // caller no setting from before.
    setting.reset();
    auto& parameters = const_cast<ParameterList&>(getParameters());
    auto* measurement = findTyped<IntegerParameter>(parameters, "flightGoingMeasurement");
    if (!measurement || measurement->getValues().empty())
        return 0;
    const int value = measurement->getValues().front();
    const char* holder = value == 0 || value == 1 ? "flightDefaultGoing" : value == 2 ? "flightNTreads" : nullptr;
    if (Parameter* source = holder ? parameters.findParameter(String(holder)) : nullptr)
        setting.reset(source->makeSetting(0, 0));
    return value;
}

bool Stair::exportRailingLegs(std::vector<CadPolygon>& sides) const {
    const ParameterList& parameters = getParameters();
    const auto* counts = findTyped<IntegerParameter>(parameters, "railingLegN");
    const LengthParameter* coordinates[] = {findTyped<LengthParameter>(parameters, "railingLegX"),
                                            findTyped<LengthParameter>(parameters, "railingLegY"),
                                            findTyped<LengthParameter>(parameters, "railingLegZ")};
    const auto* offsets = findTyped<LengthParameter>(parameters, "railingLegArcOffset");
    if (!counts || !coordinates[0] || !coordinates[1] || !coordinates[2] || !offsets)
        return false;
    // The loop below reads rows 0 and 1 of every array, one row per side, so any other row count
    // is refused before anything is built.
    for (const Parameter* p : {static_cast<const Parameter*>(counts), static_cast<const Parameter*>(coordinates[0]),
                               static_cast<const Parameter*>(coordinates[1]),
                               static_cast<const Parameter*>(coordinates[2]), static_cast<const Parameter*>(offsets)})
        if (p->getDim1() != 2)
            return false;

    std::vector<CadPolygon> made;
    const ZRotater rotater(getAngle(), kTolerance);
    const CadPoint position = getPosition();
    for (std::uint64_t side = 0; side < 2; ++side) {
        const int legs = cellOf(*counts, side, 0);
        CadPolygon polygon;
        polygon.setClosed(false);
        CadPoint previous;
        // A side of n legs has n + 1 nodes, hence the <=: a count of 2 reads nodes 0, 1 and 2.
        for (int j = 0; j <= legs; ++j) {
            const CadPoint node(cellOf(*coordinates[0], side, std::uint64_t(j)),
                                cellOf(*coordinates[1], side, std::uint64_t(j)),
                                cellOf(*coordinates[2], side, std::uint64_t(j)));
            double sweep = 0.0;
            if (j > 0) {
                // Leg j ends at node j while its offset sits in column j - 1. The sweep goes on
                // the leg's end vertex, so vertex 0 keeps sweep 0.
                const double offset = cellOf(*offsets, side, std::uint64_t(j - 1));
                const double chord = previous.CadPoint::distance2D(node);
                // An arc rising h above a chord c sweeps 4 * atan(h / (c / 2)); the sign is turned
                // for the polygon. A chord of 2 with offset 1 gives -4 * atan(1) = -pi, a half
                // circle.
                if (std::fabs(offset) > 1e-5)
                    sweep = -4.0 * std::atan(offset / (chord / 2.0));
            }
            polygon.addVertex(new PolyPoint(node, sweep, 0), kNotFound);
            previous = node;
        }
        // The mirror line is the stair's own x axis, so this must come before the rotation and the
        // move to the stair's position. Flipping y reverses the turning direction, so the sweep
        // changes sign with it.
        if (isMirrored())
            for (PolyPoint* vertex : polygon) {
                vertex->y = -vertex->y;
                vertex->sweep = -vertex->sweep;
            }
        rotater.rotatePolygon(polygon);
        polygon += position;
        made.push_back(polygon);
    }
    for (CadPolygon& polygon : made)
        sides.push_back(polygon);
    return true;
}

} // namespace stairs
