#pragma once
// CommandTool: a subscriber of the (category, kind) pairs it is made with that consumes nothing. A
// product's tools start on it, so that a command whose tool does not act yet answers false; a tool
// that acts overrides handleEvent.
#include <initializer_list>
#include <vector>

#include "Src/Environment/Subscriber.h"

namespace kestrova {

class CommandTool : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.insert(types.end(), pairs_.begin(), pairs_.end()); }
    bool handleEvent(Event&) override { return false; }

    const EventTypeList& getPairs() const { return pairs_; }

protected:
    explicit CommandTool(std::initializer_list<EventType> pairs) : pairs_(pairs) {}
    // Kinds of one category.
    CommandTool(std::uint32_t category, std::initializer_list<std::uint32_t> kinds) {
        for (const std::uint32_t kind : kinds)
            pairs_.emplace_back(category, kind);
    }

private:
    EventTypeList pairs_;
};

} // namespace kestrova
