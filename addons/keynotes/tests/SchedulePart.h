#pragma once
// The keynote schedule part the tests and the benchmarks place: the base part's family and the placed
// part's text (the contract's parameters with their shapes, and A and B).

namespace keynotestest {

inline const char kScheduleBaseFamily[] =
    "{4B4E5343-0000-4B45-5954-4E4F54455331}-{4B4E5343-0000-5343-4845-44554C453131}";

inline const char kSchedulePartText[] = R"(name: Kestrova Keynote Schedule
type: object
family: {5C4E0000-0000-0000-0000-000000000131}-{5C4E0000-0000-0000-0000-000000001131}
parameter: A length value 1.0
parameter: B length value 1.0
parameter: noteGuid text rows [""]
parameter: noteKey text rows [""]
parameter: noteTitle text rows ["", "", "", ""]
parameter: noteDescription text rows ["", "", "", "", "", "", "", "", "", ""]
parameter: noteSpecReference text rows [""]
parameter: noteCategoryKey text rows ["", ""]
parameter: noteCategory text rows ["", ""]
parameter: noteLevel integer rows [0]
parameter: noteIsLeaf boolean rows [0]
parameter: isFirstPage boolean value 0
parameter: isLastPage boolean value 0
parameter: scheduleIsSplit boolean value 0
parameter: columnLengthReal length value 0
parameter: scheduleAnchor integer value 0
parameter: updateSettings integer value 0
)";

} // namespace keynotestest
