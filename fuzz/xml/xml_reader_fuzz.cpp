// XMLReader on arbitrary text, into a package store of the tests' record and settings packages. Reading
// the bytes directly and through a DataBufferIn must agree; a text that reads must write (memory form)
// and read back into a fresh store, and the second write must give the same text as the first.
// The same bytes, UTF-8 or not, also go into text members (element text and attribute): the store must
// write, read back through both paths, and hold the same texts (stray bytes as Windows-1252 characters).
#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/Windows1252.h"
#include "hostapi/Unicode.h"
#include "shipping/Package.h"
#include "shipping/XMLReader.h"
#include "shipping/tests/TestRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<kestrova::PackageStore> freshStore() {
    auto store = std::make_unique<kestrova::PackageStore>("frameworkPreferenceStore");
    store->setPackage(shippingtest::RecordPackage(), false);
    store->setPackage(shippingtest::SettingsPackage(), false);
    return store;
}

std::string textOf(kestrova::PackageStore& store) {
    std::unique_ptr<kestrova::MemoryBlock> block(store.writePackages());
    return block->getSize() > 0 ? std::string(block->getData(), static_cast<std::size_t>(block->getSize())) : "";
}

// What the writer is to make of a text: whole UTF-8 characters as they are, every other byte as the
// Windows-1252 character of that byte.
std::string asUtf8(const char* bytes, int length) {
    std::string out;
    char encoded[4];
    for (int i = 0; i < length;) {
        const int width = hostapi::utf8::charBytesWithin(bytes + i, length - i);
        if (width > 1) {
            out.append(bytes + i, static_cast<std::size_t>(width));
            i += width;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i++]);
        out.append(encoded,
                   static_cast<std::size_t>(hostapi::utf8::encode(kestrova::windows1252CodePoint(b), encoded)));
    }
    return out;
}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s (%zu): %s\n", what, text.size(), text.c_str());
    std::abort();
}

std::string bytesOf(const kestrova::String& text) {
    return std::string(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}

// The input's bytes as member texts: written, read back directly and through a stream, the same texts.
void checkMemberTexts(const char* data, std::size_t size) {
    // A text ends at a NUL: the part before the first NUL is the element text, the rest the attribute.
    const std::string all(data, size);
    const std::size_t nul = all.find('\0');
    const std::string first = all.substr(0, nul);
    std::string second = nul == std::string::npos ? std::string() : all.substr(nul + 1);
    second = second.substr(0, second.find('\0'));
    kestrova::PackageStore store;
    shippingtest::LabelPackage label;
    label.text = first.c_str();
    label.label = second.c_str();
    store.setPackage(label, false);
    const std::string expectedText = asUtf8(label.text.getText(), label.text.getByteLength());
    const std::string expectedLabel = asUtf8(label.label.getText(), label.label.getByteLength());

    const std::string written = textOf(store);
    auto check = [&](kestrova::PackageStore& back, const char* path) {
        auto* read = dynamic_cast<shippingtest::LabelPackage*>(back.findPackage(shippingtest::kLabelCode));
        if (bytesOf(read->text) != expectedText || bytesOf(read->label) != expectedLabel)
            fail(path, written);
    };
    kestrova::PackageStore direct;
    direct.setPackage(shippingtest::LabelPackage(), false);
    if (!direct.readPackages(written.data(), static_cast<int>(written.size()), false))
        fail("written texts do not read back", written);
    check(direct, "texts read back directly differ");
    kestrova::PackageStore streamed;
    streamed.setPackage(shippingtest::LabelPackage(), false);
    {
        kestrova::DataBufferIn in(written.data(), static_cast<int>(written.size()), 99);
        if (!kestrova::XMLReader(&in).read(&streamed))
            fail("written texts do not read back through the stream", written);
    }
    check(streamed, "texts read back through the stream differ");
    if (textOf(direct) != written)
        fail("texts read back write another text", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    checkMemberTexts(reinterpret_cast<const char*>(data), size);
    auto store = freshStore();
    const bool ok = store->readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false);
    auto streamed = freshStore();
    for (auto& [code, package] : streamed->getPackages())
        package->reset();
    bool streamedOk;
    {
        kestrova::DataBufferIn in(reinterpret_cast<const char*>(data), static_cast<int>(size), 99);
        streamedOk = kestrova::XMLReader(&in).read(streamed.get());
    }
    if (size > 0 && ok != streamedOk) {
        std::fprintf(stderr, "direct %d, through the stream %d\n", ok, streamedOk);
        std::abort();
    }
    if (!ok)
        return 0;
    const std::string first = textOf(*store);
    if (size > 0 && textOf(*streamed) != first) {
        std::fprintf(stderr, "direct and streamed reads differ\n");
        std::abort();
    }
    auto again = freshStore();
    if (!again->readPackages(first.data(), static_cast<int>(first.size()), false))
        std::abort();
    if (const std::string second = textOf(*again); second != first) {
        std::fprintf(stderr, "first (%zu):  %s\nsecond (%zu): %s\n", first.size(), first.c_str(), second.size(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
