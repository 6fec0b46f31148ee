#include "presets/PresetSettingsPanel.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "elements/ComponentElem.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "interface/InterfaceEvent.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/Parameter.h"
#include "model/Project.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"

#include <memory>

namespace kestrova {

namespace {

// The project's preset database, or null.
PresetDatabase* projectPresets() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
}

// A GDL string literal that cannot end early: between double quotes, or between single quotes when the
// text holds a double quote. False for a text that no literal holds (both quotes, or a control
// character such as a line break): its assignment is left out of the macro.
bool appendLiteral(String& out, const String& text) {
    const char* bytes = text.getText();
    bool doubleQuote = false, singleQuote = false;
    for (int i = 0; i < text.getByteLength(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        doubleQuote = doubleQuote || c == '"';
        singleQuote = singleQuote || c == '\'';
    }
    if (doubleQuote && singleQuote)
        return false;
    const char* quote = doubleQuote ? "'" : "\"";
    out.append(quote);
    out.append(text);
    out.append(quote);
    return true;
}

// The value text of a cell: quoted for a text parameter; false when it cannot be written.
bool appendValue(String& out, Parameter& parameter, std::uint64_t row, std::uint64_t column) {
    const String value = parameter.getText(row, column);
    if (parameter.getType() == hostapi::paramtypeid::Text)
        return appendLiteral(out, value);
    out.append(value);
    return true;
}

void appendNumber(String& out, std::uint64_t number) {
    out.append(toString(static_cast<unsigned long long>(number)));
}

// The assignment lines of a parameter's new values; false when one of them cannot be written.
bool appendAssignment(String& out, Parameter& parameter) {
    const String& name = parameter.getName();
    if (!parameter.isArray()) {
        String value;
        if (!appendValue(value, parameter, 0, 0))
            return false;
        out.append(name).append(" = ").append(value).append("\n");
        out.append("parameters ").append(name).append(" = ").append(value).append("\n");
        return true;
    }
    const std::uint64_t rows = parameter.getDim1(), columns = parameter.getDim2();
    const bool twoDimensional = columns > 1;
    out.append("dim ").append(name).append(twoDimensional ? "[][]\n" : "[]\n");
    for (std::uint64_t row = 0; row < rows; ++row) {
        for (std::uint64_t column = 0; column < (twoDimensional ? columns : 1); ++column) {
            out.append(name).append("[");
            appendNumber(out, row + 1);
            out.append("]");
            if (twoDimensional) {
                out.append("[");
                appendNumber(out, column + 1);
                out.append("]");
            }
            out.append(" = ");
            if (!appendValue(out, parameter, row, column))
                return false;
            out.append("\n");
        }
    }
    out.append("parameters ").append(name).append(" = ").append(name).append("\n");
    return true;
}

} // namespace

bool PresetSettingsPanel::ManageHandler::handleAction(ActionEvent&) {
    if (Addon* addon = Host::instance().addon) {
        Event manage(EventType(PresetEditor::kCategory, PresetEditor::kKind));
        addon->publish(manage);
    }
    return true;
}

PresetSettingsPanel::PresetSettingsPanel(std::int16_t nameListId, element_id elementType, std::uint32_t variation,
                                         bool tolerant)
    : ElementSettingsPanel(elementType.elementType, variation, kPageResource, kIcon, nameListId, true, true),
      elementType_(elementType), variationCode_(variation) {
    setOptional(tolerant);
}

PresetSettingsPanel::~PresetSettingsPanel() = default;

void PresetSettingsPanel::onOpen() {
    setMinSize(ScreenPoint(444, 25), 0);
    manageButton_ = new Button(ControlLink(kManageItem, this));
    manageButton_->subscribe(&manageHandler_);
    pending_ = ignoreNextChange_ = refreshPending_ = refreshing_ = false;
}

void PresetSettingsPanel::panelOpened() {
    pending_ = true;
    ignoreNextChange_ = refreshPending_ = refreshing_ = false;
    dispatch();
}

void PresetSettingsPanel::elementChanged() {
    if (ignoreNextChange_) {
        ignoreNextChange_ = false;
        return;
    }
    pending_ = true;
    dispatch();
}

void PresetSettingsPanel::dispatch() {
    if (elementType_ == element_id(std::uint8_t(Object::TypeCode)))
        queueProcessor();
    else
        writeRefreshScript();
}

void PresetSettingsPanel::queueProcessor() {
    try {
        MessageLoopExecutor().execute(std::make_unique<PresetProcessor>(this), "PresetProcessor");
    } catch (...) {
        // The page stays usable; the next change queues again.
    }
}

bool PresetSettingsPanel::applyPresets(Element& element) {
    auto* part = dynamic_cast<ComponentElem*>(&element);
    Addon* addon = Host::instance().addon;
    KestrovaLibrary* library = addon ? addon->getKestrovaLibrary() : nullptr;
    PresetDatabase* presets = projectPresets();
    return part && library && presets && library->updateElementPresets(*part, part->getComponent().index, *presets);
}

void PresetProcessor::run() {
    if (!page_->hasOpenPage() || !page_->pending_)
        return;
    page_->pending_ = false;
    std::unique_ptr<Element> element = page_->getElement(true);
    if (!element || !PresetSettingsPanel::applyPresets(*element))
        return;
    page_->ignoreNextChange_ = true;
    page_->setElement(*element, true);
}

void PresetSettingsPanel::panelIdle() {
    if (!refreshPending_)
        return;
    refreshPending_ = false;
    std::unique_ptr<Element> nudged = getElement(true);
    auto* opening = dynamic_cast<Ruzevuv*>(nudged.get());
    if (!opening)
        return;
    opening->setSillHeight(savedSillHeight_ + 1.0);
    refreshing_ = true;
    setElement(*opening, false);
    std::unique_ptr<Element> back = getElement(true);
    opening = dynamic_cast<Ruzevuv*>(back.get());
    if (!opening)
        return;
    opening->setSillHeight(savedSillHeight_);
    setElement(*opening, false);
    refreshing_ = false;

    Library* library = Host::instance().getLibrary();
    const std::unique_ptr<DataFile> macro(library ? library->findPartFile(String(kMacroName), kMacroKind) : nullptr);
    if (macro && macro->open(hostapi::openmode::ReadWrite)) {
        macro->setSize(0);
        macro->close();
    }
}

bool PresetSettingsPanel::writeScript(const Element& element, const Element& clone, DataBufferOut& out, bool& changed) {
    changed = false;
    const auto* oldPart = dynamic_cast<const ComponentElem*>(&element);
    auto* newPart = dynamic_cast<ComponentElem*>(const_cast<Element*>(&clone));
    if (!oldPart || !newPart)
        return false;
    Parameter* counter = newPart->findParameter(String(kCounterName));
    if (!counter || counter->getType() != hostapi::paramtypeid::Integer)
        return false;
    const auto* opening = dynamic_cast<const Ruzevuv*>(&clone);
    const double sill = opening ? opening->getSillHeight() : 0.0;
    const std::unique_ptr<Setting> first(counter->makeSetting(0, 0));
    // The counter is a 16-bit integer; the next value is counted wider, so 32767 is followed by 32768.
    const std::int32_t next = std::int32_t(std::int16_t(first ? first->int32Value() : 0)) + 1;

    out << kCounterName << " = int(a)\n";
    out << "if (" << kCounterName << " = " << next << ") then end\n";
    out << kCounterName << " = " << next << "\n";
    out << "parameters " << kCounterName << " = " << next << "\n";
    auto& oldList = const_cast<ComponentElem&>(*oldPart);
    for (std::uint64_t i = 0; i < newPart->getCount(); ++i) {
        Parameter* before = oldList.getParameter(i);
        Parameter* after = newPart->getParameter(i);
        if (!before || !after || before->isEqual(*after))
            continue;
        changed = true;
        String lines;
        if (appendAssignment(lines, *after))
            out << lines;
        else
            Host::instance().debugPrint(String("Preset refresh: the value of ") + after->getName() +
                                        String(" cannot be written as a literal; left out"));
    }
    if (changed) {
        out << "if (abs(ac_wido_sill - " << sill << ") > " << 0.00001 << ") then ac_wido_sill = " << sill << "\n";
        out << "print \"ac_wido_sill = \", ac_wido_sill";
    }
    return true;
}

void PresetSettingsPanel::writeRefreshScript() {
    if (!hasOpenPage() || !pending_ || refreshing_ || refreshPending_)
        return;
    pending_ = false;
    std::unique_ptr<Element> element = getElement(true);
    Library* library = Host::instance().getLibrary();
    if (!element || !library)
        return;
    std::unique_ptr<Element> clone(element->clone());
    if (!applyPresets(*clone))
        return;
    auto* part = dynamic_cast<ComponentElem*>(clone.get());
    Parameter* counter = part ? part->findParameter(String(kCounterName)) : nullptr;
    if (!dynamic_cast<ComponentElem*>(element.get()) || !counter || counter->getType() != hostapi::paramtypeid::Integer)
        return;
    const std::unique_ptr<DataFile> macro(library->findPartFile(String(kMacroName), kMacroKind));
    if (!macro || !macro->open(hostapi::openmode::ReadWrite))
        return;
    macro->setSize(0);
    bool changed = false;
    {
        DataBufferOut out(macro.get());
        writeScript(*element, *clone, out, changed);
        out.flush();
    }
    macro->close();
    delete library->makePartFromFile(kMacroKind, *macro, std::int32_t(fourCC("GSAC")));

    auto* opening = dynamic_cast<Ruzevuv*>(clone.get());
    if (!changed || !opening)
        return;
    savedSillHeight_ = opening->getSillHeight();
    opening->setSillHeight(savedSillHeight_ + 3.0);
    refreshPending_ = true;
    setElement(*opening, false);
}

} // namespace kestrova
