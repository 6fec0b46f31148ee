#include "libraryparts/ParameterPositions.h"

#include <cstring>

#include "libraryparts/ParameterText.h"

namespace kestrova {

ParameterPositions::ParameterPositions(const std::vector<std::string_view>& names) {
    wanted.reserve(names.size());
    for (const std::string_view name : names) {
        Wanted w{ParameterName(name), {}, 0, false};
        const String folded = parametertext::foldName(String(name.data(), int(name.size())), w.wellFormed);
        w.folded.assign(folded.getText(), std::size_t(folded.getByteLength()));
        w.hash = parametertext::hashOf(w.folded.data(), w.folded.size());
        wanted.push_back(std::move(w));
    }
    found.assign(wanted.size(), ParameterList::NoPosition);
    layouts.reserve(MaxLayouts);
}

const std::vector<std::uint64_t>& ParameterPositions::find(const ParameterList& list) {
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
        // Equal hashes need not be equal names: each found name is checked byte by byte.
        for (std::size_t w = 0; w < wanted.size(); ++w) {
            const std::uint64_t at = layout.positions[w];
            if (at == ParameterList::NoPosition)
                continue;
            const String& name = list.ParameterList::getParameter(at)->getFoldedName();
            if (std::size_t(name.getByteLength()) != wanted[w].folded.size() ||
                std::memcmp(name.getText(), wanted[w].folded.data(), wanted[w].folded.size()) != 0)
                return search(list, false);
        }
        return layout.positions;
    }
    return search(list, true);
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
