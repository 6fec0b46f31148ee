#pragma once
// The stand-in's polygon library (hostapi::PolygonServices) on Boost.Geometry, with a log of its
// calls and failures injected per operation.
#include "hostapi/Polygon2D.h"
#include "hostapi/ServiceTable.h"

#include <string>
#include <vector>

namespace standin {

enum class PolygonOperation { Init, BoundBox, Orient, Free, OffsetEdge, ResizeContour, Unify };

class Polygon2DLibrary : public hostapi::PolygonServices {
public:
    struct Call {
        PolygonOperation operation;
        std::string arguments; // readable: counts of the inputs and the operation's numbers
        hostapi::Result answer;
        int results; // result records handed back
    };

    void initPolygon2DData(hostapi::Polygon2DData& data) override;
    hostapi::Result getBoundBox(const hostapi::Polygon2DData& data, hostapi::Box& box) override;
    hostapi::Result orientPolygon2DData(hostapi::Polygon2DData& data) override;
    void freePolygon2DData(hostapi::Polygon2DData& data) override;
    hostapi::Result offsetPolygon2DDataEdge(const hostapi::Polygon2DData& data, int edgeIndex, double distance,
                                            hostapi::Polygon2DList& results) override;
    hostapi::Result resizePolygon2DDataContour(const hostapi::Polygon2DData& data, int contourIndex, double distance,
                                               hostapi::Polygon2DList& results) override;
    hostapi::Result unifyPolygon2DData(const hostapi::Polygon2DData& first, const hostapi::Polygon2DData& second,
                                       hostapi::Polygon2DList& results) override;

    // The operation answers code (and gives no result) on its nth call from now, or on every call
    // from then on when always is set. Init and Free cannot fail.
    void injectFailure(PolygonOperation operation, hostapi::Result code, int nthCall = 1, bool always = false);
    void clearFailures() { failures_.clear(); }

    const std::vector<Call>& calls() const { return calls_; }
    // Off, no call is recorded: the library is the process's one, and a long run (a fuzz target, a
    // benchmark) would keep every call it ever made. Injected failures fire either way.
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    bool isLogEnabled() const { return logEnabled_; }
    int callCount(PolygonOperation operation) const;
    void clearCalls() { calls_.clear(); }
    // Failures and log cleared, the log on.
    void reset();

private:
    struct Failure {
        PolygonOperation operation;
        hostapi::Result code;
        int remaining; // calls before it fires
        bool always;
    };
    hostapi::Result injected(PolygonOperation operation);
    void log(PolygonOperation operation, std::string arguments, hostapi::Result answer, int results);

    std::vector<Failure> failures_;
    std::vector<Call> calls_;
    bool logEnabled_ = true;
};

// The one polygon library of the process, and a service table that holds only it, for tests of the
// framework's geometry that need no other host service.
Polygon2DLibrary& polygonLibrary();
hostapi::ServiceTable& polygonServiceTable();

} // namespace standin
