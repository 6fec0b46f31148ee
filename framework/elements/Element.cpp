#include "elements/Element.h"

#include "Src/Environment/MemoryBlock.h"

namespace kestrova {

Element::CreatorTable* Element::creators = nullptr;
Element::CreatorTable* Element::proxyCreators = nullptr;
bool Element::memoSuppressed = false;

// The classes of element types 25, 33, 29 and 6 register their creators here as they are built.
void Element::setUpCreators() {
    if (!creators)
        creators = new CreatorTable;
}

void Element::releaseCreators() {
    delete creators;
    creators = nullptr;
    delete proxyCreators;
    proxyCreators = nullptr;
}

namespace {

bool sameCode(std::int16_t a, std::int16_t b) {
    const int va = (a >> 8) & 0xFF, vb = (b >> 8) & 0xFF;
    return (a & 0xFF) == (b & 0xFF) && (va == 0 || vb == 0 || va == vb);
}

} // namespace

void Element::registerCreator(std::int16_t elementType, Creator creator, bool proxy) {
    CreatorTable*& table = proxy ? proxyCreators : creators;
    if (!table)
        table = new CreatorTable;
    auto range = table->equal_range(elementType);
    for (auto it = range.first; it != range.second; ++it)
        if (it->first == elementType && it->second == creator)
            return;
    table->emplace(elementType, creator);
}

Element::Creator Element::findCreator(std::int16_t elementType, bool proxy) {
    CreatorTable* table = proxy ? proxyCreators : creators;
    if (!table)
        return nullptr;
    auto range = table->equal_range(elementType);
    for (auto it = range.first; it != range.second; ++it)
        if (sameCode(it->first, elementType))
            return it->second;
    return nullptr;
}

Element* Element::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Asked with variation number 0: creators registered for any variation of the type answer.
    const std::int16_t code = std::int16_t(record.header.typeID & 0xFF);
    for (CreatorTable* table : {proxyCreators, creators}) {
        if (!table)
            continue;
        auto range = table->equal_range(code);
        for (auto it = range.first; it != range.second; ++it)
            if (Element* made = it->second(record, link))
                return made;
    }
    return nullptr;
}

Element::Element(const ElementLink& link) : link(link) {}

Element::Element(const Element& other)
    : link(other.link), transforms(other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr),
      userData(other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr),
      userDataFlags(other.userDataFlags), userDataVersion(other.userDataVersion),
      userDataPlatform(other.userDataPlatform), userDataLoaded(other.userDataLoaded),
      userDataChanged(other.userDataChanged) {}

Element& Element::operator=(const Element& other) {
    if (this != &other) {
        link = other.link;
        transforms = other.transforms ? std::make_unique<TransformList>(*other.transforms) : nullptr;
        userData = other.userData ? std::make_unique<MemoryBlock>(*other.userData) : nullptr;
        userDataFlags = other.userDataFlags;
        userDataVersion = other.userDataVersion;
        userDataPlatform = other.userDataPlatform;
        userDataLoaded = other.userDataLoaded;
        userDataChanged = other.userDataChanged;
    }
    return *this;
}

Element::~Element() = default;

void Element::loadMemo(std::uint64_t, ElementMemoStore*) {}

void Element::setUserData(MemoryBlock* block) {
    userData.reset(block);
    userDataLoaded = true;
    userDataChanged = true;
}

void Element::addTransformation(Transformation* transformation) {
    if (!transformation)
        return;
    if (!transforms)
        transforms = std::make_unique<TransformList>();
    transforms->push_back(transformation);
}

const Transformation* Element::getTransformation(int index) const {
    return transforms && index >= 0 && index < int(transforms->size()) ? (*transforms)[std::size_t(index)] : nullptr;
}

Transformation* Element::takeTransformation() {
    if (!transforms || transforms->empty())
        return nullptr;
    return transforms->takeAt(0);
}

} // namespace kestrova
