#include "shipping/TextRecord.h"

#include "shipping/TextBytes.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace kestrova {

namespace {

// Appends one field per piece of bytes that a delimiter ends, and with takeLast the piece after the last
// delimiter too.
void splitInto(TextRecord& record, const char* bytes, std::size_t length, const char* delimiter,
               std::size_t delimiterLength, bool takeLast) {
    if (delimiterLength == 0)
        return;
    const std::string_view line(bytes, length);
    const std::string_view delim(delimiter, delimiterLength);
    std::string scratch;
    std::size_t start = 0;
    while (start <= length) {
        std::size_t end;
        if (delimiterLength == 1) {
            const void* hit = start < length ? std::memchr(bytes + start, delimiter[0], length - start) : nullptr;
            end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes) : std::string_view::npos;
        } else {
            end = line.find(delim, start);
        }
        if (end == std::string_view::npos) {
            if (!takeLast)
                return;
            end = length;
        }
        auto field = std::make_unique<TextField>();
        assignBytes(field->text, bytes + start, end - start, scratch);
        record.push_back(field.get());
        field.release();
        if (end == length)
            return;
        start = end + delimiterLength;
    }
}

} // namespace

void TextRecord::parseBytes(const char* bytes, std::size_t length, const char* delimiter, std::size_t delimiterLength) {
    splitInto(*this, bytes, length, delimiter, delimiterLength, false);
}

void TextRecord::parseLine(const char* bytes, std::size_t length, char delimiter) {
    splitInto(*this, bytes, length, &delimiter, 1, true);
}

bool TextRecord::parse(const String& line, const String& delimiter) {
    deleteAll();
    parseBytes(line.getText(), static_cast<std::size_t>(line.getByteLength()), delimiter.getText(),
               static_cast<std::size_t>(delimiter.getByteLength()));
    return !empty();
}

String* TextRecord::toLine(const String& delimiter) const {
    auto* line = new String();
    if (empty())
        return line;
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i])
            line->append((*this)[i]->getText());
        if (i + 1 < size())
            line->append(delimiter);
    }
    line->append("\r\n", 2);
    return line;
}

} // namespace kestrova
