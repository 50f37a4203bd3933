// Watches a window for its error boxes while the event loop runs: notes each
// box as it opens, how many stand open at once, and closes each with its OK
// button once it has been open for a while.
#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class BoxWatcher : public QObject {
public:
    struct Seen {
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons Buttons;
        int CounterAtOpen = 0;
        int CounterAtClose = -1;
    };

    // counter: something the test wants compared between a box's opening and
    // its closing (for instance the port's write count).
    BoxWatcher(QWidget& window, int holdMs, std::function<int()> counter)
        : Window(&window), HoldMs(holdMs), Counter(std::move(counter))
    {
        connect(&Poll, &QTimer::timeout, this, &BoxWatcher::Look);
        Poll.start(10);
    }

    std::vector<Seen> Boxes;
    int MostOpenAtOnce = 0;

private:
    struct Open {
        QPointer<QMessageBox> Box;
        QElapsedTimer Since;
        std::size_t Index;
    };

    void Look()
    {
        if (!Window)
            return;
        std::erase_if(Watched, [](const Open& o) { return o.Box.isNull() || !o.Box->isVisible(); });
        int open = 0;
        for (QMessageBox* box : Window->findChildren<QMessageBox*>()) {
            if (!box->isVisible())
                continue;
            ++open;
            auto it = std::find_if(Watched.begin(), Watched.end(), [box](const Open& o) { return o.Box == box; });
            if (it == Watched.end()) {
                Boxes.push_back({box->text(), box->icon(), box->standardButtons(), Counter(), -1});
                Watched.push_back({box, {}, Boxes.size() - 1});
                Watched.back().Since.start();
            } else if (it->Since.elapsed() >= HoldMs) {
                Boxes[it->Index].CounterAtClose = Counter();
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
            }
        }
        MostOpenAtOnce = std::max(MostOpenAtOnce, open);
    }

    QPointer<QWidget> Window;
    int HoldMs;
    std::function<int()> Counter;
    QTimer Poll;
    std::vector<Open> Watched;
};
