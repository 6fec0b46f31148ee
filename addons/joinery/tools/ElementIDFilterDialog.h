#pragma once
// The "Element ID Filter" dialog: the rows of a schedule's element ID filter expression, one value per
// row, edited in place (the condition pop-up, the value field and the Or button ride on the selected
// row), with Add Filter, Remove and the type-code box. OK writes the rows back into the expression.
#include <cstdint>

#include "data/ScheduleFilter.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/ListControl.h"
#include "interface/PopupMenu.h"

namespace joinery {

class ElementIDFilterDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32510;
    static constexpr std::int16_t OkItem = 1, CancelItem = 2, TypeCodeItem = 3, ConditionItem = 4, OrTextItem = 5,
                                  ValueItem = 6, OrItem = 7, ListItem = 8, AddItem = 9, RemoveItem = 10;
    // The list's columns.
    static constexpr std::int16_t ConnectiveColumn = 0, ConditionColumn = 1, ValueColumn = 2, OrColumn = 3;

    ElementIDFilterDialog(const ScheduleFilter& expression, bool typeCode);
    ~ElementIDFilterDialog() override;

    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;
    // Selects the row and puts the condition column's control on it: the condition pop-up, or on an
    // "Or" row the fixed "Or" text, whose condition cannot change.
    virtual void selectRow(std::int16_t row);

    const ScheduleFilter& getExpression() const { return expression_; }
    // The flag given, or after OK the box's state.
    bool isTypeCode() const { return typeCode_; }
    kestrova::ListControl* getList() const { return list_; }

private:
    class EditPopupChoiceControl : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class EditTextControlChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class DialogORButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ListControlSelection : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class DialogAddFilterButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DialogRemoveFilterButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class EditFilterTypeSwitch : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    // "Type Code + Element ID" or "Element ID", the connective of row 0.
    kestrova::String firstConnective() const;
    kestrova::String cellText(std::int16_t row, std::int16_t column) const;
    void setCell(const kestrova::String& text, std::int16_t row, std::int16_t column);
    std::int16_t selectedRow() const;

    EditPopupChoiceControl popupChoice_;
    EditTextControlChange textChange_;
    DialogORButton orButton_;
    ListControlSelection selection_;
    DialogAddFilterButton addButton_;
    DialogRemoveFilterButton removeButton_;
    EditFilterTypeSwitch typeSwitch_;
    ResizeDialog resize_;
    ScheduleFilter expression_;
    bool typeCode_;
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::CheckboxControl* typeCodeBox_ = nullptr;
    kestrova::PopupMenu* conditionMenu_ = nullptr;
    kestrova::EditText* orText_ = nullptr;
    kestrova::EditText* valueField_ = nullptr;
    kestrova::Button* orBox_ = nullptr;
    kestrova::ListControl* list_ = nullptr;
    kestrova::Button* addFilter_ = nullptr;
    kestrova::Button* removeFilter_ = nullptr;
};

} // namespace joinery
