#pragma once
// The system's form of the host's 3D view projection: where the camera is, where it looks and which
// way is up. PerspectiveProjection holds the host's camera parameters, OrthogonalProjection its
// parallel-projection parameters with the view transformation. Both write themselves back into a
// host record whole, so settings the framework does not touch survive a round trip.
#include <memory>

#include "geometry/CadPoint.h"
#include "geometry/Vector3.h"
#include "hostapi/Projection.h"

namespace kestrova {

class Projection {
public:
    virtual ~Projection() = default;
    virtual CadPoint getCameraPosition() const = 0;
    virtual Vector3 getViewDirection() const = 0;
    virtual Vector3 getUpVector() const = 0;
    virtual void setCameraPosition(const CadPoint& position) = 0;
    virtual void setViewDirection(const Vector3& direction, bool updateDistance) = 0;
    virtual void setUpVector(const Vector3& up) = 0;
    virtual void toHost(hostapi::ProjectionRecord& record) const = 0;

    // The subclass the record's perspective flag names, holding the record's block.
    static std::shared_ptr<Projection> fromHost(const hostapi::ProjectionRecord& record);
};

class PerspectiveProjection : public Projection {
public:
    PerspectiveProjection() = default; // block zeroed
    explicit PerspectiveProjection(const hostapi::ProjectionRecord& record);

    CadPoint getCameraPosition() const override;
    Vector3 getViewDirection() const override; // target - camera
    Vector3 getUpVector() const override;
    void setCameraPosition(const CadPoint& position) override;
    void setViewDirection(const Vector3& direction, bool updateDistance) override;
    void setUpVector(const Vector3& up) override;
    void toHost(hostapi::ProjectionRecord& record) const override;

    const hostapi::PerspectiveParameters& getParameters() const { return block_; }
    hostapi::PerspectiveParameters& editParameters() { return block_; }
    double getExtra() const { return extra_; }

private:
    hostapi::PerspectiveParameters block_;
    double extra_ = 0.0;
};

class OrthogonalProjection : public Projection {
public:
    OrthogonalProjection(); // block zeroed, scale 1
    explicit OrthogonalProjection(const hostapi::ProjectionRecord& record);

    // The centre of the model's bounding box moved back along the view direction by half the box
    // diagonal; the origin without a model or a box.
    CadPoint getCameraPosition() const override;
    Vector3 getViewDirection() const override;
    Vector3 getUpVector() const override;
    void setCameraPosition(const CadPoint&) override {}
    void setViewDirection(const Vector3& direction, bool updateDistance) override;
    void setUpVector(const Vector3&) override {}
    void toHost(hostapi::ProjectionRecord& record) const override;

    const hostapi::ParallelParameters& getParameters() const { return block_; }
    hostapi::ParallelParameters& editParameters() { return block_; }
    double getScale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

private:
    hostapi::ParallelParameters block_;
    double scale_ = 1.0;
};

} // namespace kestrova
