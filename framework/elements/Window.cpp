#include "elements/Window.h"

namespace kestrova {

Window::Window() : WallOpening(defaultLink(), ComponentLink()) {
    loadDefaultRecord(false, PartKind);
}

Window::Window(const ComponentLink& part) : WallOpening(defaultLink(), part) {
    reload();
}

Window::Window(const hostapi::ElementRecord& record, const ElementLink& link)
    : WallOpening(record, link, ComponentLink(record.opening.libraryPartIndex, PartKind, link.getLibrary())) {}

Element* Window::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Window(record, link) : nullptr;
}

} // namespace kestrova
