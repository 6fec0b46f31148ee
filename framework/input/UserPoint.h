#pragma once
// UserPoint: a node of a path in input. It holds the node's vertex (coordinates, sweep of the edge
// that ends at it, id); a node kind with data of its own adds it in a subclass. A path clones its
// prototype node for every click and cursor position.
#include "geometry/CadPoint.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class UserPoint {
public:
    UserPoint() = default;
    explicit UserPoint(const PolyPoint& point) : point(point) {}
    UserPoint(const UserPoint&) = default;
    UserPoint& operator=(const UserPoint&) = default;
    virtual ~UserPoint() = default;

    virtual UserPoint* clone() const;
    // A new node to offer the guide in place of this one, or null when there is none at the index;
    // the base has none.
    virtual UserPoint* alternative(int index) const;
    // The position the path reports for this node when next follows it (null: none); the base
    // reports its own coordinates.
    virtual CadPoint position(const UserPoint* next) const;

    const PolyPoint& getPoint() const { return point; }
    PolyPoint& getPoint() { return point; }
    void setPoint(const PolyPoint& value) { point = value; }

    PolyPoint point;
};

} // namespace kestrova
