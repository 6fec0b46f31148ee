#pragma once
// VertexData: per-vertex data a memo keeps beside its polygon, by vertex (the vertices stay plain
// PolyPoints). A copied polygon's vertices take the data of the vertices they copy.
#include <algorithm>
#include <unordered_map>

#include "geometry/CadPolygon.h"

namespace kestrova {

template <class T> class VertexData {
public:
    const T* find(const PolyPoint& vertex) const {
        auto it = data.find(&vertex);
        return it == data.end() ? nullptr : &it->second;
    }
    void set(const PolyPoint& vertex, const T& value) { data[&vertex] = value; }
    void erase(const PolyPoint& vertex) { data.erase(&vertex); }
    void clear() { data.clear(); }
    bool empty() const { return data.empty(); }

    // The data of from's vertices for the vertices of to, a copy of from (same contours and order).
    void copyFrom(const VertexData& other, const CadPolygon* from, const CadPolygon* to) {
        data.clear();
        if (!from || !to || other.data.empty())
            return;
        for (int c = 0; c <= from->getHoleCount(); ++c) {
            const CadPolygon* source = from->getContour(c);
            const CadPolygon* target = to->getContour(c);
            if (!source || !target)
                continue;
            const int n = std::min(source->getVertexCount(), target->getVertexCount());
            for (int i = 0; i < n; ++i)
                if (const T* value = other.find(source->vertexAt(i)))
                    data[&target->vertexAt(i)] = *value;
        }
    }

    // Whether any vertex of the polygon has data that passes the test.
    template <class Test> bool any(const CadPolygon& polygon, Test test) const {
        for (int c = 0; c <= polygon.getHoleCount(); ++c)
            if (const CadPolygon* contour = polygon.getContour(c))
                for (const PolyPoint* v : *contour)
                    if (const T* value = v ? find(*v) : nullptr; value && test(*value))
                        return true;
        return false;
    }

private:
    std::unordered_map<const PolyPoint*, T> data;
};

} // namespace kestrova
