// Arbitrary bytes as the text of a PrimitiveText and as the name of a material written through the
// binding. Each statement must be exactly one line, and its string expression (quoted literals joined
// with " + ", a double quote as '"') must join back to the text with each line break as one blank.
// The same text is a library part's family identifiers and document name: each identifier field holds
// the text's longest prefix of whole characters that fits before its 0, the other field stays as it was,
// and the base name is the document name up to its last dot.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHost.h"
#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/ComponentSource.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    fuzzhost::install();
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
