#pragma once
// An assembly: a timber object that stands for a group of members and remembers two placements of
// the group, its model home (where it sits in the building) and its plan home (laid out flat for
// drawing), each an origin and a plan rotation, incline and swivel in its part's parameters.
#include "timber/TimberKinds.h"

namespace halvenk {

class Assembly : public FramingKind<FramingMember, 12> {
public:
    using FramingKind::FramingKind;
    // A new assembly on the "Assembly" part.
    Assembly();
    Assembly(const Assembly&) = default;
    Assembly* clone() const override { return new (std::nothrow) Assembly(*this); }

    // The angles of a home: true when the parameter exists.
    virtual bool getSwivel3D(double& value);
    virtual bool getIncline3D(double& value);
    virtual bool getRotate3D(double& value);
    // The origin of a home: true, and the point set, only when all three parameters exist.
    virtual bool getOrigin3D(CadPoint& point);
    virtual bool getSwivel2D(double& value);
    virtual bool getIncline2D(double& value);
    virtual bool getRotate2D(double& value);
    virtual bool getOrigin2D(CadPoint& point);
    // Store the assembly's present placement as the home; every write is attempted, true when all
    // readings and writes succeeded.
    virtual bool setModelHome();
    virtual bool setPlanHome();
    virtual bool setSwivel3D(double value);
    virtual bool setIncline3D(double value);
    virtual bool setRotate3D(double value);
    // Writes nothing unless all three origin parameters exist.
    virtual bool setOrigin3D(const CadPoint& point);
    virtual bool setSwivel2D(double value);
    virtual bool setIncline2D(double value);
    virtual bool setRotate2D(double value);
    virtual bool setOrigin2D(const CadPoint& point);

private:
    bool setHome(bool model);
};

} // namespace halvenk
