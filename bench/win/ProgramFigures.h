// ProgramFigures: what one run of the Windows program measured, gathered on its GUI thread
// through Program's observer and written as "name value" lines: microseconds, milliseconds and
// counts, as each name says.
#pragma once

#include "win/Program.h"

#include <string>

namespace quillfin::bench {

class ProgramFigures final : public win::Program::Observer {
public:
    void firstFrame() override;
    void timerRan(timing::TimeMs late) override;
    void finished(const win::WinHost& host) override;

    // The lines, to the file at path.
    void write(const std::wstring& path) const;

private:
    long long startToFirstFrameUs_ = -1;
    long long ticks_ = 0;
    long long lateSumMs_ = 0;
    long long lateMaxMs_ = 0;
    long long playLatencyUs_ = -1;
    long long cpuUs_ = -1;
    unsigned long long startPlays_ = 0;
};

}  // namespace quillfin::bench
