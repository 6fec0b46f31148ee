#pragma once
// Fixtures of the polygon tests: polygons written as vertex lists, and a host whose service table
// carries the stand-in's polygon library.
#include "Src/Environment/HostServices.h"
#include "geometry/CadPolygon.h"
#include "standin/Polygon2DLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace kestrova::testing {

constexpr double kExact = 1e-9;

struct V {
    double x, y;
    double sweep = 0.0; // of the edge that ends at this vertex
    int id = 0;
};

inline CadPolygon* makePolygon(std::initializer_list<V> vertices, bool closed = true) {
    CadPolygon* polygon = new CadPolygon(int(vertices.size()), 0, closed);
    for (const V& v : vertices)
        polygon->push_back(new PolyPoint(CadPoint(v.x, v.y, 0.0), v.sweep, v.id));
    return polygon;
}

inline CadPolygon* rectangle(double x0, double y0, double x1, double y1) {
    return makePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Counter-clockwise square with a clockwise square hole.
inline CadPolygon* squareWithHole(double size, double hx0, double hy0, double hx1, double hy1) {
    CadPolygon* polygon = rectangle(0, 0, size, size);
    polygon->addHole(makePolygon({{hx0, hy0}, {hx0, hy1}, {hx1, hy1}, {hx1, hy0}}));
    return polygon;
}

inline double totalArea(const PolyList& list) {
    double area = 0.0;
    for (const CadPolygon* p : list)
        area += p->getArea(true, false);
    return area;
}

// Installs a service table whose polygon library is the stand-in's, fresh for every test.
class PolygonHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = hostServices();
        standin::polygonLibrary().reset();
        setHostServices(&standin::polygonServiceTable());
    }
    void TearDown() override {
        standin::polygonLibrary().reset();
        setHostServices(previous_);
    }
    standin::Polygon2DLibrary& library() { return standin::polygonLibrary(); }

private:
    hostapi::ServiceTable* previous_ = nullptr;
};

} // namespace kestrova::testing
