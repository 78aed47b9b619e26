// Every registered form opened as a user meets it on a 1366x768 screen: each field shows its
// longest allowed text, no label covers a field, every tab, button and the whole window lie on the
// screen, the title is shown whole, and Enter never stops on a button or a read-only field. New
// forms are walked as soon as they are registered.

#include "app/form_registry.h"
#include "app_fixture.h"
#include "controls/form_rules.h"
#include "core/session.h"
#include "db/database.h"
#include "db/query.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// What the user sees of the window now (the current page of each tab widget).
void checkPage(QWidget* form, QStringList& faults) {
    const QRect window = form->rect();
    const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
    for (QLineEdit* f : fields) {
        if (!f->isVisibleTo(form) || qobject_cast<QComboBox*>(f->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(f->parentWidget()))
            continue;
        const QString longest = formrules::longestText(f);
        if (longest.isEmpty())
            continue;
        const int need = f->fontMetrics().horizontalAdvance(longest);
        if (formrules::textRoom(f) < need)
            faults << QStringLiteral("field %1 shows %2 of the %3 pixels of \"%4\"")
                          .arg(nameOf(f))
                          .arg(formrules::textRoom(f))
                          .arg(need)
                          .arg(longest);
        if (!window.contains(inWindow(f)))
            faults << QStringLiteral("field %1 lies outside the window").arg(nameOf(f));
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
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(form) && !window.contains(inWindow(b)))
            faults << QStringLiteral("button %1 lies outside the window").arg(nameOf(b));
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

// Enter in each field of the page lands on a control that takes input, never on a button or a
// read-only field.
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
        if (now && now != f && now->window() == form && !takesInput(now))
            faults << QStringLiteral("Enter in %1 stops on %2").arg(nameOf(f), nameOf(now));
    }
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
        faults.removeDuplicates();
        w->hide();
        delete w;
        main.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }
};

DARVO_TEST(TestFormLayout)
#include "test_form_layout.moc"
