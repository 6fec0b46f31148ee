// Arbitrary texts through the two readers of a profile part's polygon block, and arbitrary scripts and
// comment texts through the upgrade of a fixture part into a blob timber and the redirection of a 3D
// script's exits. No crash, no hang; a polygon either reader accepts, written as a block, read back by
// the "put" reader and written again, gives the same block; a redirected script keeps one line end per
// line of the input.
#include "FuzzInput.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "timber/BlobScripts.h"
#include "timber/ProfileScript.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "geometry/CadPolygon.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

struct Run {
    Run() {
        static standin::ResourceBuilder resources;
        resources.strings(32700, standin::frameworkTexts());
        std::vector<std::string> names(11);
        names[10] = "Upgrade Template";
        resources.strings(32521, names);
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
        Drawing::registerDrawingCreators();
        host.log().setEnabled(false);
        host.openProject("/tmp/kestrova-profile-fuzz.pln");
        standin::StoredPart blob;
        blob.documentName = "Upgrade Template";
        blob.setText(hostapi::fourCC("1DSC"), "!MORVIA_BLOB_START\nm = 0\n!MORVIA_BLOB_END\n");
        blob.setText(hostapi::fourCC("2DSC"), "!MORVIA_BLOB_START\nhotspot2 0, 0\n!MORVIA_BLOB_END\n");
        blob.setText(hostapi::fourCC("3DSC"), "!MORVIA_BLOB_START\nmorviaNtr = 0\n\"morviaCleanup\":\nend\n"
                                              "!MORVIA_BLOB_END\n");
        host.library().addPart(blob);
        // The part upgraded runs after run: stored in memory, never in a folder.
        part.documentName = "Fuzzed";
        partIndex = host.library().addPart(part);
    }
    standin::Host host;
    standin::StoredPart part;
    std::int32_t partIndex = 0;
};

// Line breaks as the line reader counts them: a CR LF or LF CR pair is one.
std::size_t lineBreaks(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        ++n;
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != text[i])
            ++i;
    }
    return n;
}

// Printable ASCII and the line-end and tab characters, so that every text is well-formed.
std::string textOf(fuzzinput::Input& in, std::size_t most) {
    std::string text;
    while (!in.done() && text.size() < most) {
        const std::uint8_t c = in.byte();
        if (c == 0xFF)
            break;
        const char ch = char(c & 0x7F);
        text.push_back(ch == '\r' || ch == '\n' || ch == '\t' || (ch >= ' ' && ch < 0x7F) ? ch : ' ');
    }
    return text;
}

void roundTrip(const CadPolygon& read) {
    CadPolygon first(read);
    String block;
    double w = 0, d = 0;
    if (!halvenk::makeProfileBlock(first, halvenk::SectionProfile, block, w, d))
        return;
    CadPolygon again;
    if (!halvenk::parseProfileText(block, again))
        __builtin_trap();
    String second;
    if (!halvenk::makeProfileBlock(again, halvenk::SectionProfile, second, w, d) || second != block) {
        std::fprintf(stderr, "the block written again differs:\n%s\n----\n%s\n", block.getText(), second.getText());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Run* run = new Run();
    fuzzinput::Input in(data, size);
    const std::string profile = textOf(in, 4096);
    CadPolygon polygon;
    if (halvenk::parseProfileText(String(profile.c_str()), polygon))
        roundTrip(polygon);
    if (halvenk::parseProfileStatusText(String(profile.c_str()), polygon))
        roundTrip(polygon);

    const std::string script = textOf(in, 4096);
    String redirected(script.c_str());
    halvenk::redirectScriptExits(redirected, in.byte() & 1);
    // Each line keeps one line-end character: a pair comes back as its first.
    const std::string out = redirected.getText();
    if (std::size_t(std::count_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; })) !=
        lineBreaks(script))
        __builtin_trap();

    // The fixture part takes the scripts and the comment text, then is upgraded.
    standin::StoredPart& part = *run->host.library().part(run->partIndex);
    part = run->part;
    part.setText(hostapi::fourCC("1DSC"), textOf(in, 1024));
    part.setText(hostapi::fourCC("2DSC"), textOf(in, 1024));
    part.setText(hostapi::fourCC("3DSC"), script);
    part.setText(hostapi::fourCC("CTXT"), textOf(in, 1024));
    Library* library = Host::instance().getLibrary();
    std::unique_ptr<ComponentSource> source(
        library->getSource(ComponentLink(run->partIndex, hostapi::libtype::Object, library)));
    bool created = false;
    halvenk::injectBlobScripts(source, created);
    std::unique_ptr<ComponentSource> found(halvenk::findBlobSourcePart(source.get()));
    return 0;
}
