// The file splitter: protects any file by cutting it into scrambled,
// reordered 16-byte blocks (the block engine Versnipperaar) and stores the
// result as a plain file, one zlib stream or a zip archive; plakSamen turns
// such a file back into the original, byte for byte.
//
// Every protected file carries the scrambled per-block CRC data, so every
// restore is checked: when the caller names no CRC file the CRC data follows
// the fragmented data inside the same file (or zlib stream); a named CRC
// file holds it apart; a zip archive holds it as its second entry.
//
// Every operation logs its own messages; the caller only looks at the result.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/filename.h>
#include <wx/string.h>

#include "desktop/h/desktopVeiligheid.h"

class VersnipperaarCRCOpslag;
class VersnipperaarUitvoer;
class wxFile;
class wxWindow;

class DesktopVersnipperaar {
public:
    // Containers of the fragmented data (the last argument of both operations).
    enum Modus { modusPlat = 0, modusZlib = 1, modusZip = 2 };

    // Keeps the master password; the splitter's parameters are derived from
    // it (slow on purpose) by the first operation that needs them, and then
    // kept instead of the password. The owner window is kept for the CRC
    // mismatch question of a derived class (ToolkitVersnipperaar shows it
    // over that window); it may be null.
    DesktopVersnipperaar(wxWindow* eigenaar, const wxString& meesterWachtwoord);
    // With parameters made beforehand (the derivation is the slow part).
    DesktopVersnipperaar(wxWindow* eigenaar, const VersnipperaarInstellingen& instellingen);
    virtual ~DesktopVersnipperaar();

    // Protects the input file. crcBestand may be an empty file name: the CRC
    // data then travels inside the output. 0 done; 2 failure; 5 the input is
    // empty; otherwise the engine's code.
    int versnipper(const wxFileName& invoer, const wxFileName& uitvoer, const wxFileName& crcBestand, int modus);
    // Restores a protected file; crcBestand must be the one given when it was
    // protected (empty for none). 0 restored and checked; 1 the CRC data did
    // not match and the user chose not to save; 2 failure; 3 the CRC data did
    // not match and the user chose to save the result anyway (not the
    // original); 5 fewer than four blocks; otherwise the engine's code.
    int plakSamen(const wxFileName& invoer, const wxFileName& crcBestand, const wxFileName& uitvoer, int modus);

    // Most bytes that a compressed stream of the given size may expand to:
    // the larger of 64 MiB and 100 times its size. A longer stream is refused
    // when restoring, and a compressed output that could not be restored
    // under this bound is not written.
    static uint64_t geefUitpakGrens(uint64_t ingepakteGrootte);

    // Whether the file begins as a zlib or gzip stream: its header is one and
    // its first bytes inflate without an error. Only such a file can have
    // been protected with compression (a plain protected file passes the
    // header check alone by chance). Says nothing of a file it cannot read.
    static bool isIngepakt(const wxFileName& bestand);

protected:
    // Asks whether a restored file that does not match its CRC data is to
    // be saved all the same. The splitter has no user interface of its own:
    // ToolkitVersnipperaar asks the user, tests answer it themselves. It is
    // asked only once the file was read as it was written (a compressed file
    // read without decompression, or the reverse, fails before: its length
    // record or its stream does not hold), so the CRC data does not match
    // because the file was protected with another master password, or it
    // is damaged.
    virtual bool vraagOpslaanOndanksCRCFout() = 0;
    wxWindow* geefEigenaar() const { return eigenaar; }

private:
    int versnipperIntern(const wxFileName& invoer, const wxFileName& uitvoer, const wxFileName& crcBestand,
                         int modus);
    int plakSamenIntern(const wxFileName& invoer, const wxFileName& crcBestand, const wxFileName& uitvoer,
                        int modus);

    // The streaming steps: the scrambled blocks in their new order, with the
    // scrambled CRC data of the same bytes put in place in crcOpslag (both
    // written by a second thread while this one reads and scrambles); and
    // the restore of n blocks from a file that holds the fragmented data
    // from its start and the CRC data at crcBegin of crcBron, read from the
    // file bron (which the output never replaces).
    int schrijfFragmenten(wxFile& invoer, uint64_t lengte, VersnipperaarUitvoer& uit,
                          VersnipperaarCRCOpslag& crcOpslag);
    int herstelNaar(wxFile& data, wxFile& crcBron, uint64_t crcBegin, uint64_t n,
                    const wxFileName& bron, const wxFileName& uitvoer);

    // Derives the parameters once; false, with the failure reported, when
    // that failed (the reason the first time).
    bool leidAf();
    void wisWachtwoord();

    wxString wachtwoord;                   // until the parameters are derived
    bool afleidingGeprobeerd = false;
    std::unique_ptr<Versnipperaar> motor;  // null until derived, or when the derivation failed
    wxWindow* eigenaar;
};
