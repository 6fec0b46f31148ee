#pragma once
// EditManager: makes host elements changeable for one editing command and puts the project back
// afterwards. makeEditable unlocks and shows the element's layer, reserves the element in a shared
// project and unlocks the element, remembering what it changed; finish relocks the elements, locks
// and hides the layers again, optionally returns to the database that was current at the start, and
// releases the reservations. Every Transaction owns one; a tool editing outside a transaction makes
// its own and calls finish.
#include <memory>

namespace kestrova {

class AttrRefList;
class Drawing;
class Element;
class ElementLinkList;

class EditManager {
public:
    // useTeamwork only when asked for and the project is shared and connected.
    EditManager(bool teamwork, bool unlockElements);
    // Copies the layer and unlocked-element lists; the copy holds no reservations.
    EditManager(const EditManager& other);
    EditManager& operator=(const EditManager&) = delete;
    // Releases the reservations still held (so that a failed command never leaves other users locked
    // out); changes nothing else in the host and never throws.
    virtual ~EditManager();

    // True when the element may now be changed. The flags say which changes finish puts back: the
    // layers, the unlocked elements, the reservations.
    bool makeEditable(Element& element, bool rememberLayers, bool rememberUnlocked, bool rememberReserved);
    void finish(bool returnToStart);
    // The steps of finish.
    void relockElements();
    void restoreLayers();
    void returnToDatabase();
    void releaseReservations();

    const AttrRefList* getUnlockedLayers() const { return unlockedLayers.get(); }
    const AttrRefList* getShownLayers() const { return shownLayers.get(); }
    const ElementLinkList* getUnlockedElements() const { return unlockedElements.get(); }
    const ElementLinkList* getReservedElements() const { return reservedElements.get(); }

    std::unique_ptr<AttrRefList> unlockedLayers;
    std::unique_ptr<AttrRefList> shownLayers;
    std::unique_ptr<ElementLinkList> unlockedElements;
    std::unique_ptr<ElementLinkList> reservedElements;
    Drawing* startDrawing = nullptr; // not owned
    bool useTeamwork = false;
    bool unlockElements = false;
};

} // namespace kestrova
