/*
 * Reads and writes a timber's geometry through the parameters of its library part: length and
 * section, incline and swivel, anchor and offsets, cuts and hotspots. Parameters that blobs carry
 * under other names are asked for by index, the rest by their literal names. Cuts, offsets and
 * spots are kept in the member's own coordinates, with x along the length, and getRotationMatrix
 * leads from there to the building. updateSpots rebuilds the hotspots from the 3D model, and
 * applyPendingEdits carries out moves left waiting in the parameters. The setters change
 * parameters; the element is stored in the drawing only in these two methods.
 */
#include "timber/Crafted.h"
#include "timber/ParameterAccess.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "Src/Environment/Guid.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "geometry/Rotater.h"
#include "libraryparts/Body.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"

namespace halvenk {

namespace {

// Serves for coordinates, for angles and for the sine of an angle alike.
constexpr double kTolerance = 1e-5;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The place of a letter is the anchor number: B, M, T are v = 0, 1, 2 and R, M, L are h = 0, 1, 2.
// applyAnchor multiplies by these numbers, so the order of the letters must not change.
constexpr const char* kVerticalLetters = "BMT";
constexpr const char* kHorizontalLetters = "RML";
constexpr const char* kAnchorTypes[] = {"Standard", "Custom", "Profile"};

// The names every timber read asks for, folded once.
const ParameterName kVAnchor("vAnchor"), kHAnchor("hAnchor"), kMorviaVersion("morvia_version"),
    kAnchorType("anchorType"), kAnchorPick("anchorPick"), kEditFraming("editFraming"), kElementGuid("elementGUID"),
    kShiftXYZ("shiftAnchorXYZ"), kShiftUVW("shiftAnchorUVW");

// An angle reduced into [0, 2 pi).
double reduced(double angle) {
    // fmod keeps the sign of its argument, hence the second step: 7.0 gives about 0.717, and -0.5
    // stays -0.5 until a full turn makes it about 5.783.
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// Each coordinate within the tolerance counts as equal, and the next one (z, then y, then x) decides.
bool spotBefore(const CadPoint& a, const CadPoint& b) {
    // Being equal does not carry over from point to point: with z values 0, 0.8e-5 and 1.6e-5 the
    // first two are equal and so are the last two, yet the first comes before the third.
    if (const double d = a.z - b.z; std::fabs(d) > kTolerance)
        return d < 0.0;
    if (const double d = a.y - b.y; std::fabs(d) > kTolerance)
        return d < 0.0;
    if (const double d = a.x - b.x; std::fabs(d) > kTolerance)
        return d < 0.0;
    return false;
}

} // namespace

// ---- The table ----

CadPoint& Crafted::getEndPoint(CadPoint& point) {
    // The results of both readings are ignored, the zeros here being the defaults, so a part
    // without a length has its end at its position.
    double length = 0.0, incline = 0.0;
    getLength(length);
    getIncline(incline);
    point = getPosition();
    point.movePolar3D(length, getAngle(), -incline);
    return point;
}

bool Crafted::getTimberWidth(double& width) {
    return getProfWide(width);
}

bool Crafted::getProfWide(double& width) {
    return readLength(*this, "profWide", width);
}

bool Crafted::getProfDeep(double& depth) {
    return readLength(*this, "profDeep", depth);
}

bool Crafted::getLength(double& length) {
    return readLength(*this, "length", length);
}

bool Crafted::getPath(std::vector<CadPoint>& points) {
    points.clear();
    double length = 0.0;
    if (!getLength(length))
        return false;
    // The path is in the member's own coordinates, a straight line along x; it does not include
    // position, offsets or angles.
    points.push_back(CadPoint(0.0, 0.0, 0.0));
    points.push_back(CadPoint(length, 0.0, 0.0));
    return true;
}

bool Crafted::getOffsets(CadPoint& point, bool centred) {
    // Each reading is made before "&& all", so every coordinate that exists is filled even when
    // another is missing and the answer is false.
    bool all = readLength(*this, "xOffset", point.xRef());
    all = readLength(*this, "yOffset", point.yRef()) && all;
    all = readLength(*this, "zOffset", point.zRef()) && all;
    // Moves from the corner of the section to its middle. With a width of 0.2 and a y offset of
    // -0.1, as applyAnchor sets for h = 1, y becomes 0.
    if (centred) {
        double width = 0.0, depth = 0.0;
        const bool hasWidth = getProfWide(width), hasDepth = getProfDeep(depth);
        if (hasWidth)
            point.yRef() += width / 2.0;
        if (hasDepth)
            point.zRef() += depth / 2.0;
        all = all && hasWidth && hasDepth;
    }
    return all;
}

bool Crafted::getID(String& text) {
    String id;
    // The caller's text is touched only when the parameter was read.
    if (!readText(*this, name(kID), id))
        return false;
    text = id.toUpper();
    return true;
}

bool Crafted::isStretchy(bool& flag) {
    flag = false;
    return read<BooleanParameter>(*this, name(kIsStretchy), flag);
}

bool Crafted::isSwept(bool& flag) {
    flag = false;
    return read<BooleanParameter>(*this, "isSwept", flag);
}

bool Crafted::getAnchorY(double& value) {
    return readLength(*this, "anchorY", value);
}

bool Crafted::getAnchorZ(double& value) {
    return readLength(*this, "anchorZ", value);
}

// Tries the sources in a fixed order. Two filled anchor texts mean scheme 1; else the number in
// morvia_version is the scheme; else a part that has both texts, one or both empty, along with
// anchorType and anchorPick has scheme 2. A fresh blob without anchor texts therefore answers 3,
// which the callers treat like 2, as they only ask whether the scheme is below 2.
[[gnu::hot]] bool Crafted::getAnchorScheme(int& scheme) {
    scheme = 1;
    String vertical, horizontal;
    const bool hasV = readText(*this, kVAnchor, vertical), hasH = readText(*this, kHAnchor, horizontal);
    if (hasV && hasH && !vertical.isEmpty() && !horizontal.isEmpty())
        return true;
    if (read<IntegerParameter>(*this, kMorviaVersion, scheme))
        return true;
    if (!hasV || !hasH)
        return false;
    if (typed<StringParameter>(*this, kAnchorType) && typed<StringParameter>(*this, kAnchorPick)) {
        scheme = 2;
        return true;
    }
    return false;
}

bool Crafted::getSection(double& width, double& depth) {
    const bool hasWidth = getProfWide(width);
    return getProfDeep(depth) && hasWidth;
}

bool Crafted::setProfWide(double value) {
    // The results of the writes are dropped here and in setProfDeep: the answer is true and
    // sizeChanged is called even for a part without these parameters.
    writeLength(*this, "profWide", value);
    writeLength(*this, "prevWide", value);
    sizeChanged();
    return true;
}

bool Crafted::setProfDeep(double value) {
    writeLength(*this, "profDeep", value);
    writeLength(*this, "prevDeep", value);
    sizeChanged();
    return true;
}

bool Crafted::setLength(double value, bool notify) {
    writeLength(*this, "length", value);
    // A part with a settings page keeps its own copy of the last length.
    if (!typed<IntegerParameter>(*this, "uiPage"))
        writeLength(*this, "prevLength", value);
    // With notify false the caller has to see to the effects of the new size itself.
    if (notify)
        sizeChanged();
    return true;
}

bool Crafted::setOffsets(const CadPoint& point) {
    bool all = setXOffset(point.getX());
    all = setYOffset(point.getY()) && all;
    return setZOffset(point.getZ()) && all;
}

bool Crafted::storeID() {
    String id;
    if (!getID(id))
        return false;
    // The block takes the byte length, not the character count, and no terminator. The text is the
    // upper-case form that getID gives.
    MemoryBlock block(id.getText(), id.getByteLength());
    return writeUserData(&block, false);
}

bool Crafted::setCutOffset(double value, std::int32_t i) {
    if (!writeLength(*this, name(kCutOffset), value, std::uint64_t(i)))
        return false;
    // The result of this write does not count, so a part without cutZOffset can still take cuts.
    writeLength(*this, "cutZOffset", 0.0, std::uint64_t(i));
    return true;
}

bool Crafted::moveSpots(const CadPoint& vector) {
    auto* spots = typed<LengthParameter>(*this, name(kSpots));
    if (!spots)
        return false;
    // Only the counted rows are moved; those behind the count hold left-over values.
    int count = 0;
    getSpotCount(count);
    for (int row = count - 1; row >= 0; --row)
        for (int axis = 0; axis < 3; ++axis)
            spots->assignValue(spots->getValue(std::uint64_t(row), std::uint64_t(axis)) + vector.at(axis),
                               std::uint64_t(row), std::uint64_t(axis));
    return true;
}

bool Crafted::setStretchy(bool flag) {
    return write<BooleanParameter>(*this, name(kIsStretchy), flag);
}

bool Crafted::setSmooth(bool flag) {
    return write<BooleanParameter>(*this, "isSmooth", flag);
}

void Crafted::sortSpots() {
    int count = 0;
    // Does nothing without a positive count, so setSpotCount has to come before this call.
    if (!getSpotCount(count) || count <= 0)
        return;
    auto* spots = typed<LengthParameter>(*this, name(kSpots));
    if (rowsOf(spots) == 0)
        return;
    // The comparison is no strict weak ordering (equality within a tolerance), so the order is a
    // stable insertion sort, defined for any comparison: each point goes in after the last placed
    // point that is not greater than it.
    std::vector<CadPoint> sorted;
    sorted.reserve(std::size_t(count));
    for (int row = count - 1; row >= 0; --row) {
        const CadPoint point(spots->getValue(std::uint64_t(row), 0), spots->getValue(std::uint64_t(row), 1),
                             spots->getValue(std::uint64_t(row), 2));
        std::size_t at = sorted.size();
        while (at > 0 && spotBefore(point, sorted[at - 1]))
            --at;
        sorted.insert(sorted.begin() + std::ptrdiff_t(at), point);
    }
    // Writes the points back without repeats, each compared with its neighbour in the sorted list.
    // From three points of which two coincide, rows 0 and 1 are written and the count becomes 2;
    // row 2 keeps its old value but is no longer counted.
    std::uint64_t kept = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].isEqual(sorted[i - 1], kTolerance))
            continue;
        for (int axis = 0; axis < 3; ++axis)
            spots->assignValue(sorted[i].at(axis), kept, std::uint64_t(axis));
        ++kept;
    }
    setSpotCount(int(kept));
}

namespace {

// A hole point: only its coordinates are written to the rows.
struct HolePoint {
    double x, y, z;
};

// Takes up to free points of the list into the rows from row: all of them, last first, when they fit;
// else free points spread evenly over the list. The number written.
template <class Point>
std::uint64_t takeSpots(LengthParameter& spots, const std::vector<Point>& list, std::uint64_t row, std::uint64_t free) {
    const std::uint64_t k = list.size();
    std::uint64_t written = 0;
    auto put = [&](const Point& p) {
        spots.assignValue(p.x, row + written, 0);
        spots.assignValue(p.y, row + written, 1);
        spots.assignValue(p.z, row + written, 2);
        ++written;
    };
    // With 10 points and 4 free rows the step is 9 / 4 = 2.25, and the points 0, 2, 4 and 6 are
    // taken. The largest index stays below k - 1, so the list is not overrun. With no free rows
    // the loop does not run and the step is never used.
    if (free < k) {
        const double step = double(k - 1) / double(free);
        for (std::uint64_t n = 0; n < free; ++n)
            put(list[std::size_t(double(n) * step)]);
    } else {
        for (std::uint64_t n = k; n-- > 0;)
            put(list[std::size_t(n)]);
    }
    return written;
}

// The box of the points taken so far, by axis; none before the first.
struct SpotBox {
    // The corners mean nothing until any is set; a box left at zero would otherwise draw the
    // origin into the bounds.
    double low[3] = {}, high[3] = {};
    bool any = false;
};

// Two doubles in one register: x and y are turned and boxed together, each lane by the same
// operations in the same order as one coordinate at a time.
using Lanes = double __attribute__((vector_size(16)));

// Turns the count points, last first, into the member's coordinates (the inverse turn, then less the
// origin), each into the outline or the holes by its mark (0 a hole point), and widens the box by
// them. Out of line and in plain values, so that the turn and the box stay in registers.
[[gnu::noinline]] void takeVertices(const hostapi::Coord3D* points, const char* marked, std::size_t count,
                                    const Matrix3x3& inverse, const CadPoint& origin, std::vector<CadPoint>& outline,
                                    std::vector<HolePoint>& holes, SpotBox& box) {
    // Rows 0 and 1 of the turn by column, row 2 on its own.
    const Lanes c0 = {inverse.m[0], inverse.m[3]}, c1 = {inverse.m[1], inverse.m[4]}, c2 = {inverse.m[2], inverse.m[5]};
    const Lanes oxy = {origin.x, origin.y};
    const double m6 = inverse.m[6], m7 = inverse.m[7], m8 = inverse.m[8], oz = origin.z;
    std::size_t v = count;
    if (v == 0)
        return;
    // Sorts each point into one of the lists and hands its coordinates back for the box, so hole
    // points widen the box as well.
    const auto turned = [&](std::size_t at, Lanes & xy, double& z) __attribute__((always_inline)) {
        const hostapi::Coord3D& p = points[at];
        const double px = p.x, py = p.y, pz = p.z;
        xy = (c0 * Lanes{px, px} + c1 * Lanes{py, py} + c2 * Lanes{pz, pz}) - oxy;
        z = (m6 * px + m7 * py + m8 * pz) - oz;
        if (marked[at])
            outline.emplace_back(double(xy[0]), double(xy[1]), z);
        else
            holes.push_back({xy[0], xy[1], z});
    };
    // The first point taken sets both corners. For later bodies any is already true, and the box
    // goes on growing over the whole model.
    if (!box.any) {
        Lanes xy;
        double z;
        turned(--v, xy, z);
        box.low[0] = box.high[0] = xy[0];
        box.low[1] = box.high[1] = xy[1];
        box.low[2] = box.high[2] = z;
        box.any = true;
    }
    // Lower, else higher, without branches: a point below the lowest is never above the highest, and
    // one that compares with nothing (NaN) moves neither.
    Lanes lowXY = {box.low[0], box.low[1]}, highXY = {box.high[0], box.high[1]};
    double lowZ = box.low[2], highZ = box.high[2];
    while (v-- > 0) {
        Lanes xy;
        double z;
        turned(v, xy, z);
        // The comparison and the choice work lane by lane, so x and y each keep their own lowest
        // and highest value.
        lowXY = xy < lowXY ? xy : lowXY;
        highXY = xy > highXY ? xy : highXY;
        lowZ = z < lowZ ? z : lowZ;
        highZ = z > highZ ? z : highZ;
    }
    // The box is loaded once before the loop and put back once after it; until here the caller's
    // box is out of date.
    box.low[0] = lowXY[0], box.low[1] = lowXY[1], box.low[2] = lowZ;
    box.high[0] = highXY[0], box.high[1] = highXY[1], box.high[2] = highZ;
}

} // namespace

// Clears the spots, has the host rebuild the model if asked, and then turns the vertices of all
// bodies into member coordinates and stores them as sorted rows. The answer comes from
// acceptSpotBounds; it is false when there is no drawing, no spots parameter or no model with
// bodies. Calculations are requested even when there was no model, but not after the early return.
bool Crafted::updateSpots(bool rebuild) {
    Drawing* drawing = getLink().getDrawing();
    auto* spots = typed<LengthParameter>(*this, name(kSpots));
    if (!drawing || !spots)
        return false;
    // Set to zero before the element is stored, so the old spots are not counted while the model
    // is rebuilt.
    setSpotCount(0);
    // Smoothing is switched off for the store and on again after it. A part without isSmooth fails
    // the write in the condition and goes on with the model it has.
    if (rebuild && asElement() && setSmooth(false)) {
        drawing->storeElement(*asElement(), false, true);
        setSmooth(true);
        // The model kept from before the store is not the one the host made for the stored element.
        releaseElement3D();
    }
    refresh();
    // Asked for again after refresh, since the pointer taken above may no longer belong to the
    // present parameters.
    spots = typed<LengthParameter>(*this, name(kSpots));
    bool answer = false;
    Matrix3x3 rotation;
    const Matrix3x3 inverse = getRotationMatrix(rotation).getInverse();
    // The origin is turned once in advance: inverse * (p - origin) equals inverse * p - inverse *
    // origin, which leaves one subtraction for each vertex.
    const CadPoint origin = getPosition().transformed(inverse);
    const std::shared_ptr<Element3D> model = getElement3D();
    if (spots && model && model->getBodyCount() > 0) {
        int capacity = 0;
        getSpotCapacity(capacity);
        std::vector<CadPoint> outline;
        std::vector<HolePoint> holes;
        std::unique_ptr<Cube> box;
        if (capacity > 0) {
            // Reused from body to body; markHoleVertices fills it anew each time, and its size
            // serves below as the number of marks.
            std::vector<char> marked;
            SpotBox taken;
            for (int b = model->getBodyCount() - 1; b >= 0; --b) {
                const Body body = model->getBody(b);
                const int vertices = body.getVertexCount(), faces = body.getFaceCount();
                if (vertices <= 0 || faces <= 0)
                    continue;
                // A vertex that starts an edge of a hole is a hole point.
                const std::size_t holeCount = std::size_t(body.markHoleVertices(marked));
                outline.reserve(outline.size() + marked.size() - holeCount);
                holes.reserve(holes.size() + holeCount);
                // A held body's vertices are read straight from its list (the points getVertex gives).
                std::vector<hostapi::Coord3D> hostPoints;
                const std::vector<hostapi::Coord3D>* points = &hostPoints;
                if (const std::shared_ptr<Body::Data>& held = body.getData()) {
                    points = &held->vertices;
                } else {
                    hostPoints.reserve(std::size_t(vertices));
                    for (int v = 0; v < vertices; ++v)
                        hostPoints.push_back(body.getVertex(v).toCoord3D());
                }
                takeVertices(points->data(), marked.data(), std::size_t(vertices), inverse, origin, outline, holes,
                             taken);
            }
            // With no vertex taken the box stays null, and acceptSpotBounds is given that null.
            if (taken.any)
                box = std::make_unique<Cube>(CadPoint(taken.low[0], taken.low[1], taken.low[2]),
                                             CadPoint(taken.high[0], taken.high[1], taken.high[2]));
            // Outline points come first and holes get only the rows left. With a capacity of 100,
            // 90 outline points and 30 hole points, rows 0 to 89 hold the outline and rows 90 to
            // 99 ten points picked from the holes.
            const std::uint64_t cap = std::uint64_t(capacity);
            std::uint64_t rows = takeSpots(*spots, outline, 0, cap);
            rows += takeSpots(*spots, holes, rows, cap - rows);
            // The count must be set before sorting, because sortSpots reads it back to know how
            // many rows to take.
            setSpotCount(int(rows));
            sortSpots();
        }
        answer = acceptSpotBounds(outline, std::move(box));
    }
    requestCalculations();
    return answer;
}

// Carries out what the part's parameters have left waiting: first a new identity, then shifts of
// the anchor and moves of the position. Parts without editFraming and elementGUID leave at once.
// The answer tells only whether the element was stored here for its identity; changed offsets or a
// changed position are not reported by it.
[[gnu::hot]] bool Crafted::applyPendingEdits(bool checkCopy) {
    Drawing* drawing = getLink().getDrawing();
    if (!drawing || !typed<IntegerParameter>(*this, kEditFraming) || !typed<StringParameter>(*this, kElementGuid))
        return false;
    bool refreshed = false;
    if (checkCopy && asElement()) {
        const String own = getLink().getGuid().toString();
        auto takeIdentity = [&] {
            write<IntegerParameter>(*this, "editFraming", 1);
            writeText(*this, "elementGUID", own);
            drawing->storeElement(*asElement(), false, true);
            refreshed = true;
        };
        // The Guid is read only after this step. When edit was 2 the parameter already holds the
        // element's own Guid by then, so the element is not stored a second time.
        int edit = 0;
        if (getEditFraming(edit) && edit == 2)
            takeIdentity();
        // A host copy of a timber still holds the Guid of the one it was copied from.
        String held;
        if (readText(*this, "elementGUID", held) && !(held == own))
            takeIdentity();
    }
    auto* moveBy = typed<LengthParameter>(*this, kShiftXYZ);
    auto* shiftBy = typed<LengthParameter>(*this, kShiftUVW);
    double x = 0.0, y = 0.0, z = 0.0;
    // All the parameters are checked before the first change, so a shift is never cleared without
    // being applied.
    if (rowsOf(moveBy) > 0 && rowsOf(shiftBy) > 0 && getXOffset(x) && getYOffset(y) && getZOffset(z)) {
        CadPoint shift;
        // The shift is set to zero as it is read, which keeps the next call from applying it
        // again. It is subtracted from the offsets, so a shift of 0.05 in y takes a y offset of 0
        // to -0.05.
        for (int row = 0; row < 3; ++row) {
            shift[row] = shiftBy->getValue(std::uint64_t(row), 0);
            shiftBy->assignValue(0.0, std::uint64_t(row), 0);
        }
        setXOffset(x - shift.getX());
        setYOffset(y - shift.getY());
        setZOffset(z - shift.getZ());
        // The move is given in the element's plan directions, so only the plan angle and the
        // mirroring turn it, not incline or swivel. At a plan angle of 90 degrees a move of (1, 0,
        // 0) shifts the position by (0, 1, 0).
        Matrix3x3 plan = Matrix3x3::rotationZ(getAngle());
        if (isMirrored())
            plan *= Matrix3x3::scaling(1.0, -1.0, 1.0);
        CadPoint move;
        for (int row = 0; row < 3; ++row)
            move[row] = moveBy->getValue(std::uint64_t(row), 0);
        // A move within the tolerance of zero is neither applied nor cleared, which leaves the
        // position untouched on ordinary calls.
        if (!move.isEqual(CadPoint(), kTolerance)) {
            for (int row = 0; row < 3; ++row)
                moveBy->assignValue(0.0, std::uint64_t(row), 0);
            setPosition(getPosition() + move.transformed(plan));
        }
    }
    return refreshed;
}

// The default accepts any bounds. The box arrives by value and is freed on return, so an override
// that wants to keep it has to move it out.
bool Crafted::acceptSpotBounds(const std::vector<CadPoint>&, std::unique_ptr<Cube>) {
    return true;
}

bool Crafted::setAnchorY(double value) {
    return writeLength(*this, "anchorY", value);
}

bool Crafted::setAnchorZ(double value) {
    return writeLength(*this, "anchorZ", value);
}

bool Crafted::requestCalculations() {
    return write<BooleanParameter>(*this, "runCalculations", true);
}

// Works the offsets out anew from the anchor. Type 1 leaves them as the user set them, type 2
// takes them from anchorY and anchorZ, and type 0 or an unreadable type uses the picked point of
// the section. For a 0.2 by 0.3 section with h = 1 and v = 2 this gives y = -0.1 and z = -0.3.
bool Crafted::applyAnchor() {
    int type = 0;
    if (!getAnchorType(type))
        type = 0;
    double y = 0.0, z = 0.0;
    if (type == 1)
        return true;
    if (type == 2) {
        getAnchorY(y);
        getAnchorZ(z);
    } else {
        double width = 0.0, depth = 0.0;
        int h = 1, v = 0;
        getProfWide(width);
        getProfDeep(depth);
        getAnchorPick(h, v);
        y = h * width * -0.5;
        z = v * depth * -0.5;
    }
    setXOffset(0.0);
    setYOffset(y);
    setZOffset(z);
    return true;
}

// Blob::getParameterName has a table in the same order, so a new entry has to go into both at the
// same place.
const char* Crafted::getParameterName(int index) const {
    static constexpr const char* kNames[kParameterNames] = {
        "timberPen", "fillPen",   "numCuts",    "swivel", "incline",   "prevSwivel", "prevIncline",
        "cutAngle",  "cutOffset", "isStretchy", "spots",  "spotCount", "ID",
    };
    return index >= 0 && index < kParameterNames ? kNames[index] : "";
}

// ---- Readers ----

bool Crafted::getAnchorPick(int& h, int& v) {
    // These defaults remain for whatever cannot be read. One axis may be set while the other keeps
    // its default, and the answer is then false.
    h = 1;
    v = 0;
    int scheme = 1;
    bool answer = getAnchorScheme(scheme);
    if (scheme < 2) {
        String horizontal, vertical;
        if (!readText(*this, "hAnchor", horizontal) || !readText(*this, "vAnchor", vertical))
            return answer;
        if (horizontal.isEmpty() || vertical.isEmpty())
            return answer;
        Host& host = Host::instance();
        // Listed from the highest number down, so that i = 0 stands for 2: item 3 is v = 2 and
        // item 6 is h = 2. setAnchor writes the same items as v + 1 and h + 4.
        const int verticalItems[] = {3, 2, 1}, horizontalItems[] = {6, 5, 4};
        bool found = false;
        for (int i = 0; i < 3 && !found; ++i)
            if (vertical == host.getResourceString(kAnchorTexts, verticalItems[i])) {
                v = 2 - i;
                found = true;
            }
        answer = answer && found;
        found = false;
        for (int i = 0; i < 3 && !found; ++i)
            if (horizontal == host.getResourceString(kAnchorTexts, horizontalItems[i])) {
                h = 2 - i;
                found = true;
            }
        return answer && found;
    }
    String pick;
    if (!readText(*this, "anchorPick", pick) || pick.getByteLength() < 2)
        return false;
    const char* letters = pick.getText();
    const char* vertical = std::strchr(kVerticalLetters, letters[0]);
    const char* horizontal = std::strchr(kHorizontalLetters, letters[1]);
    // strchr also finds the terminating zero, which would give the number 3, so the letter itself
    // is tested too.
    if (letters[0] && vertical)
        v = int(vertical - kVerticalLetters);
    else
        answer = false;
    if (letters[1] && horizontal)
        h = int(horizontal - kHorizontalLetters);
    else
        answer = false;
    return answer;
}

bool Crafted::getAnchorType(int& type) {
    String text;
    if (!readText(*this, "anchorType", text))
        return false;
    // The text must match exactly; for anything else type is left alone and the caller chooses the
    // default.
    for (int i = 0; i < 3; ++i)
        if (text == kAnchorTypes[i]) {
            type = i;
            return true;
        }
    return false;
}

bool Crafted::getIncline(double& angle) {
    return read<AngleParameter>(*this, name(kIncline), angle);
}

bool Crafted::getSwivel(double& angle) {
    double stored = 0.0;
    if (!read<AngleParameter>(*this, name(kSwivel), stored))
        return false;
    // A mirrored element shows the opposite of the stored swivel: 0.5 is read as about 5.783.
    // setSwivel applies the same conversion, so a value set is the value read back.
    angle = isMirrored() ? reduced(kTwoPi - stored) : stored;
    return true;
}

bool Crafted::getXOffset(double& value) {
    return readLength(*this, "xOffset", value);
}

bool Crafted::getYOffset(double& value) {
    return readLength(*this, "yOffset", value);
}

bool Crafted::getZOffset(double& value) {
    return readLength(*this, "zOffset", value);
}

bool Crafted::getEditFraming(int& value) {
    return read<IntegerParameter>(*this, "editFraming", value);
}

bool Crafted::getNumCuts(int& n) {
    return read<IntegerParameter>(*this, name(kNumCuts), n);
}

bool Crafted::getCutOffset(double& value, std::int32_t i) {
    return readLength(*this, name(kCutOffset), value, std::uint64_t(i));
}

bool Crafted::getCutCapacity(int& n) {
    auto* offsets = typed<LengthParameter>(*this, name(kCutOffset));
    if (!offsets)
        return false;
    // The capacity is the size of the array in the part, not the number of cuts in use, which
    // getNumCuts gives.
    n = int(offsets->getDim1());
    return true;
}

bool Crafted::getSpotCount(int& n) {
    return read<IntegerParameter>(*this, name(kSpotCount), n);
}

bool Crafted::getSpotCapacity(int& n) {
    auto* spots = typed<LengthParameter>(*this, name(kSpots));
    if (!spots)
        return false;
    n = int(spots->getDim1());
    return true;
}

bool Crafted::getArcTolerance(double& value) {
    return readLength(*this, "arcToler", value);
}

// ---- Writers ----

bool Crafted::setAnchor(int h, int v) {
    // Numbers outside 0 to 2 wrap round: 4 becomes 1, and -1, which % leaves negative, becomes 2.
    h %= 3;
    v %= 3;
    if (h < 0)
        h += 3;
    if (v < 0)
        v += 3;
    int scheme = 1;
    const bool answer = getAnchorScheme(scheme);
    if (scheme < 2) {
        Host& host = Host::instance();
        writeText(*this, "vAnchor", host.getResourceString(kAnchorTexts, v + 1));
        writeText(*this, "hAnchor", host.getResourceString(kAnchorTexts, h + 4));
    } else {
        const char pick[] = {kVerticalLetters[v], kHorizontalLetters[h], 0};
        writeText(*this, "anchorPick", String(pick));
    }
    // The offsets follow only after the new pick has been written, since applyAnchor reads it back
    // from the parameters.
    applyAnchor();
    // Both numbers packed into one from 0 to 8: h = 2 and v = 1 give 7.
    if (!write<IntegerParameter>(*this, "prevAnchor", h * 3 + v))
        return false;
    return answer;
}

bool Crafted::setAnchorType(int type) {
    if (type < 0 || type > 2)
        return false;
    return writeText(*this, "anchorType", String(kAnchorTypes[type]));
}

bool Crafted::setIncline(double angle) {
    if (!write<AngleParameter>(*this, name(kIncline), angle))
        return false;
    // Reached only after a successful write, so a part without the parameter reports no change of
    // orientation.
    orientationChanged();
    return true;
}

bool Crafted::setSwivel(double angle) {
    if (!write<AngleParameter>(*this, name(kSwivel), isMirrored() ? reduced(kTwoPi - angle) : angle))
        return false;
    orientationChanged();
    return true;
}

bool Crafted::setXOffset(double value) {
    return writeLength(*this, "xOffset", value);
}

bool Crafted::setYOffset(double value) {
    return writeLength(*this, "yOffset", value);
}

bool Crafted::setZOffset(double value) {
    return writeLength(*this, "zOffset", value);
}

bool Crafted::setNumCuts(int n) {
    return write<IntegerParameter>(*this, name(kNumCuts), n);
}

bool Crafted::setCutAngle(double angle, std::int32_t i, std::int32_t j) {
    return write<AngleParameter>(*this, name(kCutAngle), angle, std::uint64_t(i), std::uint64_t(j));
}

bool Crafted::setSpotCount(int n) {
    return write<IntegerParameter>(*this, name(kSpotCount), n);
}

// Stores a plane as two angles and a distance in row i; the number of cuts is left to setNumCuts.
// The first angle turns the normal about x until its y is gone, the second is its tilt from z
// towards x. The normal (0.6, 0, 0.8) gives 0 and about 0.6435. getCutPlanes measures from the
// middle of the section, so it returns the same plane only when p is that point.
bool Crafted::addCut(const Plane& plane, const CadPoint& p, std::int32_t i) {
    double length = 0.0;
    if (!getLength(length))
        return false;
    const Vector3& n = plane.getNormal();
    const CadPoint origin;
    const double a1 = origin.angleTo(CadPoint(n.z, -n.y, 0.0));
    CadPoint turned(n.x, n.y, n.z);
    XRotater(-a1, kTolerance).rotatePoint(turned);
    const double a2 = origin.angleTo(CadPoint(turned.getZ(), turned.getX(), 0.0));
    double d = 0.0;
    // A plane that crosses the member's axis is measured along x. With a length of 4 and p at the
    // origin, the normal above and a crossing at x = 3 give d = 4 - 3 = 1.
    if (std::fabs(n.x) > kTolerance) {
        if (const std::optional<CadPoint> at =
                plane.intersectLinePoint(Line(p, p + CadPoint(1.0, 0.0, 0.0)), kTolerance))
            d = at->getX() - p.getX();
        // A cut that faces the far end is measured from it.
        if (std::sin(a2) > kTolerance)
            d = length - d;
    } else {
        // A plane parallel to the axis never meets the line along x, so its distance is taken
        // along the normal, with p moved to the origin.
        d = (plane + (CadPoint() - p)).getDistance();
    }
    bool all = setCutAngle(a1, i, 0);
    all = setCutAngle(a2, i, 1) && all;
    return setCutOffset(d, i) && all;
}

// Rebuilds the planes that addCut stored and appends them without clearing the list. A failure
// part way leaves the planes already appended in it.
bool Crafted::getCutPlanes(CutList& list) {
    double length = 1.0;
    getLength(length);
    int count = 0;
    if (!getNumCuts(count))
        return false;
    auto* angles = typed<AngleParameter>(*this, name(kCutAngle));
    for (int i = 0; i < count; ++i) {
        double a1 = 0.0, a2 = 0.0, d = 0.0;
        if (!angles || !getCutOffset(d, i))
            return false;
        a2 = angles->getValue(std::uint64_t(i), 1);
        a1 = angles->getValue(std::uint64_t(i), 0);
        CadPoint centre;
        getOffsets(centre, true);
        // The reverse of addCut: the tilt is applied first, then the turn about x. Angles 0 and
        // 0.6435 give back (0.6, 0, 0.8).
        CadPoint normal(std::sin(a2), 0.0, std::cos(a2));
        XRotater(a1, kTolerance).rotatePoint(normal);
        // The same split as in addCut, tested on the sine, which is the x of the normal. For the
        // cut at d = 1 on a length of 4, the point moves 3 along x.
        if (std::fabs(std::sin(a2)) <= kTolerance) {
            centre += normal * d;
        } else {
            if (std::sin(a2) > kTolerance)
                d = length - d;
            centre.xRef() += d;
        }
        // A normal from which no plane can be made is passed over, so the list may gain fewer
        // planes than the count.
        if (const std::optional<Plane> plane = Plane::makeFromPointNormal(centre, Vector3(normal)))
            list.push_back(SplitPlane{*plane, false});
    }
    return true;
}

// Builds the turn from the member's coordinates to the building without its position. A point is
// first turned by the swivel about its length, then by the incline, then mirrored, and last turned
// in plan.
Matrix3x3& Crafted::getRotationMatrix(Matrix3x3& matrix) {
    double a = getAngle(), incline = 0.0, swivel = 0.0;
    getIncline(incline);
    getSwivel(swivel);
    const bool mirrored = isMirrored();
    if (mirrored) {
        // Half a turn together with the flip of x amounts to a flip of y at the plain plan angle,
        // the form applyPendingEdits uses. A sum that lands just under a full turn is set to 0.
        a = std::fmod(a + std::numbers::pi, kTwoPi);
        if (std::fabs(a - kTwoPi) <= kTolerance)
            a = 0.0;
        // getSwivel has already reversed the stored value for a mirrored element; reversing it
        // again brings back the stored one, about 5.783 to 0.5, since the flip is in the matrix
        // itself.
        swivel = reduced(kTwoPi - swivel);
    }
    matrix = Matrix3x3::rotationZ(a);
    if (mirrored)
        matrix *= Matrix3x3::scaling(-1.0, 1.0, 1.0);
    matrix *= Matrix3x3::rotationY(incline);
    matrix *= Matrix3x3::rotationX(swivel);
    return matrix;
}

// Brings the copy to the origin with no angles or mirroring, and frees it from its element's
// identity. It returns the pointer it was given, so ownership does not change. The copy must be an
// element, as asElement is used without a test.
Crafted* Crafted::makeTemplate(Crafted* copy) {
    copy->asElement()->clearHeaderGuid();
    copy->setMirrored(false);
    copy->setIncline(0.0);
    copy->setSwivel(0.0);
    copy->setAngle(0.0);
    copy->setPosition(CadPoint());
    copy->detach();
    // The 3D model still shows the old placement, so it is dropped once the new one is set.
    copy->releaseElement3D();
    return copy;
}

} // namespace halvenk
