// The window as its form makes it: the component list with its order and
// bindings, the indicator kinds, the places of every control, the fonts.
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QtTest>

#include "FakePort.h"
#include "IndicatorTable.h"
#include "TILLed.h"
#include "TILSegmentGauge.h"
#include "Test_ModBUS_Vek523_unit.h"

namespace {

// The order the window's component list must give. There are 14 window parts and first captions,
// Label12 to Label19, three spin boxes, 16 gauges, 28 LEDs, four motor-hour gauges, then the port
// and the timer: 14+8+3+16+28+4+2 = 75.
QStringList ExpectedComponentNames()
{
    QStringList names = {"Memo", "PanelRight", "SpeedButtonPause", "Label1", "Label2", "Label3",
                         "Label8", "Label9", "Label10", "Label4", "Label5", "Label6", "Label7", "Label11"};
    // Label12 to Label19 follow Label11 in the list; they are the row captions from Run down to
    // Motoh in GridRows.
    for (int i = 12; i <= 19; ++i)
        names << QStringLiteral("Label%1").arg(i);
    names << "SpinEditAddr" << "SpinEditReg1" << "SpinEditN";
    for (int i = 1; i <= 16; ++i)
        names << QStringLiteral("ILSegmentGauge%1").arg(i);
    for (int i = 1; i <= 28; ++i)
        names << QStringLiteral("ILLed%1").arg(i);
    for (int i = 17; i <= 20; ++i)
        names << QStringLiteral("ILSegmentGaugeMH%1").arg(i);
    names << "ComPort" << "Timer";
    return names;
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormTestModBUSQXW> Window;

    // Searches the IComponentList that the poll logic reads, not the widget tree, so the test
    // checks what polling will see. It returns nullptr when no component has the name.
    IComponent* Component(const QString& name)
    {
        IComponentList& list = Window->Owned();
        for (std::int32_t k = 0; k < list.ComponentCount(); ++k)
            if (QString::fromStdString(list.Components(k).Name()) == name)
                return &list.Components(k);
        return nullptr;
    }

    // Finds a descendant of type T by object name. A miss logs a warning with the class and the
    // name, so the lookup that failed shows in the output.
    template <class T>
    T* Child(const char* name)
    {
        T* found = Window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }

private slots:
    // QtTest runs init before each test slot and cleanup after it, so every test gets a fresh
    // window.
    void init() { Window = std::make_unique<TFormTestModBUSQXW>(std::make_unique<FakePort>()); }
    void cleanup() { Window.reset(); }

    void componentListHoldsTheFormsOrder()
    {
        IComponentList& list = Window->Owned();
        QStringList names;
        for (std::int32_t k = 0; k < list.ComponentCount(); ++k)
            names << QString::fromStdString(list.Components(k).Name());
        QCOMPARE(list.ComponentCount(), 75);
        QCOMPARE(names, ExpectedComponentNames());
    }

    void everyIndicatorCarriesItsBinding()
    {
        int indicators = 0;
        // Every cell of the 12 rows × 4 columns must carry its register as Tag. An LED must also
        // carry its row's mask as HelpContext; a gauge carries 0 there. That makes 48 indicators.
        for (const Row& row : GridRows) {
            for (const Cell& cell : row.Cells) {
                IComponent* c = Component(cell.Name);
                QVERIFY2(c, cell.Name);
                QCOMPARE(c->Tag(), cell.Register);
                if (row.IndicatorKind == Kind::Led) {
                    QCOMPARE(c->HelpContext(), row.Mask);
                    QVERIFY(c->AsLed() && !c->AsSegmentGauge());
                } else {
                    QCOMPARE(c->HelpContext(), 0);
                    QVERIFY(c->AsSegmentGauge() && !c->AsLed());
                }
                ++indicators;
            }
        }
        QCOMPARE(indicators, 48);
    }

    void otherComponentsCarryNoBinding()
    {
        IComponentList& list = Window->Owned();
        int unbound = 0;
        for (std::int32_t k = 0; k < list.ComponentCount(); ++k) {
            IComponent& c = list.Components(k);
            const QString name = QString::fromStdString(c.Name());
            // The substring "ILSegmentGauge" also matches the ILSegmentGaugeMH names, so all 48
            // indicators are skipped here.
            if (name.contains("ILSegmentGauge") || name.contains("ILLed"))
                continue;
            QCOMPARE(c.Tag(), 0);  // the timer's too: the step state starts at 0
            QCOMPARE(c.HelpContext(), 0);
            QVERIFY(!c.AsSegmentGauge() && !c.AsLed());
            ++unbound;
        }
        // The 75 components less the 48 indicators leaves 27 unbound ones.
        QCOMPARE(unbound, 75 - 48);
    }

    void indicatorKindsHaveTheirSettings()
    {
        for (const Row& row : GridRows) {
            for (const Cell& cell : row.Cells) {
                // An LED must have its row's lit colour but start dark.
                if (row.IndicatorKind == Kind::Led) {
                    auto* led = Child<TILLed>(cell.Name);
                    QVERIFY(led);
                    QCOMPARE(led->Color().rgba(), row.Color);
                    QCOMPARE(led->Value(), false);
                    continue;
                }
                auto* gauge = Child<TILSegmentGauge>(cell.Name);
                QVERIFY(gauge);
                // Whole rows show five digits and no decimal point; Tenths rows show four digits
                // with one decimal place.
                const bool whole = row.IndicatorKind == Kind::Whole;
                QCOMPARE(gauge->NumberDigits(), whole ? 5 : 4);
                QCOMPARE(gauge->PrecisionDigits(), whole ? 0 : 1);
                QCOMPARE(gauge->DecimalPointVisible(), !whole);
                QCOMPARE(gauge->Min(), -99999.0);
                QCOMPARE(gauge->Max(), 99999.0);
                // Green segments on a black ground, as opaque ARGB values.
                QCOMPARE(gauge->SegmentsColor().rgba(), 0xFF00FF00u);
                QCOMPARE(gauge->BackgroundColor().rgba(), 0xFF000000u);
                QCOMPARE(gauge->Value(), 0.0);
            }
        }
    }

    void windowAndPanelStandAtTheirPlaces()
    {
        QCOMPARE(Window->windowTitle(), QStringLiteral("Test ModBUS VEK523"));
        QCOMPARE(Window->size(), QSize(657, 497));
        QCOMPARE(Child<QWidget>("Memo")->geometry(), QRect(0, 0, 297, 497));
        QCOMPARE(Child<QFrame>("PanelRight")->geometry(), QRect(297, 0, 360, 497));
        QCOMPARE(Child<QFrame>("PanelRight")->frameShape(), QFrame::NoFrame);
        QCOMPARE(Child<QWidget>("SpeedButtonPause")->geometry(), QRect(319, 5, 37, 37));
        QCOMPARE(Child<QWidget>("SpeedButtonPause")->focusPolicy(), Qt::NoFocus);

        // These starting values (address 15, first register 16, count 64) are the same defaults
        // FakeWindowParts gives its spins.
        const struct {
            const char* Name;
            QRect Place;
            int Value;
        } spins[] = {{"SpinEditAddr", {5, 20, 40, 22}, 15}, {"SpinEditReg1", {50, 20, 40, 22}, 16}, {"SpinEditN", {95, 20, 40, 22}, 64}};
        for (const auto& spin : spins) {
            QWidget* box = Child<QWidget>(spin.Name);
            QCOMPARE(box->parentWidget()->objectName(), QStringLiteral("PanelRight"));
            QCOMPARE(box->geometry(), spin.Place);
            QCOMPARE(box->property("Value").toInt(), spin.Value);
        }

        // Tab order: the log, then the three spin boxes.
        const QStringList tabStops = {"Memo", "SpinEditAddr", "SpinEditReg1", "SpinEditN"};
        QStringList order;
        QWidget* w = Child<QWidget>("Memo");
        // Follows the focus chain from the log and notes each tab stop the first time it is met.
        // The cap of 200 steps ends the walk when the chain cycles without reaching all four.
        for (int i = 0; i < 200 && order.size() < tabStops.size(); ++i, w = w->nextInFocusChain())
            if (tabStops.contains(w->objectName()) && !order.contains(w->objectName()))
                order << w->objectName();
        QCOMPARE(order, tabStops);
    }

    void captionsStandAtTheirPlaces()
    {
        struct Caption {
            const char* Name;
            const char* Text;
            QPoint Place;
        };
        // Three spin captions, four column captions and twelve row captions make 19. A column
        // caption stands at y 100 at its column's GaugeLeft; a row caption stands at x 5 at its
        // CaptionTop.
        std::vector<Caption> captions = {{"Label1", "Addr", {5, 5}}, {"Label2", "Reg1", {50, 5}}, {"Label3", "N", {95, 5}}};
        for (const Column& column : GridColumns)
            captions.push_back({column.Label, column.Caption, {column.GaugeLeft, 100}});
        for (const Row& row : GridRows)
            captions.push_back({row.Label, row.Caption, {5, row.CaptionTop}});
        QCOMPARE(captions.size(), size_t{19});
        for (const Caption& caption : captions) {
            auto* label = Child<QLabel>(caption.Name);
            QVERIFY(label);
            QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("PanelRight"));
            QCOMPARE(label->text(), QString::fromLatin1(caption.Text));
            QCOMPARE(label->pos(), caption.Place);
            // Sized to the caption in the font it is drawn with.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), caption.Name);
        }
    }

    void indicatorsStandAtTheirPlaces()
    {
        for (const Row& row : GridRows) {
            // LEDs are 23×23 at the column's LedLeft and gauges are 73×25 at its GaugeLeft, both
            // at the row's IndicatorTop. For example, ILLed1 sits at (75, 229).
            for (std::size_t col = 0; col < 4; ++col) {
                QWidget* indicator = Child<QWidget>(row.Cells[col].Name);
                QVERIFY(indicator);
                QCOMPARE(indicator->parentWidget()->objectName(), QStringLiteral("PanelRight"));
                const bool led = row.IndicatorKind == Kind::Led;
                const QRect place = led ? QRect(GridColumns[col].LedLeft, row.IndicatorTop, 23, 23)
                                        : QRect(GridColumns[col].GaugeLeft, row.IndicatorTop, 73, 25);
                QCOMPARE(indicator->geometry(), place);
            }
        }
    }

    void fontsAreTheDesignedOnesOrCloseStandIns()
    {
        const QFont formFont = Window->font();
        QCOMPARE(formFont.family(), QStringLiteral("Tahoma"));
        QCOMPARE(formFont.pixelSize(), 11);
        QVERIFY2(QStringList({"Tahoma", "Liberation Sans", "DejaVu Sans"}).contains(QFontInfo(formFont).family()),
                 qPrintable(QFontInfo(formFont).family()));
        // Label1 has no font of its own, so it must match the form's.
        QCOMPARE(Child<QLabel>("Label1")->font(), formFont);

        const QFont logFont = Child<QWidget>("Memo")->font();
        QCOMPARE(logFont.family(), QStringLiteral("Arial Narrow"));
        QCOMPARE(logFont.pixelSize(), 11);
        QVERIFY2(QStringList({"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans"}).contains(QFontInfo(logFont).family()),
                 qPrintable(QFontInfo(logFont).family()));
    }
};

// Because the Q_OBJECT class is defined in this .cpp file, its moc output must be included here.
QTEST_MAIN(FormTest)
#include "FormTest.moc"
