#pragma once
// Reading the runner's JSON files strictly: every value is taken exactly or refused with one line that
// names the file, the key's path in it (jq style: project.userId, actions[2].menu.id, counted from 0) and
// the value. A format adds a key by naming it in its object's allow() list and reading it with Fields.
#include <concepts>
#include <initializer_list>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace runner {

using Json = nlohmann::json;

// A project or scenario file that cannot be used; what() is the one line shown to the user.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The deepest nesting of lists and objects a file may have: deeper input is refused while it is read,
// before anything walks it.
constexpr std::size_t MaxNesting = 1000;

// Parses a whole document. Syntax errors name the line and column; a number too large for any number
// type, a key given twice and a nesting deeper than MaxNesting name their path. Throws InputError
// ("<origin>: not a <what> (...)" for text that is no JSON at all).
Json parseDocument(const std::string& text, const std::string& origin, const char* what);

std::string childPath(const std::string& parent, std::string_view key); // "project" + "userId"
std::string indexPath(const std::string& parent, std::size_t index);    // "actions" + 2 -> "actions[2]"
std::string shortText(const Json& value);       // the value as written, its first 40 bytes at most
std::string quoted(const std::string& text);     // the text in double quotes, escaped as JSON writes it
std::string shortPath(const std::string& path); // a path for a message: a long one keeps its two ends

[[noreturn]] void refuse(const std::string& origin, const std::string& path, const std::string& reason);

// A whole number of T's range, else InputError naming origin, path and value. A number written with a
// fraction part of zero (2.0) is that whole number.
long long wholeNumber(const Json& value, const std::string& origin, const std::string& path, long long min,
                      long long max);
template <std::integral T> T wholeNumber(const Json& value, const std::string& origin, const std::string& path) {
    static_assert(sizeof(T) < sizeof(long long) || std::is_signed_v<T>, "a range beyond long long");
    return T(wholeNumber(value, origin, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Any number (a length, a level), else InputError naming origin, path and value.
double realNumber(const Json& value, const std::string& origin, const std::string& path);
// A four-character code as its 32-bit value, the first character the most significant byte.
std::uint32_t fourCharacters(const std::string& text);

// One object of a document, read key by key.
class Fields {
public:
    // Throws InputError unless value is an object.
    Fields(const Json& value, std::string origin, std::string path);

    // Refuses any key not in the list, naming the first such key.
    const Fields& allow(std::initializer_list<std::string_view> keys) const {
        return allow(std::span<const std::string_view>(keys.begin(), keys.size()));
    }
    const Fields& allow(std::span<const std::string_view> keys) const; // a list built at run time

    bool has(const char* key) const { return value_.contains(key); }
    const Json* find(const char* key) const; // null when absent
    const Json& required(const char* key) const;
    std::string path(std::string_view key) const { return childPath(path_, key); }
    const std::string& path() const { return path_; }
    const std::string& origin() const { return origin_; }
    [[noreturn]] void refuse(std::string_view key, const std::string& reason) const;

    template <std::integral T> T number(const char* key, T fallback) const {
        const Json* v = find(key);
        return v ? wholeNumber<T>(*v, origin_, path(key)) : fallback;
    }
    template <std::integral T> T number(const char* key) const {
        return wholeNumber<T>(required(key), origin_, path(key));
    }
    double real(const char* key, double fallback) const;
    bool boolean(const char* key, bool fallback) const;
    std::string text(const char* key, std::string fallback) const;
    std::string text(const char* key) const;
    Fields object(const char* key) const; // the key's object (required)
    const Json& json() const { return value_; }
    const Json& list(const char* key) const; // the key's array (required)

private:
    const Json& value_;
    std::string origin_;
    std::string path_;
};

} // namespace runner
