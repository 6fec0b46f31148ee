#pragma once
// Image: the framework's picture type: an add-on resource id (-1 when none), the encoded bytes and a
// host pixel map, which the image owns and deletes.
#include <cstdint>

#include "Src/Environment/MemoryBlock.h"
#include "hostapi/Drawing.h"

namespace kestrova {

class Image {
public:
    explicit Image(int resourceId) : resourceId(std::int16_t(resourceId)) {}
    // Takes the pixel map over.
    explicit Image(hostapi::GSPixMap* pixMap) { setPixMap(pixMap); }
    // Same resource id and bytes; no pixel map.
    Image(const Image& other) : resourceId(other.resourceId), data(other.data) {}
    Image& operator=(const Image&) = delete;
    virtual ~Image();
    virtual Image* clone() const { return new Image(*this); }

    std::int16_t getResourceId() const { return resourceId; }
    const MemoryBlock& getData() const { return data; }
    hostapi::GSPixMap* getPixMap() const { return pixMap; }
    // Replaces the pixel map (taken over; the old one is deleted).
    void setPixMap(hostapi::GSPixMap* map);
    // The pixel map's size in pixels (0 and 0 without one).
    void getPixMapSize(std::int32_t& width, std::int32_t& height) const;
    const std::uint8_t* getPixels() const;

private:
    std::int16_t resourceId = -1;
    MemoryBlock data;
    hostapi::GSPixMap* pixMap = nullptr;
};

} // namespace kestrova
