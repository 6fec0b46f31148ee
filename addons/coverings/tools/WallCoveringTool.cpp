/*
 * Puts a small marker into the default settings of the wall covering kind of object when the host
 * reports that tool defaults have changed and these hold no data yet.
 */
#include "tools/CommandTools.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/System.h"
#include "data/WallCovering.h"
#include "elements/Object.h"
#include "model/Views.h"

#include <cstdint>
#include <memory>

using namespace kestrova;

namespace coverings {

namespace {

constexpr std::int32_t kMarkerVersion = 1;
constexpr std::int32_t kMarkerFlags = 12;

} // namespace

bool WallCoveringTool::handleToolEvent(ToolChangeEvent& event) {
    const ElementLink& kind = event.getKind();
    if (event.value != ToolChangeEvent::DefaultsChanged || !(kind.elementID == element_id(Object::TypeCode)) ||
        std::uint32_t(kind.hostVariation) != WallCovering::Variation)
        return false;
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        drawing = Host::instance().getPlan();
    if (!drawing)
        return false;
    const ElementLink defaults(element_id(Object::TypeCode), kind.hostVariation);
    std::unique_ptr<MemoryBlock> block(drawing->getElementData(defaults, nullptr, nullptr, nullptr));
    // Data already stored is left alone, so a marker written earlier is not written again while it
    // stays there.
    if (block && !block->isEmpty())
        return false;
    const std::int32_t marker = 1;
    const MemoryBlock mark(&marker, sizeof marker);
    drawing->setElementData(defaults, &mark, false, kMarkerFlags, kMarkerVersion, System::getPlatformSign());
    // False even after the marker is written, so the event is not reported as handled.
    return false;
}

} // namespace coverings
