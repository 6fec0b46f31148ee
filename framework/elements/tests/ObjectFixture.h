#pragma once
// A project in the stand-in host with the fixture library, the attribute table of AttributeFixture
// (layers "Walls" locked, "Doors" locked and hidden), an "Edit Objects" menu of the bare add-on, and
// helpers that place Chair objects (part 1, default A 0.5 and B 0.6) with their parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/Object.h"
#include "libraryparts/Library.h"
#include "model/tests/AttributeFixture.h"
#include "standin/LibraryFixtures.h"
#include "standin/Memory.h"

namespace kestrova::testing {

class ObjectFixture : public AttributeFixture {
protected:
    static constexpr std::int16_t EditMenu = 32500;
    static constexpr std::int32_t Chair = 1;

    void SetUp() override {
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        resources.strings(EditMenu, {"Edit", "Edit", "Edit Objects"});
        AttributeFixture::SetUp();
        standin::addFixtureLibrary(host.library());
        Drawing::registerDrawingCreators();
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        Host::instance().resetCaches();
        db().reset(); // gives the stored elements' parameter handles back
        EXPECT_EQ(host.memory().liveBlocks(), 0) << "host blocks left allocated";
        AttributeFixture::TearDown();
        Library::releaseSourceCreators();
        Project::hooks() = Project::Hooks{};
    }

    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // A Chair on the floor plan's current storey, its sizes as ratios of the part's defaults.
    hostapi::Guid placeChair(std::int16_t layer, std::int16_t owner = 0, bool locked = false) {
        hostapi::ElementRecord r;
        r.header.typeID = Object::TypeCode;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.floorIndex = 1;
        r.header.layer = layer;
        r.header.teamworkOwner = owner;
        r.header.locked = locked;
        r.header.hasMemo = true;
        r.object.libraryPartIndex = Chair;
        r.object.a = r.object.b = 1.0;
        r.object.position = {2.0, 3.0};
        r.object.pen = 1;
        const hostapi::Guid guid = db().addElement(r);
        *db().parameters(guid) = host.library().part(Chair)->parameters;
        return guid;
    }
    void select(const std::vector<hostapi::Guid>& guids) {
        std::vector<hostapi::Neighbour> picked;
        for (const hostapi::Guid& g : guids)
            picked.push_back(hostapi::Neighbour{0, g, 1, 0});
        db().selectElements({}, false);
        db().selectElements(picked, true);
    }
    std::unique_ptr<Object> read(const hostapi::Guid& guid) {
        Element* e = project().getPlan()->getElement(ElementLink(Guid(guid), project().getPlan()));
        auto* object = dynamic_cast<Object*>(e);
        if (!object)
            delete e;
        return std::unique_ptr<Object>(object);
    }
    std::uint16_t layerFlags(std::int16_t index) { return table().find(2, index)->record.header.flags; }
    // Turns the project into a shared one whose current user is Bob (id 2).
    void share() {
        standin::ProjectModel& p = host.model().project;
        p.teamwork = true;
        p.userId = 2;
        p.users = {{{0xA, 1}, "Ann", "Ames", 1, false}, {{0xB, 2}, "Bob", "Burns", 2, false}};
        Host::instance().resetCaches();
    }
};

} // namespace kestrova::testing
