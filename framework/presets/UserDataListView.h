#pragma once
// The list views of user databases: class templates that bind a dialog control to a database and show the
// records a list of filters accepts.
//
// UserDataFilteredControl holds the filters (applied in the order added) and the keep-requested flag;
// UserDataControl the row map from a row's (or tree item's) user data to the key it shows, and the style
// rule; UserDataFlatControl the fill of flat (non-tree) controls; UserDataTreeView the fill of a tree
// view from a tree of records; UserDataListView is the multi-selection list of the database manager dialogs:
// one row per shown record, its name in the name column, cut records in italics, highlighted ones in red,
// and one selected row chosen by key or by position after each refill. Every appended row carries its
// row number counted from 1 as user data. Over a key list of a database (a UserIndexList) the same view
// shows the list's keys instead, one row per key, each row carrying its key's list position plus 1.
// UserDataStatusFilter keeps the records of the status that a status pop-up ("All", "Current", "Deleted") shows.
//
// Rows are 0-based; -1 stands for past-the-end (no row).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/ListControl.h"
#include "interface/PopupMenu.h"
#include "interface/TreeViewControl.h"
#include "interface/UserDataStringFilter.h"
#include "model/Project.h"
#include "presets/UserDatabase.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

namespace kestrova {

// A filter that reads a dialog control takes that reading once per refill rather than once per record:
// the view opens a pass before it asks the filter about the records and closes it after.
class UserDataFillPass {
public:
    virtual ~UserDataFillPass() = default;
    virtual void beginPass() = 0;
    virtual void endPass() = 0;
};

template <class Database> class UserDataFilteredControl {
public:
    using Key = typename Database::KeyType;
    using Pair = typename Database::Pair;
    using FilterPtr = typename Database::FilterPtr;
    using FilterList = typename Database::FilterList;

    virtual ~UserDataFilteredControl() = default;

    virtual void addFilter(const FilterPtr& filter) { filters.push_back(filter); }
    virtual void setKeepRequested(int keep) { keepRequested = keep; }
    // True when every filter accepts the pair, each asked with an empty second pair; an empty list
    // accepts all.
    virtual bool accept(const Pair& pair) const {
        const Pair none;
        for (const FilterPtr& filter : filters) {
            if (filter && !filter->accept(pair, none))
                return false;
        }
        return true;
    }
    virtual int getKeepRequested() const { return keepRequested; }
    virtual void clearFilters() { filters.clear(); }

protected:
    // Opens (or closes) the pass of every filter that reads a control.
    void passFilters(bool begin) const {
        for (const FilterPtr& filter : filters) {
            if (auto* pass = dynamic_cast<UserDataFillPass*>(filter.get()))
                begin ? pass->beginPass() : pass->endPass();
        }
    }

    FilterList filters;
    int keepRequested = 0;
};

// A key as a row map holds it: the traits' packed form where they give one (a plain value the map fills
// and drops without running a destructor per row, its Guid as the member guid), else the key itself.
template <class Traits, class Key> struct UserDataRowKey {
    using Type = Key;
    static const Key& pack(const Key& key) { return key; }
    static const Key& unpack(const Key& stored) { return stored; }
    static Guid guidOf(const Key& stored) { return Traits::guidOf(stored); }
};
template <class Traits, class Key>
requires requires {
    typename Traits::Packed;
}
struct UserDataRowKey<Traits, Key> {
    using Type = typename Traits::Packed;
    static Type pack(const Key& key) { return Traits::pack(key); }
    static Key unpack(const Type& stored) { return Traits::unpack(stored); }
    static Guid guidOf(const Type& stored) { return stored.guid; }
};

// Position is what a selection answers: a row (-1 none) for flat controls, an item iterator for trees.
template <class Database, class Position = std::int16_t>
class UserDataControl : public UserDataFilteredControl<Database> {
public:
    using Key = typename Database::KeyType;
    using Pair = typename Database::Pair;
    using Traits = UserDatabaseKey<Key>;

    // The user data selectByGuid looks for when there is no key to look for or nothing shows it; no
    // row or item carries it, so nothing is selected.
    static constexpr std::int64_t NoGuid = -3;
    // The user data that selectByRowData takes for "select nothing".
    static constexpr std::int64_t NoRowData = -4;

    // Selects what shows key (fallback when key is null), keys compared by Guid; nothing when both are
    // null or nothing shows it.
    virtual Position selectByGuid(const Key& key, const Key& fallback) {
        const Key& wanted = Traits::isNull(key) ? fallback : key;
        std::int64_t found = NoGuid;
        if (!Traits::isNull(wanted)) {
            const Guid guid = Traits::guidOf(wanted);
            for (const auto& [data, shown] : rowMap) {
                if (RowKey::guidOf(shown) == guid) {
                    found = std::int64_t(data);
                    break;
                }
            }
        }
        return selectByRowData(found);
    }
    // A cut record gets face bit 2 (italic), a highlighted one the colour red; true when either applied.
    virtual bool styleRow(const Pair& pair, TextStyle& style) {
        if (!pair.second)
            return false;
        bool changed = false;
        if (pair.second->isCut()) {
            style.setFaceBit2(true);
            changed = true;
        }
        if (pair.second->isSpecial()) {
            style.setColour(Colour(1.0, 0.0, 0.0, 1.0));
            changed = true;
        }
        return changed;
    }
    // Unless value is NoRowData, selects the first row or item whose user data equals it and gives it;
    // nothing (-1, the end) otherwise.
    virtual Position selectByRowData(std::int64_t value) = 0;
    virtual void clearRowMap() { rowMap.clear(); }
    virtual void setRowGuid(const Key& key, std::uint64_t rowData) {
        // Rows are appended in increasing order, so an entry usually goes at the end.
        if (rowMap.empty() || rowMap.back().first < rowData) {
            rowMap.emplace_back(rowData, RowKey::pack(key));
            return;
        }
        auto at = lowerRow(rowData);
        if (at != rowMap.end() && at->first == rowData)
            at->second = RowKey::pack(key);
        else
            rowMap.insert(at, {rowData, RowKey::pack(key)});
    }
    // The key mapped to the row data; null when none is.
    Key findRowGuid(std::uint64_t rowData) const {
        const auto at = lowerRow(rowData);
        return at != rowMap.end() && at->first == rowData ? Key(RowKey::unpack(at->second)) : Key();
    }

protected:
    using RowKey = UserDataRowKey<Traits, Key>;
    using RowMap = std::vector<std::pair<std::uint64_t, typename RowKey::Type>>; // ordered by row data
    typename RowMap::iterator lowerRow(std::uint64_t rowData) {
        return std::lower_bound(rowMap.begin(), rowMap.end(), rowData,
                                [](const auto& entry, std::uint64_t data) { return entry.first < data; });
    }
    typename RowMap::const_iterator lowerRow(std::uint64_t rowData) const {
        return std::lower_bound(rowMap.begin(), rowMap.end(), rowData,
                                [](const auto& entry, std::uint64_t data) { return entry.first < data; });
    }

    RowMap rowMap;
};

template <class Database> class UserDataFlatControl : public UserDataControl<Database> {
public:
    using Key = typename Database::KeyType;
    using Pair = typename Database::Pair;
    using SharedPairList = typename Database::SharedPairList;
    using Traits = UserDatabaseKey<Key>;

    virtual std::int16_t getRowCount() const = 0;

    // Refills the control from the database; the selected row (-1 none). The flat fill: every record the filters accept
    // (and the requested one with keep-requested) gets a row in name order; the requested record's row is selected,
    // else the row at preferredRow, else the last row. With a null key and no preferred row nothing is selected.
    virtual std::int16_t fill(Database& database, const Key& requested, std::int16_t preferredRow) {
        std::int16_t selected = -1, last = -1;
        const bool hasRequest = !Traits::isNull(requested);
        this->passFilters(true);
        // The order of the last refill is taken again while the database's revision is the same. The
        // records are asked in memory order (their names checked, the filters asked), and only then are the
        // rows appended in name order: a walk in name order would reach records that lie anywhere, a cache
        // and address-translation miss each. A renamed record makes the walk start again over a fresh sort.
        for (bool reuse = sorted.isCurrentFor(database);; reuse = false) {
            if (!reuse)
                sorted.take(database, getRecords(database));
            // Without a rename anywhere since the names were taken, they need no check.
            const bool check = reuse && sorted.renames != UserDataRecord::getRenameCount();
            if (chooseShown(check, hasRequest, requested)) {
                sorted.renames = UserDataRecord::getRenameCount();
                break;
            }
        }
        this->clearRowMap();
        const auto& pairs = *sorted.pairs;
        const std::size_t size = pairs.size();
        // The record of the styled row some rows ahead is fetched while the rows before it are appended (a
        // plain row reads only the sorted names).
        constexpr int Ahead = 8;
        std::size_t ahead = 0;
        for (int k = 0; k < Ahead && ahead < size; ++ahead)
            if (shown[ahead] == ShownStyled) {
                prefetchRecord(pairs[ahead].second.get());
                ++k;
            }
        for (std::size_t n = 0; n < size; ++n) {
            if (shown[n] == Hidden)
                continue;
            for (; ahead < size; ++ahead)
                if (shown[ahead] == ShownStyled) {
                    prefetchRecord(pairs[ahead++].second.get());
                    break;
                }
            const Pair& pair = pairs[n];
            // A plain row takes its name as sorted: the record itself is not read again in name order.
            const std::int16_t row =
                shown[n] == ShownPlain ? appendPlainRow(pair, sorted.nameOf(n)) : appendRow(pair, nullptr);
            if (row < 0)
                continue;
            this->setRowGuid(pair.first, rowDataOf(row));
            last = row;
            if (hasRequest && pair.first == requested)
                selected = row;
        }
        this->passFilters(false);
        if (hasRequest || preferredRow >= 0) {
            if (selected < 0)
                selected = preferredRow >= 0 && preferredRow < this->getRowCount() ? preferredRow : last;
            if (selected >= 0)
                selectRow(selected);
        }
        return selected;
    }
    // Appends a row for the pair (its name, or text when given); the new row, -1 when nothing was added.
    virtual std::int16_t appendRow(const Pair& pair, const String* text) = 0;
    // The same for a record whose row keeps the plain style, with its name's bytes.
    virtual std::int16_t appendPlainRow(const Pair& pair, std::string_view name) {
        const String text(name.data(), int(name.size()));
        return appendRow(pair, &text);
    }
    // Whether the record's row needs a style of its own (styleRow changes it); asked while the record is
    // read for the filters.
    virtual bool rowNeedsStyle(const Pair&) { return true; }
    // The database's records by lower-case name, equal names in key order. A refill sorts only when the
    // database or its records' names changed since the last one.
    virtual SharedPairList getRecords(Database& database) { return database.getSortedRecords(); }

    // The key shown in the row; null past-the-end and for user data that is negative or unmapped.
    Key getRecordKey(std::int16_t row) const {
        if (row < 0 || row >= this->getRowCount())
            return Key();
        const std::uint64_t data = rowData(row);
        if (std::int64_t(data) < 0)
            return Key();
        return this->findRowGuid(data);
    }
    // The same for the dialog: a past-the-end row stands for the first selected row.
    Key getSelectedRecordKey(std::int16_t row) const { return getRecordKey(row < 0 ? firstSelectedRow() : row); }
    // The position the row stands for, its user data less 1: in a key list the key's list position, in a
    // database fill the row's own number. -1 past-the-end.
    long getRecordIndex(std::int16_t row) const {
        if (row < 0 || row >= this->getRowCount())
            return -1;
        return long(rowData(row)) - 1;
    }

protected:
    // The sorted records of the last refill, with what they were sorted from: the database, its revision
    // and each sorted record's name. The pairs hold their records, so no record of them goes while kept.
    struct SortedRecords {
        const Database* database = nullptr;
        std::uint64_t instance = 0;
        std::uint64_t revision = 0;
        std::uint64_t renames = 0; // the rename count when the names were last known to be these
        SharedPairList pairs;
        std::string nameBytes;           // the names one after another
        std::vector<std::size_t> nameAt; // where each pair's name starts; one more for the end
        // The pairs with a record by the record's address, and where each is in pairs.
        std::vector<Pair> inMemory;
        std::vector<std::uint32_t> positions;

        // The same database with the same entries; the names are checked by the walk.
        bool isCurrentFor(const Database& db) const {
            return pairs && database == &db && instance == db.getInstance() && revision == db.getRevision();
        }
        void take(const Database& db, SharedPairList list) {
            database = &db;
            instance = db.getInstance();
            revision = db.getRevision();
            renames = UserDataRecord::getRenameCount();
            pairs = std::move(list);
            nameBytes.clear();
            nameAt.clear();
            nameAt.reserve(pairs->size() + 1);
            for (const Pair& pair : *pairs) {
                nameAt.push_back(nameBytes.size());
                if (pair.second)
                    nameBytes += userdb::bytesOf(pair.second->getRecordName());
            }
            nameAt.push_back(nameBytes.size());
            positions.clear();
            positions.reserve(pairs->size());
            for (std::size_t n = 0; n < pairs->size(); ++n)
                if ((*pairs)[n].second)
                    positions.push_back(std::uint32_t(n));
            std::sort(positions.begin(), positions.end(), [this](std::uint32_t a, std::uint32_t b) {
                return std::less<>()((*pairs)[a].second.get(), (*pairs)[b].second.get());
            });
            inMemory.clear();
            inMemory.reserve(positions.size());
            for (const std::uint32_t n : positions)
                inMemory.push_back((*pairs)[n]);
        }
        std::string_view nameOf(std::size_t n) const {
            return std::string_view(nameBytes).substr(nameAt[n], nameAt[n + 1] - nameAt[n]);
        }
        bool sameName(std::size_t n, const String& name) const {
            const std::size_t length = nameAt[n + 1] - nameAt[n];
            return std::size_t(name.getByteLength()) == length &&
                   std::memcmp(name.getText(), nameBytes.data() + nameAt[n], length) == 0;
        }
    };

    static std::uint64_t rowDataOf(std::int16_t row) { return std::uint64_t(row) + 1; }
    virtual std::uint64_t rowData(std::int16_t row) const = 0;
    virtual void selectRow(std::int16_t row) = 0;

    // Marks in shown the sorted records that get a row, asking the records in memory order; false when a
    // record's name is no longer the one sorted (check), and nothing is marked then.
    bool chooseShown(bool check, bool hasRequest, const Key& requested) {
        shown.assign(sorted.pairs->size(), 0);
        const auto& inMemory = sorted.inMemory;
        for (std::size_t i = 0; i < inMemory.size(); ++i) {
            if (i + 8 < inMemory.size())
                prefetchRecord(inMemory[i + 8].second.get());
            const std::size_t n = sorted.positions[i];
            const Pair& pair = inMemory[i];
            if (check && !sorted.sameName(n, pair.second->getRecordName()))
                return false;
            const bool isRequested = hasRequest && pair.first == requested;
            if ((this->keepRequested && isRequested) || this->accept(pair))
                shown[n] = rowNeedsStyle(pair) ? ShownStyled : ShownPlain;
        }
        return true;
    }
    // Fetches ahead the record's part that the filters and the row read (flags and name).
    static void prefetchRecord(const UserDataRecord* record) {
        if (!record)
            return;
        __builtin_prefetch(record);
        __builtin_prefetch(reinterpret_cast<const char*>(record) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(record) + 128);
    }
    virtual std::int16_t firstSelectedRow() const = 0;

    // By sorted position: whether the record gets a row in this refill, and whether its row is styled.
    static constexpr unsigned char Hidden = 0, ShownPlain = 1, ShownStyled = 2;
    SortedRecords sorted;
    std::vector<unsigned char> shown;
};

// What a list view shows: a database's records, or the keys of a key list of a database.
template <class Source> struct UserDataListSource {
    using Database = Source;
    static constexpr bool isKeyList = false;
};
template <class Source>
requires requires(const Source& list) {
    typename Source::SharedEntryList;
    list.getDatabase();
}
struct UserDataListSource<Source> {
    using Database = std::remove_pointer_t<decltype(std::declval<const Source&>().getDatabase())>;
    static constexpr bool isKeyList = true;
};

template <class Source>
class UserDataListView : public UserDataFlatControl<typename UserDataListSource<Source>::Database>, public ListControl {
public:
    using Database = typename UserDataListSource<Source>::Database;
    static constexpr bool IsKeyList = UserDataListSource<Source>::isKeyList;
    using Key = typename Database::KeyType;
    using Pair = typename Database::Pair;
    using Traits = UserDatabaseKey<Key>;

    // The size of a row's text style: 12 points in millimetres.
    static constexpr double RowTextSize = 4.2333333333336;

    // A column's layout: the control attached to it, its share of the proportional width, and its fixed
    // width, used when the share is (nearly) 0.
    struct ColumnSpec {
        DialogControl* control = nullptr;
        double share = 1.0;
        std::int16_t fixedWidth = 0;
        bool isFixed() const { return std::fabs(share) <= 1e-5; }
    };

    UserDataListView(const ControlLink& link, std::int16_t nameColumn, std::int16_t columnCount)
        : ListControl(link, 0, std::max<std::int16_t>(columnCount, 0), ListColumnStyle(40, 0)),
          specs(std::size_t(std::max<std::int16_t>(columnCount, 0))), nameColumn(nameColumn) {
        const double share = columnCount > 0 ? 1.0 / columnCount : 1.0;
        for (ColumnSpec& spec : specs)
            spec.share = share;
    }
    UserDataListView(const UserDataListView&) = default;
    ~UserDataListView() override = default;

    // The list refilled with drawing off: the flat fill, then the hook for the requested record.
    std::int16_t fill(Database& database, const Key& requested, std::int16_t preferredRow) override {
        enableDraw(false);
        resize(0, columns);
        const std::int16_t selected = UserDataFlatControl<Database>::fill(database, requested, preferredRow);
        // Only a record that exists: the lookup must not add a placeholder to the database.
        if (!Traits::isNull(requested))
            if (auto record = database.findRecord(requested, false))
                rowAdded(Pair(requested, record), selected);
        enableDraw(true);
        return selected;
    }
    // A key list refilled with drawing off: a row per key whose record the database (the list's own
    // without one) holds, in the list's order; sorted asks the list for its sorted order. The number of
    // rows.
    std::int16_t fillList(const Source& list, Database* database, bool sorted) requires IsKeyList {
        enableDraw(false);
        resize(0, columns);
        this->clearRowMap();
        const auto entries = list.getRecords(sorted, database);
        for (const auto& [position, record] : *entries)
            insertRow(Pair(list[position], record), position);
        enableDraw(true);
        return count;
    }
    // A key list refilled with drawing off from the records the database holds, of any class: a row per
    // key whose record exists and that every filter accepts (with keep-requested, the key at selected
    // always), in the list's order. A key without a record gets no row and adds nothing to the database.
    // The row of the selected position is selected; the selected row, -1 when none.
    std::int16_t fillKeys(const Source& list, const Database& database, long selected) requires IsKeyList {
        return fillPairs(
            list.size(),
            [&](std::size_t position) { return Pair(list[position], database.findRecord(list[position], false)); },
            selected);
    }
    // fillKeys over pairs the caller has looked up already: pairAt(position) gives the key and record of
    // each position below count.
    template <class PairAt> std::int16_t fillPairs(std::size_t count, PairAt&& pairAt, long selected) {
        enableDraw(false);
        resize(0, columns);
        this->clearRowMap();
        this->passFilters(true);
        std::int16_t selectedRow = -1;
        for (std::size_t position = 0; position < count; ++position) {
            const Pair& pair = pairAt(position);
            if (!pair.second)
                continue;
            const bool isSelected = selected >= 0 && position == std::size_t(selected);
            if (!(this->keepRequested && isSelected) && !this->accept(pair))
                continue;
            const std::int16_t row = insertRow(pair, position);
            if (row >= 0 && isSelected)
                selectedRow = row;
        }
        this->passFilters(false);
        if (selectedRow >= 0)
            select(true, selectedRow);
        enableDraw(true);
        return selectedRow;
    }
    // Appends the row of a key list's key at its list position: the record's display text in the name
    // column, a cut record's style, the position plus 1 as user data. The new row; -1 when the key has no
    // record or no row could be added.
    virtual std::int16_t insertRow(const Pair& pair, std::size_t position) {
        if (!pair.second || !appendRows(1))
            return -1;
        const std::int16_t row = std::int16_t(count - 1);
        String text;
        pair.second->getDisplayName(text);
        setCellText(text, row, nameColumn);
        setUserData(std::uint64_t(position) + 1, row);
        this->setRowGuid(pair.first, std::uint64_t(position) + 1);
        if (this->styleRow(pair, rowStyle)) {
            setTextStyle(rowStyle, row, nameColumn);
            rowStyle = TextStyle(0, RowTextSize);
        }
        return row;
    }
    // Selects the row of the key list position; -1 when no row shows it.
    std::int16_t selectPosition(std::size_t position) { return selectByRowData(std::int64_t(position) + 1); }

    std::int16_t selectByRowData(std::int64_t value) override {
        if (value == this->NoRowData)
            return -1;
        for (std::int16_t row = 0; row < count; ++row) {
            if (getUserData(row) == std::uint64_t(value)) {
                select(true, row);
                return row;
            }
        }
        return -1;
    }
    std::int16_t getRowCount() const override { return count; }
    std::int16_t appendRow(const Pair& pair, const String* text) override {
        if (!pair.second)
            return -1;
        return addRow(pair, userdb::bytesOf(text ? *text : pair.second->getRecordName()), true);
    }
    std::int16_t appendPlainRow(const Pair& pair, std::string_view name) override {
        return pair.second ? addRow(pair, name, false) : std::int16_t(-1);
    }
    bool rowNeedsStyle(const Pair& pair) override {
        if (!this->styleRow(pair, probeStyle))
            return false;
        probeStyle = TextStyle(0, RowTextSize);
        return true;
    }
    // The given control becomes the name column's; every column with a control is linked to it.
    virtual void setColumnControl(DialogControl* control) {
        if (control && nameColumn >= 0 && std::size_t(nameColumn) < specs.size())
            specs[std::size_t(nameColumn)].control = control;
        for (std::size_t c = 0; c < specs.size(); ++c) {
            if (specs[c].control)
                ListControl::setColumnControl(specs[c].control, std::int16_t(c));
        }
    }
    using ListControl::setColumnControl;
    // Called after a row was added, and after a refill for the requested record; nothing here.
    virtual void rowAdded(const Pair&, std::int16_t) {}

    // Lays the columns out over the list's width: fixed columns first, then the shares of what is left.
    virtual void fitColumns() {
        enableDraw(false);
        const std::int16_t n = columns;
        std::int16_t available = std::int16_t(getWidth(0) - 4 * n - 26);
        std::int16_t proportional = available;
        for (const ColumnSpec& spec : specs) {
            if (spec.isFixed())
                proportional = std::int16_t(proportional - spec.fixedWidth);
        }
        for (std::int16_t c = 0; c < n && std::size_t(c) < specs.size(); ++c) {
            const ColumnSpec& spec = specs[std::size_t(c)];
            std::int16_t width = spec.fixedWidth;
            if (!spec.isFixed()) {
                width = std::int16_t(spec.share * std::max<std::int16_t>(proportional, 0));
                width = std::max<std::int16_t>(std::min(width, available), 0);
            }
            setColumnStyle(ListColumnStyle(width, 0), c);
            if (spec.control)
                spec.control->setWidth(width);
            available = std::int16_t(available - width);
        }
        setColumnGap(4);
        enableDraw(true);
    }
    // A share of (nearly) 0 makes the column fixed at fixedWidth.
    void setColumnLayout(std::int16_t column, double share, std::int16_t fixedWidth) {
        if (column < 0 || std::size_t(column) >= specs.size())
            return;
        specs[std::size_t(column)].share = share;
        specs[std::size_t(column)].fixedWidth = fixedWidth;
    }
    const ColumnSpec& getColumnSpec(std::int16_t column) const { return specs.at(std::size_t(column)); }
    std::int16_t getNameColumn() const { return nameColumn; }

    void grow(const ScreenPoint& growth, std::int16_t index = 0) override {
        ListControl::grow(growth, index);
        fitColumns();
    }
    void moveAndGrow(const ScreenPoint& growth, const ScreenPoint& delta, std::int16_t index = 0) override {
        ListControl::moveAndGrow(growth, delta, index);
        fitColumns();
    }
    DialogControl* clone() const override { return new UserDataListView(*this); }

protected:
    std::uint64_t rowData(std::int16_t row) const override { return getUserData(row); }
    void selectRow(std::int16_t row) override { select(true, row); }
    std::int16_t firstSelectedRow() const override {
        const std::uint16_t row = getSelected(0);
        return row == 0xFFFF ? std::int16_t(-1) : std::int16_t(row);
    }

private:
    // A row with the name's bytes; styled asks styleRow for its style.
    std::int16_t addRow(const Pair& pair, std::string_view name, bool styled) {
        if (!appendRows(1))
            return -1;
        const std::int16_t row = std::int16_t(count - 1);
        // A column without an editor keeps no value: its cell text is all the string value sets.
        if (findColumnProxy(nameColumn) || nameColumn < 0 || nameColumn >= columns)
            setValue(StringSetting(String(name.data(), int(name.size()))), row, nameColumn);
        else
            setCellText(name, row, nameColumn);
        setUserData(this->rowDataOf(row), row);
        // The prepared plain style, set back after a row that changed it.
        if (styled && this->styleRow(pair, rowStyle)) {
            setTextStyle(rowStyle, row, nameColumn);
            rowStyle = TextStyle(0, RowTextSize);
        }
        rowAdded(pair, row);
        return row;
    }

    TextStyle rowStyle{0, RowTextSize};
    TextStyle probeStyle{0, RowTextSize}; // what rowNeedsStyle hands styleRow, set back after a change
    std::vector<ColumnSpec> specs;
    std::int16_t nameColumn;
};

// The tree flavour: a tree view showing a tree of records. Tree names the key, entry (Pair) and filter
// types a database names, and gives its vertices: getRoot, entryAt (a vertex's entry in place),
// getVertexCount, the visibility mark (clearVisible, setVisible, isVisible) and getLayout (the vertices in
// the order of a walk that finishes each after all its descendants, and each one's children as a range
// of one list, kept by the tree while its shape stays). Every registered item carries its own item id as
// user data, so the row map is keyed by item id. The fill deletes and remakes every item; a vertex is
// shown when the filters accept it or, for a vertex with children, when a child is shown (or, keeping
// matching categories, when it is accepted itself).
template <class Tree>
class UserDataTreeView : public UserDataControl<Tree, TreeViewControl::iterator>, public TreeViewControl {
public:
    using Key = typename Tree::KeyType;
    using Pair = typename Tree::Pair;
    using Record = typename Pair::second_type::element_type;
    using Traits = UserDatabaseKey<Key>;
    using iterator = TreeViewControl::iterator;
    using const_iterator = TreeViewControl::const_iterator;

    // The size of an item's text style: 12 points in millimetres.
    static constexpr double ItemTextSize = 4.2333333333336;

    UserDataTreeView(const ControlLink& link, bool keepMatchingCategories)
        : TreeViewControl(link), keepMatchingCategories(keepMatchingCategories) {}
    UserDataTreeView(const UserDataTreeView&) = default;
    ~UserDataTreeView() override = default;

    // The walks (mode 0 every item depth first from the root item, 1 the root's children, 2 the
    // selected items). The control's own begin, end and last are these.
    virtual const_iterator cbegin(int mode = 0) const { return TreeViewControl::begin(mode); }
    const_iterator begin(int mode = 0) const override { return cbegin(mode); }
    iterator begin(int mode = 0) override { return TreeViewControl::begin(mode); }
    virtual const_iterator cend() const { return TreeViewControl::end(); }
    const_iterator end() const override { return cend(); }
    iterator end() override { return TreeViewControl::end(); }
    // The last item of the depth-first walk.
    virtual const_iterator clast() const { return TreeViewControl::last(0); }
    const_iterator last(int mode = 0) const override { return mode == 0 ? clast() : TreeViewControl::last(mode); }
    iterator last(int mode = 0) override { return TreeViewControl::last(mode); }

    // Remakes every item from the tree with drawing off, the root item first (named after the project),
    // and selects the item of requested (by Guid), else the hint, else the last item. Nothing is
    // selected for a null key and a hint at the end. The selected item, or the end.
    virtual iterator rebuild(Tree& tree, const Key& requested, const iterator& hint) {
        const bool select = !Traits::isNull(requested) || !hint.atEnd();
        enableDraw(false);
        clear();
        this->clearRowMap();
        Node* rootItem = getRoot();
        if (!rootItem) {
            enableDraw(true);
            return end();
        }
        rootItem->setText(projectTitle());
        markVisible(tree);
        iterator chosen = fillFrom(tree, iteratorAt(rootItem->getTreeItem()), requested);
        enableDraw(true);
        if (select) {
            if (chosen.atEnd())
                chosen = hint;
            if (chosen.atEnd() && getCount() > 0)
                chosen = last();
            if (!chosen.atEnd())
                selectItem(chosen);
        }
        return chosen;
    }
    // Walks every item; selects the first whose user data is value and gives it. The end for NoRowData
    // and when no item carries it.
    iterator selectByRowData(std::int64_t value) override {
        if (value == this->NoRowData)
            return end();
        for (iterator it = begin(0); !it.atEnd(); ++it) {
            if (it->getUserData() == std::uintptr_t(value)) {
                iterator found = iteratorAt(it->getTreeItem());
                selectItem(found);
                return found;
            }
        }
        return end();
    }
    virtual std::int32_t itemCount() const { return getCount(); }
    // A new last child of parent showing text, else the record's display name. Registered (with a key)
    // it carries its own item id as user data, maps it to the key and takes the record's style.
    virtual iterator insertItem(const iterator& parent, const Pair& entry, bool registerItem, const String* text) {
        return text ? insertItemWithText(parent, entry, registerItem, text->getText(),
                                         std::size_t(text->getByteLength()))
                    : insertItemWithText(parent, entry, registerItem, nullptr, 0);
    }
    virtual void selectItem(const iterator& item) {
        if (!item.atEnd())
            item->select(true);
    }
    // Only the root item is expanded at every fill.
    virtual bool isExpanded(const iterator& item) const { return isRootItem(item); }
    // Whether the item is the control's root item (known to the control: no host call).
    bool isRootItem(const const_iterator& item) const { return !item.atEnd() && isRootItem(*item); }
    bool isRootItem(const iterator& item) const { return !item.atEnd() && isRootItem(*item); }
    bool isRootItem(const Node& item) const {
        const Node* rootItem = getRoot();
        return rootItem && rootItem->getTreeItem() == item.getTreeItem();
    }
    // The item's own key (with includeSelf, or when it is a leaf) and the keys of every leaf item below
    // it, depth first; items without a key add none.
    virtual std::vector<Key> collectKeys(const iterator& item, bool includeSelf) const {
        std::vector<Key> keys;
        if (item.atEnd())
            return keys;
        std::vector<std::pair<std::int32_t, bool>> stack{{item->getTreeItem(), includeSelf}};
        while (!stack.empty()) {
            const auto [id, self] = stack.back();
            stack.pop_back();
            const Node node(link, id);
            std::vector<std::int32_t> children;
            for (iterator child = node.firstChild(); !child.atEnd(); ++child)
                children.push_back(child->getTreeItem());
            const Key key = keyOf(node);
            if (!Traits::isNull(key) && (self || children.empty()))
                keys.push_back(key);
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                stack.emplace_back(*c, false);
        }
        return keys;
    }
    // The key registered for the item; null at the end and for items without one (groups, the root).
    Key getKey(const const_iterator& item) const { return item.atEnd() ? Key() : keyOf(*item); }
    // The same for the first selected item when item is at the end.
    Key getSelectedKey(const iterator& item) const { return getKey(item.atEnd() ? begin(2) : const_iterator(item)); }
    bool getKeepMatchingCategories() const { return keepMatchingCategories; }

    DialogControl* clone() const override { return new UserDataTreeView(*this); }

protected:
    // The root item's text: the project's name, else its file's name, else "Untitled".
    static String projectTitle() {
        Project* project = Host::instance().getProject();
        String title = project ? project->getName() : String();
        if (title.isEmpty() && project) {
            const std::unique_ptr<DataFile> file(project->getProjectFile());
            if (file)
                title = file->getName();
        }
        if (title.isEmpty())
            title = Host::instance().getResourceString(32703, 16);
        return title;
    }
    Key keyOf(const Node& node) const { return this->findRowGuid(std::uint64_t(node.getUserData())); }
    // insertItem with the text as byteCount bytes of well-formed UTF-8; without bytes the record's
    // display name.
    iterator insertItemWithText(const iterator& parent, const Pair& entry, bool registerItem, const char* bytes,
                                std::size_t byteCount) {
        iterator item = parent->appendChild();
        if (item.atEnd())
            return end();
        if (bytes) {
            item->setText(bytes, byteCount);
        } else if (entry.second) {
            entry.second->getDisplayName(itemText);
            item->setText(itemText);
        }
        if (registerItem && !Traits::isNull(entry.first)) {
            const auto id = std::uint64_t(std::uint32_t(item->getTreeItem()));
            item->setUserData(std::uintptr_t(id));
            this->setRowGuid(entry.first, id);
            // The prepared plain style, set back after an item that changed it.
            if (this->styleRow(entry, itemStyle)) {
                item->setTextStyle(itemStyle);
                itemStyle = TextStyle(0, ItemTextSize);
            }
        }
        return item;
    }

    // Before the visibility pass (the filters' passes are open): a view that decides vertices from what it
    // keeps per vertex gets it ready here.
    virtual void preparePass(Tree&) {}
    // Whether a filled item, its children in, is expanded: when isExpanded says so or its record is
    // marked. A view that keeps the mark per vertex answers without reading the record.
    virtual bool isExpandedAfterFill(Tree&, long /*vertex*/, const iterator& item, const Record* record) {
        return isExpanded(item) || (record && record->isMarked());
    }
    // Whether a vertex is shown on its own account: a leaf when it has a key, a record and the filters'
    // acceptance; a vertex with children (asked when keeping matching categories) when the filters accept
    // it. Refusing by any one filter refuses it, as accept does.
    virtual bool acceptVertex(Tree& tree, long vertex, bool leaf) {
        const Pair& entry = tree.entryAt(vertex);
        if (leaf)
            return !Traits::isNull(entry.first) && entry.second && this->accept(entry);
        return this->accept(entry);
    }

    // One pass after the descendants of every vertex: a leaf is visible when acceptVertex says so; a vertex
    // with children when a child is, or (keeping matching categories) when acceptVertex says so. It reads
    // the tree's flat layout, not its edge lists.
    void markVisible(Tree& tree) {
        const auto& layout = tree.getLayout();
        tree.clearVisible();
        this->passFilters(true);
        preparePass(tree);
        for (const std::uint32_t v : layout.finished) {
            const auto [first, end] = layout.childRanges[v];
            bool visible = false;
            for (std::uint32_t c = first; c != end && !visible; ++c)
                visible = tree.isVisible(long(layout.children[c]));
            if (!visible && (first == end || keepMatchingCategories))
                visible = acceptVertex(tree, long(v), first == end);
            if (visible)
                tree.setVisible(long(v), true);
        }
        this->passFilters(false);
    }

    // Inserts the visible vertices below the root vertex, depth first, children in the tree's order, on
    // an explicit stack; each item is expanded once its children are in. The item of requested, or the end.
    iterator fillFrom(Tree& tree, const iterator& rootItem, const Key& requested) {
        iterator chosen = end();
        const long root = tree.getRoot();
        if (root < 0)
            return chosen;
        const auto& layout = tree.getLayout();
        const bool hasRequest = !Traits::isNull(requested);
        const Guid wanted = hasRequest ? Traits::guidOf(requested) : Guid();
        // A vertex whose item is in, with the next of its children to take.
        struct Frame {
            iterator item;
            const Record* record;
            long vertex;
            std::uint32_t next, end;
        };
        std::vector<Frame> stack;
        // Unset again however the fill ends.
        struct Filling {
            const typename Tree::Layout*& layout;
            long& vertex;
            ~Filling() {
                layout = nullptr;
                vertex = -1;
            }
        } filling{fillingLayout, fillingVertex};
        fillingLayout = &layout;
        const auto rootChildren = layout.childRanges[std::size_t(root)];
        stack.push_back(
            Frame{rootItem, tree.entryAt(root).second.get(), root, rootChildren.first, rootChildren.second});
        while (!stack.empty()) {
            Frame& top = stack.back();
            while (top.next != top.end && !tree.isVisible(long(layout.children[top.next])))
                ++top.next;
            if (top.next == top.end) {
                if (isExpandedAfterFill(tree, top.vertex, top.item, top.record))
                    top.item->expand(true);
                stack.pop_back();
                continue;
            }
            const long child = long(layout.children[top.next++]);
            const Pair& entry = tree.entryAt(child);
            // The entries likely wanted next, the child's first child and its next sibling, are fetched
            // while the child's item is made: in a large tree they are rarely in the cache.
            const auto below = layout.childRanges[std::size_t(child)];
            const auto fetch = [&](std::uint32_t vertex) {
                const Pair& ahead = tree.entryAt(long(vertex));
                __builtin_prefetch(&ahead.first);
                __builtin_prefetch(&ahead.second);
            };
            if (below.first != below.second)
                fetch(layout.children[below.first]);
            if (top.next != top.end)
                fetch(layout.children[top.next]);
            fillingVertex = child;
            iterator item = insertItem(top.item, entry, true, nullptr);
            if (item.atEnd())
                continue; // nothing to hang its subtree on
            if (hasRequest && chosen.atEnd() && Traits::guidOf(entry.first) == wanted)
                chosen = item;
            stack.push_back(Frame{std::move(item), entry.second.get(), child, below.first, below.second});
        }
        return chosen;
    }
    // Whether the vertex being inserted has children in the tree, visible or not.
    bool fillingHasChildren() const {
        if (fillingVertex < 0 || !fillingLayout)
            return false;
        const auto range = fillingLayout->childRanges[std::size_t(fillingVertex)];
        return range.first != range.second;
    }

    bool keepMatchingCategories;
    // The vertex whose item a fill is inserting, -1 outside: insertItem can read it without a key lookup.
    long fillingVertex = -1;
    // The layout fillFrom walks, while it does.
    const typename Tree::Layout* fillingLayout = nullptr;
    TextStyle itemStyle{0, ItemTextSize}; // what insertItem hands styleRow, set back after a change
    String itemText;                      // the display name insertItem shows, its block kept for the next
};

// Keeps the records of a status: 0 all, 1 current (not cut), 2 deleted (cut). The status is the pop-up's
// choice, or the fixed status without a pop-up; any other value counts as all. A pair without a record
// is refused.
template <class Database> class UserDataStatusFilter : public Database::Filter, public UserDataFillPass {
public:
    using Pair = typename Database::Pair;

    UserDataStatusFilter(const UserDataStatusMenu* menu, std::int16_t fixedStatus)
        : menu(menu), fixedStatus(fixedStatus) {}

    bool accept(const Pair& candidate, const Pair&) const override {
        return candidate.second && acceptsCut(candidate.second->isCut());
    }
    // Whether a record of that cut mark is kept.
    bool acceptsCut(bool cut) const {
        const std::int16_t status = inPass ? passStatus : currentStatus();
        return !((status == 1 && cut) || (status == 2 && !cut));
    }
    void beginPass() override {
        passStatus = currentStatus();
        inPass = true;
    }
    void endPass() override { inPass = false; }

private:
    std::int16_t currentStatus() const {
        const std::int16_t status = menu ? menu->getStatus() : fixedStatus;
        return status < 0 || status > 2 ? std::int16_t(0) : status;
    }

    const UserDataStatusMenu* menu; // a control of the dialog, which outlives the filter's use
    std::int16_t fixedStatus;
    bool inPass = false;
    std::int16_t passStatus = 0;
};

// A record filter over a shared text filter (the search text and its match mode), which the dialog
// that owns the text field sets; the concrete filter says which texts of a record it matches.
template <class Database> class UserDatabaseStringFilter : public Database::Filter {
public:
    explicit UserDatabaseStringFilter(std::shared_ptr<UserDataStringFilter> filter) : filter(std::move(filter)) {}
    const std::shared_ptr<UserDataStringFilter>& getStringFilter() const { return filter; }

protected:
    std::shared_ptr<UserDataStringFilter> filter;
};

} // namespace kestrova
