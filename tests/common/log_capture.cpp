/*
 * Collects wxLog records in memory by swapping the active log target while a LogCapture lives.
 * Doel filters and stores them, and the query methods read its list. Nested captures must end in
 * reverse order, since each puts back the target it found.
 */
#include "log_capture.h"

namespace sorvektest {

class LogCapture::Doel : public wxLog {
public:
    std::vector<LogRegel> regels;
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        // Lower numbers are more severe: wxLOG_Error (1) is kept, wxLOG_Debug (6) is dropped.
        if (level > wxLOG_Info && level != wxLOG_Message) return;  // skip debug/trace chatter
        regels.push_back({level, msg.utf8_string()});
    }
};

LogCapture::LogCapture() : doel(new Doel), vorige(nullptr) {
    vorige = wxLog::SetActiveTarget(doel);
    wxLog::EnableLogging(true);
    wxLog::SetLogLevel(wxLOG_Max);
}

LogCapture::~LogCapture() {
    // Restored before the delete, so wxLog never points at a destroyed target.
    wxLog::SetActiveTarget(vorige);
    delete doel;
}

const std::vector<LogRegel>& LogCapture::regels() const { return doel->regels; }

std::vector<std::string> LogCapture::teksten(wxLogLevel niveau) const {
    std::vector<std::string> uit;
    for (const auto& r : doel->regels)
        if (r.niveau == niveau) uit.push_back(r.tekst);
    return uit;
}

// Searches every captured level, case-sensitively.
bool LogCapture::bevat(const std::string& fragment) const {
    for (const auto& r : doel->regels)
        if (r.tekst.find(fragment) != std::string::npos) return true;
    return false;
}

std::string LogCapture::alles() const {
    std::string uit;
    for (const auto& r : doel->regels) uit += "[" + std::to_string(r.niveau) + "] " + r.tekst + "\n";
    return uit;
}

void LogCapture::wis() { doel->regels.clear(); }

}  // namespace sorvektest
