#include "Src/Environment/WildcardPattern.h"

#include <cstring>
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

bool WildcardPattern::matches(const String& name) const {
    if (matchAll_)
        return true;
    if (exact_)
        return name == middle_;
    const std::string_view text(name.getText(), size_t(name.getByteLength()));
    const std::string_view lead(leading_.getText(), size_t(leading_.getByteLength()));
    const std::string_view trail(trailing_.getText(), size_t(trailing_.getByteLength()));
    // The leading and the trailing part must not share bytes of the name: "a*a" does not match "a".
    if (text.size() < lead.size() + trail.size())
        return false;
    // Equality of texts is byte equality, so the ends compare as bytes.
    if (!text.starts_with(lead) || !text.ends_with(trail))
        return false;
    if (middle_.isEmpty())
        return true;
    // The stretch between the leading and the trailing part, in bytes (both ends matched as bytes, so
    // they fall on character boundaries).
    const std::string_view part = text.substr(lead.size(), text.size() - lead.size() - trail.size());
    const std::string_view mid(middle_.getText(), size_t(middle_.getByteLength()));
    return part.find(mid) != std::string_view::npos;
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
