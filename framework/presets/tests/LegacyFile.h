#pragma once
// A legacy style file built in memory, in one byte order: texts NUL-terminated, 32-bit integers and
// doubles in the file's order.
#include <cstdint>
#include <cstring>
#include <string>

namespace presetstest {

// Builds a legacy style file in one byte order.
class LegacyFile {
public:
    explicit LegacyFile(bool bigEndian) : big_(bigEndian) {}
    LegacyFile& text(const std::string& t) {
        bytes_ += t;
        bytes_.push_back('\0');
        return *this;
    }
    LegacyFile& byte(char b) {
        bytes_.push_back(b);
        return *this;
    }
    LegacyFile& int32(std::int32_t v) { return raw(&v, 4); }
    LegacyFile& real(double v) { return raw(&v, 8); }
    LegacyFile& header(const char* platform, const char* version, std::int32_t groups) {
        text("KestrovaPresetFile").text(platform).text(version);
        return byte(0).int32(groups);
    }
    // A version 5 preset up to its scalar count.
    LegacyFile& preset(const std::string& name, const std::string& id) {
        return text(name).text(id).int32(1000000000).int32(0).text("").byte(0);
    }
    const std::string& bytes() const { return bytes_; }

private:
    LegacyFile& raw(const void* value, int size) {
        char b[8];
        std::memcpy(b, value, std::size_t(size));
        for (int i = 0; i < size; ++i)
            bytes_.push_back(big_ ? b[size - 1 - i] : b[i]);
        return *this;
    }
    bool big_;
    std::string bytes_;
};

} // namespace presetstest
