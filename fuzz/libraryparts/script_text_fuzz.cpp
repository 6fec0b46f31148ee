// Arbitrary bytes as the text of a PrimitiveText and as the name of a material written through the
// binding. Each statement must be exactly one line, and its string expression (quoted literals joined
// with " + ", a double quote as '"') must join back to the text with each line break as one blank.
// The same text is a library part's family identifiers and document name: each identifier field holds
// the text's longest prefix of whole characters that fits before its 0, the other field stays as it was,
// and the base name is the document name up to its last dot.
// The same bytes, read as numbers, place lines, hotspots, arcs and polygons (holes of any size, put
// lists at and past the most entries their count holds): a writer that answers false has written nothing, and one that
// answers true has written finite numbers only and, for a polygon, exactly as many put entries as its
// statement takes back, the last without a comma.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePoint.h"
#include "libraryparts/PrimitivePolygon.h"
#include "libraryparts/PrimitiveText.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "model/Finish.h"

namespace {

// The text the expression stands for; aborts on anything that is not a literal list.
std::string joined(const std::string& expression) {
    std::string text;
    std::size_t at = 0;
    while (true) {
        if (expression.compare(at, 3, "'\"'") == 0) {
            text += '"';
            at += 3;
        } else if (at < expression.size() && expression[at] == '"') {
            const std::size_t end = expression.find('"', at + 1);
            if (end == std::string::npos)
                std::abort();
            text += expression.substr(at + 1, end - at - 1);
            at = end + 1;
        } else {
            std::abort();
        }
        if (at == expression.size())
            return text;
        if (expression.compare(at, 3, " + ") != 0)
            std::abort();
        at += 3;
    }
}

std::string expected(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The statement after its prefix, checked to be one line.
std::string expressionOf(const kestrova::String& written, const std::string& prefix) {
    const std::string s(written.getText(), std::size_t(written.getByteLength()));
    if (s.size() < prefix.size() + 1 || s.compare(0, prefix.size(), prefix) != 0 || s.back() != '\n')
        std::abort();
    const std::string expression = s.substr(prefix.size(), s.size() - prefix.size() - 1);
    if (expression.find_first_of("\r\n") != std::string::npos)
        std::abort();
    return expression;
}

// The longest prefix of whole characters (as the String counts them) of at most maxBytes bytes.
std::string fitting(const std::string& text, std::size_t maxBytes) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t w = std::size_t(hostapi::utf8::charBytes(text.c_str() + at));
        if (w == 0 || at + w > maxBytes)
            break;
        at += w;
    }
    return text.substr(0, at);
}

std::string field(const char (&bytes)[hostapi::FamilyIdBytes]) {
    if (!std::memchr(bytes, 0, sizeof bytes))
        std::abort(); // no terminating 0
    return std::string(bytes);
}

void checkLibraryPartTexts(const kestrova::String& text, const std::string& held) {
    using namespace kestrova;
    const std::string cut = fitting(held, hostapi::FamilyIdBytes - 1);
    ObjectSource source;
    source.setParentFamilyGuid(FamilyGuid("{parent}"));
    source.setFamilyGuid(FamilyGuid(text));
    if (field(source.getHostRecord().ownUnID) != cut || field(source.getHostRecord().parentUnID) != "{parent}")
        std::abort();
    source.setParentFamilyGuid(FamilyGuid(text));
    if (field(source.getHostRecord().parentUnID) != cut || field(source.getHostRecord().ownUnID) != cut)
        std::abort();

    source.setDocumentName(text);
    const String name = source.getLibPartName();
    const String base = source.getLibPartBaseName();
    const int dot = name.findLast(".");
    const std::string named(name.getText(), std::size_t(name.getByteLength()));
    const std::string expectedBase = dot < 0 ? named : named.substr(0, std::size_t(name.getByteLength(dot)));
    if (std::string(base.getText(), std::size_t(base.getByteLength())) != expectedBase)
        std::abort();
}

// The input's bytes as numbers: each 8 bytes one double, any bit pattern.
std::vector<double> numbers(const std::uint8_t* data, std::size_t size) {
    std::vector<double> values;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        double v;
        std::memcpy(&v, data + at, 8);
        values.push_back(v);
    }
    if (values.empty())
        values.push_back(0.5);
    return values;
}

// A writer's text and answer: nothing when refused, else finite numbers only.
std::string checked(const kestrova::Primitive& p, bool threeD, bool withBinding = true) {
    kestrova::ScriptAttributeBinding binding(nullptr);
    kestrova::ScriptAttributeBinding* bound = withBinding ? &binding : nullptr;
    kestrova::String target;
    bool answer;
    {
        kestrova::DataBufferOut out(&target);
        answer = threeD ? p.writeScript3D(out, bound, kestrova::CadPoint(), 1)
                        : p.writeScript2D(out, bound, kestrova::CadPoint(), 1);
        out.flush();
    }
    const std::string s(target.getText(), std::size_t(target.getByteLength()));
    if (!answer && !s.empty())
        std::abort();
    if (s.find("nan") != std::string::npos || s.find("inf") != std::string::npos)
        std::abort();
    return s;
}

// A polygon's script (no binding, so no attribute lines): the put lines before its poly2 statement
// are as many as the statement's count, and the last of them ends without a comma.
void checkPolygon(const kestrova::PrimitivePolygon& polygon) {
    const std::string s = checked(polygon, false, false);
    if (s.empty())
        return;
    const std::size_t statement = s.rfind('\n', s.size() - 2) + 1;
    if (statement == 0 || s.compare(statement, 7, "\tpoly2_") != 0 || s[statement - 2] == ',')
        std::abort();
    const long lines = long(std::count(s.begin(), s.begin() + long(statement), '\n'));
    if (std::stol(s.substr(s.find(' ', statement) + 1)) != lines || lines > kestrova::PrimitivePolygon::MaxPutEntries)
        std::abort();
}

// An open polyline of the given number of vertices along the x axis.
kestrova::PrimitivePolygon* polylineOf(int vertices) {
    using namespace kestrova;
    auto* p = new PrimitivePolygon(CadPolygon(0, 0, false), 0, AttributeIndex(1), AttributeIndex(1));
    for (int i = 0; i < vertices; ++i)
        p->push_back(new PolyPoint(CadPoint(i, 0, 0), 0.0, 0));
    return p;
}

void placeNumbers(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    const std::vector<double> v = numbers(data, size);
    const auto at = [&](std::size_t i) { return v[i % v.size()]; };
    const AttributeIndex one(1);
    checked(PrimitiveLine(CadPoint(at(0), at(1), at(2)), CadPoint(at(3), at(4), at(5)), 0, one, one, true, true),
            false);
    checked(PrimitiveLine(CadPoint(at(0), at(1), at(2)), CadPoint(at(3), at(4), at(5)), 0, one, one, true, true), true);
    checked(PrimitivePoint(CadPoint(at(1), at(2), at(3)), 0, one, true, true), true);
    PrimitiveArc arc(CadArc(CadPoint(at(0), at(1), 0), at(2), at(3), at(4), Vector3(0, 0, 1)), 0, one, one);
    arc.axisRatio = at(5);
    arc.axisAngle = at(6);
    checked(arc, false);

    // A square with holes whose sizes (0 to 4 vertices) come from the bytes and whose vertices are the
    // numbers, some arcs among the edges.
    CadPolygon square(0, 0, true);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        square.push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, 0));
    std::size_t next = 0;
    for (std::size_t h = 0; h < std::min<std::size_t>(size, 4); ++h) {
        auto* hole = new CadPolygon(0, 0, true);
        for (int k = 0; k < data[h] % 5; ++k, next += 2)
            hole->push_back(new PolyPoint(CadPoint(at(next), at(next + 1), 0), data[h] & 0x80 ? at(next + 2) : 0.0, 0));
        square.addHole(hole);
    }
    checkPolygon(PrimitivePolygon(square, 0, one, one));

    // An open polyline of a few vertices.
    if (size >= 2) {
        PrimitivePolygon polyline(CadPolygon(0, 0, false), 0, one, one);
        for (int i = 0; i < data[1] % 64; ++i)
            polyline.push_back(new PolyPoint(CadPoint(i, at(std::size_t(i)), 0), 0.0, 0));
        checkPolygon(polyline);
    }

    // One entry past the most a put list holds, one vertex placed by the input (an arc adds an entry):
    // nothing is written. The polyline is made once, as it is large, and the vertex put back after.
    if (size >= 2 && data[0] == 0xF8) {
        static PrimitivePolygon* longest = polylineOf(PrimitivePolygon::MaxPutEntries + 1);
        PolyPoint& placed = *(*longest)[std::size_t(data[1]) * 256];
        const PolyPoint kept = placed;
        placed = PolyPoint(CadPoint(at(0), at(1), 0), at(2), 0);
        if (!checked(*longest, false, false).empty())
            std::abort();
        placed = kept;
    }
    // Exactly the most a put list holds: written whole, as many put entries as the statement's count
    // (checked once: the write is long and always the same). An arc ending at one vertex placed by the
    // input takes one entry more: nothing is written.
    if (size >= 2 && data[0] == 0xF9) {
        static PrimitivePolygon* full = [] {
            PrimitivePolygon* p = polylineOf(PrimitivePolygon::MaxPutEntries);
            if (checked(*p, false, false).empty())
                std::abort();
            checkPolygon(*p);
            return p;
        }();
        PolyPoint& placed = *(*full)[std::size_t(data[1]) * 256 + 1];
        const PolyPoint kept = placed;
        const double sweep = std::isfinite(at(2)) && std::fabs(at(2)) > 0.01 ? at(2) : 0.5;
        placed = PolyPoint(CadPoint(at(0), at(1), 0), sweep, 0);
        if (!checked(*full, false, false).empty())
            std::abort();
        placed = kept;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    fuzzhost::install();
    placeNumbers(data, size);
    const String text(reinterpret_cast<const char*>(data), int(size));
    const std::string held(text.getText(), std::size_t(text.getByteLength()));

    String written;
    {
        DataBufferOut out(&written);
        PrimitiveText(text, CadPoint(), 0.0, 0, AttributeIndex(1)).writeScript2D(out, nullptr, CadPoint(), 0);
        out.flush();
    }
    if (joined(expressionOf(written, "text2 0, 0, ")) != expected(held))
        std::abort();
    checkLibraryPartTexts(text, held);

    if (held.empty() || held.size() > 255)
        return 0;
    hostapi::AttributeRecord record;
    record.header.typeID = Finish::TypeCode;
    record.header.index = 12;
    record.header.name = held;
    ScriptAttributeBinding binding(nullptr);
    String material;
    {
        DataBufferOut out(&material);
        writeScriptAttribute(Finish(record), out, binding, 0, 0, false, true);
        out.flush();
    }
    if (joined(expressionOf(material, "material ")) != expected(held))
        std::abort();
    return 0;
}
