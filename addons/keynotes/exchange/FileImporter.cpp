/*
 * Reads a chosen file into the keynotes of one source and returns a new database that the caller
 * owns. importFile splits the current database into that source's keynotes and the others,
 * readFile merges the file into the first part, and the others are then added back. Rows of a CSV
 * or text file first go into a database of their own in CSVImportContext, which is checked for
 * repeated keys and cycles before anything is merged, so a refused file leaves the target
 * unchanged. A row is matched by its guid if it has one, else by its name. A null result means
 * that the import was cancelled or refused.
 */
#include "exchange/FileImporter.h"

#include "data/KeynoteText.h"
#include "exchange/CSVImportDialog.h"
#include "exchange/ReadCSV.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "presets/settings/TimeSetting.h"
#include "shipping/GenericCSV.h"
#include "shipping/PackageSupport.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLReader.h"

#include <string_view>
#include <vector>

namespace keynotes {
namespace {

using kestrova::DataFile;
using kestrova::Host;

constexpr int kAlerts = 32524;
constexpr int kKeyTwice = 4, kNoGuidColumn = 5, kNoTimeColumn = 6, kNoKeyColumn = 7, kNoCategoryColumn = 9,
              kGuidTwice = 10, kCycles = 11, kOtherSources = 14;
constexpr int kWarnings = 32523, kNothingImported = 4;
constexpr int kTitles = 32520, kImportTitle = 5;
constexpr int kFrameworkTexts = 32703, kReadFailed = 14;
constexpr int kTextFileType = hostapi::fourCC("TEXT");

String addonText(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// Returns false so that a caller can show the alert and fail in one statement. The value takes the
// place of $1 in the text; without a value the mark just disappears.
bool refuse(int item, const String& value = String()) {
    String text = addonText(kAlerts, item);
    text.replaceAll(String("$1"), value);
    kestrova::ErrorAlert().show(text);
    return false;
}

// Strips blanks at both ends and keeps those inside: two spaces, "a b" and a tab give first = 2
// and last = 4, so three characters are kept. A text of blanks alone gives an empty string.
String trimmed(const String& text) {
    std::string s(text.getText(), std::size_t(text.getByteLength()));
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return String();
    const std::size_t last = s.find_last_not_of(blanks);
    return String(s.substr(first, last - first + 1).c_str());
}

// An edit time as the export writes it (local time when it has no zone), else a day/month/year date;
// false when neither reads.
bool readEditTime(const String& text, kestrova::DateTime& out) {
    kestrova::DateTime read;
    kestrova::XMLDateTime unit(&read, "edit");
    unit.setMode(3);
    // The result goes through a local value, so out stays as it was when neither form can be read.
    if (!text.isEmpty() && unit.setText(text) && unit.validate()) {
        out = read;
        return true;
    }
    kestrova::TimeSetting date;
    date.setText(text);
    if (date.isEmpty())
        return false;
    out = date.getValue();
    return true;
}

} // namespace

// Looks for '<' as the first character after an optional UTF-8 byte order mark and blanks, within
// the first 512 bytes. When it is found the file is put back to its start, ready for the XML
// reader; otherwise the position is left where the read ended.
bool startsWithMarkup(DataFile& file) {
    if (!file.setPosition(0))
        return false;
    char bytes[512];
    unsigned got = 0;
    if (!file.readBytes(bytes, sizeof bytes, &got))
        return false;
    // The count is tested before the view is made, because bytes past got hold nothing that was
    // read.
    std::size_t at = got >= 3 && std::string_view(bytes, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < got && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < got && bytes[at] == '<' && file.setPosition(0);
}

// Two filters that differ only in inverted_ split a database into two parts with no entry in both
// and none left out. An entry without a keynote is not plain, so it falls to the inverted part.
bool SourceFilter::accept(const KeynoteDatabase::Pair& candidate, const KeynoteDatabase::Pair&) const {
    const auto& record = candidate.second;
    const bool plain = record && record->getSource() == source_ &&
                       (specification_.isNull() || record->getSpecificationId().getGuid() == specification_.getGuid());
    return plain != inverted_;
}

CSVImportContext::CSVImportContext(KeynoteDatabase& target) : target_(target), rows_(new KeynoteDatabase()) {
    reset();
}

CSVImportContext::~CSVImportContext() = default;

void CSVImportContext::reset() {
    // -1 marks a value that no column supplies.
    columns_.fill(-1);
    categories_.clear();
    withoutGuid_.clear();
    children_.clear();
    splitTexts_.clear();
    editTimes_.clear();
    mergeOrder_.clear();
}

// Turns the list of types by column into columns by type: a name mapping at position 2 makes
// columns_[Name] 2. The type's number is used as the index, so Column and Mapping::Type have to
// keep matching values. If two columns have the same type, the later one counts.
bool CSVImportContext::setColumns(const MappingList& mappings) {
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const Mapping::Type type = mappings[i].getType();
        if (type >= Mapping::guid && type < Mapping::unused)
            columns_[std::size_t(type)] = long(i);
    }
    // Every missing column overwrites the one before, so one alert is shown, for the last one
    // tested. With guid and category both missing it is the category; a missing name outranks all
    // others. Title, reference and description may be absent.
    int missing = 0;
    if (columns_[Guid] < 0)
        missing = kNoGuidColumn;
    if (columns_[EditTime] < 0)
        missing = kNoTimeColumn;
    if (columns_[Category] < 0)
        missing = kNoCategoryColumn;
    if (columns_[Name] < 0)
        missing = kNoKeyColumn;
    return missing == 0 || refuse(missing);
}

bool CSVImportContext::importRows(const kestrova::GenericCSV& rows, const MappingList& mappings, int duplicateMode,
                                  bool isHeader) {
    reset();
    if (!setColumns(mappings))
        return false;
    // Only this import changes the rows database, through its own operations (a row keeps the name it
    // was stored with), so the indexes of names stay current and answer each row's and each category
    // text's look-up.
    const KeynoteDatabase::NameIndexScope names(*rows_);
    KeynoteDatabase::SourceNamesScope sourceNames(*rows_);
    for (std::size_t r = isHeader ? 1 : 0; r < rows.rows.size(); ++r) {
        const std::vector<String>& fields = rows.rows[r].fields;
        // A row may be shorter than the mapped position. The static empty text lets the lambda
        // return a reference in that case and for an unmapped value.
        const auto cell = [&](Column column) -> const String& {
            static const String none;
            const long at = columns_[column];
            return at >= 0 && std::size_t(at) < fields.size() ? fields[std::size_t(at)] : none;
        };
        const String& keyText = cell(Name);
        // Rows without a key text are passed over before their guid is looked at, so they cannot
        // cause a refusal.
        if (keyText.isEmpty())
            continue;
        const String guidText = trimmed(cell(Guid));
        const kestrova::Guid guid(guidText);
        // Text that is not a valid guid is treated like an empty cell: the row counts as one
        // without a guid.
        const TaggedIndex rowKey = guid.isValid() ? TaggedIndex(guid) : TaggedIndex();
        if (rowKey.isValid() && rows_->findRecord(rowKey, false))
            return refuse(kGuidTwice, guidText);

        TaggedIndex key = rowKey;
        KeynotePtr keynote;
        const TaggedIndex named = rows_->findNameClash(keyText, TaggedIndex());
        if (named.isValid()) {
            // categories_ holds false for a keynote made only from a category text and true once a
            // row has supplied it. Say a row names the category A before A has a row of its own: A
            // is made with false. A later row with key A takes that place and sets it to true, and
            // another row with key A is refused.
            const auto category = categories_.find(named.getGuid());
            // A key that a row has given before, as a keynote or as a category, is a repeated key.
            if (category == categories_.end() || category->second)
                return refuse(kKeyTwice, keyText);
            category->second = true;
            // A row with its own guid cannot stay under the made-up key, so the children move to
            // the guid. The old record goes before the insert below, which would otherwise meet
            // its own name as taken.
            if (rowKey.isValid()) {
                reparentChildren(named, rowKey);
                rows_->removeRecord(named);
            } else {
                key = named;
                keynote = rows_->findRecord(named, false);
            }
        }
        if (!keynote) {
            key = rows_->insertRecord(TaggedIndex(), keyText, rowKey);
            keynote = rows_->findRecord(key, false);
        }
        keynote->setTitle(cell(Title));
        keynote->setReference(cell(Reference));
        keynote->setDescription(cell(Description));
        // Looked up after the row itself is stored, so a category text equal to the row's own key
        // finds the row instead of making a second keynote.
        const TaggedIndex parent = categoryKey(cell(Category));
        keynote->setParent(parent);
        if (parent.isValid())
            children_[parent.getGuid()].push_back(key);
        // The time is set last because the setters above stamp the keynote. A row without a guid
        // takes the current time, whatever its time cell holds; so does a row with a guid whose
        // time cannot be read.
        if (!rowKey.isValid()) {
            withoutGuid_.insert(key.getGuid());
            keynote->touch();
        } else if (const auto& time = editTime(cell(EditTime))) {
            keynote->setEditTime(*time);
        } else {
            keynote->touch();
        }
    }
    // A file without usable rows brings up a warning but counts as a success, with nothing merged.
    if (rows_->begin() == rows_->end()) {
        kestrova::WarnAlert().show(addonText(kWarnings, kNothingImported));
        return true;
    }
    if (!checkCycles())
        return false;
    mergeInto(duplicateMode);
    return true;
}

// Keeps the outcome by text, since many rows can share one time. Texts that cannot be read are
// kept too, as an empty optional, so they are not parsed again.
const std::optional<kestrova::DateTime>& CSVImportContext::editTime(const String& text) {
    std::string bytes(text.getText(), std::size_t(text.getByteLength()));
    auto known = editTimes_.find(bytes);
    if (known == editTimes_.end()) {
        kestrova::DateTime read;
        std::optional<kestrova::DateTime> time;
        if (readEditTime(text, read))
            time = read;
        known = editTimes_.emplace(std::move(bytes), time).first;
    }
    return known->second;
}

// Finds the keynote for a category text, or makes one. The whole text is tried as a key before it
// is split, so that a key which looks like key and title is still found.
TaggedIndex CSVImportContext::categoryKey(const String& text) {
    if (text.isEmpty())
        return TaggedIndex();
    if (const TaggedIndex whole = rows_->findNameClash(text, TaggedIndex()); whole.isValid())
        return whole;
    std::string bytes(text.getText(), std::size_t(text.getByteLength()));
    // The split depends on the text alone and can be kept. The look-up by name is repeated every
    // time, because later rows add and remove records.
    auto split = splitTexts_.find(bytes);
    if (split == splitTexts_.end()) {
        String keyPart = text, title;
        splitKeyAndTitle(keyPart, title);
        split = splitTexts_.emplace(std::move(bytes), std::make_pair(keyPart, title)).first;
    }
    const auto& [keyPart, title] = split->second;
    if (const TaggedIndex named = rows_->findNameClash(keyPart, TaggedIndex()); named.isValid())
        return named;
    // No row has given this key yet, so a keynote at the top stands in for it, with the title from
    // the category text.
    const TaggedIndex made = rows_->insertRecord(TaggedIndex(), keyPart, TaggedIndex());
    if (const KeynotePtr category = rows_->findRecord(made, false)) {
        category->setParent(TaggedIndex());
        category->setTitle(title);
    }
    categories_[made.getGuid()] = false;
    return made;
}

// Moves the recorded children of one key to another. Used when a keynote ends up under a different
// key than the one its children were given.
void CSVImportContext::reparentChildren(const TaggedIndex& from, const TaggedIndex& to) {
    const auto under = children_.find(from.getGuid());
    if (under == children_.end() || from.getGuid() == to.getGuid())
        return;
    // Taken out before the erase and before children_[to], which may add an entry to the same map.
    std::vector<TaggedIndex> moved = std::move(under->second);
    children_.erase(under);
    for (const TaggedIndex& key : moved) {
        const KeynotePtr child = rows_->findRecord(key, false);
        // A child that has since got another parent keeps it.
        if (!child || child->getParent().getGuid() != from.getGuid())
            continue;
        // setParent stamps the keynote, and a newer time could wrongly win over the target's
        // keynote in mergeRow, so the old time is put back.
        const kestrova::DateTime edited = child->getEditTime();
        child->setParent(to);
        child->setEditTime(edited);
    }
    // Recorded under the new key as well, so that a further move from there finds them.
    std::vector<TaggedIndex>& kept = children_[to.getGuid()];
    kept.insert(kept.end(), moved.begin(), moved.end());
}

namespace {

// The entries (in key order, each with a keynote) in pre-order of the tree their parent keys form, each
// entry's children in key order, the entries whose parent is none of them at the top: the order of a
// walk of the tree built from them. Shorter than the entries when parent keys form a cycle, whose
// entries (and those below them) no walk from the top reaches.
std::vector<const KeynoteEntry*> treeOrder(const std::vector<const KeynoteEntry*>& entries) {
    const std::size_t n = entries.size();
    // Each entry's parent (n for the top), then the children of each parent p as children[begin[p]] up
    // to children[begin[p + 1]], in key order.
    std::vector<std::size_t> parent(n), begin(n + 2, 0), children(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TaggedIndex& key = entries[i]->second->getParent();
        // An entry whose parent key is invalid, or is not among the entries, goes to the top. The
        // binary search relies on the entries being in key order.
        parent[i] = n;
        if (key.isValid()) {
            const auto at =
                std::lower_bound(entries.begin(), entries.end(), key,
                                 [](const KeynoteEntry* entry, const TaggedIndex& k) { return entry->first < k; });
            if (at != entries.end() && (*at)->first == key)
                parent[i] = std::size_t(at - entries.begin());
        }
        ++begin[parent[i] + 1];
    }
    // The counts become start positions. With A, B under A, C under A, and D, parent is 4, 0, 0, 4
    // and begin becomes 0, 2, 2, 2, 2, 4. The children array is then B, C, A, D: positions 0 to 1
    // belong to A and 2 to 3 to the top.
    for (std::size_t p = 1; p < n + 2; ++p)
        begin[p] += begin[p - 1];
    std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        children[next[parent[i]]++] = i;
    std::vector<const KeynoteEntry*> order;
    order.reserve(n);
    std::vector<std::size_t> stack;
    const auto pushChildren = [&](std::size_t p) {
        // Pushed from last to first, so that the first child is popped first. The test comes
        // before the decrement takes effect, which keeps the unsigned counter from running below
        // zero when begin[p] is 0.
        for (std::size_t c = begin[p + 1]; c-- > begin[p];)
            stack.push_back(children[c]);
    };
    // The walk starts at the position n, which stands for the top. An entry has one parent and is
    // therefore pushed at most once, so the loop ends even when other entries form a cycle.
    pushChildren(n);
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        order.push_back(entries[at]);
        pushChildren(at);
    }
    return order;
}

} // namespace

// Fills mergeOrder_ as well as testing it. It keeps pointers to entries of rows_, so no entry may
// be added or removed there until the merge is done.
bool CSVImportContext::checkCycles() {
    std::vector<const KeynoteEntry*> entries;
    entries.reserve(rows_->size());
    for (const auto& entry : rows_->getRecords())
        if (entry.second && entry.first.isValid())
            entries.push_back(&entry);
    mergeOrder_ = treeOrder(entries);
    // Equal sizes mean that every entry was reached from the top, which rules out a cycle; the
    // costlier tree is built only otherwise.
    if (mergeOrder_.size() == entries.size())
        return true;
    // Some rows are out of reach from the top: the tree tells the cycle.
    KeynoteTree tree;
    tree.build(*rows_, DatabaseSource::defaultSource, false);
    const std::vector<std::vector<long>> cycles = tree.findCycles();
    // Without a cycle to tell, the rows merge in the order of the tree's own walk.
    const auto takeTreeOrder = [&] {
        std::vector<long> order;
        tree.collectSubtree(tree.getRoot(), &order, nullptr);
        mergeOrder_.clear();
        for (const long v : order) {
            const auto [key, row] = tree.getEntry(v);
            if (const auto entry = rows_->getRecords().find(key); row && entry != rows_->getRecords().end())
                mergeOrder_.push_back(&*entry);
        }
        return true;
    };
    if (cycles.empty())
        return takeTreeOrder();
    // The cycle told starts at its keynote first in key order and follows the parent keys.
    std::vector<TaggedIndex> keys;
    // Only the first cycle is told, even if there are more.
    for (const long vertex : cycles.front())
        if (const auto entry = tree.getEntry(vertex); entry.second)
            keys.push_back(entry.first);
    if (keys.empty())
        return takeTreeOrder();
    const TaggedIndex first = *std::min_element(keys.begin(), keys.end(),
                                                [](const auto& a, const auto& b) { return a.getGuid() < b.getGuid(); });
    String text = addonText(kAlerts, kCycles);
    text += String("\n");
    TaggedIndex at = first;
    // Follows the parents back to the start: for A under B and B under A the loop writes "A->B->"
    // and the line after it adds the closing "A". The step limit ends the walk if it does not come
    // back to the start.
    for (std::size_t step = 0; step <= keys.size(); ++step) {
        const KeynotePtr keynote = rows_->findRecord(at, false);
        if (!keynote)
            break;
        text += keynote->getRecordName();
        text += String("->");
        at = keynote->getParent();
        if (at.getGuid() == first.getGuid())
            break;
    }
    if (const KeynotePtr start = rows_->findRecord(first, false))
        text += start->getRecordName();
    kestrova::ErrorAlert().show(text);
    return false;
}

void CSVImportContext::mergeInto(int duplicateMode) {
    {
        // The merge renames the target's keynotes only through the database, so its indexes of names
        // stay current for every look-up by name.
        const KeynoteDatabase::NameIndexScope names(target_);
        KeynoteDatabase::SourceNamesScope sourceNames(target_);
        if (duplicateMode == 1) {
            // In this mode nothing is matched: every row becomes a new keynote under a fresh guid.
            // The children must be pointed to the fresh key, or their parent would remain a key
            // that the target does not get from this import. Children merged earlier are reached
            // too, since the target holds the row's own keynote.
            std::vector<KeynoteDatabase::Pair> pairs(rows_->begin(), rows_->end());
            for (const auto& [key, record] : pairs) {
                if (!record)
                    continue;
                const TaggedIndex fresh(kestrova::Guid::generate());
                reparentChildren(key, fresh);
                target_.mergeRecord({fresh, record});
            }
        } else {
            // Parents before children; the merge changes the rows' keynotes, never the rows' entries.
            for (const KeynoteEntry* entry : mergeOrder_)
                mergeRow(entry->first, entry->second);
        }
    }
    // Runs once the block above has closed the scopes of the name indexes.
    target_.removeEmptyEntries();
}

// Ends in one of four ways: the row updates a keynote of the same name, updates one of the same
// key, is stored as it is, or is inserted under a name made unique.
void CSVImportContext::mergeRow(const TaggedIndex& key, const KeynotePtr& row) {
    const auto category = categories_.find(key.getGuid());
    // The keys of these rows were made up during this import, so they say nothing about the
    // target, and the name has to identify the keynote.
    const bool byName = (category != categories_.end() && !category->second) || withoutGuid_.count(key.getGuid()) != 0;
    if (byName) {
        const TaggedIndex same = target_.findNameClash(row->getRecordName(), TaggedIndex());
        if (const KeynotePtr held = target_.findRecord(same, false)) {
            held->copyFrom(*row);
            // The children follow to the key the target already uses. If the target holds A under
            // K, the rows below the file's A get K as parent; they are merged after A, so they are
            // stored with the right parent.
            reparentChildren(key, same);
            return;
        }
    }
    if (const KeynotePtr held = target_.findRecord(key, false)) {
        // With a matching guid the newer keynote wins: a row that is as old as the target's
        // keynote or older changes nothing. A match by name above is copied without comparing
        // times.
        if (held->isOlderThan(*row)) {
            // Renamed through the database before the copy, so that the name index learns of the
            // new name; copyFrom on its own would bypass it.
            target_.renameKeynote(key, row->getRecordName());
            held->copyFrom(*row);
            renameOnClash(key, held);
        }
        return;
    }
    if (!target_.findSourceNameClash(row->getSource(), row->getSpecificationId(), row->getRecordName(), TaggedIndex())
             .isValid()) {
        // A free name: the row's keynote itself is stored (the rows database is dropped after the
        // merge, and rows still to come change only their own keynotes).
        target_.mergeRecord({key, row});
        return;
    }
    // Another keynote of the same source and specification has this name. The row still gets its
    // own key, and renameOnClash settles the name after the copy.
    const TaggedIndex made = target_.insertRecord(TaggedIndex(), row->getRecordName(), key);
    if (const KeynotePtr held = target_.findRecord(made, false)) {
        // The insert may have numbered the name; the row's name comes back through the database.
        target_.renameKeynote(made, row->getRecordName());
        held->setParent(TaggedIndex());
        held->copyFrom(*row);
        renameOnClash(made, held);
    }
}

// Passes the keynote's own key along, so that it is not taken for a clash with itself.
void CSVImportContext::renameOnClash(const TaggedIndex& key, const KeynotePtr& keynote) {
    if (target_.findSourceNameClash(keynote->getSource(), keynote->getSpecificationId(), keynote->getRecordName(), key)
            .isValid())
        target_.makeNameUnique(keynote);
}

KeynoteDatabase* FileImporter::importFile(DatabaseSource source) {
    if (!database_)
        return nullptr;
    std::unique_ptr<DataFile> file(chooseFile());
    if (!file)
        return nullptr;
    const TaggedIndex specification = getSourceKey();
    // The two filters differ only in the last argument, so together the parts hold the whole
    // database.
    std::unique_ptr<KeynoteDatabase> own(
        database_->copyFiltered(std::make_shared<SourceFilter>(source, &specification, false)));
    std::unique_ptr<KeynoteDatabase> others(
        database_->copyFiltered(std::make_shared<SourceFilter>(source, &specification, true)));
    const bool read = readFile(*file, *own);
    file->close();
    file.reset();
    if (!read)
        return nullptr;
    // A key in both parts means that the file brought a keynote whose key another source already
    // uses. Merging would mix the two, so the whole import is refused.
    for (const auto& entry : *own) {
        if (others->findRecord(entry.first, false)) {
            refuse(kOtherSources);
            return nullptr;
        }
    }
    kestrova::PackageList list;
    own->merge(*others, list);
    own->removeEmptyEntries();
    // The caller takes over the database; on every earlier return the unique pointers free both
    // parts.
    return own.release();
}

DataFile* FileImporter::chooseFile() {
    // The three lists run in parallel and their positions are the format numbers: 0 for the
    // database, 1 for CSV, 2 for text.
    const std::vector<String> names = {String("Vurovuza Database"), String("CSV"), String("Text")};
    const std::vector<String> extensions = {String("keynotes"), String("csv"), String("txt")};
    const std::vector<int> typeCodes(names.size(), kTextFileType);
    // A remembered format outside 0 to 2 falls back to the first. It is replaced by the user's
    // choice only when a file was picked, so cancelling keeps it.
    unsigned chosen = unsigned(format_ >= 0 && format_ < 3 ? format_ : 0);
    DataFile* file = DataFile::chooseOpenFile(addonText(kTitles, kImportTitle), names, chosen, nullptr, extensions,
                                              typeCodes, hostapi::openmode::Read);
    if (file)
        format_ = int(chosen);
    return file;
}

TaggedIndex FileImporter::getSourceKey() {
    return TaggedIndex();
}

bool FileImporter::readFile(DataFile& file, KeynoteDatabase& target) {
    if (format_ == DatabaseFile) {
        kestrova::UserDatabaseCollection collection;
        KeynoteDatabase().exportRecords(collection, true, {});
        // Content that does not start with markup is not given to the XML reader; it ends in the
        // same alert as a failed read.
        bool read = startsWithMarkup(file);
        if (read) {
            kestrova::DataBufferIn in(&file, 99);
            kestrova::XMLReader reader(&in);
            read = reader.read(&collection);
        }
        std::unique_ptr<kestrova::Package> package(read ? collection.takePackage(KeynoteDatabase::kPackageCode)
                                                        : nullptr);
        // The cast gives null both for a missing package and for one of another class, so one test
        // covers both.
        const auto* keynotes = dynamic_cast<const KeynoteDatabase*>(package.get());
        if (!keynotes) {
            kestrova::ErrorAlert().show(kestrova::frameworkText(kFrameworkTexts, kReadFailed));
            return false;
        }
        const Keynote::ClockScope clock;
        kestrova::PackageList list;
        target.merge(*keynotes, list);
        target.removeEmptyEntries();
    } else if (format_ == CSVFile || format_ == TextFile) {
        CSVImportSettings settings;
        // Cancelling the dialog ends the import without an alert, before any row is read.
        if (!askImportSettings(file, settings))
            return false;
        // Every keynote the import makes or changes without a time of its own takes one time, taken
        // after the dialog; the text case settings are looked up once (the import does not replace them).
        const Keynote::ClockScope clock;
        const CasedTextScope cased;
        kestrova::GenericCSV rows;
        if (!readCSV(file, rows, settings.separator, settings.isQuoted, 0))
            return false;
        CSVImportContext context(target);
        if (!context.importRows(rows, settings.mappings, settings.duplicateMode, settings.isHeader))
            return false;
    } else {
        return false;
    }
    assignSource(target, DatabaseSource::defaultSource, TaggedIndex());
    return true;
}

void FileImporter::assignSource(KeynoteDatabase& target, DatabaseSource source, const TaggedIndex& specification) {
    const Keynote::ClockScope clock; // the setters' stamps are put back below
    for (auto& entry : target) {
        if (!entry.second)
            continue;
        // Giving a keynote its source is not an edit. With a new stamp it would look newer than it
        // is and hold off rows of a later import in mergeRow.
        const kestrova::DateTime edited = entry.second->getEditTime();
        entry.second->setSpecificationId(specification);
        entry.second->setSource(source);
        entry.second->setEditTime(edited);
    }
}

bool FileImporter::askImportSettings(DataFile& file, CSVImportSettings& settings) {
    CSVImportDialog dialog(file, format_);
    // Any result other than 1 leaves the settings as they were.
    if (dialog.open() != 1)
        return false;
    // Copied, because the list belongs to the dialog's configurations and goes away with them at
    // the end of this method. Without a selected configuration the list stays as passed in; an
    // empty one makes setColumns refuse for want of a name column.
    if (const MappingList* mappings = dialog.getMappings())
        settings.mappings = *mappings;
    settings.separator = dialog.getSeparator();
    settings.isQuoted = dialog.isQuoted();
    settings.isHeader = dialog.isHeader();
    settings.duplicateMode = dialog.getDuplicateMode();
    return true;
}

} // namespace keynotes
