// Where a pick leaves the keyboard when the clerk opens the picker with the mouse while typing in
// another field, and where the keyboard goes when a picker closes with nothing chosen.

#include "app/company_selection.h"
#include "app/form_registry.h"
#include "app_fixture.h"
#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/database.h"
#include "form_driver.h"
#include "garage/demo.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace test_pick_focus {

namespace {

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// The questions a pick may raise (another company's employee, a record over what was typed)
// answered as the clerk who agrees answers them.
class YesToQuestions : public ScriptedDialogs {
public:
    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override {
        ScriptedDialogs::message(parent, m);
        return m.buttons == dialogs::Buttons::YesNo || m.buttons == dialogs::Buttons::YesNoCancel
                   ? dialogs::Answer::Yes
                   : dialogs::Answer::Ok;
    }
};

// A registered form open over a main window, on the demo garage, with company 001 chosen as the
// log-in chooses it.
struct DemoForm {
    DemoForm(const QString& name, TestDb& garage) {
        fixture::resetState();
        db::Database::main().configure(garage.settings());
        connected = db::Database::main().open();
        generic::cod_empresa = QStringLiteral("001");
        app::selectCompany(db::Database::main(), generic::cod_empresa.str());
        owner.show();
        form.reset(app::FormRegistry::instance().longLived(name, &owner));
        if (!form)
            return;
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        active = fixture::opened(*form);
        settle();
    }
    ~DemoForm() {
        form.reset();
        db::Database::main().close();
    }
    // Makes `control` reachable as the clerk finds it at some point: the pages that hold it
    // current, the boxes that hold it shown and enabled (a work order's lines before an order is
    // opened), with its "..." button.
    void reveal(QWidget* control) const {
        for (QWidget* w = control; w && w != form.get(); w = w->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                stack->setCurrentWidget(w);
            w->setVisible(true);
            w->setEnabled(true);
        }
        settle();
    }
    bool connected = false;
    YesToQuestions dialogs;
    QMainWindow owner;
    std::unique_ptr<QWidget> form;
    bool active = false;
};

// Picks from the picker the "..." button of `field` opens, with the mouse while the keyboard is
// in `typing`, row after row until the field's exit keeps one (one refused sends the keyboard to
// the field); false when none is kept.
bool pickWithTheMouse(DemoForm& f, QLineEdit* field, QPushButton* button, QWidget* typing) {
    int skip = 0;
    bool chosen = false;
    f.dialogs.onModal = [&](QDialog* d) {
        auto* p = qobject_cast<lookups::Picker*>(d);
        if (!p || !fixture::shownAsModal(*p))
            return int(QDialog::Rejected);
        chosen = !fixture::keyedRow(*p, skip).isEmpty();
        if (chosen)
            QTest::mouseClick(p->okButton(), Qt::LeftButton);
        // The window system's own answer to the closing: the keyboard goes nowhere.
        QApplication::setActiveWindow(nullptr);
        return d->result();
    };
    do {
        typing->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == f.form.get(); }))
            return false;
        settle();
        ++skip;
    } while (chosen && fixture::showsNoCode(*field));
    f.dialogs.onModal = nullptr;
    return chosen;
}

} // namespace

class TestPickFocus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        app::registerForms();
        demo_ = std::make_unique<TestDb>();
        garage::createDemoData(demo_->db(), garage::demoSize(QDate::currentDate()));
    }
    void cleanupTestCase() { demo_.reset(); }

    // Every caller whose table says the focus does not move after its pick (none, unchanged):
    // the clerk types in one field and picks into another with the mouse; the keyboard stays in
    // the field it was in, which keeps what it shows.
    void aMousePickLeavesTheKeyboardWhereItWas_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("code");
        const struct {
            const char *form, *field, *picker, *code;
        } rows[] = {
            {"TT_dig_aba", "mot", "TT_con_func", "H"},
            {"TT_dig_aba", "cbom", "TT_con_bomb", "B"},
            {"TT_I_estoque", "fun", "TT_con_func", "I"},
            {"TT_fechamento", "fun", "TT_con_func", "K"},
            {"TT_dig_serv2a", "lin", "TT_con_linh", "C"},
            {"TT_dig_serv2a", "cod", "TT_con_serv", "E"},
            {"TT_dig_serv2a", "ose", "TT_con_OS", "B"},
            {"Tass_servicos", "cod", "TT_con_serv", "F"},
            {"TT_dig_troc", "col", "TT_con_moto", "D"},
            {"TT_dig_mbom", "tan", "TT_con_tanque", "E"},
            {"Tdvo_mov", "mot1", "TT_con_func", "M"},
            {"Tdvo_mov", "mot2", "TT_con_func", "N"},
            {"Tdvo_mov", "lin1", "TT_con_linh", "D"},
            {"Tdvo_mov", "lin2", "TT_con_linh", "E"},
            {"Tdvo_mov", "car1", "TT_con_veic", "O"},
            {"Tdvo_mov", "car2", "TT_con_veic", "P"},
            {"Tdvo_mov", "set1", "TT_con_setor", "H"},
            {"Tdvo_mov", "set2", "TT_con_setor", "I"},
            {"Tdvo_mov", "gru1", "TT_con_grupo", "H"},
            {"Tdvo_mov", "gru2", "TT_con_grupo", "I"},
            {"Tdvo_mov", "ser1", "TT_con_serv", "G"},
            {"Tdvo_mov", "ser2", "TT_con_serv", "H"},
        };
        for (const auto& r : rows)
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(r.form), QLatin1String(r.field))))
                << QString::fromLatin1(r.form) << QString::fromLatin1(r.field)
                << QString::fromLatin1(r.picker) << QString::fromLatin1(r.code);
    }
    void aMousePickLeavesTheKeyboardWhereItWas() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, picker);
        QFETCH(QString, code);
        DemoForm f(form, *demo_);
        QVERIFY(f.connected && f.form && f.active);
        QWidget* w = f.form.get();
        auto* written = fixture::child<QLineEdit>(*w, field);
        QPushButton* button = keyboardrules::searchButtonOf(written);
        QVERIFY2(button, "the field has no search button");
        f.reveal(written);
        f.reveal(button);
        // The clerk is in another field of the form: the one it opens on, else the first one
        // after the field picked into; in the field itself where the form has no other.
        const auto another = [written](QWidget* c) {
            return c && c != written && qobject_cast<QLineEdit*>(c) && keyboardrules::takesInput(c);
        };
        QLineEdit* typed = written;
        if (another(QApplication::focusWidget()))
            typed = static_cast<QLineEdit*>(QApplication::focusWidget());
        else
            for (QWidget* c = written->nextInFocusChain(); c != written && typed == written;
                 c = c->nextInFocusChain())
                if (c->window() == w && another(c))
                    typed = static_cast<QLineEdit*>(c);
        typed->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), typed);
        const QString shows = typed->text();
        const int cursor = typed->cursorPosition();
        written->clear();

        QVERIFY2(pickWithTheMouse(f, written, button, typed), "no row kept");
        QVERIFY(!written->text().trimmed().isEmpty());
        QCOMPARE(f.dialogs.modalForms.value(0), picker);
        QCOMPARE(generic::origem_consulta.trimmed(), code);
        QCOMPARE(fixture::focusName(), typed->objectName());
        // Left as it was, unless the pick filled it (an order's vehicle).
        if (typed != written && typed->text() == shows)
            QCOMPARE(typed->cursorPosition(), cursor);
    }

    // A picker opened from a form and closed with nothing chosen ("&Retorna"): the forms whose
    // activation runs again then send the keyboard where it sends it (the vehicle registry to
    // the fleet number, the stock issue to the date), what was typed staying as typed; the
    // others give it back to the field whose picker it was. A row picked goes where the caller
    // says, what was typed staying too (the stock issue's items are not put back to the
    // parameters').
    void aPickerClosedUnchosenRunsTheActivation_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // "field=text", typed before the picker opens
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("lands");
        QTest::newRow("vehicle registry, chassis make") << "TT_cad_veic"
                                                        << "cha_mar"
                                                        << "cor=AZUL" << false << "Ecodi";
        QTest::newRow("vehicle registry, stock item") << "TT_cad_veic"
                                                      << "mat3"
                                                      << "cor=AZUL" << false << "Ecodi";
        QTest::newRow("stock issue, requester") << "TT_I_estoque"
                                                << "fun"
                                                << "mat2=01-01-0009" << false << "dat";
        QTest::newRow("stock issue, requester picked") << "TT_I_estoque"
                                                       << "fun"
                                                       << "mat2=01-01-0009" << true << "fun";
        QTest::newRow("daily closing, requester") << "TT_fechamento"
                                                  << "fun"
                                                  << "" << false << "fun";
    }
    void aPickerClosedUnchosenRunsTheActivation() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, pick);
        QFETCH(QString, lands);
        DemoForm f(form, *demo_);
        QVERIFY(f.connected && f.form && f.active);
        QWidget* w = f.form.get();
        QLineEdit* value = nullptr;
        if (!typed.isEmpty()) {
            value = fixture::child<QLineEdit>(*w, typed.section(u'=', 0, 0));
            f.reveal(value);
            value->setText(typed.section(u'=', 1));
        }
        auto* picked = fixture::child<QLineEdit>(*w, field);
        f.reveal(picked);
        picked->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), picked);
        f.dialogs.onModal = [pick](QDialog* d) {
            auto* p = qobject_cast<lookups::Picker*>(d);
            if (!p)
                return int(QDialog::Rejected);
            d->show();
            QTest::mouseClick(pick ? p->okButton()
                                   : fixture::child<QPushButton>(*d, QStringLiteral("retorna")),
                              Qt::LeftButton);
            return d->result();
        };
        QTest::keyClick(picked, Qt::Key_F4);
        QVERIFY(!f.dialogs.modalForms.isEmpty());
        QTRY_COMPARE(QApplication::activeWindow(), w);
        QCOMPARE(fixture::focusName(), lands);
        QCOMPARE(fixture::showsNoCode(*picked), !pick);
        if (value)
            QCOMPARE(value->text(), typed.section(u'=', 1));
    }

private:
    std::unique_ptr<TestDb> demo_;
};

DARVO_TEST(TestPickFocus)

} // namespace test_pick_focus

#include "test_pick_focus.moc"
