/*
 * Keeps a map of styles and a map of rulers in step with the characters of a string. A key is the
 * character position where a run starts, and the run reaches to the next key or the end of the
 * text, so its length is worked out when it is asked for. Whatever changes the text must therefore
 * reset, cut or shift both maps with it. Replacing is put together from getStyledSubstring,
 * cutAfter and append, and append is where keys move to new positions.
 */
#include "shipping/StyledString.h"

#include <iterator>

namespace kestrova {
namespace {

// With keys 0 and 5 in a text of 12 characters, the runs are 0 with length 5 and 5 with length 7.
// A key at or past the end gives length 0 instead of an unsigned wrap.
template <class T>
StyledString::Run<T> makeRun(const ApplicationMap<T>& map, typename ApplicationMap<T>::const_iterator it,
                             std::uint32_t textLength) {
    const auto next = std::next(it);
    const std::uint32_t end = next == map.end() ? textLength : next->first;
    return {it->first, end > it->first ? end - it->first : 0, it->second};
}

template <class T> StyledString::Run<T> runByIndex(const ApplicationMap<T>& map, int index, std::uint32_t length) {
    if (index < 0 || static_cast<std::size_t>(index) >= map.size())
        return {};
    return makeRun(map, std::next(map.begin(), index), length);
}

template <class T> StyledString::Run<T> runAt(const ApplicationMap<T>& map, int position, std::uint32_t length) {
    if (position < 0 || static_cast<std::uint32_t>(position) >= length)
        return {};
    // upper_bound finds the first run that starts after position, so the one before it covers
    // position. With keys 0 and 5, position 5 belongs to the second run. No run before it means
    // position lies ahead of the first key, and the result is empty.
    auto it = map.upper_bound(static_cast<std::uint32_t>(position));
    if (it == map.begin())
        return {};
    return makeRun(map, std::prev(it), length);
}

// A negative count means up to the end of the text.
std::uint32_t runCount(int count) {
    return count < 0 ? ApplicationMap<TextStyle>::ToEnd : std::uint32_t(count);
}

} // namespace

StyledString::StyledString(const StyledString& other) : String(other), styles_(other.styles_), rulers_(other.rulers_) {}

StyledString& StyledString::operator=(const StyledString& other) {
    if (this == &other)
        return *this;
    String::operator=(static_cast<const String&>(other));
    styles_ = other.styles_;
    rulers_ = other.rulers_;
    return *this;
}

void StyledString::resize(unsigned byteCount) {
    // Both maps are truncated first, while the string they are handed still has its old bytes.
    styles_.truncate(static_cast<const String&>(*this), byteCount);
    rulers_.truncate(static_cast<const String&>(*this), byteCount);
    String::resize(byteCount);
}

void StyledString::assign(const char* text, int byteCount) {
    resetStyles();
    resetRulers();
    String::assign(text, byteCount);
}

void StyledString::clear() {
    resetStyles();
    resetRulers();
    String::clear();
}

StyledString::StyleRun StyledString::getStyleRun(int index) const {
    return runByIndex<TextStyle>(styles_, index, static_cast<std::uint32_t>(getLength()));
}

StyledString::RulerRun StyledString::getRulerRun(int index) const {
    return runByIndex<TextRuler>(rulers_, index, static_cast<std::uint32_t>(getLength()));
}

StyledString::StyleRun StyledString::getStyleRunAt(int position) const {
    return runAt<TextStyle>(styles_, position, static_cast<std::uint32_t>(getLength()));
}

StyledString::RulerRun StyledString::getRulerRunAt(int position) const {
    return runAt<TextRuler>(rulers_, position, static_cast<std::uint32_t>(getLength()));
}

void StyledString::applyStyle(const TextStyle& style, unsigned start, int count) {
    styles_.apply(style, start, runCount(count), static_cast<std::uint32_t>(getLength()));
}

void StyledString::applyRuler(const TextRuler& ruler, unsigned start, int count) {
    rulers_.apply(ruler, start, runCount(count), static_cast<std::uint32_t>(getLength()));
}

void StyledString::getStyledSubstring(StyledString& out, unsigned start, int count) const {
    // Built in a separate object, so out may be this string itself. The run length comes from the
    // part actually obtained, not from count, which may be negative or reach past the end.
    StyledString part(getSubstring(start, count < 0 ? npos : unsigned(count)));
    if (!part.isEmpty()) {
        const auto length = static_cast<std::uint32_t>(part.getLength());
        part.styles_.copyRange(styles_, start, length);
        part.rulers_.copyRange(rulers_, start, length);
    }
    out = part;
}

void StyledString::cutAfter(unsigned pos) {
    // Map keys count characters but String::resize counts bytes, so the byte length is taken
    // before the cut. The qualified call passes by this class's resize, which would truncate the
    // maps again.
    const int bytes = getByteLength(static_cast<int>(pos));
    styles_.cut(pos);
    rulers_.cut(pos);
    String::resize(static_cast<unsigned>(bytes));
}

void StyledString::replace(unsigned pos, unsigned count, const String& source, int srcPos, int srcCount) {
    // Copied before anything is cut, so source may be this string.
    const StyledString inserted(
        source.getSubstring(static_cast<unsigned>(srcPos), srcCount < 0 ? npos : unsigned(srcCount)));
    const auto length = static_cast<unsigned>(getLength());
    if (pos == npos || pos > length) {
        append(inserted);
        return;
    }
    // Comparing with length - pos avoids an overflow in pos + count. With length 10, pos 8 and
    // count 5, count becomes 2 and the tail is empty.
    if (count == npos || count > length - pos)
        count = length - pos;
    StyledString tail;
    getStyledSubstring(tail, pos + count, -1);
    cutAfter(pos);
    append(inserted);
    append(tail);
}

void StyledString::append(const StyledString& other) {
    if (other.isEmpty())
        return;
    // Without the copy, the loop below would add keys to the map it is walking.
    if (&other == this) {
        const StyledString copy(other);
        append(copy);
        return;
    }
    // Taking other whole also ensures that n is at least 1 below, so n - 1 cannot wrap.
    if (isEmpty()) {
        *this = other;
        return;
    }
    const auto n = static_cast<std::uint32_t>(getLength());
    String::append(static_cast<const String&>(other));
    // With n = 5, other's style keys 0 and 3 become 5 and 8.
    for (const auto& [key, style] : other.styles_)
        styles_.put(n + key, new TextStyle(*style));

    // The paragraph that other starts (the first line start after the join) takes other's first ruler
    // from there on; the later paragraphs of other keep their own rulers.
    const LineBreak lineBreak = findLineBreak(n - 1);
    // Without a line start after the join, the added text continues the last paragraph, and no
    // ruler of other is taken.
    if (lineBreak.position < 0 || lineBreak.nextLine < 0)
        return;
    const auto lineStart = static_cast<std::uint32_t>(lineBreak.nextLine);
    bool placed = false;
    for (const auto& [key, ruler] : other.rulers_) {
        const std::uint32_t shifted = n + key;
        if (!placed) {
            if (shifted >= lineStart) {
                rulers_.put(lineStart, new TextRuler(*ruler));
                placed = true;
            }
        } else if (shifted > lineStart) {
            rulers_.put(shifted, new TextRuler(*ruler));
        }
    }
}

// The runs keep their keys, which relies on the case change leaving the number of characters as it
// was.
StyledString StyledString::toUpper() const {
    StyledString result(String::toUpper());
    result.styles_ = styles_;
    result.rulers_ = rulers_;
    return result;
}

StyledString StyledString::toLower() const {
    StyledString result(String::toLower());
    result.styles_ = styles_;
    result.rulers_ = rulers_;
    return result;
}

} // namespace kestrova
