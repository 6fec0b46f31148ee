// Arbitrary bytes as an encoded picture: no crash, no hang, and a picture that decodes encodes to PNG
// bytes that decode to the same size.
#include <cstdint>
#include <cstdlib>

#include "FuzzHost.h"
#include "Src/Environment/MemoryBlock.h"
#include "interface/Image.h"
#include "standin/ImageLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    static const bool images = [] {
        kestrova::hostServices()->images = &standin::imageLibrary();
        return true;
    }();
    (void)images;
    if (size == 0 || size > (1 << 20))
        return 0;
    kestrova::Image image{kestrova::MemoryBlock(data, int(size))};
    const kestrova::ScreenRect rect = image.getRect();
    image.getPixMap();
    kestrova::Image asPng{kestrova::MemoryBlock(image.getData(hostapi::imagetype::Png))};
    if (!image.isEmpty() && image.getHostImage() && image.getHostImage()->type == hostapi::imagetype::Png &&
        !(asPng.getRect() == rect))
        std::abort();
    return 0;
}
