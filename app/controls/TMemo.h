// The log pane: an editable plain-text box without scroll bars that wraps long
// lines at its width, and takes log lines at its end.
//
// Each appended line goes at the end whatever the user selected, begins a row
// of its own, is cut at its first NUL, and leaves the caret at the end with
// the newest line in view (see LogInsertion.h for the rows). Rows are the
// document's blocks. Appending records no undo step and empties the user's
// undo history.
//
// Enter starts a new row, with or without Shift: the pane has rows and no
// soft line breaks inside them.
//
// The log grows for as long as the program runs, so appending costs the same
// at any length, and rows far above the view do not keep their laid-out lines:
// each is given a fresh block once it has scrolled away, and is laid out
// again only if the user scrolls back to it. An append draws again only the
// rows that changed; the rows above them are moved, not drawn anew.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include "PollHost.h"

class TMemo : public QPlainTextEdit, public ILogLines {
    Q_OBJECT

public:
    // Rows this far above the first visible one give up their layouts.
    static constexpr int LaidOutRowsAbove = 64;

    explicit TMemo(QWidget* parent = nullptr);

    // Appends one line; returns the number of the row on which it begins.
    std::int32_t Add(const Text& line) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Keeps the document's layout from asking for a repaint of the whole view
    // while it lives; passes the text's new extent on to the view when it ends.
    class QuietLayout {
    public:
        explicit QuietLayout(QTextDocument* document);
        ~QuietLayout();
        QuietLayout(const QuietLayout&) = delete;
        QuietLayout& operator=(const QuietLayout&) = delete;

    private:
        QAbstractTextDocumentLayout* Layout;
        bool Blocked;
    };

    void RepaintFromRow(const QTextBlock& row);
    void ReleaseLayoutsAbove(int row);

    // Rows below this number have been given fresh blocks already.
    int ReleasedRows = 1;
};
