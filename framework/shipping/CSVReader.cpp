#include "shipping/CSVReader.h"

#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "shipping/GenericCSV.h"
#include "shipping/TextBytes.h"
#include "shipping/TextRecordScan.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace kestrova {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isBlank(std::string_view text) {
    for (char c : text) {
        if (!isBlankChar(c))
            return false;
    }
    return true;
}

std::string_view view(const String& text) {
    return std::string_view(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}

// Finds and counts quotation marks.
const ByteFinder& quoteMarks() {
    static const ByteFinder marks = [] {
        ByteFinder finder;
        finder.add('"');
        return finder;
    }();
    return marks;
}

// Text without marks is passed over by the library's search; marks are counted from the first one on.
std::size_t countQuotes(const char* p, std::size_t n) {
    const auto* first = static_cast<const char*>(std::memchr(p, '"', n));
    return first ? quoteMarks().count(first, p + n) : 0;
}

// The separator of one read; a separator of one byte is looked for with a finder.
struct Separator {
    explicit Separator(const char* separator) : text(separator) {
        if (text.size() == 1)
            byte.add(static_cast<unsigned char>(text[0]));
    }
    std::string_view text;
    ByteFinder byte;
};

// Splits one record into its fields and hands each to emit (bytes, byte count). The record is cut at
// every occurrence of the separator, empty pieces included; each piece is stripped of spaces, tabs, CRs
// and LFs. With quoted, a piece that opens with a quotation mark starts a quoted field that takes the
// following pieces (their separators put back) until its quotation marks pair up and it ends with a
// mark; then only the enclosing pair goes and every doubled mark inside becomes one. A field left open
// at the record's end keeps everything after its opening mark.
template <class Emit>
void splitRecord(std::string_view record, const Separator& separatorOf, bool quoted, std::string& scratch,
                 Emit&& emit) {
    const std::string_view separator = separatorOf.text;
    const char* data = record.data();
    const std::size_t size = record.size();
    auto findSeparator = [&](std::size_t from) -> std::size_t {
        if (separator.empty() || from >= size)
            return npos;
        if (separator.size() == 1) {
            const char* hit = separatorOf.byte.find(data + from, data + size);
            return hit == data + size ? npos : static_cast<std::size_t>(hit - data);
        }
        return record.find(separator, from);
    };

    std::size_t start = 0;
    while (true) {
        std::size_t sep = findSeparator(start);
        std::size_t pieceEnd = sep == npos ? size : sep;
        std::size_t first = start;
        while (first < pieceEnd && isBlankChar(data[first]))
            ++first;

        if (quoted && first < pieceEnd && data[first] == '"') {
            std::size_t quotes = countQuotes(data + first, pieceEnd - first);
            // One past the last character of the joined text that is not blank, kept as pieces join, so
            // that runs of blank pieces are looked at once.
            std::size_t solid = first + 1;
            auto findSolid = [&](std::size_t from, std::size_t to) {
                for (std::size_t i = to; i > from; --i) {
                    if (!isBlankChar(data[i - 1])) {
                        solid = i;
                        return;
                    }
                }
            };
            findSolid(first, pieceEnd);
            std::size_t closeAt = npos; // one past the closing quotation mark
            while (true) {
                if (quotes % 2 == 0 && solid > first + 1 && data[solid - 1] == '"') {
                    closeAt = solid;
                    break;
                }
                if (sep == npos)
                    break;
                const std::size_t next = sep + separator.size();
                sep = findSeparator(next);
                const std::size_t nextEnd = sep == npos ? size : sep;
                quotes += countQuotes(data + pieceEnd, nextEnd - pieceEnd);
                findSolid(pieceEnd, nextEnd);
                pieceEnd = nextEnd;
            }
            // An open field keeps everything after its opening mark but the blanks at its end.
            const std::size_t contentEnd = closeAt != npos ? closeAt - 1 : solid;
            const char* content = data + first + 1;
            const std::size_t length = contentEnd - (first + 1);
            const char* end = content + length;
            const char* mark = quoteMarks().find(content, end);
            if (mark == end) {
                emit(content, length);
            } else {
                // Runs up to and with each mark are copied whole; a doubled mark reads as one.
                scratch.clear();
                for (const char* p = content; p < end; mark = quoteMarks().find(p, end)) {
                    if (mark == end) {
                        scratch.append(p, static_cast<std::size_t>(end - p));
                        break;
                    }
                    scratch.append(p, static_cast<std::size_t>(mark - p + 1));
                    p = mark + 1;
                    if (p < end && *p == '"')
                        ++p;
                }
                emit(scratch.data(), scratch.size());
            }
        } else {
            std::size_t last = pieceEnd;
            while (last > first && isBlankChar(data[last - 1]))
                --last;
            emit(data + first, last - first);
        }

        if (sep == npos)
            return;
        start = sep + separator.size();
    }
}

// The line-end set of one read. Over UTF-8 data its one-byte characters are known by a table, so the line
// ends between records can be taken a byte at a time instead of by a text read each.
struct LineEnds {
    LineEnds(DataBufferIn& source, const char* lineEnd)
        : text(lineEnd), utf8(CharCodeConverter::normalise(source.getDataCodePage()) == 99 &&
                              CharCodeConverter::normalise(source.getTextCodePage()) == 99) {
        for (const char* p = lineEnd; *p; ++p) {
            if (static_cast<unsigned char>(*p) < 0x80)
                bytes.add(static_cast<unsigned char>(*p));
        }
    }
    String text;
    ByteFinder bytes;
    bool utf8;
};

} // namespace

// Consumes the line-end character that a text read stopped at and appends its text to record. UTF-8
// data gives its bytes as they are (the read has counted the line already); other data goes through
// the character reader.
static bool takeLineEnd(DataBufferIn& source, const LineEnds& ends, String* record) {
    if (ends.utf8) {
        char bytes[5] = {};
        source.readByte(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[0]);
        const int more = b < 0xC0 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        for (int i = 1; i <= more; ++i)
            source.readByte(bytes[i]);
        if (record)
            record->append(bytes, -1);
        return true;
    }
    String character;
    int cursor = source.getPosition();
    if (source.readCharacter(character, cursor) != DataBufferIn::ReadOk)
        return false;
    source.setPosition(cursor);
    if (record)
        record->append(character);
    return true;
}

// Takes the one-byte line ends at the source's position, as far as the staged data reaches without a
// refill, and stops before any other byte. Each is what a text read would stop at at once, and taking it
// changes no counter, so the result is the same as reading them one by one.
static void skipLineEnds(DataBufferIn& source, const LineEnds& ends) {
    if (!ends.utf8)
        return;
    // Bytes kept back for the text read's own look-ahead and refill.
    constexpr int Margin = 8;
    char byte = 0;
    while (source.getState() == 0 && source.available() > Margin) {
        source.readByte(byte);
        if (!ends.bytes.has(static_cast<unsigned char>(byte))) {
            source.setPosition(source.getPosition() - 1);
            return;
        }
    }
}

// Reads the physical lines of one record into record, with their characters as they stand in the data.
// Lines end at any character of the line-end set and empty lines before the record are skipped; while a
// quotation mark is open, a line end and the lines after it belong to the record. False when a line
// cannot be read.
static bool readRecordText(DataBufferIn& source, const LineEnds& ends, String& record) {
    record.clear();
    bool open = false;
    skipLineEnds(source, ends);
    while (source.getState() == 0) {
        const int before = record.getByteLength();
        const int result = source.readUntilAny(ends.text, record, false);
        if (result == DataBufferIn::ReadRefillFailed || result == DataBufferIn::ReadNoCharacter)
            return false;
        const int after = record.getByteLength();
        if (countQuotes(record.getText() + before, static_cast<std::size_t>(after - before)) % 2 != 0)
            open = !open;
        if (result != DataBufferIn::ReadDelimiter)
            break; // the data ended
        if (open) {
            if (!takeLineEnd(source, ends, &record))
                return false;
            continue;
        }
        if (!takeLineEnd(source, ends, nullptr))
            return false;
        if (after > 0)
            break;
        skipLineEnds(source, ends);
    }
    return true;
}

bool readCSVRecord(DataBufferIn& source, const char* separator, const char* lineEnd, bool quoted, String& raw,
                   std::vector<String>& fields) {
    if (!separator || !lineEnd)
        return false;
    fields.clear();
    if (!readRecordText(source, LineEnds(source, lineEnd), raw))
        return false;
    std::string scratch, bytes;
    splitRecord(view(raw), Separator(separator), quoted, scratch,
                [&](const char* field, std::size_t n) { assignTextBytes(fields.emplace_back(), field, n, bytes); });
    return true;
}

int CSVReader::getLine() const {
    return source_ ? source_->getLine() : 0;
}

int CSVReader::getColumn() const {
    return source_ ? source_->getColumn() : 0;
}

bool CSVReader::read(CSVShipping& csv, const char* separator, bool quoted, std::uint64_t maxRecords,
                     const char* lineEnd) {
    if (!source_ || !separator || !lineEnd)
        return false;
    auto* container = dynamic_cast<Shipping*>(&csv);
    auto* array = dynamic_cast<CSVArray*>(container);
    auto* assembly = dynamic_cast<CSVAssembly*>(container);
    if (!array && !assembly)
        return false;
    source_->setTextCodePage(99);

    const LineEnds lineEnds(*source_, lineEnd);
    const Separator sep(separator);
    String raw;
    std::string scratch, bytes;
    std::vector<String> fields;
    // The generic table itself (not a class derived from it) takes the fields straight into its rows.
    auto* table = typeid(*container) == typeid(GenericCSV) ? static_cast<GenericCSV*>(array) : nullptr;
    std::size_t lastWidth = 0;

    for (std::uint64_t count = 0;; ++count) {
        if (source_->getState() != 0 || (maxRecords != 0 && count >= maxRecords))
            return true;
        if (!readRecordText(*source_, lineEnds, raw))
            return false;
        const std::string_view text = view(raw);
        if (isBlank(text))
            continue; // a blank record (the end after a final line end) makes no item

        if (table) {
            GenericCSVRow& row = table->rows.emplace_back();
            row.fields.reserve(lastWidth);
            splitRecord(text, sep, quoted, scratch, [&](const char* field, std::size_t n) {
                assignTextBytes(row.fields.emplace_back(), field, n, bytes);
            });
            lastWidth = row.fields.size();
            continue;
        }

        // The field texts of the last record are reused.
        std::size_t fieldCount = 0;
        splitRecord(text, sep, quoted, scratch, [&](const char* field, std::size_t n) {
            assignTextBytes(fieldCount < fields.size() ? fields[fieldCount] : fields.emplace_back(), field, n, bytes);
            ++fieldCount;
        });

        std::unique_ptr<Shipping> item;
        if (array)
            item.reset(array->createItem());
        else if (assembly->getCount() != 0)
            item.reset(assembly->makeItem(count));
        if (!item || !dynamic_cast<CSVShipping*>(item.get()))
            continue;

        if (fieldCount <= 1 && (!item->setText(raw) || !item->validate()))
            return false;
        if (!dynamic_cast<ShippingContainer*>(item.get()))
            continue;
        item->clear();
        auto* itemArray = dynamic_cast<CSVArray*>(item.get());
        auto* itemAssembly = dynamic_cast<CSVAssembly*>(item.get());
        for (std::size_t j = 0; j < fieldCount; ++j) {
            std::unique_ptr<Shipping> member;
            if (itemArray)
                member.reset(itemArray->createItem());
            else if (itemAssembly)
                member.reset(itemAssembly->makeItem(j));
            if (!member)
                continue;
            if (!member->setText(fields[j]) || !member->validate())
                return false;
        }
    }
}

String CSVReader::detectSeparator(DataFile& file) {
    static const char* const candidates[] = {",", "\t", ":", ";", " "};
    std::vector<std::pair<std::uint64_t, const char*>> found; // column count, candidate
    for (const char* candidate : candidates) {
        file.setPosition(0);
        DataBufferIn in(&file, 99);
        GenericCSV table;
        CSVReader reader(&in);
        if (!reader.read(table, candidate, true, 10, "\r\n"))
            continue;
        const std::uint64_t columns = table.getColumnCount();
        if (columns <= 1)
            continue;
        bool replaced = false;
        for (auto& entry : found) {
            if (entry.first == columns) {
                entry.second = candidate;
                replaced = true;
            }
        }
        if (!replaced)
            found.emplace_back(columns, candidate);
    }
    file.setPosition(0);
    const char* best = nullptr;
    std::uint64_t bestColumns = 0;
    for (const auto& [columns, candidate] : found) {
        if (columns > bestColumns) {
            bestColumns = columns;
            best = candidate;
        }
    }
    return best ? String(best) : String();
}

} // namespace kestrova
