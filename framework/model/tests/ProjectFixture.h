/*
 * Gives every test a host with a small, known project and clears the framework's global state
 * afterwards. SetUp fills the database registry, adds the framework's texts and then loads a bare
 * add-on with installServices, through which the service table reaches the framework. Tests get
 * the project from Host::instance() and check its requests in the host's log. That instance
 * outlives a test, so a derived fixture that overrides SetUp or TearDown has to call these
 * versions as well.
 */
#pragma once
// A project in the stand-in host, as the framework meets it through a bare add-on: three storeys
// (numbers 1, 2, 3; the second named "Ground"), two sections, a detail, an elevation, an interior
// elevation, a 3D document, two layouts on one master layout and a worksheet.
#include <gtest/gtest.h>

#include <string>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "model/Project.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/TestAddon.h"

namespace kestrova::testing {

// Inline, so that several test sources can include this header without defining the function
// twice.
inline hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

class ProjectFixture : public ::testing::Test {
protected:
    // Guids chosen so that their order differs from the order they are added in.
    static constexpr hostapi::Guid SectionA{0x5EC7, 2};
    static constexpr hostapi::Guid SectionB{0x5EC7, 1};
    static constexpr hostapi::Guid DetailGuid{0xDE7A, 1};
    static constexpr hostapi::Guid ElevationGuid{0xE1E0, 1};
    static constexpr hostapi::Guid InteriorGuid{0x1E1E, 1};
    static constexpr hostapi::Guid Document3DGuid{0x3D0C, 1};
    static constexpr hostapi::Guid MasterGuid{0x3A57, 1};
    static constexpr hostapi::Guid LayoutA{0x1A10, 2};
    static constexpr hostapi::Guid LayoutB{0x1A10, 1};
    static constexpr hostapi::Guid WorksheetGuid{0x3025, 1};

    void SetUp() override {
        standin::DatabaseRegistry& v = views();
        add(v, hostapi::dbkind::Section, SectionA, "Section A");
        add(v, hostapi::dbkind::Section, SectionB, "Section B");
        add(v, hostapi::dbkind::Detail, DetailGuid, "Detail 1");
        add(v, hostapi::dbkind::Elevation, ElevationGuid, "North");
        add(v, hostapi::dbkind::InteriorElevation, InteriorGuid, "Kitchen");
        add(v, hostapi::dbkind::Document3D, Document3DGuid, "Axonometry");
        standin::DatabaseEntry& master = add(v, hostapi::dbkind::MasterLayout, MasterGuid, "A4 Portrait");
        hostapi::LayoutInfo& paper = master.layout.info;
        paper.width = 210; // millimetres, as the host gives a layout's paper
        paper.height = 297;
        paper.leftMargin = paper.topMargin = paper.rightMargin = paper.bottomMargin = 10;
        for (hostapi::Guid g : {LayoutA, LayoutB}) {
            standin::DatabaseEntry& layout = add(v, hostapi::dbkind::Layout, g, g == LayoutA ? "Plans" : "Sections");
            layout.info.masterGuid = MasterGuid;
            // Copies the sheet, so a change to one layout's paper leaves the other and the master
            // alone. The master entry is still read after new entries are added, so the registry
            // has to keep references to its entries valid while it grows.
            layout.layout = master.layout;
        }
        add(v, hostapi::dbkind::Worksheet, WorksheetGuid, "Worksheet 1");
        // Indexes count from 0 and numbers from 1. The top storey has no level above it, so
        // topLevel gives its height: 9.5 - 6.0 = 3.5. The current storey is given by index, so 1
        // means "Ground".
        v.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "Ground", 0}, {2, 3, 6.0, "Roof", 0}};
        v.topLevel = 9.5;
        v.currentStorey = 1;

        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
    }
    void TearDown() override {
        delete static_cast<Project*>(Host::instance().project);
        // Without this the next test would find a pointer to the deleted project.
        Host::instance().project = nullptr;
        // A counter left above zero would make the next test's createLayout and createWorksheet
        // refuse.
        Host::instance().transactionCounter = 0;
        setHostServices(nullptr);
    }

    static standin::DatabaseEntry& add(standin::DatabaseRegistry& v, std::int32_t kind, hostapi::Guid guid,
                                       const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        standin::setFieldText(info.text1, name);
        return v.add(info);
    }
    static standin::DatabaseRegistry& views() { return standin::elementAreas().elements.registry(); }
    std::size_t calls(const char* code) { return host.log().count("request", code); }
    Project& project() { return *Host::instance().getProject(); }

    standin::Host host;
    standin::ResourceBuilder resources;
};

} // namespace kestrova::testing
