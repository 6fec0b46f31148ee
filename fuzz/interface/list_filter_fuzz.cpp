// The text filter on arbitrary input: byte 0 picks the mode (0 to 3, or -1 and 7 as exact), byte 1 the
// case rule, the rest is the search text and the record text split at the first zero byte. Texts that
// are not well-formed UTF-8 are skipped. For a search text without tab the answer must be what the mode
// says about the (lower-cased unless case-sensitive) texts; an empty search matches everything, and a
// copy answers as the original.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "Src/Environment/String.h"
#include "interface/UserDataStringFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 2 || size > 4096)
        return 0;
    const std::int32_t modes[] = {0, 1, 2, 3, -1, 7};
    const std::int32_t mode = modes[data[0] % 6];
    const bool caseSensitive = (data[1] & 1) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = rest.find('\0');
    const std::string search(rest.substr(0, split));
    const std::string text(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));
    if (text.find('\0') != std::string::npos || !kestrova::String::isWellFormed(search.c_str(), int(search.size())) ||
        !kestrova::String::isWellFormed(text.c_str(), int(text.size())))
        return 0;

    kestrova::UserDataStringFilter filter;
    filter.setCaseSensitive(caseSensitive);
    filter.setMode(mode);
    filter.setText(kestrova::String(search.c_str()));
    const kestrova::String record(text.c_str());
    const bool answer = filter.matchesText(record);
    const std::unique_ptr<kestrova::UserDataViewFilter> copy(filter.clone());
    if (static_cast<kestrova::UserDataStringFilter&>(*copy).matchesText(record) != answer)
        std::abort();
    if (search.empty()) {
        if (!answer)
            std::abort();
        return 0;
    }
    if (search.find('\t') != std::string::npos)
        return 0; // tabs are markers
    const kestrova::String s =
        caseSensitive ? kestrova::String(search.c_str()) : kestrova::String(search.c_str()).toLower();
    const kestrova::String t = caseSensitive ? record : record.toLower();
    const std::string_view sv(s.getText(), std::size_t(s.getByteLength()));
    const std::string_view tv(t.getText(), std::size_t(t.getByteLength()));
    bool expected = false;
    switch (mode) {
    case 0:
        expected = tv.find(sv) != std::string_view::npos;
        break;
    case 1:
        expected = tv.starts_with(sv);
        break;
    case 2:
        expected = tv.ends_with(sv);
        break;
    default:
        expected = t == s;
        break;
    }
    if (expected != answer)
        std::abort();
    return 0;
}
