#include "dialogs/AboutForm.h"

#include "dialogs/BevelFrame.h"
#include "dialogs/Fonts.h"
#include "dialogs/Labels.h"
#include "dialogs/TitleBar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace quillfin::dialogs {

namespace {

struct Line {
    const char* captionName;
    const char* caption;
    QRect captionBox;
    const char* valueName;
    const char* value;
    QRect valueBox;
};

// Captions start at x 13 and values end at x 261, one line every 24 pixels.
const Line kLines[] = {
    {"La_Name1", "My real name:", {13, 104, 67, 14}, "La_Name2", "The Quillfin team", {152, 104, 109, 14}},
    {"La_Place1", "My birthplace:", {13, 128, 81, 14}, "La_Place2", "Brenlow workshop", {160, 128, 101, 14}},
    {"La_Date1", "My birth date:", {13, 152, 89, 14}, "La_Date2", "2026", {160, 152, 101, 14}},
    {"La_Occupation1",
     "My current occupation:",
     {13, 176, 120, 14},
     "La_Occupation2",
     "Simulator makers",
     {136, 176, 125, 14}},
    {"La_Hobby1", "My hobby:", {13, 200, 50, 14}, "La_Hobby2", "Pocket LCD games", {168, 200, 93, 14}},
};

const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);

}  // namespace

AboutForm::AboutForm(QWidget* parent, Contents contents)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setUpBlackWindow(this, QStringLiteral("AboutForm"), QStringLiteral("About the author..."), kClientWidth,
                     kClientHeight);
    if (contents == Contents::Now)
        build();
}

void AboutForm::setZoom(int zoom)
{
    if (built_)
        zoom_.apply(zoom);
    else
        pendingZoom_ = zoom;
}

void AboutForm::build()
{
    if (built_)
        return;
    built_ = true;
    placePicture(this, QStringLiteral("Im_Foto"), {9, 9, 252, 84}, QStringLiteral(":/assets/Im_Foto.png"));
    auto* bevel = new BevelFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Foto"));
    bevel->setGeometry(9, 9, 256, 84);
    bevel->raise();

    const QFont caption = pixelFont(QStringLiteral("Arial"), 11);
    const QFont value = pixelFont(QStringLiteral("Arial"), 11, true);
    for (const Line& line : kLines) {
        placeLabel(this, QString::fromLatin1(line.captionName), line.captionBox, QString::fromLatin1(line.caption),
                   caption, kSilver, Qt::AlignLeft | Qt::AlignTop);
        placeLabel(this, QString::fromLatin1(line.valueName), line.valueBox, QString::fromLatin1(line.value), value,
                   kWhite, Qt::AlignRight | Qt::AlignTop);
    }
    if (TitleBar::inUse())
        TitleBar::install(this, TitleBar::Buttons::Close);
    zoom_.apply(pendingZoom_);
}

void AboutForm::showAbout()
{
    build();
    if (!placed_) {
        placed_ = true;
        move(0, 0);
    }
    show();
    raise();
    activateWindow();
}

}  // namespace quillfin::dialogs

namespace quillfin::dialogs {

void AboutForm::keyPressEvent(QKeyEvent* event)
{
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (escape || altF4) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || !keyboardReturn_ || !keyboardReturn_->isVisible())
        return;
    // Once this window is gone: activating the other one first would leave the keyboard here.
    QPointer<QWidget> target = keyboardReturn_;
    QTimer::singleShot(0, target, [target] {
        if (target && target->isVisible())
            target->activateWindow();
    });
}

}  // namespace quillfin::dialogs
