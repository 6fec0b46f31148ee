/*
 * Classifies each incoming keynote by a chain of tests in which the first match wins, and adds to
 * the given map without clearing it.
 */
#include "exchange/KeynoteChanges.h"

namespace keynotes {

void computeChanges(const KeynoteDatabase& project, const KeynoteDatabase& incoming, ChangeMap& changes) {
    for (const auto& [key, theirs] : incoming) {
        if (!key.isValid() || !theirs)
            continue;
        // Cut state is judged before content, so a keynote cut on one side only never counts as
        // edited, whatever its fields.
        const auto ours = project.findRecord(key, false);
        KeynoteChange change;
        if (!ours) {
            change.kind = ChangeKind::New;
        } else if (!ours->isCut() && theirs->isCut()) {
            change.kind = ChangeKind::Deleted;
        } else if (ours->isCut() && !theirs->isCut()) {
            change.kind = ChangeKind::Restored;
        } else if (ours->hasSameContent(*theirs)) {
            // Equal content under another parent is still an edit, with no field flagged; equal in
            // both, the key gets no entry.
            if (ours->getParent().getGuid() == theirs->getParent().getGuid())
                continue;
            change.kind = ChangeKind::Edited;
        } else {
            // The flags add up: a changed title and reference give 2 + 4 = 6.
            change.kind = ChangeKind::Edited;
            if (!(ours->getRecordName() == theirs->getRecordName()))
                change.changedFields |= KeynoteChange::KeyField;
            if (ours->getCasedTitle() != theirs->getCasedTitle())
                change.changedFields |= KeynoteChange::TitleField;
            if (ours->getReference() != theirs->getReference())
                change.changedFields |= KeynoteChange::ReferenceField;
            if (ours->getCasedDescription() != theirs->getCasedDescription())
                change.changedFields |= KeynoteChange::DescriptionField;
        }
        changes[key] = change;
    }
}

} // namespace keynotes
