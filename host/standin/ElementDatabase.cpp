/*
 * Holds a project's elements by Guid and answers the requests to read, create, change, delete,
 * edit and select them. A write that observers hear of first keeps the element's earlier state in
 * a NotificationItem, then changes the stored record and raises its stamp, and at the end hands
 * its items to raiseSeries in one go. From there deliverSeries brackets the items with a begin and
 * an end, deliver picks the handlers, and schedule calls them while depth_ is raised. A write made
 * inside a handler finds depth_ above zero and is queued as a follow-up series instead of nesting.
 * The earlier state has to be taken before the record is touched, since getParentElement later
 * answers from it.
 */
#include "standin/ElementDatabase.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <set>
#include <type_traits>

#include "hostapi/Requests.h"
#include "hostapi/TextLine.h"
#include "standin/AttributeTable.h"
#include "standin/HostOwnedValues.h"
#include "standin/RecordMembers.h"

namespace standin {
namespace {

using hostapi::Result;
namespace err = hostapi::err;

// The first selection code of each element type (types 0 to 31; 0 where the type has none).
constexpr std::int32_t kFirstSelectionCode[32] = {0,  1,  5,  6,  10, 12, 13, 14, 15, 17, 21, 27, 28, 29, 31, 32,
                                                  33, 34, 38, 40, 0,  44, 46, 48, 50, 51, 53, 0,  0,  55, 0,  57};

// Type 0 matches every header and the variation is then not looked at. With a type given,
// variation 0 stands for any variation: (5, 0) takes every header of type 5, (5, 9) just those of
// variation 9.
bool matchesHeader(const hostapi::ElementHeader& header, std::int16_t typeID, std::uint32_t variationID) {
    if (typeID == 0)
        return true;
    return header.typeID == typeID && (variationID == 0 || header.variationID == variationID);
}

} // namespace

// A new database and one emptied later begin from the same state, so a member with a starting
// value other than its default has to be set in reset.
ElementDatabase::ElementDatabase() {
    reset();
}

// Goes back to an empty project and also drops the installed handlers, pending follow-ups and
// delivery records, so add-ons must install their observers again afterwards. The registry is
// assigned through its pointer, which keeps the same object in place for whoever else holds it.
// The scheduler_ and partBox_ hooks are not touched.
void ElementDatabase::reset() {
    elements_.clear();
    *registry_ = DatabaseRegistry();
    selection_.clear();
    selectionHandlers_.clear();
    observers_.clear();
    newElementWatches_.clear();
    observeAll_ = false;
    renovationHidden_.clear();
    dying_.clear();
    linkRequests_.clear();
    observedGone_.clear();
    boxes_.clear();
    nodes_.clear();
    extraParts_.clear();
    highlighted_.clear();
    highlightWireframe = false;
    drawingScale = 100.0;
    modelPerPixel = 0.01;
    viewRequests.clear();
    zoomBoxes.clear();
    followUps_.clear();
    followUpOverflow_ = false;
    echo_ = false;
    skip_ = nullptr;
    currentItem_ = nullptr;
    depth_ = 0;
    // Numbering begins at 1 again, so the same calls after a reset give the same Guids.
    guidCounter_ = 0;
    deliveries_.clear();
    deliveryLog_ = true;
    caller_ = nullptr;
}

// Draws a Guid without storing anything under it. Group Guids from elementTool come from this same
// sequence, so the numbers of the elements alone may have gaps.
hostapi::Guid ElementDatabase::nextGuid() {
    // Deterministic Guids in creation order: the order of their values is the order of creation.
    // A project read from a file may hold such Guids already: they are skipped.
    hostapi::Guid guid;
    // The counter is raised before it is used. With the counter at 4 and creation number 5 already
    // taken by a loaded element, the loop goes round twice and gives number 6.
    do
        guid = hostapi::Guid{0x454C454D00000000ull, ++guidCounter_}; // "ELEM", then the creation number
    while (elements_.count(guid));
    return guid;
}

// Puts an element in without telling any observer. A Guid or home database already set is kept,
// which lets a caller bring its own; a missing one is filled in. Callers that want a notification
// (createElement, userCreates) first finish the parameters and the host's own values on the stored
// element and raise the series themselves.
hostapi::Guid ElementDatabase::addElement(hostapi::ElementRecord element, MemoParts memo,
                                          std::optional<hostapi::UserData> userData) {
    if (element.header.guid.isNull())
        element.header.guid = nextGuid();
    if (element.header.homeDatabase.kind == 0)
        element.header.homeDatabase = currentDatabaseId();
    // Derived from the memo parts whatever the caller had set. Library parameters are not among
    // these parts, so a caller that adds some afterwards has to widen the flag itself.
    element.header.hasMemo = !memo.empty();
    recomputeStoredCounts(element, memo);
    // Copied out first, because the next statement moves the element away.
    const hostapi::Guid guid = element.header.guid;
    elements_.put(guid, Stored{std::move(element), std::move(memo), std::move(userData), {}, {}, {}});
    elements_.changed(guid);
    return guid;
}

// Brings the section elements of one view in line with the floor plan: images whose parent is gone
// are erased, images with a living parent stay, and each floor plan element of a shown type
// without an image gets one. Calling it twice therefore adds nothing the second time. Views of
// other kinds are left alone.
void ElementDatabase::showModelIn(const hostapi::DatabaseId& view) {
    using namespace hostapi::elemtype;
    if (view.kind != hostapi::dbkind::Section && view.kind != hostapi::dbkind::Elevation &&
        view.kind != hostapi::dbkind::InteriorElevation)
        return;
    constexpr std::int16_t shown[] = {Wall, Column, Beam, Object, Lamp, Slab, Roof, Mesh};
    std::set<hostapi::Guid> parents;
    // The step is made inside the body, since an erased entry gives the next iterator through
    // erase and must not be stepped again.
    for (auto it = elements_.begin(); it != elements_.end();) {
        const hostapi::ElementRecord& r = it->second.record;
        if (r.header.typeID != SectionElem || !(r.header.homeDatabase == view)) {
            ++it;
            continue;
        }
        const hostapi::Guid parent = r.sectionElem.parentGuid;
        if (elements_.count(parent)) {
            // Parents are noted for this view alone, so an element that already has an image in
            // another section still gets its own here.
            parents.insert(parent);
            ++it;
            continue;
        }
        // The Guid is copied before erase, which ends the life of the key that it->first refers
        // to.
        const hostapi::Guid gone = it->first;
        it = elements_.erase(it);
        stored(gone, nullptr);
    }
    // The images are gathered first and added after the walk. Adding them inside the loop would
    // insert into the container being iterated.
    std::vector<hostapi::ElementRecord> made;
    for (const auto& [guid, e] : elements_) {
        const hostapi::ElementHeader& h = e.record.header;
        if (h.homeDatabase.kind == hostapi::dbkind::FloorPlan && !parents.count(guid) &&
            std::find(std::begin(shown), std::end(shown), h.typeID) != std::end(shown)) {
            hostapi::ElementRecord image;
            image.header.typeID = SectionElem;
            image.header.homeDatabase = view;
            image.header.layer = h.layer;
            image.sectionElem.parentGuid = guid;
            image.sectionElem.parentType = h.typeID;
            made.push_back(image);
        }
    }
    for (hostapi::ElementRecord& image : made)
        addElement(std::move(image));
}

// Gives the stored parts as they are, or null for an unknown Guid. The opening lists and the
// parameter handle that getMemo builds for a reader are not added here. The pointer refers into
// the element and must not be kept past its removal.
const MemoParts* ElementDatabase::memoParts(const hostapi::Guid& guid) const {
    auto it = elements_.find(guid);
    return it == elements_.end() ? nullptr : &it->second.memo;
}

// The Guid already in the record is the key. For an unknown one the caller's record is left as it
// was.
[[gnu::hot]] Result ElementDatabase::getElement(hostapi::ElementRecord& element) {
    auto it = elements_.find(element.header.guid);
    if (it == elements_.end())
        return err::General;
    copyOwnRecords(it->second.record, element);
    return err::NoError;
}

Result ElementDatabase::getElementHeader(hostapi::ElementHeader& header) {
    auto it = elements_.find(header.guid);
    if (it == elements_.end())
        return err::General;
    header = it->second.record.header;
    return err::NoError;
}

// Writes memo parts into the caller's record with handles taken from memory_; disposeMemo gives
// them back. The mask is taken as the caller passed it and put through forRead here, so a caller
// need not do that first. A null parameters pointer means there are none to hand out.
[[gnu::hot]] void ElementDatabase::handOutMemo(const MemoParts& parts, const std::vector<PartParameter>* parameters,
                                               std::uint64_t mask, hostapi::ElementMemo& memo) {
    const std::uint64_t wanted = hostapi::memomask::forRead(mask);
    writeMemoRecord(*memory_, parts, wanted, memo);
    // The parameters are kept apart from the memo parts and so need their own handle. One is made
    // when the mask asks for it and there is something to put in; a handle already in the record
    // is not overwritten, as its memory could then no longer be reached through the record.
    if ((wanted & hostapi::memomask::Parameters) && parameters && !parameters->empty() && !memo.params)
        memo.params = LibraryParts::makeParameterHandle(*memory_, *parameters);
}

// Hands out the stored parts, except for a wall asked for its windows or doors, whose lists are
// made up at each read. An unknown Guid leaves the memo untouched.
[[gnu::hot]] Result ElementDatabase::getMemo(const hostapi::Guid& guid, hostapi::ElementMemo& memo,
                                             std::uint64_t mask) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    const std::uint64_t wanted = hostapi::memomask::forRead(mask);
    if (it->second.record.header.typeID == hostapi::elemtype::Wall &&
        (wanted & (hostapi::memomask::Windows | hostapi::memomask::Doors))) {
        // A wall's window and door lists are the host's: the openings that name it as their owner.
        MemoParts parts = it->second.memo;
        // This works on a copy, so the stored memo does not change. Both lists are taken out
        // before any is put in: a wall whose last window was deleted then reports no window list
        // instead of the one it was stored with.
        parts.removePart(&hostapi::ElementMemo::windows);
        parts.removePart(&hostapi::ElementMemo::doors);
        std::vector<hostapi::Guid> windows, doors;
        // Null stands for a wall without openings, and both lists then stay absent.
        if (const OpeningIndex::Openings* openings = elements_.openingsOf(guid))
            for (const auto& [g, type] : *openings) {
                if (type == hostapi::elemtype::Window)
                    windows.push_back(g);
                else if (type == hostapi::elemtype::Door)
                    doors.push_back(g);
            }
        if (!windows.empty())
            parts.set(&hostapi::ElementMemo::windows, windows);
        if (!doors.empty())
            parts.set(&hostapi::ElementMemo::doors, doors);
        handOutMemo(parts, &it->second.parameters, mask, memo);
        return err::NoError;
    }
    handOutMemo(it->second.memo, &it->second.parameters, mask, memo);
    return err::NoError;
}

// Gives the live values, or null for an unknown Guid. Writing through the pointer raises neither
// the stamp nor a notification; setParameters is the way that does both.
std::vector<PartParameter>* ElementDatabase::parameters(const hostapi::Guid& guid) {
    auto it = elements_.find(guid);
    return it == elements_.end() ? nullptr : &it->second.parameters;
}

// The counterpart of handOutMemo. The parameter handle is freed first and cleared, so that
// freeMemoRecord does not meet a handle that is already gone. The answer is NoError in every case.
[[gnu::hot]] Result ElementDatabase::disposeMemo(hostapi::ElementMemo& memo) {
    LibraryParts::freeParameterHandle(*memory_, memo.params);
    memo.params = nullptr;
    freeMemoRecord(*memory_, memo);
    return err::NoError;
}

// Tells an unknown element (General) from one without user data (NoData). In both cases the
// caller's record is left as it was.
[[gnu::hot]] Result ElementDatabase::getUserData(const hostapi::Guid& guid, hostapi::UserData& userData) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    if (!it->second.userData)
        return err::NoData;
    userData = *it->second.userData;
    return err::NoError;
}

// Empty data removes what was stored, after which getUserData answers NoData rather than an empty
// record. No stamp is raised and no observer hears of it.
[[gnu::hot]] Result ElementDatabase::setUserData(const hostapi::Guid& guid, const hostapi::UserData& userData) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    if (userData.data.empty())
        it->second.userData.reset();
    else
        it->second.userData = userData;
    return err::NoError;
}

// Lists across all databases, unlike listFiltered, which keeps to the current one. Type 0 takes
// every element. An empty list is still NoError.
Result ElementDatabase::listElements(std::int16_t typeID, std::vector<hostapi::Guid>& guids) {
    guids.clear();
    for (const auto& [guid, stored] : elements_)
        if (typeID == 0 || stored.record.header.typeID == typeID)
            guids.push_back(guid);
    return err::NoError;
}

// Both ids go through homeOf, the same reduction the home index is keyed by. Comparing the raw ids
// could call an entry foreign that the index rightly holds, and listFiltered would then rebuild
// the index for nothing.
bool ElementDatabase::inCurrentDatabase(const hostapi::ElementHeader& header) const {
    return HomeIndex::homeOf(header.homeDatabase) == HomeIndex::homeOf(currentDatabaseId());
}

// Tests the variation, the current storey and the renovation filter; other filter bits have no
// effect here. Variation 0 lets every variation pass. The home database is not tested, which is
// left to the caller.
bool ElementDatabase::passes(const Stored& stored, std::uint32_t filterBits, std::uint32_t variationID,
                             const hostapi::Guid& renovationFilter) const {
    const hostapi::ElementHeader& h = stored.record.header;
    if (variationID != 0 && h.variationID != variationID)
        return false;
    if ((filterBits & hostapi::filterbits::CurrentStorey) && h.floorIndex != registry_->currentStorey)
        return false;
    if (filterBits & hostapi::filterbits::Renovation) {
        // Each filter holds a bit mask of the statuses it hides: status 2 is hidden when bit 4 (1
        // << 2) is set. An unknown filter hides nothing. The range test comes before the shift, as
        // a shift by a negative count or by 32 and more is undefined.
        auto it = renovationHidden_.find(renovationFilter);
        if (it != renovationHidden_.end() && h.renovationStatus >= 0 && h.renovationStatus < 32 &&
            (it->second & (1u << h.renovationStatus)))
            return false;
    }
    return true;
}

Result ElementDatabase::listFiltered(std::int16_t typeID, std::uint32_t filterBits, std::uint32_t variationID,
                                     const hostapi::Guid& renovationFilter, std::vector<hostapi::Guid>& guids) {
    const hostapi::DatabaseId current = currentDatabaseId();
    // The home index follows the database's own writes; a record written in place by other hands shows
    // as an element of another home, and the list is taken again from a rebuilt index.
    for (bool rebuilt = false;; rebuilt = true) {
        // Each round starts over, so what a stale round had gathered is dropped and no Guid is
        // listed twice.
        guids.clear();
        bool stale = false;
        if (const HomeIndex::Elements* home = elements_.elementsOf(current))
            for (const hostapi::Guid& guid : *home) {
                auto it = elements_.find(guid);
                // The index names an element that is gone or lives in another home now. The walk
                // stops at once, because the round's list will not be used if a rebuild can still
                // follow.
                if (it == elements_.end() || !inCurrentDatabase(it->second.record.header)) {
                    stale = true;
                    break;
                }
                const Stored& stored = it->second;
                if ((typeID == 0 || stored.record.header.typeID == typeID) &&
                    passes(stored, filterBits, variationID, renovationFilter))
                    guids.push_back(guid);
            }
        // The second round's list is taken as it is, even if it met a stale entry again. That
        // bounds the loop to two rounds and one rebuild.
        if (!stale || rebuilt)
            return err::NoError;
        elements_.rebuildHomes();
    }
}

// An unknown Guid and an element that the filter holds back both answer General, so a caller
// cannot tell them apart from the result.
Result ElementDatabase::testElement(const hostapi::Guid& guid, std::uint32_t filterBits, std::uint32_t variationID,
                                    const hostapi::Guid& renovationFilter) {
    auto it = elements_.find(guid);
    return it != elements_.end() && passes(it->second, filterBits, variationID, renovationFilter) ? err::NoError
                                                                                                  : err::General;
}

// Nodes are numbered from 1: with three nodes stored, 1 to 3 are valid and node 3 reads index 2.
// The test for less than 1 comes before the cast, which would turn a negative number into a huge
// one.
Result ElementDatabase::nodeCoord(const hostapi::Guid& guid, std::int32_t node, hostapi::Coord3D& out) const {
    auto it = nodes_.find(guid);
    if (it == nodes_.end() || node < 1 || std::size_t(node) > it->second.size())
        return err::General;
    out = it->second[std::size_t(node) - 1];
    return err::NoError;
}

// A box set for the element comes first, then a rule for its type. A type without a rule answers
// NoError with the default box. Section elements are passed on to sectionElementBox, which calls
// back here for their parent.
Result ElementDatabase::elementBox(const hostapi::Guid& guid, hostapi::Box3D& box) const {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    if (auto b = boxes_.find(guid); b != boxes_.end()) {
        box = b->second;
        return err::NoError;
    }
    const hostapi::ElementRecord& r = it->second.record;
    box = hostapi::Box3D{};
    if (r.header.typeID == hostapi::elemtype::SectionElem)
        return sectionElementBox(r, box);
    if (r.header.typeID == hostapi::elemtype::Wall) {
        // Half the thickness is added on all four sides, at the wall's ends too. A wall from (0,
        // 0) to (5, 0) of thickness 0.3 gives x from -0.15 to 5.15 and y from -0.15 to 0.15.
        const double half = r.wall.thickness / 2;
        box = {std::min(r.wall.begin.x, r.wall.end.x) - half,
               std::min(r.wall.begin.y, r.wall.end.y) - half,
               r.wall.bottomOffset,
               std::max(r.wall.begin.x, r.wall.end.x) + half,
               std::max(r.wall.begin.y, r.wall.end.y) + half,
               r.wall.bottomOffset + r.wall.height};
    } else if (r.header.typeID == hostapi::elemtype::Object) {
        // The hook knows the plan extent of the library part with the element's own parameters;
        // heights still come from the record. Without a hook, or when it gives nothing, the box is
        // the rectangle a by b laid out from the position.
        if (partBox_)
            if (const std::optional<hostapi::Box> b =
                    partBox_(r.object.libraryPartIndex, it->second.parameters, r.object.position)) {
                box = {b->xMin, b->yMin, r.object.level, b->xMax, b->yMax, r.object.level + r.object.height};
                return err::NoError;
            }
        box = {r.object.position.x,
               r.object.position.y,
               r.object.level,
               r.object.position.x + r.object.a,
               r.object.position.y + r.object.b,
               r.object.level + r.object.height};
    } else if (r.header.typeID == hostapi::elemtype::Dimension) {
        // A linear dimension spans its points and their feet on the dimension line.
        bool first = true;
        for (const hostapi::DimensionPoint& p :
             it->second.memo.get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints))
            for (const hostapi::Coord& c : {p.position, p.projection}) {
                // The first point sets the box instead of widening it. Otherwise the zero box from
                // above would pull the origin into every dimension's extent.
                if (first)
                    box = {c.x, c.y, 0.0, c.x, c.y, 0.0};
                box = {std::min(box.xMin, c.x), std::min(box.yMin, c.y), 0.0,
                       std::max(box.xMax, c.x), std::max(box.yMax, c.y), 0.0};
                first = false;
            }
    } else if (r.header.typeID == hostapi::elemtype::Text) {
        // A text runs from its position by its widest line, measured as 'GTLL' does, and its lines' height,
        // paper millimetres at the drawing scale.
        const std::vector<char> content = it->second.memo.get<char>(&hostapi::ElementMemo::textContent);
        // Widths are counted in UTF-16 units, as the record measured below holds its text in such
        // units. The line count starts at 1, since text without a line break is still one line.
        std::size_t widest = 0, units = 0, lines = 1;
        for (const char c : content) {
            if (c == '\0')
                break;
            if (c == '\n') {
                ++lines;
                units = 0;
                continue;
            }
            // The content is read as UTF-8. A byte of the form 10xxxxxx continues a character and
            // counts nothing; a lead byte from 0xF0 up starts a four-byte character, which takes
            // two UTF-16 units. The bytes C3 A9 thus count 1, and F0 9F 98 80 count 2.
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80)
                units += byte >= 0xF0 ? 2 : 1;
            widest = std::max(widest, units);
        }
        // The measured line is made of as many spaces as the widest line has units, so the
        // characters themselves have no say in the width: just their number, the face and the
        // size.
        hostapi::TextLineRecord line;
        line.face = r.text.face;
        line.size = r.text.size;
        hostapi::UniString text;
        text.units.assign(widest, u' ');
        line.text = &text;
        // Turns paper millimetres into model units: at a scale of 100 one millimetre is 0.1. Two
        // lines of size 3 are then 2 * 3 * 0.1 = 0.6 high.
        const double perMillimetre = drawingScale / 1000;
        const hostapi::Coord at = r.text.location;
        box = {at.x,
               at.y,
               0.0,
               at.x + measureTextLine(line) * perMillimetre,
               at.y + double(lines) * r.text.size * perMillimetre,
               0.0};
    }
    return err::NoError;
}

Result ElementDatabase::sectionElementBox(const hostapi::ElementRecord& r, hostapi::Box3D& box) const {
    // The parent's box seen in the view: x along the marker's direction from the project origin, y the
    // height, z across the line (to its left). A view without a marker looks along x.
    const auto parent = elements_.find(r.sectionElem.parentGuid);
    hostapi::Box3D model;
    // A parent that is itself a section element is refused. This and elementBox call each other,
    // and two section elements naming one another would otherwise never come to an end.
    if (parent == elements_.end() || parent->second.record.header.typeID == hostapi::elemtype::SectionElem ||
        elementBox(r.sectionElem.parentGuid, model) != err::NoError)
        return err::General;
    double dx = 1.0, dy = 0.0;
    for (const auto& [guid, stored] : elements_) {
        const hostapi::ElementRecord& marker = stored.record;
        const std::int16_t type = marker.header.typeID;
        // The cutPlane member is read for all three marker types, as it holds the Guid of the
        // database the marker opens. Elements that open another view are passed over.
        if ((type != hostapi::elemtype::CutPlane && type != hostapi::elemtype::Elevation &&
             type != hostapi::elemtype::InteriorElevation) ||
            marker.cutPlane.databaseGuid != r.header.homeDatabase.databaseGuid)
            continue;
        const std::vector<hostapi::Coord> line =
            stored.memo.get<hostapi::Coord>(&hostapi::ElementMemo::sectionSegments);
        // A line with fewer than two points gives no direction, and one of almost no length would
        // divide by nearly zero. In both cases the view keeps looking along x.
        if (line.size() >= 2) {
            const double length = std::hypot(line[1].x - line[0].x, line[1].y - line[0].y);
            if (length > 1e-9) {
                dx = (line[1].x - line[0].x) / length;
                dy = (line[1].y - line[0].y) / length;
            }
        }
        // The first marker of the view settles the direction, even when its line was of no use.
        break;
    }
    bool first = true;
    for (const double x : {model.xMin, model.xMax})
        for (const double y : {model.yMin, model.yMax}) {
            // The first value is the point's share along the line, the second its distance to the
            // left of it. With the direction (0, 1) the point (2, 5) gives along 5 and across -2,
            // so it lies to the right.
            const double along = x * dx + y * dy, across = y * dx - x * dy;
            if (first) {
                // The height range is set once here and not widened below, because all four plan
                // corners share the model's zMin and zMax. All four are needed since a slanted
                // direction may find its extremes at any of them.
                box = {along, model.zMin, across, along, model.zMax, across};
                first = false;
            }
            box.xMin = std::min(box.xMin, along);
            box.xMax = std::max(box.xMax, along);
            box.zMin = std::min(box.zMin, across);
            box.zMax = std::max(box.zMax, across);
        }
    return err::NoError;
}

// Joins the plan boxes of the current database's elements. An element whose box cannot be given,
// such as a section element with a lost parent, is left out. With nothing to join the default box
// is returned.
hostapi::Box ElementDatabase::extent() const {
    hostapi::Box out;
    bool first = true;
    for (const auto& [guid, stored] : elements_) {
        hostapi::Box3D b;
        if (!inCurrentDatabase(stored.record.header) || elementBox(guid, b) != err::NoError)
            continue;
        // The first box is taken whole, so that the origin does not become part of the extent.
        if (first) {
            out = {b.xMin, b.yMin, b.xMax, b.yMax};
            first = false;
        } else {
            out = {std::min(out.xMin, b.xMin), std::min(out.yMin, b.yMin), std::max(out.xMax, b.xMax),
                   std::max(out.yMax, b.yMax)};
        }
    }
    return out;
}

// Sets the values that getQuantities will answer; nothing here works them out from the geometry.
// The composites replace the earlier list as a whole. An unknown Guid is ignored.
void ElementDatabase::setQuantities(const hostapi::Guid& guid, const hostapi::ElementQuantity& values,
                                    std::vector<hostapi::CompositeQuantity> composites) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return;
    it->second.quantities = values;
    it->second.composites = std::move(composites);
}

namespace {

// Copies the members of a record whose first mask byte is set.
template <class Record> void copyMasked(const Record& from, Record& to, const unsigned char* mask) {
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
    auto* target = reinterpret_cast<unsigned char*>(&to);
    // The mask has the same layout as the record, so the byte at a member's own offset decides for
    // the whole member. A member not asked for keeps what the target held.
    auto member = [&](std::size_t offset, std::size_t size) {
        if (mask[offset])
            std::memcpy(target + offset, source + offset, size);
    };
    if constexpr (std::is_same_v<Record, hostapi::ElementQuantity>) {
        // Every member is a double but the zone's two whole numbers, which share one double's place.
        constexpr std::size_t zoneC = offsetof(Record, zone) + offsetof(hostapi::ElementQuantity::Zone, quantityC);
        // The loop below treats the two whole numbers as one double's place split in half. This
        // stops the build if they are ever moved apart.
        static_assert(offsetof(Record, zone) + offsetof(hostapi::ElementQuantity::Zone, quantityD) ==
                      zoneC + sizeof(std::int32_t));
        // Stepping by the size of a double lands on the start of each member as long as the record
        // holds nothing else. A new member of another size would be copied under the wrong mask
        // byte, so it needs its own case here.
        for (std::size_t offset = 0; offset < sizeof(Record); offset += sizeof(double))
            if (offset == zoneC) {
                member(offset, sizeof(std::int32_t));
                member(offset + sizeof(std::int32_t), sizeof(std::int32_t));
            } else {
                member(offset, sizeof(double));
            }
    } else {
        // Members of mixed sizes with padding between them cannot be stepped through evenly, so
        // each is named.
        member(offsetof(hostapi::CompositeQuantity, volume), sizeof(double));
        member(offsetof(hostapi::CompositeQuantity, area), sizeof(double));
        member(offsetof(hostapi::CompositeQuantity, buildMatIndex), sizeof(std::int16_t));
    }
}

} // namespace

// Fills in the members the masks ask for. Members of the element's record that were not asked for
// stay as the caller had them, and composites are added to the end of the caller's list, which is
// not cleared.
Result ElementDatabase::getQuantities(const hostapi::Guid& guid, const hostapi::QuantityParameters& parameters,
                                      hostapi::QuantitiesRequest& request, const hostapi::QuantitiesMask& mask) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    lastMinOpeningSize_ = parameters.minOpeningSize;
    if (request.elements)
        copyMasked(it->second.quantities, *request.elements, mask.elements);
    // A mask without any composite bit adds no entries. Without this test the caller would get one
    // blank entry for each composite.
    const bool anyComposite =
        std::any_of(std::begin(mask.composites), std::end(mask.composites), [](unsigned char b) { return b != 0; });
    if (request.composites && anyComposite)
        for (const hostapi::CompositeQuantity& c : it->second.composites) {
            hostapi::CompositeQuantity filled;
            copyMasked(c, filled, mask.composites);
            request.composites->push_back(filled);
        }
    return err::NoError;
}

// The compound form puts the second text of the element's home database before its ID: a home with
// text "A-01" and an element "W-3" give "A-01:W-3". Homes of kind 0, 1 and 4, and a home the
// registry does not know, give the plain ID.
Result ElementDatabase::idText(const hostapi::Guid& guid, bool compound, std::string& text) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    text = it->second.record.idText;
    const hostapi::DatabaseId& home = it->second.record.header.homeDatabase;
    if (compound && home.kind != 0 && home.kind != 1 && home.kind != 4)
        if (const DatabaseEntry* entry = registry_->find(home.kind, home.databaseGuid))
            text = fieldText(entry->info.text2) + ":" + text;
    return err::NoError;
}

// The element tool changes headers alone, so an element's state before it is its stored record with
// the header it had. An element that is heard of now keeps a whole copy, as its record may change
// again before its notification reaches the observers; the others keep their header (a series over a
// large plan copies no records).
void ElementDatabase::keepToolParent(const Stored& stored, NotificationItem& item) const {
    // The choice has to match who deliver will call: observers hear the item under the same two
    // conditions. For the header alone, getParentElement lays the kept header over the record as
    // it is stored at that moment.
    if (observeAll_ || stored.observed)
        item.parent = stored.record;
    else
        item.parent.headerOnly = stored.record.header;
}

// Applies one command to a list of elements and reports it as one series. The headers go both
// ways: each is looked up by its Guid and comes back as the element's new header. An unknown
// command or an empty list is a bad parameter, an unknown element a general error.
Result ElementDatabase::elementTool(std::vector<hostapi::ElementHeader>& headers, std::uint32_t command) {
    namespace tool = hostapi::code;
    if (command != tool::Group && command != tool::Ungroup && command != tool::BringForward &&
        command != tool::BringToFront && command != tool::SendBackward && command != tool::SendToBack &&
        command != tool::Lock && command != tool::Unlock)
        return err::BadParameter;
    if (headers.empty())
        return err::BadParameter;
    // The whole list is checked before the first write, so a failing call leaves every element as
    // it was. It also matters for the lookups by [] further down, which rely on the element being
    // there.
    for (const hostapi::ElementHeader& h : headers)
        if (!elements_.count(h.guid))
            return err::General;
    // One new Guid serves the whole list. For ungrouping it stays null, and the loop below writes
    // that null as the elements' group.
    const hostapi::Guid group = command == tool::Group ? nextGuid() : hostapi::Guid{};
    std::vector<hostapi::Guid> dissolved;
    // The groups are noted before the loop below clears them from the listed elements. Afterwards
    // there would be no way to find their remaining members.
    if (command == tool::Ungroup)
        for (const hostapi::ElementHeader& h : headers) {
            const hostapi::Guid& of = elements_[h.guid].record.header.groupGuid;
            if (!of.isNull() && std::find(dissolved.begin(), dissolved.end(), of) == dissolved.end())
                dissolved.push_back(of);
        }
    std::vector<NotificationItem> items;
    items.reserve(headers.size());
    for (hostapi::ElementHeader& h : headers) {
        Stored& stored = elements_[h.guid];
        elements_.changed(h.guid);
        NotificationItem item;
        item.code = hostapi::elemnotify::Changed;
        // Has to run before own is written, since it copies the state the observers will be given
        // as the earlier one.
        keepToolParent(stored, item);
        hostapi::ElementHeader& own = stored.record.header;
        // The drawing order stays within 1 to 14: an element at 14 brought forward remains at 14,
        // one at 1 sent backward remains at 1. It still gets a new stamp and a notification.
        if (command == tool::Group || command == tool::Ungroup)
            own.groupGuid = group;
        else if (command == tool::BringForward)
            own.drawIndex = std::int8_t(std::min(14, own.drawIndex + 1));
        else if (command == tool::BringToFront)
            own.drawIndex = 14;
        else if (command == tool::SendBackward)
            own.drawIndex = std::int8_t(std::max(1, own.drawIndex - 1));
        else if (command == tool::SendToBack)
            own.drawIndex = 1;
        else
            own.locked = command == tool::Lock;
        // The stamp is raised before the header is copied out, so the caller and the observers see
        // the same new one.
        ++own.modificationStamp;
        h = own;
        item.header = own;
        items.push_back(std::move(item));
    }
    // Ungrouping dissolves the listed elements' groups: their other members leave them too.
    if (command == tool::Ungroup && !dissolved.empty())
        for (auto& [guid, stored] : elements_) {
            hostapi::ElementHeader& own = stored.record.header;
            // The listed elements were given a null group above and drop out here, so this loop
            // does not report them a second time.
            if (own.groupGuid.isNull() ||
                std::find(dissolved.begin(), dissolved.end(), own.groupGuid) == dissolved.end())
                continue;
            NotificationItem item;
            item.code = hostapi::elemnotify::Changed;
            keepToolParent(stored, item);
            elements_.changed(guid);
            own.groupGuid = hostapi::Guid{};
            ++own.modificationStamp;
            item.header = own;
            items.push_back(std::move(item));
        }
    // Raised after the last write, so a handler that reads any of these elements finds the
    // finished state of the whole command.
    raiseSeries(items);
    return err::NoError;
}

// Makes a new element from the caller's record and tells the observers. A type of 0 or below is
// refused. The Guid and the home database in the record are overwritten, never taken over, and the
// caller reads the new Guid from its own record.
Result ElementDatabase::createElement(hostapi::ElementRecord& element, const hostapi::ElementMemo* memo) {
    if (element.header.typeID <= 0)
        return err::General;
    element.header.guid = nextGuid();
    element.header.homeDatabase = currentDatabaseId();
    ++element.header.modificationStamp;
    MemoParts parts;
    if (memo)
        readMemoRecord(*memory_, *memo, hostapi::memomask::All, parts);
    const hostapi::Guid guid = addElement(element, std::move(parts));
    // Parameters travel in the memo but are stored apart from its parts, and there has to be a
    // stored element to hold them. addElement judged hasMemo from the parts alone, so an element
    // with nothing but parameters gets its flag here.
    if (memo && memo->params) {
        Stored& stored = elements_[guid];
        stored.parameters = LibraryParts::readParameterHandle(*memory_, memo->params);
        stored.record.header.hasMemo = stored.record.header.hasMemo || !stored.parameters.empty();
        element.header.hasMemo = stored.record.header.hasMemo;
    }
    // Comes after the parameters are in place and before stored and the observers are told, so
    // both meet the finished element.
    recomputeHostOwned(elements_[guid], attributes_);
    stored(guid, &elements_[guid]);
    NotificationItem item;
    item.code = hostapi::elemnotify::New;
    item.header = element.header;
    raiseSeries({item});
    return err::NoError;
}

// Replaces the whole record with the caller's, header included; a caller changing one member
// should start from what getElement gave. Memo and parameters are replaced just as far as the mask
// names them, and a null memo leaves both alone.
Result ElementDatabase::changeElement(const hostapi::ElementRecord& element, const hostapi::ElementMemo* memo,
                                      std::uint64_t memoMask) {
    auto it = elements_.find(element.header.guid);
    if (it == elements_.end())
        return err::General;
    NotificationItem item;
    item.code = hostapi::elemnotify::Changed;
    // The record, memo and user data are all copied before the first write, because a handler may
    // ask for any of them through getParentElement.
    item.parent = it->second.record;
    item.parentMemo = it->second.memo;
    item.parentUserData = it->second.userData;
    // The stamp goes on from the stored one, whatever the caller's record holds: stored 7 and
    // passed 3 gives 8.
    const std::uint64_t stamp = it->second.record.header.modificationStamp;
    it->second.record = element;
    it->second.record.header.modificationStamp = stamp + 1;
    elements_.changed(element.header.guid);
    if (memo) {
        // Only the parts the mask names are replaced (mask 0: none); the others keep their content.
        readMemoRecord(*memory_, *memo, memoMask, it->second.memo);
        if (memoMask & hostapi::memomask::Parameters)
            it->second.parameters = LibraryParts::readParameterHandle(*memory_, memo->params);
    }
    // Judged from what the element holds now, in place of the flag that came with the caller's
    // record. Parameters count even when there are no memo parts.
    it->second.record.header.hasMemo = !it->second.memo.empty() || !it->second.parameters.empty();
    recomputeHostOwned(it->second, attributes_);
    stored(it->first, &it->second);
    item.header = it->second.record.header;
    raiseSeries({item});
    return err::NoError;
}

// Removes the elements one by one and reports them in a single series after the last is gone. A
// handler can thus no longer read them from the database and has to ask getParentElement for the
// kept copies.
Result ElementDatabase::deleteElements(const std::vector<hostapi::Guid>& guids) {
    std::vector<NotificationItem> items;
    for (const hostapi::Guid& guid : guids) {
        // One unknown Guid refuses the whole call before anything has been removed.
        auto it = elements_.find(guid);
        if (it == elements_.end())
            return err::General;
    }
    for (const hostapi::Guid& guid : guids) {
        auto it = elements_.find(guid);
        NotificationItem item;
        item.code = hostapi::elemnotify::Deleted;
        item.header = it->second.record.header;
        item.parent = it->second.record;
        item.parentMemo = it->second.memo;
        item.parentUserData = it->second.userData;
        // The observed flag is lost with the element. The Guid is noted here so that deliver still
        // knows to tell the observers, and deliverSeries strikes it out again at the end.
        if (it->second.observed)
            observedGone_.insert(guid);
        items.push_back(std::move(item));
        elements_.erase(it);
        // Requests are dropped whichever end names the element, as neither could be resolved any
        // more.
        std::erase_if(linkRequests_,
                      [&](const hostapi::ElementLinkRequest& l) { return l.from == guid || l.to == guid; });
        stored(guid, nullptr);
    }
    raiseSeries(items);
    return err::NoError;
}

// Sorts an edit by its four-character code. Drags, turns, elevations and mirrors change the
// elements themselves; a drag without withDelete leaves them in place and makes moved copies,
// while the other three refuse that form. If a selection is asked for, it is replaced by the
// elements edited or made.
Result ElementDatabase::editElements(const std::vector<hostapi::Guid>& guids, const hostapi::EditParameters& edit,
                                     std::vector<hostapi::Neighbour>* selection) {
    auto answer = [&](const std::vector<hostapi::Guid>& made) {
        if (!selection)
            return;
        selection->clear();
        for (const hostapi::Guid& g : made) {
            // A handler may have removed an element by the time the answer is built, so its
            // presence is checked again. The type is used as an index into a table of 32 and
            // anything outside it answers code 0.
            std::int16_t type = elements_.count(g) ? elements_[g].record.header.typeID : 0;
            selection->push_back(hostapi::Neighbour{type > 0 && type < 32 ? kFirstSelectionCode[type] : 0, g, 1, 0});
        }
    };
    const bool rotation = edit.typeID == hostapi::fourCC("ROTZ");
    const bool elevation = edit.typeID == hostapi::fourCC("ELEV");
    const bool mirror = edit.typeID == hostapi::fourCC("MIRR");
    if (edit.typeID != hostapi::fourCC("DRAG") && !rotation && !elevation && !mirror)
        return err::General; // the stand-in applies moves, rotations, elevations, mirrors and copies of moves
    for (const hostapi::Guid& guid : guids)
        if (!elements_.count(guid))
            return err::General;
    if (elevation || mirror) {
        if (!edit.withDelete)
            return err::General;
        // The height is the difference in z of the two points. For the mirror they span the axis:
        // begin is its base and end minus begin its direction.
        if (elevation)
            elevateElements(guids, edit.end.z - edit.begin.z);
        else
            mirrorElements(guids, hostapi::Coord{edit.begin.x, edit.begin.y},
                           hostapi::Coord{edit.end.x - edit.begin.x, edit.end.y - edit.begin.y});
        answer(guids);
        return err::NoError;
    }
    if (rotation) {
        if (!edit.withDelete)
            return err::General;
        // The turn is the angle of end minus the angle of begin, both seen from the origin. With
        // origin (0, 0), begin (1, 0) and end (0, 1) this is a quarter turn, pi / 2 - 0.
        const double angle = std::atan2(edit.end.y - edit.origin.y, edit.end.x - edit.origin.x) -
                             std::atan2(edit.begin.y - edit.origin.y, edit.begin.x - edit.origin.x);
        rotateElements(guids, edit.origin, angle);
        answer(guids);
        return err::NoError;
    }
    const double dx = edit.end.x - edit.begin.x;
    const double dy = edit.end.y - edit.begin.y;
    if (edit.withDelete) {
        dragElements(guids, dx, dy);
        answer(guids);
        return err::NoError;
    }
    std::vector<NotificationItem> items;
    std::vector<hostapi::Guid> copies;
    for (const hostapi::Guid& guid : guids) {
        // Taking the whole stored element brings memo, parameters and user data along. The new
        // Guid has to be set before the copy is put in, or it would stand for its source.
        Stored copy = elements_[guid];
        copy.record.header.guid = nextGuid();
        // A copy of an observed element is observed too, as the host copies the element's observers.
        copy.record.wall.begin.x += dx;
        copy.record.wall.begin.y += dy;
        copy.record.wall.end.x += dx;
        copy.record.wall.end.y += dy;
        copy.record.object.position.x += dx;
        copy.record.object.position.y += dy;
        NotificationItem item;
        item.code = hostapi::elemnotify::Copied;
        item.header = copy.record.header;
        // For a copy, the earlier state is the source element, which lets a handler find out what
        // was copied.
        item.parent = elements_[guid].record;
        // Kept apart because copy is moved into the database before the Guid is used for the last
        // time.
        const hostapi::Guid made = copy.record.header.guid;
        copies.push_back(made);
        elements_.put(made, std::move(copy));
        stored(made, &elements_[made]);
        items.push_back(std::move(item));
    }
    raiseSeries(items);
    answer(copies);
    return err::NoError;
}

hostapi::DatabaseId ElementDatabase::currentDatabaseId() const {
    return hostapi::DatabaseId{registry_->current.kind, registry_->current.guid};
}

// A current database without an entry in the registry still gets an answer, with just its kind and
// Guid filled in.
hostapi::DatabaseInfo ElementDatabase::currentDatabase() const {
    const DatabaseRef& ref = registry_->current;
    if (const DatabaseEntry* entry = registry_->find(ref.kind, ref.guid))
        return entry->info;
    hostapi::DatabaseInfo info;
    info.kind = ref.kind;
    info.databaseGuid = ref.guid;
    return info;
}

Result ElementDatabase::getSelection(std::vector<hostapi::Neighbour>& selection) {
    selection = selection_;
    return err::NoError;
}

// Adds to the selection or takes out of it, without calling the selection handlers; userSelects
// and raiseSelectionChange do that. Adding brings the element's whole group along, while taking
// out removes just the Guids named. Guids that are not selected are passed over when taking out.
Result ElementDatabase::selectElements(const std::vector<hostapi::Neighbour>& elements, bool add) {
    if (!add) {
        // No elements with add false clears the selection.
        if (elements.empty())
            selection_.clear();
        for (const hostapi::Neighbour& n : elements)
            selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                            [&](const hostapi::Neighbour& s) { return s.guid == n.guid; }),
                             selection_.end());
        return err::NoError;
    }
    // This has to come before withGroup, which looks the element up without testing that it was
    // found. It also keeps the selection unchanged when one Guid is unknown.
    for (const hostapi::Neighbour& n : elements)
        if (!elements_.count(n.guid))
            return err::General;
    for (const hostapi::Neighbour& n : elements)
        for (const hostapi::Neighbour& each : withGroup(n))
            if (std::none_of(selection_.begin(), selection_.end(),
                             [&](const hostapi::Neighbour& s) { return s.guid == each.guid; }))
                selection_.push_back(each);
    return err::NoError;
}

// Passes every element to stored again, as if each had just been written.
void ElementDatabase::storedAll() {
    for (const auto& [guid, element] : elements_)
        stored(guid, &element);
}

// The given entry comes first and unchanged, followed by the other members of its group. The
// element has to exist, as the lookup is not tested.
std::vector<hostapi::Neighbour> ElementDatabase::withGroup(const hostapi::Neighbour& selected) const {
    std::vector<hostapi::Neighbour> out{selected};
    const hostapi::Guid group = elements_.find(selected.guid)->second.record.header.groupGuid;
    // A missing flag counts as groups not being suspended. The test for a null group is needed
    // too, or all ungrouped elements would be taken for one group.
    if ((groupsSuspended_ && *groupsSuspended_) || group == hostapi::Guid{})
        return out;
    // Groups are flat: the other elements of the same group, in the database's order.
    for (const auto& [guid, stored] : elements_)
        if (guid != selected.guid && stored.record.header.groupGuid == group) {
            const std::int16_t type = stored.record.header.typeID;
            out.push_back(hostapi::Neighbour{type > 0 && type < 32 ? kFirstSelectionCode[type] : 0, guid, 1, 0});
        }
    return out;
}

// A type covers the codes from its first one up to the next type's first. Code 7 gives type 3,
// whose codes start at 6, because type 4 starts at 10.
Result ElementDatabase::convertSelectionCode(std::int32_t selectionCode, std::int16_t& typeID) const {
    std::int16_t best = 0;
    for (std::int16_t type = 1; type < 32; ++type)
        if (kFirstSelectionCode[type] != 0 && kFirstSelectionCode[type] <= selectionCode &&
            (best == 0 || kFirstSelectionCode[type] > kFirstSelectionCode[best]))
            best = type;
    // A code below 1 finds no type. The upper bound is needed because the last type, starting at
    // 57, would otherwise take every higher number. On failure typeID is left alone.
    if (best == 0 || selectionCode > 58)
        return err::General;
    typeID = best;
    return err::NoError;
}

// Handler and owner together make an entry, so two add-ons may install the same function and both
// are called. The owner is whoever caller_ names at this moment, and removeHandlersOf later finds
// the entry by it.
Result ElementDatabase::installSelectionHandler(hostapi::SelectionChangeHandler handler) {
    if (!handler)
        return err::General;
    for (const SelectionWatch& w : selectionHandlers_)
        if (w.handler == handler && w.owner == caller_)
            return err::NoError;
    selectionHandlers_.push_back(SelectionWatch{handler, caller_});
    return err::NoError;
}

// An installed observer hears the begin and end of each series right away. The items between them
// reach it for observed elements, or for all while observeAll_ is set.
Result ElementDatabase::installElementObserver(hostapi::ElementNotificationHandler handler) {
    if (!handler)
        return err::General;
    // One observer callback per add-on: installing the same one again keeps one entry.
    for (const Observer& o : observers_)
        if (o.handler == handler && o.owner == caller_)
            return err::NoError;
    observers_.push_back(Observer{handler, caller_});
    return err::NoError;
}

// Type 0 is allowed and watches every new element, as matchesHeader reads it; a negative type is
// refused. Installing the same watch twice is not an error and keeps one entry.
Result ElementDatabase::installNewElementNotification(std::int16_t typeID, std::uint32_t variationID,
                                                      hostapi::ElementNotificationHandler handler) {
    if (!handler || typeID < 0)
        return err::General;
    for (const NewWatch& w : newElementWatches_)
        if (w.typeID == typeID && w.variationID == variationID && w.handler == handler && w.owner == caller_)
            return err::NoError;
    newElementWatches_.push_back(NewWatch{typeID, variationID, handler, caller_});
    return err::NoError;
}

// The element has one flag, not a list of observers. Once it is set, every installed observer
// hears of the element, whoever asked for it.
[[gnu::hot]] Result ElementDatabase::attachObserver(const hostapi::Guid& guid) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return err::General;
    it->second.observed = true;
    return err::NoError;
}

// Clears the flag for all observers at once. An unknown Guid counts as done, so detaching from an
// element already deleted is no error.
Result ElementDatabase::detachObserver(const hostapi::Guid& guid) {
    if (auto it = elements_.find(guid); it != elements_.end())
        it->second.observed = false;
    return err::NoError;
}

// Gives a handler the element as it was before the change it is being told of. It works from
// currentItem_, which deliver sets around the handler calls, and so answers General at any other
// time.
Result ElementDatabase::getParentElement(hostapi::ElementRecord& element, hostapi::ElementMemo* memo,
                                         std::uint64_t mask, hostapi::UserData& userData) {
    if (!currentItem_ || currentItem_->code < 0)
        return err::General; // only while an element is being notified
    const NotificationItem& item = *currentItem_;
    const hostapi::ElementRecord* record = item.parent ? &*item.parent : nullptr;
    const MemoParts* parentMemo = item.parentMemo ? &*item.parentMemo : nullptr;
    const std::optional<hostapi::UserData>* data = &item.parentUserData;
    auto stored = elements_.find(item.header.guid);
    // The item holds no earlier record, as for a new element or a tool command that kept the
    // header alone. The stored element then answers in its place, unless it has been removed
    // since.
    if (!record) {
        if (stored == elements_.end())
            return err::NoData;
        record = &stored->second.record;
        parentMemo = &stored->second.memo;
        data = &stored->second.userData;
    }
    copyOwnRecords(*record, element);
    // The tool's commands change nothing but the header, so the stored record under the old header
    // stands for the earlier state.
    if (!item.parent && item.parent.headerOnly)
        element.header = *item.parent.headerOnly;
    // A kept memo comes without parameters, so none are handed out with it; the current ones would
    // not belong to the earlier state.
    if (memo && parentMemo)
        handOutMemo(*parentMemo, item.parentMemo ? nullptr : &stored->second.parameters, mask, *memo);
    // A code of its own rather than a plain failure: record and memo have been filled by now and
    // the caller may use them, and its user data is emptied.
    if (!data->has_value()) {
        userData = hostapi::UserData{};
        return err::NoUserDataOnNotify;
    }
    userData = **data;
    return err::NoError;
}

// Answers while an Edited item is being delivered, and not for a copy or a plain change.
Result ElementDatabase::getEditRecord(hostapi::EditRecord& edit) {
    if (!currentItem_ || currentItem_->code != hostapi::elemnotify::Edited || !currentItem_->edit)
        return err::General;
    edit = *currentItem_->edit;
    return err::NoError;
}

// The one way by which element and selection handlers are called. While the call runs depth_ is
// raised, which is how raiseSeries knows that a write comes from inside a handler. Leave lowers it
// again even if the handler throws. Without a scheduler the handler is called directly.
[[gnu::hot]] Result ElementDatabase::schedule(const void* owner, const char* kind,
                                              const std::function<Result()>& call) {
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    return scheduler_ ? scheduler_(owner, kind, call) : call();
}

// Takes an owner's entries out of all three lists, which is needed before its code goes away. The
// observed flags of elements stay set, since they belong to no owner.
void ElementDatabase::removeHandlersOf(const void* owner) {
    selectionHandlers_.erase(std::remove_if(selectionHandlers_.begin(), selectionHandlers_.end(),
                                            [&](const SelectionWatch& w) { return w.owner == owner; }),
                             selectionHandlers_.end());
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.owner == owner; }),
        observers_.end());
    newElementWatches_.erase(std::remove_if(newElementWatches_.begin(), newElementWatches_.end(),
                                            [&](const NewWatch& w) { return w.owner == owner; }),
                             newElementWatches_.end());
}

// Gathers who should hear the item and calls them in turn. The targets are a list of their own, so
// a handler that installs or removes handlers does not disturb the loop; its change counts from
// the next item on.
[[gnu::hot]] void ElementDatabase::deliver(const NotificationItem& item) {
    // A few handlers hear an item (one per add-on and group): held inline, without an allocation.
    boost::container::small_vector<Observer, 8> targets;
    // An add-on that both observes an element and watches for its type gets the item once.
    auto addTarget = [&](hostapi::ElementNotificationHandler h, const void* owner) {
        for (const Observer& t : targets)
            if (t.handler == h && t.owner == owner)
                return;
        targets.push_back(Observer{h, owner});
    };
    const bool series = item.code == hostapi::elemnotify::BeginSeries || item.code == hostapi::elemnotify::EndSeries;
    const auto stored = elements_.find(item.header.guid);
    // An erased element can no longer be asked for its flag; deleteElements left its Guid in
    // observedGone_ if it was set.
    const bool observed = observeAll_ || (stored != elements_.end() ? stored->second.observed
                                                                    : observedGone_.count(item.header.guid) != 0);
    if (series || observed)
        for (const Observer& o : observers_)
            addTarget(o.handler, o.owner);
    if (item.code == hostapi::elemnotify::New)
        for (const NewWatch& w : newElementWatches_)
            if (matchesHeader(item.header, w.typeID, w.variationID))
                addTarget(w.handler, w.owner);
    if (targets.empty())
        return;
    hostapi::ElementNotification notification;
    notification.code = item.code;
    notification.header = item.header;
    // The item that was current is put back on leaving, even after an exception. A pointer left
    // behind would refer to an item whose series has ended.
    const NotificationItem* outer = currentItem_;
    currentItem_ = &item;
    struct Restore {
        const NotificationItem*& slot;
        const NotificationItem* value;
        ~Restore() { slot = value; }
    } restore{currentItem_, outer};
    for (const Observer& target : targets) {
        // Leaves out the add-on whose own write caused this series. A null skip_ leaves out
        // nobody.
        if (skip_ && target.owner == skip_)
            continue;
        // schedule raises depth_ just after this, so the depth noted is the one the handler will
        // run at.
        NotificationDelivery d{item.code, item.header.guid, item.header.typeID, depth_ + 1, 0};
        // The answer is recorded and has no other effect: a handler that fails does not keep the
        // next ones from being called.
        d.answer = schedule(target.owner, "element", [&] { return target.handler(notification); });
        if (deliveryLog_)
            deliveries_.push_back(d);
    }
}

// Delivers one complete series, its begin, the items in order and its end, with one owner left out
// if skip names one. The guards restore the state on every way out.
[[gnu::hot]] void ElementDatabase::deliverSeries(const std::vector<NotificationItem>& items, const void* skip) {
    const void* previous = skip_;
    skip_ = skip;
    struct Restore {
        const void*& slot;
        const void* value;
        ~Restore() { slot = value; }
    } restore{skip_, previous};
    // The elements this series reports deleted still answer their relations until its end is delivered;
    // afterwards nothing of them is kept.
    std::vector<hostapi::Guid> deleted;
    // insert tells whether the Guid was new, so each one is listed once and a Guid already dying
    // from elsewhere is not forgotten by this series.
    for (const NotificationItem& item : items)
        if (item.code == hostapi::elemnotify::Deleted && dying_.insert(item.header.guid).second)
            deleted.push_back(item.header.guid);
    // Has to be declared after the list it refers to. Locals are destroyed in reverse order, so
    // the list is still there when the destructor walks it.
    struct Forget {
        std::set<hostapi::Guid>& dying;
        std::set<hostapi::Guid>& gone;
        const std::vector<hostapi::Guid>& guids;
        ~Forget() {
            for (const hostapi::Guid& g : guids) {
                dying.erase(g);
                gone.erase(g);
            }
        }
    } forget{dying_, observedGone_, deleted};
    NotificationItem begin;
    begin.code = hostapi::elemnotify::BeginSeries;
    deliver(begin);
    for (const NotificationItem& item : items)
        deliver(item);
    NotificationItem end;
    end.code = hostapi::elemnotify::EndSeries;
    deliver(end);
}

// The last step of a write: call it when the records are complete, as handlers run before it
// returns. From inside a handler it just queues the items and returns, and the outermost call
// delivers them once its own series is done.
void ElementDatabase::raiseSeries(const std::vector<NotificationItem>& items) {
    if (depth_ > 0) {
        // A write inside a notification: one follow-up series once the delivery ends, not to the writer.
        followUps_.push_back(FollowUp{items, caller_});
        return;
    }
    deliverSeries(items, nullptr);
    int rounds = 0;
    while (!followUps_.empty()) {
        // Two add-ons that keep answering each other's writes would never finish. After
        // MaxFollowUps rounds the remaining series are dropped and the overflow is noted; the
        // writes themselves stay.
        if (++rounds > MaxFollowUps) {
            followUpOverflow_ = true;
            followUps_.clear();
            break;
        }
        // Moved out and struck from the queue before it is delivered, because its handlers may
        // write again and add to the same queue.
        FollowUp next = std::move(followUps_.front());
        followUps_.erase(followUps_.begin());
        // The writer normally does not hear of its own write. With echo_ set it does, like
        // everybody else.
        deliverSeries(next.items, echo_ ? nullptr : next.writer);
    }
}

namespace {
// Maps every plan point the stand-in keeps of an element (a wall's ends, an object's position, a label's
// points) and turns its angles by the turn.
template <class Map> void transformRecord(hostapi::ElementRecord& r, const Map& map, double turn) {
    // The points are mapped without asking for the element's type, so members that the type does
    // not use are mapped as well.
    for (hostapi::Coord* c : {&r.wall.begin, &r.wall.end, &r.object.position, &r.label.begin, &r.label.middle,
                              &r.label.end, &r.label.pointD})
        *c = map(*c);
    r.object.angle += turn;
    r.label.angle += turn;
    r.label.textAngle += turn;
}

std::function<hostapi::Coord(hostapi::Coord)> moveBy(double dx, double dy) {
    return [dx, dy](hostapi::Coord c) { return hostapi::Coord{c.x + dx, c.y + dy}; };
}

// Turns counterclockwise by radians, with sine and cosine worked out once for all points. A
// quarter turn about (1, 1) takes (2, 1) to (1, 2).
std::function<hostapi::Coord(hostapi::Coord)> turnAbout(hostapi::Coord centre, double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    return [=](hostapi::Coord c) {
        const double x = c.x - centre.x, y = c.y - centre.y;
        return hostapi::Coord{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
    };
}
} // namespace

// The common path of drags, turns, elevations and mirrors. For each element it keeps the earlier
// state, applies change if one is given, then the map and the turn. Unknown Guids are passed over,
// so a caller that wants them refused has to check first.
void ElementDatabase::editSeries(const std::vector<hostapi::Guid>& guids, const hostapi::EditRecord& edit,
                                 const std::function<hostapi::Coord(hostapi::Coord)>& map, double turn,
                                 const std::function<void(hostapi::ElementRecord&)>& change) {
    std::vector<NotificationItem> items;
    for (const hostapi::Guid& guid : guids) {
        auto it = elements_.find(guid);
        if (it == elements_.end())
            continue;
        NotificationItem item;
        item.code = hostapi::elemnotify::Edited;
        item.edit = edit;
        item.parent = it->second.record;
        item.parentMemo = it->second.memo;
        item.parentUserData = it->second.userData;
        elements_.changed(guid);
        hostapi::ElementRecord& r = it->second.record;
        if (change)
            change(r);
        transformRecord(r, map, turn);
        ++r.header.modificationStamp;
        item.header = r.header;
        items.push_back(std::move(item));
    }
    // Dimensions are brought along before the series is raised, so a handler that reads one finds
    // it fitting the moved elements. They get a new stamp but no item of their own.
    followEdited(guids, map, turn);
    raiseSeries(items);
}

// A point tied to an edited element is mapped with it; a dimension whose points are all tied to edited
// elements takes its dimension line along (its reference point mapped, its direction turned). The feet
// are then projected afresh onto the dimension line.
void ElementDatabase::followEdited(const std::vector<hostapi::Guid>& guids,
                                   const std::function<hostapi::Coord(hostapi::Coord)>& map, double turn) {
    // Every edit looks at every dimension, so the test of a Guid is kept cheap: one edited element (a
    // move of one element) is compared directly.
    const std::set<hostapi::Guid> edited(guids.size() > 1 ? guids.begin() : guids.end(), guids.end());
    // With a single element the set above was left empty, so the Guid has to be compared here and
    // not looked up.
    const auto isEdited = [&](const hostapi::Guid& g) {
        return guids.size() == 1 ? g == guids.front() : edited.count(g) != 0;
    };
    constexpr std::size_t pointsPart = MemoParts::indexOf(&hostapi::ElementMemo::dimensionPoints);
    for (auto& [guid, stored] : elements_) {
        if (stored.record.header.typeID != hostapi::elemtype::Dimension || isEdited(guid))
            continue;
        // Most dimensions are tied to other elements: their points are looked at in place first.
        const std::optional<Bytes>& held = stored.memo.handles[pointsPart];
        const Bytes* bytes = held ? &*held : nullptr;
        bool touched = false;
        // Reads just the Guid out of each point's bytes and stops at the first hit. memcpy is used
        // because the bytes need not be aligned for a Guid. The bound lets whole points through
        // and ignores a shorter rest.
        for (std::size_t at = 0; bytes && !touched && at + sizeof(hostapi::DimensionPoint) <= bytes->size();
             at += sizeof(hostapi::DimensionPoint)) {
            hostapi::Guid element;
            std::memcpy(&element, bytes->data() + at + offsetof(hostapi::DimensionPoint, element), sizeof element);
            touched = !element.isNull() && isEdited(element);
        }
        if (!touched)
            continue;
        auto points = stored.memo.get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints);
        std::size_t tied = 0;
        for (hostapi::DimensionPoint& p : points)
            if (!p.element.isNull() && isEdited(p.element)) {
                p.position = map(p.position);
                p.planCopy = map(p.planCopy);
                ++tied;
            }
        if (!tied)
            continue;
        hostapi::LinearDimensionRecord& line = stored.record.dimension.linear;
        // The line moves when every point is tied to an edited element. With two of three points
        // tied, these two move, the line stays where it was and their feet are projected onto it
        // anew.
        if (tied == points.size()) {
            line.referencePoint = map(line.referencePoint);
            // The direction is turned but not mapped: it is a vector, and the map of a drag would
            // add the displacement to it.
            const double cs = std::cos(turn), sn = std::sin(turn);
            line.direction = {line.direction.x * cs - line.direction.y * sn,
                              line.direction.x * sn + line.direction.y * cs};
        }
        // A direction of no length has no line to project onto and would divide by zero; the feet
        // then stay as they were.
        if (const double length2 = line.direction.x * line.direction.x + line.direction.y * line.direction.y;
            length2 > 0)
            for (hostapi::DimensionPoint& p : points) {
                // t counts in lengths of the direction, which need not be 1. With reference (0,
                // 2), direction (2, 0) and a point at (3, 5), t is 6 / 4 = 1.5 and the foot lies
                // at (3, 2).
                const double t = ((p.position.x - line.referencePoint.x) * line.direction.x +
                                  (p.position.y - line.referencePoint.y) * line.direction.y) /
                                 length2;
                p.projection = {line.referencePoint.x + t * line.direction.x,
                                line.referencePoint.y + t * line.direction.y};
            }
        // The points were changed in a vector of their own and reach the memo just through this.
        stored.memo.set(&hostapi::ElementMemo::dimensionPoints, points);
        elements_.changed(guid);
        ++stored.record.header.modificationStamp;
    }
}

// Selects as a user would: the selection is replaced, groups come in whole, and the handlers are
// called. One unknown Guid returns false with the old selection intact. An empty list clears the
// selection and still calls the handlers.
bool ElementDatabase::userSelects(const std::vector<hostapi::Guid>& guids) {
    std::vector<hostapi::Neighbour> selected;
    for (const hostapi::Guid& g : guids) {
        auto it = elements_.find(g);
        if (it == elements_.end())
            return false;
        const std::int16_t type = it->second.record.header.typeID;
        selected.push_back(hostapi::Neighbour{type > 0 && type < 32 ? kFirstSelectionCode[type] : 0, g, 1, 0});
    }
    // The handlers are given the last element of the caller's list, not the last group member that
    // came in with it; for an empty list it is a default entry.
    const hostapi::Neighbour last = selected.empty() ? hostapi::Neighbour{} : selected.back();
    selection_.clear();
    for (const hostapi::Neighbour& n : selected)
        for (const hostapi::Neighbour& each : withGroup(n))
            if (std::none_of(selection_.begin(), selection_.end(),
                             [&](const hostapi::Neighbour& s) { return s.guid == each.guid; }))
                selection_.push_back(each);
    // A copy is walked, because a handler may install or remove handlers while it is being called.
    const std::vector<SelectionWatch> handlers = selectionHandlers_;
    for (const SelectionWatch& w : handlers)
        schedule(w.owner, "selection", [&] { return w.handler(last); });
    return true;
}

// editKind goes into the edit record for the observers to read and has no influence on the move
// itself.
void ElementDatabase::dragElements(const std::vector<hostapi::Guid>& guids, double dx, double dy,
                                   std::uint32_t editKind) {
    hostapi::EditRecord edit;
    edit.typeID = editKind;
    edit.displacement = hostapi::Coord{dx, dy};
    editSeries(guids, edit, moveBy(dx, dy), 0.0);
}

// Sets the first value of each parameter with a matching name: 2 for "A" turns the values 1, 5
// into 2, 5. Names that no parameter bears are ignored, and a parameter without values stays
// empty.
void assignParameterValues(std::vector<PartParameter>& parameters,
                           const std::vector<std::pair<std::string, double>>& values) {
    for (const auto& [name, value] : values)
        for (PartParameter& p : parameters)
            if (p.name == name && !p.values.empty())
                p.values[0] = value;
}

// Moves the elements and sets their parameters in one step, so observers hear a single Edited item
// for each and not a move followed by a change. Unknown Guids are passed over.
void ElementDatabase::stretchElements(const std::vector<hostapi::Guid>& guids, double dx, double dy, std::uint32_t kind,
                                      const std::vector<std::pair<std::string, double>>& values) {
    hostapi::EditRecord edit;
    edit.typeID = kind;
    edit.displacement = hostapi::Coord{dx, dy};
    std::vector<NotificationItem> items;
    for (const hostapi::Guid& guid : guids) {
        auto it = elements_.find(guid);
        if (it == elements_.end())
            continue;
        NotificationItem item;
        item.code = hostapi::elemnotify::Edited;
        item.edit = edit;
        item.parent = it->second.record;
        item.parentMemo = it->second.memo;
        item.parentUserData = it->second.userData;
        elements_.changed(guid);
        hostapi::ElementRecord& r = it->second.record;
        transformRecord(r, moveBy(dx, dy), 0.0);
        // The value "A" lives in two places, the object's record and its parameters. It is written
        // to both so that they agree.
        for (const auto& [name, value] : values)
            if (name == "A")
                r.object.a = value;
        assignParameterValues(it->second.parameters, values);
        ++r.header.modificationStamp;
        stored(guid, &it->second);
        item.header = r.header;
        items.push_back(std::move(item));
    }
    raiseSeries(items);
}

// Creates as a user would, with all parts given ready-made. Any Guid in the record is cleared
// first, since addElement would keep it and the element might take the place of another.
hostapi::Guid ElementDatabase::userCreates(hostapi::ElementRecord record, MemoParts memo,
                                           std::vector<PartParameter> parameters,
                                           std::optional<hostapi::UserData> userData) {
    record.header.guid = hostapi::Guid{};
    record.header.homeDatabase = currentDatabaseId();
    ++record.header.modificationStamp;
    const hostapi::Guid guid = addElement(record, std::move(memo), std::move(userData));
    Stored& made = elements_[guid];
    made.parameters = std::move(parameters);
    // addElement judged the flag before the parameters were there.
    made.record.header.hasMemo = made.record.header.hasMemo || !made.parameters.empty();
    recomputeHostOwned(made, attributes_);
    stored(guid, &made);
    NotificationItem item;
    item.code = hostapi::elemnotify::New;
    item.header = made.record.header;
    raiseSeries({item});
    return guid;
}

// Returns the Guids of the copies in the order of their sources. Unknown sources are passed over,
// so the result may be shorter than the list given.
std::vector<hostapi::Guid> ElementDatabase::copyElements(const std::vector<hostapi::Guid>& guids, double dx,
                                                         double dy) {
    std::vector<NotificationItem> items;
    std::vector<hostapi::Guid> copies;
    for (const hostapi::Guid& guid : guids) {
        auto it = elements_.find(guid);
        if (it == elements_.end())
            continue;
        // Memo, parameters, user data and the observed flag all come along. The stamp is then set
        // to 1, as the copy has no changes behind it yet.
        Stored copy = it->second;
        copy.record.header.guid = nextGuid();
        copy.record.header.modificationStamp = 1;
        transformRecord(copy.record, moveBy(dx, dy), 0.0);
        NotificationItem item;
        item.code = hostapi::elemnotify::Copied;
        item.header = copy.record.header;
        item.parent = it->second.record;
        item.parentMemo = it->second.memo;
        item.parentUserData = it->second.userData;
        const hostapi::Guid made = copy.record.header.guid;
        copies.push_back(made);
        elements_.put(made, std::move(copy));
        elements_.changed(made);
        stored(made, &elements_[made]);
        // The copy relates to the elements its source relates to.
        ElementRelations& relations = elements_.relations();
        if (auto held = relations.find(guid); held != relations.end()) {
            // Copied into a vector of its own before the new key is added, since adding a key to
            // the relations may leave held pointing nowhere.
            std::vector<hostapi::ElementRelation> copied = held->second;
            // Just the near end is changed to the copy; the far ends still name the source's
            // partners.
            for (hostapi::ElementRelation& r : copied)
                r.from = made;
            relations[made] = std::move(copied);
        }
        items.push_back(std::move(item));
    }
    raiseSeries(items);
    return copies;
}

// Reported as Changed, not Edited, so there is no edit record to ask for. Names that match nothing
// still raise the stamp and the notification. False means the element does not exist.
bool ElementDatabase::setParameters(const hostapi::Guid& guid,
                                    const std::vector<std::pair<std::string, double>>& values) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return false;
    NotificationItem item;
    item.code = hostapi::elemnotify::Changed;
    item.parent = it->second.record;
    item.parentMemo = it->second.memo;
    item.parentUserData = it->second.userData;
    elements_.changed(guid);
    assignParameterValues(it->second.parameters, values);
    ++it->second.record.header.modificationStamp;
    stored(guid, &it->second);
    item.header = it->second.record.header;
    raiseSeries({item});
    return true;
}

// The angle is in radians, counterclockwise. The edit record carries it as cosine and sine, so a
// quarter turn reads (0, 1).
void ElementDatabase::rotateElements(const std::vector<hostapi::Guid>& guids, hostapi::Coord centre, double angle) {
    hostapi::EditRecord edit;
    edit.typeID = hostapi::fourCC("ROTZ");
    edit.basePoint = centre;
    edit.rotation = hostapi::Coord{std::cos(angle), std::sin(angle)};
    editSeries(guids, edit, turnAbout(centre, angle), angle);
}

// Nothing moves in plan: the map gives each point back and the turn is zero. The height goes
// through the change step, since the map handles plan points alone.
void ElementDatabase::elevateElements(const std::vector<hostapi::Guid>& guids, double dz) {
    hostapi::EditRecord edit;
    edit.typeID = hostapi::fourCC("ELEV");
    edit.displacementZ = dz;
    edit.elevation = dz;
    editSeries(
        guids, edit, [](hostapi::Coord c) { return c; }, 0.0,
        [dz](hostapi::ElementRecord& r) {
            r.object.level += dz;
            r.slab.level += dz;
        });
}

// Reflects the elements across the line through base along axis. An axis of no length has no
// direction, so nothing is changed and no series is raised.
void ElementDatabase::mirrorElements(const std::vector<hostapi::Guid>& guids, hostapi::Coord base,
                                     hostapi::Coord axis) {
    hostapi::EditRecord edit;
    edit.typeID = hostapi::fourCC("MIRR");
    edit.basePoint = base;
    edit.mirrorAxis = axis;
    const double length = std::hypot(axis.x, axis.y);
    if (length == 0.0)
        return;
    const double ux = axis.x / length, uy = axis.y / length;
    const auto mirror = [=](hostapi::Coord c) {
        const double x = c.x - base.x, y = c.y - base.y;
        // Twice the share along the axis less the point itself is its mirror image. Across the x
        // axis through the origin (3, 2) has the share 3 and becomes (6 - 3, 0 - 2) = (3, -2).
        const double along = x * ux + y * uy;
        return hostapi::Coord{base.x + 2.0 * along * ux - x, base.y + 2.0 * along * uy - y};
    };
    // An angle a becomes 2t - a about an axis of angle t: the edit series adds the turn 2t - 2a.
    const double axisAngle = std::atan2(uy, ux);
    // The turn passed is 0 because it would be the same for all elements, while a mirrored angle
    // depends on the old one. The angles are set here instead: about an axis at 90 degrees, 30
    // becomes 2 * 90 - 30 = 150.
    editSeries(guids, edit, mirror, 0.0, [axisAngle](hostapi::ElementRecord& r) {
        // Flipped rather than set, so mirroring an element twice brings it back to where it
        // started.
        r.object.flags[3] = r.object.flags[3] ? 0 : 1;
        r.object.angle = 2.0 * axisAngle - r.object.angle;
        r.label.angle = 2.0 * axisAngle - r.label.angle;
        r.label.textAngle = 2.0 * axisAngle - r.label.textAngle;
    });
}

// Gives an element a new outline and reports it as Changed. False means the element does not
// exist.
bool ElementDatabase::reshapeElement(const hostapi::Guid& guid, const MemoParts& polygon) {
    auto it = elements_.find(guid);
    if (it == elements_.end())
        return false;
    NotificationItem item;
    item.code = hostapi::elemnotify::Changed;
    item.parent = it->second.record;
    item.parentMemo = it->second.memo;
    item.parentUserData = it->second.userData;
    elements_.changed(guid);
    MemoParts& memo = it->second.memo;
    // A part the new polygon lacks is removed and not left standing: arcs or vertex IDs of the old
    // outline would refer to points that are gone.
    for (char** hostapi::ElementMemo::*member : {&hostapi::ElementMemo::coords, &hostapi::ElementMemo::contourEnds,
                                                 &hostapi::ElementMemo::arcs, &hostapi::ElementMemo::vertexIds}) {
        if (const Bytes* bytes = polygon.part(member))
            memo.setPart(member, *bytes);
        else
            memo.removePart(member);
    }
    // The record's counts are one less than the entries of the first two arrays: 6 coordinates and
    // 2 contour ends give 5 and 1. An empty array gives 0 and not -1. Arcs are counted as they
    // are.
    const std::size_t coords = memo.get<hostapi::Coord>(&hostapi::ElementMemo::coords).size();
    const std::size_t ends = memo.get<std::int32_t>(&hostapi::ElementMemo::contourEnds).size();
    const hostapi::PolygonCountsRecord counts{
        coords ? std::int32_t(coords - 1) : 0, ends ? std::int32_t(ends - 1) : 0,
        std::int32_t(memo.get<hostapi::PolygonArc>(&hostapi::ElementMemo::arcs).size())};
    hostapi::ElementRecord& r = it->second.record;
    if (r.header.typeID == hostapi::elemtype::Slab)
        r.slab.polygon = counts;
    else if (r.header.typeID == hostapi::elemtype::Hatch)
        r.hatch.polygon = counts;
    else if (r.header.typeID == hostapi::elemtype::PolyLine)
        r.polyLine.polygon = counts;
    ++r.header.modificationStamp;
    // Follows the new parts and counts, so that the values are worked out from the new outline
    // before anyone is told of it.
    recomputeHostOwned(it->second, attributes_);
    stored(guid, &it->second);
    item.header = r.header;
    raiseSeries({item});
    return true;
}

// Makes one entry the whole selection and calls the handlers with it. Unlike userSelects it
// neither brings in the element's group nor checks that the element exists. A null Guid leaves the
// selection empty, and the handlers still hear of it.
void ElementDatabase::raiseSelectionChange(const hostapi::Neighbour& selected) {
    selection_.clear();
    if (!selected.guid.isNull())
        selection_.push_back(selected);
    const std::vector<SelectionWatch> handlers = selectionHandlers_;
    for (const SelectionWatch& w : handlers)
        schedule(w.owner, "selection", [&] { return w.handler(selected); });
}

} // namespace standin
