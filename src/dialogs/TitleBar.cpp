#include "dialogs/TitleBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>

namespace quillfin::dialogs {

namespace {

std::optional<bool> forcedUse;

const char* const kClientName = "ClientArea";

// The bar wears the desktop's colours, not the black its dialog paints everything else in.
QPalette barPalette(bool active)
{
    const QPalette desktop = QApplication::palette();
    QPalette palette = desktop;
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QColor face =
        active ? desktop.color(group, QPalette::Window).darker(112) : desktop.color(group, QPalette::Window);
    const QColor text =
        active ? desktop.color(group, QPalette::WindowText) : desktop.color(QPalette::Disabled, QPalette::WindowText);
    for (const QPalette::ColorGroup each : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(each, QPalette::Window, face);
        palette.setColor(each, QPalette::Button, face);
        palette.setColor(each, QPalette::WindowText, text);
        palette.setColor(each, QPalette::ButtonText, text);
    }
    return palette;
}

// A plain cross in the caption's colour, drawn to the button's size: the style's own title bar
// icons are made for a window's frame, a few pixels across.
QIcon closeIcon(int side, const QColor& colour, qreal pixelRatio)
{
    QPixmap pixmap(QSize(side, side) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = side * 0.28;
    painter.drawLine(QPointF(inset, inset), QPointF(side - inset, side - inset));
    painter.drawLine(QPointF(side - inset, inset), QPointF(inset, side - inset));
    return QIcon(pixmap);
}

}  // namespace

bool TitleBar::inUse()
{
    if (forcedUse)
        return *forcedUse;
    // Qt's decoration on Wayland draws every button; X window managers draw theirs by their own
    // rules (openbox ignores the hints for fewer buttons), and an X server alone draws none,
    // which leaves the about window without a close button.
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("xcb");
}

void TitleBar::setInUse(std::optional<bool> use)
{
    forcedUse = use;
}

TitleBar* TitleBar::install(QWidget* window, Buttons buttons)
{
    const QSize clientSize = window->size();
    auto* client = new QWidget(window);
    client->setObjectName(QString::fromLatin1(kClientName));
    // Reparented in stacking order, so what was drawn above stays above.
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control == client || control->isWindow())
            continue;
        const QRect place = control->geometry();
        const bool hidden = control->isHidden();
        control->setParent(client);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }

    auto* bar = new TitleBar(window, buttons);
    const int height = bar->height();
    bar->setGeometry(0, 0, clientSize.width(), height);
    client->setGeometry(0, height, clientSize.width(), clientSize.height());

    // The window keeps its type but none of its hints: Qt takes a close button hint to mean a
    // frame, and the frame is what goes.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    window->setFixedSize(clientSize.width(), clientSize.height() + height);
    window->installEventFilter(bar);
    return bar;
}

QWidget* TitleBar::clientArea(const QWidget* window)
{
    if (!window || !window->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly))
        return nullptr;
    return window->findChild<QWidget*>(QString::fromLatin1(kClientName), Qt::FindDirectChildrenOnly);
}

TitleBar::TitleBar(QWidget* window, Buttons buttons) : QWidget(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setAutoFillBackground(true);
    setPalette(barPalette(false));

    const QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    caption_ = new QLabel(window->windowTitle(), this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setFont(font);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int height = qMax(22, QFontMetrics(font).height() + 8);
    const int margin = 6;
    int captionRight = window->width() - margin;
    if (buttons == Buttons::Close) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("CloseButton"));
        close_->setToolTip(tr("Close"));
        close_->setAccessibleName(tr("Close"));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        const int side = height - 4;
        close_->setGeometry(window->width() - 2 - side, 2, side, side);
        close_->setIcon(closeIcon(side, barPalette(true).color(QPalette::WindowText), devicePixelRatioF()));
        close_->setIconSize(QSize(side, side));
        captionRight = close_->x() - margin;
        connect(close_, &QToolButton::clicked, window, &QWidget::close);

        windowMenu_ = new QMenu(this);
        windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
        QAction* closeItem = windowMenu_->addAction(tr("&Close"));
        closeItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        // Shown as a reminder of the desktop's own key; the desktop, not the menu, handles it.
        closeItem->setShortcutContext(Qt::WidgetShortcut);
        connect(closeItem, &QAction::triggered, window, &QWidget::close);
    }
    caption_->setGeometry(margin, 0, qMax(0, captionRight - margin), height);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resize(window->width(), height);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::WindowTitleChange)
            caption_->setText(parentWidget()->windowTitle());
        else if (event->type() == QEvent::ActivationChange)
            setPalette(barPalette(parentWidget()->isActiveWindow()));
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A hairline under the bar parts it from the client area's black.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Window).darker(140));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    dragOffset_ = event->globalPosition().toPoint() - window()->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        window()->move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

void TitleBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Only a window with a close button has a window menu; the bar of one without keeps the
    // right click to itself, so nothing below it opens a menu either.
    event->accept();
    if (windowMenu_)
        windowMenu_->popup(event->globalPos());
}

}  // namespace quillfin::dialogs
