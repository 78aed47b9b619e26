// Every registered form opened as a user meets it on a 1366x768 screen, and with each panel it
// opens over itself: each field shows the widest value its mask or length allows (digits and
// letters alike, a password's dots), each combo its widest item, each grid heading whole in its
// column and every column inside the grid's view, each button its caption with room to spare and
// each grid more than one row; no label covers a field and each caption stands beside its field,
// every tab, button and the whole window lie on the screen, the title is shown whole, and Enter
// never stops on a button or a read-only field.
// New forms are walked as soon as they are registered.

#include "app/form_registry.h"
#include "app_fixture.h"
#include "controls/currencyedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/layout_rules.h"
#include "controls/textedit.h"
#include "core/session.h"
#include "db/database.h"
#include "db/query.h"
#include "lookups/picker.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using fixture::nameOf;

QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The font a field shows its text in while the user types (the data-entry controls turn bold).
QFont focusedFont(const QLineEdit* f) {
    QFont font = f->font();
    if (qobject_cast<const EditControl*>(f))
        font.setBold(true);
    return font;
}

bool takesDigitsOnly(const QLineEdit* f) {
    if (qobject_cast<const TIntEdit*>(f) || qobject_cast<const TCurrencyEdit*>(f))
        return true;
    const auto* code = qobject_cast<const TTextEdit*>(f);
    return code && code->tag() == 0;
}

// The texts a field must show whole, as the user sees them: its mask filled, or as many digits
// and (in a field that takes letters) as many of any one capital as it holds, the widest
// included (a clerk types "BOMBA DOZE" or "AAAAAAAAAA", not "ABCDEFGHIJ"); a password shows
// its dots.
QStringList widestValues(const QLineEdit* f) {
    QStringList out;
    const QString rule = layoutrules::longestText(f);
    if (!rule.isEmpty())
        out << rule;
    const auto* control = qobject_cast<const EditControl*>(f);
    if (!f->inputMask().isEmpty() || (control && !control->maskTemplate().isEmpty()))
        return out;
    // The limit the line itself keeps: some code fields limit only the line.
    int n = f->QLineEdit::maxLength();
    if (control && control->maxLength() > 0)
        n = std::min(n, control->maxLength());
    if (n <= 0 || n >= 32767)
        return out;
    n = std::min(n, 80);
    if (!qobject_cast<const TCurrencyEdit*>(f))
        out << QString(n, u'0');
    if (!takesDigitsOnly(f)) {
        out << QStringLiteral("BOMBA DOZE").leftJustified(n, u'Z', true);
        for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÃÇÉÔ"))
            out << QString(n, c);
    }
    if (f->echoMode() == QLineEdit::Password || f->echoMode() == QLineEdit::PasswordEchoOnEdit) {
        QStyleOptionFrame opt;
        opt.initFrom(f);
        const QChar dot(f->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, f));
        out = QStringList{QString(n, dot)};
    }
    return out;
}

// A caption ("Data Final:") and the text it shows.
bool isCaption(const QLabel* l) {
    return !l->wordWrap() && l->frameShape() == QFrame::NoFrame && l->text().endsWith(u':');
}
int captionWidth(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(QString(l->text()).remove(u'&'));
}

// A caption stands beside the control it names, the one right of it on its row: no further from
// its text than the widest caption of its column stands (captions in a column line their fields
// up).
void checkCaptionsBesideFields(QWidget* form, QStringList& faults) {
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(form) || !isCaption(l))
            continue;
        const QRect at = l->geometry();
        const QList<QWidget*> around =
            l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QWidget* named = nullptr;
        int widest = captionWidth(l);
        for (const QWidget* c : around) {
            if (c == l || !c->isVisibleTo(form))
                continue;
            const QRect r = c->geometry();
            if (const auto* peer = qobject_cast<const QLabel*>(c);
                peer && isCaption(peer) && r.left() == at.left())
                widest = std::max(widest, captionWidth(peer));
            if (r.left() > at.left() && r.center().y() >= at.top() &&
                r.center().y() <= at.bottom() && (!named || r.left() < named->geometry().left()))
                named = c;
        }
        if (!named)
            continue;
        const int textEnd = l->alignment() & Qt::AlignRight
                                ? at.right()
                                : at.left() + l->contentsRect().left() + captionWidth(l);
        // The room a layout leaves between two controls, and a little more.
        const int slack = 2 * l->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) + 12;
        const int gap = named->geometry().left() - textEnd;
        if (gap > widest - captionWidth(l) + slack)
            faults << QStringLiteral("caption \"%1\" stands %2 pixels from %3")
                          .arg(l->text())
                          .arg(gap)
                          .arg(nameOf(named));
    }
}

// Each grid's headings show whole in their columns and every column lies in the grid's view
// (none off to the right, none cut by its edge), and the grid shows a few rows.
void checkGrids(QWidget* form, QStringList& faults) {
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(form) || !grid->model())
            continue;
        QHeaderView* h = grid->horizontalHeader();
        const int room = grid->viewport()->width();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const QString text = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The text and the header's margin each side.
            const int need = h->fontMetrics().horizontalAdvance(text) +
                             2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            if (!text.isEmpty() && h->sectionSize(c) < need)
                faults << QStringLiteral("grid %1 cuts its heading \"%2\" (%3 of %4 pixels)")
                              .arg(nameOf(grid), text)
                              .arg(h->sectionSize(c))
                              .arg(need);
            const int left = h->sectionPosition(c);
            const int right = left + h->sectionSize(c);
            if (!text.isEmpty() && right > room)
                faults << QStringLiteral("grid %1 shows its column \"%2\" at %3 to %4 of its %5 "
                                         "pixels")
                              .arg(nameOf(grid), text)
                              .arg(left)
                              .arg(right)
                              .arg(room);
        }
        // A grid shows a few rows, not one squeezed line.
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        if (grid->viewport()->height() < 3 * rowHeight)
            faults << QStringLiteral("grid %1 shows fewer than three rows").arg(nameOf(grid));
    }
}

// What the user sees of the window now (the current page of each tab widget).
void checkPage(QWidget* form, QStringList& faults) {
    const QRect window = form->rect();
    const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
    for (QLineEdit* f : fields) {
        if (!f->isVisibleTo(form) || qobject_cast<QComboBox*>(f->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(f->parentWidget()))
            continue;
        for (const QString& widest : widestValues(f)) {
            const int need = QFontMetrics(focusedFont(f)).horizontalAdvance(widest);
            if (layoutrules::textRoom(f) < need)
                faults << QStringLiteral("field %1 shows %2 of the %3 pixels of \"%4\"")
                              .arg(nameOf(f))
                              .arg(layoutrules::textRoom(f))
                              .arg(need)
                              .arg(widest);
        }
        if (!window.contains(inWindow(f)))
            faults << QStringLiteral("field %1 lies outside the window").arg(nameOf(f));
        // A field the clerk cannot type in does not look like one.
        if (f->isReadOnly() &&
            f->palette().color(QPalette::Base) == QApplication::palette(f).color(QPalette::Base))
            faults << QStringLiteral("read-only field %1 looks editable").arg(nameOf(f));
        for (QLabel* l : f->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->isVisibleTo(form) && !l->text().isEmpty() &&
                l->geometry().intersects(f->geometry()))
                faults
                    << QStringLiteral("label \"%1\" overlaps field %2").arg(l->text(), nameOf(f));
    }
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(form))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const int room =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                .width();
        for (int i = 0; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > room)
                faults << QStringLiteral("combo %1 cuts \"%2\"").arg(nameOf(c), c->itemText(i));
    }
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(form))
            continue;
        if (!window.contains(inWindow(b)))
            faults << QStringLiteral("button %1 lies outside the window").arg(nameOf(b));
        // The caption and the button's margin each side, so that it does not touch the border.
        QString caption = b->text();
        caption.remove(u'&');
        const int need = b->fontMetrics().horizontalAdvance(caption) +
                         2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                         (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        if (qobject_cast<QPushButton*>(b) && b->width() < need)
            faults << QStringLiteral("button %1 is %2 of the %3 pixels its caption needs")
                          .arg(nameOf(b))
                          .arg(b->width())
                          .arg(need);
    }
    // Captions show on one line, whole (a panel of data or a wrapped note is not a caption).
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(form) || l->wordWrap() || l->text().contains(u'\n') ||
            l->text().contains(u'<') || l->frameShape() != QFrame::NoFrame)
            continue;
        QString text = l->text();
        text.remove(u'&');
        const int need = l->fontMetrics().horizontalAdvance(text);
        if (need > l->contentsRect().width())
            faults << QStringLiteral("label \"%1\" shows %2 of its %3 pixels")
                          .arg(l->text())
                          .arg(l->contentsRect().width())
                          .arg(need);
    }
    checkCaptionsBesideFields(form, faults);
    checkGrids(form, faults);
    for (QTabBar* bar : form->findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(form))
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->rect().contains(bar->tabRect(i)) ||
                !window.contains(bar->tabRect(i).translated(inWindow(bar).topLeft())))
                faults << QStringLiteral("tab \"%1\" lies outside the window").arg(bar->tabText(i));
    }
}

bool takesInput(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return true;
    return !qobject_cast<const QAbstractButton*>(w);
}

// Enter in each field of the page lands on a control that takes input or on a button (the
// form's action, where Tab goes on to), never on a read-only field.
void checkEnter(QWidget* form, QStringList& faults) {
    const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
    for (QLineEdit* f : fields) {
        if (!form->isVisible() || !f->isVisibleTo(form) || !f->isEnabled() || f->isReadOnly() ||
            qobject_cast<QComboBox*>(f->parentWidget()))
            continue;
        f->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != f)
            continue;
        QTest::keyClick(f, Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        if (now && now != f && now->window() == form && !takesInput(now) &&
            !qobject_cast<QPushButton*>(now))
            faults << QStringLiteral("Enter in %1 stops on %2").arg(nameOf(f), nameOf(now));
    }
}

// The panels a form keeps hidden until an action opens them over the form: hidden children of a
// shown widget, not a page of a stack, holding a grid.
QList<QWidget*> hiddenPanels(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->isWindow() || w->isVisibleTo(form) || !w->parentWidget()->isVisibleTo(form) ||
            qobject_cast<QStackedWidget*>(w->parentWidget()) ||
            w->findChildren<QTableView*>().isEmpty())
            continue;
        out << w;
    }
    return out;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

} // namespace

class TestFormLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerForms(); }

    void everyFormFits_data() {
        QTest::addColumn<QString>("form");
        const QStringList names = app::FormRegistry::instance().names();
        QVERIFY(!names.isEmpty());
        for (const QString& n : names)
            QTest::newRow(qPrintable(n)) << n;
    }

    void everyFormFits() {
        QFETCH(QString, form);
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->availableGeometry().size(), QSize(1366, 768));

        TestDb t;
        fixture::resetState();
        fixture::garage(t.db());
        // Company combos show long names whole.
        const QString longName =
            QStringLiteral("EMPRESA DE TRANSPORTES COLETIVOS MARELO E TURISMO LTDA");
        db::execute(t.db(), QStringLiteral("UPDATE CTBEMPR2 SET E_NO = ? WHERE E_CO = '002'"),
                    {longName});
        // Lists of types show their longest item whole.
        db::execute(
            t.db(),
            QStringLiteral("INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES (?, ?, ?)"),
            {1, QStringLiteral("EXCESSO DE VELOCIDADE"), 0});
        Session::instance().setCompanyList(
            {QStringLiteral("001 VIACAO PRIMEIRA"), QStringLiteral("002 ") + longName});
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO PRIMEIRA");
        db::Database& main = db::Database::main();
        main.configure(t.settings());
        QVERIFY(main.open());
        ScriptedDialogs dialogs;

        QMainWindow owner;
        owner.setGeometry(screen->availableGeometry());
        owner.show();
        QWidget* w = app::FormRegistry::instance().longLived(form, &owner);
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        settle();

        QStringList faults;
        const QRect frame = w->frameGeometry();
        if (!screen->availableGeometry().contains(frame))
            faults << QStringLiteral("window %1x%2 at %3,%4 is off the screen")
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(frame.x())
                          .arg(frame.y());
        QFont bold = w->font();
        bold.setBold(true);
        if (QFontMetrics(bold).horizontalAdvance(w->windowTitle()) > w->width())
            faults << QStringLiteral("title \"%1\" is cut").arg(w->windowTitle());
        // A form that is not a dialog of its own opens centred on the main window.
        const QPoint off = frame.center() - owner.frameGeometry().center();
        if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2)
            faults << QStringLiteral("window is not centred on the main window");

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        checkPage(w, faults);
        checkEnter(w, faults);
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle();
                checkPage(w, faults);
                checkEnter(w, faults);
            }
            tabs->setCurrentIndex(0);
        }
        // The panels a form opens over itself (an allocation, the associated services), each
        // as the form shows it.
        for (QWidget* panel : hiddenPanels(w)) {
            panel->show();
            panel->raise();
            settle();
            checkPage(w, faults);
            panel->hide();
            settle();
        }
        faults.removeDuplicates();
        w->hide();
        delete w;
        main.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // A window opens with the frame the window system puts round it (its title bar) on the
    // screen, centred on the window that owns it where it fits: placed before the window system
    // has framed it, it counts on a frame like its owner's.
    void aWindowOpensWithItsFrameOnTheScreen_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a tall form over a small main window at the top left")
            << QRect(2, 2, 800, 599) << QSize(944, 700);
        QTest::newRow("a form taller than the screen") << QRect(2, 2, 800, 599) << QSize(900, 900);
        QTest::newRow("a small form over a main window at the bottom right")
            << QRect(600, 400, 700, 340) << QSize(400, 300);
    }
    void aWindowOpensWithItsFrameOnTheScreen() {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QMainWindow main;
        main.setGeometry(owner);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.frameGeometry() != main.geometry());
        QDialog form(&main);
        form.setWindowTitle(QStringLiteral("Solicitação de Serviços"));
        form.resize(size);
        layoutrules::place(&form);
        // Made now: framed as the window system frames it.
        form.winId();
        const QRect framed = form.frameGeometry();
        QVERIFY(framed != form.geometry());
        QVERIFY2(screen.contains(framed), qPrintable(QStringLiteral("framed at %1,%2 %3x%4")
                                                         .arg(framed.x())
                                                         .arg(framed.y())
                                                         .arg(framed.width())
                                                         .arg(framed.height())));
        // Where it fits centred on its owner, it is.
        QRect centred(QPoint(), framed.size());
        centred.moveCenter(main.frameGeometry().center());
        if (screen.contains(centred)) {
            const QPoint off = framed.center() - centred.center();
            QVERIFY(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1);
        }
    }
};

DARVO_TEST(TestFormLayout)
#include "test_form_layout.moc"
