#pragma once
// Swap Object: the selected doors, lamps, objects and windows take the part their host tool is set
// to, and the selected timbers the part of the add-on's framing tool. The elements keep their place and
// carry their values over to the new part where it has a parameter of the same name; a summary
// dialog shows what will be swapped first. The swapped timbers go to the repair command, published
// as its event inside the same undo step.
#include "data/HalvenkEvents.h"
#include "timber/CraftedObject.h"
#include "timber/GroupedTimbers.h"

#include "Src/Environment/Event.h"
#include "elements/Door.h"
#include "elements/ElementSelection.h"
#include "elements/Lamp.h"
#include "elements/Object.h"
#include "elements/Window.h"
#include "interface/Dialog.h"
#include "presets/Transaction.h"

#include <array>
#include <memory>

namespace kestrova {
class ComponentSource;
class StaticText;
} // namespace kestrova

namespace halvenk {

// A timber selection that is also the repair command's event: publishing it hands the repair its
// timbers.
class IssuedTimber : public TimberSelection, public Event {
public:
    IssuedTimber() : Event(EventType(kCategory, kind::UpdateSpots)) {}
    ~IssuedTimber() override = default;
};

// Gives every element of the list the template's part (values kept where the part has them) and writes
// the list back; nothing when the list is empty or the template has no part.
template <class T> void swapParts(ElementSelection<T>& list, ComponentElem& part, Drawing& drawing);
// The same for timbers, each also given its identifier again and the framing tool's variation.
void swapTimbers(TimberSelection& timbers, FramingMember& part, Drawing& drawing);

class SwapComponentTransaction : public Transaction {
public:
    // The templates are read from the tools' defaults now.
    SwapComponentTransaction();
    ~SwapComponentTransaction() override;

    // Sorts the selected elements into the five lists and asks the user; false when nothing suitable
    // is selected or the dialog is cancelled.
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

private:
    // Keeps the element in the first list that takes it; false when none does.
    bool sort(Element* element);

    Drawing* drawing = nullptr;
    ElementSelection<Door> doors;
    ElementSelection<Lamp> lamps;
    ElementSelection<Object> objects;
    ElementSelection<Window> windows;
    IssuedTimber timbers;
    std::unique_ptr<Door> doorTemplate;
    std::unique_ptr<Lamp> lampTemplate;
    std::unique_ptr<Object> objectTemplate;
    std::unique_ptr<Window> windowTemplate;
    std::unique_ptr<FramingMember> framingTemplate;
};

// The summary: per row (door, lamp, object, framing, window) the count and, for a row above 0, the
// part it will be swapped to.
class SwapDialog : public Dialog {
public:
    static constexpr std::int16_t DialogId = 32528;
    enum Row { kDoor, kLamp, kObject, kFraming, kWindow, kRows };

    // Counts and template parts per row; a null part shows no name.
    SwapDialog(const std::array<int, kRows>& counts, const std::array<ComponentSource*, kRows>& parts);
    ~SwapDialog() override;

protected:
    void onOpen() override;
    void onOpened() override;

private:
    std::array<int, kRows> counts;
    std::array<String, kRows> names;
    std::array<StaticText*, kRows> countTexts{}; // owned by the panel
    std::array<StaticText*, kRows> nameTexts{};
};

} // namespace halvenk
