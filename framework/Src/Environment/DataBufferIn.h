#pragma once
// DataBufferIn: a byte stream read from a file (through a staging block of at most 61440 bytes) or from
// memory, handing out bytes, characters, delimited text and typed values, and counting lines and columns.
#include <cstdint>

#include "Src/Environment/CadIO.h"
#include "Src/Environment/String.h"

namespace kestrova {

class DataFile;
class MemoryBlock;

class DataBufferIn : public virtual CadIO {
public:
    static constexpr int StageSize = 61440;

    // Results of the character and text reads.
    static constexpr int ReadOk = 0;
    static constexpr int ReadDelimiter = 1;
    static constexpr int ReadEnd = 2;
    static constexpr int ReadRefillFailed = 3;
    static constexpr int ReadNoCharacter = 4;

    DataBufferIn();
    DataBufferIn(DataFile* file, int textCodePage = 99);
    DataBufferIn(char* pointerBlock, int textCodePage = 99);
    DataBufferIn(const char* bytes, int length, int textCodePage);
    DataBufferIn(MemoryBlock& block, int textCodePage = 99);
    DataBufferIn(const String& text, int textCodePage = 99);
    DataBufferIn(String&& text, int textCodePage = 99) = delete; // the text must outlive the reader
    DataBufferIn(const DataBufferIn&) = delete;
    DataBufferIn& operator=(const DataBufferIn&) = delete;
    ~DataBufferIn() override;

    void open();
    void open(DataFile* file, int textCodePage = 99);
    void open(char* pointerBlock, int textCodePage = 99);
    void open(const char* bytes, int length, int textCodePage);
    void open(MemoryBlock& block, int textCodePage = 99);
    void open(const String& text, int textCodePage = 99);
    void open(String&& text, int textCodePage = 99) = delete;

    virtual int getLine() const { return line_; }
    virtual int getColumn() const { return column_; }
    int getError() const override;

    DataBufferIn& readByte(char& out);
    int readCharacter(String& out, int& cursor);
    DataBufferIn& readCharacters(String& out, unsigned count);
    int readUntilAny(const String& delimiters, String& out, bool consume);
    int readUntil(char delimiter, String& out, bool consume);
    // Appends one line to out; the line ends at CR LF or LF CR, a lone CR or LF, or the end of the data.
    DataBufferIn& readLine(String& out, bool keepLineEnd);

    DataBufferIn& operator>>(double& value);
    DataBufferIn& operator>>(int& value);
    DataBufferIn& operator>>(unsigned int& value);
    DataBufferIn& operator>>(short& value);
    DataBufferIn& operator>>(unsigned short& value);
    DataBufferIn& operator>>(bool& value);

    DataBufferIn& skip(int count);
    DataBufferIn& ensureData(int count);
    int available() const { return size_ > position_ ? size_ - position_ : 0; }
    int getCapacity() const { return size_ <= StageSize ? StageSize : size_; }

    int getPosition() const { return position_; }
    void setPosition(int position) { position_ = position < 0 ? 0 : position > size_ ? size_ : position; }
    int getSize() const { return size_; }
    int getTextCodePage() const { return textCodePage_; }
    void setTextCodePage(int code) { textCodePage_ = code; }
    int getDataCodePage() const { return dataCodePage_; }
    void setDataCodePage(int code) { dataCodePage_ = code; }
    // UTF-16 and UTF-32 data in big-endian order (a mark FE FF or 00 00 FE FF).
    bool isDataBigEndian() const { return bigEndian_; }
    void setDataBigEndian(bool big) { bigEndian_ = big; }
    // The result of the last text read (readLine and the typed reads give none of their own).
    int getLastResult() const { return lastResult_; }

    // Straight reading for scanners of UTF-8 data that count lines and columns as the text reads do.
    // unreadBytes gives the unread bytes at hand, loading more of a file first when fewer than least are
    // there (false when that load fails); more tells whether the file holds bytes beyond them. Asked at
    // the end of the data, it puts the stream at its end, as a text read there does. takeBytes marks
    // count of those bytes read and leaves the counts and the result of the scan as a text read would.
    bool unreadBytes(int least, const char*& bytes, int& count, bool& more);
    void takeBytes(int count, int line, int column, bool lastWasCR, int result);
    bool getLastWasCR() const { return lastWasCR_; }

private:
    void reset(int textCodePage);
    void release();
    // Loads more of the file, keeping the unread bytes; shift receives how far they moved towards 0.
    bool refill(int* shift = nullptr);
    // Decodes the character at cursor: width and code point (or -1 for a code page other than Unicode).
    int decode(int cursor, char32_t& codePoint);
    void countLine(char32_t codePoint);
    DataBufferIn& readCharacterRuns(String& out, unsigned count); // readCharacters beyond its one-character path
    int readToken(String& token);
    bool isUtf8Pass() const;
    struct Delimiters; // the delimiter characters of one text read, on the stack
    int scanUtf8(const Delimiters& set, String& out, bool consume, bool lineMode, bool keepLineEnd);

    DataFile* file_ = nullptr;
    const char* data_ = nullptr;
    char* stage_ = nullptr; // owned with a file source
    int stageCapacity_ = 0;
    int position_ = 0;
    int size_ = 0;
    std::int64_t remaining_ = 0;
    int line_ = 1;
    int column_ = 0;
    int textCodePage_ = 99;
    int dataCodePage_ = 99;
    bool textMode_ = false;
    bool lastWasCR_ = false;
    bool bigEndian_ = false;
    int lastResult_ = 0;
};

} // namespace kestrova
