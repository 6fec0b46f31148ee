/*
 * Cuts a text into runs in one pass of the constructor and answers questions about them by run
 * index. A run stores just the index of its first character and its kind, so its length comes from
 * the start of the next run or the text's length. The neighbour searches walk outward from a run,
 * and isEnclosed joins them into a test of both sides.
 */
#include "Src/Environment/SegmentedString.h"

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/HostServices.h"

#include <algorithm>
#include <stdexcept>

namespace kestrova {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

SegmentedString::SegmentedString(const String& text, const String& separators, int mask)
    : String(text), segments_(new std::vector<Segment>) {
    // A non-zero mask names the kinds that may open a new run, and given separators are added to
    // it; with 0, each change of kind opens one.
    if (mask != 0 && !separators.isEmpty())
        mask |= Separators;
    // One walk over the bytes: ASCII characters are classed here, others by the host's classification.
    hostapi::ServiceTable* table = hostServices();
    hostapi::UnicodeServices* unicode = table ? table->unicode : nullptr;
    const char* bytes = getText();
    const int byteCount = getByteLength();
    const bool noSeparators = separators.isEmpty();
    int index = 0;
    for (int at = 0; at < byteCount; ++index) {
        const char* p = bytes + at;
        const int width = hostapi::utf8::charBytes(p);
        const unsigned char c = static_cast<unsigned char>(*p);
        int kind;
        if (c < 0x80) {
            // Letters and digits are classed before separators are looked up, so one of them
            // listed in separators keeps its own kind.
            if (c >= '0' && c <= '9')
                kind = Digits;
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                kind = Letters;
            else if (!noSeparators && separators.find(p, 0, 1) >= 0)
                kind = Separators;
            else
                kind = isBlank(char(c)) ? WhiteSpace : Other;
        } else if (unicode && unicode->isAlpha(p, hostapi::CodeUtf8))
            kind = Letters;
        else if (unicode && unicode->isDigit(p, hostapi::CodeUtf8))
            kind = Digits;
        else if (!noSeparators && separators.find(p, 0, 1) >= 0)
            kind = Separators;
        else
            kind = Other;
        // Without separators, "ab12 c" and mask 0 give runs at 0, 2, 4 and 5. With mask
        // WhiteSpace, "12" stays in the run of "ab" and "c" in that of the blank, so a run's kind
        // is that of its first character.
        if (segments_->empty() || (kind != segments_->back().kind && (mask == 0 || (kind & mask) != 0)))
            segments_->push_back({index, kind});
        at += width;
    }
}

SegmentedString::~SegmentedString() = default;

const SegmentedString::Segment& SegmentedString::at(int index) const {
    if (index < 0 || size_t(index) >= segments_->size())
        throwSubscriptError();
    return (*segments_)[size_t(index)];
}

int SegmentedString::getSegmentLength(int index) const {
    const Segment& segment = at(index);
    const int end = size_t(index) + 1 < segments_->size() ? (*segments_)[size_t(index) + 1].start : getLength();
    return end - segment.start;
}

String SegmentedString::getSegment(int index) const {
    return getSubstring(unsigned(getSegmentStart(index)), unsigned(getSegmentLength(index)));
}

int SegmentedString::findSegment(unsigned charIndex) const {
    if (charIndex >= unsigned(getLength()))
        throw std::out_of_range("");
    // The run sought is the one before the first that starts after charIndex: with starts 0, 2 and
    // 4, character 3 is in run 1.
    const auto after = std::upper_bound(segments_->begin(), segments_->end(), charIndex,
                                        [](unsigned at, const Segment& s) { return at < unsigned(s.start); });
    return int(after - segments_->begin()) - 1;
}

int SegmentedString::findNext(int index, int kinds, int stopKinds) const {
    for (int i = index + 1; i < getSegmentCount(); ++i) {
        const int kind = (*segments_)[size_t(i)].kind;
        if (kind & kinds)
            return i;
        if (kind & stopKinds)
            return -1;
    }
    return -1;
}

int SegmentedString::findPrevious(int index, int kinds, int stopKinds) const {
    for (int i = index - 1; i >= 0; --i) {
        const int kind = (*segments_)[size_t(i)].kind;
        if (kind & kinds)
            return i;
        if (kind & stopKinds)
            return -1;
    }
    return -1;
}

bool SegmentedString::isEnclosed(int index, int kinds, int stopKinds) const {
    // An end of the text counts as white space, so it satisfies the test when kinds includes
    // WhiteSpace.
    const bool endsCount = (kinds & WhiteSpace) != 0;
    const bool left = index == 0 ? endsCount : findPrevious(index, kinds, stopKinds) >= 0;
    const bool right = index == getSegmentCount() - 1 ? endsCount : findNext(index, kinds, stopKinds) >= 0;
    return left && right;
}

} // namespace kestrova
