/*
 * Shows at most one non-modal error box over the window and, while it is visible, swallows input
 * meant for the window through an application-wide event filter. Open installs the filter; the box
 * finishing, or the destructor, removes it.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

TErrorBox::TErrorBox(QWidget& window) : Window(window) {}

TErrorBox::~TErrorBox()
{
    qApp->removeEventFilter(this);
}

bool TErrorBox::IsOpen() const
{
    return Box && Box->isVisible();
}

void TErrorBox::Open(const QString& text)
{
    if (IsOpen())
        return;
    Box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, &Window);
    Box->setWindowModality(Qt::NonModal);
    // The box deletes itself once closed, and the QPointer Box then reads null, so IsOpen and
    // Close stay valid afterwards.
    Box->setAttribute(Qt::WA_DeleteOnClose);
    connect(Box, &QDialog::finished, this, [this] { qApp->removeEventFilter(this); });
    qApp->installEventFilter(this);
    Box->show();
}

void TErrorBox::Close()
{
    if (Box)
        Box->done(QMessageBox::Ok);
}

bool TErrorBox::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, such as the window's close request, pass through; so does input for other
    // top-level windows, the box's own included.
    if (!IsInput(event->type()) || !IsOpen() || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != &Window)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        Box->raise();
        Box->activateWindow();
    }
    return true;
}
