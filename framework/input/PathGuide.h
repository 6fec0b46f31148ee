#pragma once
// PathGuide: adjusts each new node of a path and chooses among the node's alternatives. The base
// leaves the node as it is and accepts every candidate.
namespace kestrova {

class UserPoint;

class PathGuide {
public:
    PathGuide() = default;
    PathGuide(const PathGuide&) = default;
    PathGuide& operator=(const PathGuide&) = default;
    virtual ~PathGuide() = default;

    virtual void adjust(UserPoint& node);
    virtual bool accept(const UserPoint& candidate);
};

} // namespace kestrova
