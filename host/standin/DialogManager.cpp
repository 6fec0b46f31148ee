/*
 * Keeps dialogs, palettes and tab pages as plain data, without real windows, and plays scripted
 * user actions on them. Panels live in panels_ by id; deliver passes each message to a panel's
 * observer, logs it in messages_ and counts it against a limit that stops looping dialogs.
 * createDialog only prepares a panel: invoke then runs a modal one to its end, while
 * beginEventProcessing opens a palette whose actions are posted or queued. In both, a script is
 * taken after the Init message and its actions go through play. An observer can destroy panels
 * during a delivery, so panels are looked up again by id afterwards.
 */
#include "standin/DialogManager.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "hostapi/Guid.h"
#include "hostapi/Requests.h"
#include "hostapi/Unicode.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;
namespace dgmsg = hostapi::dgmsg;
namespace dgpanel = hostapi::dgpanel;

namespace {

// A text cut to at most maxLength bytes at a character border (0: no limit).
std::string cutText(const std::string& text, std::int32_t maxLength) {
    if (maxLength <= 0 || std::int32_t(text.size()) <= maxLength)
        return text;
    std::size_t end = std::size_t(maxLength);
    // text[end] is the first byte to be cut off. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so the cut moves back to that character's lead byte. With the
    // bytes 61 C3 A9 and a limit of 2, text[2] is A9, so end becomes 1 and only 61 is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The code points of a UTF-8 text (a byte that starts no well-formed character stands for itself).
std::vector<std::pair<std::u16string, std::string>> characters(const std::string& text) {
    std::vector<std::pair<std::u16string, std::string>> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 110xxxxx starts two bytes, 1110xxxx three and 11110xxx
        // four. Everything else, a stray continuation byte included, counts as one byte.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A character cut off by the end of the text is taken byte by byte, which keeps the reads
        // below inside the string.
        if (i + n > text.size())
            n = 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Each further byte then adds six bits.
        std::uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        std::u16string units;
        // Code points above 0xFFFF need two UTF-16 units. For 0x1F600 the rest is 0xF600, which
        // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. Both units stay paired with
        // the one UTF-8 piece, so typeText can accept or drop the character as a whole.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(char16_t(0xD800 + (cp >> 10)));
            units.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(char16_t(cp));
        }
        out.emplace_back(units, text.substr(i, n));
        i += n;
    }
    return out;
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The classic locale keeps the decimal sign a point whatever the global locale is, so log lines
// compare equal between machines. The stream's default precision of six digits applies: 1234567 is
// written as 1.23457e+06.
std::string number(double v) {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << v;
    return o.str();
}

} // namespace

// ---- panels and their resources

DialogManager::Panel* DialogManager::find(std::int16_t panelId) {
    auto it = panels_.find(panelId);
    return it == panels_.end() ? nullptr : it->second.get();
}

const DialogManager::Panel* DialogManager::find(std::int16_t panelId) const {
    auto it = panels_.find(panelId);
    return it == panels_.end() ? nullptr : it->second.get();
}

bool DialogManager::isOpen(std::int16_t panelId) const {
    const Panel* p = find(panelId);
    return p && p->open;
}

void DialogManager::log(const void* owner, const std::string& service, const std::string& args, Result answer) const {
    if (logger)
        logger(owner, service, args, answer);
}

void DialogManager::defineDialog(std::int16_t resourceId, std::vector<hostapi::DialogItem> items, std::string title) {
    hostapi::DialogTemplate t;
    t.title = std::move(title);
    t.items = std::move(items);
    // The dialog is made large enough for its items plus a margin of 10: an item whose right edge
    // is at 200 asks for a width of at least 210. The template's initial width and height act as
    // the lower bound.
    for (const auto& i : t.items) {
        t.width = std::max(t.width, i.rect.right + 10);
        t.height = std::max(t.height, i.rect.bottom + 10);
    }
    // A second definition with the same id replaces the first. Panels already made are unaffected,
    // because loadTemplate copies the template into them.
    templates_[resourceId] = std::move(t);
}

// Builds a modal panel straight from the given items, without a template lookup. It has no
// observer and is not open yet: attachObserver has to come before invoke if the Init message is to
// reach someone.
std::int16_t DialogManager::createHostDialog(std::int16_t scriptResourceId, std::string title, std::int32_t width,
                                             std::int32_t height, std::vector<hostapi::DialogItem> items) {
    auto panel = std::make_unique<Panel>();
    panel->kind = dgpanel::Modal;
    panel->resourceId = scriptResourceId;
    panel->title = std::move(title);
    panel->width = width;
    panel->height = height;
    panel->items = std::move(items);
    const std::int16_t id = panel->id = newId();
    panels_[id] = std::move(panel);
    log(nullptr, "createDialog", "host " + std::to_string(scriptResourceId) + " -> " + std::to_string(id), 0);
    return id;
}

// Looks for the layout in the templates set by defineDialog first and in the module's resources
// second, so a defined template overrides a module's resource of the same id. With a module, a
// missing or undecodable resource answers false. With neither template nor module the answer is
// true and the panel keeps its initial contents, which lets openPanel work for ids without a
// layout.
bool DialogManager::loadTemplate(const hostapi::ResourceModule* module, std::int16_t resourceId, Panel& panel) {
    const hostapi::DialogTemplate* found = nullptr;
    // Declared outside the loop because found points into it until the copy at the end.
    std::optional<hostapi::DialogTemplate> decoded;
    if (auto t = templates_.find(resourceId); t != templates_.end()) {
        found = &t->second;
    } else if (module) {
        for (std::uint32_t i = 0; i < module->count; ++i) {
            const hostapi::ResourceEntry& e = module->entries[i];
            if (e.type == hostapi::DialogResourceType && e.id == resourceId) {
                decoded = hostapi::dialogresource::decode(e.data, e.size);
                if (!decoded)
                    return false;
                found = &*decoded;
                break;
            }
        }
        if (!found)
            return false;
        // Help texts come from a separate string list resource with the dialog's id. They are
        // optional, and they are read only when the layout came from the module, not from a
        // defined template.
        for (std::uint32_t i = 0; i < module->count; ++i) {
            const hostapi::ResourceEntry& e = module->entries[i];
            if (e.type == hostapi::fourCC("DLGH") && e.id == resourceId)
                panel.helpTexts = decodeStringList(e.data, e.size);
        }
    }
    if (found) {
        panel.title = found->title;
        panel.items = found->items;
        panel.width = found->width;
        panel.height = found->height;
        for (auto& item : panel.items)
            if (item.kind == hostapi::dgitem::Button && !item.text.empty())
                item.text = item.text;
    }
    return true;
}

std::int16_t DialogManager::newId() {
    // Panel ids start at 1 and are not reused while the manager lives.
    return ++nextPanelId_;
}

// Opens a panel in one step, with its observer set from the start. Unlike invoke and
// beginEventProcessing it sends no Init message, takes no script, makes no record and does not
// enter the panel in zOrder_, so getActiveWindow does not report it until something raises it.
Result DialogManager::openPanel(std::int16_t resourceId, hostapi::PanelObserver* observer, std::int16_t& panelId) {
    auto panel = std::make_unique<Panel>();
    panel->resourceId = resourceId;
    panel->observer = observer;
    loadTemplate(nullptr, resourceId, *panel);
    panel->open = true;
    panel->visible = true;
    panelId = panel->id = newId();
    panels_[panelId] = std::move(panel);
    log(nullptr, "openPanel", "resource " + std::to_string(resourceId) + " -> " + std::to_string(panelId), 0);
    return err::NoError;
}

// Removes the panel outright: no Closed message, no record and no stored place. The dialog paths
// use closePanelNow and destroyDialog for those.
Result DialogManager::closePanel(std::int16_t panelId) {
    const bool erased = panels_.erase(panelId) != 0;
    log(nullptr, "closePanel", std::to_string(panelId), erased ? 0 : err::General);
    return erased ? err::NoError : err::General;
}

Result DialogManager::attachObserver(std::int16_t panelId, hostapi::PanelObserver* observer) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->observer = observer;
    return err::NoError;
}

// The panel stays usable without an observer; deliver then only logs the messages and answers 0.
Result DialogManager::detachObserver(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->observer = nullptr;
    return err::NoError;
}

// Prepares a dialog but leaves it closed and without an observer. The usual order is createDialog,
// attachObserver, then invoke for a modal dialog or beginEventProcessing for a palette, and
// destroyDialog at the end.
Result DialogManager::createDialog(const hostapi::ResourceModule* module, std::int16_t resourceId, std::int32_t kind,
                                   const hostapi::Guid* paletteGuid, std::int16_t& panelId) {
    const void* owner = ownerOf ? ownerOf(module) : nullptr;
    std::string args = (kind == dgpanel::Modal ? "modal " : "palette ") + std::to_string(resourceId);
    auto panel = std::make_unique<Panel>();
    // Whatever is not modal is treated as a palette, so the later checks on kind meet just these
    // two values for dialogs made here.
    panel->kind = kind == dgpanel::Modal ? dgpanel::Modal : dgpanel::Palette;
    panel->resourceId = resourceId;
    panel->owner = owner;
    panel->module = module;
    // The layout is loaded before an id is drawn, so a failed creation uses up no id and leaves
    // panels_ untouched. The caller gets 0, which no panel has, since ids start at 1.
    if (!loadTemplate(module, resourceId, *panel)) {
        panelId = 0;
        log(owner, "createDialog", args + " [no such dialog resource]", err::General);
        return err::General;
    }
    // A palette with a GUID comes back where it last was: closePanelNow and destroyDialog store
    // the position under the GUID, and it is restored here. A palette seen for the first time
    // keeps the initial position.
    if (paletteGuid && !paletteGuid->isNull() && panel->kind == dgpanel::Palette) {
        panel->hasGuid = true;
        panel->guid = *paletteGuid;
        if (auto place = places_.find(*paletteGuid); place != places_.end()) {
            panel->x = place->second.first;
            panel->y = place->second.second;
        }
        args += " guid " + hostapi::guidToText(*paletteGuid);
    }
    panelId = panel->id = newId();
    panels_[panelId] = std::move(panel);
    log(owner, "createDialog", args + " -> " + std::to_string(panelId), 0);
    return err::NoError;
}

// Removes a dialog together with its tab pages, without sending a message. The owner is copied
// first because the log call comes after the panel has been freed.
Result DialogManager::destroyDialog(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    const void* owner = p->owner;
    if (p->hasGuid)
        places_[p->guid] = {p->x, p->y};
    // The ids are gathered first and erased in a second pass, since erasing from panels_ while
    // looping over it would invalidate the iterator in use.
    std::vector<std::int16_t> gone{panelId};
    for (const auto& [id, other] : panels_)
        if (other->kind == dgpanel::TabPage && other->parent == panelId)
            gone.push_back(id);
    for (std::int16_t id : gone) {
        panels_.erase(id);
        zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), id), zOrder_.end());
    }
    log(owner, "destroyDialog", std::to_string(panelId), 0);
    return err::NoError;
}

// Creates the panel behind one page of a tab item and enters its id in that item's page list. Page
// numbers count from 1. The page counts as open at once, so play accepts actions for it, while its
// being on view is decided by pageShown. On failure pageId stays 0.
Result DialogManager::createTabPage(const hostapi::ResourceModule* module, std::int16_t panelId, std::int16_t tabItemId,
                                    std::int16_t pageNumber, std::int16_t resourceId, std::int16_t& pageId) {
    pageId = 0;
    hostapi::DialogItem* tab = findItem(panelId, tabItemId);
    const void* owner = ownerOf ? ownerOf(module) : nullptr;
    const std::string args = std::to_string(panelId) + " item " + std::to_string(tabItemId) + " page " +
                             std::to_string(pageNumber) + " resource " + std::to_string(resourceId);
    if (!tab || (tab->kind != hostapi::dgitem::TabControl && tab->kind != hostapi::dgitem::SimpleTab) ||
        pageNumber < 1) {
        log(owner, "createTabPage", args, err::General);
        return err::General;
    }
    auto page = std::make_unique<Panel>();
    page->kind = dgpanel::TabPage;
    page->resourceId = resourceId;
    page->owner = owner;
    page->module = module;
    page->parent = panelId;
    page->tabItem = tabItemId;
    page->pageNumber = pageNumber;
    page->open = true;
    if (!loadTemplate(module, resourceId, *page)) {
        log(owner, "createTabPage", args + " [no such resource]", err::General);
        return err::General;
    }
    pageId = page->id = newId();
    // Pages may be created in any order, so the list grows as needed: creating page 3 on a tab
    // with one page makes three entries, and entry 2 receives the id. The gap keeps an entry
    // without a panel until its own page is made.
    if (std::int32_t(tab->pages.size()) < pageNumber)
        tab->pages.resize(std::size_t(pageNumber));
    tab->pages[std::size_t(pageNumber - 1)].panelId = pageId;
    panels_[pageId] = std::move(page);
    log(owner, "createTabPage", args + " -> " + std::to_string(pageId), 0);
    return err::NoError;
}

// Answers 0 for an unknown id and for a panel that is not a tab page; 0 is no valid panel id.
std::int16_t DialogManager::getParentDialog(std::int16_t pageId) {
    const Panel* p = find(pageId);
    return p && p->kind == dgpanel::TabPage ? p->parent : 0;
}

std::int32_t DialogManager::getFixPoint(std::int16_t panelId) {
    const Panel* p = find(panelId);
    return p ? p->fixPoint : 0;
}

Result DialogManager::setFixPoint(std::int16_t panelId, std::int32_t fixPoint) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->fixPoint = fixPoint;
    return err::NoError;
}

// ---- recording

void DialogManager::record(const Panel& panel, bool atOpen) {
    // The record is a copy, so what the dialog showed at opening and at closing stays available
    // after later changes and after the panel is destroyed. It is stored before onRecord is
    // called, so the callback already finds it in the list.
    DialogRecord r;
    r.panelId = panel.id;
    r.resourceId = panel.resourceId;
    r.atOpen = atOpen;
    r.title = panel.title;
    r.items = panel.items;
    r.helpTexts = panel.helpTexts;
    if (logs()) { // the log line, made only for a logger that keeps it
        std::ostringstream args;
        args << panel.id << " resource " << panel.resourceId << " " << quote(panel.title);
        for (const auto& i : panel.items)
            args << "; " << i.id << " " << quote(i.text) << " " << number(i.value) << (i.enabled ? "" : " disabled")
                 << (i.visible ? "" : " hidden");
        log(panel.owner, atOpen ? "dialog opened" : "dialog closed", args.str(), 0);
    }
    records_.push_back(std::move(r));
    if (onRecord)
        onRecord(records_.back());
}

// The newest panel made from a resource, open or not. Records are searched as well because a
// destroyed dialog is gone from panels_ but may have left records. Ids only grow between resets,
// so the larger id is the later panel. Answers 0 when there is none.
std::int16_t DialogManager::lastPanelOf(std::int16_t resourceId) const {
    std::int16_t last = 0;
    for (const auto& [id, p] : panels_)
        if (p->resourceId == resourceId)
            last = id;
    for (const auto& r : records_)
        if (r.resourceId == resourceId && r.panelId > last)
            last = r.panelId;
    return last;
}

// The const_cast only reuses the lookup in findItem, which changes nothing. The pointer reaches
// into the panel's item list and is valid only as long as that panel and its list stay as they
// are.
const hostapi::DialogItem* DialogManager::item(std::int16_t panelId, std::int16_t itemId) const {
    return const_cast<DialogManager*>(this)->findItem(panelId, itemId);
}

// Help texts are matched to items by position: item 3 has the text at index 2. Ids below 1 or past
// the end of the list give an empty text.
std::string DialogManager::helpText(std::int16_t panelId, std::int16_t itemId) const {
    const Panel* p = find(panelId);
    if (!p || itemId < 1 || std::size_t(itemId) > p->helpTexts.size())
        return {};
    return p->helpTexts[std::size_t(itemId) - 1];
}

namespace {
// Walks a string list's texts in order (a count, then NUL-ended texts) until visit answers false.
template <class Visit> void walkStringList(const void* data, std::uint32_t size, Visit visit) {
    // The block starts with a four-byte count in the machine's byte order. A count of 2 followed
    // by "ab" and "c", each with its NUL, takes 9 bytes: the texts begin at 4 and 7, and the walk
    // ends at 9.
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < 4)
        return;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes, 4);
    std::size_t at = 4;
    // Both limits matter: a count larger than the texts present ends at the block's end, and
    // strnlen is bounded by the bytes left, so a last text without its NUL is still read
    // correctly.
    for (std::uint32_t i = 0; i < count && at < size; ++i) {
        const char* s = reinterpret_cast<const char*>(bytes + at);
        const std::size_t n = strnlen(s, size - at);
        if (!visit(i, s, n))
            return;
        at += n + 1;
    }
}
} // namespace

std::vector<std::string> decodeStringList(const void* data, std::uint32_t size) {
    std::vector<std::string> items;
    walkStringList(data, size, [&](std::uint32_t, const char* s, std::size_t n) {
        items.emplace_back(s, n);
        return true;
    });
    return items;
}

// Here place counts from 0. An empty text at that place is a found value, while a place past the
// end gives no value, so callers can tell the two apart. The walk stops at the match and copies no
// other text.
std::optional<std::string> decodeStringAt(const void* data, std::uint32_t size, std::size_t place) {
    std::optional<std::string> found;
    walkStringList(data, size, [&](std::uint32_t i, const char* s, std::size_t n) {
        if (i != place)
            return true;
        found.emplace(s, n);
        return false;
    });
    return found;
}

// ---- deliveries

std::int32_t DialogManager::deliver(std::int16_t panelId, std::int32_t code, std::int16_t itemId, std::uint64_t value,
                                    bool counted) {
    // The message is logged on every path, but on the normal one only after the observer has
    // answered, because the answer is part of the entry. Messages that an observer causes while
    // handling another therefore stand before the outer one in messages_.
    DeliveredMessage logged{code, panelId, itemId, value, 0};
    Panel* p = find(panelId);
    // Without a panel or an observer the message is logged with answer 0. It does not count
    // against the limit, as nobody could loop on it.
    if (!p || !p->observer) {
        messages_.push_back(logged);
        return 0;
    }
    // A tab page's notifications count on its dialog, so a loop that bounces between pages reaches
    // the same limit as one within the dialog. A page whose parent is gone counts for itself.
    Panel* dialog = p->kind == dgpanel::TabPage ? find(p->parent) : p;
    if (!dialog)
        dialog = p;
    if (counted)
        ++dialog->notifications;
    // The delivery that reaches the limit still goes through and the next one is refused. The
    // aborted flag makes the note and the fault appear once, although every further message ends
    // here until the count is reset. Refusing the messages is what ends the recursion; runModal
    // then sees the flag and closes the dialog.
    if (dialog->notifications > NotificationLimit) {
        if (!dialog->aborted) {
            dialog->aborted = true;
            dialog->endNote = "looping dialog aborted";
            log(dialog->owner, "abort", std::to_string(dialog->id) + " [looping dialog aborted]", 0);
            fault(*dialog, "aborted as looping: one action caused more than " + std::to_string(NotificationLimit) +
                               " notifications");
        }
        messages_.push_back(logged);
        return 0;
    }
    // Copied because the observer may detach itself or destroy the panel while it handles the
    // message. After the call p and dialog must not be used any more; the code below works with
    // ids and local values.
    hostapi::PanelObserver* observer = p->observer;
    const hostapi::DialogMessage message{code, panelId, itemId, value};
    std::int32_t answer = 0;
    const auto body = [&]() -> Result {
        answer = observer->panelMessage(message);
        return 0;
    };
    // The depth tells nested deliveries from the outermost one. The body writes to the local
    // answer by reference, so a scheduler has to finish running it before it returns.
    ++deliveryDepth_;
    if (scheduler)
        scheduler(p->owner, "dialog", body);
    else
        body();
    --deliveryDepth_;
    logged.answer = answer;
    messages_.push_back(logged);
    // Updates gathered during nested deliveries wait until the outermost one is over, so they are
    // not sent into the middle of an observer's work.
    if (deliveryDepth_ == 0 && !pendingUpdates_.empty())
        flushUserItemUpdates();
    return answer;
}

std::int32_t DialogManager::sendMessage(std::int16_t panelId, std::int32_t code, std::int16_t itemId,
                                        std::uint64_t value) {
    return deliver(panelId, code, itemId, value);
}

// The record travels as an address in the message value, and being passed by reference it carries
// the observer's changes back to the caller. It lives no longer than the call, so the value kept
// in messages_ must not be followed later.
std::int32_t DialogManager::dragAndDrop(std::int16_t panelId, std::int16_t itemId, hostapi::DragRecord& record) {
    return sendMessage(panelId, dgmsg::DragDrop, itemId, reinterpret_cast<std::uintptr_t>(&record));
}

// The record is taken by value, so the observer works on a local copy and its changes do not reach
// the caller; only the answer does. The resize function below does the same.
std::int32_t DialogManager::listHeader(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                                       hostapi::ListHeaderRecord record) {
    return sendMessage(panelId, code, itemId, reinterpret_cast<std::uintptr_t>(&record));
}

std::int32_t DialogManager::resize(std::int16_t panelId, hostapi::ResizeRecord record) {
    return sendMessage(panelId, dgmsg::Resize, 0, reinterpret_cast<std::uintptr_t>(&record));
}

bool DialogManager::typeCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character) {
    return deliverCharacter(panelId, itemId, character, true);
}

// The observer rejects a character by setting deny in the record, not through its answer. With
// counted false the message is still delivered but does not add to the dialog's notification
// count.
bool DialogManager::deliverCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character, bool counted) {
    hostapi::CharEnterRecord record;
    record.charCode = std::uint16_t(character);
    deliver(panelId, dgmsg::CharEntered, itemId, reinterpret_cast<std::uintptr_t>(&record), counted);
    return !record.deny;
}

// The drawing area has the size of the item's rectangle: one from left 10 to right 110 gives a
// width of 100. For an unknown item the message is still sent, with the record's initial size.
std::int32_t DialogManager::updateUserItem(std::int16_t panelId, std::int16_t itemId, bool withSurface) {
    hostapi::UserItemUpdate update;
    update.panelId = panelId;
    update.itemId = itemId;
    update.sourceItemId = itemId;
    update.hasSurface = withSurface;
    if (const hostapi::DialogItem* item = findItem(panelId, itemId)) {
        update.width = item->rect.right - item->rect.left;
        update.height = item->rect.bottom - item->rect.top;
    }
    return sendMessage(panelId, dgmsg::UserItemUpdate, itemId, reinterpret_cast<std::uintptr_t>(&update));
}

// ---- modal dialogs and palettes

void DialogManager::raiseFront(std::int16_t panelId) {
    // The back of zOrder_ is the front-most panel. Removing the id first keeps it from standing
    // there twice: raising 3 in 3, 5, 7 gives 5, 7, 3.
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), panelId), zOrder_.end());
    zOrder_.push_back(panelId);
}

// Hands the panel the first unused script that matches and marks it as taken. Two scripts for one
// resource thus serve its first and second opening in the order they were added. Without a match
// the panel keeps the script it has, which is normally empty.
void DialogManager::takeScript(Panel& panel) {
    for (auto& [script, taken] : scripts_) {
        if (taken)
            continue;
        // A script names its dialog by resource id; with id 0 it is matched by title. Since this
        // runs after Init, a title set by the observer during Init is the one compared.
        const bool match = script.resourceId != 0 ? script.resourceId == panel.resourceId : script.title == panel.title;
        if (match) {
            taken = true;
            panel.script.assign(script.actions.begin(), script.actions.end());
            return;
        }
    }
}

std::size_t DialogManager::unusedScripts() const {
    return std::size_t(std::count_if(scripts_.begin(), scripts_.end(), [](const auto& s) { return !s.second; }));
}

// Runs a modal dialog from opening to closing and returns when it is over. It accepts only a modal
// panel that is not open, so a dialog cannot be invoked again from within its own run. The result
// is NoError for a cancelled or aborted dialog too; accepted tells the difference.
Result DialogManager::invoke(std::int16_t panelId, bool& accepted) {
    accepted = false;
    Panel* p = find(panelId);
    if (!p || p->kind != dgpanel::Modal || p->open) {
        log(p ? p->owner : nullptr, "invoke", std::to_string(panelId), err::General);
        return err::General;
    }
    log(p->owner, "invoke", std::to_string(panelId) + " resource " + std::to_string(p->resourceId), 0);
    p->open = true;
    p->visible = true;
    // The flags of an earlier run are cleared, since the same panel may be invoked more than once.
    p->ended = p->accepted = p->aborted = false;
    p->notifications = 0;
    raiseFront(panelId);
    // Init comes before the script and the record, so the observer can fill the items first and
    // the opening record shows what a user would see. The observer may also destroy the dialog
    // here, hence the new lookup.
    deliver(panelId, dgmsg::Init, 0, 0);
    if ((p = find(panelId)) == nullptr)
        return err::General;
    takeScript(*p);
    record(*p, true);
    runModal(panelId);
    if ((p = find(panelId)) == nullptr)
        return err::General;
    // An abort wins over an acceptance that was given before it.
    accepted = p->accepted && !p->aborted;
    return err::NoError;
}

// Each turn handles one thing, in a fixed order: an end or abort first, then a waiting close
// request, then the next scripted action. The panel is looked up anew on every turn because each
// delivery may have destroyed it. If it has vanished or is no longer open, there is nothing left
// to close and the loop just returns.
void DialogManager::runModal(std::int16_t panelId) {
    for (;;) {
        Panel* p = find(panelId);
        if (!p || !p->open)
            return;
        if (p->aborted || p->ended)
            break;
        // Close requests go before the script, so a request posted by an action is settled before
        // the next action plays. Close carries 1 for response 1 and 0 for response 2. A non-zero
        // answer ends the dialog; an answer of 0 is a veto and the script goes on.
        if (!p->closeRequests.empty()) {
            const std::int16_t response = p->closeRequests.front();
            p->closeRequests.pop_front();
            const std::int32_t answer = deliver(panelId, dgmsg::Close, 0, response == 1 ? 1 : 0);
            if ((p = find(panelId)) == nullptr)
                return;
            if (answer != 0 && !p->aborted) {
                p->ended = true;
                p->accepted = response == 1;
            }
            continue;
        }
        if (p->script.empty()) {
            // Never hangs: a dialog whose script ran out is cancelled, and aborted when that is vetoed.
            const std::int32_t answer = deliver(panelId, dgmsg::Close, 0, 0);
            if ((p = find(panelId)) == nullptr)
                return;
            if (p->aborted)
                break;
            if (answer != 0) {
                p->ended = true;
                p->accepted = false;
                p->endNote = "script ended, dialog cancelled";
            } else {
                p->aborted = true;
                p->endNote = "script ended, dialog aborted";
                fault(*p, "aborted: the script ended and the dialog refused to be cancelled");
            }
            log(p->owner, "script", std::to_string(panelId) + " [" + p->endNote + "]", 0);
            break;
        }
        // Copied and removed before it is played, because play can clear the script or lead to the
        // panel being destroyed, and a reference into the queue would then dangle.
        const DialogAction action = p->script.front();
        p->script.pop_front();
        play(panelId, action);
    }
    closePanelNow(panelId);
}

// The common end of modal dialogs and palettes. The closing record is made first, while the panel
// is still open and its items are as the user left them.
void DialogManager::closePanelNow(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || !p->open)
        return;
    record(*p, false);
    // The panel is marked closed before the Closed message goes out, so a handler that asks again
    // to end the palette or abort the dialog is refused and no second Closed follows. The message
    // is the last step because the observer may destroy the panel in it.
    p->open = false;
    p->visible = false;
    p->script.clear();
    p->closeRequests.clear();
    if (p->hasGuid)
        places_[p->guid] = {p->x, p->y};
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), panelId), zOrder_.end());
    deliver(panelId, dgmsg::Closed, 0, 0);
}

// Only marks the dialog; runModal closes it on its next turn, without asking the observer through
// Close. A note already set, such as that of the looping check, is kept as the more precise
// reason.
Result DialogManager::abort(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || p->kind != dgpanel::Modal || !p->open) {
        log(p ? p->owner : nullptr, "abort", std::to_string(panelId), err::General);
        return err::General;
    }
    p->aborted = true;
    if (p->endNote.empty())
        p->endNote = "aborted";
    log(p->owner, "abort", std::to_string(panelId), 0);
    return err::NoError;
}

// Queues a request for runModal and does not ask the observer itself, so it can be called from
// inside a message handler. Response 1 accepts, 2 cancels, and other values are refused.
Result DialogManager::postCloseRequest(std::int16_t panelId, std::int16_t response) {
    Panel* p = find(panelId);
    const bool ok = p && p->kind == dgpanel::Modal && p->open && (response == 1 || response == 2);
    log(p ? p->owner : nullptr, "postCloseRequest", std::to_string(panelId) + " " + std::to_string(response),
        ok ? 0 : err::General);
    if (!ok)
        return err::General;
    p->closeRequests.push_back(response);
    return err::NoError;
}

// Opens a palette and returns while it is still open; endEventProcessing closes it. The order of
// Init, script and record is that of invoke.
Result DialogManager::beginEventProcessing(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || p->kind != dgpanel::Palette || p->open) {
        log(p ? p->owner : nullptr, "beginEventProcessing", std::to_string(panelId), err::General);
        return err::General;
    }
    log(p->owner, "beginEventProcessing", std::to_string(panelId), 0);
    p->open = true;
    p->notifications = 0;
    raiseFront(panelId);
    deliver(panelId, dgmsg::Init, 0, 0);
    // An observer that closes or destroys its palette during Init has not caused an error, so the
    // answer stays NoError, but no script is taken and no opening record is made.
    if ((p = find(panelId)) == nullptr || !p->open)
        return err::NoError;
    takeScript(*p);
    record(*p, true);
    // Palette actions run from the event loop, one task per action.
    while (!p->script.empty()) {
        // The task keeps the panel's id and a copy of the action, not a pointer, because the
        // palette may be gone by the time it runs; play then finds no open panel and does nothing.
        // Without a poster the actions wait in paletteActions_ for runPaletteActions.
        DialogAction action = p->script.front();
        p->script.pop_front();
        if (poster) {
            poster(p->owner, "palette " + std::to_string(panelId) + " action",
                   [this, panelId, action] { play(panelId, action); });
        } else {
            paletteActions_.emplace_back(panelId, action);
        }
    }
    return err::NoError;
}

// Plays the queued palette actions in order, those added while it runs included. The number
// returned counts the actions taken from the queue, also those that did nothing because their
// palette was closed.
int DialogManager::runPaletteActions() {
    int n = 0;
    while (!paletteActions_.empty()) {
        auto [id, action] = paletteActions_.front();
        paletteActions_.pop_front();
        play(id, action);
        ++n;
    }
    return n;
}

Result DialogManager::endEventProcessing(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || p->kind != dgpanel::Palette || !p->open) {
        log(p ? p->owner : nullptr, "endEventProcessing", std::to_string(panelId), err::General);
        return err::General;
    }
    log(p->owner, "endEventProcessing", std::to_string(panelId), 0);
    closePanelNow(panelId);
    return err::NoError;
}

// The reference -32768 means in front of the other panels; any other reference leaves the order as
// it is and only shows in the log. Showing does not open a panel, and isVisible stays false until
// it is open.
Result DialogManager::show(std::int16_t panelId, std::int16_t reference) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->visible = true;
    if (reference == -32768)
        raiseFront(panelId);
    log(p->owner, "show", std::to_string(panelId) + " " + std::to_string(reference), 0);
    return err::NoError;
}

Result DialogManager::hide(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->visible = false;
    log(p->owner, "hide", std::to_string(panelId), 0);
    return err::NoError;
}

Result DialogManager::activate(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    raiseFront(panelId);
    log(p->owner, "activate", std::to_string(panelId), 0);
    return err::NoError;
}

bool DialogManager::isVisible(std::int16_t panelId) {
    const Panel* p = find(panelId);
    return p && p->open && p->visible;
}

std::int16_t DialogManager::getActiveWindow() {
    // Searches from the front. Ids that are closed, hidden or no longer in panels_ are passed
    // over, so entries left behind in zOrder_ do no harm here.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if (const Panel* p = find(*it); p && p->open && p->visible)
            return *it;
    return 0;
}

// There is one monitor, so the rectangle asked about does not matter.
Result DialogManager::getMonitorRect(const hostapi::PanelRect&, hostapi::PanelRect& monitor) {
    monitor = monitor_;
    return err::NoError;
}

// ---- panel properties

Result DialogManager::getTitle(std::int16_t panelId, std::string& title) {
    const Panel* p = find(panelId);
    title = p ? p->title : std::string();
    return p ? err::NoError : err::General;
}

Result DialogManager::setTitle(std::int16_t panelId, const std::string& title) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->title = title;
    log(p->owner, "setTitle", std::to_string(panelId) + " " + quote(title), 0);
    return err::NoError;
}

// The frame lies 2 pixels left of the client area and 20 above it (the title bar).
Result DialogManager::getPosition(std::int16_t panelId, bool frame, std::int32_t& x, std::int32_t& y) {
    const Panel* p = find(panelId);
    x = y = 0;
    if (!p)
        return err::General;
    // Positions are stored for the client area. A client area at 100, 100 has its frame at 98, 80,
    // and setPosition adds the same offsets back, so a frame position read and set again leaves
    // the panel in place.
    x = p->x - (frame ? 2 : 0);
    y = p->y - (frame ? 20 : 0);
    return err::NoError;
}

Result DialogManager::setPosition(std::int16_t panelId, bool frame, std::int32_t x, std::int32_t y) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->x = x + (frame ? 2 : 0);
    p->y = y + (frame ? 20 : 0);
    log(p->owner, "setPosition",
        std::to_string(panelId) + (frame ? " frame " : " client ") + std::to_string(x) + " " + std::to_string(y), 0);
    return err::NoError;
}

Result DialogManager::getSize(std::int16_t panelId, std::int32_t, std::int32_t& width, std::int32_t& height) {
    const Panel* p = find(panelId);
    width = p ? p->width : 0;
    height = p ? p->height : 0;
    return p ? err::NoError : err::General;
}

Result DialogManager::setSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t width, std::int32_t height,
                              std::int32_t fixPoint) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    // A size below the minimum is raised to it without an error. The log line further down shows
    // the size asked for, not the one stored.
    p->width = std::max(width, p->minWidth);
    p->height = std::max(height, p->minHeight);
    p->lastFixPoint = fixPoint;
    log(p->owner, "setSize",
        std::to_string(panelId) + " kind " + std::to_string(sizeKind) + " " + std::to_string(width) + " x " +
            std::to_string(height) + " fix " + std::to_string(fixPoint),
        0);
    return err::NoError;
}

Result DialogManager::getMinSize(std::int16_t panelId, std::int32_t, std::int32_t& width, std::int32_t& height) {
    const Panel* p = find(panelId);
    width = p ? p->minWidth : 0;
    height = p ? p->minHeight : 0;
    return p ? err::NoError : err::General;
}

// Only later size changes respect the new minimum; a panel that is smaller already is not enlarged
// here.
Result DialogManager::setMinSize(std::int16_t panelId, std::int32_t, std::int32_t width, std::int32_t height) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->minWidth = width;
    p->minHeight = height;
    return err::NoError;
}

Result DialogManager::setGrowType(std::int16_t panelId, std::int32_t growType) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->growType = growType;
    return err::NoError;
}

Result DialogManager::setZPosition(std::int16_t panelId, std::int16_t reference) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    if (reference == -32768)
        raiseFront(panelId);
    return err::NoError;
}

// An id of -1 is accepted without a lookup, while any other id has to exist on this panel. Setting
// the focus from code sends no Focus message; the scripted focus action does that.
Result DialogManager::setFocus(std::int16_t panelId, std::int16_t itemId) {
    Panel* p = find(panelId);
    if (!p || (itemId != -1 && !findItem(panelId, itemId)))
        return err::General;
    p->focus = itemId;
    log(p->owner, "focus", std::to_string(panelId) + " item " + std::to_string(itemId), 0);
    return err::NoError;
}

Result DialogManager::redrawDialog(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    ++p->redraws;
    log(p->owner, "redraw", std::to_string(panelId), 0);
    return err::NoError;
}

// The number returned is the key's place in the list, from 1, so the first key gets 1. An unknown
// panel gives 0.
std::int16_t DialogManager::registerHotKey(std::int16_t panelId, std::int32_t key, std::int32_t, std::int32_t,
                                           std::int32_t) {
    Panel* p = find(panelId);
    if (!p)
        return 0;
    p->hotKeys.push_back(key);
    return std::int16_t(p->hotKeys.size());
}

Result DialogManager::enableHotKeys(std::int16_t panelId, bool enable) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->hotKeysEnabled = enable;
    return err::NoError;
}

Result DialogManager::enableDragAndDrop(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p)
        return err::General;
    p->dragAndDrop = true;
    return err::NoError;
}

// ---- items

void DialogManager::userClick(std::int16_t panelId, std::int16_t itemId) {
    // A click as a user would make it: a disabled item swallows it, leaving only a log line, and a
    // radio button is chosen instead of just clicked. An id unknown to this panel still goes on to
    // click.
    const hostapi::DialogItem* target = findItem(panelId, itemId);
    if (target && !target->enabled) {
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, "click", "item " + std::to_string(itemId) + " [disabled]", err::General);
        return;
    }
    if (target && target->kind == hostapi::dgitem::RadioButton)
        playItemAction(panelId, DialogAction(DialogAction::Kind::ChooseRadio, itemId));
    else
        click(panelId, itemId);
}

// Searches the panel's own items only, not those of its tab pages; panelOfItem covers both. If two
// items share an id the first one wins. The pointer must not be kept across a delivery, as the
// observer can destroy the panel.
hostapi::DialogItem* DialogManager::findItem(std::int16_t panelId, std::int16_t itemId) {
    Panel* p = find(panelId);
    if (!p)
        return nullptr;
    for (hostapi::DialogItem& item : p->items)
        if (item.id == itemId)
            return &item;
    return nullptr;
}

// Looks on the dialog itself before its tab pages, whatever the item's kind and whether or not the
// page is on view. The overload with an action kind uses this as its last resort.
DialogManager::Panel* DialogManager::panelOfItem(std::int16_t dialogId, std::int16_t itemId) {
    if (findItem(dialogId, itemId))
        return find(dialogId);
    for (const auto& [id, p] : panels_)
        if (p->kind == dgpanel::TabPage && p->parent == dialogId && findItem(id, itemId))
            return p.get();
    return nullptr;
}

Result DialogManager::getItem(std::int16_t panelId, std::int16_t itemId, hostapi::DialogItem& item) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    item = *found;
    return err::NoError;
}

Result DialogManager::setItemText(std::int16_t panelId, std::int16_t itemId, const std::string& text) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->text = cutText(text, found->maxLength);
    return err::NoError;
}

Result DialogManager::setItemValue(std::int16_t panelId, std::int16_t itemId, double value) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    // Numeric edit fields adjust the value by their own rules before it is stored; other kinds
    // keep it as given. No Change message is sent, since the change comes from code and not from
    // the user.
    if (hostapi::dgitem::isRealEdit(found->kind))
        found->value = realEditValue(*found, value);
    else if (found->kind == hostapi::dgitem::IntegerEdit)
        found->value = intEditValue(*found, value);
    else
        found->value = value;
    if (found->kind == hostapi::dgitem::UserItem)
        if (const Panel* p = find(panelId))
            log(p->owner, "userControlValue",
                std::to_string(panelId) + " item " + std::to_string(itemId) + " " + number(value), 0);
    return err::NoError;
}

std::int32_t DialogManager::getItemCount(std::int16_t panelId) {
    const Panel* p = find(panelId);
    return p ? std::int32_t(p->items.size()) : 0;
}

Result DialogManager::getItemRect(std::int16_t panelId, std::int16_t itemId, hostapi::PanelRect& rect) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    rect = found ? found->rect : hostapi::PanelRect{};
    return found ? err::NoError : err::General;
}

Result DialogManager::moveGrowItem(std::int16_t panelId, std::int16_t itemId, std::int32_t dx, std::int32_t dy,
                                   std::int32_t dWidth, std::int32_t dHeight) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    // Between beginMoveGrowItems and endMoveGrowItems a move is only noted, so getItemRect keeps
    // answering the old rectangle until the group ends.
    if (Panel* p = find(panelId); p && p->moveGroup) {
        p->pendingMoves.push_back({itemId, dx, dy, dWidth, dHeight});
        return err::NoError;
    }
    moveGrow(*found, dx, dy, dWidth, dHeight);
    return err::NoError;
}

void DialogManager::moveGrow(hostapi::DialogItem& item, std::int32_t dx, std::int32_t dy, std::int32_t dWidth,
                             std::int32_t dHeight) {
    // The right and bottom edges take both the shift and the growth. An item from 10 to 110 with
    // dx 5 and dWidth 20 ends at 15 to 135, which is 20 wider.
    item.rect.left += dx;
    item.rect.right += dx + dWidth;
    item.rect.top += dy;
    item.rect.bottom += dy + dHeight;
    // The page panels of a tab item grow along with it but do not move. Entries with panel id 0
    // have no panel yet and are skipped.
    for (const hostapi::DialogItem::Page& page : item.pages)
        if (Panel* p = page.panelId ? find(page.panelId) : nullptr) {
            p->width += dWidth;
            p->height += dHeight;
        }
}

// Groups do not nest: a second begin before the end is refused, and the moves noted so far are
// kept.
Result DialogManager::beginMoveGrowItems(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || p->moveGroup)
        return err::General;
    p->moveGroup = true;
    p->pendingMoves.clear();
    return err::NoError;
}

Result DialogManager::endMoveGrowItems(std::int16_t panelId) {
    Panel* p = find(panelId);
    if (!p || !p->moveGroup)
        return err::General;
    p->moveGroup = false;
    std::string args = std::to_string(panelId);
    // Each item is looked up again, because it may have gone since the move was noted. Several
    // moves of one item are applied in turn and add up.
    for (const auto& [itemId, dx, dy, dWidth, dHeight] : p->pendingMoves) {
        args += " item " + std::to_string(itemId) + " (" + std::to_string(dx) + ", " + std::to_string(dy) + ", " +
                std::to_string(dWidth) + ", " + std::to_string(dHeight) + ")";
        if (hostapi::DialogItem* found = findItem(panelId, std::int16_t(itemId)))
            moveGrow(*found, dx, dy, dWidth, dHeight);
    }
    p->pendingMoves.clear();
    log(p->owner, "moveGrowItems", args, 0);
    return err::NoError;
}

Result DialogManager::showItem(std::int16_t panelId, std::int16_t itemId, bool show) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->visible = show;
    return err::NoError;
}

Result DialogManager::enableItem(std::int16_t panelId, std::int16_t itemId, bool enable) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->enabled = enable;
    return err::NoError;
}

Result DialogManager::setItemFont(std::int16_t panelId, std::int16_t itemId, std::int32_t font) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->font = font;
    return err::NoError;
}

Result DialogManager::redrawItem(std::int16_t panelId, std::int16_t itemId) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    ++found->redraws;
    log(find(panelId)->owner, "redraw", std::to_string(panelId) + " item " + std::to_string(itemId), 0);
    return err::NoError;
}

Result DialogManager::setItemImage(std::int16_t panelId, std::int16_t itemId, std::int16_t resourceId) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->image = resourceId;
    return err::NoError;
}

Result DialogManager::setItemColour(std::int16_t panelId, std::int16_t itemId, bool background, std::uint16_t red,
                                    std::uint16_t green, std::uint16_t blue) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    // The flag set at the end tells a colour that was chosen from one never set, so black, with
    // three zeros, still counts as a colour.
    std::uint16_t* rgb = background ? found->backgroundColour : found->textColour;
    rgb[0] = red;
    rgb[1] = green;
    rgb[2] = blue;
    (background ? found->hasBackgroundColour : found->hasTextColour) = true;
    return err::NoError;
}

namespace {
// Finds a tab item's page entry by its number, from 1, or answers null for a missing item, another
// kind of item or a page below 1. With grow, missing entries are made: page 4 on a tab with two
// pages gives four. The pointer is valid only until the page list changes again.
hostapi::DialogItem::Page* tabPage(hostapi::DialogItem* tab, std::int16_t page, bool grow) {
    if (!tab || page < 1 || (tab->kind != hostapi::dgitem::TabControl && tab->kind != hostapi::dgitem::SimpleTab))
        return nullptr;
    if (std::int32_t(tab->pages.size()) < page) {
        if (!grow)
            return nullptr;
        tab->pages.resize(std::size_t(page));
    }
    return &tab->pages[std::size_t(page - 1)];
}
} // namespace

Result DialogManager::setTabItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                     const std::string& text) {
    hostapi::DialogItem::Page* p = tabPage(findItem(panelId, itemId), page, true);
    if (!p)
        return err::General;
    p->text = text;
    return err::NoError;
}

Result DialogManager::setTabItemIcon(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                     std::int16_t iconId) {
    hostapi::DialogItem::Page* p = tabPage(findItem(panelId, itemId), page, true);
    if (!p)
        return err::General;
    p->icon = iconId;
    return err::NoError;
}

// Selecting by code sends no message; the switchTab action sends Change after calling this. The
// item's value mirrors the page number, so reading the value gives the selected page.
Result DialogManager::selectTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) {
    hostapi::DialogItem* tab = findItem(panelId, itemId);
    if (!tabPage(tab, page, true))
        return err::General;
    tab->selectedPage = page;
    tab->value = page;
    return err::NoError;
}

Result DialogManager::setTabClientSize(std::int16_t panelId, std::int16_t itemId, std::int32_t width,
                                       std::int32_t height) {
    hostapi::DialogItem* tab = findItem(panelId, itemId);
    if (!tab)
        return err::General;
    tab->clientWidth = width;
    tab->clientHeight = height;
    return err::NoError;
}

// Removes a page entry with its panel, without a Closed message, and moves the later pages up by
// one. With page 3 selected, deleting page 2 makes the selection 2, still the same page. Deleting
// the selected page sets the selection to 0, which pageShown treats as page 1.
Result DialogManager::deleteTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) {
    hostapi::DialogItem* tab = findItem(panelId, itemId);
    hostapi::DialogItem::Page* p = tabPage(tab, page, false);
    if (!p)
        return err::General;
    const std::int16_t pageId = p->panelId;
    tab->pages.erase(tab->pages.begin() + (page - 1));
    if (tab->selectedPage == page)
        tab->selectedPage = 0;
    else if (tab->selectedPage > page)
        --tab->selectedPage;
    if (pageId)
        panels_.erase(pageId);
    // The page panels hold their number too, and it has to follow the list, or pageShown would
    // compare the selection with the wrong page.
    for (auto& [id, other] : panels_)
        if (other->kind == dgpanel::TabPage && other->parent == panelId && other->tabItem == itemId &&
            other->pageNumber > page)
            --other->pageNumber;
    return err::NoError;
}

// ---- scripted user actions

void DialogManager::typeText(std::int16_t dialogId, const DialogAction& action) {
    // Plays typing: each character is offered to the observer, accepted ones are gathered, and the
    // result replaces the field's old text. Only the id of the panel is kept, because each
    // delivery may destroy the panel.
    Panel* target = panelOfItem(dialogId, action.item, action.kind);
    if (!target)
        return;
    const std::int16_t panelId = target->id;
    std::string typed;
    bool counted = false; // the characters' notifications count as one
    for (const auto& [units, bytes] : characters(action.text)) {
        bool accepted = true;
        for (char16_t unit : units) {
            // The delivery stands before the && so that the second unit of a surrogate pair is
            // sent even when the first was refused. Refusing either one drops the whole character.
            // Only the first unit of the text counts towards the limit, so a long text cannot look
            // like a loop.
            accepted = deliverCharacter(panelId, action.item, unit, !counted) && accepted;
            counted = true;
        }
        if (!accepted)
            continue;
        typed += bytes;
        if (action.perKeystroke) {
            // The text is stored before the Change message, so an observer that reads the field
            // sees the character just typed.
            setItemText(panelId, action.item, typed);
            deliver(panelId, dgmsg::Change, action.item, 0, false);
        }
    }
    // Looked up only now, as the deliveries above may have removed the panel or changed its items.
    hostapi::DialogItem* edited = findItem(panelId, action.item);
    if (!edited)
        return;
    if (hostapi::dgitem::isRealEdit(edited->kind))
        realEditTyped(*edited, typed);
    else if (edited->kind == hostapi::dgitem::IntegerEdit)
        intEditTyped(*edited, typed);
    else
        setItemText(panelId, action.item, typed);
    // Without perKeystroke there is one Change at the end, sent also when no character was
    // accepted.
    if (!action.perKeystroke)
        deliver(panelId, dgmsg::Change, action.item, 0);
}

namespace {

const char* actionName(DialogAction::Kind kind) {
    using K = DialogAction::Kind;
    // The names used in fault texts. There is no default case, so a compiler that warns about
    // unhandled enumerators can point out a kind added without a name; until it has one it reads
    // as "action".
    switch (kind) {
    case K::SelectTreeItems:
        return "selectTreeItems";
    case K::ClickTreeItem:
        return "clickTreeItem";
    case K::DoubleClickTreeItem:
        return "doubleClickTreeItem";
    case K::ExpandTreeItem:
        return "expandTreeItem";
    case K::CollapseTreeItem:
        return "collapseTreeItem";
    case K::DragTreeItem:
        return "dragTreeItem";
    case K::Toggle:
        return "toggle";
    case K::ChooseRadio:
        return "chooseRadio";
    case K::PickAttribute:
        return "pickAttribute";
    case K::Type:
        return "type";
    case K::Click:
        return "click";
    case K::DoubleClick:
        return "doubleClick";
    case K::Ok:
        return "ok";
    case K::Cancel:
        return "cancel";
    case K::CloseRequest:
        return "closeRequest";
    case K::SwitchTab:
        return "switchTab";
    case K::ClickTab:
        return "clickTab";
    case K::Focus:
        return "focus";
    case K::HotKey:
        return "hotKey";
    case K::Resize:
        return "resize";
    case K::DragOver:
        return "dragOver";
    case K::Drop:
        return "drop";
    case K::SelectRows:
        return "selectRows";
    case K::ClickRow:
        return "clickRow";
    case K::DoubleClickRow:
        return "doubleClickRow";
    case K::HeaderClick:
        return "headerClick";
    case K::HeaderDrag:
        return "headerDrag";
    case K::HeaderResize:
        return "headerResize";
    case K::DragRows:
        return "dragRows";
    case K::PickPopUp:
        return "pickPopUp";
    case K::TypeInRow:
        return "typeInRow";
    case K::DragSplitter:
        return "dragSplitter";
    case K::Wait:
        return "wait";
    case K::RunTasks:
        return "runTasks";
    case K::SettingsIdle:
        return "settingsIdle";
    case K::EditDefault:
        return "editDefault";
    case K::UserClick:
        return "userClick";
    case K::UserDoubleClick:
        return "userDoubleClick";
    case K::UserMove:
        return "userMove";
    case K::Wheel:
        return "wheel";
    case K::UserDrag:
        return "userDrag";
    }
    return "action";
}

// The item kinds that can take an action (empty: any item; the actions without an item are not asked).
std::vector<std::int32_t> kindsTaking(DialogAction::Kind kind) {
    using K = DialogAction::Kind;
    namespace k = hostapi::dgitem;
    // Both the search in panelOfItem and the check in actionFault use this table, so an action is
    // looked for and judged by the same rule. A new kind of action that needs a certain item
    // belongs here, or it will be accepted for any item.
    switch (kind) {
    case K::SelectTreeItems:
    case K::ClickTreeItem:
    case K::DoubleClickTreeItem:
    case K::ExpandTreeItem:
    case K::CollapseTreeItem:
    case K::DragTreeItem:
        return {k::TreeView};
    case K::Toggle:
        return {k::CheckBox};
    case K::ChooseRadio:
        return {k::RadioButton};
    case K::PickAttribute:
        return {k::UserItem};
    case K::Type:
        return {k::EditText,   k::MultiLineEdit,  k::RealEdit,   k::AngleEdit,
                k::LengthEdit, k::PolarAngleEdit, k::IntegerEdit};
    case K::SwitchTab:
    case K::ClickTab:
        return {k::TabControl, k::SimpleTab};
    case K::SelectRows:
    case K::ClickRow:
    case K::DoubleClickRow:
    case K::HeaderClick:
    case K::HeaderDrag:
    case K::HeaderResize:
    case K::DragRows:
    case K::TypeInRow:
        return {k::ListBox, k::ListView};
    case K::PickPopUp:
        return {k::PopUp, k::UserItem};
    case K::UserClick:
    case K::UserDoubleClick:
    case K::UserMove:
    case K::Wheel:
    case K::UserDrag:
        return {k::UserItem};
    case K::DragSplitter:
        return {k::Splitter};
    default:
        return {};
    }
}

// "a", "a or b", "a, b or c"
std::string alternatives(const std::vector<std::int32_t>& kinds) {
    std::string out;
    // The separator stands before each name: none for the first, " or " for the last, a comma
    // between. With two kinds the second is also the last, which gives "a or b".
    for (std::size_t i = 0; i < kinds.size(); ++i)
        out += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + hostapi::dialogresource::itemKindName(kinds[i]);
    return out;
}

} // namespace

// A panel that is not a tab page counts as shown if it exists. A page is shown when its tab item
// is visible and selects it and the panel holding that tab is shown too, so nested tabs are
// followed up to the dialog.
bool DialogManager::pageShown(std::int16_t panelId) {
    const Panel* p = find(panelId);
    if (!p || p->kind != dgpanel::TabPage)
        return p != nullptr;
    // A tab control shows its first page until another is selected.
    const hostapi::DialogItem* tab = findItem(p->parent, p->tabItem);
    return tab && tab->visible && std::max<std::int16_t>(tab->selectedPage, 1) == p->pageNumber && pageShown(p->parent);
}

DialogManager::Panel* DialogManager::panelOfItem(std::int16_t dialogId, std::int16_t itemId, DialogAction::Kind kind) {
    const std::vector<std::int32_t> kinds = kindsTaking(kind);
    const auto takes = [&](std::int16_t panelId, bool shownOnly) {
        const hostapi::DialogItem* item = findItem(panelId, itemId);
        return item && (kinds.empty() || std::find(kinds.begin(), kinds.end(), item->kind) != kinds.end()) &&
               (!shownOnly || (item->visible && pageShown(panelId)));
    };
    // No kinds: any item takes the action (a click, a double click, the focus).
    for (const bool shownOnly : {true, false}) {
        if (takes(dialogId, shownOnly))
            return find(dialogId);
        for (const auto& [id, p] : panels_)
            if (p->kind == dgpanel::TabPage && p->parent == dialogId && takes(id, shownOnly))
                return p.get();
    }
    // No item of a fitting kind exists, so the id alone decides. This lets actionFault name the
    // actual kind of the item instead of saying there is no such item.
    return panelOfItem(dialogId, itemId);
}

void DialogManager::fault(const Panel& panel, const std::string& text) {
    faults_.push_back(
        {panel.id, panel.resourceId,
         "dialog " + std::to_string(panel.id) + " (resource " + std::to_string(panel.resourceId) + "): " + text});
}

// Says why an action cannot be played, or gives an empty text when it can. Nothing is delivered or
// changed, so play can call it before the action has any effect.
std::string DialogManager::actionFault(std::int16_t panelId, const DialogAction& action) {
    using K = DialogAction::Kind;
    std::int16_t itemId = action.item;
    switch (action.kind) {
    case K::Ok:
        // Ok and Cancel stand for clicks on items 1 and 2, so those items have to exist. They
        // follow the same lookup as other items and may lie on a tab page.
        itemId = 1;
        break;
    case K::Cancel:
        itemId = 2;
        break;
    case K::CloseRequest:
    case K::HotKey:
    case K::Resize:
    case K::DragOver:
    case K::Drop:
        return {};
    case K::RunTasks:
    case K::SettingsIdle:
    case K::EditDefault:
    case K::Wait:
        // These steps are carried out by hostStep. Refusing them here when it is not set is what
        // allows play to call it without a check of its own.
        return hostStep ? std::string() : std::string("the host takes no such step here");
    default:
        break;
    }
    Panel* owner = panelOfItem(panelId, itemId, action.kind);
    const hostapi::DialogItem* item = owner ? findItem(owner->id, itemId) : nullptr;
    if (!item)
        return "the dialog has no item " + std::to_string(itemId);
    const std::vector<std::int32_t> kinds = kindsTaking(action.kind);
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), item->kind) == kinds.end())
        return "item " + std::to_string(itemId) + " (" + hostapi::dialogresource::itemKindName(item->kind) +
               ") cannot take it: only " + alternatives(kinds) + " items can";
    if (kinds.size() == 1 && kinds.front() == hostapi::dgitem::TreeView) {
        const TreeView* t = tree(owner->id, itemId);
        // The tree items an action refers to depend on its kind: a selection names just its rows,
        // the others also their number, and a drag its target unless that is 0. One unknown id is
        // enough to refuse the action.
        std::vector<std::int32_t> named = action.rows;
        if (action.kind != K::SelectTreeItems)
            named.push_back(action.number);
        if (action.kind == K::DragTreeItem && action.target != 0)
            named.push_back(action.target);
        for (std::int32_t treeItem : named)
            if (!t->items.count(treeItem))
                return "tree view " + std::to_string(itemId) + " has no tree item " + std::to_string(treeItem);
    }
    return {};
}

// Plays one action on an open panel. The first check also covers actions that come late, such as a
// posted one whose palette has closed meanwhile, and those left after an abort or a failed action;
// they are dropped silently.
void DialogManager::play(std::int16_t panelId, const DialogAction& action) {
    Panel* p = find(panelId);
    if (!p || !p->open || p->aborted || p->scriptFailed)
        return;
    using K = DialogAction::Kind;
    // A page given by resource id sends the action to that tab page. The copy has its page set to
    // 0 so the inner call plays it instead of searching again. The return follows at once because
    // playing may have changed panels_, which would upset the loop.
    if (action.page != 0) {
        for (const auto& [id, other] : panels_)
            if (other->kind == dgpanel::TabPage && other->parent == panelId && other->resourceId == action.page) {
                DialogAction onPage = action;
                onPage.page = 0;
                play(id, onPage);
                return;
            }
    }
    // The limit in deliver is meant for one action, so the count of this panel starts over with
    // each.
    p->notifications = 0;
    ++p->played;
    if (const std::string why = action.page != 0 ? "the dialog has no tab page " + std::to_string(action.page)
                                                 : actionFault(panelId, action);
        !why.empty()) {
        // A script that cannot be played as written is not played on: the dialog is cancelled.
        log(p->owner, "script", std::to_string(panelId) + " action " + std::to_string(p->played) + " [" + why + "]",
            err::General);
        fault(*p, "action " + std::to_string(p->played) + " (" + actionName(action.kind) + "): " + why);
        // The flag stops later actions, including palette actions already posted. With the script
        // emptied, runModal finds nothing left to play and asks the observer to cancel the dialog.
        p->scriptFailed = true;
        p->script.clear();
        return;
    }
    // Finds the panel that holds the item, so messages carry the page's id when the item lies on a
    // tab page. When no panel has the item the dialog's own id is used.
    const auto itemPanel = [&](std::int16_t item) -> std::int16_t {
        Panel* owner = panelOfItem(panelId, item, action.kind);
        return owner ? owner->id : panelId;
    };
    switch (action.kind) {
    case K::SelectTreeItems:
    case K::ClickTreeItem:
    case K::DoubleClickTreeItem:
    case K::ExpandTreeItem:
    case K::CollapseTreeItem:
    case K::DragTreeItem:
    case K::Toggle:
    case K::ChooseRadio:
    case K::PickAttribute:
        playItemAction(itemPanel(action.item), action);
        break;
    case K::Type:
        typeText(panelId, action);
        break;
    case K::Click: {
        // number: the tab page (from 1) whose item is meant, where the dialog has an item of that id too.
        std::int16_t owner = itemPanel(action.item);
        for (const auto& [id, page] : panels_)
            if (action.number > 0 && page->kind == dgpanel::TabPage && page->parent == panelId &&
                page->pageNumber == action.number)
                owner = id;
        // A roll-down opens or closes on a click and reports the change.
        if (hostapi::DialogItem* item = findItem(owner, action.item); item && item->rollDown) {
            // The new state is stored before the message, so the observer reads the value after
            // the click. Change takes the place of Click here.
            item->value = item->value != 0 ? 0 : 1;
            deliver(owner, dgmsg::Change, action.item, 0);
            break;
        }
        deliver(owner, dgmsg::Click, action.item, 0);
        break;
    }
    case K::DragSplitter: {
        // The splitter stays where it is: its owner moves it on the notices.
        const std::int16_t owner = itemPanel(action.item);
        const hostapi::DialogItem* item = findItem(owner, action.item);
        const std::int32_t from = item ? item->rect.left : 0;
        // The three notices stand for start, drag and end. For a splitter at 100 dragged to 140
        // the positions are 100, 140 and 140. The panel is checked before each one, as the
        // previous notice may have closed it for good.
        for (std::int16_t phase = 0; phase < 3; ++phase) {
            hostapi::SplitterDragRecord r;
            r.phase = phase;
            r.position = phase == 0 ? from : action.number;
            if (!find(owner))
                return;
            deliver(owner, dgmsg::SplitterDrag, action.item, std::uint64_t(reinterpret_cast<std::uintptr_t>(&r)));
        }
        break;
    }
    case K::DoubleClick:
        deliver(itemPanel(action.item), dgmsg::DoubleClick, action.item, 0);
        break;
    case K::Ok:
        deliver(itemPanel(1), dgmsg::Click, 1, 0);
        break;
    case K::Cancel:
        deliver(itemPanel(2), dgmsg::Click, 2, 0);
        break;
    case K::CloseRequest:
        // A modal dialog leaves the request to runModal, which acts on the answer. A palette has
        // no such loop, so Close is sent directly and its observer has to end the palette itself.
        if (p->kind == dgpanel::Modal)
            p->closeRequests.push_back(action.accepted ? 1 : 2);
        else
            deliver(panelId, dgmsg::Close, 0, action.accepted ? 1 : 0);
        break;
    case K::SwitchTab: {
        const std::int16_t owner = itemPanel(action.item);
        // The page is selected before Change is sent, so the observer reads the new one. The
        // clickTab action below only reports the page number in the message value and leaves the
        // selection to the observer.
        if (selectTabItem(owner, action.item, std::int16_t(action.number)) == err::NoError)
            deliver(owner, dgmsg::Change, action.item, 0);
        break;
    }
    case K::ClickTab:
        deliver(itemPanel(action.item), dgmsg::Click, action.item, std::uint64_t(action.number));
        break;
    case K::Focus: {
        // The message goes to the item that loses the focus; the item that gains it gets none.
        // Values of 0 and -1 mean there is nothing to leave. The panel is looked up again because
        // the observer may have destroyed it.
        const std::int16_t old = p->focus;
        if (old > 0)
            deliver(itemPanel(old), dgmsg::Focus, old, 0);
        if ((p = find(panelId)) != nullptr) {
            p->focus = action.item;
            log(p->owner, "focus", std::to_string(panelId) + " item " + std::to_string(action.item) + " [user]", 0);
        }
        break;
    }
    case K::HotKey:
        if (p->hotKeysEnabled)
            deliver(panelId, dgmsg::HotKey, 0, std::uint64_t(action.number));
        break;
    case K::Resize: {
        // As a window manager does: only the directions of the grow type, never below the minimum size;
        // the notifications carry the change made, and none come when nothing changes.
        const std::int32_t width = (p->growType & 1) ? std::max(p->width + action.x, p->minWidth) : p->width;
        const std::int32_t height = (p->growType & 2) ? std::max(p->height + action.y, p->minHeight) : p->height;
        const std::int32_t dx = width - p->width, dy = height - p->height;
        if (dx == 0 && dy == 0) {
            log(p->owner, "resize",
                std::to_string(panelId) + " " + std::to_string(action.x) + " " + std::to_string(action.y) +
                    " [no change]",
                0);
            break;
        }
        for (std::int16_t phase = 0; phase < 3; ++phase) {
            hostapi::ResizeRecord r;
            r.code = phase;
            r.userResize = 1;
            r.horizontalChange = std::int16_t(dx);
            r.verticalChange = std::int16_t(dy);
            // The size changes between the first and second notice: phase 0 still sees the old
            // size, phases 1 and 2 the new one.
            if (phase == 1) {
                p->width = width;
                p->height = height;
            }
            resize(panelId, r);
            if ((p = find(panelId)) == nullptr || !p->open)
                return;
        }
        break;
    }
    case K::DragOver:
    case K::Drop: {
        const std::int16_t last = action.kind == K::Drop ? 7 : 6;
        // A drag runs through phases 4 and 5 and ends with 7 when dropped or 6 when it only passes
        // over. Each phase gets its own record, so what the observer writes in one does not carry
        // over to the next, and the sequence stops if the panel closes.
        for (std::int16_t phase : {std::int16_t(4), std::int16_t(5), last}) {
            hostapi::DragRecord r;
            r.phase = phase;
            r.x = std::int16_t(p->x + action.x); // screen position; the observer makes it relative
            r.y = std::int16_t(p->y + action.y);
            dragAndDrop(panelId, 0, r);
            if ((p = find(panelId)) == nullptr || !p->open)
                return;
        }
        break;
    }
    case K::UserClick:
    case K::UserDoubleClick:
    case K::UserMove:
    case K::Wheel:
    case K::UserDrag:
        playUserItemAction(itemPanel(action.item), action);
        break;
    case K::RunTasks:
    case K::SettingsIdle:
    case K::EditDefault:
    case K::Wait:
        // A refusal is noted as a fault but, unlike an action that fails its check, does not stop
        // the script. The host step may have removed the panel, hence the lookup before the note.
        if (!hostStep(action) && (p = find(panelId)) != nullptr)
            fault(*p, std::string("action ") + std::to_string(p->played) + " (" + actionName(action.kind) +
                          "): the host refused it");
        break;
    default:
        playListAction(panelId, action);
        break;
    }
}

// ---- the progress window

Result DialogManager::progressRequest(std::uint32_t code, void* p1, void* p2) {
    using hostapi::fourCC;
    // What p1 and p2 point to depends on the code: here p1 is a title text and p2 an optional
    // number of phases. Only one progress window can be open at a time, so a second opening fails
    // until the first is closed.
    if (code == fourCC("IPWD")) {
        if (progressOpen_ || !p1)
            return err::General;
        ProgressRecord r;
        r.title = *static_cast<const std::string*>(p1);
        r.phases = p2 ? *static_cast<const std::int32_t*>(p2) : 0;
        progress_.push_back(std::move(r));
        progressOpen_ = true;
        progressSteps_ = 0;
        return err::NoError;
    }
    // The requests below need an open window, and the last record is then the one that belongs to
    // it.
    if (!progressOpen_)
        return err::General;
    ProgressRecord& r = progress_.back();
    if (code == fourCC("CPWD")) {
        r.closed = true;
        progressOpen_ = false;
        // A planned cancel applies to one window and is dropped with it, so the next window starts
        // without one.
        cancelAfter_ = -1;
        return err::NoError;
    }
    if (code == fourCC("SPRV") || code == fourCC("IPRV")) {
        if (!p1)
            return err::General;
        // The letter keeps the two kinds of value request apart in the record. Both count as a
        // step, and the steps decide when a planned cancel takes effect.
        r.values.emplace_back(code == fourCC("SPRV") ? 'S' : 'I', *static_cast<const std::int32_t*>(p1));
        ++progressSteps_;
        return err::NoError;
    }
    if (code == fourCC("SPRP")) {
        if (!p1)
            return err::General;
        r.phaseNames.emplace_back(*static_cast<const std::string*>(p1), p2 ? *static_cast<const std::int32_t*>(p2) : 0);
        return err::NoError;
    }
    // Cancelling is simulated by counting: with cancelAfter_ at 3 the answer turns to Cancelled
    // once three values have been sent and stays so until the window closes. A negative value
    // never cancels, and 0 does so on the first query.
    if (code == fourCC("CANC"))
        return cancelAfter_ >= 0 && progressSteps_ >= cancelAfter_ ? err::Cancelled : err::NoError;
    return err::NoTableEntry;
}

// Drops all panels without sending Closed and restarts the ids at 1, so ids kept from before may
// later name other panels. Of the callbacks only onRecord is cleared here; the logger, scheduler,
// poster, hostStep and ownerOf stay as they were set.
void DialogManager::reset() {
    templates_.clear();
    panels_.clear();
    nextPanelId_ = 0;
    messages_.clear();
    records_.clear();
    scripts_.clear();
    faults_.clear();
    paletteActions_.clear();
    zOrder_.clear();
    places_.clear();
    monitor_ = {0, 0, 1920, 1080};
    progressOpen_ = false;
    cancelAfter_ = -1;
    progressSteps_ = 0;
    progress_.clear();
    lists_.clear();
    popUps_.clear();
    dragAnswers_.clear();
    onRecord = nullptr;
    trees_.clear();
    lastTree_ = nullptr;
    heldModifiers_ = 0;
    userDragAnswers_.clear();
    pendingUpdates_.clear();
}

} // namespace standin
