// Finish::getTextureImage lives with Image, so that the project model does not depend on the dialogs.
#include "Src/Environment/HostServices.h"
#include "hostapi/Images.h"
#include "hostapi/ServiceTable.h"
#include "interface/Image.h"
#include "model/Finish.h"

namespace kestrova {

Image* Finish::getTextureImage() const {
    if (!hasTexture() || !texture)
        return nullptr;
    hostapi::ServiceTable* t = hostServices();
    hostapi::ImageServices* images = t ? t->images : nullptr;
    if (!images)
        return nullptr;
    const std::int64_t n = texture->GetPixelMapSize();
    if (n <= 0 || n > (std::int64_t(1) << 28))
        return nullptr;
    hostapi::PixMap* map = images->createPixMap(texture->GetPixelMapXSize(), texture->GetPixelMapYSize(), 72, 1);
    if (!map)
        return nullptr;
    if (map->pixels.size() != std::size_t(n) * 4) {
        images->deletePixMap(map);
        return nullptr;
    }
    texture->GetPixelMap(map->pixels.data());
    return new Image(map);
}

} // namespace kestrova
