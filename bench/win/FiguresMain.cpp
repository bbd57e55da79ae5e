// quillfin-figures.exe: the Windows program, measuring itself; the figures go to the file that
// QUILLFIN_FIGURES_FILE names, once the program has ended.
#include "ProgramFigures.h"
#include "win/Program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    quillfin::bench::ProgramFigures figures;
    const int status = quillfin::win::Program::run(instance, quillfin::win::Program::arguments(), &figures);
    wchar_t path[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"QUILLFIN_FIGURES_FILE", path, MAX_PATH) > 0)
        figures.write(path);
    return status;
}
