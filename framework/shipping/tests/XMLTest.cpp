// The XML dialect: the writer's exact layout and escaping, the reader's lexical steps, entities,
// declarations, and the lattice walks behind both.
#include "ShippingFixture.h"
#include "Src/Environment/DataFile.h"
#include "standin/EnvironmentAreas.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

using namespace kestrova;
using namespace shippingtest;

namespace {

// B holding the value C.
struct Inner : XMLAssembly {
    // The proxies that makeMember returns are new objects that the caller deletes. They point into
    // this struct, so it has to outlive them.
    String c;
    const char* getName() const override { return "B"; }
    std::uint64_t getCount() const override { return 1; }
    Shipping* makeMember(std::uint64_t i, bool) override {
        return i == 0 ? new XMLTypeProxy<String>(&c, "C") : nullptr;
    }
    Shipping* findMember(const String& name, const String&) override {
        // Going through makeMember keeps one place where the proxy for C is built, so reading and
        // writing use the same kind.
        return name == "C" ? makeMember(0, false) : nullptr;
    }
};

// R holding the value A, the element B, a flag, a number and a count; an optional attribute "id".
struct Outer : XMLAssembly {
    String a;
    Inner b;
    bool flag = false;
    double number = 0;
    int count = 0;
    String id;
    bool withExtras = false;
    const char* getName() const override { return "R"; }
    // The count limits only what is written: without the extras that is A and B. findMember does
    // not look at the flag and still finds the other four names, so a read can fill them.
    std::uint64_t getCount() const override { return withExtras ? 6 : 2; }
    Shipping* makeMember(std::uint64_t i, bool) override {
        switch (i) {
        case 0:
            return new XMLTypeProxy<String>(&a, "A");
        case 1:
            return new XMLAssemblyProxy(&b);
        case 2:
            return new XMLTypeProxy<bool>(&flag, "flag");
        case 3:
            return new XMLTypeProxy<double>(&number, "number");
        case 4:
            return new XMLTypeProxy<int>(&count, "count");
        case 5: {
            auto* p = new XMLTypeProxy<String>(&id, "id", true);
            // An empty id disables the member, which keeps it out of the written text. It does not
            // stop a read: the proxy made for an id that is still empty is disabled too, and
            // ReaderLexicalForms fills it.
            p->setEnabled(!id.isEmpty());
            return p;
        }
        default:
            return nullptr;
        }
    }
    Shipping* findMember(const String& name, const String&) override {
        // The order has to match the cases of makeMember, because the position found here is used
        // as the index there.
        static const char* const tags[] = {"A", "B", "flag", "number", "count", "id"};
        for (std::uint64_t i = 0; i < 6; ++i) {
            if (name == tags[i])
                return makeMember(i, false);
        }
        return nullptr;
    }
};

// A container without members, with or without the writer's attribute pass.
struct Bare : XMLAssembly {
    bool attributes = true;
    const char* getName() const override { return "E"; }
    std::uint64_t getCount() const override { return 0; }
    // With true the writer can close the empty container as <E/>; with false it writes a start tag
    // and an end tag.
    bool hasAttributes(String&, bool) override { return attributes; }
    Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    Shipping* findMember(const String&, const String&) override { return nullptr; }
};

// Items "v" of an array of texts.
struct Texts : XMLArray {
    std::vector<String> items;
    const char* getName() const override { return "list"; }
    std::uint64_t getCount() const override { return items.size(); }
    Shipping* makeMember(std::uint64_t i, bool) override {
        return i < items.size() ? new XMLTypeProxy<String>(&items[i], "v") : nullptr;
    }
    Shipping* makeItem(const String& name, const String&) override {
        // Names other than "v" get no item, which keeps the vector free of empty entries for them.
        if (!(name == "v"))
            return nullptr;
        // Each element read appends an item and gets a proxy that points to it. The next append
        // may move the items, so a proxy has to be finished with before another one is asked for.
        items.emplace_back();
        return makeMember(items.size() - 1, false);
    }
};

// Members of as many dynamic types as the writer and the reader keep the casts of, and more: member N is
// a type of its own, a text for N divisible by 3 and else a number, an attribute for N % 4 == 1.
constexpr std::size_t ManyTypes = 100;
// N is not used in the bodies; it only makes each instance a dynamic type of its own.
template <std::size_t N> struct NumberMember : XMLTypeProxy<int> { using XMLTypeProxy<int>::XMLTypeProxy; };
template <std::size_t N> struct TextMember : XMLTypeProxy<String> { using XMLTypeProxy<String>::XMLTypeProxy; };
struct ManyTyped : XMLAssembly {
    std::array<int, ManyTypes> numbers{};
    std::array<String, ManyTypes> texts{};
    // The proxies get the tags as character pointers, so the strings live in the record as long as
    // the values do.
    std::array<std::string, ManyTypes> tags;
    ManyTyped() {
        for (std::size_t n = 0; n < ManyTypes; ++n)
            tags[n] = "m" + std::to_string(n);
    }
    const char* getName() const override { return "M"; }
    std::uint64_t getCount() const override { return ManyTypes; }
    // Member 9 is a text and an attribute, since 9 % 3 is 0 and 9 % 4 is 1; member 1 is a number
    // as an attribute and member 2 a number as an element.
    template <std::size_t N> Shipping* make() {
        const bool attribute = N % 4 == 1;
        if constexpr (N % 3 == 0)
            return new TextMember<N>(&texts[N], tags[N].c_str(), attribute);
        else
            return new NumberMember<N>(&numbers[N], tags[N].c_str(), attribute);
    }
    // Leads from an index known at run time to the template argument: the fold compares i with
    // each N in turn and builds a member only for the one that matches. An index out of range
    // matches none and gives null.
    template <std::size_t... N> Shipping* makeAt(std::uint64_t i, std::index_sequence<N...>) {
        Shipping* made = nullptr;
        ((i == N ? (made = make<N>(), 0) : 0), ...);
        return made;
    }
    Shipping* makeMember(std::uint64_t i, bool) override { return makeAt(i, std::make_index_sequence<ManyTypes>()); }
    Shipping* findMember(const String& name, const String&) override {
        for (std::uint64_t i = 0; i < ManyTypes; ++i)
            if (name == tags[i].c_str())
                return makeMember(i, false);
        return nullptr;
    }
};

} // namespace

TEST_F(ShippingTest, LayoutOfFilesAndMemoryTexts) {
    Outer r;
    r.a = "x";
    r.b.c = "y";
    // The file form puts the declaration in front, each element on its own line and one tab per
    // level; the memory form has none of these.
    EXPECT_EQ(writeFile(&r), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                             "<R>\n"
                             "\t<A>x</A>\n"
                             "\t<B>\n"
                             "\t\t<C>y</C>\n"
                             "\t</B>\n"
                             "</R>\n");
    EXPECT_EQ(writeMemory(&r), "<R><A>x</A><B><C>y</C></B></R>");
    // Line feeds without indentation, and the declaration without line feeds.
    EXPECT_EQ(writeXml(&r, false, false, true), "<R>\n<A>x</A>\n<B>\n<C>y</C>\n</B>\n</R>\n");
    EXPECT_EQ(writeXml(&r, true, true, false),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><R><A>x</A><B><C>y</C></B></R>");
}

TEST_F(ShippingTest, EmptyContainersAndAttributes) {
    Bare bare;
    EXPECT_EQ(writeFile(&bare), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<E/>\n");
    bare.attributes = false;
    EXPECT_EQ(writeFile(&bare), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<E></E>\n");

    Outer r;
    r.withExtras = true;
    r.id = "7";
    r.a = "a";
    // The id is the last member but is written first, since attributes must stand in the start tag
    // before any element. An empty text is written as <C></C>, not left out.
    EXPECT_EQ(writeMemory(&r),
              "<R id=\"7\"><A>a</A><B><C></C></B><flag>0</flag><number>0</number><count>0</count></R>");
    r.id = ""; // a disabled member is written neither as attribute nor as element
    EXPECT_EQ(writeMemory(&r).substr(0, 6), "<R><A>");
}

TEST_F(ShippingTest, EscapingRoundTrips) {
    Outer r;
    r.a = "<&'' \"x\" >?";
    r.b.c = "&amp;";
    // Five characters are escaped: <, >, & and both quotes. A text that already looks like a
    // reference is escaped again, "&amp;" to "&amp;amp;", or reading would turn it into a bare
    // "&".
    const std::string text = writeMemory(&r);
    EXPECT_EQ(text, "<R><A>&lt;&amp;&apos;&apos; &quot;x&quot; &gt;?</A><B><C>&amp;amp;</C></B></R>");
    Outer back;
    ASSERT_TRUE(readXml(text, &back));
    EXPECT_EQ(str(back.a), "<&'' \"x\" >?");
    EXPECT_EQ(str(back.b.c), "&amp;");

    String s("a&b<c");
    EXPECT_EQ(str(XMLWriter::escape(s)), "a&amp;b&lt;c");
}

TEST_F(ShippingTest, EntityDecoding) {
    struct Case {
        const char* in;
        const char* out;
        bool ok;
    };
    // A reference that names no permitted character becomes "?", as do &#x4a; and &#X41;, while
    // &#x41; gives A. Numbers are code points: 16706 is 4142 in hex, one character of three bytes,
    // and not the two letters 41 42. Decoding passes once, so "&amp;lt;" gives "&lt;". An "&" that
    // starts no reference stays in the text but makes the answer false, even though the references
    // before it are decoded.
    const Case cases[] = {
        {"&#65;&#x41;", "AA", true},
        {"&#x4a;|&#X41;|&foo;|&#0;|&#1;|&#;", "?|?|?|?|?|?", true},
        {"&#233;", "\xC3\xA9", true},
        {"&#16706;", "\xE4\x85\x82", true},
        {"&#x10FFFF;|&#x110000;|&#xD800;|&#xFFFE;", "\xF4\x8F\xBF\xBF|?|?|?", true},
        {"&amp;lt;", "&lt;", true},
        {"&lt;&gt;&quot;&apos;", "<>\"'", true},
        {"a &lt; b & c", "a < b & c", false},
        {"no refs", "no refs", true},
    };
    // decodeEntities works on the given text alone, so the reader needs no source.
    XMLReader reader(nullptr);
    for (const Case& c : cases) {
        String text(c.in);
        EXPECT_EQ(reader.decodeEntities(text), c.ok) << c.in;
        EXPECT_EQ(str(text), c.out) << c.in;
    }
}

TEST_F(ShippingTest, ReaderLexicalForms) {
    Outer r;
    r.withExtras = true;
    // The unknown element is skipped with everything inside it, so the "no" in its nested B never
    // reaches the record, although B is a known name. CDATA is taken without decoding, the second
    // of two C elements wins, and an instruction ends at "?>" and not at the first ">". Numbers
    // read as far as they fit: " 2.5e3xyz" gives 2500 and "abc" gives 0.
    ASSERT_TRUE(readXml("<?xml version='1.0'?>\n<!-- a > comment ? -->\n< R id = 'say \"hi\"' >\n"
                        "<?other instruction > here?><A><![CDATA[x<y>&amp;]]></A>"
                        "<unknown><unknown>deep</unknown><B><C>no</C></B></unknown>"
                        "<B ><C>c1</C><C>c2</C></B><flag>TRUE</flag><number> 2.5e3xyz</number>"
                        "<count>abc</count><empty/></R>\n",
                        &r));
    EXPECT_EQ(str(r.id), "say \"hi\"");
    EXPECT_EQ(str(r.a), "x<y>&amp;");
    EXPECT_EQ(str(r.b.c), "c2");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.number, 2500.0);
    EXPECT_EQ(r.count, 0);
}

TEST_F(ShippingTest, ReaderFailures) {
    // The bool cases are stricter than numbers: a leading space fails here, while the number in
    // ReaderLexicalForms is read past one.
    const char* const bad[] = {
        "<R><A>v</B></R>",           // end tag that does not match
        "<R><A>v</A>",               // end of input inside an element
        "<R id></R>",                // attribute without "="
        "<R id=x></R>",              // without quote
        "<R id='x></R>",             // without closing quote
        "<R><flag> true</flag></R>", // a bool with a leading space
        "<R><flag>yes</flag></R>",   // not a bool
        "<R><!-- open",              // comment without end
        "<R></>",                    // empty tag name
        "<!DOCTYPE R><R></R>",       // a declaration waits for an end tag that never comes
        "<R>< /></R>",               // empty-element tag without name
        "<R><![CDATA[x]></R>",       // CDATA that does not end with its terminator
        "<R><A>a\xEA\xEA</A></R>",   // text that is no UTF-8
        "<R id='\xC0\xAF'></R>",     // an overlong form in an attribute
    };
    for (const char* text : bad) {
        // Each text gets a fresh record, so nothing carries over from the failure before.
        Outer r;
        r.withExtras = true;
        EXPECT_FALSE(readXml(text, &r)) << text;
    }
}

TEST_F(ShippingTest, EmptyElementsOfTextsAndOtherValues) {
    Outer r;
    r.withExtras = true;
    r.a = "old";
    r.b.c = "old";
    r.count = 5;
    r.flag = true;
    // An empty element clears a text but leaves a number or a bool as it was: count stays 5,
    // whereas the "abc" of ReaderLexicalForms set it to 0.
    ASSERT_TRUE(readXml("<R><A></A><B><C/></B><count></count><flag/></R>", &r));
    EXPECT_EQ(str(r.a), "");
    EXPECT_EQ(str(r.b.c), "");
    EXPECT_EQ(r.count, 5);
    EXPECT_TRUE(r.flag);
    // A cleared text survives the write and the read.
    Outer back;
    // The old value shows whether the empty element was written and read; had the writer left it
    // out, "stale" would remain.
    back.a = "stale";
    ASSERT_TRUE(readXml(writeFile(&r), &back));
    EXPECT_EQ(str(back.a), "");
}

TEST_F(ShippingTest, ArraysAndTopLevelElements) {
    Texts list;
    list.items = {String("a"), String("b&c")};
    const std::string text = writeFile(&list);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<list>\n\t<v>a</v>\n\t<v>b&amp;c</v>\n</list>\n");
    Texts back;
    ASSERT_TRUE(readXml(text, &back));
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(str(back.items[1]), "b&c");
    // Several top-level elements are all read at depth 0.
    Texts loose;
    // Here the elements stand at the top without a <list> around them and go straight to makeItem
    // of the root. Text after the last one is no error.
    ASSERT_TRUE(readXml("<v>1</v><v>2</v> trailing", &loose));
    EXPECT_EQ(loose.items.size(), 2u);
}

TEST_F(ShippingTest, NestingDepthIsBounded) {
    // Nests the given number of unknown elements inside R, so the bound is tested on content that
    // the reader only skips.
    auto nested = [](int depth) {
        std::string s = "<R>";
        for (int i = 0; i < depth; ++i)
            s += "<x>";
        for (int i = 0; i < depth; ++i)
            s += "</x>";
        return s + "</R>";
    };
    Outer r;
    // The limit lies between the two depths, 250 passing and 300 failing. The run of "<" must also
    // end with false and not exhaust the stack.
    EXPECT_TRUE(readXml(nested(250), &r));
    EXPECT_FALSE(readXml(nested(300), &r));
    EXPECT_FALSE(readXml(std::string(100000, '<'), &r));
}

TEST_F(ShippingTest, DeclarationSetsTheDataCode) {
    struct Case {
        const char* encoding;
        int code;
    };
    // Names match regardless of case, and an unknown one sets the code to 0 while the read still
    // succeeds.
    const Case cases[] = {{"UTF-8", 99},      {"ISO-8859-1", 11}, {"windows-1250", 12}, {"Big5-HKSCS", 33},
                          {"big5-hkscs", 33}, {"gb2312", 34},     {"GB2312", 34},       {"x-unknown", 0}};
    for (const Case& c : cases) {
        std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\" ?><R></R>";
        // The source starts with the UTF-8 code, 99, so for the other names the code seen
        // afterwards can only come from the declaration.
        DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
        XMLReader reader(&in);
        Outer r;
        ASSERT_TRUE(reader.read(&r)) << c.encoding;
        EXPECT_EQ(in.getDataCodePage(), c.code) << c.encoding;
    }
}

TEST_F(ShippingTest, DoublesKeepTheirValue) {
    struct Case {
        double value;
        const char* text;
    };
    // The text is as short as it can be while still reading back to the same double: 0.1 stays
    // "0.1" and a third needs 16 digits. The minus of -0 is proved by the text alone, because -0.0
    // == 0.0 holds when the value is compared.
    const Case cases[] = {{1234567.0, "1234567"},
                          {0.1, "0.1"},
                          {6.06, "6.06"},
                          {1e-05, "1e-05"},
                          {2.5, "2.5"},
                          {-0.0, "-0"},
                          {1.0 / 3, "0.3333333333333333"},
                          {123456789012.0, "123456789012"}};
    for (const Case& c : cases) {
        double v = c.value;
        XMLTypeProxy<double> proxy(&v, "d");
        String out;
        proxy.getText(out);
        EXPECT_EQ(str(out), c.text);
        // Starts at 1, a value that none of the cases has, so a read that did nothing would show.
        double back = 1;
        XMLTypeProxy<double> reader(&back, "d");
        reader.setText(out);
        EXPECT_EQ(back, c.value);
    }
}

TEST_F(ShippingTest, NumberProxiesReadLeniently) {
    unsigned int u = 1;
    XMLTypeProxy<unsigned int> up(&u, "u");
    // 4000000000 is above 2147483647, the largest 32-bit signed int, so reading through a signed
    // type would not give it back.
    up.setText(String("4000000000"));
    EXPECT_EQ(u, 4000000000u);
    short s = 1;
    XMLTypeProxy<short> sp(&s, "s");
    // A text without digits sets 0; it does not keep the 1 from before.
    sp.setText(String("x"));
    EXPECT_EQ(s, 0);
    sp.setText(String("  -12abc"));
    EXPECT_EQ(s, -12);
    unsigned long long big = 0;
    XMLTypeProxy<unsigned long long> bp(&big, "b");
    // This is 2^64 - 1, the largest value the type holds.
    bp.setText(String("18446744073709551615"));
    EXPECT_EQ(big, 18446744073709551615ull);
}

TEST_F(ShippingTest, PlatformSignatureForms) {
    // Kind 0 and version 0 are written by leaving the attributes out, so the element is empty.
    PlatformSignature all(HostType(0), 0);
    EXPECT_EQ(writeMemory(&all), "<signature/>");
    PlatformSignature ac(HostType(1), 21);
    EXPECT_EQ(writeMemory(&ac), "<signature host=\"ArchiCAD\" version=\"21\"/>");
    EXPECT_EQ(str(ac.toString()), "ArchiCAD 21");

    // Starts with a kind and a version that the texts below do not contain, so what is read cannot
    // be mistaken for what was there.
    PlatformSignature back(HostType(3), 5);
    ASSERT_TRUE(readXml("<signature host='Vectorworks' version='22'/>", &back));
    EXPECT_EQ(back.getHost().getKind(), 2);
    EXPECT_EQ(back.getVersion(), 22);
    // Missing attributes set kind and version back to 0 instead of keeping those of the read
    // before.
    ASSERT_TRUE(readXml("<signature/>", &back));
    EXPECT_EQ(back.getHost().getKind(), 0);
    EXPECT_EQ(back.getVersion(), 0);
    EXPECT_FALSE(readXml("<signature host='Linux'/>", &back));
    EXPECT_EQ(back.getHost().getKind(), 0);

    // The kind is compared before the version: kind 0 with version 99 comes before kind 1 with
    // version 1.
    EXPECT_TRUE(PlatformSignature(HostType(1), 20) < PlatformSignature(HostType(1), 21));
    EXPECT_TRUE(PlatformSignature(HostType(0), 99) < PlatformSignature(HostType(1), 1));
    EXPECT_EQ(PlatformSignature(HostType(1), 21), ac);

    IndexRange range(3, 4);
    EXPECT_EQ(writeMemory(&range), "<indexRange row=\"3\" count=\"4\"/>");
}

namespace {
// The values 0 and 1 index the names given below, so a new enumerator needs its name at the same
// position.
enum class Finish { Matt, Gloss };
} // namespace

// The specialization has to stand outside the unnamed namespace, in a scope that encloses
// kestrova, and before the first use of a proxy for Finish; that is why the namespace is closed
// and opened again around it.
template <> struct kestrova::EnumNames<Finish> { static constexpr const char* names[] = {"matt", "gloss"}; };

namespace {
// A finish as an element or as an attribute.
struct Painted : XMLAssembly {
    Finish finish = Finish::Gloss;
    bool asAttribute = false;
    const char* getName() const override { return "paint"; }
    std::uint64_t getCount() const override { return 1; }
    Shipping* makeMember(std::uint64_t i, bool) override {
        return i == 0 ? new XMLTypeProxy<Finish>(&finish, "finish", asAttribute) : nullptr;
    }
    Shipping* findMember(const String& name, const String&) override {
        return name == "finish" ? makeMember(0, false) : nullptr;
    }
};
} // namespace

TEST_F(ShippingTest, EnumerationsByName) {
    Painted p;
    EXPECT_EQ(writeMemory(&p), "<paint><finish>gloss</finish></paint>");
    ASSERT_TRUE(readXml("<paint><finish>matt</finish></paint>", &p));
    EXPECT_EQ(p.finish, Finish::Matt);
    // Names match only in their exact case. The failed read leaves the value at Matt.
    EXPECT_FALSE(readXml("<paint><finish>Matt</finish></paint>", &p));
    EXPECT_EQ(p.finish, Finish::Matt);
    // A value outside the names fails as an element and gives an empty attribute.
    p.finish = static_cast<Finish>(7);
    // There are two names, so 7 must be caught before it is used as an index. The flag starts as
    // true so that only the writer can make it false.
    bool ok = true;
    writeXml(&p, false, false, false, &ok);
    EXPECT_FALSE(ok);
    p.asAttribute = true;
    EXPECT_EQ(writeMemory(&p), "<paint finish=\"\"/>");
}

namespace {
// The shipping host with the stand-in's file areas, and a folder for the files of a test.
class XMLFileTest : public ShippingTest {
protected:
    void SetUp() override {
        ShippingTest::SetUp();
        // The file areas go into the services table that the base class works with, so the base is
        // set up first; the table is then handed to the library with the areas in it.
        standin::installEnvironmentAreas(*services_.table());
        kestrova::setHostServices(services_.table());
        folder_ = std::filesystem::temp_directory_path() /
                  ("kestrova-xmlfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an interrupted run under the same name are removed, so each test starts
        // with an empty folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        ShippingTest::TearDown();
        standin::resetEnvironmentAreas();
        std::filesystem::remove_all(folder_);
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder_ / name).string();
        // Binary mode keeps line ends and odd bytes exactly as given. The stream is a temporary
        // that closes at the end of the statement, so the file is complete when the path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};
} // namespace

TEST_F(XMLFileTest, AFileReadsAsItsBytesDoAcrossStages) {
    // Long characters, references and line ends fall on the stage boundaries of files several stages long:
    // a file gives the items that its bytes in memory give, and both end at the line and column where the
    // source's own text reads, from one "<" and ">" to the next, end.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // Without mixing, each item ends with the given line end. With it, the ends go round in
    // threes: "\r\n" for i % 3 == 0, "\n\r" for 1 and the given one for 2.
    auto items = [](const char* lineEnd, bool mixed) {
        std::string text;
        for (int i = 0; i < 6000; ++i)
            text += "<v>a\xC3\xA9 &amp; \xE2\x82\xAC" + std::to_string(i) + "</v>" +
                    (!mixed || i % 3 == 2 ? lineEnd
                     : i % 3              ? "\n\r"
                                          : "\r\n");
        return text;
    };
    // Nine bytes stand before the first four-byte character, so a stage border at a multiple of
    // four falls inside a character and not between two.
    std::string longCharacters = "<list><v>";
    for (int i = 0; i < 20000; ++i)
        longCharacters += emoji;
    // Nine bytes of tags and StageSize - 10 letters make StageSize - 1, so the CR that follows is
    // the last byte of the first stage and its LF the first byte of the second. They must still
    // count as one line end.
    std::string crAtStageEnd = "<list><v>" + std::string(DataBufferIn::StageSize - 10, 'x');
    const std::string texts[] = {
        longCharacters + "</v>\r\n" + items("\n", true) + "<!-- \r > \xC3\xA9 --></list>\r<!-- " + emoji + emoji +
            " -->",
        longCharacters + "</v>\n" + items("\n", false) + "</list>\n<!-- " + emoji + emoji + emoji + " -->",
        crAtStageEnd + "\r\n</v>\n" + items("\n", false) + "</list>" + emoji + emoji,
    };
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(n);
        ASSERT_GT(text.size(), 3u * DataBufferIn::StageSize);
        Texts fromMemory;
        XMLReader direct(text.data(), static_cast<int>(text.size()));
        ASSERT_TRUE(direct.read(&fromMemory));
        // One long item and the 6000 of the lambda make 6001.
        ASSERT_EQ(fromMemory.items.size(), 6001u);
        // Item 0 is the long one, so item 7 holds number 6. The literal is split because "\xAC6"
        // would take the 6 as another hex digit.
        EXPECT_EQ(str(fromMemory.items[7]), "a\xC3\xA9 & \xE2\x82\xAC"
                                            "6");
        // Gives the line and column to compare with, found without the XML reader: it reads up to
        // "<" and ">" in turn until no delimiter is left, which takes it to the end of the text.
        DataBufferIn reads(text.data(), static_cast<int>(text.size()), 99);
        String skipped;
        for (int k = 0; reads.readUntil(k++ % 2 ? '>' : '<', skipped, true) == DataBufferIn::ReadDelimiter;)
            skipped.clear();
        EXPECT_GT(reads.getLine(), 6000);
        EXPECT_EQ(direct.getLine(), reads.getLine());
        EXPECT_EQ(direct.getColumn(), reads.getColumn());

        DataFile file(String(writeBytes("stages" + std::to_string(n++) + ".xml", text).c_str()), 3, false);
        DataBufferIn in(&file, 99);
        XMLReader reader(&in);
        Texts fromFile;
        ASSERT_TRUE(reader.read(&fromFile));
        ASSERT_EQ(fromFile.items.size(), fromMemory.items.size());
        for (std::size_t i = 0; i < fromFile.items.size(); ++i)
            ASSERT_EQ(str(fromFile.items[i]), str(fromMemory.items[i])) << i;
        // The reader and its source must both report the reference position; the memory reader was
        // held to the same one above.
        EXPECT_EQ(reader.getLine(), reads.getLine());
        EXPECT_EQ(reader.getColumn(), reads.getColumn());
        EXPECT_EQ(in.getLine(), reads.getLine());
        EXPECT_EQ(in.getColumn(), reads.getColumn());
        EXPECT_TRUE(in.isAtEnd());
    }

    // A character cut by the end of the file fails the read.
    const std::string cut = "<list><v>" + std::string(70000, 'x') + "</v><v>\xE2\x82";
    DataFile cutFile(String(writeBytes("cut.xml", cut).c_str()), 3, false);
    DataBufferIn cutIn(&cutFile, 99);
    Texts cutList;
    EXPECT_FALSE(XMLReader(&cutIn).read(&cutList));
}

TEST_F(XMLFileTest, TheDeclaredCodeDecodesTheRestOfAFile) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<list><v>caf\xE9</v><v>&#233;t\xE9</v></list>";
    DataFile file(String(writeBytes("latin.xml", text).c_str()), 3, false);
    // The source is opened as UTF-8, in which the lone E9 bytes would fail the read. The
    // declaration switches it to code 11 for what follows, and E9 then decodes to C3 A9.
    DataBufferIn in(&file, 99);
    Texts list;
    ASSERT_TRUE(XMLReader(&in).read(&list));
    EXPECT_EQ(in.getDataCodePage(), 11);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(str(list.items[0]), "caf\xC3\xA9");
    EXPECT_EQ(str(list.items[1]), "\xC3\xA9t\xC3\xA9");
    // The bytes in memory read the same.
    Texts direct;
    // No code is passed with the bytes, so the reader has to take it from the declaration here
    // too.
    ASSERT_TRUE(XMLReader(text.data(), static_cast<int>(text.size())).read(&direct));
    ASSERT_EQ(direct.items.size(), 2u);
    EXPECT_EQ(str(direct.items[0]), str(list.items[0]));
    EXPECT_EQ(str(direct.items[1]), str(list.items[1]));
}

// Each member's casts are its own type's however many types were met before: the text is as expected on
// every write, and reads back into every member.
TEST_F(ShippingTest, MembersOfManyTypesWriteAndReadAsTheirOwn) {
    ManyTyped record;
    std::string attributes, elements;
    for (std::size_t n = 0; n < ManyTypes; ++n) {
        // Numbers run from 7 - 300 = -293 for member 1 upwards, so both signs occur and no two
        // members share a value that could hide a mix-up.
        const std::string value = n % 3 == 0 ? "t" + std::to_string(n) : std::to_string(int(n) * 7 - 300);
        if (n % 3 == 0)
            record.texts[n] = value.c_str();
        else
            record.numbers[n] = int(n) * 7 - 300;
        // Attributes are gathered apart because the writer puts them into the start tag, ahead of
        // the elements, with each group in member order.
        if (n % 4 == 1)
            attributes += " m" + std::to_string(n) + "=\"" + value + "\"";
        else
            elements += "<m" + std::to_string(n) + ">" + value + "</m" + std::to_string(n) + ">";
    }
    const std::string expected = "<M" + attributes + ">" + elements + "</M>";
    // The first pass meets the types for the first time; the later ones meet them again after a
    // hundred others, when a cast kept for the wrong type would show.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(writeMemory(&record), expected) << "pass " << pass;
        ManyTyped back;
        ASSERT_TRUE(readXml(expected, &back));
        EXPECT_EQ(back.numbers, record.numbers);
        for (std::size_t n = 0; n < ManyTypes; ++n)
            EXPECT_TRUE(back.texts[n] == record.texts[n]) << n;
        EXPECT_EQ(writeMemory(&back), expected);
    }
}
