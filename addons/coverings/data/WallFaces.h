#pragma once
// The face geometry of a wall covering, in the covered face's unrolled frame (x along the face edge
// from its start, y the height above the wall's base): the face outline (ac_wall_poly), the zones
// other walls take from it (ac_side_poly), the cut-outs of its doors and windows (ac_wd_poly) and the
// cut angles at the ends of its segments (ac_angles). Everything is read from the host's model of the
// temporary copies, in the displaced frame.
#include "data/WallCovering.h"

#include <memory>

namespace kestrova {
class CadPolygon;
class ElementLinkList;
class PolyEdge;
class PolyList;
class Wall;
} // namespace kestrova

namespace coverings {

// The union of a curved wall's unrolled side faces (uniteSimple), kept for the next reading of the
// same faces: an update reads the temporary wall's model three times (before the junction walls, with
// them and with the openings), and where those leave its faces as they were their union is the one
// already made.
class FaceUnion {
public:
    FaceUnion();
    ~FaceUnion();
    FaceUnion(const FaceUnion&) = delete;
    FaceUnion& operator=(const FaceUnion&) = delete;

    // uniteSimple of the faces into out, from the kept union when the faces equal the last ones exactly.
    void unite(const kestrova::PolyList& faces, kestrova::PolyList& out);

private:
    std::unique_ptr<kestrova::PolyList> faces_, united_;
};

// The wall's side faces on the side point's side, unrolled onto the face edge; a curved wall's faces
// are united with uniteSimple (through unions when given).
void getSideFaces(const kestrova::Wall& wall, const kestrova::PolyEdge& faceEdge, const kestrova::CadPoint& sidePoint,
                  kestrova::PolyList& faces, FaceUnion* unions = nullptr);
// Every vertex (x, y, z) of the polygon becomes (distance along the edge to its projection, z).
void unroll(const kestrova::PolyEdge& edge, kestrova::CadPolygon& polygon);
// The source polygons united into the target list, in order of their boxes' lower left corners.
void uniteAll(const kestrova::PolyList& source, kestrova::PolyList& target);
// uniteAll of the faces each split into simple pieces first.
void uniteSimple(const kestrova::PolyList& faces, kestrova::PolyList& target);
// The parts of the outline that the temporary wall's side faces no longer cover.
void cutOutFaces(const kestrova::CadPolygon& outline, const kestrova::Wall& temporary,
                 const kestrova::PolyEdge& faceEdge, const kestrova::CadPoint& sidePoint, kestrova::PolyList& out,
                 FaceUnion* unions = nullptr);
// The angle between two edges at their nearer ends, 0 to pi.
double edgeAngle(const kestrova::PolyEdge& a, const kestrova::PolyEdge& b);
// Writes the four face parameters; the junction walls it makes are deleted before it returns, the
// opening copies join the temporaries.
void setWallFaceGeometry(WallCovering& covering, const kestrova::Wall& host, const kestrova::Wall& temporary,
                         const kestrova::PolyEdge& faceEdge, const kestrova::CadPoint& sidePoint,
                         kestrova::ElementLinkList& temporaries, const Displacement& displacement);

} // namespace coverings
