// The error box of a failure that left a timer step: the message, an error
// icon and an OK button, in front of the window, one box at a time.
//
// While it is up the window takes no input, as under a modal box: clicks,
// keys and the wheel meant for the window are dropped, and a click on the
// window brings the box forward. The box is not modal to the toolkit,
// though, which would also hold back the window system's close request for
// the window; so the window's close button still reaches the window, and
// closing the window closes the box with it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

class TErrorBox : public QObject {
    Q_OBJECT

public:
    explicit TErrorBox(QWidget& window);
    ~TErrorBox() override;

    // A box is on the screen.
    bool IsOpen() const;
    // Shows the box with the text; returns at once. Does nothing while a box
    // is open.
    void Open(const QString& text);
    // Closes the open box, if any, as its OK button does.
    void Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window;
    QPointer<QMessageBox> Box;
};
