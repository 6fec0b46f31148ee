#include "standin/Projection.h"

namespace standin {

hostapi::Result Projection::getProjection(hostapi::ProjectionRecord& projection) {
    if (!hasProject_)
        return hostapi::err::NoProject;
    projection = record_;
    return hostapi::err::NoError;
}

hostapi::Result Projection::setProjection(const hostapi::ProjectionRecord& projection) {
    if (!hasProject_)
        return hostapi::err::NoProject;
    record_ = projection;
    ++writes_;
    return hostapi::err::NoError;
}

void Projection::reset() {
    record_ = hostapi::ProjectionRecord{};
    hasProject_ = true;
    writes_ = 0;
}

} // namespace standin
