#pragma once
// DeferredCommand: a command of the add-on's own module that the add-on asks the host to call from its
// event loop, for work that may not run where it is asked for (an undo step inside a host notification).
//
// Any caller may call a registered command, and the command's callback does not say who called. So the
// command acts only while a call this object posted is pending: the flag is set when the host accepts
// the deferred call and cleared when the command runs and when the project closes (cancel). While it is
// set no second call is posted; a call that arrives with nothing pending changes nothing and logs a
// debug line.
#include "Src/Environment/Commands/CommandSubscriber.h"

namespace kestrova {

class Addon;

class DeferredCommand : public EventExporter {
public:
    // The command (category, code) of the given version, addressed to the module of the add-on's own
    // MDID resource; its responder is subscribed to the running add-on object.
    DeferredCommand(std::uint32_t category, std::uint32_t code, std::int32_t version,
                    std::int16_t moduleResource = 32500);
    ~DeferredCommand() override;
    DeferredCommand(const DeferredCommand&) = delete;
    DeferredCommand& operator=(const DeferredCommand&) = delete;

    // Asks the host to call the command from its event loop (an empty parameter list, silent) unless a
    // call is pending; the host's answer becomes the last result. True when a call is pending after it.
    bool post();
    bool isPending() const { return pending; }
    // The posted call is no longer wanted (the project closed).
    void cancel() { pending = false; }
    CommandSubscriber* getResponder() const { return responder; }

protected:
    // The command's work, run when the command arrives while a call is pending.
    virtual void perform() = 0;

private:
    class Responder : public CommandSubscriber {
    public:
        Responder(DeferredCommand& owner, std::uint32_t code, std::int32_t version)
            : CommandSubscriber(code, version), owner(owner) {}
        // True in every case.
        bool handleCommand(CommandEvent& event) override;

    private:
        DeferredCommand& owner;
    };

    Addon* owner = nullptr;         // where the responder is subscribed
    Responder* responder = nullptr; // owned
    bool pending = false;
};

} // namespace kestrova
