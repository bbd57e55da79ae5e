#include "app/FontWarmUp.h"

#ifdef QUILLFIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <thread>

namespace quillfin::app {

namespace {

#ifdef QUILLFIN_HAVE_FONTCONFIG
// Joined at exit too, should the program end before it needed a font.
struct Reader {
    std::thread thread;
    ~Reader() { join(); }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
};

Reader& reader()
{
    static Reader r;
    return r;
}
#endif

}  // namespace

void FontWarmUp::start()
{
#ifdef QUILLFIN_HAVE_FONTCONFIG
    if (reader().thread.joinable())
        return;
    // Qt's own FcInit() then finds the configuration loaded and returns at once. Were Qt to
    // come first after all, fontconfig keeps one of the two configurations and frees the other.
    reader().thread = std::thread([] { FcInit(); });
#endif
}

void FontWarmUp::finish()
{
#ifdef QUILLFIN_HAVE_FONTCONFIG
    reader().join();
#endif
}

}  // namespace quillfin::app
