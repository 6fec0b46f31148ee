#pragma once
// ComponentSource: the source of a library part (script sections, parameters, preview). The
// process-wide table of source creators by host library-part type lives here.
#include <cstdint>
#include <map>

namespace kestrova {

class ComponentSource {
public:
    virtual ~ComponentSource() = default;

    using Creator = ComponentSource* (*)();
    using CreatorTable = std::map<std::int32_t, Creator>;

    // Made once by registerFrameworkFactories (library-part types 3, 9, 5, 10, 11, 4, 7, 6, 2, 13 as
    // their source classes are built), released by releaseFrameworkFactories.
    static void setUpCreators();
    static void releaseCreators();
    static CreatorTable* getCreators() { return creators; }

private:
    static CreatorTable* creators;
    static CreatorTable* proxyCreators;
};

} // namespace kestrova
