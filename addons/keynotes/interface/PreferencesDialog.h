#pragma once
// PreferencesDialog: "Text Case Settings" (dialog 32524), the project's keynote text case ('KNTP'): the
// standard case, whether the case exceptions apply, and the exceptions as rows of a two-column list
// (expression, position) edited in place, with import and export of text-case files ("keycase"). The rows
// are the only working copy: OK stores them in the package, writes the project's preferences and
// publishes ('KNTP', 0); Cancel changes nothing. Without a 'KNTP' package the dialog has no controls.
#include "data/CaseException.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"

namespace kestrova {
class CheckboxControl;
class DataFile;
class ListControl;
class PopupMenu;
} // namespace kestrova

namespace keynotes {

class KeynotesPrefs;

class PreferencesDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32524;

    PreferencesDialog();
    ~PreferencesDialog() override;

    // The rows that hold an expression, in row order, without exact duplicates.
    CaseExceptionList collectExceptions() const;
    virtual void updateButtons();

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

private:
    class SelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ExceptionEditHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class InsertButtonHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DeleteButtonHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ImportButtonHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ExportButtonHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    void addRow(const CaseException& exception);
    void fillRows(const CaseExceptionList& exceptions);
    void deleteSelectedRow();
    void validateExpression();
    void importFile();
    void exportFile();

    SelectionHandler selectionHandler_;
    ExceptionEditHandler exceptionEditHandler_;
    InsertButtonHandler insertHandler_;
    DeleteButtonHandler deleteHandler_;
    ImportButtonHandler importHandler_;
    ExportButtonHandler exportHandler_;

    KeynotesPrefs* prefs_ = nullptr; // the project's, found at opening
    // The controls belong to the panel.
    kestrova::PopupMenu* caseMenu_ = nullptr;
    kestrova::CheckboxControl* applyBox_ = nullptr;
    kestrova::EditText* expressionField_ = nullptr;
    kestrova::PopupMenu* positionMenu_ = nullptr;
    kestrova::ListControl* list_ = nullptr;
    kestrova::Button* insertButton_ = nullptr;
    kestrova::Button* deleteButton_ = nullptr;
    kestrova::Button* importButton_ = nullptr;
    kestrova::Button* exportButton_ = nullptr;
};

} // namespace keynotes
