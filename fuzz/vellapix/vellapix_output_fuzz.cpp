// Arbitrary OUTPUT sequences on a small image: the record and field texts, the kinds and counts of the
// values all come from the input. No crash, and every answer is 0 or -7003 as its unsigned 16 bits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() { return size ? (--size, *data++) : 0; }
    std::string text() {
        std::string t;
        for (std::size_t n = byte() % 16; n > 0 && size; --n)
            t.push_back(char(byte()));
        return t;
    }
    double real() {
        double v = 0;
        std::uint8_t bytes[sizeof v] = {};
        for (auto& b : bytes)
            b = byte();
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
};

const char* const records[] = {"TRANS", "SET",   "ARC",     "CIRCLE",   "LINE",     "RECTANGLE",
                               "TEXT",  "POINT", "POLYGON", "POLYLINE", "DIMENSION"};
const char* const fields[] = {"ADD", "SCALE", "ROTATE", "DEL", "FONT", "BRUSH", "BACKGROUND", "PEN", "3", "10"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::GdlDriver& d = driver();
    d.drawing().reset();
    d.open("fuzz.png", "SIZE=32,24;");
    Reader in{data, size};
    for (int command = 0; command < 64 && in.size; ++command) {
        const std::uint8_t pick = in.byte();
        const std::string record = pick & 0x80 ? in.text() : records[pick % std::size(records)];
        const std::uint8_t fieldPick = in.byte();
        const std::string field = fieldPick & 0x80 ? in.text() : fields[fieldPick % std::size(fields)];
        std::vector<standin::GdlDriver::Argument> values;
        for (std::size_t n = in.byte() % 16; n > 0; --n) {
            const std::uint8_t kind = in.byte() % 3;
            if (kind == 0)
                values.emplace_back(in.real());
            else if (kind == 1)
                values.emplace_back(std::int32_t(std::int8_t(in.byte())) * 16);
            else
                values.emplace_back(in.text());
        }
        const std::uint32_t answer = d.output(record, field, values);
        if (answer != 0 && answer != 0xE4A5u)
            std::abort();
    }
    return 0;
}
