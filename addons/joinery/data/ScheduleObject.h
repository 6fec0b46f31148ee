#pragma once
// Schedule objects: the library-part object that shows one collated group on a schedule's worksheet.
// Its part is the door's or window's own part with "_Schedule" after the name; a missing one is
// generated from the door or window part over the source part of the schedule family and written
// into the library's "Kestrova/Door and Window Schedule Objects" folder.
#include "data/Collation.h"

#include <memory>
#include <utility>
#include <vector>

namespace kestrova {
class Directory;
class Object;
} // namespace kestrova

namespace joinery {

// Every schedule-object part descends from this family; a part of exactly it is the generation source.
extern const char* const kScheduleFamily;

// The folder of generated parts inside the library's selected folder, both levels made when missing
// (the caller owns it); null when there is none.
kestrova::Directory* getScheduleFolder();

// The new objects of one pass, one per schedule part: the first object of a part reads the part's
// defaults, every later one is a copy of it. Valid while the library keeps its parts (one rebuild).
class SchedulePartObjects {
public:
    // The kept new object of that part, or null before it is made.
    const kestrova::Object* find(const kestrova::String& name) const;
    const kestrova::Object& keep(const kestrova::String& name, std::unique_ptr<kestrova::Object> object);

private:
    std::vector<std::pair<kestrova::String, std::unique_ptr<kestrova::Object>>> objects_;
};

// A new, unplaced schedule object for the group, its parameters and identifiers written; empty when the
// part is missing and cannot be generated (a door or window with "sch_StructureStr" is never generated
// for, nor is a part whose file name would not lie inside the folder). The template's values go first.
// With parts, each part's defaults are read once for the pass.
std::shared_ptr<kestrova::Object> makeScheduleObject(const JoineryCollateKey& key, const JoineryIdentifierList& ids,
                                                     kestrova::Object* templateObject,
                                                     SchedulePartObjects* parts = nullptr);

} // namespace joinery
