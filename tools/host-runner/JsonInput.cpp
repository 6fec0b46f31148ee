#include "JsonInput.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace runner {
namespace {

// Where the parser is, as a key path: each open object with its last key, each open array with the
// number of its items read so far.
class PathTracker {
public:
    // Thrown from the parse when a list or object opens deeper than MaxNesting.
    struct TooDeep {};

    bool event(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            if (levels_.size() == MaxNesting)
                throw TooDeep{};
            levels_.emplace_back().array = event == Json::parse_event_t::array_start;
            break;
        case Json::parse_event_t::key: {
            Level& top = levels_.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second && duplicate_.empty())
                duplicate_ = path();
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            levels_.pop_back();
            countItem();
            break;
        case Json::parse_event_t::value:
            countItem();
            break;
        }
        return true;
    }
    // The path of the value being read now.
    std::string path() const {
        std::string p;
        for (const Level& l : levels_)
            p = l.array ? indexPath(p, l.items) : childPath(p, l.key);
        return p;
    }
    const std::string& duplicate() const { return duplicate_; }

private:
    struct Level {
        bool array = false;
        std::size_t items = 0;
        std::string key;
        std::set<std::string> keys;
    };
    void countItem() {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().items;
    }
    std::vector<Level> levels_;
    std::string duplicate_;
};

// The library's message without its "[json.exception...] parse error at " prefix.
std::string plainMessage(const std::string& what) {
    std::string m = what;
    if (const auto close = m.find("] "); m.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        m.erase(0, close + 2);
    if (m.rfind("parse error at ", 0) == 0)
        m.erase(0, 15);
    return m;
}

} // namespace

std::string childPath(const std::string& parent, std::string_view key) {
    // A key that would not read back as one path step (empty, or holding a control character, a
    // quote, a '.' or a bracket) is written as a quoted, escaped index, so a refusal stays one line.
    const bool plain = !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '"' || c == '.' || c == '[' || c == ']' || c == '\\';
    });
    if (!plain)
        return parent + "[" + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + "]";
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string quoted(const std::string& text) {
    // Escaped, so a text holding a line break or a quote stays one line of a message or log.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string indexPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

std::string shortPath(const std::string& path) {
    constexpr std::size_t Longest = 120, Ends = 50;
    if (path.size() <= Longest)
        return path;
    // Whole components at both ends: the head up to a '.' or '[', the tail from one.
    std::size_t head = path.find_last_of(".[", Ends);
    std::size_t tail = path.find_first_of(".[", path.size() - Ends);
    if (head == std::string::npos || head == 0)
        head = Ends;
    if (tail == std::string::npos)
        tail = path.size() - Ends;
    return path.substr(0, head) + "..." + path.substr(tail);
}

std::string shortText(const Json& value) {
    constexpr std::size_t Longest = 40;
    // Written as dump() would write it, from the front, stopping once past Longest: a huge or deeply
    // nested value is never written whole. Each open list or object keeps its position.
    std::string s;
    struct Open {
        const Json* value;
        Json::const_iterator at;
    };
    std::vector<Open> open;
    const auto scalar = [&s](const Json& v) {
        if (v.is_string()) {
            // Only the text's front is written: it is cut below anyway.
            const std::string& text = v.get_ref<const std::string&>();
            s += Json(text.substr(0, Longest + 1)).dump(-1, ' ', false, Json::error_handler_t::replace);
        } else {
            s += v.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    };
    const auto enter = [&](const Json& v) {
        if (!v.is_structured()) {
            scalar(v);
            return;
        }
        s += v.is_array() ? '[' : '{';
        open.push_back({&v, v.cbegin()});
    };
    enter(value);
    while (!open.empty() && s.size() <= Longest) {
        Open& top = open.back();
        if (top.at == top.value->cend()) {
            s += top.value->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (top.at != top.value->cbegin())
            s += ',';
        const Json::const_iterator item = top.at++;
        if (top.value->is_object())
            s += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
        enter(*item);
    }
    if (s.size() > Longest) {
        std::size_t cut = Longest;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // keep whole characters
        s = s.substr(0, cut) + "...";
    }
    return s;
}

void refuse(const std::string& origin, const std::string& path, const std::string& reason) {
    throw InputError(origin + ": " + (path.empty() ? "" : path + ": ") + reason);
}

Json parseDocument(const std::string& text, const std::string& origin, const char* what) {
    PathTracker tracker;
    Json doc;
    try {
        doc = Json::parse(text,
                          [&](int, Json::parse_event_t event, Json& parsed) { return tracker.event(event, parsed); });
    } catch (const Json::out_of_range& e) {
        // A number beyond every number type (1e400): the library names the number, we name its place.
        std::string m = e.what();
        const auto open = m.find('\''), close = m.rfind('\'');
        const std::string number =
            open != std::string::npos && close > open ? m.substr(open + 1, close - open - 1) : "";
        refuse(origin, tracker.path(), number + " is out of range");
    } catch (const PathTracker::TooDeep&) {
        refuse(origin, shortPath(tracker.path()),
               "lists and objects nest deeper than " + std::to_string(MaxNesting) + " levels");
    } catch (const Json::exception& e) {
        throw InputError(origin + ": not a " + what + " (" + plainMessage(e.what()) + ")");
    }
    if (!tracker.duplicate().empty())
        refuse(origin, tracker.duplicate(), "the key is given twice");
    return doc;
}

long long wholeNumber(const Json& value, const std::string& origin, const std::string& path, long long min,
                      long long max) {
    const auto range = [&] { return " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")"; };
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const long long v = value.get<long long>();
        if (v < min || v > max)
            refuse(origin, path, shortText(value) + range());
        return v;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        // The parser reads every non-negative integer as unsigned: a range may start above 0.
        if (v > static_cast<unsigned long long>(max) || (min > 0 && v < static_cast<unsigned long long>(min)))
            refuse(origin, path, shortText(value) + range());
        return static_cast<long long>(v);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            refuse(origin, path, shortText(value) + " is not a whole number");
        // Compared as doubles: min and max convert exactly enough to bound every double in range.
        if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2233720368547758e18)
            refuse(origin, path, shortText(value) + range());
        return static_cast<long long>(d);
    }
    refuse(origin, path, "must be a whole number, not " + shortText(value));
}

double realNumber(const Json& value, const std::string& origin, const std::string& path) {
    if (!value.is_number())
        refuse(origin, path, "must be a number, not " + shortText(value));
    return value.get<double>();
}

Fields::Fields(const Json& value, std::string origin, std::string path)
    : value_(value), origin_(std::move(origin)), path_(std::move(path)) {
    if (!value_.is_object())
        runner::refuse(origin_, path_, "must be an object, not " + shortText(value_));
}

const Fields& Fields::allow(std::span<const std::string_view> keys) const {
    for (const auto& [key, v] : value_.items()) {
        bool known = false;
        for (std::string_view k : keys)
            known = known || k == key;
        if (!known)
            refuse(key, "unknown key");
    }
    return *this;
}

const Json* Fields::find(const char* key) const {
    const auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

const Json& Fields::required(const char* key) const {
    const Json* v = find(key);
    if (!v)
        refuse(key, "missing");
    return *v;
}

void Fields::refuse(std::string_view key, const std::string& reason) const {
    runner::refuse(origin_, path(key), reason);
}

double Fields::real(const char* key, double fallback) const {
    const Json* v = find(key);
    return v ? realNumber(*v, origin_, path(key)) : fallback;
}

bool Fields::boolean(const char* key, bool fallback) const {
    const Json* v = find(key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        refuse(key, "must be true or false, not " + shortText(*v));
    return v->get<bool>();
}

std::string Fields::text(const char* key, std::string fallback) const {
    return find(key) ? text(key) : fallback;
}

std::string Fields::text(const char* key) const {
    const Json& v = required(key);
    if (!v.is_string())
        refuse(key, "must be a text in quotes, not " + shortText(v));
    return v.get<std::string>();
}

Fields Fields::object(const char* key) const {
    return Fields(required(key), origin_, path(key));
}

const Json& Fields::list(const char* key) const {
    const Json& v = required(key);
    if (!v.is_array())
        refuse(key, "must be a list [...], not " + shortText(v));
    return v;
}

std::uint32_t fourCharacters(const std::string& text) {
    std::uint32_t v = 0;
    for (char c : text)
        v = (v << 8) | std::uint8_t(c);
    return v;
}

} // namespace runner
