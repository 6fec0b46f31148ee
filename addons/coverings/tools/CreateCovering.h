#pragma once
// The covering creation commands: for every selected host element of the tool's type, an undoable
// transaction makes coverings from a template (the tool's current settings, accepted in the host's
// settings dialog), creates them in the floor plan and ties each to its host both ways.
#include "data/ColumnCovering.h"
#include "data/RoofCovering.h"
#include "data/SlabCovering.h"

#include "Src/Environment/Subscriber.h"
#include "elements/ElementSelection.h"
#include "model/ElementLink.h"
#include "model/Layer.h"
#include "presets/Transaction.h"

#include <memory>
#include <vector>

namespace kestrova {
class Plan;
class Specification;
class Storey;
} // namespace kestrova

namespace coverings {

// Clears the layer flag 0x10 of the hosts' layers for a run and sets it again at its end; a layer
// whose first write failed is left alone.
class LayerFlags {
public:
    explicit LayerFlags(kestrova::Specification& specification) : specification(specification) {}
    ~LayerFlags();
    LayerFlags(const LayerFlags&) = delete;
    LayerFlags& operator=(const LayerFlags&) = delete;

    void clearOn(const kestrova::Element& host);

private:
    kestrova::Specification& specification;
    std::vector<kestrova::Layer> cleared;
};

// Makes the plan's storey of its start current again at its end.
class StoreyKeeper {
public:
    explicit StoreyKeeper(kestrova::Plan& plan);
    ~StoreyKeeper();
    StoreyKeeper(const StoreyKeeper&) = delete;
    StoreyKeeper& operator=(const StoreyKeeper&) = delete;

private:
    kestrova::Plan& plan;
    std::unique_ptr<kestrova::Storey> storey;
};

class CreateCoveringTransaction : public kestrova::Transaction {
public:
    CreateCoveringTransaction(const kestrova::String& undoName, Covering& templateCovering);

    // The template's part, the selected hosts and the accepted settings dialog; false declines.
    bool canRun() override;
    // Covers every host; 0 whatever the host refused.
    std::int32_t run() override;
    // Makes the home view current again; a section or elevation is rebuilt and its selection set again.
    void finish(bool success) override;

    // The coverings of one host, appended to the list (owned by the caller); false makes none.
    virtual bool makeCoverings(kestrova::Element& host, std::vector<std::unique_ptr<Covering>>& coverings);
    virtual void afterCreate(kestrova::Plan& plan, kestrova::Element& host);
    virtual std::int16_t getPartResourceId() const = 0;
    virtual std::int16_t getSelectMessageIndex() const = 0;
    virtual std::int16_t getMissingPartMessageIndex() const = 0;

    const kestrova::ElementSelection<kestrova::Element>& getHosts() const { return hosts; }

protected:
    // Gives the template the part the add-on registered under the part resource id, unless it has one.
    bool ensureTemplatePart();

    Covering& templateCovering;
    kestrova::DrawingLink homeView;
    kestrova::ElementSelection<kestrova::Element> hosts;
};

class ColumnCoveringTransaction : public CreateCoveringTransaction {
public:
    ColumnCoveringTransaction(const kestrova::String& undoName) : CreateCoveringTransaction(undoName, column) {}
    std::int16_t getPartResourceId() const override { return 132; }
    std::int16_t getSelectMessageIndex() const override { return 1; }
    std::int16_t getMissingPartMessageIndex() const override { return 4; }

private:
    ColumnCovering column;
};

class RoofCoveringTransaction : public CreateCoveringTransaction {
public:
    RoofCoveringTransaction(const kestrova::String& undoName) : CreateCoveringTransaction(undoName, roof) {}
    // One covering per plane that carries an identifier.
    bool makeCoverings(kestrova::Element& host, std::vector<std::unique_ptr<Covering>>& coverings) override;
    void afterCreate(kestrova::Plan& plan, kestrova::Element& host) override;
    std::int16_t getPartResourceId() const override { return 133; }
    std::int16_t getSelectMessageIndex() const override { return 2; }
    std::int16_t getMissingPartMessageIndex() const override { return 5; }

private:
    RoofCovering roof;
};

class SlabCoveringTransaction : public CreateCoveringTransaction {
public:
    SlabCoveringTransaction(const kestrova::String& undoName) : CreateCoveringTransaction(undoName, slab) {}
    std::int16_t getPartResourceId() const override { return 134; }
    std::int16_t getSelectMessageIndex() const override { return 3; }
    std::int16_t getMissingPartMessageIndex() const override { return 6; }

private:
    SlabCovering slab;
};

// A creation command: on its menu event it runs its transaction, named by item undoItem of the undo
// names (32526), and consumes the event.
class CreateCoveringTool : public virtual kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;

protected:
    CreateCoveringTool(std::uint32_t kind, std::int16_t undoItem) : kind(kind), undoItem(undoItem) {}
    virtual std::unique_ptr<CreateCoveringTransaction> makeTransaction(const kestrova::String& undoName) const = 0;

private:
    std::uint32_t kind;
    std::int16_t undoItem;
};

class ColumnCoveringTool : public CreateCoveringTool {
public:
    ColumnCoveringTool();

protected:
    std::unique_ptr<CreateCoveringTransaction> makeTransaction(const kestrova::String& undoName) const override;
};

class RoofCoveringTool : public CreateCoveringTool {
public:
    RoofCoveringTool();

protected:
    std::unique_ptr<CreateCoveringTransaction> makeTransaction(const kestrova::String& undoName) const override;
};

class SlabCoveringTool : public CreateCoveringTool {
public:
    SlabCoveringTool();

protected:
    std::unique_ptr<CreateCoveringTransaction> makeTransaction(const kestrova::String& undoName) const override;
};

// Ties the covering and its host to each other (flag 0 both ways), observes both and gives the
// covering the host's element links and relations.
void relateCoveringToHost(kestrova::Element& host, kestrova::Element& covering);
// Observes the roof's skylights, or the wall's windows and then its doors, in the floor plan.
void observeSkylights(const kestrova::Element& roof);
void observeWallOpenings(const kestrova::Element& wall);

} // namespace coverings
