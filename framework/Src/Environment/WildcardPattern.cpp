#include "Src/Environment/WildcardPattern.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace kestrova {

WildcardPattern::WildcardPattern(const String& pattern, const String& marker) : marker_(marker) {
    setPattern(pattern);
}

WildcardPattern& WildcardPattern::operator=(const WildcardPattern& other) {
    if (this != &other) {
        marker_ = other.marker_;
        leading_ = other.leading_;
        middle_ = other.middle_;
        trailing_ = other.trailing_;
        exact_ = other.exact_;
        matchAll_ = other.matchAll_;
    }
    return *this;
}

void WildcardPattern::setPattern(const String& pattern) {
    leading_.clear();
    middle_.clear();
    trailing_.clear();
    matchAll_ = pattern.isEmpty();
    exact_ = marker_.isEmpty() || pattern.find(marker_, 0) < 0;
    if (matchAll_)
        return;
    if (exact_) {
        middle_ = pattern;
        return;
    }
    const int length = pattern.getLength();
    const int first = pattern.find(marker_, 0);
    const int last = pattern.findLast(marker_);
    leading_ = pattern.getSubstring(0, unsigned(first));
    if (last != length - 1)
        trailing_ = pattern.getSubstring(unsigned(last + 1), String::npos);
    if (first + 1 < last)
        middle_ = pattern.getSubstring(unsigned(first + 1), unsigned(last - first - 1));
}

namespace {

// The name's bytes against the leading, middle and trailing part, each byte of the name as same maps it.
template <class Same>
bool matchesParts(std::string_view text, std::string_view lead, std::string_view mid, std::string_view trail,
                  Same same) {
    // The leading and the trailing part must not share bytes of the name: "a*a" does not match "a".
    if (text.size() < lead.size() + trail.size())
        return false;
    const auto equal = [&](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), same);
    };
    // Equality of texts is byte equality, so the ends compare as bytes.
    if (!equal(text.substr(0, lead.size()), lead) || !equal(text.substr(text.size() - trail.size()), trail))
        return false;
    if (mid.empty())
        return true;
    // The stretch between the leading and the trailing part, in bytes (both ends matched as bytes, so
    // they fall on character boundaries).
    const std::string_view part = text.substr(lead.size(), text.size() - lead.size() - trail.size());
    return std::search(part.begin(), part.end(), mid.begin(), mid.end(), same) != part.end();
}

std::string_view bytesOf(const String& text) {
    return {text.getText(), std::size_t(text.getByteLength())};
}

// Whether mid occurs in text, each byte of text lowered as lowerAscii lowers it. The bytes that may
// start it are found by one test each: a lower-case letter is met in either case (the byte with bit
// 0x20 set), any other byte as itself, and an upper-case letter never, as no lowered byte is one.
bool containsLowered(std::string_view text, std::string_view mid) {
    if (mid.empty())
        return true;
    if (mid.size() > text.size())
        return false;
    const auto first = static_cast<unsigned char>(mid.front());
    if (first >= 'A' && first <= 'Z')
        return false;
    const unsigned char fold = first >= 'a' && first <= 'z' ? 0x20 : 0;
    const std::string_view rest = mid.substr(1);
    const std::size_t last = text.size() - mid.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if ((static_cast<unsigned char>(text[at]) | fold) != first)
            continue;
        if (std::equal(rest.begin(), rest.end(), text.begin() + std::ptrdiff_t(at + 1),
                       [](char p, char n) { return lowerAscii(n) == p; }))
            return true;
    }
    return false;
}

} // namespace

bool WildcardPattern::matches(const String& name) const {
    if (matchAll_)
        return true;
    if (exact_)
        return name == middle_;
    return matchesParts(bytesOf(name), bytesOf(leading_), bytesOf(middle_), bytesOf(trailing_), std::equal_to<char>());
}

bool WildcardPattern::matchesLowered(const String& name) const {
    if (matchAll_)
        return true;
    // Equality with a pattern of other bytes may be the host's to decide: exact patterns take the copy.
    if (exact_ || !name.isAscii())
        return matches(name.toLower());
    // The ends by matchesParts, the middle by the search of its first byte.
    const std::string_view text = bytesOf(name), lead = bytesOf(leading_), trail = bytesOf(trailing_);
    if (!matchesParts(text, lead, {}, trail, [](char n, char p) { return lowerAscii(n) == p; }))
        return false;
    return containsLowered(text.substr(lead.size(), text.size() - lead.size() - trail.size()), bytesOf(middle_));
}

String WildcardPattern::toString() const {
    if (exact_)
        return middle_;
    String text = leading_ + marker_;
    if (!middle_.isEmpty())
        text += middle_;
    if (!trailing_.isEmpty())
        text += marker_ + trailing_;
    return text;
}

} // namespace kestrova
