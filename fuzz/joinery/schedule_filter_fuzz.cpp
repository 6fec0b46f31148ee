// Arbitrary element ID filters and tested texts (the input up to its first NUL byte is the expression,
// the rest the text): evaluation and the sentence never crash or hang, and the evaluation gives the same
// answer twice.
#include "data/ScheduleFilter.h"

#include "FuzzHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(bytes, 0, size));
    const std::size_t split = nul ? std::size_t(nul - bytes) : size;
    const std::string expression(bytes, split);
    const std::string text = nul ? std::string(nul + 1, size - split - 1) : std::string();
    if (!kestrova::String::isWellFormed(expression.data(), int(expression.size())) ||
        !kestrova::String::isWellFormed(text.data(), int(text.size())))
        return 0;
    const joinery::ScheduleFilter filter{kestrova::String(expression.c_str(), int(expression.size()))};
    const kestrova::String tested(text.c_str(), int(text.size()));
    const bool first = filter.matches(tested);
    if (filter.matches(tested) != first)
        std::abort();
    (void)filter.describe();
    return 0;
}
