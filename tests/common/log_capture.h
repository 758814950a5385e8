// Captures the toolkit's log messages (level and text) instead of showing
// message boxes, so tests can check exactly what the user would be told.
#pragma once

#include <wx/log.h>
#include <string>
#include <vector>

namespace sorvektest {

struct LogRegel {
    wxLogLevel niveau;
    std::string tekst;  // UTF-8
};

class LogCapture {
public:
    LogCapture();   // installs itself as the active log target
    ~LogCapture();  // restores the previous target
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRegel>& regels() const;
    std::vector<std::string> teksten(wxLogLevel niveau) const;
    std::vector<std::string> fouten() const { return teksten(wxLOG_Error); }
    std::vector<std::string> waarschuwingen() const { return teksten(wxLOG_Warning); }
    std::vector<std::string> meldingen() const { return teksten(wxLOG_Message); }
    // True when any captured text of at least the given severity contains the fragment.
    bool bevat(const std::string& fragment) const;
    std::string alles() const;  // every captured line, for failure messages
    void wis();

private:
    class Doel;
    Doel* doel;
    wxLog* vorige;
};

}  // namespace sorvektest
