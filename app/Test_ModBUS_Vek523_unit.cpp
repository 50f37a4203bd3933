#include "Test_ModBUS_Vek523_unit.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "ErrorBoxText.h"
#include "FormFonts.h"
#include "FormWidgets.h"
#include "NamedComponent.h"
#include "TComPort.h"
#include "TimerComponent.h"
#include "WidgetComponent.h"
#include "ui_TFormTestModBUSQXW.h"

// Resources of a static library are registered by name, outside any namespace.
static void InitFormResources()
{
    Q_INIT_RESOURCE(forms);
}

TFormTestModBUSQXW::TFormTestModBUSQXW(QWidget* parent)
    : TFormTestModBUSQXW(std::make_unique<TComPort>("COM1", TComPort::SystemLockDir), parent)
{
}

TFormTestModBUSQXW::TFormTestModBUSQXW(std::unique_ptr<IComPort> port, QWidget* parent)
    : QWidget(parent), Form(std::make_unique<Ui::TFormTestModBUSQXW>()), Port(std::move(port)), Machine(*this)
{
    InitFormResources();
    InstallFontFallbacks();
    Form->setupUi(this);
    SizeFormFonts(*this, *Form->Memo);

    // Captions are sized to their text in the font they are drawn with.
    for (QLabel* label : Form->PanelRight->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->resize(label->sizeHint());

    // The components in the form's order, then the port and the timer.
    for (QWidget* widget : FormWidgets(*this))
        Components.Add(std::make_unique<TWidgetComponent>(*widget));
    Components.Add(std::make_unique<TNamedComponent>("ComPort"));

    TickTimer = new QTimer(this);
    TickTimer->setObjectName(QStringLiteral("Timer"));
    TickTimer->setProperty("tag", 0);
    TickTimer->setInterval(TimerInterval);
    // Every 500 ms to the millisecond: a coarse timer may fire a tick up to
    // 5 % early or late.
    TickTimer->setTimerType(Qt::PreciseTimer);
    auto timer = std::make_unique<TTimerComponent>(*TickTimer);
    TimerControl = timer.get();
    Components.Add(std::move(timer));
    connect(TickTimer, &QTimer::timeout, this, &TFormTestModBUSQXW::TimerTimer);
    TickTimer->start();  // counts from creation; ticks wait for FormShow
}

TFormTestModBUSQXW::~TFormTestModBUSQXW() = default;

IComPort& TFormTestModBUSQXW::ComPort() { return *Port; }
ILogLines& TFormTestModBUSQXW::MemoLines() { return *Form->Memo; }
ISpinEdit& TFormTestModBUSQXW::SpinEditAddr() { return *Form->SpinEditAddr; }
ISpinEdit& TFormTestModBUSQXW::SpinEditReg1() { return *Form->SpinEditReg1; }
ISpinEdit& TFormTestModBUSQXW::SpinEditN() { return *Form->SpinEditN; }
ISpeedButton& TFormTestModBUSQXW::SpeedButtonPause() { return *Form->SpeedButtonPause; }
ITimer& TFormTestModBUSQXW::Timer() { return *TimerControl; }
IComponentList& TFormTestModBUSQXW::Owned() { return Components; }
TPollMachine& TFormTestModBUSQXW::PollMachine() { return Machine; }

void TFormTestModBUSQXW::showEvent(QShowEvent* event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TFormTestModBUSQXW::FormShow()
{
    // Sizing again keeps what the buffers hold.
    Machine.SizeBuffers();
    Shown = true;
}

void TFormTestModBUSQXW::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; a box that is up goes with the window, and no
    // tick runs a step after it.
    TickTimer->stop();
    ErrorBox.Close();
    QWidget::closeEvent(event);
}

void TFormTestModBUSQXW::resizeEvent(QResizeEvent* event)
{
    AlignPanels();
    QWidget::resizeEvent(event);
}

void TFormTestModBUSQXW::AlignPanels()
{
    // The panel keeps its width on the right edge; the log takes what is left.
    const int clientWidth = width();
    const int clientHeight = height();
    Form->PanelRight->setGeometry(clientWidth - PanelRightWidth, 0, PanelRightWidth, clientHeight);
    Form->Memo->setGeometry(0, 0, std::max(0, clientWidth - PanelRightWidth), clientHeight);
}

void TFormTestModBUSQXW::TimerTimer()
{
    if (!Shown || ErrorBox.IsOpen())
        return;
    try {
        Machine.TimerTimer();
    } catch (const std::exception& failure) {
        ShowFailure(failure.what());
    } catch (...) {
        ShowFailure("Unknown failure");
    }
}

void TFormTestModBUSQXW::ShowFailure(const std::string& message)
{
    ErrorBox.Open(QString::fromStdString(ErrorBoxText(message)));
}
