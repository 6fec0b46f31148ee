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
    // The 1-based number of the vector for the unit normal, negative for the opposite direction.
    int numberOf(const Vector3& unit) {
        if (unit.isZero(NormalTolerance)) {
            vectors.push_back(unit);
            return int(vectors.size());
        }
        const Key centre = keyOf(unit);
        int first = INT_MAX;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto found = cells.find({centre.x + dx, centre.y + dy, centre.z + dz});
                    if (found == cells.end())
                        continue;
                    for (int i : found->second)
                        if (i < first && vectors[std::size_t(i)].isParallel(unit, NormalTolerance))
                            first = i;
                }
        if (first != INT_MAX)
            return vectors[std::size_t(first)].isSameDirection(unit, NormalTolerance) ? first + 1 : -(first + 1);
        const int index = int(vectors.size());
        vectors.push_back(unit);
        cells[keyOf(unit)].push_back(index);
        cells[keyOf(unit * -1.0)].push_back(index);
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
            return std::hash<long long>()(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    static constexpr double Cell = 0.0001;
    static Key keyOf(const Vector3& v) {
        return {(long long)std::floor(v.x / Cell), (long long)std::floor(v.y / Cell),
                (long long)std::floor(v.z / Cell)};
    }
    std::unordered_map<Key, std::vector<int>, KeyHash> cells;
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
    const std::uint16_t entryIndent = std::uint16_t(indent + 2);
    for (int b = 0, count = bodies->getBodyCount(); b < count; ++b) {
        const Body body = bodies->getBody(b);
        for (int i = 0, n = body.getVertexCount(INT_MAX); i < n; ++i) {
            writeIndent(out, indent);
            out.write("vert ", 5);
            writeCoordinates3D(out, body.getVertex(i), offset, false);
            out << '\n';
        }
        for (int i = 0, n = body.getEdgeCount(INT_MAX); i < n; ++i) {
            const Edge edge = body.getEdge(i);
            if (binding)
                writeScriptAttribute(edge.getPen(), out, *binding, indent, 1, true, true);
            writeIndent(out, indent);
            const std::int32_t status = edge.getStatus() | (edge.isCurved() ? 0 : 262144);
            out << "edge " << edge.getVertexIndex1() + 1 << ", " << edge.getVertexIndex2() + 1 << ", "
                << polygonNumber(edge.getPolygonIndex1()) << ", " << polygonNumber(edge.getPolygonIndex2()) << ", "
                << int(status) << '\n';
        }
        const int faceCount = body.getFaceCount();
        std::vector<Face> faces;
        faces.reserve(std::size_t(faceCount));
        std::vector<int> normalNumbers(static_cast<std::size_t>(faceCount));
        NormalList normals;
        for (int j = 0; j < faceCount; ++j) {
            faces.push_back(body.getFace(j));
            normalNumbers[std::size_t(j)] = normals.numberOf(faces.back().getNormal().getUnit());
        }
        for (const Vector3& v : normals.vectors) {
            writeIndent(out, indent);
            out.write("vect ", 5);
            writeCoordinates3D(out, CadPoint(v.x, v.y, v.z), CadPoint(), false);
            out << '\n';
        }
        for (int j = 0; j < faceCount; ++j) {
            const Face& face = faces[std::size_t(j)];
            if (binding) {
                Finish material;
                face.getMaterial(material);
                writeScriptAttribute(material, out, *binding, indent, 0, true, true);
            }
            const int entries = face.getEdgeCount();
            writeIndent(out, indent);
            out << "pgon " << entries << ", " << normalNumbers[std::size_t(j)] << ", "
                << int(face.getStatus() | 262210);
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
