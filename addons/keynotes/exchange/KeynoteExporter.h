#pragma once
// KeynoteExporter: exports the keynote database, or the part of it a scope chooses, as a keynote
// database file, CSV, tab-separated text or legacy CSV; and the reference texts of the keynotes placed
// on layouts as a one-column list.
#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"

#include <memory>
#include <unordered_set>

namespace kestrova {
class DataFile;
}

namespace keynotes {

// Passes the keynotes an export writes: present, not cut and not of a specification; of those, with a
// key list, only the listed ones (an empty list passes none).
class ExportFilter : public KeynoteDatabase::Filter {
public:
    bool accept(const KeynoteDatabase::Pair& candidate, const KeynoteDatabase::Pair& other) const override;
    // Null: every keynote.
    void setKeys(const KeynoteList* keys);

private:
    std::shared_ptr<std::unordered_set<kestrova::Guid, kestrova::GuidHash>> keys_;
};

class KeynoteExporter : public CommandTool {
public:
    KeynoteExporter() : CommandTool(kCategory, {kind::Export, kind::ExportReferences}) {}

    // 'EKNR' answers exportReferences; 'EKNE' answers whether the export options were accepted.
    bool handleEvent(kestrova::Event& event) override;

    // The file types of the save dialog, in their order.
    enum FileType { DatabaseFile, CSVFile, TextFile, LegacyCSVFile };

    // Each writes the keynotes the filter passes in place of the file's content and answers whether the
    // file was written; a failed write shows the error alert and leaves the file as it was. CSV and text
    // (separator "," or "\t") write only when a keynote passes; legacy CSV always writes its heading.
    static bool exportDatabaseXML(KeynoteDatabase& database, kestrova::DataFile& file, const ExportFilter& filter);
    static bool exportDatabaseCSV(KeynoteDatabase& database, kestrova::DataFile& file, const char* separator,
                                  const ExportFilter& filter);
    static bool exportLegacyCSV(KeynoteDatabase& database, kestrova::DataFile& file, const ExportFilter& filter);
    // The references of the keynotes placed on the project's layouts, one per line, into a file the
    // user chooses; false without a project, keynote database or navigator.
    static bool exportReferences();

private:
    static bool exportKeynotes(kestrova::Event& event);
};

} // namespace keynotes
