/*
 * Builds the dialog that tells about the program, with the raised panel it shows. The panel comes
 * from a free function that needs nothing of the dialog, only a parent widget; the dialog itself
 * adds the title, a fixed size and a thin margin. Qt parents own all the widgets, so nothing here
 * is deleted by hand.
 */
#include "app/about.h"

#include "controls/typed_guard.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {

// A point size of 0 keeps the label's default size, as the picture and the contact line do. The
// layout must already belong to a widget, since that widget becomes the label's parent.
QLabel* addLabel(QVBoxLayout* layout, const char* name, const QString& text, int pointSize,
                 bool bold) {
    auto* label = new QLabel(text, layout->parentWidget());
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

} // namespace

QFrame* createPresentationPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 24);

    // The system's picture: the program's icon, when it has one.
    auto* picture = addLabel(layout, "imagem", {}, 0, false);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        picture->setPixmap(icon.pixmap(96, 96));

    addLabel(layout, "titulo", QStringLiteral("Abastecimento e Manutenção"), 20, true);
    addLabel(layout, "versao", QStringLiteral("Versão 1.09.000"), 12, false);
    layout->addStretch();
    addLabel(layout, "contato",
             QStringLiteral("Suporte e informações: procure o responsável pelos sistemas da sua "
                            "empresa."),
             0, false);
    return panel;
}

TT_about::TT_about(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TT_about"));
    // It only tells about the program.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Sobre o Sistema"));
    setFixedSize(557, 357);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(createPresentationPanel(this));
}

} // namespace app
