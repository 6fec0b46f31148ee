#pragma once
// EditManager: makes host elements changeable for one editing command and puts the project back
// afterwards (relocks elements, restores layers, returns to the start database, releases
// reservations). Every Transaction owns one.
namespace kestrova {

class Drawing;

class EditManager {
public:
    EditManager(bool teamwork, bool unlockElements);
    EditManager(const EditManager& other);
    virtual ~EditManager();

    void finish(bool returnToStart);
    void relockElements();
    void restoreLayers();
    void returnToDatabase();
    void releaseReservations();

    Drawing* startDrawing = nullptr; // not owned
    bool useTeamwork = false;
    bool unlockElements = false;
};

} // namespace kestrova
