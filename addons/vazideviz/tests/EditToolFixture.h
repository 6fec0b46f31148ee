#pragma once
// The 3D edit tools through the stand-in: members placed on the plan and modelled by the box rule, the
// user's selection, menu commands and scripted clicks.
#include "TimberFixture.h"

#include "timber/TimberKinds.h"

#include "elements/CutPlaneReference.h"
#include "model/Project.h"
#include "standin/DatabaseRegistry.h"
#include "standin/InputArea.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vazideviztest {

using Step = standin::InputStep;

// The menu entries of the tools.
constexpr std::int16_t kMenu = 32500;
constexpr std::int32_t kRotateItem = 17;
constexpr std::int32_t kSplitItem = 18;
constexpr std::int32_t kBendItem = 19;
constexpr std::int32_t kOffsetItem = 20;
constexpr std::int32_t kRemoveCutsItem = 21;

// The built-in framing part, a timber member modelled by the box rule.
constexpr std::int32_t kFramingPart = 1;
constexpr hostapi::Guid kSection{0x5EC7, 1};

// A section-profile member part ("SECT") of length 4 modelled by the box rule, bent by 0.5 sideways.
inline std::string sectionProfilePart(bool withIncline = true) {
    std::string spots = "parameter: spots length rows";
    for (int i = 0; i < 16; ++i)
        spots += " [0, 0, 0]";
    return std::string("body: box\n"
                       "parameter: ID text value \"SECT-001\"\n"
                       "parameter: morvia_version integer value 3\n"
                       "parameter: anchorType text value \"Standard\"\n"
                       "parameter: anchorPick text value \"MM\"\n"
                       "parameter: length length value 4\n"
                       "parameter: profWide length value 0.1\n"
                       "parameter: profDeep length value 0.2\n"
                       "parameter: xOffset length value 0\n"
                       "parameter: yOffset length value -0.05\n"
                       "parameter: zOffset length value -0.1\n"
                       "parameter: swivel angle value 0\n") +
           (withIncline ? "parameter: incline angle value 0\n" : "") +
           "parameter: isStretchy boolean value 0\n"
           "parameter: numCuts integer value 0\n"
           "parameter: cutAngle angle rows [0, 0] [0, 0]\n"
           "parameter: cutOffset length rows [0] [0]\n" +
           spots +
           "\nparameter: spotCount integer value 0\n"
           "parameter: isSmooth boolean value 1\n"
           "parameter: runCalculations boolean value 0\n"
           "parameter: hPath length value 0.5\n"
           "parameter: vPath length value 0\n"
           "parameter: hEnd length value 0\n"
           "parameter: vEnd length value 0\n";
}

class EditToolTest : public TimberTest {
protected:
    EditToolTest() { fixtureCreators_ = false; }

    // A member of the part on the plan from at along the plan angle, with its identity stored.
    hostapi::Guid member(CadPoint at, double angle, double length, std::int32_t part = kFramingPart,
                         const std::string& kind = "RECT-001") {
        const hostapi::Guid guid = place(part, false, angle);
        setData(guid, kind);
        elements().stored(guid)->object.position = {at.getX(), at.getY()};
        elements().stored(guid)->object.level = at.getZ();
        auto m = read<Crafted>(guid);
        EXPECT_TRUE(m);
        m->setLength(length, true);
        m->refresh(); // a new member takes its identity (and is stored) once
        plan().storeElement(*m->asElement(), false, true);
        return guid;
    }
    template <class T = Crafted> static std::unique_ptr<T> timber(const hostapi::Guid& guid) {
        Element* element = plan().getElement(ElementLink(Guid(guid), &plan()));
        auto* kept = dynamic_cast<T*>(element);
        if (!kept)
            delete element;
        return std::unique_ptr<T>(kept);
    }
    static double value(const hostapi::Guid& guid, const std::string& name) { return stored(guid, name).value(); }
    static void select(const std::vector<hostapi::Guid>& guids) { ASSERT_TRUE(elements().userSelects(guids)); }
    static std::vector<hostapi::Guid> selected() {
        std::vector<hostapi::Neighbour> now;
        elements().getSelection(now);
        std::vector<hostapi::Guid> out;
        for (const hostapi::Neighbour& n : now)
            out.push_back(n.guid);
        return out;
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> out;
        for (const auto& step : host_->undoSteps())
            out.push_back(step.name);
        return out;
    }
    hostapi::Result choose(std::int32_t item) { return host_->chooseMenuItem(kMenu, item); }

    // The section element that shows the parent (null when none).
    static hostapi::Guid imageOf(const hostapi::Guid& parent) {
        std::vector<hostapi::Guid> all;
        elements().listElements(hostapi::elemtype::SectionElem, all);
        for (const hostapi::Guid& g : all)
            if (elements().stored(g)->sectionElem.parentGuid == parent)
                return g;
        return hostapi::Guid{};
    }
    // A section whose marker runs from the project origin along the plan angle d, made current.
    static Drawing* section(double d) {
        standin::DatabaseRegistry& views = elements().registry();
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Section;
        info.databaseGuid = kSection;
        views.add(info);
        Host::instance().resetCaches();
        hostapi::ElementRecord marker;
        marker.header.typeID = SectionReference::TypeCode;
        marker.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        marker.cutPlane.pointCount = 2;
        marker.cutPlane.databaseGuid = kSection;
        standin::MemoParts line;
        line.set(&hostapi::ElementMemo::sectionSegments,
                 std::vector<hostapi::Coord>{{0, 0}, {5 * std::cos(d), 5 * std::sin(d)}});
        elements().addElement(marker, std::move(line));
        Drawing* view =
            Host::instance().getProject()->getDrawing(DrawingLink(hostapi::dbkind::Section, Guid(kSection)));
        if (view)
            Host::instance().activateDrawing(view);
        return view;
    }
};

} // namespace vazideviztest
