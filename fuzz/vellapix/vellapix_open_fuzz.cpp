// Arbitrary OPEN texts through the image extension: no crash, no hang, and the image it asks for is always
// one the host can make (within 16384 pixels a side and 16 M pixels), so OPEN never leaves it without one.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "standin/GdlDriver.h"

namespace {

standin::GdlDriver* loaded = nullptr;

// One driver for the whole run. At exit it unloads the extension before the extension's own statics are
// destroyed (registered after its load, so run first), so the drawing the last input left open gives its
// image back to the host instead of being reported as a leak.
standin::GdlDriver& driver() {
    if (!loaded) {
        loaded = new standin::GdlDriver((std::filesystem::temp_directory_path() / "vellapix-fuzz").string());
        loaded->load(VELLAPIX_LIBRARY);
        loaded->log().setEnabled(false);
        std::atexit([] {
            loaded->unload();
            delete loaded;
            loaded = nullptr;
        });
    }
    return *loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::GdlDriver& d = driver();
    const std::string text(reinterpret_cast<const char*>(data), size);
    d.drawing().reset();
    if (d.open("fuzz.png", text) != 0)
        std::abort();
    if (const auto record = d.drawing().lastRecord()) {
        const std::int64_t w = record->width, h = record->height;
        if (w < 1 || h < 1 || w > 16384 || h > 16384 || w * h > std::int64_t(16) * 1024 * 1024)
            std::abort();
    } else if (text != "isMac" && text != "profilerLoaded" && text != "Scrollbar_Width") {
        std::abort(); // a drawing always gets its image
    }
    // Leave the drawing unwritten: a second OPEN replaces it, as the next input does.
    return 0;
}
