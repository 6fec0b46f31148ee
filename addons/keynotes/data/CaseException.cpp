#include "data/CaseException.h"

#include "Src/Environment/SegmentedString.h"
#include "shipping/XMLProxies.h"

#include <optional>
#include <string_view>

namespace keynotes {

using namespace kestrova;

namespace {
const char kTextTag[] = "text";
const char kPositionTag[] = "position";
} // namespace

CaseException::CaseException(const String& text, Position position)
    : text_(text), position_(position), lowered_(text.toLower()) {}

CaseException::CaseException(const CaseException& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), text_(other.text_), position_(other.position_),
      lowered_(other.lowered_) {}

bool CaseException::validate() {
    lowered_ = text_.toLower();
    return true;
}

Shipping* CaseException::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return new XMLTypeProxy<String>(&text_, kTextTag);
    case 1: {
        // A value that names no position is left out rather than cutting the document short.
        auto* member = new XMLTypeProxy<Position>(&position_, kPositionTag);
        member->setEnabled(unsigned(position_) <= unsigned(anywhere));
        return member;
    }
    default:
        return nullptr;
    }
}

Shipping* CaseException::findMember(const String& tag, const String&) {
    if (tag == kTextTag)
        return makeMember(0, false);
    if (tag == kPositionTag)
        return makeMember(1, false);
    return nullptr;
}

void CaseException::clear() {
    text_.clear();
    lowered_.clear();
    position_ = anywhere;
}

bool CaseExceptionList::add(const CaseException& exception) {
    if (exception.getText().isEmpty())
        return false;
    for (const CaseException* held : *this) {
        if (held->getPosition() == exception.getPosition() && held->getText() == exception.getText())
            return false;
    }
    push_back(exception.clone());
    return true;
}

void CaseExceptionList::addAll(const CaseExceptionList& other) {
    if (&other == this)
        return;
    for (const CaseException* exception : other)
        add(*exception);
}

Shipping* CaseExceptionList::makeItem(const String& name, const String&) {
    if (name != "caseException")
        return nullptr;
    push_back(new CaseException);
    return new XMLAssemblyProxy(back());
}

Shipping* CaseExceptionList::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index >= size())
        return nullptr;
    return new XMLAssemblyProxy((*this)[index]);
}

namespace {

constexpr int kBoundary = SegmentedString::WhiteSpace | SegmentedString::Other;
constexpr int kAllButWhiteSpace =
    SegmentedString::Letters | SegmentedString::Digits | SegmentedString::Separators | SegmentedString::Other;

// Whether a match of n characters at b, in segment c, counts for the position.
bool counts(const SegmentedString& segments, CaseException::Position position, int c, int b, int n) {
    const int start = segments.getSegmentStart(c);
    const int length = segments.getSegmentLength(c);
    const bool word = segments.getSegmentKind(c) == SegmentedString::Letters;
    switch (position) {
    case CaseException::wordWhole:
        return length == n && segments.isEnclosed(c, kBoundary, 0);
    case CaseException::wordStart:
        return word && b == start && segments.isEnclosed(c, kBoundary, 0);
    case CaseException::wordEnd:
        return word && b + n - start == length && segments.isEnclosed(c, kBoundary, 0);
    case CaseException::numberStart:
        return word && length == n && segments.findNext(c, SegmentedString::Digits, kAllButWhiteSpace) >= 0;
    case CaseException::numberEnd:
        return word && length == n && segments.findPrevious(c, SegmentedString::Digits, kAllButWhiteSpace) >= 0;
    case CaseException::numberMid:
        return word && length == n && segments.isEnclosed(c, SegmentedString::Digits, kAllButWhiteSpace);
    case CaseException::anywhere:
        return true;
    default:
        return false;
    }
}

} // namespace

void applyCaseExceptions(String& text, const CaseExceptionList& list) {
    if (list.empty())
        return;
    const String lower = text.toLower();
    if (lower.isEmpty())
        return;
    const int length = lower.getLength();
    // A text of one byte per character is searched as bytes; positions are then the same.
    const bool single = lower.getByteLength() == length;
    const std::string_view bytes(lower.getText(), std::size_t(lower.getByteLength()));
    // The text's segments, made at the first match: that is before any replacement.
    std::optional<SegmentedString> segments;
    for (const CaseException* exception : list) {
        const String& pattern = exception->getLoweredText();
        const int n = pattern.getLength();
        if (n == 0)
            continue;
        const bool searchBytes = single && pattern.getByteLength() == n;
        if (single && !searchBytes)
            continue; // a character of several bytes is nowhere in the text
        const std::string_view needle(pattern.getText(), std::size_t(pattern.getByteLength()));
        for (int from = 0; from < length;) {
            int b;
            if (searchBytes) {
                const std::size_t found = bytes.find(needle, std::size_t(from));
                b = found == std::string_view::npos ? -1 : int(found);
            } else
                b = lower.find(pattern, unsigned(from));
            if (b < 0)
                break;
            if (!segments)
                segments.emplace(text, String(), 0);
            if (counts(*segments, exception->getPosition(), segments->findSegment(unsigned(b)), b, n))
                text.replace(unsigned(b), unsigned(n), exception->getText());
            from = b + n;
        }
    }
}

} // namespace keynotes
