// kestrova-rc: compiles resource text files into the C++ table of one add-on's resource module.
//
//   kestrova-rc <output.cpp> <input.resources>...
//
// The text format, one resource per block; "#" starts a comment outside quotes:
//   STRS <id> {            a string list: one quoted text per item, in order (items count from 1);
//       "text"             escapes \n \t \r \" \\ and \uXXXX (UTF-8 out); the text stands verbatim
//   }
//   DLGH <id> { "text" ... }                 a dialog's help texts, one per item in item order, stored
//                                            as a string list
//   MDID <id> <developer id> <local id>     the add-on identity (two 32-bit numbers)
//   DATA <type> <id> "<file>"                the bytes of a file (relative to the resource file)
//   GSDG <id> "<title>" <width> <height> {   a dialog or tab page: one item per line,
//       <kind> <id> <left> <top> <right> <bottom> "<text>" [max <bytes> | group <n> | limits <min> <max>]
//   }                      kinds by name (button, lefttext, edit, normaltab, ...) or dgitem number
// <type> is a four-character code written as four letters. A (type, id) given twice is an error.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hostapi/DialogResource.h"

namespace {

const std::map<std::string, std::int32_t>& itemKinds() {
    static const std::map<std::string, std::int32_t> kinds = [] {
        std::map<std::string, std::int32_t> byName;
        for (const auto& k : hostapi::dialogresource::itemKindNames)
            byName.emplace(k.name, k.kind);
        return byName;
    }();
    return kinds;
}

struct Resource {
    std::string type;
    std::int32_t id = 0;
    std::vector<unsigned char> bytes;
    std::string where;
};

struct Failure {
    std::string message;
};

class Parser {
public:
    Parser(std::string file, std::string text) : file_(std::move(file)), text_(std::move(text)) {}

    std::vector<Resource> parse() {
        std::vector<Resource> out;
        for (;;) {
            skipSpace();
            if (at_ >= text_.size())
                return out;
            const std::size_t startLine = line_;
            const std::string kind = word();
            Resource r;
            r.where = file_ + ":" + std::to_string(startLine);
            if (kind == "STRS" || kind == "DLGH") { // a dialog's help texts are a text list by item
                r.type = kind;
                r.id = number();
                expect('{');
                std::vector<std::string> items;
                for (;;) {
                    skipSpace();
                    if (peek() == '}') {
                        ++at_;
                        break;
                    }
                    items.push_back(quoted());
                }
                const auto count = std::uint32_t(items.size());
                for (int i = 0; i < 4; ++i)
                    r.bytes.push_back((unsigned char)((count >> (8 * i)) & 0xFF));
                for (const auto& s : items) {
                    r.bytes.insert(r.bytes.end(), s.begin(), s.end());
                    r.bytes.push_back(0);
                }
            } else if (kind == "MDID") {
                r.type = "MDID";
                r.id = number();
                for (int k = 0; k < 2; ++k) {
                    const auto v = std::uint32_t(number());
                    for (int i = 0; i < 4; ++i)
                        r.bytes.push_back((unsigned char)((v >> (8 * i)) & 0xFF));
                }
            } else if (kind == "DATA") {
                r.type = word();
                if (r.type.size() != 4)
                    fail("a resource type has four characters");
                r.id = number();
                const std::string name = quoted();
                const auto path = std::filesystem::path(file_).parent_path() / name;
                std::ifstream in(path, std::ios::binary);
                if (!in)
                    fail("cannot read " + path.string());
                r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            } else if (kind == "GSDG") {
                r.type = "GSDG";
                r.id = number();
                hostapi::DialogTemplate t;
                t.title = quoted();
                t.width = number();
                t.height = number();
                expect('{');
                for (;;) {
                    skipSpace();
                    if (peek() == '}') {
                        ++at_;
                        break;
                    }
                    hostapi::DialogItem item;
                    const std::string k = word();
                    const auto named = itemKinds().find(k);
                    item.kind = named != itemKinds().end() ? named->second : number(k);
                    const std::int32_t id = number();
                    if (id < 1 || id > 32767)
                        fail("an item id lies in 1 to 32767");
                    item.id = std::int16_t(id);
                    item.rect.left = number();
                    item.rect.top = number();
                    item.rect.right = number();
                    item.rect.bottom = number();
                    item.text = quoted();
                    skipSpace();
                    if (text_.compare(at_, 4, "max ") == 0) {
                        word();
                        item.maxLength = number();
                    } else if (text_.compare(at_, 6, "group ") == 0) {
                        word();
                        item.radioGroup = std::int16_t(number());
                    } else if (text_.compare(at_, 7, "limits ") == 0) {
                        word();
                        item.minValue = real();
                        item.maxValue = real();
                    }
                    for (const auto& other : t.items)
                        if (other.id == item.id)
                            fail("item " + std::to_string(id) + " is given twice");
                    t.items.push_back(std::move(item));
                }
                r.bytes = hostapi::dialogresource::encode(t);
            } else {
                fail("unknown resource kind \"" + kind + "\" (STRS, DLGH, MDID, DATA or GSDG)");
            }
            out.push_back(std::move(r));
        }
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw Failure{file_ + ":" + std::to_string(line_) + ": " + message};
    }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else if (c == '#') {
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else {
                return;
            }
        }
    }
    std::string word() {
        skipSpace();
        std::string w;
        while (at_ < text_.size() && !std::isspace((unsigned char)text_[at_]) && text_[at_] != '{' &&
               text_[at_] != '}' && text_[at_] != '"' && text_[at_] != '#')
            w += text_[at_++];
        if (w.empty())
            fail("a word was expected");
        return w;
    }
    std::int32_t number() { return number(word()); }
    double real() {
        const std::string w = word();
        double v = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (error != std::errc() || end != w.data() + w.size())
            fail("\"" + w + "\" is not a number");
        return v;
    }
    std::int32_t number(const std::string& w) {
        try {
            std::size_t used = 0;
            const long long v = std::stoll(w, &used, 0);
            if (used != w.size() || v < INT32_MIN || v > UINT32_MAX)
                throw std::invalid_argument(w);
            return std::int32_t(v);
        } catch (const std::exception&) {
            fail("\"" + w + "\" is not a number");
        }
    }
    void expect(char c) {
        skipSpace();
        if (peek() != c)
            fail(std::string("\"") + c + "\" was expected");
        ++at_;
    }
    static void appendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    std::string quoted() {
        skipSpace();
        if (peek() != '"')
            fail("a quoted text was expected");
        ++at_;
        std::string s;
        for (;;) {
            if (at_ >= text_.size() || text_[at_] == '\n')
                fail("the quoted text does not end on its line");
            const char c = text_[at_++];
            if (c == '"')
                return s;
            if (c != '\\') {
                s += c;
                continue;
            }
            const char e = peek();
            ++at_;
            switch (e) {
            case 'n':
                s += '\n';
                break;
            case 't':
                s += '\t';
                break;
            case 'r':
                s += '\r';
                break;
            case '"':
                s += '"';
                break;
            case '\\':
                s += '\\';
                break;
            case 'u': {
                if (at_ + 4 > text_.size())
                    fail("\\u needs four hexadecimal digits");
                const std::string hex = text_.substr(at_, 4);
                at_ += 4;
                std::size_t used = 0;
                std::uint32_t v = 0;
                try {
                    v = std::uint32_t(std::stoul(hex, &used, 16));
                } catch (const std::exception&) {
                    used = 0;
                }
                if (used != 4 || (v >= 0xD800 && v <= 0xDFFF))
                    fail("\\u needs four hexadecimal digits of a character");
                appendUtf8(s, v);
                break;
            }
            default:
                fail(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string file_;
    std::string text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

std::string typeCode(const std::string& t) {
    std::uint32_t v = 0;
    for (char c : t)
        v = (v << 8) | std::uint8_t(c);
    return std::to_string(v) + "u";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kestrova-rc <output.cpp> <input.resources>...\n";
        return 2;
    }
    std::vector<Resource> all;
    std::map<std::pair<std::string, std::int32_t>, std::string> seen;
    try {
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in)
                throw Failure{std::string(argv[i]) + ": cannot be read"};
            std::stringstream text;
            text << in.rdbuf();
            for (auto& r : Parser(argv[i], text.str()).parse()) {
                auto key = std::make_pair(r.type, r.id);
                if (seen.count(key))
                    throw Failure{r.where + ": " + r.type + " " + std::to_string(r.id) + " is also given at " +
                                  seen[key]};
                seen[key] = r.where;
                all.push_back(std::move(r));
            }
        }
    } catch (const Failure& f) {
        std::cerr << f.message << "\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Generated by kestrova-rc from the add-on's resource files. Do not edit.\n"
        << "#include \"hostapi/Resources.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        out << "// " << all[i].type << " " << all[i].id << " (" << all[i].where << ")\n";
        out << "const unsigned char r" << i << "[] = {";
        for (std::size_t k = 0; k < all[i].bytes.size(); ++k)
            out << (k % 16 ? " " : "\n    ") << int(all[i].bytes[k]) << ",";
        out << (all[i].bytes.empty() ? "0" : "") << "\n};\n";
    }
    out << "const hostapi::ResourceEntry entries[] = {\n";
    for (std::size_t i = 0; i < all.size(); ++i)
        out << "    {" << typeCode(all[i].type) << ", " << all[i].id << ", r" << i << ", " << all[i].bytes.size()
            << "u},\n";
    if (all.empty())
        out << "    {0u, 0, nullptr, 0u},\n";
    out << "};\n} // namespace\n\nnamespace kestrova {\nconst hostapi::ResourceModule& addonResourceModule() {\n"
        << "    static const hostapi::ResourceModule module{entries, " << all.size() << "u};\n"
        << "    return module;\n}\n} // namespace kestrova\n";
    const std::string text = out.str();
    // Write only when changed, so that an unchanged table does not rebuild the add-on.
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::stringstream prev;
        prev << old.rdbuf();
        if (old && prev.str() == text)
            return 0;
    }
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << text;
        if (!o) {
            std::cerr << argv[1] << ": cannot be written\n";
            return 1;
        }
    }
    std::filesystem::rename(tmp, argv[1]);
    return 0;
}
