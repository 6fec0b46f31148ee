#include "presets/UserDatabaseNames.h"

namespace kestrova::userdb {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
std::string_view withoutLeadingZeros(std::string_view digits) {
    std::size_t at = 0;
    while (at < digits.size() && digits[at] == '0')
        ++at;
    return digits.substr(at);
}
} // namespace

String lowerName(const String& name) {
    const std::string_view bytes = bytesOf(name);
    char small[64];
    if (bytes.size() > sizeof small)
        return name.toLower();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80)
            return name.toLower();
        small[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
    }
    return String(small, static_cast<int>(bytes.size()));
}

NameParts splitName(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isDigit(text[end - 1]))
        --end;
    return {text.substr(0, end), text.substr(end)};
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

int compareDigits(std::string_view a, std::string_view b) {
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

String numberedName(std::string_view base, std::string_view maxDigits, std::size_t width) {
    std::string number(withoutLeadingZeros(maxDigits));
    // Decimal increment of the digit string: carry from the right, one more digit when it runs out.
    std::size_t at = number.size();
    while (at > 0 && number[at - 1] == '9')
        number[--at] = '0';
    if (at == 0)
        number.insert(number.begin(), '1');
    else
        ++number[at - 1];
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    std::string text(base);
    text += number;
    return String(text.data(), static_cast<int>(text.size()));
}

} // namespace kestrova::userdb
