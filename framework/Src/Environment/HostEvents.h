#pragma once
// The events of category 'HOST' that the host's callbacks raise (commands are in Commands/).
#include <cstdint>

#include "Src/Environment/Event.h"
#include "hostapi/ModuleData.h"

namespace kestrova {

class PackageStore;

namespace hostevent {
constexpr std::uint32_t Category = fourCC("HOST");
constexpr std::uint32_t Project = fourCC("PRJT");
constexpr std::uint32_t Module = fourCC("MDAT");
constexpr std::uint32_t Command = fourCC("CMND");
constexpr std::uint32_t Menu = fourCC("MENU");
constexpr std::uint32_t File = fourCC("FILE");
constexpr std::uint32_t Selection = fourCC("SELT");
constexpr std::uint32_t Database = fourCC("DBSE");
} // namespace hostevent

class HostEvent : public Event {
public:
    HostEvent(std::uint32_t kind, std::int32_t value, Receiver* receiver = nullptr)
        : Event(EventType(hostevent::Category, kind), receiver), value(value) {}
    HostEvent(const HostEvent&) = default;
    HostEvent& operator=(const HostEvent&) = default;
    ~HostEvent() override = default;

    std::int32_t getValue() const { return value; }

    std::int32_t value; // meaning by kind; 0 when the kind has none
};

// A project notification: value is the host's event code (one bit of the mask 0x33D8FFF).
class ProjectEvent : public HostEvent {
public:
    explicit ProjectEvent(std::int32_t code, Receiver* receiver = nullptr)
        : HostEvent(hostevent::Project, code, receiver) {}
    ProjectEvent(const ProjectEvent&) = default;
    std::int32_t getCode() const { return value; }
};

// A menu command: the menu's string-list id and the host's index of the chosen item.
class MenuEvent : public HostEvent {
public:
    MenuEvent(std::int32_t menuResourceId, std::int32_t itemIndex, Receiver* receiver = nullptr)
        : HostEvent(hostevent::Menu, 0, receiver), menuResourceId(menuResourceId), itemIndex(itemIndex) {}
    MenuEvent(const MenuEvent&) = default;

    std::int32_t menuResourceId;
    std::int32_t itemIndex;
};

// An element notification of a series (value: the host's code; -1 opens a series, -2 closes it).
// The element fields come with the element notifications.
// DatabaseEvent, ElementEditEvent and SelectionEvent (elements/) carry element links of the project
// model and live with it.

// The module-data merge: the add-on's data of both sources and the host's destination record. The
// stores belong to the event and are freed with it through the deleter of whoever made them (the
// package stores lie above the core); a copy of the event holds deep copies of both stores, made by the
// copier that came with them (without one, the copy holds no stores).
class ModuleEvent : public HostEvent {
public:
    using StoreDeleter = void (*)(PackageStore*);
    using StoreCopier = PackageStore* (*)(const PackageStore*);
    ModuleEvent(PackageStore* first, PackageStore* second, std::int32_t mode, hostapi::ModuleData* destination,
                StoreDeleter deleter, Receiver* receiver = nullptr, StoreCopier copier = nullptr)
        : HostEvent(hostevent::Module, 1, receiver), firstStore(first), secondStore(second), mode(mode),
          destination(destination), deleter(deleter), copier(copier) {}
    ModuleEvent(std::int32_t mode, std::int16_t extra, Receiver* receiver = nullptr)
        : HostEvent(hostevent::Module, 1, receiver), mode(mode), extra(extra) {}
    ModuleEvent(const ModuleEvent& other)
        : HostEvent(other), mode(other.mode), destination(other.destination), extra(other.extra),
          deleter(other.deleter), copier(other.copier) {
        copyStoresOf(other, firstStore, secondStore);
    }
    ModuleEvent& operator=(const ModuleEvent& other) {
        if (this == &other)
            return *this;
        PackageStore* first = nullptr;
        PackageStore* second = nullptr;
        copyStoresOf(other, first, second); // before anything of this event goes
        deleteStores();
        HostEvent::operator=(other);
        firstStore = first;
        secondStore = second;
        mode = other.mode;
        destination = other.destination;
        extra = other.extra;
        deleter = other.deleter;
        copier = other.copier;
        return *this;
    }
    ~ModuleEvent() override { deleteStores(); }

    PackageStore* firstStore = nullptr;
    PackageStore* secondStore = nullptr;
    std::int32_t mode = 0;
    hostapi::ModuleData* destination = nullptr;
    std::int16_t extra = 0;
    StoreDeleter deleter = nullptr;
    StoreCopier copier = nullptr;

private:
    static void copyStoresOf(const ModuleEvent& other, PackageStore*& first, PackageStore*& second) {
        if (!other.copier || !other.deleter)
            return;
        first = other.firstStore ? other.copier(other.firstStore) : nullptr;
        try {
            second = other.secondStore ? other.copier(other.secondStore) : nullptr;
        } catch (...) {
            other.deleter(first);
            first = nullptr;
            throw;
        }
    }
    void deleteStores() {
        if (deleter) {
            deleter(firstStore);
            deleter(secondStore);
        }
        firstStore = secondStore = nullptr;
    }
};

} // namespace kestrova
