// Command and control ids of the main window. One id per command, shared by
// the menu item, the button and the popup entry; the standard commands use
// the toolkit's stock ids (wxID_NEW, wxID_OPEN, wxID_ADD, ...).
#pragma once

namespace sorvekvenster {

enum : int {
    ID_SORVEKVENSTER = 10000,  // the frame; menu highlight events
    ID_HOOFDPANEEL = 10001,
    ID_ACCOUNTSLIJST = 10002,
    ID_TOONWACHTWOORDEN = 10004,  // "Show passwords"
    ID_TOONKOMMENTAAR = 10005,    // "Show commentary"
    ID_OPENURL = 10006,           // "Open URL in webbrowser"
    ID_WEBSITE = 10007,
    ID_TIJDSLIMIETMETER = 10008,    // time-out gauge
    ID_VERZAMELINGENLIJST = 10009,  // collection list box
    ID_TOEGANGPANEEL = 10010,
    ID_VERKRIJGTOEGANG = 10011,  // lock toggle, "Gain access to the accounts"
    ID_COMMIT = 10012,           // commit button
    ID_VEILIGMODE = 10013,       // safe mode toggle and check item
    ID_ZOEKEXACT = 10014,
    ID_ZOEKCRITERIA = 10015,
    ID_ZOEKVELD = 10016,
    ID_VERSLEUTELBESTAND = 10017,  // "Encrypt a file"
    ID_AUTOLOGOUTTIMER = 10017,    // the timer shares the id; other event type
    ID_ONTSLEUTELBESTAND = 10018,
    ID_GEBRUIKKOMPRESSIE = 10019,
    ID_SORVEKTEMPDB = 10021,
    ID_OPENDBSLECHTSLEZEN = 10022,
    ID_CONTROLEERUPDATES = 10023,
    ID_SCHAKELSLECHTSLEZEN = 10025,
    ID_TOONDATABASEBESTAND = 10026,
    ID_TOONLOGBOEK = 10027,
    ID_COMMITDATABASE = 10028,
    ID_MAAKSCHOONDATABASE = 10030,
    ID_KOPIEERLOGIN = 10031,
    ID_KOPIEERWACHTWOORD = 10032,
    ID_KOPIEERSLEUTELVELD2 = 10033,
    ID_KOPIEERGEHELEACCOUNT = 10034,
    ID_BEWERKACCOUNT = 10038,
    ID_VOEGTOEVERZAMELING = 10039,
    ID_VERWIJDERVERZAMELING = 10040,
    ID_VERANDERVERZAMELING = 10041,
    ID_BACKUPMENU = 10042,  // submenu "Export or import a backup file"
    ID_EXPORTDUMPBESTAND = 10043,
    ID_IMPORTDUMPBESTAND = 10044,
    ID_CSVMENU = 10045,  // submenu "Export or import a CSV file"
    ID_EXPORTEERCSVBESTAND = 10046,
    ID_IMPORTEERCSVBESTAND = 10047,
    ID_VERPLAATSITEM = 10048,     // move to another collection
    ID_DUBBELKLIKTOON = 10050,    // radio: show password on double click
    ID_DUBBELKLIKBEWERK = 10051,  // radio: edit account on double click
    ID_ZETAUTOLOGOUT = 10052,     // check: time-out clock
    ID_VERANDERHOOFDWACHTWOORD = 10053,
    ID_WIJZIGTAAL = 10054,
    ID_VBSSTATUS = 10055,
    ID_VBSUPDATE = 10056,
    ID_VBSCOMMIT = 10057,
    ID_VBSREVERT = 10058,
    ID_VBSCUSTOM = 10059,
    ID_VBSSETUP = 10060,  // submenu "Setup"
    ID_VBSGEEN = 10061,
    ID_VBSSVN = 10062,
    ID_VBSGIT = 10063,
    ID_AUTOVBS = 10064,
    ID_STATUSBALK = 10065,
    ID_GEBRUIKSECRETSTORE = 10066,
    ID_TOONAPPLICATIEINFO = 10067,
};

}  // namespace sorvekvenster
