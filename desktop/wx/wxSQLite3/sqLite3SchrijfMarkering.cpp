#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

#include <wx/intl.h>
#include <wx/platinfo.h>

#include "desktop/h/desktopAppBasis.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/procesInfo.h"

SQLite3SchrijfMarkering SQLite3SchrijfMarkering::decodeer(uint32_t markering) {
    SQLite3SchrijfMarkering uitkomst;
    const uint32_t os = DesktopAppBasis::geefOSUitMarkering(markering);
    uitkomst.procesId = DesktopAppBasis::geefProcesIdUitMarkering(markering);
    // The toolkit asserts on an id that is not one bit of its table, so only
    // such an id is handed to it; ids it no longer knows come back "Unknown".
    const bool enkeleBit = os != 0 && (os & (os - 1)) == 0;
    if (enkeleBit && os <= static_cast<uint32_t>(wxOS_UNIX_HPUX)) {
        uitkomst.osNaam = wxPlatformInfo::GetOperatingSystemIdName(static_cast<wxOperatingSystemId>(os));
    }
    uitkomst.bekendSysteem = !uitkomst.osNaam.empty() && uitkomst.osNaam != wxS("Unknown");
    if (!uitkomst.bekendSysteem) uitkomst.osNaam = _("Unknown operating system");
    return uitkomst;
}

// The lock goes first: every copy of this program holds it for as long as
// it has the file open for writing, and a copy that closed the file may
// have left the field at 0 or at any other value meanwhile. Without it, a
// marker of this computer whose lock nobody holds is a leftover, whichever
// process now runs under its id.
SQLite3SchrijfMarkering::Schrijver SQLite3SchrijfMarkering::beoordeel(uint32_t opgeslagen,
                                                                      uint32_t eigen,
                                                                      InGebruikSlot::Stand slot) {
    if (slot == InGebruikSlot::Stand::gehouden) return Schrijver::levendeKopie;
    if (opgeslagen == 0 || opgeslagen == eigen) return Schrijver::geen;
    if (!decodeer(opgeslagen).isMarkering()) return Schrijver::vreemdeWaarde;
    if (DesktopAppBasis::geefOSUitMarkering(opgeslagen) !=
        DesktopAppBasis::geefOSUitMarkering(eigen))
        return Schrijver::anderSysteem;
    if (slot == InGebruikSlot::Stand::vrij) return Schrijver::verlaten;
    return ProcesInfo::geefStand(DesktopAppBasis::geefProcesIdUitMarkering(opgeslagen)) ==
                   ProcesInfo::Stand::draaitNiet
               ? Schrijver::verlaten
               : Schrijver::onbekend;
}

uint32_t SQLite3SchrijfMarkering::naSluiten(uint32_t opgeslagen, uint32_t eigen, bool schrijvend,
                                            uint32_t overgenomen, InGebruikSlot::Stand schrijvers) {
    switch (schrijvers) {
        case InGebruikSlot::Stand::vrij:
            // Every copy of this system that wrote the file holds the
            // writer's lock until its close: none is left, so a marker of
            // this system names no copy that still writes it.
            if (opgeslagen == eigen) return 0;
            if (schrijvend && beoordeel(opgeslagen, eigen, schrijvers) == Schrijver::verlaten)
                return 0;
            return opgeslagen;
        case InGebruikSlot::Stand::gehouden:
            // Marker 0 would let another computer, where the lock may not be
            // seen, take the file as free.
            if (opgeslagen == eigen && overgenomen != 0 &&
                ProcesInfo::geefStand(DesktopAppBasis::geefProcesIdUitMarkering(overgenomen)) !=
                    ProcesInfo::Stand::draaitNiet)
                return overgenomen;
            return opgeslagen;
        case InGebruikSlot::Stand::ontoetsbaar:
            break;
    }
    // The lock cannot be asked for: only the own marker is known to go.
    return opgeslagen == eigen ? 0 : opgeslagen;
}

wxString SQLite3SchrijfMarkering::vreemdeWaardeTekst(uint32_t opgeslagen) {
    return _("holds the value") +
           DesktopFunkties::tussenSpaties(
               DesktopFunkties::geheelGetalNaarTekst(static_cast<int32_t>(opgeslagen))) +
           _("where this program keeps its write marker. That is no write marker of this "
             "program; whether another program uses the file cannot be told.");
}
