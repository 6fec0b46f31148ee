#pragma once
// A value proxy of an enumeration written as one of a fixed list of words. A value outside the list has
// no text (the write fails); a word that is none of the list never fails the read: it takes the given
// fallback value, or leaves the value as it was when there is none.
#include "Src/Environment/String.h"
#include "shipping/XMLProxies.h"

#include <cstddef>
#include <optional>

namespace keynotes {

template <class E, std::size_t N> class WordProxy : public kestrova::XMLUnit, public kestrova::ProxyMemory {
public:
    WordProxy(E* member, const char* tag, const char* const (&words)[N], std::optional<E> fallback)
        : member_(member), tag_(tag), words_(words), fallback_(fallback) {}

    bool getText(kestrova::String& out) override {
        const auto index = static_cast<std::size_t>(*member_);
        if (index >= N)
            return false;
        out.append(words_[index], -1);
        return true;
    }
    bool setText(const kestrova::String& text) override {
        for (std::size_t i = 0; i < N; ++i) {
            if (text == words_[i]) {
                *member_ = static_cast<E>(i);
                return true;
            }
        }
        if (fallback_)
            *member_ = *fallback_;
        return true;
    }
    void clear() override {}
    const char* getName() const override { return tag_; }

private:
    E* member_;
    const char* tag_;
    const char* const (&words_)[N];
    std::optional<E> fallback_;
};

} // namespace keynotes
