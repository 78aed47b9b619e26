/*
 * Runs the main window: the log-in panel in its centre, the menu, the status bar and the shutdown
 * of the program. Leaving a log-in field looks up the company or user and fills the name panels;
 * SeguirClick() hands those texts to checkLogin() and, on success, applies the rights, hides the
 * panel and starts the session. LimparClick() undoes all of that, for the button and for the
 * menu's log-off alike. The current company and user live in the generic globals and in Session,
 * so they must change together with the fields shown here. Every way out passes through
 * closeEvent(), which may refuse.
 */
#include "app/menu_princ.h"

#include "app/company_selection.h"
#include "app/help.h"
#include "app/login.h"
#include "app/main_menu.h"
#include "app/self_update.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/database.h"
#include "db/error_policy.h"
#include "db/scratch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QValidator>

namespace app {

namespace {

// The user and password fields type in upper case.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // The text is changed in place and then accepted, so lower case is converted as it is typed
    // instead of being rejected.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLabel* namePanel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setMinimumWidth(190);
    return l;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true); // Enter on a focused button presses it
    b->setProperty(help::Property, help::LoginButtons);
    return b;
}

// Tells a real departure from a field from a focus loss caused by another window or a popup.
// Without the distinction, switching to another program would look up the user and could raise a
// warning.
bool isFieldExit(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TMenuPrinc::TMenuPrinc(db::Database& db, QWidget* parent)
    : QMainWindow(parent)
    , db_(db) {
    setObjectName(QStringLiteral("MenuPrinc"));
    setWindowTitle(QStringLiteral("Sistema de Abastecimento e Manutenção"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("fundo"));
    setCentralWidget(central);

    logo_ = new QLabel(QStringLiteral("Darvo"), central);
    logo_->setObjectName(QStringLiteral("logo"));
    QFont big = logo_->font();
    big.setPointSize(40);
    big.setBold(true);
    logo_->setFont(big);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setFixedSize(320, 90);
    nome_ = new QLabel(QStringLiteral("Abastecimento e Manutenção"), central);
    nome_->setObjectName(QStringLiteral("nome"));
    QFont mid = nome_->font();
    mid.setPointSize(14);
    nome_->setFont(mid);
    nome_->setFixedSize(320, 30);
    nome_->setAlignment(Qt::AlignCenter);

    buildLoginPanel(central);

    // Never shown by this class: it only holds the items of the last successful company selection.
    todas_as_empresas_ = new QComboBox(central);
    todas_as_empresas_->setObjectName(QStringLiteral("todas_as_empresas"));
    todas_as_empresas_->hide();

    menu_ = new MainMenu(menuBar(), this);
    connect(menu_, &MainMenu::logoffRequested, this, &TMenuPrinc::LimparClick);
    connect(menu_, &MainMenu::quitRequested, this, &TMenuPrinc::finalClick);
    // F1 inside an open menu: the menu's own help (a submenu follows its menu).
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        m->installEventFilter(this);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { openHelpFor(QApplication::focusWidget()); });
    // F1 in the forms too: the form's own page.
    keyboardrules::setHelpKey([](QWidget* focus) { openHelpFor(focus); });

    buildStatusBar();

    resize(800, 599);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The selector captures this window, as does the company switch behind it, so the destructor
    // has to take it out again.
    Session::instance().setSelector([this](const QString& code) { return switchTo(code); });
    menu_->disableAll();
}

// Session and the keyboard rules outlive this window, so the functions given to them are replaced
// by empty ones; otherwise a later company switch would call into a destroyed object.
TMenuPrinc::~TMenuPrinc() {
    Session::instance().setSelector({});
    keyboardrules::setHelpKey({});
}

void TMenuPrinc::buildLoginPanel(QWidget* central) {
    login_ = new QFrame(central);
    login_->setObjectName(QStringLiteral("login"));
    login_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    login_->setLineWidth(2);
    // The panel lies over the logo and the name, which centre() puts in the same area; without a
    // filled background they would show through.
    login_->setAutoFillBackground(true);

    cod_emp_ = new TTextEdit(login_);
    cod_emp_->setObjectName(QStringLiteral("cod_emp"));
    cod_emp_->setMaxLength(3);
    cod_emp_->setTag(0);
    cod_emp_->setFixedWidth(60);
    des_emp_ = namePanel(QStringLiteral("des_emp"), login_);

    cod_usu_ = new QLineEdit(login_);
    cod_usu_->setObjectName(QStringLiteral("cod_usu"));
    // Ten characters is also the width paddedUserCode() fills to, so the padded code fits when
    // cod_usuExit() writes it back.
    cod_usu_->setMaxLength(10);
    cod_usu_->setValidator(new UpperCase(cod_usu_));
    cod_usu_->setFixedWidth(110);
    cod_usu_->setProperty(help::Property, help::UserField);
    des_usu_ = namePanel(QStringLiteral("des_usu"), login_);

    senha2_ = new QLineEdit(login_);
    senha2_->setObjectName(QStringLiteral("senha2"));
    senha2_->setMaxLength(10);
    senha2_->setValidator(new UpperCase(senha2_));
    senha2_->setEchoMode(QLineEdit::Password);
    senha2_->setFixedWidth(110);
    senha2_->setProperty(help::Property, help::PasswordField);

    auto* seguir = button(QStringLiteral("Seguir"), QStringLiteral("&Seguir"), login_);
    seguir->setDefault(true);
    auto* limpar = button(QStringLiteral("Limpar"), QStringLiteral("&Limpar"), login_);
    auto* fim = button(QStringLiteral("Fim"), QStringLiteral("&Fim"), login_);

    auto* grid = new QGridLayout(login_);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->addWidget(new QLabel(QStringLiteral("Empresa:"), login_), 0, 0);
    grid->addWidget(cod_emp_, 0, 1);
    grid->addWidget(des_emp_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Usuário:"), login_), 1, 0);
    grid->addWidget(cod_usu_, 1, 1);
    grid->addWidget(des_usu_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Senha:"), login_), 2, 0);
    grid->addWidget(senha2_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(seguir);
    buttons->addWidget(limpar);
    buttons->addWidget(fim);
    grid->addLayout(buttons, 3, 0, 1, 3);
    // Taken once the layout is complete, as the size hint depends on its contents. The size then
    // stays fixed, which centre() relies on when it places the panel.
    login_->setFixedSize(login_->sizeHint().expandedTo(QSize(380, 170)));

    // Enter moves along this chain too, because eventFilter() calls focusNextChild(): company,
    // user, password, then "&Seguir", where a further Enter presses the button.
    setTabOrder(cod_emp_, cod_usu_);
    setTabOrder(cod_usu_, senha2_);
    setTabOrder(senha2_, seguir);
    setTabOrder(seguir, limpar);
    setTabOrder(limpar, fim);

    connect(cod_emp_, &EditControl::exited, this, &TMenuPrinc::cod_empExit);
    cod_usu_->installEventFilter(this);
    senha2_->installEventFilter(this);
    // This field reports its exit through the exited signal, so the filter serves it only for
    // Enter; the two plain line edits need it for both.
    cod_emp_->installEventFilter(this);
    connect(seguir, &QPushButton::clicked, this, &TMenuPrinc::SeguirClick);
    connect(limpar, &QPushButton::clicked, this, &TMenuPrinc::LimparClick);
    connect(fim, &QPushButton::clicked, this, &TMenuPrinc::FimClick);
}

void TMenuPrinc::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("barra_de_status"));
    bar->setSizeGripEnabled(false);
    // The width of the second panel is only a start value: centre() sets it again from the
    // window's width.
    const int widths[4] = {130, 450, 100, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("painel%1").arg(i));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panels_[i]->setFixedWidth(widths[i]);
        bar->addWidget(panels_[i]);
    }
    // From left to right the panels show the firm's name, the session's last message, the user
    // code and the running version.
    panels_[0]->setText(generic::nome_firma);
    download_update_ = new QProgressBar(this);
    download_update_->setObjectName(QStringLiteral("download_update"));
    download_update_->setTextVisible(false);
    download_update_->setMaximumHeight(8);
    download_update_->hide();
    // The first permanent widget: it sits right of the four panels.
    bar->addPermanentWidget(download_update_, 1);
    panels_[3]->setText(RunningVersion);
    connect(&Session::instance(), &Session::done, panels_[1], &QLabel::setText);
    // What was done in one company no longer holds once another is current.
    connect(&Session::instance(), &Session::companyChanged, panels_[1], &QLabel::clear);
}

QString TMenuPrinc::statusPanel(int index) const {
    return index >= 0 && index < 4 ? panels_[index]->text() : QString();
}

// Dividing by 2.0 keeps the half pixel for qRound(). A window of 800 x 599 and a box of 380 x 170
// give (800 - 380 - 20) / 2 = 200 across and (599 - 170 - 20) / 2 = 204.5, rounded to 205, down.
QPoint TMenuPrinc::centredPosition(QSize window, QSize box) {
    return {qRound((window.width() - box.width() - 20) / 2.0),
            qRound((window.height() - box.height() - 20) / 2.0)};
}

void TMenuPrinc::centre() {
    // Positions are taken in the window and placed in the central area below the menu bar.
    const QPoint offset = centralWidget()->mapTo(this, QPoint(0, 0));
    login_->move(centredPosition(size(), login_->size()) - offset);
    // At 800 x 599 the 320 x 90 logo gets x = 230 and y = 245 - 40 = 205; the name then goes to y
    // = 205 + 90 + 10 = 305, before the offset is taken off.
    const QPoint logo = centredPosition(size(), logo_->size()) - QPoint(0, 40);
    logo_->move(logo - offset);
    nome_->move(QPoint(logo.x(), logo.y() + logo_->height() + 10) - offset);
    // At a width of 800 this panel gets 400 and the other three take 280, which leaves 120 for the
    // progress bar and the spacing. Below 400 the width stops at 0 instead of turning negative.
    panels_[1]->setFixedWidth(std::max(0, width() - 400));
}

void TMenuPrinc::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    centre();
}

void TMenuPrinc::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event also comes when the window loses activation, and that case has nothing to do here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (tag_ == 0) {
        // Marked before the call, because firstActivation may open a window of its own; coming
        // back from it activates this one again and must not start it twice.
        tag_ = 1;
        if (firstActivation)
            firstActivation();
    }
    // Coming back to the window (after a message, say) keeps a focus already in the panel: the
    // field the window gives the keyboard back to, which the application has not yet given it
    // while the window becomes active.
    if (login_->isVisible() && !login_->isAncestorOf(focusWidget()))
        cod_emp_->setFocus(Qt::OtherFocusReason);
}

void TMenuPrinc::closeEvent(QCloseEvent* event) {
    // Quitting asks first over every form that holds typed values, shown or kept hidden; then it
    // closes the forms, while the connection still serves what closing them does (a form whose
    // typed values the clerk keeps stays open, and so does the program); then the session's
    // work rows go and the connection closes: nothing is asked of a closed connection.
    if (!formrules::mayQuit() || !closeForms()) {
        event->ignore();
        return;
    }
    if (db_.isOpen()) {
        // Rows of a session that could not be ended go at the next start: the program ends now,
        // without retrying a connection that is failing.
        db::ErrorPolicy::Quiet quiet;
        // An exception must not leave an event handler, and catching it here also lets the
        // connection be closed below.
        try {
            db::endScratchSession(db_, db::sessionKey());
        } catch (const std::exception&) {
            // Rolled back as it unwound; the next start takes the rows.
        }
    }
    db_.close();
    event->accept();
}

// Closes the visible windows that are direct children of this one and stops at the first that
// refuses. Those closed before it stay closed, while the program goes on running.
bool TMenuPrinc::closeForms() {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible() && !w->close())
            return false;
    return true;
}

bool TMenuPrinc::eventFilter(QObject* watched, QEvent* event) {
    if (auto* m = qobject_cast<QMenu*>(watched)) {
        // An open menu takes the keys itself, so the window's F1 shortcut does not serve here and
        // the key is caught on its way to the menu.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            openHelp(help::contextOf(m));
            return true;
        }
        return false;
    }
    if (watched == cod_emp_ || watched == cod_usu_ || watched == senha2_) {
        if (isEnter(event)) {
            // Moving the focus sends this field a FocusOut, which comes back through this filter,
            // so the exit of the user or password field has already run when the call returns.
            // Enter is then swallowed.
            focusNextChild();
            return true;
        }
        if (watched == cod_usu_ && isFieldExit(event))
            cod_usuExit();
        else if (watched == senha2_ && isFieldExit(event))
            senha2Exit();
    }
    // A field exit is only observed: the event goes on, so the line edit still handles its own
    // loss of focus.
    return QMainWindow::eventFilter(watched, event);
}

// Looks up the company in cod_emp_ and shows the name that comes back, found or not. Only a found
// company replaces the combo box items and the session's list; after a failure both keep what they
// had. cod_empExit() and switchTo() share this path.
bool TMenuPrinc::runCompanySelection() {
    const CompanySelection r = selectCompany(db_, cod_emp_->text());
    des_emp_->setText(r.name);
    if (!r.found)
        return false;
    todas_as_empresas_->clear();
    todas_as_empresas_->addItems(r.items);
    Session::instance().setCompanyList(r.items);
    return true;
}

void TMenuPrinc::cod_empExit() {
    runCompanySelection();
}

// Serves Session's selector by writing the code into the log-in field, which may be hidden by
// then, and running the same selection as a typed code. The old code and name are kept aside
// because a failed selection has already overwritten them.
bool TMenuPrinc::switchTo(const QString& code) {
    const QString previousCode = cod_emp_->text();
    const QString previousName = des_emp_->text();
    cod_emp_->setText(code);
    if (runCompanySelection())
        return true;
    cod_emp_->setText(previousCode);
    des_emp_->setText(previousName);
    return false;
}

void TMenuPrinc::cod_usuExit() {
    const UserExit r = userExit(db_, cod_usu_->text());
    switch (r.kind) {
    case UserExit::Empty:
    case UserExit::NotFound:
        if (r.kind == UserExit::NotFound)
            cod_usu_->setText(r.field);
        // With the name panel empty, checkLogin() refuses the user without reading the table, so
        // an earlier user's name must not stay here.
        des_usu_->clear();
        senha2_->clear();
        break;
    case UserExit::Blocked:
        cod_usu_->setText(r.field);
        dialogs::warning(r.message, this);
        break;
    case UserExit::Found:
        cod_usu_->setText(r.field);
        des_usu_->setText(r.name);
        break;
    }
}

void TMenuPrinc::senha2Exit() {
    senha2_->setText(filledPassword(senha2_->text()));
}

void TMenuPrinc::SeguirClick() {
    LoginInput in;
    in.companyName = des_emp_->text();
    in.userName = des_usu_->text();
    in.userField = cod_usu_->text();
    in.password = senha2_->text();
    // The company comes from the global, not from the text of cod_emp_; checkLogin() compares it,
    // trimmed, with the user's companies.
    in.company = generic::cod_empresa;
    const LoginOutcome r = checkLogin(db_, in, updateCheck);
    if (r.check != LoginOutcome::Admitted)
        dialogs::warning(r.message, this);
    switch (r.check) {
    case LoginOutcome::CompanyNotFound:
        cod_emp_->clear();
        cod_emp_->setFocus(Qt::OtherFocusReason);
        return;
    case LoginOutcome::UserNotFound:
        cod_usu_->clear();
        cod_usu_->setFocus(Qt::OtherFocusReason);
        return;
    case LoginOutcome::Blocked:
        // The fields stay as they are, unlike the other refusals, which empty what was wrong and
        // put the focus there.
        return;
    case LoginOutcome::WrongPassword:
        senha2_->clear();
        senha2_->setFocus(Qt::OtherFocusReason);
        return;
    case LoginOutcome::CompanyRefused:
        // A company the user may not enter resets the whole panel, so the log-in starts again from
        // the company field.
        LimparClick();
        return;
    case LoginOutcome::Admitted:
        break;
    }
    senha2_->clear(); // the password is not kept once checked
    generic::cod_usuario = r.userCode;
    rights_ = r.rights;
    menu_->applyRights(rights_);
    panels_[2]->setText(r.userCode);
    login_->hide();
    // Comes last, so whatever the log-in sets off finds the user code, the menu rights and the
    // hidden panel already in place.
    Session::instance().logIn(r.companies);
}

// Hiding sends no close event, so a form is not asked about its typed values and goes on existing;
// mayQuit() still has its say over it when the program ends.
void TMenuPrinc::hideForms() {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->hide();
}

void TMenuPrinc::LimparClick() {
    menu_->disableAll();
    cod_emp_->clear();
    cod_usu_->clear();
    senha2_->clear();
    des_emp_->clear();
    des_usu_->clear();
    // Three blanks, the width of a company code, stand for no company; checkLogin() trims them to
    // an empty code and refuses it.
    generic::cod_empresa = QStringLiteral("   ");
    generic::nome_empresa = QString();
    generic::cod_usuario = QString();
    rights_.clear();
    panels_[1]->clear();
    panels_[2]->clear();
    hideForms();
    Session::instance().logOff();
    // Shown before the focus is set, since a field in a hidden panel cannot take the focus at
    // once.
    login_->show();
    cod_emp_->setFocus(Qt::OtherFocusReason);
}

// close() only asks: closeEvent() can turn it down, and the window then stays open with its
// session intact.
void TMenuPrinc::FimClick() {
    close();
}

void TMenuPrinc::finalClick() {
    close();
}

} // namespace app
