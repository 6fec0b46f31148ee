#pragma once
// The host's image libraries: decoded images over encoded bytes (PNG, JPEG), pixel maps, dialog
// pictures, and images of the add-on's icon and picture resources. Images and pixel maps are made and
// freed by the host; the framework holds them through the pointers these calls give.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/Dialogs.h"
#include "hostapi/Resources.h"

namespace hostapi {

// File types of images (the file-type manager's ids of its png and jpg types); 0 is unknown.
namespace imagetype {
constexpr std::int32_t Unknown = 0;
constexpr std::int32_t Png = 1;
constexpr std::int32_t Jpeg = 2;
} // namespace imagetype

// A pixel map: 8-bit RGBA pixels row after row (pixel type 1), with its resolution in dots per inch.
struct PixMap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t resolution = 72;
    std::int32_t pixelType = 1;
    std::vector<std::uint8_t> pixels;
};

// A decoded image: its pixels, its file type and colour depth, and its resolution per axis.
struct HostImage {
    PixMap pixels;
    std::int32_t type = imagetype::Unknown;
    std::int32_t colorDepth = 0; // 24 without alpha, 32 with; 0 empty
    double horizontalDPI = 72.0;
    double verticalDPI = 72.0;
};

// A dialog picture: what an item shows; the PNG bytes of the picture.
struct Picture {
    std::vector<unsigned char> png;
};

// An icon or picture resource of an add-on ('GICN' or 'GPIC').
struct ResourceImage {
    const ResourceModule* module = nullptr;
    std::int16_t resourceId = -1;
    bool icon = false;
};

class ImageServices {
public:
    virtual ~ImageServices() = default;
    // The type of encoded bytes, told by their signature; NoData when unknown.
    virtual Result getType(const unsigned char* bytes, std::size_t size, std::int32_t& type) = 0;
    // A new image decoded from bytes of a type (Unknown: told by the signature); null when the bytes
    // do not decode.
    virtual HostImage* createImage(const unsigned char* bytes, std::size_t size, std::int32_t type) = 0;
    virtual HostImage* createImageFromPixMap(const PixMap& pixMap) = 0;
    virtual HostImage* copyImage(const HostImage& image) = 0;
    // The image of an add-on's icon or picture resource; null when there is none.
    virtual HostImage* createResourceImage(const ResourceImage& resource) = 0;
    virtual void deleteImage(HostImage* image) = 0;
    // Encodes to a type (Unknown: the image's own) and colour depth (0: the image's own).
    virtual Result encode(const HostImage& image, std::int32_t type, std::int32_t colorDepth,
                          std::vector<unsigned char>& bytes) = 0;
    virtual Result writeToFile(const HostImage& image, const std::string& path, std::int32_t type,
                               std::int32_t colorDepth) = 0;
    virtual Picture* toPicture(const HostImage& image) = 0;
    virtual void deletePicture(Picture* picture) = 0;
    // Pixel maps.
    virtual PixMap* createPixMap(std::int32_t width, std::int32_t height, std::int32_t resolution,
                                 std::int32_t pixelType) = 0; // null when refused
    virtual PixMap* toPixMap(const HostImage& image) = 0;
    virtual void deletePixMap(PixMap* pixMap) = 0;
    // Copies the source rectangle into the target rectangle, both (top, left, bottom, right).
    virtual Result stretchPixMap(const PixMap& source, PixMap& target, const PanelRect& sourceRect,
                                 const PanelRect& targetRect) = 0;
    // The file type of a MIME text ("image/png", "image/jpeg"); Unknown for anything else.
    virtual std::int32_t searchForMime(const std::string& mime) = 0;
};

} // namespace hostapi
