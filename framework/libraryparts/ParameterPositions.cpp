#include "libraryparts/ParameterPositions.h"

#include "libraryparts/ParameterText.h"

namespace kestrova {

ParameterPositions::ParameterPositions(const std::vector<std::string_view>& names) {
    wanted.reserve(names.size());
    for (const std::string_view name : names) {
        Wanted w{ParameterName(name), {}, false};
        const String folded = parametertext::foldName(String(name.data(), int(name.size())), w.wellFormed);
        w.folded.assign(folded.getText(), std::size_t(folded.getByteLength()));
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
    const std::shared_ptr<const ParameterNameLayout>& names = list.getNameLayout();
    if (names)
        for (const Layout& layout : layouts)
            if (layout.names == names)
                return layout.positions;
    // A name that is not well-formed is compared as a String by the list's own lookup.
    for (std::size_t w = 0; w < wanted.size(); ++w)
        found[w] = names && wanted[w].wellFormed ? names->findIndex(wanted[w].folded) : list.findIndex(wanted[w].name);
    if (names && layouts.size() < MaxLayouts)
        layouts.push_back(Layout{names, found});
    return found;
}

Parameter* ParameterPositions::confirm(ParameterList& list, std::size_t name, std::uint64_t position) const {
    const Wanted& w = wanted[name];
    // The list's layout tells whether the name still comes first at the position without reading it.
    const std::shared_ptr<const ParameterNameLayout>& names = list.getNameLayout();
    if (names && w.wellFormed) {
        if (position < names->getCount() && names->isFirstOfItsName(position) &&
            names->getFoldedName(position) == w.folded)
            return list.ParameterList::getParameter(position);
        return list.ParameterList::getParameter(names->findIndex(w.folded));
    }
    return list.ParameterList::getParameter(list.ParameterList::findIndex(w.name));
}

} // namespace kestrova
