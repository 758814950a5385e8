// The program's command line: the switches "m" (memory database), "v"
// (version) and "h" (help) and one optional database file, and what the
// start-up makes of them.
#pragma once

#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/string.h>

// Fills a parser with the program's command-line table.
void beschrijfOpdrachtRegel(wxCmdLineParser& parser);

struct StartBesluit {
    enum Database {
        geconfigureerd,  // keep the database the configuration named
        geheugen,        // replace it by a new memory database ("m")
        bestandOpenen,   // reopen the connection on the given existing file
        onleesbaar,      // the given path names no existing file: report it, keep the configured one
    };

    bool gebruikTonen = false;  // show the usage text (parse failure or "h")
    bool versieTonen = false;   // write the version lines to standard error ("v")
    bool stoppen = false;       // end the program after that (parse failure or "v")
    Database database = geconfigureerd;
    wxString bestand;           // the file parameter, when one was given
    bool zonderParameter = true;  // no file parameter: a first start may ask for the language
};

// Parses the arguments (the program name first) with logging off, so the
// parser's own messages stay hidden, and decides what the start-up does.
StartBesluit besluitStart(wxCmdLineParser& parser);
