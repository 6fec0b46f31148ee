#include "Src/Environment/Guid.h"

#include <cstring>
#include <string_view>

#include "Src/Environment/HostServices.h"

namespace kestrova {

std::uint16_t Guid::hash() const {
    // The halves folded together, then cut to the low 16 bits.
    std::uint64_t h = record_.high ^ (record_.low * 0x9E3779B97F4A7C15ull);
    h ^= h >> 32;
    h ^= h >> 16;
    return std::uint16_t(h & 0xFFFF);
}

char* Guid::toChars(char* buffer) const {
    if (!buffer)
        return buffer;
    const std::string text = hostapi::guidToText(record_);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

void Guid::getText(String& out) const {
    char buffer[256];
    out = String(toChars(buffer));
}

String Guid::toString() const {
    String text;
    getText(text);
    return text;
}

void Guid::setText(const String& text) {
    record_ = hostapi::guidFromText(std::string_view(text.getText()));
}

Guid Guid::generate() {
    hostapi::ServiceTable* services = hostServices();
    if (!services || !services->guids)
        return Guid();
    return Guid(services->guids->newGuid());
}

} // namespace kestrova
