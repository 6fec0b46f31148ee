#include "model/Material.h"

namespace kestrova {

void getMaterialFill(std::int16_t materialIndex, Fill& out) {
    const Material material(std::int32_t{materialIndex});
    out = material.getFill();
}

} // namespace kestrova
