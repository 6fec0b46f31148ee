#pragma once
// KeynotesLabel: a host label placed from a library part that descends from the add-on's built-in
// keynote label part. The keynotes it shows are written into its note parameters, one row per
// keynote; "noteGUID" holds each keynote's Guid. Its creator keeps a host label only when the label's
// part descends from the built-in part, so that every other label stays a plain Label.
#include <cstdint>
#include <unordered_map>

#include "data/KeynoteDatabase.h"
#include "elements/Label.h"

namespace kestrova {
class StringParameter;
}

namespace keynotes {

class Keynote;
class KeynoteList;

class KeynotesLabel : public kestrova::Label {
public:
    // The add-on's resource id of its built-in keynote label part.
    static constexpr std::int16_t BuiltInPart = 130;

    // The placed part new keynote labels are made on, found by name in the loaded libraries.
    static constexpr const char* PlacedPart = "Kestrova Keynote Label";

    KeynotesLabel(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Label(record, link) {}
    // A new label on the placed part, not yet in the host. With useToolDefaults it takes the parameter
    // values of the label tool's default (sizes included) when that default is on the same part.
    explicit KeynotesLabel(bool useToolDefaults);
    KeynotesLabel(const KeynotesLabel& other) = default;
    ~KeynotesLabel() override = default;

    KeynotesLabel* clone() const override { return new KeynotesLabel(*this); }

    // The creator for the host's label type: a KeynotesLabel when the label's part descends from the
    // built-in part (the part itself included); null without a library, for a label without a part,
    // and for any other part, so that the registry goes on to the plain Label.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    // While one lives, create answers the family check once per library part (by index): for a walk
    // over many labels during which the loaded libraries do not change. Scopes nest; the outermost
    // one holds the answers until it ends.
    class FamilyCheckScope {
    public:
        FamilyCheckScope();
        ~FamilyCheckScope();
        FamilyCheckScope(const FamilyCheckScope&) = delete;
        FamilyCheckScope& operator=(const FamilyCheckScope&) = delete;

    private:
        friend class KeynotesLabel;
        bool outermost;
        std::unordered_map<std::int32_t, bool> accepted; // by part index: descends from the built-in part
    };

    // Appends the keys of the "noteGUID" rows (column 0, in row order, each once) whose keynotes the
    // project's keynote database holds, cut ones included. False without the database or the string
    // parameter "noteGUID", and when no key was appended.
    bool collectNoteKeys(KeynoteList& keys) const;

    // Whether the label's part can be got from the loaded libraries; unless silent, an error alert
    // tells the user when it cannot.
    bool checkLibraryPart(bool silent);
    // Writes the keynote into row n of the note parameters: Guid, key and reference as stored, title
    // and description in the project's text case and in pieces, and its category path (top level
    // first, columns added for a deep path, "" in the further columns). False, with nothing written,
    // when a note parameter is missing; false after the texts without the project's keynote database.
    bool writeNote(const TaggedIndex& key, const Keynote& keynote, unsigned row);
    // Sets the rows of the single note parameters to count (one row of "" for 0); the category
    // parameters keep theirs, since the part reads only the first count rows. Sets "updateSettings"
    // to 1. False when a single note parameter is missing.
    bool setNoteCount(unsigned count);
    // Reads row n into the key, the keynote and the category path (top level first, up to the first
    // column whose key or title is empty). False when a note parameter is missing or n is not a row.
    bool readNote(unsigned row, TaggedIndex& key, Keynote& keynote, CategoryPath& path);
    // Empties the database and adds one top-level keynote per readable row, under the row's Guid, with
    // the texts as the label shows them. A later row of the same Guid replaces the texts; a Guid text
    // that does not parse gets a new key. False without "noteGUID".
    bool readNotes(KeynoteDatabase& database);
};

// Writes the text into the row in pieces, one per column: each piece takes the next characters up to
// 255 characters and 255 bytes of whole characters. Further columns get ""; text beyond the last column
// is dropped, since no column is added.
void writeTextColumns(const String& text, kestrova::StringParameter& parameter, unsigned row);
// The row's columns joined in order; empty for a row the parameter does not have.
String readTextColumns(const kestrova::StringParameter& parameter, unsigned row);

} // namespace keynotes
