#pragma once
// Doors read through the stand-in host for collation and schedule objects: an open project, the part
// "Panel Door", walls of any thickness on demand and the notes "A", "B" and "C" in categories of the
// same names.
#include "NotesFixture.h"
#include "data/Collation.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Ruzevuv.h"
#include "model/Project.h"
#include "model/Views.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace joinerytest {

using standin::PartParameter;

namespace collation {

inline PartParameter texts(const char* name, std::int32_t rows, const std::vector<std::string>& values) {
    PartParameter p;
    p.name = name;
    p.typeID = hostapi::paramtypeid::Text;
    p.array = true;
    p.rows = rows;
    p.columns = 1;
    p.texts = values;
    p.texts.resize(std::size_t(rows));
    return p;
}

inline PartParameter flag(const char* name, bool on) {
    return PartParameter::number(name, hostapi::paramtypeid::Boolean, on);
}

// What a door of the fixture is made of; the defaults are one plain door.
struct DoorSpec {
    std::string id = "D:01";
    double width = 0.9;
    double height = 2.1;
    bool mirrored = false;
    bool openingSide = false;
    double wall = 0.3;
    std::vector<PartParameter> parameters;
    std::vector<Guid> notes;

    DoorSpec withID(std::string text) const {
        return change([&](DoorSpec& d) { d.id = std::move(text); });
    }
    DoorSpec withWidth(double value) const {
        return change([&](DoorSpec& d) { d.width = value; });
    }
    DoorSpec withHeight(double value) const {
        return change([&](DoorSpec& d) { d.height = value; });
    }
    DoorSpec withMirror() const {
        return change([](DoorSpec& d) { d.mirrored = true; });
    }
    DoorSpec withOpeningSide() const {
        return change([](DoorSpec& d) { d.openingSide = true; });
    }
    DoorSpec withWall(double value) const {
        return change([&](DoorSpec& d) { d.wall = value; });
    }
    DoorSpec with(std::vector<PartParameter> values) const {
        return change([&](DoorSpec& d) { d.parameters = std::move(values); });
    }
    DoorSpec withNotes(std::vector<Guid> keys) const {
        return change([&](DoorSpec& d) { d.notes = std::move(keys); });
    }

private:
    template <class F> DoorSpec change(F f) const {
        DoorSpec d = *this;
        f(d);
        return d;
    }
};

} // namespace collation

using collation::DoorSpec;

// An open project with walls of any thickness on demand, the part "Panel Door" and the notes "A", "B"
// and "C" in categories of the same names.
class CollationTest : public NotesTest {
protected:
    void SetUp() override {
        NotesTest::SetUp();
        beforeOpening();
        host_->openProject("/tmp/ruzevuv-collation.pln");
        standin::StoredPart part;
        part.type = hostapi::libtype::Door;
        part.documentName = "Panel Door";
        partIndex_ = host_->library().addPart(part);
        for (const char* name : {"A", "B", "C"})
            notes_.push_back(note(name, category(name)));
        schedule_ = std::make_unique<Schedule>();
        schedule_->isCollated = true;
    }
    // What the host has before the project opens (its library folders).
    virtual void beforeOpening() {}
    // The elements go while the host that holds their memory is still there.
    void TearDown() override {
        doors_.clear();
        schedule_.reset();
        NotesTest::TearDown();
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }

    Ruzevuv& addDoor(const DoorSpec& spec) {
        hostapi::ElementRecord wall;
        wall.header.typeID = hostapi::elemtype::Wall;
        wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        wall.wall.thickness = spec.wall;
        wall.wall.end = {5.0, 0.0};
        const hostapi::Guid wallGuid = elements().addElement(wall);

        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.idText = spec.id;
        r.opening.libraryPartIndex = partIndex_;
        r.opening.width = spec.width;
        r.opening.height = spec.height;
        r.opening.reflected = spec.mirrored;
        r.opening.oSide = spec.openingSide;
        r.opening.owner = wallGuid;
        std::optional<hostapi::UserData> data;
        if (!spec.notes.empty()) {
            JoineryNotes notes(&database());
            ScheduleNoteList keys(&database());
            keys.assign(spec.notes.begin(), spec.notes.end());
            notes.setNoteList(keys);
            MemoryBlock block;
            EXPECT_TRUE(notes.writeToBlock(block));
            data.emplace();
            data->dataVersion = 1;
            data->data.assign(block.getData(), block.getData() + block.getSize());
        }
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        *elements().parameters(guid) = spec.parameters;
        auto* door = dynamic_cast<Ruzevuv*>(plan().getElement(ElementLink(Guid(guid), &plan())));
        EXPECT_NE(door, nullptr);
        doors_.emplace_back(door);
        return *door;
    }
    JoineryGroups group(const std::vector<DoorSpec>& specs) {
        JoineryGroups groups;
        for (const DoorSpec& spec : specs)
            addToGroups(groups, addDoor(spec), *schedule_);
        return groups;
    }
    static std::vector<std::string> firstIDs(const JoineryGroups& groups) {
        std::vector<std::string> ids;
        for (const auto& [key, list] : groups)
            ids.push_back(list->front()->elementID.getText());
        return ids;
    }

    std::unique_ptr<Schedule> schedule_; // made once the host is there
    std::int32_t partIndex_ = 0;
    std::vector<Guid> notes_;
    std::vector<std::unique_ptr<Ruzevuv>> doors_;
};

} // namespace joinerytest
