#pragma once
// UserConfigurationMenu: a pop-up over the named records of a user database (a dialog's copy, not
// owned) with entries to add, rename and delete one: "Add Configuration…", "Rename "<name>"", "Delete
// "<name>"", a separator, then the current records by name. Choosing an entry runs it and selects the
// record it made, renamed or (after a delete) the first one; then, as when a record is chosen, the
// menu's subscribers see a change. New and changed names are asked for with a NameRequest whose filter
// refuses a name another record has.
#include <cstdint>
#include <vector>

#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/NameRequest.h"
#include "interface/PopupMenu.h"
#include "presets/UserDataDialog.h"
#include "presets/UserDataListView.h"

namespace kestrova {

namespace configmenutext {
constexpr int kAdd = 17;         // "Add Configuration…"
constexpr int kRename = 18;      // "Rename "
constexpr int kDelete = 19;      // "Delete "
constexpr int kNameTitle = 20;   // "Configuration Name"
constexpr int kNamePrompt = 21;  // "Enter a new(unique) confguration name:"
constexpr int kDefaultKept = 22; // "The default Configuration cannot be deleted, only renamed."
constexpr int kNameUsed = 10;    // "The name '$1' has already been used - please choose a unique name"
} // namespace configmenutext

template <class Database> class UserConfigurationMenu : public PopupMenu {
public:
    using Key = typename Database::KeyType;
    enum Action : std::int16_t { AddEntry, RenameEntry, DeleteEntry };
    static constexpr std::int16_t kFirstRecordItem = 4; // after the three entries and the separator

    // Refuses a name that a record other than the excluded one has.
    class NameFilter : public NameRequest::Filter {
    public:
        NameFilter(const Database& database, const Key& excluded) : database_(database), excluded_(excluded) {}
        bool check(const String& name, String& message) override {
            if (UserDatabaseKey<Key>::isNull(database_.findNameClash(name, excluded_)))
                return true;
            message = frameworkTextWith(userdbtext::kList, configmenutext::kNameUsed, name);
            return false;
        }

    private:
        const Database& database_;
        Key excluded_;
    };

    UserConfigurationMenu(const ControlLink& link, Database* database) : PopupMenu(link, 0), database_(database) {}
    UserConfigurationMenu(const UserConfigurationMenu&) = default;
    DialogControl* clone() const override { return new UserConfigurationMenu(*this); }

    // Rebuilds the entries with the record selected (the default record when it is not listed, else
    // the first record).
    void fill(const Key& selected) {
        deleteItems(0, getCount());
        keys_.clear();
        appendItem(frameworkText(userdbtext::kList, configmenutext::kAdd));
        appendItem(String());
        appendItem(String());
        insertSeparator(getCount());
        if (database_) {
            UserDataStatusFilter<Database> current(nullptr, 1);
            for (auto entry = database_->begin(); entry != database_->end(); ++entry) {
                if (!current.accept(*entry, typename Database::Pair()))
                    continue;
                keys_.push_back(entry->first);
                appendItem(entry->second->getRecordName());
            }
        }
        std::int16_t chosen = indexOf(selected);
        if (chosen < 0 && database_)
            chosen = indexOf(database_->getDefaultKey());
        if (chosen < 0 && !keys_.empty())
            chosen = kFirstRecordItem;
        selected_ = Key();
        if (chosen >= 0) {
            select(true, chosen);
            selected_ = keys_[std::size_t(chosen - kFirstRecordItem)];
        }
        updateEntries();
    }

    // The selected record's key (while an entry runs, the record it acts on); null when none is.
    const Key& getSelectedKey() const { return selected_; }
    Database* getDatabase() const { return database_; }

    // A chosen entry runs first, so that subscribers see the record it leaves selected.
    bool publish(Event& event) override {
        if (dynamic_cast<ItemEvent*>(&event)) {
            const std::int16_t chosen = selectedIndex(0);
            if (chosen >= AddEntry && chosen <= DeleteEntry) {
                runEntry(Action(chosen));
            } else if (chosen >= kFirstRecordItem && std::size_t(chosen - kFirstRecordItem) < keys_.size()) {
                selected_ = keys_[std::size_t(chosen - kFirstRecordItem)];
                updateEntries();
            }
        }
        return PopupMenu::publish(event);
    }

private:
    std::int16_t indexOf(const Key& key) const {
        if (UserDatabaseKey<Key>::isNull(key))
            return -1;
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key)
                return std::int16_t(kFirstRecordItem + i);
        return -1;
    }
    // The rename and delete entries name the selected record.
    void updateEntries() {
        const Key key = getSelectedKey();
        const auto record = database_ ? database_->findRecord(key, false) : nullptr;
        const String name = record ? record->getRecordName() : String();
        setText(entryText(configmenutext::kRename, name), RenameEntry);
        setText(entryText(configmenutext::kDelete, name), DeleteEntry);
    }
    static String entryText(int item, const String& name) {
        String text = frameworkText(userdbtext::kList, item);
        text += String("\"");
        text += name;
        text += String("\"");
        return text;
    }
    void runEntry(Action action) {
        Key selected = selected_;
        const auto record = database_ ? database_->findRecord(selected, false) : nullptr;
        if (!record) {
            fill(selected);
            return;
        }
        if (action == DeleteEntry) {
            if (database_->removeRecord(selected))
                selected = Key();
            else
                ErrorAlert().show(frameworkText(userdbtext::kList, configmenutext::kDefaultKept));
        } else {
            NameFilter filter(*database_, action == RenameEntry ? selected : Key());
            NameRequest request(&filter, frameworkText(userdbtext::kList, configmenutext::kNameTitle),
                                frameworkText(userdbtext::kList, configmenutext::kNamePrompt), record->getRecordName());
            const String name = request.getName();
            if (!request.isCancelled()) {
                if (action == RenameEntry) {
                    record->setName(name);
                } else {
                    selected = database_->insertRecord(selected, name, Key());
                    // The copy took the name of the record it copies.
                    if (const auto made = database_->findRecord(selected, false))
                        made->setName(name);
                }
            }
        }
        // After a delete the first record is selected.
        if (UserDatabaseKey<Key>::isNull(selected)) {
            fill(Key());
            if (!keys_.empty()) {
                select(true, kFirstRecordItem);
                selected_ = keys_.front();
                updateEntries();
            }
            return;
        }
        fill(selected);
    }

    Database* database_;
    std::vector<Key> keys_; // the records' keys in item order from kFirstRecordItem
    Key selected_;
};

} // namespace kestrova
