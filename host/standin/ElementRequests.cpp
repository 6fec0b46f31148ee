// The element requests of the dispatcher: 'GEFA' (an element by Guid from any database), 'RPAS' (the
// parameter script of an element's library part), the ID texts 'GCIS' and 'GEIS', a placed drawing's
// link 'GDLN', and the group,
// order and lock commands of the element tool family. They serve the element database.
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "hostapi/ElementRoles.h"
#include "hostapi/Guid.h"
#include "hostapi/Requests.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/Host.h"
#include "standin/Memory.h"
#include "standin/ShapePrimitives.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

ElementDatabase& database() {
    return elementAreas().elements;
}

} // namespace

void installElementRequests(Host& host) {
    Dispatcher& d = host.dispatcher();

    // p1 ElementRecord* (in: the header's Guid; out: the record), whatever the current database.
    d.add(Family::Database, code::ElementByGuid, [](Request& r) -> Result {
        auto* record = static_cast<hostapi::ElementRecord*>(r.p1);
        if (!record)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(record->header.guid);
        return database().getElement(*record);
    });
    // p1 ElementHeader* (the element): the stand-in's library parts have no scripts; a placed object,
    // label, door or window whose part has a behaviour runs it on the element's parameters, and a plan box it gives is
    // what 'CABO' answers from then on. An unknown element is refused.
    d.add(Family::Goodies, code::ParameterScript, [&host](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        if (!header)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(header->guid);
        ElementDatabase& db = database();
        const hostapi::ElementRecord* stored =
            db.contains(header->guid) ? std::as_const(db).stored(header->guid) : nullptr;
        if (!stored)
            return err::General;
        std::int32_t part = 0;
        PlacedElementRun run;
        if (stored->header.typeID == hostapi::elemtype::Object) {
            part = stored->object.libraryPartIndex;
            run.position = stored->object.position;
        } else if (stored->header.typeID == hostapi::elemtype::Label) {
            part = stored->label.libraryPartIndex;
        } else if (stored->header.typeID == hostapi::elemtype::Door ||
                   stored->header.typeID == hostapi::elemtype::Window) {
            part = stored->opening.libraryPartIndex;
        }
        std::vector<PartParameter>* parameters = part ? db.parameters(header->guid) : nullptr;
        if (parameters && host.library().runForPlaced(part, *parameters, run) && run.planBox) {
            const hostapi::Box& b = *run.planBox;
            db.setBox(header->guid, hostapi::Box3D{b.xMin, b.yMin, 0.0, b.xMax, b.yMax, 0.0});
        }
        return err::NoError;
    });
    // p1 const Guid*, p2 std::string* (out, UTF-8): the ID text, and the compound one (the ID text
    // after the reference id of a view's database and a colon; on the floor plan the ID text itself).
    for (std::uint32_t c : {code::ElementIdText, code::ChangeElementIdText})
        d.add(Family::Database, c, [c](Request& r) -> Result {
            auto* guid = static_cast<const hostapi::Guid*>(r.p1);
            auto* text = static_cast<std::string*>(r.p2);
            if (!guid || !text)
                return err::BadParameter;
            if (r.logged)
                r.args = hostapi::guidToText(*guid);
            return database().idText(*guid, c == code::ChangeElementIdText, *text);
        });
    // 'CABO': p1 const Guid*, p2 Box3D* (out).
    d.add(Family::Database, code::ElementBox3D, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* box = static_cast<hostapi::Box3D*>(r.p2);
        if (!guid || !box)
            return err::BadParameter;
        if (r.logged) // asked once per element by walks over whole views
            r.args = hostapi::guidToText(*guid);
        return database().elementBox(*guid, *box);
    });
    // 'GDLN': p1 const Guid* (a placed drawing), p2 DrawingLinkInfo* (out): kind 1 and the source view's
    // database Guid for a drawing placed from a view of the project; refused for other elements and for a
    // drawing without source.
    d.add(Family::Database, code::DrawingLinkInfo, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* info = static_cast<hostapi::DrawingLinkInfo*>(r.p2);
        if (!guid || !info)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(*guid);
        hostapi::ElementRecord record;
        record.header.guid = *guid;
        if (database().getElement(record) != err::NoError || record.header.typeID != hostapi::elemtype::Drawing ||
            record.drawing.source.kind == 0)
            return err::General;
        *info = hostapi::DrawingLinkInfo{1, record.drawing.source.databaseGuid};
        return err::NoError;
    });
    // 'NTOC': p1 const Guid*, p2 const std::int32_t* (node), p3 Coord3D* (out).
    d.add(Family::Goodies, code::SpecialPointCoord, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* node = static_cast<const std::int32_t*>(r.p2);
        auto* out = static_cast<hostapi::Coord3D*>(r.p3);
        if (!guid || !node || !out)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(*guid) + " " + std::to_string(*node);
        return database().nodeCoord(*guid, *node, *out);
    });
    // 'HGEL': p1 const std::map<Guid, RGBAColor>* (null: clear the highlight), p2 const bool* (wireframe).
    d.add(Family::Interface, code::HighlightElements, [](Request& r) -> Result {
        auto* table = static_cast<const std::map<hostapi::Guid, hostapi::RGBAColor>*>(r.p1);
        ElementDatabase& db = database();
        if (!table) {
            db.highlighted().clear();
            r.args = "clear";
            return err::NoError;
        }
        db.highlighted() = *table;
        db.highlightWireframe = r.p2 && *static_cast<const bool*>(r.p2);
        r.args = std::to_string(table->size()) + " elements";
        return err::NoError;
    });
    // The view: 'GSCL' p1 double* (out), 'CDRS' p1 const double* and p2 const bool*, 'PTOC' p1 Coord*
    // (a window point in, its model point out: modelPerPixel per pixel), 'GEX2' and 'GZOM' p1 Box*
    // (out: the box of every element of the current database; 'GEX2' of a layout its printable box), and the requests
    // without parameters (counted): 'DRDB', 'RBDB', 'DOOM', 'RBLD' (p1 the flag byte), 'ZOOM' (p1 Box* or null), 'DRWE'
    // (p1 ElementHeader*: a known element).
    d.add(Family::Database, code::GetDrawingScale, [](Request& r) -> Result {
        if (!r.p1)
            return err::BadParameter;
        *static_cast<double*>(r.p1) = database().drawingScale;
        return err::NoError;
    });
    d.add(Family::Database, code::ChangeDrawingScale, [](Request& r) -> Result {
        auto* scale = static_cast<const double*>(r.p1);
        if (!scale || !(*scale > 0))
            return err::BadParameter;
        database().drawingScale = *scale;
        return err::NoError;
    });
    d.add(Family::Database, code::PointToCoord, [](Request& r) -> Result {
        auto* point = static_cast<hostapi::Coord*>(r.p1);
        if (!point)
            return err::BadParameter;
        point->x *= database().modelPerPixel;
        point->y *= database().modelPerPixel;
        return err::NoError;
    });
    for (std::uint32_t c : {code::WholeExtent, code::ZoomExtent})
        d.add(Family::Database, c, [c](Request& r) -> Result {
            auto* box = static_cast<hostapi::Box*>(r.p1);
            if (!box)
                return err::BadParameter;
            // A layout's whole extent is its printable box, in the paper's millimetres.
            const DatabaseRegistry& views = database().registry();
            const DatabaseRef& current = views.current;
            const DatabaseEntry* sheet = c == code::WholeExtent && (current.kind == hostapi::dbkind::Layout ||
                                                                    current.kind == hostapi::dbkind::MasterLayout)
                                             ? views.find(current.kind, current.guid)
                                             : nullptr;
            if (sheet) {
                const hostapi::LayoutInfo& paper = sheet->layout.info;
                *box = hostapi::Box{paper.leftMargin, paper.bottomMargin, paper.width - paper.rightMargin,
                                    paper.height - paper.topMargin};
                return err::NoError;
            }
            if (c == code::ZoomExtent)
                if (auto zoom = database().zoomBoxes.find({current.kind, current.guid});
                    zoom != database().zoomBoxes.end()) {
                    *box = zoom->second;
                    return err::NoError;
                }
            *box = database().extent();
            return err::NoError;
        });
    for (const auto& entry :
         {std::pair{Family::Database, code::RedrawDatabase}, std::pair{Family::Database, code::RebuildDatabase},
          std::pair{Family::Automation, code::Doom}, std::pair{Family::Automation, code::Rebuild}}) {
        const auto c = entry.second;
        d.add(entry.first, c, [c](Request&) -> Result {
            ++database().viewRequests[c];
            // Rebuilding a section or elevation makes it show the model as it is now.
            if (c == code::RebuildDatabase || c == code::Rebuild) {
                const DatabaseRef& current = database().registry().current;
                database().showModelIn(hostapi::DatabaseId{current.kind, current.guid});
            }
            return err::NoError;
        });
    }
    // 'ZOOM' with a box zooms the current database's view to it, without one to fit its elements.
    d.add(Family::Automation, code::Zoom, [](Request& r) -> Result {
        ++database().viewRequests[code::Zoom];
        const DatabaseRef& current = database().registry().current;
        if (const auto* box = static_cast<const hostapi::Box*>(r.p1))
            database().zoomBoxes[{current.kind, current.guid}] = *box;
        else
            database().zoomBoxes.erase({current.kind, current.guid});
        return err::NoError;
    });
    d.add(Family::Database, code::DrawElement, [](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        if (!header)
            return err::BadParameter;
        ++database().viewRequests[code::DrawElement];
        return database().contains(header->guid) ? err::NoError : err::General;
    });
    namespace tool = hostapi::code;
    for (std::uint32_t c : {tool::Group, tool::Ungroup, tool::BringForward, tool::BringToFront, tool::SendBackward,
                            tool::SendToBack, tool::Lock, tool::Unlock})
        d.add(Family::ElementTool, c, [c, &host](Request& r) -> Result {
            auto** handle = static_cast<char**>(r.p1);
            auto* count = static_cast<const std::int32_t*>(r.p2);
            if (!handle || !count || *count <= 0)
                return err::BadParameter;
            const std::int64_t size = host.memory().getHandleSize(handle);
            if (size < std::int64_t(*count) * std::int64_t(sizeof(hostapi::ElementHeader)))
                return err::BadParameter;
            r.args = std::to_string(*count) + " elements";
            std::vector<hostapi::ElementHeader> headers(static_cast<std::size_t>(*count));
            std::memcpy(headers.data(), *handle, headers.size() * sizeof(hostapi::ElementHeader));
            const Result result = database().elementTool(headers, c);
            if (result == err::NoError)
                std::memcpy(*handle, headers.data(), headers.size() * sizeof(hostapi::ElementHeader));
            return result;
        });
    // 'EGCE' (element family): p1 const Guid*, p2 const std::int16_t* type, p3 std::vector<Guid>* (appended).
    d.add(Family::Element, code::ConnectedElements, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* type = static_cast<const std::int16_t*>(r.p2);
        auto* out = static_cast<std::vector<hostapi::Guid>*>(r.p3);
        if (!guid || !type || !out)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(*guid) + " " + std::to_string(*type);
        return database().connectedElements(*guid, *type, *out);
    });
    // 'EDEC' (element family): p1 const Guid*, p2 ElementDecomposer*.
    d.add(Family::Element, code::Decompose, [](Request& r) -> Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* decomposer = static_cast<hostapi::ElementDecomposer*>(r.p2);
        if (!guid || !decomposer)
            return err::BadParameter;
        if (r.logged)
            r.args = hostapi::guidToText(*guid);
        return database().decompose(*guid, *decomposer);
    });
    installElementRoleRequests(host);
    installShapePrimitiveRequests(host);
}

} // namespace standin
