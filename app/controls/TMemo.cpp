#include "TMemo.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextDocument>

#include "LogInsertion.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont narrow;
    narrow.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    narrow.setPixelSize(11);
    narrow.setStyle(QFont::StyleNormal);
    narrow.setWeight(QFont::Normal);
    setFont(narrow);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setReadOnly(false);
    setTabChangesFocus(true);
}

std::int32_t TMemo::Add(const Text& line)
{
    QTextDocument* const document = this->document();
    const QTextBlock last = document->lastBlock();
    const bool endsWithBreak = last.length() <= 1;
    const int row = last.blockNumber() + (endsWithBreak ? 0 : 1);

    const std::u16string inserted = LogInsertion(line, endsWithBreak);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);

    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdU16String(inserted));
    setTextCursor(end);
    ensureCursorVisible();

    ReleaseLayoutsAbove(firstVisibleBlock().blockNumber() - LaidOutRowsAbove);
    document->setUndoRedoEnabled(undo);
    return row;
}

// A block keeps the layout (and its laid-out lines) that the view made for it
// until the block itself goes. Replacing the row break in front of a row by a
// new one gives the row a new block, without a layout, and leaves the text as
// it was; the row is laid out again when it is shown. Every row is released
// once, a few per line appended, so this costs the same at any length.
void TMemo::ReleaseLayoutsAbove(int row)
{
    QTextDocument* const document = this->document();
    ReleasedRows = std::min(ReleasedRows, document->blockCount());
    if (row <= ReleasedRows)
        return;

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = ReleasedRows; i < row; ++i) {
        const int rowBreak = document->findBlockByNumber(i).position() - 1;
        cursor.setPosition(rowBreak);
        cursor.setPosition(rowBreak + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar(LogRowBreak)));
    }
    cursor.endEditBlock();
    ReleasedRows = row;
}
