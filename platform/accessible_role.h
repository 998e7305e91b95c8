#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>

// Makes a screen reader hear every widget of class `Widget` in `role` (a
// plain QWidget subclass is otherwise an anonymous filler). Installs the
// factory once, however often it is called; the name is the widget's own
// (its accessible name, or the title of a window).
template <typename Widget, QAccessible::Role role> void InstallAccessibleRole()
{
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className != QLatin1String(Widget::staticMetaObject.className())) {
                    return nullptr;
                }
                return new QAccessibleWidget(static_cast<QWidget*>(object), role);
            });
        return true;
    }();
    Q_UNUSED(installed);
}
