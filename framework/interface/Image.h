#pragma once
// Image: the framework's one picture type. Either an icon or picture resource of the add-on (a
// resource id, turned into a host image on demand) or a decoded host picture with its encoded bytes
// and, when needed, a host pixel map. The three forms describe the same picture; missing ones are made
// lazily, and every set operation frees what the image held.
#include <cstdint>

#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/String.h"
#include "hostapi/Images.h"
#include "interface/ScreenRect.h"

namespace kestrova {

class DataFile;
class File;

class Image {
public:
    explicit Image(int resourceId = -1);
    // Encoded bytes: taken out of the block when take, else duplicated.
    Image(MemoryBlock& data, bool take);
    explicit Image(const MemoryBlock& data);
    explicit Image(DataFile& file);                          // an open file's bytes
    explicit Image(hostapi::PixMap* pixMap);                 // takes the pixel map
    explicit Image(const hostapi::ResourceImage& hostImage); // a host dialog image or icon
    Image(const Image& other);
    Image& operator=(const Image& other);
    virtual ~Image();

    virtual Image* clone() const { return new Image(*this); }
    // The host image or icon of the resource (an empty one without resource).
    virtual hostapi::ResourceImage toDGImage() const;
    virtual hostapi::ResourceImage toDGIcon() const;

    bool isEmpty() const;
    std::int16_t getResourceId() const { return resourceId; }
    // The encoded bytes, encoded from the picture on first use (in its own type, or the given one).
    MemoryBlock& getData();
    MemoryBlock& getData(std::int32_t fileType);
    hostapi::PixMap* getPixMap();
    // A new host picture owned by the caller (the host frees it with deletePicture); null when none.
    hostapi::Picture* toDGPicture();
    bool save(const File& file);
    bool save(const File& file, const String& mimeType, std::int16_t colorDepth);
    int getHorizontalDPI() const;
    int getVerticalDPI() const;
    void setHorizontalDPI(int dpi, bool both);
    void setVerticalDPI(int dpi, bool both);
    ScreenRect getRect() const;
    int getColorDepth() const;
    void setEncodedData(char** handle);      // takes the handle
    void setPixMap(hostapi::PixMap* pixMap); // takes the pixel map
    void clear();
    // Scales into the target's size; with keepAspect the picture keeps its proportions inside it.
    bool scaleTo(const ScreenRect& target, bool keepAspect);

    const hostapi::HostImage* getHostImage() const { return hostImage; }

private:
    void freeAll();
    MemoryBlock& encodedData(std::int32_t fileType);
    bool writeTo(const File& file, std::int32_t type, std::int32_t depth);

    std::int16_t resourceId = -1;
    hostapi::HostImage* hostImage = nullptr;
    MemoryBlock data;
    hostapi::PixMap* pixMap = nullptr;
};

} // namespace kestrova
