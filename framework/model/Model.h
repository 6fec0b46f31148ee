#pragma once
// The project's 3D model view: the drawing of the host's 3D window. It reads the host's exported 3D
// model from the current 3D sight (fetched once, kept while the view lives), offers the model's
// elements as Element3D objects through iterators, looks up surface finishes by material index, gives
// the model's bounds and reads and writes the host's 3D projection.
#include <memory>

#include "elements/FinishLookup.h"
#include "hostapi/Model3D.h"
#include "hostapi/ModelerAPI.h"
#include "hostapi/Requests.h"
#include "model/Drawing.h"
#include "model/ElementLink.h"
#include "model/Finish.h"

namespace kestrova {

class Cube;
class Element3D;
class Model;
class Plan;
class Projection;

// Steps from one model element to the next or the previous for the model's iterators and for
// Element3D's own advance.
class ModelProxy {
public:
    explicit ModelProxy(Model* model) : model(model) {}
    virtual ~ModelProxy() = default;
    // The element after (forward) or before the link's index; null past either end or without a model.
    virtual std::shared_ptr<Element3D> next(const Element3DLink& link, bool forward) const;
    Model* getModel() const { return model; }

private:
    Model* model;
};

class Model : public Drawing, public FinishLookup {
public:
    // Made by the library-part layer, which owns Element3D: the element of the model at the link's
    // index. Unset, the model makes no elements.
    using Element3DMaker = std::shared_ptr<Element3D> (*)(const Element3DLink& link, const ModelerAPI::Model& model);
    static Element3DMaker& element3DMaker();

    // A position over the model's elements, stepping forward or backward. It holds its current element
    // (none: the end) and a copy of the filter; no snapshot of the model is kept.
    template <bool Forward> class Iterator {
    public:
        Iterator() = default;
        Iterator(std::shared_ptr<Element3D> current, const Element3DLink& link, const Filter& filter)
            : current(std::move(current)), link(link), filter(filter.clone()) {}
        Iterator(const Iterator& other)
            : current(other.current), link(other.link), filter(other.filter ? other.filter->clone() : nullptr) {}
        Iterator& operator=(const Iterator& other) {
            if (this != &other) {
                current = other.current;
                link = other.link;
                link.proxy = other.link.proxy;
                filter.reset(other.filter ? other.filter->clone() : nullptr);
            }
            return *this;
        }

        bool atEnd() const { return current == nullptr; }
        const Element3D& operator*() const { return *current; }
        const Element3D* operator->() const { return current.get(); }
        const std::shared_ptr<Element3D>& get() const { return current; }
        // The model element index of the current element.
        std::int32_t index() const { return link.bodyIndex; }
        const Filter* getFilter() const { return filter.get(); }
        Iterator& operator++() {
            if (current) {
                current = link.proxy ? link.proxy->next(link, Forward) : nullptr;
                if (current)
                    link.bodyIndex += Forward ? 1 : -1;
            }
            return *this;
        }
        // Forgets the current element (the iterator is at the end after it).
        void dropCurrent() { current.reset(); }
        bool operator==(const Iterator& other) const {
            return current == other.current || (current && other.current && link == other.link);
        }

    private:
        std::shared_ptr<Element3D> current;
        Element3DLink link{0, nullptr};
        std::unique_ptr<Filter> filter;
    };
    using const_iterator = Iterator<true>;
    using const_reverse_iterator = Iterator<false>;

    Model(Project* project, const Guid& guid) : Drawing(project, guid) {}
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Drops the model (read again on next use); the sight is kept.
    void reset() override;
    String getTypeName() const override { return String("3D Window"); }
    std::int32_t getKind() const override { return 4; }
    std::int32_t getNavigatorType() const override { return 6; }

    // The database that holds the model's elements: the project's floor plan.
    virtual Plan* getHomePlan() const;
    // The finish of a material index: the model's material (with its texture when it has one within the
    // model's textures), else the project's surface-material attribute of that index.
    virtual Finish getFinish(std::int32_t index);

    // The surface-material attribute (host type 6) of the index; a blank finish when the host has none.
    void lookupFinish(Finish& finish, std::int16_t index) override;

    // The host's exported model, read on first use from the current 3D sight; null without a sight.
    ModelerAPI::Model* getModel();
    std::int32_t getElementCount();
    // The model's bounding box, a new box owned by the caller; null without a model.
    Cube* getBounds();
    // The element at the model index (from 0); null without a model or outside it.
    std::shared_ptr<Element3D> makeElement3D(std::int32_t index);
    // The first and the last element; at the end for an empty model or without one.
    const_iterator begin(const Filter& filter);
    const_reverse_iterator rbegin(const Filter& filter);
    ModelProxy* getProxy() const { return proxy.get(); }

    // The host's 3D projection: a perspective or a parallel projection (scale 1); empty when the host
    // refuses.
    static std::shared_ptr<Projection> getProjection();
    // Writes the projection to the host; the host's answer.
    static hostapi::Result setProjection(const Projection& projection);

private:
    ModelProxy& makeProxy();

    std::unique_ptr<ModelerAPI::Model> model;
    hostapi::Sight3D* sight = nullptr;
    std::unique_ptr<ModelProxy> proxy;
};

} // namespace kestrova
