/*
 * Shows a fixed-size dialog whose page of labels is moved by a repeating timer through the scroll
 * area's vertical bar. The constructor builds the page, hands it to the scroll area, puts the
 * event filter on it and starts the timer; from then on scrollStep moves the text until a mouse
 * press reaches the filter and rejects the dialog.
 */
#include "controls/author_note.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

QLabel* addLine(QWidget* page, const QString& text, int y, const QFont& font,
                const QColor& colour = Qt::black, int x = 8) {
    auto* label = new QLabel(text, page);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->move(x, y);
    // No layout sizes the labels, so each takes the size of its text, measured after the font is
    // set.
    label->adjustSize();
    return label;
}

} // namespace

AuthorNote::AuthorNote(QWidget* parent, int scrollRange, int wrapAt)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , box_(new QScrollArea(this))
    , timer_(new QTimer(this))
    , wrapAt_(wrapAt) {
    setObjectName(QStringLiteral("Nota_do_Autor"));
    setWindowTitle(QStringLiteral("Nota do Autor"));
    move(149, 111);
    setFixedSize(336, 281);

    box_->setObjectName(QStringLiteral("box"));
    box_->setGeometry(0, 0, 336, 281);
    auto* page = new QWidget;
    page->setFixedSize(353, scrollRange);
    page->setAutoFillBackground(true);
    QPalette silver = page->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    page->setPalette(silver);

    QFont big = font();
    big.setPointSize(28);
    big.setBold(true);
    QFont plain = font();
    plain.setPointSize(10);
    QFont bold = plain;
    bold.setBold(true);
    QFont heading = plain;
    heading.setItalic(true);
    heading.setUnderline(true);

    const QString firm = QStringLiteral("Darvo");
    // The later label lies on top: black text one pixel down and right of the white leaves a light
    // edge.
    addLine(page, firm, 40, big, Qt::white, 40);
    addLine(page, firm, 41, big, Qt::black, 41);
    addLine(page, QStringLiteral("Este Sistema foi desenvolvido integralmente por:"), 300, plain);
    addLine(page, QStringLiteral("Equipe de desenvolvimento"), 330, bold);
    addLine(page, QStringLiteral("Características:"), 400, heading);
    addLine(page, QStringLiteral("Qt e C++"), 430, plain);
    addLine(page, QStringLiteral("para ambiente Windows98 ou superior"), 450, plain);
    addLine(page, QStringLiteral("Última Atualização:      Mar 2003"), 490, plain);
    addLine(page, QStringLiteral("Versão: 2.4"), 510, plain);

    // The scroll area takes ownership of the page, which was made without a parent.
    box_->setWidget(page);
    box_->viewport()->installEventFilter(this);
    page->installEventFilter(this);
    // Runs after the last addLine, as it reaches only labels that already exist.
    for (QObject* child : page->children())
        child->installEventFilter(this);

    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &AuthorNote::scrollStep);
    timer_->start();
}

void AuthorNote::scrollStep() {
    QScrollBar* bar = box_->verticalScrollBar();
    const int next = bar->value() + 4;
    // The bar clamps to its maximum, so the return to the top needs `wrapAt_` below that maximum
    // plus 4. With 100, the position goes 96, 100, then 0.
    bar->setValue(next > wrapAt_ ? 0 : next);
}

bool AuthorNote::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
