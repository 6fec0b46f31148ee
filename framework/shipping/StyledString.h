#pragma once
// StyledString: formatted text. A String plus two run maps keyed by character position: the character
// style (TextStyle) and the paragraph format (TextRuler) from each position on. Every copy copies both
// maps; no value is shared between two texts.
#include "Src/Environment/String.h"
#include "shipping/ApplicationMap.h"
#include "shipping/TextRuler.h"
#include "shipping/TextStyle.h"

#include <cstdint>

namespace kestrova {

// The style of a new run: face 0 and the size 4.2333333333336.
template <> struct RunDefault<TextStyle> {
    static TextStyle* make() { return new TextStyle(0, 4.2333333333336); }
};

class StyledString : public String {
public:
    class StyleMap : public ApplicationMap<TextStyle> {};
    class RulerMap : public ApplicationMap<TextRuler> {};

    // One run: its first character, its length in characters and its value (owned by the map, valid
    // until the map changes); (0, 0, null) for no run.
    template <class T> struct Run {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        T* value = nullptr;
    };
    using StyleRun = Run<TextStyle>;
    using RulerRun = Run<TextRuler>;

    StyledString() = default;
    StyledString(const char* text, int byteCount = -1) : String(text, byteCount) {}
    StyledString(unsigned byteCount, char fill) : String(byteCount, fill) {}
    StyledString(const unsigned short* utf16, unsigned byteCount) : String(utf16, byteCount) {}
    StyledString(const hostapi::UniString& text, unsigned start = 0, unsigned count = npos)
        : String(text, start, count) {}
    explicit StyledString(const String& text, unsigned startChar = 0, int maxBytes = -1)
        : String(text, startChar, maxBytes) {}
    StyledString(const StyledString& other);
    StyledString& operator=(const StyledString& other);
    ~StyledString() override = default;

    StyledString* clone() const override { return new StyledString(*this); }
    // Removes the runs that start at or after byteCount, then resizes the text.
    void resize(unsigned byteCount) override;
    // Both maps keep only their first run, then the text is assigned.
    void assign(const char* text, int byteCount = -1) override;
    void clear() override;
    // The inserted part (srcPos, srcCount of source) takes the default style from its first character;
    // the runs of the text after the replaced part move behind it.
    void replace(unsigned pos, unsigned count, const String& source, int srcPos = 0, int srcCount = -1) override;
    // Appends other's text with its style runs and the ruler of the first paragraph that other starts.
    virtual void append(const StyledString& other);
    using String::append;

    int getStyleRunCount() const { return static_cast<int>(styles_.size()); }
    int getRulerRunCount() const { return static_cast<int>(rulers_.size()); }
    StyleRun getStyleRun(int index) const;
    RulerRun getRulerRun(int index) const;
    // The run holding position; (0, 0, null) when position is not below the text's length.
    StyleRun getStyleRunAt(int position) const;
    RulerRun getRulerRunAt(int position) const;

    // Puts the value over [start, start + count) (count -1: to the end).
    void applyStyle(const TextStyle& style, unsigned start, int count);
    void applyRuler(const TextRuler& ruler, unsigned start, int count);
    void resetStyles() { styles_.reset(); }
    void resetRulers() { rulers_.reset(); }

    // out becomes the characters [start, start + count) (count -1: to the end) with every run meeting them.
    void getStyledSubstring(StyledString& out, unsigned start, int count) const;

    StyledString toUpper() const;
    StyledString toLower() const;

    const StyleMap& getStyleMap() const { return styles_; }
    const RulerMap& getRulerMap() const { return rulers_; }

private:
    // Cuts the text and both maps after pos characters.
    void cutAfter(unsigned pos);

    StyleMap styles_;
    RulerMap rulers_;
};

} // namespace kestrova
