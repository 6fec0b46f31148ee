/*
 * Builds the two product-to-version maps of an update check and compares them. Each VersionSource
 * delivers a flat list of entries, which collectVersions merges into a map; one source walks a
 * folder for version texts, the other downloads an XML document and parses it. A download passes
 * through planTransfer first, which decides from the address alone whether and how a connection
 * may be made. Failure travels up as false at each stage, and the entries are handed over only
 * once the walk or the parse has succeeded.
 */
#include "Versions.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/FileWalker.h"
#include "Src/Environment/Host.h"
#include "shipping/Vector.h"
#include "shipping/XMLProxies.h"
#include "shipping/XMLReader.h"

#include <curl/curl.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

namespace update {

using kestrova::Shipping;
using kestrova::String;

namespace {

constexpr double kTolerance = 1e-5;
constexpr std::int16_t kAddresses = 32530;
constexpr std::int32_t kVersionsDocument = 3;
const char kVersionExtension[] = ".version";
constexpr unsigned kMaxVersionTextBytes = 4096; // one line

// A whole text that is a finite number, read locale-free.
bool readNumber(std::string_view text, double& out) {
    // from_chars stops at the first character that does not fit, so "1.5x" is caught by comparing
    // end with the end of the text. It also accepts "inf" and "nan", which the isfinite test
    // refuses. On failure out keeps its old value.
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// ---- the versions document ----

// A text attribute that remembers whether it was given.
class GivenText : public kestrova::XMLTypeProxy<String> {
public:
    // The flag is a reference into the element being read, so the proxy must not outlive that
    // element.
    GivenText(String* member, const char* tag, bool& given) : XMLTypeProxy(member, tag, true), given_(given) {}
    bool setText(const String& text) override {
        given_ = true;
        return XMLTypeProxy::setText(text);
    }

private:
    bool& given_;
};

class ProductElement : public kestrova::XMLAssembly {
public:
    ProductElement* clone() const { return new ProductElement(*this); }
    const char* getName() const override { return "product"; }
    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        // A product has attributes and no child elements, the reverse of VersionsElement below, so
        // each answers in one pass only.
        if (!attributePass)
            return nullptr;
        if (index == 0)
            return new GivenText(&name, "name", hasName);
        if (index == 1)
            return new GivenText(&version, "version", hasVersion);
        return nullptr;
    }
    Shipping* findMember(const String& tag, const String&) override {
        if (tag == "name")
            return makeMember(0, true);
        if (tag == "version")
            return makeMember(1, true);
        return nullptr;
    }
    void clear() override {
        name = version = String();
        hasName = hasVersion = false;
        number = 0.0;
    }
    // The flags tell a missing attribute from an empty one. The number is parsed here, once both
    // texts are in, and readVersionsDocument later takes it from the element: version "2.10" gives
    // 2.1.
    bool validate() override {
        return hasName && hasVersion && readNumber(version.getText(), number) && !name.isEmpty();
    }

    String name, version;
    bool hasName = false, hasVersion = false;
    double number = 0.0;
};

class VersionsElement : public kestrova::Vector<ProductElement>, public kestrova::XMLArray {
public:
    const char* getName() const override { return "versions"; }
    std::uint64_t getCount() const override { return size(); }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        return attributePass || index >= size() ? nullptr : new kestrova::XMLAssemblyProxy((*this)[std::size_t(index)]);
    }
    Shipping* makeItem(const String& tag, const String&) override {
        if (!(tag == "product"))
            return nullptr;
        // The element is created on the heap and the vector holds its pointer, so the proxy stays
        // valid when the vector grows.
        push_back(new ProductElement);
        return new kestrova::XMLAssemblyProxy(back());
    }
    void clear() override { deleteAll(); }
    bool validate() override {
        // Marks that a versions element was read to its end; readVersionsDocument requires this in
        // addition to the reader's own success.
        read = true;
        return true;
    }
    bool read = false;
};

// ---- the installed version texts ----

// Collects the version texts whose library file lies beside them; folder links are never followed.
class VersionTextWalker : public kestrova::FileWalker {
public:
    explicit VersionTextWalker(std::vector<VersionEntry>& entries) : entries_(entries) {}

    void visitFile(kestrova::DataFile& file) override {
        const std::string location = file.getLocation().getText();
        files_.insert(location);
        // The extension is 8 characters without its terminating zero. The strict comparison
        // demands something in front of it.
        if (location.size() > sizeof kVersionExtension - 1 &&
            location.compare(location.size() - (sizeof kVersionExtension - 1), std::string::npos, kVersionExtension) ==
                0)
            texts_.push_back(location);
    }
    bool enterFolder(kestrova::Directory&) override { return true; }

    // After the walk: the texts beside their libraries that read.
    void finish() {
        // Waits for the end of the walk because a library may be visited after its text. For
        // "tools/a.lib.version" the name looked up is "tools/a.lib". A text without its library,
        // or one that cannot be read, is skipped and does not fail the collection.
        for (const std::string& location : texts_) {
            if (!files_.count(location.substr(0, location.size() - (sizeof kVersionExtension - 1))))
                continue;
            kestrova::DataFile file(String(location.c_str()), 1, false);
            if (!file.open(1))
                continue;
            String text;
            unsigned length = file.getSize();
            // The size is tested first, so a file over 4096 bytes is not read at all.
            const bool read = length <= kMaxVersionTextBytes && file.read(text, &length);
            file.close();
            if (!read)
                continue;
            VersionEntry entry;
            if (readVersionText(text.getText(), entry))
                entries_.push_back(entry);
        }
    }

private:
    std::vector<VersionEntry>& entries_;
    std::set<std::string> files_;
    std::vector<std::string> texts_;
};

// ---- the transfer ----

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct Received {
    std::string body;
    std::size_t cap = 0;
};

// curl takes a return value other than the number of bytes offered as an error and ends the
// transfer. With a cap of 1048576 and 1048000 bytes held, a block of 1000 would make 1049000, so
// it is refused; a body of exactly the cap passes.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& received = *static_cast<Received*>(user);
    const std::size_t bytes = size * count;
    if (received.body.size() + bytes > received.cap)
        return 0; // aborts the transfer
    received.body.append(data, bytes);
    return bytes;
}

} // namespace

bool collectVersions(VersionSource& source, VersionMap& out) {
    out.clear();
    std::vector<VersionEntry> entries;
    if (!source.read(entries))
        return false;
    for (const VersionEntry& entry : entries) {
        // emplace leaves an existing entry alone, so added tells a new product from a repeated
        // one. Entries of 1.2 and then 1.3 end as 1.3; in the reverse order the 1.3 stays.
        auto [it, added] = out.emplace(entry.product, entry.version);
        if (!added && entry.version - it->second > kTolerance)
            it->second = entry.version;
    }
    return true;
}

bool hasNewerVersions(const VersionMap& installed, const VersionMap& available) {
    for (const auto& [product, version] : installed) {
        auto it = available.find(product);
        // The tolerance absorbs rounding in the doubles: 1.21 against 1.2 differs by about 0.01
        // and counts as newer, while equal versions do not.
        if (it != available.end() && it->second - version > kTolerance)
            return true;
    }
    return false;
}

bool readVersionText(const std::string& text, VersionEntry& out) {
    std::string_view line(text);
    // Line ends are removed only at the back; one left inside the version part is refused below.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    // Refuses an empty name, a missing tab and a second tab. "Foo\t1.50\r\n" is trimmed, split at
    // position 3, and gives the product "Foo" with version 1.5.
    if (tab == 0 || tab == std::string_view::npos || line.find_first_of("\t\r\n", tab + 1) != std::string_view::npos)
        return false;
    double version = 0.0;
    if (!readNumber(line.substr(tab + 1), version))
        return false;
    out.product = String(line.data(), int(tab));
    out.version = version;
    return true;
}

bool readVersionsDocument(const std::string& text, std::vector<VersionEntry>& out) {
    out.clear();
    VersionsElement versions;
    kestrova::DataBufferIn in(text.data(), int(text.size()), 99);
    kestrova::XMLReader reader(&in);
    if (!reader.read(&versions) || !versions.read)
        return false;
    for (const ProductElement* product : versions)
        out.push_back(VersionEntry{product->name, product->number});
    return true;
}

bool InstalledVersions::read(std::vector<VersionEntry>& entries) {
    entries.clear();
    if (!folder_ || !folder_->isValid())
        return false;
    // The walk only gathers paths inside the walker; entries is filled by finish, so a failed walk
    // leaves it empty.
    VersionTextWalker walker(entries);
    kestrova::Directory folder(*folder_);
    if (!walker.walk(folder, true, true))
        return false;
    walker.finish();
    return true;
}

std::optional<TransferPlan> planTransfer(const std::string& address, std::chrono::milliseconds bound) {
    std::unique_ptr<CURLU, CurlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* scheme = nullptr;
    char* host = nullptr;
    std::string schemeText, hostText;
    // curl allocates these strings, so they are copied and then released with curl_free, which
    // accepts the null left by a failed call. A part that cannot be read stays an empty text and
    // matches no scheme or host below.
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
        schemeText = scheme;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK)
        hostText = host;
    curl_free(scheme);
    curl_free(host);
    TransferPlan plan;
    // The host is compared as text, and curl gives an IPv6 address with its brackets. No name is
    // resolved, so http to "localhost" is refused.
    const bool loopback = hostText == "127.0.0.1" || hostText == "[::1]";
    if (schemeText == "https")
        plan.protocols = "https";
    else if (schemeText == "http" && loopback)
        plan.protocols = "http";
    else
        return std::nullopt;
    // Depends on the host alone, so an https address on loopback also goes without a proxy.
    plan.direct = loopback;
    plan.timeoutMilliseconds = long(bound.count());
    plan.maxBytes = kMaxDocumentBytes;
    return plan;
}

bool fetchDocument(const std::string& address, std::chrono::milliseconds bound, std::string& body) {
    body.clear();
    const std::optional<TransferPlan> plan = planTransfer(address, bound);
    if (!plan)
        return false;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    // The callback gets a pointer to this object, so it must live until the transfer has ended.
    Received received;
    received.cap = plan->maxBytes;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    // The plan's single scheme is given to curl as well, so the transfer itself cannot use another
    // protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plan->protocols.c_str());
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, plan->protocols.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, plan->followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, plan->verifyPeer ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, plan->verifyHost);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, plan->timeoutMilliseconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, plan->timeoutMilliseconds);
    // This limit works on a size the server announces; the cap in receive also covers a body that
    // comes without one.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(plan->maxBytes));
    // Keeps curl from using signals for its timeouts, which would affect the whole host process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The asterisk matches every host, so a proxy set in the environment is ignored too.
    if (plan->direct)
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    if (curl_easy_perform(c) != CURLE_OK)
        return false;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // curl reports success for an error answer such as 404 as well; without this test its page
    // would be parsed as the versions document.
    if (status != 200)
        return false;
    // Filled only here, so body stays empty on each failure above.
    body = std::move(received.body);
    return true;
}

std::string versionsAddress() {
    // A variable that is set but empty counts as not set. An address from either place still has
    // to pass planTransfer.
    if (const char* address = std::getenv("KESTROVA_UPDATE_VERSIONS_URL"); address && *address)
        return address;
    return kestrova::Host::instance().getResourceString(kAddresses, kVersionsDocument).getText();
}

bool AvailableVersions::read(std::vector<VersionEntry>& entries) {
    entries.clear();
    std::string body;
    // The document is parsed only after a complete fetch; a failure in either step leaves entries
    // empty.
    return fetchDocument(address_, bound_, body) && readVersionsDocument(body, entries);
}

} // namespace update
