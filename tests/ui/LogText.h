// The log pane's lines as the window shows them.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

inline QStringList LogLines(const QWidget& window)
{
    QString text = window.findChild<QPlainTextEdit*>("Memo")->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith('\n'))
        text.chop(1);  // the break that ends the last line
    return text.isEmpty() ? QStringList() : text.split('\n');
}
