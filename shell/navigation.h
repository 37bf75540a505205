#pragma once
#include "shell/navigation_target.h"
#include "shell/settings.h"
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// What the main window's entries open and test: the group lists, the quick
// list, the quick buttons, the main menu and the reports. Each entry tests one
// permission position, then opens a window registered by class name and
// hands it what it needs through the window's NavigationTarget calls. Windows
// are opened by name, so an entry works as soon as its window is registered.
namespace shell {

struct AppContext;

// How an entry presents its window.
enum class Open {
    BringUp,  // restore when minimised, then show
    Show,     // show in front, leaving the window state alone
    Nothing,  // the window is only used: the call the entry sends does the work
};

// What an entry hands its window, given the run's operator for the entries
// that depend on a right; false when the window lacks the call.
using NavSend = std::function<bool(NavigationTarget& window, const AppContext& context)>;

struct NavEntry {
    const char* key;           // item caption, button object name or menu caption
    int position = 0;          // permission position; 0 tests nothing
    const char* refusal = "";  // shown on refusal; empty refuses silently
    const char* form = "";     // registered class name of the window
    Open open = Open::BringUp;
    bool setAfterShow = false;  // the window is shown first, then sent its call
    NavSend send = {};          // empty: the window is only opened
    // The entry is another menu item (by caption): run that one after this
    // entry's own test.
    const char* sameAs = "";
    const char* logBeforeTest = "";  // operation-log text written before the test
    const char* logAfterTest = "";   // operation-log text written once granted
};

// One navigation group: its button, panels, list and quick-list items.
struct NavGroup {
    const char* button;
    const char* caption;  // with its leading blank; the group name is the rest
    const char* hint;
    const char* quickPanel;
    const char* listPanel;
    const char* list;
    std::vector<const char*> listItems;
    std::vector<const char*> quickItems;
    int quickImage;  // image index of the quick-list items; -1 none
};
const std::vector<NavGroup>& navGroups();

// The entry tables, one per kind of entry.
const std::vector<NavEntry>& groupListEntries();
const std::vector<NavEntry>& quickListEntries();
const std::vector<NavEntry>& quickButtonEntries();
const std::vector<NavEntry>& menuEntries();
const std::vector<NavEntry>& reportEntries();
const NavEntry* findEntry(const std::vector<NavEntry>& table, const QString& key);

// A menu item that opens a dropdown list for editing.
struct DropdownItem {
    const char* caption;
    const char* list;  // 属性设置表.类别
};
const std::vector<DropdownItem>& dropdownItems();

// A menu item that renames one configurable field caption.
struct CaptionRename {
    const char* caption;
    const char* key;  // 缺省值设定表.类别
    QString SettingsState::*field;
    const char* prompt;
    int trailingBlanks;
    bool cascadeToCustomers;  // the price captions are also customers' price types
};
const std::vector<CaptionRename>& captionRenames();

// Stores a caption rename in one transaction: the settings row and, for the
// price captions, every customer whose price type is the old caption.
// Throws db::DbError; nothing is changed then.
void renameCaption(const QString& connStr, const CaptionRename& rename, const QString& oldCaption,
                   const QString& newCaption);

}  // namespace shell
