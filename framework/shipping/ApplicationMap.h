#pragma once
// ApplicationMap<T>: runs of a value over a text, an ordered map from a character position to an owned
// value. The entry at key k covers positions k up to the next entry's key; the last one reaches the end
// of the text. A new map holds one default value at key 0.
#include <cstdint>
#include <iterator>
#include <map>

namespace kestrova {

// The value a new run map starts with; specialised where a run's default is not T's default.
template <class T> struct RunDefault {
    static T* make() { return new T(); }
};

template <class T> class ApplicationMap : public std::map<std::uint32_t, T*> {
public:
    using Base = std::map<std::uint32_t, T*>;
    using iterator = typename Base::iterator;
    using const_iterator = typename Base::const_iterator;
    static constexpr std::uint32_t ToEnd = std::uint32_t(-1);

    ApplicationMap() { Base::emplace(0, RunDefault<T>::make()); }
    ApplicationMap(const ApplicationMap& other) : Base() { copyFrom(other); }
    ApplicationMap& operator=(const ApplicationMap& other) {
        if (this != &other) {
            ApplicationMap copy(other);
            deleteAll();
            Base::swap(copy);
        }
        return *this;
    }
    virtual ~ApplicationMap() { deleteAll(); }

    void deleteAll() {
        for (auto& entry : *this)
            delete entry.second;
        Base::clear();
    }

    // The first value stays as the only one, at key 0; an empty map gets a default value.
    void reset() {
        if (Base::empty()) {
            Base::emplace(0, RunDefault<T>::make());
            return;
        }
        T* first = Base::begin()->second;
        for (auto it = std::next(Base::begin()); it != Base::end(); ++it)
            delete it->second;
        Base::clear();
        Base::emplace(0, first);
    }

    // The entries meeting the positions [start, start + count): from the entry with the greatest key not
    // above start (the first entry when there is none) up to the first entry whose key is at least
    // start + count. Empty for count 0; count ToEnd reaches the end of the map.
    std::pair<iterator, iterator> getRange(std::uint32_t start, std::uint32_t count) {
        if (count == 0)
            return {Base::end(), Base::end()};
        auto first = Base::upper_bound(start);
        if (first != Base::begin())
            --first;
        auto last =
            count == ToEnd || std::uint64_t(start) + count > ToEnd ? Base::end() : Base::lower_bound(start + count);
        if (first != Base::end() && last != Base::end() && first->first >= last->first)
            return {Base::end(), Base::end()};
        return {first, last};
    }

    // Puts value over [start, start + count) of a text of textLength characters (count ToEnd: to the end).
    // A start at or beyond the end changes nothing, except that an empty text with a run takes the value.
    void apply(const T& value, std::uint32_t start, std::uint32_t count, std::uint32_t textLength) {
        if (start < textLength) {
            if (count == ToEnd || std::uint64_t(start) + count > textLength)
                count = textLength - start;
            auto [first, last] = getRange(start, count);
            if (first == last)
                return;
            const std::uint32_t end = start + count;
            T* continued = nullptr;
            if (end < textLength && (last == Base::end() || last->first > end))
                continued = new T(*std::prev(last)->second);
            if (first->first < start)
                ++first;
            for (auto it = first; it != last; ++it)
                delete it->second;
            Base::erase(first, last);
            if (continued)
                put(end, continued);
            put(start, new T(value));
        } else if (textLength == 0 && !Base::empty()) {
            *Base::begin()->second = value;
        }
    }

    // This map becomes copies of other's runs meeting [start, start + count), keyed from start.
    void copyRange(const ApplicationMap& other, std::uint32_t start, std::uint32_t count) {
        deleteAll();
        auto [first, last] = const_cast<ApplicationMap&>(other).getRange(start, count);
        for (auto it = first; it != last; ++it)
            put(it->first < start ? 0 : it->first - start, new T(*it->second));
    }

    // Removes the runs whose start, as a byte offset of text, is not below byteCount.
    template <class Text> void truncate(const Text& text, unsigned byteCount) {
        for (auto it = Base::begin(); it != Base::end(); ++it) {
            if (static_cast<unsigned>(text.getByteLength(static_cast<int>(it->first))) >= byteCount) {
                for (auto rest = it; rest != Base::end(); ++rest)
                    delete rest->second;
                Base::erase(it, Base::end());
                return;
            }
        }
    }

    // Removes the runs that start at or after position.
    void cut(std::uint32_t position) {
        for (auto it = Base::lower_bound(position); it != Base::end(); ++it)
            delete it->second;
        Base::erase(Base::lower_bound(position), Base::end());
    }

    // Takes ownership of value at key, replacing (and deleting) a value there.
    void put(std::uint32_t key, T* value) {
        auto [it, inserted] = Base::emplace(key, value);
        if (!inserted) {
            delete it->second;
            it->second = value;
        }
    }

private:
    void copyFrom(const ApplicationMap& other) {
        try {
            for (const auto& [key, value] : other)
                Base::emplace(key, new T(*value));
        } catch (...) {
            deleteAll();
            throw;
        }
    }
};

} // namespace kestrova
