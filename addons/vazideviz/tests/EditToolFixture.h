#pragma once
// The 3D edit tools through the stand-in: members placed on the plan and modelled by the box rule, the
// user's selection, menu commands and scripted clicks.
#include "TimberFixture.h"

#include "timber/TimberKinds.h"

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
};

} // namespace vazideviztest
