#pragma once
// UserIndexList: an ordered list of record keys of one user database (duplicates and null keys allowed),
// stored as one "index" element per key, turned into the records it names and sorted by name. It holds
// no records. Its database is the one given, else the project's package of the Database's code, looked
// up at each use (Database::kPackageCode).
#include "Src/Environment/Event.h"
#include "Src/Environment/Host.h"
#include "model/Project.h"
#include "presets/UserDatabase.h"
#include "shipping/PackageSupport.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrova {

template <class Record, class Database>
class UserIndexList : public std::vector<typename Database::KeyType>, public XMLArray {
public:
    using Key = typename Database::KeyType;
    using Keys = std::vector<Key>;
    using RecordPtr = std::shared_ptr<Record>;
    using Entry = std::pair<std::size_t, RecordPtr>; // position in the list, record (empty when absent)
    using EntryList = std::vector<Entry>;
    using SharedEntryList = std::shared_ptr<EntryList>;

    // A reply carrying a list (a command that lets the user choose records answers with one).
    class Message : public kestrova::Message {
    public:
        explicit Message(std::shared_ptr<UserIndexList> list) : list_(std::move(list)) {}
        // The clone shares the list.
        Message* clone() const override { return new Message(list_); }
        const std::shared_ptr<UserIndexList>& getList() const { return list_; }

    private:
        std::shared_ptr<UserIndexList> list_;
    };

    // Keeps the list of the last reply that is a Message of this instance; other replies change nothing.
    class Receiver : public kestrova::Receiver {
    public:
        void receive(boost::shared_ptr<kestrova::Message> message) override {
            if (auto* reply = dynamic_cast<Message*>(message.get()))
                list_ = reply->getList();
        }
        const std::shared_ptr<UserIndexList>& getList() const { return list_; }

    private:
        std::shared_ptr<UserIndexList> list_;
    };

    explicit UserIndexList(Database* database = nullptr, const char* name = "indexList")
        : database_(database), name_(name) {}
    UserIndexList(const UserIndexList& other)
        : Shipping(other), XMLShipping(other), Keys(other), XMLArray(other), database_(other.database_),
          name_(other.name_) {}
    UserIndexList& operator=(const UserIndexList& other) {
        Keys::operator=(other);
        database_ = other.database_;
        name_ = other.name_;
        return *this;
    }

    // One (position, record) pair per key; a key without a record gives an empty record. Sorted: stably
    // by lower-case name, empty records first, equal names in list order. Without a database (argument,
    // the list's own, or the project's) the list is empty.
    virtual SharedEntryList getRecords(bool sorted, Database* database = nullptr) const {
        auto entries = std::make_shared<EntryList>();
        Database* used = findDatabase(database);
        if (!used)
            return entries;
        entries->reserve(this->size());
        for (std::size_t i = 0; i < this->size(); ++i)
            entries->emplace_back(i, asRecord(used->getRecord((*this)[i], false)));
        if (sorted) {
            userdb::sortByLowerName(
                *entries, [](const Entry& e) { return e.second != nullptr; },
                [](const Entry& e) -> const String& { return e.second->getRecordName(); });
        }
        return entries;
    }
    // The record of the key at position; empty past the end or without a database.
    virtual RecordPtr getRecord(std::size_t position) const {
        Database* used = findDatabase(nullptr);
        if (!used || position >= this->size())
            return RecordPtr();
        return asRecord(used->getRecord((*this)[position], false));
    }

    Database* getDatabase() const { return database_; }
    void setDatabase(Database* database) { database_ = database; }

    // The lattice: one "index" element per key; reading one appends a key.
    const char* getName() const override { return name_; }
    void setName(const char* name) override { name_ = name; }
    std::uint64_t getCount() const override { return this->size(); }
    Shipping* makeMember(std::uint64_t position, bool attributePass) override {
        if (attributePass || position >= this->size())
            return nullptr;
        return UserDatabaseKey<Key>::makeProxy(&(*this)[static_cast<std::size_t>(position)], kIndexTag);
    }
    Shipping* makeItem(const String& name, const String&) override {
        if (!(name == kIndexTag))
            return nullptr;
        this->emplace_back();
        return makeMember(this->size() - 1, false);
    }
    // The reader clears the list before it reads into it: every key goes.
    void clear() override { Keys::clear(); }
    bool validate() override { return true; }

protected:
    // The database's record as the list's record class: empty when it is of another class (a list of
    // notes in a database of many kinds of preset).
    static RecordPtr asRecord(const typename Database::RecordPtr& record) {
        if constexpr (std::is_same_v<Record, typename Database::RecordType>)
            return record;
        else
            return std::dynamic_pointer_cast<Record>(record);
    }
    Database* findDatabase(Database* given) const {
        if (given)
            return given;
        if (database_)
            return database_;
        Project* project = Host::instance().getProject();
        return project ? dynamic_cast<Database*>(project->findPackage(Database::kPackageCode)) : nullptr;
    }

private:
    static constexpr const char* kIndexTag = "index";

    Database* database_;
    const char* name_;
};

} // namespace kestrova
