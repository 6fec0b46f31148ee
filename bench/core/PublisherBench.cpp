// Publishing to 10 (category, kind) pairs of 5 subscribers each, none consuming, against Boost.Signals2
// with 10 signals of 5 slots connected in priority groups. One iteration publishes once to each pair.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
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
        return false;
    }
    kestrova::EventType type;
    long count = 0;
};

kestrova::EventType pairType(int i) {
    return {kestrova::fourCC("BNCH"), std::uint32_t(i + 1)};
}

void Publish_kestrova(benchmark::State& state) {
    kestrova::Publisher publisher;
    std::vector<std::unique_ptr<Counting>> subscribers;
    for (int i = 0; i < Pairs; ++i)
        for (int k = 0; k < PerPair; ++k) {
            subscribers.push_back(std::make_unique<Counting>(pairType(i), std::uint16_t(k)));
            publisher.subscribe(subscribers.back().get());
        }
    std::vector<kestrova::Event> events;
    for (int i = 0; i < Pairs; ++i)
        events.emplace_back(pairType(i));
    for (auto _ : state)
        for (auto& e : events)
            benchmark::DoNotOptimize(publisher.publish(e));
    state.SetItemsProcessed(state.iterations() * Pairs);
}

void Publish_peer(benchmark::State& state) {
    std::array<boost::signals2::signal<void(kestrova::Event&)>, Pairs> signals;
    std::vector<long> counts(Pairs * PerPair);
    for (int i = 0; i < Pairs; ++i)
        for (int k = 0; k < PerPair; ++k) {
            long* count = &counts[std::size_t(i * PerPair + k)];
            signals[std::size_t(i)].connect(PerPair - k,
                                            [count](kestrova::Event&) { benchmark::DoNotOptimize(++*count); });
        }
    std::vector<kestrova::Event> events;
    for (int i = 0; i < Pairs; ++i)
        events.emplace_back(pairType(i));
    for (auto _ : state)
        for (int i = 0; i < Pairs; ++i)
            signals[std::size_t(i)](events[std::size_t(i)]);
    state.SetItemsProcessed(state.iterations() * Pairs);
}

} // namespace

BENCHMARK(Publish_kestrova)->Name("PublisherPublish/kestrova");
BENCHMARK(Publish_peer)->Name("PublisherPublish/peer");

BENCHMARK_MAIN();
