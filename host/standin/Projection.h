#pragma once
// The stand-in's 3D window: its projection record and the bounds of the 3D model, both set by tests.
#include <optional>

#include "hostapi/Projection.h"

namespace standin {

class Projection : public hostapi::ProjectionServices {
public:
    hostapi::Result getProjection(hostapi::ProjectionRecord& projection) override;
    hostapi::Result setProjection(const hostapi::ProjectionRecord& projection) override;
    hostapi::Result getModelBounds(hostapi::Box3D& bounds) override;

    // Test control.
    hostapi::ProjectionRecord& record() { return record_; }
    void setModelBounds(std::optional<hostapi::Box3D> bounds) { bounds_ = bounds; }
    void setHasProject(bool hasProject) { hasProject_ = hasProject; }
    int writes() const { return writes_; }
    void reset();

private:
    hostapi::ProjectionRecord record_;
    std::optional<hostapi::Box3D> bounds_;
    bool hasProject_ = true;
    int writes_ = 0;
};

} // namespace standin
