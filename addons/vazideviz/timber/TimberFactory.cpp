// The timber factory: the class of a host object or lamp follows from the kind code at the start of
// its data block.
#include <cstring>
#include <new>

#include "elements/KnownElementState.h"
#include "elements/Lamp.h"
#include "elements/Object.h"
#include "model/ElementAreas.h"
#include "timber/Assembly.h"
#include "timber/Blob.h"
#include "timber/TimberDatabase.h"
#include "timber/TimberKinds.h"

namespace halvenk {

namespace {

// Each kind is made as the timber it is (no cast needed to reach its timber side).
using Make = Crafted* (*)(const hostapi::ElementRecord&, const ElementLink&);

template <class Kind> [[gnu::hot]] Crafted* make(const hostapi::ElementRecord& record, const ElementLink& link) {
    return new (std::nothrow) Kind(record, link);
}

[[gnu::hot]] Crafted* makeBlob(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (link.getTypeID().elementType == Object::TypeCode)
        return new (std::nothrow) BlobObject(record, link);
    return new (std::nothrow) BlobLamp(record, link);
}

struct Kind {
    char code[5];
    Make make;
};

constexpr Kind kKinds[] = {
    {"ASSM", &make<Assembly>},  {"ROTA", &make<RoundTaper>},  {"BLOB", &makeBlob},
    {"CAMB", &make<Camber>},    {"CURV", &make<Curved>},      {"CUST", &make<Custom>},
    {"EXTR", &make<Extrusion>}, {"TPEG", &make<Peg>},         {"LATH", &make<Lathe>},
    {"JOWL", &make<Jowl>},      {"ROUN", &make<Round>},       {"SQRO", &make<SquareRound>},
    {"TAPR", &make<Taper>},     {"RECT", &make<Rectilinear>}, {"SECT", &make<ConstSection>},
};

// The code's characters as they lie, compared forwards and backwards.
[[gnu::hot]] bool sameCode(std::uint32_t code, const char* text) {
    char c[4];
    std::memcpy(c, &code, 4);
    return std::memcmp(c, text, 4) == 0 || (c[0] == text[3] && c[1] == text[2] && c[2] == text[1] && c[3] == text[0]);
}

} // namespace

[[gnu::hot]] bool isKind(std::uint32_t code, const char* text) {
    return sameCode(code, text);
}

[[gnu::hot]] bool readKindCode(const ElementLink& link, std::uint32_t& code) {
    const std::uint8_t type = link.getTypeID().elementType;
    if (type != Object::TypeCode && type != Lamp::TypeCode)
        return false;
    // A series reads each element's code again right after writing its block: that read is answered
    // from what was written.
    return knownstate::readUserDataHead(link.getHostHeader().guid, code);
}

[[gnu::hot]] Element* TimberDatabase::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    std::uint32_t code = 0;
    if (!readKindCode(link, code))
        return nullptr;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (sameCode(code, k.code))
            kind = &k;
    if (!kind)
        return nullptr;
    Crafted* timber = kind->make(record, link);
    if (!timber)
        return nullptr;
    Element* element = timber->asElement();
    int scheme = 1;
    if (!timber->getAnchorScheme(scheme)) {
        delete element;
        return nullptr;
    }
    if (scheme < 2) {
        timber->spareAction();
        timber->orientationChanged();
        timber->sizeChanged();
    }
    timber->applyPendingEdits(true);
    return element;
}

} // namespace halvenk
