#pragma once
// FileImporter: reads a keynote database file, or a CSV or text table through its column mappings, into
// a copy of a keynote database ready for review. The given database never changes: the copy holds the
// keynotes of one source, takes the file, and gets the other sources' keynotes back.
#include "data/Configuration.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteTree.h"

#include "Src/Environment/DateTime.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestrova {
class DataFile;
class GenericCSV;
} // namespace kestrova

namespace keynotes {

// What the CSV import dialog hands back.
struct CSVImportSettings {
    MappingList mappings;
    String separator;
    bool isQuoted = true;
    bool isHeader = true;
    int duplicateMode = 0; // 0 merged with the existing keynote, 1 a new key for every row
};

// Passes the keynotes of a source and, with a specification key, of that specification; inverted, it
// passes exactly the others.
class SourceFilter : public KeynoteDatabase::Filter {
public:
    SourceFilter(DatabaseSource source, const TaggedIndex* specification, bool inverted)
        : source_(source), specification_(specification ? *specification : TaggedIndex()), inverted_(inverted) {}
    bool accept(const KeynoteDatabase::Pair& candidate, const KeynoteDatabase::Pair& other) const override;

private:
    DatabaseSource source_;
    TaggedIndex specification_;
    bool inverted_;
};

// One CSV or text import: the rows become keynotes of a rows database, which is checked and then merged
// into the target.
class CSVImportContext {
public:
    explicit CSVImportContext(KeynoteDatabase& target);
    ~CSVImportContext();

    void reset();
    // The column of each type (the last mapping of a type wins); false, after an error alert naming the
    // last missing one, when the unique ID, the edit time, the category or the key is unmapped.
    bool setColumns(const MappingList& mappings);
    // False after an error alert when the rows cannot be taken; true with the target unchanged when no
    // row had a key (after a warning).
    bool importRows(const kestrova::GenericCSV& rows, const MappingList& mappings, int duplicateMode, bool isHeader);
    // The key of the category a category text names; a placeholder category is made for a text naming
    // none. Null for the empty text.
    TaggedIndex categoryKey(const String& text);
    // The edit time the text reads as, none when it does not read.
    const std::optional<kestrova::DateTime>& editTime(const String& text);
    // The rows whose parent is from get to as their parent, keeping their edit times.
    void reparentChildren(const TaggedIndex& from, const TaggedIndex& to);
    // False after an error alert naming the first cycle when the rows' parents form one; otherwise the
    // rows in merge order (mergeOrder_).
    bool checkCycles();
    void mergeInto(int duplicateMode);
    // Merges one row (the rows' parents merge first).
    void mergeRow(const TaggedIndex& key, const KeynotePtr& row);

private:
    // A keynote of the target that took a row's values is renamed when another keynote has its name.
    void renameOnClash(const TaggedIndex& key, const KeynotePtr& keynote);

    enum Column { Guid, Name, Title, Description, Reference, EditTime, Category, ColumnCount };
    using GuidSet = std::unordered_set<kestrova::Guid, kestrova::GuidHash>;

    KeynoteDatabase& target_;
    std::unique_ptr<KeynoteDatabase> rows_;
    std::array<long, ColumnCount> columns_{};
    // Categories made from category texts, each with whether a row has defined it.
    std::unordered_map<kestrova::Guid, bool, kestrova::GuidHash> categories_;
    GuidSet withoutGuid_;
    // The rows under each parent key, kept as rows take parents, so that a reparenting visits only them.
    std::unordered_map<kestrova::Guid, std::vector<TaggedIndex>, kestrova::GuidHash> children_;
    // Each category text of this import split into its key and its title, so that the rows that name one
    // category split its text once.
    std::unordered_map<std::string, std::pair<String, String>> splitTexts_;
    // Each edit time text of this import read once (a file repeats them, and reading one without a zone
    // asks the host for its local offset); a text that does not read maps to no time.
    std::unordered_map<std::string, std::optional<kestrova::DateTime>> editTimes_;
    // The rows, parents before children: the rows' tree in pre-order, each row's children in key order,
    // the rows without a parent among the rows at the top.
    std::vector<const KeynoteEntry*> mergeOrder_;
};

class FileImporter {
public:
    enum Format { DatabaseFile, CSVFile, TextFile };

    explicit FileImporter(KeynoteDatabase* database) : database_(database) {}
    virtual ~FileImporter() = default;

    // The file the user chooses read into a new database (the caller's): the given database's keynotes
    // of the source with the file's, and those of the other sources. Null when nothing was chosen or the
    // file could not be taken (after its alert).
    virtual KeynoteDatabase* importFile(DatabaseSource source);
    // The host's open dialog; the chosen type becomes the format.
    virtual kestrova::DataFile* chooseFile();
    // The Masterspec entry whose keynotes the import replaces: none here.
    virtual TaggedIndex getSourceKey();
    // Reads the file in the format into the target; false when it could not be read.
    virtual bool readFile(kestrova::DataFile& file, KeynoteDatabase& target);
    // The CSV import dialog on the file; false when the user cancelled it.
    virtual bool askImportSettings(kestrova::DataFile& file, CSVImportSettings& settings);

    int getFormat() const { return format_; }
    void setFormat(int format) { format_ = format; }

protected:
    // Makes every keynote of the target one of the source and specification, keeping its edit time: the
    // keynotes are the file's, not edited here.
    static void assignSource(KeynoteDatabase& target, DatabaseSource source, const TaggedIndex& specification);

    KeynoteDatabase* database_;
    int format_ = DatabaseFile;
};

// Whether the file's first character after white space (and a UTF-8 mark) opens markup, the file then at
// its start: the XML reader skips text outside elements, so text that is no XML would read as empty.
bool startsWithMarkup(kestrova::DataFile& file);

} // namespace keynotes
