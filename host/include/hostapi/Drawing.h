#pragma once
// The host's native drawing contexts: the surface of an owner-drawn dialog item during its update,
// or a surface made on an image. A context takes calls in screen coordinates (pixels, y growing
// downwards); the stand-in records every call and can rasterise an image context into a PNG.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"
#include "hostapi/Unicode.h"

namespace hostapi {

// The rectangle a context has to redraw, four values in the host's order: left, bottom, right, top
// (screen coordinates: bottom is the larger y).
struct DirtyRect {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// The font of a plain text; a default-constructed font is the host's default face and size.
struct TextFont {
    std::string face;       // empty: the host's default face
    double size = 0.0;      // points; 0: the host's default size
    std::int32_t style = 0; // face bits: 1 bold, 2 italic, 4 underline
};

struct UserItemUpdate; // hostapi/Dialogs.h

// A host pixel map: width x height ARGB pixels, four bytes each, rows one after the other.
struct GSPixMap;

// One native drawing surface. Colours are 8-bit channels; angles are radians.
class NativeContext {
public:
    virtual ~NativeContext() = default;

    virtual DirtyRect GetDirtyRect() const = 0;
    // Clears the whole surface to the background colour.
    virtual void Clear() = 0;
    virtual void SetForeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) = 0;
    virtual void SetBackColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) = 0;
    // Line width in typographic points.
    virtual void SetLineWidth(double width) = 0;
    // A filled rectangle at (x, y) of the given size, in the given colour.
    virtual void FillRect(double x, double y, double width, double height, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue, std::uint8_t alpha) = 0;
    virtual void MoveTo(double x, double y) = 0;
    // A straight line from the current point; the end becomes the current point.
    virtual void LineTo(double x, double y) = 0;
    // An elliptic arc inside the box (x1 min x, y1 max y, x2 max x, y2 min y), from startAngle
    // turning through sweepAngle; angles count counter-clockwise as seen on the screen (y up), so
    // angle a lies at (centre x + rx cos a, centre y - ry sin a). The arc's end becomes the current point.
    virtual void ArcTo(double x1, double y1, double x2, double y2, double startAngle, double sweepAngle) = 0;
    // Between BeginPolygon and EndPolygon, MoveTo/LineTo/ArcTo build one path, stroked (and filled
    // with the fore colour when fillEffect is set) at EndPolygon.
    virtual void BeginPolygon(bool fillEffect) = 0;
    virtual void EndPolygon() = 0;
    // A text with its reference point at (x, y), turned by angle.
    virtual void DrawPlainText(const UniString& text, const TextFont& font, double x, double y, double angle) = 0;
};

class DrawingServices {
public:
    virtual ~DrawingServices() = default;
    // A new context over the surface of a user item being updated; the caller owns it. Null when the
    // update carries no surface.
    virtual NativeContext* createUserItemContext(const UserItemUpdate& update) = 0;
    // A new context over a new RGBA image of the given size, white; the caller owns it.
    virtual NativeContext* createImageContext(std::int32_t width, std::int32_t height) = 0;

    // Pixel maps: a new map of width x height pixels at the given resolution (dots per inch; flags 0),
    // null when it cannot be made; its pixel bytes (null for null); deleting it (nothing for null).
    virtual GSPixMap* GXCreateGSPixMap(std::int32_t width, std::int32_t height, double hRes, double vRes,
                                       std::int32_t flags) = 0;
    virtual void* GXGetGSPixMapBaseAddr(GSPixMap* map) = 0;
    virtual void GXDeleteGSPixMap(GSPixMap* map) = 0;
    // The map's size in pixels (0 and 0 for null).
    virtual void GXGetGSPixMapSize(const GSPixMap* map, std::int32_t& width, std::int32_t& height) = 0;
};

} // namespace hostapi
