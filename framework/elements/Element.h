#pragma once
// Element: the base of the element classes, one per kind of host element, made by the creators
// registered per host element type. An element owns a copy of its link, its attached data block and
// the transformations queued for it.
#include <cstdint>
#include <map>
#include <memory>

#include "hostapi/Elements.h"
#include "model/ElementLink.h"
#include "model/Transformation.h"
#include "shipping/Vector.h"

namespace kestrova {

class Drawing;
class ElementMemoStore;
class MemoryBlock;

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
    // The host record of the element as this object holds it.
    virtual const hostapi::ElementRecord& getHostRecord() const = 0;
    virtual hostapi::ElementRecord& getWritableHostRecord() = 0;
    // Reads the memo parts named by the mask from the store (the base part has none).
    virtual void loadMemo(std::uint64_t mask, ElementMemoStore* store);

    // Takes the block (null for none); the block counts as loaded and changed.
    void setUserData(MemoryBlock* block);
    MemoryBlock* getUserData() const { return userData.get(); }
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

    // A creator: a new element for the host record and its link, or null when it does not take it.
    using Creator = Element* (*)(const hostapi::ElementRecord& record, const ElementLink& link);
    // Keys order by type byte; a variation number of 0 matches every variation of the type.
    struct CodeOrder {
        bool operator()(std::int16_t a, std::int16_t b) const { return (a & 0xFF) < (b & 0xFF); }
    };
    using CreatorTable = std::multimap<std::int16_t, Creator, CodeOrder>;

    // The framework's creators (types 25, 33, 29 and 6) are registered by setUpCreators.
    static void setUpCreators();
    static void releaseCreators();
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

private:
    static CreatorTable* creators;
    static CreatorTable* proxyCreators;
};

} // namespace kestrova
