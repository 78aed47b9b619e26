/*
 * Keeps a modal notice on screen while a one-second timer retries the database connection. Each
 * tick tests the connection before opening it, so a successful attempt is noticed one tick later.
 * The hidden label pode_fechar_ is the state every way out shares: done() and closeEvent() refuse
 * until it reads "S". A restored connection ends in accept(), the "x" button in reject(), and both
 * set the label first.
 */
#include "ui/erro_bd.h"

#include "db/database.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace ui {

TT_erro_bd::TT_erro_bd(db::Database& db, const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , db_(db) {
    setObjectName(QStringLiteral("T_erro_bd"));
    setFixedSize(451, 285);
    setModal(true);

    bt_fechar_ = new QPushButton(QStringLiteral("x"), this);
    bt_fechar_->setObjectName(QStringLiteral("bt_fechar"));
    bt_fechar_->setToolTip(QStringLiteral("Encerrar o Aplicativo"));
    bt_fechar_->setFlat(true);
    bt_fechar_->setGeometry(424, 2, 24, 22);
    bt_fechar_->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font: bold 12pt 'Courier New'; border: none; }"));
    connect(bt_fechar_, &QPushButton::clicked, this, &TT_erro_bd::fechar);

    tentativas_ = new QLabel(QStringLiteral("Reconectando..."), this);
    tentativas_->setObjectName(QStringLiteral("tentativas"));
    tentativas_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tentativas_->setGeometry(10, 200, 430, 21);
    tentativas_->setStyleSheet(QStringLiteral("color: white; font: bold 11pt 'Arial';"));

    des_erro_ = new QLabel(message, this);
    des_erro_->setObjectName(QStringLiteral("des_erro"));
    des_erro_->setWordWrap(true);
    des_erro_->setGeometry(0, 253, 451, 32);
    des_erro_->setStyleSheet(
        QStringLiteral("color: white; background: #202020; font: 9pt 'Arial'; padding: 0 4px;"));

    // "N" holds the notice open and "S" lets it close; tick() and fechar() write it.
    pode_fechar_ = new QLabel(QStringLiteral("N"), this);
    pode_fechar_->setObjectName(QStringLiteral("pode_fechar"));
    pode_fechar_->hide();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TT_erro_bd::tick);
    // Counting starts at construction, so the first tick comes about a second later.
    timer_->start();
}

void TT_erro_bd::tick() {
    tentativas_->setText(QStringLiteral("Reconectando... ") + QString::number(attempts_));
    // With the server back at the first open(), tick one shows 0 and opens, then tick two shows 1
    // and accepts.
    if (pode_fechar_->text() == u"S" || db_.isAlive()) {
        // Must come before accept(), which goes through done() and would be ignored while the
        // label reads "N".
        pode_fechar_->setText(QStringLiteral("S"));
        timer_->stop();
        accept();
        return;
    }
    db_.open();
    ++attempts_;
    // Lets the new count be painted and a waiting click on "x" run before the tick ends.
    QCoreApplication::processEvents();
}

void TT_erro_bd::fechar() {
    pode_fechar_->setText(QStringLiteral("S"));
    // Stopped first so that no further tick reopens the connection after the user gave up.
    timer_->stop();
    reject();
}

void TT_erro_bd::done(int result) {
    // The notice closes only by itself (connection back) or through "x".
    if (pode_fechar_->text() != u"S")
        return;
    QDialog::done(result);
}

void TT_erro_bd::closeEvent(QCloseEvent* event) {
    if (pode_fechar_->text() == u"S")
        event->accept();
    else
        event->ignore();
}

void TT_erro_bd::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog; the notice only closes through "x".
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TT_erro_bd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The gradient ends at 253, where the des_erro_ strip begins.
    QLinearGradient g(0, 0, 0, 253);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    g.setColorAt(1, QColor(0x6a, 0x8c, 0xc4));
    p.fillRect(QRect(0, 0, 450, 253), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 16, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 60, 450, 80), Qt::AlignCenter,
               QStringLiteral("Conexão com o banco de dados"));
}

} // namespace ui
