#pragma once
// What the schedule targets share: the Ruzevuv add-on loaded bare with a project opened once, a
// worksheet, a byte reader over the input, and the deletion of what a run made.
#include "JoineryAddon.h"
#include "data/JoineryEvents.h"
#include "data/Schedule.h"

#include "ModuleDataFuzz.h"
#include "elements/DrawingIterator.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"

#include <cstdint>
#include <memory>

namespace schedulefuzz {

using kestrova::Guid;
using kestrova::String;

inline standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    resources.strings(32700, standin::frameworkTexts())
        .strings(32527, {"Kestrova Tamberlo", "Schedules.", "An internal error."})
        .strings(32530, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Notes", "Sets", "Category"})
        .moduleId(32500, 1262834515, 1414349394);
    return resources;
}

constexpr hostapi::Guid kSheet{0x5346, 1};

struct Project {
    fuzzhost::ModuleDataRun<joinery::JoineryAddon> run{
        "joinery", "schedule-fuzz", kestrova::EventType(joinery::kCategory, joinery::kind::RequestMigration), texts()};
    std::unique_ptr<kestrova::Worksheet> worksheet;

    Project() {
        run.setBlock("<x/>");
        hostapi::DatabaseInfo sheet;
        sheet.kind = hostapi::dbkind::Worksheet;
        sheet.databaseGuid = kSheet;
        standin::elementAreas().elements.registry().add(sheet);
        run.host.openProject(run.projectPath);
        worksheet = std::make_unique<kestrova::Worksheet>(kestrova::Host::instance().getProject(), Guid(kSheet));
    }
    standin::LibraryParts& library() { return run.host.library(); }
};

// One schedule for the run, read by the code under test and never changed by it: making one sets
// every member to its default, asking the host for the default master layout and the current storey,
// which no input changes. Each input sets the members it varies.
inline joinery::Schedule& schedule() {
    static auto* const kept = new joinery::Schedule; // never destroyed, as the project that holds the host
    return *kept;
}

// The input read front to back; past its end every read gives 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    // One of a few small numbers, negative ones among them, or an extreme.
    double number() {
        const std::uint8_t b = next();
        switch (b % 16) {
        case 14:
            return 2147483647.0;
        case 15:
            return -2147483648.0;
        default:
            return double(std::int8_t(next())) / (b % 2 ? 1.0 : 4.0);
        }
    }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Deletes every element of the drawing, so that runs do not pile up.
inline void clear(kestrova::Drawing& drawing) {
    kestrova::ElementLinkList links;
    drawing.collect(kestrova::Drawing::Filter(false, false), links);
    if (!links.empty())
        drawing.deleteElements(links);
}

} // namespace schedulefuzz
