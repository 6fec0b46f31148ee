/*
 * Fills the host's global attribute table with a known set of records before a test runs, so that
 * tests can assert exact indices, names and values. SetUp clears the table, adds records type by
 * type, attaches raw definition bytes to the composites and to one layer combination, and last
 * empties the call log. The helpers then reach the same table, the project's specification and the
 * count of attribute service calls. Tests rely on the gaps as much as on the records, so a record
 * added here can break expectations about missing or newly created attributes.
 */
#pragma once
// An attribute table with holes over several types, as a project in the stand-in host holds it:
// pens 1 to 255 without 7; layers "ArchiCAD Layer", "Walls" (locked), "Doors" (hidden, locked),
// "Notes" (outside the workspace); two layer combinations; composites 1 to 4 with 3 skins each;
// surface materials with and without texture; two cities; fonts; profiles; building materials; one
// attribute of type 18.
#include <cstring>
#include <vector>

#include "ProjectFixture.h"
#include "model/AttributeDatabase.h"
#include "standin/AttributeTable.h"

namespace kestrova::testing {

// Copies the records byte for byte, so Record has to be trivially copyable. The empty case skips
// memcpy because data() of an empty vector may be null.
template <class Record> std::vector<std::uint8_t> bytesOf(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes(records.size() * sizeof(Record));
    if (!bytes.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

class AttributeFixture : public ProjectFixture {
protected:
    static constexpr std::int16_t Walls = 2;
    static constexpr std::int16_t Doors = 3;
    static constexpr std::int16_t Notes = 4;

    void SetUp() override {
        ProjectFixture::SetUp();
        standin::AttributeTable& t = table();
        t.clear();
        // Colours and widths repeat with different periods: pen 4 gets red 4/15, green 4/6, blue
        // 1/2 and width 0.05 * 5 = 0.25.
        for (std::int16_t i = 1; i <= 255; ++i)
            t.setPen(i, (i % 16) / 15.0, (i % 7) / 6.0, (i % 3) / 2.0, 0.05 * (i % 20 + 1));
        // Has to follow the loop, which would otherwise fill index 7 again. The pen tests need
        // this hole.
        t.remove(1, 7);
        t.setLayer(1, "ArchiCAD Layer", 0);
        t.setLayer(Walls, "Walls", hostapi::layerflag::Locked, 3);
        t.setLayer(Doors, "Doors", hostapi::layerflag::Hidden | hostapi::layerflag::Locked);
        t.setLayer(Notes, "Notes", hostapi::layerflag::OutsideWorkspace);
        for (std::int16_t i = 1; i <= 4; ++i) {
            hostapi::AttributeRecord line = named(3, i, "Line " + std::to_string(i));
            t.setAttribute(line);
            t.setAttribute(named(4, i, "Fill " + std::to_string(i)));
            hostapi::AttributeRecord composite = named(5, i, "Composite " + std::to_string(i));
            composite.composite.skinCount = 3;
            t.setAttribute(composite);
            standin::AttributeTable::Definitions skins;
            // The first skin's building material equals the composite's index, which lets a test
            // tell the four composites apart.
            skins.skins = bytesOf(std::vector<hostapi::CompositeSkin>{
                {std::int16_t(i), 1, 0.1, 0}, {2, 2, 0.2, 0}, {3, 3, 0.3, 0}});
            // Three skins have four boundaries, hence one line more than skins.
            // Composite::readFrom refuses lists that break this relation.
            skins.lines = bytesOf(std::vector<hostapi::CompositeLine>{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}});
            t.setDefinitions(5, i, skins);
        }
        hostapi::AttributeRecord plain = named(6, 1, "Plaster");
        plain.surface.shininess = 5000;
        plain.surface.ambient = 50;
        plain.surface.surfaceColour = {0.5, 0.25, 1.0};
        t.setAttribute(plain);
        hostapi::AttributeRecord textured = named(6, 2, "Brick");
        textured.surface.textureStatus = hostapi::texturestatus::HasTexture | hostapi::texturestatus::MirroredY;
        textured.surface.textureXSize = 0.24;
        textured.surface.textureYSize = 0.07;
        textured.surface.textureAngle = 0.5;
        textured.surface.textureName = u"brick";
        // The record holds a plain pointer to this local, so it must stay alive through the
        // setAttribute call below.
        hostapi::FileLocation location{"/textures/brick.png"};
        textured.surface.textureFile = &location;
        t.setAttribute(textured);
        hostapi::AttributeRecord city = named(7, 1, "Budapest");
        city.city = {2730, 1140, 5}; // 45.5 and 19.0 degrees
        t.setAttribute(city);
        hostapi::AttributeRecord other = named(7, 2, "Oslo");
        // In the same unit as above, 3600 / 60 = 60 and 600 / 60 = 10 degrees.
        other.city = {3600, 600, 0};
        t.setAttribute(other);
        // Combination 1 gets no definitions on purpose: a test expects it to have no layer map.
        for (std::int16_t i = 1; i <= 2; ++i) {
            hostapi::AttributeRecord combination = named(8, i, i == 1 ? "All" : "Structure");
            t.setAttribute(combination);
        }
        standin::AttributeTable::Definitions states;
        // Three of the four layers have a state here, Notes has none. The flags also differ from
        // the layers' own: Walls is locked in the project but hidden in this combination.
        states.layerStates = bytesOf(std::vector<hostapi::LayerStateRecord>{
            {1, 0, 0}, {Walls, hostapi::layerflag::Hidden, 7}, {Doors, hostapi::layerflag::Locked, 0}});
        t.setDefinitions(8, 2, states);
        t.setAttribute(named(10, 1, "Sans"));
        t.setAttribute(named(10, 2, "Serif"));
        hostapi::AttributeRecord profile = named(11, 1, "I-beam");
        profile.profile = {1, 0, 2};
        t.setAttribute(profile);
        hostapi::AttributeRecord brick = named(17, 1, "Brick wall");
        brick.buildingMaterial = {2, 3, 4, 2, 1.5, 2.5, 3.5};
        t.setAttribute(brick);
        t.setAttribute(named(18, 1, "Type 18"));
        // Comes last so that attributeCalls counts from zero, without the calls made during
        // set-up.
        host.log().clear();
    }

    static hostapi::AttributeRecord named(std::uint8_t type, std::int16_t index, const std::string& name) {
        hostapi::AttributeRecord record;
        record.header.typeID = type;
        record.header.index = index;
        record.header.name = name;
        return record;
    }
    static standin::AttributeTable& table() { return standin::elementAreas().attributes; }
    Specification& spec() { return *project().getSpecification(); }
    std::size_t attributeCalls(const char* service) { return host.log().count("attributes", service); }
};

} // namespace kestrova::testing
