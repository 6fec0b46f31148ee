// The member description of the element records: complete (no member left out, in declaration order)
// and usable by several callers (parallel visits, every member reached by the filler).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "standin/RecordMembers.h"

namespace {

// The byte ranges of a record's listed members in declaration order; a member not listed shows as a
// gap larger than the padding before the next member (or at the end of the record).
struct Span {
    std::string name;
    std::size_t begin;
    std::size_t size;
    std::size_t align;
};

// The number of data members each struct of the record headers declares, read from the headers'
// text: what the layout cannot see (a flag where there was padding) the count does.
const std::map<std::string, std::size_t>& declaredMembers() {
    static const std::map<std::string, std::size_t> counts = [] {
        std::map<std::string, std::size_t> out;
        for (const char* file : {"/host/include/hostapi/Elements.h", "/host/include/hostapi/TextLine.h",
                                 "/host/include/hostapi/GeometryRecords.h"}) {
            std::ifstream in(std::string(KESTROVA_SOURCE_DIR) + file);
            std::stringstream text;
            text << in.rdbuf();
            const std::string all = text.str();
            const std::regex structs(R"(\nstruct (\w+) \{\n([\s\S]*?)\n\};)");
            for (auto it = std::sregex_iterator(all.begin(), all.end(), structs); it != std::sregex_iterator(); ++it) {
                std::istringstream body((*it)[2].str());
                std::size_t count = 0;
                for (std::string line; std::getline(body, line);) {
                    line = line.substr(0, line.find("//"));
                    const bool function =
                        line.find('(') != std::string::npos && line.find("fourCC(") == std::string::npos;
                    if (line.find(';') != std::string::npos && !function)
                        ++count;
                }
                out[(*it)[1].str()] = count;
            }
        }
        return out;
    }();
    return counts;
}

std::string plainName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string text = status == 0 ? name.get() : mangled;
    const std::size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

template <class T> void checkLayout(std::set<std::string>& checked);

template <class M> void checkMemberType(std::set<std::string>& checked) {
    if constexpr (std::is_array_v<M>)
        checkMemberType<std::remove_all_extents_t<M>>(checked);
    else if constexpr (standin::Described<M>)
        checkLayout<M>(checked);
    else if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, std::string>)
        checkMemberType<typename M::value_type>(checked);
}

template <class T> void checkLayout(std::set<std::string>& checked) {
    if (!checked.insert(typeid(T).name()).second)
        return;
    T record{};
    const auto* base = reinterpret_cast<const unsigned char*>(&record);
    std::vector<Span> spans;
    standin::members(
        [&](std::string_view name, auto& member) {
            using M = std::remove_reference_t<decltype(member)>;
            spans.push_back({std::string(name), std::size_t(reinterpret_cast<const unsigned char*>(&member) - base),
                             sizeof(M), alignof(M)});
            checkMemberType<M>(checked);
        },
        record);
    ASSERT_FALSE(spans.empty()) << typeid(T).name();
    std::set<std::string> names;
    std::size_t end = 0;
    for (const Span& s : spans) {
        EXPECT_TRUE(names.insert(s.name).second) << typeid(T).name() << ": " << s.name << " is listed twice";
        EXPECT_GE(s.begin, end) << typeid(T).name() << ": " << s.name << " is out of declaration order";
        EXPECT_LT(s.begin - std::min(s.begin, end), s.align)
            << typeid(T).name() << ": a member before " << s.name << " is not listed";
        end = s.begin + s.size;
    }
    EXPECT_LT(sizeof(T) - end, alignof(T))
        << typeid(T).name() << ": a member after " << spans.back().name << " is not listed";
    const auto declared = declaredMembers().find(plainName(typeid(T).name()));
    ASSERT_NE(declared, declaredMembers().end()) << plainName(typeid(T).name());
    EXPECT_EQ(spans.size(), declared->second) << declared->first << ": members declared and listed";
}

TEST(RecordMembers, ListEveryMemberOfEveryRecordInDeclarationOrder) {
    std::set<std::string> checked;
    checkLayout<hostapi::ElementHeader>(checked);
    hostapi::ElementRecord e;
    std::vector<std::string> keys;
    standin::kindRecords(
        [&](std::string_view key, auto& record) {
            keys.emplace_back(key);
            checkLayout<std::remove_reference_t<decltype(record)>>(checked);
        },
        e);
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_GE(checked.size(), 45u); // the kind records and the records nested in them
}

// Every kind record's members reached: filling them changes the record, and a second filled record is
// equal to the first (the fill is a function of the defaults alone).
TEST(RecordMembers, FillerReachesEveryMemberAndParallelVisitsPairThem) {
    hostapi::ElementRecord filled;
    const hostapi::ElementRecord defaults;
    standin::kindRecords(
        [&](std::string_view key, auto& record, const auto& original) {
            unsigned n = 0;
            standin::fillMembers(record, original, n);
            EXPECT_FALSE(record == original) << key;
            // Each member on its own differs from its default.
            standin::members(
                [&](std::string_view name, const auto& member, const auto& def) {
                    EXPECT_FALSE(standin::sameValue(member, def)) << key << "." << name;
                },
                record, original);
        },
        filled, defaults);
    unsigned n = 0;
    hostapi::ElementHeader header;
    standin::fillMembers(header, hostapi::ElementHeader{}, n);
    EXPECT_FALSE(header == hostapi::ElementHeader{});
}

TEST(RecordMembers, TypesCarryTheirRecords) {
    namespace t = hostapi::elemtype;
    struct Case {
        std::int16_t type;
        std::vector<std::string_view> keys;
    };
    const Case cases[] = {{t::Wall, {"wall"}},
                          {t::Lamp, {"object"}},
                          {t::Skylight, {"opening"}},
                          {t::AngleDimension, {"dimension"}},
                          {t::Morph, {"freeForm"}},
                          {t::CurtainWallSegment, {"cwSegment", "cwSegmentContour"}},
                          {t::Circle, {"arc"}},
                          {t::Elevation, {"cutPlane"}},
                          {t::Camera, {}},
                          {t::Group, {}}};
    for (const Case& c : cases) {
        const auto keys = standin::recordKeys(c.type);
        EXPECT_TRUE(std::ranges::equal(keys, c.keys)) << c.type;
        for (std::string_view key : c.keys)
            EXPECT_TRUE(standin::carriesRecord(c.type, key));
    }
    // Every type from 1 to 45 with a record names only keys kindRecords knows.
    hostapi::ElementRecord e;
    std::set<std::string_view> known;
    standin::kindRecords([&](std::string_view key, auto&) { known.insert(key); }, e);
    std::set<std::string_view> used;
    for (std::int16_t type = 1; type <= 45; ++type)
        for (std::string_view key : standin::recordKeys(type)) {
            EXPECT_TRUE(known.count(key)) << key;
            used.insert(key);
        }
    EXPECT_EQ(used, known); // and every kind record has a type
}

} // namespace
