#include <QFontInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "TMemo.h"

namespace {

Text T(const QString& s)
{
    return s.toStdU16String();
}

// Opens up where the pane shows its rows.
struct ViewedMemo : TMemo {
    using TMemo::blockBoundingGeometry;
    using TMemo::contentOffset;
    using TMemo::firstVisibleBlock;
};

// The log pane at its designed size, in a window of its own.
struct Fixture {
    ViewedMemo Memo;
    explicit Fixture(QSize size = QSize(297, 497))
    {
        Memo.resize(size);
        Memo.show();
    }
    QString Rows() const { return Memo.toPlainText(); }
    bool CaretAtEnd() const
    {
        const QTextCursor caret = Memo.textCursor();
        return !caret.hasSelection() && caret.position() == Memo.document()->characterCount() - 1;
    }
    // The rows of the last line that holds text lie wholly inside the pane,
    // and so does the caret.
    bool NewestLineInView() const
    {
        QTextBlock block = Memo.document()->lastBlock();
        while (block.isValid() && block.length() <= 1 && block.previous().isValid())
            block = block.previous();
        const QPointF place = Memo.blockBoundingGeometry(block).translated(Memo.contentOffset()).topLeft();
        const QRectF rows = block.layout()->boundingRect().translated(place);
        const QRect view = Memo.viewport()->rect();
        return rows.height() > 0 && QRectF(view).contains(rows) && view.contains(Memo.cursorRect());
    }
};

}  // namespace

class TMemoTest : public QObject {
    Q_OBJECT

private slots:
    void settings();
    void longLinesWrapOnScreen();
    void appending_data();
    void appending();
    void newestLineStaysInView();
    void longLogKeepsEveryLine();
    void appendIsNotUndone();
    void screenShowsEveryAppend();
};

void TMemoTest::settings()
{
    Fixture f;
    QVERIFY(f.Memo.toPlainText().isEmpty());
    QCOMPARE(f.Memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(f.Memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(f.Memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!f.Memo.isReadOnly());
    QCOMPARE(f.Memo.maximumBlockCount(), 0);
    QCOMPARE(f.Memo.font().pixelSize(), 11);
    QCOMPARE(f.Memo.font().families().value(0), QString("Arial Narrow"));
    const QString family = QFontInfo(f.Memo.font()).family();
    QVERIFY2(family == "Arial Narrow" || family == "Liberation Sans Narrow", qPrintable(family));
    QVERIFY(!f.Memo.font().bold() && !f.Memo.font().italic());
}

void TMemoTest::longLinesWrapOnScreen()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    QString hex;
    for (int i = 0; i < 133; ++i)
        hex += QString(" %1").arg(i, 2, 16, QChar('0')).toUpper();
    f.Memo.Add(T(hex));
    QCOMPARE(f.Memo.blockCount(), 2);
    QTextBlock first = f.Memo.document()->firstBlock();
    QCOMPARE(first.text(), hex);
    QVERIFY(first.layout()->lineCount() > 3);
    // Wrapped at a blank: no hexadecimal byte is split over two rows.
    for (int i = 0; i < first.layout()->lineCount(); ++i) {
        const QTextLine row = first.layout()->lineAt(i);
        QVERIFY(row.naturalTextWidth() <= f.Memo.viewport()->width());
        QCOMPARE(hex.mid(row.textStart(), row.textLength()).trimmed().size() % 3, 2);
    }
}

// Each case: what happens before, one operation per entry, then the rows the
// pane shows (as its text with one '\n' between rows) and the row of the last
// line appended. "add X" appends X; "type X" types X where the caret is;
// "select A N" selects N characters from position A; "caret A" puts the caret
// at A. "\\0" in an entry stands for a NUL; in a "type" entry "\n" is Enter
// and "\\S" Shift+Enter.
void TMemoTest::appending_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("row");

    QTest::newRow("empty pane") << QStringList{"add Otevírám COM1"} << "Otevírám COM1\n" << 0;
    QTest::newRow("after a line") << QStringList{"add a", "add b"} << "a\nb\n" << 1;
    QTest::newRow("empty line") << QStringList{"add a", "add ", "add b"} << "a\n\nb\n" << 2;
    QTest::newRow("empty line into an empty pane") << QStringList{"add "} << "\n" << 0;
    QTest::newRow("after text typed on the last row")
        << QStringList{"add a", "type xy", "add b"} << "a\nxy\nb" << 2;
    QTest::newRow("and the line after that")
        << QStringList{"add a", "type xy", "add b", "add c"} << "a\nxy\nb\nc" << 3;
    QTest::newRow("empty line after text typed on the last row")
        << QStringList{"add a", "type xy", "add "} << "a\nxy\n\n" << 2;
    QTest::newRow("after the user pressed Enter")
        << QStringList{"add a", "type xy\n", "add b"} << "a\nxy\nb\n" << 2;
    QTest::newRow("after the user pressed Shift+Enter")
        << QStringList{"add a", "type xy\\S", "add b"} << "a\nxy\nb\n" << 2;
    QTest::newRow("Shift+Enter inside a typed row")
        << QStringList{"add a", "type x\\Sy", "add b"} << "a\nx\ny\nb" << 3;
    QTest::newRow("NUL cuts the line and its line end")
        << QStringList{"add a", "add Q\\0junk"} << "a\nQ" << 1;
    QTest::newRow("line after a cut one on a new row")
        << QStringList{"add a", "add Q\\0junk", "add b"} << "a\nQ\nb" << 2;
    QTest::newRow("empty line after a cut one shows as an empty row")
        << QStringList{"add a", "add Q\\0junk", "add ", "add b"} << "a\nQ\n\nb\n" << 3;
    QTest::newRow("NUL first: nothing reaches the pane")
        << QStringList{"add a", "add \\0junk", "add b"} << "a\nb\n" << 1;
    QTest::newRow("NUL first after a row left open: only the line end")
        << QStringList{"add a", "type xy", "add \\0junk", "add b"} << "a\nxy\nb\n" << 2;
    QTest::newRow("selection in the middle is dropped")
        << QStringList{"add abc", "add def", "add ghi", "select 5 3", "add j"} << "abc\ndef\nghi\nj\n" << 3;
    QTest::newRow("caret at the top")
        << QStringList{"add abc", "add def", "caret 0", "add j"} << "abc\ndef\nj\n" << 2;
    QTest::newRow("typing where the caret was put")
        << QStringList{"add abc", "caret 1", "type X", "add j"} << "aXbc\nj\n" << 1;
    QTest::newRow("CR LF inside a line breaks the row")
        << QStringList{"add ab\r\ncd", "add e"} << "ab\ncd\ne\n" << 2;
    QTest::newRow("line ending in CR LF leaves an empty row")
        << QStringList{"add Z OK\r\n", "add e"} << "Z OK\n\ne\n" << 2;
    QTest::newRow("lone CR and LF do not break the row")
        << QStringList{"add a\rb\nc"} << QString::fromUtf8("a\u240Db\u240Ac\n") << 0;
    QTest::newRow("NUL between CR and LF")
        << QStringList{"add a\r\\0\n", "add b"} << QString::fromUtf8("a\u240D\nb") << 1;
    QTest::newRow("other row breaks do not break the row")
        << QStringList{QString::fromUtf8("add a\u2029b\u2028c")} << QString::fromUtf8("a\uFFFDb\uFFFDc\n") << 0;
}

void TMemoTest::appending()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, rows);
    QFETCH(int, row);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    f.Memo.setFocus();
    int added = -1;
    for (QString step : steps) {
        step.replace("\\0", QString(QChar(0)));
        step.replace("\\S", QString(QChar(u'\u21E7')));
        const QString command = step.section(' ', 0, 0);
        const QString argument = step.section(' ', 1);
        if (command == "add") {
            added = f.Memo.Add(T(argument));
            QVERIFY(f.CaretAtEnd());
        } else if (command == "type") {
            for (const QChar c : argument) {
                if (c == '\n')
                    QTest::keyClick(&f.Memo, Qt::Key_Return);
                else if (c == u'\u21E7')
                    QTest::keyClick(&f.Memo, Qt::Key_Return, Qt::ShiftModifier);
                else
                    QTest::keyClicks(&f.Memo, QString(c));
            }
        } else if (command == "select" || command == "caret") {
            QTextCursor cursor = f.Memo.textCursor();
            cursor.setPosition(argument.section(' ', 0, 0).toInt());
            if (command == "select")
                cursor.setPosition(cursor.position() + argument.section(' ', 1).toInt(), QTextCursor::KeepAnchor);
            f.Memo.setTextCursor(cursor);
        }
    }
    QCOMPARE(f.Rows(), rows);
    QCOMPARE(added, row);
}

void TMemoTest::newestLineStaysInView()
{
    Fixture f(QSize(200, 120));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    for (int i = 0; i < 300; ++i) {
        f.Memo.Add(T(QString("line %1").arg(i)));
        if (i % 50 == 0)
            f.Memo.Add(T(QString(150, 'W')));
    }
    QVERIFY(f.NewestLineInView());

    // The user has scrolled back to the top; the next line brings the view
    // back to the end.
    f.Memo.verticalScrollBar()->setValue(0);
    QCOMPARE(f.Memo.firstVisibleBlock().blockNumber(), 0);
    QVERIFY(!f.NewestLineInView());
    f.Memo.Add(T("newest"));
    QVERIFY(f.NewestLineInView());
    QVERIFY(f.CaretAtEnd());

    // Also after text typed on the last row and a wrapped line.
    QTest::keyClicks(&f.Memo, "typed");
    f.Memo.Add(T(QString(100, 'x')));
    QVERIFY(f.NewestLineInView());
}

void TMemoTest::longLogKeepsEveryLine()
{
    // Many more rows than the view holds, so that rows far above it give up
    // their layouts: the text stays exactly what was appended, the view at its
    // end, and old rows show again when the user scrolls back.
    Fixture f(QSize(297, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    QString expected;
    for (int poll = 0; poll < 1000; ++poll) {
        const QStringList lines{QString("Odesílám CMD4 %1").arg(poll), " 0F 04 00 10 00 40 F1 11",
                                QString(poll % 7 == 0 ? "" : "Pøijata odpovìï 133 byte"),
                                QString(" 0F 04 80").repeated(40)};
        for (const QString& line : lines) {
            f.Memo.Add(T(line));
            expected += line + '\n';
        }
        if (poll % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCOMPARE(f.Memo.blockCount(), 4001);
    QVERIFY(f.Rows() == expected);
    QVERIFY(f.NewestLineInView());
    QVERIFY(f.CaretAtEnd());

    f.Memo.verticalScrollBar()->setValue(0);
    QCOMPARE(f.Memo.firstVisibleBlock().text(), QString("Odesílám CMD4 0"));
    const QImage top = f.Memo.viewport()->grab().toImage().copy(0, 0, 120, 14);
    bool drawn = false;
    for (int y = 0; y < top.height() && !drawn; ++y)
        for (int x = 0; x < top.width() && !drawn; ++x)
            drawn = top.pixel(x, y) != top.pixel(0, 0);
    QVERIFY(drawn);
    QVERIFY(f.Memo.firstVisibleBlock().layout()->lineCount() > 0);
    f.Memo.Add(T("end"));
    QVERIFY(f.NewestLineInView());
    QVERIFY(f.Rows() == expected + "end\n");
}

void TMemoTest::appendIsNotUndone()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    f.Memo.Add(T("a"));
    QTest::keyClicks(&f.Memo, "xy");
    f.Memo.Add(T("b"));
    QVERIFY(!f.Memo.document()->isUndoAvailable());
    QTest::keyClick(&f.Memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Rows(), QString("a\nxy\nb"));
    // The user's own typing after it can be undone.
    QTest::keyClicks(&f.Memo, "q");
    QCOMPARE(f.Rows(), QString("a\nxy\nbq"));
    QTest::keyClick(&f.Memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Rows(), QString("a\nxy\nb"));
}

// Appending repaints only the rows that changed and moves what is drawn
// already; what the screen shows must still be what a full drawing of the
// pane gives, in every way the end of the log can change.
void TMemoTest::screenShowsEveryAppend()
{
    Fixture f(QSize(297, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&f.Memo));
    const QString hex = QString(" 0F 04 80").repeated(44);
    const auto shownAsDrawn = [&f] {
        QCoreApplication::processEvents();
        const QImage shown = f.Memo.screen()->grabWindow(f.Memo.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = f.Memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != drawn.size())
            return false;
        // The caret blinks: its place is left out.
        const QRect caret = f.Memo.cursorRect().translated(f.Memo.viewport()->pos()).adjusted(-2, -2, 2, 2);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!caret.contains(x, y) && shown.pixel(x, y) != drawn.pixel(x, y))
                    return false;
        return true;
    };
    // Enough polls that rows far above the view give up their layouts.
    for (int poll = 0; poll < 60; ++poll) {
        f.Memo.Add(T(QString("Odesílám CMD4 %1").arg(poll)));
        f.Memo.Add(T(" 0F 04 00 10 00 40 F1 11"));
        QVERIFY2(shownAsDrawn(), qPrintable(QString("request of poll %1").arg(poll)));
        f.Memo.Add(T(poll % 5 == 0 ? "" : "Pøijata odpovìï 133 byte"));
        f.Memo.Add(T(poll % 3 == 0 ? hex : hex.left(30)));
        QVERIFY2(shownAsDrawn(), qPrintable(QString("answer of poll %1").arg(poll)));
    }
    // A long line cut at a NUL, one after it, text typed on the last row, and
    // a line after the user scrolled back to the top.
    f.Memo.Add(T(hex + QChar(0) + "junk"));
    QVERIFY(shownAsDrawn());
    f.Memo.Add(T(hex));
    QVERIFY(shownAsDrawn());
    f.Memo.setFocus();
    QTest::keyClicks(&f.Memo, "typed");
    f.Memo.Add(T("after typing"));
    QVERIFY(shownAsDrawn());
    f.Memo.verticalScrollBar()->setValue(0);
    QVERIFY(shownAsDrawn());
    f.Memo.Add(T(hex));
    QVERIFY(f.NewestLineInView());
    QVERIFY(shownAsDrawn());
}

QTEST_MAIN(TMemoTest)
#include "TMemoTest.moc"
