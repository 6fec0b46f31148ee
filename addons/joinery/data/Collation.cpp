#include "data/Collation.h"

#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "elements/Wall.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"

#include <cmath>
#include <optional>
#include <utility>

namespace joinery {

using namespace kestrova;

namespace {

constexpr double kTolerance = 1e-5;

bool differ(double a, double b) {
    return std::fabs(a - b) > kTolerance;
}

// The parameter of that name when it is of class T; null otherwise.
template <class T> T* typed(Ruzevuv& element, const ParameterName& name) {
    return dynamic_cast<T*>(element.findParameter(name));
}

// The names every key asks for, folded once.
const ParameterName kTypeID("widoTypeID"), kStructureTexts("sch_StructureStr"), kStructureNumbers("sch_StructureNum"),
    kSillHeight("sillHeight"), kStructureMaterials("sch_StructureMat"), kStructurePens("sch_StructurePen"),
    kHardwareTexts("sch_HardwareStr"), kHardwareNumbers("sch_HardwareNum"), kHardwareMaterials("sch_HardwareMat"),
    kHardwarePens("sch_HardwarePen"), kSymmetric("symmetric");

// The ID as the host gives it, without the master prefix.
String plainID(Ruzevuv& element) {
    return element.getInfoString(false);
}

template <class T> int compareValues(const ParameterForm<T>& a, const ParameterForm<T>& b) {
    const std::vector<T>& x = a.getValues();
    const std::vector<T>& y = b.getValues();
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] < y[i])
            return -1;
        if (y[i] < x[i])
            return 1;
    }
    return 0;
}

template <class T> bool compareAs(const Parameter& a, const Parameter& b, int& result) {
    const auto* x = dynamic_cast<const ParameterForm<T>*>(&a);
    const auto* y = dynamic_cast<const ParameterForm<T>*>(&b);
    if (!x || !y)
        return false;
    result = compareValues(*x, *y);
    return true;
}

// The thickness of the opening's wall, from the wall's record alone (its memo is not needed for
// it), asked once per wall of a pass when there is a memo; 0 without a wall.
double hostWallThickness(const Ruzevuv& element, CollationMemo* memo) {
    const ElementLink owner = element.getHostWallLink();
    Drawing* drawing = owner.getDrawing();
    if (!drawing || owner.getGuid().isNull())
        return 0.0;
    if (memo)
        if (const auto known = memo->wallThickness.find(owner.getGuid()); known != memo->wallThickness.end())
            return known->second;
    const std::unique_ptr<Element> made(drawing->getElementRecord(owner));
    const auto* wall = dynamic_cast<const Wall*>(made.get());
    const double thickness = wall ? wall->getThickness() : 0.0;
    if (memo)
        memo->wallThickness.emplace(owner.getGuid(), thickness);
    return thickness;
}

// The order of two parameters by presence, then by their dimensions; nothing while both are there with
// the same dimensions, and their values decide.
std::optional<int> compareShapes(const Parameter* a, const Parameter* b) {
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    if (a->getDim1() != b->getDim1())
        return a->getDim1() < b->getDim1() ? -1 : 1;
    if (a->getDim2() != b->getDim2())
        return a->getDim2() < b->getDim2() ? -1 : 1;
    return std::nullopt;
}

// compareParameterValues of two parameters known to be of one value form (either may be null),
// without finding the form again.
template <class T> int compareForms(const ParameterForm<T>* a, const ParameterForm<T>* b) {
    if (const std::optional<int> decided = compareShapes(a, b))
        return *decided;
    return compareValues(*a, *b);
}

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

String getTypeCode(Ruzevuv& element) {
    if (auto* code = typed<StringParameter>(element, kTypeID))
        return textAt(*code, 0, 0);
    const String id = plainID(element);
    const int colon = id.findChar(':');
    return colon >= 0 ? id.getSubstring(0, unsigned(colon)) : String();
}

bool isFlipped(const Ruzevuv& element) {
    return element.isFlagB() != element.isFlagC();
}

int compareParameterValues(const Parameter* a, const Parameter* b) {
    if (const std::optional<int> decided = compareShapes(a, b))
        return *decided;
    int result = 0;
    if (compareAs<String>(*a, *b, result) || compareAs<double>(*a, *b, result) ||
        compareAs<short int>(*a, *b, result) || compareAs<int>(*a, *b, result) || compareAs<bool>(*a, *b, result))
        return result;
    // Same-named parameters of different value forms: by their texts.
    auto* x = const_cast<Parameter*>(a);
    auto* y = const_cast<Parameter*>(b);
    for (std::uint64_t row = 0; row < a->getDim1(); ++row)
        for (std::uint64_t column = 0; column < a->getDim2(); ++column)
            if (const int c = sign(x->getText(row, column).compare(y->getText(row, column))))
                return c;
    return 0;
}

int compareParameterByName(const Parameter& p, Ruzevuv& b, const Schedule& schedule) {
    const Parameter* other = b.findParameter(p.getName());
    if (!other)
        return 0;
    if (dynamic_cast<const MaterialParameter*>(&p) && !schedule.isMaterialIsolated)
        return 0;
    if (dynamic_cast<const PenParameter*>(&p) && !schedule.isPenFillIsolated)
        return 0;
    return compareParameterValues(&p, other);
}

JoineryCollateKey::JoineryCollateKey(Ruzevuv& element, const Schedule& schedule, CollationMemo* memo)
    : schedule_(&schedule), element_(&element), typeCode_(joinery::getTypeCode(element)) {
    structureTexts_ = typed<StringParameter>(element, kStructureTexts);
    if (structureTexts_) {
        structureNumbers_ = typed<RealParameter>(element, kStructureNumbers);
        sillHeight_ = typed<LengthParameter>(element, kSillHeight);
        structureMaterials_ = typed<IntegerParameter>(element, kStructureMaterials);
        structurePens_ = typed<RealParameter>(element, kStructurePens);
        hardwareTexts_ = typed<StringParameter>(element, kHardwareTexts);
        hardwareNumbers_ = typed<RealParameter>(element, kHardwareNumbers);
        hardwareMaterials_ = typed<IntegerParameter>(element, kHardwareMaterials);
        hardwarePens_ = typed<RealParameter>(element, kHardwarePens);
        if (auto* symmetric = typed<BooleanParameter>(element, kSymmetric))
            symmetric_ = symmetric->getDim1() > 0 && symmetric->getValue(0, 0);
    }
    notes_.readFromElement(element);
    notesOrder_ = memo ? notes_.getCollationValue(memo->notes)
                       : std::make_shared<const JoineryNotes::CollationValue>(notes_.getCollationValue());
    wallThickness_ = hostWallThickness(element, memo);
    partName_ = element.getPartName();
    guid_ = element.getLinkGuid();
    width_ = element.getWidth();
    height_ = element.getOpeningHeight();
    sill_ = element.getSillHeight();
    parameterCount_ = element.getParameterCount();
    const element_id type = element.getLink().getTypeID();
    typeByte_ = type.elementType;
    variation_ = type.variation;
    flipped_ = isFlipped(element);
    mirrored_ = element.isFlagA();
}

bool JoineryCollateKey::operator<(const JoineryCollateKey& b) const {
    const Schedule& s = *schedule_;
    if (!s.isCollated)
        return guid_ < b.guid_;
    if (const int c = partName_.compare(b.partName_))
        return c < 0;
    if (const int c = typeCode_.compare(b.typeCode_))
        return c < 0;
    if (differ(width_, b.width_))
        return width_ < b.width_;
    if (differ(height_, b.height_))
        return height_ < b.height_;
    if (s.isOrientationIsolated && flipped_ != b.flipped_)
        return flipped_;
    if (s.isHandingIsolated) {
        if (symmetric_ != b.symmetric_)
            return !symmetric_;
        if (!symmetric_ && mirrored_ != b.mirrored_)
            return mirrored_;
    }
    if (typeByte_ != b.typeByte_)
        return typeByte_ < b.typeByte_;
    if (variation_ != 0 && b.variation_ != 0 && variation_ != b.variation_)
        return variation_ < b.variation_;
    if (s.isWallThicknessIsolated && differ(wallThickness_, b.wallThickness_))
        return wallThickness_ < b.wallThickness_;
    if (s.isSillDimension) {
        if (sillHeight_) {
            if (const int c = compareForms<double>(sillHeight_, b.sillHeight_))
                return c < 0;
        } else if (differ(sill_, b.sill_)) {
            return sill_ < b.sill_;
        }
    }
    if (hasStructure() != b.hasStructure())
        return !hasStructure();
    if (hasStructure()) {
        const auto decide = [](const auto* x, const auto* y, int& c) {
            c = compareForms(x, y);
            return c != 0;
        };
        int c = 0;
        if (decide(structureTexts_, b.structureTexts_, c) || decide(structureNumbers_, b.structureNumbers_, c) ||
            (s.isMaterialIsolated && decide(structureMaterials_, b.structureMaterials_, c)) ||
            (s.isPenFillIsolated && decide(structurePens_, b.structurePens_, c)) ||
            (s.isHardwareIsolated &&
             (decide(hardwareTexts_, b.hardwareTexts_, c) || decide(hardwareNumbers_, b.hardwareNumbers_, c) ||
              (s.isMaterialIsolated && decide(hardwareMaterials_, b.hardwareMaterials_, c)) ||
              (s.isPenFillIsolated && decide(hardwarePens_, b.hardwarePens_, c)))))
            return c < 0;
    } else {
        if (parameterCount_ != b.parameterCount_)
            return parameterCount_ < b.parameterCount_;
        for (std::uint64_t i = 0; i < parameterCount_; ++i)
            if (const Parameter* p = std::as_const(*element_).getParameter(i))
                if (const int c = compareParameterByName(*p, *b.element_, s))
                    return c < 0;
    }
    // The notes' collation order alone: equivalent notes leave the keys equivalent.
    if (s.isAdditionalNotes)
        return *notesOrder_ < *b.notesOrder_;
    return false;
}

JoineryIdentifier::JoineryIdentifier(Ruzevuv& element, const Schedule& schedule)
    : elementID(element.getInfoString(schedule.isMasterID)), guid(element.getLinkGuid()), mirrored(element.isFlagA()) {
    if (schedule.isTypeCode)
        listingText = getTypeCode(element);
    if (schedule.isListingID) {
        if (!listingText.isEmpty())
            listingText += String(":");
        if (schedule.isMasterID)
            listingText += element.getInfoPrefix();
        const String id = plainID(element);
        const int colon = id.findChar(':');
        listingText += colon >= 0 ? id.getSubstring(unsigned(colon + 1), unsigned(id.getLength() - colon - 1)) : id;
    }
}

void JoineryIdentifierList::sortByListingText() {
    sort([](const JoineryIdentifier* a, const JoineryIdentifier* b) { return a->listingText < b->listingText; });
}

void addToGroups(JoineryGroups& groups, Ruzevuv& element, const Schedule& schedule) {
    JoineryCollateKey key(element, schedule, &groups.memo);
    auto at = groups.lower_bound(key);
    if (at == groups.end() || key < at->first)
        at = groups.emplace_hint(at, std::move(key), new JoineryIdentifierList);
    at->second->push_back(new JoineryIdentifier(element, schedule));
}

ScheduleItem::ScheduleItem(std::shared_ptr<Object> object, const Cube& bounds, const String& text)
    : text(text), bounds(bounds), object_(std::move(object)) {}

void ScheduleItem::refreshBounds() {
    if (const std::unique_ptr<Cube> box(object_->getBounds(false)); box)
        bounds = *box;
}

void ScheduleItemList::sortByText() {
    sort([](const ScheduleItem* a, const ScheduleItem* b) { return a->text < b->text; });
}

} // namespace joinery
