#include "libraryparts/PrimitiveBody.h"

#include <climits>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "model/Finish.h"
#include "model/Pen.h"

namespace kestrova {

namespace {

constexpr double NormalTolerance = 0.00001;

// The normal vectors of one body: a new direction is appended, a direction parallel to one already
// listed takes the first such vector in list order (negated when opposite). Vectors are indexed by
// grid cells of their direction and its opposite, so a search looks at the neighbouring cells only:
// parallel unit vectors lie far closer than a cell.
class NormalList {
public:
    explicit NormalList(std::size_t faces) {
        vectors.reserve(faces);
        heads.reserve(2 * faces);
        entries.reserve(2 * faces);
    }

    // The 1-based number of the vector for the unit normal, negative for the opposite direction.
    int numberOf(const Vector3& unit) {
        if (unit.isZero(NormalTolerance)) {
            vectors.push_back(unit);
            return int(vectors.size());
        }
        // Every listed vector parallel to the unit normal lies within Reach of it (or of its
        // opposite, which is indexed too), so only the cells that the box of that reach touches are
        // looked at: one in most cases, at most eight.
        long long low[3], high[3];
        const double c[3] = {unit.x, unit.y, unit.z};
        for (int a = 0; a < 3; ++a) {
            low[a] = cellOf(c[a] - Reach);
            high[a] = cellOf(c[a] + Reach);
        }
        int first = INT_MAX;
        for (long long x = low[0]; x <= high[0]; ++x)
            for (long long y = low[1]; y <= high[1]; ++y)
                for (long long z = low[2]; z <= high[2]; ++z) {
                    auto found = heads.find({x, y, z});
                    for (int e = found == heads.end() ? -1 : found->second; e >= 0; e = entries[std::size_t(e)].next) {
                        const int i = entries[std::size_t(e)].vector;
                        if (i < first && vectors[std::size_t(i)].isParallel(unit, NormalTolerance))
                            first = i;
                    }
                }
        if (first != INT_MAX)
            return vectors[std::size_t(first)].isSameDirection(unit, NormalTolerance) ? first + 1 : -(first + 1);
        const int index = int(vectors.size());
        vectors.push_back(unit);
        add(keyOf(unit), index);
        add(keyOf(unit * -1.0), index);
        return index + 1;
    }

    std::vector<Vector3> vectors;

private:
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // splitmix64 of the three cells combined
            std::uint64_t h =
                (std::uint64_t(k.x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(k.y) + 0x632BE59BD9B4E019ull);
            h = (h ^ std::uint64_t(k.z)) + 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
            return std::size_t(h ^ (h >> 31));
        }
    };
    static constexpr double Cell = 0.0001;
    // Parallel unit vectors (cross product within the tolerance per component) differ by less than
    // sqrt(3) x 1e-5 in each component.
    static constexpr double Reach = 0.00002;
    static long long cellOf(double value) { return (long long)std::floor(value / Cell); }
    static Key keyOf(const Vector3& v) { return {cellOf(v.x), cellOf(v.y), cellOf(v.z)}; }
    // The entries of a cell form a chain from its head, the latest first.
    struct Entry {
        int vector;
        int next;
    };
    void add(const Key& key, int vector) {
        auto [head, made] = heads.try_emplace(key, -1);
        entries.push_back({vector, head->second});
        head->second = int(entries.size()) - 1;
    }
    std::unordered_map<Key, int, KeyHash> heads;
    std::vector<Entry> entries;
};

int polygonNumber(int index) {
    return index == INT_MAX ? 0 : index + 1;
}

} // namespace

PrimitiveBody::PrimitiveBody(std::shared_ptr<Element3D> bodies, bool writes2D, bool writes3D)
    : Primitive(AttributeIndex(1), AttributeIndex(1), writes2D, writes3D), bodies(std::move(bodies)) {}

void PrimitiveBody::move(const CadPoint& offset) {
    CadPoint::operator+=(offset);
}

bool PrimitiveBody::containsPoint(const CadPoint&, double) const {
    return false;
}

Cube* PrimitiveBody::getBounds() const {
    return bodies ? bodies->getBounds() : nullptr;
}

bool PrimitiveBody::writeScript2D(DataBufferOut&, ScriptAttributeBinding*, const CadPoint&, std::uint16_t) const {
    return true;
}

bool PrimitiveBody::draw(RenderContext&, const CadPoint&) const {
    return true;
}

bool PrimitiveBody::writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                  std::uint16_t indent) const {
    if (!writes3D || !bodies || bodies->isEmpty())
        return true;
    // Each body's faces with their normal numbers and its vectors, made before anything is written:
    // a vertex or a normal that is not writable leaves the whole primitive unwritten.
    struct Numbered {
        Body body;
        std::vector<Face> faces;
        std::vector<int> normalNumbers;
        std::vector<Vector3> vectors;
    };
    std::vector<Numbered> numbered;
    for (int b = 0, count = bodies->getBodyCount(); b < count; ++b) {
        Numbered& n = numbered.emplace_back(Numbered{bodies->getBody(b), {}, {}, {}});
        for (int i = 0, vertices = n.body.getVertexCount(INT_MAX); i < vertices; ++i)
            if (!isWritablePoint(n.body.getVertex(i), offset, true))
                return false;
        const int faceCount = n.body.getFaceCount();
        n.faces.reserve(std::size_t(faceCount));
        n.normalNumbers.reserve(std::size_t(faceCount));
        NormalList normals(static_cast<std::size_t>(faceCount));
        for (int j = 0; j < faceCount; ++j) {
            n.faces.push_back(n.body.getFace(j));
            const Vector3 unit = n.faces.back().getNormal().getUnit();
            if (!isWritablePoint(CadPoint(unit.x, unit.y, unit.z), CadPoint(), true))
                return false;
            n.normalNumbers.push_back(normals.numberOf(unit));
        }
        n.vectors = std::move(normals.vectors);
    }
    const std::uint16_t entryIndent = std::uint16_t(indent + 2);
    for (const Numbered& n : numbered) {
        const Body& body = n.body;
        for (int i = 0, count = body.getVertexCount(INT_MAX); i < count; ++i) {
            writeIndent(out, indent);
            out.write("vert ", 5);
            writeCoordinates3D(out, body.getVertex(i), offset, false);
            out << '\n';
        }
        for (int i = 0, count = body.getEdgeCount(INT_MAX); i < count; ++i) {
            const Edge edge = body.getEdge(i);
            if (binding)
                writeScriptAttribute(edge.getPen(), out, *binding, indent, 1, true, true);
            writeIndent(out, indent);
            const std::int32_t status = edge.getStatus() | (edge.isCurved() ? 0 : 262144);
            out << "edge " << edge.getVertexIndex1() + 1 << ", " << edge.getVertexIndex2() + 1 << ", "
                << polygonNumber(edge.getPolygonIndex1()) << ", " << polygonNumber(edge.getPolygonIndex2()) << ", "
                << int(status) << '\n';
        }
        for (const Vector3& v : n.vectors) {
            writeIndent(out, indent);
            out.write("vect ", 5);
            writeCoordinates3D(out, CadPoint(v.x, v.y, v.z), CadPoint(), false);
            out << '\n';
        }
        for (std::size_t j = 0; j < n.faces.size(); ++j) {
            const Face& face = n.faces[j];
            if (binding) {
                Finish material;
                face.getMaterial(material);
                writeScriptAttribute(material, out, *binding, indent, 0, true, true);
            }
            const int entries = face.getEdgeCount();
            writeIndent(out, indent);
            out << "pgon " << entries << ", " << n.normalNumbers[j] << ", " << int(face.getStatus() | 262210);
            for (int k = 0; k < entries; ++k) {
                out.write(", ", 2);
                if (k % 4 == 0) {
                    out << '\n';
                    writeIndent(out, entryIndent);
                }
                const int entry = face.getEdgeIndex(k, true);
                out << (entry == INT_MAX ? 0 : entry);
            }
            out << '\n';
        }
        writeIndent(out, indent);
        out << "body " << int(body.getStatus() | 262176) << '\n';
    }
    return true;
}

} // namespace kestrova
