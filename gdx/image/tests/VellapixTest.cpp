// Vellapix as a library part's script meets it: loaded by the stand-in's GDL driver, OPEN with a text,
// OUTPUT commands, INPUT and CLOSE, and the PNG it writes into the driver's output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "standin/EnvironmentAreas.h"
#include "standin/GdlDriver.h"
#include "standin/ImageLibrary.h"

namespace {

namespace fs = std::filesystem;
using standin::GdlDriver;
using Args = std::vector<GdlDriver::Argument>;

constexpr std::uint32_t Failed = 0xE4A5; // -7003 as its unsigned 16 bits

// Channels are plain ints holding 0 to 255. The defaulted comparison lets EXPECT_EQ compare whole
// colours.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// It stands in the same namespace as Rgb so that gtest finds it by argument lookup and prints a
// failing colour as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.red << ", " << c.green << ", " << c.blue << ')';
}

// Each test gets its own driver with the library already loaded, so no drawing, pen or
// transformation carries over from another test.
class VellapixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // XDG_DATA_HOME must be set before the tests run, because a path cannot be built from the
        // null that getenv otherwise gives. With /a/data the folder is /a/gdl.
        folder = fs::path(std::getenv("XDG_DATA_HOME")).parent_path() / "gdl";
        driver = std::make_unique<GdlDriver>(folder.string());
        driver->load(VELLAPIX_LIBRARY);
    }
    void TearDown() override {
        // The driver goes first, while the environment is still as the test left it. The system
        // settings are shared by the whole process, so without their reset the scroll bar width of
        // 21 set in one test could reach the next.
        driver.reset();
        standin::environmentAreas().system.reset();
    }

    // The image CLOSE wrote, decoded; null when there is none.
    std::unique_ptr<hostapi::HostImage> written(const std::string& name = "chart.png") {
        // Binary mode and the stream-buffer iterator keep every byte of the PNG; a formatted read
        // would skip whitespace bytes.
        std::ifstream in(folder / name, std::ios::binary);
        if (!in)
            return nullptr;
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        return std::unique_ptr<hostapi::HostImage>(images.createImage(bytes.data(), bytes.size(), 0));
    }
    // Rows follow each other with four bytes a pixel, and the fourth is left out of the
    // comparison. In an image 200 wide, (100, 49) starts at (49 * 200 + 100) * 4 = 39600. Nothing
    // checks the range, so x and y must lie inside the image.
    static Rgb pixel(const hostapi::HostImage& image, int x, int y) {
        const auto& p = image.pixels;
        const std::size_t at = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4;
        return {p.pixels[at], p.pixels[at + 1], p.pixels[at + 2]};
    }
    // The drawing calls after the background fill of the newest image.
    std::vector<standin::DrawCall> drawn() {
        // Needs an OPEN that made an image, and at least the three calls of the background fill,
        // which are skipped here.
        const auto& calls = driver->drawing().lastRecord()->calls;
        return {calls.begin() + 3, calls.end()};
    }
    // Gives copies in drawing order, counted from the image's OPEN: back() is the latest call, and
    // a result kept in a variable does not grow with later commands.
    std::vector<standin::DrawCall> named(const std::string& name) {
        std::vector<standin::DrawCall> found;
        for (const auto& call : drawn())
            if (call.name == name)
                found.push_back(call);
        return found;
    }

    fs::path folder;
    std::unique_ptr<GdlDriver> driver;
    standin::ImageLibrary images;
};

TEST_F(VellapixTest, LoadsInTheHostsOrderAndClosesItsImageCacheAtUnload) {
    std::vector<std::string> calls;
    for (const auto& entry : driver->log().entries())
        calls.push_back(entry.service);
    // Compares the whole log, so an extra, missing or reordered service call during loading fails
    // here.
    EXPECT_EQ(calls, (std::vector<std::string>{"openModuleCache", "SetACEnvAddrs", "SetImportedFuncAddrs",
                                               "GetExportedFuncAddrs", "initialize"}));
    EXPECT_EQ(driver->log().find("gdl", "GetExportedFuncAddrs").at(0).args, "last slot");
    EXPECT_TRUE(GdlDriver::isGdlExtension(VELLAPIX_LIBRARY));
    // The counters belong to the driver, which outlives the library, so they can still be read
    // after the unload.
    driver->unload();
    EXPECT_EQ(driver->cacheOpens(), 1);
    EXPECT_EQ(driver->cacheCloses(), 1);
}

TEST_F(VellapixTest, OpenTextsGiveTheImageSizeAndBackground) {
    struct Case {
        const char* text;
        int width, height;
        Rgb background;
    };
    // SIZE and Size are accepted but size is not, and a side of 0 keeps its default. Colour
    // numbers keep their low byte: 256 gives 0 and 511 gives 255. Each side is judged in turn, so
    // 16384 is taken as the width and then refused as the height beside it.
    const Case cases[] = {
        {"", 444, 266, {255, 255, 255}},
        {"SIZE=600,400;BACKGROUND='LIGHT GRAY';", 600, 400, {192, 192, 192}},
        {"Size = 320 , 200 ;", 320, 200, {255, 255, 255}},
        {"size=320,200;", 444, 266, {255, 255, 255}},
        {"SIZE=0,50;", 444, 50, {255, 255, 255}},
        {"BACKGROUND=0,0,255;SIZE=600,400;", 600, 400, {0, 0, 255}},
        {"BACKGROUND='dark blue';", 444, 266, {0, 0, 127}},
        {"BACKGROUND=255,255,255;", 444, 266, {255, 255, 255}},
        {"BACKGROUND=256,0,511;", 444, 266, {0, 0, 255}},
        {"Big SIZE=100,60;", 100, 60, {255, 255, 255}},
        {"SIZE=300,200;BACKGROUND='RED", 300, 200, {255, 0, 0}},
        // Beyond the host's image limits or overflowing: the side keeps its value.
        {"SIZE=100000,100000;", 444, 266, {255, 255, 255}},
        {"SIZE=16384,16384;", 16384, 266, {255, 255, 255}},
        {"SIZE=99999999999,50;", 444, 50, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case writes the same chart.png, so the file read below is the one this case's
        // CLOSE has just replaced.
        ASSERT_EQ(driver->open("chart.png", c.text), 0);
        ASSERT_EQ(driver->close(), 0);
        const auto image = written();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels.width, c.width);
        EXPECT_EQ(image->pixels.height, c.height);
        EXPECT_EQ(pixel(*image, c.width / 2, c.height / 2), c.background);
    }
}

TEST_F(VellapixTest, QueryKeywordsAnswerThroughInput) {
    std::vector<hostapi::gdl::Value> values;
    driver->open("", "isMac");
    EXPECT_EQ(driver->input(1, values), 0);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].integer, 0);

    driver->open("", "profilerLoaded");
    EXPECT_EQ(driver->input(1, values), 0);
    // The vector still held the isMac answer, so this also shows that INPUT empties it when there
    // is nothing to give.
    EXPECT_TRUE(values.empty());

    driver->open("", "Scrollbar_Width");
    driver->input(0, values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].integer, 17);
    // The width changes with no new OPEN, so the 21 below shows that the value is read at each
    // INPUT and not kept from the OPEN.
    standin::environmentAreas().system.setVerticalScrollBarWidth(21);
    driver->input(1, values);
    EXPECT_EQ(values.at(0).integer, 21);

    // Keywords compare with case: this one is a drawing, and CLOSE writes it.
    driver->open("chart.png", "ismac");
    EXPECT_EQ(driver->close(), 0);
    EXPECT_TRUE(written());
    // The drawing ended with the CLOSE before, and closing again with nothing open still answers
    // 0.
    EXPECT_EQ(driver->close(), 0);
}

TEST_F(VellapixTest, CloseWritesOnlyPlainFileNamesAndAlwaysEndsTheDrawing) {
    for (const char* name : {"../out.png", "/tmp/vellapix-out.png", "", "sub/out.png", ".."}) {
        SCOPED_TRACE(name);
        driver->open(name, "SIZE=10,10;");
        // CLOSE answers the signed 32-bit code, while OUTPUT answers are compared with the
        // unsigned 16-bit form in Failed.
        EXPECT_EQ(driver->close(), std::int32_t(hostapi::gdl::ExtensionError));
        EXPECT_EQ(driver->output("LINE", "0", {0, 5, 5}), Failed) << "the drawing is gone";
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "out.png"));
    EXPECT_FALSE(fs::exists("/tmp/vellapix-out.png"));
    // The folder may not exist at all, since nothing has been written yet; is_empty would throw on
    // a missing folder, so the existence test must come first.
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
    // A second OPEN replaces the drawing without writing it.
    driver->open("first.png", "");
    driver->open("second.png", "");
    EXPECT_EQ(driver->close(), 0);
    EXPECT_FALSE(fs::exists(folder / "first.png"));
    EXPECT_TRUE(fs::exists(folder / "second.png"));
}

TEST_F(VellapixTest, OutputAnswersAndStateChanges) {
    EXPECT_EQ(driver->output("LINE", "0", {0, 1, 1}), Failed) << "no drawing";
    driver->open("chart.png", "");
    struct Case {
        const char* record;
        const char* field;
        Args values;
        std::uint32_t answer;
    };
    // The cases share one drawing. Three corners need six numbers, so POLYGON 3 with five is
    // refused, while POLYGON 0 succeeds without any. The last case shows that command names,
    // unlike the query keywords, ignore case.
    const Case cases[] = {
        {"SET", "PEN", {255, 0}, Failed},
        {"SET", "PEN", {}, Failed},
        {"SET", "FONT", {std::string("Arial"), 12}, Failed},
        {"SET", "COLOUR", {1, 2, 3}, Failed},
        {"TRANS", "ADD", {}, Failed},
        {"TRANS", "TWIST", {1}, Failed},
        {"POLYGON", "3", {0, 0, 10, 0, 10}, Failed},
        {"POLYGON", "0", {}, 0},
        {"ARC", "5", {5, 3, 0}, Failed},
        {"CIRCLE", "5", {5}, Failed},
        {"TEXT", "label", {0, 0, 10}, Failed},
        {"WIGGLE", "0", {0, 0}, Failed},
        {"line", "0", {0, 10, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.field);
        // Counted anew for each case, because the accepted commands add calls to the same record.
        const std::size_t before = driver->drawing().lastRecord()->calls.size();
        EXPECT_EQ(driver->output(c.record, c.field, c.values), c.answer);
        if (c.answer != 0) {
            EXPECT_EQ(driver->drawing().lastRecord()->calls.size(), before) << "a refused command draws nothing";
        }
    }
}

TEST_F(VellapixTest, PensAndBrushesTakeNamesNumbersAndWidths) {
    driver->open("chart.png", "");
    struct Case {
        Args values;
        Rgb colour;
        double width;
    };
    // A missing width or a width of 0 gives 1. Numbers lose their fraction and then keep their low
    // byte: 128.9 gives 128, -1.0 gives 255, and a width of 2.7 gives 2.
    const Case pens[] = {
        {{255, 0, 0, 3}, {255, 0, 0}, 3},
        {{255, 0, 0}, {255, 0, 0}, 1},
        {{std::string("RED"), 0}, {255, 0, 0}, 1},
        {{std::string("dark gray"), 4}, {64, 64, 64}, 4},
        {{0.0, 128.9, -1.0, 2.7}, {0, 128, 255}, 2},
    };
    for (const auto& c : pens) {
        ASSERT_EQ(driver->output("SET", "PEN", c.values), 0u);
        ASSERT_EQ(driver->output("LINE", "0", {0, 10, 0}), 0u);
        const auto calls = drawn();
        const auto widths = named("SetLineWidth");
        ASSERT_FALSE(widths.empty());
        EXPECT_EQ(widths.back().args[0], c.width);
        const auto& fore = calls[calls.size() - 3]; // SetForeColor, MoveTo, LineTo
        ASSERT_EQ(fore.name, "SetForeColor");
        EXPECT_EQ((Rgb{int(fore.args[0]), int(fore.args[1]), int(fore.args[2])}), c.colour);
    }
    // A name that sets no colour keeps the width; NONE switches the pen off and LINE draws nothing.
    driver->output("SET", "PEN", {std::string("SYSTEM"), 9});
    // The 2 is left from the last pen of the table (2.7 cut to 2); the 9 sent with SYSTEM is not
    // taken.
    EXPECT_EQ(named("SetLineWidth").back().args[0], 2);
    driver->output("SET", "PEN", {std::string("NONE")});
    const std::size_t before = drawn().size();
    EXPECT_EQ(driver->output("LINE", "0", {0, 10, 10}), 0u);
    EXPECT_EQ(drawn().size(), before);

    // A brush of 256 has a red byte of 0; the DARK GRAY brush is 63.
    driver->output("SET", "BRUSH", {256, 0, 0});
    driver->output("POLYGON", "3", {0, 0, 10, 0, 10, 10});
    // The pen is still NONE, so the latest colour set comes from the fill and not from an outline.
    EXPECT_EQ(named("SetForeColor").back().args, (std::vector<double>{0, 0, 0, 255}));
    driver->output("SET", "BRUSH", {std::string("DARK GRAY")});
    driver->output("POLYGON", "3", {0, 0, 10, 0, 10, 10});
    EXPECT_EQ(named("SetForeColor").back().args, (std::vector<double>{63, 63, 63, 255}));
}

TEST_F(VellapixTest, TransformationsMapPointsOldestFirst) {
    driver->open("chart.png", "SIZE=100,100;");
    // Draws from the origin to (x, y) and gives the end point as the image received it, after all
    // current transformations. Each call adds one more line to the drawing.
    const auto lineEnd = [&](double x, double y) {
        driver->output("LINE", "0", {0.0, x, y});
        const auto lines = named("LineTo");
        return std::pair{lines.back().args[0], lines.back().args[1]};
    };
    driver->output("TRANS", "SCALE", {-2});
    // The single factor scales both axes by 2, but its sign turns only y.
    EXPECT_EQ(lineEnd(3, 4), (std::pair{6.0, -8.0}));
    driver->output("TRANS", "SCALE", {0});
    EXPECT_EQ(lineEnd(3, 4), (std::pair{6.0, -8.0})) << "a factor of 0 is 1";
    driver->output("TRANS", "DEL", {5});
    // Asking for more than the two entries held clears the list, so the point comes back
    // unchanged.
    EXPECT_EQ(lineEnd(3, 4), (std::pair{3.0, 4.0}));

    driver->output("TRANS", "ROTATE", {90});
    // Y grows downwards, so a positive angle turns counterclockwise on the screen.
    EXPECT_EQ(lineEnd(10, 0), (std::pair{0.0, -10.0}));
    driver->output("TRANS", "DEL", {-3});
    driver->output("TRANS", "ROTATE", {45, 20, 30});
    // The centre of a rotation stays where it is. This also shows that DEL with -3 removed the
    // quarter turn, which would first have moved the point to (30, -20).
    EXPECT_EQ(lineEnd(20, 30), (std::pair{20.0, 30.0}));
    driver->output("TRANS", "ADD", {5});
    // The rotation runs before the shift. In the other order (25, 30) would be turned about (20,
    // 30) and end at (23, 26).
    EXPECT_EQ(lineEnd(20, 30), (std::pair{25.0, 30.0})) << "dy is 0 when missing";
    driver->output("TRANS", "DEL", {0});
    driver->output("TRANS", "DEL", {std::string("other")});
    EXPECT_EQ(lineEnd(20, 30), (std::pair{25.0, 30.0}));
    // The word top clears the shift and the rotation together; with the rotation left, the end
    // would not be (20, -30).
    driver->output("TRANS", "DEL", {std::string("top")});
    EXPECT_EQ(lineEnd(20.9, -30.9), (std::pair{20.0, -30.0})) << "pixels truncate toward zero";
}

TEST_F(VellapixTest, ShapesDrawTheirOutlinesAndFills) {
    driver->open("chart.png", "SIZE=200,100;");
    driver->output("TRANS", "SCALE", {2});
    driver->output("CIRCLE", "10", {10, 5});
    const auto arcs = named("ArcTo");
    ASSERT_EQ(arcs.size(), 1u);
    // Centre (10, 10) and radius 5 double to (20, 20) and 10, so the box runs from 10 to 30 both
    // ways.
    EXPECT_EQ(arcs[0].args, (std::vector<double>{10, 30, 30, 10, 0, 2 * std::numbers::pi}));
    EXPECT_EQ(named("BeginPolygon").size(), 1u);
    EXPECT_EQ(named("LineTo").size(), 13u) << "a 13-point fill closed back to the first";
    driver->output("TRANS", "DEL", {1});

    // The four-value arc is the centre-radius form, five values the three-point form.
    driver->output("ARC", "50", {50, 10, 0, 90});
    EXPECT_EQ(named("ArcTo").back().args, (std::vector<double>{40, 60, 60, 40, 0, -std::numbers::pi / 2}));
    driver->output("ARC", "60", {50, 50, 60, 50, 50});
    // The points are (60, 50), (50, 60) and the centre (50, 50). Counterclockwise from the first
    // to the second is three quarters of a turn, hence -270 degrees in radians.
    EXPECT_EQ(named("ArcTo").back().args, (std::vector<double>{40, 60, 60, 40, 0, -std::numbers::pi / 2 * 3}));

    driver->output("SET", "PEN", {std::string("NULL")});
    driver->output("TEXT", "Label", {5, 20, 40, 12});
    const auto texts = named("DrawPlainText");
    ASSERT_EQ(texts.size(), 1u) << "the text is drawn with the pen off";
    EXPECT_EQ(texts[0].text, "Label");
    EXPECT_EQ(texts[0].args[0], 6);
    // The text position is one pixel in from the left edge, 5 + 1, and 11 below the top of the
    // 12-pixel box, 20 + 11.
    EXPECT_EQ(texts[0].args[1], 31);
    EXPECT_EQ(named("FillRect").back().args, (std::vector<double>{5, 20, 40, 12, 255, 255, 255, 255}));
    const std::size_t before = drawn().size();
    EXPECT_EQ(driver->output("DIMENSION", "0", {0, 100, 0}), 0u);
    EXPECT_EQ(drawn().size(), before) << "DIMENSION draws nothing with the pen off";
}

TEST_F(VellapixTest, TheWrittenImageHoldsTheDrawing) {
    driver->open("chart.png", "SIZE=200,100;");
    driver->output("SET", "PEN", {255, 0, 0, 3});
    driver->output("LINE", "10", {50, 190, 50});
    driver->output("SET", "PEN", {0, 0, 255});
    driver->output("DIMENSION", "20", {80, 120, 80});
    const auto triangles = named("BeginPolygon");
    EXPECT_EQ(triangles.size(), 2u);
    const auto lines = named("LineTo");
    // The first arrowhead's corners, then the extension lines and the dimension line.
    const auto moves = named("MoveTo");
    // Index 0 belongs to the red LINE, so the dimension's calls start at 1. The dimension line
    // lies at y = 73, 7 above the measured points at 80.
    EXPECT_EQ(moves[1].args, (std::vector<double>{21, 73}));
    EXPECT_EQ(lines[1].args, (std::vector<double>{23, 71}));
    EXPECT_EQ(lines[2].args, (std::vector<double>{23, 75}));
    EXPECT_EQ(moves.back().args, (std::vector<double>{20, 73}));
    EXPECT_EQ(lines.back().args, (std::vector<double>{120, 73}));
    // The ends (5, 5) and (5.5, 5.9) both truncate to pixel (5, 5), leaving no length to draw.
    EXPECT_EQ(driver->output("DIMENSION", "5", {5, 5.5, 5.9}), 0u) << "one pixel: nothing drawn";
    EXPECT_EQ(named("LineTo").size(), lines.size());
    // The file appears only at CLOSE, so the image must not be read before this.
    ASSERT_EQ(driver->close(), 0);

    const auto image = written();
    ASSERT_TRUE(image);
    // Lines are smoothed: the rows a line covers fully are its colour, the edge rows its tint.
    EXPECT_EQ(pixel(*image, 100, 49), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(*image, 100, 50), (Rgb{255, 0, 0})) << "3 pixels wide";
    EXPECT_EQ(pixel(*image, 100, 53), (Rgb{255, 255, 255}));
    // Accepts a smoothed pixel that is more than half line: over white, red and green fall below
    // 128 while blue stays 255.
    const auto bluish = [](Rgb c) { return c.blue == 255 && c.red < 128 && c.green < 128; };
    EXPECT_TRUE(bluish(pixel(*image, 70, 73))) << pixel(*image, 70, 73);
    // This pixel lies below the dimension line, on the extension line at x = 120.
    EXPECT_TRUE(bluish(pixel(*image, 120, 76))) << pixel(*image, 120, 76);
    EXPECT_EQ(pixel(*image, 70, 60), (Rgb{255, 255, 255}));
}

} // namespace
