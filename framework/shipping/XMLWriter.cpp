#include "shipping/XMLWriter.h"

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/ReplacingWrite.h"
#include "Src/Environment/Windows1252.h"
#include "hostapi/Unicode.h"

#include <cstring>

namespace kestrova {

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
const char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";

bool isEmptyName(const char* name) {
    return name == nullptr || *name == '\0';
}

// The entity of a character that the writer escapes, or null.
inline const char* entityOf(char c, int& length) {
    switch (c) {
    case '&':
        length = 5;
        return "&amp;";
    case '\'':
        length = 6;
        return "&apos;";
    case '>':
        length = 4;
        return "&gt;";
    case '<':
        length = 4;
        return "&lt;";
    case '"':
        length = 6;
        return "&quot;";
    default:
        return nullptr;
    }
}

// The bytes that the writer escapes, and those a value's text is looked at for: the escaped ones and every
// byte beyond ASCII.
struct EscapeTable {
    bool escaped[256] = {};
    bool special[256] = {};
    constexpr EscapeTable() {
        for (unsigned char c : {'&', '\'', '>', '<', '"'})
            escaped[c] = special[c] = true;
        for (int c = 0x80; c < 0x100; ++c)
            special[c] = true;
    }
};
constexpr EscapeTable kEscape;

inline bool isEscaped(char c) {
    return kEscape.escaped[static_cast<unsigned char>(c)];
}

// The first byte at or after from that is escaped, or length.
inline int nextEscaped(const char* bytes, int from, int length) {
    while (from < length && !isEscaped(bytes[from]))
        ++from;
    return from;
}

inline bool needsEscape(const char* bytes, int length) {
    return nextEscaped(bytes, 0, length) < length;
}

inline int nextSpecial(const char* bytes, int from, int length) {
    while (from < length && !kEscape.special[static_cast<unsigned char>(bytes[from])])
        ++from;
    return from;
}

// Puts the length bytes of a value's text (a String's, so a NUL follows them) escaped and as well-formed
// UTF-8: bytes that begin no UTF-8 character (a table read in Windows-1252, say) would make a document no
// reader takes, so each goes as the Windows-1252 character of that byte. put(bytes, count) takes the text.
template <class Put> void putValueText(const char* bytes, int length, Put&& put) {
    int runStart = 0;
    int i = nextSpecial(bytes, 0, length);
    while (i < length) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            const int width = hostapi::utf8::charBytes(bytes + i);
            if (width > 1) {
                i = nextSpecial(bytes, i + width, length);
                continue;
            }
            char encoded[4];
            put(bytes + runStart, i - runStart);
            put(encoded, hostapi::utf8::encode(windows1252CodePoint(b), encoded));
        } else {
            int entityLength = 0;
            const char* entity = entityOf(bytes[i], entityLength);
            put(bytes + runStart, i - runStart);
            put(entity, entityLength);
        }
        runStart = i + 1;
        i = nextSpecial(bytes, runStart, length);
    }
    put(bytes + runStart, length - runStart);
}

} // namespace

XMLWriter::XMLWriter(DataBufferOut* sink) : sink_(sink) {
    if (!sink_) {
        ownSink_ = std::make_unique<DataBufferOut>();
        sink_ = ownSink_.get();
    }
}

XMLWriter::~XMLWriter() = default;

// Replacing each entity's text in the entity table's name order (amp, apos, gt, lt, quot), going on
// after every inserted text, equals one pass that maps each of the five characters to its entity:
// "&" goes first, and no inserted entity holds any of the other four characters.
void XMLWriter::appendEscaped(String& out, const char* bytes, int length) {
    int runStart = 0;
    for (int i = nextEscaped(bytes, 0, length); i < length; i = nextEscaped(bytes, i + 1, length)) {
        int entityLength = 0;
        const char* entity = entityOf(bytes[i], entityLength);
        if (i > runStart)
            out.append(bytes + runStart, i - runStart);
        out.append(entity, entityLength);
        runStart = i + 1;
    }
    if (length > runStart)
        out.append(bytes + runStart, length - runStart);
}

String& XMLWriter::escape(String& text) {
    const char* bytes = text.getText();
    int length = static_cast<int>(text.getByteLength());
    if (!needsEscape(bytes, length))
        return text;
    String escaped;
    escaped.reserve(static_cast<unsigned>(length) + 16);
    appendEscaped(escaped, bytes, length);
    text = escaped;
    return text;
}

bool XMLWriter::sinkBad() const {
    return sink_->isBad();
}

bool XMLWriter::put(const char* bytes, int length) {
    if (length > 0)
        sink_->write(bytes, length);
    return true;
}

bool XMLWriter::put(const String& text) {
    return put(text.getText(), static_cast<int>(text.getByteLength()));
}

bool XMLWriter::putTabs(int count) {
    const int chunk = static_cast<int>(sizeof kTabs - 1);
    while (count > 0) {
        int n = count < chunk ? count : chunk;
        put(kTabs, n);
        count -= n;
    }
    return true;
}

bool XMLWriter::putEscaped(const String& text) {
    putValueText(text.getText(), static_cast<int>(text.getByteLength()),
                 [this](const char* bytes, int count) { put(bytes, count); });
    return true;
}

bool XMLWriter::startTag(const char* prefix, const char* tagText, int tagLength, const std::string* attributes) {
    if (elementOpen_ && newlines_)
        put("\n", 1);
    if (indent_)
        putTabs(depth_);
    put("<", 1);
    if (!isEmptyName(prefix)) {
        put(prefix, static_cast<int>(std::strlen(prefix)));
        put(":", 1);
    }
    put(tagText, tagLength);
    if (attributes)
        put(attributes->data(), static_cast<int>(attributes->size()));
    put(">", 1);
    ++depth_;
    elementOpen_ = true;
    return !sinkBad();
}

bool XMLWriter::emptyTag(const char* prefix, const String& tagText, const std::string& attributes) {
    if (elementOpen_ && newlines_)
        put("\n", 1);
    if (indent_)
        putTabs(depth_);
    put("<", 1);
    if (!isEmptyName(prefix)) {
        put(prefix, static_cast<int>(std::strlen(prefix)));
        put(":", 1);
    }
    put(tagText);
    put(attributes.data(), static_cast<int>(attributes.size()));
    put("/>", 2);
    if (newlines_)
        put("\n", 1);
    elementOpen_ = false;
    return !sinkBad();
}

bool XMLWriter::endTag(const char* prefix, const char* name) {
    --depth_;
    if (indent_ && !elementOpen_)
        putTabs(depth_);
    put("</", 2);
    if (!isEmptyName(prefix)) {
        put(prefix, static_cast<int>(std::strlen(prefix)));
        put(":", 1);
    }
    if (name)
        put(name, static_cast<int>(std::strlen(name)));
    put(">", 1);
    if (newlines_)
        put("\n", 1);
    elementOpen_ = false;
    return !sinkBad();
}

String& XMLWriter::scratch(std::vector<std::unique_ptr<String>>& pool, int level) {
    while (static_cast<int>(pool.size()) <= level)
        pool.push_back(std::make_unique<String>());
    String& text = *pool[static_cast<std::size_t>(level)];
    text.clear();
    return text;
}

XMLWriter::CastTable& XMLWriter::castTable() {
    thread_local CastTable table;
    return table;
}

const XMLWriter::Casts& XMLWriter::castsOf(Shipping* member) {
    return castTable().find(typeid(*member), [member](Casts& c) {
        auto offset = [member](const void* cast) {
            return cast ? static_cast<const char*>(cast) - reinterpret_cast<const char*>(member) : kNoCast;
        };
        c.unit = offset(dynamic_cast<XMLUnit*>(member));
        c.xml = offset(dynamic_cast<XMLShipping*>(member));
        c.container = offset(dynamic_cast<ShippingContainer*>(member));
        c.value = offset(dynamic_cast<ShippingUnit*>(member));
    });
}

bool XMLWriter::writeItem(XMLShipping* item, int level) {
    // An XMLUnit is a value, a value unit and an XML item at once: one cast finds out all three.
    if (auto* unit = dynamic_cast<XMLUnit*>(item))
        return writeValue(unit, unit, level);
    auto* shipping = dynamic_cast<Shipping*>(item);
    if (!shipping)
        return false;
    if (auto* container = dynamic_cast<ShippingContainer*>(shipping))
        return writeContainer(container, item, level);
    return writeValue(dynamic_cast<ShippingUnit*>(shipping), item, level);
}

// A value: start tag, text, end tag; never the empty-element form.
bool XMLWriter::writeValue(ShippingUnit* unit, XMLShipping* item, int level) {
    const char* name = item->getName();
    const char* prefix = withPrefixes_ ? item->getPrefix() : nullptr;
    const bool tags = !isEmptyName(name);
    if (tags && !startTag(prefix, name, static_cast<int>(std::strlen(name)), nullptr))
        return false;
    if (unit) {
        String& value = scratch(valueTexts_, level);
        if (!unit->getText(value))
            return false;
        putEscaped(value);
        if (sinkBad())
            return false;
    }
    return tags ? endTag(prefix, name) : true;
}

bool XMLWriter::writeContainer(ShippingContainer* container, XMLShipping* item, int level) {
    const char* name = item->getName();
    const char* prefix = withPrefixes_ ? item->getPrefix() : nullptr;
    String& tagText = scratch(tagTexts_, level);
    if (name)
        tagText.append(name, -1);

    bool elementContent = false;
    bool hasAttributeMembers = false;
    const std::uint64_t count = container->getCount();
    // The attributes follow the tag text: " name=\"value\"" each, the value escaped.
    while (static_cast<int>(attributeTexts_.size()) <= level)
        attributeTexts_.emplace_back();
    std::string& attributes = attributeTexts_[static_cast<std::size_t>(level)];
    attributes.clear();
    if (container->hasAttributes(tagText, withPrefixes_)) {
        String& value = scratch(valueTexts_, level);
        for (std::uint64_t i = 0; i < count; ++i) {
            // Owned at once: a text that cannot be made (memory) must not leak the member.
            std::unique_ptr<Shipping> member(container->makeMember(i, true));
            if (!member) {
                elementContent = true;
                continue;
            }
            if (!member->isEnabled())
                continue;
            auto* unit = castAt<XMLUnit>(member.get(), castsOf(member.get()).unit);
            if (unit && unit->isAttribute()) {
                // A false getText is ignored here: the attribute takes whatever text it gave.
                value.clear();
                unit->getText(value);
                attributes += ' ';
                const char* attributePrefix = unit->getPrefix();
                if (withPrefixes_ && !isEmptyName(attributePrefix)) {
                    attributes += attributePrefix;
                    attributes += ':';
                }
                if (const char* attributeName = unit->getName())
                    attributes += attributeName;
                attributes += "=\"";
                putValueText(value.getText(), static_cast<int>(value.getByteLength()),
                             [&attributes](const char* bytes, int count) {
                                 attributes.append(bytes, static_cast<std::size_t>(count));
                             });
                attributes += '"';
                hasAttributeMembers = true;
            } else {
                elementContent = true;
            }
        }
    } else {
        elementContent = true;
    }

    // A container without a name and without attributes writes its children at the parent's level.
    const bool tags = !isEmptyName(name) || hasAttributeMembers;
    if (!elementContent)
        return tags ? emptyTag(prefix, tagText, attributes) : true;
    if (tags && !startTag(prefix, tagText.getText(), static_cast<int>(tagText.getByteLength()), &attributes))
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        Shipping* member = container->makeMember(i, false);
        if (!member)
            continue;
        std::unique_ptr<Shipping> owned(member);
        if (!member->isEnabled())
            continue;
        // Copied out: the walk below may take the cache entry for other types.
        const Casts casts = castsOf(member);
        if (auto* unit = castAt<XMLUnit>(member, casts.unit)) {
            if (unit->isAttribute())
                continue;
            if (!writeValue(unit, unit, level + 1))
                return false;
            continue;
        }
        auto* child = castAt<XMLShipping>(member, casts.xml);
        if (!child)
            return false;
        bool ok;
        if (auto* inner = castAt<ShippingContainer>(member, casts.container))
            ok = writeContainer(inner, child, level + 1);
        else
            ok = writeValue(castAt<ShippingUnit>(member, casts.value), child, level + 1);
        if (!ok)
            return false;
    }
    return tags ? endTag(prefix, name) : true;
}

bool XMLWriter::write(XMLShipping* root, bool declaration, bool indent, bool pretty, bool withPrefixes) {
    newlines_ = pretty;
    indent_ = pretty && indent;
    withPrefixes_ = withPrefixes;
    bool ok = true;
    if (declaration) {
        put(kDeclaration, static_cast<int>(sizeof kDeclaration - 1));
        if (pretty)
            put("\n", 1);
        ok = !sinkBad();
    }
    if (ok)
        ok = root && writeItem(root, 0);
    // A write or flush the sink could not make (a full disk) is no written document.
    sink_->flush();
    return ok && !sinkBad();
}

namespace {

FileWriter xmlDocumentWriter(XMLShipping* root) {
    return [root](DataFile& file) {
        DataBufferOut out(&file);
        return XMLWriter(&out).write(root, true, true, true, false);
    };
}

} // namespace

bool writeXmlFile(Directory& folder, const String& name, XMLShipping* root) {
    return writeReplacing(folder, name, xmlDocumentWriter(root));
}

bool writeXmlFile(const DataFile& target, XMLShipping* root) {
    return writeReplacing(target, xmlDocumentWriter(root));
}

} // namespace kestrova
