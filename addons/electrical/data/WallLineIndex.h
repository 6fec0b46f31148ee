#pragma once
// The wall centre lines of a drawing, read once, for the nearest-wall question of the wall alignment.
// A drag reports many components in one notification series; each asks for its nearest wall, and a
// walk over the drawing would read every wall for every component. The index keeps each wall's centre
// line and thickness in the walk's order on a grid of cells, and answers exactly as the walk does: it
// evaluates every wall that can come within the walk's tolerance of the nearest one and applies the
// walk's rule to them in the walk's order.
//
// The index lives for one series (the observer opens and closes it) and is dropped when a wall is reported
// in it. It holds the walls the walk lists when it is read (those of the current storey): the host changes
// neither them nor the storey while it delivers a series but as it reports them.
#include "geometry/CadPoint.h"
#include "geometry/PolyEdge.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {
class Drawing;
} // namespace kestrova

namespace electrical {

// The nearest-wall rule over walls offered in the drawing's order: a wall whose nearest point is at a
// straight line's end does not count; of distances within the tolerance of the smallest so far the last
// offered wins.
class NearestWallRule {
public:
    explicit NearestWallRule(const kestrova::CadPoint& point) : point(point) {}
    // The wall's nearest point to the point and its distance; false when the wall does not count.
    bool measure(const kestrova::PolyEdge& line, kestrova::CadPoint& nearest, double& distance) const;
    // Whether a counting wall at the distance becomes the answer so far.
    bool offer(double distance);
    bool found() const { return any; }

    const kestrova::CadPoint& point;

private:
    bool any = false;
    double best = 0.0;
};

// findNearestWallEdge by a walk over the drawing's walls.
bool walkNearestWall(kestrova::Drawing& drawing, const kestrova::CadPoint& point, kestrova::CadPoint& nearest,
                     kestrova::PolyEdge& edge, double& thickness);

class WallLineIndex {
public:
    // Reads every wall of the drawing once.
    explicit WallLineIndex(kestrova::Drawing& drawing);

    // The answer of findNearestWallEdge for the drawing as it was read.
    bool findNearest(const kestrova::CadPoint& point, kestrova::CadPoint& nearest, kestrova::PolyEdge& edge,
                     double& thickness) const;
    bool isFor(const kestrova::Drawing& drawing) const { return &drawing == drawing_; }
    std::size_t size() const { return walls_.size(); }

private:
    struct WallLine {
        kestrova::PolyEdge line;
        double thickness;
        double x0, y0, x1, y1; // the plan box of the line's nearest points, grown by the margin
    };
    struct Candidate {
        std::uint32_t wall;
        double distance;
        kestrova::CadPoint nearest;
    };

    void buildGrid();
    void nextStamp() const;
    void evaluate(std::uint32_t wall, const NearestWallRule& rule, std::vector<Candidate>& out, double& best) const;
    // The distance from the point to the cells of the grid outside the block; negative when none are left.
    double reachBeyond(const kestrova::CadPoint& point, int bx0, int by0, int bx1, int by1) const;

    const kestrova::Drawing* drawing_;
    std::vector<WallLine> walls_;
    // Walls with boxes too wide for the cells, or none to trust: evaluated for every point.
    std::vector<std::uint32_t> everywhere_;
    double originX_ = 0.0, originY_ = 0.0, cell_ = 1.0;
    int nx_ = 0, ny_ = 0;
    std::vector<std::uint32_t> cellStart_; // nx * ny + 1 offsets into cellWalls_
    std::vector<std::uint32_t> cellWalls_;
    mutable std::vector<std::uint32_t> seen_; // the query stamp at which each wall was last evaluated
    mutable std::uint32_t stamp_ = 0;
};

// The index of the open notification series for the drawing, read at the first question; null outside
// a series (the caller walks the drawing).
const WallLineIndex* seriesWallIndex(kestrova::Drawing& drawing);
// A series begins or ends: the index of the one before is dropped either way.
void openWallSeries();
void closeWallSeries();
// A wall changed: the index is read again at the next question.
void dropWallIndex();

} // namespace electrical
