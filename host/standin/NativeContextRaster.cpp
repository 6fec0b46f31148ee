// Rasterising a recorded drawing through cairo. The context's calls are immediate-mode: each line and
// arc is stroked as it is drawn, in the fore colour and line width current at that call; between
// BeginPolygon and EndPolygon the calls build one path, stroked (and filled) at EndPolygon. Text is UTF-8
// drawn in DejaVu Sans (Debian's fonts-dejavu-core), so every machine draws it alike; a character the
// font lacks shows as the font's replacement glyph.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "standin/NativeContext.h"

namespace standin {
namespace {

// Whether text was drawn since the font caches were last released. They are released at exit too, so
// that a process that drew text leaves nothing of cairo's or the font configuration's behind.
bool fontsInUse = false;

void useFonts() {
    static const bool atExit = std::atexit([] { releaseRasterCaches(); }) == 0;
    (void)atExit;
    fontsInUse = true;
}

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

Colour colourOf(const DrawCall& call, std::size_t first) {
    return Colour{call.args[first] / 255.0, call.args[first + 1] / 255.0, call.args[first + 2] / 255.0,
                  call.args[first + 3] / 255.0};
}

void setSource(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Appends the arc of an ArcTo to the current path. The box is (min x, max y, max x, min y) in screen
// coordinates; angle a lies at (cx + rx cos a, cy - ry sin a), so the screen's angle is -a.
void appendArc(cairo_t* cr, const std::vector<double>& a) {
    const double cx = (a[0] + a[2]) / 2.0;
    const double cy = (a[1] + a[3]) / 2.0;
    const double rx = std::fabs(a[2] - a[0]) / 2.0;
    const double ry = std::fabs(a[1] - a[3]) / 2.0;
    if (rx <= 0.0 || ry <= 0.0)
        return;
    const double from = -a[4];
    const double to = -(a[4] + a[5]);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (a[5] >= 0.0)
        cairo_arc_negative(cr, 0.0, 0.0, 1.0, from, to);
    else
        cairo_arc(cr, 0.0, 0.0, 1.0, from, to);
    cairo_restore(cr);
}

bool hasArgs(const DrawCall& call, std::size_t n) {
    return call.args.size() >= n;
}

void play(cairo_t* cr, const DrawRecord& record) {
    Colour fore;
    Colour back{1, 1, 1, 1};
    double lineWidth = 1.0;
    double curX = 0.0, curY = 0.0;
    bool inPolygon = false;
    bool polygonFill = false;

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto stroke = [&] {
        setSource(cr, fore);
        cairo_set_line_width(cr, lineWidth > 0.0 ? lineWidth : 1.0);
        cairo_stroke(cr);
    };
    for (const DrawCall& call : record.calls) {
        const std::string& n = call.name;
        if (n == "Clear") {
            setSource(cr, back);
            cairo_paint(cr);
        } else if (n == "SetForeColor" && hasArgs(call, 4)) {
            fore = colourOf(call, 0);
        } else if (n == "SetBackColor" && hasArgs(call, 4)) {
            back = colourOf(call, 0);
        } else if (n == "SetLineWidth" && hasArgs(call, 1)) {
            lineWidth = call.args[0];
        } else if (n == "FillRect" && hasArgs(call, 8)) {
            cairo_new_path(cr);
            cairo_rectangle(cr, call.args[0], call.args[1], call.args[2], call.args[3]);
            setSource(cr, colourOf(call, 4));
            cairo_fill(cr);
        } else if (n == "MoveTo" && hasArgs(call, 2)) {
            curX = call.args[0];
            curY = call.args[1];
            if (inPolygon)
                cairo_move_to(cr, curX, curY);
        } else if (n == "LineTo" && hasArgs(call, 2)) {
            if (!inPolygon) {
                cairo_new_path(cr);
                cairo_move_to(cr, curX, curY);
            }
            cairo_line_to(cr, call.args[0], call.args[1]);
            curX = call.args[0];
            curY = call.args[1];
            if (!inPolygon)
                stroke();
        } else if (n == "ArcTo" && hasArgs(call, 6)) {
            if (!inPolygon)
                cairo_new_path(cr);
            appendArc(cr, call.args);
            if (cairo_has_current_point(cr))
                cairo_get_current_point(cr, &curX, &curY);
            if (!inPolygon)
                stroke();
        } else if (n == "BeginPolygon") {
            cairo_new_path(cr);
            inPolygon = true;
            polygonFill = hasArgs(call, 1) && call.args[0] != 0.0;
        } else if (n == "EndPolygon") {
            if (inPolygon) {
                cairo_close_path(cr);
                if (polygonFill) {
                    setSource(cr, fore);
                    cairo_fill_preserve(cr);
                }
                stroke();
            }
            inPolygon = false;
        } else if (n == "DrawPlainText" && hasArgs(call, 3)) {
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, call.args[0], call.args[1]);
            cairo_rotate(cr, -call.args[2]);
            const double size = hasArgs(call, 4) && call.args[3] > 0.0 ? call.args[3] : 12.0;
            // Face bits of the font: 1 bold, 2 italic.
            const int style = hasArgs(call, 5) ? int(call.args[4]) : 0;
            useFonts();
            cairo_select_font_face(cr, "DejaVu Sans", (style & 2) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   (style & 1) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, size);
            setSource(cr, fore);
            cairo_show_text(cr, call.text.c_str());
            cairo_restore(cr);
        } else if (n == "ClipRect" && hasArgs(call, 4)) {
            cairo_reset_clip(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, call.args[0], call.args[1], call.args[2], call.args[3]);
            cairo_clip(cr);
        } else if (n == "ResetClip") {
            cairo_reset_clip(cr);
        }
    }
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface render(const DrawRecord& record) {
    const int w = std::max(1, int(record.width));
    const int h = std::max(1, int(record.height));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    play(cr.get(), record);
    cairo_surface_flush(surface.get());
    return surface;
}

} // namespace

std::uint32_t Raster::at(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

bool Raster::isInk(std::int32_t x, std::int32_t y) const {
    const std::uint32_t p = at(x, y);
    if ((p >> 24) == 0)
        return false;
    const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return r + g + b < 3 * 128;
}

Raster rasterise(const DrawRecord& record) {
    Surface surface = render(record);
    Raster raster;
    raster.width = cairo_image_surface_get_width(surface.get());
    raster.height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    raster.pixels.resize(std::size_t(raster.width) * std::size_t(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        std::copy(row, row + raster.width, raster.pixels.begin() + std::ptrdiff_t(y) * raster.width);
    }
    return raster;
}

void releaseRasterCaches() {
    if (!fontsInUse)
        return;
    fontsInUse = false;
    // cairo's font caches first, then the font configuration they were made from.
    cairo_debug_reset_static_data();
    FcFini();
}

bool writePng(const DrawRecord& record, const std::string& path, std::string* error) {
    Surface surface = render(record);
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = std::string("cannot write \"") + path + "\": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool encodePng(const DrawRecord& record, std::vector<unsigned char>& bytes) {
    bytes.clear();
    Surface surface = render(record);
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(surface.get(), append, &bytes) == CAIRO_STATUS_SUCCESS;
}

} // namespace standin
