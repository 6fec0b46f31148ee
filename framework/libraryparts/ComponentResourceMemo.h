#pragma once
// ComponentResourceMemo: the sections of one library part in memory (scripts, comment, pictures,
// preview, parameter definitions), read from the host on first use and written back when the part's
// source is stored. The parameter section is not held as bytes: an owner that is also a ParameterMemo
// keeps a placeholder entry and builds the section from its parameters on every read.
#include <cstdint>
#include <map>

#include "hostapi/LibraryParts.h"

namespace kestrova {

class ParameterMemo;

class ComponentResourceMemo {
public:
    // Code → host handle, ascending by code; owns its handles. Copies duplicate them.
    class SectionList : public std::map<std::uint32_t, char**> {
    public:
        SectionList() = default;
        SectionList(const SectionList& other);
        SectionList& operator=(const SectionList& other);
        virtual ~SectionList();
        void freeAll();
    };

    static constexpr std::uint32_t ParameterCode = hostapi::fourCC("PARD");

    ComponentResourceMemo() = default;
    ComponentResourceMemo(const ComponentResourceMemo& other);
    ComponentResourceMemo& operator=(const ComponentResourceMemo& other);
    virtual ~ComponentResourceMemo();

    // The owner's part index in the host library (0 for a part not in the library yet).
    virtual std::int32_t getPartIndex() const = 0;
    virtual std::uint64_t getSectionCount();
    virtual double getA() = 0;
    virtual double getB() = 0;
    virtual const hostapi::LibPart& getHostRecord() const = 0;

    static bool isTextSection(std::uint32_t code);
    // Reads every section the host lists. A section the host reports missing is no failure; any other
    // failure leaves no sections (the next access reads again) and marks the memo incomplete.
    bool loadSections();
    // The list keeps its handles, except for the built parameter section (the caller owns that one).
    char** getSection(std::uint32_t code);
    char** getSectionAt(std::uint64_t position, std::uint32_t& code);
    // Takes ownership of the handle; a null handle removes the entry.
    void setSection(std::uint32_t code, char** handle);
    bool removeSection(std::uint32_t code);
    // A section load failed midway: sections may be missing from this memo and its copies.
    bool isIncomplete() const { return incomplete; }
    // The entries as they are, without loading.
    const SectionList& getSections() const { return sections; }

protected:
    // The parameter memo of the same object, or null.
    ParameterMemo* parameterOwner();
    void loadIfEmpty();

    SectionList sections;
    bool incomplete = false;
    bool loadingSections = false;
};

} // namespace kestrova
