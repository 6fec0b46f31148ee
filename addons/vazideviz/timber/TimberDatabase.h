#pragma once
// The timber database keeps the timber elements in step with their library parts as the host tells
// of the elements it creates, copies, changes and edits, in series bracketed by a begin and an end:
// a new timber gets its identifier as its data block (so the factory knows its kind from then on), is
// turned along its longest side and, drawn in a section or elevation, moved onto the floor plan; copies
// get their identifier again at the end of the series; changed, resized and stretched timbers are
// refreshed and written back; an assembly edited with groups suspended is warned of at the end. It
// also registers the timber factory. There is one timber database at a time.
#include <array>
#include <cstdint>
#include <memory>

#include "elements/ChangeElementSubscriber.h"
#include "elements/EditElementSubscriber.h"
#include "elements/NewElementSubscriber.h"
#include "elements/SeriesSubscribers.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"

namespace kestrova {
class Drawing;
class Element;
class Publisher;
class StringParameter;
class String;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

class Crafted;

// The kind code of a host object or lamp: the first four bytes of its data block as they lie. False
// for other types, without a block or with one shorter than four bytes.
bool readKindCode(const ElementLink& link, std::uint32_t& code);
// Whether the code is the four characters of the text, in either order ("TCER" is "RECT").
bool isKind(std::uint32_t code, const char* text);

// The framing identifier of an object: its string parameter "ID", else "morvia_ID"; null for anything else.
StringParameter* identifierOf(Element& element);
// Stores the identifier's upper-case text (given back in text) as the element's data block, by which
// the factory knows its kind; false without an identifier.
bool storeIdentifier(Element& element, String& text);

class TimberDatabase {
public:
    // Registers the factory for objects and lamps ahead of the standard classes; makes the three
    // groups of subscribers (objects of the add-on's tool, lamps, objects) and subscribes them to the
    // add-on.
    TimberDatabase();
    // Unsubscribes and deletes the subscribers, each group last made first.
    virtual ~TimberDatabase();
    TimberDatabase(const TimberDatabase&) = delete;
    TimberDatabase& operator=(const TimberDatabase&) = delete;

    // The timber factory: the class of the element's kind code, null for an element of no kind or
    // whose part has no anchor scheme. The caller owns the element.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // A new element's identifier stored, the element made its timber class, moved from a section onto
    // the plan, turned along its longest side, and written back. False when it is no timber.
    bool setUpNewTimber(const ElementLink& link);
    bool refreshTimber(const ElementLink& link);
    bool applyEditRequests(const ElementLink& link);
    static void restoreCopiedIDs(const ElementLinkList& links, Drawing& drawing);

    class BeginTimber;
    class EndTimber;
    class NewTimber;
    class CopyObject;
    class ChangeTimber;
    class EditTimber;

    // The subscribers as they are kept: in each group begin, end, change, copy, edit, new.
    static constexpr int kSubscribers = 18;
    const std::array<Subscriber*, kSubscribers>& getSubscribers() const { return subscribers; }

private:
    void beginSeries();
    void copied(const ElementLink& link);
    void created(const ElementLink& link);
    void changed(const ElementLink& link);
    void edited(const ElementLink& link);
    void endSeries();

    std::array<Subscriber*, kSubscribers> subscribers{};
    std::unique_ptr<ElementLinkList> copiedElements;
    DrawingLink batchDrawing;
    int newTimberCount = 0;
    bool assemblyWarning = false;
    Publisher* publisher = nullptr;
};

// The timber database, when there is none yet (null otherwise); the caller owns it.
TimberDatabase* createTimberDatabase();

// Moves a timber drawn in a section or elevation onto the floor plan, where the view shows it: turned
// down onto the plan and by the view's marker. Answers the floor plan.
Drawing* moveTimberToPlan(Drawing& cutPlane, Crafted& timber);

} // namespace halvenk
