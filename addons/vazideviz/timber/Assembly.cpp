/*
 * Keeps an assembly's two remembered placements, model home and plan home, in angle and length
 * parameters of its own library part. The accessors differ only in the parameter name they hand to
 * four small helpers, so a home is no more than seven numbers. Taking a home goes through setHome,
 * which reads the present placement once and writes it to one set of names or the other. Nothing
 * here moves the element or stores it in the drawing.
 */
#include "timber/Assembly.h"

#include "timber/ParameterAccess.h"

namespace halvenk {

namespace {

// Listed in x, y, z order, since the helpers use the position in the table as the axis of the
// point.
const char* const kOrigin3D[] = {"xOrig3D", "yOrig3D", "zOrig3D"};
const char* const kOrigin2D[] = {"xOrig2D", "yOrig2D", "zOrig2D"};

bool readAngle(Crafted& timber, const char* name, double& value) {
    return read<AngleParameter>(timber, name, value);
}

bool writeAngle(Crafted& timber, const char* name, double value) {
    return write<AngleParameter>(timber, name, value);
}

bool readOrigin(Crafted& timber, const char* const (&names)[3], CadPoint& point) {
    // All three parameters are checked before the first is read, so a part with only some of them
    // leaves the caller's point as it was.
    for (const char* name : names)
        if (!typed<LengthParameter>(timber, name))
            return false;
    for (int axis = 0; axis < 3; ++axis)
        readLength(timber, names[axis], point[axis]);
    return true;
}

bool writeOrigin(Crafted& timber, const char* const (&names)[3], const CadPoint& point) {
    // The same check in front of the writes: without it a part lacking zOrig3D would end up with a
    // new x and y beside an old z.
    for (const char* name : names)
        if (!typed<LengthParameter>(timber, name))
            return false;
    for (int axis = 0; axis < 3; ++axis)
        writeLength(timber, names[axis], point.at(axis));
    return true;
}

} // namespace

Assembly::Assembly() : FramingKind(namedPart(12), kTimberVariation) {}

bool Assembly::getSwivel3D(double& value) {
    return readAngle(*this, "swivel3D", value);
}
bool Assembly::getIncline3D(double& value) {
    return readAngle(*this, "incline3D", value);
}
bool Assembly::getRotate3D(double& value) {
    return readAngle(*this, "rotate3D", value);
}
bool Assembly::getOrigin3D(CadPoint& point) {
    return readOrigin(*this, kOrigin3D, point);
}
bool Assembly::getSwivel2D(double& value) {
    return readAngle(*this, "swivel2D", value);
}
bool Assembly::getIncline2D(double& value) {
    return readAngle(*this, "incline2D", value);
}
bool Assembly::getRotate2D(double& value) {
    return readAngle(*this, "rotate2D", value);
}
bool Assembly::getOrigin2D(CadPoint& point) {
    return readOrigin(*this, kOrigin2D, point);
}
bool Assembly::setSwivel3D(double value) {
    return writeAngle(*this, "swivel3D", value);
}
bool Assembly::setIncline3D(double value) {
    return writeAngle(*this, "incline3D", value);
}
bool Assembly::setRotate3D(double value) {
    return writeAngle(*this, "rotate3D", value);
}
bool Assembly::setOrigin3D(const CadPoint& point) {
    return writeOrigin(*this, kOrigin3D, point);
}
bool Assembly::setSwivel2D(double value) {
    return writeAngle(*this, "swivel2D", value);
}
bool Assembly::setIncline2D(double value) {
    return writeAngle(*this, "incline2D", value);
}
bool Assembly::setRotate2D(double value) {
    return writeAngle(*this, "rotate2D", value);
}
bool Assembly::setOrigin2D(const CadPoint& point) {
    return writeOrigin(*this, kOrigin2D, point);
}

bool Assembly::setModelHome() {
    return setHome(true);
}

bool Assembly::setPlanHome() {
    return setHome(false);
}

bool Assembly::setHome(bool model) {
    // The object's plan angle includes its half turn when mirrored.
    const double angle = Object::getAngle();
    // The swivel is taken as getSwivel gives it, already converted for a mirrored element, and
    // saved without converting it back. A mirrored assembly holding 0.5 therefore saves about
    // 5.783 (2 pi - 0.5).
    double swivel = 0.0, incline = 0.0;
    bool all = getSwivel(swivel);
    // The call stands before "&& all" here and below, so that an earlier failure cannot skip it.
    // The other way round, the first missing parameter would stop all the later writes.
    all = getIncline(incline) && all;
    all = (model ? setSwivel3D(swivel) : setSwivel2D(swivel)) && all;
    all = (model ? setIncline3D(incline) : setIncline2D(incline)) && all;
    all = (model ? setRotate3D(angle) : setRotate2D(angle)) && all;
    const CadPoint origin = Object::getPosition();
    return (model ? setOrigin3D(origin) : setOrigin2D(origin)) && all;
}

} // namespace halvenk
