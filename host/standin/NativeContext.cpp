/*
 * Turns drawing calls into a list that can be replayed: each drawing method of RecordingContext
 * packs its arguments as doubles, in parameter order, and appends one DrawCall through add().
 * NativeContexts makes the contexts and shares each DrawRecord with its context, so a record can
 * still be read once the context is gone. Call names and argument positions are a contract with
 * the rasteriser, which picks calls by name and arguments by index. GetDirtyRect only reads the
 * record and leaves no call in it.
 */
#include "standin/NativeContext.h"

#include <algorithm>
#include <utility>

#include "hostapi/Dialogs.h"

namespace standin {
namespace {

// Joins a high surrogate and the low one after it into one code point before encoding: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner goes to the
// encoder as it stands.
std::string toUtf8(const hostapi::UniString& text) {
    std::string out;
    const std::u16string& u = text.units;
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            // Steps over the low surrogate just consumed, which would otherwise be encoded a
            // second time.
            ++i;
        }
        char buffer[4];
        out.append(buffer, std::size_t(hostapi::utf8::encode(c, buffer)));
    }
    return out;
}

} // namespace

std::size_t DrawRecord::count(const std::string& name) const {
    return std::size_t(std::count_if(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.name == name; }));
}

std::vector<std::string> DrawRecord::names() const {
    std::vector<std::string> out;
    out.reserve(calls.size());
    for (const DrawCall& c : calls)
        out.push_back(c.name);
    return out;
}

RecordingContext::RecordingContext(std::shared_ptr<DrawRecord> record) : record_(std::move(record)) {}

void RecordingContext::add(const char* name, std::vector<double> args, std::string text) {
    record_->calls.push_back(DrawCall{name, std::move(args), std::move(text)});
}

hostapi::DirtyRect RecordingContext::GetDirtyRect() const {
    return record_->dirty;
}

void RecordingContext::Clear() {
    add("Clear", {});
}

void RecordingContext::SetForeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    add("SetForeColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingContext::SetBackColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    add("SetBackColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingContext::SetLineWidth(double width) {
    add("SetLineWidth", {width});
}

void RecordingContext::FillRect(double x, double y, double width, double height, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue, std::uint8_t alpha) {
    // The colour sits at positions 4 to 7, where the rasteriser reads it; the current fore colour
    // plays no part.
    add("FillRect", {x, y, width, height, double(red), double(green), double(blue), double(alpha)});
}

void RecordingContext::MoveTo(double x, double y) {
    add("MoveTo", {x, y});
}

void RecordingContext::LineTo(double x, double y) {
    add("LineTo", {x, y});
}

void RecordingContext::ArcTo(double x1, double y1, double x2, double y2, double startAngle, double sweepAngle) {
    add("ArcTo", {x1, y1, x2, y2, startAngle, sweepAngle});
}

void RecordingContext::BeginPolygon(bool fillEffect) {
    add("BeginPolygon", {fillEffect ? 1.0 : 0.0});
}

void RecordingContext::EndPolygon() {
    add("EndPolygon", {});
}

void RecordingContext::DrawPlainText(const hostapi::UniString& text, const hostapi::TextFont& font, double x, double y,
                                     double angle) {
    // Size and style must stay at positions 3 and 4, behind the angle, for the rasteriser to find
    // them.
    add("DrawPlainText", {x, y, angle, font.size, double(font.style)}, toUtf8(text));
}

void RecordingContext::ClipRect(double x, double y, double width, double height) {
    add("ClipRect", {x, y, width, height});
}

void RecordingContext::ResetClip() {
    add("ResetClip", {});
}

hostapi::NativeContext* NativeContexts::createUserItemContext(const hostapi::UserItemUpdate& update) {
    // Without a surface no record is made either, so lastRecord() still gives the previous one.
    if (!update.hasSurface)
        return nullptr;
    auto record = std::make_shared<DrawRecord>();
    record->width = std::max(0, update.width);
    record->height = std::max(0, update.height);
    // Item-local coordinates: the whole item is dirty.
    record->dirty = hostapi::DirtyRect{0.0, double(record->height), double(record->width), 0.0};
    record->fromUserItem = true;
    record->panelId = update.panelId;
    record->itemId = update.itemId;
    // List and context share the record: reset() drops only the list's reference, and a live
    // context can go on recording.
    records_.push_back(record);
    return new RecordingContext(record);
}

hostapi::NativeContext* NativeContexts::createImageContext(std::int32_t width, std::int32_t height) {
    auto record = std::make_shared<DrawRecord>();
    record->width = std::max(0, width);
    record->height = std::max(0, height);
    // A 200 by 100 image gets {0, 100, 200, 0}; a negative size has already become 0.
    record->dirty = hostapi::DirtyRect{0.0, double(record->height), double(record->width), 0.0};
    records_.push_back(record);
    return new RecordingContext(record);
}

} // namespace standin
