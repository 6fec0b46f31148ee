#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "EnvironmentFixture.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"

namespace kestrova::testing {
namespace {

using DataBufferTest = EnvironmentTest;

// A text that outlives the reader made on it.
struct Text {
    // The stream is opened on this member, so the Text has to be declared before its reader and
    // live as long.
    explicit Text(const char* bytes) : text(bytes) {}
    String text;
};

// Joins the lines with a "|" after each one, so an empty line shows too. The guard ends the loop
// if a read makes no progress, and a bad stream ends it at once.
std::string readAllLines(DataBufferIn& in, bool keep) {
    std::string all;
    for (int guard = 0; !in.isAtEnd() && !in.isBad() && guard < 1000000; ++guard) {
        String line;
        in.readLine(line, keep);
        all += bytes(line) + "|";
    }
    return all;
}

TEST_F(DataBufferTest, LinesEndAtCrLfInEitherOrder) {
    Text inText("a\r\nb");
    DataBufferIn in(inText.text);
    String line;
    in.readLine(line, false);
    EXPECT_EQ(bytes(line), "a");
    EXPECT_EQ(in.getState(), 0);
    line.clear();
    in.readLine(line, false);
    EXPECT_EQ(bytes(line), "b");
    EXPECT_TRUE(in.isAtEnd());

    Text keepText("a\r\nb");
    DataBufferIn keep(keepText.text);
    line.clear();
    keep.readLine(line, true);
    EXPECT_EQ(bytes(line), "a\r\n");

    // LF CR is one break just as CR LF is. The CR at the very end closes "z" and leaves one more
    // empty line to read, hence the two bars at the end.
    Text mixedText("x\n\ry\nz\r");
    DataBufferIn mixed(mixedText.text);
    EXPECT_EQ(readAllLines(mixed, false), "x|y|z||");
}

TEST_F(DataBufferTest, DelimitedReads) {
    Text inText("ab;c");
    DataBufferIn in(inText.text);
    String out;
    // With false as the last argument the delimiter stays unread: the position stops at 2, on the
    // ";". The next read meets it at once, adds nothing to the text and consumes it.
    EXPECT_EQ(in.readUntilAny(String(",;"), out, false), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(bytes(out), "ab");
    EXPECT_EQ(in.getPosition(), 2);
    EXPECT_EQ(in.readUntilAny(String(",;"), out, true), DataBufferIn::ReadDelimiter);
    out.clear();
    EXPECT_EQ(in.readUntilAny(String(",;"), out, true), DataBufferIn::ReadEnd);
    EXPECT_EQ(bytes(out), "c");

    Text wideText("caf\xC3\xA9\xE2\x82\xAC"
                  "rest");
    DataBufferIn wide(wideText.text);
    out.clear();
    // Delimiters are compared as whole characters, so the three bytes of the euro sign act as one
    // delimiter and the two-byte é before it is passed over.
    EXPECT_EQ(wide.readUntilAny(String("\xE2\x82\xAC"), out, true), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(bytes(out), "caf\xC3\xA9");
    // Columns count characters: c, a, f, é and the consumed delimiter make 5, although they take
    // eight bytes.
    EXPECT_EQ(wide.getColumn(), 5);
    // Bytes that start no whole character are characters of one byte, kept as they stand.
    Text loneText("a\xE2\x82;x\xC3");
    DataBufferIn lone(loneText.text);
    out.clear();
    EXPECT_EQ(lone.readUntil(';', out, true), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(bytes(out), "a\xE2\x82");
    out.clear();
    lone.readLine(out, false);
    EXPECT_EQ(bytes(out), "x\xC3");

    Text noneText("all of it");
    DataBufferIn none(noneText.text);
    out.clear();
    // An empty set holds no delimiter, so the read runs to the end of the data.
    EXPECT_EQ(none.readUntilAny(String(), out, true), DataBufferIn::ReadEnd);
    EXPECT_EQ(bytes(out), "all of it");
}

TEST_F(DataBufferTest, DelimitedReadsAllocateNothingOfTheirOwn) {
    std::string xml;
    for (int n = 0; n < 1000; ++n)
        xml += "<tag" + std::to_string(n % 10) + ">";
    const String text(xml.c_str());
    const String delimiters("<>");
    DataBufferIn in(text);
    String out;
    // Room for the longest piece between two delimiters ("tag" and a digit) is taken before the
    // count starts, so an allocation counted later would come from the reads themselves.
    out.reserve(64);
    const auto before = memory().allocationCount();
    int found = 0;
    while (!in.isAtEnd()) {
        out.clear();
        found += in.readUntilAny(delimiters, out, true) == DataBufferIn::ReadDelimiter;
    }
    // Each of the 1000 tags has one "<" and one ">".
    EXPECT_EQ(found, 2000);
    EXPECT_EQ(memory().allocationCount(), before);
}

TEST_F(DataBufferTest, LineAndColumnCounting) {
    Text aText("x\ry\r\nz");
    DataBufferIn a(aText.text);
    String out;
    a.readCharacters(out, 100);
    // The lone CR and the CR LF count one line each: 1 + 2 = 3.
    EXPECT_EQ(a.getLine(), 3);
    Text bText("x\n\rz");
    DataBufferIn b(bText.text);
    b.readCharacters(out, 100);
    EXPECT_EQ(b.getLine(), 3);

    Text cText("ab\ncd");
    DataBufferIn c(cText.text);
    String line;
    c.readLine(line, false);
    EXPECT_EQ(c.getLine(), 2);
    line.clear();
    EXPECT_EQ(c.readUntil('d', line, false), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(c.getColumn(), 3); // the LF counts 1, "c" 2, the delimiter read (even left unread) 3
    EXPECT_EQ(c.getLine(), 2);

    // The same through the character-by-character path of a code page, and for an unread line break,
    // which counts its column at once but its line only when it is read.
    const char bytes[] = "ab\ncd\nx";
    // The length of 7 leaves out the literal's closing zero byte, which would otherwise be read as
    // data.
    DataBufferIn d(bytes, 7, 11);
    line.clear();
    d.readLine(line, false);
    EXPECT_EQ(d.readUntil('d', line, false), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(d.getColumn(), 3);
    Text eText("cd\nx");
    DataBufferIn e(eText.text);
    line.clear();
    EXPECT_EQ(e.readUntil('\n', line, false), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(e.getLine(), 1);
    // "c" counts 1, "d" 2 and the unread line break 3, while the line stays 1.
    EXPECT_EQ(e.getColumn(), 3);
}

TEST_F(DataBufferTest, TypedReads) {
    int i = 7;
    Text spaceText(" 12");
    DataBufferIn space(spaceText.text);
    // A signed read does not skip leading blanks: the space ends it before a digit is found, which
    // sets the value to 0 and the stream bad.
    space >> i;
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(space.isBad());

    Text trailingText("12abc");
    DataBufferIn trailing(trailingText.text);
    // Digits are taken up to the first other character; what follows them is no error.
    trailing >> i;
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(trailing.isBad());

    unsigned u = 0;
    Text assignmentText("x=12;");
    DataBufferIn assignment(assignmentText.text);
    // The number is found behind the "x=", and the ";" ends it.
    assignment >> u;
    EXPECT_EQ(u, 12u);

    bool flag = true;
    Text wordText("true");
    DataBufferIn word(wordText.text);
    // Without FlagBooleanWords a word is no boolean: the value becomes false and the stream bad.
    // Only the digit form is read, as the next stream shows.
    word >> flag;
    EXPECT_FALSE(flag);
    EXPECT_TRUE(word.isBad());
    Text oneText("1");
    DataBufferIn one(oneText.text);
    one >> flag;
    EXPECT_TRUE(flag);
    Text wordsText("true false");
    DataBufferIn words(wordsText.text);
    words.setFlags(CadIO::FlagBooleanWords);
    words >> flag;
    EXPECT_TRUE(flag);

    Text severalText("3.5 -7 65537");
    DataBufferIn several(severalText.text);
    double d = 0;
    short s = 0;
    char separator = 0;
    several >> d;
    // Number reads stop at the blank and would fail on it next time, so it is taken off by hand
    // between two values.
    several.readByte(separator);
    several >> i;
    several.readByte(separator);
    several >> s;
    EXPECT_DOUBLE_EQ(d, 3.5);
    EXPECT_EQ(i, -7);
    // The value is cut to 16 bits: 65537 - 65536 = 1.
    EXPECT_EQ(s, 1);

    DataBufferIn empty;
    empty >> i;
    EXPECT_TRUE(empty.isBad());
}

TEST_F(DataBufferTest, FileSourceSkipsTheMarkAndKeepsLookAheadAcrossStages) {
    // Lines of varying length so that CR LF pairs fall across the stage boundary.
    std::string text = "\xEF\xBB\xBF";
    std::string expected;
    for (int n = 0; n < 12000; ++n) {
        std::string line = "l" + std::to_string(n) + std::string(size_t(n % 5), 'x') + "\xC3\xA9";
        text += line + "\r\n";
        expected += line + "|";
    }
    // The file ends with a line break, so a last empty line follows the 12000 written ones.
    expected += "|";
    writeBytes("lines.txt", text);
    DataFile file(path("lines.txt"), 1, false);
    DataBufferIn in(&file);
    // The code page comes from the mark in the file, and the mark itself must not show up in the
    // first line.
    EXPECT_EQ(in.getDataCodePage(), 99);
    EXPECT_EQ(readAllLines(in, false), expected);
    // Counting starts at 1 and each CR LF adds one, also where the pair is split between two
    // stages: 1 + 12000.
    EXPECT_EQ(in.getLine(), 12001);

    // Character by character the same boundaries hold: every CR is followed by its LF.
    DataFile again(path("lines.txt"), 1, false);
    DataBufferIn chars(&again);
    String all;
    while (!chars.isAtEnd() && !chars.isBad())
        chars.readCharacters(all, 1000);
    // The text without the three bytes of the mark.
    EXPECT_EQ(bytes(all), text.substr(3));
}

TEST_F(DataBufferTest, ConvertedLinesKeepTheirLineEndsAcrossStages) {
    // Western European and UTF-16 data take the character-by-character road with its look-ahead.
    std::string western, utf16 = "\xFF\xFE", expected;
    for (int n = 0; n < 9000; ++n) {
        const std::string digits = std::to_string(n) + std::string(size_t(n % 3), 'x');
        western += digits + "\xE9\r\n";
        // Each ASCII character becomes one little-endian unit, its own byte first and then a zero
        // byte.
        for (char c : digits + "A\r\n")
            utf16 += std::string{c, '\0'};
        expected += digits + "|";
    }
    writeBytes("western.txt", western);
    DataFile file(path("western.txt"), 1, false);
    DataBufferIn in(&file);
    // This file has no mark to tell its encoding, so the code page is set by hand before the first
    // read.
    in.setDataCodePage(11);
    std::string all;
    while (!in.isAtEnd() && !in.isBad()) {
        String line;
        in.readLine(line, false);
        std::string text = bytes(line);
        // The last line is empty and has no é to take off; without the check the size would wrap
        // below zero.
        if (text.size() >= 2)
            text.resize(text.size() - 2); // the é, two bytes in UTF-8
        all += text + "|";
    }
    EXPECT_EQ(all, expected + "|");
    EXPECT_EQ(in.getLine(), 9001);

    writeBytes("utf16.txt", utf16);
    DataFile wide(path("utf16.txt"), 1, false);
    DataBufferIn units(&wide);
    all.clear();
    while (!units.isAtEnd() && !units.isBad()) {
        String line;
        units.readLine(line, false);
        std::string text = bytes(line);
        if (!text.empty())
            text.pop_back(); // the A
        all += text + "|";
    }
    EXPECT_EQ(all, expected + "|");
    EXPECT_EQ(units.getLine(), 9001);
}

TEST_F(DataBufferTest, ACursorAheadOfThePositionSurvivesARefill) {
    std::string text;
    for (int n = 0; text.size() < 70000; ++n)
        text += char('a' + n % 26);
    // The letters repeat every 26 bytes, so a refill that moved the data by a few bytes would give
    // other letters than the expected ones.
    writeBytes("ahead.txt", text);
    DataFile file(path("ahead.txt"), 1, false);
    DataBufferIn in(&file);
    // Ten bytes are left in the stage, so of the twenty characters read below ten come from before
    // the refill and ten from after it.
    in.skip(DataBufferIn::StageSize - 10);
    const int start = DataBufferIn::StageSize - 10;
    int cursor = in.getPosition();
    String character;
    std::string seen;
    for (int k = 0; k < 20; ++k) { // reads ahead without consuming, across the end of the stage
        ASSERT_EQ(in.readCharacter(character, cursor), DataBufferIn::ReadOk);
        seen += bytes(character);
    }
    EXPECT_EQ(seen, text.substr(size_t(start), 20));
    // Moving the position to the cursor consumes the twenty characters together; the next read
    // must then give the one right behind them.
    in.setPosition(cursor);
    String next;
    in.readCharacters(next, 1);
    EXPECT_EQ(bytes(next), text.substr(size_t(start) + 20, 1));
}

TEST_F(DataBufferTest, LineEndsAtTheEndOfMemory) {
    Text inText("a\r");
    DataBufferIn in(inText.text);
    String line;
    in.readLine(line, true);
    EXPECT_EQ(bytes(line), "a\r");
    line.clear();
    in.readLine(line, true);
    EXPECT_TRUE(in.isAtEnd());
    EXPECT_EQ(bytes(line), "");

    const char raw[] = {'p', '\r', '\n'};
    DataBufferIn bytesIn(raw, 3, 99);
    line.clear();
    // The array has no closing zero, so the given length alone bounds the read. The look for an LF
    // after the CR has to stay inside it, and both bytes are consumed.
    bytesIn.readLine(line, false);
    EXPECT_EQ(bytes(line), "p");
    EXPECT_EQ(bytesIn.getPosition(), 3);
}

TEST_F(DataBufferTest, Utf16FilesInBothByteOrders) {
    // The length is given because the text holds zero bytes. The literal is split after the mark
    // so that the "A" is not taken as another hex digit of the escape.
    const std::string le("\xFF\xFE"
                         "A\x00\xE9\x00\x3D\xD8\x00\xDE\r\x00\n\x00"
                         "B\x00",
                         16);
    const std::string be("\xFE\xFF"
                         "\x00"
                         "A\x00\xE9\xD8\x3D\xDE\x00\x00\r\x00\n\x00"
                         "B",
                         16);
    for (const std::string& data : {le, be}) {
        writeBytes("utf16.txt", data);
        DataFile file(path("utf16.txt"), 1, false);
        DataBufferIn in(&file);
        // Both byte orders report the same code page; the order is taken from the mark and shows
        // only in how the units are put together.
        EXPECT_EQ(in.getDataCodePage(), 100);
        String line;
        in.readLine(line, false);
        EXPECT_EQ(bytes(line), "A\xC3\xA9\xF0\x9F\x98\x80"); // the surrogate pair is one character
        EXPECT_EQ(in.getColumn(), 2);                        // CR counts 1 after its reset, LF 2
        line.clear();
        in.readLine(line, false);
        EXPECT_EQ(bytes(line), "B");
    }
}

TEST_F(DataBufferTest, UndecodableBytesStopWithResultFourAndStayUnread) {
    const char data[] = {'a', 0, 'b'};
    DataBufferIn in(data, 3, 99);
    String out;
    // The zero byte is no character, so the read ends there: the "a" before it is kept, the
    // position stays on the zero byte, and the state remains 0 because this is a result and not a
    // stream error.
    EXPECT_EQ(in.readUntil(';', out, true), DataBufferIn::ReadNoCharacter);
    EXPECT_EQ(bytes(out), "a");
    EXPECT_EQ(in.getPosition(), 1);
    EXPECT_EQ(in.getState(), 0);

    // Text in Windows-1252 read as UTF-8 target: converted; a lone UTF-16 surrogate is no character.
    const char western[] = {'c', 'a', 'f', char(0xE9), ';'};
    DataBufferIn w(western, 5, 99);
    w.setDataCodePage(11);
    out.clear();
    EXPECT_EQ(w.readUntil(';', out, true), DataBufferIn::ReadDelimiter);
    EXPECT_EQ(bytes(out), "caf\xC3\xA9");

    // The unit 0xDC00 is the second half of a surrogate pair without its first half. The cursor
    // must not move over it.
    const char lone[] = {0x00, char(0xDC), 'x', 0};
    DataBufferIn u(lone, 4, 99);
    u.setDataCodePage(100);
    int cursor = 0;
    EXPECT_EQ(u.readCharacter(out, cursor), DataBufferIn::ReadNoCharacter);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(u.getState(), 0);

    // A conversion the host refuses reads as no character too.
    standin::resetEnvironmentAreas();
    // Without this service the byte 'c' cannot be converted either, so the first read already
    // fails and nothing is consumed.
    hostServices()->charConversion = nullptr;
    DataBufferIn noHost(western, 5, 99);
    noHost.setDataCodePage(11);
    cursor = 0;
    EXPECT_EQ(noHost.readCharacter(out, cursor), DataBufferIn::ReadNoCharacter);
    EXPECT_EQ(noHost.getPosition(), 0);
    standin::installEnvironmentAreas(*hostServices());
}

TEST_F(DataBufferTest, OtherSources) {
    MemoryBlock block("12 13", 5);
    DataBufferIn fromBlock(block);
    int a = 0, b = 0;
    char space = 0;
    fromBlock >> a;
    fromBlock.readByte(space);
    fromBlock >> b;
    EXPECT_EQ(a + b, 25);

    // The block has exactly three bytes and no closing zero; the stream has to take its end from
    // the size kept with the pointer.
    char* pointer = allocatePointer(3);
    std::memcpy(pointer, "xyz", 3);
    DataBufferIn fromPointer(pointer);
    String out;
    fromPointer.readCharacters(out, 10);
    EXPECT_EQ(bytes(out), "xyz");
    const String again("again");
    // Opening a new source drops the old one and starts at its first byte: skipping two characters
    // of "again" leaves "ain".
    fromPointer.open(again);
    out.clear();
    fromPointer.skip(2).readCharacters(out, 10);
    EXPECT_EQ(bytes(out), "ain");
    freePointer(&pointer);
}

TEST_F(DataBufferTest, StringTargetHoldsAFullStageUntilTheNextByte) {
    String text;
    {
        DataBufferOut out(&text);
        std::string stage(DataBufferOut::StageSize, 'a');
        out.write(stage.data(), int(stage.size()));
        // A stage that is just full is not passed on yet. The next byte finds no room, sends the
        // full stage to the string and becomes the first byte of the new one.
        EXPECT_EQ(text.getByteLength(), 0);
        out << 'b';
        EXPECT_EQ(text.getByteLength(), DataBufferOut::StageSize);
    }
    EXPECT_EQ(text.getByteLength(), DataBufferOut::StageSize + 1);

    // A character cut by the stage end arrives whole.
    String accents;
    {
        DataBufferOut out(&accents);
        // One byte is free in the stage, so the first byte of the é fills it and the second starts
        // the next stage.
        std::string fill(DataBufferOut::StageSize - 1, 'x');
        out.write(fill.data(), int(fill.size()));
        out << String("\xC3\xA9") << String("!");
    }
    // Counted in characters: StageSize - 1 fill letters, the é and the "!". Had the halves of the
    // é been counted apart, the length would be greater.
    EXPECT_EQ(accents.getLength(), DataBufferOut::StageSize + 1);
    EXPECT_EQ(bytes(accents).substr(size_t(DataBufferOut::StageSize - 1)), "\xC3\xA9!");
}

TEST_F(DataBufferTest, AStageFilledByteByByteKeepsEveryByteInOrder) {
    // Single bytes and short runs past a whole stage: the bytes arrive whole and in order.
    std::string expected;
    MemoryBlock block;
    {
        DataBufferOut out(&block);
        for (int i = 0; i < DataBufferOut::StageSize; ++i) {
            const char c = char('a' + i % 26);
            // Every hundredth step writes a run of seven, so 100 steps make 106 bytes. The stage
            // therefore fills before the loop ends, and single bytes and runs are mixed on both
            // sides of its end.
            if (i % 100 == 99) {
                const std::string run(7, c);
                out.write(run.data(), int(run.size()));
                expected += run;
            } else {
                out << c;
                expected += c;
            }
        }
        out << 'z';
        expected += 'z';
    }
    ASSERT_EQ(std::size_t(block.getSize()), expected.size());
    EXPECT_EQ(std::string(block.getData(), expected.size()), expected);
}

TEST_F(DataBufferTest, PointerHolderKeepsTheExactSize) {
    char* block = nullptr;
    {
        DataBufferOut out(&block);
        out.write("abc", 3).flush();
        // The stream allocates the block through the caller's pointer and resizes it at each flush
        // to the bytes written so far, without spare room.
        EXPECT_EQ(getPointerSize(block), 3);
        out.write("de", 2).flush();
        EXPECT_EQ(getPointerSize(block), 5);
        EXPECT_EQ(std::string(block, 5), "abcde");
        // Ten megabytes grow the block in place: allocations stay few.
        const auto before = memory().allocationCount();
        std::string chunk(4096, 'z');
        for (int i = 0; i < 2560; ++i)
            out.write(chunk.data(), int(chunk.size()));
        out.flush();
        EXPECT_EQ(getPointerSize(block), 5 + 2560 * 4096);
        // The 2560 writes of 4096 bytes would exceed this limit if each one cost an allocation.
        EXPECT_LT(memory().allocationCount() - before, 400);
    }
    // The block belongs to the caller and outlives the stream.
    freePointer(&block);
}

TEST_F(DataBufferTest, TypedWritesAndTargets) {
    MemoryBlock block;
    {
        DataBufferOut out(&block);
        out << 12 << ' ' << 2.5 << ' ' << true << ' ' << (unsigned short)7 << ' ' << 0.1;
        // The flag works on later writes only: the true written before it stays "1", the false
        // after it becomes a word.
        out.setFlags(CadIO::FlagBooleanWords);
        out << ' ' << false;
    }
    EXPECT_EQ(std::string(block.getData(), size_t(block.getSize())), "12 2.5 1 7 0.1 false");

    writeBytes("append.txt", "start;");
    // Opened this way the file keeps its content, and the stream writes behind it.
    DataFile file(path("append.txt"), 3, false);
    {
        DataBufferOut out(&file);
        out << String("end");
    }
    file.close();
    EXPECT_EQ(readBytes("append.txt"), "start;end");

    // A stream without a target drops its data and does not count that as an error.
    DataBufferOut nowhere;
    nowhere << String("dropped");
    nowhere.flush();
    EXPECT_EQ(nowhere.getState(), 0);
}

TEST_F(DataBufferTest, AFailedFileWriteStopsTheStream) {
    DataFile file(path("full.txt"), 3, true);
    DataBufferOut out(&file);
    areas().inputOutput.injectFailure({"write", hostapi::ioerr::WriteFailed, 0, -1});
    out << String("one");
    // The write above only fills the stage; the host's failure shows up when the stage is sent to
    // the file.
    out.flush();
    EXPECT_TRUE(out.isBad());
    EXPECT_EQ(out.getError(), hostapi::ioerr::WriteFailed);
    out << String("two");
    // A bad stream takes no more data, so nothing is left for a later flush to write.
    EXPECT_EQ(out.getStaged(), 0);
    areas().inputOutput.reset();
}

TEST_F(DataBufferTest, ReadFailureDuringRefill) {
    // No ";" occurs in the 100000 bytes, so the search has to go past the first stage and meets
    // the injected failure in the refill.
    writeBytes("big.txt", std::string(100000, 'q'));
    DataFile file(path("big.txt"), 1, false);
    DataBufferIn in(&file);
    areas().inputOutput.injectFailure({"read", hostapi::ioerr::ReadFailed, 1, 1});
    String out;
    EXPECT_EQ(in.readUntil(';', out, true), DataBufferIn::ReadRefillFailed);
    EXPECT_TRUE(in.isBad());
    EXPECT_EQ(in.getError(), hostapi::ioerr::ReadFailed);
}

} // namespace
} // namespace kestrova::testing
