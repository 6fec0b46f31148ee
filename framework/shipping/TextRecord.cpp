/*
 * Cuts delimited text into owned TextField objects and joins such fields back into a line. parse()
 * and parseBytes() go through splitInto, which takes a piece only once its delimiter is found;
 * parseLine() goes through appendDelimitedFields, which also takes the rest. Both loops only
 * append, so parse() empties the record first. Records of exactly this size live in Slabs, and
 * operator new and operator delete must choose the heap by the same size test.
 */
#include "shipping/TextRecord.h"

#include "shipping/TextBytes.h"
#include "shipping/TextFieldSlabs.h"
#include "shipping/TextRecordScan.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace kestrova {

namespace {

// Appends one field per piece of bytes that a delimiter ends.
void splitInto(TextRecord& record, const char* bytes, std::size_t length, const char* delimiter,
               std::size_t delimiterLength) {
    if (delimiterLength == 0)
        return;
    const std::string_view line(bytes, length);
    const std::string_view delim(delimiter, delimiterLength);
    std::string scratch;
    std::size_t start = 0;
    while (start <= length) {
        std::size_t end;
        if (delimiterLength == 1) {
            // After a delimiter at the very end of the line, start equals length and nothing is
            // left to search. So "a;b;" gives a and b, and "a;b;c" gives the same two.
            const void* hit = start < length ? std::memchr(bytes + start, delimiter[0], length - start) : nullptr;
            end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes) : std::string_view::npos;
        } else {
            end = line.find(delim, start);
        }
        if (end == std::string_view::npos)
            return;
        auto field = std::make_unique<TextField>();
        assignBytes(field->text, bytes + start, end - start, scratch);
        // The unique_ptr keeps the field until push_back has returned, so it is not leaked if the
        // vector throws while growing.
        record.push_back(field.get());
        field.release();
        if (end == length)
            return;
        start = end + delimiterLength;
    }
}

} // namespace

void* TextRecord::operator new(std::size_t size) {
    if (size != sizeof(TextRecord))
        return ::operator new(size);
    return detail::Slabs<TextRecord>::take();
}

void TextRecord::operator delete(void* record, std::size_t size) noexcept {
    if (!record)
        return;
    // The virtual destructor makes size that of the object's real class. A larger derived record
    // came from the general heap and must go back there: Slabs::give would mask its address and
    // count down in memory that is no slab.
    if (size != sizeof(TextRecord)) {
        ::operator delete(record);
        return;
    }
    detail::Slabs<TextRecord>::give(record);
}

void TextRecord::parseBytes(const char* bytes, std::size_t length, const char* delimiter, std::size_t delimiterLength) {
    splitInto(*this, bytes, length, delimiter, delimiterLength);
}

void appendDelimitedFields(TextRecord& record, const char* bytes, std::size_t length, const ByteFinder& delimiters,
                           bool mayHoldNul) {
    std::string scratch;
    const char* end = bytes + length;
    for (const char* p = bytes;;) {
        const char* hit = delimiters.find(p, end);
        const auto count = static_cast<std::size_t>(hit - p);
        auto field = std::make_unique<TextField>();
        // A last byte below 0x80 is ASCII, so the piece cannot stop inside a multi-byte UTF-8
        // sequence. count is tested first because hit[-1] of an empty piece lies before the piece,
        // and for the first piece before the buffer.
        if (!mayHoldNul && count != 0 && static_cast<unsigned char>(hit[-1]) < 0x80)
            TextBytes::assignWhole(field->text, p, count);
        else
            assignBytes(field->text, p, count, scratch);
        record.push_back(field.get());
        field.release();
        // Tested after the push, so "a;" gives a and an empty field, and empty input gives one
        // empty field.
        if (hit == end)
            return;
        p = hit + 1;
    }
}

void TextRecord::parseLine(const char* bytes, std::size_t length, char delimiter) {
    ByteFinder delimiters;
    delimiters.add(static_cast<unsigned char>(delimiter));
    appendDelimitedFields(*this, bytes, length, delimiters, true);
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
        // A null entry adds no text but keeps its delimiter, so later fields stay in their
        // columns.
        if ((*this)[i])
            line->append((*this)[i]->getText());
        if (i + 1 < size())
            line->append(delimiter);
    }
    line->append("\r\n", 2);
    return line;
}

} // namespace kestrova
