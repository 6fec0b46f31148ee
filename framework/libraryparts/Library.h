#pragma once
// Library: the framework's view of the library the host has loaded. It finds parts by name, family
// identifier or parent family, turns a part into the source of its class through creators registered
// per part type (the product's asked before the framework's), walks parts through a filter, stores a
// changed or generated source back as a library part, and reads and sets the library folders.
#include <cstdint>
#include <map>
#include <vector>

#include "Src/Environment/Directory.h"
#include "Src/Environment/WildcardPattern.h"
#include "hostapi/LibraryParts.h"
#include "libraryparts/ComponentLink.h"
#include "model/Drawing.h"
#include "model/Iterators.h"
#include "shipping/Vector.h"

namespace kestrova {

class ComponentSource;
class DataFile;
class Project;

// The library folders: an owning vector of Directory entries.
// The library's list of files and folders; entries compare by their location.
class FileList : public Vector<File> {
public:
    // The same number of entries, each with an equal entry in the other list.
    bool operator==(const FileList& other) const;
    bool contains(const File& file) const;
    // Some entry is a folder lying inside the given entry's location.
    bool hasFolderInside(const File& file) const;
};

// An owning list of part links (each link deleted with the list); a copy or clone copies every link.
class ComponentRefList : public Vector<ComponentLink> {
public:
    ComponentRefList() = default;
    ComponentRefList(const ComponentRefList& other) : Vector<ComponentLink>() {
        reserve(other.size());
        for (const ComponentLink* link : other)
            push_back(link ? new ComponentLink(*link) : nullptr);
    }
    ComponentRefList(ComponentRefList&&) noexcept = default;
    ComponentRefList& operator=(const ComponentRefList&) = delete;
    ComponentRefList& operator=(ComponentRefList&&) noexcept = default;
    ~ComponentRefList() override = default;
    virtual ComponentRefList* clone() const { return new ComponentRefList(*this); }
};

class Library : public Database {
public:
    using Creator = ComponentSource* (*)(const hostapi::LibPart& record, const ComponentLink& link);
    using CreatorList = std::multimap<std::int32_t, Creator>;

    class Filter {
    public:
        // The pattern uses "*" as its marker; type 0 lets every type through.
        explicit Filter(const String& pattern = String(), std::int32_t type = 0, bool cacheCount = false,
                        bool secondFlag = false);
        Filter(const Filter&) = default;
        Filter& operator=(const Filter&) = default;
        virtual ~Filter() = default;
        virtual Filter* clone() const { return new Filter(*this); }
        // Narrows a walk beyond name and type: true in the base class.
        virtual bool accept(ComponentSource& source);

        WildcardPattern pattern;
        std::int32_t type = 0;
        bool cacheCount = false;
        bool secondFlag = false;
        std::int32_t cachedCount = 0;
    };

    using LinkVector = ComponentRefList;
    using iterator = kestrova::iterator<Library, ComponentSource, ComponentLink, Filter, LinkVector>;
    using reverse_iterator = kestrova::reverse_iterator<Library, ComponentSource, ComponentLink, Filter, LinkVector>;

    explicit Library(Project* project, std::int32_t database = 0);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() override;

    // Forgets the folder list.
    void reset() override;
    // A number that changes whenever what the loaded library holds may have changed for the add-on: at
    // each reset (every host callback) and at each library change made through this class. An answer
    // about a part kept with the number it was found at holds while the number stays.
    static std::uint64_t getGeneration() { return generation; }
    String getTypeName() const override { return getName(); }
    virtual String getName() const { return "Library"; }
    // A new source for the link (the caller owns it), or null.
    virtual ComponentSource* getSource(const ComponentLink& link);
    // A new source of the class of the part's stored type (the caller owns it), or null. Unlike getSource
    // it does not ask the host which built-in families the part descends from (one question per family,
    // each a walk of the part's ancestors): for a part whose family is known not to descend from them.
    ComponentSource* getStoredSource(const ComponentLink& link);
    // The part's index, 0 when not found; type is set to the found part's refined type.
    virtual std::int32_t findByName(const String& name, std::int32_t& type);
    virtual std::int32_t findByGuid(const String& family, std::int32_t& type);
    // Searches from the start index, so passing the last result walks all children.
    virtual std::int32_t findByParentGuid(const String& parentFamily, std::int32_t& type, std::int32_t start);
    virtual bool storeSource(ComponentSource& source);
    virtual std::int32_t getCount();
    virtual hostapi::Result getLastError() const { return lastError; }
    // The next part after (or before) the start link that the filter lets through; null at the end.
    virtual ComponentSource* step(const ComponentLink& start, bool forward, Filter& filter);
    virtual ComponentSource* makeSource(const ComponentLink& link, Filter* filter);
    virtual void setLastError(hostapi::Result error) { lastError = error; }

    // The part types cyclically over 0..12.
    static std::int32_t nextType(std::int32_t type) { return type >= 12 ? 0 : type + 1; }
    static std::int32_t previousType(std::int32_t type) { return type <= 0 ? 12 : type - 1; }
    static void nextType(std::int32_t* type) { *type = nextType(*type); }
    static void previousType(std::int32_t* type) { *type = previousType(*type); }

    // The part's own family identifier ('GLUI'); empty when the host refuses.
    FamilyGuid getFamilyGuid(std::int16_t index);
    // Where the host now finds the family of the part at that index.
    std::int32_t findCurrentIndex(std::int16_t index);
    // Appends a link for every part whose parent family is the part's own; the links in the vector.
    std::int32_t collectChildLinks(const ComponentLink& link, LinkVector& out);
    // Appends a link for every part descending from the part's own family (children, their children and
    // so on), each part once, in library order; the number appended.
    std::int32_t collectSubtypes(const ComponentLink& link, LinkVector& out);
    bool exists(const ComponentLink& link);
    // Registers the file as a library part of the type; a new source for it, or null.
    ComponentSource* makePartFromFile(std::int32_t type, const File& file, std::int32_t value);
    // The file of the part found by name (the type asked first), new and owned by the caller; null when
    // there is no such part or it has no file location.
    DataFile* findPartFile(const String& name, std::int32_t type);

    // The library folders ('GLIB'), built on first use; entries that are no folder on disk are left out.
    FileList& getFolders();
    Directory* getSelectedDirectory();
    bool containsFolder(const File& file);
    bool setFolders(const std::vector<const File*>& files);
    bool addFolder(const File& file);
    static bool reloadLibraries();

    iterator makeIterator(const Filter& filter, bool writeMode);
    // Always in write mode.
    reverse_iterator makeReverseIterator(const Filter& filter);

    static void registerSourceCreator(std::int32_t type, Creator creator);
    static void registerFrameworkSourceCreators();
    static void releaseSourceCreators();
    // Lets every Project make, reset and delete its library.
    static void installProjectHooks();
    static ComponentSource* createSource(hostapi::LibPart& record, ComponentLink& link);
    // As createSource, of the record's type as it is.
    static ComponentSource* createStoredSource(hostapi::LibPart& record, ComponentLink& link);
    static std::int32_t refineType(const String& ownFamily, std::int32_t type);

    // The part's default parameters: a parameter handle the caller frees (freeParameterHandle), or null
    // without a library or on a host failure; A and B are passed back in any case.
    static char** getParameters(Library* library, const ComponentLink& link, std::int32_t& count, double& a, double& b);

    Project* getProject() const { return project; }
    // The selected folder's position in getFolders (-1 when none).
    std::int64_t getSelectedPosition() {
        getFolders();
        return selectedPosition;
    }

private:
    std::int32_t search(hostapi::LibPart& record);

    Project* project;
    FileList* folders = nullptr;
    std::int64_t selectedPosition = -1;
    std::int32_t database;
    hostapi::Result lastError = 0;

    static inline std::uint64_t generation = 1;
    static CreatorList* frameworkCreators;
    static CreatorList* productCreators;
};

// The library's walks step from the current source's link; in write mode a visited source is stored
// back into the library its link names.
template <> struct IteratorTraits<Library> {
    static ComponentSource* next(const ComponentLink& from, Library::Filter* filter, bool forward);
    static ComponentSource* make(const ComponentLink& link, Library::Filter* filter);
    static void store(ComponentSource& source);
    static const ComponentLink& linkOf(const ComponentSource& source);
};

} // namespace kestrova
