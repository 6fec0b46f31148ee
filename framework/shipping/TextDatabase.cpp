#include "shipping/TextDatabase.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Memory.h"
#include "shipping/TextRecordScan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrova {

// Splits buffered text into records, chunk by chunk. Text is kept as bytes, so a character cut by a chunk
// border and a line that runs over several chunks wait whole in the buffer for the next chunk; a line
// that stays incomplete is not scanned again from its start.
class TextDatabase::Splitter {
public:
    Splitter(TextDatabase& database, const String& delimiter, const String& lineEnd)
        : database_(database), delimiter_(delimiter.getText(), static_cast<std::size_t>(delimiter.getByteLength())),
          lineEnd_(lineEnd.getText(), static_cast<std::size_t>(lineEnd.getByteLength())) {
        const char* p = lineEnd_.data();
        const char* end = p + lineEnd_.size();
        while (p < end) {
            const int width = std::max(1, hostapi::utf8::charBytes(p));
            if (width == 1)
                ascii_[static_cast<unsigned char>(*p)] = true;
            else {
                wide_.emplace_back(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(width, end - p)));
                longest_ = std::max(longest_, wide_.back().size() - 1);
            }
            // A line end starts with one of these bytes.
            lineStarts_.add(static_cast<unsigned char>(*p));
            p += width;
        }
        // The same search notes a NUL, so that the fields of a line without one are taken without looking.
        lineStarts_.add(0);
        if (delimiter_.size() == 1)
            fieldEnds_.add(static_cast<unsigned char>(delimiter_[0]));
    }

    std::size_t buffered() const { return buffer_.size(); }

    // Appends bytes (and, at the end of the data, the line end that completes the last line), then
    // takes every complete line out of the buffer.
    void feed(const char* bytes, std::size_t count, bool last) {
        buffer_.append(bytes, count);
        if (last)
            buffer_.append(lineEnd_);
        split();
    }

private:
    // Bytes of the line-end character at i, 0 when the byte there starts none.
    std::size_t lineEndAt(std::size_t i) const {
        if (ascii_[static_cast<unsigned char>(buffer_[i])])
            return 1;
        for (const std::string& w : wide_) {
            if (buffer_.compare(i, w.size(), w) == 0)
                return w.size();
        }
        return 0;
    }

    // The first line end at or after from; nul is set when a NUL lies before it.
    std::size_t findLineEnd(std::size_t from, bool& nul) const {
        const char* data = buffer_.data();
        const char* end = data + buffer_.size();
        for (const char* p = data + from;; ++p) {
            p = lineStarts_.find(p, end);
            if (p == end)
                return std::string::npos;
            const auto at = static_cast<std::size_t>(p - data);
            if (lineEndAt(at))
                return at;
            if (*p == 0)
                nul = true;
        }
    }

    std::size_t skipLineEnds(std::size_t from) const {
        const std::size_t n = buffer_.size();
        while (from < n) {
            const std::size_t width = lineEndAt(from);
            if (!width)
                return from;
            from += width;
        }
        return std::string::npos;
    }

    void split() {
        std::string_view delimiter = delimiter_;
        bool chosen = !delimiter.empty();
        ByteFinder guessed;
        const ByteFinder* fieldEnds = &fieldEnds_;
        std::size_t start = skipLineEnds(0);
        while (start != std::string::npos) {
            // A NUL seen in the part of the line scanned before counts as well.
            bool nul = pendingNul_ && start < scanned_;
            const std::size_t end = findLineEnd(std::max(start, scanned_), nul);
            if (end == std::string::npos) {
                buffer_.erase(0, start);
                // A line-end character of several bytes may be cut by the buffer's end: look at it again.
                scanned_ = buffer_.size() > longest_ ? buffer_.size() - longest_ : 0;
                pendingNul_ = nul;
                return;
            }
            scanned_ = 0;
            pendingNul_ = false;
            if (!chosen) {
                // The choice of this call: tabs when the buffer holds one anywhere, else commas.
                delimiter =
                    std::memchr(buffer_.data(), '\t', buffer_.size()) ? std::string_view("\t") : std::string_view(",");
                guessed.add(static_cast<unsigned char>(delimiter[0]));
                fieldEnds = &guessed;
                chosen = true;
            }
            if (start < end) {
                // Room for as many fields as the table has columns, or as the last record had.
                auto record = std::make_unique<TextRecord>(
                    std::max(static_cast<std::size_t>(database_.columnCount_), lastWidth_));
                if (delimiter.size() == 1) {
                    appendDelimitedFields(*record, buffer_.data() + start, end - start, *fieldEnds, nul);
                } else {
                    // The line with a delimiter after it, read as it stands: the added delimiter may join
                    // the line's last bytes.
                    line_.assign(buffer_, start, end - start);
                    line_.append(delimiter);
                    record->parseBytes(line_.data(), line_.size(), delimiter.data(), delimiter.size());
                }
                lastWidth_ = record->size();
                if (!record->empty()) {
                    database_.push_back(record.get());
                    record.release();
                }
            }
            start = skipLineEnds(end);
        }
        buffer_.clear();
        scanned_ = 0;
        pendingNul_ = false;
    }

    TextDatabase& database_;
    std::string delimiter_;
    std::string lineEnd_;
    bool ascii_[256] = {};
    std::vector<std::string> wide_;
    ByteFinder lineStarts_; // first bytes of the line-end characters, and NUL
    ByteFinder fieldEnds_;  // the delimiter, when it is one byte
    std::string buffer_;
    std::string line_;
    std::size_t lastWidth_ = 0;
    std::size_t longest_ = 0; // bytes of the longest line-end character but one
    std::size_t scanned_ = 0; // bytes at the buffer's start known to hold no line end
    bool pendingNul_ = false; // whether those bytes hold a NUL
};

TextDatabase::TextDatabase(TextRecord* header) : header_(header), columnCount_(header ? header->size() : 0) {}

TextDatabase::TextDatabase(const TextDatabase& other)
    : List<TextRecord>(other), header_(other.header_ ? other.header_->clone() : nullptr),
      columnCount_(other.columnCount_) {}

TextDatabase& TextDatabase::operator=(const TextDatabase& other) {
    if (this != &other) {
        TextDatabase copy(other);
        List<TextRecord>::operator=(std::move(static_cast<List<TextRecord>&>(copy)));
        std::swap(header_, copy.header_);
        columnCount_ = copy.columnCount_;
    }
    return *this;
}

TextDatabase::~TextDatabase() {
    delete header_;
}

void TextDatabase::setHeader(TextRecord* header) {
    if (header == header_)
        return;
    delete header_;
    header_ = header;
}

bool TextDatabase::takeHeader(bool hasHeader) {
    if (hasHeader && !empty()) {
        auto first = begin();
        setHeader(takeAt(first));
    }
    return true;
}

bool TextDatabase::parse(char** block, bool hasHeader, unsigned length, const String& delimiter,
                         const String& lineEnd) {
    const char* bytes = block ? *block : nullptr;
    // The length never reaches past the block.
    const unsigned blockSize = bytes ? static_cast<unsigned>(getPointerSize(bytes)) : 0;
    const unsigned size = length == 0 ? blockSize : std::min(length, blockSize);
    Splitter splitter(*this, delimiter, lineEnd);
    unsigned done = 0;
    while (done < size) {
        const std::size_t room = splitter.buffered() < ChunkSize ? ChunkSize - splitter.buffered() : ChunkSize;
        const unsigned n = static_cast<unsigned>(std::min<std::size_t>(size - done, room));
        done += n;
        splitter.feed(bytes + done - n, n, done >= size);
    }
    return takeHeader(hasHeader);
}

bool TextDatabase::read(DataFile& file, bool hasHeader, const String& delimiter, const String& lineEnd) {
    if (!file.open(3))
        return false;
    Splitter splitter(*this, delimiter, lineEnd);
    const unsigned size = file.getSize();
    // The file is read in large blocks, and the splitter takes them in chunks as it would from single reads.
    std::vector<char> block(std::min<std::size_t>(size, std::size_t(ReadBlockSize)));
    std::size_t held = 0, used = 0; // bytes in the block, and of them handed to the splitter
    unsigned fetched = 0, done = 0; // bytes read from the file, and handed to the splitter
    while (done < size) {
        // A line longer than the buffer makes the buffer grow by whole chunks.
        const std::size_t room = splitter.buffered() < ChunkSize ? ChunkSize - splitter.buffered() : ChunkSize;
        const std::size_t wanted = std::min<std::size_t>(size - done, room);
        if (held - used < wanted && fetched < size) {
            std::memmove(block.data(), block.data() + used, held - used);
            held -= used;
            used = 0;
            const auto ask = static_cast<unsigned>(std::min<std::size_t>(size - fetched, block.size() - held));
            unsigned got = 0;
            if (!file.readBytes(block.data() + held, ask, &got) || got == 0)
                return false;
            held += got;
            fetched += got;
        }
        const std::size_t n = std::min(wanted, held - used);
        done += static_cast<unsigned>(n);
        splitter.feed(block.data() + used, n, done >= size);
        used += n;
    }
    file.close();
    return takeHeader(hasHeader);
}

void TextDatabase::addLine(const String& line, const String& delimiter) {
    auto record = std::make_unique<TextRecord>(static_cast<std::size_t>(columnCount_));
    if (record->parse(line, delimiter)) {
        push_back(record.get());
        record.release();
    }
}

int TextDatabase::findColumn(const String& name, bool caseSensitive) const {
    if (!header_)
        return -1;
    const String wanted = caseSensitive ? name : name.toLower();
    for (std::size_t i = 0; i < header_->size(); ++i) {
        const TextField* field = (*header_)[i];
        if (!field)
            continue;
        if (caseSensitive ? field->getText() == wanted : field->getText().toLower() == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether the record's line reads back as the same fields.
bool recordReadsBack(const TextRecord& record, std::string_view delimiter) {
    if (record.empty())
        return true;
    // One empty field makes an empty line, which reads back as no record at all.
    if (record.size() == 1 && (!record[0] || record[0]->getText().isEmpty()))
        return false;
    if (delimiter.empty())
        return record.size() == 1 && !holdsLineBreak(std::string_view(record[0] ? record[0]->getText().getText() : ""));
    std::string line;
    for (const TextField* field : record) {
        std::string_view text(field ? field->getText().getText() : "",
                              field ? static_cast<std::size_t>(field->getText().getByteLength()) : 0);
        if (holdsLineBreak(text))
            return false;
        if (delimiter.size() == 1 && text.find(delimiter[0]) != std::string_view::npos)
            return false;
        line.append(text);
        line.append(delimiter);
    }
    if (delimiter.size() == 1)
        return true;
    // A delimiter of several characters may also be made by the end of one value and the start of the
    // next: read the line back as the reader would.
    TextRecord back;
    back.parseBytes(line.data(), line.size(), delimiter.data(), delimiter.size());
    if (back.size() != record.size())
        return false;
    for (std::size_t i = 0; i < back.size(); ++i) {
        const String empty;
        const String& original = record[i] ? record[i]->getText() : empty;
        if (back[i]->getText().getByteLength() != original.getByteLength() ||
            std::memcmp(back[i]->getText().getText(), original.getText(),
                        static_cast<std::size_t>(original.getByteLength())) != 0)
            return false;
    }
    return true;
}

void appendLine(std::string& out, const TextRecord& record, const String& delimiter) {
    if (record.empty())
        return;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i])
            out.append(record[i]->getText().getText(), static_cast<std::size_t>(record[i]->getText().getByteLength()));
        if (i + 1 < record.size())
            out.append(delimiter.getText(), static_cast<std::size_t>(delimiter.getByteLength()));
    }
    out.append("\r\n");
}

} // namespace

bool TextDatabase::canWrite(const String& delimiter) const {
    const std::string_view delim(delimiter.getText(), static_cast<std::size_t>(delimiter.getByteLength()));
    if (header_ && !recordReadsBack(*header_, delim))
        return false;
    for (const TextRecord* record : *this) {
        if (record && !recordReadsBack(*record, delim))
            return false;
    }
    return true;
}

bool TextDatabase::writeString(String& out, const String& delimiter) {
    if (!canWrite(delimiter))
        return false;
    std::string text;
    if (header_)
        appendLine(text, *header_, delimiter);
    for (const TextRecord* record : *this) {
        if (record)
            appendLine(text, *record, delimiter);
    }
    out.append(text.data(), static_cast<int>(text.size()));
    return true;
}

bool TextDatabase::writeHandle(char**& out, const String& delimiter) {
    if (!canWrite(delimiter))
        return false;
    std::string text;
    if (header_) {
        appendLine(text, *header_, delimiter);
        char** handle = nullptr;
        pointerToHandle(nullptr, &handle, 0);
        out = handle;
    }
    for (const TextRecord* record : *this) {
        if (record)
            appendLine(text, *record, delimiter);
    }
    if (text.empty())
        return true;
    const int old = getHandleSize(out);
    resizeHandle(&out, old + static_cast<int>(text.size()));
    copyMemory(*out + old, text.data(), static_cast<int>(text.size()));
    return true;
}

bool TextDatabase::write(DataFile& file, const String& delimiter) {
    if (!canWrite(delimiter))
        return false;
    if (!file.open(3))
        return false;
    std::string text;
    auto flush = [&]() {
        bool ok = text.empty() || file.write(text.data(), static_cast<unsigned>(text.size()));
        text.clear();
        return ok;
    };
    if (header_) {
        appendLine(text, *header_, delimiter);
        if (!flush()) {
            file.close();
            return false;
        }
    }
    bool ok = true;
    for (const TextRecord* record : *this) {
        if (record)
            appendLine(text, *record, delimiter);
        if (text.size() >= 65536 && !(ok = flush()))
            break;
    }
    if (ok)
        ok = flush();
    // Lines the file system still holds back count as written only once they are out.
    ok = ok && file.flush() == 0;
    file.close();
    return ok;
}

} // namespace kestrova
