// Finish::getTextureImage lives with Image, so that the project model does not depend on the dialogs.
#include <cstring>
#include <vector>

#include "Src/Environment/HostServices.h"
#include "hostapi/ServiceTable.h"
#include "interface/Image.h"
#include "model/Finish.h"

namespace kestrova {

Image* Finish::getTextureImage() const {
    if (!hasTexture() || !texture)
        return nullptr;
    hostapi::ServiceTable* t = hostServices();
    hostapi::DrawingServices* d = t ? t->drawing : nullptr;
    if (!d)
        return nullptr;
    const std::int64_t n = texture->GetPixelMapSize();
    if (n <= 0 || n > (std::int64_t(1) << 28))
        return nullptr;
    std::vector<std::uint8_t> pixels(std::size_t(n) * 4);
    texture->GetPixelMap(pixels.data());
    hostapi::GSPixMap* map =
        d->GXCreateGSPixMap(texture->GetPixelMapXSize(), texture->GetPixelMapYSize(), 72.0, 72.0, 0);
    if (!map)
        return nullptr;
    void* base = d->GXGetGSPixMapBaseAddr(map);
    if (!base) {
        d->GXDeleteGSPixMap(map);
        return nullptr;
    }
    std::memcpy(base, pixels.data(), pixels.size());
    return new Image(map);
}

} // namespace kestrova
