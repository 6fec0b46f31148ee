/*
 * Turns PNG and JPEG bytes into 8-bit RGBA images and back, and makes, copies and stretches pixel
 * maps. Bytes are told by their signature, checked against the size limits once the header is
 * read, and only then decoded into pixels. Encoding runs the other way, from RGBA to a byte vector
 * that can go to a file or into a picture. Images and pixel maps leave the library as raw pointers
 * the caller owns, and two live counters rise when one is made and fall when it is deleted. They
 * must therefore go back through deleteImage and deletePixMap for the counts to return to zero.
 */
#include "standin/ImageLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include <jpeglib.h>
#include <png.h>

#include "hostapi/DialogResource.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;
namespace imagetype = hostapi::imagetype;

namespace {

// The length is tested first, so memcmp never reads past a buffer shorter than the signature.
bool isPng(const unsigned char* b, std::size_t n) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(b, sig, 8) == 0;
}

bool isJpeg(const unsigned char* b, std::size_t n) {
    return n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The sides are tested before the product, which then stays within 16384 * 16384 and cannot
// overflow. 16384 x 1024 is exactly MaxPixels and passes; 16384 x 1025 has allowed sides but too
// many pixels.
bool sizeAllowed(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= ImageLibrary::MaxSide && h <= ImageLibrary::MaxSide &&
           w * h <= ImageLibrary::MaxPixels;
}

// Uses libpng's simplified API in two steps: the first reads the header, the second writes the
// pixels into a buffer sized in between. The resolution fields of the image keep their defaults,
// as no density is read from the PNG.
std::unique_ptr<hostapi::HostImage> decodePng(const unsigned char* bytes, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return nullptr;
    // Must be read before format is overwritten with RGBA below, after which the flag would be set
    // for any file. It decides whether the colour depth is reported as 32 or 24.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    // Asks libpng to convert whatever the file holds to four bytes a pixel. PNG_IMAGE_SIZE depends
    // on this format, so it has to be set before the resize: a 10 x 5 image needs 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    auto out = std::make_unique<hostapi::HostImage>();
    out->pixels.width = std::int32_t(image.width);
    out->pixels.height = std::int32_t(image.height);
    out->pixels.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out->pixels.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    out->type = imagetype::Png;
    out->colorDepth = alpha ? 32 : 24;
    return out;
}

// The manager has to stay the first member: libjpeg hands back only a pointer to it, and jpegFail
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. The
// jump goes back to the setjmp of the running decoder or encoder, which then answers failure.
void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Drops warnings and trace messages, which are not errors. Damaged data that libjpeg only warns
// about can therefore still give an image.
void jpegQuiet(j_common_ptr, int) {}

std::unique_ptr<hostapi::HostImage> decodeJpeg(const unsigned char* bytes, std::size_t size) {
    jpeg_decompress_struct info;
    JpegError error;
    // The error manager must be in place before jpeg_create_decompress, which may already report
    // an error through it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    auto out = std::make_unique<hostapi::HostImage>();
    std::vector<unsigned char> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    // The size is checked from the header alone, before the decompressor starts and before the
    // pixel buffer is allocated.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::int32_t w = std::int32_t(info.output_width), h = std::int32_t(info.output_height);
    out->pixels.width = w;
    out->pixels.height = h;
    // Filling with 255 makes each pixel opaque in advance, so the row loop copies just red, green
    // and blue and leaves the fourth byte alone.
    out->pixels.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 255);
    row.resize(std::size_t(w) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline. Read
        // afterwards, it would place the row one line too low.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* target = &out->pixels.pixels[y * std::size_t(w) * 4];
        for (std::int32_t x = 0; x < w; ++x) {
            target[x * 4] = row[std::size_t(x) * 3];
            target[x * 4 + 1] = row[std::size_t(x) * 3 + 1];
            target[x * 4 + 2] = row[std::size_t(x) * 3 + 2];
        }
    }
    // Unit 1 means dots per inch in JFIF. With another unit or a zero density the image keeps its
    // default resolution.
    if (info.density_unit == 1 && info.X_density > 0 && info.Y_density > 0) {
        out->horizontalDPI = info.X_density;
        out->verticalDPI = info.Y_density;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out->type = imagetype::Jpeg;
    out->colorDepth = 24;
    return out;
}

// A depth other than 32 drops the alpha channel without blending: the pixel (10, 20, 30, 0) is
// written as the plain colour (10, 20, 30).
bool encodePng(const hostapi::HostImage& image, std::int32_t depth, std::vector<unsigned char>& bytes) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.pixels.width);
    png.height = png_uint_32(image.pixels.height);
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgb;
    const void* source = image.pixels.pixels.data();
    if (depth != 32) {
        png.format = PNG_FORMAT_RGB;
        rgb.reserve(image.pixels.pixels.size() / 4 * 3);
        for (std::size_t i = 0; i + 3 < image.pixels.pixels.size(); i += 4)
            rgb.insert(rgb.end(), {image.pixels.pixels[i], image.pixels.pixels[i + 1], image.pixels.pixels[i + 2]});
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed. The second call writes the data
    // and sets size to the bytes used, and the last resize trims the vector to that.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr))
        return false;
    bytes.resize(size);
    return png_image_write_to_memory(&png, bytes.data(), &size, 0, source, 0, nullptr) != 0 &&
           (bytes.resize(size), true);
}

// Alpha is ignored, as JPEG has none. Rows are repacked from four bytes a pixel to three and
// written one at a time at quality 90.
bool encodeJpeg(const hostapi::HostImage& image, std::vector<unsigned char>& bytes) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row(std::size_t(image.pixels.width) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.pixels.width);
    info.image_height = JDIMENSION(image.pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.density_unit = 1;
    info.X_density = UINT16(image.horizontalDPI);
    info.Y_density = UINT16(image.verticalDPI);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source = &image.pixels.pixels[std::size_t(info.next_scanline) * row.size() / 3 * 4];
        for (std::size_t x = 0; x < row.size() / 3; ++x) {
            row[x * 3] = source[x * 4];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. The memory came from libjpeg's
    // malloc, so it is copied out and released with free.
    bytes.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

} // namespace

ImageLibrary& imageLibrary() {
    static ImageLibrary library;
    return library;
}

// Unknown or null input sets type to Unknown and answers err::NoData. Only the signature is looked
// at, so a known type does not promise that the bytes decode.
Result ImageLibrary::getType(const unsigned char* bytes, std::size_t size, std::int32_t& type) {
    type = !bytes                ? imagetype::Unknown
           : isPng(bytes, size)  ? imagetype::Png
           : isJpeg(bytes, size) ? imagetype::Jpeg
                                 : imagetype::Unknown;
    const Result r = type == imagetype::Unknown ? err::NoData : err::NoError;
    log("getType", std::to_string(size) + " bytes -> " + std::to_string(type), r);
    return r;
}

// Applies the same size limits as createImage, but neither logs nor counts. The caller's
// unique_ptr frees the result, which must not go to deleteImage.
std::unique_ptr<hostapi::HostImage> decodeImage(const unsigned char* bytes, std::size_t size) {
    if (!bytes)
        return nullptr;
    if (isPng(bytes, size))
        return decodePng(bytes, size);
    return isJpeg(bytes, size) ? decodeJpeg(bytes, size) : nullptr;
}

// A type given by the caller must agree with the signature: JPEG bytes passed as PNG give null
// rather than being decoded as JPEG. With Unknown the signature decides.
hostapi::HostImage* ImageLibrary::createImage(const unsigned char* bytes, std::size_t size, std::int32_t type) {
    if (type == imagetype::Unknown && bytes)
        type = isPng(bytes, size) ? imagetype::Png : isJpeg(bytes, size) ? imagetype::Jpeg : imagetype::Unknown;
    std::unique_ptr<hostapi::HostImage> image;
    if (bytes && type == imagetype::Png && isPng(bytes, size))
        image = decodePng(bytes, size);
    else if (bytes && type == imagetype::Jpeg && isJpeg(bytes, size))
        image = decodeJpeg(bytes, size);
    log("createImage",
        std::to_string(size) + " bytes type " + std::to_string(type) +
            (image ? " -> " + std::to_string(image->pixels.width) + " x " + std::to_string(image->pixels.height)
                   : " [does not decode]"),
        image ? 0 : err::General);
    if (!image)
        return nullptr;
    ++liveImages_;
    return image.release();
}

// Marked as PNG so that a later encode with type Unknown has a format to use. An empty map still
// gives an image, with depth 0, which encode then refuses.
hostapi::HostImage* ImageLibrary::createImageFromPixMap(const hostapi::PixMap& pixMap) {
    auto* image = new hostapi::HostImage;
    image->pixels = pixMap;
    image->type = imagetype::Png;
    image->colorDepth = pixMap.width > 0 && pixMap.height > 0 ? 32 : 0;
    image->horizontalDPI = image->verticalDPI = pixMap.resolution;
    ++liveImages_;
    return image;
}

hostapi::HostImage* ImageLibrary::copyImage(const hostapi::HostImage& image) {
    ++liveImages_;
    return new hostapi::HostImage(image);
}

hostapi::HostImage* ImageLibrary::createResourceImage(const hostapi::ResourceImage& resource) {
    if (!resource.module)
        return nullptr;
    const std::uint32_t type = resource.icon ? hostapi::IconResourceType : hostapi::PictureResourceType;
    // The first entry matching both type and id wins. Its bytes go through createImage, which does
    // the logging and counting for this path.
    for (std::uint32_t i = 0; i < resource.module->count; ++i) {
        const hostapi::ResourceEntry& e = resource.module->entries[i];
        if (e.type == type && e.id == resource.resourceId)
            return createImage(e.data, e.size, imagetype::Unknown);
    }
    log("createResourceImage", std::to_string(resource.resourceId) + " [no such resource]", err::NoData);
    return nullptr;
}

void ImageLibrary::deleteImage(hostapi::HostImage* image) {
    if (image)
        --liveImages_;
    delete image;
}

Result ImageLibrary::encode(const hostapi::HostImage& image, std::int32_t type, std::int32_t colorDepth,
                            std::vector<unsigned char>& bytes) {
    bytes.clear();
    // An Unknown type or a depth of zero or less means the image's own value. An image whose own
    // type is Unknown too ends in err::General with bytes left empty.
    if (type == imagetype::Unknown)
        type = image.type;
    if (colorDepth <= 0)
        colorDepth = image.colorDepth;
    bool ok = image.pixels.width > 0 && image.pixels.height > 0;
    if (ok && type == imagetype::Png)
        ok = encodePng(image, colorDepth, bytes);
    else if (ok && type == imagetype::Jpeg)
        ok = encodeJpeg(image, bytes);
    else
        ok = false;
    const Result r = ok ? err::NoError : err::General;
    log("encode",
        "type " + std::to_string(type) + " depth " + std::to_string(colorDepth) + " -> " +
            std::to_string(bytes.size()) + " bytes",
        r);
    return r;
}

Result ImageLibrary::writeToFile(const hostapi::HostImage& image, const std::string& path, std::int32_t type,
                                 std::int32_t colorDepth) {
    std::vector<unsigned char> bytes;
    Result r = encode(image, type, colorDepth, bytes);
    // The file is opened only after encoding succeeded, so a failed encode does not truncate an
    // existing one. A call logs two entries, first "encode", then "writeToFile".
    if (r == err::NoError) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            r = err::General;
    }
    log("writeToFile", path, r);
    return r;
}

// Depth 32 is forced, so the alpha channel survives even when the image reports 24. Pictures are
// not part of the live counts.
hostapi::Picture* ImageLibrary::toPicture(const hostapi::HostImage& image) {
    auto picture = std::make_unique<hostapi::Picture>();
    if (encode(image, imagetype::Png, 32, picture->png) != err::NoError)
        return nullptr;
    return picture.release();
}

void ImageLibrary::deletePicture(hostapi::Picture* picture) {
    delete picture;
}

// Accepts pixel type 1 only, under the same size limits as decoding. The pixels start as zero
// bytes, which is fully transparent black.
hostapi::PixMap* ImageLibrary::createPixMap(std::int32_t width, std::int32_t height, std::int32_t resolution,
                                            std::int32_t pixelType) {
    const bool ok = sizeAllowed(width, height) && pixelType == 1;
    log("createPixMap", std::to_string(width) + " x " + std::to_string(height), ok ? 0 : err::General);
    if (!ok)
        return nullptr;
    auto* map = new hostapi::PixMap;
    map->width = width;
    map->height = height;
    map->resolution = resolution;
    map->pixelType = pixelType;
    map->pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    ++livePixMaps_;
    return map;
}

hostapi::PixMap* ImageLibrary::toPixMap(const hostapi::HostImage& image) {
    if (image.pixels.width <= 0 || image.pixels.height <= 0)
        return nullptr;
    ++livePixMaps_;
    auto* map = new hostapi::PixMap(image.pixels);
    // A pixel map has a single resolution, so the horizontal one is taken and the vertical one is
    // lost.
    map->resolution = std::int32_t(image.horizontalDPI);
    return map;
}

void ImageLibrary::deletePixMap(hostapi::PixMap* pixMap) {
    if (pixMap)
        --livePixMaps_;
    delete pixMap;
}

// Right and bottom are exclusive. Both rectangles must be non-empty and lie inside their maps, or
// nothing is copied and err::General is returned; they are not clipped.
Result ImageLibrary::stretchPixMap(const hostapi::PixMap& source, hostapi::PixMap& target, const hostapi::PanelRect& s,
                                   const hostapi::PanelRect& t) {
    const std::int32_t sw = s.right - s.left, sh = s.bottom - s.top;
    const std::int32_t tw = t.right - t.left, th = t.bottom - t.top;
    const bool ok = sw > 0 && sh > 0 && tw > 0 && th > 0 && s.left >= 0 && s.top >= 0 && s.right <= source.width &&
                    s.bottom <= source.height && t.left >= 0 && t.top >= 0 && t.right <= target.width &&
                    t.bottom <= target.height;
    if (ok)
        for (std::int32_t y = 0; y < th; ++y) {
            // Scales the row back to the source, rounding down, in 64 bits so the product cannot
            // overflow. Stretching 2 rows to 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads rows
            // 0 and 2.
            const std::int32_t sy = s.top + std::int32_t(std::int64_t(y) * sh / th);
            for (std::int32_t x = 0; x < tw; ++x) {
                const std::int32_t sx = s.left + std::int32_t(std::int64_t(x) * sw / tw);
                std::memcpy(
                    &target.pixels[(std::size_t(t.top + y) * std::size_t(target.width) + std::size_t(t.left + x)) * 4],
                    &source.pixels[(std::size_t(sy) * std::size_t(source.width) + std::size_t(sx)) * 4], 4);
            }
        }
    const Result r = ok ? err::NoError : err::General;
    log("stretchPixMap",
        std::to_string(sw) + " x " + std::to_string(sh) + " -> " + std::to_string(tw) + " x " + std::to_string(th), r);
    return r;
}

// The match is exact and case-sensitive, so "image/jpg" or "IMAGE/PNG" gives Unknown.
std::int32_t ImageLibrary::searchForMime(const std::string& mime) {
    return mime == "image/png" ? imagetype::Png : mime == "image/jpeg" ? imagetype::Jpeg : imagetype::Unknown;
}

} // namespace standin
