#pragma once
// GableMemo: the gables of an element placed from a library part (memo mask 2), one Gable per host
// gable record, held unchanged. Every list operation loads the memo first; the list owns its gables.
#include <cstdint>

#include "elements/Memo.h"
#include "hostapi/Elements.h"
#include "shipping/Vector.h"

namespace kestrova {

class Gable {
public:
    explicit Gable(const hostapi::GableRecord& record = {}) : record(record) {}
    Gable(const Gable&) = default;
    virtual ~Gable() = default;
    virtual Gable* clone() const { return new Gable(*this); }

    hostapi::GableRecord record;
};

class GableList : public Vector<Gable> {
public:
    GableList() = default;
    GableList(const GableList&) = default; // a copy of every gable
    virtual GableList* clone() const { return new GableList(*this); }
};

class GableMemo : public Memo {
public:
    static constexpr std::uint64_t Mask = hostapi::memomask::Gables;

    GableMemo() = default;
    GableMemo(const GableMemo& other) = default;
    GableMemo& operator=(const GableMemo& other) = default;
    ~GableMemo() override = default;

    void mergeChanges(const Memo&, const Memo&) override {}
    bool isValid() const override { return true; }
    bool load(std::uint64_t mask) override { return Memo::load(mask); }
    // Asks the owning element; the base has none and reads nothing.
    void fetch(std::uint64_t, MemoStore*&) override {}
    // A handle of one host gable record per gable, in order; true when there are none or it was set.
    bool writeTo(MemoStore& store) override;
    // Replaces the gables by those of the store's handle (none: an empty list).
    bool readFrom(MemoStore& store) override;
    virtual std::uint64_t getLoadMask() const { return Mask; }

    // Null when loading fails or there are none; std::out_of_range "invalid vector<T> subscript" for
    // an index past the end.
    Gable* getGable(std::size_t index);
    std::size_t getGableCount();
    // Nothing for an index past the end.
    void removeGable(std::size_t index);
    // Replaces (and deletes) the gable at the index, or appends past the end.
    void setGable(Gable* gable, std::size_t index);
    // Before the index, or appended past the end.
    void insertGable(Gable* gable, std::size_t index);
    void addGable(Gable* gable);
    void clearGables();

protected:
    bool loadGables() { return load(Mask); }

    GableList gables;
};

} // namespace kestrova
