// The Windows program's entry: the whole run is Program's.
#include "win/Program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return quillfin::win::Program::run(instance, quillfin::win::Program::arguments());
}
