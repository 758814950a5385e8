// The configuration store of the Linux build: an INI-style file in the
// user's XDG configuration folder instead of the Windows registry.
//
//   user file:    $XDG_CONFIG_HOME/<vendor>/<application>.conf
//   system file:  the first $XDG_CONFIG_DIRS folder holding
//                 <vendor>/<application>.conf (read only)
//
// As with the registry, a key that is missing in the user file is read from
// the system file, and key and group names are matched without regard to
// case. Everything written goes to the user file, which is made readable by
// the user only (it holds the master-password hash). Values are stored and
// read back exactly: no environment variables are expanded.
//
// The user file is replaced all or nothing: a 0600 temporary file beside it
// is written and flushed to disk, then renamed over it, so a crash or a
// power loss leaves either the old or the new file, never none. A file
// saved as UTF-16 or UTF-32 with a byte-order mark is read as text. A
// damaged file (a group header repeated, lines without a key, random bytes)
// is read as far as it can be; the lines that could not be read are ignored,
// and that is said once, naming them. Before the first save over a user
// file that was not read whole, its old bytes are kept beside it (0600,
// "<file>.damaged"), so a setting that could not be read is never lost.
#pragma once

#include <wx/fileconf.h>

#include <string>
#include <vector>

class BestandsConfiguratie : public wxFileConfig {
public:
    // The arguments follow the registry configuration: application name,
    // vendor name, local name and global name (an absolute file path each,
    // or empty for the XDG location) and the style. The user file is always
    // used; wxCONFIG_USE_GLOBAL_FILE adds the system-wide fallback.
    BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                         const wxString& lokaleNaam, const wxString& globaleNaam, long stijl);
    ~BestandsConfiguratie() override;

    // Writes the user file all or nothing (creating its folder with mode
    // 0700; the file gets mode 0600) when its contents changed. False, with
    // the reason logged, when it could not be written; the file on disk then
    // stays as it was. A failure is logged once: saves that fail again for
    // the same reason say nothing more until one succeeds.
    bool Flush(bool alleenHuidige = false) override;

    const wxString& geefGebruikersBestand() const { return gebruikersBestand; }
    const wxString& geefSysteemBestand() const { return systeemBestand; }
    // Where the old bytes of a user file that was not read whole are kept
    // before it is first saved over; empty when the file was read whole.
    const wxString& geefBewaardeKopie() const { return bewaardeKopie; }

    // The file names used for an application and vendor.
    static wxString gebruikersBestandVoor(const wxString& applicatie, const wxString& leverancier);
    static wxString systeemBestandVoor(const wxString& applicatie, const wxString& leverancier);

private:
    // One configuration file as it is read: its text, with the lines the
    // toolkit's parser cannot take (they would stop it with an assertion or
    // an error at every start) left out.
    struct Bron {
        explicit Bron(const wxString& pad);
        ~Bron();
        Bron(const Bron&) = delete;
        Bron& operator=(const Bron&) = delete;
        // The path the toolkit's parser reads: the file itself, or a copy of
        // its readable part in memory.
        wxString leesPad() const;

        // Read whole: no line was left out or read in another encoding.
        bool geheel() const { return genegeerd.empty() && omgezet.empty(); }

        wxString pad;
        bool bestaat = false;
        bool onleesbaar = false;        // there, but could not be read
        wxString reden;                 // why not, in the system's words
        std::vector<size_t> genegeerd;  // numbers of the lines left out
        std::vector<size_t> omgezet;    // numbers of the lines read as ISO 8859-1
        std::string bytes;              // the file as read, when not read whole
        int geheugen = -1;              // the readable part, when it is not the file
    };

    BestandsConfiguratie(const wxString& applicatie, const wxString& leverancier,
                         const Bron& gebruiker, const Bron& systeem, long stijl);
    wxString gebruikersBestand;
    wxString systeemBestand;
    // The configuration as text, as a flush writes it.
    bool geefTekst(std::string& inhoud);
    // The text of the user file as last read or written: a flush writes
    // only when the text differs.
    std::string opSchijf;
    // The user file was there but could not be read: it is never overwritten.
    bool nietSchrijven = false;
    // A user file not read whole: its bytes as read, kept in bewaardeKopie
    // before the first save over it (emptied once they are).
    std::string oudeBytes;
    wxString bewaardeKopie;
    bool bewaarOudeBytes();
    // The failure a save last reported: the same one is not said again.
    wxString gemeldeFout;
    void meldFout(const wxString& melding);
};
