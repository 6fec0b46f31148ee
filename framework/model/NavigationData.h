#pragma once
// The entries of the project navigator: maps (one per navigator map or publisher set), folders
// (plain folders, the layout book, the masters folder, layout subsets, publisher folders) and
// targets (project-map drawings, layouts, master layouts, publisher items; saved views in
// model/NavigatorView.h). Each keeps a copy of the host's record of the entry.
#include <boost/shared_ptr.hpp>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "hostapi/Navigator.h"
#include "model/ElementLink.h"

namespace kestrova {

class Directory;
class Drawing;
class Storey;

// The identity of a navigator entry: compared by its Guid alone.
struct NavigationKey {
    Guid guid;
    std::int32_t mapId = 0;
    NavigationKey() = default;
    NavigationKey(const Guid& guid, std::int32_t mapId) : guid(guid), mapId(mapId) {}
    bool operator==(const NavigationKey& other) const { return guid == other.guid; }
};

class NavigationData {
public:
    NavigationData() = default;
    explicit NavigationData(const NavigationKey& key) : key(key) {}
    virtual ~NavigationData() = default;
    virtual NavigationData* clone() const = 0;
    virtual void setKey(const NavigationKey& value) { key = value; }
    virtual void clearGuid() { key.guid = Guid(); }
    virtual void setName(const String& name) = 0;
    virtual std::int32_t getType() const = 0;
    virtual std::int32_t getMapType() const = 0;
    virtual String getName() const = 0;
    virtual String getId() const = 0;

    const NavigationKey& getKey() const { return key; }
    // Opens the entry in the host ('GOVW' with the Guid's text); false when the host refuses.
    bool open() const;

protected:
    NavigationKey key;
};

// Publishes what an entry covers: a set, the items under a folder, or one item.
class DocumentPublisher {
public:
    virtual ~DocumentPublisher() = default;
    virtual bool publish(Directory* destination) = 0;
};

class NavigationItem : public NavigationData {
public:
    NavigationItem(const hostapi::NavigatorItem& record, std::int32_t mapId);
    void setKey(const NavigationKey& value) override;
    void clearGuid() override;
    void setName(const String& name) override; // at most 128 characters; marks the name custom
    std::int32_t getType() const override { return record.itemType; }
    String getName() const override; // at most the first 128 bytes, whole characters
    String getId() const override;
    virtual void setId(const String& id);
    virtual void setCustomName(bool value) { record.customName = value; }
    virtual void setCustomId(bool value) { record.customId = value; }
    virtual bool hasCustomName() const { return record.customName; }
    virtual bool hasCustomId() const { return record.customId; }
    // Takes a newer record of the same item type (others are ignored).
    virtual void readRecord(const hostapi::NavigatorItem& from);
    virtual void writeRecord(hostapi::NavigatorItem& to) const;

    // Writes the storey's index into the floor number.
    void setFloor(const Storey& storey);
    const hostapi::NavigatorItem& getRecord() const { return record; }

protected:
    NavigationItem(std::int32_t itemType, std::int32_t mapId, const String& name, const String& id);
    hostapi::NavigatorItem record;
};

class NavigationMap : public NavigationData {
public:
    NavigationMap(const hostapi::NavigatorSet& record, std::int32_t mapId);
    void clearGuid() override;
    void setName(const String& name) override;
    std::int32_t getType() const override { return record.mapId; }
    String getName() const override;
    String getId() const override { return String(); }
    const hostapi::NavigatorSet& getRecord() const { return record; }

protected:
    hostapi::NavigatorSet record;
};

#define KESTROVA_NAV_CLONE(Class)                                                                                      \
    Class* clone() const override {                                                                                    \
        return new Class(*this);                                                                                       \
    }

class ProjectMap : public NavigationMap {
public:
    using NavigationMap::NavigationMap;
    explicit ProjectMap(const hostapi::NavigatorSet& record) : NavigationMap(record, 1) {}
    KESTROVA_NAV_CLONE(ProjectMap)
    std::int32_t getMapType() const override { return 1; }
};

class ViewMap : public NavigationMap {
public:
    explicit ViewMap(const hostapi::NavigatorSet& record) : NavigationMap(record, 2) {}
    KESTROVA_NAV_CLONE(ViewMap)
    std::int32_t getMapType() const override { return 2; }
};

class LayoutMap : public NavigationMap {
public:
    explicit LayoutMap(const hostapi::NavigatorSet& record) : NavigationMap(record, 4) {}
    KESTROVA_NAV_CLONE(LayoutMap)
    std::int32_t getMapType() const override { return 4; }
};

class PublisherMap : public NavigationMap, public DocumentPublisher {
public:
    explicit PublisherMap(const hostapi::NavigatorSet& record) : NavigationMap(record, 5) {}
    explicit PublisherMap(const String& name);
    KESTROVA_NAV_CLONE(PublisherMap)
    std::int32_t getMapType() const override { return 5; }
    bool publish(Directory* destination) override;
};

class NavigationFolder : public NavigationItem {
public:
    NavigationFolder(const hostapi::NavigatorItem& record, std::int32_t mapId) : NavigationItem(record, mapId) {}
    NavigationFolder(const String& name, std::int32_t mapId) : NavigationItem(24, mapId, name, String()) {}
    KESTROVA_NAV_CLONE(NavigationFolder)
    std::int32_t getMapType() const override { return key.mapId; }

protected:
    NavigationFolder(std::int32_t itemType, std::int32_t mapId, const String& name)
        : NavigationItem(itemType, mapId, name, String()) {}
};

class LayoutBook : public NavigationFolder {
public:
    explicit LayoutBook(const hostapi::NavigatorItem& record) : NavigationFolder(record, 4) {}
    KESTROVA_NAV_CLONE(LayoutBook)
    std::int32_t getMapType() const override { return 4; }
};

class MasterBook : public NavigationFolder {
public:
    explicit MasterBook(const hostapi::NavigatorItem& record) : NavigationFolder(record, 4) {}
    KESTROVA_NAV_CLONE(MasterBook)
    std::int32_t getMapType() const override { return 4; }
};

// A layout subset; its subset record is shared by the subset and its clones.
class LayoutSubset : public NavigationFolder {
public:
    explicit LayoutSubset(const hostapi::NavigatorItem& record) : NavigationFolder(record, 4) {}
    // A new subset: the host's subset defaults ('GSSD') and the name (at most 63 UTF-16 units).
    explicit LayoutSubset(const String& name);
    KESTROVA_NAV_CLONE(LayoutSubset)
    std::int32_t getMapType() const override { return 4; }
    virtual void setSubset(const hostapi::SubSet& value);
    virtual bool getSubset(hostapi::SubSet& out);
    bool ensureSubset();

private:
    boost::shared_ptr<hostapi::SubSet> subset;
};

class PublisherFolder : public NavigationFolder, public DocumentPublisher {
public:
    explicit PublisherFolder(const hostapi::NavigatorItem& record) : NavigationFolder(record, 5) {}
    KESTROVA_NAV_CLONE(PublisherFolder)
    std::int32_t getMapType() const override { return 5; }
    bool publish(Directory* destination) override;
};

class NavigationTarget : public NavigationItem {
public:
    using NavigationItem::NavigationItem;
};

// A drawing of the project map.
class ProjectTarget : public NavigationTarget {
public:
    explicit ProjectTarget(const hostapi::NavigatorItem& record);
    std::int32_t getMapType() const override { return 1; }
    virtual DrawingLink getLink() const { return link; }
    virtual Drawing* getDrawing() const = 0;
    // The link's floor plan storey; null for other drawings.
    Storey* getStorey() const;
    void setStorey(const Storey& storey);

protected:
    DrawingLink link;
};

template <class T> class DrawingTarget : public ProjectTarget {
public:
    explicit DrawingTarget(const hostapi::NavigatorItem& record) : ProjectTarget(record) {}
    DrawingTarget* clone() const override { return new DrawingTarget(*this); }
    // The cached drawing, else the project's drawing for the link (not cached).
    Drawing* getDrawing() const override;
    // The cached drawing, else the project's drawing as a T, cached when it is one.
    virtual T* getTypedDrawing() {
        if (!drawing)
            drawing = dynamic_cast<T*>(getDrawing());
        return drawing;
    }

private:
    T* drawing = nullptr;
};

class Plan;
class PlanTarget : public DrawingTarget<Plan> {
public:
    explicit PlanTarget(const hostapi::NavigatorItem& record) : DrawingTarget<Plan>(record) {}
    DrawingTarget<Plan>* clone() const override { return new DrawingTarget<Plan>(*this); }
};

class LayoutTarget : public NavigationTarget {
public:
    explicit LayoutTarget(const hostapi::NavigatorItem& record);
    LayoutTarget(const String& name, const String& id) : NavigationTarget(14, 4, name, id) {}
    KESTROVA_NAV_CLONE(LayoutTarget)
    std::int32_t getMapType() const override { return 4; }
    virtual DrawingLink getLink() const { return link; }
    // Takes layout links (kind 5) only.
    virtual void setLink(const DrawingLink& value);

private:
    DrawingLink link;
};

class MasterLayout : public NavigationTarget {
public:
    explicit MasterLayout(const hostapi::NavigatorItem& record);
    KESTROVA_NAV_CLONE(MasterLayout)
    std::int32_t getMapType() const override { return 4; }
    virtual DrawingLink getLink() const { return link; }

private:
    DrawingLink link;
};

class PublisherTarget : public NavigationTarget, public DocumentPublisher {
public:
    explicit PublisherTarget(const hostapi::NavigatorItem& record) : NavigationTarget(record, 5) {}
    KESTROVA_NAV_CLONE(PublisherTarget)
    std::int32_t getMapType() const override { return 5; }
    bool publish(Directory* destination) override;
};

// Writes a text into a 256-byte record field: at most maxChars characters and never past the field.
void writeNavigatorText(char (&field)[256], const String& text, int maxChars = 128);
// Reads a record field: at most its first 128 bytes, cut at a character boundary.
String readNavigatorText(const char (&field)[256]);

} // namespace kestrova
