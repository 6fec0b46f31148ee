#pragma once
// The assembly homes: Set Plan Home and Set Model Home store each selected assembly's present placement
// as that home; To Plan and To Model carry each selected assembly with its whole group by the one rigid
// motion that takes the assembly object from where it is to the home.
#include "tools/Assemblies.h"

#include "geometry/CadPoint.h"
#include "geometry/Rotater.h"

namespace halvenk {

// Which of an assembly's two homes a command uses.
enum class Home { Plan, Model };

// The motion of one assembly to its home: the assembly's present orientation undone about its
// position, then the home's orientation, the position taken to the home origin. A missing origin is the
// origin, a missing angle 0.
class HomeMove {
public:
    HomeMove(Drawing& drawing, Assembly& assembly, Home home);
    // Moves the member and writes it back; one without incline or swivel is left untouched. The
    // assembly object itself hands its new link to the held assembly.
    void apply(FramingMember& member);

private:
    Drawing& drawing;
    Assembly& assembly;
    CadPoint present;
    CadPoint origin;
    XRotater undoSwivel, homeSwivel;
    YRotater undoIncline, homeIncline;
    ZRotater undoAngle, homeAngle;
};

// Carries every assembly of the selection home, one after the other, each with the members of its group.
void goHome(ElementSelection<Assembly>& assemblies, Drawing& drawing, Home home);

class SetHomeTransaction : public Transaction {
public:
    SetHomeTransaction(ElementSelection<Assembly>& selection, Drawing& drawing, Home home);
    std::int32_t run() override;

private:
    ElementSelection<Assembly>& selection;
    Drawing& drawing;
    Home home;
};

class GotoHomeTransaction : public Transaction {
public:
    GotoHomeTransaction(ElementSelection<Assembly>& selection, Drawing& drawing, Home home);
    std::int32_t run() override;

private:
    ElementSelection<Assembly>& selection;
    Drawing& drawing;
    Home home;
};

} // namespace halvenk
