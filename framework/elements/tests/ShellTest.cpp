// Shell elements through the stand-in host: the three classes by their factories, attributes by part
// code, quantities, position without 3D bounds, copies of the profile polygon and storing a change.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Shell.h"
#include "elements/tests/HeldRecordFixture.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"

using namespace kestrova;

namespace {

class ShellTest : public kestrova::testing::HeldRecordFixture {
protected:
    // A shell of the class with its memo polygon in the stand-in.
    hostapi::Guid addShell(std::int32_t shellClass) {
        hostapi::ElementRecord r;
        r.header.typeID = 43;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.shell.shellClass = shellClass;
        r.shell.buildingMaterial = MaterialIndex;
        r.shell.pen = 1;
        r.shell.finishes[0] = 4 | (1 << 16); // overridden
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords, std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 4});
        return db().addElement(r, memo);
    }
    std::unique_ptr<Profile> read(const hostapi::Guid& guid) { return readAs<Profile>(guid); }
};

} // namespace

TEST_F(ShellTest, EachShellClassHasItsFactory) {
    auto extrusion = read(addShell(0));
    auto sweep = read(addShell(1));
    auto morph = read(addShell(2));
    EXPECT_NE(dynamic_cast<Extrusion*>(extrusion.get()), nullptr);
    EXPECT_NE(dynamic_cast<Sweep*>(sweep.get()), nullptr);
    EXPECT_NE(dynamic_cast<Morph*>(morph.get()), nullptr);
    EXPECT_EQ(morph->getTypeID(), 555);
    EXPECT_EQ(sweep->getTypeID(), 299);
    EXPECT_EQ(std::unique_ptr<Element>(morph->clone())->getTypeID(), 555);

    hostapi::ElementRecord unknown;
    unknown.header.typeID = 43;
    for (std::int32_t shellClass : {3, 7}) {
        unknown.shell.shellClass = shellClass;
        const ElementLink link(element_id(43), 0, nullptr);
        EXPECT_EQ(Extrusion::create(unknown, link), nullptr);
        EXPECT_EQ(Sweep::create(unknown, link), nullptr);
        EXPECT_EQ(Morph::create(unknown, link), nullptr);
    }
    // The default constructor reads the record from the host and sets its memo flag.
    Sweep made;
    EXPECT_TRUE(made.getHostRecord().header.hasMemo);
}

TEST_F(ShellTest, AttributesByPartCode) {
    auto shell = read(addShell(0));
    shell->setPen(pen(7), 0);
    const hostapi::ShellRecord& s = shell->getHostRecord().shell;
    for (std::int16_t field : {s.pen, s.cutFillPen, s.cutFillBackgroundPen, s.pen10, s.pen6, s.pen8})
        EXPECT_EQ(field, 7);
    shell->setPen(pen(8), 6);
    EXPECT_EQ(indexOf(shell->getPen(6)), 8);
    EXPECT_EQ(indexOf(shell->getPen(1)), 7);
    EXPECT_EQ(indexOf(shell->getPen(4)), 0);
    // Without the own cut-fill pens switch the material's pens apply.
    EXPECT_EQ(indexOf(shell->getPen(11)), 21);
    EXPECT_EQ(indexOf(shell->getPen(12)), 22);
    shell->getWritableHostRecord().shell.ownCutFillPens = 1;
    EXPECT_EQ(indexOf(shell->getPen(11)), 7);

    // The first finish is overridden; finish 2 is the material's all the same.
    EXPECT_EQ(indexOf(shell->getFinish(1)), 4);
    EXPECT_EQ(indexOf(shell->getFinish(2)), 9);
    EXPECT_EQ(indexOf(shell->getFinish(5)), 9); // no override byte
    const Finish override(std::int32_t(6 | (1 << 16)));
    shell->setFinish(override, 0);
    EXPECT_EQ(s.finishes[0], 6 | (1 << 16));
    EXPECT_EQ(s.finishes[1], 0);
    EXPECT_EQ(s.finishes[2], 0);
    shell->setFinish(override, 7);
    EXPECT_EQ(indexOf(shell->getFinish(7)), 6);

    EXPECT_EQ(std::unique_ptr<Pattern>(shell->getFill(2)), nullptr);
    EXPECT_EQ(std::unique_ptr<Pattern>(shell->getFill(4)), nullptr);
    std::unique_ptr<Pattern> fill(shell->getFill(3));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getIndex().index, 5);

    const LineStyle dashed(AttributeLink(AttributeIndex(4), LineStyle::TypeCode));
    shell->setLineStyle(dashed, 0);
    EXPECT_EQ(s.lineType, 4);
    EXPECT_EQ(s.lineType3, 4);
    EXPECT_EQ(indexOf(shell->getLineStyle(2)), 0);

    shell->setFillFlags(true, false);
    EXPECT_EQ(shell->getFillKind(false), 513);
    shell->setFillFlag3(false, false);
    EXPECT_EQ(shell->getFillKind(false), 512);
    EXPECT_FALSE(shell->getFillFlag3(false));
    EXPECT_TRUE(shell->getFillFlag2(false));
    EXPECT_EQ(shell->getFillKind(true), 512);
}

TEST_F(ShellTest, QuantitiesAndPositionComeFromTheHost) {
    const hostapi::Guid guid = addShell(2);
    hostapi::ElementQuantity values;
    values.shell = {1.0, 2.0, 3.0, 4.0, 5.0, 6.5};
    db().setQuantities(guid, values);
    auto shell = read(guid);
    EXPECT_EQ(shell->getSurfaceArea(), 6.0);
    EXPECT_EQ(shell->getVolume(), 6.5);
    EXPECT_EQ(shell->getLowerArea(), 2.0);

    // No 3D bounds: the plan box gives the position, z 0, and the elevation asks nothing else.
    db().setBox(guid, hostapi::Box3D{1, 2, 7, 3, 4, 9});
    EXPECT_EQ(shell->getPosition().x, 1.0);
    EXPECT_EQ(shell->getPosition().y, 2.0);
    EXPECT_EQ(shell->getElevation(false), 0.0);
    EXPECT_EQ(read(addShell(0))->getElevation(true), 0.0);
}

TEST_F(ShellTest, ProfilePolygonCopiesAreIndependentAndStoringKeepsTheMemo) {
    const hostapi::Guid guid = addShell(0);
    auto shell = read(guid);
    auto* square = new CadPolygon(3);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}})
        square->push_back(new PolyPoint(CadPoint(x, y, 0), 0, 0));
    shell->setProfilePolygon(square);
    std::unique_ptr<Element> copy(shell->clone());
    shell.reset();
    auto* profile = dynamic_cast<Profile&>(*copy).getProfilePolygon();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getVertexCount(), 3);

    // The memo never counts as loaded: each access asks the host again.
    auto fresh = read(guid);
    const std::size_t before = host.log().count("elements", "getMemo");
    fresh->getProfilePolygon();
    fresh->getProfilePolygon();
    EXPECT_EQ(host.log().count("elements", "getMemo") - before, 2u);

    // A changed pen stored: the record has the pen, the memo parts stay as they were.
    const standin::MemoParts stored = *db().memoParts(guid);
    fresh->setPen(pen(12), 1);
    ASSERT_TRUE(plan().storeElement(*fresh));
    EXPECT_EQ(*db().memoParts(guid), stored);
    EXPECT_EQ(indexOf(read(guid)->getPen(1)), 12);
    std::uint64_t mask = 1;
    std::unique_ptr<hostapi::ElementMemo> memo(fresh->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, 0u);
    EXPECT_TRUE(memo->isEmpty());
}
