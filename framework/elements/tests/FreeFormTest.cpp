// Free forms through the stand-in host: attributes by part code, quantities, elevation and position,
// the body memo's shared finish list, and storing a change without touching the bodies.
#include <gtest/gtest.h>

#include <memory>

#include "elements/FreeForm.h"
#include "elements/tests/HeldRecordFixture.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"

using namespace kestrova;

namespace {

Finish finish(std::int16_t index) {
    return Finish(std::int32_t(index | (1 << 16)));
}

class FreeFormTest : public kestrova::testing::HeldRecordFixture {
protected:
    // A free form on the storey of index 1 (level 3.0) whose memo holds bodies.
    hostapi::Guid addFreeForm() {
        hostapi::ElementRecord r;
        r.header.typeID = 45;
        r.header.floorIndex = 1;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.freeForm.buildingMaterial = MaterialIndex;
        r.freeForm.finish = 4 | (1 << 16); // overridden
        r.freeForm.level = 0.5;
        standin::MemoParts memo;
        memo.setPart(&hostapi::ElementMemo::bodies, standin::Bytes{1, 2, 3, 4, 5, 6, 7, 8});
        return db().addElement(r, memo);
    }
    std::unique_ptr<FreeForm> read(const hostapi::Guid& guid) { return readAs<FreeForm>(guid); }
};

} // namespace

TEST_F(FreeFormTest, AttributesByPartCode) {
    auto form = read(addFreeForm());
    ASSERT_NE(form, nullptr);
    const hostapi::FreeFormRecord& f = form->getHostRecord().freeForm;
    form->setPen(pen(7), 0);
    for (std::int16_t field : {f.pen, f.pen6, f.pen8, f.pen10, f.cutFillPen, f.cutFillBackgroundPen})
        EXPECT_EQ(field, 7);
    form->setPen(pen(8), 10);
    EXPECT_EQ(indexOf(form->getPen(10)), 8);
    EXPECT_EQ(indexOf(form->getPen(11)), 21); // the material's: no own cut-fill pens
    EXPECT_EQ(indexOf(form->getPen(2)), 0);

    const LineStyle dashed(AttributeLink(AttributeIndex(4), LineStyle::TypeCode));
    form->setLineStyle(dashed, 0);
    EXPECT_EQ(f.lineType, 4);
    EXPECT_EQ(f.lineType3, 4);
    EXPECT_EQ(indexOf(form->getLineStyle(3)), 4);
    EXPECT_EQ(indexOf(form->getLineStyle(2)), 0);

    // The record's finish is overridden: parts 0 and 1 give it, every other part the material's.
    EXPECT_EQ(indexOf(form->getFinish(1)), 4);
    EXPECT_EQ(indexOf(form->getFinish(6)), 9);
    form->setFinish(finish(6), 0);
    EXPECT_EQ(f.finish, 6 | (1 << 16));
    form->setFinish(Finish(std::int32_t{2}), 1); // no override byte: the material's again
    EXPECT_EQ(indexOf(form->getFinish(0)), 9);

    EXPECT_EQ(indexOf<Pattern>(form->getFill(3)), 5);
    EXPECT_EQ(form->getFill(2), nullptr);
    form->setFillFlags(true, true);
    EXPECT_EQ(form->getFillKind(true), 257);
    form->setFillFlag2(false, true);
    EXPECT_EQ(form->getFillKind(true), 256);
    EXPECT_EQ(form->getFillKind(false), 256);
}

TEST_F(FreeFormTest, QuantitiesElevationAndPosition) {
    const hostapi::Guid guid = addFreeForm();
    hostapi::ElementQuantity values;
    values.freeForm = {12.5, 4.0};
    db().setQuantities(guid, values);
    auto form = read(guid);
    EXPECT_EQ(form->getSurfaceArea(), 12.5);
    EXPECT_EQ(form->getEdgeArea(), form->getSurfaceArea());
    EXPECT_EQ(form->getVolume(), 4.0);

    EXPECT_EQ(form->getElevation(false), 0.5);
    EXPECT_EQ(form->getElevation(true), 3.5);
    form->setElevation(5.0, true);
    EXPECT_EQ(form->getElevation(true), 5.0);
    EXPECT_EQ(form->getHostRecord().freeForm.level, 2.0);

    // Without a 3D model the host's plan box gives the corner, the elevation its z.
    db().setBox(guid, hostapi::Box3D{1, 2, 7, 3, 4, 9});
    const CadPoint corner = form->getPosition();
    EXPECT_EQ(corner.x, 1.0);
    EXPECT_EQ(corner.y, 2.0);
    EXPECT_EQ(corner.z, 5.0);
}

TEST_F(FreeFormTest, CopiesShareTheFinishList) {
    auto form = read(addFreeForm());
    for (std::int16_t i = 1; i <= 5; ++i)
        form->addBodyFinish(finish(i));
    std::unique_ptr<FreeForm> copy(form->clone());
    copy->setBodyFinish(finish(11), 2);
    EXPECT_EQ(form->getBodyFinish(2).getIndex().index, 11);
    form->setBodyFinish(finish(12), 5); // past the end: nothing
    form->setBodyFinish(finish(12), -1);
    EXPECT_EQ(copy->getFinishCount(), 5);
    EXPECT_EQ(copy->getBodyFinish(5).getIndex().index, 0);
    EXPECT_EQ(copy->getBodyFinish(4).getIndex().index, 5);
    Finish looked(std::int32_t{0});
    copy->lookupFinish(looked, 2);
    EXPECT_EQ(looked.getIndex().index, 11);

    EXPECT_EQ(form->getBodyCount(), 0);
    EXPECT_TRUE(form->getBody(0).isEmpty());
    auto bodies = std::make_shared<Element3D::BodyDataList>();
    bodies->push_back(std::make_shared<Body::Data>());
    form->setBodies(bodies);
    std::unique_ptr<FreeForm> second(form->clone());
    EXPECT_EQ(second->getBodies(), bodies);
    EXPECT_EQ(second->getBody(0).getData(), bodies->front());
}

TEST_F(FreeFormTest, StoringAChangeKeepsTheBodies) {
    const hostapi::Guid guid = addFreeForm();
    auto form = read(guid);
    const standin::MemoParts stored = *db().memoParts(guid);
    form->setPen(pen(12), 1);
    ASSERT_TRUE(plan().storeElement(*form));
    EXPECT_EQ(*db().memoParts(guid), stored);
    EXPECT_EQ(indexOf(read(guid)->getPen(1)), 12);

    // The memo never counts as loaded: each record made asks the host again.
    const std::size_t before = host.log().count("elements", "getMemo");
    std::uint64_t mask = 1;
    std::unique_ptr<hostapi::ElementMemo> memo(form->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, 0u);
    EXPECT_TRUE(memo->isEmpty());
    std::unique_ptr<hostapi::ElementMemo>(form->makeMemoRecord(mask)).reset();
    EXPECT_EQ(host.log().count("elements", "getMemo") - before, 2u);

    // The default constructor reads the record from the host and sets its memo flag.
    FreeForm made;
    EXPECT_TRUE(made.getHostRecord().header.hasMemo);
    EXPECT_EQ(made.getTypeID(), 45);
}
