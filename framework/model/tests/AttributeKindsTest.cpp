// The attribute kinds through the stand-in host: loading, blank records, names, layers and their
// maps, combinations and composites through the definitions record, pens, finishes and the rest.
#include <gtest/gtest.h>

#include <memory>

#include "AttributeFixture.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/AttributeMemoStore.h"
#include "model/AttributeSelection.h"
#include "model/City.h"
#include "model/ComplexProfile.h"
#include "model/Composite.h"
#include "model/Finish.h"
#include "model/Font.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "model/Material.h"
#include "model/Phase.h"
#include "model/Storey.h"
#include "shipping/TextStyle.h"

using namespace kestrova;
using kestrova::testing::AttributeFixture;

namespace {

class Kinds : public AttributeFixture {};

TEST_F(Kinds, LayersByNameAndMissingRecords) {
    // With the search service failing, the default layer name still has to give index 1, so its
    // resolution must not depend on that service.
    host.injector().failAlways("attributes", "searchAttribute");
    Layer standard(String("ArchiCAD Layer"));
    EXPECT_EQ(standard.getIndex().index, 1);
    EXPECT_TRUE(standard.isValid());
    host.injector().clear();

    Layer walls(String("Walls"));
    EXPECT_EQ(walls.getIndex().index, Walls);
    EXPECT_TRUE(walls.isLocked());
    EXPECT_FALSE(walls.isHidden());
    EXPECT_EQ(walls.getGroup(), 3);

    // A name the host does not know stays on the object while the index becomes 0, so the caller
    // can still see what was asked for.
    Layer unknown(String("Nowhere"));
    EXPECT_EQ(unknown.getIndex().index, 0);
    EXPECT_EQ(unknown.getName(), String("Nowhere"));
    EXPECT_FALSE(unknown.isValid());

    // Braces are needed: with parentheses this line would declare a function named empty.
    Layer empty{String()};
    EXPECT_FALSE(empty.hasRecord());

    // Layer 40 is not in the table. The link loses its index and its specification, but the blank
    // record keeps the type code, so it still counts as a layer record.
    Layer missing(AttributeLink(std::int16_t(40), Layer::TypeCode));
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.getIndex().index, 0);
    EXPECT_EQ(missing.getLink().specification, nullptr);
    EXPECT_EQ(missing.getRecord().header.typeID, Layer::TypeCode);

    // A missing pen behaves unlike a missing layer: pen 7 keeps its index and its specification
    // and falls back to a width of 0.1.
    Pen pen(AttributeLink(std::int16_t(7), Pen::TypeCode));
    EXPECT_DOUBLE_EQ(pen.getWidth(), 0.1);
    EXPECT_EQ(pen.getIndex().index, 7);
    EXPECT_EQ(pen.getLink().specification, &spec());

    // A layer of index 1 read from the host carries the default name.
    std::unique_ptr<Attribute> first(spec().makeAttribute(AttributeLink(std::int16_t(1), Layer::TypeCode)));
    EXPECT_EQ(first->getName(), Layer::getDefaultName());
}

TEST_F(Kinds, LayerMapStatuses) {
    const Layer walls(AttributeLink(Walls, Layer::TypeCode));
    LayerMap empty;
    // A layer without an entry is answered as hidden, flag 0x0001. Locking it starts an entry from
    // no flags and not from that answer, which is why the next status is 0x0002 and not 0x0003.
    EXPECT_EQ(empty.getStatus(walls), Layer::Status(0x0001, 0));
    empty.setLocked(walls, true);
    EXPECT_EQ(empty.getStatus(walls), Layer::Status(0x0002, 0));
    EXPECT_EQ(empty.getCount(), 1);

    const LayerMap project(true);
    // Built with true, the map starts from the project's layers, the four of the fixture, with
    // their own flags: Doors is hidden and locked, 1 | 2 = 3.
    EXPECT_EQ(project.getCount(), 4);
    EXPECT_EQ(project.getStatus(Layer(AttributeLink(Doors, Layer::TypeCode))).flags, 0x0003);

    // Three records, the index 2 twice: the last one counts.
    const std::vector<hostapi::LayerStateRecord> records{{2, 1, 5}, {3, 2, 0}, {2, 2, 9}};
    // The handle's size tells the map how many records there are, so it has to be an exact
    // multiple of the record size.
    char** handle = allocateHandle(int(records.size() * sizeof(hostapi::LayerStateRecord)));
    std::memcpy(*handle, records.data(), records.size() * sizeof(hostapi::LayerStateRecord));
    const LayerMap read(handle);
    EXPECT_EQ(read.getCount(), 2);
    EXPECT_EQ(read.getStatus(walls), Layer::Status(2, 9));
    // The handle remains the test's own after the map was built from it, and is released after the
    // last look at the map.
    freeHandle(&handle);
}

TEST_F(Kinds, CombinationsWriteEveryProjectLayerAndReadBack) {
    LayerCombination combination(AttributeLink(std::int16_t(2), LayerCombination::TypeCode));
    LayerMap* stored = combination.getMap();
    ASSERT_NE(stored, nullptr);
    // The status comes from the combination's stored states, hidden with group 7, and not from the
    // layer itself, which is locked with group 3.
    EXPECT_EQ(stored->getStatus(Layer(AttributeLink(Walls, Layer::TypeCode))), Layer::Status(1, 7));

    // setMap receives this heap object itself. The test does not delete it and still reads through
    // the pointer further down, so the combination has to keep the object alive and not swap it
    // for a copy.
    auto* partial = new LayerMap;
    const Layer walls(AttributeLink(Walls, Layer::TypeCode));
    const Layer notes(AttributeLink(Notes, Layer::TypeCode));
    partial->setLocked(walls, true);
    partial->setGroup(notes, 4);
    combination.setMap(partial);
    // The caller owns the returned definitions. The deleter frees their handles even when an
    // ASSERT leaves the test early.
    std::unique_ptr<hostapi::AttributeDefinitions, void (*)(hostapi::AttributeDefinitions*)> d(
        combination.getRecordMemo(), &freeDefinitions);
    ASSERT_NE(d, nullptr);
    // The map holds two entries, Walls and Notes, yet four states are written, one for each
    // project layer. The count in the record has to agree with the handle.
    EXPECT_EQ(getHandleSize(d->layerStates), int(4 * sizeof(hostapi::LayerStateRecord)));
    EXPECT_EQ(combination.getRecord().layerCombination.stateCount, 4);

    const LayerMap back(d->layerStates);
    EXPECT_EQ(back.getCount(), 4);
    EXPECT_NE(back.getCount(), partial->getCount());
    for (std::int16_t i = 1; i <= 4; ++i) {
        const Layer layer(AttributeLink(i, Layer::TypeCode));
        EXPECT_EQ(back.getStatus(layer), partial->getStatus(layer)) << i;
    }
    // Doors has no entry in the partial map, so the hidden answer for an absent layer has been
    // written out as a real state.
    EXPECT_TRUE(back.getStatus(Layer(AttributeLink(Doors, Layer::TypeCode))).flags & hostapi::layerflag::Hidden);

    // Stored, the host keeps the states.
    ASSERT_TRUE(spec().storeAttribute(combination));
    LayerCombination again(AttributeLink(std::int16_t(2), LayerCombination::TypeCode));
    // setGroup alone made this entry: no flags, group 4. Reading it through a new object shows
    // that the states went through the host.
    EXPECT_EQ(again.getMap()->getStatus(notes), Layer::Status(0, 4));

    // A combination without states has no map.
    LayerCombination none(AttributeLink(std::int16_t(1), LayerCombination::TypeCode));
    // Without a map there is nothing to write either, so the memo is null and not an empty set of
    // definitions.
    EXPECT_EQ(none.getMap(), nullptr);
    EXPECT_EQ(none.getRecordMemo(), nullptr);
}

TEST_F(Kinds, SelectionsOwnTheirLayersAndStoreThem) {
    AttributeSelection<Layer> selection;
    Pen pen;
    // A refused attribute stays with the caller. That matters here, since the pen lives on the
    // stack and must not end up owned by the selection.
    EXPECT_FALSE(selection.add(&pen));
    EXPECT_TRUE(selection.add(new Layer(AttributeLink(Walls, Layer::TypeCode))));
    EXPECT_TRUE(selection.add(new Layer));
    // The link list is a new object owned by the caller, with one link per selected layer in the
    // order of adding.
    std::unique_ptr<AttrRefList> links(selection.makeLinkList());
    ASSERT_EQ(links->size(), 2u);
    EXPECT_EQ((*links)[0]->index.index, Walls);
    EXPECT_FALSE(selection.storeAll(nullptr)); // the new layer has no database
    // Storing with a specification gives the new layer a place: the fixture uses indices 1 to 4,
    // so it becomes 5.
    EXPECT_TRUE(selection.storeAll(&spec()));
    EXPECT_EQ(selection[1]->getIndex().index, 5);
}

TEST_F(Kinds, ChooseLayerTakesTheChosenLayer) {
    Layer layer(AttributeLink(std::int16_t(1), Layer::TypeCode));
    const ElementLink wall(element_id(5), 0);
    // No choice is queued yet, so the call reports false. Queuing Notes makes the same call
    // succeed and replaces the layer passed in, including its flags.
    EXPECT_FALSE(Host::instance().chooseLayer(wall, layer));
    host.model().layerChoices.push_back(Notes);
    ASSERT_TRUE(Host::instance().chooseLayer(wall, layer));
    EXPECT_EQ(layer.getIndex().index, Notes);
    EXPECT_TRUE(layer.isOutsideWorkspace());
}

TEST_F(Kinds, PenColoursAndParts) {
    Pen pen;
    pen.setColour(Colour(0.5, 0.5, 0.5, 1.0));
    // Components are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, which is 0x7F.
    EXPECT_EQ(pen.getColourCode(), 0x7F7F7F);
    // The top byte 0x7F is ignored. The rest splits into red 0xFF, green 0x80 = 128 and blue 0x00.
    pen.setColourCode(0x7FFF8000);
    EXPECT_EQ(pen.getColour(), Colour(1.0, 128 / 255.0, 0.0, 1.0));
    // Runs through all 16777216 codes, because dividing by 255 and cutting off again could lose
    // one step for single values. FAIL returns from the test at the first code that does not
    // survive the round trip.
    for (std::int32_t code = 0; code <= 0xFFFFFF; ++code) {
        pen.setColourCode(code);
        if (pen.getColourCode() != code)
            FAIL() << code;
    }
    pen.setColourCode(0xFFFFFF);
    EXPECT_EQ(pen.getColourCode(), 0xFFFFFF);
    pen.setColour(Colour(2.0, 0.0, 0.0, 1.0)); // spills into bit 24, as the formula says
    EXPECT_EQ(pen.getColourCode(), 510 << 16);

    // The part counters run in a ring through 0: 17 is followed by 0 for pens, and 0 is preceded
    // by 9 for finishes.
    PenPart pens(17);
    EXPECT_EQ(++pens, 0);
    FinishPart finishes(0);
    EXPECT_EQ(--finishes, 9);
    EXPECT_EQ(FinishPart(3).next(), 4);
    EXPECT_EQ(FinishPart(3).previous(), 2);
    std::vector<int> lines;
    // Since the counter comes back to 0 after its last part, 0 serves as the end mark of a loop
    // that starts at 1.
    for (LineStylePart p(1); p != 0; ++p)
        lines.push_back(p);
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
}

TEST_F(Kinds, CompositesMoveTheirSkinsThroughTheDefinitions) {
    Composite composite(AttributeLink(std::int16_t(2), Composite::TypeCode));
    ASSERT_EQ(composite.getCoreCount(), 3);
    EXPECT_EQ(composite.getEdgeCount(), 4);
    EXPECT_EQ(composite.getCore(0)->record.buildingMaterial, 2);
    EXPECT_EQ(composite.getCore(3), nullptr);
    EXPECT_EQ(attributeCalls("getDefinitions"), 1u); // loaded and valid: no second fetch
    // One fetch is paired with one dispose, so the host's definitions are given back after the
    // skins and lines were taken over.
    EXPECT_EQ(attributeCalls("disposeDefinitions"), 1u);

    // The copy has to own its skins. Replacing core 1 in the copy must leave the original's core 1
    // at building material 2.
    Composite copy = composite;
    copy.setCore(1, new ConstructionMemo::Core(hostapi::CompositeSkin{9, 9, 0.5, 0}));
    EXPECT_EQ(composite.getCore(1)->record.buildingMaterial, 2);
    std::unique_ptr<hostapi::AttributeDefinitions, void (*)(hostapi::AttributeDefinitions*)> d(
        copy.getRecordMemo(), &freeDefinitions);
    ASSERT_NE(d, nullptr);
    // Replacing a core keeps the counts: three skins and, with their outer edges, four lines.
    EXPECT_EQ(getHandleSize(d->skins), int(3 * sizeof(hostapi::CompositeSkin)));
    EXPECT_EQ(getHandleSize(d->lines), int(4 * sizeof(hostapi::CompositeLine)));

    // Three skins with three lines do not read: no lists are left.
    AttributeMemoStore store;
    char** skins = allocateHandle(int(3 * sizeof(hostapi::CompositeSkin)));
    char** lines = allocateHandle(int(3 * sizeof(hostapi::CompositeLine)));
    *store.targetSkins() = skins;
    *store.targetLines() = lines;
    EXPECT_FALSE(copy.readFrom(store));
    EXPECT_FALSE(copy.ConstructionMemo::isValid());
    EXPECT_THROW(store.getCoords(), std::bad_alloc);
    EXPECT_THROW(store.targetGables(), std::bad_alloc);
    // EXPECT_THROW drops the exception, so the text needs its own try block. The wording of
    // std::bad_alloc::what() is left to the standard library, so this check fixes the text
    // independently of it.
    try {
        store.getCoords();
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
    }
}

TEST_F(Kinds, FinishesFromTheDatabase) {
    // The braces with std::int32_t pick the constructor taking an index. The record's shininess of
    // 5000 is scaled by 10000 and its ambient of 50 by 100, so both read as 0.5.
    const Finish plaster(std::int32_t{1});
    EXPECT_DOUBLE_EQ(plaster.getShininess(), 0.5);
    EXPECT_DOUBLE_EQ(plaster.getAmbient(), 0.5);
    EXPECT_EQ(plaster.getSurfaceColour(), Colour(0.5, 0.25, 1.0, 1.0));
    EXPECT_FALSE(plaster.hasTexture());
    // Without a texture the size reads as 1.0 by 1.0 and the angle as 0.0, not as whatever the
    // record holds.
    EXPECT_DOUBLE_EQ(plaster.getTextureWidth(), 1.0);
    EXPECT_DOUBLE_EQ(plaster.getTextureHeight(), 1.0);
    EXPECT_DOUBLE_EQ(plaster.getTextureAngle(), 0.0);
    EXPECT_TRUE(plaster.isTextureMissing());
    EXPECT_EQ(plaster.getTextureFile(), nullptr);

    // Held on the heap so that it can be destroyed before its copy is asked for the texture file.
    auto brick = std::make_unique<Finish>(String("Brick"));
    ASSERT_TRUE(brick->hasTexture());
    EXPECT_TRUE(brick->isMirroredY());
    EXPECT_FALSE(brick->isMirroredX());
    EXPECT_FALSE(brick->isTextureMissing());
    EXPECT_DOUBLE_EQ(brick->getTextureWidth(), 0.24);
    EXPECT_EQ(brick->getTextureName(), String("brick"));
    // The copy has to carry its own file location. If it shared the original's, getTextureFile
    // would read freed memory after the reset.
    const Finish copy = *brick;
    brick.reset();
    std::unique_ptr<DataFile> file(copy.getTextureFile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getLocation(), String("/textures/brick.png"));
}

TEST_F(Kinds, FinishesFromTheModel) {
    ModelerAPI::Material material;
    material.name = "Glass";
    material.shining = 50;
    material.transparency = 0.8;
    material.surfaceColor = {0.1, 0.2, 0.3};
    const Finish glass(material, nullptr);
    // The model's shining runs to 100, so 50 reads as 0.5, while the same getter divides a
    // database record's value by 10000. The source of the finish therefore decides the scale.
    EXPECT_DOUBLE_EQ(glass.getShininess(), 0.5);
    EXPECT_DOUBLE_EQ(glass.getTransparency(), 0.8);
    EXPECT_EQ(glass.getName(), String("Glass"));
    EXPECT_EQ(glass.getSurfaceColour(), Colour(0.1, 0.2, 0.3, 1.0));
    EXPECT_EQ(glass.getTextureFile(), nullptr);
    // A finish made from a model material has no place in the attribute table, hence index 0.
    EXPECT_EQ(glass.getIndex().index, 0);
    EXPECT_FALSE(glass.hasTexture());

    material.textureIndex = 3;
    material.textureRotationAngle = 0.25;
    ModelerAPI::Texture texture;
    texture.xSize = 2.0;
    texture.mirroredInX = true;
    // The values come from two objects: size and mirroring from the texture, the angle from the
    // material.
    const Finish textured(material, &texture);
    EXPECT_TRUE(textured.isMirroredX());
    EXPECT_DOUBLE_EQ(textured.getTextureWidth(), 2.0);
    EXPECT_DOUBLE_EQ(textured.getTextureAngle(), 0.25);
    // A material with a texture index but no texture object reads the (blank) record's texture fields.
    const Finish untextured(material, nullptr);
    // The texture index 3 is enough for the texture to count as present, so the width is the blank
    // record's 0.0 and not the 1.0 used when there is no texture.
    EXPECT_FALSE(untextured.isTextureMissing());
    EXPECT_DOUBLE_EQ(untextured.getTextureWidth(), 0.0);
}

TEST_F(Kinds, BuildingMaterialsProfilesFontsCitiesPhases) {
    Material brick(String("Brick wall"));
    // The fixture's record starts with 2, 3, 4, 2: the first number is the fill, the second the
    // first pen and the fourth the finish, where surface 2 is Brick.
    EXPECT_EQ(brick.getFill().getIndex().index, 2);
    EXPECT_EQ(brick.getFill().getName(), String("Fill 2"));
    EXPECT_EQ(brick.getFirstPen().getIndex().index, 3);
    EXPECT_EQ(brick.getFinish().getName(), String("Brick"));
    EXPECT_DOUBLE_EQ(brick.getProperty3(), 3.5);
    brick.setFill(Fill(AttributeLink(std::int16_t(0), Fill::TypeCode)));
    EXPECT_EQ(brick.getFill().getLink().specification, nullptr);
    Fill fill;
    // Reads building material 1 from the host again. The fill set to index 0 above changed just
    // the local object and was not stored, so the answer is still fill 2.
    getMaterialFill(1, fill);
    EXPECT_EQ(fill.getIndex().index, 2);
    // Index 30 does not exist, and a blank record with zero properties takes its place.
    EXPECT_DOUBLE_EQ(Material(std::int32_t{30}).getProperty1(), 0.0);

    // The record holds 1, 0 and 2. A flag is true for a value other than zero, so the 2 counts as
    // well.
    const ComplexProfile profile(AttributeLink(std::int16_t(1), ComplexProfile::TypeCode));
    EXPECT_TRUE(profile.getFlag1());
    EXPECT_FALSE(profile.getFlag2());
    EXPECT_TRUE(profile.getFlag3());

    const Font serif(String("Serif"));
    EXPECT_EQ(serif.getIndex().index, 2);
    const Font none(String("Wingdings"));
    EXPECT_FALSE(none.hasRecord());
    EXPECT_EQ(none.getIndex().index, 0);

    City city(AttributeLink(std::int16_t(1), City::TypeCode));
    // The record stores sixtieths of a degree: 2730 / 60 = 45.5. The setter goes the other way,
    // 45.5 * 60 = 2730.
    EXPECT_DOUBLE_EQ(city.getAngle1(), 45.5);
    EXPECT_EQ(city.getValue3(), 5);
    City fresh;
    fresh.setAngle1(45.5);
    EXPECT_EQ(fresh.getRecord().city.angle1, 2730);
    EXPECT_DOUBLE_EQ(fresh.getAngle1(), 45.5);
    City gone(AttributeLink(std::int16_t(9), City::TypeCode));
    EXPECT_DOUBLE_EQ(gone.getAngle2(), 0.0);
    EXPECT_EQ(gone.getLink().specification, nullptr);

    // The names belong to the indices 1 to 3. The neighbours 0 and 4 check that both ends of the
    // range give an empty name.
    const struct {
        std::int16_t index;
        const char* name;
    } phases[] = {{0, ""}, {1, "Existing"}, {2, "Proposed"}, {3, "Demolished"}, {4, ""}};
    for (const auto& p : phases)
        EXPECT_EQ(Phase(AttributeLink(p.index, 0)).getName(), String(p.name)) << p.index;
    Phase phase;
    phase.makeStatus3();
    EXPECT_EQ(phase.getName(), String("Demolished"));
    // The index alone supplies the name. It does not make the phase valid.
    EXPECT_FALSE(phase.isValid());
    EXPECT_TRUE(phase.isSameIndex(Phase(AttributeLink(std::int16_t(3), 0))));
}

TEST_F(Kinds, TextStyles) {
    // Sizes are millimetres turned into points and rounded to the nearest: 3.0 / 25.4 * 72 = 8.504
    // gives 9. The second value lies a hair above exactly 12 points and must not go up to 13.
    EXPECT_EQ(TextStyle(0, 3.0).getSizeInPoints(), 9);
    EXPECT_EQ(TextStyle(0, 4.2333333333336).getSizeInPoints(), 12);
    TextStyle style;
    EXPECT_DOUBLE_EQ(style.pen.getWidth(), 0.1);
    EXPECT_FALSE(style.isValid());
    // Has to come before the pen below is read, since setPen takes the style's colour from that
    // pen.
    table().setPen(4, 1.0, 0.5, 0.0, 0.25);
    style.setPen(Pen(AttributeLink(std::int16_t(4), Pen::TypeCode)));
    EXPECT_EQ(style.colour, Colour(1.0, 0.5, 0.0, 1.0));
    style.setFont(Font(String("Serif")));
    style.setFaceBit1(true);
    const TextStyle copy = style;
    EXPECT_TRUE(copy.isEqual(style));
    TextStyle other = style;
    other.value3 = 3.0000000001;
    EXPECT_FALSE(other.isEqual(style));

    const hostapi::TextRunRecord run = style.makeRunRecord(2, 5);
    EXPECT_EQ(run.penIndex, 4);
    EXPECT_EQ(run.fontIndex, 2);
    EXPECT_EQ(run.face, 1);
    const TextStyle fromRun(run);
    EXPECT_EQ(fromRun.font.getIndex().index, 2);
    EXPECT_EQ(fromRun.face, 1);
    // The compact record carries the pen but not the face, so the face bit set above comes back as
    // 0.
    const TextStyle compact(style.makeCompactRecord());
    EXPECT_EQ(compact.pen.getIndex().index, 4);
    EXPECT_EQ(compact.face, 0);

    // Four characters give 4 * 0.6 * 3.0 * 1.1 = 7.92. The small tolerance allows for the rounding
    // of the product.
    EXPECT_NEAR(style.getLineLength(String("abcd"), 0), 4 * 0.6 * 3.0 * 1.1, 1e-12);
    EXPECT_DOUBLE_EQ(style.getLineLength(String(), 0), 0.0);
    // A failed request is reported as length 0.0, the same answer as for an empty text.
    host.injector().failOnce("request", "GTLL");
    EXPECT_DOUBLE_EQ(style.getLineLength(String("abcd"), 0), 0.0);
}

TEST_F(Kinds, AddOnDataWithTheAttribute) {
    const Pen pen(AttributeLink(std::int16_t(2), Pen::TypeCode));
    // The value -1 marks the outputs, so that a later check can tell an untouched variable from
    // one set to 0.
    std::int32_t version = -1;
    std::int32_t platform = -1;
    // An attribute without add-on data gives a block that holds nothing. A null block is kept for
    // the cases where the data cannot be asked for or the request fails.
    std::unique_ptr<MemoryBlock> none(pen.loadData(&version, &platform));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getData(), nullptr);
    table().setUserData(1, 2, {3, 0x4D4D, {1, 2, 3}});
    std::unique_ptr<MemoryBlock> data(pen.loadData(&version, &platform));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(getHandleSize(data->getHandle()), 3);
    EXPECT_EQ(version, 3);
    // The platform is translated on the way: the stored code is not handed through but reported as
    // 1.
    EXPECT_EQ(platform, 1);
    version = platform = -1;
    // A pen without a database returns before it writes to the outputs, so they keep -1.
    EXPECT_EQ(Pen().loadData(&version, &platform), nullptr);
    EXPECT_EQ(version, -1);
    host.injector().failOnce("attributes", "getUserData");
    EXPECT_EQ(pen.loadData(&version, &platform), nullptr);
    // Here the request did reach the host, and the version reads 0 after the failure, not the
    // mark.
    EXPECT_EQ(version, 0);
}

} // namespace
