#pragma once
// XMLReader: the one XML text reader of the system. Reads XML text from a DataBufferIn into a tree of
// shipping objects: tolerant of unknown elements (skipped whole), strict about nesting.
#include "Src/Environment/String.h"
#include "shipping/Shipping.h"
#include "shipping/TypeCasts.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kestrova {

class Package;

class DataBufferIn;

class XMLReader {
public:
    // Elements nested deeper than this fail the read.
    static constexpr int kMaxDepth = 256;

    // Reads from source, which stays the caller's (its text code is set to UTF-8); with a null source
    // the reader reads nothing.
    explicit XMLReader(DataBufferIn* source);
    // Reads UTF-8 text in memory (the bytes stay the caller's): the same reading as over a
    // DataBufferIn on those bytes, scanning the bytes directly while they are UTF-8.
    XMLReader(const char* bytes, int length);
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;
    virtual ~XMLReader();

    // Reads the source into target; false on the first failure (what was read so far stays).
    virtual bool read(XMLShipping* target);

    // Decodes the entity and character references of text in place; false when a "&" has no ";"
    // after it (the rest of the text is then left as it is).
    bool decodeEntities(String& text) const;

    // The source's line and column, to locate a failed read.
    int getLine() const;
    int getColumn() const;
    // The elements a failed read was in, outermost first, joined by "/" (empty when it failed outside
    // every element).
    String getFailurePath() const;

    // The host character code of an encoding name of the XML declaration (0 for unknown names).
    static int encodingCode(const String& name);

private:
    // An attribute of the markup at hand: views of its text, valid until the next read.
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    enum class Markup { End, Error, Instruction, Comment, CData, StartTag, EmptyTag, EndTag };

    // The casts of a dynamic type, as offsets from its Shipping base (kNoCast: the cast gives null). They
    // depend on the type alone, so each type's are found once by dynamic_cast and then reused.
    static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
    struct Casts {
        const std::type_info* type = nullptr;
        std::ptrdiff_t unit = kNoCast, xml = kNoCast, container = kNoCast, array = kNoCast, arrayMap = kNoCast,
                       assembly = kNoCast, map = kNoCast, emptyTaker = kNoCast;
    };
    // The casts found so far, kept for the thread's readers: one reader mostly reads one small tree, and
    // a record of many member types keeps them all.
    using CastTable = TypeCastTable<Casts>;
    static CastTable& castTable();
    // Valid until the next call: a new type may take the entry.
    static const Casts& castsOf(Shipping* item);
    template <class T> static T* castAt(Shipping* item, std::ptrdiff_t offset) {
        return offset == kNoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(item) + offset);
    }

    // What a target is, found once per element rather than once per child.
    struct Kinds {
        ShippingContainer* container = nullptr;
        XMLArray* array = nullptr;
        XMLAssembly* assembly = nullptr;
        XMLMap* map = nullptr;
        explicit Kinds(Shipping* item);
        Kinds(Shipping* item, const Casts& casts);
    };

    // endAlias: a second name the target's end tag may have (the tag a translated child was written under).
    bool readInto(Shipping* target, XMLShipping* targetXML, const Kinds& kinds, int depth,
                  const char* endAlias = nullptr);
    Markup nextMarkup();
    Markup parseTag(std::string_view m);
    bool splitAttributes(std::string_view& s);
    bool readAttributes(Shipping* item, XMLShipping* itemXML, const Kinds& kinds);
    bool readAttributesNested(Shipping* item, XMLShipping* itemXML);
    bool readChild(Shipping* target, XMLShipping* targetXML, const Kinds& kinds, int depth, bool empty);
    // The member a package's translation of the child tag names in the same place; null when the
    // package refuses the tag or leaves it as it is.
    Shipping* translatedMember(const Kinds& kinds, std::string& originalTag);
    // Notes the element as one the failing read was in (the read unwinds from the innermost); false.
    bool failedIn(const XMLShipping& element);
    bool handleInstruction();
    void switchDataCode(int code);
    bool decode(std::string& text) const;
    // The character data before the next "<" (consumed): 1 found, 2 the end, 3 a failed load, 4 bytes that
    // are no UTF-8 character; text views it until the next read.
    int readText(std::string_view& text);
    // The markup text up to the next ">" (consumed), viewed by markup_ (replace) or appended to markupCopy_.
    bool readMarkupText(bool replace);

    // Direct reading of UTF-8 bytes. The bytes are the caller's block, or the unread bytes at hand in the
    // source (feed), which loads more of a file as the reading goes on. The line and column of the
    // position are counted when asked for (or handed to the feed), folding the bytes read as the source's
    // text reads count them.
    struct Bytes {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t position = 0;
        std::size_t counted = 0; // line, column and lastWasCR hold for the bytes before counted
        int line = 1;
        int column = 0;
        bool lastWasCR = false;
        DataBufferIn* feed = nullptr;
        bool more = false; // the feed holds bytes beyond these
        int lastResult = 0;
    };
    template <class Sink> int scan(char delimiter, Sink& out);
    static std::size_t characters(const unsigned char* p, const unsigned char* end);
    void countRead() const;
    int nextWindow();
    // Reads the source's bytes directly while it passes UTF-8 text through, and hands the position back.
    void attach();
    void detach();
    void commit();

    DataBufferIn* source_;
    std::unique_ptr<DataBufferIn> ownSource_;
    std::unique_ptr<Bytes> bytes_; // set while the text is read directly
    String replacement_;
    String lessThan_;
    String greaterThan_;
    // The markup being handled: its text, and for tags the decoded name and prefix and the attributes.
    String text_;
    String scratch_;
    String chars_;
    std::string_view markup_;
    std::string markupCopy_;      // the markup's text where it is not a view of the bytes
    std::string work_;            // character data being decoded
    mutable std::string decoded_; // the decoding's output, swapped with its input
    std::string_view tagName_;
    std::string_view tagPrefix_;
    std::string nameBuffer_; // a name or prefix with references, decoded
    std::string prefixBuffer_;
    String name_;
    String prefix_;
    String attributeName_;
    String lineFeed_;
    std::vector<Attribute> attributes_;
    int attributeCount_ = 0;
    bool lessThanRead_ = false;         // the "<" of the next markup was read with the text before it
    std::vector<std::string> failedIn_; // the elements of a failed read, innermost first
    Package* package_ = nullptr;        // the outermost package being read, which translates old tags
};

} // namespace kestrova
