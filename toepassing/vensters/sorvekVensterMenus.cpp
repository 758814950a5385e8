// The main window's menu bar of seven menus and the accounts list's popup
// menu. Every command has one id, shared with its button and popup entry.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

namespace {

// Builds the window's menus from constant tables and runs their shortcuts. maakMenuBalk describes
// each menu as an array of MenuRegel; vulMenu walks such an array and maakItem turns an entry into
// a wxMenuItem, going back to vulMenu for a submenu. The finished bar then serves as the source
// for the rest: voerSneltoetsUit searches its items for a pressed key and sends the window the
// matching command, and maakPopupMenu copies its labels. The bar must therefore exist before
// either of them is called.
const char* const ikonen24 = "../../../../grafisch/ikonen/24x24/";

// One entry of a menu table: a separator (id 0), an item, or a submenu.
struct MenuRegel {
    int id;
    const char* label;  // untranslated; translated when the item is made
    wxItemKind soort;
    const char* plaatje;       // 24x24 picture file, or nullptr
    const char* plaatjeUit;    // picture of the unticked state (check items)
    const MenuRegel* submenu;  // entries of a submenu, ended by id -1
};

// vulMenu recognizes a separator by its kind, not by its id 0.
constexpr MenuRegel scheiding = {0, nullptr, wxITEM_SEPARATOR, nullptr, nullptr, nullptr};
// Each table must finish with this entry: the tables carry no length, and vulMenu would read past
// the end without it.
constexpr MenuRegel einde = {-1, nullptr, wxITEM_NORMAL, nullptr, nullptr, nullptr};

// Leaves the unticked picture and the submenu empty; an entry that needs one of them is written
// out in braces in its table.
MenuRegel item(int id, const char* label, const char* plaatje = nullptr, wxItemKind soort = wxITEM_NORMAL) {
    return {id, label, soort, plaatje, nullptr, nullptr};
}

wxBitmap plaatje24(const char* bestand) { return SorvekVenster::GetBitmapResource(wxString(ikonen24) + bestand); }

// Declared ahead because maakItem and vulMenu call each other, once for each level of submenu.
void vulMenu(wxMenu* menu, const MenuRegel* regels);

// The new item belongs to nobody until the caller appends it; from then on the menu owns it.
wxMenuItem* maakItem(wxMenu* menu, const MenuRegel& r) {
    // For a submenu entry the kind and pictures in the table are ignored. The filled submenu is
    // handed to its item, which owns it from then on.
    if (r.submenu) {
        auto* sub = new wxMenu;
        vulMenu(sub, r.submenu);
        return new wxMenuItem(menu, r.id, wxGetTranslation(r.label), wxEmptyString, wxITEM_NORMAL, sub);
    }
    auto* mi = new wxMenuItem(menu, r.id, wxGetTranslation(r.label), wxEmptyString, r.soort);
    // The picture is set before the item is appended, since GTK does not pick up one that is set
    // later.
    if (r.plaatje) {
        const wxString naam(r.plaatje);
        // A name that starts with "../" is already a whole path, as with the About entry; other
        // names are looked up in the 24x24 folder.
        wxBitmap beeld = naam.StartsWith("../") ? SorvekVenster::GetBitmapResource(naam) : plaatje24(r.plaatje);
#ifdef __WXMSW__
        // Windows can show a picture for each state: Safe Mode gets the umbrella when ticked and
        // the back arrow when not.
        if (r.plaatjeUit) {
            mi->SetBitmaps(beeld, plaatje24(r.plaatjeUit));
            return mi;
        }
#endif
        // GTK menus draw pictures on normal items only.
        if (r.soort == wxITEM_NORMAL) mi->SetBitmap(beeld);
    }
    return mi;
}

void vulMenu(wxMenu* menu, const MenuRegel* regels) {
    // The end is recognized by id -1, which is also the value of wxID_ANY, so an entry with that
    // id would cut the menu short.
    for (const MenuRegel* r = regels; r->id != -1; ++r) {
        if (r->soort == wxITEM_SEPARATOR)
            menu->AppendSeparator();
        else
            menu->Append(maakItem(menu, *r));
    }
}

}  // namespace

void SorvekVenster::maakMenuBalk() {
    menuBalk = new wxMenuBar(0);

    // The tables are local, and a submenu's table has to stand before the table that points to it.
    // They need to live only until the loop below has made the items. wxTRANSLATE merely marks a
    // text; the translation is looked up when its item is made. The part after \t is the shortcut
    // and belongs to the translated text, so a translation without it loses the key.
    const MenuRegel backupMenu[] = {
        item(ID_EXPORTDUMPBESTAND, wxTRANSLATE("Export to a Sorvek database export file"), "icons8-download24.png"),
        item(ID_IMPORTDUMPBESTAND, wxTRANSLATE("Import from a Sorvek database export file"), "icons8-upload24.png"),
        einde};
    const MenuRegel csvMenu[] = {
        item(ID_EXPORTEERCSVBESTAND, wxTRANSLATE("Export to a spreadsheet CSV file"), "icons8-export_csv24.png"),
        item(ID_IMPORTEERCSVBESTAND, wxTRANSLATE("Import from a spreadsheet CSV file"), "icons8-import_csv24.png"),
        einde};
    const MenuRegel bestand[] = {
        item(wxID_NEW, wxTRANSLATE("New Database\tCtrl+N"), "icons8-new24x24.png"),
        item(ID_SORVEKTEMPDB, wxTRANSLATE("New Temporary Database\tCtrl+Shift+N"), "icons8-new24x24.png"),
        item(wxID_OPEN, wxTRANSLATE("Open Database\tCtrl+O"), "icons8-opened_folder24.png"),
        item(ID_OPENDBSLECHTSLEZEN, wxTRANSLATE("Open Read-Only Database\tCtrl+Shift+O"), "icons8-opened_folder24.png"),
        item(wxID_SAVEAS, wxTRANSLATE("Backup Database\tCtrl+Shift+S"), "icons8-database_export24.png"),
        item(wxID_CLOSE, wxTRANSLATE("Close Database\tCtrl+D"), "icons8-close_sign24.png"),
        scheiding,
        item(wxID_ABOUT, wxTRANSLATE("About"), "../../../../grafisch/afbeeldingen/Velmora_zeerklein.jpg"),
        item(ID_CONTROLEERUPDATES, wxTRANSLATE("Check for updates"), "icons8-contact_info24.png"),
        scheiding,
        {ID_BACKUPMENU, wxTRANSLATE("Export or import a backup file"), wxITEM_NORMAL, nullptr, nullptr, backupMenu},
        {ID_CSVMENU, wxTRANSLATE("Export or import a CSV file"), wxITEM_NORMAL, nullptr, nullptr, csvMenu},
        scheiding,
        item(wxID_EXIT, wxTRANSLATE("Exit\tCtrl+Q")),
        einde};
    const MenuRegel database[] = {
        item(ID_SCHAKELSLECHTSLEZEN, wxTRANSLATE("Switch current database to read-only mode\tCtrl+T"),
             "icons8-lease24.png"),
        item(ID_TOONDATABASEBESTAND, wxTRANSLATE("Reveal the database file in the filesystem"),
             "icons8-file_explorer24.png"),
        item(ID_TOONLOGBOEK, wxTRANSLATE("Show the logbook entries"), "icons8-chat_bubble24.png"),
        scheiding,
        item(wxID_UNDO, wxTRANSLATE("Undo database modification\tCtrl+Z"), "icons8-undo24.png"),
        item(ID_COMMITDATABASE, wxTRANSLATE("Commit database modification\tCtrl+S"), "icons8-database_view24.png"),
        {ID_VEILIGMODE, wxTRANSLATE("Start Safe Mode"), wxITEM_CHECK, "icons8-beach_umbrella24.png",
         "icons8-back_arrow24.png", nullptr},
        item(ID_MAAKSCHOONDATABASE, wxTRANSLATE("Clean Up"), "icons8-housekeeper24.png"),
        einde};
    const MenuRegel accounts[] = {
        item(ID_KOPIEERLOGIN, wxTRANSLATE("Paste login to clipboard\tCtrl+L"), "icons8-paste24.png"),
        item(ID_KOPIEERWACHTWOORD, wxTRANSLATE("Paste main password to clipboard\tCtrl+K"), "icons8-paste24.png"),
        item(ID_KOPIEERSLEUTELVELD2, wxTRANSLATE("Paste auxiliary password to clipboard\tShift+Ctrl+K"),
             "icons8-paste24.png"),
        item(ID_KOPIEERGEHELEACCOUNT, wxTRANSLATE("Paste entire account to clipboard\tCtrl+R"), "icons8-paste24.png"),
        scheiding,
        item(ID_TOONWACHTWOORDEN, wxTRANSLATE("Show passwords\tCtrl+P"), "icons8-credit_control.png"),
        item(ID_TOONKOMMENTAAR, wxTRANSLATE("Show commentary\tShift+Ctrl+P"), "icons8-credit_control.png"),
        item(ID_OPENURL, wxTRANSLATE("Open URL in webbrowser\tCtrl+B"), "icons8-safari_24.png"),
        scheiding,
        item(wxID_ADD, wxTRANSLATE("Add account\tCtrl+N"), "icons8-new24x24.png"),
        item(ID_BEWERKACCOUNT, wxTRANSLATE("Edit account\tCtrl+E"), "icons8-edit_row24.png"),
        item(wxID_DELETE, wxTRANSLATE("Delete account"), "icons8-remove24.png"),
        item(wxID_DUPLICATE, wxTRANSLATE("Duplicate account"), "icons8-replicate_rows24.png"),
        einde};
    const MenuRegel verzamelingen[] = {
        item(ID_VOEGTOEVERZAMELING, wxTRANSLATE("Add a collection"), "icons8-new24x24.png"),
        item(ID_VERWIJDERVERZAMELING, wxTRANSLATE("Remove one or more collections"), "icons8-remove24.png"),
        item(ID_VERANDERVERZAMELING, wxTRANSLATE("Modify one or more collections"), "icons8-edit_row24.png"), einde};
    const MenuRegel beveiliging[] = {item(ID_VERSLEUTELBESTAND, wxTRANSLATE("Encrypt a file")),
                                     item(ID_ONTSLEUTELBESTAND, wxTRANSLATE("Decrypt a file")), scheiding,
                                     item(ID_GEBRUIKKOMPRESSIE, wxTRANSLATE("Use compression"), nullptr, wxITEM_CHECK),
                                     einde};
    // Adjacent radio items form one group, so the two double-click choices exclude each other; an
    // entry of another kind between them would split the group.
    const MenuRegel applicatie[] = {
        item(ID_VERKRIJGTOEGANG, wxTRANSLATE("Gain access to the accounts\tCtrl+X"), "icons8-key_security24.png"),
        item(ID_TOONAPPLICATIEINFO, wxTRANSLATE("Show application information"), "icons8-info.png"),
        scheiding,
        item(ID_DUBBELKLIKTOON, wxTRANSLATE("Show password on double mouseclick"), nullptr, wxITEM_RADIO),
        item(ID_DUBBELKLIKBEWERK, wxTRANSLATE("Edit account on double mouseclick"), nullptr, wxITEM_RADIO),
        item(ID_ZETAUTOLOGOUT, wxTRANSLATE("Activate Password Time-out clock"), nullptr, wxITEM_CHECK),
        scheiding,
        item(ID_VERANDERHOOFDWACHTWOORD, wxTRANSLATE("Change Master Password")),
        item(ID_GEBRUIKSECRETSTORE, wxTRANSLATE("Use the computer login system for unlocking"), nullptr, wxITEM_CHECK),
        scheiding,
        item(ID_WIJZIGTAAL, wxTRANSLATE("Set Language"), "icons8-language24.png"),
        einde};
    // Three adjacent radio items again make one group: choosing one version control system clears
    // the others.
    const MenuRegel vbsSetup[] = {item(ID_VBSGEEN, wxTRANSLATE("No version control"), nullptr, wxITEM_RADIO),
                                  item(ID_VBSSVN, wxTRANSLATE("SVN version control"), nullptr, wxITEM_RADIO),
                                  item(ID_VBSGIT, wxTRANSLATE("Git version control"), nullptr, wxITEM_RADIO), einde};
    const MenuRegel versiebeheer[] = {
        item(ID_VBSSTATUS, wxTRANSLATE("Status\tCtrl+Y")),
        item(ID_VBSUPDATE, wxTRANSLATE("Update\tCtrl+U")),
        item(ID_VBSCOMMIT, wxTRANSLATE("Commit\tCtrl+I")),
        item(ID_VBSREVERT, wxTRANSLATE("Revert")),
        item(ID_VBSCUSTOM, wxTRANSLATE("Custom command")),
        scheiding,
        {ID_VBSSETUP, wxTRANSLATE("Setup"), wxITEM_NORMAL, nullptr, nullptr, vbsSetup},
        item(ID_AUTOVBS, wxTRANSLATE("Automatic update and commit actions"), nullptr, wxITEM_CHECK),
        einde};

    // The order here is the order on the bar, and also the order in which voerSneltoetsUit tries
    // items that share a key.
    const struct {
        const char* titel;
        const MenuRegel* regels;
    } menus[] = {
        {wxTRANSLATE("File"), bestand},
        {wxTRANSLATE("Database"), database},
        {wxTRANSLATE("Accounts"), accounts},
        {wxTRANSLATE("Collections"), verzamelingen},
        {wxTRANSLATE("File security"), beveiliging},
        {wxTRANSLATE("Application"), applicatie},
        {wxTRANSLATE("Version Control"), versiebeheer},
    };
    for (const auto& m : menus) {
        auto* menu = new wxMenu(0L);
        vulMenu(menu, m.regels);
        // The File menu is recognized by its table and not by its title or place, so translating
        // or moving it does no harm.
        if (m.regels == bestand) bestandMenu = menu;
        menuBalk->Append(menu, wxGetTranslation(m.titel));
    }
    SetMenuBar(menuBalk);
}

namespace {

// Whether the key is the item's shortcut (one with Ctrl or Alt).
bool isSneltoets(const wxMenuItem& item, const wxKeyEvent& event) {
    // GetAccel makes a new entry that the caller must delete, or gives null for an item without a
    // shortcut.
    const std::unique_ptr<wxAcceleratorEntry> sneltoets(item.GetAccel());
    if (!sneltoets) return false;
    const int vlaggen = sneltoets->GetFlags();
    int modifiers = wxMOD_NONE;
    if (vlaggen & wxACCEL_CTRL) modifiers |= wxMOD_CONTROL;
    if (vlaggen & wxACCEL_ALT) modifiers |= wxMOD_ALT;
    if (vlaggen & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
    // Keys with Shift alone or no modifier are left to the control that has the focus.
    if (!(modifiers & (wxMOD_CONTROL | wxMOD_ALT))) return false;
    // The modifiers must be exactly equal: Ctrl+Shift+N gives control and shift, so it matches New
    // Temporary Database but not New Database, which has control alone. The key itself is compared
    // without regard to case.
    return modifiers == event.GetModifiers() &&
           wxToupper(sneltoets->GetKeyCode()) == wxToupper(event.GetKeyCode());
}

// The ids of the items under `menu` whose shortcut the key is, in menu order.
void zoekSneltoets(const wxMenu* menu, const wxKeyEvent& event, std::vector<int>& ids) {
    // Submenus are searched at their own place in the menu, which keeps the ids in the order the
    // user sees. The entry that opens a submenu is not tested itself.
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu())
            zoekSneltoets(item->GetSubMenu(), event, ids);
        else if (!item->IsSeparator() && isSneltoets(*item, event))
            ids.push_back(item->GetId());
    }
}

}  // namespace

bool SorvekVenster::voerSneltoetsUit(const wxKeyEvent& event) {
    // GTK gives a key first to the focused control and only then to the menu
    // shortcuts: the search field took Ctrl+U (its own "delete the line"),
    // and Update never ran. GTK also hands a shortcut to the first menu item
    // that carries it, enabled or not: Ctrl+N (New Database and Add account)
    // went to the disabled Add account with no database open. So the window
    // runs its shortcuts here, the enabled one of the items that carry the
    // key; a text field's own editing keys were taken before this.
    std::vector<int> ids;
    // The shortcuts are read from the live menu items at every key, so there is no second list of
    // keys to keep up to date.
    for (size_t i = 0; i < menuBalk->GetMenuCount(); ++i)
        zoekSneltoets(menuBalk->GetMenu(i), event, ids);
    // False tells the caller that the key is no menu shortcut and may be handled elsewhere.
    if (ids.empty()) return false;
    // Taken once, so that all items sharing the key are judged by the same state of the window.
    const Toestand toestand = geefToestand();
    for (int id : ids) {
        if (!isIngeschakeld(id, toestand)) continue;
        // The same kind of event as a click in the menu, so the command's usual handler runs, and
        // it has finished when ProcessWindowEvent returns. The break after it keeps one key press
        // from running a second command.
        wxCommandEvent opdracht(wxEVT_MENU, id);
        opdracht.SetEventObject(this);
        ProcessWindowEvent(opdracht);
        break;
    }
    return true;  // none enabled: the key does nothing, as the menu items
}

void SorvekVenster::maakPopupMenu() {
    popupMenu = new wxMenu;
    const int ids[] = {ID_KOPIEERWACHTWOORD, ID_KOPIEERLOGIN,  ID_OPENURL, ID_KOPIEERSLEUTELVELD2,
                       ID_TOONWACHTWOORDEN,  ID_BEWERKACCOUNT, wxID_DELETE};
    // The label comes from the bar, already translated, so each id listed here must also be in one
    // of its menus. Sharing the id lets the same handler serve both entries.
    for (int id : ids) popupMenu->Append(id, menuBalk->GetLabel(id), wxEmptyString, wxITEM_NORMAL);
}
