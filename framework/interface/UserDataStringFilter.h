#pragma once
// The text filters of user-data views. A view holds its filter as a UserDataViewFilter and asks it
// which records to show. UserDataStringFilter matches a record's text against the search text in one
// of four modes (0 contains, 1 starts with, 2 ends with, 3 is exactly; any other value compares
// exactly), ignoring case unless told otherwise. It can be bound to a mode menu and a text field of a
// panel (not owned: the panel deletes its controls), read from them and unbound again. A copy is
// never bound: the controls belong to one opening of one panel.
#include <cstdint>

#include "Src/Environment/String.h"
#include "Src/Environment/WildcardPattern.h"

namespace kestrova {

class ControlLink;
class EditText;
class PopupMenu;
class Setting;
class UserDataRecord;

class UserDataViewFilter {
public:
    virtual ~UserDataViewFilter() = default;
    virtual UserDataViewFilter* clone() const = 0;
    virtual void show(bool visible) = 0;
    virtual void setFieldValue(const Setting& value) = 0;
    virtual void assign(const UserDataViewFilter& other) = 0;
    virtual bool matches(const UserDataRecord& record) const = 0;
    virtual void selectMode() = 0;
};

class UserDataStringFilter : public UserDataViewFilter {
public:
    static constexpr std::int32_t Contains = 0;
    static constexpr std::int32_t StartsWith = 1;
    static constexpr std::int32_t EndsWith = 2;
    static constexpr std::int32_t IsExactly = 3;

    UserDataStringFilter();
    // Mode, case rule, text and pattern; the copy is unbound.
    UserDataStringFilter(const UserDataStringFilter& other);
    UserDataStringFilter& operator=(const UserDataStringFilter&) = delete;
    ~UserDataStringFilter() override = default;

    UserDataViewFilter* clone() const override { return new UserDataStringFilter(*this); }
    void show(bool visible) override;
    void setFieldValue(const Setting& value) override;
    // From another string filter: its mode and text (this filter's case rule stays).
    void assign(const UserDataViewFilter& other) override;
    // The record's display name against the pattern.
    bool matches(const UserDataRecord& record) const override;
    void selectMode() override;
    virtual bool matchesText(const String& text) const;

    // Stores the text and derives the pattern from it, the mode and the case rule.
    void setText(const String& text);
    void setCaseSensitive(bool on);
    void setMode(std::int32_t value) {
        mode = value;
        setText(text);
    }
    // Creates a dialog-manager pop-up on the first link and a text field on the second (the panel
    // owns both), binds them and fills them.
    void attachControls(const ControlLink& menuLink, const ControlLink& fieldLink);
    void attachControls(PopupMenu* menu, EditText* field);
    // Fills the menu with the four modes and selects the mode; puts the text into the field.
    void initControls();
    // Takes mode and text from the bound controls, then unbinds them.
    void readControls();

    std::int32_t getMode() const { return mode; }
    bool isCaseSensitive() const { return caseSensitive; }
    const String& getText() const { return text; }
    const WildcardPattern& getPattern() const { return pattern; }
    bool isBound() const { return modeMenu || textField; }

private:
    std::int32_t mode = Contains;
    bool caseSensitive = false;
    String text;
    WildcardPattern pattern;
    PopupMenu* modeMenu = nullptr;
    EditText* textField = nullptr;
};

} // namespace kestrova
