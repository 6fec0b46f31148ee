#include "KeynotesMenu.h"

#include "data/KeynoteEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"

namespace keynotes {

std::uint32_t KeynotesMenu::kindOfItem(std::int32_t item) {
    // By item number from 1; 0 for the separators (2, 10, 13, 18) and the help item (19).
    static constexpr std::uint32_t kinds[] = {0,
                                              kind::Palette,
                                              0,
                                              kind::RepeatLabel,
                                              kind::LabelAttributes,
                                              kind::AuditLabels,
                                              kind::CreateSchedule,
                                              kind::AddToSchedule,
                                              kind::UpdateSchedules,
                                              kind::TemplateSchedule,
                                              0,
                                              kind::Manager,
                                              kind::TextCase,
                                              0,
                                              kind::Import,
                                              kind::Link,
                                              kind::Export,
                                              kind::ExportReferences,
                                              0,
                                              0};
    static_assert(sizeof kinds / sizeof kinds[0] == 20);
    return item >= 1 && item <= 19 ? kinds[item] : 0;
}

bool KeynotesMenu::handleMenuEvent(kestrova::MenuEvent& event) {
    const std::int32_t item = event.itemIndex;
    if (item == kHelpItem) {
        kestrova::System::shellOpen(kestrova::String(kHelpAddress));
        return false;
    }
    const std::uint32_t kind = kindOfItem(item);
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    if (kind == 0 || !addon)
        return false;
    kestrova::Event command(kestrova::EventType(kCategory, kind));
    return addon->publish(command);
}

} // namespace keynotes
