/*
 * Finds, creates, walks and stores the host's library parts, and keeps the project's list of
 * library folders. A lookup yields a part index, a host record is read for that index, and the
 * creators registered for the record's type turn it into a ComponentSource; iterators repeat this
 * index by index through step and makeSource. Index 0 means no part throughout. Creators must be
 * registered before sources are requested, since without one for its type a part yields null.
 * Changes to parts or folders raise the generation counter, and the cached folder list lasts until
 * reset.
 */
#include "libraryparts/Library.h"

#include "libraryparts/Element3D.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "Src/Environment/FixedText.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/ParameterHandle.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/LibPartFields.h"
#include "model/Project.h"

namespace kestrova {

using namespace libpart;
namespace code = hostapi::code;
namespace err = hostapi::err;

// Both lists are shared by all libraries, stay null until something is registered, and are freed
// by releaseSourceCreators.
Library::CreatorList* Library::frameworkCreators = nullptr;
Library::CreatorList* Library::productCreators = nullptr;

namespace {

// A zeroed record whose location, when the host fills one in, is freed with it.
struct Record {
    // Copying is deleted below because two records would hold the same location handle and both
    // would free it.
    hostapi::LibPart part;
    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record() { freeHandle(&part.location); }
};

} // namespace

// ---- Filter ----

Library::Filter::Filter(const String& text, std::int32_t type, bool cacheCount, bool secondFlag)
    : pattern(text, "*"), type(type), cacheCount(cacheCount), secondFlag(secondFlag) {}

// Turns nothing down. makeSource asks this last, after the pattern and type tests, and deletes the
// finished source when the answer is false.
bool Library::Filter::accept(ComponentSource&) {
    return true;
}

// ---- Library ----

Library::Library(Project* project, std::int32_t database) : project(project), database(database) {}

Library::~Library() {
    delete folders;
}

// Drops the folder list so that the next getFolders asks the host again; references and pointers
// obtained from the old list must not be used afterwards.
void Library::reset() {
    ++generation;
    delete folders;
    folders = nullptr;
    selectedPosition = -1;
}

ComponentSource* Library::getSource(const ComponentLink& link) {
    return makeSource(link, nullptr);
}

// The host fills the caller's record on the way, so callers read family and type from it after a
// hit. A failed request and a missing part both answer 0.
std::int32_t Library::search(hostapi::LibPart& record) {
    return host::libraryPart(code::SearchLibPart, &record) == err::NoError ? record.index : 0;
}

// Tries up to three searches and stops at the first hit: by name and the given type, by name
// alone, then by file name, so "Chair" is last looked up as "Chair.gsm". type goes in as the wish
// and comes out refined from the last record tried.
std::int32_t Library::findByName(const String& name, std::int32_t& type) {
    std::int32_t found = 0;
    hostapi::LibPart last;
    for (int attempt = 0; attempt < 3 && !found; ++attempt) {
        // A fresh record for each attempt keeps the type and name of the previous search from
        // narrowing this one.
        Record r;
        if (attempt == 0)
            r.part.typeID = type;
        if (attempt < 2)
            writeName(name, r.part.docuName);
        else
            writeName(String(name).append(".gsm"), r.part.fileName);
        found = search(r.part);
        last = r.part;
        // The copy outlives r, which frees the location at the end of the pass, so the copied
        // pointer is cleared.
        last.location = nullptr;
    }
    type = refineType(readFamily(last.ownUnID), last.typeID);
    return found;
}

std::int32_t Library::findByGuid(const String& family, std::int32_t& type) {
    Record r;
    writeFamily(family, r.part.ownUnID);
    const std::int32_t found = search(r.part);
    type = found ? refineType(readFamily(r.part.ownUnID), r.part.typeID) : 0;
    return found;
}

// start is the index of the previous hit, or 0 for the first search; collectChildLinks feeds each
// answer back in until 0 comes out.
std::int32_t Library::findByParentGuid(const String& parentFamily, std::int32_t& type, std::int32_t start) {
    Record r;
    writeFamily(parentFamily, r.part.parentUnID);
    r.part.index = start;
    const std::int32_t found = search(r.part);
    type = found ? refineType(readFamily(r.part.ownUnID), r.part.typeID) : 0;
    return found;
}

std::int32_t Library::getCount() {
    std::int32_t count = 0;
    return host::libraryPart(code::LibPartCount, &count) == err::NoError ? count : 0;
}

// The family outranks the type number: a record whose family descends from the Door entry becomes
// Door even if it carries the Object type. The first matching entry wins, and without a match the
// given type is returned unchanged.
std::int32_t Library::refineType(const String& ownFamily, std::int32_t type) {
    static const struct {
        const char* family;
        std::int32_t type;
    } families[] = {
        {"{11E85B84-8DD1-491B-A2FE-337454A91545}-{9CD857B9-18A7-4F56-80E4-3E80CF98C51C}", hostapi::libtype::Door},
        {"{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{1A63DAB2-6C58-40F5-A8CF-66C24221E66B}", hostapi::libtype::Label},
        {"{51A838E5-0F40-4F6D-A658-CF2845581749}-{0FEEC221-485B-4E33-AB14-BEF539A03456}", hostapi::libtype::Lamp},
        {"{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{09EA47C2-E2A1-4805-94C8-B19BB097C5D7}", hostapi::libtype::Property},
        {"{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{71F409AA-4D0A-4152-BF03-8E77782C8DD6}", hostapi::libtype::Window},
        {"{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{8BAE3C2B-6B64-4F5B-8144-851BE94F4F39}", hostapi::libtype::ZoneStamp},
    };
    const FamilyGuid own(ownFamily);
    for (const auto& f : families)
        if (own.isSubtypeOf(FamilyGuid(f.family)))
            return f.type;
    return type;
}

// Unlike makeSource, this takes the type as the record states it, without refining it by family,
// and applies no filter. The given type fills in when the host leaves the type at 0.
ComponentSource* Library::getStoredSource(const ComponentLink& given) {
    if (given.index <= 0)
        return nullptr;
    Record r;
    r.part.index = given.index;
    r.part.typeID = given.type;
    if (host::libraryPart(code::GetLibPart, &r.part) != err::NoError)
        return nullptr;
    if (r.part.typeID == 0)
        r.part.typeID = given.type;
    ComponentLink link(given.index, r.part.typeID, this);
    return createStoredSource(r.part, link);
}

ComponentSource* Library::createSource(hostapi::LibPart& record, ComponentLink& link) {
    record.typeID = refineType(readFamily(record.ownUnID), record.typeID);
    return createStoredSource(record, link);
}

// Expects record.typeID to be final, since it picks the creators and is written to the link. A
// creator may answer null to pass the part on to the next one; null comes back when none takes it.
ComponentSource* Library::createStoredSource(hostapi::LibPart& record, ComponentLink& link) {
    link.type = record.typeID;
    ComponentSource* source = nullptr;
    // Product creators come first, so a product can replace the framework's source for a type and
    // leave the rest to it.
    for (CreatorList* list : {productCreators, frameworkCreators}) {
        if (!list)
            continue;
        auto [from, to] = list->equal_range(record.typeID);
        for (auto it = from; it != to && !source; ++it)
            source = it->second(record, link);
        if (source)
            break;
    }
    // Freed whether or not a source was made, so callers must not use the record's location after
    // this call.
    freeHandle(&record.location);
    return source;
}

// Makes the source for a link or answers null when the part cannot be read, fails the filter or
// has no creator. The cheap tests on the record run before a source is built. The caller owns the
// result.
ComponentSource* Library::makeSource(const ComponentLink& given, Filter* filter) {
    if (given.type == 0 && given.index <= 0)
        return nullptr;
    ComponentLink link = given;
    Record r;
    r.part.index = link.index;
    r.part.typeID = link.type;
    if (host::libraryPart(code::GetLibPart, &r.part) != err::NoError)
        return nullptr;
    // A filter's type is held against the part's own (refined) type: the link's type is the filter's.
    if (filter && (!filter->pattern.matches(readName(r.part.docuName)) ||
                   (filter->type != 0 &&
                    filter->type != refineType(readFamily(r.part.ownUnID), r.part.typeID ? r.part.typeID : link.type))))
        return nullptr;
    if (r.part.typeID != 0)
        link.type = r.part.typeID;
    else
        r.part.typeID = link.type;
    // A walk starts from a link without a library; set here, the source's link lets IteratorTraits
    // find its way back for the next step.
    link.library = this;
    ComponentSource* source = createSource(r.part, link);
    if (source && filter && !filter->accept(*source)) {
        delete source;
        return nullptr;
    }
    return source;
}

// Moves from start to the nearest part that passes the filter, skipping indices that yield no
// source. The filter is changed on the way: it carries the part count from one forward step to the
// next.
ComponentSource* Library::step(const ComponentLink& start, bool forward, Filter& filter) {
    ComponentLink at = start;
    // The record is then requested with the filter's type, which makeSource compares with the
    // part's refined type.
    if (filter.type != 0)
        at.type = filter.type;
    if (forward) {
        // A cached count spares a host request per step, but parts added during such a walk lie
        // beyond the bound. A cached 0 means not known.
        const std::int32_t bound = filter.cacheCount && filter.cachedCount != 0 ? filter.cachedCount : getCount();
        // The bound itself is tried: from index 3 with 5 parts, the loop tries 4 and 5 and then
        // gives up.
        while (at.index < bound) {
            ++at.index;
            if (ComponentSource* source = makeSource(at, &filter)) {
                filter.cachedCount = bound;
                return source;
            }
        }
        return nullptr;
    }
    while (at.index > 1) {
        --at.index;
        if (ComponentSource* source = makeSource(at, &filter)) {
            // Clearing the count makes a later forward step ask the host again.
            filter.cachedCount = 0;
            return source;
        }
    }
    return nullptr;
}

Library::iterator Library::makeIterator(const Filter& filter, bool writeMode) {
    // step writes to its filter, so the walk uses a copy and the caller's filter stays as it was.
    Filter walk(filter);
    // Index 0 lies before the first part, so step tries part 1 first.
    ComponentSource* first = step(ComponentLink(0, filter.type ? filter.type : 1, nullptr), true, walk);
    iterator it(first, &walk);
    it.setWriteMode(writeMode);
    return it;
}

Library::reverse_iterator Library::makeReverseIterator(const Filter& filter) {
    Filter walk(filter);
    ComponentLink start(0, filter.type ? filter.type : 12, nullptr);
    // One past the end, because step counts down before it tries: with 5 parts the walk starts at
    // 6 and tries 5 first.
    start.index = getCount() + 1;
    ComponentSource* first = step(start, false, walk);
    return reverse_iterator(first, &walk);
}

// The link carries the library, so an iterator needs no pointer of its own; a link without a
// library, or a missing filter, ends the walk with null.
ComponentSource* IteratorTraits<Library>::next(const ComponentLink& from, Library::Filter* filter, bool forward) {
    return from.library && filter ? from.library->step(from, forward, *filter) : nullptr;
}

ComponentSource* IteratorTraits<Library>::make(const ComponentLink& link, Library::Filter* filter) {
    return link.library ? link.library->makeSource(link, filter) : nullptr;
}

// Sources whose link has no library are passed over without storing.
void IteratorTraits<Library>::store(ComponentSource& source) {
    if (Library* library = source.getLink().library)
        library->storeSource(source);
}

const ComponentLink& IteratorTraits<Library>::linkOf(const ComponentSource& source) {
    return source.getLink();
}

FamilyGuid Library::getFamilyGuid(std::int16_t index) {
    // The request takes the address of a 32-bit index, so the 16-bit one is widened into a local
    // first.
    std::int32_t i = index;
    char text[hostapi::FamilyIdBytes] = {};
    if (host::goodies(code::LibPartFamilyId, &i, text) != err::NoError)
        return FamilyGuid();
    return FamilyGuid(readFamily(text));
}

// Goes from the index to its family and back to a part by search, so the answer can differ from
// the index given; 0 means that no part has the family.
std::int32_t Library::findCurrentIndex(std::int16_t index) {
    std::int32_t type = 0;
    return findByGuid(getFamilyGuid(index), type);
}

// Collects direct children, those naming the part's family as their parent; collectSubtypes
// follows the whole descent. The links are allocated here and left to the holder of out. The
// result is the length of out, entries from before the call included.
std::int32_t Library::collectChildLinks(const ComponentLink& link, LinkVector& out) {
    std::unique_ptr<ComponentSource> source(getSource(link));
    if (!source)
        return 0;
    const FamilyGuid family = source->getFamilyGuid();
    std::int32_t start = 0, type = 0;
    while ((start = findByParentGuid(family, type, start)) != 0)
        out.push_back(new ComponentLink(start, 0, Host::instance().getLibrary()));
    return std::int32_t(out.size());
}

std::int32_t Library::collectSubtypes(const ComponentLink& link, LinkVector& out) {
    std::unique_ptr<ComponentSource> source(getSource(link));
    if (!source)
        return 0;
    // One pass over the parts' records for their own and parent families (a part's own record: the
    // family lookup by index answers an add-on's built-in part of that number first), then the families
    // that descend from the part's own, in memory.
    const std::int32_t count = getCount();
    // Slot 0 stays unused so that a slot number equals the part index. Parts whose record cannot
    // be read keep empty families and are not matched.
    std::vector<std::pair<String, String>> families(std::size_t(std::max(count, 0)) + 1);
    for (std::int32_t i = 1; i <= count; ++i) {
        Record r;
        r.part.index = i;
        if (host::libraryPart(code::GetLibPart, &r.part) == err::NoError)
            families[std::size_t(i)] = {readFamily(r.part.ownUnID), readFamily(r.part.parentUnID)};
    }
    // Grows from the part's own family: a part whose parent is in the set is found, and its family
    // joins the set.
    std::set<String> within{source->getFamilyGuid()};
    std::vector<bool> found(families.size(), false);
    // Passes repeat because a child can have a lower index than its parent. If part 1 descends
    // from part 2, and part 2 from the given part, the first pass finds 2, the second finds 1, and
    // a third finds nothing and ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 1; i < families.size(); ++i)
            if (!found[i] && !families[i].second.isEmpty() && within.count(families[i].second)) {
                found[i] = true;
                // A family already in the set opens no new descendants, so it calls for no further
                // pass; this also ends the loop when families refer to each other in a circle.
                if (!families[i].first.isEmpty() && within.insert(families[i].first).second)
                    grew = true;
            }
    }
    // Counts what this call adds, so entries already in out do not enter the result.
    std::int32_t appended = 0;
    for (std::size_t i = 1; i < found.size(); ++i)
        if (found[i]) {
            out.push_back(new ComponentLink(std::int32_t(i), 0, this));
            ++appended;
        }
    return appended;
}

// Builds the source and drops it again, so a part without a creator for its type counts as
// missing.
bool Library::exists(const ComponentLink& link) {
    std::unique_ptr<ComponentSource> source(getSource(link));
    return source != nullptr;
}

ComponentSource* Library::makePartFromFile(std::int32_t type, const File& file, std::int32_t value) {
    if (!file.isValid())
        return nullptr;
    Record r;
    r.part.typeID = type;
    r.part.callerValue = value;
    file.getLocation().copyToHandle(&r.part.location);
    // Raised before the request, so the counter moves even when the host refuses the part.
    ++generation;
    if (host::libraryPart(code::RegisterLibPart, &r.part) != err::NoError)
        return nullptr;
    // The index comes from the record, where the host has put the number of the part it
    // registered.
    ComponentLink link(r.part.index, type, this);
    return createSource(r.part, link);
}

DataFile* Library::findPartFile(const String& name, std::int32_t type) {
    // type is a local copy; findByName refines it and the refined value goes into the link below.
    const std::int32_t index = findByName(name, type);
    if (!index)
        return nullptr;
    std::unique_ptr<ComponentSource> source(getSource(ComponentLink(index, type, this)));
    return source ? source->getFile() : nullptr;
}

// ---- folders ----

FileList& Library::getFolders() {
    // The host is asked once; later calls get the same list until reset.
    if (folders)
        return *folders;
    // Set before the request, so a failed request leaves an empty list that is kept like a full
    // one.
    folders = new FileList;
    selectedPosition = -1;
    char** infos = nullptr;
    std::int32_t selected = -1;
    if (host::environment(code::GetLibraries, &infos, &selected) == err::NoError && infos) {
        try {
            const std::size_t n = std::size_t(getHandleSize(infos)) / sizeof(hostapi::LibraryInfo);
            for (std::size_t i = 0; i < n; ++i) {
                hostapi::LibraryInfo info;
                // Copied out bytewise because the handle is plain bytes and need not be aligned
                // for the structure.
                std::memcpy(&info, *infos + i * sizeof info, sizeof info);
                auto folder = std::make_unique<Directory>(
                    String(info.location, int(strnlen(info.location, sizeof info.location))), false);
                if (!folder->isValid())
                    continue;
                folders->push_back(folder.release());
                // The host's selection counts its own entries, while the list leaves out invalid
                // ones. With entry 0 invalid and entry 2 selected, the stored position is 1.
                if (std::int32_t(i) == selected)
                    selectedPosition = std::int64_t(folders->size()) - 1;
            }
        } catch (...) {
            // The handle has no owning object, so it must be freed here before the exception
            // travels on.
            freeHandle(&infos);
            throw;
        }
    }
    freeHandle(&infos);
    return *folders;
}

// Calls getFolders first because that call sets selectedPosition; null means no selection or a
// selected folder that was left out.
Directory* Library::getSelectedDirectory() {
    FileList& list = getFolders();
    if (selectedPosition < 0 || std::size_t(selectedPosition) >= list.size())
        return nullptr;
    return dynamic_cast<Directory*>(list[std::size_t(selectedPosition)]);
}

bool Library::containsFolder(const File& file) {
    return getFolders().contains(file);
}

// Compares length and membership, so the order of entries plays no part; a null entry makes the
// lists unequal.
bool FileList::operator==(const FileList& other) const {
    if (size() != other.size())
        return false;
    for (const File* entry : *this)
        if (!entry || !other.contains(*entry))
            return false;
    return true;
}

bool FileList::contains(const File& file) const {
    for (const File* entry : *this)
        if (entry && *entry == file)
            return true;
    return false;
}

bool FileList::hasFolderInside(const File& file) const {
    std::string outer = file.getLocation().getText();
    // An empty path would become "/" below and match every absolute path.
    if (outer.empty())
        return false;
    // The closing slash keeps neighbours apart: "/a/lib" contains "/a/lib/x" but not "/a/library".
    if (outer.back() != '/')
        outer += '/';
    for (const File* entry : *this) {
        if (!entry || !entry->isFolder())
            continue;
        const std::string inner = entry->getLocation().getText();
        if (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0)
            return true;
    }
    return false;
}

namespace {

// A host handle of library records, one per file.
char** libraryRecords(const std::vector<const File*>& files) {
    // The caller frees the handle. A null file still takes its place, as a record with an empty
    // path.
    char** h = allocateHandle(int(files.size() * sizeof(hostapi::LibraryInfo)));
    for (std::size_t i = 0; i < files.size(); ++i) {
        hostapi::LibraryInfo info;
        const String path = files[i] ? files[i]->getLocation() : String();
        writeFixedText(path, info.location);
        std::memcpy(*h + i * sizeof info, &info, sizeof info);
    }
    return h;
}

} // namespace

bool Library::setFolders(const std::vector<const File*>& files) {
    // The cached list goes first, so the next getFolders shows what the host really holds, even if
    // the request below fails.
    reset();
    char** h = libraryRecords(files);
    const bool ok = host::environment(code::SetLibraries, h) == err::NoError;
    freeHandle(&h);
    return ok;
}

bool Library::addFolder(const File& file) {
    if (!file.isValid())
        return false;
    reset();
    const String path = file.getLocation();
    return host::environment(code::AddLibrary, const_cast<char*>(path.getText())) == err::NoError;
}

// Hands the host's own current list back to it for reloading, and succeeds when both requests do.
// The cached folder list is left as it is.
bool Library::reloadLibraries() {
    ++generation;
    char** infos = nullptr;
    std::int32_t selected = -1;
    bool ok = host::environment(code::GetLibraries, &infos, &selected) == err::NoError;
    if (ok)
        ok = host::environment(code::ReloadLibraries, infos) == err::NoError;
    freeHandle(&infos);
    return ok;
}

// ---- creators ----

void Library::registerSourceCreator(std::int32_t type, Creator creator) {
    // Made on the first registration, so products that register nothing leave the pointer null,
    // which createStoredSource skips.
    if (!productCreators)
        productCreators = new CreatorList;
    productCreators->emplace(type, creator);
}

void Library::registerFrameworkSourceCreators() {
    // A second call must not enter the same creators twice.
    if (frameworkCreators)
        return;
    frameworkCreators = new CreatorList;
    namespace t = hostapi::libtype;
    frameworkCreators->emplace(t::Door, &DoorSource::create);
    frameworkCreators->emplace(t::Label, &LabelSource::create);
    frameworkCreators->emplace(t::Lamp, &LampSource::create);
    frameworkCreators->emplace(t::Macro, &MacroSource::create);
    frameworkCreators->emplace(t::Picture, &PictureSource::create);
    frameworkCreators->emplace(t::Object, &ObjectSource::create);
    frameworkCreators->emplace(t::Property, &PropertySource::create);
    frameworkCreators->emplace(t::ZoneStamp, &ZoneSource::create);
    frameworkCreators->emplace(t::Window, &WindowSource::create);
    frameworkCreators->emplace(t::Skylight, &SkylightSource::create);
}

void Library::releaseSourceCreators() {
    delete frameworkCreators;
    // Set to null so that createStoredSource skips the list and a later registration can build a
    // new one.
    frameworkCreators = nullptr;
    delete productCreators;
    productCreators = nullptr;
}

// The model layer makes, resets and deletes libraries through these function pointers, and the
// same call installs the element box and the model's Element3D maker.
void Library::installProjectHooks() {
    Project::Hooks& hooks = Project::hooks();
    hooks.makeLibrary = [](Project& project) -> Library* { return new Library(&project, 0); };
    hooks.resetLibrary = [](Library* library) { library->reset(); };
    hooks.deleteLibrary = [](Library* library) { delete library; };
    installElementModelBounds();
}

// ---- parameters ----

char** Library::getParameters(Library* library, const ComponentLink& link, std::int32_t& count, double& a, double& b) {
    // Without a library the outputs stay untouched; otherwise a, b and count are written even when
    // the host fails. On success the parameter handle passes to the caller.
    if (!library)
        return nullptr;
    hostapi::PartParametersRequest q;
    q.index = link.index;
    const hostapi::Result answer = host::libraryPart(code::LibPartParameters, &q);
    a = q.a;
    b = q.b;
    count = q.count;
    if (answer != err::NoError) {
        // A failed request may still have left a handle, which nobody else would free.
        freeParameterHandle(&q.params);
        return nullptr;
    }
    return q.params;
}

// ---- storing ----

namespace {

// Sets the details and the built parameter section of the part a record names (or is creating).
bool setDetails(const hostapi::LibPart& record, char** parameterSection, ParametricSource& source) {
    // The host call takes a record it may write to, so it gets a copy and the source's own record
    // stays as it is.
    hostapi::LibPart copy = record;
    hostapi::LibPartDetails details = source.getDetails();
    return host::libraryPart(code::SetDetails, &copy, parameterSection, &details) == err::NoError;
}

} // namespace

// Creates a new part when the source has no index or belongs to another library, and otherwise
// updates its part section by section. Sources that are not parametric are refused.
bool Library::storeSource(ComponentSource& given) {
    auto* source = dynamic_cast<ParametricSource*>(&given);
    if (!source)
        return false;
    ++generation;
    constexpr std::uint32_t Pard = ComponentResourceMemo::ParameterCode;

    if (source->getIndex() == 0 || source->getLink().library != this) {
        // A copy whose section load failed would make a part without those sections.
        if (source->isIncomplete())
            return false;
        hostapi::LibPart copy = source->getHostRecord();
        // Remembered so that the end can tell a location the host put in from the source's own,
        // which must not be freed here.
        char** ownLocation = copy.location;
        std::int32_t on = 1, off = 0;
        host::environment(code::OverwriteLibPart, &on);
        lastError = host::libraryPart(code::CreateLibPart, &copy);
        // Switched off before the result is looked at, so a failed creation cannot leave
        // overwriting on.
        host::environment(code::OverwriteLibPart, &off);
        if (lastError != err::NoError)
            return false;
        bool sectionsAdded = true;
        const std::uint64_t count = source->getSectionCount();
        for (std::uint64_t pos = 0; pos < count && sectionsAdded; ++pos) {
            std::uint32_t sectionCode = 0;
            char** h = source->getSectionAt(pos, sectionCode);
            if (!h)
                continue;
            // Parameters are set with the part's details first and then added as a section like
            // the others. After a failure no more sections are added, but the save request below
            // is still sent.
            if (sectionCode == Pard && !setDetails(copy, h, *source))
                sectionsAdded = false;
            if (sectionsAdded) {
                hostapi::SectionRequest q;
                q.header.sectType = sectionCode;
                q.data = h;
                sectionsAdded = host::libraryPart(code::AddSection, &q) == err::NoError;
            }
            // The parameter section is built for this call and freed here, after a failure too;
            // the other handles stay with the source.
            if (sectionCode == Pard)
                freeHandle(&h);
        }
        lastError = host::libraryPart(code::SaveLibPart, &copy);
        const bool saved = lastError == err::NoError;
        // The source takes over the new index and record when everything went through; otherwise
        // it keeps its former identity.
        if (saved && sectionsAdded)
            source->takeStoredIdentity(copy, true, this);
        if (copy.location != ownLocation)
            freeHandle(&copy.location);
        return saved && sectionsAdded;
    }

    // Stops at the first section that fails; sections sent before it remain updated in the host.
    const std::uint64_t count = source->getSectionCount();
    for (std::uint64_t pos = 0; pos < count; ++pos) {
        std::uint32_t sectionCode = 0;
        char** h = source->getSectionAt(pos, sectionCode);
        if (!h)
            continue;
        bool ok = sectionCode != Pard || setDetails(source->getHostRecord(), h, *source);
        if (ok) {
            hostapi::SectionRequest q;
            q.index = source->getIndex();
            q.header.sectType = sectionCode;
            q.data = h;
            // Declared outside the branch because q.text points to it and it must live until the
            // request is done.
            hostapi::UniString text;
            if (ComponentResourceMemo::isTextSection(sectionCode)) {
                const int size = getHandleSize(h);
                // The search for the end is limited to the handle's size, since the section need
                // not close with a 0.
                text = String(*h, int(strnlen(*h, std::size_t(size)))).toUniString();
                q.text = &text;
            }
            ok = host::libraryPart(code::UpdateSection, &q) == err::NoError;
        }
        if (sectionCode == Pard)
            freeHandle(&h);
        if (!ok)
            return false;
    }
    // The record is read back so that the source matches what the host now holds. The sections are
    // stored by then, so a failed read does not change the result.
    Record r;
    r.part.index = source->getIndex();
    r.part.typeID = source->getLink().type;
    if (host::libraryPart(code::GetLibPart, &r.part) == err::NoError)
        source->takeStoredIdentity(r.part, false, this);
    return true;
}

} // namespace kestrova
