/*
 * Recognises railings among library-part objects and fits a railing to one side of a stair.
 * updateFromStair reads both parameter lists, builds the new nodes as start extension, stair nodes
 * and end extension, and only then writes them and takes over the stair's placement. The helpers
 * at the top supply the angles and the rotation that keep the extensions at their old angle to the
 * stair run. Storing the result is left to the callers.
 */
#include "data/Railing.h"

#include "data/PartParameters.h"
#include "data/Stair.h"

#include "Src/Environment/Host.h"
#include "geometry/Tolerance.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterLink.h"
#include "model/Storey.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kestrova;

namespace stairs {

namespace {

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// The plan direction of the chord from a to b, 0 to 2pi.
double chordAngle(const Point3& a, const Point3& b) {
    // atan2 gives -pi to pi, so negative angles are lifted by a full turn: -pi/2 becomes 3pi/2.
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// Half the sweep of a segment with that arc offset.
double halfSweep(const Point3& a, const Point3& b, double offset) {
    // A chord of 2 with offset 1 is a semicircle: 2 atan(1) = pi/2, half of its sweep of pi. A
    // zero chord gives 0 instead of a division by zero.
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    return chord > 0.0 ? 2.0 * std::atan(2.0 * offset / chord) : 0.0;
}

// origin + Rz(angle) (p - from) in plan.
Point3 carried(const Point3& origin, double angle, const Point3& p, const Point3& from) {
    // Example: with angle pi/2, a point one unit west of from lands one unit south of origin.
    // Heights are shifted, never rotated.
    const double dx = p.x - from.x, dy = p.y - from.y;
    return {origin.x + std::cos(angle) * dx - std::sin(angle) * dy,
            origin.y + std::sin(angle) * dx + std::cos(angle) * dy, origin.z + (p.z - from.z)};
}

} // namespace

Railing::Railing() : Object(true, std::int32_t(Variation)) {
    // The object takes its part's values; the tool's own parameter values come after.
    applyDefaultParameters(false, false, true, true);
}

Railing::Railing(const hostapi::ElementRecord& record, const ElementLink& link) : Object(record, link) {}

Railing::~Railing() = default;

Element* Railing::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    Library* library = Host::instance().getLibrary();
    if (!library)
        return nullptr;
    // The part test needs a built element, so the railing is made first; the unique_ptr deletes it
    // if the test fails, and otherwise release hands it to the caller.
    auto railing = std::make_unique<Railing>(record, link);
    return descendsFromBuiltInPart(*library, *railing, BuiltInPart) ? railing.release() : nullptr;
}

bool Railing::isLeftSide() const {
    // A missing parameter, one of another class and an empty one all give false, so front is never
    // called on an empty array.
    const auto* left = findTyped<BooleanParameter>(getParameters(), "railingIsLeftSide");
    return left && !left->getValues().empty() && left->getValues().front();
}

void Railing::setUpdateAll() {
    auto* updateAll = findTyped<IntegerParameter>(getParameters(), "updateAll");
    if (!updateAll)
        return;
    updateAll->putValue(1, 0, 0);
    applyParameter(ParameterLink(String("updateAll"), ParameterLink::Every, ParameterLink::Every), false, true);
}

bool Railing::updateFromStair(Stair& stair, int side, bool updating) {
    ParameterList& from = stair.getParameters();
    ParameterList& to = getParameters();
    const auto* sideLegs = findTyped<IntegerParameter>(from, "railingLegN");
    const auto* sideX = findTyped<LengthParameter>(from, "railingLegX");
    const auto* sideY = findTyped<LengthParameter>(from, "railingLegY");
    const auto* sideZ = findTyped<LengthParameter>(from, "railingLegZ");
    const auto* sideOffsets = findTyped<LengthParameter>(from, "railingLegArcOffset");
    const auto* stairHeight = findTyped<LengthParameter>(from, "zzyzx");
    const auto* stairRiser = findTyped<LengthParameter>(from, "riserHeight");
    const auto* stairBreak = findTyped<LengthParameter>(from, "breakHeight");
    auto* legN = findTyped<IntegerParameter>(to, "legN");
    auto* legX = findTyped<LengthParameter>(to, "legX");
    auto* legY = findTyped<LengthParameter>(to, "legY");
    auto* legZ = findTyped<LengthParameter>(to, "legZ");
    auto* legOffsets = findTyped<LengthParameter>(to, "legArcOffset");
    auto* legType = findTyped<IntegerParameter>(to, "legType");
    auto* height = findTyped<LengthParameter>(to, "zzyzx");
    auto* riser = findTyped<LengthParameter>(to, "riserHeight");
    auto* breaks = findTyped<LengthParameter>(to, "breakHeight");
    auto* flip = findTyped<BooleanParameter>(to, "flipRailing");
    auto* left = findTyped<BooleanParameter>(to, "railingIsLeftSide");
    if (!sideLegs || !sideX || !sideY || !sideZ || !sideOffsets || !stairHeight || !stairRiser || !stairBreak ||
        !legN || !legX || !legY || !legZ || !legOffsets || !legType || !height || !riser || !breaks || !flip || !left)
        return false;
    // The stair's side arrays have a row for each side and a column for each node, whereas the
    // railing's arrays have a row for each node.
    const std::uint64_t row = side == 1 ? 1 : 0;

    // Everything is read before anything is written, so that a short array leaves the railing as it was.
    const int n = cellOf(*legN, 0, 0);
    if (n < 1)
        return false;
    std::vector<Point3> old(std::size_t(n) + 1);
    std::vector<double> oldOffsets(std::size_t(n) + 1);
    int s = 0, e = 0;
    // n legs have n + 1 nodes. The type is read for i < n alone, since no leg starts at the last
    // node.
    for (int i = 0; i <= n; ++i) {
        old[std::size_t(i)] = {cellOf(*legX, std::uint64_t(i), 0), cellOf(*legY, std::uint64_t(i), 0),
                               cellOf(*legZ, std::uint64_t(i), 0)};
        oldOffsets[std::size_t(i)] = cellOf(*legOffsets, std::uint64_t(i), 0);
        if (i < n) {
            // Type 1 marks a leg of the start extension and type 2 one of the end extension. They
            // are counted, not located, so the code relies on type 1 legs coming first and type 2
            // legs last. Types 1,0,0,0,0,2 give n = 6, s = 1, e = 1, L = 5 and oldMiddle = 4, with
            // the middle run from node 1 to node 5.
            const int type = cellOf(*legType, std::uint64_t(i), 0);
            s += type == 1;
            e += type == 2;
        }
    }
    const int L = n - e, oldMiddle = n - e - s;
    // Ensures that nodes s + 1 and L - 1 exist, which the angles T1 and T2 below need.
    if (L < 1 || s + 1 > n)
        return false;

    const int C = cellOf(*sideLegs, row, 0);
    if (C < 1)
        return false;
    int B = 0, D = 0;
    if (const auto* omit = findTyped<IntegerParameter>(to, "omitNLegs")) {
        // Negative omissions count as none.
        B = std::max(0, std::min(int(cellOf(*omit, 0, 0)), C - 1));
        // The two limits leave at least one stair leg. With C = 5 and omissions of 2 and 9, B = 2
        // and D = min(9, 2) = 2, so end = 3 and kept = 1.
        D = std::max(0, std::min(int(cellOf(*omit, 1, 0)), C - B - 1));
    }
    const int end = C - D, kept = end - B, N = s + kept + e;
    std::vector<Point3> stairSide;
    std::vector<double> stairOffsets;
    for (int j = B; j <= end; ++j) {
        stairSide.push_back({cellOf(*sideX, row, std::uint64_t(j)), cellOf(*sideY, row, std::uint64_t(j)),
                             cellOf(*sideZ, row, std::uint64_t(j))});
        stairOffsets.push_back(cellOf(*sideOffsets, row, std::uint64_t(j)));
    }
    // stairSide starts at stair node B, so these two take the stair's own node numbers, from B to
    // end, and shift them.
    const auto S = [&](int j) { return stairSide[std::size_t(j - B)]; };
    const auto stairOffset = [&](int j) { return stairOffsets[std::size_t(j - B)]; };
    double breakRows[4];
    for (std::uint64_t r = 0; r < 4; ++r)
        breakRows[r] = cellOf(*stairBreak, r, 0);
    const double stairZzyzx = cellOf(*stairHeight, 0, 0), stairRiserHeight = cellOf(*stairRiser, 0, 0);

    // T1 and T2 are the old directions at the start and the end of the middle run; T3 and T4 are
    // the same for the stair side. On an arc the direction differs from the chord by half the
    // sweep, added at the start and subtracted at the end.
    const double T1 = chordAngle(old[std::size_t(s)], old[std::size_t(s + 1)]) +
                      halfSweep(old[std::size_t(s)], old[std::size_t(s + 1)], oldOffsets[std::size_t(s)]);
    const double T2 = chordAngle(old[std::size_t(L - 1)], old[std::size_t(L)]) -
                      halfSweep(old[std::size_t(L - 1)], old[std::size_t(L)], oldOffsets[std::size_t(L - 1)]);
    const double T3 = chordAngle(S(B), S(B + 1)) + halfSweep(S(B), S(B + 1), stairOffset(B));
    const double T4 = chordAngle(S(end - 1), S(end)) - halfSweep(S(end - 1), S(end), stairOffset(end - 1));

    // One node to be written, with the arc offset and type of the leg that starts there.
    struct Row {
        Point3 p;
        double offset;
        short type;
    };
    std::vector<Row> rows;
    // The start extension turns about its joint, old node s, by the change of direction and moves
    // to stair node B. T3 - T1 may fall outside 0 to 2pi, which is harmless as it goes only into
    // sine and cosine.
    for (int i = 0; i < s; ++i)
        rows.push_back(
            {carried(S(B), T3 - T1, old[std::size_t(i)], old[std::size_t(s)]), oldOffsets[std::size_t(i)], 1});
    for (int k = 0; k < kept; ++k)
        rows.push_back({S(B + k), stairOffset(B + k), 0});
    // These are e + 1 rows, because the last node has no leg of its own; together with s and kept
    // that makes N + 1. For k = 0 the point is the stair's end node itself, so without an end
    // extension this loop just closes the run.
    for (int k = 0; k <= e; ++k) {
        Point3 p = carried(S(end), T4 - T2, old[std::size_t(L + k)], old[std::size_t(L)]);
        // The end extension is laid level at the height of the stair's end node, while the start
        // extension keeps its height differences.
        p.z = S(end).z;
        rows.push_back({p, oldOffsets[std::size_t(L + k)], short(e > 0 ? 2 : 0)});
    }

    legN->putValue(short(N), 0, 0);
    // Resized before the writes, so that no rows of a formerly longer railing stay behind.
    for (Parameter* array : std::initializer_list<Parameter*>{legX, legY, legZ, legOffsets, legType})
        array->setDim1(std::uint64_t(N) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        legX->putValue(rows[r].p.x, r, 0);
        legY->putValue(rows[r].p.y, r, 0);
        legZ->putValue(rows[r].p.z, r, 0);
        legOffsets->putValue(rows[r].offset, r, 0);
        legType->putValue(rows[r].type, r, 0);
    }
    height->putValue(stairZzyzx, 0, 0);
    riser->putValue(stairRiserHeight, 0, 0);
    for (std::uint64_t r = 0; r < 4; ++r)
        breaks->putValue(breakRows[r], r, 0);
    // Set when placing only, so a refit keeps the railing's current flip; the side below is
    // written both times, because refitRailings reads it back through isLeftSide.
    if (!updating)
        flip->putValue(side == 1, 0, 0);
    left->putValue(side == 1, 0, 0);

    // The nodes were copied in the stair's own coordinates, so the railing needs the stair's
    // storey, position, mirroring and angle for them to line up.
    if (Storey* storey = stair.getStorey())
        setStorey(*storey, false);
    setPosition(stair.getPosition());
    setMirrored(stair.isMirrored());
    setAngle(stair.getAngle());
    for (const char* copied : {"edgeBreakCoor", "showBreakSymbol", "showStructureSymbol"})
        copyParameter(&stair, String(copied), ParameterLink::Every, ParameterLink::Every);

    if (auto* attached = findTyped<BooleanParameter>(to, "isAttachedToStair"))
        attached->putValue(true, 0, 0);
    // Raised when the number of middle legs changes, for example from 4 to 3; an equal count
    // leaves the parameter as it is.
    if (auto* redefine = findTyped<BooleanParameter>(to, "redefineEnds"); redefine && kept != oldMiddle)
        redefine->putValue(true, 0, 0);
    return true;
}

} // namespace stairs
