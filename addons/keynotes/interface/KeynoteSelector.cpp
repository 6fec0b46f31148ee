/*
 * Answers a request for keynotes by running the selection dialog and replying with the chosen
 * keys, or with nothing if the user cancels.
 */
#include "interface/KeynoteSelector.h"

#include "data/KeynoteList.h"
#include "interface/KeynoteSelectionDialog.h"

#include <boost/make_shared.hpp>

namespace keynotes {

bool KeynoteSelector::handleEvent(kestrova::Event& event) {
    const auto* request = dynamic_cast<const SelectKeynotesEvent*>(&event);
    const bool single = request ? request->isSingleSelection() : true;
    // Shared with the dialog, which fills it, and then with the reply message.
    auto chosen = std::make_shared<KeynoteList>(false);
    KeynoteSelectionDialog dialog(chosen, single);
    if (dialog.open() == 1)
        event.reply(boost::make_shared<kestrova::UserIndexList<Keynote, KeynoteDatabase>::Message>(chosen));
    return true;
}

} // namespace keynotes
