#pragma once
// The stand-in's image libraries: PNG through libpng, JPEG through libjpeg-turbo, pixel maps of 8-bit
// RGBA pixels with nearest-pixel stretching; every call is logged (area "images").
#include <functional>
#include <memory>
#include <string>

#include "hostapi/Images.h"

namespace standin {

class ImageLibrary : public hostapi::ImageServices {
public:
    hostapi::Result getType(const unsigned char* bytes, std::size_t size, std::int32_t& type) override;
    hostapi::HostImage* createImage(const unsigned char* bytes, std::size_t size, std::int32_t type) override;
    hostapi::HostImage* createImageFromPixMap(const hostapi::PixMap& pixMap) override;
    hostapi::HostImage* copyImage(const hostapi::HostImage& image) override;
    hostapi::HostImage* createResourceImage(const hostapi::ResourceImage& resource) override;
    void deleteImage(hostapi::HostImage* image) override;
    hostapi::Result encode(const hostapi::HostImage& image, std::int32_t type, std::int32_t colorDepth,
                           std::vector<unsigned char>& bytes) override;
    hostapi::Result writeToFile(const hostapi::HostImage& image, const std::string& path, std::int32_t type,
                                std::int32_t colorDepth) override;
    hostapi::Picture* toPicture(const hostapi::HostImage& image) override;
    void deletePicture(hostapi::Picture* picture) override;
    hostapi::PixMap* createPixMap(std::int32_t width, std::int32_t height, std::int32_t resolution,
                                  std::int32_t pixelType) override;
    hostapi::PixMap* toPixMap(const hostapi::HostImage& image) override;
    void deletePixMap(hostapi::PixMap* pixMap) override;
    hostapi::Result stretchPixMap(const hostapi::PixMap& source, hostapi::PixMap& target,
                                  const hostapi::PanelRect& sourceRect, const hostapi::PanelRect& targetRect) override;
    std::int32_t searchForMime(const std::string& mime) override;

    // Decoding limits: larger images are refused (a hostile file cannot make the host allocate more).
    static constexpr std::int32_t MaxSide = 16384;
    static constexpr std::int64_t MaxPixels = std::int64_t(16) * 1024 * 1024;

    int liveImages() const { return liveImages_; }
    int livePixMaps() const { return livePixMaps_; }
    std::function<void(const std::string& service, const std::string& args, hostapi::Result)> logger;
    void reset() { liveImages_ = livePixMaps_ = 0; }

private:
    void log(const std::string& service, const std::string& args, hostapi::Result answer) const {
        if (logger)
            logger(service, args, answer);
    }
    int liveImages_ = 0;
    int livePixMaps_ = 0;
};

ImageLibrary& imageLibrary();

// The pixels of PNG or JPEG bytes, told by their signature, without a call of the library (what the
// stand-in itself draws, such as the icons of a panel snapshot); null when they do not decode.
std::unique_ptr<hostapi::HostImage> decodeImage(const unsigned char* bytes, std::size_t size);

} // namespace standin
