#include "dialogs/DialogAccessibility.h"

#include "dialogs/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace quillfin::dialogs {

namespace {

// A link label: read as a link named by the text it shows, which is what its click opens.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const LinkLabel*>(widget())->text();
        if (t == QAccessible::Value)
            return static_cast<const LinkLabel*>(widget())->target().toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* link = qobject_cast<LinkLabel*>(widget))
        return new LinkAccessible(link);
    const QString name = widget->objectName();
    if (widget->isWindow() && (name == QLatin1String("SplashForm") || name == QLatin1String("AboutForm")))
        return new QAccessibleWidget(widget, QAccessible::Dialog, widget->windowTitle());
    (void)className;
    return nullptr;
}

}  // namespace

void DialogAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

}  // namespace quillfin::dialogs
