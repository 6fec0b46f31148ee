// Arbitrary versions documents and version texts through collectVersions: the first byte picks the form
// (even: a versions document, odd: the lines of version texts), the rest is the text. A collection gives
// a map, or fails with the map empty; it never crashes.
#include "FuzzHost.h"
#include "Versions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The entries of a text, read whole as the add-on's sources read them.
class TextSource : public update::VersionSource {
public:
    TextSource(std::string text, bool document) : text_(std::move(text)), document_(document) {}
    bool read(std::vector<update::VersionEntry>& entries) override {
        if (document_)
            return update::readVersionsDocument(text_, entries);
        std::size_t from = 0;
        while (from <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', from), text_.size());
            update::VersionEntry entry;
            if (update::readVersionText(text_.substr(from, end - from), entry))
                entries.push_back(entry);
            from = end + 1;
        }
        return true;
    }

private:
    std::string text_;
    bool document_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size == 0)
        return 0;
    TextSource source(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), (data[0] & 1) == 0);
    update::VersionMap versions;
    const bool collected = update::collectVersions(source, versions);
    if (!collected && !versions.empty())
        std::abort();
    return 0;
}
