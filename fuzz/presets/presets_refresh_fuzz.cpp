// Arbitrary parameter lists (names, types, dimensions, texts with quotes and control characters) of a
// door and of its changed clone through the refresh macro writer: every line written is one of the
// macro's line shapes, and every text value is a closed literal.
#include "FuzzHost.h"

#include "Src/Environment/DataBufferOut.h"
#include "elements/Door.h"
#include "libraryparts/TypedParameters.h"
#include "presets/PresetSettingsPanel.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace kestrova;

namespace {

// Reading past the end gives 0, so a short input still decodes to complete values instead of
// failing.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    // One byte gives the length, 0 to most, and the text is cut short where the input ends.
    std::string text(std::size_t most) {
        std::string out;
        for (std::size_t n = next() % (most + 1); n > 0 && !empty(); --n)
            out.push_back(char(next()));
        return out;
    }
    // A parameter name as the host gives them: letters, digits and underscores.
    std::string name() {
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        // The leading 'p' keeps a name from being empty or starting with a digit, and up to seven
        // characters follow; sizeof counts the closing zero of kChars, hence the 1 taken off.
        std::string out(1, 'p');
        for (std::size_t n = next() % 8; n > 0; --n)
            out.push_back(kChars[next() % (sizeof kChars - 1)]);
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

Parameter* makeParameter(Bytes& in) {
    const String name(in.name().c_str());
    const std::uint64_t rows = 1 + in.next() % 3, columns = 1 + in.next() % 3;
    // Drawn apart from the dimensions, so a 3 x 2 parameter can come with the flag off and a 1 x 1
    // one with it on.
    const bool array = in.next() % 2 == 0;
    switch (in.next() % 4) {
    case 0:
        return new IntegerParameter(name, String(), std::int16_t(in.next()), 0, rows, columns, array);
    case 1:
        return new RealParameter(name, String(), double(in.next()) / 7.0, 0, rows, columns, array);
    case 2:
        return new LengthParameter(name, String(), double(in.next()) / 3.0, 0, rows, columns, array);
    default:
        return new StringParameter(name, String(), String(in.text(12).c_str()), 0, rows, columns, array);
    }
}

bool startsWith(std::string_view line, std::string_view head) {
    return line.substr(0, head.size()) == head;
}

// A value: a closed literal, or a text without quotes, spaces and control characters.
bool isValue(std::string_view v) {
    // Without the cast, a signed char of 0x80 or above would be negative and count as a control
    // character.
    for (const char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
        const char quote = v.front();
        // The size test keeps a lone quote from serving as both ends. "it's" passes, since only
        // the opening kind of quote is barred inside.
        return v.size() >= 2 && v.back() == quote && v.substr(1, v.size() - 2).find(quote) == std::string_view::npos;
    }
    return v.find_first_of("\"' ") == std::string_view::npos;
}

bool isName(std::string_view n) {
    return !n.empty() && n.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                             std::string_view::npos;
}

// NAME = V, NAME[r] = V, NAME[r][c] = V.
bool isAssignment(std::string_view line) {
    // The first " = " splits the line, so a literal may hold another: pA = "x = y" gives the
    // target pA.
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos)
        return false;
    std::string_view target = line.substr(0, equals);
    const std::size_t bracket = target.find('[');
    if (bracket != std::string_view::npos) {
        const std::string_view cells = target.substr(bracket);
        if (cells.find_first_not_of("[]0123456789") != std::string_view::npos || cells.back() != ']')
            return false;
        target = target.substr(0, bracket);
    }
    return isName(target) && isValue(line.substr(equals + 3));
}

void checkLines(const std::string& script, bool changed) {
    std::vector<std::string_view> lines;
    std::string_view rest(script);
    // The lines are views into script. What is left in rest afterwards is a last line without a
    // line break, or nothing.
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        lines.push_back(rest.substr(0, end));
    if (!rest.empty())
        lines.push_back(rest);
    if (lines.size() < 4 || lines[0] != "KTPresetRefreshCounter = int(a)" ||
        !startsWith(lines[1], "if (KTPresetRefreshCounter = ") ||
        !startsWith(lines[2], "KTPresetRefreshCounter = ") ||
        !startsWith(lines[3], "parameters KTPresetRefreshCounter = "))
        std::abort();
    // A changed script closes with two more lines: of nine, 7 and 8 are that pair and the loop
    // below takes 4 to 6. A rest left over means the print line ended without a line break.
    const std::size_t last = changed ? lines.size() - 2 : lines.size();
    if (changed && (!startsWith(lines[last], "if (abs(ac_wido_sill - ") ||
                    lines[last + 1] != "print \"ac_wido_sill = \", ac_wido_sill" || rest.empty()))
        std::abort();
    for (std::size_t i = 4; i < last; ++i) {
        const std::string_view line = lines[i];
        if (startsWith(line, "dim ")) {
            const std::string_view tail = line.substr(4);
            const std::size_t bracket = tail.find('[');
            if (bracket == std::string_view::npos || !isName(tail.substr(0, bracket)) ||
                (tail.substr(bracket) != "[]" && tail.substr(bracket) != "[][]"))
                std::abort();
        } else if (startsWith(line, "parameters ")) {
            if (!isAssignment(line.substr(11)))
                std::abort();
        } else if (!isAssignment(line)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    Bytes in(data, size);
    Door door;
    door.setSillHeight(double(in.next()) / 10.0);
    // Made names start with 'p', so none can clash with this one, which the first four lines of
    // the script must carry.
    door.addParameter(new IntegerParameter(String("KTPresetRefreshCounter"), String(),
                                           std::int16_t(in.next() | (in.next() << 8)), 0, 1, 1, false));
    for (std::size_t n = in.next() % 6; n > 0 && !in.empty(); --n)
        door.addParameter(makeParameter(in));
    std::unique_ptr<Element> clone(door.clone());
    auto& list = dynamic_cast<ParameterList&>(*clone);
    // Each pass takes at least one byte, even one that finds no parameter, so the loop ends. With
    // four parameters the index runs from 1 to 3; the max keeps the modulus above zero when there
    // is just one.
    while (!in.empty()) {
        Parameter* p = list.getParameter(1 + in.next() % std::max<std::uint64_t>(1, list.getCount() - 1));
        if (!p)
            continue;
        p->setText(String(in.text(16).c_str()), in.next() % p->getDim1(), in.next() % p->getDim2());
    }
    String text;
    bool changed = false;
    {
        // The block ends the buffer's life before text is read below.
        DataBufferOut out(&text);
        if (!PresetSettingsPanel::writeScript(door, *clone, out, changed))
            std::abort();
    }
    // The byte length goes along, so a zero byte in the script reaches the line checks instead of
    // cutting the text off.
    checkLines(std::string(text.getText(), std::size_t(text.getByteLength())), changed);
    return 0;
}
