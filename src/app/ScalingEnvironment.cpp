/*
 * Parks four scaling variables in one static table shared by both calls, so usePhysicalPixels()
 * must run first: restore() alone would find nothing saved and unset them all.
 */
#include "app/ScalingEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>

namespace quillfin::app {

namespace {

// The variables through which a desktop scales Qt programs, with the user's values while ours
// are in force.
struct ScalingVariable {
    const char* name;
    // Empty when the variable was not set at all, which restore() keeps apart from one set to an
    // empty string.
    std::optional<QByteArray> saved;
};

std::array<ScalingVariable, 4>& scalingVariables()
{
    static std::array<ScalingVariable, 4> variables{{{"QT_ENABLE_HIGHDPI_SCALING", {}},
                                                     {"QT_SCALE_FACTOR", {}},
                                                     {"QT_SCREEN_SCALE_FACTORS", {}},
                                                     {"QT_AUTO_SCREEN_SCALE_FACTOR", {}}}};
    return variables;
}

}  // namespace

void ScalingEnvironment::usePhysicalPixels()
{
    for (ScalingVariable& v : scalingVariables()) {
        if (qEnvironmentVariableIsSet(v.name))
            v.saved = qgetenv(v.name);
        qunsetenv(v.name);
    }
    // After the loop, which unsets this variable too.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void ScalingEnvironment::restore()
{
    for (ScalingVariable& v : scalingVariables()) {
        if (v.saved)
            qputenv(v.name, *v.saved);
        else
            qunsetenv(v.name);
        // Otherwise a later round that finds the variable unset would put this old value back.
        v.saved.reset();
    }
}

}  // namespace quillfin::app
