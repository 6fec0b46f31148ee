// Publishing to 10 (category, kind) pairs of 5 subscribers each, none consuming, against Boost.Signals2
// with 10 signals of 5 slots connected in priority groups. One iteration publishes once to each pair. Before
// timing, one round on each side records which subscriber was called in what order: the two must agree.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2.hpp>

#include "Src/Environment/Publisher.h"

namespace {

constexpr int Pairs = 10;
constexpr int PerPair = 5;

class Counting : public kestrova::Subscriber {
public:
    Counting(kestrova::EventType type, std::uint16_t p) : type(type) { priority = p; }
    void getEventTypes(kestrova::EventTypeList& types) override { types.push_back(type); }
    bool handleEvent(kestrova::Event&) override {
        benchmark::DoNotOptimize(++count);
        if (calls)
            calls->push_back(char('A' + id));
        return false;
    }
    kestrova::EventType type;
    long count = 0;
    int id = 0;
    std::string* calls = nullptr; // the order of calls, while the sides are compared
};

kestrova::EventType pairType(int i) {
    return {kestrova::fourCC("BNCH"), std::uint32_t(i + 1)};
}

// Our side: 50 subscribers of priority 0 to 4 in each pair; calls, when given, records each call.
struct OurSide {
    explicit OurSide(std::string* calls = nullptr) {
        for (int i = 0; i < Pairs; ++i)
            for (int k = 0; k < PerPair; ++k) {
                subscribers.push_back(std::make_unique<Counting>(pairType(i), std::uint16_t(k)));
                subscribers.back()->id = i * PerPair + k;
                subscribers.back()->calls = calls;
                publisher.subscribe(subscribers.back().get());
            }
        for (int i = 0; i < Pairs; ++i)
            events.emplace_back(pairType(i));
    }
    void round() {
        for (auto& e : events)
            benchmark::DoNotOptimize(publisher.publish(e));
    }
    kestrova::Publisher publisher;
    std::vector<std::unique_ptr<Counting>> subscribers;
    std::vector<kestrova::Event> events;
};

// The peer: a signal per pair, its slots in groups so that the higher priority runs first.
struct PeerSide {
    explicit PeerSide(std::string* calls = nullptr) : counts(Pairs * PerPair) {
        for (int i = 0; i < Pairs; ++i)
            for (int k = 0; k < PerPair; ++k) {
                long* count = &counts[std::size_t(i * PerPair + k)];
                const char id = char('A' + i * PerPair + k);
                signals[std::size_t(i)].connect(PerPair - k, [count, calls, id](kestrova::Event&) {
                    benchmark::DoNotOptimize(++*count);
                    if (calls)
                        calls->push_back(id);
                });
            }
        for (int i = 0; i < Pairs; ++i)
            events.emplace_back(pairType(i));
    }
    void round() {
        for (int i = 0; i < Pairs; ++i)
            signals[std::size_t(i)](events[std::size_t(i)]);
    }
    std::array<boost::signals2::signal<void(kestrova::Event&)>, Pairs> signals;
    std::vector<long> counts;
    std::vector<kestrova::Event> events;
};

bool agreed(benchmark::State& state) {
    return paircheck::agreed(state, "PublisherPublish", [] {
        std::string ours, peer;
        OurSide(&ours).round();
        PeerSide(&peer).round();
        return paircheck::difference(ours, peer, "call orders");
    });
}

void Publish_kestrova(benchmark::State& state) {
    if (!agreed(state))
        return;
    OurSide side;
    for (auto _ : state)
        side.round();
    state.SetItemsProcessed(state.iterations() * Pairs);
}

void Publish_peer(benchmark::State& state) {
    if (!agreed(state))
        return;
    PeerSide side;
    for (auto _ : state)
        side.round();
    state.SetItemsProcessed(state.iterations() * Pairs);
}

} // namespace

BENCHMARK(Publish_kestrova)->Name("PublisherPublish/kestrova");
BENCHMARK(Publish_peer)->Name("PublisherPublish/peer");

BENCHMARK_MAIN();
