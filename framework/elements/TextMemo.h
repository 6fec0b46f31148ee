#pragma once
// TextMemo: the styled text of a text-bearing element (texts, labels) moved through the text handles
// of a host memo record: the content as UTF-8 with a closing zero byte, one paragraph record per ruler
// run with its style runs and line ends, and the 16-bit start of every line of the whole text.
#include <cstdint>

#include "elements/Memo.h"
#include "hostapi/Elements.h"
#include "shipping/StyledString.h"

namespace kestrova {

class TextMemo : public Memo {
public:
    TextMemo() = default;
    explicit TextMemo(const StyledString& text) : text(text) {}
    TextMemo(const TextMemo& other) = default;
    TextMemo& operator=(const TextMemo& other) = default;
    ~TextMemo() override = default;

    void mergeChanges(const Memo&, const Memo&) override {}
    bool isValid() const override { return true; }
    bool load(std::uint64_t mask) override { return Memo::load(mask); }
    // Content, paragraphs and line starts as new handles. False for an empty text (nothing written)
    // and for a text without style or ruler runs (the content stays written), or when the style runs
    // leave a gap in a paragraph.
    bool writeTo(MemoStore& store) override;
    // The text of the store's content with the rulers and styles of its paragraphs. Without content:
    // false. Without paragraphs: the plain text, and the memo stays not loaded. Paragraphs that start
    // outside the text or before the previous one, and run records reaching past their paragraph,
    // make the read fail with the plain text kept.
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getLoadMask() const { return hostapi::memomask::Text; }

    // The text, loaded first.
    const StyledString& getText();
    // Replaces the text; with keepStyles the old style runs are laid over the same ranges of the new
    // text, and what they do not reach takes the last of them (or the default style).
    void setText(const StyledString& newText, bool keepStyles);

protected:
    StyledString text;
};

} // namespace kestrova
