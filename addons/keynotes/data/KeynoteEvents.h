#pragma once
// The product's command events: category 'KNDE', one kind per command of the menu and the tools.
#include "data/KeynoteList.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/Subscriber.h"

#include <initializer_list>
#include <vector>

namespace keynotes {

constexpr std::uint32_t kCategory = kestrova::fourCC("KNDE");

namespace kind {
constexpr std::uint32_t Palette = kestrova::fourCC("KNPE");
constexpr std::uint32_t RepeatLabel = kestrova::fourCC("KNPL");
constexpr std::uint32_t LabelAttributes = kestrova::fourCC("PLAT");
constexpr std::uint32_t AuditLabels = kestrova::fourCC("AKNE");
constexpr std::uint32_t CreateSchedule = kestrova::fourCC("CSDE");
constexpr std::uint32_t AddToSchedule = kestrova::fourCC("ATSE");
constexpr std::uint32_t UpdateSchedules = kestrova::fourCC("USDE");
constexpr std::uint32_t TemplateSchedule = kestrova::fourCC("MDSE");
constexpr std::uint32_t Manager = kestrova::fourCC("MNGE");
constexpr std::uint32_t TextCase = kestrova::fourCC("PRDE");
constexpr std::uint32_t SelectKeynotes = kestrova::fourCC("SKNE");
constexpr std::uint32_t LabelStyles = kestrova::fourCC("LBSE");
constexpr std::uint32_t Import = kestrova::fourCC("IKNE");
constexpr std::uint32_t Link = kestrova::fourCC("LKNE");
constexpr std::uint32_t Export = kestrova::fourCC("EKNE");
constexpr std::uint32_t ExportReferences = kestrova::fourCC("EKNR");
// The project's data is in the older form: the migration is asked for.
constexpr std::uint32_t RequestMigration = kestrova::fourCC("RSME");
// The migration command of the add-on itself, called from the host's event loop.
constexpr std::uint32_t Migrate = kestrova::fourCC("MJSE");
// The deletion of the labels that live editing left empty, called from the host's event loop.
constexpr std::uint32_t DeleteEmptyLabels = kestrova::fourCC("DELE");
// Specification data of the Masterspec add-on: load, import or synchronise, and update keynotes.
constexpr std::uint32_t Masterspec = kestrova::fourCC("MSGS");
constexpr std::uint32_t UpdateMasterspec = kestrova::fourCC("UMSE");
// The keynotes of linked files brought in line with their files.
constexpr std::uint32_t UpdateLinks = kestrova::fourCC("ULKE");
} // namespace kind

class ExternalFileDatabase;

// Asks for the Masterspec keynotes of the listed specifications (an empty list: every specification) to
// be brought up to date in the database, a working copy the sender owns. The handler replies an
// ItemMessage whose value is not 0 when it changed the copy.
class UpdateMasterspecEvent : public kestrova::Event {
public:
    UpdateMasterspecEvent(const KeynoteList& keys, KeynoteDatabase* database, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::UpdateMasterspec), receiver), keys(keys), database(database) {}

    KeynoteList keys;
    KeynoteDatabase* database; // not owned
};

// Asks for the keynotes of the listed links (an empty list: every link) to be read again from their
// files into the two working copies the sender owns. The reply as for UpdateMasterspecEvent.
class UpdateLinksEvent : public kestrova::Event {
public:
    UpdateLinksEvent(KeynoteDatabase* database, ExternalFileDatabase* linkedFiles, const KeynoteList& keys,
                     kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::UpdateLinks), receiver), database(database),
          linkedFiles(linkedFiles), keys(keys) {}

    KeynoteDatabase* database;         // not owned
    ExternalFileDatabase* linkedFiles; // not owned
    KeynoteList keys;
};

// Asks for the keynotes of the database (the sender's, not owned) to be exported; the keys are the
// sender's selection, which the export offers as its first scope when there is one.
class ExportKeynoteEvent : public kestrova::Event {
public:
    ExportKeynoteEvent(const KeynoteList& keys, KeynoteDatabase* database, kestrova::Receiver* receiver = nullptr)
        : Event(kestrova::EventType(kCategory, kind::Export), receiver), keys(keys), database(database) {}

    KeynoteList keys;
    KeynoteDatabase* database; // not owned
};

// Asks for a file to be imported against the database (the sender's working copy, not owned); the reply
// is a KeynoteDatabase::Message with the new database. The linked files name sources in the review (the
// project's when null).
class ImportKeynoteEvent : public kestrova::Event {
public:
    ImportKeynoteEvent(KeynoteDatabase* database, ExternalFileDatabase* linkedFiles, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::Import), receiver), database(database), linkedFiles(linkedFiles) {}

    KeynoteDatabase* database;         // not owned
    ExternalFileDatabase* linkedFiles; // not owned
};

// Asks for keynotes to be linked from a source the user chooses (a keynote file or a Masterspec
// specification) into the two working copies the sender owns (not owned here); the reply is a
// KeynoteDatabase::Message with the new keynote and linked-file databases.
class LinkKeynoteEvent : public kestrova::Event {
public:
    LinkKeynoteEvent(KeynoteDatabase* database, ExternalFileDatabase* linkedFiles, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::Link), receiver), database(database), linkedFiles(linkedFiles) {}

    KeynoteDatabase* database;         // not owned
    ExternalFileDatabase* linkedFiles; // not owned
};

// Asks for an audit of the placed keynote labels with the scope (0: the entire project) and the problem
// filter (0: every keynote) the audit palette opens with.
class AuditEvent : public kestrova::Event {
public:
    AuditEvent(std::int32_t scope, std::int32_t problemFilter, kestrova::Receiver* receiver = nullptr)
        : Event(kestrova::EventType(kCategory, kind::AuditLabels), receiver), scope(scope),
          problemFilter(problemFilter) {}

    std::int32_t scope;
    std::int32_t problemFilter;
};

// The tools of the product commands take their kinds of 'KNDE' and consume none until their work is built.
using kestrova::CommandTool;

} // namespace keynotes
