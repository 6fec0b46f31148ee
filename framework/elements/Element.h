#pragma once
// Element: the base of the element classes, one per kind of host element, made by the creators
// registered per host element type. An element owns a copy of its link, its attached data block and
// the transformations queued for it.
#include <cstdint>
#include <map>
#include <memory>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "geometry/StoreyVisibility.h"
#include "hostapi/Elements.h"
#include "model/ElementLink.h"
#include "model/Transformation.h"
#include "shipping/Vector.h"

namespace kestrova {

class ArrowStyle;
class Attribute;
class CadPolygon;
class ComplexProfile;
class Cube;
class Drawing;
class Element3D;
class ElementLinkList;
class ElementMemoStore;
class Finish;
class Layer;
class LineStyle;
class Material;
class MemoryBlock;
class Object;
class Pattern;
class Pen;
class Phase;
class PrimitiveList;
class Storey;
class TextStyle;

using TransformList = Vector<Transformation>;

// The fill settings of an element part (a roof's or slab's cut): one block of three flags and two
// values with the tail the blocks share.
struct FillSettings {
    hostapi::FillSettingsRecord settings;
    hostapi::FillSettingsTail tail;
    bool operator==(const FillSettings&) const = default;
};

class Element {
public:
    explicit Element(const ElementLink& link);
    Element(const Element& other);
    Element& operator=(const Element& other);
    virtual ~Element();

    // ---- Virtual operations, in the order every element class answers them ----
    virtual Element* clone() const = 0;
    virtual bool isValid() const { return !link.getGuid().isNull() && link.isValid(); }
    virtual const Guid& getLinkGuid() const { return link.getGuid(); }
    virtual Drawing* getDrawing() const { return link.getDrawing(); }
    virtual std::int16_t getTypeID() const { return link.getTypeID().toCode(); }
    virtual std::int32_t getVariation() const { return link.hostVariation; }
    virtual const ElementLink& getLink() const { return link; }
    // The element this one is placed in or a part of (a door's wall, a skylight's roof, a curtain-wall
    // part's wall); the base: none.
    virtual ElementLink getOwnerLink() const { return ElementLink(); }
    virtual ElementLink makeDefaultLink() const { return ElementLink(); }
    // The storeys the element shows on (the base: its home storey only); classes that keep one set it.
    virtual StoreyVisibility getStoreyVisibility() const { return StoreyVisibility(); }
    virtual std::int32_t getKindValue() const { return 0; }
    // The floor-plan display option of a kind that has one, else 0.
    virtual std::int32_t getFloorPlanDisplay() const { return 0; }
    // The ID text, with withPrefix after the prefix the host's compound ID text puts before it. Both
    // are asked from the host once ('GCIS', 'GEIS'); an empty ID text is asked again each time.
    virtual String getInfoString(bool withPrefix);
    // On a floor-plan storey of the same index (the base ignores the tolerance).
    virtual bool isOnStorey(const Storey& storey, double tolerance) const;
    virtual bool isUnflagged() const { return true; }
    // A new copy of the data block (loaded first when needed), or null.
    virtual MemoryBlock* getUserData();
    virtual std::int32_t getUserDataFlags() const { return userDataFlags; }
    virtual std::int32_t getUserDataVersion() const { return userDataVersion; }
    virtual std::int32_t getUserDataPlatform() const { return userDataPlatform; }
    virtual bool isUserDataChanged() const { return userDataChanged; }
    // The block: the held one copied, else the host's (version and platform: 1 for "MM", else 2);
    // an empty block when the host has none (version 0), null on another host error. Not kept.
    virtual MemoryBlock* readUserData(std::int32_t* version, std::int32_t* platform) const;
    // Quantities and measures: the classes answer the host's values of their type.
    virtual double getQuantityA() const { return 0.0; }
    virtual double getQuantityB() const { return 0.0; }
    virtual double getSurfaceArea() const { return 0.0; }
    // The sum of the areas of the 3D model's face polygons (holes taken off), each levelled into its
    // plane; 0 without a model. Classes whose area the host gives answer that instead.
    virtual double getModelSurfaceArea() const;
    virtual double getVolume() const { return 0.0; }
    // Plan area, lower-face area and edge area, as the host computes them (the base: 0).
    virtual double getArea() const { return 0.0; }
    virtual double getLowerArea() const { return 0.0; }
    virtual double getEdgeArea() const { return 0.0; }
    virtual double getNetVolume() const { return getVolume(); }
    virtual double getQuantityHeightA() const { return getHeight(); }
    virtual double getQuantityHeightB() const { return getHeight(); }
    virtual int getFootprintCount() const { return 0; }
    virtual double getQuantityC() const { return 0.0; }
    virtual double getQuantityD() const { return 0.0; }
    virtual double getQuantityE() const { return 0.0; }
    // The volume with nothing taken off for openings (the base: the volume).
    virtual double getGrossVolume() const { return getVolume(); }
    // The holes of the element's plan polygon: how many, their area and their perimeter (the base: 0).
    virtual int getHoleCount() const { return 0; }
    virtual double getHoleArea() const { return 0.0; }
    virtual double getHolePerimeter() const { return 0.0; }
    // Takes the link over, keeping this element's type, and writes its type, variation, Guid and
    // home storey into the record's header.
    virtual void setLink(const ElementLink& other);
    // Forgets the host element: no Guid, no home drawing; a held data block counts as changed, so that
    // it goes with whichever element this object is stored as next.
    virtual void detach();
    virtual void setVariation(std::int32_t variation) { link.hostVariation = variation; }
    virtual void setStoreyVisibility(const StoreyVisibility&) {}
    virtual void setInfoString(const String& text) { infoString = text; }
    // Takes the block (null for none); the block counts as loaded and changed.
    virtual void setUserData(MemoryBlock* block);
    virtual void setUserDataFlags(std::int32_t value) { userDataFlags = value; }
    virtual void setUserDataVersion(std::int32_t value) { userDataVersion = value; }
    virtual void setUserDataPlatform(std::int32_t value) { userDataPlatform = value; }
    virtual void setUserDataChanged(bool changed) { userDataChanged = changed; }
    // Whoever changes the element's memo parts (its parameters among them) marks them changed, so that
    // Drawing::storeElementMemo writes them; storing the element clears the mark.
    bool isMemoChanged() const { return memoChanged; }
    void setMemoChanged(bool changed) { memoChanged = changed; }
    // Writes the block (version 1, sign "WW", the flags) for the element; a different held block is
    // dropped first. A block without data is refused.
    virtual bool writeUserData(MemoryBlock* block, bool observe, std::int32_t flags);
    // The same for bytes in memory, with no block made for them; any held block is dropped.
    bool writeUserData(const char* bytes, int length, bool observe, std::int32_t flags);
    // Attaches (or detaches) the host's element observer to the element.
    virtual bool setObserved(bool on);
    // Attributes by part: a new attribute the caller owns, empty (index 0) or null for a part the
    // class does not have.
    virtual Pen* getPen(int part) const;
    virtual LineStyle* getLineStyle(int part) const;
    virtual Finish* getFinish(int part) const;
    virtual Pattern* getFill(int) const { return nullptr; }
    virtual TextStyle* getTextStyle(int) const { return nullptr; }
    virtual ArrowStyle* getArrowStyle(int) const { return nullptr; }
    virtual ComplexProfile* getComplexProfile() const;
    virtual Material* getMaterial(int part) const;
    // The volume or area of one building material: the element's own for a single material (volume),
    // the host's composite quantities of that material for a composite.
    virtual double getMaterialVolume(std::int16_t materialIndex) const;
    virtual double getMaterialArea(std::int16_t materialIndex) const;
    // 0 one building material, 1 a composite.
    virtual std::int32_t getStructureType() const { return 0; }
    virtual void setPen(const Attribute&, int) {}
    virtual void setFill(const Attribute&, int) {}
    virtual void setLineStyle(const Attribute&, int) {}
    virtual void setMaterial(const Attribute&, int) {}
    virtual void setTextStyle(const TextStyle&, int) {}
    virtual void setArrowStyle(const ArrowStyle&, int) {}
    virtual void setComplexProfile(const ComplexProfile&) {}
    virtual void setFinish(const Attribute&, int) {}
    virtual void setStructureType(std::int32_t) {}
    // The first or second fill settings (the base: zero, and setting them does nothing).
    virtual FillSettings getFillSettings(bool) const { return FillSettings(); }
    virtual void setFillSettings(const FillSettings&, bool) {}
    virtual CadPoint getPosition() const { return CadPoint(); }
    // The elevation above the home storey; absolute adds the storey's level (the base: 0).
    virtual double getElevation(bool) const { return 0.0; }
    virtual double getHeight() const;
    virtual double getWidth() const;
    virtual double getDepth() const;
    virtual double getLength() const { return getWidth(); }
    virtual double getFootprintPerimeter() const;
    virtual double getFootprintArea() const;
    // The element's box (the caller owns it): its 3D model's box when it has one (and planOnly is
    // off), else the host's box ('CABO') with the elevation on both corners. Null on a host error.
    virtual Cube* getBounds(bool planOnly) const;
    // The element's plan outline (the caller owns it); null for classes without one.
    virtual CadPolygon* getFootprint() const { return nullptr; }
    virtual int getTransformCount() const { return transforms ? int(transforms->size()) : 0; }
    // The element's 2D drawing as the host streams it, appended to the list (fill lines only with
    // includeFillLines); false when the host reports an error (what came before it stays).
    virtual bool collectPrimitives(PrimitiveList& list, bool includeFillLines) const;
    virtual void setPosition(const CadPoint&) {}
    virtual void setElevation(double, bool) {}
    // Queues a transformation (ownership passes); the project model hands them to the host.
    virtual void addTransformation(Transformation* transformation);
    // Takes the first queued transformation out (the caller owns it); null when none is queued.
    virtual Transformation* takeTransformation();
    virtual void clearTransformations() { transforms.reset(); }
    // Moves this element to edited's storey when edited changed it, and takes the layer, the
    // renovation status and the renovation Guid that differ between edited and previous.
    virtual void applyChanges(const Element& edited, const Element& previous);
    // The host's default settings dialog of the element's type ('SETD').
    virtual bool openToolSettings();
    // Trims this element the way the other one is trimmed; stops at the first host error.
    virtual bool copyTrimsFrom(const Element& other);
    // Makes this element the target of the other's solid operators (replace: its own go first).
    virtual bool copySolidOperationsFrom(const Element& other, bool replace);
    // Makes this element the target of a solid operation by the operator element.
    virtual bool addSolidOperation(const Element& operatorElement, std::int32_t operation, std::int32_t flags);
    // A new copy of the element's host record (the caller owns it).
    virtual hostapi::ElementRecord* makeHostRecord() const { return new hostapi::ElementRecord(getHostRecord()); }
    // Reads the memo parts named by the mask. The base part loads only the data block, and nothing
    // while memoSuppressed is set. A class with memo parts asks its drawing for the memo record when
    // store is null and hands the store it made back through store (the caller deletes it).
    virtual void loadMemo(std::uint64_t mask, ElementMemoStore*& store);
    // A new memo record filled by the element's memo parts and the mask of the parts it holds (the
    // caller owns it); null when the element has no memo parts.
    virtual hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const;
    // The mask makeMemoRecord gives, without the record where the class can say it from its parts
    // (a refresh reads back only those parts). The base makes the record and lets it go; a class that
    // overrides makeMemoRecord overrides this too, or calls the base's.
    virtual std::uint64_t heldMemoMask() const;
    // The host record of the element as this object holds it.
    virtual const hostapi::ElementRecord& getHostRecord() const = 0;
    virtual hostapi::ElementRecord& getWritableHostRecord() = 0;
    virtual bool isUserDataLoaded() const { return userDataLoaded; }
    // Reads the block through the drawing unless it was loaded (or force); it counts as unchanged.
    virtual void loadUserData(bool force = false);
    // The host's current default record (and memo, when given) of the link's type and variation.
    virtual bool loadDefaults(hostapi::ElementRecord& record, hostapi::ElementMemo* memo);
    // The link's element from the host (with every memo part into memo when given); a link without a
    // Guid gives the current defaults of its type and variation. False on a host error.
    virtual bool loadHostElement(hostapi::ElementRecord& record, hostapi::ElementMemo* memo);
    // Reads the element's record from the host again (a refresh), its header made as for a fresh read;
    // false on a host error, the element's record as it was. The whole record is read straight into
    // the element's own; a class whose record is its header and one part of its own reads into the
    // caller's spare record and takes only those and the ID text (takeRecordPart), so that refreshing
    // a long list writes a few lines of each element, not its whole record.
    virtual bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare);
    // The element as an object (lamps and the other object kinds included), null for any other: what a
    // cast to Object gives, without the cast's walk of the class tree.
    virtual Object* asObject() { return nullptr; }

    // ---- Non-virtual operations ----
    // loadMemo of every part with the suppression flag cleared for the call.
    void reloadMemo();

    // The element's 3D model: made on first use (makeElement3D) and kept, null when the element has no
    // bodies. These live in the library-part layer (libraryparts/ElementModel3D.cpp).
    std::shared_ptr<Element3D> getElement3D() const;
    // A new model of the element's bodies in the floor plan; null when it has none.
    std::shared_ptr<Element3D> makeElement3D() const;
    void releaseElement3D() {
        element3D.reset();
        element3DMade = false;
    }
    // The box of the element's 3D model (a new Cube), null without one; set by the library-part layer.
    static Cube* (*modelBounds)(const Element& element);

    // The block without loading it (null when none is held).
    const MemoryBlock* heldUserData() const { return userData.get(); }
    // A value a reader made from the held block, kept with this object until the block is loaded,
    // set, written or dropped, so that a block read often is decoded once. One value is kept; kind
    // (the address of the reader's own tag) tells whose it is. Null when none of that kind is kept.
    std::shared_ptr<const void> findUserDataValue(const void* kind) const {
        return userDataValueKind == kind ? userDataValue : nullptr;
    }
    void keepUserDataValue(const void* kind, std::shared_ptr<const void> value) const {
        userDataValueKind = kind;
        userDataValue = std::move(value);
    }
    // For a reader that fetches ahead what it will read of many elements (the processor's prefetch);
    // neither loads nor changes anything. prefetchOwnFields asks for the lines of the link, the held
    // block's flags, the kept value and the ID text, and reads none; peekUserDataValue is
    // findUserDataValue's value, not shared.
    void prefetchOwnFields() const {
        __builtin_prefetch(&link);
        __builtin_prefetch(&userDataLoaded);
        __builtin_prefetch(&userDataValue);
        __builtin_prefetch(&infoString);
    }
    const void* peekUserDataValue(const void* kind) const {
        return userDataValueKind == kind ? userDataValue.get() : nullptr;
    }
    const Transformation* getTransformation(int index) const;
    // Makes the record and memo the default of the element's type and variation; a loaded data
    // block becomes the default's data block too.
    bool storeAsDefault();
    // The elements the host reports as related to this one, appended to the list.
    int getRelatedElements(ElementLinkList& list) const;
    // The flags of the host's relation from this element to the other (0 on error).
    std::uint32_t getRelationFlags(const Element& other) const;
    bool relateTo(const Element& other, std::uint32_t flags);
    // Asks the host to link this element to the other with the four-character kind of link.
    bool requestLink(const Element& other, std::uint32_t code, bool flag);
    bool unrelateFrom(const Element& other);
    // Relates this element to every element the host relates the other to, with the flags of the
    // other's relation to it; false when any step fails (the others are still made).
    bool copyRelations(const Element& other);
    // Gives this element the host's items of the other element (each a Guid with two values), after
    // removing this element's own when replaceOwn; false when a host request fails.
    bool copyElementLinks(const ElementLink& other, bool replaceOwn);
    // The group the host's element-group query reports (a null Guid when the host fails).
    Guid queryGroupGuid() const;

    // Header members, through getHostRecord and getWritableHostRecord.
    std::int16_t getLayerIndex() const { return getHostRecord().header.layer; }
    void setLayerIndex(std::int16_t index) { getWritableHostRecord().header.layer = index; }
    Layer getLayer() const;
    void setLayer(const Layer& layer);
    // The renovation phase of the header's renovation status.
    Phase getPhase() const;
    void setPhase(const Phase& phase);
    // The home storey of a floor-plan link, else null.
    Storey* getStorey() const;
    void setStorey(const Storey& storey, bool alsoVisibility);
    bool hasGroupOrHotlink() const;
    Guid getGroupGuid() const { return Guid(getHostRecord().header.groupGuid); }
    void setGroupGuid(const Guid& guid) { getWritableHostRecord().header.groupGuid = guid.getRecord(); }
    void clearGroupGuid() { setGroupGuid(Guid()); }
    // Clears the element Guid of the writable record's header (the object's own link keeps its Guid).
    void clearHeaderGuid() { getWritableHostRecord().header.guid = hostapi::Guid{}; }
    Guid getHotlinkGuid() const { return Guid(getHostRecord().header.hotlinkGuid); }
    void setHotlinkGuid(const Guid& guid) { getWritableHostRecord().header.hotlinkGuid = guid.getRecord(); }
    std::uint64_t getModificationStamp() const { return getHostRecord().header.modificationStamp; }
    void setModificationStamp(std::uint64_t stamp) { getWritableHostRecord().header.modificationStamp = stamp; }
    std::uint8_t getHeaderFlag() const { return getHostRecord().header.flags; }
    void setHeaderFlag(std::uint8_t flag) { getWritableHostRecord().header.flags = flag; }
    std::int32_t getDrawingOrder() const { return getHostRecord().header.drawIndex; }
    void setDrawingOrder(std::int32_t order) { getWritableHostRecord().header.drawIndex = std::int8_t(order); }
    bool isLocked() const { return getHostRecord().header.locked; }
    // Nothing in a shared project, where the host's lock is team-work ownership.
    void setLocked(bool on);
    // Not placed by a hotlinked module, this user's in a shared project or else not locked, and on a
    // layer neither locked nor hidden.
    bool isEditable() const;
    // The part of the compound ID text before the ID text.
    String getInfoPrefix();

    // A creator: a new element for the host record and its link, or null when it does not take it.
    using Creator = Element* (*)(const hostapi::ElementRecord& record, const ElementLink& link);
    // Keys order by type byte; a variation number of 0 matches every variation of the type.
    struct CodeOrder {
        bool operator()(std::int16_t a, std::int16_t b) const { return (a & 0xFF) < (b & 0xFF); }
    };
    using CreatorTable = std::multimap<std::int16_t, Creator, CodeOrder>;

    // Deletes both creator lists; a later registration makes them anew (Drawing::releaseCreatorLists).
    static void releaseCreatorLists();
    // A creator already registered for the code in that list is not added again.
    static void registerCreator(std::int16_t elementType, Creator creator, bool proxy);
    static Creator findCreator(std::int16_t elementType, bool proxy);
    // The element of a record: the proxy list's creators first, then the main list's, each in
    // registration order; the first that answers wins. Null when none takes it.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // Registers the creators of the construction elements in the registry's table order: beam, column,
    // door, lamp, mesh, free form, the shells (extruded, ruled, revolved), the roofs (poly-roofs, then
    // single planes), skylight, slab, wall, window, zone.
    static void registerConstructionCreators();
    // Registers the creators of the curtain wall and its parts: accessory, frame, junction, panel,
    // curtain wall, segment.
    static void registerCurtainWallCreators();

    // Set while an element loads from a memo record handed to it, so that the base part does not
    // read its data block from the host again.
    static bool memoSuppressed;

protected:
    // rereadHostRecord's read into the spare record, the header made as for a fresh read.
    bool readHostRecordInto(hostapi::ElementServices& services, hostapi::ElementRecord& spare) const;
    // Takes the header, the ID text and the given part of a record read from the host.
    template <class Part> void takeRecordPart(const hostapi::ElementRecord& fresh, Part hostapi::ElementRecord::*part) {
        hostapi::ElementRecord& own = getWritableHostRecord();
        own.header = fresh.header;
        own.idText = fresh.idText;
        own.*part = fresh.*part;
    }

    ElementLink link;
    std::unique_ptr<TransformList> transforms;
    std::unique_ptr<MemoryBlock> userData;
    std::int32_t userDataFlags = 12;
    std::int32_t userDataVersion = 1;
    std::int32_t userDataPlatform = 0x5757; // "WW"
    bool userDataLoaded = false;
    bool userDataChanged = false;
    bool memoChanged = false;
    // What keepUserDataValue holds; dropped whenever the block changes.
    mutable std::shared_ptr<const void> userDataValue;
    mutable const void* userDataValueKind = nullptr;
    void dropUserDataValue() {
        userDataValue.reset();
        userDataValueKind = nullptr;
    }
    String infoString;
    String infoPrefix;
    mutable std::shared_ptr<Element3D> element3D;
    mutable bool element3DMade = false;

private:
    // The data block's bytes to the host (version 1, sign "WW", the flags), then the observer.
    bool sendUserData(const char* bytes, int length, bool observe, std::int32_t flags);

    static CreatorTable* creators;
    static CreatorTable* proxyCreators;
};

} // namespace kestrova
