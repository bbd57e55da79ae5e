#pragma once

#include "dialogs/ShellOpener.h"

#include <QList>

// Remembers what the program asked the shell to open instead of opening it.
class FakeOpener final : public quillfin::dialogs::ShellOpener {
public:
    void open(const QUrl& target) override { opened.append(target); }
    QList<QUrl> opened;
};
