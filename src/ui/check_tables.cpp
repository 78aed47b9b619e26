/*
 * Builds a dialog that runs a database upgrade script and shows how many statements of four kinds
 * were carried out and how many were already in place. The constructor loads the script into a
 * text editor, which stays behind the counter grid until a caption is double-clicked. A click on
 * the button hands the editor's text to the schema check, whose callback updates the status bar
 * and the counters while it runs. When the check returns, the final counts are shown, then the
 * failures if there were some, then the closing message. An exception skips these last steps and
 * shows its own text instead.
 */
#include "ui/check_tables.h"

#include "controls/label3d.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "db/database.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ui {

namespace {

// Shown failures are capped so that the message stays readable when most statements fail.
constexpr int shownFailures = 10;

// The parent given here owns the label, so callers may drop the returned pointer.
TMyLabel3D* label3d(const QString& name, const QString& text, TMyLabel3D::T3DEffect style,
                    QWidget* parent) {
    auto* l = new TMyLabel3D(text, parent);
    l->setObjectName(name);
    l->setAStyle3D(style);
    return l;
}

} // namespace

Tcheck_tables::Tcheck_tables(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(QStringLiteral("Tcheck_tables"));
    // It checks the database; nothing is typed.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Verificação de Tabelas e Índices"));
    resize(417, 285);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("Panel1"));
    // At least the original's height, more when its two captions need it.
    title->setMinimumHeight(56);
    // With the fixed vertical policy the title keeps the height of its size hint, and extra dialog
    // height goes to the stack, which is added with stretch 1.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The selector matches the frame's object name, so the gradient stays off the labels inside;
    // renaming the frame would lose the background.
    title->setStyleSheet(QStringLiteral(
        "#Panel1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c3f73, "
        "stop:1 #9fb8d8); }"));
    auto* titleLayout = new QGridLayout(title);
    auto* caption = label3d(QStringLiteral("MyLabel3D5"), QStringLiteral("Check Tabelas e Índices"),
                            TMyLabel3D::Shadowed3d, title);
    QFont big = caption->font();
    big.setPointSize(14);
    big.setBold(true);
    caption->setFont(big);
    caption->setAHShadeOffSet(2);
    caption->setAVShadeOffSet(2);
    caption->setStyleSheet(QStringLiteral("color: white;"));
    titleLayout->addWidget(caption, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    cabeca_ = label3d(QStringLiteral("cabeca"), {}, TMyLabel3D::Raised3d, title);
    cabeca_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    titleLayout->addWidget(cabeca_, 1, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(title);

    stack_ = new QStackedWidget(this);
    auto* grid = new QFrame(stack_);
    grid->setObjectName(QStringLiteral("Panel2"));
    grid->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(grid);
    g->addWidget(label3d(QStringLiteral("MyLabel3D1"), QStringLiteral("RESULTADO  DA  VERIFICAÇÃO"),
                         TMyLabel3D::Resit3d, grid),
                 0, 0, 1, 3, Qt::AlignCenter);
    auto* acao =
        label3d(QStringLiteral("MyLabel3D2"), QStringLiteral("AÇÃO"), TMyLabel3D::Resit3d, grid);
    // This caption doubles as the switch to the script page.
    connect(acao, &TMyLabel3D::doubleClicked, this, &Tcheck_tables::MyLabel3D2DblClick);
    g->addWidget(acao, 1, 0);
    g->addWidget(label3d(QStringLiteral("MyLabel3D3"), QStringLiteral("REALIZADA"),
                         TMyLabel3D::Resit3d, grid),
                 1, 1, Qt::AlignRight);
    g->addWidget(
        label3d(QStringLiteral("MyLabel3D4"), QStringLiteral("OK"), TMyLabel3D::Resit3d, grid), 1,
        2, Qt::AlignRight);
    // The order of these rows is the index order of the check's counts, so captions, counter names
    // and results must be changed together. The captions hold accented letters and are therefore
    // read as UTF-8.
    static const char* const rows[4] = {"Criação de Tabelas", "Criação de Índices",
                                        "Alteração de Tabelas", "Atualizações (Update)"};
    static const char* const names[4][2] = {
        {"ct1", "ct2"}, {"ci1", "ci2"}, {"at1", "at2"}, {"up1", "up2"}};
    // Two grid rows are taken by the headings, so r = 1 puts "Label2" on grid row 3, with "ci1" in
    // column 1 and "ci2" in column 2.
    for (int r = 0; r < 4; ++r) {
        auto* caption_ = new QLabel(QString::fromUtf8(rows[r]), grid);
        caption_->setObjectName(QStringLiteral("Label%1").arg(r + 1));
        g->addWidget(caption_, r + 2, 0);
        for (int c = 0; c < 2; ++c) {
            auto* counter = new QLabel(QStringLiteral("0"), grid);
            counter->setObjectName(QString::fromLatin1(names[r][c]));
            counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The zeros stay out of sight until the first check starts.
            counter->hide();
            counters_[r][c] = counter;
            g->addWidget(counter, r + 2, c + 1);
        }
    }
    stack_->addWidget(grid);
    oracle_ = new QPlainTextEdit(stack_);
    oracle_->setObjectName(QStringLiteral("oracle"));
    oracle_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The editor holds the working copy of the script: the check reads its text at each click and
    // does not fetch the script again.
    oracle_->setPlainText(db::upgradeScript());
    oracle_->hide();
    stack_->addWidget(oracle_);
    stack_->setCurrentIndex(0);
    layout->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    verificar_ = new QPushButton(QStringLiteral("Verificar agora"), this);
    verificar_->setObjectName(QStringLiteral("SpeedButton1"));
    connect(verificar_, &QPushButton::clicked, this, &Tcheck_tables::SpeedButton1Click);
    buttons->addWidget(verificar_);
    buttons->addStretch();
    layout->addLayout(buttons);

    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
}

// The provider name is read at each showing, not once at construction.
void Tcheck_tables::showEvent(QShowEvent* event) {
    cabeca_->setText(db_.providerName());
    QDialog::showEvent(event);
}

// The first column takes the statements done, the second those whose object already existed. An
// empty result resets the grid to zeros.
void Tcheck_tables::showCounts(const db::CheckResult& result) {
    for (int r = 0; r < 4; ++r) {
        counters_[r][0]->setText(QString::number(result.counts[size_t(r)].done));
        counters_[r][1]->setText(QString::number(result.counts[size_t(r)].existing));
    }
}

// Counters are cleared first so that figures of an earlier run don't mix with the new one. The
// button is disabled during the run and must be enabled again on both ways out.
void Tcheck_tables::SpeedButton1Click() {
    showCounts({});
    for (auto& row : counters_)
        for (QLabel* counter : row)
            counter->show();
    verificar_->setEnabled(false);
    db::CheckResult result;
    try {
        db::SchemaCheck check(db_, oracle_->toPlainText());
        result = check.run([this](const QString& statement, const db::CheckResult& sofar) {
            status_->showMessage(statement);
            showCounts(sofar);
            // Repaint only: a click now must not start a second run or close the form.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        // The result was never assigned here, so the counters keep the last progress figures.
        status_->clearMessage();
        verificar_->setEnabled(true);
        dialogs::error(QString::fromLocal8Bit(e.what()), this);
        return;
    }
    showCounts(result);
    status_->clearMessage();
    verificar_->setEnabled(true);
    reportFailures(result);
    dialogs::information(QStringLiteral("Fim da Verificação"), this);
}

// Statements refused during the run arrive in the result, not as an exception. A lost connection
// changes only the heading; the list below it is built the same way.
void Tcheck_tables::reportFailures(const db::CheckResult& result) {
    if (result.failures.isEmpty())
        return;
    QString text =
        result.connectionLost
            ? QStringLiteral("A conexão com o banco de dados foi perdida; a verificação foi "
                             "interrompida.\n\n")
            : QStringLiteral("O servidor recusou %1 comando(s), que não foram aplicados:\n\n")
                  .arg(result.failures.size());
    // Line breaks inside a statement or message are collapsed so each takes one line. With 13
    // failures the first 10 are listed and the tail says "... e mais 3."; with exactly 10 there is
    // no tail.
    for (qsizetype i = 0; i < result.failures.size() && i < shownFailures; ++i)
        text += result.failures[i].statement.simplified() + QStringLiteral("\n    ") +
                result.failures[i].message.simplified() + QStringLiteral("\n\n");
    if (result.failures.size() > shownFailures)
        text += QStringLiteral("... e mais %1.").arg(result.failures.size() - shownFailures);
    // Without the tail the text ends in a blank line, which the trim removes.
    dialogs::error(text.trimmed(), this);
}

void Tcheck_tables::MyLabel3D2DblClick() {
    // Adding the flag keeps the window's other state bits.
    setWindowState(windowState() | Qt::WindowMaximized);
    stack_->setCurrentWidget(oracle_);
    oracle_->show();
}

} // namespace ui
