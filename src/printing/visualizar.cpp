/*
 * Shows a text report in a read-only window and prints what it shows. mostra stores the path in
 * the arquivo_ label, which load reads back whenever the text is fetched, both there and on each
 * show event. The text box's font is the one record of the chosen size, used on screen and on
 * paper alike. imprime takes its lines from the text box, spaces them by the values in the
 * settings panel and leaves the page split to viewerPages.
 */
#include "printing/visualizar.h"

#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "printing/print_failure.h"
#include "printing/text_printer.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

namespace {
// The two-character limit keeps what is typed into a setting to 99 at most. The parent given here
// owns the field.
TIntEdit* settingField(QWidget* parent, const char* name, int value) {
    auto* e = new TIntEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(2);
    e->setValue(value);
    return e;
}
} // namespace

TT_Visualizar::TT_Visualizar(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("T_Visualizar"));
    setWindowTitle(QStringLiteral("Visualização de Relatório"));
    setWindowState(Qt::WindowMaximized);
    resize(900, 600);

    cabec_ = new QWidget(this);
    cabec_->setObjectName(QStringLiteral("cabec"));
    auto* bar = new QHBoxLayout(cabec_);
    auto button = [this, bar](const char* name, const QString& text) {
        auto* b = new QPushButton(text, cabec_);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* menos = button("menos", QStringLiteral("A-"));
    QPushButton* mais = button("mais", QStringLiteral("A+"));
    QPushButton* imprimir = button("Imprimir", QStringLiteral("&Imprimir"));
    QPushButton* fechar = button("Fechar", QStringLiteral("&Fechar"));
    QPushButton* config = button("Configuracoes", QStringLiteral("&Configurações"));
    bar->addStretch();
    arquivo_ = new QLabel(cabec_);
    arquivo_->setObjectName(QStringLiteral("arquivo"));
    arquivo_->setStyleSheet(QStringLiteral("color: grey; font: bold 9pt 'Arial';"));
    bar->addWidget(arquivo_);

    visual_ = new QPlainTextEdit(this);
    visual_->setObjectName(QStringLiteral("Visual"));
    visual_->setReadOnly(true);
    // Report columns are lined up with spaces, so a wrapped line would break the table.
    visual_->setLineWrapMode(QPlainTextEdit::NoWrap);
    visual_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    visual_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    visual_->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cabec_);
    layout->addWidget(visual_);

    // Kept out of the layout on purpose: the panel floats over the text, and showSettings places
    // it each time it opens.
    tela2_ = new QWidget(this);
    tela2_->setObjectName(QStringLiteral("tela2"));
    tela2_->setAutoFillBackground(true);
    tela2_->setFixedSize(300, 170);
    auto* grid = new QGridLayout(tela2_);
    auto* title = new QLabel(QStringLiteral("Configurações de Impressão"), tela2_);
    auto* x = new QPushButton(QStringLiteral("X"), tela2_);
    x->setObjectName(QStringLiteral("fecha_tela2"));
    x->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    x->setAutoDefault(false);
    grid->addWidget(title, 0, 0);
    grid->addWidget(x, 0, 1);
    espacoLinha_ = settingField(tela2_, "cEspacoLinha", 5);
    margemSuperior_ = settingField(tela2_, "cMargemSuperior", 50);
    margemEsquerda_ = settingField(tela2_, "cMargemEsquerda", 30);
    linhasCabec_ = settingField(tela2_, "linhas_cabec", 5);
    // Never put in the grid or shown, so the clerk cannot change it; imprime still reads its value
    // as the header length less one.
    linhasCabec_->hide();
    grid->addWidget(new QLabel(QStringLiteral("Espaco entre linhas:"), tela2_), 1, 0);
    grid->addWidget(espacoLinha_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Margem Superior:"), tela2_), 2, 0);
    grid->addWidget(margemSuperior_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Margem Esquerda:"), tela2_), 3, 0);
    grid->addWidget(margemEsquerda_, 3, 1);
    tela2_->hide();
    // Enter in a settings field moves on to the next one.
    const QList<TIntEdit*> fields{espacoLinha_, margemSuperior_, margemEsquerda_};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The remainder wraps the last field round to the first: from index 2, (2 + 1) % 3 gives
        // 0.
        TIntEdit* next = fields.at((i + 1) % fields.size());
        connect(fields.at(i), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }

    connect(menos, &QPushButton::clicked, this, [this] { setFontSize(fontSize() - 1); });
    connect(mais, &QPushButton::clicked, this, [this] { setFontSize(fontSize() + 1); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(config, &QPushButton::clicked, this, [this] { showSettings(true); });
    connect(x, &QPushButton::clicked, this, [this] { showSettings(false); });
    keyboardrules::setPanelClose(tela2_, x);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // Built anew on each click, so a default printer changed while the viewer is open is
        // picked up.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        imprime(printer);
    });
}

// Only prepares the window; showing it is up to the caller. The label must be set before load,
// which takes the path from it.
void TT_Visualizar::mostra(const QString& path, const QString& caption) {
    arquivo_->setText(path);
    setWindowTitle(caption);
    load();
}

// No error string is asked for: a file that cannot be opened yields no lines and leaves the view
// empty.
void TT_Visualizar::load() {
    visual_->setPlainText(readTextReport(arquivo_->text()).join(u'\n'));
}

// Read again at each show, so a report rewritten since mostra appears in its current state.
void TT_Visualizar::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
}

// Closing with the panel open would otherwise leave the tool bar disabled the next time this
// window is shown.
void TT_Visualizar::closeEvent(QCloseEvent* event) {
    showSettings(false);
    QDialog::closeEvent(event);
}

int TT_Visualizar::fontSize() const {
    return visual_->font().pointSize();
}

void TT_Visualizar::setFontSize(int size) {
    // A size outside the limits is ignored rather than clamped, so A- at MinFont and A+ at MaxFont
    // do nothing.
    if (size < MinFont || size > MaxFont)
        return;
    QFont f = visual_->font();
    f.setPointSize(size);
    visual_->setFont(f);
}

void TT_Visualizar::showSettings(bool show) {
    // Centred on the window's current size: at 900 by 600 the 300 by 170 panel goes to 300, 215.
    if (show)
        tela2_->move((width() - tela2_->width()) / 2, (height() - tela2_->height()) / 2);
    tela2_->setVisible(show);
    if (show)
        tela2_->raise();
    // The tool bar is off while the panel is open, so nothing can be printed with half-edited
    // settings. The panel's X button is not on the bar and stays usable.
    cabec_->setEnabled(!show);
}

void TT_Visualizar::imprime(QPrinter& printer) {
    const QStringList lines = visual_->toPlainText().split(u'\n');
    QPainter p;
    if (!p.begin(&printer)) {
        // Nothing went out: the clerk is told why, and the viewer stays to try again.
        tellPrintFailure(printer, this);
        return;
    }
    p.setFont(QFont(visual_->font().family(), fontSize()));
    const QFontMetrics fm(p.font(), &printer);
    // "T" and "g" together span a capital's top and a descender's bottom, giving a line height in
    // printer dots to which the spacing setting is added.
    const int h = fm.boundingRect(QStringLiteral("Tg")).height();
    // Margins are printer dots, not millimetres: the initial 50 is about 2 mm at 600 dots an inch.
    const int top = margemSuperior_->value();
    const int left = margemEsquerda_->value();
    const int step = h + espacoLinha_->value();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // The hidden field's 5 plus 1 makes six repeated lines, the header TextReportWriter writes
    // when it has its control line and a single heading line.
    const QList<QStringList> pages =
        viewerPages(lines, pageHeight, top, step, linhasCabec_->value() + 1);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        // viewerPages counts from the top margin with this same step; the ascent only turns a
        // line's top into the baseline drawText expects, so both must change together.
        int y = top + fm.ascent();
        for (const QString& l : pages.at(i)) {
            p.drawText(left, y, l);
            y += step;
        }
    }
    p.end();
    // Printing ends the dialog with the same result as the Fechar button, so the result does not
    // tell a caller whether anything was printed.
    accept();
}

} // namespace printing
