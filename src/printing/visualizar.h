#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QWidget;
class TIntEdit;

namespace printing {

// The shared viewer of text reports: shows the file named in `arquivo`, changes the font size,
// and prints the text with its first page header repeated on every page.
class TT_Visualizar : public QDialog {
    Q_OBJECT
public:
    explicit TT_Visualizar(QWidget* parent = nullptr);

    // Sets the file to show (the label `arquivo`) and the caption, then loads it.
    void mostra(const QString& path, const QString& caption);
    void load();
    int fontSize() const;
    // Prints on `printer` with the settings of the panel; the viewer closes afterwards. A printer
    // that cannot print is reported and the viewer stays.
    void imprime(QPrinter& printer);

    static constexpr int MinFont = 2;
    static constexpr int MaxFont = 24;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setFontSize(int size);
    void showSettings(bool show);
    QWidget* cabec_;
    QPlainTextEdit* visual_;
    QLabel* arquivo_;
    QWidget* tela2_;
    TIntEdit* espacoLinha_;
    TIntEdit* margemSuperior_;
    TIntEdit* margemEsquerda_;
    TIntEdit* linhasCabec_;
};

} // namespace printing
