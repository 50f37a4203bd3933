/*
 * Collects a form's named widgets depth first, descending only into widgets whose exact class is
 * QWidget or QFrame.
 */
#include "FormWidgets.h"

#include <QFrame>
#include <QWidget>

namespace {

bool IsPlainContainer(const QWidget& widget)
{
    const QMetaObject* kind = widget.metaObject();
    // The match is on the exact class, so subclasses such as QLabel, itself a QFrame, are not
    // descended into.
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject;
}

void Collect(QWidget& parent, std::vector<QWidget*>& found)
{
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A skipped widget's children are skipped too.
        if (!widget || widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        found.push_back(widget);
        if (IsPlainContainer(*widget))
            Collect(*widget, found);
    }
}

}  // namespace

std::vector<QWidget*> FormWidgets(QWidget& form)
{
    std::vector<QWidget*> found;
    Collect(form, found);
    return found;
}
