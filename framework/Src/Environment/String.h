#pragma once
// String: the framework's text. UTF-8 in one NUL-terminated buffer: a short text lives inside the object, a longer
// one in a block of the host's memory manager; positions and counts are characters unless a name says bytes; -1
// means none, to the end or all.
//
// A String remembers its byte length, its length in characters and the last character index it turned into a byte
// offset, so that walking a text by index, searching from successive positions and appending stay linear. Bytes
// written through the pointer of operator[] must keep the characters as they are (same byte length per character,
// no NUL); any other change goes through the editing operations.
//
// The bytes of a short text move with the object: a pointer from getText or operator[] stays valid across a move or
// a swap only for a text in a host block. A String whose text outgrows the object needs the host's service table:
// keep String constants out of static initialisation (a default-constructed String owns nothing and is always fine).
#include "hostapi/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrova {

// The case of one ASCII byte; any other byte stays as it is.
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// One line of a text: start and length in characters.
struct LineRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    bool operator==(const LineRange&) const = default;
};

// The result of String::findLineBreak: the break character and the start of the next line (-1 when none).
struct LineBreak {
    int position = -1;
    int nextLine = -1;
    bool operator==(const LineBreak&) const = default;
};

class String {
public:
    static constexpr unsigned npos = unsigned(-1);

    String() noexcept = default;
    String(const char* text, int byteCount = -1);
    String(unsigned byteCount, char fill);
    String(const unsigned short* utf16, unsigned byteCount); // byteCount -1: up to the 0 unit
    explicit String(const hostapi::UniString& text, unsigned start = 0, unsigned count = npos);
    String(const String& other, unsigned startChar = 0, int maxBytes = -1);
    String(String&& other) noexcept;

    // A text of byteCount bytes that the caller knows to be ASCII characters (none 0, none above 0x7F),
    // taken as they are: none of the measuring and checking of the other constructors.
    static String fromAscii(const char* bytes, int byteCount);

    virtual ~String();
    virtual String* clone() const;
    virtual void resize(unsigned byteCount);
    virtual void assign(const char* text, int byteCount = -1);
    virtual void clear();
    virtual void replace(unsigned pos, unsigned count, const String& src, int srcPos = 0, int srcCount = -1);

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    String& operator=(const hostapi::UniString& text);

    // Host types.
    hostapi::UniString toUniString() const;
    void copyToUniString(hostapi::UniString& out, int maxBytes = -1) const;
    void copyToHandle(char*** holder) const; // frees the handle held, puts the text and its NUL in a new one
    void toHandle(char*** holder) const { copyToHandle(holder); }

    // Whether every one of the byteCount bytes of text belongs to a well-formed UTF-8 character.
    static bool isWellFormed(const char* text, int byteCount);
    // Whether every byte is an ASCII character (an empty text is).
    bool isAscii() const;

    // Access and sizes.
    const char* getText() const { return buffer_ ? buffer_ : ""; }
    bool isEmpty() const { return byteLength_ == 0; }
    int getLength() const { return charLength_ >= 0 ? charLength_ : countLength(); }
    int getByteLength(int charCount = -1) const;
    int countCharacters(int byteCount = -1) const;
    int getCapacity() const { return buffer_ ? capacity_ - 1 : 0; }
    void reserve(unsigned byteCount);
    const char* operator[](int index) const { return buffer_ + offsetOf(index); }
    char* operator[](int index) { return buffer_ + offsetOf(index); }
    char* copyToBuffer(char* buffer, int charCount = -1) const;
    unsigned short* copyToUnicode(unsigned short* buffer, unsigned bufferBytes) const;

    // Editing.
    String& append(const char* text, int byteCount = -1);
    String& append(const String& text);
    String& append(char c);
    String& operator+=(const String& text) { return append(text); }
    String& operator+=(const char* text) { return append(text); }
    String& operator+=(char c) { return append(c); }
    void insert(unsigned pos, const String& src, int srcPos = 0, int srcCount = -1);
    void erase(unsigned pos, unsigned count);

    // Substrings and search: character indices, -1 when nothing is found; bytes are compared (case-sensitive).
    String getSubstring(unsigned start, unsigned count) const;
    int find(const char* text, unsigned from, int textLength = -1) const;
    int find(const String& text, unsigned from = 0) const;
    int findChar(char c, unsigned from = 0) const;
    int findLast(const char* text, unsigned from = npos, int textLength = -1) const;
    int findLast(const String& text, unsigned from = npos) const;
    int findWord(const char* text, unsigned from, int textLength = -1) const;
    int findWord(const String& text, unsigned from = 0) const;
    int findFirstOf(const String& set, unsigned from = 0) const;
    int findFirstNotOf(const String& set, unsigned from = 0) const;
    int findLastOf(const String& set, int from = -1) const;
    int findLastNotOf(const String& set, int from = -1) const;
    bool findDelimitedRange(unsigned& start, unsigned& end, const String& delimiters) const;
    LineBreak findLineBreak(unsigned from, int end = -1) const;
    std::int64_t getTrailingNumber(unsigned start = 0, int maxBytes = -1) const; // -1 when there is none

    // Character classes of a range (count -1: to the end).
    bool isLetters(unsigned start = 0, int count = -1) const;
    bool isDigits(unsigned start = 0, int count = -1) const;
    bool isLettersAndDigits(unsigned start = 0, int count = -1) const;

    // Comparison: the host's comparison (case type 1); an empty text sorts before any other. Texts of the same bytes
    // are equal, and texts of well-formed characters compare as their bytes do (code point order), without the host.
    int compare(const String& other) const;
    bool operator==(const String& other) const { return equals(other.buffer_, other.byteLength_); }
    bool operator!=(const String& other) const { return !equals(other.buffer_, other.byteLength_); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const String& other) const { return compare(other) < 0; }
    bool operator>(const String& other) const { return compare(other) > 0; }

    // Case and order. Texts of ASCII characters only change case without asking the host.
    String toUpper() const;
    String toLower() const;
    String toSentenceCase() const;
    String toTitleCase() const;
    void reverse();

    // Trimming, filling, replacing.
    void trim(const String& chars, const String& filler, bool leading, bool trailing);
    void replaceAll(const String& find, const String& replacement);
    void replaceEachOf(const String& set, const String& replacement);
    bool padLeft(unsigned width, const String& pad);
    bool padRight(unsigned width, const String& pad);

    // Splitting.
    void split(const String& separator, std::vector<String>& out, bool keepEmpty) const;
    int splitLines(std::vector<LineRange>& out, unsigned from, int end = -1) const;

    // Number texts: decimal, or the general format with 6 significant digits; read back as standard stream
    // extraction does (leading white space skipped, the number ends where it cannot go on).
    String& assignNumber(short value);
    String& assignNumber(unsigned short value);
    String& assignNumber(int value);
    String& assignNumber(unsigned int value);
    String& assignNumber(long long value);
    String& assignNumber(unsigned long long value);
    String& assignNumber(double value);
    bool readNumber(int& out) const;
    bool readNumber(unsigned int& out) const;
    bool readNumber(long long& out) const;
    bool readNumber(unsigned long long& out) const;
    bool readNumber(double& out) const;

private:
    // The stream reader appends runs of characters it has already measured; the table readers hand over
    // fields cut from whole text (TextBytes).
    friend class DataBufferIn;
    friend struct TextBytes;
    // Appends byteCount bytes (no NUL among them) that are charCount characters as charBytes reads them, so the
    // bytes are not measured again; a run whose last byte would start a longer character stays whole.
    void appendCharacters(const char* bytes, int byteCount, int charCount);

    // Byte offset of a character index; throws std::out_of_range for an index that names no character.
    int offsetOf(int index) const {
        if (cachedIndex_ >= 0 && cachedOffset_ < byteLength_) {
            if (index == cachedIndex_)
                return cachedOffset_;
            if (index == cachedIndex_ + 1) {
                const int next = cachedOffset_ + hostapi::utf8::charBytes(buffer_ + cachedOffset_);
                if (next < byteLength_) {
                    remember(index, next);
                    return next;
                }
            }
        }
        return locate(index);
    }
    int locate(int index) const;
    int countLength() const;
    // Offset of a character index; an index at or past the end gives the byte length. Remembers the pair.
    int offsetClipped(unsigned index) const;
    // Byte length of the whole characters of text within a budget (-1: up to the NUL).
    static int wholeBytes(const char* text, int byteCount, int* charCount);
    // The first textLength characters of text (-1: all): their bytes, and their count in *chars.
    static int patternOf(const char* text, int textLength, int* chars);
    // First occurrence of pattern that starts a character at or after (offset, index): its index, its offset in
    // *at; -1 when there is none.
    int findFirstMatch(const char* pattern, int patternBytes, int offset, int index, int* at) const;
    template <typename Match> int findFirstMatchOf(const String& set, unsigned from, Match match) const;
    template <typename Match> int findLastMatchOf(const String& set, int from, Match match) const;
    template <typename Test> int classify(unsigned start, int count, Test test) const;
    String convertCase(bool upper) const;
    // Ends the text after byteCount bytes that the buffer holds, each an ASCII character.
    void setAsciiLength(int byteCount);

    // Equality with byteCount bytes of text, decided as compare() decides it.
    bool equals(const char* text, int byteCount) const {
        if (byteCount != byteLength_)
            return byteCount != 0 && byteLength_ != 0 && equalsUncommon(text, byteCount);
        return byteCount == 0 || std::memcmp(buffer_, text, std::size_t(byteCount)) == 0 ||
               equalsUncommon(text, byteCount);
    }
    // Texts of different bytes: equal only where the host says so for bytes that are no character.
    bool equalsUncommon(const char* text, int byteCount) const;

    bool isLocal() const { return buffer_ == storage_.local; }
    int blockSize() const { return isLocal() ? LocalBytes : storage_.blockSize; }
    // Room for byteLength bytes and the NUL: the buffer as it is when it is large enough, else grow.
    void ensureRoom(int byteLength) {
        if (byteLength >= 0 && byteLength < blockSize()) {
            if (capacity_ <= byteLength)
                capacity_ = byteLength + 1;
            return;
        }
        grow(byteLength);
    }
    void grow(int byteLength);
    void setBytes(const char* bytes, int byteCount, int charCount);
    // Replaces the bytes [from, to) by bytes (which may lie in this string's own buffer); the character counts
    // are -1 when not known, fromIndex is the character index of from (-1: not known).
    void replaceBytes(int from, int to, const char* bytes, int byteCount, int charsRemoved, int charsInserted,
                      int fromIndex);
    void forget() const { cachedIndex_ = -1, cachedOffset_ = 0; }
    void remember(int index, int offset) const { cachedIndex_ = index, cachedOffset_ = offset; }

    // Bytes of the buffer inside the object: texts up to LocalBytes - 1 bytes take no host block.
    static constexpr int LocalBytes = 20;
    union Storage {
        int blockSize;          // bytes of the host block behind buffer_ (0 without buffer), grown geometrically
        char local[LocalBytes]; // the buffer when buffer_ points here
    };

    char* buffer_ = nullptr;       // the text: storage_.local, a host block, or null before any text was stored
    int capacity_ = 0;             // allocated bytes as the text's growth asks for them (capacity + 1)
    int byteLength_ = 0;           // bytes of the text without the NUL
    mutable int charLength_ = 0;   // characters, -1 when not yet counted
    mutable int cachedIndex_ = -1; // a character index and its byte offset
    mutable int cachedOffset_ = 0;
    Storage storage_{};
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

} // namespace kestrova
