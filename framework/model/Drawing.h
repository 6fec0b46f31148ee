#pragma once
// Database: the abstract base of the project's databases (the drawings and the library).
// Drawing: the framework's object for one host database (the floor plan, a section, a layout, the
// 3D model, ...), through which framework code reads elements and keeps the host selection. The
// Project owns one Drawing per database; each kind of database is a subclass (model/Views.h, the
// 3D model in model/Model.h). Every operation that asks the host makes its database current first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "hostapi/Databases.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"

namespace kestrova {

class BaseElemSelection;
class Cube;
class Element;
class Layer;
class Library;
class MemoryBlock;
class Project;
class Specification;
class Storey;
class Transformation;
template <class Container> struct IteratorTraits;
template <class Container, class Item, class Link, class Filter, class List> class iterator;
template <class Container, class Item, class Link, class Filter, class List> class reverse_iterator;
template <class Container, class Item, class Link, class Filter, class List> class const_iterator;

class Database {
public:
    virtual ~Database() = default;
    // Drops what was built from the host's state.
    virtual void reset() = 0;
    virtual String getTypeName() const = 0;
};

class Drawing : public Database {
public:
    // The element filter of counting, collecting and iterating.
    class Filter {
    public:
        Filter(std::uint32_t filterBits, const element_id& type, bool selectedOnly, bool listFlag, bool withDataOnly)
            : filterBits(filterBits), type(type), listFlag(listFlag), selectedOnly(selectedOnly),
              withDataOnly(withDataOnly) {}
        Filter(const element_id& type, bool selectedOnly, bool listFlag, bool withDataOnly)
            : Filter(0, type, selectedOnly, listFlag, withDataOnly) {}
        Filter(bool selectedOnly, bool withDataOnly) : Filter(0, element_id(), selectedOnly, false, withDataOnly) {}
        Filter(const Filter&) = default;
        Filter& operator=(const Filter&) = default;
        virtual ~Filter() = default;
        virtual Filter* clone() const { return new Filter(*this); }
        // The last test of each candidate element, applied only when elements are made.
        virtual bool accept(const Element&) const { return true; }
        // Type ids equal (or the filter's 0) and, when both are set, the variations equal.
        bool matches(const element_id& elementType) const;

        std::int32_t reserved = 0;
        std::uint32_t filterBits = 0; // host filter bits; 0x400 the renovation filter
        element_id type;
        Guid renovationFilter; // null: the host's current one
        bool listFlag = false;
        bool selectedOnly = false;
        bool withDataOnly = false;
        bool resolveSectionElements = true;
        // Elements made from their host record alone, for walks that only read them: the listed links
        // carry no header (outside a section walk), the filter bits and type are not tested again
        // before the record is read (the list applied them when it was taken), the selection's pick
        // data are not copied (unless selectedOnly), and the memo parts load when first asked for.
        bool recordOnly = false;
    };
    using iterator = kestrova::iterator<Drawing, Element, ElementLink, Filter, ElementLinkList>;
    using reverse_iterator = kestrova::reverse_iterator<Drawing, Element, ElementLink, Filter, ElementLinkList>;
    using const_iterator = kestrova::const_iterator<Drawing, Element, ElementLink, Filter, ElementLinkList>;

    Drawing(Project* project, const Guid& guid) : project(project), guid(guid) {}
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing() override = default;

    // Drops the cached selection (the next query reloads it).
    void reset() override;
    // Caches the list as the host selection (null: none cached). Either way every drawing's kept answer
    // of an empty selection goes, so the next query of any drawing asks the host again.
    void cacheSelection(std::unique_ptr<ElementLinkList> list);
    String getTypeName() const override = 0;
    // The element of a link (read by Guid from any database, else made in its home drawing); the
    // caller owns it, null when it cannot be read.
    virtual Element* getElement(const ElementLink& link);
    // getElement without the memo parts when the element is read by Guid (its record only): for a test of
    // its kind or an edit of the element as a whole.
    Element* getElementRecord(const ElementLink& link);
    // The drawing's kind and Guid, storey 0.
    virtual DrawingLink getLink() const { return DrawingLink(getKind(), guid); }
    // The three texts of the host's database information (empty when the host refuses).
    virtual String getText2() const;
    virtual String getText3() const;
    virtual String getText1() const;
    virtual std::int32_t getKind() const = 0;
    virtual std::int32_t getNavigatorType() const = 0;
    virtual Guid getGuid() const { return guid; }
    // Writes the third text (at most its first 127 characters); true when the host took it.
    virtual bool setText3(const String& text);
    bool setText2(const String& text);

    // ---- Element access ----
    // The element of the link through the filter (null: none): selection, type, host test, data
    // block and accept must pass. The caller owns it.
    Element* makeElement(const ElementLink& link, const Filter* filter);
    // A section element's link resolved: toParent makes it the parent model element's link on the
    // floor plan (the section element kept as linkedGuid, this drawing as linkedDrawing); without,
    // the parent is noted as its linked element. Other links get their home drawing made current.
    bool resolveLink(bool toParent, ElementLink& link);
    // Reads an element's header (by its Guid) from the host, this database made current first.
    bool getElementHeader(hostapi::ElementHeader& header);
    // The header of the element with the Guid: link (an empty one on failure) and the home storey of a
    // floor-plan or 3D-model element (null otherwise), each when given.
    // The layer of the header (index 0 on failure), when given.
    bool getElementHeader(const Guid& guid, ElementLink* link, Layer* layer, Storey** storey);
    bool getElementHeader(const Guid& guid, ElementLink* link, Storey** storey) {
        return getElementHeader(guid, link, nullptr, storey);
    }
    // Reads the link's element again: the link rebuilt from its record with this drawing as home.
    bool refreshLink(ElementLink& link, hostapi::ElementHeader* out = nullptr);
    // The element's memo parts of the mask (0: all) in a new record (the caller owns it); null on error.
    hostapi::ElementMemo* loadElement(const ElementLink& link, std::uint64_t mask);
    // The element's data block (empty when it has none; null on a host error) with its flags,
    // version and platform (each when given; 0 when the host gave nothing).
    MemoryBlock* getElementData(const ElementLink& link, std::int32_t* flags, std::int32_t* version,
                                std::int32_t* platform);
    // Writes the block, or removes the element's data for a null or (without keepEmpty) empty block.
    bool setElementData(const ElementLink& link, const MemoryBlock* block, bool keepEmpty, std::int32_t flags,
                        std::int32_t version, std::int32_t platform);
    // Writes the element's data block when it is marked changed.
    bool storeElementData(Element& element);
    // Writes what of the element is marked changed: the data block, then the memo (through
    // changeElementParameters). The element's record is written with the memo, as the host's change
    // takes both.
    bool storeElementMemo(Element& element);
    // Appends a link per element the host relates to the link's element; the number appended.
    int addRelatedElements(const ElementLink& link, ElementLinkList& list);
    // Relates first to second (flags 0); to each listed element in order (false when any fails).
    bool relateElements(const ElementLink& first, const ElementLink& second);
    bool relateElementsTo(const ElementLink& first, const ElementLinkList& list);
    bool observeElement(const ElementLink& link, bool on);
    // Runs the parameter script of the link's library-part element ('RPAS').
    bool runParameterScript(const ElementLink& link);
    // A copy of the link with the filter's type when the filter names one.
    ElementLink applyFilterType(const ElementLink& link, const Filter& filter) const;
    Library* getLibrary() const;
    Specification* getSpecification() const;

    // ---- Counting and iteration ----
    unsigned countElements(const Filter& filter);
    void collect(const Filter& filter, ElementLinkList& list);
    iterator makeIterator(const Filter& filter, bool writeMode);
    reverse_iterator makeReverseIterator(const Filter& filter, bool writeMode);

    // ---- Selection ----
    bool loadSelection();
    // The cached host selection (the drawing keeps it); null when nothing is selected.
    ElementLinkList* getSelection();
    // The element of the last selected link (null type), or the latest selected element of the type.
    Element* findSelected(const element_id& type);
    // Replaces the host selection by the list and caches a copy of it.
    bool setSelection(ElementLinkList& list);
    bool selectFrom(BaseElemSelection& selection);
    bool clearSelection();
    // Adds the links to the host selection.
    bool select(ElementLinkList& links);
    bool selectElement(const ElementLink& link);
    bool addToSelectionFrom(BaseElemSelection& selection);
    bool deselect(ElementLinkList& links);
    bool deselectElement(const ElementLink& link);
    bool deselectFrom(BaseElemSelection& selection);
    // Selects (add) or deselects the links in the host.
    bool select(const ElementLinkList& links, bool add);

    // ---- Edits ----
    // Writes the element back: created when forced, without a Guid or with another home drawing;
    // changed otherwise. Its data block follows.
    bool storeElement(Element& element, bool forceCreate = false, bool withMemo = true);
    // Changes the element to source's record and memo (source: the element itself) under maskSource's
    // record as the mask (none: every member); queued transformations follow.
    bool changeElementParameters(Element& element, const Element* source = nullptr,
                                 const Element* maskSource = nullptr);
    // Moves the element to the layer, storey and group given (each may be null).
    bool reassignElement(Element& element, const Layer* layer, const Storey* storey, const Guid* groupGuid);
    // Moves or copies the link's element as the transformation says; the link becomes the result.
    bool transformElement(ElementLink& link, const Transformation& transformation);
    bool copyElement(Element& element, const Transformation& transformation);
    // Applies the element's queued transformations in order; the queue ends empty.
    bool applyTransformations(Element& element);
    bool deleteElement(const ElementLink& link);
    bool deleteElements(const ElementLinkList& links);
    bool deleteElementsFrom(BaseElemSelection& selection);
    // The group, order and lock commands of the host's element tool.
    bool group(const ElementLinkList& links);
    bool group(BaseElemSelection& selection);
    bool ungroup(BaseElemSelection& selection);
    bool bringForward(BaseElemSelection& selection);
    bool bringToFront(BaseElemSelection& selection);
    bool sendBackward(BaseElemSelection& selection);
    bool sendToBack(BaseElemSelection& selection);
    bool lockElements(const ElementLinkList& links);
    bool lockElements(BaseElemSelection& selection);
    bool unlockElements(const ElementLinkList& links);
    bool unlockElements(BaseElemSelection& selection);
    // Hands the transformation's edit record to the host's element edit service for the links' elements
    // (a move, or a copy when its flag byte is 0).
    bool copyWithTransformation(const ElementLinkList& links, const Transformation& transformation);

    // ---- View requests (true when the host accepted them) ----
    bool sendDoom();
    bool sendRedraw();
    bool rebuild(bool flag);
    void rebuildDatabase();
    bool zoomTo(const Cube& box);
    // Free of the current-database rule: the host fits the drawing in its window.
    bool zoomToFit();
    // The whole extent ('GEX2') or the zoomed one ('GZOM'), z 0 (the caller owns it); null when refused.
    Cube* getExtent(bool whole);
    double getDrawingScale();
    bool setDrawingScale(double scale, bool flag);
    // The model length of one window pixel: (0, 0) and (0, 100) converted ('PTOC'); 0 when refused.
    double getModelLengthPerPixel();
    // Highlights the listed elements in one colour (a shown highlight is cleared first; a Guid listed
    // twice keeps its first entry). An empty list only clears.
    bool highlight(const ElementLinkList& links, const hostapi::RGBAColor& colour, bool wireframe);
    bool clearHighlight();
    // 'DRWE' for each link; false when any fails (all are tried).
    bool drawElements(const ElementLinkList& links);

    // Start-up and shut-down of the element registry: the drawings' creators in the main list, and
    // the deletion of both lists.
    static void registerDrawingCreators();
    static void releaseCreatorLists();

    Project* getProject() const { return project; }
    std::int32_t getLastError() const { return lastError; }
    bool isMarqueeSelection() const { return marqueeSelection; }

protected:
    // getElement's read, with or without the memo parts of an element read by Guid.
    Element* readElement(const ElementLink& link, bool memo);
    // This database made current; false when the host refuses.
    bool activate() const;
    // The host's information record of this database ('GDBI'); false when refused.
    bool readInfo(hostapi::DatabaseInfo& info) const;
    // Writes one of the record's texts and sends the record back ('MDAT').
    bool writeText(int which, const String& text);
    // The host's element test of the filter's bits ('GARF' names the current renovation filter).
    bool filterTest(const ElementLink& link, const Filter& filter);
    Guid renovationFilterOf(const Filter& filter) const;
    // The index in the cached selection of a link equal to the given one (-1: none).
    std::ptrdiff_t findInSelection(const ElementLink& link);
    bool isCutPlane() const;
    bool runTool(std::uint32_t command, const ElementLinkList& links, BaseElemSelection* selection);
    bool runTool(std::uint32_t command, BaseElemSelection& selection);

    Project* project;
    Guid guid;
    ElementLink lastSelected;
    std::unique_ptr<ElementLinkList> selection;
    // The cached selection's first entry per element Guid: element reading consults the selection
    // for every element.
    std::unordered_map<Guid, std::size_t, GuidHash> selectionIndex;
    mutable std::int32_t lastError = 0;
    bool marqueeSelection = false;
    bool highlightShown = false;
    // An empty host selection is kept as an answer while selectionEpoch stays at emptySelectionAt: the
    // epoch moves at every cacheSelection, that is at every reset (each host callback) and at every
    // selection change made here, so a read between two of them does not ask the host again.
    std::uint64_t emptySelectionAt = 0;
    static inline std::uint64_t selectionEpoch = 1;
};

// A text into one of the host's 256-unit UTF-16 fields: at most 127 characters and a terminating 0.
void copyToDatabaseText(const String& text, std::uint16_t (&field)[256]);
String databaseText(const std::uint16_t (&field)[256]);
// The Guid of the database that an older numeric reference (kind, old index) names ('GGOD'); the null
// Guid when the host names none.
Guid getDatabaseGuid(std::int16_t kind, std::int32_t index);

} // namespace kestrova
