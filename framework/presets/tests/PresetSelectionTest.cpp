// Presets applied to the selection of the current drawing: the placed parts that change and can be
// made editable are stored back; without run nothing is touched.
#include <memory>

#include "PresetConfiguration.h"
#include "Src/Environment/Memory.h"
#include "elements/Object.h"
#include "elements/ParameterHandle.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"

using namespace presetstest;

namespace {

class PresetSelection : public PresetTest {
protected:
    void SetUp() override {
        PresetTest::SetUp();
        Drawing::registerDrawingCreators(); // as the entry layer's registration does
        ASSERT_TRUE(readXml(kConfiguration, &library_));
        auto wall = put<TestWall>(keyOf('1'), "Ash");
        wall->setSetting(String("viewPen"), Int32Setting(3), 0);
        wall->setSetting(String("thickness"), RealSetting(0.25), 0);
    }
    void TearDown() override {
        Drawing::releaseCreatorLists();
        PresetTest::TearDown();
    }
    // A placed part (type 6) with the test part's parameters, slot 0 naming "Ash", selected.
    hostapi::Guid placeSelectedPart(bool locked) {
        auto part = makePart();
        setCell(*part, "styleName", 0, "Ash");
        setCell(*part, "styleStatus", 0, Preset::Current);
        char** handle = nullptr;
        EXPECT_TRUE(part->writeToHandle(&handle));
        hostapi::ElementRecord r;
        r.header.typeID = Object::TypeCode;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.header.locked = locked;
        standin::ElementDatabase& db = standin::elementAreas().elements;
        const hostapi::Guid guid = db.addElement(r);
        *db.parameters(guid) = standin::LibraryParts::readParameterHandle(db.memory(), handle);
        freeParameterHandle(&handle);
        db.selectElements({hostapi::Neighbour{0, guid, 1, 0}}, true);
        return guid;
    }
    std::int32_t storedPen(const hostapi::Guid& guid) {
        Plan* plan = Host::instance().getPlan();
        std::unique_ptr<Element> e(plan->getElement(ElementLink(Guid(guid), plan)));
        auto* part = dynamic_cast<Object*>(e.get());
        return part ? cellInt(*part, "penA", 0) : -1;
    }

    KestrovaLibrary library_;
};

TEST_F(PresetSelection, SelectedPartsTakeTheirPresetsAndAreStored) {
    const hostapi::Guid locked = placeSelectedPart(true);
    const hostapi::Guid free = placeSelectedPart(false);
    library_.applyPresetsToSelection(false);
    EXPECT_EQ(storedPen(free), 0);
    library_.applyPresetsToSelection(true);
    EXPECT_EQ(storedPen(free), 3);
    EXPECT_EQ(storedPen(locked), 3);
    // The locked part was unlocked for the store and is locked again.
    EXPECT_TRUE(standin::elementAreas().elements.stored(locked)->header.locked);
    // In step now: nothing changes, nothing is stored.
    const std::size_t changes = host_->log().count("elements", "changeElement");
    library_.applyPresetsToSelection(true);
    EXPECT_EQ(host_->log().count("elements", "changeElement"), changes);
}

} // namespace
