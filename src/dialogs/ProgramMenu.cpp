#include "dialogs/ProgramMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace quillfin::dialogs {

namespace {

QKeySequence sequenceOf(face::KeyCode key)
{
    switch (key) {
    case face::KeyCode::F1: return QKeySequence(Qt::Key_F1);
    case face::KeyCode::F2: return QKeySequence(Qt::Key_F2);
    case face::KeyCode::F3: return QKeySequence(Qt::Key_F3);
    case face::KeyCode::F4: return QKeySequence(Qt::Key_F4);
    case face::KeyCode::Escape: return QKeySequence(Qt::Key_Escape);
    // Any other key gives an empty sequence, which leaves the action without a shortcut.
    default: return QKeySequence();
    }
}

QString text(std::string_view s)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

std::unique_ptr<QMenu> ProgramMenu::build(const std::function<void(face::MenuCommand)>& run)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("PM_Menu"));
    for (const face::MenuItem& item : face::Menu::kItems) {
        if (item.command == face::MenuCommand::None) {
            menu->addSeparator()->setObjectName(text(item.name));
            continue;
        }
        QAction* action = menu->addAction(text(item.caption));
        action->setObjectName(text(item.name));
        // Widget-bound: the key acts only through the widget that holds the action, so the
        // keys are dead while the splash or the about window is the active one.
        action->setShortcut(sequenceOf(item.shortcut));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(item.enabled);
        const face::MenuCommand command = item.command;
        // The lambda holds its own copy of run, so the caller's function object may go away, but
        // whatever that captured by pointer or reference must outlive the menu's use.
        QObject::connect(action, &QAction::triggered, menu.get(), [run, command] { run(command); });
        if (item.isDefault) {
            menu->setDefaultAction(action);
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    }
    return menu;
}

QAction* ProgramMenu::addAlwaysOnTop(QMenu& menu, bool checked, std::function<void(bool)> changed)
{
    // Above Exit's separator: Exit stays the last item, and the key that wraps up from the
    // top still finds it first.
    const QList<QAction*> actions = menu.actions();
    QAction* before = nullptr;
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        if (actions[i]->isSeparator()) {
            before = actions[i];
            break;
        }
    }
    auto* action = new QAction(QStringLiteral("Always on Top"), &menu);
    action->setObjectName(QString::fromLatin1(kAlwaysOnTopName));
    action->setCheckable(true);
    action->setChecked(checked);
    QObject::connect(action, &QAction::toggled, &menu, [changed = std::move(changed)](bool on) { changed(on); });
    menu.insertSeparator(before)->setObjectName(QStringLiteral("PM_AlwaysOnTopN"));
    menu.insertAction(before, action);
    return action;
}

}  // namespace quillfin::dialogs
