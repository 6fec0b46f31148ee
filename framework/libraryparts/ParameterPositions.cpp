#include "libraryparts/ParameterPositions.h"

#include <algorithm>
#include <cstring>

#include "libraryparts/ParameterText.h"

namespace kestrova {

ParameterPositions::ParameterPositions(const std::vector<std::string_view>& names) {
    wanted.reserve(names.size());
    for (const std::string_view name : names) {
        Wanted w{ParameterName(name), {}, 0, false, false};
        const String folded = parametertext::foldName(String(name.data(), int(name.size())), w.wellFormed);
        w.folded.assign(folded.getText(), std::size_t(folded.getByteLength()));
        w.hash = parametertext::hashOf(w.folded.data(), w.folded.size());
        w.ascii = std::all_of(w.folded.begin(), w.folded.end(), [](char c) { return (unsigned char)c < 0x80; });
        wanted.push_back(std::move(w));
    }
    found.assign(wanted.size(), ParameterList::NoPosition);
    layouts.reserve(MaxLayouts);
}

const std::vector<std::uint64_t>& ParameterPositions::find(const ParameterList& list, std::uint32_t unchecked) {
    // One read through the list's own lookup loads a memo; the rest reads the list as it then is.
    if (!list.getParameter(0)) {
        found.assign(wanted.size(), ParameterList::NoPosition);
        return found;
    }
    // The list's kept name hashes: no parameter object is read but the found ones' names.
    if (!list.readFoldedNameHashes(seen))
        return search(list, false);
    for (const Layout& layout : layouts) {
        if (layout.hashes.size() != seen.size() ||
            std::memcmp(layout.hashes.data(), seen.data(), seen.size() * sizeof(std::uint64_t)) != 0)
            continue;
        // Equal hashes need not be equal names: each found name is checked byte by byte (those left
        // unchecked by confirm).
        for (std::size_t w = 0; w < wanted.size(); ++w) {
            const std::uint64_t at = layout.positions[w];
            if (at != ParameterList::NoPosition && !(unchecked >> w & 1u) && !isAt(list, w, at))
                return search(list, false);
        }
        return layout.positions;
    }
    return search(list, true);
}

Parameter* ParameterPositions::confirm(ParameterList& list, std::size_t name, std::uint64_t position) const {
    if (position == ParameterList::NoPosition)
        return nullptr;
    if (isAt(list, name, position))
        return list.ParameterList::getParameter(position);
    return list.ParameterList::getParameter(list.ParameterList::findIndex(wanted[name].name));
}

bool ParameterPositions::isAt(const ParameterList& list, std::size_t w, std::uint64_t at) const {
    const Parameter* parameter = list.ParameterList::getParameter(at);
    if (!parameter)
        return false;
    // Where the wanted name is ASCII, first as the name stands: bytes that lower-case to it are ASCII,
    // which folds so (and the name sits beside the fields a reader of the parameter asks for); else
    // folded.
    const std::string& folded = wanted[w].folded;
    const String& name = parameter->getName();
    if (wanted[w].ascii && std::size_t(name.getByteLength()) == folded.size() &&
        parametertext::equalsLowered(name.getText(), folded.data(), folded.size()))
        return true;
    const String& foldedName = parameter->getFoldedName();
    return std::size_t(foldedName.getByteLength()) == folded.size() &&
           std::memcmp(foldedName.getText(), folded.data(), folded.size()) == 0;
}

const std::vector<std::uint64_t>& ParameterPositions::search(const ParameterList& list, bool wellFormed) {
    for (std::size_t w = 0; w < wanted.size(); ++w)
        found[w] = list.findIndex(wanted[w].name);
    if (!wellFormed || layouts.size() >= MaxLayouts)
        return found;
    // Kept only when no position but a name's own has that name's hash.
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        if (!wanted[w].wellFormed)
            return found;
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == wanted[w].hash && i != found[w])
                return found;
    }
    layouts.push_back(Layout{seen, found});
    return found;
}

} // namespace kestrova
