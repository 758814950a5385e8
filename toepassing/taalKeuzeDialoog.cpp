#include "toepassing/taalKeuzeDialoog.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "desktop/h/toolkitVlaggen.h"
#include "toepassing/vlaggen.h"

wxIMPLEMENT_DYNAMIC_CLASS(TaalKeuzeDialoog, wxDialog);

wxBEGIN_EVENT_TABLE(TaalKeuzeDialoog, wxDialog)
    EVT_LIST_ITEM_SELECTED(TaalKeuzeDialoog::ID_TAALLIJST, TaalKeuzeDialoog::OnTaalLijstSelected)
    EVT_LIST_ITEM_ACTIVATED(TaalKeuzeDialoog::ID_TAALLIJST, TaalKeuzeDialoog::OnTaalLijstItemActivated)
    EVT_UPDATE_UI(wxID_OK, TaalKeuzeDialoog::OnOkUpdate)
wxEND_EVENT_TABLE()

namespace {

struct TaalRegel {
    int taal;
    const char* naam;  // message id, translated when the list is filled
    int vlag;
};

// Toolkit language ids (3.2 table) with their shown name and flag picture.
const TaalRegel taalTabel[] = {
    {wxLANGUAGE_DUTCH, wxTRANSLATE("Dutch"), 0},
    {wxLANGUAGE_DUTCH_BELGIAN, wxTRANSLATE("Dutch"), 0},
    {wxLANGUAGE_GERMAN, wxTRANSLATE("German"), 1},
    {wxLANGUAGE_GERMAN_AUSTRIAN, wxTRANSLATE("German"), 1},
    {wxLANGUAGE_GERMAN_LIECHTENSTEIN, wxTRANSLATE("German"), 1},
    {wxLANGUAGE_GERMAN_SWISS, wxTRANSLATE("German"), 1},
    {wxLANGUAGE_ENGLISH, wxTRANSLATE("English"), 2},
    {wxLANGUAGE_ENGLISH_AUSTRALIA, wxTRANSLATE("English"), 2},
    {wxLANGUAGE_ENGLISH_CANADA, wxTRANSLATE("English"), 2},
    {wxLANGUAGE_ENGLISH_NEW_ZEALAND, wxTRANSLATE("English"), 2},
    {wxLANGUAGE_ENGLISH_US, wxTRANSLATE("English"), 2},
    {wxLANGUAGE_FRENCH, wxTRANSLATE("French"), 3},
    {wxLANGUAGE_FRENCH_BELGIAN, wxTRANSLATE("French"), 3},
    {wxLANGUAGE_FRENCH_CANADIAN, wxTRANSLATE("French"), 3},
    {wxLANGUAGE_FRENCH_SWISS, wxTRANSLATE("French"), 3},
    {wxLANGUAGE_SPANISH, wxTRANSLATE("Spanish"), 4},
    {wxLANGUAGE_SPANISH_ARGENTINA, wxTRANSLATE("Spanish"), 4},
    {wxLANGUAGE_SPANISH_MEXICAN, wxTRANSLATE("Spanish"), 4},
    {wxLANGUAGE_PORTUGUESE, wxTRANSLATE("Portuguese"), 5},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, wxTRANSLATE("Portuguese"), 5},
    {wxLANGUAGE_HEBREW, wxTRANSLATE("Hebrew"), 6},
    {wxLANGUAGE_HEBREW_ISRAEL, wxTRANSLATE("Hebrew"), 6},
    {wxLANGUAGE_ITALIAN, wxTRANSLATE("Italian"), 7},
    {wxLANGUAGE_ITALIAN_SWISS, wxTRANSLATE("Italian"), 7},
    {wxLANGUAGE_SWEDISH, wxTRANSLATE("Swedish"), 8},
    {wxLANGUAGE_SWEDISH_SWEDEN, wxTRANSLATE("Swedish"), 8},
    {wxLANGUAGE_JAPANESE, wxTRANSLATE("Japanese"), 9},
    {wxLANGUAGE_JAPANESE_JAPAN, wxTRANSLATE("Japanese"), 9},
    {wxLANGUAGE_CHINESE, wxTRANSLATE("Chinese (China mainland)"), 10},
    {wxLANGUAGE_CHINESE_CHINA, wxTRANSLATE("Chinese (China mainland)"), 10},
    {wxLANGUAGE_CHINESE_TAIWAN, wxTRANSLATE("Chinese (Taiwan)"), 11},
    {wxLANGUAGE_KOREAN, wxTRANSLATE("Korean"), 12},
    {wxLANGUAGE_KOREAN_KOREA, wxTRANSLATE("Korean"), 12},
    {wxLANGUAGE_RUSSIAN, wxTRANSLATE("Russian"), 13},
    {wxLANGUAGE_RUSSIAN_UKRAINE, wxTRANSLATE("Russian"), 13},
};

const TaalRegel* zoekTaal(int taal) {
    for (const TaalRegel& r : taalTabel)
        if (r.taal == taal) return &r;
    return nullptr;
}

}  // namespace

wxString TaalKeuzeDialoog::geefTaalNaam(int taal) {
    const TaalRegel* r = zoekTaal(taal);
    return r ? wxGetTranslation(r->naam) : wxString();
}

int TaalKeuzeDialoog::geefVlagIndex(int taal) {
    const TaalRegel* r = zoekTaal(taal);
    return r ? r->vlag : aantalVlaggen;
}

TaalKeuzeDialoog::TaalKeuzeDialoog() : lijst(nullptr), gekozen(wxLANGUAGE_UNKNOWN) {}

TaalKeuzeDialoog::TaalKeuzeDialoog(wxWindow* ouder, const wxArrayInt& talen, wxWindowID id,
                                   const wxString& titel, const wxPoint& positie,
                                   const wxSize& grootte, long stijl)
    : lijst(nullptr), afbeeldingen(24, 24, true), gekozen(wxLANGUAGE_UNKNOWN), aangeboden(talen) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog");
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // The flags are PNG data; the program installs the handler at start-up,
    // a dialog built elsewhere (tests, tools) may not have it yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    for (const VlagAfbeelding& vlag : vlagAfbeeldingen) {
        wxMemoryInputStream stroom(vlag.data, vlag.grootte);
        afbeeldingen.Add(wxBitmap(wxImage(stroom, wxBITMAP_TYPE_PNG)));
    }
    lijst->SetImageList(&afbeeldingen, wxIMAGE_LIST_NORMAL);
    vulTaalLijst();
}

TaalKeuzeDialoog::~TaalKeuzeDialoog() {
    // The image list is a member and dies before the list control does.
    if (lijst) lijst->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

void TaalKeuzeDialoog::CreateControls() {
    auto* hoofdSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(hoofdSizer);

    auto* paneel = new wxPanel(this, ID_PANEEL, wxDefaultPosition, wxDefaultSize,
                               wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    paneel->SetBackgroundColour(wxColour(196, 0, 196));
    hoofdSizer->Add(paneel, 1, wxGROW | wxALL, wxDLG_UNIT(this, wxPoint(3, 0)).x);

    auto* paneelSizer = new wxBoxSizer(wxVERTICAL);
    paneel->SetSizer(paneelSizer);

    auto* kop = new wxStaticText(paneel, wxID_STATIC,
                                 _("Please select the application interface language"));
    kop->SetFont(wxFont(20, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                        "Lucida Grande"));
    paneelSizer->Add(kop, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, wxDLG_UNIT(paneel, wxPoint(3, 0)).x);

    lijst = new wxListCtrl(paneel, ID_TAALLIJST, wxDefaultPosition,
                           wxDLG_UNIT(paneel, wxSize(150, 150)),
                           wxLC_ICON | wxLC_SINGLE_SEL | wxLC_SORT_ASCENDING);
    paneelSizer->Add(lijst, 0, wxGROW | wxLEFT | wxRIGHT | wxTOP, wxDLG_UNIT(paneel, wxPoint(3, 0)).x);

    auto* knoppen = new wxStdDialogButtonSizer;
    knoppen->AddButton(new wxButton(paneel, wxID_OK, _("OK")));
    knoppen->AddButton(new wxButton(paneel, wxID_CANCEL, _("Cancel")));
    knoppen->Realize();
    paneelSizer->Add(knoppen, 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
                     wxDLG_UNIT(paneel, wxPoint(10, 0)).x);
}

void TaalKeuzeDialoog::vulTaalLijst() {
    // The list keeps its rows sorted by name. The toolkit's own list control
    // on this platform does not sort on insertion, so each row goes straight
    // to its sorted place (after rows with an equal name).
    for (int taal : aangeboden) {
        const wxString naam = geefTaalNaam(taal);
        long plaats = 0;
        while (plaats < lijst->GetItemCount() && lijst->GetItemText(plaats).CmpNoCase(naam) <= 0)
            ++plaats;
        const int vlag = geefVlagIndex(taal);
        lijst->InsertItem(plaats, naam, vlag < aantalVlaggen ? vlag : -1);
        naamNaarId[naam] = taal;
    }
}

void TaalKeuzeDialoog::kies(long rij) {
    auto gevonden = naamNaarId.find(lijst->GetItemText(rij));
    if (gevonden != naamNaarId.end()) gekozen = gevonden->second;
}

void TaalKeuzeDialoog::OnTaalLijstSelected(wxListEvent& event) { kies(event.GetIndex()); }

void TaalKeuzeDialoog::OnTaalLijstItemActivated(wxListEvent& event) {
    kies(event.GetIndex());
    EndModal(wxID_OK);
}

void TaalKeuzeDialoog::OnOkUpdate(wxUpdateUIEvent& event) {
    event.Enable(gekozen != wxLANGUAGE_UNKNOWN);
}
