#pragma once
// Intersection points: a point with a position code and two tags for each of the two intersected
// figures, collected by List<InterPoint>, which stamps the caller's tags and keeps only the points
// that pass its two filters.
//
// Position codes are single bits (0, 1, 2, 4, 8, 16, 32) so that a filter can accept any set of them.
// What each bit means depends on the figure and is stated with it: equationside (LinearEquation.h),
// segmentposition (Line.h), arcposition (CadArc.h), planeside (Plane.h), boxposition (Cube.h).
// The names in `position` below are only the bits, after their most common reading.
#include "geometry/CadPoint.h"
#include "shipping/List.h"

namespace kestrova {

namespace position {
constexpr int None = 0;
constexpr int Outside = 1; // equation: left; segment: beyond the end; arc: outside the circle; plane: below
constexpr int Start = 2;
constexpr int On = 4;
constexpr int End = 8;
constexpr int Inside = 16;   // equation: right; segment: before the start; arc: inside the circle; plane: above
constexpr int OnCircle = 32; // arc: on the circle, outside the arc
// Filter masks the callers use.
constexpr int OnFigure = Start | On | End; // 14
constexpr int OnOrEnd = On | End;          // 12
constexpr int Any = 63;
} // namespace position

class InterPoint : public CadPoint {
public:
    int firstCode = 0;
    int firstTagA = 0;
    int firstTagB = 0;
    int secondCode = 0;
    int secondTagA = 0;
    int secondTagB = 0;

    InterPoint() = default;
    InterPoint(const CadPoint& point, int firstCode, int secondCode)
        : CadPoint(point.getX(), point.getY(), point.getZ()), firstCode(firstCode), secondCode(secondCode) {}
    InterPoint(const InterPoint&) = default;
    InterPoint& operator=(const InterPoint&) = default;
    // Copies x, y and z only; codes and tags stay.
    InterPoint& operator=(const CadPoint& point);
    ~InterPoint() override = default;

    InterPoint* clone() const override;
    // Exchanges the two triples (code, tag A, tag B).
    void swapFigures();

    int getCode(int figure) const { return figure == 0 ? firstCode : secondCode; }
    int getTagA(int figure) const { return figure == 0 ? firstTagA : secondTagA; }
    int getTagB(int figure) const { return figure == 0 ? firstTagB : secondTagB; }
};

struct IntersectionFilter {
    int mask = 0; // accepted position codes; 0 accepts every code
    int tagA = 0;
    int tagB = 0;

    IntersectionFilter() = default;
    IntersectionFilter(int mask, int tagA, int tagB) : mask(mask), tagA(tagA), tagB(tagB) {}
};

template <> class List<InterPoint> : public ListBase<InterPoint> {
public:
    IntersectionFilter filters[2];
    bool swapped = false;

    List() = default;
    List(const IntersectionFilter& first, const IntersectionFilter& second) : filters{first, second} {}
    List(const List&) = default;
    List& operator=(const List&) = default;
    ~List() override = default;

    // Takes ownership of the point; keeps it when both filters accept its codes, else deletes it.
    bool addPoint(InterPoint* point);
    // Keeps a point at the position with the codes a producer gives when both filters accept them;
    // a refused point costs no allocation.
    bool addPoint(const CadPoint& point, int firstCode, int secondCode);
    bool accepts(int figure, int code) const {
        int mask = filters[figure].mask;
        return mask == 0 || (mask & code) != 0;
    }
    bool isFiltered(int figure) const { return filters[figure].mask != 0; }
    void addMask(int figure, int bits) { filters[figure].mask |= bits; }
    void toggleSwapped() { swapped = !swapped; }
    bool isSwapped() const { return swapped; }
    IntersectionFilter& getFilter(int figure) { return filters[figure]; }
    const IntersectionFilter& getFilter(int figure) const { return filters[figure]; }
    // The filter that describes the figure a producer calls "first" (the second when swapped).
    IntersectionFilter& ownFilter() { return filters[swapped ? 1 : 0]; }
    // Producers compute a figure's code only when the figure it describes is filtered.
    bool isFilteredForProducer(int producerFigure) const {
        return isFiltered(swapped ? 1 - producerFigure : producerFigure);
    }
    // Deletes every point that a later point repeats (same tag B for both figures, same plan
    // position within the tolerance); of each group the last one stays.
    void removeDuplicates(double tolerance);
};

using InterPointList = List<InterPoint>;

} // namespace kestrova
