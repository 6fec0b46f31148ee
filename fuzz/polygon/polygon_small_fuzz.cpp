// Small vertex-by-vertex polygons through the polygon operations (PolygonFuzz.h).
#include "PolygonFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return polygonfuzz::runPolygonInput(data, size, false);
}
