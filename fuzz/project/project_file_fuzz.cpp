// The project file reader on arbitrary bytes: it accepts or refuses with an InputError and nothing
// else, a refused file changes nothing, and an accepted project is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    standin::Model model;
    model.language = "untouched";
    try {
        runner::projectFromJson(text, "fuzz.json", model);
    } catch (const runner::InputError&) {
        if (model.language != "untouched")
            std::abort();
        return 0;
    }
    const std::string written = runner::projectToJson(model);
    standin::Model back;
    try {
        runner::projectFromJson(written, "fuzz.json", back);
    } catch (const runner::InputError&) {
        std::abort(); // what the writer writes must read
    }
    if (runner::projectToJson(back) != written)
        std::abort();
    return 0;
}
