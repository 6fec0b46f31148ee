/*
 * Wraps the polygon2d geometry in a service object that can be told to fail and that records its
 * calls. An operation that returns a Result first asks for an injected failure, and only when
 * there is none does it run the geometry, with the editing operations checking their input records
 * beforehand. The outcome is then logged, failures included. Pending failures, the call log and
 * the logging switch are state of the library object, and the accessors at the end share one such
 * object across the process.
 */
#include "standin/Polygon2DLibrary.h"

#include "standin/Polygon2DGeometry.h"

#include <limits>
#include <sstream>

namespace standin {

using hostapi::Polygon2DData;
using hostapi::Polygon2DList;
using hostapi::Result;

namespace {

// Reads the three counts and never the arrays, so a record that failed isWellFormed can still be
// logged.
std::string describe(const Polygon2DData& d) {
    std::ostringstream s;
    s << "vertices " << d.nVertices << ", contours " << d.nContours << ", arcs " << d.nArcs;
    return s.str();
}

} // namespace

void Polygon2DLibrary::initPolygon2DData(Polygon2DData& data) {
    data = Polygon2DData{};
    if (logEnabled_)
        log(PolygonOperation::Init, "", 0, 0);
}

Result Polygon2DLibrary::getBoundBox(const Polygon2DData& data, hostapi::Box& box) {
    Result r = injected(PolygonOperation::BoundBox);
    // An injected failure leaves box untouched.
    if (r == hostapi::err::NoError)
        polygon2d::boundBox(data, box);
    if (logEnabled_)
        log(PolygonOperation::BoundBox, describe(data), r, 0);
    return r;
}

Result Polygon2DLibrary::orientPolygon2DData(Polygon2DData& data) {
    Result r = injected(PolygonOperation::Orient);
    if (r == hostapi::err::NoError) {
        // A malformed record is answered with General and left unchanged.
        if (polygon2d::isWellFormed(data))
            polygon2d::orient(data);
        else
            r = hostapi::err::General;
    }
    if (logEnabled_)
        log(PolygonOperation::Orient, describe(data), r, 0);
    return r;
}

void Polygon2DLibrary::freePolygon2DData(Polygon2DData& data) {
    // Logged before the reset, since afterwards the counts would be those of an empty record.
    if (logEnabled_)
        log(PolygonOperation::Free, describe(data), 0, 0);
    data = Polygon2DData{};
}

Result Polygon2DLibrary::offsetPolygon2DDataEdge(const Polygon2DData& data, int edgeIndex, double distance,
                                                 Polygon2DList& results) {
    // Results are gathered locally and appended only at the end, so a failure leaves the caller's
    // list as it was and a success keeps what it already held.
    Polygon2DList out;
    Result r = injected(PolygonOperation::OffsetEdge);
    if (r == hostapi::err::NoError)
        r = polygon2d::isWellFormed(data) ? polygon2d::offsetEdge(data, edgeIndex, distance, out)
                                          : hostapi::err::General;
    if (r != hostapi::err::NoError)
        out.clear();
    if (logEnabled_) {
        std::ostringstream args;
        args << describe(data) << "; edge " << edgeIndex << ", distance " << distance;
        // Logs the number of polygons this call produced, not the length of the caller's list.
        log(PolygonOperation::OffsetEdge, args.str(), r, int(out.size()));
    }
    for (Polygon2DData& d : out)
        results.push_back(std::move(d));
    return r;
}

Result Polygon2DLibrary::resizePolygon2DDataContour(const Polygon2DData& data, int contourIndex, double distance,
                                                    Polygon2DList& results) {
    Polygon2DList out;
    Result r = injected(PolygonOperation::ResizeContour);
    if (r == hostapi::err::NoError)
        r = polygon2d::isWellFormed(data) ? polygon2d::resizeContour(data, contourIndex, distance, out)
                                          : hostapi::err::General;
    if (r != hostapi::err::NoError)
        out.clear();
    if (logEnabled_) {
        std::ostringstream args;
        args << describe(data) << "; contour " << contourIndex << ", distance " << distance;
        log(PolygonOperation::ResizeContour, args.str(), r, int(out.size()));
    }
    for (Polygon2DData& d : out)
        results.push_back(std::move(d));
    return r;
}

Result Polygon2DLibrary::unifyPolygon2DData(const Polygon2DData& first, const Polygon2DData& second,
                                            Polygon2DList& results) {
    Polygon2DList out;
    Result r = injected(PolygonOperation::Unify);
    if (r == hostapi::err::NoError)
        r = polygon2d::isWellFormed(first) && polygon2d::isWellFormed(second) ? polygon2d::unify(first, second, out)
                                                                              : hostapi::err::General;
    if (r != hostapi::err::NoError)
        out.clear();
    if (logEnabled_)
        log(PolygonOperation::Unify, describe(first) + "; " + describe(second), r, int(out.size()));
    for (Polygon2DData& d : out)
        results.push_back(std::move(d));
    return r;
}

void Polygon2DLibrary::injectFailure(PolygonOperation operation, Result code, int nthCall, bool always) {
    // An nthCall of 0 or less means the next call. Counting starts when the failure is added, not
    // at the first call ever made.
    failures_.push_back({operation, code, nthCall < 1 ? 1 : nthCall, always});
}

// Entries are tried in the order they were added. With nthCall 3, two calls lower remaining from 3
// to 1 and the third returns the code.
Result Polygon2DLibrary::injected(PolygonOperation operation) {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->operation != operation)
            continue;
        if (it->remaining > 1) {
            --it->remaining;
            continue;
        }
        Result code = it->code;
        // An entry marked always stays at 1 and answers each later call, hiding entries for the
        // same operation behind it. Returning here also means later entries do not count this
        // call: with nthCall 1 and 2 both pending, calls 1 and 3 fail.
        if (!it->always)
            failures_.erase(it);
        return code;
    }
    return hostapi::err::NoError;
}

void Polygon2DLibrary::log(PolygonOperation operation, std::string arguments, Result answer, int results) {
    calls_.push_back({operation, std::move(arguments), answer, results});
}

// Counts log entries, so calls made while logEnabled_ was false are missing.
int Polygon2DLibrary::callCount(PolygonOperation operation) const {
    int n = 0;
    for (const Call& c : calls_)
        n += c.operation == operation ? 1 : 0;
    return n;
}

void Polygon2DLibrary::reset() {
    failures_.clear();
    calls_.clear();
    logEnabled_ = true;
}

Polygon2DLibrary& polygonLibrary() {
    static Polygon2DLibrary library;
    return library;
}

hostapi::ServiceTable& polygonServiceTable() {
    static hostapi::ServiceTable table = [] {
        hostapi::ServiceTable t;
        // Calling polygonLibrary() here completes the library's construction before the table's,
        // so it is also destroyed after the table that points to it.
        t.polygons = &polygonLibrary();
        return t;
    }();
    return table;
}

} // namespace standin
