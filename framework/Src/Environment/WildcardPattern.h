#pragma once
// A name pattern with one wildcard marker ("*" in every use): leading text, a middle part that must occur
// between them, trailing text. Further markers inside the middle part match as ordinary characters.
#include "Src/Environment/String.h"

namespace kestrova {

class WildcardPattern {
public:
    WildcardPattern() = default;
    WildcardPattern(const String& pattern, const String& marker);
    WildcardPattern(const WildcardPattern& other) = default;

    void setPattern(const String& pattern);
    WildcardPattern& operator=(const String& pattern) {
        setPattern(pattern);
        return *this;
    }
    WildcardPattern& operator=(const WildcardPattern& other);

    bool matches(const String& name) const;
    // matches(name.toLower()) for a pattern in lower case; an ASCII name is compared letter by letter
    // in lower case without making the copy.
    bool matchesLowered(const String& name) const;
    String toString() const;

    const String& getMarker() const { return marker_; }
    const String& getLeading() const { return leading_; }
    const String& getMiddle() const { return middle_; }
    const String& getTrailing() const { return trailing_; }
    bool isExact() const { return exact_; }
    bool matchesAll() const { return matchAll_; }

private:
    String marker_;
    String leading_;
    String middle_;
    String trailing_;
    bool exact_ = false;
    bool matchAll_ = true;
};

} // namespace kestrova
