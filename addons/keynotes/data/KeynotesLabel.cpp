/*
 * Turns placed label elements into KeynotesLabel objects and moves keynotes between a keynote
 * database and the string parameters of the label's library part. Each note is one row across
 * several parallel parameters: long texts are split over columns, and the categories take one
 * column per level. A caller sizes the rows with setNoteCount, fills them with writeNote, and gets
 * them back with readNote or, for a whole database, readNotes. Creation accepts a label by the
 * family of its part, and a FamilyCheckScope lets a run of creations share those answers.
 */
#include "data/KeynotesLabel.h"

#include "Src/Environment/Host.h"
#include "data/Keynote.h"
#include "data/LabelAttachment.h"
#include "interface/Alert.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"

#include <memory>

using namespace kestrova;

namespace keynotes {

namespace {

// The scope whose cache create uses, or null outside any scope. The pointer is borrowed: the
// outermost scope sets it and clears it again.
KeynotesLabel::FamilyCheckScope* activeScope = nullptr;

// An empty family Guid on either side means no, so a label whose family can't be told, or a
// library without the built-in part, is rejected.
bool descendsFromBuiltIn(Library& library, KeynotesLabel& label) {
    const FamilyGuid family = label.getFamilyGuid();
    if (family.isEmpty())
        return false;
    const FamilyGuid builtIn = library.getFamilyGuid(KeynotesLabel::BuiltInPart);
    return !builtIn.isEmpty() && family.isSubtypeOf(builtIn);
}

} // namespace

// Only the outermost scope registers itself. A nested one leaves the pointer alone, so its
// creations fill the outer cache and its end doesn't cut that cache off early.
KeynotesLabel::FamilyCheckScope::FamilyCheckScope() : outermost(activeScope == nullptr) {
    if (outermost)
        activeScope = this;
}

KeynotesLabel::FamilyCheckScope::~FamilyCheckScope() {
    if (outermost)
        activeScope = nullptr;
}

// Gives null for another type code, for no library and for a part outside the built-in family;
// otherwise the caller owns the returned label.
Element* KeynotesLabel::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    Library* library = Host::instance().getLibrary();
    if (!library)
        return nullptr;
    // The label is built before it is accepted because its component and family are read through
    // it; the unique_ptr destroys it on rejection.
    auto label = std::make_unique<KeynotesLabel>(record, link);
    bool accepted = false;
    // The cache is keyed by the part's index alone, which identifies a part only within one
    // library, so labels from another library are checked without it.
    if (activeScope && label->getComponent().library == library) {
        // The family check runs only when the index is new: with 40 labels of one part in a scope,
        // the first decides and the other 39 reuse its answer, a refusal included.
        const auto [found, added] = activeScope->accepted.try_emplace(label->getComponent().index, false);
        if (added)
            found->second = descendsFromBuiltIn(*library, *label);
        accepted = found->second;
    } else {
        accepted = descendsFromBuiltIn(*library, *label);
    }
    return accepted ? label.release() : nullptr;
}

bool KeynotesLabel::collectNoteKeys(KeynoteList& keys) const {
    return appendNoteKeys(getParameters(), keys);
}

namespace {

// A piece of a long text: at most 255 bytes of whole characters, and so at most 255 characters.
constexpr int kPieceBytes = 255;

// The text cell (row, column); "" outside the parameter, which a read must not grow.
String cellOf(const StringParameter& parameter, std::uint64_t row, std::uint64_t column) {
    const std::uint64_t columns = parameter.getDim2();
    if (row >= parameter.getDim1() || column >= columns)
        return String();
    // Cells lie row after row: with 3 columns, row 2 and column 1 is value 2 * 3 + 1 = 7.
    return parameter.getValues()[std::size_t(row * columns + column)];
}

// Writes the cell, adding the rows and columns it needs; false when the parameter cannot hold it (a
// single value asked for a second row).
bool putCell(StringParameter& parameter, const String& text, std::uint64_t row, std::uint64_t column) {
    if (column >= parameter.getDim2())
        parameter.setDim2(column + 1);
    if (row >= parameter.getDim1())
        parameter.setDim1(row + 1);
    // The dimensions are read again because a parameter may not have taken the size it was asked
    // for.
    if (row >= parameter.getDim1() || column >= parameter.getDim2())
        return false;
    parameter.setText(text, row, column);
    return true;
}

// Null also when the parameter exists but holds no strings, so callers need a single test for both
// cases.
StringParameter* stringParameter(ParameterList& parameters, const char* name) {
    return dynamic_cast<StringParameter*>(parameters.findParameter(String(name)));
}

} // namespace

KeynotesLabel::KeynotesLabel(bool useToolDefaults)
    : Label(ComponentLink(String(PlacedPart), hostapi::libtype::Label, nullptr)) {
    if (!useToolDefaults)
        return;
    // The part's parameters first: the tool's values are copied onto them by name.
    getParameters();
    applyDefaultParameters(true, false, true, true);
}

// Silent suppresses only the alert; the result is the same either way.
bool KeynotesLabel::checkLibraryPart(bool silent) {
    if (getSource())
        return true;
    if (!silent)
        ErrorAlert().show(Host::instance().getResourceString(32524, 12));
    return false;
}

// All seven parameters are looked up before the first write, so a part lacking one is left
// untouched. A later failure returns false but keeps the cells already written.
bool KeynotesLabel::writeNote(const TaggedIndex& key, const Keynote& keynote, unsigned row) {
    ParameterList& parameters = getParameters();
    StringParameter* guids = stringParameter(parameters, "noteGUID");
    StringParameter* keys = stringParameter(parameters, "noteKey");
    StringParameter* titles = stringParameter(parameters, "noteTitle");
    StringParameter* descriptions = stringParameter(parameters, "noteDescription");
    StringParameter* references = stringParameter(parameters, "noteSpecReference");
    StringParameter* categoryKeys = stringParameter(parameters, "noteCategoryKey");
    StringParameter* categories = stringParameter(parameters, "noteCategory");
    if (!guids || !keys || !titles || !descriptions || !references || !categoryKeys || !categories)
        return false;

    bool written = putCell(*guids, key.getGuid().toString(), row, 0);
    // The call stands left of && so that it still runs after an earlier failure; swapped, one
    // failed cell would stop the rest from being written.
    written = putCell(*keys, keynote.getRecordName(), row, 0) && written;
    writeTextColumns(keynote.getCasedTitle(), *titles, row);
    writeTextColumns(keynote.getCasedDescription(), *descriptions, row);
    written = putCell(*references, keynote.getReference(), row, 0) && written;

    const KeynoteDatabase* database = findProjectKeynotes();
    if (!database)
        return false;
    CategoryPath path;
    if (!database->getCategoryPath(key, path))
        path.clear();
    // The path runs nearest first; the part shows the top level in column 0.
    std::uint64_t column = 0;
    // For a keynote in B, itself within A, the path is B, A, and walking it backwards puts A in
    // column 0 and B in column 1.
    for (auto entry = path.rbegin(); entry != path.rend(); ++entry, ++column) {
        written = putCell(*categoryKeys, entry->first, row, column) && written;
        written = putCell(*categories, entry->second, row, column) && written;
    }
    // Levels left from a deeper note in this row are blanked: with 4 columns and a path of 2,
    // columns 2 and 3 are emptied.
    for (; column < categoryKeys->getDim2(); ++column) {
        written = putCell(*categoryKeys, String(), row, column) && written;
        written = putCell(*categories, String(), row, column) && written;
    }
    return written;
}

// The category parameters are not sized here; writeNote grows them through putCell as it fills
// each row.
bool KeynotesLabel::setNoteCount(unsigned count) {
    ParameterList& parameters = getParameters();
    StringParameter* guids = stringParameter(parameters, "noteGUID");
    StringParameter* keys = stringParameter(parameters, "noteKey");
    StringParameter* titles = stringParameter(parameters, "noteTitle");
    StringParameter* descriptions = stringParameter(parameters, "noteDescription");
    StringParameter* references = stringParameter(parameters, "noteSpecReference");
    if (!guids || !keys || !titles || !descriptions || !references)
        return false;
    for (StringParameter* single : {guids, keys, titles, descriptions, references})
        single->setDim1(count);
    // With no notes, the cells of row 0 are blanked so that no text of a former note stays behind.
    if (count == 0) {
        for (StringParameter* oneColumn : {guids, keys, references}) {
            oneColumn->setDim2(1);
            oneColumn->setText(String(), 0, 0);
        }
        for (StringParameter* pieces : {titles, descriptions})
            for (std::uint64_t column = 0; column < pieces->getDim2(); ++column)
                pieces->setText(String(), 0, column);
    }
    if (Parameter* update = parameters.findParameter(String("updateSettings"));
        update && update->getType() == hostapi::paramtypeid::Integer && update->getDim1() > 0)
        update->setText(String("1"), 0, 0);
    return true;
}

bool KeynotesLabel::readNote(unsigned row, TaggedIndex& key, Keynote& keynote, CategoryPath& path) {
    key = TaggedIndex();
    keynote.clear();
    ParameterList& parameters = getParameters();
    StringParameter* guids = stringParameter(parameters, "noteGUID");
    StringParameter* keys = stringParameter(parameters, "noteKey");
    StringParameter* titles = stringParameter(parameters, "noteTitle");
    StringParameter* descriptions = stringParameter(parameters, "noteDescription");
    StringParameter* references = stringParameter(parameters, "noteSpecReference");
    if (!guids || !keys || !titles || !descriptions || !references)
        return false;
    // cellOf would give "" for a missing row, so the rows are checked first to tell an absent note
    // from an empty one.
    for (const StringParameter* single : {guids, keys, titles, descriptions, references})
        if (row >= single->getDim1())
            return false;

    key.setGuid(Guid(cellOf(*guids, row, 0)));
    keynote.setName(cellOf(*keys, row, 0));
    keynote.setTitle(readTextColumns(*titles, row));
    keynote.setDescription(readTextColumns(*descriptions, row));
    keynote.setReference(cellOf(*references, row, 0));

    path.clear();
    const StringParameter* categoryKeys = stringParameter(parameters, "noteCategoryKey");
    const StringParameter* categories = stringParameter(parameters, "noteCategory");
    if (!categoryKeys || !categories)
        return false;
    const std::uint64_t columns = std::min(categoryKeys->getDim2(), categories->getDim2());
    for (std::uint64_t column = 0; column < columns; ++column) {
        String categoryKey = cellOf(*categoryKeys, row, column);
        String title = cellOf(*categories, row, column);
        // The first level without a key or a title ends the path, which matches the blank columns
        // writeNote puts after the last level.
        if (categoryKey.isEmpty() || title.isEmpty())
            break;
        path.emplace_back(std::move(categoryKey), std::move(title));
    }
    return true;
}

// Replaces the database's contents with the label's notes. Rows that readNote refuses are skipped,
// and the category path is read but not stored.
bool KeynotesLabel::readNotes(KeynoteDatabase& database) {
    database.clear();
    const StringParameter* guids = stringParameter(getParameters(), "noteGUID");
    if (!guids)
        return false;
    const std::uint64_t rows = guids->getDim1();
    for (std::uint64_t row = 0; row < rows; ++row) {
        TaggedIndex key;
        Keynote read;
        CategoryPath path;
        if (!readNote(unsigned(row), key, read, path))
            continue;
        // A key met before reuses its record, so of two rows with the same Guid the later one's
        // texts win.
        std::shared_ptr<Keynote> record = key.isValid() ? database.findRecord(key, false) : nullptr;
        if (!record) {
            const TaggedIndex added = database.insertRecord(TaggedIndex(), String(), key);
            // The lookup uses the key insertRecord returned, since the row's own key may be
            // invalid.
            record = database.findRecord(added, false);
            if (!record)
                continue;
        }
        record->setName(read.getRecordName());
        record->setTitle(read.getTitle());
        record->setDescription(read.getDescription());
        record->setReference(read.getReference());
    }
    return true;
}

// Fills the row's existing columns and adds none, so text beyond the last column is dropped. With
// 3 columns, 600 ASCII characters become pieces of 255, 255 and 90.
void writeTextColumns(const String& text, StringParameter& parameter, unsigned row) {
    const std::uint64_t columns = parameter.getDim2();
    if (row >= parameter.getDim1() && !putCell(parameter, String(), row, 0))
        return;
    const int length = text.getLength();
    int start = 0;
    for (std::uint64_t column = 0; column < columns; ++column) {
        // Columns past the end of the text are emptied; otherwise readTextColumns would append the
        // tail of a longer, older text.
        if (start >= length) {
            parameter.setText(String(), row, column);
            continue;
        }
        String piece(text, unsigned(start), kPieceBytes);
        // Advances by the piece's real length, which can be under 255 where a whole character
        // would not fit.
        start += piece.getLength();
        parameter.setText(piece, row, column);
    }
}

String readTextColumns(const StringParameter& parameter, unsigned row) {
    String joined;
    for (std::uint64_t column = 0; column < parameter.getDim2(); ++column)
        joined += cellOf(parameter, row, column);
    return joined;
}

} // namespace keynotes
