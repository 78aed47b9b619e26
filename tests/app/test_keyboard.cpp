// The keys a clerk types a day's work with, in every registered form and on every tab page:
// Enter on a focused button presses it (and the focused button is marked as the default), Esc
// acts as the form's "&Sair", F1 opens the form's help, and no two actions of a window share an
// Alt letter.

#include "app/company_selection.h"
#include "app/form_registry.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "app/menu_table.h"
#include "app_fixture.h"
#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/form_windows.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/session.h"
#include "db/database.h"
#include "db/query.h"
#include "enter_path.h"
#include "form_driver.h"
#include "form_window.h"
#include "garage/demo.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/company_combo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace test_keyboard {

namespace {

using fixture::nameOf;

using fixture::settle;

// Shows the panel `name` over `form`, as the form does when it asks for it.
QWidget* shownPanel(QWidget* form, const QString& name) {
    auto* panel = fixture::child<QWidget>(*form, name);
    panel->show();
    settle();
    return panel;
}

// A registered form open and active over a main window, on the small garage `t` (the forms are
// only looked at and left, and each case writes rows of its own keys, so one garage serves them
// all).
struct OpenForm : fixture::OpenWindow {
    OpenForm(const QString& name, TestDb& garage, bool asLoggedIn = false)
        : OpenForm(name, garage, QStringList(), asLoggedIn) {}
    // `rows` are written first. `asLoggedIn`: company 001 selected as the log-in selects it (its
    // supplier code mask too).
    OpenForm(const QString& name, TestDb& garage, const QStringList& rows, bool asLoggedIn = false)
        : OpenWindow(name, garage, rows, [asLoggedIn] {
            fixture::resetState();
            fixture::companyChosen();
            if (asLoggedIn)
                app::selectCompany(db::Database::main(), generic::cod_empresa.str());
        }) {}
};

// Runs `check` on what the form shows when it opens and on each page of each of its tab widgets.
void forEachPage(QWidget* form, const std::function<void(const QString& page)>& check) {
    check(QStringLiteral("opening"));
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(form))
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            settle();
            check(QStringLiteral("page \"%1\"").arg(tabs->tabText(i)));
        }
        tabs->setCurrentIndex(was);
        settle();
    }
}

// An action with an Alt letter: a button, a caption with a field, a group title, a tab caption or
// a menu of the menu bar.
struct Action {
    const QWidget* widget;
    QString text;
    QString describe() const { return QStringLiteral("%1 \"%2\"").arg(nameOf(widget), text); }
};

// The actions the window shows, by Alt letter (what Qt sees: visible controls).
QMap<QString, QList<Action>> altLetters(QWidget* window) {
    QMap<QString, QList<Action>> out;
    const auto add = [&](const QWidget* w, const QString& text) {
        const QKeySequence alt = QKeySequence::mnemonic(text);
        if (!alt.isEmpty())
            out[alt.toString()] << Action{w, text};
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l, l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, g->title());
        else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    add(bar, bar->tabText(i));
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            // A menu bar takes the letters of its menus, enabled or not.
            for (const QAction* a : menus->actions())
                if (a->isVisible())
                    add(menus, a->text());
        }
    }
    return out;
}

// Letters shared by two actions of which one satisfies `counts`.
QStringList clashes(QWidget* window, const QString& page,
                    const std::function<bool(const Action&)>& counts) {
    QStringList faults;
    const QMap<QString, QList<Action>> letters = altLetters(window);
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        if (it.value().size() < 2 || std::none_of(it.value().begin(), it.value().end(), counts))
            continue;
        QStringList who;
        for (const Action& a : it.value())
            who << a.describe();
        faults << QStringLiteral("%1, %2: %3").arg(page, it.key(), who.join(QStringLiteral(", ")));
    }
    return faults;
}

// Makes a control reachable as the clerk would find it at some point: the pages that hold it
// current, the panels that hold it shown and enabled. Undone when it goes.
class Reveal {
public:
    Reveal(QWidget* control, QWidget* window) {
        for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                stack->setCurrentWidget(w);
            else if (w->isHidden()) {
                w->show();
                shown_ << w;
            }
            if (w->testAttribute(Qt::WA_ForceDisabled)) {
                w->setEnabled(true);
                enabled_ << w;
            }
        }
        settle();
    }
    ~Reveal() {
        for (const QPointer<QWidget>& w : shown_)
            if (w)
                w->hide();
        for (const QPointer<QWidget>& w : enabled_)
            if (w)
                w->setEnabled(false);
    }
    Reveal(const Reveal&) = delete;
    Reveal& operator=(const Reveal&) = delete;

private:
    QList<QPointer<QWidget>> shown_, enabled_;
};

// A control the clerk cannot see: without room, or wholly outside what holds it.
bool unseen(const QWidget* w) {
    QRect r = w->rect();
    for (const QWidget* p = w; !p->isWindow() && !r.isEmpty(); p = p->parentWidget())
        r = r.translated(p->pos()) & p->parentWidget()->rect();
    return r.isEmpty();
}

// A control Enter goes on from as from a field: a field, a combo, a spin box, a check box, a
// radio button, a list kept to read or a row of tabs; not a list that answers Enter itself.
bool enterGoesOnFrom(const QWidget* w) {
    if (keyboardrules::answersEnter(w))
        return false;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() && !qobject_cast<const QPushButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

// A control Tab may stop at now.
bool tabStop(const QWidget* c) {
    const QWidget* w = c->window();
    return (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(w) && c->isEnabled() &&
           !c->focusProxy();
}

// The controls Tab stops at going round the window from `start`, in order.
QList<QWidget*> tabRound(QWidget* start) {
    QList<QWidget*> stops;
    start->setFocus(Qt::TabFocusReason);
    settle();
    QWidget* at = QApplication::focusWidget();
    if (at && !tabStop(at)) {
        QTest::keyClick(at, Qt::Key_Tab);
        settle();
        at = QApplication::focusWidget();
    }
    while (at && !stops.contains(at) && stops.size() < 200) {
        stops << at;
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    }
    return stops;
}

// Where the keyboard goes from `c` by `key`, Tab pressed again past the stops Enter does not land
// on; null when the move said something (an exit that refused what the field held) or the
// keyboard cannot be put in `c`.
QWidget* goesOnBy(QWidget* c, Qt::Key key) {
    c->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != c)
        return nullptr;
    const unsigned long before = dialogs::said();
    QTest::keyClick(c, key);
    settle();
    QWidget* at = QApplication::focusWidget();
    for (QList<QWidget*> passed{c};
         key == Qt::Key_Tab && at && !keyboardrules::enterLandsOn(at) && !passed.contains(at);
         at = QApplication::focusWidget()) {
        passed << at;
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return dialogs::said() == before ? at : nullptr;
}

// The first control inside `panel` that Tab may stop at.
QWidget* firstStop(QWidget* panel) {
    for (QWidget* c = panel->nextInFocusChain(); c && c != panel; c = c->nextInFocusChain())
        if (panel->isAncestorOf(c) && c->window() == panel->window() && tabStop(c))
            return c;
    return nullptr;
}

// The panels a form shows over its body when asked (hidden now, holding controls to reach),
// the outermost of each.
QList<QWidget*> hiddenPanels(QWidget* form) {
    QList<QWidget*> panels;
    for (QWidget* c : form->findChildren<QWidget*>()) {
        if (c->window() != form || !(c->focusPolicy() & Qt::TabFocus) || c->isHidden() ||
            c->isVisibleTo(form))
            continue;
        QWidget* outer = nullptr;
        for (QWidget* p = c->parentWidget(); p && p != form; p = p->parentWidget())
            if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget()))
                outer = p;
        if (outer && !panels.contains(outer))
            panels << outer;
    }
    return panels;
}

// Shows `panel` as its form does: a panel that floats over the form (in no layout) at the size
// its own layout asks, above the body.
void showPanel(QWidget* panel) {
    const QLayout* around = panel->parentWidget()->layout();
    if (!around || around->indexOf(panel) < 0) {
        panel->adjustSize();
        panel->raise();
    }
    panel->show();
    settle();
}

// The "..." button of a field, enabled with the field for the moment when the form keeps them
// for later (a work order's lines before the order is opened).
QPushButton* reachable(QLineEdit* field) {
    QPushButton* b = keyboardrules::searchButtonOf(field);
    if (!b)
        return nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{field, b})
        if (!w->isEnabled())
            w->setEnabled(true);
    return b;
}

// A code field and its "..." button shown for the moment when the form keeps them hidden (the
// work order's executor on the services tab, by a parameter).
class Unhidden {
public:
    explicit Unhidden(QLineEdit* field) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{field, keyboardrules::searchButtonOf(field)})
            if (w && w->isHidden()) {
                w->show();
                hidden_ << w;
            }
        settle();
    }
    ~Unhidden() {
        for (const QPointer<QWidget>& w : hidden_)
            if (w)
                w->hide();
    }
    Unhidden(const Unhidden&) = delete;
    Unhidden& operator=(const Unhidden&) = delete;

private:
    QList<QPointer<QWidget>> hidden_;
};

// The picker and caller code that the "..." button of `field` opens to write into that field;
// empty when it opens none that does.
QString pickerOf(QWidget* form, QLineEdit* field, ScriptedDialogs& d) {
    Reveal reveal(field, form);
    Unhidden unhidden(field);
    QPushButton* b = reachable(field);
    if (!b || !b->isVisibleTo(form))
        return {};
    QString opened;
    d.onModal = [&](QDialog* dialog) {
        const std::optional<lookups::Target> t = lookups::CallerTable::instance().find(
            dialog->objectName(), generic::origem_consulta.str());
        if (opened.isEmpty() && t && t->field == field && qobject_cast<lookups::Picker*>(dialog))
            opened = dialog->objectName() + u' ' + generic::origem_consulta.trimmed();
        return int(QDialog::Rejected);
    };
    b->click();
    d.onModal = nullptr;
    return opened;
}

// While it lives, every question is answered as the clerk who agrees answers it (OK, Yes);
// the rest goes to `script`, which also keeps every message.
class Agreeing : public dialogs::Provider {
public:
    explicit Agreeing(ScriptedDialogs& script)
        : script_(script) {
        dialogs::setProvider(this);
    }
    ~Agreeing() override { dialogs::setProvider(&script_); }
    Agreeing(const Agreeing&) = delete;
    Agreeing& operator=(const Agreeing&) = delete;
    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override {
        script_.message(parent, m);
        return m.buttons == dialogs::Buttons::OkCancel || m.buttons == dialogs::Buttons::Ok
                   ? dialogs::Answer::Ok
                   : dialogs::Answer::Yes;
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return script_.openFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return script_.saveFileName(parent, caption, dir, filter);
    }
    int execModal(QDialog* dialog) override { return script_.execModal(dialog); }
    void beep() override { script_.beep(); }

private:
    ScriptedDialogs& script_;
};

// One caller of a picker: the picker (its form name), its caller code, the caller's form and the
// field written, and the "focus afterwards" of the caller's table as written there (empty where
// no table names one).
struct CallerRow {
    const char *picker, *code, *form, *field, *focus;
};

const QList<CallerRow>& callerTable() {
    static const QList<CallerRow> rows = {
        {"TT_con_func", "A", "TT_dig_serv", "rev", "`tip`"},
        {"TT_con_func", "B", "TT_dig_serv", "mot", "`lin`"},
        {"TT_con_func", "F", "TT_dig_ocor", "mot", "`loc`"},
        {"TT_con_func", "G", "TT_dig_ocor", "mec", "`lib`"},
        {"TT_con_func", "H", "TT_dig_aba", "mot", "none"},
        {"TT_con_func", "I", "TT_I_estoque", "fun", "none"},
        {"TT_con_func", "K", "TT_fechamento", "fun", "none"},
        {"TT_con_func", "J", "TT_dig_serv2a", "rev", "`tip`"},
        {"TT_con_func", "K", "TT_dig_serv2a", "exe", "`Incluir`, only when enabled"},
        {"TT_con_func", "L", "TT_dig_serv2a", "exe_cod", "`exe_d1`"},
        {"TT_con_func", "M", "Tdvo_mov", "mot1", "none"},
        {"TT_con_func", "N", "Tdvo_mov", "mot2", "none"},
        {"TT_con_linh", "A", "TT_dig_serv", "lin", "`tem`"},
        {"TT_con_linh", "C", "TT_dig_serv2a", "lin", "none"},
        {"TT_con_linh", "D", "Tdvo_mov", "lin1", "none"},
        {"TT_con_linh", "E", "Tdvo_mov", "lin2", "none"},
        {"TT_fornec2", "A", "TT_cad_veic", "cha_for", "`cha_dat`"},
        {"TT_fornec2", "B", "TT_cad_veic", "car_for", "`car_dat`"},
        {"TT_fornec2", "D", "TT_dig_reti", "ret", "`vlr`"},
        {"TT_fornec2", "E", "TT_cad_bateria", "forn", "`dtcomp`"},
        {"TT_fornec2", "F", "TT_cad_componente", "forn", "`comp`"},
        {"TT_con_itens", "A", "TT_cad_componente", "mat", "`forn`"},
        {"TT_con_itens", "B", "TT_cad_para", "mat1", "the same field"},
        {"TT_con_itens", "C", "TT_cad_para", "mat2", "the same field"},
        {"TT_con_itens", "D", "TT_cad_para", "mat3", "the same field"},
        {"TT_con_itens", "E", "TT_cad_para", "mat4", "the same field"},
        {"TT_con_itens", "F", "TT_cad_para", "mat5", "the same field"},
        {"TT_con_itens", "G", "TT_cad_para", "mat6", "the same field"},
        {"TT_con_itens", "H", "TT_cad_para", "mat7", "the same field"},
        {"TT_con_itens", "I", "TT_cad_para", "mat8", "the same field"},
        {"TT_con_itens", "1", "TT_cad_veic", "mat1", "the same field"},
        {"TT_con_itens", "2", "TT_cad_veic", "mat2", "the same field"},
        {"TT_con_itens", "3", "TT_cad_veic", "mat3", "the same field"},
        {"TT_con_itens", "4", "TT_cad_veic", "mat4", "the same field"},
        {"TT_con_itens", "5", "TT_cad_veic", "mat5", "the same field"},
        {"TT_con_itens", "6", "TT_cad_veic", "mat6", "the same field"},
        {"TT_con_itens", "7", "TT_cad_veic", "mat7", "the same field"},
        {"TT_con_itens", "8", "TT_cad_veic", "mat8", "the same field"},
        {"TT_con_centro", "A", "TT_cad_para", "cc1", "the same field"},
        {"TT_con_centro", "B", "TT_cad_para", "cc2", "the same field"},
        {"TT_con_centro", "C", "TT_cad_para", "cc3", "the same field"},
        {"TT_con_centro", "D", "TT_cad_para", "cc4", "the same field"},
        {"TT_con_centro", "E", "TT_cad_para", "cc5", "the same field"},
        {"TT_con_centro", "F", "TT_cad_para", "cc6", "the same field"},
        {"TT_con_centro", "G", "TT_cad_para", "cc7", "the same field"},
        {"TT_con_centro", "H", "TT_cad_para", "cc8", "the same field"},
        {"TT_con_veic", "A", "TT_cad_veic", "Ecodi", "`placa`"},
        {"TT_con_veic", "B", "TT_dig_esp", "car", "`od`"},
        {"TT_con_veic", "C", "TT_dig_aba", "car", "`car`"},
        {"TT_con_veic", "D", "TT_dig_serv", "car", "`mot`, when it is enabled"},
        {"TT_con_veic", "E", "TT_cad_km", "car", "`km`"},
        {"TT_con_veic", "G", "TT_dig_taco", "car", "`oco`"},
        {"TT_con_veic", "I", "TT_cad_bateria", "carro", "`km`"},
        {"TT_con_veic", "J", "TT_dig_retidos", "car", "`setor`"},
        {"TT_con_veic", "L", "TT_dig_ocor", "car", "`hor1`"},
        {"TT_con_veic", "M", "TT_cad_componente", "car", "`col`"},
        {"TT_con_veic", "O", "Tdvo_mov", "car1", "unchanged"},
        {"TT_con_veic", "P", "Tdvo_mov", "car2", "unchanged"},
        {"TT_con_chas", "A", "TT_cad_cha", "Ecodi", "`Edesc`"},
        {"TT_con_chas", "1", "TT_cad_serv", "cha1", "that field"},
        {"TT_con_chas", "2", "TT_cad_serv", "cha2", "that field"},
        {"TT_con_chas", "3", "TT_cad_serv", "cha3", "that field"},
        {"TT_con_chas", "4", "TT_cad_serv", "cha4", "that field"},
        {"TT_con_chas", "5", "TT_cad_serv", "cha5", "that field"},
        {"TT_con_chas", "6", "TT_cad_serv", "cha6", "that field"},
        {"TT_con_chas", "7", "TT_cad_serv", "cha7", "that field"},
        {"TT_con_chas", "8", "TT_cad_serv", "cha8", "that field"},
        {"TT_con_chas", "9", "TT_cad_serv", "cha9", "that field"},
        {"TT_con_chas", "10", "TT_cad_serv", "cha10", "that field"},
        {"TT_con_chas", "11", "TT_cad_serv", "cha11", "that field"},
        {"TT_con_chas", "12", "TT_cad_serv", "cha12", "that field"},
        {"TT_con_chas", "13", "TT_cad_serv", "cha13", "that field"},
        {"TT_con_chas", "14", "TT_cad_serv", "cha14", "that field"},
        {"TT_con_chas", "15", "TT_cad_serv", "cha15", "that field"},
        {"TT_con_chas", "B", "TT_cad_veic", "cha_mar", "`cha_num`"},
        {"TT_con_chas", "C", "Tdvo_custo2_por_carro", "cha1", "`cha2`"},
        {"TT_con_chas", "D", "Tdvo_custo2_por_carro", "cha2", "`cha1`"},
        {"TT_con_chas", "E", "Tdvo_custo_manut_tessa", "cha1", "`cha2`"},
        {"TT_con_chas", "F", "Tdvo_custo_manut_tessa", "cha2", "`cha1`"},
        {"TT_con_carr", "A", "TT_cad_carr", "Ecodi", "`Edesc`"},
        {"TT_con_carr", "B", "TT_cad_veic", "car_mar", "`car_num`"},
        {"TT_con_frei", "A", "TT_cad_frei", "Ecodi", "`Edesc`"},
        {"TT_con_frei", "B", "TT_cad_veic", "mec_fre", "`mec_tra`"},
        {"TT_con_tran", "A", "TT_cad_tran", "Ecodi", "`Edesc`"},
        {"TT_con_tran", "B", "TT_cad_veic", "mec_tra", "`mec_car`"},
        {"TT_con_mott", "C", "TT_cad_veic", "mot_tip", "`mot_pot`"},
        {"TT_con_mott", "D", "TT_tip_componente", "Ecodi", "`Edesc`"},
        {"TT_con_motm", "C", "TT_cad_veic", "mot_mar", "`mot_tip`"},
        {"TT_con_motm", "D", "TT_mar_componente", "Ecodi", "`Edesc`"},
        {"TT_con_motm", "E", "TT_cad_componente", "marc", "`tipo`"},
        {"TT_con_moto", "A", "TT_cad_componente", "codi", "`marc`"},
        {"TT_con_moto", "B", "TT_dig_reti", "mot", "`ret`"},
        {"TT_con_moto", "C", "TT_dig_troc", "ret", "`col`"},
        {"TT_con_moto", "D", "TT_dig_troc", "col", "unchanged"},
        {"TT_con_bateria", "A", "TT_cad_bateria", "seq", "`marca`"},
        {"TT_con_setor", "A", "TT_cad_setor", "Ecodi", "`Edesc`"},
        {"TT_con_setor", "B", "TT_cad_serv", "setor", "`grupo`"},
        {"TT_con_setor", "D", "TT_dig_serv", "setor", "`grupo`"},
        {"TT_con_setor", "F", "TT_dig_retidos", "setor", "`grupo`"},
        {"TT_con_setor", "G", "TT_dig_serv2a", "setor", "`grupo`"},
        {"TT_con_setor", "H", "Tdvo_mov", "set1", "unchanged"},
        {"TT_con_setor", "I", "Tdvo_mov", "set2", "unchanged"},
        {"TT_con_grupo", "A", "TT_cad_grupo", "Ecodi", "`Edesc`"},
        {"TT_con_grupo", "B", "TT_cad_serv", "grupo", "`grupo`"},
        {"TT_con_grupo", "D", "TT_dig_serv", "grupo", "`tip2`"},
        {"TT_con_grupo", "F", "TT_dig_retidos", "grupo", "`des`"},
        {"TT_con_grupo", "G", "TT_dig_serv2a", "grupo", "`tip2`"},
        {"TT_con_grupo", "H", "Tdvo_mov", "gru1", "unchanged"},
        {"TT_con_grupo", "I", "Tdvo_mov", "gru2", "unchanged"},
        {"TT_con_pane", "A", "TT_cad_pane", "Ecodi", "`Edesc`"},
        {"TT_con_pane", "B", "TT_dig_ocor", "mti", "`des`"},
        {"TT_con_serv", "A", "TT_cad_serv", "cod", "`des1`"},
        {"TT_con_serv", "C", "TT_cad_km", "cod", "`car`"},
        {"TT_con_serv", "E", "TT_dig_serv2a", "cod", "unchanged"},
        {"TT_con_serv", "F", "Tass_servicos", "cod", "unchanged"},
        {"TT_con_serv", "G", "Tdvo_mov", "ser1", "unchanged"},
        {"TT_con_serv", "H", "Tdvo_mov", "ser2", "unchanged"},
        {"TT_con_serv", "I", "Tdvo_motor", "ser", "`fai`"},
        {"TT_con_serv", "C", "TT_i_ajuste3", "ser1", ""},
        {"TT_con_serv", "C", "TT_i_ajuste3", "ser2", ""},
        {"TT_con_tanque", "A", "TT_cad_tanque", "cod", "`des`"},
        {"TT_con_tanque", "B", "TT_dig_aba", "ctan", "`cbom`"},
        {"TT_con_tanque", "C", "TT_dig_aba", "rtan", "`rbom`"},
        {"TT_con_tanque", "E", "TT_dig_mbom", "tan", "unchanged"},
        {"TT_con_tanque", "F", "TT_dig_odom", "tan", "`doc`"},
        {"TT_con_tanque", "G", "TT_i_shell", "tan", "`dat1`"},
        {"TT_con_tanque", "H", "TT_i_shell", "rtan", "`rbom`"},
        {"TT_con_tanque", "I", "TT_dig_serv2a", "rtan", "`rbom`"},
        {"TT_con_tanque", "J", "TT_ipiranga", "tan", "as the implementer chooses"},
        {"TT_con_bomb", "A", "TT_cad_bomb", "cod", "`des`"},
        {"TT_con_bomb", "B", "TT_dig_aba", "cbom", "unchanged"},
        {"TT_con_bomb", "C", "TT_dig_aba", "rbom", "`car`"},
        {"TT_con_bomb", "E", "TT_dig_mbom", "bom", "`ini`"},
        {"TT_con_bomb", "F", "TT_i_shell", "rbom", "`dat1`"},
        {"TT_con_bomb", "G", "TT_dig_serv2a", "rbom", "`rbom`"},
        {"TT_con_bomb", "K", "TT_ipiranga", "bom", "as the implementer chooses"},
        {"TT_con_ocor", "A", "TT_dig_ocor", "cod", "`dat`"},
        {"TT_con_mov", "A", "TT_dig_serv", "ose", ""},
        {"TT_con_OS", "B", "TT_dig_serv2a", "ose", "unchanged"},
        {"Tcon_oco_tacografo", "A", "TT_cad_oco_tacografo", "cod", "`des`"},
    };
    return rows;
}

using fixture::typeKey;

// The long-lived forms that were left without Esc.
const QStringList EscForms = {
    QStringLiteral("TT_dig_aba"),  QStringLiteral("TT_dig_serv"), QStringLiteral("TT_dig_serv3"),
    QStringLiteral("TT_cad_serv"), QStringLiteral("TT_cad_km"),   QStringLiteral("TT_dig_esp"),
    QStringLiteral("TT_dig_mbom"), QStringLiteral("TT_dig_odom"),
};

// A form with one field of each kind, the last values typed into them, and an action of its
// own under Alt+G.
struct ChordForm {
    ChordForm() {
        auto* layout = new QVBoxLayout(&form);
        const auto add = [&](QLineEdit* e, const QString& name, const QString& value) {
            e->setObjectName(name);
            layout->addWidget(e);
            fields << e;
            values << value;
        };
        auto* text = new TTextEdit(&form);
        text->setTag(1);
        add(text, QStringLiteral("texto"), QStringLiteral("FREIO TRAVANDO"));
        add(new TTextEdit(&form), QStringLiteral("codigo"), QStringLiteral("123"));
        add(new TIntEdit(&form), QStringLiteral("numero"), QStringLiteral("45"));
        add(new TCurrencyEdit(&form), QStringLiteral("valor"), QStringLiteral("12,5"));
        add(new TDataEdit(&form), QStringLiteral("data"), QStringLiteral("21/12/2026"));
        add(new THoraEdit(&form), QStringLiteral("hora"), QStringLiteral("10:30"));
        add(new QLineEdit(&form), QStringLiteral("linha"), QStringLiteral("OBS"));
        gravar = new QPushButton(QStringLiteral("&Gravar"), &form);
        layout->addWidget(gravar);
    }
    // Puts the keyboard in `name` with its value typed and the cursor after its first
    // character, where a chord would type into it or edit it.
    QLineEdit* typedInto(const QString& name) {
        auto* field = fixture::child<QLineEdit>(form, name);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, values.at(fields.indexOf(field)));
        field->setCursorPosition(1);
        return field;
    }
    QDialog form;
    QList<QLineEdit*> fields;
    QStringList values;
    QPushButton* gravar;
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { garage_ = fixture::formsGarage(); }
    void cleanupTestCase() {
        garage_.reset();
        demo_.reset();
    }
    void cleanup() {
        app::help::setOpener({});
        Clock::setFixed({});
    }

    void everyForm_data() { fixture::everyRegisteredForm(); }

    // Every button a page shows, focused, is marked as the default and pressed by Enter; the
    // mark leaves with the focus. One the keyboard cannot reach fails by name; only a "..."
    // button that F4 opens from its field is passed over by Tab.
    void enterPressesTheFocusedButton_data() { everyForm_data(); }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, form);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QList<QPushButton*> buttons;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->window() == w) {
                // Pressing here only counts: what the button does is not this test's business.
                b->disconnect(SIGNAL(clicked(bool)));
                b->disconnect(SIGNAL(clicked()));
                buttons << b;
            }
        // The form's own default buttons, none focused.
        w->setFocus(Qt::OtherFocusReason);
        QMap<QPushButton*, bool> wasDefault;
        for (QPushButton* b : buttons)
            wasDefault[b] = b->isDefault();
        // A "..." button that F4 opens from a field the page shows.
        const auto opensByF4 = [w](const QPushButton* b) {
            const QList<QLineEdit*> fields = w->findChildren<QLineEdit*>();
            return std::any_of(fields.begin(), fields.end(), [b](const QLineEdit* e) {
                return e->isVisible() && keyboardrules::searchButtonOf(e) == b;
            });
        };
        QStringList faults;
        QSet<QPushButton*> shown, checked;
        forEachPage(w, [&](const QString& page) {
            for (QPushButton* b : buttons) {
                const bool tab = b->focusPolicy() & Qt::TabFocus;
                if (!b->isVisible() || !b->isEnabled() || (!tab && opensByF4(b)))
                    continue;
                shown.insert(b);
                b->setFocus(Qt::TabFocusReason);
                if (!tab || QApplication::focusWidget() != b) {
                    faults << QStringLiteral("%1, %2: the keyboard cannot reach it")
                                  .arg(page, nameOf(b));
                    continue;
                }
                checked.insert(b);
                if (!b->isDefault())
                    faults << QStringLiteral("%1, %2: focused but not marked").arg(page, nameOf(b));
                QSignalSpy pressed(b, &QAbstractButton::clicked);
                QTest::keyClick(b, Qt::Key_Return);
                if (pressed.count() != 1)
                    faults << QStringLiteral("%1, %2: Enter pressed it %3 times")
                                  .arg(page, nameOf(b))
                                  .arg(pressed.count());
                w->setFocus(Qt::OtherFocusReason);
                for (QPushButton* other : buttons)
                    if (other->isDefault() != wasDefault.value(other))
                        faults << QStringLiteral("%1, %2: left %3 %4 the default")
                                      .arg(page, nameOf(b), nameOf(other),
                                           other->isDefault() ? "as" : "no longer");
            }
        });
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty() && checked == shown,
                 qPrintable(QStringLiteral("%1 of %2 buttons pressed\n    %3")
                                .arg(checked.size())
                                .arg(shown.size())
                                .arg(faults.join(QStringLiteral("\n    ")))));
    }

    // No form opens with the keyboard on its company chooser, where the date or code typed at
    // once would choose a company and be lost: a form that leaves its opening focus to Qt opens
    // on the first field after the chooser.
    void opensPastTheCompany_data() { everyForm_data(); }
    void opensPastTheCompany() {
        QFETCH(QString, form);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QVERIFY(!qobject_cast<CompanyCombo*>(QApplication::focusWidget()));
    }

    // In every date field of every form: emptied while it has the keyboard (as "&Limpar" does),
    // the date typed next is the date the field keeps after Enter, unless a message said why not.
    void typedDateIsKept_data() { everyForm_data(); }
    void typedDateIsKept() {
        QFETCH(QString, form);
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        const QString typed = QStringLiteral("15/12/2026");
        QStringList faults;
        for (TDataEdit* date : w->findChildren<TDataEdit*>()) {
            // A field shown only to display a date (hidden or disabled itself) takes no typing.
            if (date->window() != w || date->isReadOnly() || date->isHidden() ||
                date->testAttribute(Qt::WA_ForceDisabled))
                continue;
            Reveal reveal(date, w);
            date->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != date) {
                faults << QStringLiteral("%1: takes no keyboard").arg(nameOf(date));
                continue;
            }
            date->setText(QString());
            f.dialogs.clear();
            QTest::keyClicks(date, QString(typed).remove(u'/'));
            QTest::keyClick(date, Qt::Key_Return);
            if (date->hasFocus())
                QTest::keyClick(date, Qt::Key_Tab);
            settle();
            if (f.dialogs.shown.isEmpty() && date->text() != typed)
                faults << QStringLiteral("%1: typed %2, shows \"%3\"")
                              .arg(nameOf(date), typed, date->text());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // Esc presses a form's "&Sair", which closes it; while "&Sair" is disabled Esc leaves the
    // form open. A form without "&Sair" keeps its own Esc.
    void escActsAsSair_data() { everyForm_data(); }
    void escActsAsSair() {
        QFETCH(QString, form);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QAbstractButton* sair = keyboardrules::exitButtonOf(w);
        if (!sair) {
            QVERIFY2(!EscForms.contains(form), "no \"&Sair\"");
            return;
        }
        QWidget* at = QApplication::focusWidget();
        if (!at || at->window() != w)
            at = w;
        QSignalSpy pressed(sair, &QAbstractButton::clicked);

        sair->setEnabled(false);
        QTest::keyClick(at, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 0);
        QVERIFY(w->isVisible());

        sair->setEnabled(true);
        QTest::keyClick(at, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!w->isVisible());
    }

    // The same letter of two actions shown together in a window: Alt then presses neither.
    void noActionsShareAnAltLetter_data() { everyForm_data(); }
    void noActionsShareAnAltLetter() {
        QFETCH(QString, form);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form);
        QStringList faults;
        forEachPage(f.form.get(), [&](const QString& page) {
            faults << clashes(f.form.get(), page, [](const Action&) { return true; });
        });
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // A panel a form shows over its body (closing or printing a work order) keeps its letters
    // apart from the actions that stay available beside it; the body it disables does not count.
    void panelsKeepTheirOwnAltLetters_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("body");
        QTest::newRow("service request, printing") << "TT_dig_serv"
                                                   << "tela_imp"
                                                   << "corpo";
        QTest::newRow("work order, closing") << "TT_dig_serv2a"
                                             << "fechamento"
                                             << "corpo";
        QTest::newRow("work order, printing") << "TT_dig_serv2a"
                                              << "tela_imp"
                                              << "corpo";
    }
    void panelsKeepTheirOwnAltLetters() {
        QFETCH(QString, form);
        QFETCH(QString, panel);
        QFETCH(QString, body);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form);
        QWidget* w = f.form.get();
        auto* shown = fixture::child<QWidget>(*w, panel);
        auto* disabled = fixture::child<QWidget>(*w, body);
        shown->show();
        disabled->hide();
        settle();
        const QStringList faults =
            clashes(w, panel, [&](const Action& a) { return shown->isAncestorOf(a.widget); });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // Esc in a panel shown over a form closes that panel only; the form stays open.
    void escClosesThePanelOnly_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("panel");
        QTest::newRow("daily closing, release") << "TT_fechamento"
                                                << "status";
        QTest::newRow("daily closing, reopening") << "TT_fechamento"
                                                  << "reabertura";
        QTest::newRow("scheduling") << "TT_dvo_agendamento"
                                    << "agendar";
        QTest::newRow("defect follow-up") << "TT_dig_acompanhamento"
                                          << "dig";
        QTest::newRow("work order, closing") << "TT_dig_serv2a"
                                             << "fechamento";
        QTest::newRow("work order, associated services") << "TT_dig_serv2a"
                                                         << "painel_assoc";
    }
    void escClosesThePanelOnly() {
        QFETCH(QString, form);
        QFETCH(QString, panel);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QWidget* shown = shownPanel(w, panel);
        QWidget* inside = nullptr;
        for (QWidget* c : shown->findChildren<QWidget*>())
            if (!inside && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                inside = c;
        QVERIFY(inside);
        inside->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), inside);
        QTest::keyClick(inside, Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        QVERIFY(w->isVisible());
    }

    // What the clerk typed over a registry record stays until let go: Enter through the code of
    // the record shown keeps it, another record's code asks first ("No" puts the code back), and
    // closing a form that clears when closed asks first ("No" keeps it open).
    void typedValuesStayUntilLetGo_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("stored"); // `field` of the second record
        QTest::addColumn<bool>("closingClears");
        QTest::addColumn<QString>("rows");
        QTest::newRow("battery") << "TT_cad_bateria"
                                 << "seq"
                                 << "marca"
                                 << "71"
                                 << "72"
                                 << "MARCA B" << true
                                 << "INSERT INTO MANBATER (B_EM, B_NO, B_MA) VALUES "
                                    "('001', '00000000000000000071', 'MARCA A'), "
                                    "('001', '00000000000000000072', 'MARCA B')";
        QTest::newRow("component") << "TT_cad_componente"
                                   << "codi"
                                   << "nf"
                                   << "CA71"
                                   << "CA72"
                                   << "NF72" << true
                                   << "INSERT INTO MANMOTOR (M_EMP, M_COD, M_NF) VALUES "
                                      "('001', 'CA71', 'NF71'), ('001', 'CA72', 'NF72')";
        QTest::newRow("tank") << "TT_cad_tanque"
                              << "cod"
                              << "des"
                              << "71"
                              << "72"
                              << "TANQUE B" << true
                              << "INSERT INTO MANTANQU (T_EMP, T_COD, T_DES) VALUES "
                                 "('001', '071', 'TANQUE A'), ('001', '072', 'TANQUE B')";
        QTest::newRow("pump") << "TT_cad_bomb"
                              << "cod"
                              << "des"
                              << "71"
                              << "72"
                              << "BOMBA B" << true
                              << "INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES) VALUES "
                                 "('001', '071', 'BOMBA A'), ('001', '072', 'BOMBA B')";
        QTest::newRow("chassis catalogue")
            << "TT_cad_cha"
            << "Ecodi"
            << "Edesc"
            << "71"
            << "72"
            << "MARCA B" << true
            << "INSERT INTO MANCHASS (C_EM, C_CO, C_MA) VALUES "
               "('001', '071', 'MARCA A'), ('001', '072', 'MARCA B')";
        QTest::newRow("service catalogue")
            << "TT_cad_serv"
            << "cod"
            << "des1"
            << "71"
            << "72"
            << "SERVICO B" << true
            << "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('071', 'SERVICO A'), "
               "('072', 'SERVICO B')";
        QTest::newRow("breakdown") << "TT_dig_ocor"
                                   << "cod"
                                   << "loc"
                                   << "71"
                                   << "72"
                                   << "LOCAL B" << true
                                   << "INSERT INTO MANOCORR (B_EMP, B_NUM, B_LOC) VALUES "
                                      "('001', '000071', 'LOCAL A'), ('001', '000072', 'LOCAL B')";
        QTest::newRow("tachograph occurrence")
            << "TT_cad_oco_tacografo"
            << "cod"
            << "des"
            << "71"
            << "72"
            << "TIPO B" << true
            << "INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES "
               "(71, 'TIPO A', 0), (72, 'TIPO B', 0)";
        // The vehicle record is freed when it closes: closing over a change asks too.
        QTest::newRow("vehicle") << "TT_cad_veic"
                                 << "Ecodi"
                                 << "placa"
                                 << "V71"
                                 << "V72"
                                 << "BBB7200" << true
                                 << "INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA) VALUES "
                                    "('001', 'V71', 'AAA7100'), ('001', 'V72', 'BBB7200')";
    }
    void typedValuesStayUntilLetGo() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, stored);
        QFETCH(bool, closingClears);
        QFETCH(QString, rows);
        OpenForm f(form, *garage_, {rows});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* key = fixture::child<QLineEdit>(*w, code);
        auto* value = fixture::child<QLineEdit>(*w, field);
        const auto enterCode = [&](const QString& typed) {
            key->setFocus(Qt::OtherFocusReason);
            if (!typed.isEmpty()) {
                key->selectAll();
                QTest::keyClicks(key, typed);
            }
            QTest::keyClick(key, Qt::Key_Return);
            settle();
        };

        enterCode(first);
        const QString firstShown = key->text();
        QVERIFY(!value->text().isEmpty());
        value->setFocus(Qt::OtherFocusReason);
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("TYPED"));
        enterCode(QString());
        QCOMPARE(value->text(), QStringLiteral("TYPED"));
        QVERIFY(f.dialogs.shown.isEmpty());

        enterCode(second);
        QCOMPARE(f.dialogs.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(key->text(), firstShown);
        QCOMPARE(value->text(), QStringLiteral("TYPED"));
        // A number key holds the record put back, so nothing acts on the one refused.
        if (auto* number = qobject_cast<TIntEdit*>(key))
            QCOMPARE(QString::number(number->value()), firstShown.trimmed());

        // Another company chosen over typed values asks; "No" keeps the company and the values.
        if (auto* companies = w->findChild<QComboBox*>(QStringLiteral("todas_as_empresas"))) {
            const QString current = generic::cod_empresa;
            companies->addItem(QStringLiteral("999 OUTRA"));
            const int other = companies->count() - 1;
            f.dialogs.clear();
            companies->setCurrentIndex(other);
            emit companies->activated(other);
            settle();
            QCOMPARE(f.dialogs.texts(), QStringList{formrules::DiscardTyped});
            QCOMPARE(generic::cod_empresa, current);
            QVERIFY(!companies->currentText().startsWith(QStringLiteral("999")));
            QCOMPARE(value->text(), QStringLiteral("TYPED"));
        }

        f.dialogs.clear();
        QCOMPARE(f.escape(), closingClears ? QStringList{formrules::DiscardTyped} : QStringList{});
        QCOMPARE(w->isVisible(), closingClears);
        if (!closingClears)
            QVERIFY(f.reopened());
        QCOMPARE(value->text(), QStringLiteral("TYPED"));

        f.dialogs.answer(dialogs::Answer::Yes);
        enterCode(second);
        QCOMPARE(f.dialogs.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(value->text(), stored);

        f.dialogs.clear();
        QCOMPARE(f.escape(), QStringList{});
        QVERIFY(!w->isVisible());
    }

    // After "No" to another record over typed values, the panels beside the keys show the
    // record kept (the vehicle's plate, a sector's name), not the one refused, and its lists
    // the rows of the kept keys. `keys` are typed
    // in order ("field=text", each left with Enter) to show the first record; then `key` gets
    // `other`, the key of a stored record, over `typing` in `value`.
    void panelsShowTheKeptRecord_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typing");
        QTest::addColumn<QStringList>("panels");
        QTest::newRow("retained vehicle, vehicle")
            << "TT_dig_retidos"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V81', 'PLA8100', 'CHASSI81', 'A'), "
                           "('001', 'V82', 'PLA8200', 'CHASSI82', 'A')",
                           "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('81', 'SETOR A')",
                           "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('81', 'GRUPO A')",
                           "INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES) VALUES "
                           "('001', '2026-12-01', 'V81     ', '81', '81', 'RETIDO A'), "
                           "('001', '2026-12-01', 'V82     ', '81', '81', 'RETIDO B')"}
            << QStringList{"dat=01122026", "car=V81", "setor=81", "grupo=81"} << "car"
            << "V82"
            << "des"
            << "TYPED" << QStringList{"des_cha1", "des_cha2", "des_setor", "des_grupo"};
        QTest::newRow("retained vehicle, sector")
            << "TT_dig_retidos"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V83', 'PLA8300', 'CHASSI83', 'A')",
                           "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('83', 'SETOR C'), "
                           "('84', 'SETOR D')",
                           "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('83', 'GRUPO C')",
                           "INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES) VALUES "
                           "('001', '2026-12-02', 'V83     ', '83', '83', 'RETIDO C'), "
                           "('001', '2026-12-02', 'V83     ', '84', '83', 'RETIDO D')"}
            << QStringList{"dat=02122026", "car=V83", "setor=83", "grupo=83"} << "setor"
            << "84"
            << "des"
            << "TYPED" << QStringList{"des_cha1", "des_cha2", "des_setor", "des_grupo"};
        QTest::newRow("impeded vehicle")
            << "TT_carros_impedidos"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', 'V85', 'PLA8500', 'A'), ('001', 'V86', 'PLA8600', 'A')",
                           "INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                           "CI_MOT) VALUES ('001', '2026-12-03', 'V85     ', 1, 'MOTIVO A'), "
                           "('001', '2026-12-03', 'V86     ', 1, 'MOTIVO B')"}
            << QStringList{"car=V85", "dat=03122026"} << "car"
            << "V86"
            << "mot"
            << "TYPED" << QStringList{"des_car"};
        QTest::newRow("impeded vehicle, day")
            << "TT_carros_impedidos"
            << QStringList{"INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                           "CI_MOT) VALUES ('001', '2026-12-06', 'V85     ', 2, 'MOTIVO C')"}
            << QStringList{"car=V85", "dat=03122026"} << "dat"
            << "06122026"
            << "mot"
            << "TYPED" << QStringList{"des_car"};
        QTest::newRow("special km")
            << "TT_dig_esp"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V87', 'PLA8700', 'CHASSI87', 'A'), "
                           "('001', 'V88', 'PLA8800', 'CHASSI88', 'A')",
                           "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM) VALUES "
                           "('001', '2026-12-04', 'V87     ', 9, 1500), "
                           "('001', '2026-12-04', 'V88     ', 9, 2500)"}
            << QStringList{"dat=04122026", "car=V87"} << "car"
            << "V88"
            << "od"
            << "777" << QStringList{"des_cha1", "des_cha2"};
        QTest::newRow("odometer replacement")
            << "TT_dig_troca_hodometro"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', '8900    ', 'PLA8900', 'A'), ('001', '9000    ', 'PLA9000', "
                           "'A')",
                           "INSERT INTO MAN_TROCA_HODOMETRO (TH_EMP, TH_DAT, TH_CAR, TH_HOD, "
                           "TH_IND) VALUES ('001', '2026-12-05', '8900    ', 100, 1), "
                           "('001', '2026-12-05', '9000    ', 200, 1)"}
            << QStringList{"dat=05122026", "car=8900"} << "car"
            << "9000"
            << "hod"
            << "777" << QStringList{"des_car"};
        QTest::newRow("km plan")
            << "TT_cad_km"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V91', 'PLA9100', 'CHASSI91', 'A'), "
                           "('001', 'V92', 'PLA9200', 'CHASSI92', 'A')",
                           "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('091', 'SERVICO 91')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES "
                           "('001', 'V91     ', '091', 5000), ('001', 'V92     ', '091', 6000)"}
            << QStringList{"cod=091", "car=V91"} << "car"
            << "V92"
            << "km"
            << "777" << QStringList{"des_ser", "des_car1", "des_car2"};
    }
    void panelsShowTheKeptRecord() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(QString, other);
        QFETCH(QString, value);
        QFETCH(QString, typing);
        QFETCH(QStringList, panels);
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        const auto panelTexts = [&] {
            QStringList texts;
            for (const QString& p : panels)
                texts << fixture::child<QLabel>(*w, p)->text();
            return texts;
        };
        const auto listed = [&] {
            QStringList cells;
            for (const QAbstractItemView* list : w->findChildren<QAbstractItemView*>()) {
                const QAbstractItemModel* m = list->model();
                for (int r = 0; m && r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        cells << m->index(r, c).data().toString();
            }
            return cells;
        };

        for (const QString& k : keys)
            typeKey(*w, k, true);
        QCOMPARE(f.dialogs.texts(), QStringList{});
        auto* typed = fixture::child<QLineEdit>(*w, value);
        QVERIFY(!typed->text().trimmed().isEmpty());
        const QString kept = fixture::child<QLineEdit>(*w, key)->text();
        const QStringList shown = panelTexts();
        QVERIFY(!shown.contains(QString()));
        const QStringList rowsShown = listed();
        typed->setFocus(Qt::OtherFocusReason);
        typed->selectAll();
        QTest::keyClicks(typed, typing);
        // As the field shows it once left.
        fixture::child<QLineEdit>(*w, key)->setFocus(Qt::OtherFocusReason);
        settle();
        const QString typedText = typed->text();

        typeKey(*w, key + u'=' + other, true);
        QCOMPARE(f.dialogs.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(fixture::child<QLineEdit>(*w, key)->text(), kept);
        QCOMPARE(typed->text(), typedText);
        QCOMPARE(panelTexts(), shown);
        QCOMPARE(listed(), rowsShown);
    }

    // A form opened with nothing typed shows a stored record as soon as its keys are typed
    // ("field=text", each left with Enter), without a question, whatever the program proposed
    // on the way (a sequence, an odometer, a day and time): `shown` ("field=text") word for
    // word, and `button` enabled to act on it.
    void storedRecordOpensByItsKeys_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("button");
        const QString chassis =
            QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES "
                           "('001', '095', 'VOLVO', 'B10M')");
        QTest::newRow("fuelling entry")
            << "TT_dig_aba"
            << QStringList{chassis,
                           "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CMA, C_TAN, "
                           "C_MTA, C_KM) VALUES ('001', 'V95', 'A', 'PLA9500', '095', 300, 30, "
                           "150000)",
                           "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_DTA, A_DBO, A_ODI, "
                           "A_HIN, A_HFI, A_HKM) VALUES "
                           "('001', '2024-03-05', 'V95     ', 1, '001', '002', 40, 150000, "
                           "150200, 200), "
                           "('001', '2024-03-05', 'V95     ', 2, '001', '002', 50, 150200, "
                           "150500, 300)"}
            << QStringList{"dat=05032024", "car=V95", "seq=1"}
            << QStringList{"ctan=001", "cbom=002", "odi=40.00", "hin=150,000.0", "hfi=150,200.0"}
            << "excluir";
        QTest::newRow("pump readings")
            << "TT_dig_mbom"
            << QStringList{"INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) "
                           "VALUES ('001', '096', 'BOMBA 96', '1', 'PATIO', 'D')",
                           "INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                           "M_OUT, M_TAN, M_ORI) VALUES ('001', '096', '2024-03-22', 1000, 1200, "
                           "0, 0, '', 'A')"}
            << QStringList{"dat=22032024", "bom=96"} << QStringList{"ini=1,000.0", "enc=1,200.0"}
            << "alterar";
        QTest::newRow("tank movements")
            << "TT_dig_odom"
            << QStringList{"INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                           "('001', '096', 'TANQUE 96', 'D', '001')",
                           "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, "
                           "M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', '096', "
                           "'2024-03-22', 500, '', 100, 0, 0, 0, 600, 'A', '', 0)"}
            << QStringList{"dat=22032024", "tan=96"} << QStringList{"ini=500.0", "ent=100.0"}
            << "alterar";
        QTest::newRow("special km")
            << "TT_dig_esp"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V96', 'PLA9600', 'CHASSI96', 'A')",
                           "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM) VALUES "
                           "('001', '2024-03-14', 'V96     ', 9, 1500)"}
            << QStringList{"dat=14032024", "car=V96"} << QStringList{"od=1,500.0"} << "Alterar";
        QTest::newRow("odometer replacement")
            << "TT_dig_troca_hodometro"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', '9700    ', 'PLA9700', 'A')",
                           "INSERT INTO MAN_TROCA_HODOMETRO (TH_EMP, TH_DAT, TH_CAR, TH_HOD, "
                           "TH_IND) VALUES ('001', '2024-03-15', '9700    ', 300, 1)"}
            << QStringList{"dat=15032024", "car=9700"} << QStringList{"hod=300.0"} << "Excluir";
        QTest::newRow("retained vehicle")
            << "TT_dig_retidos"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V97', 'PLA9700', 'CHASSI97', 'A')",
                           "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('97', 'SETOR 97')",
                           "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('97', 'GRUPO 97')",
                           "INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES) VALUES "
                           "('001', '2024-03-16', 'V97     ', '97', '97', 'RETIDO 97')"}
            << QStringList{"dat=16032024", "car=V97", "setor=97", "grupo=97"}
            << QStringList{"des=RETIDO 97"} << "alterar";
        QTest::newRow("impeded vehicle")
            << "TT_carros_impedidos"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', 'V98', 'PLA9800', 'A')",
                           "INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                           "CI_MOT) VALUES ('001', '2024-03-17', 'V98     ', 1, 'MOTIVO 98')"}
            << QStringList{"car=V98", "dat=17032024"} << QStringList{"mot=MOTIVO 98"} << "excluir";
        QTest::newRow("km plan")
            << "TT_cad_km"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) VALUES "
                           "('001', 'V99', 'PLA9900', 'CHASSI99', 'A')",
                           "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('099', 'SERVICO 99')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES "
                           "('001', 'V99     ', '099', 5000)"}
            << QStringList{"cod=099", "car=V99"} << QStringList{"km=5,000.0"} << "alterar";
        QTest::newRow("service catalogue")
            << "TT_cad_serv"
            << QStringList{"INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('098', 'SERVICO 98')"}
            << QStringList{"cod=98"} << QStringList{"des1=SERVICO 98"} << "alterar";
        QTest::newRow("tachograph occurrence")
            << "TT_cad_oco_tacografo"
            << QStringList{"INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES "
                           "(98, 'TIPO 98', 0)"}
            << QStringList{"cod=98"} << QStringList{"des=TIPO 98"} << "alterar";
        QTest::newRow("breakdown")
            << "TT_dig_ocor"
            << QStringList{"INSERT INTO MANOCORR (B_EMP, B_NUM, B_LOC) VALUES "
                           "('001', '000098', 'LOCAL 98')"}
            << QStringList{"cod=98"} << QStringList{"loc=LOCAL 98"} << "alterar";
        QTest::newRow("engine overhaul")
            << "TT_dig_reti"
            << QStringList{"INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP) VALUES "
                           "('001', '2024-03-18', 'NF98      ', 'M98', 'R')"}
            << QStringList{"dat=18032024", "doc=NF98"} << QStringList{"mot=M98"} << "excluir";
        QTest::newRow("engine swap")
            << "TT_dig_troc"
            << QStringList{"INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, T_CAR, T_COL) VALUES "
                           "('001', '2024-03-19', '0098', 'M97', 'V97', 'M98')"}
            << QStringList{"dat=19032024", "doc=98"} << QStringList{"ret=M97", "col=M98"}
            << "excluir";
        // A request or order of its own vehicle and reviser.
        const auto order = [](int number, const QString& situation, const QString& vehicle) {
            return QStringList{
                QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                               "('001', '%1', 'PLA%2', 'A')")
                    .arg(vehicle, QString::number(number)),
                QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES "
                               "('%1', 'MECANICO', 5)")
                    .arg(number),
                QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_FUN) VALUES "
                               "('001', '%1', 'REVISOR', '%2')")
                    .arg(number, 6, 10, QChar(u'0'))
                    .arg(number),
                QStringLiteral("INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, "
                               "M_TIP, M_REV, M_CAR, M_CHA) VALUES ('001', %1, '%2', 'P', "
                               "'2024-03-20', '07:00', 2, '%3', '%4', 0)")
                    .arg(number)
                    .arg(situation, QStringLiteral("%1").arg(number, 6, 10, QChar(u'0')), vehicle)};
        };
        QTest::newRow("service request")
            << "TT_dig_serv" << order(9801, QStringLiteral("A"), QStringLiteral("W01"))
            << QStringList{"ose=9801"} << QStringList{"daa=20/03/2024", "car=W01"} << "excluir";
        QTest::newRow("work order")
            << "TT_dig_serv2a" << order(9802, QStringLiteral("P"), QStringLiteral("W02"))
            << QStringList{"ose=9802"} << QStringList{"daa=20/03/2024", "car=W02     "} << "fechar";
        QTest::newRow("closed work order")
            << "TT_dig_serv3" << order(9803, QStringLiteral("F"), QStringLiteral("W03"))
            << QStringList{"ose=9803"} << QStringList{"daa=20/03/2024", "car=W03"}
            << "cancelamento";
        QTest::newRow("battery") << "TT_cad_bateria"
                                 << QStringList{"INSERT INTO MANBATER (B_EM, B_NO, B_MA) VALUES "
                                                "('001', '00000000000000000098', 'MARCA 98')"}
                                 << QStringList{"seq=98"} << QStringList{"marca=MARCA 98"}
                                 << "alterar";
        QTest::newRow("component")
            << "TT_cad_componente"
            << QStringList{"INSERT INTO MANMOTOR (M_EMP, M_COD, M_NF) VALUES "
                           "('001', 'CA98', 'NF98')"}
            << QStringList{"codi=CA98"} << QStringList{"nf=NF98"} << "alterar";
        QTest::newRow("tank") << "TT_cad_tanque"
                              << QStringList{"INSERT INTO MANTANQU (T_EMP, T_COD, T_DES) VALUES "
                                             "('001', '098', 'TANQUE 98')"}
                              << QStringList{"cod=98"} << QStringList{"des=TANQUE 98"} << "alterar";
        QTest::newRow("pump") << "TT_cad_bomb"
                              << QStringList{"INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES) VALUES "
                                             "('001', '098', 'BOMBA 98')"}
                              << QStringList{"cod=98"} << QStringList{"des=BOMBA 98"} << "alterar";
        QTest::newRow("chassis catalogue")
            << "TT_cad_cha"
            << QStringList{"INSERT INTO MANCHASS (C_EM, C_CO, C_MA) VALUES "
                           "('001', '098', 'MARCA 98')"}
            << QStringList{"Ecodi=98"} << QStringList{"Edesc=MARCA 98"} << "alterar";
        QTest::newRow("vehicle")
            << "TT_cad_veic"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', 'V94', 'PLA9400', 'A')"}
            << QStringList{"Ecodi=V94"} << QStringList{"placa=PLA9400"} << "alterar";
    }
    void storedRecordOpensByItsKeys() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        QFETCH(QString, button);
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        for (const QString& k : keys)
            typeKey(*w, k, true);
        QCOMPARE(f.dialogs.texts(), QStringList{});
        QStringList got;
        for (const QString& s : shown)
            got << s.section(u'=', 0, 0) + u'=' + fixture::text(*w, s.section(u'=', 0, 0));
        QCOMPARE(got, shown);
        QVERIFY(fixture::enabled(*w, button));

        // Nothing typed beyond a stored record's keys: closing asks nothing.
        QCOMPARE(f.escape(), QStringList{});
        QVERIFY(!w->isVisible());
    }

    // Keys typed for no stored record (a new record begun, or keys not yet looked up) are typed
    // values: a form that clears when closed asks first, "No" keeping it open with the keys,
    // "Yes" closing it empty. `keys` ("field=text") are each left with Enter when `left`.
    void closingOverTypedKeysAsks_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("left");
        const auto vehicle = [](const QString& code) {
            return QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) "
                                  "VALUES ('001', '%1', 'PLA0000', 'CHASSI', 'A')")
                .arg(code);
        };
        QTest::newRow("retained vehicle") << "TT_dig_retidos" << QStringList{vehicle("W11")}
                                          << QStringList{"dat=21032024", "car=W11"} << true;
        // The day stays when the form closes: the vehicle is the key typed.
        QTest::newRow("impeded vehicle") << "TT_carros_impedidos" << QStringList{vehicle("W12")}
                                         << QStringList{"car=W12"} << true;
        QTest::newRow("breakdown")
            << "TT_dig_ocor" << QStringList{} << QStringList{"cod=97"} << true;
        QTest::newRow("tachograph occurrence")
            << "TT_cad_oco_tacografo" << QStringList{} << QStringList{"cod=97"} << true;
        QTest::newRow("engine overhaul")
            << "TT_dig_reti" << QStringList{} << QStringList{"dat=21032024", "doc=NF97"} << true;
        QTest::newRow("engine swap")
            << "TT_dig_troc" << QStringList{} << QStringList{"dat=21032024", "doc=97"} << true;
        QTest::newRow("vehicle exclusion")
            << "TT_i_excluir" << QStringList{} << QStringList{"car=W13"} << false;
        QTest::newRow("renumbering")
            << "TT_i_troca" << QStringList{} << QStringList{"car=W13"} << false;
        QTest::newRow("special km") << "TT_dig_esp" << QStringList{vehicle("W14")}
                                    << QStringList{"dat=21032024", "car=W14"} << true;
        QTest::newRow("odometer replacement")
            << "TT_dig_troca_hodometro" << QStringList{vehicle("9715")}
            << QStringList{"dat=21032024", "car=9715"} << true;
        QTest::newRow("service catalogue")
            << "TT_cad_serv" << QStringList{} << QStringList{"cod=97"} << true;
        QTest::newRow("component, new code")
            << "TT_cad_componente" << QStringList{} << QStringList{"codi=CN97"} << true;
        QTest::newRow("km plan") << "TT_cad_km" << QStringList{} << QStringList{"cod=097"} << true;
        QTest::newRow("service request")
            << "TT_dig_serv" << QStringList{} << QStringList{"ose=9811"} << true;
        QTest::newRow("work order")
            << "TT_dig_serv2a" << QStringList{} << QStringList{"ose=9812"} << false;
        QTest::newRow("closed work order")
            << "TT_dig_serv3" << QStringList{} << QStringList{"ose=9813"} << false;
    }
    void closingOverTypedKeysAsks() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(bool, left);
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        const auto keyTexts = [&] {
            QStringList texts;
            for (const QString& k : keys)
                texts << fixture::text(*w, k.section(u'=', 0, 0));
            return texts;
        };
        const QStringList empty = keyTexts();
        for (const QString& k : keys)
            typeKey(*w, k, left);
        QCOMPARE(f.dialogs.texts().join(u'|'), QString());
        const QStringList typed = keyTexts();
        QVERIFY(typed != empty);

        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(keyTexts(), typed);

        QCOMPARE(f.escape(dialogs::Answer::Yes), QStringList{formrules::DiscardTyped});
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());
        QCOMPARE(keyTexts(), empty);
    }

    // Closing after `steps` asks first exactly when something was typed beyond a stored
    // record's keys: what the program proposed (an order's number, day and time) and the choice
    // of what a vehicle is looked up among are no typing, nor is a stored vehicle's number; keys
    // begun for a new record and values typed are. A step is "key:field=text" (typed and left
    // with Enter), "type:field=text" (typed, not left), "enter:field" (Enter in the field left
    // empty) or "click:button".
    void closingAsksOverTypingOnly_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("asks");
        const auto vehicle = [](const QString& code, const QString& condition) {
            return QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON) "
                                  "VALUES ('001', '%1', 'PLA0000', 'CHASSI', '%2')")
                .arg(code.leftJustified(8), condition);
        };
        QTest::newRow("service request, number proposed")
            << "TT_dig_serv" << QStringList{} << QStringList{"enter:ose"} << false;
        QTest::newRow("work order, number proposed")
            << "TT_dig_serv2a" << QStringList{} << QStringList{"enter:ose"} << false;
        QTest::newRow("vehicle transfer, condition chosen")
            << "TT_i_venda" << QStringList{} << QStringList{"click:condicao1"} << false;
        QTest::newRow("vehicle transfer, stored vehicle")
            << "TT_i_venda" << QStringList{vehicle("X21", "A")} << QStringList{"key:car=X21"}
            << false;
        QTest::newRow("vehicle transfer, exit date typed")
            << "TT_i_venda" << QStringList{vehicle("X22", "A")}
            << QStringList{"key:car=X22", "type:sop=01042024"} << true;
        QTest::newRow("vehicle transfer, vehicle typed")
            << "TT_i_venda" << QStringList{} << QStringList{"type:car=X23"} << true;
        QTest::newRow("vehicle exclusion, condition chosen")
            << "TT_i_excluir" << QStringList{} << QStringList{"click:condicao1"} << false;
        QTest::newRow("vehicle exclusion, stored vehicle")
            << "TT_i_excluir" << QStringList{vehicle("X24", "S")}
            << QStringList{"click:condicao1", "key:car=X24"} << false;
        QTest::newRow("renumbering, stored vehicle")
            << "TT_i_troca" << QStringList{vehicle("X25", "A")} << QStringList{"key:car=X25"}
            << false;
        QTest::newRow("renumbering, new number typed")
            << "TT_i_troca" << QStringList{vehicle("X26", "A")}
            << QStringList{"key:car=X26", "type:car2=X99"} << true;
        QTest::newRow("tachograph, day and vehicle")
            << "TT_dig_taco" << QStringList{vehicle("X27", "A")}
            << QStringList{"key:dat=01042024", "key:car=X27"} << true;
        QTest::newRow("tachograph, remark typed")
            << "TT_dig_taco" << QStringList{} << QStringList{"type:obs=OBS"} << true;
    }
    void closingAsksOverTypingOnly() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, steps);
        QFETCH(bool, asks);
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        for (const QString& step : steps) {
            const QString kind = step.section(u':', 0, 0);
            const QString what = step.section(u':', 1);
            if (kind == u"click") {
                fixture::child<QAbstractButton>(*w, what)->click();
                settle();
            } else if (kind == u"enter") {
                auto* field = fixture::child<QLineEdit>(*w, what);
                field->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(field, Qt::Key_Return);
                settle();
            } else
                typeKey(*w, what, kind == u"key");
        }
        QCOMPARE(f.dialogs.texts().join(u'|'), QString());

        QCOMPARE(f.escape(), asks ? QStringList{formrules::DiscardTyped} : QStringList{});
        if (asks) {
            QVERIFY(w->isVisible());
            QCOMPARE(f.escape(dialogs::Answer::Yes), QStringList{formrules::DiscardTyped});
        }
        QVERIFY(!w->isVisible());
    }

    // A form left untouched closes silently; one with a typed, unsaved value asks first, "No"
    // keeping it open with the value, "Yes" closing it empty.
    void closingOverTypedValuesAsks_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("breakdowns") << "TT_dig_ocor"
                                    << "loc"
                                    << "GARAGEM";
        QTest::newRow("tachograph") << "TT_dig_taco"
                                    << "obs"
                                    << "OBS";
        QTest::newRow("tachograph occurrence") << "TT_cad_oco_tacografo"
                                               << "des"
                                               << "DESC";
        QTest::newRow("retained vehicle") << "TT_dig_retidos"
                                          << "des"
                                          << "DESC";
        QTest::newRow("impeded vehicle") << "TT_carros_impedidos"
                                         << "mot"
                                         << "MOTIVO";
        QTest::newRow("engine overhaul") << "TT_dig_reti"
                                         << "mot"
                                         << "M1";
        QTest::newRow("engine swap") << "TT_dig_troc"
                                     << "ret"
                                     << "M1";
        QTest::newRow("renumbering") << "TT_i_troca"
                                     << "car2"
                                     << "V99";
        QTest::newRow("special km") << "TT_dig_esp"
                                    << "od"
                                    << "123";
        QTest::newRow("odometer replacement") << "TT_dig_troca_hodometro"
                                              << "hod"
                                              << "123";
        QTest::newRow("service catalogue") << "TT_cad_serv"
                                           << "des2"
                                           << "TROCA";
        QTest::newRow("km plan") << "TT_cad_km"
                                 << "km"
                                 << "5000";
        QTest::newRow("service request") << "TT_dig_serv"
                                         << "mot"
                                         << "000001";
        QTest::newRow("work order") << "TT_dig_serv2a"
                                    << "desc"
                                    << "FREIO";
        QTest::newRow("general parameters") << "TT_cad_para"
                                            << "outros1"
                                            << "PORTAS";
        QTest::newRow("workshop equipment") << "TT_cad_equipamentos"
                                            << "mar"
                                            << "MARCA";
        QTest::newRow("GPS units") << "TT_cad_gps"
                                   << "mar"
                                   << "MARCA";
    }
    void closingOverTypedValuesAsks() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* value = fixture::child<QLineEdit>(*w, field);

        QCOMPARE(f.escape(), QStringList{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());

        QVERIFY(value->isEnabled() && !value->isReadOnly());
        value->setFocus(Qt::OtherFocusReason);
        value->selectAll();
        QTest::keyClicks(value, typed);
        const QString shown = value->text();
        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(value->text(), shown);

        QCOMPARE(f.escape(dialogs::Answer::Yes).value(0), formrules::DiscardTyped);
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());
        QVERIFY(value->text() != shown);
    }

    // A save, a deletion or "&Limpar" leaves nothing typed, nor does a form just opened: the
    // clerk closes the form at once with the mouse on "&Sair" (which takes the keyboard from the
    // field the form went back to, an empty day among them), then quits, and is asked nothing.
    // `keys` are typed and left to show a stored record, `typed` typed over its values without
    // leaving; `button` (none: the form as it opened) is clicked with the mouse, its questions
    // `asked` answered OK; `written` ("query=value") shows that it acted.
    void actionLeavesNothingTyped_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("written");
        const auto vehicle = [](const QString& code) {
            return QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON, C_KM) "
                                  "VALUES ('001', '%1', 'PLA0000', 'CHASSI', 'A', 1000)")
                .arg(code.leftJustified(8));
        };
        const QString include = QStringLiteral("Você Confirma a Inclusão ?");
        const QString erase = QStringLiteral("Você Confirma a Exclusão ?");
        const auto retained = [&](const QString& car, const QString& code) {
            return QStringList{
                vehicle(car),
                QStringLiteral("INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('%1', 'SETOR')")
                    .arg(code),
                QStringLiteral("INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('%1', 'GRUPO')")
                    .arg(code),
                QStringLiteral("INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES) "
                               "VALUES ('001', '2024-04-16', '%1', '%2', '%2', 'RETIDO')")
                    .arg(car.leftJustified(8), code)};
        };
        const auto retainedKeys = [](const QString& car, const QString& code) {
            return QStringList{"dat=16042024", "car=" + car, "setor=" + code, "grupo=" + code};
        };
        QTest::newRow("retained vehicle, opened")
            << "TT_dig_retidos" << QStringList{} << QStringList{} << QStringList{} << QString()
            << QStringList{} << QString();
        QTest::newRow("tachograph, opened")
            << "TT_dig_taco" << QStringList{} << QStringList{} << QStringList{} << QString()
            << QStringList{} << QString();
        QTest::newRow("retained vehicle, saved")
            << "TT_dig_retidos" << retained("V41", "41") << retainedKeys("V41", "41")
            << QStringList{"des=REVISTO"} << "alterar" << QStringList{}
            << "SELECT T_DES FROM MANTECNI WHERE T_CAR = 'V41'=REVISTO";
        QTest::newRow("retained vehicle, deleted")
            << "TT_dig_retidos" << retained("V42", "42") << retainedKeys("V42", "42")
            << QStringList{} << "excluir" << QStringList{erase}
            << "SELECT COUNT(*) FROM MANTECNI WHERE T_CAR = 'V42'=0";
        QTest::newRow("retained vehicle, cleared")
            << "TT_dig_retidos" << retained("V43", "43") << retainedKeys("V43", "43")
            << QStringList{"des=REVISTO"} << "limpar" << QStringList{}
            << "SELECT T_DES FROM MANTECNI WHERE T_CAR = 'V43'=RETIDO";
        QTest::newRow("impeded vehicle, deleted")
            << "TT_carros_impedidos"
            << QStringList{vehicle("V44"),
                           "INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                           "CI_MOT) VALUES ('001', '2024-04-17', 'V44     ', 1, 'MOTIVO')"}
            << QStringList{"car=V44", "dat=17042024"} << QStringList{} << "excluir"
            << QStringList{erase}
            << "SELECT COUNT(*) FROM MANCARROS_IMPEDIDOS WHERE CI_CAR = 'V44'=0";
        QTest::newRow("engine overhaul, cleared")
            << "TT_dig_reti"
            << QStringList{"INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP) VALUES "
                           "('001', '2024-04-18', 'NF45      ', 'M45', 'R')"}
            << QStringList{"dat=18042024", "doc=NF45"} << QStringList{} << "limpar" << QStringList{}
            << QString();
        QTest::newRow("engine swap, cleared")
            << "TT_dig_troc"
            << QStringList{"INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, T_CAR, T_COL) VALUES "
                           "('001', '2024-04-19', '0046', 'M46', 'V46', 'M47')"}
            << QStringList{"dat=19042024", "doc=46"} << QStringList{} << "limpar" << QStringList{}
            << QString();
        QTest::newRow("tachograph, cleared")
            << "TT_dig_taco" << QStringList{vehicle("V47")}
            << QStringList{"dat=20042024", "car=V47"} << QStringList{"obs=OBS"} << "limpar"
            << QStringList{} << QString();
        QTest::newRow("tachograph occurrence, saved")
            << "TT_cad_oco_tacografo"
            << QStringList{"INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES "
                           "(48, 'TIPO', 0)"}
            << QStringList{"cod=48"} << QStringList{"des=OUTRO"} << "alterar" << QStringList{}
            << "SELECT OT_DES FROM MANOCOTACOG WHERE OT_COD = 48=OUTRO";
        QTest::newRow("special km, saved")
            << "TT_dig_esp" << QStringList{vehicle("V49")} << QStringList{"dat=21042024", "car=V49"}
            << QStringList{"od=25"} << "incluir" << QStringList{include}
            << "SELECT C_KM FROM MANCARRO WHERE C_COD = 'V49'=1025";
        QTest::newRow("special km, deleted")
            << "TT_dig_esp"
            << QStringList{vehicle("V50"),
                           "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM) VALUES "
                           "('001', '2024-04-22', 'V50     ', 9, 30)"}
            << QStringList{"dat=22042024", "car=V50"} << QStringList{} << "Alterar" << QStringList{}
            << "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = 'V50'=0";
        QTest::newRow("odometer replacement, saved")
            << "TT_dig_troca_hodometro" << QStringList{vehicle("9751")}
            << QStringList{"dat=23042024", "car=9751"} << QStringList{"hod=300"} << "Incluir"
            << QStringList{include}
            << "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO WHERE TH_CAR = '9751'=1";
        QTest::newRow("odometer replacement, deleted")
            << "TT_dig_troca_hodometro"
            << QStringList{vehicle("9752"),
                           "INSERT INTO MAN_TROCA_HODOMETRO (TH_EMP, TH_DAT, TH_CAR, TH_HOD, "
                           "TH_IND) VALUES ('001', '2024-04-24', '9752    ', 300, 1)"}
            << QStringList{"dat=24042024", "car=9752"} << QStringList{} << "Excluir"
            << QStringList{erase}
            << "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO WHERE TH_CAR = '9752'=0";
        QTest::newRow("km plan, saved")
            << "TT_cad_km"
            << QStringList{vehicle("V53"),
                           "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('053', 'SERVICO')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES "
                           "('001', 'V53     ', '053', 5000)"}
            << QStringList{"cod=053", "car=V53"} << QStringList{"km=6000"} << "alterar"
            << QStringList{} << "SELECT K_KM FROM MANKMSER WHERE K_SER = '053'=6000";
        QTest::newRow("service catalogue, cleared")
            << "TT_cad_serv"
            << QStringList{"INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('054', 'SERVICO')"}
            << QStringList{"cod=54"} << QStringList{"des1=OUTRO"} << "limpar" << QStringList{}
            << "SELECT S_DE1 FROM MANSERVI WHERE S_COD = '054'=SERVICO";
        // A vehicle of a chassis, as the fuelling entry takes it.
        const auto fuelled = [](const QString& code) {
            return QStringList{
                QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES "
                               "('001', '%1', 'VOLVO', 'B10M')")
                    .arg(code.right(2).rightJustified(3, u'0')),
                QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CMA, C_TAN, "
                               "C_MTA, C_KM) VALUES ('001', '%1', 'A', 'PLA0000', '%2', 300, 30, "
                               "1000)")
                    .arg(code.leftJustified(8), code.right(2).rightJustified(3, u'0'))};
        };
        QTest::newRow("fuelling entry, deleted")
            << "TT_dig_aba"
            << (fuelled("V56")
                << "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_DTA, A_DBO, A_ODI, A_HIN, "
                   "A_HFI, A_HKM) VALUES ('001', '2024-04-25', 'V56     ', 1, '001', '002', 40, "
                   "800, 1000, 200)")
            << QStringList{"dat=25042024", "car=V56", "seq=1"} << QStringList{} << "excluir"
            << QStringList{erase} << "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = 'V56'=0";
        QTest::newRow("fuelling entry, cleared")
            << "TT_dig_aba" << fuelled("V57") << QStringList{"dat=26042024", "car=V57"}
            << QStringList{"odi=40"} << "limpar" << QStringList{} << QString();
        QTest::newRow("service request, cleared")
            << "TT_dig_serv" << QStringList{} << QStringList{} << QStringList{"desc=FREIO"}
            << "limpar" << QStringList{} << QString();
        QTest::newRow("work order, cleared")
            << "TT_dig_serv2a" << QStringList{} << QStringList{} << QStringList{"desc=FREIO"}
            << "limpar" << QStringList{} << QString();
        QTest::newRow("closed work order, cleared")
            << "TT_dig_serv3"
            << QStringList{vehicle("V58"),
                           "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, "
                           "M_CAR, M_CHA) VALUES ('001', 9858, 'F', 'P', '2024-04-20', '07:00', "
                           "2, 'V58', 0)"}
            << QStringList{"ose=9858"} << QStringList{} << "limpar" << QStringList{} << QString();
        QTest::newRow("vehicle transfer, cleared")
            << "TT_i_venda" << QStringList{vehicle("V59")} << QStringList{"car=V59"}
            << QStringList{"sop=01042024"} << "limpar" << QStringList{} << QString();
        QTest::newRow("battery, saved")
            << "TT_cad_bateria"
            << QStringList{"INSERT INTO MANBATER (B_EM, B_NO, B_MA) VALUES "
                           "('001', '00000000000000000055', 'MARCA')"}
            << QStringList{"seq=55"} << QStringList{"marca=OUTRA"} << "alterar" << QStringList{}
            << "SELECT B_MA FROM MANBATER WHERE B_NO = '00000000000000000055'=OUTRA";
    }
    void actionLeavesNothingTyped() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, typed);
        QFETCH(QString, button);
        QFETCH(QStringList, asked);
        QFETCH(QString, written);
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        for (const QString& k : keys)
            typeKey(*w, k, true);
        for (const QString& t : typed)
            typeKey(*w, t, false);
        QCOMPARE(f.dialogs.texts().join(u'|'), QString());

        if (!button.isEmpty()) {
            auto* act = fixture::child<QPushButton>(*w, button);
            QVERIFY(act->isEnabled());
            for (qsizetype i = 0; i < asked.size(); ++i)
                f.dialogs.answer(dialogs::Answer::Ok);
            QTest::mouseClick(act, Qt::LeftButton);
            settle();
            QCOMPARE(f.dialogs.texts().join(u'|'), asked.join(u'|'));
            if (!written.isEmpty())
                QCOMPARE(db::scalar(f.t.db(), written.section(u'=', 0, -2)).toString().trimmed(),
                         written.section(u'=', -1));
            f.dialogs.clear();
        }

        QPushButton* sair = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u"&Sair" && b->window() == w && b->isVisible())
                sair = b;
        QVERIFY(sair);
        const QString from = fixture::focusName();
        QTest::mouseClick(sair, Qt::LeftButton);
        settle();
        QVERIFY2(f.dialogs.texts().isEmpty(),
                 qPrintable(from + QStringLiteral(": ") + f.dialogs.texts().join(u'|')));
        QVERIFY(!w->isVisible());
        // Nor does the program's end: a form that keeps what it shows across a close (the
        // fuelling entry) holds nothing typed once the action is done either.
        QVERIFY(formrules::mayQuit());
        QCOMPARE(f.dialogs.texts(), QStringList{});
    }

    // Where the keyboard goes after a pick, for every caller code of every picker: the
    // "focus afterwards" of the caller's table, as written there. None, unchanged or the same
    // field: it stays on the code picked. A control named only when enabled, one named but not
    // reachable then, and a caller whose table names none: the next field to fill, never the
    // company chooser nor a read-only panel. In every case what the keyboard lands on is
    // selected, so the next key replaces it.
    void pickLeavesTheKeyboardWhereTheCallerSays_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("focus");
        for (const CallerRow& r : callerTable())
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 %4")
                                         .arg(QLatin1String(r.picker), QLatin1String(r.code),
                                              QLatin1String(r.form), QLatin1String(r.field))))
                << QString::fromLatin1(r.picker) << QString::fromLatin1(r.code)
                << QString::fromLatin1(r.form) << QString::fromLatin1(r.field)
                << QString::fromUtf8(r.focus);
    }
    void pickLeavesTheKeyboardWhereTheCallerSays() {
        QFETCH(QString, picker);
        QFETCH(QString, code);
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, focus);
        OpenForm f(form, demo(), true);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* written = fixture::child<QLineEdit>(*w, field);
        Reveal reveal(written, w);
        Unhidden unhidden(written);
        QVERIFY2(reachable(written), "the field has no search button");
        // The plain text fields filled, as a stored record fills them: the keyboard arriving
        // at one must select what it shows.
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && e->metaObject() == &QLineEdit::staticMetaObject &&
                keyboardrules::takesInput(e) && e->text().isEmpty() &&
                !qobject_cast<QComboBox*>(e->parentWidget()))
                e->setText(QStringLiteral("TEXTO"));
        // Leaving the field the form opens on may send the keyboard on (a request's number
        // proposed, its day next); a form that takes its day first keeps the keyboard on it
        // until one is typed.
        for (int tries = 0; tries < 3 && QApplication::focusWidget() != written; ++tries) {
            if (auto* day = qobject_cast<TDataEdit*>(QApplication::focusWidget());
                day && day != written && !day->date().isValid())
                QTest::keyClicks(day, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
            written->setFocus(Qt::OtherFocusReason);
        }
        QCOMPARE(QApplication::focusWidget(), written);
        // Blank until a pick is taken.
        written->clear();
        // The clerk agrees to what the exit asks (another company's vehicle, a record over what
        // was typed) and picks row after row until the exit takes one (a tank kept for diesel
        // is refused where lubricant goes).
        Agreeing agreeing(f.dialogs);
        QString opened, openedAs, chosen;
        int skip = 0, rows = 0;
        f.dialogs.onModal = [&](QDialog* d) {
            auto* p = qobject_cast<lookups::Picker*>(d);
            if (!p)
                return int(QDialog::Rejected);
            opened = d->objectName();
            openedAs = generic::origem_consulta.trimmed();
            // Shown as its modal run shows it: the caller knows the keyboard went to a box of
            // its own.
            if (!fixture::shownAsModal(*p))
                return int(QDialog::Rejected);
            rows = p->model()->rowCount();
            chosen = fixture::keyedRow(*p, skip);
            if (!chosen.isEmpty())
                QTest::keyClick(p->grid(), Qt::Key_Return);
            // The window system's own answer to the closing: the keyboard goes nowhere.
            QApplication::setActiveWindow(nullptr);
            return d->result();
        };
        do {
            QTest::keyClick(written, Qt::Key_F4);
            QCOMPARE(opened, picker);
            QCOMPARE(openedAs, code);
            QVERIFY2(!chosen.isEmpty(), qPrintable(QStringLiteral("none of %1 rows taken: %2")
                                                       .arg(rows)
                                                       .arg(f.dialogs.texts().join(u'/'))));
            QTRY_COMPARE(QApplication::activeWindow(), w);
            settle();
            ++skip;
        } while (fixture::showsNoCode(*written));
        // The table's column: the control named (when it takes the keyboard then, or when
        // enabled where it says so), the code itself, or the next field to fill.
        QWidget* expected = nullptr;
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("^`(\\w+)`")).match(focus);
        if (focus == u"none" || focus == u"unchanged" || focus == u"the same field" ||
            focus == u"that field")
            expected = written;
        else if (named.hasMatch()) {
            // A button's name as the form spells it (`Incluir` is "incluir").
            for (QWidget* c : w->findChildren<QWidget*>())
                if (!expected &&
                    c->objectName().compare(named.captured(1), Qt::CaseInsensitive) == 0)
                    expected = c;
            QVERIFY2(expected,
                     qPrintable(named.captured(1) + QStringLiteral(" is not on the form")));
            const bool takes = keyboardrules::takesInput(expected) ||
                               (qobject_cast<QPushButton*>(expected) && expected->isEnabled() &&
                                expected->isVisibleTo(w));
            if (!takes) {
                QVERIFY2(focus.contains(QStringLiteral("when")),
                         qPrintable(named.captured(1) + QStringLiteral(" takes no keyboard")));
                expected = nullptr;
            }
        } else
            QVERIFY2(focus.isEmpty() || focus == u"as the implementer chooses",
                     qPrintable(QStringLiteral("\"%1\" is no focus").arg(focus)));
        QWidget* at = QApplication::focusWidget();
        QVERIFY(at && at->window() == w);
        if (expected)
            QCOMPARE(nameOf(at), nameOf(expected));
        else {
            // The next field to fill: the first after the code that takes input, past tab
            // bars, the company chooser and read-only panels.
            const auto fillable = [](const QWidget* c) {
                const QWidget* taking = c;
                while (taking->focusProxy())
                    taking = taking->focusProxy();
                return keyboardrules::takesInput(c) && !qobject_cast<const QTabBar*>(taking) &&
                       !qobject_cast<const CompanyCombo*>(c);
            };
            QVERIFY2(at != written, "the keyboard stays on the code picked");
            QVERIFY2(fillable(at), qPrintable(nameOf(at) + QStringLiteral(" is no field to fill")));
            for (QWidget* c = written->nextInFocusChain(); c != at; c = c->nextInFocusChain())
                QVERIFY2(
                    c->window() != w || !fillable(c),
                    qPrintable(QStringLiteral("%1 passed over for %2").arg(nameOf(c), nameOf(at))));
        }
        // All it shows (a masked field's blanks too), so that the next key replaces it.
        if (auto* e = qobject_cast<QLineEdit*>(at))
            QTRY_VERIFY2(e->selectedText() == e->displayText(),
                         qPrintable(QStringLiteral("%1 shows \"%2\", \"%3\" selected")
                                        .arg(nameOf(e), e->displayText(), e->selectedText())));
    }

    // The table above holds every field of every form whose "..." button opens a picker that
    // writes into it, under the picker and code the button opens, and only those.
    void everyPickedFieldIsInTheCallerTable_data() { everyForm_data(); }
    void everyPickedFieldIsInTheCallerTable() {
        QFETCH(QString, form);
        OpenForm f(form, demo(), true);
        QVERIFY(f.form);
        QWidget* w = f.form.get();
        QStringList found;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && !e->objectName().isEmpty())
                if (const QString opened = pickerOf(w, e, f.dialogs); !opened.isEmpty())
                    found << opened + u' ' + e->objectName();
        QStringList listed;
        for (const CallerRow& r : callerTable())
            if (form == QLatin1String(r.form))
                listed << QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(r.picker), QLatin1String(r.code),
                                   QLatin1String(r.field));
        found.sort();
        listed.sort();
        QCOMPARE(found, listed);
    }

    // In a grid cell being edited Esc cancels the edit and leaves the form open.
    void escInAnEditedCellCancelsTheEdit() {
        QDialog form;
        auto* grid = new QTableWidget(2, 2, &form);
        auto* sair = new QPushButton(QStringLiteral("&Sair"), &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        layout->addWidget(sair);
        QSignalSpy pressed(sair, &QAbstractButton::clicked);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        grid->setFocus();
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
        grid->editItem(grid->item(0, 0));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && grid->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 0);
        QVERIFY(form.isVisible());
        QVERIFY(!grid->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == grid);
        // Out of the cell Esc is "&Sair" again.
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(pressed.count(), 1);
    }

    // Enter on the release password of the daily closing and of its reopening confirms it.
    void enterConfirmsThePassword_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::newRow("closing") << "status"
                                 << "sen1"
                                 << "fechar_status";
        QTest::newRow("reopening") << "reabertura"
                                   << "sen2"
                                   << "reabrir_senha";
    }
    void enterConfirmsThePassword() {
        QFETCH(QString, panel);
        QFETCH(QString, field);
        QFETCH(QString, button);
        OpenForm f(QStringLiteral("TT_fechamento"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        fixture::child<QWidget>(*w, panel)->show();
        auto* ok = fixture::child<QPushButton>(*w, button);
        ok->disconnect(SIGNAL(clicked(bool)));
        QSignalSpy pressed(ok, &QAbstractButton::clicked);
        auto* senha = fixture::child<QLineEdit>(*w, field);
        senha->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(senha, QStringLiteral("123"));
        QTest::keyClick(senha, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
    }

    // One Enter acts once: the Enter that presses a panel's button (from its password field or
    // on the button itself) reaches nothing else, even when the panel's work puts the keyboard
    // back on a button of the form, as closing a panel does.
    void enterInAPanelActsOnce_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("at"); // where Enter is pressed
        QTest::addColumn<QString>("button");
        QTest::newRow("daily closing, release password") << "TT_fechamento"
                                                         << "status"
                                                         << "sen1"
                                                         << "fechar_status";
        QTest::newRow("daily closing, reopening password") << "TT_fechamento"
                                                           << "reabertura"
                                                           << "sen2"
                                                           << "reabrir_senha";
        QTest::newRow("booking") << "TT_dvo_agendamento"
                                 << "agendar"
                                 << "b_agendar"
                                 << "b_agendar";
        QTest::newRow("booking redefined") << "TT_dvo_agendamento"
                                           << "agendados"
                                           << "b_redefinir"
                                           << "b_redefinir";
        QTest::newRow("booking calendar") << "TT_dvo_agendamento"
                                          << "tela_calendario"
                                          << "bot_vis"
                                          << "bot_vis";
        QTest::newRow("defect follow-up") << "TT_dig_acompanhamento"
                                          << "dig"
                                          << "Fechar"
                                          << "Fechar";
        QTest::newRow("work order, closing") << "TT_dig_serv2a"
                                             << "fechamento"
                                             << "BitBtn6"
                                             << "BitBtn6";
        QTest::newRow("work order, associated services") << "TT_dig_serv2a"
                                                         << "painel_assoc"
                                                         << "todos"
                                                         << "todos";
        QTest::newRow("work order, printing") << "TT_dig_serv2a"
                                              << "tela_imp"
                                              << "imprimir"
                                              << "imprimir";
        QTest::newRow("service request, printing") << "TT_dig_serv"
                                                   << "tela_imp"
                                                   << "imprimir"
                                                   << "imprimir";
    }
    void enterInAPanelActsOnce() {
        QFETCH(QString, form);
        QFETCH(QString, panel);
        QFETCH(QString, at);
        QFETCH(QString, button);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QWidget* shown = shownPanel(w, panel);
        // A button of the form, outside the panel, that the keyboard goes back to.
        auto* back = new QPushButton(QStringLiteral("Volta"), w);
        back->setObjectName(QStringLiteral("volta"));
        back->show();
        QStringList pressed;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->window() != w)
                continue;
            b->disconnect(SIGNAL(clicked(bool)));
            b->disconnect(SIGNAL(clicked()));
            connect(b, &QAbstractButton::clicked, b, [&pressed, b] { pressed << nameOf(b); });
        }
        auto* ok = fixture::child<QPushButton>(*w, button);
        connect(ok, &QAbstractButton::clicked, ok, [&] {
            shown->hide();
            back->setFocus(Qt::OtherFocusReason);
        });
        auto* start = fixture::child<QWidget>(*w, at);
        start->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        if (qobject_cast<QLineEdit*>(start))
            QTest::keyClicks(start, QStringLiteral("LIBERA"));
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(pressed, QStringList{button});
        QCOMPARE(QApplication::focusWidget(), back);
    }

    // An Alt letter of a button that waits for the field in hand (disabled until the field's
    // exit has run) takes the field as if left, then presses the button if that enabled it; an
    // exit that says something, or leaves the button disabled, presses nothing. Nothing is typed.
    void altLetterOfAWaitingButton_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("said");
        QTest::newRow("enabled by the exit") << "12" << 1 << "";
        QTest::newRow("left disabled") << "7" << 0 << "";
        QTest::newRow("refused by the exit") << "99" << 0 << "RECUSADO";
    }
    void altLetterOfAWaitingButton() {
        QFETCH(QString, typed);
        QFETCH(int, pressed);
        QFETCH(QString, said);
        ScriptedDialogs d;
        QDialog form;
        auto* layout = new QVBoxLayout(&form);
        auto* field = new TTextEdit(&form);
        field->setObjectName(QStringLiteral("seq"));
        auto* excluir = new QPushButton(QStringLiteral("&Excluir"), &form);
        excluir->setEnabled(false);
        layout->addWidget(field);
        layout->addWidget(excluir);
        connect(field, &EditControl::exited, &form, [&] {
            if (field->text() == u"99")
                dialogs::warning(QStringLiteral("RECUSADO"), &form);
            excluir->setEnabled(field->text() == u"12");
        });
        QSignalSpy clicked(excluir, &QAbstractButton::clicked);
        QVERIFY(fixture::opened(form));
        field->setFocus();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
        settle();
        QCOMPARE(clicked.count(), pressed);
        QCOMPARE(d.texts().join(u'|'), said);
        QCOMPARE(field->text(), typed);
    }

    // At the log-in the menus are disabled and claim no letter: no two actions of the main window
    // share one, and Alt+S presses "&Seguir", not "Con&sultas". Logged in, the menu has its letter
    // again; logged off, Alt+S logs in again.
    void altLettersAtTheLogIn() {
        fixture::resetState();
        ScriptedDialogs dialogs;
        fixture::MainConnection main(*garage_);
        fixture::Desk desk(garage_->db());
        QVERIFY(desk.active);
        auto* login = desk.find<QWidget>(QStringLiteral("login"));
        const auto noClash = [&](const char* when) {
            return clashes(&desk.window, QString::fromLatin1(when),
                           [](const Action&) { return true; });
        };
        QCOMPARE(noClash("at the log-in"), QStringList());
        const auto logIn = [&] {
            desk.type(QStringLiteral("cod_emp"), QStringLiteral("1"));
            desk.type(QStringLiteral("cod_usu"), QStringLiteral("ab"));
            auto* senha = desk.find<QLineEdit>(QStringLiteral("senha2"));
            senha->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(senha, QStringLiteral("123"));
            QTest::keyClick(senha, Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(login->isHidden());
        };
        logIn();
        QVERIFY(Session::instance().loggedIn());
        QCOMPARE(noClash("logged in"), QStringList());
        QAction* consultas = desk.window.mainMenu()->action(QStringLiteral("menuConsultas"));
        QTest::keyClick(&desk.window, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(desk.window.menuBar()->activeAction(), consultas);
        consultas->menu()->hide();
        desk.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        desk.window.mainMenu()->action(QStringLiteral("logOff"))->trigger();
        QVERIFY(!login->isHidden());
        logIn();
        QCOMPARE(dialogs.texts(), QStringList());
    }

    // An Alt chord no control claims, or a Ctrl chord that is no editing key, types nothing into
    // any kind of field and leaves its text as it was.
    void chordsTypeNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const QList<std::tuple<const char*, int, int>> chords{
            {"Alt+P", Qt::Key_P, Qt::AltModifier},
            {"Alt+D", Qt::Key_D, Qt::AltModifier},
            {"Alt+Shift+P", Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier},
            {"Alt+5", Qt::Key_5, Qt::AltModifier},
            {"Alt+/", Qt::Key_Slash, Qt::AltModifier},
            {"Ctrl+P", Qt::Key_P, Qt::ControlModifier},
            {"Ctrl+K", Qt::Key_K, Qt::ControlModifier},
            {"Ctrl+H", Qt::Key_H, Qt::ControlModifier},
            {"Ctrl+U", Qt::Key_U, Qt::ControlModifier},
            {"Ctrl+Shift+D", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier},
        };
        for (const char* field : {"texto", "codigo", "numero", "valor", "data", "hora", "linha"})
            for (const auto& [name, key, modifiers] : chords)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(field, name)))
                    << field << key << modifiers;
    }
    void chordsTypeNothing() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ChordForm f;
        QSignalSpy pressed(f.gravar, &QAbstractButton::clicked);
        QVERIFY(fixture::opened(f.form));
        QLineEdit* e = f.typedInto(field);
        const QString before = e->text();
        QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(e->text(), before);
        QCOMPARE(QApplication::focusWidget(), e);
        QCOMPARE(pressed.count(), 0);
    }

    // What a chord is for still works in a field: the form's Alt letter presses its action and
    // types nothing; copy, paste, select all and undo edit the text.
    void claimedChordsStillAct() {
        ChordForm f;
        QSignalSpy pressed(f.gravar, &QAbstractButton::clicked);
        QVERIFY(fixture::opened(f.form));
        QLineEdit* e = f.typedInto(QStringLiteral("texto"));
        QTest::keyClick(e, Qt::Key_G, Qt::AltModifier);
        // A mnemonic presses its button as a click seen on the screen, a moment later.
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(e->text(), QStringLiteral("FREIO TRAVANDO"));
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("FREIO TRAVANDOFREIO TRAVANDO"));
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("FREIO TRAVANDO"));
    }

    // Tab and Enter in every form, opened once for both:
    // - in every grid and list Tab and Shift+Tab take the keyboard out of it, to the controls
    //   around it; Ctrl+Tab moves between its cells and keeps the keyboard in it. Each is tried
    //   where the clerk finds it (its page current, its panel shown), and one the keyboard cannot
    //   reach fails by name. A grid's headings and a list kept to display (no keyboard, no
    //   selection: a body's vehicles) are no grids;
    // - on each page and in each panel the form shows, no read-only or unseen control is a stop
    //   of Tab (what the clerk types there goes nowhere), and Enter goes on from a field where Tab
    //   goes, past the lists kept to read, the rows of tabs, the "..." of the pickers and the
    //   company chooser, unless the form sends it elsewhere.
    void tabAndEnterInEveryForm_data() { everyForm_data(); }
    void tabAndEnterInEveryForm() {
        QFETCH(QString, form);
        OpenForm f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        int grids = 0;
        const QStringList faults = tabInGrids(w, grids) + tabAndEnter(w);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 grids\n    %2")
                                                  .arg(grids)
                                                  .arg(faults.join(QStringLiteral("\n    ")))));
    }

    // Enter goes through the fields a form's action needs, in the order shown, and on to the
    // action's button; it passes over the lists shown beside them.
    void enterReachesTheAction_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("panel"); // shown over the form first, when not empty
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("typed"); // before each Enter
        QTest::addColumn<QStringList>("path");  // the focus after each Enter
        QTest::newRow("service request, header")
            << "TT_dig_serv" << QStringList() << QString() << "rev" << QStringList{"", ""}
            << QStringList{"tip", "car"};
        QTest::newRow("service request, defect")
            << "TT_dig_serv" << QStringList() << QString() << "desc" << QStringList{"FREIO"}
            << QStringList{"incluir"};
        QTest::newRow("special km")
            << "TT_dig_esp"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', 'V61', 'AAA6100', 'A')"}
            << QString() << "dat" << QStringList{"15122026", "V61", "123"}
            << QStringList{"car", "od", "incluir"};
        QTest::newRow("daily closing")
            << "TT_fechamento" << QStringList() << QString() << "dat"
            << QStringList{"15122026", "", "", "", ""}
            << QStringList{"fun", "consolidar", "toler1", "toler2", "fechar"};
        // The warehouse, shown above the day, goes on to it while there is nothing to close.
        QTest::newRow("daily closing, warehouse")
            << "TT_fechamento" << QStringList() << QString() << "todos_os_almox" << QStringList{""}
            << QStringList{"dat"};
        QTest::newRow("booking panel")
            << "TT_dvo_agendamento" << QStringList() << "agendar"
            << "dat0" << QStringList{"", ""} << QStringList{"tp2", "b_agendar"};
        // From the last field on to the save, past the list of the day and the look-up of the
        // day's occurrences.
        QTest::newRow("tachograph")
            << "TT_dig_taco"
            << QStringList{"INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                           "('001', 'V75', 'AAA7500', 'A')"}
            << QString() << "dat" << QStringList{"15122026", "V75", "1030", "", "", "", "OK"}
            << QStringList{"car", "hor", "lin", "mot", "oco", "obs", "incluir"};
        QTest::newRow("tachograph occurrence types")
            << "TT_cad_oco_tacografo" << QStringList() << QString() << "cod"
            << QStringList{"5", "DISCO TROCADO", ""} << QStringList{"des", "tip", "incluir"};
        QTest::newRow("vehicle record, last field of a page")
            << "TT_cad_veic" << QStringList() << QString() << "c_ser_val" << QStringList{"123", ""}
            << QStringList{"c_mod_val", "limpar"};
        // The form sends Enter elsewhere: from "Reposição:" back to the first page.
        QTest::newRow("vehicle record, Reposição")
            << "TT_cad_veic" << QStringList() << QString() << "mec_med" << QStringList{"12"}
            << QStringList{"c_nce"};
    }
    void enterReachesTheAction() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QString, panel);
        QFETCH(QString, start);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, path);
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        OpenForm f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        if (!panel.isEmpty())
            shownPanel(w, panel);
        auto* first = fixture::child<QWidget>(*w, start);
        // The page that holds it.
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(first))
                    tabs->setCurrentIndex(i);
        first->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(enterPathTyping(typed), path);
        QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.texts().join(u" | ")));
    }

    // The stock issue asked for without its warehouse says so and gives the keyboard to the
    // warehouse; a warehouse chosen there, Enter goes on to the fields below it.

    void stockIssueWithoutAWarehouse() {
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        OpenForm f(QStringLiteral("TT_I_estoque"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* dat = fixture::child<QLineEdit>(*w, QStringLiteral("dat"));
        dat->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(dat, QStringLiteral("15122026"));
        QTest::keyClick(dat, Qt::Key_Return);
        auto* procurar = fixture::child<QPushButton>(*w, QStringLiteral("procurar"));
        procurar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(procurar, Qt::Key_Return);
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Defina o Almoxarifado de saída")});
        QCOMPARE(fixture::focusName(), QStringLiteral("todos_os_almox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(fixture::focusName(), QStringLiteral("mat1"));
    }

    // F1 in a form opens the form's own page, whether the form is long-lived or modal: its
    // caption, its description and the menu items that open it, not the page of its menu. Every
    // form the menu opens has one.
    void f1OpensTheFormsOwnPage_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QStringList seen;
        for (const app::MenuEntry& e : app::menuTable())
            if (!e.form.isEmpty() && !seen.contains(e.form) &&
                (e.mode == app::OpenMode::Show || e.mode == app::OpenMode::Modal)) {
                seen << e.form;
                QTest::newRow(qPrintable(e.form)) << e.name << e.form;
            }
    }
    void f1OpensTheFormsOwnPage() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        fixture::resetState();
        ScriptedDialogs dialogs;
        fixture::MainConnection main(*garage_);
        fixture::Desk desk(garage_->db());
        desk.logIn(QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("123"));
        QList<QUrl> opened;
        app::help::setOpener([&](const QUrl& u) {
            opened << u;
            return true;
        });
        const app::MenuEntry* e = app::findMenuEntry(item);
        QVERIFY(e);
        QString caption;
        const auto pressF1 = [&](QWidget* w) {
            QVERIFY(fixture::opened(*w));
            QTRY_VERIFY(QApplication::activeWindow() == w);
            caption = w->windowTitle();
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at && at->window() == w ? at : w, Qt::Key_F1);
        };
        bool ran = false;
        dialogs.onModal = [&](QDialog* d) {
            if (ran)
                return int(QDialog::Rejected);
            ran = true;
            pressF1(d);
            return int(QDialog::Rejected);
        };
        desk.window.mainMenu()->action(item)->trigger();
        if (e->mode == app::OpenMode::Show) {
            QWidget* w = app::FormRegistry::instance().longLived(e->form, &desk.window);
            QVERIFY(w);
            pressF1(w);
            w->hide();
        } else {
            QVERIFY(ran);
        }
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0].toLocalFile()).fileName(), form + QStringLiteral(".html"));
        QFile page(opened[0].toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY2(
            html.contains(
                QStringLiteral("<title>%1 - Ajuda do Darvo</title>").arg(caption.toHtmlEscaped())),
            qPrintable(caption));
        QVERIFY(html.contains(app::help::formDescription(form).toHtmlEscaped()));
        QVERIFY(html.contains(QString(e->caption).remove(u'&').toHtmlEscaped()));
    }

    // Ctrl+Tab turns the vehicle record's page from any field it shows, the code above the
    // pages too; Ctrl+Shift+Tab turns it back. A field to type into that the keyboard cannot
    // reach fails by name.
    void ctrlTabTurnsThePage() {
        OpenForm f(QStringLiteral("TT_cad_veic"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        auto* tabs = f.form->findChild<QTabWidget*>(QStringLiteral("paginas"));
        QVERIFY(tabs);
        QStringList stuck;
        int tried = 0;
        for (QLineEdit* e : f.form->findChildren<QLineEdit*>()) {
            tabs->setCurrentIndex(0);
            // A read-only field is no stop of Tab: nothing is typed there.
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() ||
                qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            e->setFocus(Qt::OtherFocusReason);
            if (!(e->focusPolicy() & Qt::TabFocus) || QApplication::focusWidget() != e) {
                stuck << e->objectName() + QStringLiteral(" (the keyboard cannot reach it)");
                continue;
            }
            ++tried;
            QTest::keyClick(e, Qt::Key_Tab, Qt::ControlModifier);
            const int turned = tabs->currentIndex();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
            if (turned != 1 || tabs->currentIndex() != 0)
                stuck << e->objectName();
        }
        QVERIFY(tried > 1);
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck.join(u' ')));
    }

    // Without a browser F1 in a form shows the form's help page in the program itself.
    void f1WithoutABrowser() {
        fixture::resetState();
        fixture::LoggedIn in;
        fixture::MainConnection main(in.t);
        app::help::setOpener([](const QUrl&) { return false; });
        in.desk->window.mainMenu()->action(QStringLiteral("menu203"))->trigger();
        QWidget* form =
            app::FormRegistry::instance().longLived(QStringLiteral("TT_dig_aba"), &in.desk->window);
        QVERIFY(form && form->isVisible());
        QTRY_VERIFY(QApplication::activeWindow() == form);
        in.dialogs.clear();
        QString page;
        QString title;
        in.dialogs.onModal = [&](QDialog* d) {
            if (auto* browser = d->findChild<QTextBrowser*>(QStringLiteral("pagina"))) {
                page = browser->source().fileName();
                title = browser->documentTitle();
            }
            return int(QDialog::Rejected);
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(in.dialogs.shown.size(), 0);
        QCOMPARE(in.dialogs.modalForms, QStringList{QStringLiteral("ajuda")});
        QCOMPARE(page, QStringLiteral("TT_dig_aba.html"));
        QCOMPARE(title, QStringLiteral("%1 - Ajuda do Darvo").arg(form->windowTitle()));
        form->hide();
    }

private:
    // Tab in each grid of `w`; `count` takes how many grids it has.
    static QStringList tabInGrids(QWidget* w, int& count) {
        QList<QAbstractItemView*> grids;
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
            if (v->window() == w && !qobject_cast<QHeaderView*>(v) &&
                (v->focusPolicy() != Qt::NoFocus ||
                 v->selectionMode() != QAbstractItemView::NoSelection))
                grids << v;
        count = int(grids.size());
        QStringList faults;
        for (QAbstractItemView* grid : grids) {
            Reveal reveal(grid, w);
            // A grid that is itself a page of tabs.
            if (auto* page = qobject_cast<QStackedWidget*>(grid->parentWidget()))
                page->setCurrentWidget(grid);
            settle();
            grid->setFocus(Qt::OtherFocusReason);
            if (!(grid->focusPolicy() & Qt::TabFocus) || QApplication::focusWidget() != grid) {
                faults << QStringLiteral("%1: the keyboard cannot reach it").arg(nameOf(grid));
                continue;
            }
            const auto inGrid = [grid] {
                QWidget* at = QApplication::focusWidget();
                return at && (at == grid || grid->isAncestorOf(at));
            };
            const QList<std::pair<const char*, Qt::KeyboardModifiers>> keys{
                {"Tab", Qt::NoModifier},
                {"Shift+Tab", Qt::ShiftModifier},
                {"Ctrl+Tab", Qt::ControlModifier}};
            for (const auto& [name, modifiers] : keys) {
                grid->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(grid, Qt::Key_Tab, modifiers);
                const bool stays = modifiers == Qt::ControlModifier;
                if (inGrid() != stays)
                    faults << QStringLiteral("%1: %2 %3 it")
                                  .arg(nameOf(grid), QString::fromLatin1(name),
                                       stays ? "leaves" : "stays in");
            }
        }
        return faults;
    }

    // The stops of Tab and where Enter goes, on each page and in each panel of `w`.
    static QStringList tabAndEnter(QWidget* w) {
        QStringList faults;
        // Walks the stops of Tab from `start`; `inside` (when given) holds the controls to check,
        // and Enter is tried only from those that go on into it (a page's own, the one before
        // its row of tabs).
        const auto walk = [&](const QString& where, QWidget* start, const QWidget* inside) {
            if (!start)
                return;
            const QList<QWidget*> stops = tabRound(start);
            const auto in = [inside](const QWidget* c) {
                return !inside || inside->isAncestorOf(c);
            };
            for (qsizetype i = 0; i < stops.size(); ++i) {
                QWidget* c = stops.at(i);
                if (in(c) && keyboardrules::isReadOnly(c))
                    faults
                        << QStringLiteral("%1, %2: read-only, a stop of Tab").arg(where, nameOf(c));
                else if (in(c) && unseen(c))
                    faults << QStringLiteral("%1, %2: unseen, a stop of Tab").arg(where, nameOf(c));
                QWidget* tab = nullptr;
                for (qsizetype k = 1; k < stops.size() && !tab; ++k)
                    if (keyboardrules::enterLandsOn(stops.at((i + k) % stops.size())))
                        tab = stops.at((i + k) % stops.size());
                if (!enterGoesOnFrom(c) || keyboardrules::sendsEnterElsewhere(c) ||
                    !(in(c) || (tab && in(tab))))
                    continue;
                QWidget* enter = goesOnBy(c, Qt::Key_Return);
                // Tab again from here: an exit may have moved things since the walk.
                if (enter && enter != tab)
                    tab = goesOnBy(c, Qt::Key_Tab);
                if (enter && tab && enter != tab)
                    faults << QStringLiteral("%1, %2: Enter goes to %3, Tab to %4")
                                  .arg(where, nameOf(c), nameOf(enter), nameOf(tab));
            }
        };
        // Each page of each tab widget, the page holding what is checked; a form without pages
        // as it opens.
        bool paged = false;
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(w))
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i))
                    continue;
                paged = true;
                tabs->setCurrentIndex(i);
                settle();
                walk(QStringLiteral("page \"%1\"").arg(tabs->tabText(i)), firstStop(w),
                     i == 0 ? nullptr : tabs->widget(i));
            }
            tabs->setCurrentIndex(0);
            settle();
        }
        if (!paged)
            walk(QStringLiteral("opening"), firstStop(w), nullptr);
        for (QWidget* panel : hiddenPanels(w)) {
            showPanel(panel);
            walk(QStringLiteral("panel %1").arg(nameOf(panel)), firstStop(panel), panel);
            panel->hide();
            settle();
        }
        faults.removeDuplicates();
        return faults;
    }

    // The demo garage, made the first time a test needs it.
    TestDb& demo() {
        if (!demo_) {
            demo_ = std::make_unique<TestDb>();
            garage::createDemoData(demo_->db(), garage::demoSize(QDate::currentDate()));
        }
        return *demo_;
    }
    std::unique_ptr<TestDb> garage_;
    std::unique_ptr<TestDb> demo_;
};

DARVO_TEST(TestKeyboard)

} // namespace test_keyboard

#include "test_keyboard.moc"
