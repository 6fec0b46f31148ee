/*
 * Collects intersection points for two figures, each with its own filter. Both addPoint forms
 * stamp the filters' tags on a point, put its codes in filter order and append it only if both
 * codes pass. removeDuplicates later thins the same list, deleting the points it drops.
 */
#include "geometry/InterPoint.h"

#include <utility>

namespace kestrova {

InterPoint& InterPoint::operator=(const CadPoint& point) {
    x = point.getX();
    y = point.getY();
    z = point.getZ();
    return *this;
}

InterPoint* InterPoint::clone() const {
    return new InterPoint(*this);
}

void InterPoint::swapFigures() {
    std::swap(firstCode, secondCode);
    std::swap(firstTagA, secondTagA);
    std::swap(firstTagB, secondTagB);
}

bool List<InterPoint>::addPoint(InterPoint* point) {
    if (!point)
        return false;
    point->firstTagA = filters[0].tagA;
    point->firstTagB = filters[0].tagB;
    point->secondTagA = filters[1].tagA;
    point->secondTagB = filters[1].tagB;
    // A producer that works with the figures exchanged gives its codes in its own order. The tags
    // come from the filters and are already in list order, so only the codes change places.
    if (swapped)
        std::swap(point->firstCode, point->secondCode);
    if (accepts(0, point->firstCode) && accepts(1, point->secondCode)) {
        push_back(point);
        return true;
    }
    delete point;
    return false;
}

bool List<InterPoint>::addPoint(const CadPoint& point, int firstCode, int secondCode) {
    if (swapped)
        std::swap(firstCode, secondCode);
    if (!accepts(0, firstCode) || !accepts(1, secondCode))
        return false;
    auto* kept = new InterPoint(point, firstCode, secondCode);
    kept->firstTagA = filters[0].tagA;
    kept->firstTagB = filters[0].tagB;
    kept->secondTagA = filters[1].tagA;
    kept->secondTagB = filters[1].tagB;
    push_back(kept);
    return true;
}

void List<InterPoint>::removeDuplicates(double tolerance) {
    for (auto it = begin(); it != end();) {
        const InterPoint* point = *it;
        bool repeated = false;
        // Looks only ahead: of three identical points A, B, C, first A and then B finds a repeat,
        // and C stays.
        for (auto later = std::next(it); later != end(); ++later) {
            const InterPoint* other = *later;
            if (other->firstTagB == point->firstTagB && other->secondTagB == point->secondTagB &&
                point->isEqual2D(*other, tolerance)) {
                repeated = true;
                break;
            }
        }
        if (repeated) {
            delete point;
            it = erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace kestrova
