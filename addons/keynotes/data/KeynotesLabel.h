#pragma once
// KeynotesLabel: a host label placed from a library part that descends from the add-on's built-in
// keynote label part. The keynotes it shows are written into its note parameters, one row per
// keynote; "noteGUID" holds each keynote's Guid. Its creator keeps a host label only when the label's
// part descends from the built-in part, so that every other label stays a plain Label.
#include "elements/Label.h"

namespace keynotes {

class KeynoteList;

class KeynotesLabel : public kestrova::Label {
public:
    // The add-on's resource id of its built-in keynote label part.
    static constexpr std::int16_t BuiltInPart = 130;

    KeynotesLabel(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Label(record, link) {}
    KeynotesLabel(const KeynotesLabel& other) = default;
    ~KeynotesLabel() override = default;

    KeynotesLabel* clone() const override { return new KeynotesLabel(*this); }

    // The creator for the host's label type: a KeynotesLabel when the label's part descends from the
    // built-in part (the part itself included); null without a library, for a label without a part,
    // and for any other part, so that the registry goes on to the plain Label.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    // Appends the keys of the "noteGUID" rows (column 0, in row order, each once) whose keynotes the
    // project's keynote database holds, cut ones included. False without the database or the string
    // parameter "noteGUID", and when no key was appended.
    bool collectNoteKeys(KeynoteList& keys) const;
};

} // namespace keynotes
