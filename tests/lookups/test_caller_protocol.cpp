// The look-up protocol: a caller registers its target, the picker returns into it.

#include "controls/textedit.h"
#include "lookup_form_fixture.h"
#include "lookups/con_centro.h"
#include "lookups/lists.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/company_combo.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using lookups::Picker;
using lookups::TT_con_centro;

class TestCallerProtocol : public QObject {
    Q_OBJECT

    struct Fixture {
        TestDb t;
        fixture::CallerForm form;
        Fixture(bool rows = true) {
            lookups::CallerTable::instance().clear();
            if (rows) {
                fixture::costCentre(t.db(), QStringLiteral("0020"), QStringLiteral("ALFA"));
                fixture::costCentre(t.db(), QStringLiteral("0010"), QStringLiteral("MANUTENCAO"));
                fixture::costCentre(t.db(), QStringLiteral("0030"), QStringLiteral("BETA"));
            }
            form.show();
        }
        // A picker opened by the form with `code`, activated as its modal run shows it.
        std::unique_ptr<TT_con_centro> open(const QString& code, bool registered = true) {
            generic::origem_consulta = code;
            if (registered)
                lookups::registerCaller(TT_con_centro::FormName, code, form.target());
            auto p = std::make_unique<TT_con_centro>(t.db(), &form);
            p->show();
            return p;
        }
    };

    static void doubleClickRow(Picker& p, int row) {
        const QPoint at = row < 0 ? QPoint(5, p.grid()->viewport()->height() - 5)
                                  : p.grid()->visualRect(p.model()->index(row, 0)).center();
        QTest::mouseDClick(p.grid()->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Picking with the keyboard: the arrows choose a row, Enter returns it (Enter on the grid
    // and Enter on the dialog itself alike).
    void enterReturnsTheRowChosenWithTheArrows_data() {
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("onGrid");
        QTest::addColumn<QString>("returned");
        QTest::newRow("first row") << 0 << true << "0010";
        QTest::newRow("second row") << 1 << true << "0020";
        QTest::newRow("last row") << 2 << true << "0030";
        QTest::newRow("past the end") << 5 << true << "0030";
        QTest::newRow("Enter on the dialog") << 1 << false << "0020";
    }
    void enterReturnsTheRowChosenWithTheArrows() {
        QFETCH(int, downs);
        QFETCH(bool, onGrid);
        QFETCH(QString, returned);
        Fixture f;
        auto p = f.open(QStringLiteral("C"));
        p->activateWindow();
        p->grid()->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(p->grid(), Qt::Key_Down);
        QTest::keyClick(onGrid ? static_cast<QWidget*>(p->grid()) : p->okButton(), Qt::Key_Return);
        QCOMPARE(f.form.field->text(), returned);
        QCOMPARE(f.form.exits, 1);
        QVERIFY(!p->isVisible());
    }

    // Columns sized by what they show: the codes to their width, the description takes the rest
    // of the grid.
    void descriptionTakesTheRoom() {
        Fixture f;
        fixture::costCentre(f.t.db(), QStringLiteral("0040"),
                            QStringLiteral("TROCA DE OLEO DO MOTOR E DOS FILTROS"));
        auto p = f.open(QStringLiteral("C"));
        p->resize(700, 400);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QHeaderView* h = p->grid()->horizontalHeader();
        const QFontMetrics fm = p->grid()->fontMetrics();
        QVERIFY(h->sectionSize(1) >=
                fm.horizontalAdvance(QStringLiteral("TROCA DE OLEO DO MOTOR E DOS FILTROS")));
        QVERIFY(h->sectionSize(0) < h->sectionSize(1) / 3);
        QCOMPARE(h->sectionSize(0) + h->sectionSize(1), p->grid()->viewport()->width());
    }

    void okWritesRunsTheExitAndMovesTheFocus() {
        Fixture f;
        auto p = f.open(QStringLiteral("C"));
        QCOMPARE(fixture::keys(*p), QStringList({"0010", "0020", "0030"}));
        QVERIFY(p->okButton()->isEnabled());
        QTest::mouseClick(p->okButton(), Qt::LeftButton);
        QCOMPARE(f.form.field->text(), QStringLiteral("0010"));
        QCOMPARE(f.form.exits, 1);
        QCOMPARE(f.form.seen, QStringList{"0010"});
        QCOMPARE(f.form.focusWidget(), f.form.next);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->result(), int(QDialog::Accepted));
    }

    void doubleClickReturnsTheClickedRow() {
        Fixture f;
        auto p = f.open(QStringLiteral("C"));
        doubleClickRow(*p, 2);
        QCOMPARE(f.form.field->text(), QStringLiteral("0030"));
        QCOMPARE(f.form.exits, 1);
        QVERIFY(!p->isVisible());
    }

    // Browsing from the menu, an unknown code, "&Retorna": nothing reaches any field.
    void nothingIsWritten_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("retorna");
        QTest::newRow("menu browses") << "Z" << true << false;
        QTest::newRow("code without a row") << "Q" << false << false;
        QTest::newRow("retorna") << "C" << true << true;
    }
    void nothingIsWritten() {
        QFETCH(QString, code);
        QFETCH(bool, registered);
        QFETCH(bool, retorna);
        Fixture f;
        f.form.field->setText(QStringLiteral("9999"));
        auto p = f.open(code, registered);
        if (retorna)
            QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("retorna")),
                              Qt::LeftButton);
        else
            QTest::mouseClick(p->okButton(), Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(f.form.field->text(), QStringLiteral("9999"));
        QCOMPARE(f.form.exits, 0);
    }

    // An empty list cannot be chosen from with "&Ok", but a double click still returns the
    // empty key and the field's exit runs on it.
    void emptyList() {
        Fixture f(false);
        f.form.field->setText(QStringLiteral("0010"));
        auto p = f.open(QStringLiteral("C"));
        QCOMPARE(p->model()->rowCount(), 0);
        QVERIFY(!p->okButton()->isEnabled());
        doubleClickRow(*p, -1);
        QCOMPARE(f.form.field->text(), QString());
        QCOMPARE(f.form.exits, 1);
        QVERIFY(!p->isVisible());
    }

    // An exit handler that refuses the code leaves the field empty after the picker closes.
    void refusingExitLeavesTheFieldEmpty() {
        Fixture f;
        f.form.refuse = true;
        auto p = f.open(QStringLiteral("C"));
        QTest::mouseClick(p->okButton(), Qt::LeftButton);
        QCOMPARE(f.form.seen, QStringList{"0010"});
        QCOMPARE(f.form.field->text(), QString());
    }

    // After a pick the keyboard goes where the caller's table says: the control it names, or
    // the code itself where it names the same field; where it says none or unchanged, it stays
    // where it was when the picker opened (the code, by F4; another field, by the mouse); where
    // it names none (or a control that takes no keyboard then) the next field to fill, past
    // read-only panels, buttons and the company chooser. What it lands on is selected, so the
    // next key replaces it (a picked code is not appended to, a description filled by the exit
    // neither), also once the caller's window is active again after the picker; another field
    // it stays in keeps what it shows, where the clerk left it.
    void keyboardGoesWhereTheCallerSays_data() {
        QTest::addColumn<QString>("named");    // the target's control ("unchanged": none)
        QTest::addColumn<QString>("disabled"); // a control disabled before the pick
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("chooser"); // the company chooser right after the code
        QTest::addColumn<QString>("from"); // where the keyboard is as the picker opens
        QTest::addColumn<QString>("lands");
        QTest::newRow("the control named") << "qtd"
                                           << "" << false << false << "cod"
                                           << "qtd";
        QTest::newRow("the control named, opened from another field")
            << "qtd"
            << "" << false << false << "des"
            << "qtd";
        QTest::newRow("unchanged, opened from the code") << "unchanged"
                                                         << "" << false << false << "cod"
                                                         << "cod";
        QTest::newRow("unchanged, opened from another field") << "unchanged"
                                                              << "" << false << false << "qtd"
                                                              << "qtd";
        QTest::newRow("the same field, opened from another field") << "cod"
                                                                   << "" << false << false << "qtd"
                                                                   << "cod";
        QTest::newRow("none named: the field after, past panels and buttons")
            << ""
            << "" << false << false << "cod"
            << "des";
        QTest::newRow("none named: past the company chooser") << ""
                                                              << "" << false << true << "cod"
                                                              << "des";
        QTest::newRow("the code itself named: the focus stays") << "cod"
                                                                << "" << false << false << "cod"
                                                                << "cod";
        QTest::newRow("the control named is disabled") << "qtd"
                                                       << "qtd" << false << false << "cod"
                                                       << "des";
        QTest::newRow("the control named is disabled, the chooser next")
            << "qtd"
            << "qtd" << false << true << "cod"
            << "des";
        QTest::newRow("a button named") << "incluir"
                                        << "" << false << false << "cod"
                                        << "incluir";
        QTest::newRow("the code refused") << "qtd"
                                          << "" << true << false << "cod"
                                          << "cod";
    }
    void keyboardGoesWhereTheCallerSays() {
        QFETCH(QString, named);
        QFETCH(QString, disabled);
        QFETCH(bool, refuse);
        QFETCH(bool, chooser);
        QFETCH(QString, from);
        QFETCH(QString, lands);
        TestDb t;
        fixture::costCentre(t.db(), QStringLiteral("0010"), QStringLiteral("MANUTENCAO"));
        fixture::costCentre(t.db(), QStringLiteral("0020"), QStringLiteral("ALFA"));
        lookups::CallerTable::instance().clear();
        QWidget form;
        auto* l = new QVBoxLayout(&form);
        auto* cod = new TTextEdit(&form);
        cod->setObjectName(QStringLiteral("cod"));
        cod->setMaxLength(4);
        auto* search = new QPushButton(QStringLiteral("..."), &form);
        auto* panel = new QLineEdit(QStringLiteral("CENTRO"), &form);
        panel->setReadOnly(true);
        auto* des = new QLineEdit(&form);
        des->setObjectName(QStringLiteral("des"));
        auto* qtd = new TTextEdit(&form);
        qtd->setObjectName(QStringLiteral("qtd"));
        qtd->setMaxLength(4);
        qtd->setText(QStringLiteral("12"));
        auto* incluir = new QPushButton(QStringLiteral("&Incluir"), &form);
        incluir->setObjectName(QStringLiteral("incluir"));
        for (QWidget* w : std::initializer_list<QWidget*>{cod, search, panel, des, qtd, incluir})
            l->addWidget(w);
        if (chooser) {
            auto* empresas = new CompanyCombo(&form);
            l->insertWidget(1, empresas);
            QWidget::setTabOrder(cod, empresas);
            QWidget::setTabOrder(empresas, search);
        }
        // The exit shows what the code holds: a description the clerk may type over.
        QObject::connect(cod, &EditControl::exited, &form, [&] {
            if (refuse)
                cod->setText(QString());
            else
                des->setText(QStringLiteral("MOTOR"));
        });
        if (!disabled.isEmpty())
            form.findChild<QWidget*>(disabled)->setEnabled(false);
        QVERIFY(fixture::opened(form));
        auto* typing = form.findChild<QLineEdit*>(from);
        typing->setFocus();
        typing->setCursorPosition(1);
        ScriptedDialogs d;
        d.onModal = [&](QDialog* dialog) {
            dialog->show();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                return -1;
            QTest::mouseClick(static_cast<Picker*>(dialog)->okButton(), Qt::LeftButton);
            QApplication::setActiveWindow(nullptr);
            return dialog->result();
        };
        const lookups::Focus focus = named == u"unchanged" ? lookups::Unchanged
                                     : named.isEmpty()     ? lookups::Focus()
                                                           : form.findChild<QWidget*>(named);
        lookups::openPicker<TT_con_centro>(&form, QStringLiteral("C"),
                                           {cod, lookups::leaving(cod), focus}, t.db());
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QTRY_COMPARE(fixture::focusName(), lands);
        QCOMPARE(cod->text(), refuse ? QString() : QStringLiteral("0010"));
        if (typing == QApplication::focusWidget() && typing != cod) {
            QCOMPARE(typing->cursorPosition(), 1);
            QCOMPARE(typing->selectedText(), QString());
        } else if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            // Selected once the window system has handed the field the keyboard.
            QTRY_COMPARE(e->selectedText(), e->text());
            // The next key replaces what the field shows.
            if (e == des) {
                QTest::keyClicks(des, QStringLiteral("FREIO"));
                QCOMPARE(des->text(), QStringLiteral("FREIO"));
            } else if (e == cod && !refuse) {
                QTest::keyClicks(cod, QStringLiteral("0020"));
                QCOMPARE(cod->text(), QStringLiteral("0020"));
            }
        }
    }

    // A masked code (a supplier's) makes its text anew at each read: a picked code is read once
    // and found filled, however the copies lie in memory; a blank one keeps only its separators.
    void aMaskedCodeIsReadOnce_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filled");
        QTest::newRow("digits filled") << "999999"
                                       << "000001" << true;
        QTest::newRow("letters and digits filled") << ">AA-9999"
                                                   << "AB0001" << true;
        QTest::newRow("blank, its separator kept") << ">AA-9999"
                                                   << "" << false;
    }
    void aMaskedCodeIsReadOnce() {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(bool, filled);
        QWidget form;
        auto* l = new QVBoxLayout(&form);
        auto* code = new QLineEdit(&form);
        code->setInputMask(mask);
        code->setText(text);
        auto* next = new QLineEdit(&form);
        l->addWidget(code);
        l->addWidget(next);
        QVERIFY(fixture::opened(form));
        QList<QString> made;
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(lookups::keyboardAfterPick({code, {}, {}}),
                     filled ? next : static_cast<QWidget*>(code));
            // Strings made and freed between the reads move the next copies about.
            if (i % 3 == 0)
                made.clear();
            made << QString(i % 7 + 1, u'x');
        }
    }

    // Two forms share a code: the one that opened the picker last gets the answer; a field that
    // is gone is never written.
    void theOpenerOwnsTheCode() {
        Fixture f;
        fixture::CallerForm other;
        lookups::registerCaller(TT_con_centro::FormName, QStringLiteral("I"), other.target());
        auto p = f.open(QStringLiteral("I"));
        QTest::mouseClick(p->okButton(), Qt::LeftButton);
        QCOMPARE(f.form.field->text(), QStringLiteral("0010"));
        QCOMPARE(other.field->text(), QString());

        auto* gone = new fixture::CallerForm;
        lookups::registerCaller(TT_con_centro::FormName, QStringLiteral("J"), gone->target());
        delete gone;
        QVERIFY(!lookups::returnTo(TT_con_centro::FormName, QStringLiteral("J"), "0010"));
    }

    // The code of one picker means nothing to another.
    void codesBelongToTheirPicker() {
        Fixture f;
        lookups::registerCaller(QStringLiteral("TT_con_func"), QStringLiteral("A"),
                                f.form.target());
        auto p = f.open(QStringLiteral("A"), false);
        QTest::mouseClick(p->okButton(), Qt::LeftButton);
        QCOMPARE(f.form.field->text(), QString());
    }

    // The opener's side: code set, run modally through the dialog seam with the form as owner,
    // freed afterwards.
    void openerRunsAndFreesThePicker() {
        Fixture f;
        ScriptedDialogs d;
        QPointer<QDialog> ran;
        d.onModal = [&](QDialog* dialog) {
            ran = dialog;
            if (dialog->parentWidget() != &f.form)
                return -1;
            dialog->show();
            auto* p = static_cast<Picker*>(dialog);
            p->TitleClick(1);
            p->grid()->setCurrentIndex(p->model()->index(2, 0));
            p->OkClick();
            return dialog->result();
        };
        generic::origem_consulta = QString();
        const int r = lookups::openPicker<TT_con_centro>(&f.form, QStringLiteral("E"),
                                                         f.form.target(), f.t.db());
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(d.modalForms, QStringList{"TT_con_centro"});
        QCOMPARE(generic::origem_consulta.str(), QStringLiteral("E"));
        QVERIFY(!ran);
        // By description: ALFA, BETA, MANUTENCAO.
        QCOMPARE(f.form.field->text(), QStringLiteral("0010"));
    }

    // After a look-up closes the caller is the active window again with the keyboard on the
    // field that follows (or back on the code field when nothing was chosen), whether or not a
    // window manager would hand it back.
    void keyboardComesBackToTheCaller_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("row chosen") << true;
        QTest::newRow("retorna") << false;
    }
    void keyboardComesBackToTheCaller() {
        QFETCH(bool, choose);
        Fixture f;
        f.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        f.form.field->setFocus();
        ScriptedDialogs d;
        d.onModal = [&](QDialog* dialog) {
            dialog->show();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                return -1;
            auto* p = static_cast<Picker*>(dialog);
            if (choose)
                QTest::mouseClick(p->okButton(), Qt::LeftButton);
            else
                QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("retorna")),
                                  Qt::LeftButton);
            // The window system's own answer to the closing: the keyboard goes nowhere.
            QApplication::setActiveWindow(nullptr);
            return dialog->result();
        };
        lookups::openPicker<TT_con_centro>(&f.form, QStringLiteral("E"), f.form.target(), f.t.db());
        QTRY_COMPARE(QApplication::activeWindow(), &f.form);
        QTRY_COMPARE(QApplication::focusWidget(),
                     choose ? static_cast<QWidget*>(f.form.next) : f.form.field);
    }

    void titleClickOrdersAndColours() {
        Fixture f;
        auto p = f.open(QStringLiteral("Z"));
        auto colour = [&](int c) {
            return p->model()
                ->headerData(c, Qt::Horizontal, Qt::BackgroundRole)
                .value<QBrush>()
                .color();
        };
        QCOMPARE(p->orderedColumn(), 0);
        QCOMPARE(colour(0), QColor(0xC1, 0xC6, 0xEE));
        QCOMPARE(colour(1), QColor(0xE7, 0xE3, 0xE8));
        QCOMPARE(p->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        QTest::mouseClick(p->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(p->grid()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(fixture::column(*p, 1), QStringList({"ALFA", "BETA", "MANUTENCAO"}));
        QCOMPARE(colour(1), QColor(0xC1, 0xC6, 0xEE));
        QCOMPARE(colour(0), QColor(0xE7, 0xE3, 0xE8));

        // A column outside the order map changes nothing.
        for (int column : {-1, 2, 57}) {
            p->TitleClick(column);
            QCOMPARE(fixture::column(*p, 1), QStringList({"ALFA", "BETA", "MANUTENCAO"}));
            QCOMPARE(p->orderedColumn(), 1);
        }
        p->TitleClick(0);
        QCOMPARE(fixture::keys(*p), QStringList({"0010", "0020", "0030"}));
        QCOMPARE(colour(0), QColor(0xC1, 0xC6, 0xEE));
        QCOMPARE(colour(1), QColor(0xE7, 0xE3, 0xE8));
    }

    void orderMapGivesOnlyItsIdentifiers() {
        const db::OrderMap map{{"A", "B"}, {"C"}};
        QCOMPARE(map.orderBy(0), std::optional<QString>(QStringLiteral(" ORDER BY A, B")));
        QCOMPARE(map.orderBy(1), std::optional<QString>(QStringLiteral(" ORDER BY C")));
        QVERIFY(!map.orderBy(2));
        QVERIFY(!map.orderBy(-1));
        QVERIFY(!lookups::costCentreList(2));
    }
};

DARVO_TEST(TestCallerProtocol)
#include "test_caller_protocol.moc"
