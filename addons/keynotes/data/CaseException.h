#pragma once
// Case exceptions: words, abbreviations and units that keep their own capitals in keynote texts after
// the project's text case was applied, each where its position rule allows it (a unit after a number,
// a word standing by itself, ...). Element "caseException" with the children "text" and "position";
// the list is the element "caseExceptionList".
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"
#include "shipping/ShippingText.h"
#include "shipping/Vector.h"

namespace keynotes {

using kestrova::String;

class CaseException : public kestrova::XMLAssembly {
public:
    enum Position : int { wordWhole, wordStart, wordEnd, numberStart, numberEnd, numberMid, anywhere };

    explicit CaseException(const String& text = String(), Position position = anywhere);
    CaseException(const CaseException& other);
    CaseException& operator=(const CaseException&) = delete;

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    virtual CaseException* clone() const { return new CaseException(*this); }

    const String& getText() const { return text_; }
    // (setText is the lattice's element-text operation.)
    void assignText(const String& text) {
        text_ = text;
        lowered_ = text.toLower();
    }
    Position getPosition() const { return position_; }
    void setPosition(Position position) { position_ = position; }
    // The text lower-cased: what is searched for. Made whenever the text is set or read.
    const String& getLoweredText() const { return lowered_; }

    std::uint64_t getCount() const override { return 2; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Empty text, anywhere.
    void clear() override;
    // After a read: the lower-cased text. Always true.
    bool validate() override;
    const char* getName() const override { return "caseException"; }

private:
    String text_;
    Position position_;
    String lowered_;
};

// The exceptions in order; the list owns them and copies are deep.
class CaseExceptionList : public kestrova::XMLArray, public kestrova::Vector<CaseException> {
public:
    CaseExceptionList() = default;
    CaseExceptionList(const CaseExceptionList& other)
        : Shipping(other), XMLShipping(other), XMLArray(other), Vector(other) {}
    CaseExceptionList& operator=(const CaseExceptionList&) = delete;
    virtual CaseExceptionList* clone() const { return new CaseExceptionList(*this); }

    // Appends a copy; false for an empty text and for an exception of an equal text and the same
    // position already held.
    bool add(const CaseException& exception);
    // add for each of other's exceptions, in order.
    void addAll(const CaseExceptionList& other);

    // Reading appends an exception for each "caseException" without the checks of add.
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
    std::uint64_t getCount() const override { return size(); }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // Deletes every exception.
    void clear() override { deleteAll(); }
    const char* getName() const override { return "caseExceptionList"; }
};

// Gives the exceptions' words their own capitals in text, in place, wherever their position rule
// allows. The text is segmented and lower-cased once before any replacement; each replacement has
// the length of what it replaces, so the positions hold throughout.
void applyCaseExceptions(String& text, const CaseExceptionList& list);

} // namespace keynotes

template <> struct kestrova::EnumNames<keynotes::CaseException::Position> {
    static constexpr const char* names[] = {"wordWhole", "wordStart", "wordEnd", "numberStart",
                                            "numberEnd", "numberMid", "anywhere"};
};
