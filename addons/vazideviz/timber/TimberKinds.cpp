#include "timber/TimberKinds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Src/Environment/Host.h"
#include "geometry/EdgeStepper.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "timber/ParameterAccess.h"

namespace halvenk {

namespace {

constexpr double kTolerance = 1e-5;
constexpr double kPi = std::numbers::pi;
// A bend or a curve is divided into at most this many segments, whatever its tolerance.
constexpr int kMostSegments = 4096;

// Both parameters, each 0 when missing; true when both exist.
bool readPair(Crafted& timber, const char* first, const char* second, double& a, double& b) {
    a = b = 0.0;
    const bool hasFirst = readLength(timber, first, a);
    return readLength(timber, second, b) && hasFirst;
}

bool writePair(Crafted& timber, const char* first, const char* second, double a, double b) {
    const bool hasFirst = writeLength(timber, first, a);
    return writeLength(timber, second, b) && hasFirst;
}

double lengthOr(Crafted& timber, const char* name, double fallback) {
    double value = fallback;
    return readLength(timber, name, value) ? value : fallback;
}

} // namespace

[[gnu::hot]] bool descendsFromTemplate(const hostapi::ElementRecord& record, std::int16_t templateResource) {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return false;
    // The factories ask it of every object read, many times per part in one callback: each answer is
    // kept per part and template while the library cannot have changed (Library::getGeneration).
    struct Answer {
        std::int32_t part = 0;
        std::int16_t resource = 0;
        bool descends = false;
    };
    static std::uint64_t generation = 0;
    static std::vector<Answer> answers;
    if (generation != Library::getGeneration()) {
        answers.clear();
        generation = Library::getGeneration();
    }
    const std::int32_t part = record.object.libraryPartIndex;
    for (const Answer& a : answers)
        if (a.part == part && a.resource == templateResource)
            return a.descends;
    bool descends = false;
    {
        const std::unique_ptr<ComponentSource> source(
            library->getStoredSource(ComponentLink(part, hostapi::libtype::Object, library)));
        const FamilyGuid own = source ? source->getFamilyGuid() : FamilyGuid();
        descends = !own.isEmpty() && own.isSubtypeOf(library->getFamilyGuid(templateResource));
    }
    // Asking the host may not change the library; should it, the answer is not kept.
    if (generation == Library::getGeneration())
        answers.push_back(Answer{part, templateResource, descends});
    return descends;
}

ComponentLink namedPart(int item) {
    Host& host = Host::instance();
    return ComponentLink(host.getResourceString(kPartNames, item), 4, host.getLibrary());
}

// ---- Profiled ----

Profiled* Profiled::clone() const {
    return new (std::nothrow) Profiled(*this);
}

bool Profiled::getPathOffsets(double& h, double& v) {
    return readPair(*this, "hPath", "vPath", h, v);
}

bool Profiled::setPathOffsets(double h, double v) {
    return writePair(*this, "hPath", "vPath", h, v);
}

bool Profiled::getEnds(double& h, double& v) {
    return readPair(*this, "hEnd", "vEnd", h, v);
}

bool Profiled::setEnds(double h, double v) {
    return writePair(*this, "hEnd", "vEnd", h, v);
}

bool Profiled::isBent() {
    double h = 0.0, v = 0.0;
    return getPathOffsets(h, v) && (std::fabs(h) > kTolerance || std::fabs(v) > kTolerance);
}

bool Profiled::hasEndOffsets() {
    double h = 0.0, v = 0.0;
    return getEnds(h, v) && (std::fabs(h) > kTolerance || std::fabs(v) > kTolerance);
}

bool Profiled::getPath(std::vector<CadPoint>& points) {
    points.clear();
    double a = 0.0, b = 0.0, he = 0.0, ve = 0.0;
    getPathOffsets(a, b);
    getEnds(he, ve);
    const bool sideways = std::fabs(a) > kTolerance, upwards = std::fabs(b) > kTolerance;
    if (!sideways && !upwards) {
        const bool answer = Crafted::getPath(points);
        if (!points.empty()) {
            points.back().yRef() += he;
            points.back().zRef() += ve;
        }
        return answer;
    }
    const double se = lengthOr(*this, "startExtend", 0.0), ee = lengthOr(*this, "endExtend", 0.0);
    const double tolerance = lengthOr(*this, "arcToler", 0.002);
    const double sy = sideways && a < 0.0 ? -1.0 : 1.0, sz = upwards && b < 0.0 ? -1.0 : 1.0;
    a = std::fabs(a);
    b = std::fabs(b);
    // An upward rise is the primary arc; with a sideways one too, the bend is double: the upward arc
    // is laid out along the sideways arc's developed length.
    const bool upright = upwards, twice = upwards && sideways;
    const double primary = upright ? b : a, secondary = upright ? a : b;
    double length = 0.0;
    if (!getLength(length))
        return false;
    double r2 = 0.0, developed = length;
    if (twice) {
        const double t2 = 4.0 * std::atan(2.0 * secondary / length);
        r2 = length / (2.0 * std::sin(t2 / 2.0));
        developed = t2 * r2;
    }
    const double t1 = 4.0 * std::atan(2.0 * primary / developed);
    const double r1 = developed / (2.0 * std::sin(t1 / 2.0));
    if (!std::isfinite(r1) || !std::isfinite(r2) || r1 <= 0.0)
        return false;
    const double half = std::acos(std::clamp((r1 - tolerance) / r1, -1.0, 1.0));
    // The ratio rounded to 5 decimals, then its integer part.
    const double ratio = half > 0.0 ? std::floor(t1 / (2.0 * half) / 1e-5 + 0.5) * 1e-5 : double(kMostSegments);
    int n = ratio >= double(kMostSegments) ? kMostSegments : int(ratio);
    if (n < 3)
        n = 2;
    const double step = t1 / n;
    auto arcPoint = [&](double f) {
        CadPoint q(r1 * std::cos(f), r1 * std::sin(f) - r1 + primary, 0.0);
        if (twice) {
            const double g = kPi / 2.0 - q.getX() / r2;
            q.xRef() = r2 * std::cos(g);
            q.zRef() = r2 * std::sin(g) - r2 + secondary;
        }
        if (upright)
            std::swap(q.yRef(), q.zRef());
        q.yRef() *= sy;
        q.zRef() *= sz;
        return q;
    };
    const double f0 = t1 / 2.0 + kPi / 2.0;
    auto at = [&](int k) { return arcPoint(f0 - k * step); };
    auto tangent = [&](int k) {
        CadPoint t = at(k + 1) - at(k - 1);
        const double size = std::sqrt(t.getX() * t.getX() + t.getY() * t.getY() + t.getZ() * t.getZ());
        return size > 0.0 ? t * (1.0 / size) : t;
    };
    for (int k = 0; k <= n; ++k) {
        const CadPoint q = at(k);
        if (k == 0 && se > kTolerance)
            points.push_back(q - tangent(0) * se + CadPoint(length / 2.0, 0.0, 0.0));
        points.push_back(q + CadPoint(length / 2.0, k * he / n, k * ve / n));
        if (k == n && std::fabs(ee) > kTolerance)
            points.push_back(q + tangent(n) * ee + CadPoint(length / 2.0, he, ve));
    }
    return true;
}

// ---- Curved ----

bool Curved::getTimberWidth(double& width) {
    return readLength(*this, "TimberWid", width);
}

bool Curved::getSection(double& width, double& depth) {
    const bool hasWidth = getProfWide(width);
    return getTimberWidth(depth) && hasWidth;
}

bool Curved::getPath(std::vector<CadPoint>& points) {
    points.clear();
    double length = 0.0;
    if (!getLength(length))
        return false;
    double rise = 0.0;
    const double turn = readLength(*this, "vPath", rise) ? 4.0 * std::atan(2.0 * rise / length) : 2.0 * kPi;
    double depth = 0.0, offset = 0.0, outwards = 0.0;
    if (getProfDeep(depth) && getZOffset(offset))
        outwards = depth + offset;
    const double tolerance = lengthOr(*this, "arcToler", 0.002);
    if (!std::isfinite(length) || !std::isfinite(turn) || !std::isfinite(outwards) || !(tolerance > 0.0))
        return false;
    const CadPoint start(-outwards * std::sin(turn / 2.0), outwards * std::cos(turn / 2.0), 0.0);
    const PolyPoint end(CadPoint(length + outwards * std::sin(turn / 2.0), outwards * std::cos(turn / 2.0), 0.0), -turn,
                        0);
    EdgeStepper stepper(start, end, true, true, tolerance);
    // Too fine a tolerance for the arc's size: step by the tolerance whose chord angle spans the arc in
    // the most segments (a chord of angle a on radius r lies within r / cos(a / 2) - r of it). Scaling
    // the tolerance from the steps it gave fails where the stepper's finest step bounded them.
    if (const int steps = std::abs(stepper.getLast() - stepper.getFirst()); steps > kMostSegments) {
        const double r = stepper.getArc().radius, angle = std::fabs(turn) / (kMostSegments - 2);
        stepper = EdgeStepper(start, end, true, true, 1.01 * (r / std::cos(angle / 2.0) - r));
    }
    for (;;) {
        const CadPoint p = stepper.getPoint();
        points.push_back(CadPoint(p.getX(), p.getZ(), p.getY()));
        if (stepper.isAtEnd())
            break;
        stepper.advance();
    }
    return true;
}

// ---- Custom, Lathe, Extrusion ----

Custom::Custom() : Custom(namedPart(8)) {}

bool Custom::applyAnchor() {
    int type = 0;
    if (!getAnchorType(type))
        type = 0;
    if (type == 1)
        return true;
    double x = 0.0, y = 0.0;
    if (type == 2) {
        getAnchorZ(x);
        getAnchorY(y);
    } else {
        double length = 0.0, width = 0.0;
        int h = 1, v = 1;
        getLength(length);
        getProfWide(width);
        getAnchorPick(h, v);
        y = v * width * -0.5;
        x = (2 - h) * length * -0.5;
    }
    double chord = 1.0, bend = 0.0;
    if (readLength(*this, "hPath", bend) && std::fabs(bend) > kTolerance && isLengthLocked()) {
        double along = 1.0;
        getLength(along);
        // The root t of cos t + k t = 1 gives the arc of sagitta |hPath| and length along; the
        // chord is sin t / t of that length.
        const double k = 2.0 * std::fabs(bend / along);
        double t = 2.0 * k;
        for (int i = 0; i < 6; ++i)
            t -= (std::cos(t) + k * t - 1.0) / (k - std::sin(t));
        if (std::fabs(2.0 * t) > kTolerance)
            chord = std::fabs(std::sin(t) / t);
    }
    setXOffset(chord * x);
    setYOffset(y);
    setZOffset(0.0);
    return true;
}

Lathe::Lathe() : Lathe(namedPart(10)) {}

Extrusion::Extrusion(const hostapi::ElementRecord& record, const ElementLink& link) : FramingKind(record, link) {
    syncSection();
}

Extrusion::Extrusion() : Extrusion(namedPart(9)) {}

Extrusion::Extrusion(const ComponentLink& part) : FramingKind(part, kTimberVariation) {
    syncSection();
}

Extrusion::Extrusion(const Extrusion& other) : FramingKind(other) {
    syncSection();
}

void Extrusion::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    FramingKind::loadMemo(mask, store);
    syncSection();
}

void Extrusion::syncSection() {
    setProfWide(getB());
    setProfDeep(getZzyzx());
    sizeChanged();
}

} // namespace halvenk
