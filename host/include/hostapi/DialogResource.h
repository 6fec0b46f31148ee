#pragma once
// The compiled form of a dialog or tab-page resource ('GSDG'), written by kestrova-rc and read by the
// dialog manager: little-endian 32-bit numbers, texts as a 32-bit byte count and their UTF-8 bytes.
//   width, height, title, item count, then per item: kind, id, left, top, right, bottom, max length, text.
// A radio button's max-length slot holds its group number; a real edit adds its limits as two texts.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/Dialogs.h"

namespace hostapi {

constexpr std::uint32_t DialogResourceType = fourCC("GSDG");
constexpr std::uint32_t IconResourceType = fourCC("GICN");
constexpr std::uint32_t PictureResourceType = fourCC("GPIC");

struct DialogTemplate {
    std::string title;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<DialogItem> items;
};

namespace dialogresource {

// The item kinds by their names in resource texts.
struct ItemKindName {
    const char* name;
    std::int32_t kind;
};
inline constexpr ItemKindName itemKindNames[] = {
    {"button", dgitem::Button},
    {"iconbutton", dgitem::IconButton},
    {"checkbox", dgitem::CheckBox},
    {"radio", dgitem::RadioButton},
    {"lefttext", dgitem::StaticText},
    {"centertext", dgitem::CenterText},
    {"righttext", dgitem::RightText},
    {"edit", dgitem::EditText},
    {"multiedit", dgitem::MultiLineEdit},
    {"realedit", dgitem::RealEdit},
    {"angleedit", dgitem::AngleEdit},
    {"lengthedit", dgitem::LengthEdit},
    {"polarangleedit", dgitem::PolarAngleEdit},
    {"intedit", dgitem::IntegerEdit},
    {"groupbox", dgitem::GroupBox},
    {"icon", dgitem::Icon},
    {"picture", dgitem::Picture},
    {"separator", dgitem::Separator},
    {"splitter", dgitem::Splitter},
    {"useritem", dgitem::UserItem},
    {"popup", dgitem::PopUp},
    {"listbox", dgitem::ListBox},
    {"listview", dgitem::ListView},
    {"treeview", dgitem::TreeView},
    {"normaltab", dgitem::TabControl},
    {"simpletab", dgitem::SimpleTab},
};

// The resource name of an item kind ("dgitem <n>" for a kind without one).
inline std::string itemKindName(std::int32_t kind) {
    for (const ItemKindName& k : itemKindNames)
        if (k.kind == kind)
            return k.name;
    return "dgitem " + std::to_string(kind);
}

inline void put32(std::vector<unsigned char>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)((std::uint32_t(v) >> (8 * i)) & 0xFF));
}
inline void putText(std::vector<unsigned char>& out, const std::string& s) {
    put32(out, std::int32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// A real as the shortest text that reads back, and back (false for a text that is no number).
inline std::string realText(double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}
inline bool readReal(const std::string& s, double& v) {
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    return error == std::errc() && end == s.data() + s.size();
}

inline std::vector<unsigned char> encode(const DialogTemplate& t) {
    std::vector<unsigned char> out;
    put32(out, t.width);
    put32(out, t.height);
    putText(out, t.title);
    put32(out, std::int32_t(t.items.size()));
    for (const DialogItem& item : t.items) {
        const std::int32_t slot = item.kind == dgitem::RadioButton ? item.radioGroup : item.maxLength;
        for (std::int32_t v :
             {item.kind, std::int32_t(item.id), item.rect.left, item.rect.top, item.rect.right, item.rect.bottom, slot})
            put32(out, v);
        putText(out, item.text);
        if (dgitem::isRealEdit(item.kind) || item.kind == dgitem::IntegerEdit) {
            putText(out, realText(item.minValue));
            putText(out, realText(item.maxValue));
        }
    }
    return out;
}

// Null for bytes that are not a whole dialog resource.
inline std::optional<DialogTemplate> decode(const unsigned char* data, std::size_t size) {
    std::size_t at = 0;
    bool ok = true;
    auto get32 = [&]() -> std::int32_t {
        if (!ok || size - at < 4 || at > size) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(data[at + std::size_t(i)]) << (8 * i);
        at += 4;
        return std::int32_t(v);
    };
    auto getText = [&]() -> std::string {
        const std::int32_t n = get32();
        if (!ok || n < 0 || std::size_t(n) > size - at) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data + at), std::size_t(n));
        at += std::size_t(n);
        return s;
    };
    DialogTemplate t;
    t.width = get32();
    t.height = get32();
    t.title = getText();
    const std::int32_t count = get32();
    if (!ok || count < 0 || std::size_t(count) > size / 32)
        return std::nullopt;
    for (std::int32_t i = 0; i < count && ok; ++i) {
        DialogItem item;
        item.kind = get32();
        item.id = std::int16_t(get32());
        item.rect.left = get32();
        item.rect.top = get32();
        item.rect.right = get32();
        item.rect.bottom = get32();
        item.maxLength = get32();
        item.text = getText();
        if (item.kind == dgitem::RadioButton) {
            item.radioGroup = std::int16_t(item.maxLength);
            item.maxLength = 0;
        } else if (dgitem::isRealEdit(item.kind) || item.kind == dgitem::IntegerEdit) {
            ok = ok && readReal(getText(), item.minValue) && readReal(getText(), item.maxValue);
        }
        t.items.push_back(std::move(item));
    }
    if (!ok || at != size)
        return std::nullopt;
    return t;
}

} // namespace dialogresource
} // namespace hostapi
