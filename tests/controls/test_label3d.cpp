/*
 * Checks a label that shows its caption with coloured shades and reports what the pointer does.
 * The look is tested without painting: layers() gives each copy of the text as an offset and a
 * colour, shades first and the text itself last, and the tests compare that list. The pointer
 * tests send mouse events straight to the label, then count its signals and watch which widget
 * holds the mouse grab.
 */
#include "controls/label3d.h"
#include "test_registry.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using Layer = TMyLabel3D::Layer;

namespace {

// The event is handled before sendEvent returns, so it can live on the stack. The position is
// relative to w and may lie outside it, whatever the real pointer does.
void moveTo(QWidget* w, QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

const QColor grey(0x80, 0x80, 0x80);
const QColor white(Qt::white);

} // namespace

class TestLabel3D : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        TMyLabel3D l;
        QCOMPARE(l.AStyle3D(), TMyLabel3D::Normal3d);
        QCOMPARE(l.AShadeRightBottom(), grey);
        QCOMPARE(l.AShadeLeftTop(), white);
        QCOMPARE(l.AHShadeOffSet(), 5);
        QCOMPARE(l.AVShadeOffSet(), -5);
        QVERIFY(!l.AShadeLTSet());
        QVERIFY(l.transparent());
        QVERIFY(!l.autoFillBackground());
    }

    // While held, the colour reads as white and the yellow set before is kept aside. Holding twice
    // must not save the white over it, or releasing would give white instead of yellow.
    void heldLeftTopColour() {
        TMyLabel3D l;
        l.setAShadeLeftTop(Qt::yellow);
        l.setAShadeLTSet(true);
        QCOMPARE(l.AShadeLeftTop(), white);
        l.setAShadeLeftTop(Qt::red); // ignored while held
        QCOMPARE(l.AShadeLeftTop(), white);
        l.setAShadeLTSet(true); // no change: the colour saved first stays
        l.setAShadeLTSet(false);
        QCOMPARE(l.AShadeLeftTop(), QColor(Qt::yellow));
        l.setAShadeLeftTop(Qt::red);
        QCOMPARE(l.AShadeLeftTop(), QColor(Qt::red));
    }

    void layers_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<Layer>>("shades");
        QTest::newRow("normal") << int(TMyLabel3D::Normal3d) << QList<Layer>{};
        // Engraved: white below-right, grey above-left.
        QTest::newRow("engraved") << int(TMyLabel3D::Resit3d)
                                  << QList<Layer>{{{1, 1}, white}, {{-1, -1}, grey}};
        QTest::newRow("raised") << int(TMyLabel3D::Raised3d)
                                << QList<Layer>{{{1, 1}, grey}, {{-1, -1}, white}};
        // Five pixels right and five up, in grey.
        QTest::newRow("shadow") << int(TMyLabel3D::Shadowed3d) << QList<Layer>{{{5, -5}, grey}};
    }
    void layers() {
        QFETCH(int, style);
        QFETCH(QList<Layer>, shades);
        TMyLabel3D l(QStringLiteral("AÇÃO"));
        l.setAStyle3D(TMyLabel3D::T3DEffect(style));
        QList<Layer> expected = shades;
        // The text is expected last and without an offset, in the palette's colour for an enabled
        // label.
        expected << Layer{{0, 0}, l.palette().color(QPalette::Active, QPalette::WindowText)};
        QCOMPARE(l.layers(), expected);
    }

    void shadowFollowsOffsets() {
        TMyLabel3D l;
        l.setAStyle3D(TMyLabel3D::Shadowed3d);
        l.setAHShadeOffSet(-2);
        l.setAVShadeOffSet(3);
        l.setAShadeRightBottom(Qt::blue);
        // The offsets are used as they are, signs included: 2 to the left and 3 down. The shade
        // takes the right-bottom colour.
        QCOMPARE(l.layers().first(), (Layer{{-2, 3}, QColor(Qt::blue)}));
    }

    void disabledTextOverItsShades() {
        QWidget parent;
        TMyLabel3D l(QStringLiteral("OK"), &parent);
        l.setAStyle3D(TMyLabel3D::Raised3d);
        QPalette p = l.palette();
        // The two groups get different colours, so taking the wrong one shows. The shades keep
        // theirs when the label is disabled.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6d, 0x6d, 0x6d));
        p.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
        l.setPalette(p);
        l.setEnabled(false);
        const auto layers = l.layers();
        QCOMPARE(layers.size(), 3);
        QCOMPARE(layers.last(), (Layer{{0, 0}, QColor(0x6d, 0x6d, 0x6d)}));
        QCOMPARE(layers[0], (Layer{{1, 1}, grey}));
    }

    void emptyCaptionMeasuredAsBlank() {
        TMyLabel3D empty;
        // With accelerators on, a lone & only marks a key and leaves nothing to show, so it is
        // measured like a blank.
        TMyLabel3D amp(QStringLiteral("&"));
        TMyLabel3D blank(QStringLiteral(" "));
        QVERIFY(empty.sizeHint().height() > 1);
        QCOMPARE(empty.sizeHint(), blank.sizeHint());
        QCOMPARE(amp.sizeHint(), blank.sizeHint());
        amp.setShowAccelChar(false); // a plain "&" is measured as itself
        QVERIFY(amp.sizeHint().width() >= blank.sizeHint().width());
    }

    // Entering takes the mouse grab, and leaving by any of the four sides gives one mouseOut. The
    // label is 80 by 20, and positions 80 and 20 still count as inside, so the first ones outside
    // are 81 and 21, or -1.
    void pointerLeaving() {
        QWidget window;
        window.resize(200, 100);
        TMyLabel3D l(QStringLiteral("AÇÃO"), &window);
        l.setGeometry(10, 10, 80, 20);
        window.show();
        // Qt lets only visible widgets grab the mouse, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy out(&l, &TMyLabel3D::mouseOut);

        moveTo(&l, {5, 5});
        QCOMPARE(QWidget::mouseGrabber(), &l);
        moveTo(&l, {80, 20}); // the far edges still count as inside
        QCOMPARE(out.count(), 0);

        moveTo(&l, {81, 5});
        QCOMPARE(out.count(), 1);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);

        moveTo(&l, {5, 5}); // back onto it
        QCOMPARE(QWidget::mouseGrabber(), &l);
        moveTo(&l, {5, -1});
        QCOMPARE(out.count(), 2);
        moveTo(&l, {5, 5});
        moveTo(&l, {-1, 5});
        QCOMPARE(out.count(), 3);
        moveTo(&l, {5, 5});
        moveTo(&l, {5, 21});
        QCOMPARE(out.count(), 4);
    }

    void doubleClick() {
        TMyLabel3D l(QStringLiteral("AÇÃO"));
        // Gives the label, which is in no window, a size that holds the point clicked.
        l.resize(50, 20);
        QSignalSpy dbl(&l, &TMyLabel3D::doubleClicked);
        QTest::mouseDClick(&l, Qt::LeftButton, {}, {5, 5});
        QCOMPARE(dbl.count(), 1);
    }
};

// As the class is defined in a .cpp file, its .moc has to be included after it.
DARVO_TEST(TestLabel3D)
#include "test_label3d.moc"
