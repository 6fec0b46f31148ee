#include "libraryparts/ComponentResourceMemo.h"

#include <cstring>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/String.h"
#include "elements/ElementMemoStore.h"
#include "libraryparts/ParameterMemo.h"

namespace kestrova {

namespace {

char** duplicateOrNull(char** handle) {
    return handle && getHandleSize(handle) > 0 ? duplicateHandle(handle) : nullptr;
}

} // namespace

// ---- SectionList ----

ComponentResourceMemo::SectionList::SectionList(const SectionList& other) : std::map<std::uint32_t, char**>() {
    try {
        for (const auto& [code, handle] : other)
            emplace(code, duplicateOrNull(handle));
    } catch (...) {
        freeAll();
        throw;
    }
}

ComponentResourceMemo::SectionList& ComponentResourceMemo::SectionList::operator=(const SectionList& other) {
    if (this != &other) {
        SectionList copy(other);
        freeAll();
        swap(copy);
    }
    return *this;
}

ComponentResourceMemo::SectionList::~SectionList() {
    freeAll();
}

void ComponentResourceMemo::SectionList::freeAll() {
    for (auto& entry : *this)
        freeHandle(&entry.second);
    clear();
}

// ---- ComponentResourceMemo ----

ComponentResourceMemo::ComponentResourceMemo(const ComponentResourceMemo& other)
    : sections(other.sections), incomplete(other.incomplete) {}

ComponentResourceMemo& ComponentResourceMemo::operator=(const ComponentResourceMemo& other) {
    if (this != &other) {
        sections = other.sections;
        incomplete = other.incomplete;
    }
    return *this;
}

ComponentResourceMemo::~ComponentResourceMemo() = default;

bool ComponentResourceMemo::isTextSection(std::uint32_t code) {
    using hostapi::fourCC;
    switch (code) {
    case fourCC("1DSC"):
    case fourCC("2DSC"):
    case fourCC("3DSC"):
    case fourCC("BMSC"):
    case fourCC("CPYR"):
    case fourCC("CTXT"):
    case fourCC("FMSC"):
    case fourCC("PRSC"):
    case fourCC("UISC"):
    case fourCC("VLSC"):
        return true;
    default:
        return false;
    }
}

ParameterMemo* ComponentResourceMemo::parameterOwner() {
    return dynamic_cast<ParameterMemo*>(this);
}

void ComponentResourceMemo::loadIfEmpty() {
    if (sections.empty() && !loadingSections)
        loadSections();
}

bool ComponentResourceMemo::loadSections() {
    const std::int32_t index = getPartIndex();
    if (index == 0)
        return false;
    std::int32_t index32 = index, count = 0;
    char** headers = nullptr;
    if (host::libraryPart(hostapi::code::LibPartSectionList, &index32, &count, &headers) != hostapi::err::NoError) {
        freeHandle(&headers);
        sections.freeAll();
        incomplete = true;
        return false;
    }
    bool complete = true;
    loadingSections = true;
    try {
        const std::size_t listed = std::size_t(getHandleSize(headers)) / sizeof(hostapi::LibPartSection);
        const std::size_t n = count < 0 ? 0 : std::size_t(count) < listed ? std::size_t(count) : listed;
        for (std::size_t i = 0; i < n && complete; ++i) {
            hostapi::SectionRequest q;
            std::memcpy(&q.header, *headers + i * sizeof q.header, sizeof q.header);
            q.index = index;
            const std::uint32_t code = q.header.sectType;
            hostapi::UniString text;
            if (isTextSection(code))
                q.text = &text;
            const hostapi::Result answer = host::libraryPart(hostapi::code::GetSection, &q);
            if (answer == hostapi::err::NoError) {
                if (isTextSection(code) && (!text.isEmpty() || getHandleSize(q.data) == 0))
                    String(text).copyToHandle(&q.data);
                setSection(code, q.data);
            } else if (answer == hostapi::err::NoSection) {
                freeHandle(&q.data);
                setSection(code, nullptr);
            } else {
                freeHandle(&q.data);
                complete = false;
            }
        }
    } catch (...) {
        loadingSections = false;
        freeHandle(&headers);
        throw;
    }
    loadingSections = false;
    freeHandle(&headers);
    // What was read stays out after a failure: a list that looks whole but is not would be stored as
    // the part. A later whole load clears the mark.
    if (!complete)
        sections.freeAll();
    incomplete = !complete;
    return complete;
}

std::uint64_t ComponentResourceMemo::getSectionCount() {
    loadIfEmpty();
    return sections.size();
}

char** ComponentResourceMemo::getSection(std::uint32_t code) {
    loadIfEmpty();
    auto it = sections.find(code);
    if (it == sections.end())
        return nullptr;
    if (code == ParameterCode)
        if (ParameterMemo* memo = parameterOwner()) {
            ElementMemoStore store;
            if (!memo->writeTo(store))
                return nullptr;
            char** params = store.getTarget().params;
            store.getTarget().params = nullptr;
            return params;
        }
    return it->second;
}

char** ComponentResourceMemo::getSectionAt(std::uint64_t position, std::uint32_t& code) {
    loadIfEmpty();
    if (position >= sections.size())
        return nullptr;
    auto it = sections.begin();
    std::advance(it, std::ptrdiff_t(position));
    code = it->first;
    if (code != ParameterCode)
        return it->second;
    ParameterMemo* memo = parameterOwner();
    if (!memo)
        return it->second;
    ElementMemoStore store;
    if (!memo->writeTo(store))
        return it->second;
    hostapi::ParameterSectionRequest q;
    q.part = &getHostRecord();
    q.params = store.getTarget().params;
    q.a = getA();
    q.b = getB();
    if (host::libraryPart(hostapi::code::BuildParameterSection, &q) != hostapi::err::NoError) {
        freeHandle(&q.section);
        return it->second;
    }
    return q.section;
}

void ComponentResourceMemo::setSection(std::uint32_t code, char** handle) {
    loadIfEmpty();
    if (code == ParameterCode)
        if (ParameterMemo* memo = parameterOwner()) {
            memo->load(memo->getMemoMask());
            sections.emplace(code, nullptr);
            freeHandle(&handle);
            return;
        }
    auto it = sections.find(code);
    if (it != sections.end()) {
        if (it->second != handle)
            freeHandle(&it->second);
        if (handle)
            it->second = handle;
        else
            sections.erase(it);
        return;
    }
    if (handle)
        sections.emplace(code, handle);
}

bool ComponentResourceMemo::removeSection(std::uint32_t code) {
    auto it = sections.find(code);
    if (it == sections.end())
        return false;
    freeHandle(&it->second);
    sections.erase(it);
    return true;
}

} // namespace kestrova
