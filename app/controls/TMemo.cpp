#include "TMemo.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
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
    const int changed = last.blockNumber();
    const int row = changed + (endsWithBreak ? 0 : 1);

    const std::u16string inserted = LogInsertion(line, endsWithBreak);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);

    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    {
        const QuietLayout quiet(document);
        end.insertText(QString::fromStdU16String(inserted));
    }
    setTextCursor(end);
    ensureCursorVisible();
    RepaintFromRow(document->findBlockByNumber(changed));

    ReleaseLayoutsAbove(firstVisibleBlock().blockNumber() - LaidOutRowsAbove);
    document->setUndoRedoEnabled(undo);
    return row;
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    // Qt takes Shift+Enter for a line break inside the row; here it is Enter.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        const int key = event->key() == Qt::Key_Enter ? Qt::Key_Enter : Qt::Key_Return;
        QKeyEvent enter(event->type(), key, event->modifiers() & Qt::KeypadModifier,
                        QStringLiteral("\r"), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Qt's plain-text layout asks for the whole view to be drawn again after any
// edit that does not end in the last row: a line inserted with its row break
// (the last row being the empty one after it) and a row break replaced far
// above the view are both such edits. Drawing the whole view shapes and draws
// every row in it anew, several times the cost of the append itself. The
// pane's own edits therefore keep the layout quiet and say what changed
// themselves: nothing in view for a released row, the rows from the one the
// line went into for an append. The new extent of the text is passed on when
// the edit is over, which scrolls the view by moving what is drawn already.
TMemo::QuietLayout::QuietLayout(QTextDocument* document)
    : Layout(document->documentLayout()), Blocked(Layout->blockSignals(true))
{
}

TMemo::QuietLayout::~QuietLayout()
{
    Layout->blockSignals(Blocked);
    emit Layout->documentSizeChanged(Layout->documentSize());
}

// Only the rows from the given one to the end of the text have changed; the
// view is at the end of the text.
void TMemo::RepaintFromRow(const QTextBlock& row)
{
    const qreal top = blockBoundingGeometry(row).translated(contentOffset()).top();
    QRect changed = viewport()->rect();
    changed.setTop(std::max(changed.top(), static_cast<int>(std::floor(top)) - 1));
    if (!changed.isEmpty())
        viewport()->update(changed);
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

    const QuietLayout quiet(document);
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
