// The main window: the log pane on the left, the panel with the spin boxes,
// the pause button and the indicator grid on the right, the serial port and
// the 500 ms timer that drives the poll, one step per tick.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "ComponentList.h"
#include "ErrorBox.h"
#include "PollHost.h"
#include "PollMachine.h"

class QTimer;
class TTimerComponent;
namespace Ui {
class TFormTestModBUSQXW;
}

class TFormTestModBUSQXW : public QWidget, public IPollHost {
    Q_OBJECT

public:
    // The window with its serial port on COM1.
    explicit TFormTestModBUSQXW(QWidget* parent = nullptr);
    // The window with the given port in place of COM1's (tests).
    explicit TFormTestModBUSQXW(std::unique_ptr<IComPort> port, QWidget* parent = nullptr);
    ~TFormTestModBUSQXW() override;

    IComPort& ComPort() override;
    ILogLines& MemoLines() override;
    ISpinEdit& SpinEditAddr() override;
    ISpinEdit& SpinEditReg1() override;
    ISpinEdit& SpinEditN() override;
    ISpeedButton& SpeedButtonPause() override;
    ITimer& Timer() override;
    IComponentList& Owned() override;

    // The step machine with RxBuf and TxBuf.
    TPollMachine& PollMachine();

    static constexpr int PanelRightWidth = 360;
    static constexpr int TimerInterval = 500;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void TimerTimer();

private:
    void FormShow();
    void AlignPanels();
    void ShowFailure(const std::string& message);

    std::unique_ptr<Ui::TFormTestModBUSQXW> Form;
    std::unique_ptr<IComPort> Port;
    QTimer* TickTimer = nullptr;
    TTimerComponent* TimerControl = nullptr;  // owned by Components
    TComponentList Components;
    TPollMachine Machine;
    bool Shown = false;          // FormShow has run: ticks may be handled
    TErrorBox ErrorBox{*this};   // while it is up, ticks run no step
};
