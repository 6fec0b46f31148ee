#pragma once
// ComponentSource: the framework's in-memory copy of one library part: the host's part record, its
// file location and its link. ParametricSource adds the part's default parameters (a
// ComponentParameterMemo), its sections (a ComponentResourceMemo), its details record and the value
// lists of its parameter script. Sources are made by the Library through creators per part type and
// stored back by Library::storeSource.
#include <cstdint>
#include <memory>

#include "Src/Environment/String.h"
#include "hostapi/LibraryParts.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/ComponentResourceMemo.h"
#include "libraryparts/ParameterMemo.h"

namespace kestrova {

class DataFile;
class File;
class Image;
class TextDatabase;
class TextRecord;

class ComponentSource {
public:
    // The record is copied, with a copy of its location when it has one.
    ComponentSource(const hostapi::LibPart& record, const ComponentLink& link);
    // A zeroed record with the link's type and index and the missing-definition flag set.
    explicit ComponentSource(const ComponentLink& link);
    ComponentSource(const ComponentSource& other);
    ComponentSource& operator=(const ComponentSource&) = delete;
    virtual ~ComponentSource();

    virtual ComponentSource* clone() const = 0;
    virtual std::int32_t getIndex() const { return link.index; }
    virtual FamilyGuid getFamilyGuid() const;
    virtual FamilyGuid getParentFamilyGuid() const;
    virtual const hostapi::LibPart& getHostRecord() const { return record; }

    String getLibPartName() const;
    String getLibPartFileName() const;
    // The document name cut before its last ".".
    String getLibPartBaseName() const;
    void setDocumentName(const String& name);
    void setFileName(const String& name);
    void setFamilyGuid(const FamilyGuid& family);
    void setParentFamilyGuid(const FamilyGuid& family);
    bool isPartFlagA() const { return record.flagA != 0; }
    bool isPartFlagB() const { return record.flagB != 0; }
    void setPartFlagA(bool state) { record.flagA = state ? 1 : 0; }
    void setPartFlagB(bool state) { record.flagB = state ? 1 : 0; }
    void setRecordValue16(std::int16_t value) { record.hostValue = value; }
    bool isSubtypeOf(const FamilyGuid& family) const;
    int compareFamily(const FamilyGuid& family) const;
    // The missing-definition flag is clear and the link names a part of a library.
    bool hasDefinition() const;
    // A new file over the location (mode 3), or null without one.
    DataFile* getFile() const;
    // The location becomes the file's, and its name both names.
    void setFile(const File& file);
    String getLocation() const;
    void setLink(const ComponentLink& newLink);
    const ComponentLink& getLink() const { return link; }
    // Forgets the part, so that storing the source creates a new one.
    void detachLibrary();

    // Used by Library::storeSource: the new part's identity after a create.
    void takeStoredIdentity(const hostapi::LibPart& stored, bool setLinkFrom, Library* library);

protected:
    void setLocation(char** handle); // takes it

    hostapi::LibPart record; // its location is this source's own
    ComponentLink link;
};

class MacroSource : public ComponentSource {
public:
    using ComponentSource::ComponentSource;
    ComponentSource* clone() const override { return new MacroSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class PictureSource : public ComponentSource {
public:
    using ComponentSource::ComponentSource;
    ComponentSource* clone() const override { return new PictureSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class ParametricSource : public ComponentSource, public ComponentParameterMemo, public ComponentResourceMemo {
public:
    ParametricSource(const hostapi::LibPart& record, const ComponentLink& link);
    explicit ParametricSource(const ComponentLink& link);
    ParametricSource(const ParametricSource& other);
    ~ParametricSource() override;

    const hostapi::LibPart& getHostRecord() const override { return record; }

    virtual String getMasterScript();
    virtual String get2DScript();
    virtual String get3DScript();
    virtual String getComment();
    virtual String getParameterScript();
    virtual String getInterfaceScript();
    // The quoted values the parameter script's VALUES list gives the parameter (owned by the source),
    // or null.
    virtual TextRecord* getValueList(const String& name);
    virtual void setMasterScript(const String& text);
    virtual void set2DScript(const String& text);
    virtual void set3DScript(const String& text);
    virtual void setComment(const String& text);
    virtual void setParameterScript(const String& text);
    virtual void setInterfaceScript(const String& text);
    // The preview ('GIFF': "image/jpeg", a zero byte, the encoded image) converted to PNG by the host;
    // a new image, or null.
    virtual Image* getPreviewImage();
    // A new image of the 'PICT' section's bytes, or null.
    virtual Image* getPicture();
    virtual void setPreviewImage(Image& image);
    virtual void* getExtension() { return nullptr; }
    // The details record, read on first use while the source has a definition.
    virtual hostapi::LibPartDetails& getDetails();

    std::uint8_t getDetailsFlag();
    bool getDetailsFlag(std::uint8_t& value);
    void setDetailsFlag(std::uint8_t value);
    std::uint8_t getDetailsThirdFlag();
    void setDetailsThirdFlag(std::uint8_t value);

    // The memo parts' owner operations.
    ComponentLink getComponentLink() const override { return link; }
    bool prepareOwner() override { return true; }
    void fillParameterOwner(hostapi::ParameterOwner& owner, bool& byIndex) override;
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    std::int32_t getPartIndex() const override { return getIndex(); }
    double getA() override { return ComponentParameterMemo::getA(); }
    double getB() override { return ComponentParameterMemo::getB(); }
    // Setting a size sets the default size too.
    void setA(double value) override;
    void setB(double value) override;

    // The text of a section ("" when there is none), and a text section replaced.
    String getText(std::uint32_t code);
    void setText(std::uint32_t code, const String& text);

private:
    std::unique_ptr<hostapi::LibPartDetails> details;
    std::unique_ptr<TextDatabase> valueLists;
};

// Parses the VALUES lists of a parameter script into a header of names and a record of values each.
void scanValueLists(const String& script, TextDatabase& out);

class PropertySource : public ParametricSource {
public:
    using ParametricSource::ParametricSource;
    ComponentSource* clone() const override { return new PropertySource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class OpeningSource : public ParametricSource {
public:
    using ParametricSource::ParametricSource;
};

class DoorSource : public OpeningSource {
public:
    using OpeningSource::OpeningSource;
    ComponentSource* clone() const override { return new DoorSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class WindowSource : public OpeningSource {
public:
    using OpeningSource::OpeningSource;
    ComponentSource* clone() const override { return new WindowSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class SkylightSource : public OpeningSource {
public:
    using OpeningSource::OpeningSource;
    ComponentSource* clone() const override { return new SkylightSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class ObjectSource : public ParametricSource {
public:
    // A new object part in no library yet.
    ObjectSource() : ParametricSource(ComponentLink(0, hostapi::libtype::Object, nullptr)) {}
    using ParametricSource::ParametricSource;
    ComponentSource* clone() const override { return new ObjectSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class LabelSource : public ParametricSource {
public:
    using ParametricSource::ParametricSource;
    ComponentSource* clone() const override { return new LabelSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class LampSource : public ParametricSource {
public:
    using ParametricSource::ParametricSource;
    ComponentSource* clone() const override { return new LampSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

class ZoneSource : public ParametricSource {
public:
    using ParametricSource::ParametricSource;
    ComponentSource* clone() const override { return new ZoneSource(*this); }
    static ComponentSource* create(const hostapi::LibPart& record, const ComponentLink& link);
};

} // namespace kestrova
