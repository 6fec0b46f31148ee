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

class Drawing;
class ElementMemoStore;
class Fill;
class Finish;
class LineStyle;
class Pen;
class MemoryBlock;
class Cube;
class Storey;

using TransformList = Vector<Transformation>;

class Element {
public:
    explicit Element(const ElementLink& link);
    Element(const Element& other);
    Element& operator=(const Element& other);
    virtual ~Element();

    virtual Element* clone() const = 0;
    virtual bool isValid() const { return !link.getGuid().isNull() && link.isValid(); }
    virtual const Guid& getLinkGuid() const { return link.getGuid(); }
    virtual Drawing* getDrawing() const { return link.getDrawing(); }
    virtual std::int16_t getTypeID() const { return link.getTypeID().toCode(); }
    virtual std::int32_t getVariation() const { return link.hostVariation; }
    virtual const ElementLink& getLink() const { return link; }
    virtual void setLink(const ElementLink& other) { link = other; }
    virtual CadPoint getPosition() const { return CadPoint(); }
    virtual void setPosition(const CadPoint&) {}
    // The elevation above the home storey; absolute adds the storey's level (the base: 0).
    virtual double getElevation(bool) const { return 0.0; }
    virtual void setElevation(double, bool) {}
    // The element's box (the caller owns it): the host's box ('CABO') with the elevation on both
    // corners; the 3D model is not asked until elements have 3D bodies. Null on a host error.
    virtual Cube* getBounds(bool planOnly) const;
    virtual double getHeight() const;
    virtual double getWidth() const;
    virtual double getDepth() const;
    virtual double getLength() const { return getWidth(); }
    // The storeys the element shows on (the base: its home storey only); classes that keep one set it.
    virtual StoreyVisibility getStoreyVisibility() const { return StoreyVisibility(); }
    virtual void setStoreyVisibility(const StoreyVisibility&) {}
    // The ID text, with withPrefix after the prefix the host's compound ID text puts before it. Both
    // are asked from the host once ('GCIS', 'GEIS'); an empty ID text is asked again each time.
    virtual String getInfoString(bool withPrefix);
    virtual void setInfoString(const String& text) { infoString = text; }
    // Attributes by part code (0 the whole element, 1 its contour, further codes per class); setting
    // part 0 sets every field of the kind the class knows. The base answers empty attributes (no fill)
    // and sets nothing; the setters answer the index (the value of a finish) they were given.
    virtual Pen getPen(int part) const;
    virtual LineStyle getLineStyle(int part) const;
    virtual Finish getFinish(int part) const;
    // A new fill (the caller owns it), or null.
    virtual Fill* getFill(int part) const;
    virtual std::int16_t setPen(const Pen& pen, int part);
    virtual void setFill(const Fill& fill, int part);
    virtual std::int16_t setLineStyle(const LineStyle& style, int part);
    virtual std::int32_t setFinish(const Finish& finish, int part);
    // Quantities the host computes (the base: 0).
    virtual double getArea() const { return 0.0; }
    virtual double getLowerArea() const { return 0.0; }
    virtual double getEdgeArea() const { return 0.0; }
    virtual double getSurfaceArea() const { return 0.0; }
    virtual double getVolume() const { return 0.0; }
    // Registers the creators of the construction elements: mesh, then the shells (extruded, ruled, revolved).
    static void registerConstructionCreators();

    // The host record of the element as this object holds it.
    virtual const hostapi::ElementRecord& getHostRecord() const = 0;
    virtual hostapi::ElementRecord& getWritableHostRecord() = 0;
    // A new copy of the element's host record (the caller owns it).
    virtual hostapi::ElementRecord* makeHostRecord() const { return new hostapi::ElementRecord(getHostRecord()); }
    // A new memo record filled by the element's memo parts and the mask of the parts it holds (the
    // caller owns it); null when the element has no memo parts.
    virtual hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const;
    // Reads the memo parts named by the mask. The base part loads only the data block, and nothing
    // while memoSuppressed is set. A class with memo parts asks its drawing for the memo record when
    // store is null and hands the store it made back through store (the caller deletes it).
    virtual void loadMemo(std::uint64_t mask, ElementMemoStore*& store);
    // loadMemo of every part with the suppression flag cleared for the call.
    void reloadMemo();

    // Takes the block (null for none); the block counts as loaded and changed.
    void setUserData(MemoryBlock* block);
    // A new copy of the data block (loaded first when needed), or null.
    MemoryBlock* getUserData();
    // The block without loading it (null when none is held).
    const MemoryBlock* heldUserData() const { return userData.get(); }
    // The block: the held one copied, else the host's (version and platform: 1 for "MM", else 2);
    // an empty block when the host has none (version 0), null on another host error. Not kept.
    MemoryBlock* readUserData(std::int32_t* version, std::int32_t* platform) const;
    // Reads the block through the drawing unless it was loaded (or force); it counts as unchanged.
    void loadUserData(bool force = false);
    // Writes the block (version 1, sign "WW", the flags) for the element; a different held block is
    // dropped first. A block without data is refused.
    bool writeUserData(MemoryBlock* block, bool observe, std::int32_t flags);
    // Attaches (or detaches) the host's element observer to the element.
    bool setObserved(bool on);
    std::int32_t getUserDataFlags() const { return userDataFlags; }
    std::int32_t getUserDataVersion() const { return userDataVersion; }
    std::int32_t getUserDataPlatform() const { return userDataPlatform; }
    void setUserDataFlags(std::int32_t value) { userDataFlags = value; }
    void setUserDataVersion(std::int32_t value) { userDataVersion = value; }
    void setUserDataPlatform(std::int32_t value) { userDataPlatform = value; }
    bool isUserDataChanged() const { return userDataChanged; }
    bool isUserDataLoaded() const { return userDataLoaded; }
    void setUserDataChanged(bool changed) { userDataChanged = changed; }

    // Queues a transformation (ownership passes); the project model hands them to the host.
    void addTransformation(Transformation* transformation);
    int getTransformCount() const { return transforms ? int(transforms->size()) : 0; }
    const Transformation* getTransformation(int index) const;
    // Takes the first queued transformation out (the caller owns it); null when none is queued.
    Transformation* takeTransformation();
    void clearTransformations() { transforms.reset(); }

    // Header members, through getHostRecord and getWritableHostRecord.
    std::int16_t getLayerIndex() const { return getHostRecord().header.layer; }
    void setLayerIndex(std::int16_t index) { getWritableHostRecord().header.layer = index; }
    // The home storey of a floor-plan link, else null.
    Storey* getStorey() const;
    void setStorey(const Storey& storey, bool alsoVisibility);
    bool isOnStorey(const Storey& storey, double tolerance) const;
    bool hasGroupOrHotlink() const;
    Guid getGroupGuid() const { return Guid(getHostRecord().header.groupGuid); }
    void setGroupGuid(const Guid& guid) { getWritableHostRecord().header.groupGuid = guid.getRecord(); }
    void clearGroupGuid() { setGroupGuid(Guid()); }
    Guid getHotlinkGuid() const { return Guid(getHostRecord().header.hotlinkGuid); }
    void setHotlinkGuid(const Guid& guid) { getWritableHostRecord().header.hotlinkGuid = guid.getRecord(); }
    std::uint64_t getModificationStamp() const { return getHostRecord().header.modificationStamp; }
    std::int32_t getDrawingOrder() const { return getHostRecord().header.drawIndex; }
    void setDrawingOrder(std::int32_t order) { getWritableHostRecord().header.drawIndex = std::int8_t(order); }
    bool isLocked() const { return getHostRecord().header.locked; }
    void setLocked(bool on) { getWritableHostRecord().header.locked = on; }
    // Not placed by a hotlinked module and not locked.
    bool isEditable() const;
    // Moves this element to edited's storey when edited changed it, and takes the layer, the
    // renovation status and the renovation Guid that differ between edited and previous.
    virtual void applyChanges(const Element& edited, const Element& previous);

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

    // Set while an element loads from a memo record handed to it, so that the base part does not
    // read its data block from the host again.
    static bool memoSuppressed;

protected:
    ElementLink link;
    std::unique_ptr<TransformList> transforms;
    std::unique_ptr<MemoryBlock> userData;
    std::int32_t userDataFlags = 12;
    std::int32_t userDataVersion = 1;
    std::int32_t userDataPlatform = 0x5757; // "WW"
    bool userDataLoaded = false;
    bool userDataChanged = false;
    String infoString;
    String infoPrefix;

private:
    static CreatorTable* creators;
    static CreatorTable* proxyCreators;
};

} // namespace kestrova
