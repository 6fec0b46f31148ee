#pragma once
// EditAttribute: the item handler of one edit field that applies the field's text to the entries selected
// in a view of a database. On a change of the field it finds its owner (the dialog or palette whose view
// the field edits) from the panel that sent the event, acknowledges the event and walks the owner's
// selected entries in view order, applying the edit to each entry that has a record, until apply answers
// false, or after the first entry when the first-only flag is set.
//
// The owner gives the view and the walk:
//   View* getEditView();
//   bool nextSelectedEntry(View& view, typename View::iterator& position, Entry& entry);
// position starts at the view's first selected entry and the owner moves it on; false at the end.
#include <boost/make_shared.hpp>

#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "interface/ItemSubscriber.h"

namespace kestrova {

template <class Database, class Owner, class View, class Base = ItemSubscriber, class EventType = ItemEvent>
class EditAttribute : public Base {
public:
    using Entry = typename Database::Pair;
    using Position = typename View::iterator;

    EditAttribute(bool firstOnly = false, bool useDialog = false) : firstOnly(firstOnly), useDialog(useDialog) {}
    ~EditAttribute() override = default;

    bool handleItem(EventType& event) override {
        InterfacePanel* panel = event.getPanel();
        if (useDialog && panel && panel->getParent())
            panel = panel->getParent();
        auto* owner = dynamic_cast<Owner*>(panel);
        if (!owner)
            return true;
        event.reply(boost::make_shared<ItemMessage>());
        View* view = owner->getEditView();
        if (!view || !mayEdit(*owner))
            return true;
        Position position = view->begin(2);
        Entry entry;
        while (owner->nextSelectedEntry(*view, position, entry)) {
            if (entry.second && mayApply(*owner, entry) && (!apply(*owner, entry, position) || firstOnly))
                break;
        }
        return true;
    }
    // Applies the field to one entry; false stops the walk.
    virtual bool apply(Owner& owner, const Entry& entry, const Position& position) = 0;
    // Whether the owner takes an edit now, and whether the entry takes it; both answer true here.
    virtual bool mayEdit(Owner&) { return true; }
    virtual bool mayApply(Owner&, const Entry&) { return true; }

    bool firstOnly;
    bool useDialog;
};

} // namespace kestrova
