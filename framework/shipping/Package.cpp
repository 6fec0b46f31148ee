/*
 * Keeps packages in a map by code and moves their values through XML, both to store them and to
 * copy one package into another. A store acts as the root element of a read: the reader asks it
 * for members and gets proxies bound to the packages already in the map, so values land in place.
 * Reading therefore resets the packages first and falls back on deep copies if it fails. The
 * collection at the end pairs XML items with a store of its own, made on demand, whose packages
 * can be handed on to the project.
 */
#include "shipping/Package.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/MemoryBlock.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLProxies.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <string>
#include <string_view>

namespace kestrova {

// Package

Package::Package() {
    installPackageSupport();
}

// Does not call installPackageSupport: a source package exists, so the default constructor has
// already run for some package.
Package::Package(const Package& other) : Shipping(other), XMLShipping(other), XMLAssembly(other) {}

Package* Package::cloneCleared() const {
    Package* copy = clone();
    copy->reset();
    return copy;
}

namespace {

// The package as the root of a read that restores values it held before: they were checked then.
class UncheckedPackage : public XMLAssemblyProxy {
public:
    explicit UncheckedPackage(Package* package) : XMLAssemblyProxy(package) {}
    bool validate() override { return true; }
};

} // namespace

// Writes other to text and reads that text back into this package. Assigning a package to itself
// succeeds at once, since the reset below would otherwise wipe it.
bool Package::assign(const Package& other) {
    if (&other == this)
        return true;
    String text;
    {
        DataBufferOut out(&text);
        XMLWriter writer(&out);
        if (!writer.write(const_cast<Package*>(&other), false, false, false, false))
            return false;
    }
    // Reset only once the text is complete, so a failed write leaves this package unchanged. A
    // failed read does not: the package may then be empty or partly filled, and the caller has to
    // deal with the false result.
    reset();
    UncheckedPackage root(this);
    XMLReader reader(text.getText(), static_cast<int>(text.getByteLength()));
    return reader.read(&root);
}

// PackageStore

PackageStore::PackageStore(const char* name) : name_(name), stamp_(true), packages_(std::make_unique<PackageList>()) {
    installPackageSupport(); // a store the core carries is copied and deleted through it
}

PackageStore::PackageStore(const PackageStore& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), name_(other.name_), stamp_(true),
      packages_(std::make_unique<PackageList>(*other.packages_)) {}

PackageStore::~PackageStore() = default;

// Unlike the copy constructor, keeps the source's stamp and makes each package through copy(),
// which a class may override separately from clone(). The filter is not carried over.
PackageStore* PackageStore::clone() const {
    auto* store = new PackageStore(name_);
    store->stamp_ = stamp_;
    for (const auto& [code, package] : *packages_)
        store->packages_->emplace(code, package->copy());
    return store;
}

PackageStore* PackageStore::cloneCleared() const {
    auto* store = new PackageStore(name_);
    store->stamp_ = stamp_;
    for (const auto& [code, package] : *packages_)
        store->packages_->emplace(code, package->cloneCleared());
    return store;
}

bool PackageStore::isPackageExportable(std::uint32_t code) const {
    auto it = packages_->find(code);
    return it != packages_->end() && accepts(*it->second) && it->second->isExportable();
}

bool PackageStore::hasExportablePackages() const {
    for (const auto& [code, package] : *packages_) {
        if (accepts(*package) && package->isExportable())
            return true;
    }
    return false;
}

// The index counts hidden packages too, in step with getCount. A package the filter rejects gives
// null at its own index instead of shifting the later ones.
Shipping* PackageStore::makeMember(std::uint64_t index, bool) {
    if (index >= packages_->size())
        return nullptr;
    auto it = packages_->begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    if (!accepts(*it->second))
        return nullptr;
    return new XMLAssemblyProxy(it->second);
}

Shipping* PackageStore::findMember(const String& name, const String&) {
    for (const auto& [code, package] : *packages_) {
        const char* packageName = package->getName();
        if (packageName && name == packageName && accepts(*package))
            return new XMLAssemblyProxy(package);
    }
    return nullptr;
}

// Empties the packages but keeps the objects in the map, so pointers to them stay valid and a
// later read still finds its members.
void PackageStore::clear() {
    for (const auto& [code, package] : *packages_)
        package->reset();
    stamp_.setToNow();
}

Package* PackageStore::findPackage(std::uint32_t code, bool filtered) const {
    auto it = packages_->find(code);
    if (it == packages_->end())
        return nullptr;
    if (filtered && !accepts(*it->second))
        return nullptr;
    return it->second;
}

void PackageStore::setPackage(const Package& package, bool publish) {
    const std::uint32_t code = package.getCode();
    auto it = packages_->find(code);
    // When the stored object itself is passed in, there is nothing to replace and only the
    // publishing remains; otherwise the store keeps a clone and the caller keeps its package.
    if (it == packages_->end() || it->second != &package) {
        // Cloned before the old package is deleted, so a clone that throws leaves the store as it
        // was.
        Package* copy = package.clone();
        if (it != packages_->end()) {
            delete it->second;
            it->second = copy;
        } else {
            packages_->emplace(code, copy);
        }
    }
    if (publish)
        publishPackageChange(code);
}

// Takes ownership of the package itself, with no clone. An earlier package of the same code is
// deleted, unless it is this very object.
void PackageStore::adoptPackage(Package* package, bool publish) {
    if (!package)
        return;
    const std::uint32_t code = package->getCode();
    auto it = packages_->find(code);
    if (it != packages_->end()) {
        if (it->second != package)
            delete it->second;
        it->second = package;
    } else {
        packages_->emplace(code, package);
    }
    if (publish)
        publishPackageChange(code);
}

Package* PackageStore::takePackage(std::uint32_t code) {
    auto it = packages_->find(code);
    if (it == packages_->end())
        return nullptr;
    Package* package = it->second;
    // Erasing the entry does not delete the package; from here on the caller owns it.
    packages_->erase(it);
    return package;
}

void PackageStore::removeAll() {
    packages_->PackageList::Base::clear();
}

void PackageStore::setFilter(Filter* filter) {
    // The store owns the filter and deletes the previous one. Null removes filtering, so every
    // package is accepted.
    filter_.reset(filter);
}

void PackageStore::getCodes(PackageCodes& codes) const {
    for (const auto& entry : *packages_)
        codes.push_back(entry.first);
}

// The filter plays no part here: hidden packages are written as well. The caller owns the returned
// block.
MemoryBlock* PackageStore::writePackages(const PackageCodes* codes) const {
    auto block = std::make_unique<MemoryBlock>();
    {
        DataBufferOut out(block.get());
        XMLWriter writer(&out);
        if (codes) {
            for (std::uint32_t code : *codes) {
                if (Package* package = findPackage(code))
                    writer.write(package, false, false, false, false);
            }
        } else {
            for (const auto& [code, package] : *packages_)
                writer.write(package, false, false, false, false);
        }
    }
    return block.release();
}

bool PackageStore::readPackages(MemoryBlock& block, bool publish, String* error) {
    if (block.getSize() <= 0) {
        clear();
        return true;
    }
    return readPackages(block.getData(), block.getSize(), publish, error);
}

namespace {

// Where a read failed: the package (the outermost element), the element path inside it, the place.
String failureOf(const XMLReader& reader) {
    const String path = reader.getFailurePath();
    const std::string_view text(path.getText(), static_cast<std::size_t>(path.getByteLength()));
    std::string where;
    if (!text.empty()) {
        // Only the first slash splits the path: "keynoteDatabase/records/name" gives package
        // keynoteDatabase and element records/name. Without a slash the whole path is the package
        // and no element is named.
        const std::size_t slash = text.find('/');
        where = "package " + std::string(text.substr(0, slash));
        if (slash != std::string_view::npos)
            where += ", element " + std::string(text.substr(slash + 1));
        where += ", ";
    }
    where += "line " + std::to_string(reader.getLine()) + ", column " + std::to_string(reader.getColumn());
    return String(where.c_str());
}

} // namespace

bool PackageStore::readPackages(const char* bytes, int length, bool publish, String* error) {
    if (!bytes || length <= 0) {
        clear();
        return true;
    }
    // The packages are read in place, so that pointers to them stay good. A block that does not read
    // must not cost the data the store holds: the copies taken first give the values back.
    PackageList saved(*packages_);
    for (const auto& [code, package] : *packages_)
        package->reset();
    bool ok;
    // An exception must restore the packages just as a false result does, because they have
    // already been reset. It is then passed on, and error stays unset.
    try {
        XMLReader reader(bytes, length);
        ok = reader.read(this);
        if (!ok && error)
            *error = failureOf(reader);
    } catch (...) {
        restorePackages(saved);
        throw;
    }
    if (!ok) {
        restorePackages(saved);
        return false;
    }
    if (publish) {
        // Events go out only after the whole block has been read, so a listener never sees a
        // half-filled store.
        for (const auto& entry : *packages_)
            publishPackageChange(entry.first);
    }
    return true;
}

// Tries assign first because it keeps the package object, and with it the pointers others hold.
// Null copies and codes no longer in the store are skipped.
void PackageStore::restorePackages(PackageList& saved) {
    for (auto& [code, copy] : saved) {
        auto it = packages_->find(code);
        if (it == packages_->end() || !copy)
            continue;
        if (it->second->assign(*copy))
            continue;
        // Values that cannot be taken over: the copy itself stands in for the package.
        delete it->second;
        // The old object is gone after this, so a pointer to it must be fetched again through
        // findPackage.
        it->second = copy;
        // Cleared because saved deletes whatever it still holds when it is destroyed, and this
        // copy now belongs to the store.
        copy = nullptr;
    }
}

void PackageStore::resetPackages(bool keepFlagged) {
    for (const auto& [code, package] : *packages_) {
        // With keepFlagged, only packages whose isKeptOnReset gives false are reset; the base
        // class answers true.
        if (!keepFlagged || !package->isKeptOnReset())
            package->reset();
    }
}

void PackageStore::mergeStore(const PackageStore& other) {
    for (const auto& [code, package] : *other.packages_) {
        // Looked up without the filter, so a hidden package is merged too and not replaced by a
        // clone.
        if (Package* own = findPackage(code))
            own->merge(*package, *packages_);
        else
            setPackage(*package, false);
    }
}

PackageStore* PackageStore::makeExportStore() const {
    auto* store = new PackageStore(name_);
    for (const auto& [code, package] : *packages_) {
        if (!package->isExportable() || !accepts(*package))
            continue;
        // An exportable package can still give null, as the base class does, and is then left out.
        if (Package* copy = package->makeExportCopy()) {
            store->setPackage(*copy, false);
            // setPackage stored a clone of its own, so the intermediate copy is deleted here.
            delete copy;
        }
    }
    return store;
}

void PackageStore::releasePackages() {
    for (const auto& [code, package] : *packages_)
        package->release();
}

void PackageStore::touch() {
    stamp_.setToNow();
}

// UserDatabaseCollection

UserDatabaseCollection::UserDatabaseCollection(void* owner) : owner_(owner) {}

UserDatabaseCollection::~UserDatabaseCollection() {
    // Called explicitly for the order: members are destroyed before base classes, so store_ and
    // its packages would otherwise go before the items that may refer to them.
    removeAll();
}

void UserDatabaseCollection::removeAll() {
    deleteAll();
    store_.reset();
}

Shipping* UserDatabaseCollection::makeMember(std::uint64_t index, bool) {
    if (index >= size())
        return nullptr;
    XMLShipping* item = (*this)[static_cast<std::size_t>(index)];
    // The first cast that succeeds picks the proxy; an item of none of the three kinds gives null.
    if (auto* assembly = dynamic_cast<XMLAssembly*>(item))
        return new XMLAssemblyProxy(assembly);
    if (auto* map = dynamic_cast<XMLMap*>(item))
        return new XMLMapProxy(map);
    if (auto* array = dynamic_cast<XMLArray*>(item))
        return new XMLArrayProxy(array);
    return nullptr;
}

Shipping* UserDatabaseCollection::makeItem(const String& name, const String&) {
    for (std::size_t i = 0; i < size(); ++i) {
        const char* itemName = (*this)[i]->getName();
        if (itemName && name == itemName) {
            // Counts matches by name and adds up over successive reads; removeAll does not set it
            // back. With duplicate names the first item is always the one found.
            ++itemsRead_;
            return makeMember(i, false);
        }
    }
    return nullptr;
}

void UserDatabaseCollection::addDatabase(XMLShipping* item, Package* package) {
    // A null item returns before the package is adopted, so the package then stays with the
    // caller.
    if (!item)
        return;
    push_back(item);
    if (package) {
        if (!store_)
            store_ = std::make_unique<PackageStore>();
        store_->adoptPackage(package, false);
    }
}

Package* UserDatabaseCollection::findPackage(std::uint32_t code) const {
    return store_ ? store_->findPackage(code, false) : nullptr;
}

Package* UserDatabaseCollection::takePackage(std::uint32_t code) {
    return store_ ? store_->takePackage(code) : nullptr;
}

bool UserDatabaseCollection::movePackagesToProject() {
    if (!store_)
        return true;
    // The codes are copied first because takePackage erases entries while the loop runs.
    PackageCodes codes;
    store_->getCodes(codes);
    // Checked before anything is taken out: with no project store the packages stay here, still
    // owned by the collection, and the result is true all the same.
    if (!projectPackageStore())
        return true;
    for (std::uint32_t code : codes) {
        if (Package* package = store_->takePackage(code))
            storeProjectPackage(package, false);
    }
    return true;
}

} // namespace kestrova
