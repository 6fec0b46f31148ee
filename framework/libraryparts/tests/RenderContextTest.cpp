#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "Src/Environment/HostServices.h"
#include "geometry/CadArc.h"
#include "geometry/Cube.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePolygon.h"
#include "libraryparts/PrimitiveText.h"
#include "libraryparts/RenderContext.h"
#include "standin/AttributeTable.h"
#include "standin/MemoryAndUnicode.h"
#include "standin/NativeContext.h"

using namespace kestrova;

namespace {

// Installs a service table for the length of one test. Contexts are locals of the test bodies, so
// they are destroyed before TearDown removes the services.
class RenderContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole table is copied first and the two pointers are replaced after it; in the other
        // order the copy would overwrite them.
        table = *basics.table(); // memory and Unicode for the framework's texts
        table.drawing = &drawing;
        table.attributes = &attributes;
        // The host keeps the address of a fixture member, which is why TearDown has to reset it
        // before the fixture is destroyed.
        setHostServices(&table);
    }
    void TearDown() override { setHostServices(nullptr); }

    // A context over a new 200 x 200 image; the rectangle comes from its dirty rectangle.
    std::unique_ptr<RenderContext> imageContext(int width = 200, int height = 200) {
        return std::make_unique<RenderContext>(drawing.createImageContext(width, height), ScreenRect());
    }
    // Dereferences the last record unchecked, so imageContext() must have been called before.
    const standin::DrawRecord& record() { return *drawing.lastRecord(); }

    // A right triangle with legs 8 and 6. Its outline holds three vertices and does not repeat the
    // first, so the closing line has to come from drawPolygon.
    static PrimitivePolygon triangle() {
        CadPolygon outline;
        outline.push_back(new PolyPoint());
        *outline.back() = PolyPoint();
        outline.back()->x = 0;
        outline.back()->y = 0;
        outline.push_back(new PolyPoint());
        outline.back()->x = 8;
        outline.back()->y = 0;
        outline.push_back(new PolyPoint());
        outline.back()->x = 0;
        outline.back()->y = 6;
        return PrimitivePolygon(outline, 0, AttributeIndex(1), AttributeIndex(1));
    }

    standin::BasicServices basics;
    hostapi::ServiceTable table;
    standin::NativeContexts drawing;
    standin::AttributeTable attributes;
};

// Keeps the path calls in recorded order and drops the rest, such as pen and width calls, so that
// a comparison depends on geometry alone.
std::vector<std::string> pathCalls(const standin::DrawRecord& r) {
    std::vector<std::string> out;
    for (const std::string& n : r.names())
        if (n == "MoveTo" || n == "LineTo" || n == "ArcTo" || n == "BeginPolygon" || n == "EndPolygon")
            out.push_back(n);
    return out;
}

} // namespace

TEST_F(RenderContextTest, FitsABoxAndMapsBothWays) {
    auto context = imageContext();
    EXPECT_EQ(context->getRect(), ScreenRect(0, 0, 200, 200));
    context->fitBox(Cube(0, 0, 0, 10, 5, 0));
    // The tighter direction decides: 200 / 10 = 20 across against 200 / 5 = 40 down.
    EXPECT_DOUBLE_EQ(context->getScale(), 20.0);
    EXPECT_EQ(context->getOrigin(), ScreenPoint(100, 100));

    context->setScale(2);
    context->setOrigin(ScreenPoint(100, 50));
    // Screen y grows downwards, so the model y is subtracted: x = 100 + 10 * 2 = 120, y = 50 - 5 *
    // 2 = 40.
    const CadPoint s = context->toScreen(CadPoint(10, 5, 0));
    EXPECT_NEAR(s.x, 120, 1e-12);
    EXPECT_NEAR(s.y, 40, 1e-12);
    EXPECT_EQ(context->toScreenPoint(CadPoint(10, 5, 0)), ScreenPoint(120, 40));
    const CadPoint m = context->toModel(ScreenPoint(120, 40));
    EXPECT_NEAR(m.x, 10, 1e-12);
    EXPECT_NEAR(m.y, 5, 1e-12);
    EXPECT_NEAR(m.z, 0, 1e-12);

    // After a quarter turn the point still lies whole pixels from the origin (10 and 20), so
    // passing through a ScreenPoint loses nothing and the round trip can be compared tightly.
    context->setRotation(std::numbers::pi / 2);
    const CadPoint back = context->toModel(context->toScreenPoint(CadPoint(10, 5, 0)));
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 5, 1e-9);
}

TEST_F(RenderContextTest, ATriangleIsOneMoveAndThreeLines) {
    auto context = imageContext();
    context->fitBox(Cube(0, 0, 0, 10, 10, 0));
    const PrimitivePolygon shape = triangle();
    // The offset centres the 8 x 6 triangle on the model origin. At scale 20 its corners land on
    // (20, 160), (180, 160) and (20, 40), which the pixel probes below rely on.
    context->drawPolygon(shape, CadPoint(-4, -3, 0));
    EXPECT_EQ(pathCalls(record()),
              (std::vector<std::string>{"BeginPolygon", "MoveTo", "LineTo", "LineTo", "LineTo", "EndPolygon"}));
    // The last line goes back to the first vertex; the offset moves every point.
    const auto& calls = record().calls;
    const auto first = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "MoveTo"; });
    const auto last = std::find_if(calls.rbegin(), calls.rend(), [](auto& c) { return c.name == "LineTo"; });
    EXPECT_EQ(first->args, last->args);
    EXPECT_NEAR(first->args[0], 100 - 4 * 20, 1e-9);
    EXPECT_NEAR(first->args[1], 100 + 3 * 20, 1e-9);

    const standin::Raster raster = standin::rasterise(record());
    EXPECT_TRUE(raster.isInk(100, 160)); // the bottom edge, half way
    EXPECT_TRUE(raster.isInk(20, 100));  // the left edge, half way
    EXPECT_FALSE(raster.isInk(50, 130)); // inside: not filled
    EXPECT_FALSE(raster.isInk(180, 20)); // outside
    const std::string png = (std::filesystem::temp_directory_path() / "kestrova-triangle.png").string();
    std::string error;
    // Must stop the test on failure, because file_size throws when the file does not exist.
    ASSERT_TRUE(standin::writePng(record(), png, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
}

TEST_F(RenderContextTest, AnArcStartsWhereItsMoveToIsAndIsNotMirrored) {
    auto context = imageContext();
    context->setScale(10);
    context->setOrigin(ScreenPoint(100, 100));
    // A stroke of 3 covers pixels on both sides of the ideal curve, so the probes one pixel inside
    // the radius, such as (159, 100), still hit ink.
    context->setLineWidth(3, true);
    const PrimitiveArc quarter(CadArc(CadPoint(0, 0, 0), 6, std::numbers::pi / 2, 0, Vector3(0, 0, 1)), 0,
                               AttributeIndex(1), AttributeIndex(1));
    context->drawArc(quarter, CadPoint());
    const auto& calls = record().calls;
    const auto move = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "MoveTo"; });
    ASSERT_NE(move, calls.end());
    EXPECT_NEAR(move->args[0], 160, 1e-9);
    EXPECT_NEAR(move->args[1], 100, 1e-9);
    const auto arc = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "ArcTo"; });
    ASSERT_NE(arc, calls.end());
    // Radius 6 at scale 10 gives 60 pixels around (100, 100), hence 40 and 160. The larger y comes
    // first, and the angles run from 0 to a quarter turn.
    EXPECT_EQ(arc->args, (std::vector<double>{40, 160, 160, 40, 0, std::numbers::pi / 2}));

    const standin::Raster raster = standin::rasterise(record());
    EXPECT_TRUE(raster.isInk(159, 100));  // starts at the MoveTo point
    // 60 * cos 45° is about 42.4, so the middle of the arc is near (142.4, 57.6).
    EXPECT_TRUE(raster.isInk(142, 58));   // 45 degrees, above the centre on the screen
    EXPECT_TRUE(raster.isInk(100, 41));   // ends at the top
    EXPECT_FALSE(raster.isInk(142, 142)); // not mirrored below the centre
    EXPECT_FALSE(raster.isInk(58, 142));
}

TEST_F(RenderContextTest, PensGiveColourAndWidthUnlessRemembered) {
    attributes.setPen(3, 1.0, 0.0, 0.0, 0.35);
    attributes.setPen(4, 0.0, 1.0, 0.0, 0.7);
    auto context = imageContext();
    context->setPen(AttributeIndex(3));
    ASSERT_EQ(record().count("SetLineWidth"), 1u);
    const auto& calls = record().calls;
    // Searches from the end and returns a copy of the call. The name must already have been
    // recorded, since the result of the search is dereferenced unchecked.
    auto lastOf = [&](const char* name) {
        return *std::find_if(calls.rbegin(), calls.rend(), [&](auto& c) { return c.name == name; });
    };
    // Pen widths are in millimetres and the native width in points of 1/72 inch: 0.35 / 0.352778 =
    // 0.99213.
    EXPECT_NEAR(lastOf("SetLineWidth").args[0], 0.99213, 1e-5);
    EXPECT_EQ(lastOf("SetForeColor").args, (std::vector<double>{255, 0, 0, 255}));

    const std::size_t before = record().calls.size();
    // The new definition differs in colour and width, so reading the pen again would show up as
    // extra calls.
    attributes.setPen(3, 0.0, 0.0, 1.0, 1.0);
    context->setPen(AttributeIndex(3)); // already current: nothing, whatever the project says now
    EXPECT_EQ(record().calls.size(), before);

    // A colour set with true outlasts the next pen change: pen 4 is green, yet black stays while
    // its width is still applied.
    context->setColour(Colour(0.0, 0.0, 0.0, 1.0), true);
    context->setPen(AttributeIndex(4));
    EXPECT_EQ(lastOf("SetForeColor").args, (std::vector<double>{0, 0, 0, 255}));
    EXPECT_NEAR(lastOf("SetLineWidth").args[0], 0.7 / 0.3527777777778, 1e-9);

    context->setLineWidth(2.5, true);
    const std::size_t widths = record().count("SetLineWidth");
    // Pen 4 is current here, so this is a real change; only the remembered width holds back a
    // SetLineWidth call.
    context->setPen(AttributeIndex(3));
    EXPECT_EQ(record().count("SetLineWidth"), widths);
    EXPECT_EQ(context->getPen().index, 3);
}

// With a null native context the drawing calls must return quietly, while the pen index is still
// tracked. No image context is created, so the list of records stays empty.
TEST_F(RenderContextTest, WithoutASurfaceNothingIsDrawnButThePenStillChanges) {
    RenderContext context(static_cast<hostapi::NativeContext*>(nullptr), ScreenRect(0, 0, 100, 100));
    context.clear();
    context.fillBackground(Colour(1.0, 1.0, 1.0, 1.0));
    context.drawPolygon(triangle(), CadPoint());
    context.setPen(AttributeIndex(7));
    EXPECT_EQ(context.getPen().index, 7);
    EXPECT_TRUE(drawing.records().empty());
}

TEST_F(RenderContextTest, LinesTextsAndBackground) {
    auto context = imageContext(100, 50);
    context->fillBackground(Colour(0.5, 0.5, 0.5, 1.0));
    // Colour parts are scaled to 0..255 and rounded: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(record().calls.back().args, (std::vector<double>{0, 0, 100, 50, 128, 128, 128, 255}));

    context->setOrigin(ScreenPoint(10, 40));
    const PrimitiveLine line(CadPoint(0, 0, 0), CadPoint(5, 0, 0), 0, AttributeIndex(2), AttributeIndex(3));
    line.draw(*context, CadPoint(1, 1, 0));
    EXPECT_EQ(context->getLineType().index, 3);
    EXPECT_EQ(pathCalls(record()), (std::vector<std::string>{"MoveTo", "LineTo"}));
    // No scale is set, so one unit is one pixel: the end (5, 0) plus the offset (1, 1) gives 10 +
    // 6 = 16 and 40 - 1 = 39.
    EXPECT_EQ(record().calls.back().args, (std::vector<double>{16, 39}));

    const std::size_t before = record().calls.size();
    // An empty text must record nothing at all, not even a pen change.
    context->drawText(PrimitiveText(String(""), CadPoint(), 0, 0, AttributeIndex(1)), CadPoint());
    EXPECT_EQ(record().calls.size(), before);
    context->drawText(PrimitiveText(String("Größe"), CadPoint(2, 3, 0), 0.5, 0, AttributeIndex(1)), CadPoint());
    EXPECT_EQ(record().calls.back().name, "DrawPlainText");
    // The non-ASCII letters check that the text reaches the native call as the same bytes as the
    // literal.
    EXPECT_EQ(record().calls.back().text, "Größe");
    EXPECT_EQ(record().calls.back().args[0], 12);
    EXPECT_EQ(record().calls.back().args[1], 37);
    EXPECT_EQ(record().calls.back().args[2], 0.5);
}
