#include "interface/Image.h"

#include "Src/Environment/HostServices.h"
#include "hostapi/ServiceTable.h"

namespace kestrova {

namespace {
hostapi::DrawingServices* drawing() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->drawing : nullptr;
}
} // namespace

Image::~Image() {
    setPixMap(nullptr);
}

void Image::setPixMap(hostapi::GSPixMap* map) {
    if (map == pixMap)
        return;
    if (pixMap)
        if (hostapi::DrawingServices* d = drawing())
            d->GXDeleteGSPixMap(pixMap);
    pixMap = map;
}

void Image::getPixMapSize(std::int32_t& width, std::int32_t& height) const {
    width = height = 0;
    if (pixMap)
        if (hostapi::DrawingServices* d = drawing())
            d->GXGetGSPixMapSize(pixMap, width, height);
}

const std::uint8_t* Image::getPixels() const {
    hostapi::DrawingServices* d = drawing();
    return pixMap && d ? static_cast<const std::uint8_t*>(d->GXGetGSPixMapBaseAddr(pixMap)) : nullptr;
}

} // namespace kestrova
