/*
 * Keeps placed timbers up to date as the host reports changes to its elements. The constructor
 * registers the element factory and subscribes six listeners for each of three filters, all of
 * them forwarding to the one TimberDatabase. beginSeries clears the shared state, the copy,
 * creation and edit notifications fill it, and endSeries uses it up: it shows the warning,
 * restores copied identifiers and rebuilds the section. A timber created in a section is moved
 * onto the floor plan on the way. The Crafted operations at the end decide between a plain refresh
 * and a full spot update.
 */
#include "timber/TimberDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/CutPlaneReference.h"
#include "elements/DatabaseEvent.h"
#include "elements/Element.h"
#include "elements/Object.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Rotater.h"
#include "interface/Alert.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Transformation.h"
#include "model/Views.h"
#include "timber/CraftedObject.h"
#include "timber/MemoNeeded.h"
#include "timber/PolyExtrusion.h"
#include "timber/RotateMember.h"
#include "timber/TimberKinds.h"

namespace halvenk {

namespace {

constexpr double kTolerance = 1e-5;
constexpr double kPi = std::numbers::pi;
// The list of the add-on's warnings: 2 the edited assembly anchor.
constexpr std::int16_t kWarnings = 32523;
constexpr std::int32_t kToolCode = kTimberVariation;

// The one live instance: set by the constructor, cleared by the destructor, and tested by
// createTimberDatabase so that a second call gives null.
TimberDatabase* theDatabase = nullptr;

bool isTimberType(const ElementLink& link) {
    const std::uint8_t type = link.getTypeID().elementType;
    return type == Object::TypeCode || type == Lamp::TypeCode;
}

// Serves for angles and lengths alike; the limit itself still counts as zero.
bool within(double value) {
    return std::fabs(value) <= kTolerance;
}

} // namespace

StringParameter* identifierOf(Element& element) {
    Object* object = element.asObject();
    if (!object)
        return nullptr;
    static const ParameterName kID("ID"), kMorviaID("morvia_ID");
    // "ID" has precedence, but one that is not a text parameter is passed over and "morvia_ID" is
    // tried.
    if (auto* id = dynamic_cast<StringParameter*>(object->findParameter(kID)))
        return id;
    return dynamic_cast<StringParameter*>(object->findParameter(kMorviaID));
}

namespace {

// A kept text value with units beyond ASCII, in upper case.
[[gnu::cold, gnu::noinline]] String upperWideTextOf(const ParameterList::WaitingValue& waiting) {
    return StringParameter::firstValueOf(waiting.bytes, waiting.size).toUpper();
}

// A kept text value in upper case as String::toUpper gives it, narrowed and cased in one pass when all
// its units are ASCII.
[[gnu::hot]] String upperTextOf(const ParameterList::WaitingValue& waiting) {
    char ascii[hostapi::ParameterTextUnits];
    // The size is in bytes and each unit takes two, so 10 bytes give 5 units. The cap keeps the
    // loop inside the buffer.
    const std::size_t count = std::min(waiting.size / 2, std::size_t(hostapi::ParameterTextUnits));
    std::size_t n = 0;
    for (; n < count; ++n) {
        unsigned short unit;
        // Copied bytewise because the kept bytes need not be aligned for a 16-bit read.
        std::memcpy(&unit, waiting.bytes + 2 * n, 2);
        if (unit == 0)
            break;
        // One wide unit drops the work done so far: the slow path starts again from the first unit
        // of the value.
        if (unit >= 0x80) [[unlikely]]
            return upperWideTextOf(waiting);
        // Only a to z change, so "Beam7" becomes "BEAM7".
        ascii[n] = unit >= 'a' && unit <= 'z' ? char(unit - 'a' + 'A') : char(unit);
    }
    // The count is passed along because the buffer has no terminating zero.
    return String::fromAscii(ascii, int(n));
}

// The upper-case text of a text parameter already made; false for a parameter of another type.
[[gnu::cold, gnu::noinline]] bool upperMadeTextOf(Object& object, std::uint64_t at, String& text) {
    auto* id = dynamic_cast<StringParameter*>(object.getParameter(at));
    if (!id)
        return false;
    // The first value read in place: getValue would copy it before the case change copies it again.
    const std::vector<String>& values = id->getValues();
    // With no values held, the parameter is asked for its value at row 0, column 0 instead.
    text = values.empty() ? id->getValue(0, 0).toUpper() : values.front().toUpper();
    return true;
}

} // namespace

// Writes the upper-case identifier into the element's user data and returns it in text. The
// factory can then recognise the element as a timber when it is read again; the object passed in
// keeps its present class. Without a usable text parameter nothing is written and the result is
// false.
[[gnu::hot]] bool storeIdentifier(Element& element, String& text) {
    Object* object = element.asObject();
    if (!object)
        return false;
    // The identifier of identifierOf; a text record still waiting to be made is read without making
    // its parameter.
    static const ParameterName kID("ID"), kMorviaID("morvia_ID");
    for (const ParameterName* name : {&kID, &kMorviaID}) {
        const std::uint64_t at = object->findIndex(*name);
        if (at == ParameterList::NoPosition)
            continue;
        ParameterList::WaitingValue waiting;
        // The quick path needs a record not yet made into a parameter, of text type and holding a
        // single value. Everything else goes through the parameter itself.
        if (object->readWaitingValue(at, waiting) && waiting.typeID == madeFromType<StringParameter> &&
            waiting.kind == hostapi::paramkind::Single) [[likely]] {
            text = upperTextOf(waiting);
        } else if (!upperMadeTextOf(*object, at, text)) {
            // A parameter of another type does not end the search, which keeps the precedence the
            // same as in identifierOf.
            continue;
        }
        element.writeUserData(text.getText(), text.getByteLength(), true, 12);
        return true;
    }
    return false;
}

// ---- The subscribers ----

class TimberDatabase::BeginTimber : public DataBeginSubscriber {
public:
    BeginTimber(TimberDatabase& owner, const ElementLink& filter) : DataBeginSubscriber(filter, true), owner(owner) {}
    bool onDataBegin(DatabaseEvent&) override {
        owner.beginSeries();
        return false;
    }

private:
    // Not owned. The database deletes its subscribers in its destructor, so the reference stays
    // valid for as long as they exist; the same holds for the other subscribers below.
    TimberDatabase& owner;
};

class TimberDatabase::EndTimber : public DataEndSubscriber {
public:
    EndTimber(TimberDatabase& owner, const ElementLink& filter) : DataEndSubscriber(filter, true), owner(owner) {}
    bool onDataEnd(DatabaseEvent&) override {
        owner.endSeries();
        return false;
    }

private:
    TimberDatabase& owner;
};

class TimberDatabase::NewTimber : public NewElementSubscriber {
public:
    NewTimber(TimberDatabase& owner, const ElementLink& filter) : NewElementSubscriber(filter), owner(owner) {}
    bool onNewElement(DatabaseEvent& event) override {
        owner.created(event.getElement());
        return false;
    }

private:
    TimberDatabase& owner;
};

class TimberDatabase::CopyObject : public CopyElementSubscriber {
public:
    CopyObject(TimberDatabase& owner, const ElementLink& filter) : CopyElementSubscriber(filter, true), owner(owner) {}
    bool onElementCopy(DatabaseEvent& event) override {
        // Only noted here; the identifier is written when the series ends.
        owner.copied(event.getElement());
        return false;
    }

private:
    TimberDatabase& owner;
};

class TimberDatabase::ChangeTimber : public ChangeElementSubscriber {
public:
    ChangeTimber(TimberDatabase& owner, const ElementLink& filter)
        : ChangeElementSubscriber(filter, true), owner(owner) {}
    bool onElementChange(DatabaseEvent& event) override {
        owner.changed(event.getElement());
        return false;
    }

private:
    TimberDatabase& owner;
};

class TimberDatabase::EditTimber : public EditElementSubscriber {
public:
    EditTimber(TimberDatabase& owner, const ElementLink& filter) : EditElementSubscriber(filter, true), owner(owner) {}
    bool onElementEdit(ElementEditEvent& event) override {
        std::uint32_t code = 0;
        // Elements without a kind code are not handled here.
        if (!readKindCode(event.getElement(), code))
            return false;
        // Sets a flag instead of showing the alert, so that editing many assemblies in one series
        // gives a single message from endSeries.
        if (isKind(code, "ASSM") && !Host::instance().areGroupsEnabled())
            owner.assemblyWarning = true;
        const std::unique_ptr<Transformation> edit(event.getTransformation());
        // An edit without a transformation gets type 0, which matches none of the three codes
        // below.
        const std::uint32_t type = edit ? edit->getType() : 0;
        if (type == hostapi::fourCC("RSIZ") || type == hostapi::fourCC("STRE") || type == hostapi::fourCC("VSTR")) {
            // The refresh stores the element and applyEditRequests reads it anew, so the requests
            // are worked out from the refreshed timber. Swapping the two would apply them to the
            // old state.
            owner.refreshTimber(event.getElement());
            owner.applyEditRequests(event.getElement());
        }
        return false;
    }

private:
    TimberDatabase& owner;
};

// ---- The database ----

TimberDatabase* createTimberDatabase() {
    if (theDatabase)
        return nullptr;
    return new TimberDatabase;
}

TimberDatabase::TimberDatabase() : publisher(Host::instance().addon) {
    theDatabase = this;
    Element::registerCreator(Object::TypeCode, &TimberDatabase::create, true);
    Element::registerCreator(Lamp::TypeCode, &TimberDatabase::create, true);
    const ElementLink filters[] = {ElementLink(element_id(std::uint8_t(Object::TypeCode)), kToolCode),
                                   ElementLink(element_id(std::uint8_t(Lamp::TypeCode)), 0),
                                   ElementLink(element_id(std::uint8_t(Object::TypeCode)), 0)};
    // Kept per group as begin, end, change, copy, edit, new; made and subscribed as begin, end, new,
    // edit, change, copy (the order in which they hear a notification).
    std::array<Subscriber*, kSubscribers> made{};
    for (int g = 0; g < 3; ++g) {
        // Each group owns six consecutive slots: for g = 1 these are 6 to 11, and its NewTimber,
        // kept[5], is in slot 11. The destructor's slot list relies on this layout.
        Subscriber** kept = &subscribers[std::size_t(6 * g)];
        Subscriber** order = &made[std::size_t(6 * g)];
        order[0] = kept[0] = new BeginTimber(*this, filters[g]);
        order[1] = kept[1] = new EndTimber(*this, filters[g]);
        order[2] = kept[5] = new NewTimber(*this, filters[g]);
        order[3] = kept[4] = new EditTimber(*this, filters[g]);
        order[4] = kept[2] = new ChangeTimber(*this, filters[g]);
        order[5] = kept[3] = new CopyObject(*this, filters[g]);
    }
    // Without a publisher the subscribers are still made, and the destructor still deletes them;
    // they just hear nothing.
    if (publisher)
        for (Subscriber* subscriber : made)
            publisher->subscribe(subscriber);
}

TimberDatabase::~TimberDatabase() {
    // Per group copy, change, edit, new, end, begin.
    static constexpr int kTakeDown[] = {3, 2, 4, 5, 1, 0};
    // All subscribers are withdrawn before the first one is deleted, so the publisher never holds
    // a pointer to a deleted one. For g = 1, slot 3 is index 9, the CopyObject of the lamps.
    if (publisher)
        for (int g = 0; g < 3; ++g)
            for (int slot : kTakeDown)
                publisher->unsubscribe(subscribers[std::size_t(6 * g + slot)]);
    for (int g = 0; g < 3; ++g)
        for (int slot : kTakeDown)
            delete subscribers[std::size_t(6 * g + slot)];
    subscribers.fill(nullptr);
    if (theDatabase == this)
        theDatabase = nullptr;
}

// Also drops whatever an earlier series left behind, such as copied links that endSeries kept
// because there was no current drawing.
void TimberDatabase::beginSeries() {
    copiedElements.reset();
    batchDrawing = DrawingLink();
    assemblyWarning = false;
    newTimberCount = 0;
}

[[gnu::hot]] void TimberDatabase::copied(const ElementLink& link) {
    if (!Host::instance().getCurrentDrawing() || !isTimberType(link))
        return;
    // Made on the first copy, so a null list tells endSeries that nothing was copied.
    if (!copiedElements) {
        copiedElements = std::make_unique<ElementLinkList>();
        copiedElements->reserve(1024);
    }
    copiedElements->push_back(new ElementLink(link));
}

void TimberDatabase::created(const ElementLink& link) {
    Host& host = Host::instance();
    Project* project = host.getProject();
    if (!isTimberType(link) || !project)
        return;
    // The first timber of the series fixes its drawing. Later ones return to it, because
    // moveTimberToPlan leaves the floor plan active.
    if (batchDrawing == DrawingLink()) {
        Drawing* current = host.getCurrentDrawing();
        if (!current)
            return;
        batchDrawing = current->getLink();
    } else {
        // Setting up an earlier timber of the series may have gone to the floor plan.
        project->activateDrawing(project->getDrawing(batchDrawing));
    }
    // The count decides in endSeries whether the section has to be rebuilt.
    if (setUpNewTimber(link))
        ++newTimberCount;
}

void TimberDatabase::changed(const ElementLink& link) {
    std::uint32_t code = 0;
    // Only an element with a kind code is refreshed, but edit requests are looked for either way;
    // applyEditRequests itself turns away elements that are no timbers.
    if (readKindCode(link, code))
        refreshTimber(link);
    applyEditRequests(link);
}

[[gnu::hot]] void TimberDatabase::endSeries() {
    Host& host = Host::instance();
    if (assemblyWarning) {
        Alert(-2, String()).show(host.getResourceString(kWarnings, 2));
        assemblyWarning = false;
    }
    Drawing* current = host.getCurrentDrawing();
    if (current && copiedElements) {
        restoreCopiedIDs(*copiedElements, *current);
        copiedElements.reset();
    }
    // No creation set a drawing in this series, so there is no section to bring up to date.
    if (batchDrawing == DrawingLink())
        return;
    Project* project = host.getProject();
    Drawing* drawing = project ? project->getDrawing(batchDrawing) : nullptr;
    // Timbers created in a section were deleted from it and stored in the plan, so the section is
    // rebuilt to show them. One rebuild serves the whole series, and the plan is told to redraw
    // first.
    if (project && dynamic_cast<CutPlane*>(drawing) && newTimberCount != 0) {
        if (Plan* plan = host.getPlan())
            plan->sendRedraw();
        drawing->rebuild(true);
        newTimberCount = 0;
    }
    batchDrawing = DrawingLink();
}

bool TimberDatabase::setUpNewTimber(const ElementLink& link) {
    Drawing* drawing = link.getDrawing();
    if (!drawing)
        return false;
    String id;
    {
        // The first read only stores the identifier and is then discarded. The second read goes
        // through the factory again, which can now make the timber class that the cast below asks
        // for.
        std::unique_ptr<Element> element(drawing->getElement(link));
        if (!element || !storeIdentifier(*element, id))
            return false;
    }
    MemoNeeded memo;
    std::unique_ptr<Element> element(drawing->getElement(link));
    auto* timber = dynamic_cast<Crafted*>(element.get());
    if (!timber)
        return false;
    // A placed extrusion still waiting for its path is the extrusion tool's: it is replaced by one on
    // its path, which that tool moves to the plan itself.
    if (auto* extrusion = dynamic_cast<PolyExtrusion*>(timber); extrusion && extrusion->isNew())
        return false;
    if (dynamic_cast<CutPlane*>(drawing)) {
        // From here on drawing is the plan, or null when there is none; writeBack checks for that.
        drawing = moveTimberToPlan(*drawing, *timber);
    } else {
        timber->refresh();
        drawing->storeElement(*element, false, true);
    }
    timber->applyPendingEdits(true);
    std::uint32_t code = 0;
    // The kind is the first four bytes of the upper-case identifier. A shorter identifier leaves
    // the code at 0.
    if (id.getByteLength() >= 4)
        std::memcpy(&code, id.getText(), 4);
    auto writeBack = [&] {
        if (drawing)
            drawing->storeElement(*element, false, true);
    };
    static constexpr const char* kTurned[] = {"ROTA", "BLOB", "CAMB", "JOWL", "ROUN", "SQRO", "RECT", "TAPR", "SECT"};
    static constexpr const char* kShaped[] = {"CUST", "EXTR", "LATH"};
    auto among = [code](const auto& codes) {
        for (const char* c : codes)
            if (isKind(code, c))
                return true;
        return false;
    };
    if (among(kTurned)) {
        int cuts = 0;
        timber->getNumCuts(cuts);
        double incline = 0.0, swivel = 0.0;
        auto* member = dynamic_cast<FramingMember*>(timber);
        // A framing member may have its longest side made its length. For other timbers incline
        // and swivel are read instead, since a tilt alone makes them need the full update below.
        if (member) {
            timber->orientAlongLongestSide();
        } else {
            timber->getSwivel(swivel);
            timber->getIncline(incline);
        }
        auto* profiled = dynamic_cast<Profiled*>(timber);
        // Bends, end offsets, cuts, or a tilt on a timber that is no framing member call for a
        // spot update; a plain refresh does for the others.
        if ((profiled && (profiled->isBent() || profiled->hasEndOffsets())) || cuts > 0 ||
            (!member && (!within(incline) || !within(swivel))))
            timber->updateSpots(true);
        else
            timber->refresh();
        writeBack();
    } else if (among(kShaped)) {
        // These kinds get the spot update whatever their cuts and angles are.
        timber->updateSpots(true);
        writeBack();
    }
    return true;
}

bool TimberDatabase::refreshTimber(const ElementLink& link) {
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    std::unique_ptr<Element> element(drawing->getElement(link));
    auto* timber = dynamic_cast<Crafted*>(element.get());
    if (!timber)
        return false;
    if (timber->refreshAfterChange())
        drawing->storeElement(*element, false, true);
    return true;
}

bool TimberDatabase::applyEditRequests(const ElementLink& link) {
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    std::unique_ptr<Element> element(drawing->getElement(link));
    auto* timber = dynamic_cast<Crafted*>(element.get());
    if (!timber)
        return false;
    int edit = 0;
    // Only the value 2 asks for pending edits to be applied, yet the element is stored again in
    // either case.
    if (timber->getEditFraming(edit) && edit == 2)
        timber->applyPendingEdits(true);
    drawing->storeElement(*element, false, true);
    return true;
}

[[gnu::hot]] void TimberDatabase::restoreCopiedIDs(const ElementLinkList& links, Drawing& drawing) {
    for (const ElementLink* link : links) {
        // Null links are passed over, as are elements that can no longer be read. The returned
        // text is not used: what counts is that storeIdentifier writes it into the element's data.
        if (!link)
            continue;
        std::unique_ptr<Element> element(drawing.getElement(*link));
        String id;
        if (element)
            storeIdentifier(*element, id);
    }
}

// ---- Moving a timber from a section onto the plan ----

Drawing* moveTimberToPlan(Drawing& cutPlane, Crafted& timber) {
    Host& host = Host::instance();
    // Without a plan nothing has been touched yet, so the timber stays in the section.
    Plan* plan = host.getPlan();
    if (!plan)
        return nullptr;
    Storey* current = plan->getCurrentStorey();
    const bool hadStorey = current != nullptr;
    // Kept as an index, because the timber's own storey becomes current for the move; the storey
    // is looked up again and restored at the end.
    const std::int16_t previous = current ? current->getIndex().index : std::int16_t(0);
    Element* element = timber.asElement();
    if (Storey* own = element->getStorey())
        plan->setCurrentStorey(*own, false);

    // The section's element goes first, found by the timber's link. The detached object itself
    // lives on and is stored in the plan below.
    cutPlane.deleteElement(timber.getLink());
    timber.detach();

    host.activateDrawing(plan);
    if (Storey* storey = plan->getCurrentStorey())
        element->setStorey(*storey, false);
    // The view's heights are the project's: the turn about the x axis through the project origin
    // starts from the absolute elevation 0.
    element->setElevation(0.0, true);

    // With no marker found, or a drawing that is no CutPlane, the angle stays 0 and there is no
    // line, so the timber is only turned and shifted by its own reach.
    double angle = 0.0;
    std::unique_ptr<CadPolygon> line;
    if (auto* view = dynamic_cast<CutPlane*>(&cutPlane)) {
        if (std::unique_ptr<CutPlaneReference> marker{view->findReference()}) {
            angle = marker->getDirectionAngle();
            if (const CadPolygon* drawn = marker->getSectionLine())
                line = std::make_unique<CadPolygon>(*drawn);
        }
    }

    // The view's x-y plane turned down onto the plan's x-z plane.
    rotateMember(timber, Line(CadPoint(0.0, 0.0, 0.0), CadPoint(1.0, 0.0, 0.0)), -kPi / 2.0);

    CadPoint p = timber.getPosition();
    // Moves the timber until its lowest corner in y is level with its former position, then beyond
    // the farthest y of the section line. A timber at y 0 reaching 0.2 below it, with a line
    // maximum of 5, goes to 5.2, so its lowest corner lies at 5.
    p.yRef() += timber.getNegativeYReach();
    if (line && !line->empty()) {
        // The line is turned by -angle into the frame the timber is in at this point, where the
        // distance from the section runs along y.
        ZRotater(-angle, kTolerance).rotatePolygon(*line);
        if (std::unique_ptr<Cube> box{line->getBounds()})
            p.yRef() += box->getMax().getY();
    }
    // Only now is the placement turned to the section's direction in the plan. Position and angle
    // both take the turn, which keeps the shift above perpendicular to the section.
    ZRotater(angle, kTolerance).rotatePoint(p);
    timber.setPosition(p);
    timber.setAngle(timber.getAngle() + angle);
    timber.requestCalculations();

    plan->storeElement(*element, false, true);
    timber.storeID();
    if (Storey* s = hadStorey ? plan->getStorey(previous) : nullptr)
        plan->setCurrentStorey(*s, false);
    return plan;
}

// ---- Timber operations of the database ----

bool Crafted::refreshAfterChange() {
    // Counts a timber does not have stay 0 and so read as no cuts and no spots.
    int cuts = 0, spots = 0;
    getNumCuts(cuts);
    getSpotCount(spots);
    const bool member = dynamic_cast<FramingMember*>(this) != nullptr;
    double incline = 0.0, swivel = 0.0;
    if (!member) {
        getIncline(incline);
        getSwivel(swivel);
    }
    // The plain refresh is kept for an unshaped timber without cuts or spots. A framing member may
    // be tilted and still take it, while any other timber must also be level and unswivelled.
    if (!isShaped() && cuts == 0 && spots == 0 && (member || (within(incline) && within(swivel))))
        refresh();
    else
        updateSpots(true);
    return true;
}

// Swaps the length with a longer width or depth and turns the timber to match. It changes nothing
// and returns false when a dimension is missing, the timber is tilted or swivelled, or neither
// swap applies.
bool Crafted::orientAlongLongestSide() {
    double width = 0.0, depth = 0.0, length = 0.0;
    if (!getProfWide(width) || !getProfDeep(depth) || !getLength(length))
        return false;
    double incline = 0.0, swivel = 0.0;
    getIncline(incline);
    getSwivel(swivel);
    if (!within(incline) || !within(swivel))
        return false;
    // The width must be the strict maximum and exceed 0.25, so small blocks stay as drawn. Length
    // 0.1, width 3 and depth 0.2 become length 3 and width 0.1, with the angle a quarter turn
    // further.
    if (width > depth && width > length && width - 0.25 > kTolerance) {
        setLength(width, true);
        setProfWide(length);
        double angle = getAngle();
        int h = 1, v = 1;
        getAnchorPick(h, v);
        // Pick 1 needs no correction. Unmirrored, pick 0 becomes 2 with a net turn of +90 degrees,
        // and pick 2 becomes 0 with a net turn of -90. A mirrored timber loses its mirroring and
        // keeps its pick, with the net turns the other way round: +90 for 2 and -90 for 0.
        if (h != 1) {
            if (isMirrored()) {
                if (h != 2)
                    angle -= kPi;
                setMirrored(false);
            } else {
                if (h != 0)
                    angle -= kPi;
                setAnchor(h == 0 ? 2 : 0, v);
            }
        }
        setAngle(angle + kPi / 2.0);
    } else if (depth > length && depth - 0.25 > kTolerance) {
        // Also reached when width and depth are equal and both exceed the length. The new length
        // takes the depth's upright direction through the incline: from 0 it goes to -90 degrees,
        // which placeMember likewise gives a member pointing straight up.
        setLength(depth, true);
        setProfDeep(length);
        setIncline(incline - kPi / 2.0);
    } else {
        return false;
    }
    refresh();
    return true;
}

// Tells how far the timber's box extends below its position in y, as a distance of zero or more.
// Placement values A, B and Zzyzx stand in for dimensions the part does not have.
double Crafted::getNegativeYReach() {
    double length = getA(), width = getB(), depth = getZzyzx();
    getLength(length);
    getProfWide(width);
    getProfDeep(depth);
    CadPoint offsets(0.0, 0.0, 0.0);
    getOffsets(offsets, false);
    double swivel = 0.0, incline = 0.0;
    getSwivel(swivel);
    getIncline(incline);
    // The order of swivel, incline and plan angle, and the negated incline, match
    // RotateMember::apply. The two have to agree, or the reach would be measured on a differently
    // turned box.
    const XRotater bySwivel(swivel, kTolerance);
    const YRotater byIncline(-incline, kTolerance);
    const ZRotater byAngle(getAngle(), kTolerance);
    double lowest = 0.0;
    bool first = true;
    for (double z : {0.0, depth})
        for (const CadPoint& corner :
             {CadPoint(0.0, 0.0, z), CadPoint(length, 0.0, z), CadPoint(length, width, z), CadPoint(0.0, width, z)}) {
            // The offsets are added before the turns because they belong to the timber's own
            // frame.
            CadPoint p = corner + offsets;
            bySwivel.rotatePoint(p);
            byIncline.rotatePoint(p);
            byAngle.rotatePoint(p);
            lowest = first ? p.getY() : std::min(lowest, p.getY());
            first = false;
        }
    // A box that stays at or above the position gives 0. Length 4 at an angle of -90 degrees,
    // without offsets, puts a corner at y -4 and gives 4.
    return lowest < 0.0 ? -lowest : 0.0;
}

} // namespace halvenk
