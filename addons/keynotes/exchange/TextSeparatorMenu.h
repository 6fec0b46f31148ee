#pragma once
// TextSeparatorMenu: the pop-up of the column separator of a text table: comma, tab, colon, semicolon,
// space and, with a custom field, "Custom..." taking the field's text. Choosing "Custom..." while the
// field is hidden shows the field beside the menu and gives it the focus; any other choice hides it.
#include "Src/Environment/String.h"
#include "interface/ItemSubscriber.h"
#include "interface/PopupMenu.h"

namespace kestrova {
class EditText;
}

namespace keynotes {

using kestrova::String;

class TextSeparatorMenu : public kestrova::PopupMenu {
public:
    enum Separator : std::int16_t { Comma, Tab, Colon, SemiColon, Space, Custom };

    // The custom field, when given, is the panel's (not owned); the menu passes its changes on. A copy
    // reads the same field but does not pass its changes on.
    TextSeparatorMenu(const kestrova::ControlLink& link, kestrova::EditText* customField = nullptr);
    TextSeparatorMenu(const TextSeparatorMenu& other);
    ~TextSeparatorMenu() override;
    kestrova::DialogControl* clone() const override { return new TextSeparatorMenu(*this); }

    // The five separators and, with the field, a separator line and "Custom..."; the item of the index
    // when it is one of the five, else the first.
    void fill(std::int16_t selected);
    // The text of the chosen separator: for "Custom..." the field's text.
    String getSeparator() const;
    // The index of the chosen separator (Comma when none is chosen).
    std::int16_t getSeparatorIndex() const;
    // Selects the first item of the index; nothing when there is none.
    void selectSeparator(std::int16_t index);
    // The separator index of a text: one of the five, else Custom.
    static std::int16_t indexOf(const String& separator);

    bool publish(kestrova::Event& event) override;

    // Passes every change of the custom field's text on as a change of the menu.
    class CustomChange : public kestrova::ItemSubscriber {
    public:
        explicit CustomChange(TextSeparatorMenu& menu) : menu_(menu) {}
        bool handleItem(kestrova::ItemEvent& event) override;

    private:
        TextSeparatorMenu& menu_;
    };

private:
    kestrova::EditText* customField_;
    CustomChange customChange_;
};

} // namespace keynotes
