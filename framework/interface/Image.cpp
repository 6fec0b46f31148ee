#include "interface/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/Memory.h"
#include "interface/DialogAreas.h"

namespace kestrova {

namespace {

void deleteHostImage(hostapi::HostImage*& image) {
    if (image)
        if (hostapi::ImageServices* images = host::images())
            images->deleteImage(image);
    image = nullptr;
}

void deletePixMap(hostapi::PixMap*& map) {
    if (map)
        if (hostapi::ImageServices* images = host::images())
            images->deletePixMap(map);
    map = nullptr;
}

} // namespace

Image::Image(int id) : resourceId(std::int16_t(id)) {}

Image::Image(MemoryBlock& bytes, bool take) {
    setEncodedData(take ? bytes.releaseHandle() : duplicateHandle(bytes.getHandle()));
}

Image::Image(const MemoryBlock& bytes) {
    setEncodedData(duplicateHandle(bytes.getHandle()));
}

Image::Image(DataFile& file) {
    const unsigned size = file.getSize();
    char** handle = allocateHandle(int(size));
    unsigned got = 0;
    if (size > 0 && !(file.setPosition(0) && file.readBytes(*handle, size, &got) && got == size)) {
        freeHandle(&handle);
        return;
    }
    setEncodedData(handle);
}

Image::Image(hostapi::PixMap* map) {
    setPixMap(map);
}

Image::Image(const hostapi::ResourceImage& image) : resourceId(image.resourceId) {}

Image::Image(const Image& other) : resourceId(other.resourceId), data(other.data) {
    if (other.hostImage)
        if (hostapi::ImageServices* images = host::images())
            hostImage = images->copyImage(*other.hostImage);
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        freeAll();
        resourceId = other.resourceId;
        data = other.data;
        if (other.hostImage)
            if (hostapi::ImageServices* images = host::images())
                hostImage = images->copyImage(*other.hostImage);
    }
    return *this;
}

Image::~Image() {
    freeAll();
}

void Image::freeAll() {
    deleteHostImage(hostImage);
    data = MemoryBlock();
    deletePixMap(pixMap);
}

hostapi::ResourceImage Image::toDGImage() const {
    hostapi::ResourceImage r;
    if (resourceId != -1) {
        r.module = Host::instance().resourceModule;
        r.resourceId = resourceId;
    }
    return r;
}

hostapi::ResourceImage Image::toDGIcon() const {
    hostapi::ResourceImage r = toDGImage();
    r.icon = resourceId != -1;
    return r;
}

bool Image::isEmpty() const {
    return resourceId == -1 && (!hostImage || hostImage->colorDepth == 0 || hostImage->pixels.width == 0);
}

MemoryBlock& Image::encodedData(std::int32_t fileType) {
    hostapi::ImageServices* images = host::images();
    if ((!data.getHandle() || data.isEmpty()) && hostImage && images) {
        std::vector<unsigned char> bytes;
        if (images->encode(*hostImage, std::max(fileType, 0), hostImage->colorDepth, bytes) == hostapi::err::NoError)
            data = MemoryBlock(bytes.data(), int(bytes.size()));
    }
    return data;
}

MemoryBlock& Image::getData() {
    return encodedData(hostImage ? hostImage->type : 0);
}

MemoryBlock& Image::getData(std::int32_t fileType) {
    return encodedData(fileType < 0 ? 0 : fileType);
}

hostapi::PixMap* Image::getPixMap() {
    if (!pixMap && hostImage)
        if (hostapi::ImageServices* images = host::images())
            pixMap = images->toPixMap(*hostImage);
    return pixMap;
}

hostapi::Picture* Image::toDGPicture() {
    hostapi::ImageServices* images = host::images();
    if (!images)
        return nullptr;
    MemoryBlock& bytes = getData();
    if (!bytes.isEmpty()) {
        hostapi::HostImage* temporary = images->createImage(reinterpret_cast<const unsigned char*>(bytes.getData()),
                                                            std::size_t(bytes.getSize()), hostapi::imagetype::Unknown);
        if (!temporary)
            return nullptr;
        hostapi::Picture* picture = images->toPicture(*temporary);
        images->deleteImage(temporary);
        return picture;
    }
    if (resourceId != -1) {
        // A picture resource, or else an icon of that id.
        hostapi::HostImage* resource = images->createResourceImage(toDGImage());
        if (!resource)
            resource = images->createResourceImage(toDGIcon());
        if (!resource)
            return nullptr;
        hostapi::Picture* picture = images->toPicture(*resource);
        images->deleteImage(resource);
        return picture;
    }
    return nullptr;
}

bool Image::writeTo(const File& file, std::int32_t type, std::int32_t depth) {
    hostapi::ImageServices* images = host::images();
    if (!hostImage || !images)
        return false;
    const String path = file.getLocation();
    if (path.isEmpty())
        return false;
    return images->writeToFile(*hostImage, path.getText(), type, depth) == hostapi::err::NoError;
}

bool Image::save(const File& file) {
    return hostImage && writeTo(file, hostImage->type, hostImage->colorDepth);
}

bool Image::save(const File& file, const String& mimeType, std::int16_t colorDepth) {
    hostapi::ImageServices* images = host::images();
    if (!images || !hostImage)
        return false;
    const std::int32_t type = images->searchForMime(mimeType.getText());
    if (type == hostapi::imagetype::Unknown)
        return false;
    return writeTo(file, type, colorDepth);
}

int Image::getHorizontalDPI() const {
    return hostImage ? int(std::lround(hostImage->horizontalDPI)) : 0;
}

int Image::getVerticalDPI() const {
    return hostImage ? int(std::lround(hostImage->verticalDPI)) : 0;
}

void Image::setHorizontalDPI(int dpi, bool both) {
    if (!hostImage)
        return;
    hostImage->horizontalDPI = dpi;
    if (both)
        hostImage->verticalDPI = dpi;
}

void Image::setVerticalDPI(int dpi, bool both) {
    if (!hostImage)
        return;
    hostImage->verticalDPI = dpi;
    if (both)
        hostImage->horizontalDPI = dpi;
}

ScreenRect Image::getRect() const {
    if (!hostImage)
        return ScreenRect();
    return ScreenRect(0, 0, std::int16_t(hostImage->pixels.width), std::int16_t(hostImage->pixels.height));
}

int Image::getColorDepth() const {
    return hostImage ? hostImage->colorDepth : 0;
}

void Image::setEncodedData(char** handle) {
    freeAll();
    hostapi::ImageServices* images = host::images();
    std::int32_t type = hostapi::imagetype::Unknown;
    const int size = handle ? getHandleSize(handle) : 0;
    const auto* bytes = handle ? reinterpret_cast<const unsigned char*>(*handle) : nullptr;
    if (images && size > 0 && images->getType(bytes, std::size_t(size), type) == hostapi::err::NoError)
        hostImage = images->createImage(bytes, std::size_t(size), type);
    data.adopt(handle);
}

void Image::setPixMap(hostapi::PixMap* map) {
    freeAll();
    pixMap = map;
    if (map)
        if (hostapi::ImageServices* images = host::images())
            hostImage = images->createImageFromPixMap(*map);
}

void Image::clear() {
    freeAll();
}

bool Image::scaleTo(const ScreenRect& target, bool keepAspect) {
    hostapi::ImageServices* images = host::images();
    hostapi::PixMap* source = getPixMap();
    if (!source || !images || !hostImage)
        return false;
    const std::int16_t sourceWidth = std::int16_t(hostImage->pixels.width);
    const std::int16_t sourceHeight = std::int16_t(hostImage->pixels.height);
    ScreenRect to = target;
    const int targetWidth = std::abs(target.bottomRight.x - target.topLeft.x);
    const int targetHeight = std::abs(target.bottomRight.y - target.topLeft.y);
    if (keepAspect && sourceWidth != 0 && sourceHeight != 0) {
        const double ratio =
            std::min(double(targetWidth) / std::abs(sourceWidth), double(targetHeight) / std::abs(sourceHeight));
        to.bottomRight.x = std::int16_t(to.topLeft.x + int(sourceWidth * ratio));
        to.bottomRight.y = std::int16_t(to.topLeft.y + int(sourceHeight * ratio));
    }
    hostapi::PixMap* scaled =
        images->createPixMap(std::abs(to.bottomRight.x - to.topLeft.x), std::abs(to.bottomRight.y - to.topLeft.y),
                             getHorizontalDPI(), source->pixelType);
    if (!scaled)
        return false;
    const hostapi::PanelRect from{0, 0, sourceWidth, sourceHeight};
    // The pixels land at the new map's origin: the target rectangle gives the size.
    const hostapi::PanelRect into{0, 0, scaled->width, scaled->height};
    if (images->stretchPixMap(*source, *scaled, from, into) != hostapi::err::NoError) {
        images->deletePixMap(scaled);
        return false;
    }
    setPixMap(scaled);
    return true;
}

} // namespace kestrova
