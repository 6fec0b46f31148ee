#pragma once
// Specification: the project's attribute database. It makes attribute objects from host records
// through creators registered per attribute type, walks the attributes with the framework's
// iterators, finds attributes by value, writes attributes back (changing or creating them) and
// deletes them. It keeps no cache, so every query goes to the host.
#include <cstdint>
#include <string>

#include "hostapi/Attributes.h"
#include "model/Attribute.h"
#include "model/AttributeLink.h"
#include "model/Drawing.h"
#include "model/Iterators.h"
#include "shipping/Vector.h"

namespace kestrova {

class AttrRefList;
class Project;
class Specification;
class String;

// The attribute area of the host, null before the service table arrives.
namespace host {
hostapi::AttributeServices* attributes();
}

// A name as the host's attribute header holds it: at most 255 bytes of whole UTF-8 characters.
std::string limitedName(const String& name);

class Specification : public Database {
public:
    using Creator = Attribute* (*)(const hostapi::AttributeRecord& record, const AttributeLink& link);

    // Which attributes a walk visits: one type (0: every type), optionally keeping the type's count.
    class Filter {
    public:
        explicit Filter(std::uint8_t type = 0, bool cacheCount = false, bool secondFlag = false)
            : type(type), cacheCount(cacheCount), secondFlag(secondFlag) {}
        Filter(const Filter&) = default;
        Filter& operator=(const Filter&) = default;
        virtual ~Filter() = default;
        virtual Filter* clone() const { return new Filter(*this); }
        virtual bool accept(const Attribute& attribute) const {
            (void)attribute;
            return true;
        }

        std::uint8_t type = 0;
        bool cacheCount = false;
        bool secondFlag = false;
        std::int16_t cachedCount = 0;
    };

    using iterator = kestrova::iterator<Specification, Attribute, AttributeLink, Filter, Vector<AttributeLink>>;
    using reverse_iterator =
        kestrova::reverse_iterator<Specification, Attribute, AttributeLink, Filter, Vector<AttributeLink>>;

    explicit Specification(Project* project = nullptr, std::int32_t tag = 0) : project(project), tag(tag) {}
    ~Specification() override = default;
    // Nothing: the attribute database keeps no cache.
    void reset() override {}
    String getTypeName() const override;

    // The current project's attribute database (Host::getSpecification).
    static Specification* ofCurrentProject();

    // The count of a type (type 0: the sum of types 1 to 18), flag byte 0.
    virtual AttributeIndex getCount(std::uint8_t type);
    // The pen nearest in colour, then in width (the pen's width minus the given one, signed); index 1
    // without pens.
    virtual AttributeIndex findNearestPen(double red, double green, double blue, double width);
    // The first city whose second angle lies within 1 of first and whose first angle within 1 of
    // second (inclusive); index 0 when none does.
    virtual AttributeIndex findCity(double first, double second);
    virtual bool flagQuery() { return false; }
    // A new definitions record of the link's attribute (the caller owns it: freeDefinitions); null when
    // the host refuses, with its code kept as the last error.
    virtual hostapi::AttributeDefinitions* loadDefinitions(const AttributeLink& link);
    virtual std::int32_t getLastError() const { return lastError; }
    // Changes the attribute in the host when its record has an index and its link names this
    // database, else creates it; the host's header and index go back into the attribute and its link.
    virtual bool storeAttribute(Attribute& attribute);
    // One host request per type (types ascending), the indices in the reverse of the list's order.
    virtual bool deleteAttributes(const AttrRefList& links);
    virtual bool deleteAttribute(const AttributeLink& link);
    // The attribute of a link (the caller owns it); null when the host has no such attribute or no
    // creator takes it.
    virtual Attribute* makeAttribute(const AttributeLink& link);
    // The next attribute of a walk after the link (forward or backward) that the filter takes; null at
    // the walk's end.
    virtual Attribute* findNext(const AttributeLink& link, bool forward, Filter* filter);
    virtual Attribute* createAttribute(const AttributeLink& link, const Filter* filter);
    virtual void setLastError(std::int32_t error) { lastError = error; }

    // Walks (the filter is copied; none: every type). The reverse walk stores every visited attribute.
    void makeIterator(iterator& out, bool writeMode, const Filter* filter);
    void makeReverseIterator(reverse_iterator& out, const Filter* filter);
    void end(iterator& out) const { out = iterator(); }

    Project* getProject() const { return project; }
    std::int32_t getTag() const { return tag; }

    // The creator lists: the main one (the framework's kinds) and the extra one (added by products,
    // tried first), both deleted at shut-down.
    static void registerAttributeCreators();
    static void unregisterAttributeCreators();
    static void registerCreator(std::uint8_t type, Creator creator);

private:
    Project* project = nullptr;
    std::int32_t tag = 0;
    std::int32_t lastError = 0;
};

template <> struct IteratorTraits<Specification> {
    static Attribute* next(const AttributeLink& from, Specification::Filter* filter, bool forward);
    // A snapshot entry's attribute (the attribute database's walks take no snapshot).
    static Attribute* make(const AttributeLink& link, Specification::Filter* filter);
    static void store(Attribute& item);
    static const AttributeLink& linkOf(const Attribute& item);
};

} // namespace kestrova
