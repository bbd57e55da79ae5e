#pragma once

#include "Desktop.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace quillfin::e2e {

// One run of the real program, started from its run folder as a user would, with its own
// configuration folder and audio driver. Whatever is still running when the object goes is
// killed, so a failing test leaves no program behind.
class QuillfinProcess {
public:
    struct Options {
        QString runDir;
        QString configHome;  // XDG_CONFIG_HOME: where the best scores live
        QString audioDriver = QStringLiteral("dummy");
        QString diskAudioFile;    // with the disk driver: where the samples go
        QStringList environment;  // more NAME=value settings for the program
    };

    explicit QuillfinProcess(Options options);
    ~QuillfinProcess();
    QuillfinProcess(const QuillfinProcess&) = delete;
    QuillfinProcess& operator=(const QuillfinProcess&) = delete;

    // Command-line arguments of the next start; none unless set.
    void setArguments(const QStringList& arguments) { process_.setArguments(arguments); }
    void start();
    qint64 pid() const;
    bool running() const;

    // The device window, once X shows it (on an X server alone, at its start position, off
    // the screen).
    std::optional<Desktop::WindowId> waitForDeviceWindow(int timeoutMs = 15000);

    bool waitForExit(int timeoutMs);
    // SIGTERM, then SIGKILL if it does not go within a second.
    void stop();
    int exitCode() const { return process_.exitCode(); }
    bool exitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    // Everything the program wrote to stderr so far.
    QString standardError();

    static constexpr const char* kDeviceTitle = "Quillfin Simulator";

private:
    Options options_;
    QProcess process_;
    QTemporaryDir stderrDir_;  // stderr goes to a file: complete whenever it is read
};

}  // namespace quillfin::e2e
