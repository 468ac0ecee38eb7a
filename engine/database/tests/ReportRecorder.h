// The one recorder of entity change reports in tests: it hears every report
// the entities make while it lives (after the drawing has recorded it).
// Fixtures that keep a log of their own shape derive from it and fill the
// log in Heard.
#pragma once

#include <cstdint>
#include <vector>

#include "database/undo/DrEntReport.h"

class ReportRecorder : public DrEntReportListener {
public:
    ReportRecorder() : m_previous(SetEntReportListener(this)) {}
    ~ReportRecorder() override { SetEntReportListener(m_previous); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void Reported(const DrEntReported& report) override {
        heard.push_back(report);
        Heard(report);
    }
    std::vector<int32_t> HeardIds() const {
        std::vector<int32_t> ids;
        for (const DrEntReported& r : heard) ids.push_back(r.id);
        return ids;
    }

    std::vector<DrEntReported> heard;

protected:
    virtual void Heard(const DrEntReported& report) { (void)report; }

private:
    DrEntReportListener* m_previous;
};
