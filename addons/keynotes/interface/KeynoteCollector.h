#pragma once
// KeynoteCollector: the keynotes the project shows, merged into one list. It walks the views and
// layouts of the navigator, the drawings placed on layouts and the keynote labels in them; every label
// adds the keys its attachment holds that the database still has and that it does not hide, each key
// listed once, where its first label was met. It can also list every keynote of the database.
#include <memory>
#include <unordered_map>

#include "Src/Environment/Guid.h"

namespace kestrova {
class CadPolygon;
class Drawing;
class DrawingLink;
class Element;
class LayerMap;
class PlacedDrawing;
class ProgressWindow;
class View;
} // namespace kestrova

namespace keynotes {

class KeynoteDatabase;
class KeynoteList;
class KeynotesLabel;
class TaggedIndex;

class KeynoteCollector {
public:
    // Collects into output (the caller's; several collectors may fill it in turn). visibleOnly counts
    // only the labels the views show: the renovation filter, the layer map, the layout's hidden layers.
    // The database is the one the all-keynotes mode lists: the project's when none is given.
    KeynoteCollector(KeynoteList& output, bool visibleOnly, KeynoteDatabase* database = nullptr);

    // fromViews: the labels of every drawing of the project map, then those placed directly on each
    // layout of the layout book (no layer map, no boundary, the host's renovation filter; drawings
    // placed on layouts are not followed). Otherwise every keynote of the database that has a valid key
    // and is not cut, in keynote order, appended without a merge. The progress, when given, is stepped.
    void collectProject(bool fromViews, const std::shared_ptr<kestrova::ProgressWindow>& progress);
    // Every layout that is not a master layout; the current drawing is made current again at the end.
    void collectLayouts(const std::shared_ptr<kestrova::ProgressWindow>& progress);
    // The labels placed on the layout and those each drawing placed on it shows from its source view
    // (that view's layer map, renovation filter and the placed drawing's boundary).
    void collectLayout(kestrova::Drawing& layout);
    // The labels of one view's drawing: with a layer map, those it shows (visibleOnly); with a boundary,
    // those whose box overlaps it. A floor plan is read at the link's storey and left at its own.
    void collectView(const kestrova::DrawingLink& view, const kestrova::LayerMap* layers,
                     const kestrova::CadPolygon* boundary, const kestrova::Guid& renovationFilter);

    // The placed drawing's boundary in the view's coordinates (the caller owns it); null when the
    // drawing shows the whole view.
    static kestrova::CadPolygon* clipPolygon(const kestrova::View& view, const kestrova::PlacedDrawing& placed);
    // False when the map hides the label's layer or the layer of the outermost hotlink instance the
    // label lies in.
    static bool isShownInLayers(kestrova::Drawing& drawing, const kestrova::LayerMap& layers,
                                const kestrova::Element& label);

private:
    // The label's shown keys merged (with update) into the output.
    void addLabel(KeynotesLabel& label);
    // KeynoteList::merge with update and accept, not sorting, through an index of the output's Guids
    // that lives for this collector: the output changes only here meanwhile, so the list is the same.
    void merge(const KeynoteList& keys);
    // Whether the project's database holds the key's keynote and has not cut it, as removeMissing asks;
    // the answers are kept for this collector, as the database does not change meanwhile.
    bool isLive(const TaggedIndex& key);

    KeynoteDatabase* database;
    KeynoteList& output;
    bool visibleOnly;
    std::unordered_map<kestrova::Guid, std::size_t, kestrova::GuidHash> positions;
    bool indexed = false;
    KeynoteDatabase* keynotes = nullptr;
    bool liveChecked = false;
    std::unordered_map<kestrova::Guid, bool, kestrova::GuidHash> live;
};

} // namespace keynotes
