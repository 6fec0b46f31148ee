#pragma once
// Database: the abstract base of the project's databases (the drawings and the library).
// Drawing: the framework's object for one host database (the floor plan, a section, a layout, the
// 3D model, ...), through which framework code reads elements and keeps the host selection. The
// Project owns one Drawing per database; each kind of database is a subclass (model/Views.h, the
// 3D model in model/Model.h). Every operation that asks the host makes its database current first.
#include <cstdint>
#include <memory>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "hostapi/Databases.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"

namespace kestrova {

class Element;
class Project;
class Transformation;

class Database {
public:
    virtual ~Database() = default;
    // Drops what was built from the host's state.
    virtual void reset() = 0;
    virtual String getTypeName() const = 0;
};

class Drawing : public Database {
public:
    Drawing(Project* project, const Guid& guid) : project(project), guid(guid) {}
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing() override = default;

    // Drops the cached selection (the next query reloads it).
    void reset() override;
    String getTypeName() const override = 0;
    // The element of a link; the caller owns it. Null until the element core reads elements here.
    virtual Element* getElement(const ElementLink& link);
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
    // This database made current; false when the host refuses.
    bool activate() const;
    // The host's information record of this database ('GDBI'); false when refused.
    bool readInfo(hostapi::DatabaseInfo& info) const;
    // Writes one of the record's texts and sends the record back ('MDAT').
    bool writeText(int which, const String& text);

    Project* project;
    Guid guid;
    ElementLink lastSelected;
    std::unique_ptr<ElementLinkList> selection;
    mutable std::int32_t lastError = 0;
    bool marqueeSelection = false;
    bool highlightShown = false;
};

// A text into one of the host's 256-unit UTF-16 fields: at most 127 characters and a terminating 0.
void copyToDatabaseText(const String& text, std::uint16_t (&field)[256]);
String databaseText(const std::uint16_t (&field)[256]);

} // namespace kestrova
