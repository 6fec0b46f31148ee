#pragma once
// KeynoteImporter: imports a keynote database, CSV or text file after the user reviewed its changes.
// From the menu the result replaces the project's keynotes; asked with an ImportKeynoteEvent it is the
// reply, and the given database stays as it was.
#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteImporter : public CommandTool {
public:
    KeynoteImporter() : CommandTool(kCategory, {kind::Import}) {}

    // Every import command is consumed.
    bool handleEvent(kestrova::Event& event) override;

    // The file the user chooses, imported against the database and reviewed: the database to keep (the
    // caller's), or null when nothing was imported or the review was cancelled.
    static KeynoteDatabase* importReviewed(KeynoteDatabase& database, ExternalFileDatabase* linkedFiles);
    // A copy of the database with the chosen keynotes of imported and the categories above each, as far
    // as imported holds them, every one taken stamped with the current time (the caller's).
    static KeynoteDatabase* takeChosen(const KeynoteDatabase& database, const KeynoteDatabase& imported,
                                       const KeynoteList& chosen);
};

} // namespace keynotes
