// Two keynote databases described by the input (KeynoteTreesFuzz.h): the project's and an incoming one
// meet in the changes review, which computes their changes, fills its two trees and imports them all.
// Checked: every change listed is of a key of the incoming database. The input's search text and drops
// are keynote_trees_fuzz's.
#include "KeynoteTreesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace keynotetreesfuzz;
    static Running* running = new Running("keynote-review-fuzz");
    if (size > 512)
        return 0;
    Input in{data, size};
    Described described;
    describe(*running, in, described);
    KeynoteChangesDialog review(described.project, &described.incoming, described.files, (size & 1) != 0);
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Click, 7}, {Kind::Ok}}});
    review.open();
    for (const auto& [key, change] : review.getChanges())
        check(key.isValid() && described.incoming.findRecord(key, false) != nullptr,
              "a change of a key the incoming lacks");
    running->host.model().alerts.clear();
    return 0;
}
