#pragma once
// XMLWriter: the one XML text writer of the system. Walks a tree of shipping objects and writes it
// to a DataBufferOut with the fixed layout: files with the declaration, one element per line and tab
// indentation; texts kept in memory with none of that.
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"

#include <memory>
#include <vector>

namespace kestrova {

class DataBufferOut;

class XMLWriter {
public:
    // Writes to sink, which stays the caller's; with a null sink the text is dropped.
    explicit XMLWriter(DataBufferOut* sink);
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;
    virtual ~XMLWriter();

    // Writes root (whatever its own enabled flag); declaration adds the XML declaration line, pretty
    // gives line feeds and, with indent, tabs. The sink is flushed either way; false on the first failure.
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
    bool startTag(const char* prefix, const String& tagText);
    bool emptyTag(const char* prefix, const String& tagText);
    bool endTag(const char* prefix, const char* name);
    String& scratch(std::vector<std::unique_ptr<String>>& pool, int level);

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
};

} // namespace kestrova
