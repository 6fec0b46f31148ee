#pragma once
// KeynoteSelector: the tool that lets the user pick keynotes for another tool. It answers every
// ('KNDE','SKNE') event with the "Keynote Selection" dialog and, when the user chose with OK, replies
// a UserIndexList<Keynote, KeynoteDatabase>::Message holding the chosen keys. A SelectKeynotesEvent
// asks for one keynote or several; any other event of the pair for one.
#include "data/KeynoteEvents.h"

#include "Src/Environment/Event.h"

namespace keynotes {

class SelectKeynotesEvent : public kestrova::Event {
public:
    explicit SelectKeynotesEvent(bool singleSelection, kestrova::Receiver* receiver = nullptr)
        : Event(kestrova::EventType(kCategory, kind::SelectKeynotes), receiver), singleSelection_(singleSelection) {}

    bool isSingleSelection() const { return singleSelection_; }

private:
    bool singleSelection_;
};

class KeynoteSelector : public CommandTool {
public:
    KeynoteSelector() : CommandTool(kCategory, {kind::SelectKeynotes}) {}
    // Consumed whatever the user does.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
