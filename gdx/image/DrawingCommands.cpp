// OUTPUT: the drawing commands, the pen, brush, background and font, and the transformation list
// through which every point becomes a pixel.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

#include "ImageDrawing.h"

namespace vellapix {

namespace {

// Angles stay in degrees in this code; multiplying by this gives radians for the trigonometric
// functions, and dividing their results by it gives degrees again.
constexpr double degree = std::numbers::pi / 180.0;

// The members are doubles because the type carries the whole pixels from toPixel as well as
// fractional rim points and unit vectors worked out from them.
struct Pixel {
    double x = 0.0;
    double y = 0.0;
};

// The arguments of one OUTPUT: the identifiers' texts and the values.
struct Command {
    std::string record; // upper-cased
    std::string field;  // upper-cased
    hostapi::UniString fieldText;
    // This and the string table are references into the caller's arguments, so a Command must not
    // outlive the output call that built it.
    const std::vector<gdl::Value>& values;
    const gdl::StringTable& strings;

    bool isString(std::size_t i) const { return i < values.size() && values[i].kind == gdl::valuekind::String; }
    hostapi::UniString text(std::size_t i) const {
        const auto index = values[i].stringIndex;
        // An index outside the table gives an empty text instead of reading past it, but values[i]
        // itself is not checked, so callers test i first.
        return index >= 0 && std::size_t(index) < strings.size() ? strings[std::size_t(index)] : hostapi::UniString{};
    }
    double number(std::size_t i) const;
    std::int32_t integer(std::size_t i) const { return truncated(number(i)); }
    static std::int32_t truncated(double value) {
        // NaN is the one value unequal to itself. It has to leave here, because converting it to
        // an integer is undefined.
        if (!(value == value))
            return 0;
        // Clamping comes before the conversion, which is undefined for a value that does not fit.
        // So -2.7 gives -2 and 3000000000 gives 2147483647.
        return std::int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
    }
};

// A number at the start of a text: leading blanks, an optional sign, digits with an optional point and
// exponent (integerOnly: digits only); no number gives 0.
double leadingNumber(const std::string& text, bool integerOnly) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars would accept a minus sign, "inf" or "nan" by itself. Requiring a digit or point
    // first makes "+-5" and "nan" give 0.
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || (*first == '.' && !integerOnly)))
        return 0.0;
    double value = 0.0;
    if (integerOnly) {
        std::int64_t whole = 0;
        const auto [end, ec] = std::from_chars(first, last, whole);
        // When the digits do not fit, from_chars leaves whole at 0 but moves end past them. The
        // count then becomes the largest integer, so POLYGON rejects it as too many points instead
        // of taking it for none.
        value = ec == std::errc() ? double(whole) : (end != first ? double(INT64_MAX) : 0.0);
    } else if (std::from_chars(first, last, value, std::chars_format::general).ec != std::errc()) {
        value = 0.0;
    }
    // The sign was consumed before parsing, so it is applied here. Text after the number is
    // ignored: "-12abc" gives -12.
    return negative ? -value : value;
}

// An index past the last value reads as 0, so a command may leave out trailing values that it does
// not check for. Text is parsed by leadingNumber, and other values are taken as real or integer by
// numericKind.
double Command::number(std::size_t i) const {
    if (i >= values.size())
        return 0.0;
    const gdl::Value& v = values[i];
    if (v.kind == gdl::valuekind::String)
        return leadingNumber(singleBytes(text(i)), false);
    return v.numericKind == 2 ? v.real : double(v.integer);
}

// An identifier may arrive as text or as a number. A number is written out as decimal text so that
// commands can be matched by name and coordinates parsed back from the same string. raw, when
// given, receives the text before its conversion to single bytes.
std::string identifierText(const gdl::Value& v, const gdl::StringTable& strings, hostapi::UniString* raw) {
    if (v.kind == gdl::valuekind::String) {
        const auto text = v.stringIndex >= 0 && std::size_t(v.stringIndex) < strings.size()
                              ? strings[std::size_t(v.stringIndex)]
                              : hostapi::UniString{};
        if (raw)
            *raw = text;
        return singleBytes(text);
    }
    // The shortest form of a double that reads back exactly takes at most 24 characters and a
    // 64-bit integer at most 20, so both fit.
    char buffer[32];
    const auto end = v.numericKind == 2 ? std::to_chars(buffer, buffer + sizeof buffer, v.real).ptr
                                        : std::to_chars(buffer, buffer + sizeof buffer, v.integer).ptr;
    std::string text(buffer, end);
    if (raw)
        raw->units.assign(text.begin(), text.end());
    return text;
}

// Turns the point about (t.a, t.b) by finding its distance and angle, adding t.c and converting
// back. Rows grow downward, so y is negated both ways and a positive angle turns counter-clockwise
// on screen: (10, 0) turned 90 degrees about the origin becomes (0, -10).
Pixel rotated(double x, double y, const ImageTransform& t) {
    const double dx = x - t.a, dy = y - t.b;
    // A point on the centre has no angle and does not move.
    if (std::abs(dx) < 0.00001 && std::abs(dy) < 0.00001)
        return {x, y};
    const double d = std::sqrt(dx * dx + dy * dy);
    double theta;
    // A point almost straight above or below the centre would divide by nearly zero, so its angle
    // is set directly.
    if (std::abs(dx) < 0.00001) {
        theta = dy <= 0 ? 90.0 : 270.0;
    } else {
        theta = std::atan(-dy / dx) / degree;
        // atan answers only between -90 and 90 degrees, the right half. Points on the left need
        // another half turn: for (-10, -10), atan gives -45 and the sum is 135, up and to the
        // left.
        if (dx < 0)
            theta += 180.0;
        if (theta < 0)
            theta += 360.0;
    }
    const double turned = (theta + t.c) * degree;
    return {t.a + d * std::cos(turned), t.b - d * std::sin(turned)};
}

// A point through every transformation, oldest first, then truncated to a whole pixel.
Pixel toPixel(const ImageDrawing& d, double x, double y) {
    // Order matters, since each step works on the result of the one before: with ADD 10 and then
    // SCALE 2, x = 5 becomes 30, but in the other order it becomes 20. Fractions are kept until
    // the end, so rounding does not build up between steps.
    for (const auto& t : d.transforms) {
        if (t.kind == transformkind::Translate) {
            x += t.a;
            y += t.b;
        } else if (t.kind == transformkind::Scale) {
            x *= t.a;
            y *= t.b;
        } else {
            const Pixel p = rotated(x, y, t);
            x = p.x;
            y = p.y;
        }
    }
    return {double(Command::truncated(x)), double(Command::truncated(y))};
}

double distance(Pixel a, Pixel b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The direction of p seen from c in degrees, from the pixel differences, before the last step.
double rawDirection(Pixel c, Pixel p) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    // The inputs are whole pixels, so the exact test is enough to avoid dividing by zero. Straight
    // up is reported as 450, which has the same sine and cosine as 90; coincident points get it
    // too.
    if (dx == 0)
        return dy > 0 ? 270.0 : 450.0;
    double h = std::atan(-dy / dx) / degree;
    if (dx < 0)
        h += 180.0;
    return h;
}

double direction(Pixel c, Pixel p) {
    const double h = rawDirection(c, p);
    // Lifts negative angles by one turn, so -45 becomes 315. ARC needs both forms: this one for
    // the start and the raw one for the end.
    return h < 0 ? h + 360.0 : h;
}

void foreColour(ImageDrawing& d, const Rgb& c) {
    d.context->SetForeColor(c.red, c.green, c.blue, 255);
}

// Needs at least one point. It leaves both context colours set to the fill colour, so a caller
// that draws an outline in another colour must set the fore colour again afterwards.
void fillPolygon(ImageDrawing& d, const std::vector<Pixel>& points, const Rgb& colour) {
    foreColour(d, colour);
    d.context->SetBackColor(colour.red, colour.green, colour.blue, 255);
    d.context->BeginPolygon(true);
    d.context->MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        d.context->LineTo(points[i].x, points[i].y);
    d.context->LineTo(points[0].x, points[0].y);
    d.context->EndPolygon();
}

// Draws in whatever fore colour is current; the caller sets it first.
void line(ImageDrawing& d, Pixel a, Pixel b) {
    d.context->MoveTo(a.x, a.y);
    d.context->LineTo(b.x, b.y);
}

// An outline of the arc in the box c ± radius, starting at start degrees and turning through sweep.
void arc(ImageDrawing& d, Pixel c, double radius, double start, double sweep) {
    foreColour(d, d.pen);
    // Moves to the arc's first point before drawing. y is subtracted because rows grow downward:
    // with centre (50, 50), radius 10 and start 90, the arc begins at (50, 40).
    d.context->MoveTo(c.x + radius * std::cos(start * degree), c.y - radius * std::sin(start * degree));
    d.context->ArcTo(c.x - radius, c.y + radius, c.x + radius, c.y - radius, start * degree, sweep * degree);
}

// The points of POLYGON, POLYLINE and RECTANGLE: brush fill first, then the pen's outline.
void polygon(ImageDrawing& d, const std::vector<Pixel>& points, bool closed) {
    // A POLYGON or POLYLINE with a count of zero or less arrives here empty, and points[0] below
    // would be out of range.
    if (points.empty())
        return;
    if (closed && !d.brushOff)
        fillPolygon(d, points, d.brush);
    if (d.penOff)
        return;
    // Must follow the fill, which leaves the brush colour as the fore colour.
    foreColour(d, d.pen);
    d.context->MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        d.context->LineTo(points[i].x, points[i].y);
    if (closed)
        d.context->LineTo(points[0].x, points[0].y);
}

void setPenWidth(ImageDrawing& d, std::int32_t width) {
    d.penWidth = width > 0 ? width : 1;
    // SET is accepted even when the drawing has no context, so the width is stored first and
    // passed on only if there is one.
    if (d.context)
        d.context->SetLineWidth(d.penWidth);
}

std::int32_t transform(ImageDrawing& d, const Command& c) {
    if (c.values.empty())
        return Failed;
    if (c.field == "ADD") {
        d.transforms.push_back({transformkind::Translate, c.number(0), c.number(1), 0.0});
    } else if (c.field == "SCALE") {
        const double s = c.number(0);
        // A factor of 0 counts as 1, so it cannot collapse the drawing. The sign is kept for y
        // alone: -2 doubles both directions and mirrors top to bottom.
        d.transforms.push_back({transformkind::Scale, s == 0 ? 1.0 : std::abs(s), s == 0 ? 1.0 : s, 0.0});
    } else if (c.field == "ROTATE") {
        // The script gives the angle first and then the centre, while the stored form has the
        // centre in a and b and the angle in c.
        d.transforms.push_back({transformkind::Rotate, c.number(1), c.number(2), c.number(0)});
    } else if (c.field == "DEL") {
        std::size_t count = 0;
        if (c.isString(0)) {
            // "TOP" removes the whole list; any other text removes nothing and still succeeds.
            if (upperCase(singleBytes(c.text(0))) == "TOP")
                count = d.transforms.size();
        } else {
            const std::int32_t n = c.integer(0);
            // A negative count, or one larger than the list, also removes everything, which keeps
            // the subtraction below from wrapping round.
            count = n < 0 || std::size_t(n) > d.transforms.size() ? d.transforms.size() : std::size_t(n);
        }
        // The newest transformations go first: DEL 2 on a list of three leaves the oldest.
        d.transforms.resize(d.transforms.size() - count);
    } else {
        return Failed;
    }
    return 0;
}

std::int32_t set(ImageDrawing& d, const Command& c) {
    if (c.field == "FONT") {
        if (c.values.size() < 5)
            return Failed;
        // A face given as a number instead of a text falls back to Tahoma.
        d.font.face = c.isString(0) ? singleBytes(c.text(0)) : "Tahoma";
        d.font.size = c.integer(1);
        d.textAnchor = c.integer(3);
        d.font.style = c.integer(4);
        d.fontCharCode = 4;
        return 0;
    }
    const bool pen = c.field == "PEN", brush = c.field == "BRUSH";
    if (!pen && !brush && c.field != "BACKGROUND")
        return Failed;
    if (c.values.empty())
        return Failed;
    if (c.isString(0)) {
        // The flag picks the table column. The two differ for DARK GRAY, which is 64 for a pen or
        // background and 63 for a brush.
        const NamedColour named = colourByName(singleBytes(c.text(0)), brush);
        if (pen) {
            // Any name except NULL and NONE switches the pen on. An unknown name does so too,
            // leaving its colour and width as they were.
            d.penOff = named.effect == NamedColour::Off;
            if (named.effect == NamedColour::Colour) {
                d.pen = named.colour;
                // Naming a colour without a width sets the width back to 1.
                setPenWidth(d, c.values.size() > 1 ? c.integer(1) : 1);
            }
        } else if (brush) {
            d.brushOff = named.effect == NamedColour::Off;
            if (named.effect == NamedColour::Colour)
                d.brush = named.colour;
        } else if (named.effect == NamedColour::Colour) {
            // Names that are not colours leave the background unchanged, and the call still
            // succeeds.
            d.background = named.colour;
        }
        return 0;
    }
    if (c.values.size() < 3)
        return Failed;
    // The low eight bits of each component are kept, so 300 becomes 44 and -1 becomes 255.
    const Rgb colour{std::uint8_t(c.integer(0) & 0xFF), std::uint8_t(c.integer(1) & 0xFF),
                     std::uint8_t(c.integer(2) & 0xFF)};
    if (pen) {
        d.pen = colour;
        d.penOff = false;
        // The width is read when there are exactly four values; with any other count it becomes 1.
        setPenWidth(d, c.values.size() == 4 ? c.integer(3) : 1);
    } else if (brush) {
        d.brush = colour;
        d.brushOff = false;
    } else {
        d.background = colour;
    }
    return 0;
}

std::int32_t draw(ImageDrawing& d, const Command& c) {
    // Most shapes carry their first x coordinate in the field identifier, so the values begin with
    // y. TEXT and the polygons use the identifier differently and do not use this number.
    const double first = leadingNumber(c.field, false);
    const auto needs = [&c](std::size_t n) { return c.values.size() >= n; };
    if (c.record == "LINE") {
        if (!needs(3))
            return Failed;
        if (!d.penOff) {
            foreColour(d, d.pen);
            line(d, toPixel(d, first, c.number(0)), toPixel(d, c.number(1), c.number(2)));
        }
    } else if (c.record == "CIRCLE") {
        if (!needs(2))
            return Failed;
        const Pixel centre = toPixel(d, first, c.number(0));
        // The radius is measured between the transformed centre and a transformed point on the
        // rim, so it follows scaling. Under SCALE 2, centre (5, 5) and radius 10 give pixels (10,
        // 10) and (30, 10), a radius of 20.
        const double radius = distance(centre, toPixel(d, first + c.number(1), c.number(0)));
        if (!d.brushOff) {
            std::vector<Pixel> points;
            // The fill is a twelve-sided polygon with its corners on the circle; the point at 360
            // repeats the one at 0.
            for (int g = 0; g <= 360; g += 30)
                points.push_back({centre.x + radius * std::cos(g * degree), centre.y + radius * std::sin(g * degree)});
            fillPolygon(d, points, d.brush);
        }
        if (!d.penOff)
            arc(d, centre, radius, 0.0, 360.0);
    } else if (c.record == "RECTANGLE") {
        if (!needs(3))
            return Failed;
        const double x1 = first, y1 = c.number(0), x2 = c.number(1), y2 = c.number(2);
        // All four corners are transformed, in order round the edge. Transforming just two
        // opposite corners would lose the slant of a rotated rectangle.
        polygon(d, {toPixel(d, x1, y1), toPixel(d, x1, y2), toPixel(d, x2, y2), toPixel(d, x2, y1)}, true);
    } else if (c.record == "POLYGON" || c.record == "POLYLINE") {
        const double n = leadingNumber(c.field, true);
        // Three points need six values. The comparison is made in doubles, so a huge count cannot
        // overflow, and it fails here before the loop starts. A count of zero or less passes and
        // draws nothing.
        if (n > 0 && double(c.values.size()) < 2 * n)
            return Failed;
        std::vector<Pixel> points;
        for (std::size_t i = 0; double(i) < n; ++i)
            points.push_back(toPixel(d, c.number(2 * i), c.number(2 * i + 1)));
        polygon(d, points, c.record == "POLYGON");
    } else if (c.record == "POINT") {
        if (!needs(1))
            return Failed;
        // With the pen off there is nothing to draw, which counts as success.
        if (d.penOff)
            return 0;
        const Pixel p = toPixel(d, first, c.number(0));
        const std::int32_t style = needs(2) ? c.integer(1) : 0;
        // The size is the reach from the centre in pixels and is not transformed: 3 makes a mark
        // spanning from p.x - 3 to p.x + 3.
        const double s = needs(3) ? c.integer(2) : 3;
        foreColour(d, d.pen);
        if (style == 0) {
            line(d, {p.x - s, p.y - s}, {p.x + s, p.y + s});
            line(d, {p.x - s, p.y + s}, {p.x + s, p.y - s});
        } else if (style == 1) {
            line(d, {p.x - s, p.y}, {p.x + s, p.y});
            line(d, {p.x, p.y + s}, {p.x, p.y - s});
        } else {
            arc(d, p, s, 0.0, 360.0);
        }
    } else if (c.record == "ARC") {
        if (!needs(4))
            return Failed;
        if (d.penOff)
            return 0;
        // Four values mean centre, radius, start angle and end angle. More mean three points: the
        // start, one that sets the end direction, and the centre.
        if (c.values.size() == 4) {
            const double x = first, y = c.number(0), r = c.number(1), start = c.number(2), end = c.number(3);
            const Pixel centre = toPixel(d, x, y);
            // Transforming the start point itself lets the radius and start direction follow the
            // transformations, while the sweep keeps the angle given.
            const Pixel s = toPixel(d, x + r * std::cos(start * degree), y - r * std::sin(start * degree));
            arc(d, centre, distance(centre, s), direction(centre, s), -(end - start));
        } else {
            const Pixel a = toPixel(d, first, c.number(0));
            const Pixel b = toPixel(d, c.number(1), c.number(2));
            const Pixel centre = toPixel(d, c.number(3), c.number(4));
            const double h = direction(centre, a);
            double l = rawDirection(centre, b);
            // Brings the end past the start so that the arc runs counter-clockwise: from 200 to 30
            // degrees, l becomes 390 and the arc turns through 190.
            if (h > l)
                l += 360.0;
            // The radius comes from the start point; the second point contributes its direction
            // alone.
            arc(d, centre, distance(centre, a), h, -(l - h));
        }
    } else if (c.record == "TEXT") {
        if (!needs(4))
            return Failed;
        // The field identifier is the text to draw, so both coordinates come from the values. Only
        // this corner is transformed; width and height are taken as pixels.
        const Pixel p = toPixel(d, c.number(0), c.number(1));
        const double w = c.number(2);
        const std::int32_t h = c.integer(3);
        const Rgb& b = d.background;
        // The box is filled whether or not the brush is on, and covers what was drawn there
        // before.
        d.context->FillRect(p.x, p.y, w, h, b.red, b.green, b.blue, 255);
        foreColour(d, d.pen);
        // Uses the identifier as it came, since command.field has been upper-cased. For a box at
        // row 20 with height 15, the text is placed at row 34, one pixel in from the left.
        d.context->DrawPlainText(c.fieldText, d.font, p.x + 1, p.y + h - 1, 0.0);
    } else if (c.record == "DIMENSION") {
        if (!needs(3))
            return Failed;
        if (d.penOff)
            return 0;
        const Pixel p1 = toPixel(d, first, c.number(0)), p2 = toPixel(d, c.number(1), c.number(2));
        const double length = distance(p1, p2);
        // Coincident ends have no direction, and the division below would be by zero.
        if (length == 0)
            return 0;
        // u points from p1 to p2 and n is perpendicular to it. For a line running right, u is (1,
        // 0) and n is (0, -1), which is up on screen.
        const Pixel u{(p2.x - p1.x) / length, (p2.y - p1.y) / length};
        const Pixel n{u.y, -u.x};
        const auto at = [](Pixel p, Pixel n, double k, Pixel u, double m) {
            return Pixel{p.x + k * n.x + m * u.x, p.y + k * n.y + m * u.y};
        };
        // at steps k pixels along n and m along u. With p1 at (0, 0) and p2 to its right, this
        // arrowhead has its tip at (1, -7) and its base from (3, -9) to (3, -5).
        fillPolygon(d, {at(p1, n, 7, u, 1), at(p1, n, 9, u, 3), at(p1, n, 5, u, 3)}, d.pen);
        fillPolygon(d, {at(p2, n, 7, u, -1), at(p2, n, 9, u, -3), at(p2, n, 5, u, -3)}, d.pen);
        // The arrowheads were filled in the pen colour, which is still the fore colour for these
        // three lines: a short one beside each end, from 2 to 10 pixels away, and one joining them
        // at 7.
        line(d, at(p2, n, 10, u, 0), at(p2, n, 2, u, 0));
        line(d, at(p1, n, 10, u, 0), at(p1, n, 2, u, 0));
        line(d, at(p1, n, 7, u, 0), at(p2, n, 7, u, 0));
    } else {
        return Failed;
    }
    return 0;
}

} // namespace

std::int32_t output(std::int32_t, const gdl::Value& recordId, const gdl::Value& fieldId,
                    const std::vector<gdl::Value>& values, const gdl::StringTable& strings) {
    // The host reads a 16-bit code: the failure goes back as its unsigned 16 bits.
    constexpr std::int32_t failed = std::int32_t(std::uint16_t(Failed));
    if (!drawing)
        return failed;
    Command command{upperCase(identifierText(recordId, strings, nullptr)), {}, {}, values, strings};
    // Runs after the Command exists because it also fills fieldText, the unchanged text that TEXT
    // draws.
    command.field = upperCase(identifierText(fieldId, strings, &command.fieldText));
    ImageDrawing& d = *drawing;
    std::int32_t answer;
    // TRANS and SET change stored state and are handled before the context check, so they work on
    // a drawing whose image could not be made; drawing commands fail there.
    if (command.record == "TRANS")
        answer = transform(d, command);
    else if (command.record == "SET")
        answer = set(d, command);
    else if (!d.context)
        answer = Failed;
    else
        answer = draw(d, command);
    return answer == 0 ? 0 : failed;
}

} // namespace vellapix
