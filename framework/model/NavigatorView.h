#pragma once
// Saved views: the view map's entries, a drawing shown with its view settings (own layer settings or a
// layer combination, transformation, renovation filter). The settings are read once ('GNVI') and
// shared by a view and its copies and clones.
#include <boost/shared_ptr.hpp>

#include <memory>

#include "model/NavigationData.h"

namespace kestrova {

class LayerCombination;
class LayerMap;
class Matrix4x4;

class View : public NavigationTarget {
public:
    // The host's view settings record; frees the handles it holds.
    class Container {
    public:
        Container() = default;
        Container(const Container&) = delete;
        Container& operator=(const Container&) = delete;
        ~Container();
        hostapi::NavigatorView record;
    };

    explicit View(const hostapi::NavigatorItem& record);
    // The view of another drawing made from a template: the template's record and settings.
    View(const View& source, const Drawing& drawing, const String& name, const String& id, int unused,
         const Storey* storey);
    // A new view of a drawing with fresh settings holding value.
    View(const Drawing& drawing, const String& name, const String& id, int value, const Storey* storey);
    View* clone() const override = 0;
    std::int32_t getMapType() const override { return 2; }
    // Reads the settings first, so that a view cleared to serve as a template keeps them.
    void clearGuid() override;
    // Stores the link in the record; gives the link's storey or null.
    virtual Storey* setLink(const DrawingLink& value);
    virtual DrawingLink getLink() const { return link; }

    Container* getSettings() const;
    bool hasSettings() const { return getSettings() != nullptr; }
    LayerCombination* getLayerCombination() const;
    LayerMap* getLayerMap(bool makeDefault) const;
    Matrix4x4 getTransformation() const;
    Guid getRenovationFilter() const;
    std::int32_t getSettingValue() const;
    void setSettingValue(std::int32_t value);
    Storey* getStorey() const;

private:
    void applyDrawing(const Drawing& drawing, const Storey* storey);

    // The settings once read, shared by the view and its copies and clones from the start, so that a
    // read through one is seen by all.
    struct Settings {
        bool read = false;
        std::unique_ptr<Container> container;
    };

    DrawingLink link;
    boost::shared_ptr<Settings> settings{new Settings};
};

template <class T> class DrawingView : public View {
public:
    using View::View;
    DrawingView* clone() const override { return new DrawingView(*this); }
};

class Plan;
class PlanView : public DrawingView<Plan> {
public:
    using DrawingView<Plan>::DrawingView;
    DrawingView<Plan>* clone() const override { return new DrawingView<Plan>(*this); }
};

} // namespace kestrova
