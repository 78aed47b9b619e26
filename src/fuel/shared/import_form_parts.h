#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class TTextEdit;

namespace db {
class Database;
}
namespace ui {
class RowsModel;
}

// Pieces the fuelling import and integration forms share: the tank and pump fields with their
// description and picker button, and the grid of records.
namespace fuel::importparts {

struct CodeField {
    TTextEdit* campo = nullptr;
    QLabel* descricao = nullptr;
    QPushButton* consulta = nullptr;
};

// A three-character code field `name`, its panel "des_" + name and the picker button.
CodeField codeField(QWidget* form, const QString& name, const QString& button, const QString& hint);

// The exit of a tank (`tanque`) or pump field of `product`: the panel is emptied; a filled code
// that names no such tank (pump) is refused with its message, emptied and focused; otherwise the
// panel shows its description. `otherProduct`, when given, is the form's own refusal of a tank
// (pump) of another product.
void saidaCodigo(db::Database& db, const CodeField& c, bool tanque, const QString& product,
                 QWidget* form, const QString& otherProduct = {});

// A read-only grid `name` over a rows model of text columns `titles`, at least as wide as the
// titles and the `widest` usual value of each column (the last one, the record's reason, takes
// what is left).
QTableView* gradeRegistros(QWidget* form, const QString& name, const QStringList& titles,
                           ui::RowsModel** model, const QStringList& widest = {});

// The bottom strip of buttons (caption, objectName), right-aligned, none of them a default
// button; returns them in order.
QList<QPushButton*> buttonStrip(QWidget* form, QBoxLayout* layout,
                                const QList<std::pair<QString, QString>>& buttons);

struct BotoesEdicao {
    QPushButton* incluir = nullptr;
    QPushButton* excluir = nullptr;
};

// The bottom strip of the entry and integration forms: include and delete (captions `incluir`
// and `excluir`, objectNames "Incluir" and "Excluir"), "&Limpar" and "&Sair". A click on the
// first three runs its handler through db::runHandled (none when it is empty: the form wires
// the button itself); Sair rejects the dialog.
BotoesEdicao faixaEdicao(QDialog* form, QBoxLayout* layout, const QString& incluir,
                         const QString& excluir, const std::function<void()>& aoIncluir,
                         const std::function<void()>& aoExcluir,
                         const std::function<void()>& aoLimpar);

// The same strip running the form's IncluirClick, ExcluirClick and LimparClick.
template <typename Form>
BotoesEdicao faixaEdicao(Form* form, QBoxLayout* layout, const QString& incluir,
                         const QString& excluir) {
    return faixaEdicao(
        form, layout, incluir, excluir, [form] { form->IncluirClick(); },
        [form] { form->ExcluirClick(); }, [form] { form->LimparClick(); });
}

// A typed field left empty (a date or time field keeps its separators).
bool blank(const QString& text);

} // namespace fuel::importparts
