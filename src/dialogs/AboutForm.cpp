#include "dialogs/AboutForm.h"

#include "policy/DialogLayout.h"

#include "dialogs/BevelFrame.h"
#include "dialogs/Fonts.h"
#include "dialogs/Labels.h"
#include "dialogs/TitleBar.h"
#include "face/Texts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace quillfin::dialogs {

namespace {

// Each about line's caption and answer, by name: where they lie is the shared layout's.
struct LineLayout {
    const char* captionName;
    const char* valueName;
};

constexpr std::size_t kLineCount = face::Texts::kAboutLines.size();
const LineLayout kLayout[kLineCount] = {
    {"La_Name1", "La_Name2"},   {"La_Place1", "La_Place2"},
    {"La_Date1", "La_Date2"},   {"La_Occupation1", "La_Occupation2"},
    {"La_Hobby1", "La_Hobby2"},
};

// Where a control lies at the device's own size: the one layout every frontend takes.
QRect boxOf(std::string_view name)
{
    const policy::DialogLayout::Box b = *policy::DialogLayout::box(name);
    return {b.left, b.top, b.width, b.height};
}

QString text(std::string_view s)
{
    // A string_view need not end in a zero byte, so the size goes along.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QColor kSilver(192, 192, 192);
const QColor kWhite(255, 255, 255);

}  // namespace

AboutForm::AboutForm(QWidget* parent, Contents contents)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setUpBlackWindow(this, QStringLiteral("AboutForm"), text(face::Texts::kAboutCaption), kClientWidth, kClientHeight);
    if (contents == Contents::Now)
        build();
}

void AboutForm::setZoom(int zoom)
{
    // Before build() there are no contents to scale; of several early calls the last one counts.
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
    placePicture(this, QStringLiteral("Im_Foto"), boxOf("Im_Foto"), QStringLiteral(":/assets/Im_Foto.png"));
    auto* bevel = new BevelFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Foto"));
    bevel->setGeometry(boxOf("Bevel_Foto"));
    bevel->raise();

    const QFont caption = pixelFont(QStringLiteral("Arial"), 11);
    const QFont value = pixelFont(QStringLiteral("Arial"), 11, true);
    for (std::size_t i = 0; i < kLineCount; ++i) {
        const LineLayout& at = kLayout[i];
        const face::Texts::AboutLine& line = face::Texts::kAboutLines[i];
        placeLabel(this, QString::fromLatin1(at.captionName), boxOf(at.captionName), text(line.question), caption,
                   kSilver, Qt::AlignLeft | Qt::AlignTop);
        placeLabel(this, QString::fromLatin1(at.valueName), boxOf(at.valueName), text(line.answer), value, kWhite,
                   Qt::AlignRight | Qt::AlignTop);
    }
    if (TitleBar::inUse())
        TitleBar::install(this, TitleBar::Buttons::Close);
    zoom_.apply(pendingZoom_);
}

void AboutForm::showAbout()
{
    build();
    const face::Point at = place_.showAt({pos().x(), pos().y()});
    move(at.x, at.y);
    show();
    raise();
    activateWindow();
}

}  // namespace quillfin::dialogs

namespace quillfin::dialogs {

void AboutForm::keyPressEvent(QKeyEvent* event)
{
    // Modifiers must match exactly: Shift+Escape, for one, goes on to QWidget.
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
    // A refused close leaves this window open, so it keeps the keyboard.
    if (!event->isAccepted() || !keyboardReturn_ || !keyboardReturn_->isVisible())
        return;
    // Once this window is gone: activating the other one first would leave the keyboard here.
    QPointer<QWidget> target = keyboardReturn_;
    // With target as context, Qt drops the call if that window is destroyed first; it may also
    // have been hidden meanwhile, hence the second look.
    QTimer::singleShot(0, target, [target] {
        if (target && target->isVisible())
            target->activateWindow();
    });
}

}  // namespace quillfin::dialogs
