#pragma once
// UserDatabase::FilteredProxy: the view through which a database is exported and imported. Written, it
// gives the database's own XML with only the records every filter accepts; read, it merges every
// accepted record into the database (mergeRecord) instead of storing it blindly. The database must
// outlive the view. Included at the end of UserDatabase.h.
#include "presets/UserDatabase.h"

namespace kestrova {

template <class Record, class Database, class Collection, class Key>
class UserDatabase<Record, Database, Collection, Key>::FilteredProxy : public XMLAssemblyProxy {
public:
    using Owner = UserDatabase<Record, Database, Collection, Key>;

    // The view's "records": the database's records, filtered when written and merged when read.
    class RecordProxy : public XMLMapProxy {
    public:
        explicit RecordProxy(FilteredProxy* view) : XMLMapProxy(&view->database_->records_), view_(view) {}
        RecordProxy(const RecordProxy&) = delete;
        RecordProxy& operator=(const RecordProxy&) = delete;

        // The pair's key and the record the database holds under it (none for a null key); null when
        // the item is no pair.
        XMLPair* readKey(Shipping* item, Pair& out) const {
            auto* pair = dynamic_cast<XMLPair*>(item);
            if (!pair)
                return nullptr;
            if (auto* key = dynamic_cast<UnitKey*>(pair->getKey())) {
                out.first = key->getKey();
                if (!KeyTraits::isNull(out.first))
                    out.second = view_->database_->getRecord(out.first, false);
            }
            return pair;
        }

        // A record the filters refuse gives no member, so it is not written.
        Shipping* makeMember(std::uint64_t index, bool attributePass) override {
            Shipping* member = bound_->makeMember(index, attributePass);
            if (attributePass || !member)
                return member;
            Pair stored;
            if (readKey(member, stored) && stored.second && !view_->accept(stored, Pair())) {
                delete member;
                return nullptr;
            }
            return member;
        }
        // Each record read that the filters accept goes to the database's merge rule; refused records
        // are dropped. The read always goes on.
        bool insertItem(Shipping* item) override {
            Pair existing;
            auto* pair = dynamic_cast<RecordPair*>(readKey(item, existing));
            if (!pair || !pair->getRecord())
                return true;
            const Pair incoming(existing.first, pair->takeRecord());
            if (!view_->accept(incoming, existing))
                return true;
            // Names stay indexed for the rest of this read, so that numbering does not walk every entry
            // for every record.
            if (!indexScope_)
                indexScope_ = std::make_unique<NameIndexScope>(*view_->database_);
            view_->database_->mergeRecord(incoming);
            return true;
        }

    private:
        FilteredProxy* view_;
        std::unique_ptr<NameIndexScope> indexScope_;
    };

    FilteredProxy(Owner* database, const FilterList& filters)
        : XMLAssemblyProxy(database), filters_(filters), database_(database) {}
    FilteredProxy(const FilteredProxy&) = delete;
    FilteredProxy& operator=(const FilteredProxy&) = delete;

    // "default" and "records" as the database names them; "records" is the view's own.
    Shipping* findMember(const String& name, const String&) override {
        if (name == Owner::kTags[0])
            return makeMember(0, false);
        if (name == Owner::kTags[1])
            return makeMember(1, false);
        return nullptr;
    }
    // True when every filter accepts the pair: asked in list order, the first refusal ends it; empty
    // entries are skipped, so an empty list accepts everything.
    virtual bool accept(const Pair& candidate, const Pair& other) const {
        for (const FilterPtr& filter : filters_) {
            if (filter && !filter->accept(candidate, other))
                return false;
        }
        return true;
    }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (index == 1)
            return new RecordProxy(this);
        return database_->makeMember(index, attributePass);
    }

    Owner* getDatabase() const { return database_; }
    const FilterList& getFilters() const { return filters_; }

private:
    FilterList filters_;
    Owner* database_;
};

} // namespace kestrova
