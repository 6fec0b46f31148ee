// The request handlers of the core codes. Later areas add theirs the same way, from their own files.
#include <filesystem>
#include <sstream>

#include "standin/Host.h"
#include "standin/ParamLists.h"

namespace standin {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

// Registers a handler for each core request code. Parameters arrive as untyped pointers in p1 to
// p3, and a handler casts them to the record its code stands for, so a caller passing another
// record type goes unnoticed. A null pointer that the handler needs is answered with BadParameter
// before anything is written. The lambdas capture this Host and its model by reference, so the
// Host must stay at its address while the dispatcher can still call them. r.args receives a short
// text of the arguments.
void Host::installCoreRequests() {
    auto& d = dispatcher_;
    auto& m = model_;

    // The open project is tested before the pointer, so without a project the answer is NoProject
    // even when p1 is null.
    d.add(Family::Environment, code::ProjectInfo, [&m](Request& r) -> Result {
        if (!m.project.open)
            return err::NoProject;
        auto* info = static_cast<hostapi::ProjectInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        info->untitled = m.project.untitled;
        info->location = m.project.location;
        info->teamwork = m.project.teamwork;
        info->userId = m.project.userId;
        return err::NoError;
    });
    d.add(Family::Environment, code::ApplicationInfo, [&m](Request& r) -> Result {
        auto* info = static_cast<hostapi::ApplicationInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        info->language = m.language;
        return err::NoError;
    });
    d.add(Family::Environment, code::SpecialFolder, [&m](Request& r) -> Result {
        auto* req = static_cast<hostapi::SpecialFolderRequest*>(r.p1);
        if (!req)
            return err::BadParameter;
        // Set before the lookup, so the text names the folder even when the id is unknown. In that
        // case the caller's path is left as it was.
        r.args = "folder " + std::to_string(req->folderId);
        auto it = m.specialFolders.find(req->folderId);
        if (it == m.specialFolders.end())
            return err::General;
        req->path = it->second;
        return err::NoError;
    });
    d.add(Family::Environment, code::IsSuspendGroup, [&m](Request& r) -> Result {
        auto* on = static_cast<bool*>(r.p1);
        if (!on)
            return err::BadParameter;
        *on = m.groupsSuspended;
        return err::NoError;
    });
    // A toggle without parameters: two requests in a row restore the first state. A caller that
    // wants a definite state has to ask IsSuspendGroup first.
    d.add(Family::ElementTool, code::SuspendGroups, [&m](Request& r) -> Result {
        m.groupsSuspended = !m.groupsSuspended;
        r.args = m.groupsSuspended ? "now on" : "now off";
        return err::NoError;
    });
    d.add(Family::Environment, code::SelectTool, [this](Request& r) -> Result {
        auto* item = static_cast<hostapi::ToolBoxItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        r.args = "type " + std::to_string(item->typeId);
        pickTool(item->typeId, item->variation);
        return err::NoError;
    });
    d.add(Family::Environment, code::GetTool, [&m](Request& r) -> Result {
        auto* item = static_cast<hostapi::ToolBoxItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        *item = m.activeTool;
        return err::NoError;
    });
    // The steps run in a fixed order: the request is recorded, the script may cancel, the defaults
    // are updated, and last the add-ons' dialog decides.
    d.add(Family::Interface, code::ToolSettings, [this, &m](Request& r) -> Result {
        auto* item = static_cast<hostapi::ToolBoxItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        r.args = "type " + std::to_string(item->typeId);
        // Recorded before the script runs, so a cancelled opening is in the list too.
        m.toolSettingsOpened.push_back(*item);
        // A script that gives false ends the request here: the defaults stay unchanged and no
        // dialog is opened.
        if (m.toolSettingsScript && !m.toolSettingsScript(*item))
            return err::Cancelled;
        if (m.toolSettingsScript) // the script's settings are the new defaults
            toolDefaultsChanged(r.caller, item->typeId, item->variation);
        // The add-ons' pages of the tool: the settings dialog with them.
        if (const std::optional<bool> accepted = openToolSettingsDialog(item->typeId, item->variation))
            return *accepted ? err::NoError : err::Cancelled;
        // Reached when openToolSettingsDialog gives no value, that is, neither accepted nor
        // cancelled; this counts as success.
        return err::NoError;
    });

    // Menu items of the calling add-on's registered menus (1-based).
    auto menuItem = [&m](Request& r) -> MenuItemState* {
        // Shared by the three menu handlers below. Null covers a missing reference, a request
        // without a calling add-on, an unregistered menu and an index outside the menu; the
        // handlers answer all of these with BadParameter.
        auto* ref = static_cast<hostapi::MenuItemRef*>(r.p1);
        if (!ref || !r.caller)
            return nullptr;
        r.args = std::to_string(ref->menuResId) + "/" + std::to_string(ref->itemIndex);
        auto it = r.caller->menus().find(ref->menuResId);
        // With 4 items the indexes 1 to 4 pass, while 0 and 5 are refused. The test for less than
        // 1 must come before the cast, because a negative index would turn into a huge unsigned
        // number.
        if (it == r.caller->menus().end() || ref->itemIndex < 1 ||
            std::size_t(ref->itemIndex) > it->second.items.size())
            return nullptr;
        // The add-on's name is part of the key, so two add-ons using the same menu resource id
        // keep separate item states.
        return &m.menuItems[{r.caller->name(), ref->menuResId, ref->itemIndex}];
    };
    d.add(Family::Interface, code::GetMenuItemFlags, [menuItem](Request& r) -> Result {
        auto* item = menuItem(r);
        auto* flags = static_cast<std::int32_t*>(r.p2);
        if (!item || !flags)
            return err::BadParameter;
        *flags = item->flags;
        return err::NoError;
    });
    d.add(Family::Interface, code::SetMenuItemFlags, [menuItem](Request& r) -> Result {
        auto* item = menuItem(r);
        auto* flags = static_cast<std::int32_t*>(r.p2);
        if (!item || !flags)
            return err::BadParameter;
        item->flags = *flags;
        // Appends to the text menuItem has set: menu 100, item 2 and flags 1 give "100/2 flags 1".
        // Calling menuItem later would overwrite the addition.
        r.args += " flags " + std::to_string(*flags);
        return err::NoError;
    });
    d.add(Family::Interface, code::SetMenuItemText, [menuItem](Request& r) -> Result {
        auto* item = menuItem(r);
        auto* text = static_cast<const std::string*>(r.p2);
        if (!item || !text)
            return err::BadParameter;
        item->text = *text;
        r.args += " \"" + *text + "\"";
        return err::NoError;
    });
    d.add(Family::Interface, code::ChooseLayer, [&m](Request& r) -> Result {
        auto* choice = static_cast<hostapi::LayerChoice*>(r.p1);
        if (!choice)
            return err::BadParameter;
        // The queue holds the answers prepared in advance, one per request. An empty queue is
        // still NoError, so callers must look at chosen and not at the result; layerIndex is not
        // touched then.
        if (m.layerChoices.empty()) {
            choice->chosen = false;
            r.args = "[no queued choice: none chosen]";
            return err::NoError;
        }
        choice->layerIndex = m.layerChoices.front();
        m.layerChoices.pop_front();
        choice->chosen = true;
        r.args = "layer " + std::to_string(choice->layerIndex);
        return err::NoError;
    });

    d.add(Family::Automation, code::OpenProject, [this](Request& r) -> Result {
        auto* req = static_cast<hostapi::OpenRequest*>(r.p1);
        if (!req)
            return err::BadParameter;
        r.args = req->location;
        // An empty location, a missing file and a directory are all refused here, before the
        // reader or the project state is involved.
        if (req->location.empty() || !std::filesystem::is_regular_file(req->location))
            return err::BadFileName;
        // The reader is optional. Its error goes back to the caller unchanged, and openProject is
        // not reached, so it runs only after a successful read.
        if (projectReader) {
            const Result read = projectReader(req->location);
            if (read != err::NoError)
                return read;
        }
        openProject(req->location);
        return err::NoError;
    });
    d.add(Family::Automation, code::SaveProject, [this, &m](Request& r) -> Result {
        if (!m.project.open)
            return err::NoProject;
        auto* req = static_cast<hostapi::SaveRequest*>(r.p1);
        // The record is optional. Null or an empty location saves to the present place; a given
        // location becomes the project's own and ends its untitled state, before PreSave is
        // raised.
        if (req && !req->location.empty()) {
            m.project.location = req->location;
            m.project.untitled = false;
        }
        r.args = m.project.location;
        // A project that has never had a location cannot be saved without one; it is refused
        // before any event goes out.
        if (m.project.location.empty())
            return err::BadFileName;
        // PreSave comes before the writer, and Save follows only when the writer succeeded or none
        // is set. A failed write therefore gives PreSave without Save.
        raiseProjectEvent(hostapi::projectevent::PreSave);
        if (projectWriter) {
            const Result written = projectWriter(m.project.location);
            if (written != err::NoError)
                return written;
        }
        raiseProjectEvent(hostapi::projectevent::Save);
        return err::NoError;
    });
    d.add(Family::Database, code::RenovationFilter, [&m](Request& r) -> Result {
        auto* g = static_cast<hostapi::Guid*>(r.p1);
        if (!g)
            return err::BadParameter;
        *g = m.project.renovationFilter;
        return err::NoError;
    });

    // Command parameter lists.
    d.add(Family::Goodies, code::CreateParams, [this](Request& r) -> Result {
        auto** out = static_cast<hostapi::ParamList**>(r.p1);
        if (!out)
            return err::BadParameter;
        *out = newParamList();
        return err::NoError;
    });
    d.add(Family::Goodies, code::AppendParam, [this](Request& r) -> Result {
        auto* list = static_cast<hostapi::ParamList*>(r.p1);
        auto* p = static_cast<const hostapi::CommandParam*>(r.p2);
        // isParamList has to come first: the pointer comes from the caller and may be read only
        // after the host has recognised it as one of its lists. The type must lie between Text and
        // Real, both included.
        if (!isParamList(list) || !p || p->type < hostapi::paramtype::Text || p->type > hostapi::paramtype::Real)
            return err::BadParameter;
        r.args = "\"" + p->name + "\"";
        list->params.push_back(*p);
        return err::NoError;
    });
    d.add(Family::Goodies, code::CountParams, [this](Request& r) -> Result {
        auto* list = static_cast<hostapi::ParamList*>(r.p1);
        auto* n = static_cast<std::int32_t*>(r.p2);
        if (!isParamList(list) || !n)
            return err::BadParameter;
        *n = std::int32_t(list->params.size());
        return err::NoError;
    });
    d.add(Family::Goodies, code::GetParam, [this](Request& r) -> Result {
        auto* list = static_cast<hostapi::ParamList*>(r.p1);
        auto* index = static_cast<std::int32_t*>(r.p2);
        auto* out = static_cast<hostapi::CommandParam*>(r.p3);
        // The index is 1-based: in a list of 3, index 3 reads params[2], while 0 and 4 are
        // refused. The comparison with 1 protects the unsigned cast from negative values.
        if (!isParamList(list) || !index || !out || *index < 1 || std::size_t(*index) > list->params.size())
            return err::BadParameter;
        *out = list->params[std::size_t(*index) - 1];
        // The stored parameter still carries whatever index it had when it was appended, so the
        // position asked for replaces it in the copy handed out.
        out->index = *index;
        return err::NoError;
    });
    d.add(Family::Goodies, code::FreeParams, [this](Request& r) -> Result {
        auto* list = static_cast<hostapi::ParamList*>(r.p1);
        // Freeing null succeeds and does nothing, so callers can release unconditionally. A
        // non-null pointer that isParamList does not know is an error and is not freed.
        if (!list)
            return err::NoError;
        if (!isParamList(list))
            return err::BadParameter;
        freeParamList(list);
        return err::NoError;
    });
}

} // namespace standin
