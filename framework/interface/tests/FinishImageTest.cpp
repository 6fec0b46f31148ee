// A finish of the 3D model hands its texture out as an image over a host pixel map.
#include <gtest/gtest.h>

#include <memory>

#include "Src/Environment/HostServices.h"
#include "interface/Image.h"
#include "model/Finish.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ImageLibrary.h"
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
        hostapi::PixMap* map = image->getPixMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->width, 3);
        EXPECT_EQ(map->height, 2);
        EXPECT_EQ(image->getResourceId(), -1);
        EXPECT_EQ(map->pixels, texture.pixels);
        EXPECT_EQ(standin::imageLibrary().livePixMaps(), 1);
    }
    EXPECT_EQ(standin::imageLibrary().livePixMaps(), 0); // the image deleted its map
}

TEST_F(FinishImage, NoImageWithoutTextureOrPixelMap) {
    EXPECT_EQ(Finish(material, nullptr).getTextureImage(), nullptr);
    ModelerAPI::Material plain;
    EXPECT_EQ(Finish(plain, &texture).getTextureImage(), nullptr);
    ModelerAPI::Texture wide; // wider than the host makes pixel maps: refused
    wide.pixelMapXSize = 20000;
    wide.pixelMapYSize = 1;
    wide.pixels.assign(20000 * 4, 0);
    EXPECT_EQ(Finish(material, &wide).getTextureImage(), nullptr);
    EXPECT_EQ(standin::imageLibrary().livePixMaps(), 0);
}

} // namespace
