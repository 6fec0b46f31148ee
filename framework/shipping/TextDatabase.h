#pragma once
// TextDatabase: a small in-memory table of text read from or written to delimited text: one TextRecord
// per line, with an optional header record that names the columns. Lines are written ended by CR LF;
// values are not quoted, so a value may hold neither the delimiter nor a line break, and a record may
// not be one empty field (such a table is refused whole when written).
#include "shipping/List.h"
#include "shipping/TextRecord.h"

#include <cstdint>
#include <string>

namespace kestrova {

class DataFile;

class TextDatabase : public List<TextRecord> {
public:
    static constexpr unsigned ChunkSize = 16384;
    // Bytes read from a file at a time; they are split in chunks of ChunkSize all the same.
    static constexpr unsigned ReadBlockSize = 16 * ChunkSize;

    // Takes ownership of header (may be null).
    explicit TextDatabase(TextRecord* header = nullptr);
    TextDatabase(const TextDatabase& other);
    TextDatabase& operator=(const TextDatabase& other);
    ~TextDatabase() override;

    // Adds the records of the bytes of the host pointer block *block (length 0: the whole block). With an
    // empty delimiter each chunk of text is split at tabs when it holds a tab, else at commas. With
    // hasHeader, the first record becomes the header.
    virtual bool parse(char** block, bool hasHeader, unsigned length, const String& delimiter, const String& lineEnd);
    // Adds the records of a file (opened in mode 3 and closed again); false when it cannot be opened or read.
    virtual bool read(DataFile& file, bool hasHeader, const String& delimiter, const String& lineEnd);
    // With a header, out becomes a new handle holding the header's line; every record's line is appended.
    // Without a header, out must already hold a handle. False, and nothing written, when a value cannot be
    // written (see canWrite).
    virtual bool writeHandle(char**& out, const String& delimiter);
    // Appends the header's line and every record's line to out; false, and out unchanged, when a value
    // cannot be written.
    virtual bool writeString(String& out, const String& delimiter);
    // Writes the lines at the file's position; false when a value cannot be written (nothing is written
    // then), the file cannot be opened or a write fails.
    virtual bool write(DataFile& file, const String& delimiter);
    // Index of the first header field equal to name (both lower-cased without caseSensitive); -1 when
    // none or without header.
    virtual int findColumn(const String& name, bool caseSensitive) const;
    virtual TextRecord* getHeader() const { return header_; }
    virtual std::uint64_t getColumnCount() const { return header_ ? header_->size() : 0; }
    // A new, empty record with room for the column count (the caller owns it until it adds it).
    virtual TextRecord* newRecord() const { return new TextRecord(static_cast<std::size_t>(columnCount_)); }
    virtual void setColumnCount(std::uint64_t count) { columnCount_ = count; }
    // Deletes the old header and takes ownership of the new one.
    virtual void setHeader(TextRecord* header);

    // Parses line (without adding a delimiter at its end) into a new record, appended when it has fields.
    void addLine(const String& line, const String& delimiter);

    // True when every value of the header and the records can be written with delimiter and read back
    // as the same fields: no value holds the delimiter, a CR or an LF, an empty delimiter joins no two
    // fields, and no record is one empty field (an empty line, which reads back as no record).
    bool canWrite(const String& delimiter) const;

private:
    class Splitter;
    bool takeHeader(bool hasHeader);

    TextRecord* header_ = nullptr;
    std::uint64_t columnCount_ = 0;
};

} // namespace kestrova
