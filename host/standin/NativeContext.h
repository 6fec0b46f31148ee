#pragma once
// The stand-in's native drawing contexts: every call is recorded (for tests, in order, with its
// arguments); a record can be rasterised into pixels or a PNG file through cairo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/Drawing.h"

namespace standin {

// One recorded call: its name as the host interface spells it ("MoveTo", "ArcTo", ...), its
// numeric arguments in order (colour channels as numbers, flags as 0 or 1) and its text, if any.
struct DrawCall {
    std::string name;
    std::vector<double> args;
    std::string text;
};

// The calls made on one context and the size of its surface.
struct DrawRecord {
    std::int32_t width = 0;
    std::int32_t height = 0;
    hostapi::DirtyRect dirty;
    bool fromUserItem = false;
    std::int16_t panelId = 0; // the user item's panel and item, for contexts of an item update
    std::int16_t itemId = 0;
    std::vector<DrawCall> calls;

    // How many calls of that name were made.
    std::size_t count(const std::string& name) const;
    // The names of the calls in order.
    std::vector<std::string> names() const;
};

// A context that appends each call to its record. The record outlives the context: the area keeps it.
// Beyond the host's calls it records a clip rectangle for the stand-in's own pictures (ClipRect: the
// calls after it draw only inside the rectangle; ResetClip ends that).
class RecordingContext : public hostapi::NativeContext {
public:
    explicit RecordingContext(std::shared_ptr<DrawRecord> record);

    hostapi::DirtyRect GetDirtyRect() const override;
    void Clear() override;
    void SetForeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) override;
    void SetBackColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) override;
    void SetLineWidth(double width) override;
    void FillRect(double x, double y, double width, double height, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue, std::uint8_t alpha) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void ArcTo(double x1, double y1, double x2, double y2, double startAngle, double sweepAngle) override;
    void BeginPolygon(bool fillEffect) override;
    void EndPolygon() override;
    void DrawPlainText(const hostapi::UniString& text, const hostapi::TextFont& font, double x, double y,
                       double angle) override;
    void ClipRect(double x, double y, double width, double height);
    void ResetClip();

    const std::shared_ptr<DrawRecord>& record() const { return record_; }

private:
    void add(const char* name, std::vector<double> args, std::string text = {});
    std::shared_ptr<DrawRecord> record_;
};

// A rasterised record: premultiplied ARGB pixels (cairo's ARGB32), row after row.
struct Raster {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    // The pixel at (x, y) as 0xAARRGGBB; 0 outside the image.
    std::uint32_t at(std::int32_t x, std::int32_t y) const;
    // True when the pixel is darker than mid grey in every channel that counts (drawn ink on white).
    bool isInk(std::int32_t x, std::int32_t y) const;
};

// Plays a record onto a white surface of its size. One point of line width is one pixel.
Raster rasterise(const DrawRecord& record);
// Frees what the rasteriser keeps for the process (fonts); once at the end of a process that drew text.
void releaseRasterCaches();

// Rasterises the record and writes it as a PNG file; false (with a message) when it cannot.
bool writePng(const DrawRecord& record, const std::string& path, std::string* error = nullptr);
// Rasterises the record into PNG bytes; false when cairo cannot encode it.
bool encodePng(const DrawRecord& record, std::vector<unsigned char>& bytes);

// The drawing area of the stand-in: makes the contexts and keeps the record of each.
class NativeContexts : public hostapi::DrawingServices {
public:
    hostapi::NativeContext* createUserItemContext(const hostapi::UserItemUpdate& update) override;
    hostapi::NativeContext* createImageContext(std::int32_t width, std::int32_t height) override;

    // Every record in creation order, and the newest one (null before the first context).
    const std::vector<std::shared_ptr<DrawRecord>>& records() const { return records_; }
    std::shared_ptr<DrawRecord> lastRecord() const { return records_.empty() ? nullptr : records_.back(); }
    void reset() { records_.clear(); }

private:
    std::vector<std::shared_ptr<DrawRecord>> records_;
};

} // namespace standin
