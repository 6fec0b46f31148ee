#pragma once
// Memo: one memo part of an element class (a polygon, a parameter list, ...), a mix-in base that reads
// itself from and writes itself into the host memo record a MemoStore hands it. MemoStore: the holder
// of one host memo record; a store answers the accessors of its own record only.
#include <cstdint>

namespace kestrova {

class MemoStore {
public:
    virtual ~MemoStore() = default;
    // The parameter handle of the record read from, and the address of the one written to; a store
    // without that member throws std::bad_alloc.
    virtual char** getParams() const;
    virtual char*** getParamsTarget();
};

class Memo {
public:
    Memo() = default;
    Memo(const Memo&) = default;
    Memo& operator=(const Memo&) = default;
    virtual ~Memo() = default;

    // Takes into this part every value the user changed from previous to edited.
    virtual void mergeChanges(const Memo& edited, const Memo& previous) {
        (void)edited;
        (void)previous;
    }
    virtual bool isValid() const = 0;
    // Fetches the part when it is not loaded or not valid; true when it is loaded and valid then.
    virtual bool load(std::uint64_t mask);
    // Fills the part from the host; may make a store and hand it back through store (then the
    // caller's to delete).
    virtual void fetch(std::uint64_t mask, MemoStore*& store) = 0;
    virtual bool writeTo(MemoStore& store) = 0;
    virtual bool readFrom(MemoStore& store) = 0;

    bool isLoaded() const { return loaded; }
    void setLoaded(bool state) { loaded = state; }

protected:
    bool loaded = false;
};

} // namespace kestrova
