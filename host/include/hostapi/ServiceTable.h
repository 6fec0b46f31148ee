#pragma once
// The service table: what the host hands an add-on through its second entry export.
// Every host service is reached through one of the area interfaces below; each area is an
// abstract class implemented by the stand-in (host/standin). A new area is a new member at the
// end: existing members never move, so the core never changes.
#include "hostapi/Codes.h"

namespace hostapi {

struct MemoryServices;        // hostapi/Memory.h: pointers, handles, failure injection
struct UnicodeServices;       // hostapi/Unicode.h: the host's Unicode string and UTF-8 character services
class InputOutputServices;    // hostapi/InputOutput.h: files, folders, tree enumerator, file types
class CharConversionServices; // hostapi/CharConversion.h: code pages to and from UTF-16
class NumberFormatServices;   // hostapi/NumberFormats.h: the dialog manager's number texts
class FileDialogServices;     // hostapi/FileDialogs.h: the standard open and save dialogs
class SystemServices;         // hostapi/System.h: folders, registry, launch, key state, clock
struct PolygonServices;       // hostapi/Polygon2D.h: the polygon library (union, edge offset, resize)
class RequestServices;        // hostapi/Requests.h: the dispatchers by four-character code
class AddonServices;          // hostapi/AddonServices.h: keep-loaded, registration, report window, debug output
class ResourceServices;       // hostapi/Resources.h: the calling add-on's resources by (type, id)
class MenuServices;           // hostapi/Menus.h: menus and their handlers
class CommandServices;        // hostapi/Commands.h: commands served and called between add-ons
class NotificationServices;   // hostapi/Notifications.h: project notifications
class ModuleDataServices;     // hostapi/ModuleData.h: the add-on's data blocks in the project
class UndoServices;           // hostapi/Undo.h: the undoable command
class AlertServices;          // hostapi/Alerts.h: the alert box
class GuidServices;           // hostapi/Guid.h: new Guids
class ElementServices;        // hostapi/Elements.h: elements, databases, selection, element notifications
class DialogServices;         // hostapi/Dialogs.h: panels, items and their messages
class DrawingServices;        // hostapi/Drawing.h: native drawing contexts
class ProjectionServices;     // hostapi/Projection.h: the 3D projection and the model's bounds
class AttributeServices;      // hostapi/Attributes.h: the attribute tables
class ImageServices;          // hostapi/Images.h: images, pixel maps, pictures
class DialogItemServices;     // hostapi/DialogItems.h: tree views, mouse state, radio groups
class MessageLoopServices;    // hostapi/MessageLoop.h: tasks run later from the host's message loop

struct ServiceTable {
    MemoryServices* memory = nullptr;
    UnicodeServices* unicode = nullptr;
    // Further areas (requests by code, notifications, resources, alerts, ...) follow here.
    InputOutputServices* inputOutput = nullptr;
    CharConversionServices* charConversion = nullptr;
    NumberFormatServices* numberFormats = nullptr;
    FileDialogServices* fileDialogs = nullptr;
    SystemServices* system = nullptr;
    PolygonServices* polygons = nullptr;
    RequestServices* requests = nullptr;
    AddonServices* addon = nullptr;
    ResourceServices* resources = nullptr;
    MenuServices* menus = nullptr;
    CommandServices* commands = nullptr;
    NotificationServices* notifications = nullptr;
    ModuleDataServices* moduleData = nullptr;
    UndoServices* undo = nullptr;
    AlertServices* alerts = nullptr;
    GuidServices* guids = nullptr;
    ElementServices* elements = nullptr;
    DialogServices* dialogs = nullptr;
    DrawingServices* drawing = nullptr;
    ProjectionServices* projection = nullptr;
    AttributeServices* attributes = nullptr;
    ImageServices* images = nullptr;
    DialogItemServices* dialogItems = nullptr;
    MessageLoopServices* messageLoop = nullptr;
};

} // namespace hostapi
