#pragma once
// The stand-in's 3D window: its projection record, set by tests. The model's bounds come from the 3D
// model (standin::Model3D).

#include "hostapi/Projection.h"

namespace standin {

class Projection : public hostapi::ProjectionServices {
public:
    hostapi::Result getProjection(hostapi::ProjectionRecord& projection) override;
    hostapi::Result setProjection(const hostapi::ProjectionRecord& projection) override;

    // Test control.
    hostapi::ProjectionRecord& record() { return record_; }
    void setHasProject(bool hasProject) { hasProject_ = hasProject; }
    int writes() const { return writes_; }
    void reset();

private:
    hostapi::ProjectionRecord record_;
    bool hasProject_ = true;
    int writes_ = 0;
};

} // namespace standin
