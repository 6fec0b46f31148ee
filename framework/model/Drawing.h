#pragma once
// Drawing: the framework's object for one host database (the floor plan, a section, a layout, the
// 3D model, ...), through which framework code reads elements and keeps the host selection. The
// Project owns one Drawing per database; each kind of database is a subclass.
#include <cstdint>
#include <memory>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"

namespace kestrova {

class Project;
class Transformation;

class Drawing {
public:
    Drawing(Project* project, const Guid& guid) : project(project), guid(guid) {}
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    virtual ~Drawing() = default;

    // Drops the cached selection (the next query reloads it).
    virtual void reset();
    virtual String getTypeName() const = 0;
    virtual DrawingLink getLink() const { return DrawingLink(getKind(), guid); }
    virtual std::int32_t getKind() const = 0;
    virtual std::int32_t getNavigatorType() const = 0;
    virtual Guid getGuid() const { return guid; }

    // Reads an element's header (by its Guid) from the host, this database made current first.
    bool getElementHeader(hostapi::ElementHeader& header);
    // The host selection, loaded on first use; null when nothing is selected.
    ElementLinkList* getSelection();
    // Selects the links in the host (adding to the selection, or removing them with add false).
    bool select(const ElementLinkList& links, bool add);
    // Hands the transformation's edit record to the host's element edit service for the links' elements
    // (a move, or a copy when its flag byte is 0).
    bool copyWithTransformation(const ElementLinkList& links, const Transformation& transformation);
    Project* getProject() const { return project; }
    std::int32_t getLastError() const { return lastError; }

protected:
    Project* project;
    Guid guid;
    ElementLink lastSelected;
    std::unique_ptr<ElementLinkList> selection;
    std::int32_t lastError = 0;
    bool marqueeSelection = false;
    bool highlightShown = false;
};

#define KESTROVA_DRAWING_KIND(Class, kind, navigatorType, name)                                                        \
    class Class : public Drawing {                                                                                     \
    public:                                                                                                            \
        Class(Project* project, const Guid& guid) : Drawing(project, guid) {}                                          \
        String getTypeName() const override { return String(name); }                                                   \
        std::int32_t getKind() const override { return kind; }                                                         \
        std::int32_t getNavigatorType() const override { return navigatorType; }                                       \
    };

KESTROVA_DRAWING_KIND(Plan, 1, 2, "Floor Plan")
KESTROVA_DRAWING_KIND(Section, 2, 3, "Section")
KESTROVA_DRAWING_KIND(Detail, 3, 4, "Detail")
KESTROVA_DRAWING_KIND(Layout, 5, 14, "Layout")
KESTROVA_DRAWING_KIND(Elevation, 10, 20, "Elevation")
KESTROVA_DRAWING_KIND(InteriorElevation, 11, 21, "Interior Elevation")
KESTROVA_DRAWING_KIND(Worksheet, 12, 22, "Worksheet")
KESTROVA_DRAWING_KIND(Document3D, 13, 23, "3D Document")

#undef KESTROVA_DRAWING_KIND

} // namespace kestrova
