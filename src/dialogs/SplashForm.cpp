#include "dialogs/SplashForm.h"

#include "policy/DialogLayout.h"

#include "dialogs/AboutForm.h"
#include "dialogs/Fonts.h"
#include "dialogs/Labels.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/Placement.h"
#include "dialogs/ProgramMenu.h"
#include "dialogs/ShellOpener.h"
#include "dialogs/TitleBar.h"
#include "face/Texts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace quillfin::dialogs {

namespace {

// Where a control lies at the device's own size: the one layout every frontend takes.
QRect boxOf(std::string_view name)
{
    const policy::DialogLayout::Box b = *policy::DialogLayout::box(name);
    return {b.left, b.top, b.width, b.height};
}

const QColor kWhite(255, 255, 255);
const QColor kAqua(0, 255, 255);
const QColor kLightGrey(227, 227, 227);
// The PLAY button wears a dark face so that its light grey caption reads on the black window.
const QColor kPlayFace(58, 58, 58);

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect screenRect(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

}  // namespace

SplashForm::SplashForm(QWidget* deviceWindow, AboutForm* about, std::function<void()> resetHiScores,
                       ShellOpener* opener, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      deviceWindow_(deviceWindow),
      about_(about),
      resetHiScores_(std::move(resetHiScores)),
      opener_(opener ? opener : &ShellOpener::desktop())
{
    setUpBlackWindow(this, QStringLiteral("SplashForm"), text(face::Texts::kSplashCaption), kClientWidth,
                     kClientHeight);

    buildControls();
    buildMenu();
    if (TitleBar::inUse())
        TitleBar::install(this, TitleBar::Buttons::None);
    // The window itself holds the keyboard when it comes up, so that Return and Space are PLAY;
    // the links are only reached with Tab.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

SplashForm::~SplashForm() = default;

QUrl SplashForm::homePage()
{
    return QUrl(text(face::Texts::kHomePage));
}

QUrl SplashForm::mailAddress()
{
    return QUrl(text(face::Texts::kMailAddress));
}

void SplashForm::buildControls()
{
    const QFont heading = pixelFont(QStringLiteral("Arial"), 12, true);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    placeLabel(this, QStringLiteral("La_Title"), boxOf("La_Title"), text(face::Texts::title()), heading, kWhite,
               centred);
    placeLabel(this, QStringLiteral("La_Version"), boxOf("La_Version"),
               QString::fromStdString(face::Texts::versionLine()), heading, kWhite, centred);
    placePicture(this, QStringLiteral("Im_Piccina"), boxOf("Im_Piccina"), QStringLiteral(":/assets/Im_Piccina.png"));

    const QFont link = pixelFont(QStringLiteral("Arial"), 12, false, true);
    auto* http = new LinkLabel(homePage(), this);
    styleLabel(http, QStringLiteral("La_Http"), boxOf("La_Http"), link, kAqua, centred);
    connect(http, &LinkLabel::clicked, this, &SplashForm::La_HttpClick);
    auto* email = new LinkLabel(mailAddress(), this);
    styleLabel(email, QStringLiteral("La_Email"), boxOf("La_Email"), link, kAqua, centred);
    connect(email, &LinkLabel::clicked, this, &SplashForm::La_EmailClick);

    auto* play = new QPushButton(text(face::Texts::kPlay), this);
    play->setObjectName(QStringLiteral("Puls_Play"));
    play->setGeometry(boxOf("Puls_Play"));
    play->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    play->setCursor(Qt::PointingHandCursor);
    play->setFocusPolicy(Qt::NoFocus);
    play->setAutoDefault(false);
    QPalette face = play->palette();
    face.setColor(QPalette::ButtonText, kLightGrey);
    face.setColor(QPalette::Button, kPlayFace);
    face.setColor(QPalette::Window, kPlayFace);
    play->setPalette(face);
    connect(play, &QPushButton::clicked, this, &SplashForm::Puls_PlayClick);
}

void SplashForm::buildMenu()
{
    menu_ = ProgramMenu::build([this](face::MenuCommand command) {
        switch (command) {
        case face::MenuCommand::About: PM_1AboutClick(); break;
        case face::MenuCommand::Readme: PM_3ReadmeClick(); break;
        case face::MenuCommand::Whatsnew: PM_4WhatsnewClick(); break;
        case face::MenuCommand::Manual: PM_6InstructClick(); break;
        case face::MenuCommand::ResetHiScores: PM_8HiscoreClick(); break;
        case face::MenuCommand::Exit: PM_10ExitClick(); break;
        case face::MenuCommand::None: break;
        }
    });
}

QMenu* SplashForm::popupMenu() const
{
    return menu_.get();
}

void SplashForm::bringUp()
{
    if (retired_)
        return;
    show();
    raise();
    activateWindow();
}

void SplashForm::setVisible(bool visible)
{
    if (visible && retired_)
        return;
    QWidget::setVisible(visible);
}

void SplashForm::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        const QRect screen = screenRect(this);
        move(screen.topLeft() + centredOrigin(screen.size(), frameGeometry().size()));
    }
    QWidget::showEvent(event);
}

void SplashForm::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4 and the like) is refused: PLAY is the only way out.
    // A close the program asks for itself, as when the application quits, goes through.
    if (event->spontaneous() && isVisible())
        event->ignore();
    else
        event->accept();
}

void SplashForm::keyPressEvent(QKeyEvent* event)
{
    // PLAY takes no focus (no focus frame on it), so the window answers for it: a keyboard
    // user gets past the splash with the keys that press a default button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            Puls_PlayClick();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void SplashForm::Puls_PlayClick()
{
    retired_ = true;
    if (deviceWindow_) {
        const QRect screen = screenRect(deviceWindow_);
        deviceWindow_->move(screen.topLeft() + centredOrigin(screen.size(), deviceWindow_->frameGeometry().size()));
        // Where the window system would not keep the device off the screen, it has waited
        // unshown until now; where it places windows itself, the move above is only a wish.
        deviceWindow_->show();
        deviceWindow_->raise();
        deviceWindow_->activateWindow();
    }
    hide();
}

void SplashForm::La_HttpClick()
{
    opener_->open(homePage());
}

void SplashForm::La_EmailClick()
{
    opener_->open(mailAddress());
}

void SplashForm::PM_1AboutClick()
{
    if (about_)
        about_->showAbout();
}

void SplashForm::PM_3ReadmeClick()
{
    openDocument(text(*face::Menu::documentOf(face::MenuCommand::Readme)));
}

void SplashForm::PM_4WhatsnewClick()
{
    openDocument(text(*face::Menu::documentOf(face::MenuCommand::Whatsnew)));
}

void SplashForm::PM_6InstructClick()
{
    openDocument(text(*face::Menu::documentOf(face::MenuCommand::Manual)));
}

void SplashForm::PM_8HiscoreClick()
{
    if (resetHiScores_)
        resetHiScores_();
}

void SplashForm::PM_10ExitClick()
{
    // Queued, so the menu finishes closing before the loop winds down.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void SplashForm::openDocument(const QString& relativePath)
{
    // The documents sit in the folder the program was started from, not beside the binary.
    opener_->open(QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(relativePath))));
}

}  // namespace quillfin::dialogs
