#pragma once
// The host's 3D view projection and the bounds of its 3D model. The projection record carries every
// setting of the host's perspective (camera) block and of its parallel block, so that a projection
// read, changed and written back keeps the settings the framework does not touch.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

// The perspective (camera) parameters.
struct PerspectiveParameters {
    double azimuth = 0.0;    // plan angle of the view, radians
    double sunAzimuth = 0.0; // sun position
    double sunAltitude = 0.0;
    double viewCone = 0.0; // opening angle of the camera
    double lightIntensity = 0.0;
    double ambientLight = 0.0;
    double fogDistance = 0.0;
    double rollAngle = 0.0; // roll of the camera about its view axis
    double distance = 0.0;  // camera to target
    double cameraZ = 0.0;
    double targetZ = 0.0;
    double nearClip = 0.0;
    double farClip = 0.0;
    double frameLeft = 0.0; // the picture frame within the window
    double frameTop = 0.0;
    double frameRight = 0.0;
    double frameBottom = 0.0;
    double pixelAspect = 0.0;
    double zoomFactor = 0.0;
    double contrast = 0.0;
    Coord camera; // camera x, y
    Coord target; // target x, y
    bool isTargetFixed = false;
    bool isCameraFixed = false;
    bool inWalkMode = false;
    std::int32_t cameraId = 0;  // the camera element the view belongs to; 0 none
    std::int32_t pathIndex = 0; // its place in a camera path
    double walkStep = 0.0;
    double walkAngle = 0.0;
    double sunHeight = 0.0;
    double windowAspect = 0.0;
};

// The parallel (axonometric) parameters.
struct ParallelParameters {
    double azimuth = 0.0;
    double sunAzimuth = 0.0;
    double sunAltitude = 0.0;
    std::int32_t projectionMode = 0; // the host's kind of parallel projection
    std::int32_t projectionFlags = 0;
    double lightIntensity = 0.0;
    double ambientLight = 0.0;
    double fogDistance = 0.0;
    double zoomFactor = 0.0;
    // Maps model space to view space; the viewer looks along -z.
    TransformMatrix viewTransformation;
    // Its inverse: view space to model space.
    TransformMatrix inverseTransformation;
    double frameLeft = 0.0;
    double frameTop = 0.0;
    double frameRight = 0.0;
    double frameBottom = 0.0;
    double nearClip = 0.0;
    double farClip = 0.0;
    double pixelAspect = 0.0;
    double contrast = 0.0;
};

// The 3D projection record. The perspective flag says which block is in force; the other is zero
// in a record the framework writes.
struct ProjectionRecord {
    bool isPerspective = false;
    PerspectiveParameters perspective;
    double perspectiveExtra = 0.0; // one further perspective value, carried with the block
    ParallelParameters parallel;
};

class ProjectionServices {
public:
    virtual ~ProjectionServices() = default;
    // The projection of the 3D window; NoProject without a project.
    virtual Result getProjection(ProjectionRecord& projection) = 0;
    virtual Result setProjection(const ProjectionRecord& projection) = 0;
};

} // namespace hostapi
