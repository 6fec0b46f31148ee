#pragma once
// The kinds of host database, each a Drawing with its kind, navigator type and type name: the floor
// plan with its storeys, the cut planes (sections and elevations), interior elevations, details,
// worksheets, 3D documents and layouts (with the host's layout information). The 3D model is Model.
#include <cstdint>
#include <memory>

#include "geometry/Cube.h"
#include "model/Drawing.h"
#include "model/Storey.h"
#include "shipping/Vector.h"

namespace kestrova {

class CutPlaneReference;

class Detail : public Drawing {
public:
    Detail(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("Detail"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Detail; }
    std::int32_t getNavigatorType() const override { return 4; }
};

class Worksheet : public Drawing {
public:
    Worksheet(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("Worksheet"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Worksheet; }
    std::int32_t getNavigatorType() const override { return 22; }
    // Writes the name into the second database text (at most 127 characters); the host's code.
    virtual std::int32_t setWorksheetName(const String& text);
};

// The views that hold images of model elements (section elements, type 29) share these two steps:
// a link turned into one to the element's image (false when it already is one), and a link resolved
// to an image in the view given back as a link to the image itself.
bool makeSectionElementLinkIn(ElementLink& link);
ElementLink makeLocalLinkIn(const Drawing& view, const ElementLink& link);

#define KESTROVA_SECTION_VIEW_LINKS                                                                                    \
    virtual bool makeSectionElementLink(ElementLink& link) {                                                           \
        return makeSectionElementLinkIn(link);                                                                         \
    }                                                                                                                  \
    virtual ElementLink makeLocalLink(const ElementLink& link) {                                                       \
        return makeLocalLinkIn(*this, link);                                                                           \
    }

class Document3D : public Drawing {
public:
    Document3D(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("3D Document"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Document3D; }
    std::int32_t getNavigatorType() const override { return 23; }
    KESTROVA_SECTION_VIEW_LINKS
};

class InteriorElevation : public Drawing {
public:
    InteriorElevation(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("Interior Elevation"); }
    std::int32_t getKind() const override { return hostapi::dbkind::InteriorElevation; }
    std::int32_t getNavigatorType() const override { return 21; }
    KESTROVA_SECTION_VIEW_LINKS
};

// Sections and elevations: views cut by a marker on the floor plan.
class CutPlane : public Drawing {
public:
    using Drawing::Drawing;
    // An element resolved from one of this view's images is read in its home drawing.
    Element* getElement(const ElementLink& link) override;
    virtual element_id getMarkerType() const = 0;
    KESTROVA_SECTION_VIEW_LINKS

    // The link of the first element of the drawing whose link has the element Guid of the given one
    // (in a section or elevation: the section element resolved to its parent); an empty link for none.
    static ElementLink findSectionElement(Drawing& drawing, const ElementLink& link);
    // For each element of the drawing, a copy of its link per not yet matched link of links with its
    // Guid, appended to out; stops when out holds as many as links. The number appended.
    static int findSectionElements(Drawing& drawing, const ElementLinkList& links, ElementLinkList& out);
    // The marker on the floor plan that generates this view (the caller owns it); null when the plan
    // holds none.
    CutPlaneReference* findReference();
};

class Section : public CutPlane {
public:
    Section(Project* project, const Guid& guid) : CutPlane(project, guid) {}
    String getTypeName() const override { return String("Section"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Section; }
    std::int32_t getNavigatorType() const override { return 3; }
    element_id getMarkerType() const override { return element_id(25, 0); }
};

class Elevation : public CutPlane {
public:
    Elevation(Project* project, const Guid& guid) : CutPlane(project, guid) {}
    String getTypeName() const override { return String("Elevation"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Elevation; }
    std::int32_t getNavigatorType() const override { return 20; }
    element_id getMarkerType() const override { return element_id(33, 0); }
};

// A layout or a master layout, with the host's layout information loaded on first use.
class Layout : public Drawing {
public:
    Layout(Project* project, const Guid& guid, bool isMaster = false) : Drawing(project, guid), isMaster(isMaster) {}
    ~Layout() override;
    String getTypeName() const override { return String(isMaster ? "Master Layout" : "Layout"); }
    std::int32_t getKind() const override { return hostapi::dbkind::Layout; }
    std::int32_t getNavigatorType() const override { return 14; }
    virtual const hostapi::LayoutInfo& getLayoutInfo();

    bool isMasterLayout() const { return isMaster; }
    // Reads the record ('GLAY') unless it is loaded; a failed read keeps a zero record (false).
    bool loadLayoutInfo();
    // A zero record, without asking the host.
    void clearLayoutInfo();
    // Kind 9 with the master's Guid; the empty link for a master layout or when the host refuses.
    DrawingLink getMasterLayout() const;
    bool setMasterLayout(const DrawingLink& master);
    String getLayoutName();
    bool isNameFlagSet();
    String getLayoutText1();
    String getLayoutText2();
    bool setLayoutName(const String& name, bool setFlag);
    bool setLayoutText1(const String& text);
    bool setLayoutText2(const String& text);
    // From the origin to (width, height, 0); the printable box inside the margins.
    Cube getPaperBox();
    Cube getPrintableBox();
    // The other's master, sizes, name with its flag and values, texts and trailing flags.
    bool copyFrom(Layout& other);

private:
    void dropLayoutInfo();
    bool writeLayoutInfo();

    bool isMaster;
    std::unique_ptr<hostapi::LayoutInfo> layoutInfo;
};

// The floor plan's storeys in the host's order.
#undef KESTROVA_SECTION_VIEW_LINKS

class StoreyList : public Vector<Storey> {
public:
    StoreyList() : Vector<Storey>(8) {}
    StoreyList(const StoreyList&) = default;
    ~StoreyList() override = default;
    virtual StoreyList* clone() const { return new StoreyList(*this); }
};

class Plan : public Drawing {
public:
    Plan(Project* project, const Guid& guid) : Drawing(project, guid) {}
    ~Plan() override = default;
    // Drops the selection and the storey list (reloaded on next use).
    void reset() override;
    String getTypeName() const override { return String("Floor Plan"); }
    // The plan's link carries the current storey.
    DrawingLink getLink() const override;
    // The current storey's number, then "-" and its name when it has one; empty without a storey.
    String getText2() const override;
    std::int32_t getKind() const override { return hostapi::dbkind::FloorPlan; }
    std::int32_t getNavigatorType() const override { return 2; }
    virtual Storey* getCurrentStorey() const;
    // Asks the host to go to the storey ('CSTO'); getCurrentStorey follows after the next reload.
    virtual bool setCurrentStorey(const Storey& storey, bool flag);

    // Reads the storeys ('GSTO') unless the list exists; a failed read keeps an empty list (false).
    bool loadStoreys() const;
    int getStoreyCount() const;
    std::int16_t getFirstStoreyIndex() const;
    std::int16_t getLastStoreyIndex() const;
    Storey* getStorey(std::int16_t index) const;
    Storey* findStoreyByNumber(std::int16_t number) const;
    Storey* findStorey(const String& name) const;

private:
    mutable std::unique_ptr<StoreyList> storeys;
    mutable std::int16_t currentStoreyIndex = 0;
};

} // namespace kestrova
