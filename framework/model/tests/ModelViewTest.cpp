// The 3D model view over the stand-in's 3D model: the sight fetched once, the model read again after a
// reset, the bounds that place an orthogonal camera, and finishes from the model or the attributes.
#include <memory>

#include "geometry/Cube.h"
#include "model/Model.h"
#include "model/Projection.h"
#include "model/tests/AttributeFixture.h"

using namespace kestrova;

namespace {

class ModelView : public kestrova::testing::AttributeFixture {
protected:
    Model& model() { return *project().getModel(); }
    standin::Model3D& model3D() { return host.model3D(); }
    std::size_t exports() { return calls("EXPM"); }
};

ModelerAPI::Material material(const char* name, std::int32_t texture) {
    ModelerAPI::Material m;
    m.name = name;
    m.textureIndex = texture;
    return m;
}

} // namespace

TEST_F(ModelView, TheSightIsFetchedOnceAndTheModelReadAgainAfterReset) {
    model3D().setElementBodies({0x454C, 1}, {standin::Model3D::cube({0, 0, 0}, 1)});
    EXPECT_EQ(model().getElementCount(), 1);
    EXPECT_EQ(model().getElementCount(), 1);
    EXPECT_EQ(exports(), 1u);

    model().reset();
    model3D().setElementBodies({0x454C, 2}, {standin::Model3D::cube({2, 0, 0}, 1)});
    EXPECT_EQ(model().getElementCount(), 2);
    EXPECT_EQ(exports(), 2u);
    EXPECT_EQ(model3D().sightRequests(), 1);
    EXPECT_EQ(model3D().sightReferences(), 1);

    // Without a sight nothing is read and nothing is recorded as an error.
    delete static_cast<Project*>(Host::instance().project);
    Host::instance().project = nullptr;
    EXPECT_EQ(model3D().sightReferences(), 0) << "the sight is given back with the view";
    host.injector().failOnce("request", "G3DS");
    Model& fresh = *project().getModel();
    const std::size_t sights = calls("G3DS");
    EXPECT_EQ(fresh.getModel(), nullptr);
    EXPECT_EQ(calls("G3DS"), sights + 1);
    host.injector().failOnce("request", "G3DS");
    EXPECT_TRUE(fresh.begin(Drawing::Filter(false, false)).atEnd()) << "the host refused the sight";
    // No sight was kept: the next use asks again.
    EXPECT_EQ(fresh.getElementCount(), 2);
    EXPECT_EQ(calls("G3DS"), sights + 3);
}

TEST_F(ModelView, BoundsComeFromTheExportedModelAndPlaceTheOrthogonalCamera) {
    model3D().setElementBodies({0x454C, 1}, {standin::Model3D::cube({1, 2, 3}, 2)});
    std::unique_ptr<Cube> fromBodies(model().getBounds());
    ASSERT_NE(fromBodies, nullptr);
    EXPECT_EQ(fromBodies->getMin(), CadPoint(1, 2, 3));
    EXPECT_EQ(fromBodies->getMax(), CadPoint(3, 4, 5));

    model().reset();
    model3D().setBounds(hostapi::Box3D{0, 0, 0, 6, 0, 8}); // diagonal 10
    OrthogonalProjection o;
    o.setViewDirection(Vector3(1, 0, 0), false);
    const CadPoint camera = o.getCameraPosition();
    EXPECT_NEAR(camera.getX(), 3 - 5, 1e-9);
    EXPECT_NEAR(camera.getY(), 0, 1e-9);
    EXPECT_NEAR(camera.getZ(), 4, 1e-9);
}

TEST_F(ModelView, AnEmptyWindowHasNoElements) {
    EXPECT_EQ(model().getElementCount(), 0);
    EXPECT_TRUE(model().begin(Drawing::Filter(false, false)).atEnd());
    EXPECT_TRUE(model().rbegin(Drawing::Filter(false, false)).atEnd());
    EXPECT_EQ(model().makeElement3D(0), nullptr);
}

TEST_F(ModelView, FinishesComeFromTheModelOrElseFromTheSurfaceMaterialAttribute) {
    table().setAttribute(named(6, 3, "Stone"));
    ModelerAPI::Texture bricks;
    bricks.name = u"bricks";
    model3D().setMaterials({material("plain", 0), material("textured", 1)});
    model3D().setTextures({bricks});

    const Finish plain = model().getFinish(1);
    EXPECT_EQ(plain.getName(), String("plain"));
    EXPECT_FALSE(plain.getModelerTexture());
    const Finish textured = model().getFinish(2);
    ASSERT_TRUE(textured.getModelerTexture());
    EXPECT_EQ(textured.getModelerTexture()->name, u"bricks");
    // A material index above the model's materials: the attribute of that index (type 6, not the city).
    const Finish above = model().getFinish(3);
    EXPECT_FALSE(above.getModelerMaterial());
    EXPECT_EQ(above.getName(), String("Stone"));

    // A texture index above the model's textures: the attribute too.
    model().reset();
    model3D().setMaterials({material("plain", 0), material("textured", 2)});
    EXPECT_EQ(model().getFinish(2).getName(), String("Brick"));

    Finish looked = model().getFinish(1);
    model().lookupFinish(looked, 1);
    EXPECT_EQ(looked.getName(), String("Plaster"));
    model().lookupFinish(looked, 99);
    EXPECT_EQ(looked.getName(), String()) << "a missing attribute gives a blank finish";
}
