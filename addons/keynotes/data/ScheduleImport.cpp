// The import of keynotes from the schedule object of an older project (KeynoteDatabase).
#include "data/KeynoteDatabase.h"
#include "data/KeynoteText.h"

#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"

#include <map>

namespace keynotes {

using kestrova::ParameterList;
using kestrova::StringParameter;
using kestrova::textAt;

namespace {

// Null stands both for a name the list lacks and for a parameter of another type, so callers test
// one pointer for both cases.
StringParameter* textParameter(ParameterList& list, const char* name) {
    return dynamic_cast<StringParameter*>(list.findParameter(String(name)));
}

// The shortest parameter sets the row count: first dimensions of 10, 10, 8 and 10 give 8, so a
// loop up to the result stays within each of them. The pointers must not be null, and an empty
// list would give UINT64_MAX.
std::uint64_t rowsOf(std::initializer_list<StringParameter*> parameters) {
    std::uint64_t rows = UINT64_MAX;
    for (StringParameter* parameter : parameters)
        rows = std::min(rows, parameter->getDim1());
    return rows;
}

// The texts of one row in the form that both schedule formats are brought to before
// ScheduleImport::add stores them.
struct ScheduleRow {
    String guid;
    String key;
    String title;
    String categoryKey;
    String categoryTitle;
    String description;
    String reference;
    // The two flags tell a text that is absent from one that is empty: only a set flag makes add
    // write the text, even an empty one, to the keynote.
    bool withDescription = false;
    bool withReference = false;
};

// One import: the categories made so far by their key texts, and whether a Guid was replaced.
class ScheduleImport {
public:
    explicit ScheduleImport(KeynoteDatabase& database) : database_(database) {}
    ScheduleImport(const ScheduleImport&) = delete;
    ScheduleImport& operator=(const ScheduleImport&) = delete;

    void add(const ScheduleRow& row) {
        Guid guid(row.guid);
        // A row never takes the key of a category of this import (that would hang the category under
        // itself): such a Guid is replaced like a text that is none.
        if (!guid.isValid() || madeCategory(guid)) {
            guid = Guid::generate();
            replaced_ = true;
        }
        // This test comes before the category lookup, so a skipped row makes no category. An empty
        // category title does not stop a row.
        if (row.key.isEmpty() || row.title.isEmpty() || row.categoryKey.isEmpty())
            return;
        // operator[] puts a null index under a key text met for the first time, and the reference
        // lets the new category's index be stored in place. Rows with the category keys A, A and B
        // therefore make two categories.
        TaggedIndex& category = categories_[row.categoryKey];
        if (category.isNull()) {
            category = database_.insertRecord(TaggedIndex(), row.categoryKey, TaggedIndex());
            // Only the row that makes the category gives it a title; a different title in a later
            // row with the same category key is ignored.
            if (const auto made = database_.findRecord(category, false))
                made->setTitle(row.categoryTitle);
        }
        // The keynote stored under the row's Guid gives way to the imported one (and does not clash
        // with its name).
        const TaggedIndex key(guid);
        database_.removeRecord(key);
        const TaggedIndex stored = database_.insertRecord(TaggedIndex(), row.key, key);
        const auto keynote = database_.findRecord(stored, false);
        if (!keynote)
            return;
        keynote->setTitle(row.title);
        keynote->setParent(category);
        if (row.withDescription)
            keynote->setDescription(row.description);
        if (row.withReference)
            keynote->setReference(row.reference);
    }

    // One warning after all rows when a Guid was replaced.
    void finish() {
        if (replaced_)
            kestrova::WarnAlert().show(kestrova::Host::instance().getResourceString(32523, 6));
    }

private:
    // The map is keyed by the category's key text, not by its Guid, so the Guid is searched for
    // among the values.
    bool madeCategory(const Guid& guid) const {
        for (const auto& entry : categories_)
            if (entry.second.getGuid() == guid)
                return true;
        return false;
    }

    KeynoteDatabase& database_;
    std::map<String, TaggedIndex> categories_;
    bool replaced_ = false;
};

} // namespace

// The seven parameters together mark the newer format. When one is missing or not a text
// parameter, the whole schedule goes to importLegacyScheduleKeynotes; the two formats are never
// mixed.
void KeynoteDatabase::importScheduleKeynotes(ParameterList& schedule) {
    StringParameter* guids = textParameter(schedule, "noteGUID");
    StringParameter* keys = textParameter(schedule, "noteKey");
    StringParameter* titles = textParameter(schedule, "noteTitle");
    StringParameter* descriptions = textParameter(schedule, "noteDescription");
    StringParameter* references = textParameter(schedule, "noteSpecReference");
    StringParameter* categoryKeys = textParameter(schedule, "noteCategoryKey");
    StringParameter* categories = textParameter(schedule, "noteCategory");
    if (!guids || !keys || !titles || !descriptions || !references || !categoryKeys || !categories) {
        importLegacyScheduleKeynotes(schedule);
        return;
    }
    ScheduleImport import(*this);
    // Descriptions and references do not limit the count, as a keynote can do without them. With 8
    // rows here and 3 descriptions, rows 0 to 2 get a description and rows 3 to 7 are still
    // imported.
    const std::uint64_t rows = rowsOf({guids, keys, titles, categoryKeys});
    for (std::uint64_t i = 0; i < rows; ++i) {
        ScheduleRow row;
        row.guid = textAt(*guids, i, 0);
        row.key = textAt(*keys, i, 0);
        row.title = textAt(*titles, i, 0);
        row.categoryKey = textAt(*categoryKeys, i, 0);
        row.categoryTitle = textAt(*categories, i, 0);
        row.withDescription = i < descriptions->getDim1();
        // A description is spread over four columns, which are joined in order with nothing put
        // between them.
        if (row.withDescription)
            for (std::uint64_t column = 0; column < 4; ++column)
                row.description += textAt(*descriptions, i, column);
        row.withReference = i < references->getDim1();
        if (row.withReference)
            row.reference = textAt(*references, i, 0);
        import.add(row);
    }
    import.finish();
}

// In this format a single table holds all texts of a row and only the Guids stand apart. Without
// either parameter nothing is imported and no warning is shown.
void KeynoteDatabase::importLegacyScheduleKeynotes(ParameterList& schedule) {
    StringParameter* guids = textParameter(schedule, "all_keys_guid");
    StringParameter* rowsParameter = textParameter(schedule, "all_keys_desc");
    if (!guids || !rowsParameter)
        return;
    ScheduleImport import(*this);
    const std::uint64_t rows = rowsOf({guids, rowsParameter});
    for (std::uint64_t i = 0; i < rows; ++i) {
        ScheduleRow row;
        row.guid = textAt(*guids, i, 0);
        readLegacyRow(*rowsParameter, i, row.key, row.title, row.description, row.reference, row.categoryKey,
                      row.categoryTitle);
        // Both texts count as present here, so a table too narrow for them gives the keynote empty
        // ones.
        row.withDescription = row.withReference = true;
        import.add(row);
    }
    import.finish();
}

// Column 0 is the key, 1 the title, 2 to 5 the description, 6 the reference and 7 the category's
// key and title in one text. Reading stops at the first part the table is too narrow for. With 7
// columns the category key stays empty and add then skips the row, so only tables of at least 8
// columns yield keynotes.
void KeynoteDatabase::readLegacyRow(StringParameter& parameter, std::uint64_t row, String& key, String& title,
                                    String& description, String& reference, String& categoryKey,
                                    String& categoryTitle) {
    // All results are emptied first because each early return below leaves the remaining ones as
    // they are.
    key = title = description = reference = categoryKey = categoryTitle = String();
    const std::uint64_t columns = parameter.getDim2();
    if (columns == 0)
        return;
    key = textAt(parameter, row, 0);
    if (columns < 2)
        return;
    title = textAt(parameter, row, 1);
    // The description is taken whole or not at all: a table of 4 columns gives only key and title.
    if (columns < 6)
        return;
    for (std::uint64_t column = 2; column < 6; ++column)
        description += textAt(parameter, row, column);
    if (columns < 7)
        return;
    reference = textAt(parameter, row, 6);
    if (columns < 8)
        return;
    categoryKey = textAt(parameter, row, 7);
    splitKeyAndTitle(categoryKey, categoryTitle);
}

} // namespace keynotes
