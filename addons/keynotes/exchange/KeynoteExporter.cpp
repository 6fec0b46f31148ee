/*
 * Answers the two export events of the keynotes add-on: keynotes written as database XML, CSV,
 * text or legacy CSV, and a plain list of the references used in layouts. A keynote export runs in
 * a fixed order: options dialog, collection of the scope's keys, filter, save dialog, then the
 * writer for the chosen type. The filter built from the keys is what each writer asks about a
 * record, so scope rules stay out of the writers. Both CSV writers and the reference list build a
 * whole table in memory and hand it to one shared function, which also reports a failed write.
 */
#include "exchange/KeynoteExporter.h"

#include "data/KeynoteList.h"
#include "data/KeynoteText.h"
#include "data/KeynoteTree.h"
#include "exchange/ExportOptionsDialog.h"
#include "interface/KeynoteCollector.h"

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/ReplacingWrite.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/settings/TimeSetting.h"
#include "shipping/CSVWriter.h"
#include "shipping/GenericCSV.h"
#include "shipping/PackageSupport.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLWriter.h"

#include <vector>

namespace keynotes {
namespace {

using kestrova::DataFile;
using kestrova::DateTime;
using kestrova::GenericCSV;
using kestrova::GenericCSVRow;
using kestrova::Host;

// The framework's shared texts: "$1 Export", the failed read and the failed write.
constexpr int kFrameworkTexts = 32703, kExportTitle = 12, kWriteFailed = 15;
// The add-on's texts: the dialog titles, the keynote texts, the export headings.
constexpr int kTitles = 32520, kPreparingExport = 15;
constexpr int kManagerName = 1;
// Both CSV layouts have seven columns, so one count serves both heading lists. A new column needs
// a text in the list and a field at the same position in the writer's row.
constexpr int kHeadings = 32530, kLegacyHeadings = 32534, kHeadingCount = 7;
constexpr int kTextFileType = hostapi::fourCC("TEXT");
constexpr int kSaveMode = 3;
constexpr std::int32_t kLayoutBook = 4;
constexpr int kWithinMap = 4; // the navigator walk that stays in the map it starts in

String addonText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// "Vurovuza Manager Export".
String exportTitle() {
    String title = kestrova::frameworkText(kFrameworkTexts, kExportTitle);
    title.replaceAll(String("$1"), addonText(keynotetext::kList, kManagerName));
    return title;
}

void showWriteFailed() {
    kestrova::ErrorAlert().show(kestrova::frameworkText(kFrameworkTexts, kWriteFailed));
}

// The edit time as the host clock's local time shows it: the empty time (which is no instant) stays as
// it is.
DateTime localTime(const DateTime& time) {
    const std::int64_t seconds = time.toSeconds();
    // Zero seconds alone does not mean empty: a real 1970 epoch time also gives 0 and must still
    // be shifted. With an offset of 120 minutes it becomes 7200 seconds, 02:00 local time.
    if (seconds == 0 && time.getYear() != 1970)
        return time;
    DateTime local;
    local.setFromSeconds(seconds + std::int64_t(kestrova::getUtcOffsetMinutes()) * 60);
    return local;
}

// "YYYY-MM-DDThh:mm:ss", local time without a zone.
String editTimeText(const DateTime& time) {
    DateTime local = localTime(time);
    // The unit works on the address of local, which therefore has to stay alive until getText has
    // run.
    kestrova::XMLDateTime unit(&local, "edit");
    unit.setMode(0);
    String text;
    unit.getText(text);
    return text;
}

// " d/ m/yyyy" of the local date; empty when a part is too wide.
String legacyDateText(const DateTime& time) {
    String text;
    kestrova::TimeSetting(localTime(time)).getText(text);
    return text;
}

// Resource items count from 1, so items 1 to 7 become fields 0 to 6, in the order the writers fill
// their rows.
GenericCSVRow headingRow(int list) {
    GenericCSVRow row;
    for (int item = 1; item <= kHeadingCount; ++item)
        row.fields.push_back(addonText(list, item));
    return row;
}

// Writes the table in place of the file's content, a UTF-8 mark first when asked.
bool writeTable(DataFile& target, const GenericCSV& table, const char* separator, kestrova::CSVQuoting quoting,
                bool mark) {
    const bool written = kestrova::writeReplacing(target, [&](DataFile& file) {
        // The mark has to go out before the buffer writes anything, or it would not be at the
        // start of the file. A false result from here ends in the write alert below.
        if (mark && !file.writeByteOrderMark(99))
            return false;
        kestrova::DataBufferOut out(&file);
        return kestrova::CSVWriter(&out).write(table, separator, "\n", quoting);
    });
    if (!written)
        showWriteFailed();
    return written;
}

// The filter interface takes two pairs, but ExportFilter ignores the second, so an empty one is
// enough.
bool accepts(const ExportFilter& filter, const KeynoteDatabase::Pair& entry) {
    return filter.accept(entry, KeynoteDatabase::Pair());
}

// The file types the save dialog offers for the database: legacy CSV only for a tree under three levels.
void fileTypes(KeynoteDatabase& database, std::vector<String>& names, std::vector<String>& extensions) {
    // The two lists pair up by position, and the caller's switch on the chosen type relies on the
    // same order. Legacy CSV is appended last, so the other three keep their positions whether or
    // not it is offered.
    names = {String("Vurovuza Database"), String("CSV"), String("Text")};
    extensions = {String("keynotes"), String("csv"), String("txt")};
    KeynoteTree tree;
    tree.build(database, DatabaseSource::defaultSource, false);
    // A legacy row names just the one parent directly above its keynote, which cannot express a
    // deeper tree.
    if (tree.getDepth(-1) < 3) {
        names.emplace_back("Legacy CSV");
        extensions.emplace_back("csv");
    }
}

// The keys of the scope; false when the scope found none to export (scope 0 needs no list).
bool collectScope(std::int16_t scope, const ExportKeynoteEvent* request, KeynoteDatabase& database, KeynoteList& keys) {
    Host& host = Host::instance();
    // Remembered before any collecting, so that the user's drawing can be made current again at
    // the end, whatever the collectors activated meanwhile.
    kestrova::Drawing* current = host.getCurrentDrawing();
    switch (scope) {
    case ExportOptionsDialog::Selected:
        // Needs a request: the options dialog is told through its constructor whether there is one
        // with selected keys.
        keys = request->keys;
        break;
    case ExportOptionsDialog::UsedInProject:
    case ExportOptionsDialog::VisibleInLayouts: {
        const auto progress = kestrova::ProgressWindow::create(addonText(kTitles, kPreparingExport), 1);
        const bool visibleOnly = scope == ExportOptionsDialog::VisibleInLayouts;
        KeynoteCollector collector(keys, visibleOnly, &database);
        if (visibleOnly)
            collector.collectLayouts(progress);
        else
            collector.collectProject(true, progress);
        break;
    }
    case ExportOptionsDialog::VisibleInThisLayout:
        // When the current drawing is not a layout, nothing is collected and the empty list makes
        // the result false.
        if (auto* layout = dynamic_cast<kestrova::Layout*>(current))
            KeynoteCollector(keys, true, &database).collectLayout(*layout);
        break;
    default:
        break;
    }
    if (current)
        host.activateDrawing(current);
    return scope == ExportOptionsDialog::All || !keys.empty();
}

} // namespace

// Records that are missing, cut or from the masterspec source are refused in every scope, All
// included. The key test compares GUIDs alone, without the rest of the tagged index.
bool ExportFilter::accept(const KeynoteDatabase::Pair& candidate, const KeynoteDatabase::Pair&) const {
    const auto& record = candidate.second;
    if (!record || record->isCut() || record->getSource() == DatabaseSource::masterspec)
        return false;
    return !keys_ || keys_->count(candidate.first.getGuid()) != 0;
}

// Null lifts the limit, whereas an empty list creates an empty set that lets nothing pass. The
// GUIDs are copied, so the list may go away afterwards. A new set is made instead of clearing the
// old one, because copies of a filter share their set and would otherwise change too.
void ExportFilter::setKeys(const KeynoteList* keys) {
    if (!keys) {
        keys_.reset();
        return;
    }
    keys_ = std::make_shared<std::unordered_set<kestrova::Guid, kestrova::GuidHash>>();
    for (const TaggedIndex& key : *keys)
        keys_->insert(key.getGuid());
}

// Events of another category or kind are left alone and give false.
bool KeynoteExporter::handleEvent(kestrova::Event& event) {
    if (event.type.category != kCategory)
        return false;
    if (event.type.kind == kind::ExportReferences)
        return exportReferences();
    if (event.type.kind == kind::Export)
        return exportKeynotes(event);
    return false;
}

// False means no database or a cancelled options dialog. Later exits give true, including an empty
// scope, a cancelled save dialog and a failed write, which the writers have already reported to
// the user.
bool KeynoteExporter::exportKeynotes(kestrova::Event& event) {
    const auto* request = dynamic_cast<const ExportKeynoteEvent*>(&event);
    // An event of another type falls back to the project's keynotes; a request that carries a null
    // database does not, and ends the export.
    KeynoteDatabase* database = request ? request->database : findProjectKeynotes();
    if (!database)
        return false;
    ExportOptionsDialog options(request && !request->keys.empty());
    if (options.open() != 1)
        return false;
    const std::int16_t scope = options.getScope();
    KeynoteList keys;
    if (!collectScope(scope, request, *database, keys))
        return true;

    ExportFilter filter;
    KeynoteList related;
    // For All the filter gets no keys and so has no key limit. The other scopes filter by the list
    // that addRelated fills, not by the collected keys themselves.
    if (scope != ExportOptionsDialog::All) {
        keys.addRelated(related, scope == ExportOptionsDialog::Selected, database);
        filter.setKeys(&related);
    }

    std::vector<String> names, extensions;
    fileTypes(*database, names, extensions);
    unsigned chosen = 0;
    // One code per offered type, so three entries, or four with legacy CSV.
    const std::vector<int> typeCodes(names.size(), kTextFileType);
    std::unique_ptr<DataFile> file(
        DataFile::chooseSaveFile(exportTitle(), names, chosen, nullptr, extensions, typeCodes, kSaveMode));
    if (!file)
        return true;
    switch (chosen) {
    case DatabaseFile:
        exportDatabaseXML(*database, *file, filter);
        break;
    case CSVFile:
        exportDatabaseCSV(*database, *file, ",", filter);
        break;
    case TextFile:
        exportDatabaseCSV(*database, *file, "\t", filter);
        break;
    case LegacyCSVFile:
        exportLegacyCSV(*database, *file, filter);
        break;
    default:
        break;
    }
    file->close();
    return true;
}

bool KeynoteExporter::exportDatabaseXML(KeynoteDatabase& database, DataFile& file, const ExportFilter& filter) {
    kestrova::UserDatabaseCollection collection;
    // exportRecords takes shared filters, hence the copy; it still uses the same key set as the
    // caller's filter.
    database.exportRecords(collection, false, {std::make_shared<ExportFilter>(filter)});
    const bool written = kestrova::writeXmlFile(file, &collection);
    if (!written)
        showWriteFailed();
    return written;
}

bool KeynoteExporter::exportDatabaseCSV(KeynoteDatabase& database, DataFile& file, const char* separator,
                                        const ExportFilter& filter) {
    // Lives until the function returns, so that it spans the cased title and description reads in
    // the loop.
    const CasedTextScope cased;
    GenericCSV table;
    const auto records = database.selectRecords(DatabaseSource::defaultSource, TaggedIndex(), true);
    for (const auto& entry : *records) {
        if (!accepts(filter, entry))
            continue;
        // The heading waits for the first accepted record, so an empty table means that nothing
        // passed the filter, and the file is then not written. It must also be added before the
        // row reference below is taken, since growing the vector can invalidate references.
        if (table.rows.empty())
            table.rows.push_back(headingRow(kHeadings));
        const Keynote& keynote = *entry.second;
        // Looked up in the database and not through the filter, so a row can name a parent that
        // has no row of its own. Without a parent the last field is empty.
        const auto parent = database.findRecord(keynote.getParent(), false);
        GenericCSVRow& row = table.rows.emplace_back();
        row.fields = {entry.first.getGuid().toString(),
                      keynote.getRecordName(),
                      keynote.getCasedTitle(),
                      keynote.getCasedDescription(),
                      keynote.getReference(),
                      editTimeText(keynote.getEditTime()),
                      parent ? parent->getRecordName() : String()};
    }
    if (table.rows.empty())
        return true;
    return writeTable(file, table, separator, kestrova::CSVQuoting::All, true);
}

// Unlike the other CSV writer, this one adds the heading at once, so a file with the heading alone
// is written when no record qualifies. Quotes are used just where needed, and no UTF-8 mark is
// written.
bool KeynoteExporter::exportLegacyCSV(KeynoteDatabase& database, DataFile& file, const ExportFilter& filter) {
    const CasedTextScope cased;
    GenericCSV table;
    table.rows.push_back(headingRow(kLegacyHeadings));
    const auto records = database.selectRecords(DatabaseSource::defaultSource, TaggedIndex(), true);
    for (const auto& entry : *records) {
        if (!accepts(filter, entry))
            continue;
        const Keynote& keynote = *entry.second;
        const auto parent = database.findRecord(keynote.getParent(), false);
        // Top-level keynotes get no row; they appear as the category of their children.
        if (!parent)
            continue;
        // A parent with key "03" and title "Concrete" gives "03. Concrete"; with an empty title it
        // gives "03".
        String category = parent->getRecordName();
        if (const String parentTitle = parent->getCasedTitle(); !parentTitle.isEmpty()) {
            category += String(". ");
            category += parentTitle;
        }
        GenericCSVRow& row = table.rows.emplace_back();
        row.fields = {entry.first.getGuid().toString(),
                      keynote.getRecordName(),
                      keynote.getCasedTitle(),
                      keynote.getCasedDescription(),
                      keynote.getReference(),
                      legacyDateText(keynote.getEditTime()),
                      category};
    }
    return writeTable(file, table, ",", kestrova::CSVQuoting::Needed, false);
}

// Works on the project's keynotes without an options dialog. The table is built before the save
// dialog opens, so the user is not asked for a file when there is nothing to write.
bool KeynoteExporter::exportReferences() {
    kestrova::Project* project = Host::instance().getProject();
    KeynoteDatabase* database = findProjectKeynotes();
    kestrova::Navigator* navigator = project ? project->getNavigator() : nullptr;
    if (!database || !navigator)
        return false;
    KeynoteList keys;
    {
        kestrova::Drawing* current = project->getCurrentDrawing();
        KeynoteCollector collector(keys, false, database);
        for (auto it = navigator->beginView(kLayoutBook, kWithinMap); !it.atEnd(); ++it) {
            // Navigator entries that are not layout targets, or whose drawing is not a layout,
            // turn into null here and are skipped, as are master layouts.
            const auto* target = dynamic_cast<const kestrova::LayoutTarget*>(&(*it).data());
            auto* layout = target ? dynamic_cast<kestrova::Layout*>(project->getDrawing(target->getLink())) : nullptr;
            if (layout && !layout->isMasterLayout())
                collector.collectLayout(*layout);
        }
        if (current)
            project->activateDrawing(current);
    }
    GenericCSV table;
    const auto entries = keys.getRecords(true, database);
    for (const auto& entry : *entries) {
        const auto& record = entry.second;
        // The same exclusions as in ExportFilter::accept, repeated because no filter is used here;
        // a change to one belongs in both.
        if (!record || record->isCut() || record->getSource() == DatabaseSource::masterspec)
            continue;
        // One column and no heading. A keynote with an empty reference still adds a row.
        table.rows.emplace_back().fields.push_back(record->getReference());
    }
    if (table.rows.empty())
        return true;
    std::unique_ptr<DataFile> file(
        DataFile::chooseSaveFile(exportTitle(), String("Text"), nullptr, String("txt"), kTextFileType, kSaveMode));
    if (!file)
        return true;
    writeTable(*file, table, "\t", kestrova::CSVQuoting::All, true);
    file->close();
    return true;
}

} // namespace keynotes
