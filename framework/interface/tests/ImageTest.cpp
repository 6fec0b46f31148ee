// Images through the stand-in's image libraries: resource images, encoded bytes, pixel maps,
// scaling, DPI and saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "interface/Image.h"
#include "standin/ImageLibrary.h"
#include "standin/TestAddon.h"

using namespace kestrova;

namespace {

hostapi::Result install(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

// The encoded bytes of a w x h picture: red left half, blue right half.
std::vector<unsigned char> encoded(std::int32_t w, std::int32_t h, std::int32_t type) {
    // Four bytes a pixel, row by row, the last one 255. With w = 4, columns 0 and 1 get 255, 0, 0
    // and columns 2 and 3 get 0, 0, 255; an odd w gives the extra column to blue.
    hostapi::PixMap map;
    map.width = w;
    map.height = h;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            map.pixels.insert(map.pixels.end(),
                              {std::uint8_t(x < w / 2 ? 255 : 0), 0, std::uint8_t(x < w / 2 ? 0 : 255), 255});
    hostapi::HostImage image;
    image.pixels = map;
    image.type = type;
    image.colorDepth = 24;
    std::vector<unsigned char> bytes;
    EXPECT_EQ(standin::imageLibrary().encode(image, type, 24, bytes), 0);
    return bytes;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.data(hostapi::IconResourceType, 7, encoded(16, 16, hostapi::imagetype::Png));
        standin::loadBareAddon(host, "bare", resources.module(), &install);
        // Host::instance() is shared by the whole process while the module comes from this
        // fixture's ResourceBuilder, so TearDown sets the pointer back to null before the builder
        // is destroyed.
        Host::instance().resourceModule = resources.module();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("kestrova-image-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Host::instance().resourceModule = nullptr;
        setHostServices(nullptr);
        EXPECT_EQ(standin::imageLibrary().liveImages(), 0);
        EXPECT_EQ(standin::imageLibrary().livePixMaps(), 0);
    }
    static MemoryBlock block(const std::vector<unsigned char>& bytes) {
        return MemoryBlock(bytes.data(), int(bytes.size()));
    }
    standin::Host host;
    standin::ResourceBuilder resources;
    std::filesystem::path folder;
};

} // namespace

TEST_F(ImageTest, ResourceImagesAreNotEmptyAndHoldNoBytes) {
    // Id 0 counts as a picture although no resource 0 is defined here, while -1 stands for none.
    EXPECT_FALSE(Image(0).isEmpty());
    EXPECT_TRUE(Image(-1).isEmpty());
    Image icon(7);
    EXPECT_TRUE(icon.getData().isEmpty());
    // The resource is 16 x 16, yet the rectangle stays the default one: a resource image does not
    // report its size.
    EXPECT_EQ(icon.getRect(), ScreenRect());
    EXPECT_EQ(icon.toDGIcon().resourceId, 7);
    EXPECT_TRUE(icon.toDGIcon().icon);
    EXPECT_EQ(Image(-1).toDGImage().module, nullptr);
    // A resource picture becomes a dialog picture from the add-on's own resources.
    std::unique_ptr<hostapi::Picture> picture(icon.toDGPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(std::unique_ptr<Image>(icon.clone())->getResourceId(), -1);
    EXPECT_EQ(Image(8).toDGPicture(), nullptr); // no such resource
}

TEST_F(ImageTest, ScalingKeepsTheAspectWhenAsked) {
    const auto png = encoded(200, 100, hostapi::imagetype::Png);
    MemoryBlock bytes = block(png);
    Image kept(bytes, true);
    EXPECT_EQ(bytes.getHandle(), nullptr); // taken
    EXPECT_EQ(kept.getRect(), ScreenRect(0, 0, 200, 100));
    EXPECT_EQ(kept.getColorDepth(), 24);
    // The tighter side decides the scale: 50 / 200 = 0.25 against 50 / 100 = 0.5, so 0.25 wins and
    // the height becomes 25.
    ASSERT_TRUE(kept.scaleTo(ScreenRect(0, 0, 50, 50), true));
    EXPECT_EQ(kept.getRect(), ScreenRect(0, 0, 50, 25));
    EXPECT_TRUE(kept.getData().isEmpty() == false); // encoded again on demand
    // The scaled picture keeps its halves: red at the left, blue at the right.
    const hostapi::PixMap* map = kept.getPixMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pixels[0], 255);
    // Row 10, column 45 in rows of 50 pixels is pixel 545, byte 2180, plus 2 for blue. Column 45
    // lies far enough from the middle at 25 that blending at the seam cannot touch it.
    EXPECT_EQ(map->pixels[(10 * 50 + 45) * 4 + 2], 255);

    Image stretched{MemoryBlock(block(png))};
    // Just the extent of the target counts: 60 - 10 = 50 on both axes, and the result starts at 0,
    // 0.
    ASSERT_TRUE(stretched.scaleTo(ScreenRect(10, 10, 60, 60), false));
    EXPECT_EQ(stretched.getRect(), ScreenRect(0, 0, 50, 50));
    EXPECT_FALSE(Image(3).scaleTo(ScreenRect(0, 0, 5, 5), true)); // no picture
}

TEST_F(ImageTest, AJpegFileEncodesToPngAndBackWithItsSize) {
    const auto jpeg = encoded(64, 48, hostapi::imagetype::Jpeg);
    const auto path = (folder / "photo.jpg").string();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before DataFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    DataFile file(String(path.c_str()), hostapi::openmode::Read, false);
    Image photo(file);
    EXPECT_EQ(photo.getRect(), ScreenRect(0, 0, 64, 48));
    // The type asked for changes nothing while the image holds the bytes it was read from. The
    // conversion to PNG happens in save, which goes by the MIME type.
    MemoryBlock& asPng = photo.getData(hostapi::imagetype::Png);
    EXPECT_EQ(asPng.getSize(), int(jpeg.size())); // the bytes read stay the image's own
    Image again{MemoryBlock(block(encoded(64, 48, hostapi::imagetype::Png)))};
    Image copy(again);
    EXPECT_EQ(copy.getRect(), ScreenRect(0, 0, 64, 48));
    const auto pngPath = (folder / "copy.png").string();
    DataFile target(String(pngPath.c_str()), hostapi::openmode::ReadWrite, true);
    ASSERT_TRUE(photo.save(target, String("image/png"), 24));
    // The file is read while target is still in scope, so the saved bytes must have reached it by
    // the time save returns.
    std::ifstream in(pngPath, std::ios::binary);
    std::vector<unsigned char> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image back{MemoryBlock(block(written))};
    EXPECT_EQ(back.getRect(), ScreenRect(0, 0, 64, 48));
    std::int32_t type = 0;
    standin::imageLibrary().getType(written.data(), written.size(), type);
    EXPECT_EQ(type, hostapi::imagetype::Png);
}

TEST_F(ImageTest, AnUnknownMimeTypeOrUnknownBytesSaveNothing) {
    Image picture{MemoryBlock(block(encoded(8, 8, hostapi::imagetype::Png)))};
    const auto path = (folder / "keep.png").string();
    std::ofstream(path) << "old";
    DataFile file(String(path.c_str()), hostapi::openmode::ReadWrite, false);
    // The MIME type has to be refused before the file is truncated, or the old content would be
    // lost.
    EXPECT_FALSE(picture.save(file, String("image/tiff"), 24));
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");

    const char junk[] = "not a picture";
    // sizeof counts the closing zero, so the block holds 14 bytes.
    Image unknown{MemoryBlock(junk, int(sizeof junk))};
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(unknown.getData().getSize(), int(sizeof junk)); // the bytes stay
    EXPECT_EQ(unknown.getRect(), ScreenRect());
    EXPECT_EQ(unknown.getHorizontalDPI(), 0);
    EXPECT_FALSE(unknown.save(file));
}

TEST_F(ImageTest, DpiPerAxis) {
    Image picture{MemoryBlock(block(encoded(8, 8, hostapi::imagetype::Png)))};
    EXPECT_EQ(picture.getHorizontalDPI(), 72);
    // The flag says whether the other axis follows: false leaves the vertical value at 72, while
    // true further down sets both to 300.
    picture.setHorizontalDPI(150, false);
    EXPECT_EQ(picture.getHorizontalDPI(), 150);
    EXPECT_EQ(picture.getVerticalDPI(), 72);
    picture.setVerticalDPI(300, true);
    EXPECT_EQ(picture.getHorizontalDPI(), 300);
    // With the picture cleared the resolution reads 0, as it does for unknown bytes.
    picture.clear();
    EXPECT_EQ(picture.getVerticalDPI(), 0);
}
