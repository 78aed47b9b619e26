/*
 * Builds a frameless splash window: one raised panel that fills it, with four centred labels in a
 * column, placed in the middle of the screen. All the work is done in the constructor, and showing
 * or closing the window is left to its user. The order of the loop's list is the order of the
 * labels from top to bottom.
 */
#include "app/apres.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

TApres::TApres(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Apres"));
    setFixedSize(556, 358);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);

    auto* picture = new QLabel(QStringLiteral("Darvo"), panel);
    picture->setObjectName(QStringLiteral("Image1"));
    QFont big = picture->font();
    big.setPointSize(44);
    big.setBold(true);
    picture->setFont(big);

    auto* title = new QLabel(QStringLiteral("Abastecimento e Manutenção"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    QFont mid = title->font();
    mid.setPointSize(18);
    mid.setBold(true);
    title->setFont(mid);

    auto* version = new QLabel(QStringLiteral("Versão 1.09.000"), panel);
    version->setObjectName(QStringLiteral("Label2"));
    auto* contact = new QLabel(
        QStringLiteral("Suporte: fale com o administrador do sistema da sua empresa."), panel);
    contact->setObjectName(QStringLiteral("Label3"));

    auto* column = new QVBoxLayout(panel);
    for (QLabel* l : {picture, title, version, contact}) {
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    // The available area leaves out taskbars. Half the window is taken off its centre: 278 across
    // and 179 down for 556 by 358.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

} // namespace app
