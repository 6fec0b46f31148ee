#pragma once
// The host's 3D model interface as plain objects: the exported model's elements with their bodies
// (vertices, vectors, edges, polygons with their convex parts), and the materials and textures. The
// stand-in fills a model from its 3D fixtures ('EXPM'); tests may make them too. Indices count from 1
// in every call; a polygon lists signed edge numbers from 1 (negative: the edge run backwards) with 0
// as the contour break before each hole. Colours are 0..1 components; a texture's pixel map holds ARGB
// pixels, four bytes each.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hostapi/Elements.h"
#include "hostapi/GeometryRecords.h"

namespace ModelerAPI {

struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

class Material {
public:
    std::string name;
    std::int32_t type = 0;
    double ambientReflection = 0.0; // 0..1
    double diffuseReflection = 0.0;
    double specularReflection = 0.0;
    double transparency = 0.0;
    double shining = 0.0; // 0..100
    double transparencyAttenuation = 0.0;
    double emissionAttenuation = 0.0;
    Color surfaceColor;
    Color specularColor;
    Color emissionColor;
    std::int32_t textureIndex = 0; // 0: no texture
    double textureRotationAngle = 0.0;

    // The name into a buffer of size bytes, cut at a whole character and NUL-terminated.
    void GetName(char* buffer, std::size_t size) const {
        if (!buffer || size == 0)
            return;
        std::size_t n = name.size() < size - 1 ? name.size() : size - 1;
        while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n;
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    std::int32_t GetType() const { return type; }
    double GetAmbientReflection() const { return ambientReflection; }
    double GetDiffuseReflection() const { return diffuseReflection; }
    double GetSpecularReflection() const { return specularReflection; }
    double GetTransparency() const { return transparency; }
    double GetShining() const { return shining; }
    double GetTransparencyAttenuation() const { return transparencyAttenuation; }
    double GetEmissionAttenuation() const { return emissionAttenuation; }
    Color GetSurfaceColor() const { return surfaceColor; }
    Color GetSpecularColor() const { return specularColor; }
    Color GetEmissionColor() const { return emissionColor; }
    std::int32_t GetTextureIndex() const { return textureIndex; }
    double GetTextureRotationAngle() const { return textureRotationAngle; }
};

class Texture {
public:
    std::u16string name;
    bool mirroredInX = false;
    bool mirroredInY = false;
    bool available = true;
    double xSize = 1.0;
    double ySize = 1.0;
    std::int32_t pixelMapXSize = 0;
    std::int32_t pixelMapYSize = 0;
    std::vector<std::uint8_t> pixels; // ARGB, pixelMapXSize x pixelMapYSize

    std::u16string GetName() const { return name; }
    bool IsMirroredInX() const { return mirroredInX; }
    bool IsMirroredInY() const { return mirroredInY; }
    bool IsAvailable() const { return available; }
    double GetXSize() const { return xSize; }
    double GetYSize() const { return ySize; }
    std::int32_t GetPixelMapXSize() const { return pixelMapXSize; }
    std::int32_t GetPixelMapYSize() const { return pixelMapYSize; }
    // Pixels of the map (x size times y size).
    std::int64_t GetPixelMapSize() const { return std::int64_t(pixelMapXSize) * pixelMapYSize; }
    // Fills 4 x GetPixelMapSize() bytes (what the texture holds; the rest zero).
    void GetPixelMap(std::uint8_t* buffer) const {
        const std::size_t bytes = std::size_t(GetPixelMapSize()) * 4;
        const std::size_t have = pixels.size() < bytes ? pixels.size() : bytes;
        if (have)
            std::memcpy(buffer, pixels.data(), have);
        if (bytes > have)
            std::memset(buffer + have, 0, bytes - have);
    }
};

using Vertex = hostapi::ModelVertex;
using Vector = hostapi::ModelVector;
using TextureCoordinate = hostapi::TextureCoordinate;

class Edge {
public:
    std::int32_t vertex1 = 0, vertex2 = 0;   // 1-based
    std::int32_t polygon1 = 0, polygon2 = 0; // 1-based; 0 none
    bool invisible = false;
    bool curved = false;
    std::int32_t color = 0;

    std::int32_t GetVertexIndex1() const { return vertex1; }
    std::int32_t GetVertexIndex2() const { return vertex2; }
    std::int32_t GetPolygonIndex1() const { return polygon1; }
    std::int32_t GetPolygonIndex2() const { return polygon2; }
    bool IsInvisible() const { return invisible; }
    bool IsCurved() const { return curved; }
    std::int32_t GetColorIndex() const { return color; }
};

// A convex part of a polygon: its vertices (1-based into the body) and a normal at each.
class ConvexPolygon {
public:
    std::vector<std::int32_t> vertices;
    std::vector<Vector> normals;

    std::int32_t GetVertexNum() const { return std::int32_t(vertices.size()); }
    std::int32_t GetVertexIndex(std::int32_t i) const { return vertices.at(std::size_t(i - 1)); }
    Vector GetNormalVectorByVertex(std::int32_t i) const { return normals.at(std::size_t(i - 1)); }
};

class Polygon {
public:
    std::vector<std::int32_t> edges; // signed edge numbers from 1; 0 a contour break
    std::int32_t normalIndex = 0;    // 1-based into the body's vectors
    bool invisible = false;
    bool curved = false;
    bool complex = false;
    std::int32_t material = 0;
    std::vector<ConvexPolygon> convex;

    std::int32_t GetEdgeNum() const { return std::int32_t(edges.size()); }
    std::int32_t GetEdgeIndex(std::int32_t k) const { return edges.at(std::size_t(k - 1)); }
    std::int32_t GetNormalVectorIndex() const { return normalIndex; }
    bool IsInvisible() const { return invisible; }
    bool IsCurved() const { return curved; }
    bool IsComplex() const { return complex; }
    std::int32_t GetMaterialIndex() const { return material; }
    std::int32_t GetConvexPolygonNum() const { return std::int32_t(convex.size()); }
    void GetConvexPolygon(std::int32_t i, ConvexPolygon* out) const { *out = convex.at(std::size_t(i - 1)); }
    // The plan projection: u = x, v = y.
    void GetTextureCoordinate(const Vertex* point, TextureCoordinate* out) const {
        out->u = point->x;
        out->v = point->y;
    }
};

class Body {
public:
    std::vector<Vertex> vertices;
    std::vector<Vector> vectors;
    std::vector<Edge> edges;
    std::vector<Polygon> polygons;
    bool solid = false;
    bool curved = false;
    std::int32_t material = 0;
    std::int32_t color = 0;
    hostapi::Box3D bounds;

    bool IsSolidBody() const { return solid; }
    bool IsCurved() const { return curved; }
    std::int32_t GetMaterialIndex() const { return material; }
    std::int32_t GetColorIndex() const { return color; }
    void GetBounds(hostapi::Box3D* out) const { *out = bounds; }
    std::int32_t GetPolygonCount() const { return std::int32_t(polygons.size()); }
    std::int32_t GetVertexNum() const { return std::int32_t(vertices.size()); }
    std::int32_t GetEdgeNum() const { return std::int32_t(edges.size()); }
    void GetPolygon(std::int32_t i, Polygon* out) const { *out = polygons.at(std::size_t(i - 1)); }
    void GetEdge(std::int32_t i, Edge* out) const { *out = edges.at(std::size_t(i - 1)); }
    void GetVertex(std::int32_t i, Vertex* out) const { *out = vertices.at(std::size_t(i - 1)); }
    void GetVector(std::int32_t i, Vector* out) const { *out = vectors.at(std::size_t(i - 1)); }
};

class Element {
public:
    hostapi::Guid guid;
    std::vector<Body> bodies;

    std::int32_t GetBodyNum() const { return std::int32_t(bodies.size()); }
    void GetBody(std::int32_t i, Body* out) const { *out = bodies.at(std::size_t(i - 1)); }
    hostapi::Guid GetElemGuid() const { return guid; }
};

// A model attribute by kind (2: by index), 1-based index and the database (-2: the model's own).
class AttributeIndex {
public:
    AttributeIndex(std::int32_t kind, std::int32_t index, std::int32_t database)
        : kind(kind), index(index), database(database) {}
    std::int32_t kind = 0;
    std::int32_t index = 0;
    std::int32_t database = 0;
};

class Model {
public:
    std::vector<Element> elements;
    std::vector<Material> materials; // indices from 1
    std::vector<Texture> textures;   // indices from 1
    hostapi::Box3D bounds;

    std::int32_t GetElementNum() const { return std::int32_t(elements.size()); }
    void GetElement(std::int32_t i, Element* out) const { *out = elements.at(std::size_t(i - 1)); }
    void GetBoundingBox(hostapi::Box3D* out) const { *out = bounds; }
    std::int32_t GetMaterialNum() const { return std::int32_t(materials.size()); }
    std::int32_t GetTextureNum() const { return std::int32_t(textures.size()); }
    // Index 0 or outside the list (or another kind than 2) gives an empty material.
    void GetMaterial(const AttributeIndex& at, Material* out) const {
        *out = at.kind == 2 && at.index >= 1 && at.index <= GetMaterialNum() ? materials[std::size_t(at.index - 1)]
                                                                             : Material();
    }
    void GetTexture(const AttributeIndex& at, Texture* out) const {
        *out = at.kind == 2 && at.index >= 1 && at.index <= GetTextureNum() ? textures[std::size_t(at.index - 1)]
                                                                            : Texture();
    }
};

} // namespace ModelerAPI
