#pragma once
// The events of category 'HOST' that the host's callbacks raise (commands are in Commands/).
#include <cstdint>

#include "Src/Environment/AddonPackages.h"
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

// The module-data merge: the add-on's data of both sources and the host's destination record. The event
// owns both stores: it deletes them when it goes, and a copy or an assignment holds deep copies of the
// other's (after deleting its own). The stores lie above the core, which copies and deletes them through
// the handling the package support installs.
class ModuleEvent : public HostEvent {
public:
    ModuleEvent(PackageStore* first, PackageStore* second, std::int32_t mode, hostapi::ModuleData* destination,
                Receiver* receiver = nullptr)
        : HostEvent(hostevent::Module, 1, receiver), firstStore(first), secondStore(second), mode(mode),
          destination(destination) {}
    ModuleEvent(std::int32_t mode, std::int16_t extra, Receiver* receiver = nullptr)
        : HostEvent(hostevent::Module, 1, receiver), mode(mode), extra(extra) {}
    ModuleEvent(const ModuleEvent& other)
        : HostEvent(other), mode(other.mode), destination(other.destination), extra(other.extra) {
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
        return *this;
    }
    ~ModuleEvent() override { deleteStores(); }

    PackageStore* firstStore = nullptr;
    PackageStore* secondStore = nullptr;
    std::int32_t mode = 0;
    hostapi::ModuleData* destination = nullptr;
    std::int16_t extra = 0;

private:
    static void copyStoresOf(const ModuleEvent& other, PackageStore*& first, PackageStore*& second) {
        const PackageStoreHandling* handling = getPackageStoreHandling();
        if (!handling) // no package support: no store was ever made
            return;
        first = other.firstStore ? handling->copy(*other.firstStore) : nullptr;
        try {
            second = other.secondStore ? handling->copy(*other.secondStore) : nullptr;
        } catch (...) {
            handling->destroy(first);
            first = nullptr;
            throw;
        }
    }
    void deleteStores() {
        if (const PackageStoreHandling* handling = getPackageStoreHandling()) {
            handling->destroy(firstStore);
            handling->destroy(secondStore);
        }
        firstStore = secondStore = nullptr;
    }
};

} // namespace kestrova
