/*
 * Translates styled text to the host's text handles and back. writeTo stores the content, then a
 * paragraph per ruler run with blocks for line ends and style runs, then the line starts; readFrom
 * sets the plain text first and lays rulers and styles over it. Paragraph starts count from the
 * beginning of the text, run positions and line ends from the beginning of their paragraph. The
 * loaded flag is cleared when a read starts and set when it completes.
 */
#include "elements/TextMemo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Src/Environment/Memory.h"
#include "hostapi/Paragraph.h"
#include "hostapi/TextLine.h"

namespace kestrova {
namespace {

bool isBreak(const StyledString& text, int index) {
    const char c = *text[index];
    return c == '\r' || c == '\n';
}

// A new pointer block holding the entries (a block of 0 bytes for none).
template <class T> char* makeBlock(const std::vector<T>& entries) {
    const int bytes = int(entries.size() * sizeof(T));
    char* block = allocatePointer(bytes);
    if (bytes > 0)
        std::memcpy(block, entries.data(), std::size_t(bytes));
    return block;
}

// A style run cut to one paragraph. The style is borrowed from the text's runs, so the text must
// not change while pieces are in use.
struct PieceRun {
    std::int32_t start = 0; // relative to the paragraph
    std::int32_t length = 0;
    const TextStyle* style = nullptr;
};

} // namespace

bool TextMemo::writeTo(MemoStore& store) {
    // Content not read yet is fetched first; otherwise an unloaded memo would look like an empty
    // text.
    load(getLoadMask());
    if (text.isEmpty())
        return false;

    char*** content = store.targetTextContent();
    freeHandle(content);
    // The size is in bytes, not characters, as a UTF-8 character can take several; one more byte
    // holds the closing zero.
    const int bytes = text.getByteLength();
    *content = allocateHandle(bytes + 1);
    std::memcpy(**content, text.getText(), std::size_t(bytes));
    (**content)[bytes] = 0;

    const int rulerCount = text.getRulerRunCount();
    if (text.getStyleRunCount() == 0 || rulerCount == 0)
        return false;

    // The handle goes into the record first, so that the blocks of the paragraphs written before a
    // failure are disposed with the record.
    char*** paragraphs = store.targetParagraphs();
    freeHandle(paragraphs);
    *paragraphs = allocateHandle(rulerCount * int(sizeof(hostapi::ParagraphRecord)));
    // Zeroing gives records not reached yet null block pointers, so disposal after an early return
    // does not meet stray ones.
    clearMemory(**paragraphs, rulerCount * int(sizeof(hostapi::ParagraphRecord)));
    std::vector<LineRange> lines;
    for (int i = 0; i < rulerCount; ++i) {
        auto* records = reinterpret_cast<hostapi::ParagraphRecord*>(**paragraphs);
        hostapi::ParagraphRecord& paragraph = records[i];
        const StyledString::RulerRun ruler = text.getRulerRun(i);
        const int s = int(ruler.start), len = int(ruler.length), end = s + len;
        if (ruler.value)
            ruler.value->toHost(paragraph);
        paragraph.start = s;

        // Trailing line breaks do not count; a paragraph of breaks only keeps its length.
        int k = end - 1;
        // With s = 10 and the characters "ab\r\n", end is 14, k stops at 11 and the range is 2.
        // For "\r\n" alone, k falls to 9, below s, and the full length 2 is kept.
        while (k >= s && isBreak(text, k))
            --k;
        const int range = k < s ? len : k - s + 1;
        paragraph.range = range;

        lines.clear();
        text.splitLines(lines, unsigned(s), end);
        std::vector<std::int32_t> lineEnds;
        lineEnds.reserve(lines.size());
        // A line end is the position of the line's last character within the paragraph: with s =
        // 10, a line at 13 of length 4 gives 13 + 4 - 10 - 1 = 6. An empty line at 13 gives its
        // own start, 3.
        for (const LineRange& line : lines)
            lineEnds.push_back(std::int32_t(line.start + line.length) - s - (line.length > 0 ? 1 : 0));
        paragraph.lineEnds = makeBlock(lineEnds);

        std::vector<PieceRun> pieces;
        for (int f = s; f < end;) {
            // Cuts the style runs at the paragraph's limits: for a paragraph from 10 to 20 and a
            // run from 5 to 14, the first piece starts at 0 with length 4. A run that does not get
            // past f ends the write, as the loop could not advance.
            const StyledString::StyleRun run = text.getStyleRunAt(f);
            const int runEnd = std::min(int(run.start + run.length), end);
            if (!run.value || runEnd <= f)
                return false;
            pieces.push_back({f - s, runEnd - f, run.value});
            f = runEnd;
        }
        // An empty paragraph has no pieces and ends the write here, so back() below has an
        // element. With range 5 and a last piece at 4 of length 2, that length becomes 1; a last
        // piece that starts past the range gets 0.
        if (pieces.empty())
            return false;
        // The last run reaches the end of the paragraph's range.
        pieces.back().length = std::max(0, range - pieces.back().start);
        std::vector<hostapi::TextRunRecord> runs;
        runs.reserve(pieces.size());
        for (const PieceRun& piece : pieces)
            runs.push_back(piece.style->makeRunRecord(piece.start, piece.length));
        paragraph.runs = makeBlock(runs);
    }

    lines.clear();
    text.splitLines(lines, 0);
    char*** lineStarts = store.targetLineStarts();
    freeHandle(lineStarts);
    *lineStarts = allocateHandle(int(lines.size() * sizeof(std::uint16_t)));
    auto* starts = reinterpret_cast<std::uint16_t*>(**lineStarts);
    for (std::size_t i = 0; i < lines.size(); ++i)
        starts[i] = std::uint16_t(lines[i].start); // the host keeps 16 bits
    return true;
}

bool TextMemo::readFrom(MemoStore& store) {
    // Cleared before the checks, so that an early return leaves the memo not loaded.
    setLoaded(false);
    text.clear();
    char** content = store.getTextContent();
    if (!content || !*content)
        return false;
    const int size = getHandleSize(content);
    const char* bytes = *content;
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, std::size_t(size)));
    // Content without a zero byte is taken up to the handle's size.
    const int byteCount = zero ? int(zero - bytes) : size;
    if (!String::isWellFormed(bytes, byteCount))
        return false;
    text.assign(bytes, byteCount);
    text.resetStyles();
    text.resetRulers();

    char** paragraphs = store.getParagraphs();
    if (!paragraphs || !*paragraphs)
        return true;
    const int count = getHandleSize(paragraphs) / int(sizeof(hostapi::ParagraphRecord));
    auto* records = reinterpret_cast<hostapi::ParagraphRecord*>(*paragraphs);
    const int charCount = text.getLength();
    const auto fail = [this] {
        text.resetStyles();
        text.resetRulers();
        return false;
    };
    for (int i = 0; i < count; ++i) {
        hostapi::ParagraphRecord& paragraph = records[i];
        const int start = paragraph.start;
        // The length comes from the next paragraph's start, not from the stored range, which
        // writeTo shortens by trailing breaks. Starts 0 and 8 in a text of 20 characters give
        // ranges 8 and 12.
        const int next = i + 1 < count ? records[i + 1].start : charCount;
        if (start < 0 || next < start || next > charCount)
            return fail();
        const int range = next - start;
        // Written back before the ruler is built, because TextRuler takes the record as its
        // source.
        paragraph.range = range;
        if (range == 0)
            continue;
        text.applyRuler(TextRuler(paragraph), unsigned(start), range);
        if (!paragraph.runs)
            continue;
        const int runCount = getPointerSize(paragraph.runs) / int(sizeof(hostapi::TextRunRecord));
        const auto* runs = reinterpret_cast<const hostapi::TextRunRecord*>(paragraph.runs);
        for (int j = 0; j < runCount; ++j) {
            // The start is checked first: the last run's length is counted from it.
            const int runStart = runs[j].position1;
            if (runStart < 0 || runStart > range)
                return fail();
            // The stored length of the last run can leave out trailing breaks, so it is replaced
            // by what remains: range 12 and start 9 give 3, and the breaks get a style too.
            const int length = j + 1 == runCount ? range - runStart : runs[j].position2;
            // Comparing with the remainder avoids adding two host values, a sum that could
            // overflow; runStart is already known to lie within the range.
            if (length < 0 || length > range - runStart)
                return fail();
            if (length > 0)
                text.applyStyle(TextStyle(runs[j]), unsigned(start + runStart), length);
        }
    }
    setLoaded(true);
    return true;
}

const StyledString& TextMemo::getText() {
    load(getLoadMask());
    return text;
}

void TextMemo::setText(const StyledString& newText, bool keepStyles) {
    load(getLoadMask());
    // The copy has to outlive the loop, since the run values and last point to styles of the old
    // text.
    const StyledString old = text;
    text = newText;
    setLoaded(true); // the program's text: a later load does not read the host's over it
    if (!keepStyles)
        return;
    const int length = text.getLength();
    int covered = 0;
    const TextStyle* last = nullptr;
    for (int i = 0; i < old.getStyleRunCount(); ++i) {
        const StyledString::StyleRun run = old.getStyleRun(i);
        if (run.length == 0 || !run.value)
            continue;
        // A run is cut at the new end: start 4 and length 6 in a new text of 7 characters cover 3.
        // Runs that start beyond the end are left out.
        if (int(run.start) < length)
            text.applyStyle(*run.value, run.start, std::min(int(run.length), length - int(run.start)));
        last = run.value;
        covered += int(run.length);
    }
    // From 5 styled characters to a text of 8, characters 5 to 7 take the last old style. Without
    // old runs, covered is 0 and the default style spans the whole text.
    if (covered < length)
        text.applyStyle(last ? *last : TextStyle(0, 4.2333333333336), unsigned(covered), -1);
}

} // namespace kestrova
