// The library of library parts through the stand-in: finding parts, type refinement, making sources
// through the creator lists, walks with filters, family identifiers, parts from files and folders.
#include <filesystem>
#include <fstream>

#include "Src/Environment/DataFile.h"
#include "libraryparts/tests/LibraryFixture.h"

using namespace kestrova;
using kestrova::testing::str;
namespace fixture = standin::fixture;

namespace {

class Library_ : public kestrova::testing::LibraryTest {};

// The type argument goes in as the wanted type and comes out as the type found, so it is set again
// before each search that depends on it.
TEST_F(Library_, FindsByNameTypeFileNameAndFamily) {
    std::int32_t type = hostapi::libtype::Object;
    EXPECT_EQ(library->findByName("Chair", type), 1);
    EXPECT_EQ(type, hostapi::libtype::Object);

    // Known only by its file name: the third search (type 0, file name with ".gsm") finds it.
    const std::size_t before = requests("LPSR");
    type = hostapi::libtype::Object;
    EXPECT_EQ(library->findByName("shelf", type), 2);
    // Earlier lookups are in the same log, so only the difference counts: two searches that miss,
    // then the one by file name that hits.
    EXPECT_EQ(requests("LPSR") - before, 3u);

    type = hostapi::libtype::Window;
    EXPECT_EQ(library->findByName("nothing", type), 0);
    // A miss does more than return 0: it also clears the type, so the caller's Window is gone and
    // cannot be reused for another search.
    EXPECT_EQ(type, 0);

    // The descendant of the door family is a door whatever its record says.
    type = hostapi::libtype::Object;
    EXPECT_EQ(library->findByName("Garden Gate", type), 3);
    EXPECT_EQ(type, hostapi::libtype::Door);
    auto gate = source(3);
    ASSERT_NE(gate, nullptr);
    // The source is made by the refined type too: a part searched for as Object gives a
    // DoorSource, and its link says Door.
    EXPECT_NE(dynamic_cast<DoorSource*>(gate.get()), nullptr);
    EXPECT_EQ(gate->getLink().type, hostapi::libtype::Door);

    type = 0;
    EXPECT_EQ(library->findByGuid(String(fixture::ChairFamily.c_str()), type), 1);
    EXPECT_EQ(library->findCurrentIndex(1), 1);
    EXPECT_EQ(str(library->getFamilyGuid(2)), fixture::ShelfFamily);

    // Children of a family, walked by passing each result as the next start.
    type = 0;
    EXPECT_EQ(library->findByParentGuid(String(fixture::DoorFamily.c_str()), type, 0), 3);
    // The search starts after the given index. From 0 it finds part 3, from 3 it finds nothing,
    // and that 0 ends the walk.
    EXPECT_EQ(library->findByParentGuid(String(fixture::DoorFamily.c_str()), type, 3), 0);

    const ComponentLink byName(String("Chair"), hostapi::libtype::Object, nullptr);
    // A link made from a name, with no library given, still equals the link that holds index 1,
    // because the name leads to the same part.
    EXPECT_EQ(byName, ComponentLink(1, hostapi::libtype::Object, library));
    EXPECT_TRUE(library->exists(byName));
    EXPECT_FALSE(library->exists(ComponentLink(9, hostapi::libtype::Object, library)));
}

// The same record is added twice, so the two children differ in nothing but their index, and each
// must still get its own link.
TEST_F(Library_, ChildLinksNameEveryPartOfTheFamily) {
    standin::StoredPart child;
    child.documentName = "Chair Child";
    child.parentId = fixture::ChairFamily;
    host.library().addPart(child);
    host.library().addPart(child);
    Library::LinkVector links;
    EXPECT_EQ(library->collectChildLinks(ComponentLink(1, 4, library), links), 2);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->index, 6);
    EXPECT_EQ(links[1]->index, 7);
    EXPECT_EQ(library->collectChildLinks(ComponentLink(99, 4, library), links), 0);
}

// Children, grandchildren and so on, each once and in library order, whatever the order of the family
// walk; a copy of the list holds links of its own.
TEST_F(Library_, SubtypesNameEveryDescendantOnceInLibraryOrder) {
    // Fixed identifiers let a grandchild name its parent through parentId, even when the parent is
    // added later.
    const std::string first = "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000001}";
    const std::string second = "{11111111-0000-0000-0000-000000000002}-{00000000-0000-0000-0000-000000000002}";
    // Parts are appended, so the order of the calls below decides the indices.
    const auto add = [this](const char* name, const std::string& own, const std::string& parent) {
        standin::StoredPart part;
        part.documentName = name;
        part.ownId = own;
        part.parentId = parent;
        host.library().addPart(part);
    };
    add("Grandchild of the first", "", first);   // 6: before its parent in the library
    add("First", first, fixture::ChairFamily);   // 7
    add("Second", second, fixture::ChairFamily); // 8
    add("Grandchild of the second", "", second); // 9
    add("Unrelated", "", fixture::DoorFamily);   // 10
    Library::LinkVector links;
    // Two children and two grandchildren make 4. The chair itself is not counted, and part 10
    // belongs to the door family.
    EXPECT_EQ(library->collectSubtypes(ComponentLink(1, 4, library), links), 4);
    std::vector<std::int32_t> indices;
    for (const ComponentLink* link : links)
        indices.push_back(link->index);
    // A walk from the chair meets the children 7 and 8 before the grandchildren 6 and 9, so the
    // list has to be put in library order to give 6, 7, 8, 9.
    EXPECT_EQ(indices, (std::vector<std::int32_t>{6, 7, 8, 9}));
    EXPECT_EQ(library->collectSubtypes(ComponentLink(99, 4, library), links), 0);

    const std::unique_ptr<ComponentRefList> copy(links.clone());
    ASSERT_EQ(copy->size(), links.size());
    // The first check compares pointers, to show that the copy has separate link objects. The
    // second compares values, to show that they name the same part.
    EXPECT_NE((*copy)[0], links[0]);
    EXPECT_EQ(*(*copy)[3], *links[3]);
}

// The results of compare are codes, not a truth value: 1 for the same family, 0 for unrelated
// ones, 2 when the first descends from the second, and 4 when no comparison could be made. As 4 is
// not zero, a caller must test for the code it wants.
TEST_F(Library_, FamilyComparisonAndDescent) {
    const FamilyGuid door(fixture::DoorFamily.c_str()), gate(fixture::GateFamily.c_str()),
        chair(fixture::ChairFamily.c_str());
    EXPECT_TRUE(gate.isSubtypeOf(door));
    EXPECT_FALSE(chair.isSubtypeOf(door));
    EXPECT_EQ(chair.compare(chair), 1);
    EXPECT_EQ(chair.compare(door), 0);
    EXPECT_EQ(gate.compare(door), 2);
    EXPECT_EQ(FamilyGuid().compare(door), 4);
    EXPECT_FALSE(FamilyGuid().isValid());
    // The same call gave 1 above. With one failed request it gives 4, so even comparing an
    // identifier with itself asks the host, and a failure is kept apart from "unrelated".
    host.injector().failOnce("request", "COMP", hostapi::err::General);
    EXPECT_EQ(chair.compare(chair), 4);
}

// Types form a ring from 0 to 12, so stepping past either end lands on the other. The overloads
// taking a pointer change the variable in place, while the others return the result.
TEST_F(Library_, TypesCycleAndAnEmptyLinkMakesNothingWithoutAsking) {
    EXPECT_EQ(Library::nextType(12), 0);
    EXPECT_EQ(Library::previousType(0), 12);
    std::int32_t t = 4;
    Library::nextType(&t);
    EXPECT_EQ(t, 5);
    Library::previousType(&t);
    EXPECT_EQ(t, 4);

    const std::size_t before = mark();
    // The empty link is turned down before the host is reached, which the empty list of request
    // codes confirms.
    EXPECT_EQ(library->makeSource(ComponentLink(), nullptr), nullptr);
    EXPECT_TRUE(codesSince(before).empty());

    // A failed read of the part gives null.
    host.injector().failOnce("request", "LPGT", hostapi::err::General);
    EXPECT_EQ(source(1), nullptr);
}

// The fixture's source() puts type 1 in the link whatever the index, yet parts 1, 4 and 5 give
// three different classes. The class therefore follows the part's record, not the type the caller
// passed.
TEST_F(Library_, SourcesOfEachTypeCarryTheRecord) {
    auto chair = source(1);
    ASSERT_NE(dynamic_cast<ObjectSource*>(chair.get()), nullptr);
    EXPECT_EQ(str(chair->getLibPartName()), "Chair");
    EXPECT_EQ(str(chair->getLibPartFileName()), "Chair.gsm");
    EXPECT_EQ(str(chair->getLibPartBaseName()), "Chair");
    EXPECT_EQ(str(chair->getFamilyGuid()), fixture::ChairFamily);
    EXPECT_EQ(str(chair->getLocation()), "/tmp/kestrova-library/Chair.gsm");
    EXPECT_TRUE(chair->hasDefinition());
    // The temporary unique_ptr frees the source at the end of the statement, so the cast pointer
    // may be compared with null here but not kept.
    EXPECT_NE(dynamic_cast<MacroSource*>(source(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<PictureSource*>(source(5).get()), nullptr);
    EXPECT_EQ(str(source(5)->getLibPartBaseName()), "Wood");
    std::unique_ptr<ComponentSource> copy(chair->clone());
    EXPECT_EQ(str(copy->getLocation()), "/tmp/kestrova-library/Chair.gsm");
    EXPECT_EQ(copy->getLink(), chair->getLink());
}

// Drains an iterator and returns the indices it met. The loop tests get(), which is null at the
// end, because advancing an iterator already there throws.
std::vector<std::int32_t> visit(Library::iterator it) {
    std::vector<std::int32_t> out;
    while (it.get()) {
        out.push_back(it->getIndex());
        it.advance();
    }
    return out;
}

TEST_F(Library_, WalksVisitEveryPartForwardAndBackwardAndFiltersByName) {
    EXPECT_EQ(visit(library->makeIterator(Library::Filter(), false)), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

    std::vector<std::int32_t> backward;
    for (auto it = library->makeReverseIterator(Library::Filter()); it.get(); it.advance())
        backward.push_back(it->getIndex());
    EXPECT_EQ(backward, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));

    // The star stands for any run of characters: "Ch*" finds Chair and "*Gate" finds Garden Gate.
    EXPECT_EQ(visit(library->makeIterator(Library::Filter("Ch*"), false)), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(visit(library->makeIterator(Library::Filter("*Gate"), false)), (std::vector<std::int32_t>{3}));
    // A filter's type keeps parts of other types out.
    EXPECT_EQ(visit(library->makeIterator(Library::Filter("", hostapi::libtype::Macro), false)),
              (std::vector<std::int32_t>{4}));

    // With count caching the walk asks for the count once.
    const std::size_t counts = requests("LPGN");
    EXPECT_EQ(visit(library->makeIterator(Library::Filter("", 0, true), false)).size(), 5u);
    EXPECT_EQ(requests("LPGN") - counts, 1u);

    // A default-constructed iterator is already at its end, so both stepping and reading it throw
    // instead of returning null.
    Library::iterator end;
    EXPECT_THROW(end.advance(), std::out_of_range);
    EXPECT_THROW(end.getCurrent(), std::out_of_range);
}

// The count is taken once the iterator stands on the chair, so the LPUS requests that follow come
// from advance(): the part is stored on leaving it. The filter matches one part, so a single step
// also ends the walk.
TEST_F(Library_, AWriteModeWalkStoresEachVisitedPart) {
    auto it = library->makeIterator(Library::Filter("Ch*"), true);
    ASSERT_NE(it.get(), nullptr);
    const std::size_t before = requests("LPUS");
    it.advance();
    EXPECT_EQ(it.get(), nullptr);
    EXPECT_GT(requests("LPUS"), before);
}

// The clone override keeps a copy a ProductSource; the inherited one would not know the derived
// class. The inherited constructors let the creator build it from a record and a link.
struct ProductSource : ObjectSource {
    using ObjectSource::ObjectSource;
    ComponentSource* clone() const override { return new ProductSource(*this); }
};

// Creators are registered as plain function pointers and cannot carry state, so the test steers
// and observes this one through globals, which it sets before use.
int productAsked = 0;
bool productMakes = false;
// Null means "not mine" and passes the part on to the next creator for that type. Otherwise the
// caller owns the new source.
ComponentSource* productCreator(const hostapi::LibPart& record, const ComponentLink& link) {
    ++productAsked;
    return productMakes ? new ProductSource(record, link) : nullptr;
}

// SetUp has already registered the framework's creators, so this one comes later and is still
// asked before them. TearDown releases the creator lists, which keeps it out of other tests.
TEST_F(Library_, TheProductsCreatorIsAskedFirst) {
    productAsked = 0;
    productMakes = false;
    Library::registerSourceCreator(hostapi::libtype::Object, &productCreator);
    auto chair = source(1);
    EXPECT_EQ(productAsked, 1);
    ASSERT_NE(dynamic_cast<ObjectSource*>(chair.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ProductSource*>(chair.get()), nullptr);

    productMakes = true;
    EXPECT_NE(dynamic_cast<ProductSource*>(source(1).get()), nullptr);
    // Another type never reaches the object creator.
    EXPECT_NE(dynamic_cast<MacroSource*>(source(4).get()), nullptr);
    // One call that declined and one that made the source; fetching the macro added none.
    EXPECT_EQ(productAsked, 2);
}

TEST_F(Library_, FoldersLeaveOutEntriesThatAreNoFolderOnDisk) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "kestrova-library-folders";
    std::filesystem::create_directories(root / "one");
    std::filesystem::create_directories(root / "two");
    host.library().folders() = {
        {(root / "one").string() + "/", true}, {(root / "gone").string() + "/"}, {(root / "two").string() + "/"}};
    host.library().selectedFolder() = 2;
    // The project's embedded library comes after the user's folders.
    FileList& folders = library->getFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(str(folders[2]->getLocation()), host.library().embeddedFolder());
    // The host counts "gone" as well, so its selected folder 2 is "two". The library leaves "gone"
    // out, which moves "two" to position 1: positions in the two lists are not interchangeable.
    EXPECT_EQ(library->getSelectedPosition(), 1);
    ASSERT_NE(library->getSelectedDirectory(), nullptr);
    EXPECT_EQ(str(library->getSelectedDirectory()->getLocation()), (root / "two").string() + "/");
    // The host's entry ends in a slash and this path does not, yet they match as the same
    // location.
    EXPECT_TRUE(library->containsFolder(Directory(String((root / "one").string().c_str()), false)));

    // Setting and adding change the host's folders, which raises its library notification. The list
    // set back keeps the embedded library out of the user's folders and a folder's read-only flag; with
    // no folder selected any more, the embedded library is.
    const Directory one(String((root / "one").string().c_str()), false);
    const Directory embedded(String(host.library().embeddedFolder().c_str()), false);
    EXPECT_TRUE(library->setFolders({&one, &embedded}));
    ASSERT_EQ(host.library().folders().size(), 1u);
    EXPECT_TRUE(host.library().folders()[0].readOnly);
    // The one user folder that was set, followed by the embedded library.
    EXPECT_EQ(library->getFolders().size(), 2u);
    ASSERT_NE(library->getSelectedDirectory(), nullptr);
    EXPECT_EQ(str(library->getSelectedDirectory()->getLocation()), host.library().embeddedFolder());
    EXPECT_FALSE(library->addFolder(Directory(String((root / "gone").string().c_str()), false)));
    EXPECT_TRUE(library->addFolder(Directory(String((root / "two").string().c_str()), false)));
    EXPECT_EQ(host.library().folders().size(), 2u);
    EXPECT_TRUE(Library::reloadLibraries());
    // The set, the successful add and the reload make three; the refused folder raised nothing.
    EXPECT_EQ(host.library().foldersChanged(), 3);
    std::filesystem::remove_all(root);
}

TEST_F(Library_, APartFromAFileIsRegistered) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrova-library-bench.gsm";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the library reads it.
    std::ofstream(file) << "part";
    std::unique_ptr<ComponentSource> made(
        library->makePartFromFile(hostapi::libtype::Object, DataFile(String(file.string().c_str()), 1, false), 77));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getIndex(), 6);
    EXPECT_EQ(host.library().part(6)->callerValue, 77);
    EXPECT_EQ(str(made->getLocation()), file.string());
    std::filesystem::remove(file);
    // The same call as before, but the file is now gone from disk: nothing is made and the result
    // is null.
    EXPECT_EQ(library->makePartFromFile(hostapi::libtype::Object, DataFile(String(file.string().c_str()), 1, false), 0),
              nullptr);
}

// What a reader keeps about a part holds while the generation stays: reads leave it, and every change
// the library makes (a stored part, a registered file) and every reset (each host callback) moves it.
TEST_F(Library_, TheGenerationMovesOnWithEveryChangeAndReset) {
    const std::uint64_t start = Library::getGeneration();
    std::int32_t type = hostapi::libtype::Object;
    EXPECT_EQ(library->findByName("Chair", type), 1);
    std::unique_ptr<ComponentSource> chair(library->getStoredSource(ComponentLink(1, type, library)));
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(Library::getGeneration(), start);

    std::uint64_t last = start;
    // Each call also takes the present generation as the new mark, so it reports only what changed
    // since the call before. It must run exactly once after each step, and it asks for a different
    // value, not a larger one.
    const auto movedOn = [&] {
        const bool moved = Library::getGeneration() != last;
        last = Library::getGeneration();
        return moved;
    };
    library->storeSource(*chair);
    EXPECT_TRUE(movedOn()) << "stored";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrova-library-generation.gsm";
    std::ofstream(file) << "part";
    std::unique_ptr<ComponentSource> made(
        library->makePartFromFile(hostapi::libtype::Object, DataFile(String(file.string().c_str()), 1, false), 0));
    std::filesystem::remove(file);
    EXPECT_NE(made, nullptr);
    EXPECT_TRUE(movedOn()) << "registered";
    library->reset();
    EXPECT_TRUE(movedOn()) << "reset";
}

} // namespace
