// Mask records of 'ECHP' and 'ECDF': each member of the element record changes on its own when its
// mask member is marked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/ElementDatabase.h"
#include "standin/ElementRoles.h"
#include "standin/Model.h"
#include "standin/RecordMembers.h"

namespace {

using hostapi::ElementRecord;
namespace type = hostapi::elemtype;

// The names of the members in which two records differ ("wall.thickness").
struct Differences {
    // A reference, so the copies made for nested records append to the caller's one list.
    std::vector<std::string>& out;
    std::string path;
    template <class T> void operator()(std::string_view name, const T& a, const T& b) const {
        // Starting from an empty path, "wall" gives ".wall" and then "thickness" gives
        // ".wall.thickness"; substr(1) cuts the leading dot when the name is stored.
        const std::string at = path + "." + std::string(name);
        // A Described type is walked member by member. Anything else is compared as a whole by
        // sameValue and adds at most one name, however much of it differs.
        if constexpr (standin::Described<T>)
            standin::members(Differences{out, at}, a, b);
        else if (!standin::sameValue(a, b))
            out.push_back(at.substr(1));
    }
};
// Lists the differing members by name, so that a failed comparison with an empty list prints which
// members went wrong. The header and the id text are passed by hand, and kindRecords supplies the
// rest.
std::vector<std::string> differences(const ElementRecord& a, const ElementRecord& b) {
    std::vector<std::string> out;
    Differences{out, ""}("header", a.header, b.header);
    Differences{out, ""}("id", a.idText, b.idText);
    standin::kindRecords(Differences{out, ""}, a, b);
    return out;
}

// One case: an element of a type as stored, the member a mask marks (mark writes it, on the mask and
// on the source alike) and further members in which the source differs from the stored element.
struct MaskCase {
    const char* name;
    std::int16_t typeID;
    // Runs on a default record whose type is already set. These are plain function pointers, so
    // the lambdas in the table can't capture anything.
    void (*stored)(ElementRecord&);
    // Must write a value unlike the member's default, or the mask marks nothing, and unlike the
    // stored one, or a change that never happened would go unnoticed.
    void (*mark)(ElementRecord&);
    // Runs on the source after mark, so it must leave the marked member alone. Whatever it writes
    // has to be absent from the result.
    void (*others)(ElementRecord&);
};

const MaskCase kCases[] = {
    {"wall thickness", type::Wall,
     [](ElementRecord& r) {
         r.wall.thickness = 0.3;
         r.wall.height = 3;
         r.wall.end = {5, 0};
     },
     [](ElementRecord& r) { r.wall.thickness = 0.25; },
     [](ElementRecord& r) {
         // Traced: the stored wall has thickness 0.3 and height 3, the source 0.25 and 2.5. With
         // only the thickness marked, the result must have 0.25 and still 3.
         r.wall.height = 2.5;
         r.wall.begin.y = 1;
         r.wall.pen = 4;
         r.wall.surfaces[1] = 7;
         r.wall.openings = {{1, 2}};
     }},
    {"one of a wall's surfaces", type::Wall, [](ElementRecord& r) { r.wall.surfaces[0] = 3; },
     [](ElementRecord& r) { r.wall.surfaces[2] = 9; },
     [](ElementRecord& r) {
         // Array elements go one by one: surface 2 becomes 9 while surface 0 keeps its stored 3
         // and does not become 5.
         r.wall.surfaces[0] = 5;
         r.wall.surfaces[1] = 6;
     }},
    {"a wall's opening list", type::Wall,
     [](ElementRecord& r) {
         r.wall.openings = {{1, 1}};
     },
     [](ElementRecord& r) {
         // A list goes as a whole: the stored single opening is replaced by these two, not merged
         // with them.
         r.wall.openings = {{2, 1}, {2, 2}};
     },
     [](ElementRecord& r) { r.wall.thickness = 0.4; }},
    {"a curtain-wall frame's end point", type::CurtainWallFrame,
     [](ElementRecord& r) {
         r.cwFrame.owner = {0xC, 1};
         r.cwFrame.end = {1, 0, 3};
     },
     [](ElementRecord& r) {
         // The middle coordinate is 0 in the stored element, the mask and the source alike, so the
         // expected end is {2, 0, 4}.
         r.cwFrame.end = {2, 0, 4};
     },
     [](ElementRecord& r) {
         r.cwFrame.owner = {0xC, 2};
         r.cwFrame.position = {0, 1, 0};
     }},
    {"a hatch's text size", type::Hatch,
     [](ElementRecord& r) {
         r.hatch.fill = 3;
         r.hatch.text = {1, 2, 2.5};
     },
     [](ElementRecord& r) { r.hatch.text.size = 3.5; },
     [](ElementRecord& r) {
         r.hatch.fill = 4;
         r.hatch.fillPen = 9;
         // A sibling of the marked size inside the same nested text record; marking one must not
         // carry the other along.
         r.hatch.text.penIndex = 6;
         r.hatch.polygon.coordinates = 5;
     }},
    {"a dimension's marker size", type::Dimension,
     [](ElementRecord& r) {
         r.dimension.dimensionKind = 1;
         r.dimension.points.resize(2);
     },
     [](ElementRecord& r) { r.dimension.linear.marker.arrowSize = 3.0; },
     [](ElementRecord& r) {
         r.dimension.points.resize(3);
         r.dimension.text = "a";
         // Has the same name as the marked member but sits in the dimension's own marker, not in
         // the one under linear, so it must not get through.
         r.dimension.marker.arrowSize = 1.5;
         r.dimension.linear.linePen = 5;
         r.dimension.linear.marker.arrowPen = 4;
         r.dimension.angular.base[2].location.x = 1;
     }},
    {"a dimension's points", type::Dimension, [](ElementRecord& r) { r.dimension.points.resize(2); },
     [](ElementRecord& r) { r.dimension.points.resize(4); },
     [](ElementRecord& r) {
         r.dimension.dimensionKind = 2;
         // This count agrees with the four points that mark gives, yet it is a member of its own
         // and unmarked, so it keeps its stored value.
         r.dimension.linear.pointCount = 4;
     }},
    {"a placed drawing's name", type::Drawing,
     [](ElementRecord& r) {
         r.drawing.scale = 50;
         std::strcpy(r.drawing.name, "Plan");
     },
     [](ElementRecord& r) { std::strcpy(r.drawing.name, "Section"); },
     [](ElementRecord& r) {
         r.drawing.scale = 100;
         r.drawing.boundary = {{0, 0}, {1, 1}};
         std::strcpy(r.drawing.customNumber, "A1");
         r.drawing.box.xMax = 3;
         r.drawing.source.kind = 2;
     }},
    {"a placed drawing's pen, whose default is 1", type::Drawing, [](ElementRecord&) {},
     [](ElementRecord& r) { r.drawing.pen = 3; },
     [](ElementRecord& r) {
         r.drawing.doubleValue = 2;
         r.drawing.intValue = 5;
     }},
    {"a label's text pen, whose default is 1", type::Label, [](ElementRecord& r) { r.label.text = "Note"; },
     [](ElementRecord& r) { r.label.textPen = 5; },
     [](ElementRecord& r) {
         // The mark is a pen of 5 against a default of 1. The text is unmarked, so the label goes
         // on saying "Note".
         r.label.text = "Other";
         r.label.textSize = 3.5;
         r.label.arrow.arrowType = 2;
     }},
    {"a zone's number", type::Zone, [](ElementRecord& r) { r.zone.name[0] = u'K'; },
     [](ElementRecord& r) { r.zone.number[0] = u'7'; },
     [](ElementRecord& r) {
         r.zone.name[0] = u'B';
         r.zone.height = 2.7;
     }},
    {"a shell's fill setting", type::Shell, [](ElementRecord& r) { r.shell.pen = 2; },
     [](ElementRecord& r) { r.shell.fillSettings[1][2] = 1; },
     [](ElementRecord& r) {
         r.shell.pen = 3;
         // A two-dimensional array goes cell by cell: [1][2] is marked, while [0][0] differs as
         // well and stays as stored.
         r.shell.fillSettings[0][0] = 1;
         r.shell.finishes[1] = 8;
     }},
    {"a spline's arrow pen", type::Spline, [](ElementRecord& r) { r.spline.closed = true; },
     [](ElementRecord& r) { r.spline.arrow.arrowPen = 3; },
     [](ElementRecord& r) {
         // The source turns a stored true into false; without a mark the spline stays closed.
         r.spline.closed = false;
         r.spline.arrow.arrowSize = 1;
         r.spline.pen = 4;
     }},
    {"a picture's value, whose default is 4", type::Picture,
     [](ElementRecord& r) {
         r.picture.box = {0, 0, 1, 1};
     },
     [](ElementRecord& r) { r.picture.value = 7; },
     [](ElementRecord& r) {
         r.picture.box = {0, 0, 3, 2};
     }},
    {"the layer", type::Text, [](ElementRecord& r) { r.header.layer = 2; },
     [](ElementRecord& r) { r.header.layer = 3; },
     [](ElementRecord& r) {
         // These differences lie in the header, in the text record and in the id text, so a mark
         // on the layer is shown to reach none of the three.
         r.header.floorIndex = 1;
         r.text.size = 4;
         r.idText = "T-1";
     }},
};

// Each TEST_F gets a new fixture and with it an empty database. Within one test every call of
// change adds an element of its own, so earlier calls don't affect later ones.
class ElementMaskTest : public ::testing::Test {
protected:
    // The element as stored after 'ECHP' from the source under the mask.
    ElementRecord change(const ElementRecord& stored, const ElementRecord& source, const hostapi::ElementMask& mask) {
        ElementRecord element = stored;
        // addElement gives the element its guid, and the request's header must carry that guid for
        // the change to find the stored record.
        element.header.guid = db.addElement(stored);
        ElementRecord from = source;
        from.header.guid = {0x5, 0x5}; // the source's own identity is not taken over
        // A separate copy, because the request writes to it: the new modification stamp comes back
        // here and is compared with the stored one below.
        hostapi::ElementHeader header = element.header;
        hostapi::ElementParameterChange request{&header, &from, nullptr, 0, &mask};
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_EQ(standin::elementRoles().changeParameters(db, request), 0);
        // The whole stored record: a read gives only the parts of the element's own type, and the mask
        // reaches the members of every part.
        const ElementRecord* out = std::as_const(db).stored(element.header.guid);
        EXPECT_NE(out, nullptr);
        // Without a stored record a default one is returned, so the caller goes on to compare
        // instead of reading through a null pointer.
        if (!out)
            return {};
        EXPECT_EQ(header.modificationStamp, out->header.modificationStamp);
        return *out;
    }
    standin::ElementDatabase db;
};

TEST_F(ElementMaskTest, OnlyTheMarkedMemberChanges) {
    for (const MaskCase& c : kCases) {
        ElementRecord stored;
        stored.header.typeID = c.typeID;
        c.stored(stored);
        // Starting from a copy of the stored element means that the source differs from it only in
        // what mark and others write.
        ElementRecord source = stored;
        c.mark(source);
        c.others(source);
        // A new mask holds default members, which mark nothing; mark then makes one of them
        // differ.
        hostapi::ElementMask mask;
        c.mark(mask.members);
        ElementRecord expected = stored;
        c.mark(expected);

        const ElementRecord changed = change(stored, source, mask);
        // The guid, the stamp and the home database belong to the newly stored element and can't
        // be known beforehand, so they are taken from the result and drop out of the comparison.
        expected.header.guid = changed.header.guid;
        expected.header.modificationStamp = changed.header.modificationStamp;
        expected.header.homeDatabase = changed.header.homeDatabase;
        EXPECT_EQ(differences(changed, expected), std::vector<std::string>{}) << c.name;
    }
}

// Every member of a record, each unlike its default (the header's too, the host's own included).
ElementRecord filled(std::int16_t typeID) {
    static const ElementRecord defaults;
    ElementRecord r;
    // One counter runs through all the calls by reference, from the header over the id text to the
    // records of the kinds.
    unsigned n = 0;
    standin::fillMembers(r.header, defaults.header, n);
    standin::fillMembers(r.idText, defaults.idText, n);
    standin::kindRecords([&](std::string_view, auto& record, const auto& d) { standin::fillMembers(record, d, n); }, r,
                         defaults);
    // Has to come after the filling, which overwrites the whole header, the type included.
    r.header.typeID = typeID;
    r.header.hasMemo = false;
    return r;
}

TEST_F(ElementMaskTest, EachMemberOfEveryRecordGoesOnItsOwn) {
    // A hotspot: the host recomputes none of its members on store.
    ElementRecord stored;
    stored.header.typeID = type::Hotspot;
    const ElementRecord source = filled(type::Hotspot);
    const ElementRecord defaults;
    std::size_t count = 0;
    // A first walk over a single record only counts the members, so the loop needs no fixed number
    // and follows the record when it grows.
    standin::elementMaskMembers([&](auto&) { ++count; }, stored);
    for (std::size_t k = 0; k < count; ++k) {
        // The mask marks member k; the element takes that member of the source and keeps the others.
        hostapi::ElementMask mask;
        ElementRecord expected = stored;
        std::size_t at = 0;
        unsigned n = 0;
        // Walks four records in step: the mask, the defaults, the expected element and the source.
        // It must visit members in the same order as the counting walk, because k is only a
        // position.
        standin::elementMaskMembers(
            [&](auto& marks, const auto& unmarked, auto& target, const auto& value) {
                // The position advances on skipped members too; otherwise no member after the
                // first would be reached.
                if (at++ != k)
                    return;
                // Filling against the default makes the mask member differ from it, which is what
                // marks it.
                standin::fillMembers(marks, unmarked, n);
                standin::takeMember(target, value);
            },
            mask.members, defaults, expected, source);
        const ElementRecord changed = change(stored, source, mask);
        ElementRecord before = stored;
        // Both records get the values of the newly stored element, so neither comparison below
        // counts these three as differences.
        for (ElementRecord* r : {&expected, &before}) {
            r->header.guid = changed.header.guid;
            r->header.modificationStamp = changed.header.modificationStamp;
            r->header.homeDatabase = changed.header.homeDatabase;
        }
        ASSERT_EQ(differences(changed, expected), std::vector<std::string>{}) << "member " << k;
        // Exactly one name must differ from the stored element. This fails if the mask member has
        // no effect, which the comparison with expected alone would miss if the source happened to
        // equal the stored value.
        ASSERT_EQ(differences(changed, before).size(), 1u) << "member " << k;
    }
}

TEST_F(ElementMaskTest, AllMembersChangeEveryMemberButTheHostsOwn) {
    ElementRecord stored;
    stored.header.typeID = type::Hotspot;
    // Unlike the value in a default record, so that keeping it can be told from resetting it.
    stored.header.teamworkOwner = 2;
    // Filled as a wall on purpose: even with all members marked, the hotspot must not turn into a
    // wall.
    const ElementRecord source = filled(type::Wall);

    const ElementRecord changed = change(stored, source, hostapi::ElementMask::all());
    // Starts from the source and then puts back the members that a change may not take over.
    ElementRecord expected = source;
    expected.header.typeID = type::Hotspot;
    expected.header.guid = changed.header.guid;
    expected.header.modificationStamp = changed.header.modificationStamp;
    expected.header.homeDatabase = changed.header.homeDatabase;
    expected.header.teamworkOwner = 2;
    expected.header.lockedByOther = false;
    EXPECT_EQ(differences(changed, expected), std::vector<std::string>{});

    // An empty mask changes nothing.
    const ElementRecord unchanged = change(stored, source, hostapi::ElementMask{});
    // The second change stored another element, so the expectation is built anew from the stored
    // record with that element's guid and stamp.
    expected = stored;
    expected.header.guid = unchanged.header.guid;
    expected.header.modificationStamp = unchanged.header.modificationStamp;
    expected.header.homeDatabase = unchanged.header.homeDatabase;
    EXPECT_EQ(differences(unchanged, expected), std::vector<std::string>{});
}

TEST_F(ElementMaskTest, ToolDefaultsChangeUnderTheSameRule) {
    standin::ProjectModel project;
    ElementRecord record;
    record.header.typeID = type::Hatch;
    record.hatch.fill = 5;
    record.hatch.fillPen = 6;
    hostapi::ElementMask mask;
    mask.members.hatch.fill = 9; // not its default 1: a mask member at its default marks nothing
    // The mask's 9 only marks the fill; the value written is the record's 5. The record's fill pen
    // of 6 is unmarked and must not arrive.
    ASSERT_EQ(standin::ElementRoles::changeDefaults(project, record, nullptr, &mask, nullptr), 0);
    ElementRecord defaults;
    defaults.header.typeID = type::Hatch;
    ASSERT_EQ(standin::ElementRoles::getDefaults(project, defaults, nullptr, nullptr), 0);
    EXPECT_EQ(defaults.hatch.fill, 5);
    // Still the default of 1, not the 6 that the record carried.
    EXPECT_EQ(defaults.hatch.fillPen, 1);
}

} // namespace
