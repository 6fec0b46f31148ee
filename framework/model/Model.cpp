#include "model/Model.h"

#include "Src/Environment/HostRequests.h"
#include "geometry/Cube.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Projection.h"

namespace kestrova {

std::shared_ptr<Element3D> ModelProxy::next(const Element3DLink& link, bool forward) const {
    ModelerAPI::Model* exported = model ? model->getModel() : nullptr;
    if (!exported)
        return nullptr;
    if (!forward && link.bodyIndex <= 0)
        return nullptr;
    const std::int32_t index = forward ? link.bodyIndex + 1 : link.bodyIndex - 1;
    if (index >= exported->GetElementNum() || !Model::element3DMaker())
        return nullptr;
    Element3DLink moved(link);
    moved.bodyIndex = index;
    return Model::element3DMaker()(moved, *exported);
}

Model::Element3DMaker& Model::element3DMaker() {
    static Element3DMaker maker = nullptr;
    return maker;
}

Model::~Model() {
    if (sight)
        host::request(hostapi::Family::Model3D, hostapi::code::ReleaseSight, sight);
}

void Model::reset() {
    Drawing::reset();
    model.reset();
}

Plan* Model::getHomePlan() const {
    Project* p = getProject();
    return p ? p->getPlan() : nullptr;
}

ModelerAPI::Model* Model::getModel() {
    if (model)
        return model.get();
    if (!sight) {
        Project* p = getProject();
        if (!p || !p->activateDatabase(this))
            return nullptr;
        hostapi::Sight3D* current = nullptr;
        if (host::request(hostapi::Family::Model3D, hostapi::code::CurrentSight, &current) != hostapi::err::NoError)
            return nullptr;
        sight = current;
    }
    if (!sight)
        return nullptr;
    model = std::make_unique<ModelerAPI::Model>();
    hostapi::AttributeReader reader;
    // The export's answer is not looked at: a failed export leaves the model empty.
    host::request(hostapi::Family::Model3D, hostapi::code::ExportModel, model.get(), sight, &reader);
    return model.get();
}

std::int32_t Model::getElementCount() {
    ModelerAPI::Model* exported = getModel();
    return exported ? exported->GetElementNum() : 0;
}

Cube* Model::getBounds() {
    ModelerAPI::Model* exported = getModel();
    if (!exported)
        return nullptr;
    hostapi::Box3D box;
    exported->GetBoundingBox(&box);
    return new Cube(box);
}

std::shared_ptr<Element3D> Model::makeElement3D(std::int32_t index) {
    ModelerAPI::Model* exported = getModel();
    if (!exported || index < 0 || index >= exported->GetElementNum() || !element3DMaker())
        return nullptr;
    return element3DMaker()(Element3DLink(index, nullptr), *exported);
}

ModelProxy& Model::makeProxy() {
    if (!proxy)
        proxy = std::make_unique<ModelProxy>(this);
    return *proxy;
}

Model::const_iterator Model::begin(const Filter& filter) {
    ModelerAPI::Model* exported = getModel();
    if (!exported)
        return const_iterator();
    const Element3DLink link(0, &makeProxy());
    std::shared_ptr<Element3D> first;
    if (exported->GetElementNum() > 0 && element3DMaker())
        first = element3DMaker()(link, *exported);
    return const_iterator(std::move(first), link, filter);
}

Model::const_reverse_iterator Model::rbegin(const Filter& filter) {
    ModelerAPI::Model* exported = getModel();
    if (!exported)
        return const_reverse_iterator();
    const Element3DLink link(exported->GetElementNum() - 1, &makeProxy());
    std::shared_ptr<Element3D> last;
    if (exported->GetElementNum() > 0 && element3DMaker())
        last = element3DMaker()(link, *exported);
    return const_reverse_iterator(std::move(last), link, filter);
}

Finish Model::getFinish(std::int32_t index) {
    ModelerAPI::Model* exported = getModel();
    if (exported && index >= 0 && index <= exported->GetMaterialNum()) {
        ModelerAPI::Material material;
        exported->GetMaterial(ModelerAPI::AttributeIndex(2, index, -2), &material);
        const std::int32_t texture = material.GetTextureIndex();
        if (texture == 0)
            return Finish(material, nullptr);
        if (texture > 0 && texture <= exported->GetTextureNum()) {
            ModelerAPI::Texture image;
            exported->GetTexture(ModelerAPI::AttributeIndex(2, texture, -2), &image);
            return Finish(material, &image);
        }
    }
    Finish finish;
    lookupFinish(finish, std::int16_t(index));
    return finish;
}

void Model::lookupFinish(Finish& finish, std::int16_t index) {
    // Reading the record now: a host error leaves the kind's blank record.
    Finish attribute{std::int32_t(std::uint16_t(index))};
    attribute.getRecord();
    finish = attribute;
}

std::shared_ptr<Projection> Model::getProjection() {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return nullptr;
    hostapi::ProjectionRecord record;
    if (services->getProjection(record) != hostapi::err::NoError)
        return nullptr;
    return Projection::fromHost(record);
}

hostapi::Result Model::setProjection(const Projection& projection) {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return hostapi::err::NoTableEntry;
    hostapi::ProjectionRecord record;
    projection.toHost(record);
    return services->setProjection(record);
}

} // namespace kestrova
