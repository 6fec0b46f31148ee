// The request table: every registered (family, code) reaches its own handler however many share it,
// a code registered again answers through its new handler, and an unregistered one answers
// NoTableEntry.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hostapi/Codes.h"
#include "standin/Dispatcher.h"

namespace {

using hostapi::Family;

hostapi::Result ask(const standin::Dispatcher& d, Family family, std::uint32_t code) {
    standin::Request r;
    r.family = family;
    r.code = code;
    return d.dispatch(r);
}

TEST(Dispatcher, EachCodeReachesItsOwnHandlerAsTheTableGrows) {
    standin::Dispatcher d;
    EXPECT_FALSE(d.has(Family::Database, 0)) << "an empty table";
    EXPECT_EQ(ask(d, Family::Database, 0), hostapi::err::NoTableEntry);
    // Codes of every family, close together and far apart, code 0 among them: several times the
    // table's first size, so it grows and probes past taken slots.
    std::vector<std::pair<Family, std::uint32_t>> keys;
    for (int f = 1; f <= 10; ++f)
        for (std::uint32_t c : {0u, 1u, 2u, hostapi::fourCC("PROJ"), hostapi::fourCC("PROK"), 0xFFFFFFFFu})
            keys.emplace_back(Family(f), c);
    for (std::uint32_t c = 1; c <= 200; ++c)
        keys.emplace_back(Family::Goodies, c * 64);
    for (std::size_t i = 0; i < keys.size(); ++i)
        d.add(keys[i].first, keys[i].second, [i](standin::Request&) { return hostapi::Result(1000 + i); });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(d.has(keys[i].first, keys[i].second)) << i;
        EXPECT_EQ(ask(d, keys[i].first, keys[i].second), hostapi::Result(1000 + i)) << i;
    }
    // The same code in a family that did not register it, and codes next to registered ones.
    for (const auto& [family, code] : {std::pair{Family::Goodies, 65u}, std::pair{Family::Goodies, 201u * 64},
                                       std::pair{Family::Database, 3u}, std::pair{Family(11), 0u}}) {
        EXPECT_FALSE(d.has(family, code)) << code;
        EXPECT_EQ(ask(d, family, code), hostapi::err::NoTableEntry) << code;
    }
    // Registered again: the new handler answers, the others keep theirs.
    d.add(Family::Model3D, hostapi::fourCC("PROJ"), [](standin::Request&) { return hostapi::Result(7); });
    EXPECT_EQ(ask(d, Family::Model3D, hostapi::fourCC("PROJ")), 7);
    EXPECT_EQ(ask(d, Family::Environment, hostapi::fourCC("PROJ")), hostapi::Result(1000 + 3));
}

TEST(Dispatcher, AQuietRequestTakesTheDirectFormOnlyWhereTheHandlerHasOne) {
    standin::Dispatcher d;
    const std::uint32_t code = hostapi::fourCC("G3DC");
    int context = 0;
    // The plain function sees the request; the direct form the request's own arguments.
    const standin::HandlerFunction function = [](void* c, standin::Request& r) {
        *static_cast<int*>(c) += 1;
        return hostapi::Result(r.logged ? 10 : 11) + (r.p2 == &r ? 0 : 100);
    };
    const standin::DirectFunction direct = [](void* c, Family family, std::uint32_t asked, void* p1, void*, void* p3) {
        *static_cast<int*>(c) += 1000;
        return hostapi::Result(p1 == p3 ? 20 : 21) + (asked == hostapi::fourCC("G3DC") ? 0 : 200) +
               (family == Family::Model3D || family == Family::Goodies ? 0 : 400);
    };
    d.add(Family::Model3D, code, function, &context, direct);
    int p = 0;
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Model3D, code, &p, nullptr, &p), 20);
    EXPECT_EQ(context, 1000);
    standin::Request r;
    r.family = Family::Model3D;
    r.code = code;
    r.p2 = &r;
    EXPECT_EQ(d.dispatch(r), 10) << "the logged road calls the function";
    EXPECT_EQ(context, 1001);
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Model3D, code + 1, &p, nullptr, &p), hostapi::err::NoTableEntry);

    // Without a direct form the function answers, given the pointers, the caller and no log.
    const auto* caller = reinterpret_cast<standin::LoadedAddon*>(&p);
    d.add(Family::Model3D, code, [caller, &p](standin::Request& q) {
        return hostapi::Result(q.caller == caller && q.p1 == &p && q.p3 == &p && !q.logged ? 30 : 31);
    });
    EXPECT_EQ(d.dispatchDirect(const_cast<standin::LoadedAddon*>(caller), Family::Model3D, code, &p, nullptr, &p), 30);
    d.add(Family::Model3D, code, function, &context);
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Model3D, code, &p, &p, &p), 111);
    // A null function adds nothing, and leaves the code's handler as it was.
    d.add(Family::Model3D, code, nullptr, &context, direct);
    d.add(Family::Goodies, code, nullptr, &context, direct);
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Model3D, code, &p, &p, &p), 111);
    EXPECT_FALSE(d.has(Family::Goodies, code));

    // A code asked for before it has a handler, and one asked for while the table grows, answer
    // through the handler they have now.
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Goodies, code, &p, &p, &p), hostapi::err::NoTableEntry);
    d.add(Family::Goodies, code, function, &context, direct);
    EXPECT_EQ(d.dispatchDirect(nullptr, Family::Goodies, code, &p, &p, &p), 20);
    for (std::uint32_t c = 1; c <= 100; ++c) {
        d.add(Family::Interface, c, [c](standin::Request&) { return hostapi::Result(c); });
        ASSERT_EQ(d.dispatchDirect(nullptr, Family::Goodies, code, &p, &p, &p), 20) << c;
        ASSERT_EQ(d.dispatchDirect(nullptr, Family::Interface, c, &p, &p, &p), hostapi::Result(c));
    }

    // Two codes with direct forms asked in turn: each reaches its own form and context.
    int other = 0;
    d.add(Family::Model3D, code, function, &other, direct);
    context = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(d.dispatchDirect(nullptr, Family::Model3D, code, &p, &p, &p), 20);
        EXPECT_EQ(d.dispatchDirect(nullptr, Family::Goodies, code, &p, nullptr, &p), 20);
    }
    EXPECT_EQ(other, 3000);
    EXPECT_EQ(context, 3000);
}

} // namespace
