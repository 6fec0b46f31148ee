#pragma once
// Making any object part a blob timber: the part gains the blob parameters and its scripts are wrapped
// in the blocks of the embedded "Upgrade Template", each block between the lines "!MORVIA_BLOB_START"
// and "!MORVIA_BLOB_END" so that a later upgrade replaces them instead of stacking new ones. The 3D
// script's own exits are sent to the wrapper's cleanup label. A part that cannot be stored is saved as
// a copy named with "+", whose comment text names the part it was copied from.
#include <memory>

#include "Src/Environment/String.h"

namespace kestrova {
class ComponentSource;
class Directory;
class ObjectSource;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

inline constexpr const char* BlobStartMarker = "!MORVIA_BLOB_START";
inline constexpr const char* BlobEndMarker = "!MORVIA_BLOB_END";

// Deletes the text from the first start marker to the end of the first end marker (the line break
// after it stays); false, the text whole, when either is missing or the end marker comes first.
bool removeBlobBlock(String& text);

// Rewrites the script line by line: "end" and "exit" statements (and "goto 0" with includeGoto0) jump to
// "morviaCleanup", "ntr()" and "top" leave the wrapper's transformations alone, and a doubled
// " - morviaNtr" from an earlier rewrite is undone. Comments, parts of other words and keywords glued to
// other characters stay. A CR LF line end comes back as CR.
void redirectScriptExits(String& script, bool includeGoto0);

// The part upgraded and stored (createdCopy false), or its "+" copy in the timber folder (createdCopy
// true; an existing copy replaces the caller's source unchanged); null when the part is no object part,
// the template is not loaded, the part has no name, or neither the part nor a copy could be stored.
// The result is the source the pointer holds.
ObjectSource* injectBlobScripts(std::unique_ptr<ComponentSource>& source, bool& createdCopy);

// The part a blob copy was made from, named in the copy's comment text, when the library has it as an
// object part; else a copy of the own source. Null without an object source.
ObjectSource* findBlobSourcePart(ComponentSource* own);

// The folder of the parts the add-on makes: the project's embedded folder, else a loaded folder named
// "Morvia Library", else that subfolder of the host's special folder 8, then 6, made when missing and
// added to the libraries. Owned by the caller; null when none works.
Directory* findTimberLibraryFolder();

} // namespace halvenk
