/*
 * Turns a polygon into the marked text block of a part's script, and turns such a block back into
 * a polygon. Writing runs from writeProfileScript through makeProfileBlock, which rounds, orients,
 * measures and prints the polygon, to replaceProfileBlock, which swaps the text between the
 * markers. Reading runs from readProfileText, which finds the text, to parseStoredProfile, which
 * picks one of two parsers by version number. Both directions depend on the same markers and
 * version number, and makeProfileBlock parses its own output to settle the sizes. Changes stay in
 * memory until storeWholePart hands the part to the library.
 */
#include "timber/ProfileScript.h"

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/Primitive.h"
#include "libraryparts/TypedParameters.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace halvenk {

namespace {

constexpr double SmoothTolerance = 0.0017453292519943296; // 0.1 degree
constexpr double AreaTolerance = 1e-10;                   // the square of the length tolerance
// Section codes for getText and setText; the part's version decides which of the two scripts
// receives a new block.
constexpr std::uint32_t MasterScript = hostapi::fourCC("1DSC");
constexpr std::uint32_t Script3D = hostapi::fourCC("3DSC");

bool isLineEnd(const char* c) {
    return *c == '\r' || *c == '\n';
}

// The count gets a put of its own, on a line without a comma, which is how parseProfileText tells
// it from the vertex lines that follow. Each vertex line holds x, y, the sweep in degrees and the
// smooth mark.
void writeContour(DataBufferOut& out, const CadPolygon& contour) {
    const int n = contour.getVertexCount();
    out << "\t\tput " << n << "\n\t\tput ";
    for (int j = 0; j < n; ++j) {
        const PolyPoint& vertex = contour.vertexAt(j);
        if (j > 0)
            out << "\t\t\t";
        Primitive::writeNumber(out, vertex.x);
        out << ", ";
        Primitive::writeNumber(out, vertex.y);
        out << ", ";
        // A vertex keeps the sweep of the edge that arrives at it, while a line of the block gives
        // the edge that leaves it, so line j takes the sweep of vertex j + 1. With 4 vertices the
        // last line, j = 3, wraps round to vertex 0.
        Primitive::writeAngle(out, contour.vertexAt((j + 1) % n).sweep);
        // The mark is worked out afresh at each writing; parseProfileText does not read it back.
        out << ", " << (contour.isSmoothAt(j, SmoothTolerance) ? "2" : "0");
        if (j + 1 < n)
            out << ",";
        out << "\n";
    }
}

// The characters of a text from a position to its next CR or LF.
String restOfLine(const String& text, int from) {
    int end = from;
    const int length = text.getLength();
    while (end < length && !isLineEnd(text[end]))
        ++end;
    return text.getSubstring(unsigned(from), unsigned(end - from));
}

// The sweep belongs to the edge that reaches this vertex from the one before it.
void appendVertex(CadPolygon& contour, double x, double y, double sweep) {
    contour.push_back(new PolyPoint(CadPoint(x, y, 0.0), sweep, 0));
}

// The value as the block gives it back: written in the script's number form and read again.
double asWritten(double value, bool angle) {
    String text;
    {
        // The output object goes out of scope before the text is parsed, so the result does not
        // depend on when it hands its characters over.
        DataBufferOut out(&text);
        if (angle)
            Primitive::writeAngle(out, value);
        else
            Primitive::writeNumber(out, value);
    }
    const double read = parseDouble(text).value;
    // Angles are written in degrees but held in radians: a sweep of pi / 2 goes out as 90 and this
    // factor brings it back.
    return angle ? read * std::numbers::pi / 180.0 : read;
}

// Each vertex and sweep of the contour and its holes rounded as the block writes them, so that the
// sizes, the direction and the smooth marks are those of the polygon the block holds.
void roundAsWritten(CadPolygon& contour) {
    for (int j = 0; j < contour.getVertexCount(); ++j) {
        PolyPoint& vertex = contour.vertexAt(j);
        vertex.x = asWritten(vertex.x, false);
        vertex.y = asWritten(vertex.y, false);
        vertex.sweep = asWritten(vertex.sweep, true);
    }
    for (int k = 0; k < contour.getHoleCount(); ++k)
        roundAsWritten(*contour.getHole(k));
}

// Turns a contour to the direction (1 clockwise, 2 counter-clockwise). One that encloses no area has no
// direction and keeps its order, so that its block read back and written again is the same text. So has
// one whose area's sign rounding decides (coordinates far beyond any model's): turned the other way it
// must give the opposite sign, else its block read back would be turned again.
void orientContour(CadPolygon& contour, int direction) {
    const double area = contour.getArea(false, true);
    if (std::fabs(area) <= AreaTolerance)
        return;
    // The trial reversal is done on a copy, so a contour that is to keep its order is not touched.
    CadPolygon reversed(contour);
    reversed.reverse();
    const double back = reversed.getArea(false, true);
    if (std::fabs(back) <= AreaTolerance || (area > 0.0) == (back > 0.0))
        return;
    contour.orient(direction, false, false);
}

} // namespace

bool findMarkedRange(const String& text, const char* start, const char* end, int& from, int& to) {
    const int s = text.find(start, 0);
    const int e = text.find(end, 0);
    if (s < 0 || e < 0)
        return false;
    // The range begins just after the start marker and stops at the first character of the end
    // marker, so replacing it keeps both. The start marker has 21 characters: found at 100, it
    // gives from = 121.
    from = s + String(start).getLength();
    to = e;
    // Markers that touch give from == to, which passes as an empty block.
    return from <= to;
}

// The number may be held in either of two integer types, so both casts are tried. A parameter of
// some other type counts as missing.
int getProfileVersion(ParameterList& parameters) {
    Parameter* parameter = parameters.findParameter(String("morvia_version"));
    if (auto* integer = dynamic_cast<IntegerParameter*>(parameter))
        return integer->getValue(0, 0);
    if (auto* integer = dynamic_cast<LongParameter*>(parameter))
        return integer->getValue(0, 0);
    return 3;
}

// The caller's polygon is changed: its values are rounded and its contours may be reversed, so
// that it matches the block afterwards.
bool makeProfileBlock(CadPolygon& polygon, int type, String& block, double& width, double& depth) {
    roundAsWritten(polygon);
    std::unique_ptr<Cube> box(polygon.getBounds());
    if (!box)
        return false;
    if (polygon.isClosed()) {
        orientContour(polygon, 2);
        for (int k = 0; k < polygon.getHoleCount(); ++k)
            orientContour(*polygon.getHole(k), 1);
    }
    const auto sizesOf = [type, &width, &depth](Cube& bounds) {
        bounds.normalise();
        width = bounds.max.y - bounds.min.y;
        // A lathe's width counts from the axis at y = 0 and not from the near edge of the box.
        // With y from 0.2 to 0.5 the difference is 0.3, and adding the lower bound gives 0.5.
        if (type == LatheProfile)
            width += bounds.min.y;
        depth = bounds.max.x - bounds.min.x;
    };
    sizesOf(*box);

    // A hole without vertices is no contour: it is left out, so that the block reads back as written.
    std::vector<const CadPolygon*> holes;
    for (int k = 0; k < polygon.getHoleCount(); ++k)
        if (polygon.getHole(k)->getVertexCount() > 0)
            holes.push_back(polygon.getHole(k));
    const auto write = [&] {
        block.clear();
        DataBufferOut out(&block);
        // The hole count also carries the open state: -1 stands for an open polygon, 0 or more for
        // a closed one. parseProfileText sets the closed flag from that sign.
        out << "\n\t\tnHoles = " << (polygon.isClosed() ? int(holes.size()) : -1) << "\n\t\tprofWideOrig = ";
        Primitive::writeNumber(out, width);
        out << "\n\t\tprofDeepOrig = ";
        Primitive::writeNumber(out, depth);
        out << "\n\t\t\t!Main polygon\n";
        writeContour(out, polygon);
        for (std::size_t k = 0; k < holes.size(); ++k) {
            out << "\t\t\t!Hole " << int(k + 1) << "\n";
            writeContour(out, *holes[k]);
        }
        out << "\t\t\t!End of polygon\n";
    };
    write();
    // The sizes are those of the polygon the block gives back: an arc's end is read again from its centre
    // and angle, a last bit off the rounded one, which can tip a size's last written digit; so a block read
    // and written again keeps its sizes.
    CadPolygon back;
    // The parse also fails for a polygon that isValid refuses; the sizes measured first then stand
    // and the result is still true.
    if (parseProfileText(block, back))
        if (std::unique_ptr<Cube> backBox(back.getBounds()); backBox) {
            const double wide = width, deep = depth;
            sizesOf(*backBox);
            if (width != wide || depth != deep)
                write();
        }
    return true;
}

bool writeProfileScript(ParametricSource& part, int type, CadPolygon& polygon) {
    String block;
    double width = 0.0, depth = 0.0;
    if (!makeProfileBlock(polygon, type, block, width, depth))
        return false;
    auto* resizable = dynamic_cast<BooleanParameter*>(part.findParameter(String("canResizeProfile")));
    auto* wide = dynamic_cast<RealParameter*>(part.findParameter(String("profWide")));
    auto* deep = dynamic_cast<RealParameter*>(part.findParameter(String("profDeep")));
    // The parameters receive the same W and D that the block carries as profWideOrig and
    // profDeepOrig, so part and script start from equal sizes.
    if (resizable && wide && deep) {
        resizable->assignValue(false, 0, 0);
        wide->assignValue(width, 0, 0);
        deep->assignValue(depth, 0, 0);
    }
    return replaceProfileBlock(part, block);
}

bool replaceProfileBlock(ParametricSource& part, const String& block) {
    const std::uint32_t code = getProfileVersion(part) == 2 ? Script3D : MasterScript;
    // The script is edited as a local string and set back whole; without a usable marker pair the
    // function leaves before setText.
    String script = part.getText(code);
    int from = 0, to = 0;
    if (!findMarkedRange(script, ProfileStartMarker, ProfileEndMarker, from, to))
        return false;
    script.replace(unsigned(from), unsigned(to - from), block);
    part.setText(code, script);
    return true;
}

bool rewriteProfileScript(ParametricSource& part, int type, CadPoint& offset) {
    String text;
    // The result needs no test: when nothing was found the text is empty, and both parsers refuse
    // a text without "put".
    readProfileText(part, text);
    CadPolygon polygon(5, 0, true);
    if (!parseStoredProfile(getProfileVersion(part), text, polygon))
        return false;
    std::unique_ptr<Cube> box(polygon.getBounds());
    if (!box)
        return false;
    box->normalise();
    if (type == ElevationProfile) {
        // With the lower corner of the box at (0.3, -0.1) the offset becomes (-0.3, 0.1), and the
        // caller receives that move through the reference.
        offset.x = -box->min.x;
        offset.y = -box->min.y;
        polygon += offset;
    } else {
        // The other types move by the offset the caller gave. Its y is cleared only after the
        // move; cleared earlier, that part of the move would be lost.
        polygon += offset;
        offset.y = 0.0;
    }
    return writeProfileScript(part, type, polygon);
}

bool readProfileText(ParametricSource& part, String& text) {
    text.clear();
    // Both sections are searched whatever the version, unlike in replaceProfileBlock, which picks
    // one of them by it.
    for (std::uint32_t code : {Script3D, MasterScript}) {
        const String script = part.getText(code);
        int from = 0, to = 0;
        if (findMarkedRange(script, ProfileStartMarker, ProfileEndMarker, from, to)) {
            text = script.getSubstring(unsigned(from), unsigned(to - from));
            return true;
        }
    }
    const String name = part.getLibPartName();
    Library* library = Host::instance().getLibrary();
    if (name.isEmpty() || !library)
        return true;
    String putName = name;
    putName += "_put";
    std::unique_ptr<ComponentSource> macro(
        library->getSource(ComponentLink(putName, hostapi::libtype::Macro, library)));
    std::unique_ptr<DataFile> file(macro ? macro->getFile() : nullptr);
    if (file) {
        String content;
        unsigned length = file->getSize();
        file->read(content, &length);
        file->close();
        // The line breaks give the file's content the same outer shape as a block written by
        // makeProfileBlock.
        text = "\n";
        text += content;
        text += "\n";
    }
    return true;
}

// Works line by line on lower-case text: a line with a comma is a vertex line, and one that also
// holds "put" opens a contour, first the outline and then a hole for each further one.
bool parseProfileText(const String& source, CadPolygon& polygon) {
    polygon.clear(true, polygon.getFlag());
    const String text = source.toLower();
    const int put = text.find("put", 0);
    if (put < 0)
        return false;
    const int length = text.getLength();
    // The line after the one holding the first "put".
    int at = put;
    while (at < length && !isLineEnd(text[at]))
        ++at;
    CadPolygon* contour = &polygon;
    bool first = true;
    double sweep = 0.0;
    while (at < length) {
        while (at < length && isLineEnd(text[at]))
            ++at;
        if (at >= length)
            break;
        String line = restOfLine(text, at);
        at += line.getLength();
        // Count lines and the block's own remarks are passed over here, so no line after the first
        // "put" may hold a comma unless it is a vertex line.
        if (line.findChar(',') < 0)
            continue;
        const int linePut = line.find("put", 0);
        if (linePut >= 0) {
            line = line.getSubstring(unsigned(linePut + 3), unsigned(line.getLength() - linePut - 3));
            if (first) {
                first = false;
            } else {
                // The sweep left over from a contour's last line is that of its closing edge,
                // which arrives at vertex 0. The next contour's first vertex also starts with this
                // value, until its own last line replaces it.
                if (contour->getVertexCount() > 0)
                    contour->vertexAt(0).sweep = sweep;
                contour->setClosed(true);
                contour = polygon.addHole(nullptr);
            }
        }
        double values[3] = {};
        int from = 0;
        for (double& value : values) {
            // Each of the three values must end in a comma. In "1, 2, 0, 0" the commas end x, y
            // and the sweep, and the mark after them is not read.
            const int comma = line.findChar(',', unsigned(from));
            if (comma < 0)
                return false;
            value = parseDouble(line.getSubstring(unsigned(from), unsigned(comma - from))).value;
            from = comma + 1;
        }
        appendVertex(*contour, values[0], values[1], sweep);
        sweep = values[2] * std::numbers::pi / 180.0;
    }
    if (contour->getVertexCount() > 0)
        contour->vertexAt(0).sweep = sweep;
    const int holes = text.find("nholes = ", 0);
    if (holes < 0)
        return false;
    // The search text "nholes = " is 9 characters long, so the parse starts at the number itself.
    const int n = parseInt(restOfLine(text, holes + 9)).value;
    // Here contour is the last one read. An outline followed by holes was already closed when the
    // first hole began.
    contour->setClosed(n >= 0);
    return polygon.isValid(false, 1e-5);
}

// Joins the lines after "put" into one list and walks it in threes. The current point and the last
// centre are carried along, because relative points and arcs build on earlier triples.
bool parseProfileStatusText(const String& source, CadPolygon& polygon) {
    polygon.clear(true, polygon.getFlag());
    const String text = source.toLower();
    const int put = text.find("put", 0);
    if (put < 0)
        return false;
    const int length = text.getLength();
    // The lines after "put", each stripped, the last one given a closing ",".
    String values;
    int at = put + 4;
    for (;;) {
        while (at < length && isLineEnd(text[at]))
            ++at;
        if (at >= length)
            break;
        String line = restOfLine(text, at);
        at += line.getLength();
        line.trim(String(" \t\r\n"), String(), true, true);
        // The first line that does not end in a comma finishes the list, so script text after it
        // is left alone.
        const bool last = line.isEmpty() || *line[line.getLength() - 1] != ',';
        values += line;
        if (last) {
            values += ",";
            break;
        }
    }
    std::vector<String> fields;
    values.split(String(","), fields, true);
    if (!fields.empty())
        fields.pop_back(); // the empty text after the closing ","
    CadPoint current, centre;
    CadPolygon* contour = &polygon;
    // Only complete triples are read: 11 fields give whole = 9, three triples are used, and the
    // final comparison of 9 with 11 makes the result false.
    const std::size_t whole = fields.size() / 3 * 3;
    for (std::size_t k = 0; k < whole; k += 3) {
        const double x = parseDouble(fields[k]).value;
        const double y = parseDouble(fields[k + 1]).value;
        const int status = parseInt(fields[k + 2]).value;
        // The digits below the hundreds are dropped: 4001 gives 40, 900 gives 9 and 100 gives 1. A
        // plain 1 gives 0 and so is an absolute point, like status 0.
        const int code = status < 1 ? status : status / 100;
        switch (code) {
        case 0:
            current = CadPoint(x, y, 0.0);
            appendVertex(*contour, x, y, 0.0);
            break;
        case 1:
            current = CadPoint(current.x + x, current.y + y, 0.0);
            appendVertex(*contour, current.x, current.y, 0.0);
            break;
        // Repeats the first vertex; for the last contour the check after the loop takes that
        // repetition as the sign of a closed shape.
        case 7:
            if (contour->getVertexCount() > 0) {
                current = CadPoint(contour->vertexAt(0).x, contour->vertexAt(0).y, 0.0);
                appendVertex(*contour, current.x, current.y, 0.0);
            }
            break;
        // Adds no vertex; the centre is kept for the arcs that follow.
        case 9:
            centre = CadPoint(x, y, 0.0);
            break;
        // The y of the triple holds the angle in degrees and its x is not used. From the current
        // point (1, 0) about the centre (0, 0), a y of 90 leads to (0, 1) with a sweep of pi / 2.
        case 40: {
            const double radius = std::hypot(current.x - centre.x, current.y - centre.y);
            const double sweep = y * std::numbers::pi / 180.0;
            const double angle = std::atan2(current.y - centre.y, current.x - centre.x) + sweep;
            current = CadPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0);
            appendVertex(*contour, current.x, current.y, sweep);
            break;
        }
        case -1:
            contour->setClosed(true);
            contour = polygon.addHole(nullptr);
            break;
        default:
            break;
        }
    }
    const int n = contour->getVertexCount();
    // A square whose start is repeated at the end has n = 5 and keeps four vertices.
    if (n >= 2 && contour->vertexAt(0).isEqual2D(contour->vertexAt(n - 1), 1e-5)) {
        // The first vertex goes; the closing edge's sweep stays on the last, now the one before vertex 0.
        delete contour->takeAt(0);
        contour->setClosed(true);
    } else if (contour != &polygon && !contour->isValid(false, 1e-5)) {
        // A last hole that is not valid is dropped, so that the final check judges only what came
        // before it.
        polygon.removeHole(polygon.getHoleCount() - 1);
    } else {
        contour->setClosed(false);
    }
    return whole == fields.size() && polygon.isValid(false, 1e-5);
}

bool storeWholePart(ParametricSource& part) {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return false;
    // Setting the parameter entry loads every section first when none is loaded yet.
    part.setSection(ComponentResourceMemo::ParameterCode, nullptr);
    return library->storeSource(part);
}

bool parseStoredProfile(int version, const String& text, CadPolygon& polygon) {
    return version == 2 ? parseProfileStatusText(text, polygon) : parseProfileText(text, polygon);
}

} // namespace halvenk
