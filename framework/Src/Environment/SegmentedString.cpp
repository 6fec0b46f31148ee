#include "Src/Environment/SegmentedString.h"

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/DataBufferIn.h"

namespace kestrova {

SegmentedString::SegmentedString(const String& text, const String& separators, int mask)
    : String(text), segments_(new std::vector<Segment>) {
    if (mask != 0 && !separators.isEmpty())
        mask |= Separators;
    DataBufferIn reader(*static_cast<const String*>(this), 99);
    String character;
    for (int index = 0;; ++index) {
        character.clear();
        reader.readCharacters(character, 1);
        if (reader.isBad() || character.isEmpty())
            break;
        int kind;
        if (character.isDigits())
            kind = Digits;
        else if (character.isLetters())
            kind = Letters;
        else if (separators.find(character, 0) >= 0)
            kind = Separators;
        else if (character == " " || character == "\t" || character == "\r" || character == "\n")
            kind = WhiteSpace;
        else
            kind = Other;
        if (segments_->empty() || (kind != segments_->back().kind && (mask == 0 || (kind & mask) != 0)))
            segments_->push_back({index, kind});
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
    int found = -1;
    for (size_t i = 0; i < segments_->size() && unsigned((*segments_)[i].start) <= charIndex; ++i)
        found = int(i);
    return found;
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
    const bool endsCount = (kinds & WhiteSpace) != 0;
    const bool left = index == 0 ? endsCount : findPrevious(index, kinds, stopKinds) >= 0;
    const bool right = index == getSegmentCount() - 1 ? endsCount : findNext(index, kinds, stopKinds) >= 0;
    return left && right;
}

} // namespace kestrova
