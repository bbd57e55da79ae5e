// A window of the running program destroyed by another X client: the program ends with status 1
// and says why on stderr, instead of running on with nothing on the screen.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"
#include "QuillfinProcess.h"

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

struct Lost {
    const char* name;
    const char* title;  // of the window destroyed
};

const Lost kLosses[] = {
    {"Splash", DeviceSession::kSplashTitle},
    {"DeviceWindow", QuillfinProcess::kDeviceTitle},
};

class WindowLoss : public ::testing::TestWithParam<Lost> {};

TEST_P(WindowLoss, EndsWithStatusOneAndSaysWhy)
{
    // On the X server alone both windows exist from the start (under a window manager the device
    // window waits for PLAY); a Wayland client's windows are no X client's to destroy.
    if (Desktop::kind() != Desktop::Kind::Bare)
        GTEST_SKIP() << "both windows exist from the start on a bare X server only";
    const Lost& lost = GetParam();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QuillfinProcess program({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    program.start();
    const std::optional<Desktop::WindowId> window =
        Desktop::waitForWindow(program.pid(), QString::fromLatin1(lost.title), 15000);
    ASSERT_TRUE(window) << "no window \"" << lost.title << "\"; stderr: " << program.standardError().toStdString();

    Desktop::destroyWindow(*window);
    ASSERT_TRUE(program.waitForExit(10000)) << "the program runs on without its window";
    EXPECT_TRUE(program.exitedNormally()) << "the program crashed";
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = program.standardError();
    EXPECT_TRUE(err.contains(QStringLiteral("was destroyed by another program"))
                && err.contains(QString::fromLatin1(lost.title)))
        << "stderr: " << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, WindowLoss, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<Lost>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillfin::e2e
