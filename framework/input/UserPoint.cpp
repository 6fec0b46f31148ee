/*
 * Answers for a plain node with a heap copy of itself, no alternative and its own coordinates.
 */
#include "input/UserPoint.h"

namespace kestrova {

UserPoint* UserPoint::clone() const {
    return new UserPoint(*this);
}

UserPoint* UserPoint::alternative(int) const {
    return nullptr;
}

CadPoint UserPoint::position(const UserPoint*) const {
    return CadPoint(point.getX(), point.getY(), point.getZ());
}

} // namespace kestrova
