/*
 * Turns an object part into a blob by adding parameters and putting the template's scripts in
 * front of its own, and finds its way back from a blob copy to the part it came from.
 * injectBlobScripts does the upgrade: it strips the blocks of an earlier upgrade, rewrites the 3D
 * exits, wraps the scripts and stores the part, or a "+" copy when that fails. The copy's comment
 * text carries the original name between the two markers, and findBlobSourcePart reads it from
 * there. Both the writing and the reading depend on the same marker strings and line layout.
 */
#include "timber/BlobScripts.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"
#include "timber/ProfileScript.h"
#include "timber/TimberKinds.h"

namespace halvenk {

namespace {

constexpr int UpgradeTemplateItem = 11;
constexpr const char* TimberFolderName = "Morvia Library";
// Used for every rewritten exit and for the closing block of the 3D script, so both reach the same
// label.
constexpr const char* Cleanup = "goto \"morviaCleanup\"";
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An empty text counts as blank too, since no other character is found in it.
bool holdsOnlyBlanks(const String& text) {
    return text.findFirstNotOf(String(" \t\r\n")) < 0;
}

String joined(const String& first, const String& second) {
    String out = first;
    out += second;
    return out;
}

// One rewriting step. The keyword has to be in lower case, because it is looked for in a lowered
// copy of the line; the replacement enters the line in its own case.
struct ExitKeyword {
    const char* keyword;
    const char* replacement;
    bool followCheck;   // the keyword must be followed by a blank or end the code
    bool precedeCheck;  // the keyword must start the line or follow a blank
    bool onlyWithGoto0; // only when redirecting "goto 0"
};

// Keyword steps in their order. " - morviaNtr - morviaNtr" carries its own leading blank (and follows
// the ")" of "ntr()"), so it is not bound to a blank before it.
constexpr ExitKeyword ExitKeywords[] = {
    {"end", Cleanup, true, true, false},
    {"exit", Cleanup, true, true, false},
    {"ntr()", "ntr() - morviaNtr", false, true, false},
    {"top", "ntr() - morviaNtr", false, true, false},
    {" - morviantr - morviantr", " - morviaNtr", false, false, false},
    {"goto 0", Cleanup, false, true, true},
};

// Searches a lowered copy cut off at the first "!", and makes each change in both the line and the
// copy so that their positions stay equal. For "END ! done" the limit is 4; "end" is found at 0
// with a blank after it, the 20 characters of the jump replace its 3, and the limit becomes 21,
// still just in front of the comment.
void redirectLine(String& line, bool includeGoto0) {
    String code = line.toLower();
    const int bang = code.findChar('!');
    int limit = bang < 0 ? code.getLength() : bang;
    code = code.getSubstring(0, unsigned(limit));
    // The order of the steps matters. A line already rewritten as "ntr() - morviaNtr" first gains
    // a second " - morviaNtr", and the later step takes the doubling away. "top" comes after
    // "ntr()", so the "ntr()" it brings in is not extended again.
    for (const ExitKeyword& step : ExitKeywords) {
        if (step.onlyWithGoto0 && !includeGoto0)
            continue;
        const String keyword(step.keyword);
        const String replacement(step.replacement);
        const String lowReplacement = replacement.toLower();
        const int c = keyword.getLength();
        int from = 0;
        for (;;) {
            const int e = code.findWord(keyword, unsigned(from));
            if (e < 0)
                break;
            // The tests for position 0 and for the limit come first, so no character before or
            // behind the code is read.
            const bool before = !step.precedeCheck || e == 0 || isBlank(*code[e - 1]);
            const bool within = e + c <= limit;
            const bool after = !step.followCheck || e + c >= limit || isBlank(*code[e + c]);
            if (before && within && after) {
                line.replace(unsigned(e), unsigned(c), replacement);
                code.replace(unsigned(e), unsigned(c), lowReplacement);
                // The comment moves with the code in front of it.
                limit += replacement.getLength() - c;
            }
            // The search goes on behind the keyword's own length. The replacement of "ntr()"
            // begins with "ntr()", so starting again at the same place would never end.
            from = e + c;
        }
    }
}

// The part of a name in the library, or of the name with ".gsm" (a part stored from a file of its
// own carries the file's name); a new source owned by the caller, null when none is an object part.
ObjectSource* findObjectPart(Library& library, const String& name) {
    for (const String& candidate : {name, joined(name, String(".gsm"))}) {
        const ComponentLink link(candidate, hostapi::libtype::Object, &library);
        if (link.index <= 0)
            continue;
        std::unique_ptr<ComponentSource> found(library.getSource(link));
        // Ownership passes to the caller only when the source really is an object part; otherwise
        // the pointer frees it and the next candidate is tried.
        if (auto* object = dynamic_cast<ObjectSource*>(found.get())) {
            found.release();
            return object;
        }
    }
    return nullptr;
}

// The blob parameters the part lacks, appended in their order.
void addBlobParameters(ObjectSource& part) {
    // Takes over the parameter it is given: it goes to the part, or is deleted when the part
    // already has one of that name. Values set before an earlier upgrade are thus kept.
    const auto add = [&part](Parameter* parameter) {
        if (part.findParameter(parameter->getName()))
            delete parameter;
        else
            part.addParameter(parameter);
    };
    const auto text = [](const char* value) { return String(value); };
    add(new TitleParameter(text("morvia_settings"), text("Kestrova Settings"), 0, 0, 0, false));
    add(new PenParameter(text("morvia_edgePen"), text("Edge pen"), short(1), 1, 1, 1, false));
    add(new PenParameter(text("morvia_fillPen"), text("Fill pen"), short(0), 1, 1, 1, false));
    add(new IntegerParameter(text("morvia_cutCount"), text("Number of cuts"), short(0), 1, 1, 1, false));
    add(new AngleParameter(text("morvia_swivel"), text("Swivel angle"), 0.0, 1, 1, 1, false));
    add(new AngleParameter(text("morvia_incline"), text("Incline angle"), 0.0, 1, 1, 1, false));
    add(new AngleParameter(text("morvia_prevSwivel"), text("Previous swivel angle"), 0.0, 129, 1, 1, false));
    add(new AngleParameter(text("morvia_prevIncline"), text("Previous incline angle"), 0.0, 129, 1, 1, false));
    add(new StringParameter(text("morvia_ID"), text("Type ID"), text("BLOB"), 129, 1, 1, false));
    // Crafted addresses the cut angles by cut and column 0 or 1, the cut offsets by cut, and the
    // spots by row and axis, so these are arrays while the others hold single values.
    add(new AngleParameter(text("morvia_cutAngle"), text("Cut angles"), 0.0, 129, 20, 2, true));
    add(new LengthParameter(text("morvia_cutOffset"), text("Cut offsets"), 0.0, 129, 20, 1, true));
    add(new BooleanParameter(text("morvia_isStretchy"), text("Is object stretchy"), false, 129, 1, 1, false));
    add(new LengthParameter(text("morvia_spots"), text("Hotspots array"), 0.0, 129, 100, 3, true));
    add(new IntegerParameter(text("morvia_spotCount"), text("Hotspot counter"), short(0), 129, 1, 1, false));
    // Crafted::getAnchorScheme reads this number as the anchor scheme when the part has no filled
    // anchor texts.
    add(new IntegerParameter(text("morvia_version"), text("Version no."), short(3), 129, 1, 1, false));
    // Unlike the others, this one is switched off even when the part already has it. If the name
    // exists with another type the cast fails, and add then leaves the part's own parameter alone.
    if (auto* shown = dynamic_cast<BooleanParameter*>(part.findParameter(text("AC_show2DHotspotsIn3D"))))
        shown->assignValue(false, 0, 0);
    else
        add(new BooleanParameter(text("AC_show2DHotspotsIn3D"), text("Showing 2D Hotspots in 3D"), false, 129, 1, 1,
                                 false));
}

// The name stands alone on the line between the markers; findBlobSourcePart finds it by those line
// breaks.
String markedName(const String& name) {
    String block(BlobStartMarker);
    block += "\n";
    block += name;
    block += "\n";
    block += BlobEndMarker;
    block += "\n";
    return block;
}

} // namespace

bool removeBlobBlock(String& text) {
    const int start = text.find(BlobStartMarker, 0);
    const int end = text.find(BlobEndMarker, 0);
    // A missing end marker gives -1, which is below any valid start, so the second test covers
    // that case too.
    if (start < 0 || end < start)
        return false;
    text.erase(unsigned(start), unsigned(end + String(BlobEndMarker).getLength() - start));
    return true;
}

void redirectScriptExits(String& script, bool includeGoto0) {
    String out;
    {
        // The reader has its own scope and is gone before the script it was made from is
        // overwritten.
        DataBufferIn in(script);
        for (;;) {
            String line;
            // Lines come with their line ends, so a blank line in the script is not empty and only
            // the end of the text stops the loop.
            in.readLine(line, true);
            if (line.isEmpty())
                break;
            // A CR LF (or LF CR) pair keeps its first character only.
            const int n = line.getLength();
            if (n >= 2) {
                const char last = *line[n - 1], previous = *line[n - 2];
                if ((last == '\n' && previous == '\r') || (last == '\r' && previous == '\n'))
                    line.erase(unsigned(n - 1), 1);
            }
            redirectLine(line, includeGoto0);
            out += line;
        }
    }
    script = out;
}

// Works on the caller's source in place, so its parameters and scripts are changed in memory even
// when storing fails. The returned pointer is not a second owner: it is the object held by source,
// which is replaced when an existing copy is taken. createdCopy is raised before the copy is made,
// so the caller has to look at the pointer first and at the flag after it.
ObjectSource* injectBlobScripts(std::unique_ptr<ComponentSource>& source, bool& createdCopy) {
    createdCopy = false;
    auto* part = dynamic_cast<ObjectSource*>(source.get());
    Library* library = Host::instance().getLibrary();
    if (!part || !library)
        return nullptr;
    std::unique_ptr<ObjectSource> blob(
        findObjectPart(*library, Host::instance().getResourceString(kPartNames, UpgradeTemplateItem)));
    const String name = part->getLibPartName();
    if (!blob || name.isEmpty())
        return nullptr;

    // Every section first, so that the store writes the ones not touched here too.
    part->loadSections();
    addBlobParameters(*part);
    // Has to be read before the 3D script is replaced below. A part with a blank 3D script has its
    // master code moved into the other scripts, and the blob's master script stands alone. After
    // one upgrade the 3D script holds at least the closing block, so this happens only the first
    // time.
    const bool blank3D = holdsOnlyBlanks(part->get3DScript());
    String master = part->getMasterScript();
    removeBlobBlock(master);
    part->setMasterScript(blank3D ? blob->getMasterScript() : joined(blob->getMasterScript(), master));

    String script2D = part->get2DScript();
    removeBlobBlock(script2D);
    // With neither a 3D nor a moved master script to draw it, a part with a blank 2D script relies
    // on its drawn symbol. The fragment2 line draws that symbol's first fragment, which the blob's
    // 2D script in front would otherwise keep from showing.
    if (blank3D)
        script2D = joined(master, script2D);
    else if (holdsOnlyBlanks(script2D))
        script2D = joined(String("fragment2 1, 1\n"), script2D);
    part->set2DScript(joined(blob->get2DScript(), script2D));

    String script3D = part->get3DScript();
    bool removedAny = false;
    // An upgraded 3D script holds more than one block, the template's in front and the cleanup
    // jump at the end, hence the loop where the other scripts need one call. Having found a block
    // also decides whether "goto 0" is redirected.
    while (removeBlobBlock(script3D))
        removedAny = true;
    if (blank3D)
        script3D = joined(master, script3D);
    // Done before the template's text is put in front, so that statements in the template itself
    // are not rewritten.
    redirectScriptExits(script3D, removedAny);
    String wrapped = joined(blob->get3DScript(), script3D);
    wrapped += BlobStartMarker;
    wrapped += "\n";
    wrapped += Cleanup;
    wrapped += "\n";
    wrapped += BlobEndMarker;
    wrapped += "\n";
    part->set3DScript(wrapped);

    // The master code was dropped from the master script above, so these two scripts need their
    // own copy of it as well.
    if (blank3D) {
        part->setParameterScript(joined(master, part->getParameterScript()));
        part->setInterfaceScript(joined(master, part->getInterfaceScript()));
    }
    String comment = part->getComment();
    removeBlobBlock(comment);

    // The usual end: the part could be written where it is, and no copy is needed.
    if (storeWholePart(*part))
        return part;

    createdCopy = true;
    part->setComment(joined(comment, markedName(name)));
    const String copyName = joined(name, String("+"));
    // Looked up before the existing copy, because finding the folder can add it to the loaded
    // libraries.
    std::unique_ptr<Directory> folder(findTimberLibraryFolder());
    // A copy from an earlier upgrade is used as it stands. Resetting source frees the part just
    // changed, so part must not be used after this.
    if (ObjectSource* existing = findObjectPart(*library, copyName)) {
        source.reset(existing);
        return existing;
    }
    if (!folder)
        return nullptr;
    int error = 0;
    std::unique_ptr<DataFile> file(folder->createFile(copyName, 3, error, String("gsm")));
    if (!file)
        return nullptr;
    file->close();
    // The part is cut loose from its library and pointed at the new file before the second store,
    // which would otherwise go to the original place again.
    part->detachLibrary();
    part->setFamilyGuid(FamilyGuid(ZeroFamilyText));
    part->setRecordValue16(0);
    part->setFile(*file);
    if (storeWholePart(*part))
        return part;
    // Leaves no half-written file behind when the copy cannot be stored either.
    file->close();
    file->remove();
    return nullptr;
}

// The caller owns the result on both ways out: a new source from the library, or a clone of its
// own. A copy whose original is no longer in the library also ends at the clone.
ObjectSource* findBlobSourcePart(ComponentSource* own) {
    auto* object = dynamic_cast<ObjectSource*>(own);
    if (!object)
        return nullptr;
    const String comment = object->getComment();
    const int start = comment.find(BlobStartMarker, 0);
    const int end = comment.find(BlobEndMarker, 0);
    Library* library = Host::instance().getLibrary();
    if (library && start >= 0 && end >= start) {
        const String block =
            comment.getSubstring(unsigned(start), unsigned(end + String(BlobEndMarker).getLength() - start));
        // For a block of the start marker, a line feed, "Oak Door" and a line feed, the line end
        // is at 18, the name starts at 19 and ends at 27, which gives its 8 characters. Blanks
        // within the name stay, since only a line break ends it.
        const int lineEnd = block.findFirstOf(String("\r\n"));
        const int first = lineEnd < 0 ? -1 : block.findFirstNotOf(String(" \t\r\n"), unsigned(lineEnd));
        if (first >= 0) {
            int last = block.findFirstOf(String("\r\n"), unsigned(first));
            if (last < 0)
                last = block.getLength();
            const String name = block.getSubstring(unsigned(first), unsigned(last - first));
            const ComponentLink link(name, hostapi::libtype::Object, library);
            std::unique_ptr<ComponentSource> found(link.index > 0 ? library->getSource(link) : nullptr);
            if (auto* source = dynamic_cast<ObjectSource*>(found.get())) {
                // The unique pointer gives the source up only after the cast has shown it to be an
                // object part.
                found.release();
                return source;
            }
        }
    }
    return static_cast<ObjectSource*>(object->clone());
}

Directory* findTimberLibraryFolder() {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return nullptr;
    // A copy is returned here and in the loop below, because the library keeps its own folder
    // objects while the caller deletes what it gets.
    if (Directory* embedded = library->getSelectedDirectory())
        return new Directory(*embedded);
    for (File* folder : library->getFolders())
        if (auto* directory = dynamic_cast<Directory*>(folder); directory && directory->getName() == TimberFolderName)
            return new Directory(*directory);
    std::unique_ptr<Directory> parents[] = {std::unique_ptr<Directory>(Host::instance().getSpecialFolder()),
                                            std::unique_ptr<Directory>(System::getHostSpecialFolder6())};
    for (const auto& parent : parents) {
        if (!parent || !parent->isValid())
            continue;
        // The folder is opened first and created only when it is not there. A parent in which
        // neither works is passed over for the next one.
        auto folder = std::make_unique<Directory>(*parent, String(TimberFolderName), false);
        if (!folder->isValid()) {
            int error = 0;
            folder.reset(parent->createSubfolder(String(TimberFolderName), error));
        }
        if (folder && folder->isValid()) {
            // Only a folder reached this way has to be added; the earlier answers come from the
            // library itself.
            library->addFolder(*folder);
            return folder.release();
        }
    }
    return nullptr;
}

} // namespace halvenk
