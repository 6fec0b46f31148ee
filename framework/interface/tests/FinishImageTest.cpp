// A finish of the 3D model hands its texture out as an image over a host pixel map.
#include <gtest/gtest.h>

#include <memory>

#include "Src/Environment/HostServices.h"
#include "interface/Image.h"
#include "model/Finish.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

hostapi::Result install(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

class FinishImage : public ::testing::Test {
protected:
    void SetUp() override {
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "bare", resources.module(), &install);
        material.textureIndex = 1;
        texture.pixelMapXSize = 3;
        texture.pixelMapYSize = 2;
        // 3 x 2 pixels of 4 bytes make 24. The values run from 0 to 230, so they fit a byte and
        // all differ, which exposes swapped channels or rows.
        for (int i = 0; i < 24; ++i)
            texture.pixels.push_back(std::uint8_t(10 * i));
    }
    void TearDown() override { setHostServices(nullptr); }
    standin::Host host;
    standin::ResourceBuilder resources;
    ModelerAPI::Material material;
    ModelerAPI::Texture texture;
};

TEST_F(FinishImage, TheTexturesSizeAndPixels) {
    const Finish finish(material, &texture);
    {
        std::unique_ptr<Image> image(finish.getTextureImage());
        ASSERT_NE(image, nullptr);
        std::int32_t width = 0;
        std::int32_t height = 0;
        image->getPixMapSize(width, height);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(image->getResourceId(), -1);
        EXPECT_EQ(std::vector<std::uint8_t>(image->getPixels(), image->getPixels() + 24), texture.pixels);
        EXPECT_EQ(standin::elementAreas().drawing.livePixMaps(), 1u);
    }
    EXPECT_EQ(standin::elementAreas().drawing.livePixMaps(), 0u); // the image deleted its map
}

TEST_F(FinishImage, NoImageWithoutTextureOrPixelMap) {
    EXPECT_EQ(Finish(material, nullptr).getTextureImage(), nullptr);
    // A material whose textureIndex was never set gives no image, even with a texture passed.
    ModelerAPI::Material plain;
    EXPECT_EQ(Finish(plain, &texture).getTextureImage(), nullptr);
    host.injector().failOnce("drawing", "GXCreateGSPixMap");
    EXPECT_EQ(Finish(material, &texture).getTextureImage(), nullptr);
    // The map already exists when this call fails, so it has to be deleted on the way out; the
    // final count of 0 covers that.
    host.injector().failOnce("drawing", "GXGetGSPixMapBaseAddr");
    EXPECT_EQ(Finish(material, &texture).getTextureImage(), nullptr);
    EXPECT_EQ(standin::elementAreas().drawing.livePixMaps(), 0u);
}

} // namespace
