#pragma once
// Notes files read into the Schedule Notes Manager's copy: the text of a "presets" file (XML) or of an
// older "dat" style file, read into a fresh copy of the working database behind the import's filters, so
// that a file that cannot be read leaves the working database as it was.
#include "presets/PresetDatabase.h"

#include <cstddef>
#include <memory>

namespace joinery {

using kestrova::PresetDatabase;

// The roll-back of an import: a record read over one of the copy that is not older gets the current
// time, so that it replaces it; it accepts every record.
class RollbackFilter : public PresetDatabase::Filter {
public:
    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override {
        if (candidate.second && other.second && !other.second->isOlderThan(*candidate.second))
            candidate.second->touch();
        return true;
    }
};

// The copy of working with the file's records merged in; null when the text is no notes file. An older
// file's note records are converted, keeping every note the copy held before the read. imported: how
// many records the read merged.
std::unique_ptr<PresetDatabase> readNotesData(PresetDatabase& working, const char* bytes, std::size_t length,
                                              bool legacy, const PresetDatabase::FilterList& filters,
                                              std::size_t& imported);

} // namespace joinery
