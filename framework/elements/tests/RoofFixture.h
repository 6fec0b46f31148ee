#pragma once
// A project for roofs and slabs in the stand-in host: storeys 1 to 4 at levels 0, 3, 6 and 9, building
// material 3 (fill 5, pens 21 and 22, finish 9), composite 2 whose first two cores (0.02 and 0.05)
// carry the core-face bit 0x20 and whose third (0.13) does not, composite 4 without cores, fill 6, and
// the construction creators registered.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "elements/Element.h"
#include "geometry/CadPolygon.h"
#include "model/Drawing.h"
#include "model/Material.h"
#include "model/Views.h"
#include "model/tests/ProjectFixture.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"

namespace kestrova::testing {

class RoofFixture : public ProjectFixture {
protected:
    static constexpr std::int16_t MaterialIndex = 3;
    static constexpr std::int16_t LayeredComposite = 2;
    static constexpr std::int16_t EmptyComposite = 4;
    static constexpr std::int16_t CoverFill = 6;

    void SetUp() override {
        ProjectFixture::SetUp();
        views().storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "", 0}, {2, 3, 6.0, "", 0}, {3, 4, 9.0, "", 0}};
        views().topLevel = 12.0;
        views().currentStorey = 0;
        Drawing::registerDrawingCreators();
        Element::registerConstructionCreators();
        standin::AttributeTable& t = standin::elementAreas().attributes;
        hostapi::AttributeRecord material;
        material.header.typeID = 17;
        material.header.index = MaterialIndex;
        material.buildingMaterial = {5, 21, 22, 9, 0, 0, 0};
        t.setAttribute(material);
        addComposite(LayeredComposite, {{7, 1, 0.02, 0x20}, {8, 1, 0.05, 0x20}, {9, 1, 0.13, 0}});
        addComposite(EmptyComposite, {});
        hostapi::AttributeRecord fill;
        fill.header.typeID = 4;
        fill.header.index = CoverFill;
        t.setAttribute(fill);
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        ProjectFixture::TearDown();
    }

    static void addComposite(std::int16_t index, const std::vector<hostapi::CompositeSkin>& cores) {
        standin::AttributeTable& t = standin::elementAreas().attributes;
        hostapi::AttributeRecord composite;
        composite.header.typeID = 5;
        composite.header.index = index;
        composite.composite.skinCount = std::int16_t(cores.size());
        t.setAttribute(composite);
        standin::AttributeTable::Definitions d;
        d.skins = bytes(cores);
        d.lines = bytes(std::vector<hostapi::CompositeLine>(cores.size() + 1));
        t.setDefinitions(5, index, d);
    }
    template <class T> static std::vector<std::uint8_t> bytes(const std::vector<T>& entries) {
        std::vector<std::uint8_t> out(entries.size() * sizeof(T));
        if (!out.empty())
            std::memcpy(out.data(), entries.data(), out.size());
        return out;
    }

    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    Plan& plan() { return *project().getPlan(); }

    // A closed polygon's handles: a placeholder, the vertices, the first again.
    static void setPolygon(standin::MemoParts& memo, std::vector<hostapi::Coord> vertices, bool pivot = false) {
        using M = hostapi::ElementMemo;
        std::vector<hostapi::Coord> coords{{0, 0}};
        coords.insert(coords.end(), vertices.begin(), vertices.end());
        coords.push_back(vertices.front());
        std::vector<std::uint32_t> ids(coords.size());
        for (std::size_t i = 1; i < ids.size(); ++i)
            ids[i] = std::uint32_t(i == ids.size() - 1 ? 1 : i);
        ids[0] = std::uint32_t(vertices.size());
        memo.set(pivot ? &M::pivotCoords : &M::coords, coords);
        memo.set(pivot ? &M::pivotContourEnds : &M::contourEnds,
                 std::vector<std::int32_t>{0, std::int32_t(coords.size() - 1)});
        memo.set(pivot ? &M::pivotVertexIds : &M::vertexIds, ids);
    }
    static hostapi::PolygonCountsRecord countsOf(std::size_t vertices) {
        return hostapi::PolygonCountsRecord{std::int32_t(vertices + 1), 1, 0};
    }

    // The element of a Guid through the floor plan, as T (null when it is of another class).
    template <class T> std::unique_ptr<T> read(const hostapi::Guid& guid) {
        Element* e = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* typed = dynamic_cast<T*>(e);
        if (!typed)
            delete e;
        return std::unique_ptr<T>(typed);
    }
};

// The same closed outline: equal vertex counts and, from some vertex on, the same plan points in the
// same order (a polygon read back may start at another vertex).
inline bool sameRing(const CadPolygon& a, const CadPolygon& b) {
    const int n = a.getVertexCount();
    if (n != b.getVertexCount())
        return false;
    for (int shift = 0; shift < n; ++shift) {
        bool all = true;
        for (int i = 0; i < n && all; ++i)
            all = a.vertexAt(i).isEqual2D(b.vertexAt((i + shift) % n), 1e-12);
        if (all)
            return true;
    }
    return n == 0;
}

// The vertex of the outline at a plan point; null when none is there.
inline const PolyPoint* vertexAtPoint(const CadPolygon* polygon, double x, double y) {
    const int i = polygon ? polygon->findVertex(CadPoint(x, y, 0), nullptr, 1e-9) : kNotFound;
    return i == kNotFound ? nullptr : &polygon->vertexAt(i);
}

// The index of a new attribute an element answers (deleted here); -1 for none.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

} // namespace kestrova::testing
