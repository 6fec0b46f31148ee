#pragma once
// WallCovering: the covering of a run of wall faces (variation 'CWCV'), on the side of the walls where
// its side point lies. A new covering or a clone starts with the wall-end parameters at their defaults.
#include "data/Covering.h"

#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"

namespace kestrova {
class ElementLinkList;
class Wall;
} // namespace kestrova

namespace coverings {

// Where the temporary copies of walls and openings are made: moved by the same distance in x and y,
// far enough from the plan's elements that the host joins them only with each other.
struct Displacement {
    double distance = 200.0;
    kestrova::CadPoint out(const kestrova::CadPoint& p) const { return {p.x + distance, p.y + distance, p.z}; }
    kestrova::CadPoint back(const kestrova::CadPoint& p) const { return {p.x - distance, p.y - distance, p.z}; }
};

class WallCovering : public Covering {
public:
    static constexpr std::int32_t Variation = kestrova::fourCC("CWCV");

    WallCovering();
    WallCovering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Covering(record, link) {}
    WallCovering(const WallCovering&) = default;

    // A copy whose wall-end parameters are reset.
    WallCovering* clone() const override;
    // The host's renovation status, then updateFromWall.
    bool updateFromHost(const kestrova::Element& host) override;
    // As the base, with updateFromWall in place of the placement, geometry and parameters and without
    // the parameter script.
    bool createFromHost(const kestrova::Element& host) override;
    std::int16_t getHostType() const override;
    // Places the covering at the start of the host wall's face on the side point's side and writes the
    // face's parameters, read from temporary copies of the walls and openings involved, which are all
    // deleted before it returns. False outside the floor plan, for a host that is not a wall, or when
    // the host refused the copy of the host wall.
    virtual bool updateFromWall(const kestrova::Element& host);

    // The face edge of the wall on the point's side (its centre line when no polygon edge is).
    static void getSideEdge(const kestrova::Wall& wall, const kestrova::CadPoint& sidePoint, kestrova::PolyEdge& edge);
    // The temporary copies of the host wall and of its chosen start and end walls, created in the plan
    // and read back into the list (the host wall's first); false when the host wall's copy was not made.
    bool makeTemporaryWalls(const kestrova::Wall& host, kestrova::ElementLinkList& copies,
                            const Displacement& displacement);

    // The wall-end parameters from the source covering, or their defaults without one.
    void takeJoinSettingsFrom(const WallCovering* source);

    const kestrova::CadPoint& getSidePoint() const { return sidePoint; }
    void setSidePoint(const kestrova::CadPoint& point) { sidePoint = point; }

    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

private:
    kestrova::CadPoint sidePoint;
};

// The circle of a curved wall's centre line (extended at both ends by twice the thickness, less while
// that circle is degenerate); the default arc for a straight wall.
kestrova::CadArc wallArc(const kestrova::Wall& wall);
// A plain copy of the wall at the displacement, of the priority level, created in the plan and read
// back (null when the host refused it; the caller owns it).
kestrova::Wall* makeWallCopy(const kestrova::Wall& wall, std::int32_t priority, const Displacement& displacement);

} // namespace coverings
