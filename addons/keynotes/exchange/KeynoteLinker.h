#pragma once
// KeynoteLinker: links a keynote file (or a Masterspec specification) to the project, and reads the linked
// files again. A linked file's keynotes have source 2 and the link's key as specification key; the link
// itself is a record of the linked-files database ('EFDB') with the file's path and the settings it was
// read with, so that an update reads it the same way.
#include "data/ExternalFile.h"
#include "data/KeynoteEvents.h"
#include "exchange/FileImporter.h"

#include <memory>
#include <utility>

namespace keynotes {

// A new keynote database and a new linked-files database, either null (the caller's).
using LinkResult = std::pair<std::unique_ptr<KeynoteDatabase>, std::unique_ptr<ExternalFileDatabase>>;

class KeynoteLinker : public CommandTool {
public:
    KeynoteLinker() : CommandTool(kCategory, {kind::Link, kind::UpdateLinks}) {}

    // 'LKNE' from the menu links into the project's databases, from a LinkKeynoteEvent it replies the new
    // databases; 'ULKE' updates the links of an UpdateLinksEvent and replies whether any was read again.
    // Every link command is consumed.
    bool handleEvent(kestrova::Event& event) override;
};

// Asks where the keynotes come from (while the Masterspec add-on is there) and links them: a reviewed
// copy of the databases, or nulls when nothing was linked.
LinkResult chooseLinkSource(KeynoteDatabase& database, ExternalFileDatabase& linkedFiles);
// Links the file the user chooses: the reviewed copies of both databases, or nulls.
LinkResult linkLocalFile(KeynoteDatabase& database, ExternalFileDatabase& linkedFiles);
// Reads the files of the links of the keys (every live link for an empty list) again into the databases;
// true when at least one was read and the user did not cancel.
bool updateLinks(const KeynoteList& keys, KeynoteDatabase& database, ExternalFileDatabase& linkedFiles);

// The file importer of a new link: reads the file into keynotes of source 2 under the link's key and
// records the link with the path and settings used.
class FileLinker : public FileImporter {
public:
    FileLinker(KeynoteDatabase* database, ExternalFileDatabase* linkedFiles)
        : FileImporter(database), linkedFiles_(linkedFiles) {}

    // The import, then the link record stored in the linked-files database; null when it cannot be.
    KeynoteDatabase* importFile(DatabaseSource source) override;
    // The open dialog; a file already linked is refused, one whose link was deleted revives its key.
    kestrova::DataFile* chooseFile() override;
    TaggedIndex getSourceKey() override { return TaggedIndex(getLinkKey()); }
    // The file read, every keynote made one of the link.
    bool readFile(kestrova::DataFile& file, KeynoteDatabase& target) override;
    // The CSV import dialog; its settings go into the link record.
    bool askImportSettings(kestrova::DataFile& file, CSVImportSettings& settings) override;
    virtual kestrova::Guid getLinkKey() { return linkKey_; }

    const ExternalFile& getLinkRecord() const { return link_; }

protected:
    // The open dialog and the check of the chosen path against the other links.
    kestrova::DataFile* askForFile(const kestrova::Guid& own);

    ExternalFileDatabase* linkedFiles_; // not owned
    ExternalFile link_;
    kestrova::Guid linkKey_;
};

// The importer of an existing link: with its opened file, read with the stored settings and no dialog;
// without (the file is to be located), as a new link under the same key. The keynotes of the link that
// are no longer in the file stay, marked deleted with the empty edit time.
class LinkUpdater : public FileLinker {
public:
    // Owns the opened file (or none).
    LinkUpdater(kestrova::DataFile* opened, KeynoteDatabase* database, ExternalFileDatabase* linkedFiles,
                const kestrova::Guid& linkKey);
    ~LinkUpdater() override;

    kestrova::DataFile* chooseFile() override;
    TaggedIndex getSourceKey() override { return TaggedIndex(getLinkKey()); }
    bool readFile(kestrova::DataFile& file, KeynoteDatabase& target) override;
    bool askImportSettings(kestrova::DataFile& file, CSVImportSettings& settings) override;
    kestrova::Guid getLinkKey() override { return updated_; }

private:
    std::unique_ptr<kestrova::DataFile> opened_;
    kestrova::Guid updated_;
    bool located_; // made without a file: the user locates it
};

} // namespace keynotes
