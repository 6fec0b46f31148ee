// The 3D bodies of an element built from component records of arbitrary counts, ranges, indices and
// numbers, as a damaged model hands them over through the stand-in, then asked for everything a
// product asks of them and written as a GDL body. Nothing may crash, hang or read outside a list;
// every body kept holds no more than its records' counts, and its entries and edges point into it.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostServices.h"
#include "geometry/CadPolygon.h"
#include "geometry/Plane.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/PrimitiveBody.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace {

hostapi::Result installServices(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

standin::Host& host() {
    static standin::Host* made = [] {
        auto* h = new standin::Host();
        static standin::ResourceBuilder resources;
        standin::loadBareAddon(*h, "bare", resources.module(), &installServices);
        h->log().setEnabled(false);
        return h;
    }();
    return *made;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t int32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return std::int32_t(v);
    }
    // Mostly a small index or count (-2 to 29); with the first byte's top bits set any 32-bit value.
    std::int32_t index() {
        const std::uint8_t first = byte();
        return first >= 0xF0 ? int32() : std::int32_t(first % 32) - 2;
    }
    // Mostly a small coordinate; with the first byte's top bit set any 8 bytes (NaN and infinities too).
    double real() {
        const std::uint8_t first = byte();
        if (!(first & 0x80))
            return double(std::int8_t(first << 1) / 2) / 4.0;
        std::uint8_t bytes[8];
        for (std::uint8_t& b : bytes)
            b = byte();
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    template <class T, class Make> std::vector<T> list(Make make) {
        std::vector<T> out(byte() % 25);
        for (T& e : out)
            e = make();
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

standin::BodyRecords3D body(Input& in) {
    standin::BodyRecords3D r;
    r.body.polygonCount = in.index();
    r.body.edgeCount = in.index();
    r.body.vertexCount = in.index();
    r.body.status = in.byte() % 4;
    r.body.pen = std::int16_t(in.byte());
    r.body.material = std::int16_t(in.byte());
    if (in.byte() & 1)
        for (double& m : r.body.transform.tmx)
            m = in.real();
    r.polygons = in.list<hostapi::PolygonComponent>([&] {
        return hostapi::PolygonComponent{in.index(), in.index(), in.index(), in.byte() % 64, std::int16_t(in.byte())};
    });
    r.polygonEdges = in.list<hostapi::PolygonEdgeComponent>([&] { return hostapi::PolygonEdgeComponent{in.index()}; });
    r.edges = in.list<hostapi::EdgeComponent>([&] {
        return hostapi::EdgeComponent{in.index(), in.index(), in.byte() % 4, std::int16_t(in.byte())};
    });
    r.vertices = in.list<hostapi::VertexComponent>([&] {
        return hostapi::VertexComponent{in.real(), in.real(), in.real()};
    });
    r.vectors = in.list<hostapi::NormalComponent>([&] {
        return hostapi::NormalComponent{in.real(), in.real(), in.real()};
    });
    return r;
}

// A body kept holds no more than its records' counts, and its entries and edges point into it.
void checkHeld(const kestrova::Body& b, const standin::BodyRecords3D& records) {
    const int vertices = b.getVertexCount(INT_MAX), edges = b.getEdgeCount(INT_MAX), faces = b.getFaceCount();
    if (faces < 1 || faces > records.body.polygonCount || edges > records.body.edgeCount ||
        vertices > records.body.vertexCount)
        std::abort();
    for (int e = 0; e < edges; ++e) {
        const kestrova::Edge edge = b.getEdge(e);
        if (edge.getVertexIndex1() < 0 || edge.getVertexIndex1() >= vertices || edge.getVertexIndex2() < 0 ||
            edge.getVertexIndex2() >= vertices)
            std::abort();
    }
    for (int f = 0; f < faces; ++f) {
        const kestrova::Face face = b.getFace(f);
        for (int k = 0; k < face.getEdgeCount(); ++k) {
            const int entry = face.getEdgeIndex(k, true);
            if (entry != INT_MAX && (entry == 0 || entry < -edges || entry > edges))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    standin::Host& h = host();
    h.model3D().reset();
    Input in(data, size);
    // The element's range: near the bodies given (from index 1), or any two 32-bit values.
    const bool anyRange = in.byte() >= 0xE0;
    const std::int32_t first = anyRange ? in.int32() : std::int32_t(in.byte() % 4);
    const std::int32_t last = anyRange ? in.int32() : first + std::int32_t(in.byte() % 5) - 1;
    std::vector<standin::BodyRecords3D> bodies(in.byte() % 4);
    for (auto& b : bodies)
        b = body(in);
    const hostapi::Guid guid{0x454C454D00000000ull, 1};
    h.model3D().setElementRecords(guid, first, last, bodies);
    ElementLink link;
    link.elementGuid = Guid(guid);
    auto element = std::make_shared<Element3D>(link, nullptr);

    // Bodies kept come from the range in order; which records each came from is not told, so each is
    // checked against the largest counts given.
    standin::BodyRecords3D largest;
    for (const auto& b : bodies) {
        largest.body.polygonCount = std::max(largest.body.polygonCount, b.body.polygonCount);
        largest.body.edgeCount = std::max(largest.body.edgeCount, b.body.edgeCount);
        largest.body.vertexCount = std::max(largest.body.vertexCount, b.body.vertexCount);
    }
    if (element->getBodyCount() > int(bodies.size()))
        std::abort();
    for (int b = 0; b < element->getBodyCount(); ++b) {
        const Body body = element->getBody(b);
        checkHeld(body, largest);
        for (int f = 0; f < body.getFaceCount(); ++f) {
            CadPolygon polygon;
            body.getFacePolygon(f, polygon);
            if (body.getVertexCount(f) > 0)
                (void)body.getFaceVertex(f, 0);
        }
    }
    delete element->getBounds();
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter());
    element->intersectPlane(Plane(CadPoint(0, 0, 0.5), Vector3(0, 0, 1)), points, 1e-5);
    PolyList faces;
    element->collectPlaneFaces(Plane(CadPoint(0, 0, 0), Vector3(0, 0, 1)), faces, true, true, 1e-5);

    ScriptAttributeBinding binding(nullptr);
    String script;
    {
        DataBufferOut out(&script);
        const bool written = PrimitiveBody(element, false, true).writeScript3D(out, &binding, CadPoint(), 1);
        out.flush();
        // Refused: nothing at all.
        if (!written && script.getByteLength() != 0)
            std::abort();
    }
    return 0;
}
