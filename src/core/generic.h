#pragma once

#include <QDate>
#include <QString>

// Shared state of the running program and the small routines every form uses.

// A text variable with a maximum length: an assignment cuts the value at that length.
template <int N> class ShortString {
public:
    ShortString() = default;
    ShortString(const QString& s)
        : value_(s.left(N)) {}
    ShortString& operator=(const QString& s) {
        value_ = s.left(N);
        return *this;
    }
    operator const QString&() const { return value_; }
    const QString& str() const { return value_; }
    bool isEmpty() const { return value_.isEmpty(); }
    QString trimmed() const { return value_.trimmed(); }
    bool operator==(const QString& s) const { return value_ == s; }

private:
    QString value_;
};

namespace generic {

// Who is logged in and where.
// The firm's name where screens, prints and questions show it.
inline const QString nome_firma = QStringLiteral("Darvo Software");
inline ShortString<3> cod_empresa;
inline ShortString<40> nome_empresa;
inline ShortString<10> cod_usuario;
// The format in which dates are written as text; the display format is separate.
inline ShortString<10> mascara_data{QStringLiteral("dd/mm/yyyy")};
// The display and input date format ("dd/mm/yyyy" unless the configuration says otherwise).
inline QString formato_data{QStringLiteral("dd/MM/yyyy")};
// The program's folder, without a trailing separator; not cut, a longer path must still work.
inline QString pasta_sistema;
// The configuration file read at start.
inline QString arquivo_configuracao;
inline ShortString<2> origem_consulta;
inline ShortString<3> almoxarifado_atual;
inline ShortString<1> usa_comboio;
inline ShortString<12> mascara_fornecedor;

// Print settings. The route is a path or queue name and is not cut.
inline QString rota_impressao{QStringLiteral("PRN")};
inline ShortString<1> modo_impressao{QStringLiteral("1")};
inline int linhas_por_pagina = 56;
inline ShortString<1> quebra_de_pagina{QString(QChar(12))};
inline ShortString<30> codigos_normal;
inline ShortString<30> codigos_condensado;
inline bool impressao_condensada = false;
inline ShortString<1> orientacao_impressao{QStringLiteral("R")};

// Operation codes of confirma_operacao.
inline const QString Inclusao = QStringLiteral("I");
inline const QString Alteracao = QStringLiteral("A");
inline const QString Exclusao = QStringLiteral("E");
inline const QString Processamento = QStringLiteral("P");

// Number formatting into fixed widths: formats the value, then puts blanks in front until the
// text is `largura` long; a longer result is not cut.
void formata_numero(int largura, int tipo, QString& saida, double valor);
void formata_valor(int largura, QString& saida, double valor);
void formata_2_decimais(int largura, QString& saida, double valor);
void formata_3_decimais(int largura, QString& saida, double valor);
void formata_1_decimal(int largura, QString& saida, double valor);
void formata_milhar_1_decimal(int largura, QString& saida, double valor);
void formata_milhar(int largura, QString& saida, double valor);
void formata_inteiro(int largura, QString& saida, double valor);

// Formats like the "#,##0.00" family of patterns: `decimals` digits after "." and, when asked,
// "," between thousands. Rounds half away from zero.
QString formatFloat(double valor, int decimals, bool thousands);

QString preenche_zeros(const QString& texto, int largura);
QString ajusta_texto(const QString& texto, int largura);
// "1".."12" -> the 9-character month name; anything else -> 9 blanks.
QString nome_do_mes(const QString& mes);
// A date as text in a Qt date format (the program's own by default): the usual day/month/year is
// written directly, since reports write it for every row. An invalid date gives an empty text.
QString texto_data(const QDate& data, const QString& formato = formato_data);

// The one confirmation dialog of the program (OK/Cancel); true only on OK.
bool confirma_operacao(const QString& operacao);
// The question confirma_operacao asks for an operation code.
QString pergunta_operacao(const QString& operacao);

// Reads one key of the configuration file; empty when absent.
QString le_parametro_ini(const QString& secao, const QString& chave);

bool valida_codigos_impressora(const QString& spec);
QString converte_codigos_impressora(const QString& spec);
// Validates then converts a spec the way start-up stores it: empty for an empty or invalid spec,
// else the converted characters between two apostrophes, cut to 30 characters.
QString codigos_de_configuracao(const QString& spec);

} // namespace generic
