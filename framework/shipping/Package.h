#pragma once
// Packages: the units of an add-on's persistent data (preferences, user databases), each found by a
// four-character code, and the PackageStore that keeps the packages of one place (the project, a
// preference file, a transient copy) and is itself a shipped XML element.
#include "Src/Environment/DateTime.h"
#include "shipping/Shipping.h"
#include "shipping/Vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kestrova {

class MemoryBlock;
class PackageList;

class Package : public XMLAssembly {
public:
    Package();
    Package(const Package& other);
    Package& operator=(const Package&) = delete;

    virtual Package* clone() const = 0;
    // The copy a store's clone puts into the new store.
    virtual Package* copy() const { return clone(); }
    // A clone reset to the package's empty default.
    virtual Package* cloneCleared() const;
    virtual std::uint32_t getCode() const = 0;
    // An owned copy for an exported store, or null when the package is not exported.
    virtual Package* makeExportCopy() const { return nullptr; }
    virtual bool isExportable() const { return true; }
    virtual bool isKeptOnReset() const { return true; }
    // Whether the package has content worth writing to a preference file.
    virtual bool hasContent() const { return true; }
    // Merges a package of the same code from another store; list is the list holding this package.
    virtual void merge(const Package& other, PackageList& list) {}
    // Called for every package of the preference store just before the add-on object goes.
    virtual void release() {}
    // Takes the values of other, a package of the same class; false when they could not be taken. The
    // base copies them through their memory form, without the after-read check of the package itself;
    // a class whose values do not all read back from their text gives its own.
    virtual bool assign(const Package& other);
    // Asked by the reader for a child tag inside the package that no member takes: true when the tag
    // is acceptable, with tag replaced by the name it reads as (the older names of members).
    virtual bool translateTag(String& /*tag*/) { return true; }
};

// An ordered map from K to owned V*; copies clone every value. The nodes come from the allocator given
// (a PoolAllocator puts those of one pass into its pool); a copy's come from a default allocator.
template <class K, class V, class Allocator = std::allocator<std::pair<const K, V*>>>
class Map : public std::map<K, V*, std::less<K>, Allocator> {
public:
    using Base = std::map<K, V*, std::less<K>, Allocator>;
    Map() = default;
    explicit Map(const Allocator& allocator) : Base(allocator) {}
    Map(const Map& other) : Base() {
        try {
            for (const auto& [key, value] : other)
                Base::emplace(key, value ? value->clone() : nullptr);
        } catch (...) {
            deleteAll();
            throw;
        }
    }
    Map& operator=(const Map&) = delete;
    virtual ~Map() { deleteAll(); }
    void deleteAll() {
        for (auto& entry : *this)
            delete entry.second;
        Base::clear();
    }
};

// The packages of a store by code, ascending.
class PackageList : public Map<std::uint32_t, Package> {
public:
    using Map::Map;
};

// Codes of packages in a given order, repetitions allowed.
using PackageCodes = std::vector<std::uint32_t>;

class PackageStore : public XMLAssembly {
public:
    // Decides which packages a store shows to the walkers.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual bool accept(const Package& package) const = 0;
    };

    // A null name means "packageStore".
    explicit PackageStore(const char* name = nullptr);
    // Same name, a deep copy of the packages, no filter, stamp now.
    PackageStore(const PackageStore& other);
    PackageStore& operator=(const PackageStore&) = delete;
    ~PackageStore() override;

    Shipping* findMember(const String& name, const String& prefix) override;
    virtual PackageStore* clone() const;
    virtual PackageStore* cloneCleared() const;
    virtual bool hasExportablePackages() const;
    virtual bool isPackageExportable(std::uint32_t code) const;

    std::uint64_t getCount() const override { return packages_->size(); }
    bool hasAttributes(String&, bool) override { return false; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;
    bool validate() override { return true; }
    bool setText(const String&) override { return true; }
    const char* getName() const override { return name_ ? name_ : "packageStore"; }
    const char* getPrefix() const override { return nullptr; }

    Package* findPackage(std::uint32_t code, bool filtered = false) const;
    void setPackage(const Package& package, bool publish);
    void adoptPackage(Package* package, bool publish);
    Package* takePackage(std::uint32_t code);
    void removeAll();
    void setFilter(Filter* filter);
    Filter* getFilter() const { return filter_.get(); }
    void getCodes(PackageCodes& codes) const;

    // The memory-block form: the packages' own elements one after another, no declaration, no white
    // space, no element for the store. With codes, those packages in that order (a missing code is
    // skipped, a repeated code written again); with null, every package in code order.
    MemoryBlock* writePackages(const PackageCodes* codes = nullptr) const;
    // Reads a memory block: an empty block clears the store. Otherwise the packages are reset and the
    // block is read into them, the same objects, so pointers to them stay good; a block that does not
    // read leaves every package as it was and gives false. With publish, a change event goes out for
    // every package after a successful read. A read that fails sets error, when given, to where it
    // failed: "package keynoteDatabase, element records/keynote/name, line 3, column 12".
    bool readPackages(MemoryBlock& block, bool publish, String* error = nullptr);
    // Reads XML text into the store the same way (the packages as they were when it fails).
    bool readPackages(const char* bytes, int length, bool publish, String* error = nullptr);
    void resetPackages(bool keepFlagged);
    void mergeStore(const PackageStore& other);
    PackageStore* makeExportStore() const;
    void releasePackages();
    void touch();
    const DateTime& getStamp() const { return stamp_; }
    const PackageList& getPackages() const { return *packages_; }
    PackageList& getPackages() { return *packages_; }

    // The module-data form of the project: the memory block stored with the host under the empty name,
    // version 1, platform sign 'WW'. An empty store stores nothing.
    void saveToModuleData() const;

private:
    bool accepts(const Package& package) const { return !filter_ || filter_->accept(package); }
    // Gives every package the values of its copy in saved (a read that failed half way).
    void restorePackages(PackageList& saved);

    const char* name_;
    DateTime stamp_;
    std::unique_ptr<PackageList> packages_;
    std::unique_ptr<Filter> filter_;
};

// Tells the add-on that a package changed: an event of category code, kind 0, without sender.
void publishPackageChange(std::uint32_t code);

// The XML container through which an add-on's user databases are written and read as one file. It owns
// its items and the packages of its store: what it still holds when it is emptied or destroyed is
// deleted, so a caller that keeps a package takes it out first (takePackage, movePackagesToProject).
class UserDatabaseCollection : public XMLArray, public Vector<XMLShipping> {
public:
    explicit UserDatabaseCollection(void* owner = nullptr);
    UserDatabaseCollection(const UserDatabaseCollection&) = delete;
    UserDatabaseCollection& operator=(const UserDatabaseCollection&) = delete;
    ~UserDatabaseCollection() override;

    // Deletes every item, then every package still held (an item may be a view of one).
    void removeAll();

    Shipping* makeItem(const String& name, const String& prefix) override;
    virtual void addDatabase(XMLShipping* item, Package* package);
    // Hands every package of the collection's store to the open project; true.
    virtual bool movePackagesToProject();

    std::uint64_t getCount() const override { return size(); }
    bool hasAttributes(String&, bool) override { return false; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    const char* getName() const override { return name_ ? name_ : "collection"; }
    void setName(const char* name) override { name_ = name; }

    Package* findPackage(std::uint32_t code) const;
    Package* takePackage(std::uint32_t code);
    void* getOwner() const { return owner_; }
    // How many of its items reads found in their documents: none after a document of another kind.
    std::size_t getItemsRead() const { return itemsRead_; }
    // The store of the packages held; null before the first one was added.
    PackageStore* getStore() const { return store_.get(); }

private:
    void* owner_;
    const char* name_ = nullptr;
    std::unique_ptr<PackageStore> store_;
    std::size_t itemsRead_ = 0;
};

} // namespace kestrova
