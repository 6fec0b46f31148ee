#pragma once
// XMLWriter: the one XML text writer of the system. Walks a tree of shipping objects and writes it
// to a DataBufferOut with the fixed layout: files with the declaration, one element per line and tab
// indentation; texts kept in memory with none of that.
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"
#include "shipping/TypeCasts.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kestrova {

class DataBufferOut;
class DataFile;
class Directory;

class XMLWriter {
public:
    // Writes to sink, which stays the caller's; with a null sink the text is dropped.
    explicit XMLWriter(DataBufferOut* sink);
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;
    virtual ~XMLWriter();

    // Writes root (whatever its own enabled flag); declaration adds the XML declaration line, pretty
    // gives line feeds and, with indent, tabs. Text and attribute values are written as well-formed
    // UTF-8: a byte that begins no UTF-8 character is written as its Windows-1252 character. The sink
    // is flushed either way; false on the first failure, including a write or flush the sink refused.
    virtual bool write(XMLShipping* root, bool declaration, bool indent, bool pretty, bool withPrefixes);

    // Replaces &, ', >, < and " by their entities, in place; gives text.
    static String& escape(String& text);
    // Appends the escaped form of bytes to out.
    static void appendEscaped(String& out, const char* bytes, int length);

private:
    bool writeItem(XMLShipping* item, int level);
    bool writeValue(ShippingUnit* unit, XMLShipping* item, int level);
    bool writeContainer(ShippingContainer* container, XMLShipping* item, int level);
    bool put(const char* bytes, int length);
    bool put(const String& text);
    bool putTabs(int count);
    bool putEscaped(const String& text);
    bool sinkBad() const;
    bool startTag(const char* prefix, const char* tagText, int tagLength, const std::string* attributes);
    bool emptyTag(const char* prefix, const String& tagText, const std::string& attributes);
    bool endTag(const char* prefix, const char* name);
    String& scratch(std::vector<std::unique_ptr<String>>& pool, int level);

    // The casts of a member's dynamic type, as offsets from its Shipping base (kNoCast: null). They
    // depend on the type alone, so each type's are found once by dynamic_cast and kept for the thread's
    // writers: a record is written by a writer of its own, and a record of many member types would
    // otherwise cast them all again for every record.
    static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
    struct Casts {
        const std::type_info* type = nullptr;
        std::ptrdiff_t unit = kNoCast, xml = kNoCast, container = kNoCast, value = kNoCast;
    };
    using CastTable = TypeCastTable<Casts>;
    static CastTable& castTable();
    // Valid until the next call: a new type may take the entry.
    static const Casts& castsOf(Shipping* member);
    template <class T> static T* castAt(Shipping* member, std::ptrdiff_t offset) {
        return offset == kNoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(member) + offset);
    }

    DataBufferOut* sink_;
    std::unique_ptr<DataBufferOut> ownSink_;
    int depth_ = 0;
    bool elementOpen_ = false;
    bool indent_ = true;
    bool newlines_ = true;
    bool withPrefixes_ = false;
    // Reused texts, one per nesting level, so that a walk allocates no text per member.
    std::vector<std::unique_ptr<String>> tagTexts_;
    std::vector<std::unique_ptr<String>> valueTexts_;
    std::vector<std::string> attributeTexts_;
};

// Writes root as an XML document (the declaration, one element per line, tab indentation) into the
// file name in folder, or into target's file, through writeReplacing: the earlier file stays whole
// unless the whole document was written. False on any failure.
bool writeXmlFile(Directory& folder, const String& name, XMLShipping* root);
bool writeXmlFile(const DataFile& target, XMLShipping* root);

} // namespace kestrova
