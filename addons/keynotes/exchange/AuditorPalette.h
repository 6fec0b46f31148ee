#pragma once
// AuditorPalette: the modeless "Audit Labels" palette (dialog 32516). It runs the audit of placed keynote
// labels for the scope of its source menu, shows the result as a tree (project, keynotes, views,
// problems) narrowed by a text and a problem filter, zooms to the labels of a view or problem item, and
// repairs or re-points the labels of the chosen item (LabelUpdateTransaction, Auditor.h).
#include "exchange/Auditor.h"

#include "elements/SelectionSubscriber.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/PopupMenu.h"
#include "interface/RealText.h"
#include "interface/TreeViewControl.h"

#include <boost/shared_ptr.hpp>

#include <map>

namespace kestrova {
class EditManager;
}

namespace keynotes {

class Keynote;

// What the tree shows of an audit: the scope it was made for, the problem filter (0 every keynote, 1
// every problem, 2 to 6 one problem) and the lower-case text filter.
struct AuditFilter {
    std::int32_t scope = scopeSelectedElements;
    std::int32_t problemFilter = 0;
    String text;

    // An empty text, or the lower-case key, cased description or cased title containing it.
    bool matches(const Keynote& keynote) const;
    // Whether a keynote with a label of the problem stays in the tree.
    bool accepts(std::int32_t problem) const;
};

// The text (STRS 32532) and colour of a problem's tree item.
void describeProblem(std::int32_t problem, String& text, kestrova::Colour& colour);

// A menu whose entries carry their values as user data.
class ValueMenu : public kestrova::PopupMenu {
public:
    explicit ValueMenu(const kestrova::ControlLink& link) : PopupMenu(link, 0) {}
    ValueMenu(const ValueMenu&) = default;

    // The value of the selected entry; -1 without a selection.
    std::int32_t selectedValue() const;
    // Selects the first entry of the value (none selected when no entry has it).
    void selectValue(std::int32_t value);

protected:
    // Empties the menu, adds the texts (items first to first + count - 1 of the list) with the values 0
    // on, uses the item font 4 and selects the value.
    void fillFrom(int list, int first, std::int32_t count, std::int32_t value);
};

// "Show": every keynote, every problem, or one problem.
class ProblemFilterMenu : public ValueMenu {
public:
    using ValueMenu::ValueMenu;
    kestrova::DialogControl* clone() const override { return new ProblemFilterMenu(*this); }
    void fill(std::int32_t value);
};

// "in": the ten audit scopes.
class SourceMenu : public ValueMenu {
public:
    using ValueMenu::ValueMenu;
    kestrova::DialogControl* clone() const override { return new SourceMenu(*this); }
    void fill(std::int32_t value);
};

// What a tree item stands for: a keynote item has its key only, a view item its data (problem 0), a
// problem item its data and problem.
struct AuditItem {
    boost::shared_ptr<AuditData> data;
    TaggedIndex key;
    std::int32_t problem = 0;
};

class AuditTree : public kestrova::TreeViewControl {
public:
    explicit AuditTree(const kestrova::ControlLink& link) : TreeViewControl(link) {}
    AuditTree(const AuditTree&) = default;
    ~AuditTree() override = default;
    kestrova::DialogControl* clone() const override { return new AuditTree(*this); }

    // The tree of the result under the filter, every item expanded; nothing without the keynote database.
    void fill(const AuditResult& result, const AuditFilter& filter);

    // The record of the host tree item; an item without one (the root) gives no data, 0 and a null key.
    void getItemData(std::int32_t treeItem, boost::shared_ptr<AuditData>& data, std::int32_t& problem) const;
    TaggedIndex getItemKey(std::int32_t treeItem) const;
    // The first selected item stands for labels (a view or problem item) or for a keynote.
    bool isViewSelected() const;
    bool isKeynoteSelected() const;

    // The first selected item, else the root item; -1 when the tree has neither.
    std::int32_t firstSelectedOrRoot() const;
    std::int32_t firstSelected() const;
    bool isRoot(std::int32_t treeItem) const;

private:
    const AuditItem* findItem(std::int32_t treeItem) const;

    std::map<std::int32_t, AuditItem> items_;
};

class AuditorPalette : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32516;
    static constexpr std::int16_t kWidth = 323;
    static constexpr std::int16_t kHeight = 475;

    AuditorPalette();
    ~AuditorPalette() override;

    // The controls, the minimum size, the subscribers (the host's selection changes through the add-on)
    // and the button row's places.
    void onOpen() override;
    // Stops following the host's selection.
    void onClosed() override;
    // The tree and the text field grow by the change, the icon moves with the right edge, and the
    // buttons stay centred on their row.
    virtual void layout(std::int16_t dx, std::int16_t dy);

    // Both menus filled, a new filter, the controls' states, and an audit.
    void start(std::int32_t scope, std::int32_t problemFilter);
    // Audits the scope of the source menu again and shows the result; the current and front drawings
    // are made current again afterwards. Nothing without a project.
    void refresh();
    // Refills the tree from the last audit with the text and problem filter of the controls.
    void applyFilter();
    // "Selected Elements" needs a selection in the front window; Zoom To a view or problem item and
    // Replace… a keynote item.
    void updateControls();
    // Selects and zooms to the labels of the first selected view or problem item.
    void zoom();
    // Repair (item 9) or Replace… (item 10) as one undo step, then the Vurovuza palette is refreshed.
    void update(std::int16_t buttonItem);

    // The repair of a tree item and its children (LabelUpdateTransaction).
    void repairItem(std::int32_t treeItem, kestrova::EditManager& editManager, TaggedIndex replacement);
    // Deletes the queued labels that are left without a visible key; the queue ends empty.
    void deleteEmptyLabels(kestrova::EditManager& editManager);
    void clearDeleteQueue() { deleteQueue_.deleteAll(); }

    AuditTree* getTree() const { return tree_; }
    const AuditResult& getResult() const { return result_; }
    const boost::shared_ptr<AuditFilter>& getFilter() const { return filter_; }
    SourceMenu* getSourceMenu() const { return scopes_; }
    ProblemFilterMenu* getProblemMenu() const { return problems_; }

private:
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };
    class ZoomHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class UpdateHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class RefreshHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class FilterChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class TreeSelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionChange : public kestrova::SelectionSubscriber {
    public:
        explicit SelectionChange(AuditorPalette& palette) : palette_(palette) {}
        bool handleSelection(kestrova::SelectionEvent& event) override;

    private:
        AuditorPalette& palette_;
    };

    // The drawings of the scope, its filter bits and whether only the selection counts.
    void scopeDrawings(std::int32_t scope, std::vector<kestrova::Drawing*>& drawings, std::int32_t& filterBits,
                       bool& selectionOnly) const;

    kestrova::Icon* icon_ = nullptr;
    kestrova::EditText* text_ = nullptr;
    kestrova::StaticText* showCaption_ = nullptr;
    ProblemFilterMenu* problems_ = nullptr;
    kestrova::StaticText* inCaption_ = nullptr;
    SourceMenu* scopes_ = nullptr;
    AuditTree* tree_ = nullptr;
    kestrova::Button* zoom_ = nullptr;
    kestrova::Button* repair_ = nullptr;
    kestrova::Button* replace_ = nullptr;
    kestrova::Button* refresh_ = nullptr;

    ResizeDialog resizeDialog_;
    ZoomHandler zoomHandler_;
    UpdateHandler updateHandler_;
    RefreshHandler refreshHandler_;
    FilterChange filterChange_;
    TreeSelectionChange treeSelectionChange_;
    SelectionChange selectionChange_;
    bool followsSelection_ = false;

    boost::shared_ptr<AuditFilter> filter_;
    AuditResult result_;
    kestrova::ElementLinkList deleteQueue_;
};

} // namespace keynotes
