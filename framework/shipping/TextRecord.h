#pragma once
// TextRecord: one line of a delimited text table, an owning vector of its fields.
#include "shipping/TextField.h"
#include "shipping/Vector.h"

#include <cstddef>

namespace kestrova {

class TextRecord : public Vector<TextField> {
public:
    // No fields, with room reserved for fieldCount of them.
    explicit TextRecord(std::size_t fieldCount = 0) : Vector<TextField>(fieldCount) {}
    // One field holding text.
    explicit TextRecord(const String& text) { push_back(new TextField(text)); }
    TextRecord(const TextRecord& other) = default;
    TextRecord& operator=(const TextRecord& other) = default;
    ~TextRecord() override = default;

    virtual TextRecord* clone() const { return new TextRecord(*this); }

    // A table holds a record per line: records of this class are cut from shared slabs, as fields are;
    // derived classes of another size come from the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;

    // Deletes all fields, then takes every piece of line that a delimiter ends as a field; text after the
    // last delimiter is not taken. True when the record has at least one field.
    virtual bool parse(const String& line, const String& delimiter);

    // The fields' texts joined by delimiter and ended by CR LF (the caller owns it); the empty text for a
    // record without fields.
    virtual String* toLine(const String& delimiter) const;

    // Appends one field per delimiter-ended piece of bytes (the bytes are whole UTF-8 text).
    void parseBytes(const char* bytes, std::size_t length, const char* delimiter, std::size_t delimiterLength);
    // Appends one field per piece of bytes between delimiters, the piece after the last one included (as
    // parseBytes of the bytes with one more delimiter at their end).
    void parseLine(const char* bytes, std::size_t length, char delimiter);
};

} // namespace kestrova
