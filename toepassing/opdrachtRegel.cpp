/*
 * Turns the command line into a StartBesluit without acting on it: the caller shows the usage or
 * version and opens the database. The parser must have gone through beschrijfOpdrachtRegel before
 * besluitStart reads it.
 */
#include "toepassing/opdrachtRegel.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgout.h>

void beschrijfOpdrachtRegel(wxCmdLineParser& parser) {
    static const wxCmdLineEntryDesc tabel[] = {
        {wxCMD_LINE_SWITCH, "m", "memory", "Start a new memory database.", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "v", "version", "Show the application copyright and version.",
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "h", "help", "Show all command line options.", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "the Sorvek database file (.dbso) to open",
         wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    // SetDesc reads up to the wxCMD_LINE_NONE row, so a new option belongs above it.
    parser.SetDesc(tabel);
}

namespace {

// Swallows what the parser would print of its own (its error texts go to the
// message output, not to the log).
class StilleUitvoer : public wxMessageOutput {
protected:
    void Output(const wxString&) override {}
};

}  // namespace

StartBesluit besluitStart(wxCmdLineParser& parser) {
    StartBesluit besluit;
    int resultaat;
    {
        wxLogNull stil;
        StilleUitvoer leeg;
        wxMessageOutput* vorige = wxMessageOutput::Set(&leeg);
        resultaat = parser.Parse(false);
        // The output target is global and leeg dies with this block, so the previous one must be
        // back by then.
        wxMessageOutput::Set(vorige);
    }
    if (resultaat != 0) {
        besluit.gebruikTonen = true;
        besluit.stoppen = true;
        return besluit;
    }
    // "h" lacks the wxCMD_LINE_OPTION_HELP flag, so Parse returns 0 for it and the start-up goes
    // on after the usage.
    besluit.gebruikTonen = parser.Found("h");
    if (parser.Found("v")) {
        besluit.versieTonen = true;
        besluit.stoppen = true;
    }
    besluit.zonderParameter = parser.GetParamCount() == 0;
    if (!besluit.zonderParameter) besluit.bestand = parser.GetParam(0);
    // "m" wins over a file: "-m a.dbso" gives geheugen, with bestand still filled. FileExists is
    // false for a directory, which therefore ends as onleesbaar.
    if (parser.Found("m")) {
        besluit.database = StartBesluit::geheugen;
    } else if (!besluit.zonderParameter) {
        besluit.database = wxFileName::FileExists(besluit.bestand) ? StartBesluit::bestandOpenen
                                                                   : StartBesluit::onleesbaar;
    }
    return besluit;
}
