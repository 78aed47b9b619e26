/*
 * Formats numbers, texts and dates for fixed-width columns, asks the user to confirm operations
 * and converts printer control specs. formatFloat rounds and groups on decimal text; the formata_
 * functions choose its decimals and grouping and pad the result on the left. A printer spec must
 * pass valida_codigos_impressora before converte_codigos_impressora, which does not check it
 * again; codigos_de_configuracao keeps that order for the values readConfiguration stores.
 */
#include "core/generic.h"

#include "core/dialogs.h"
#include "core/ini_file.h"

#include <QStringDecoder>
#include <QStringList>
#include <cmath>

namespace generic {

namespace {

// Text wider than the column is returned whole: a large number pushes the column out rather than
// losing digits.
QString padLeft(const QString& s, int width) {
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

// Splits a spec at "+" into its tokens, trimmed and cut to 10 characters, empty ones dropped.
QStringList tokens(const QString& spec) {
    QStringList out;
    for (const QString& part : spec.split(u'+')) {
        // The cut leaves a # code at most nine digits, which always fit the qlonglong used in the
        // conversion. A quoted literal longer than ten characters, quotes included, loses its
        // closing quote here.
        const QString t = part.trimmed().left(10);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// The character that is written to the printer as the byte `code`: texts go out in
// Windows-1252, whose upper half is not Latin-1.
QString codeCharacter(int code) {
    if (code < 0x80)
        return QString(QChar(char16_t(code)));
    // Byte 0x80 becomes the euro sign U+20AC here, not the control character U+0080. If the
    // decoder is unavailable or yields no single character, the code itself serves as the
    // character.
    QStringDecoder cp1252("windows-1252");
    const char byte = char(code);
    const QString c = cp1252.isValid() ? cp1252.decode(QByteArrayView(&byte, 1)) : QString();
    return c.size() == 1 ? c : QString(QChar(char16_t(code)));
}

} // namespace

// Example: 1234.565 with two decimals and grouping keeps the digits 123456, the next digit 5
// raises them to 123457, and point and comma go back in as 1,234.57.
QString formatFloat(double valor, int decimals, bool thousands) {
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // 15 significant digits, as the platform's float formatting keeps, then rounding half away
    // from zero on the decimal text (so 0.125 with two decimals gives 0.13).
    QString t = QString::number(valor, 'g', 15);
    // An exponent form, as for 1e15 or 0.00001, could not be split at the point below, so it is
    // written out in full.
    if (t.contains(u'e'))
        t = QString::number(valor, 'f', 15);
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    const QString intPart = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    QString kept = intPart + frac.left(decimals).leftJustified(decimals, u'0');
    if (frac.size() > decimals && frac.at(decimals) >= u'5') {
        // The carry runs over the digits with the point left out: 9.995 with two decimals keeps
        // 999, which turns into 000 and then 1000. Counting the decimals from the right afterwards
        // gives 10.00.
        qsizetype i = kept.size() - 1;
        for (; i >= 0 && kept[i] == u'9'; --i)
            kept[i] = u'0';
        if (i < 0)
            kept.prepend(u'1');
        else
            kept[i] = QChar(kept[i].unicode() + 1);
    }
    QString whole = kept.left(kept.size() - decimals);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (thousands)
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, u',');
    QString result = decimals > 0 ? whole + u'.' + kept.right(decimals) : whole;
    // A value that rounds to zero loses its sign: -0.001 with two decimals gives 0.00.
    const bool isZero = QString(kept).remove(u'0').isEmpty();
    return negative && !isZero ? u'-' + result : result;
}

// For 1 to 4, tipo is itself the number of decimals, with thousands grouped: width 10, tipo 2 and
// 1234.5 give two blanks and 1,234.50. An unknown tipo gives a column of blanks, since the cleared
// text is still padded.
void formata_numero(int largura, int tipo, QString& saida, double valor) {
    switch (tipo) {
    case 0:
        saida = formatFloat(valor, 0, false);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        saida = formatFloat(valor, tipo, true);
        break;
    default:
        saida.clear();
    }
    saida = padLeft(saida, largura);
}

void formata_valor(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 2, true).trimmed(), largura);
}

void formata_2_decimais(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 2, false), largura);
}

void formata_3_decimais(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 3, false), largura);
}

void formata_1_decimal(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 1, false), largura);
}

void formata_milhar_1_decimal(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 1, true), largura);
}

void formata_milhar(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 0, true), largura);
}

void formata_inteiro(int largura, QString& saida, double valor) {
    saida = padLeft(formatFloat(valor, 0, false), largura);
}

// Inner blanks go too, so "1 2" at width 5 gives 00012; longer text is not cut.
QString preenche_zeros(const QString& texto, int largura) {
    QString s = texto;
    s.remove(u' ');
    return s.size() >= largura ? s : QString(largura - s.size(), u'0') + s;
}

QString ajusta_texto(const QString& texto, int largura) {
    // Cutting comes before trimming, so leading blanks use up width: "  abcdef" at width 5 is cut
    // to "  abc" and ends as "abc" plus two blanks.
    return texto.left(largura).trimmed().leftJustified(largura, u' ');
}

QString nome_do_mes(const QString& mes) {
    static const QString table =
        QStringLiteral("        Janeiro  FevereiroMarco    Abril    Maio     "
                       "Junho    Julho    Agosto   Setembro Outubro  "
                       "Novembro Dezembro ");
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return QString(9, u' ');
    // Each name fills nine characters after eight leading blanks, so month 1 starts at 8 and month
    // 2 at 17. A changed name must keep its nine characters or the later months shift.
    return table.mid(m * 9 - 1, 9);
}

QString pergunta_operacao(const QString& operacao) {
    if (operacao == Inclusao)
        return QStringLiteral("Você Confirma a Inclusão ?");
    if (operacao == Alteracao)
        return QStringLiteral("Você Confirma a Alteração ?");
    if (operacao == Exclusao)
        return QStringLiteral("Você Confirma a Exclusão ?");
    if (operacao == Processamento)
        return QStringLiteral("Você Confirma o Processamento ?");
    // Any other text is taken as the question itself.
    return operacao;
}

bool confirma_operacao(const QString& operacao) {
    // With no windows the fallback provider answers Cancel, so the operation counts as not
    // confirmed.
    return dialogs::okCancel(pergunta_operacao(operacao));
}

QString le_parametro_ini(const QString& secao, const QString& chave) {
    IniFile ini;
    // A file that fails to load gives an empty text and no message.
    if (!ini.load(arquivo_configuracao))
        return {};
    return ini.value(secao, chave);
}

bool valida_codigos_impressora(const QString& spec) {
    if (spec.trimmed().isEmpty())
        return true;
    const QStringList list = tokens(spec);
    // More than ten tokens is refused rather than silently shortened.
    if (list.size() > 10)
        return false;
    for (const QString& t : list) {
        if (t.startsWith(u'#')) {
            if (t.size() < 2)
                return false;
            // Testing each digit refuses a sign, as in #-1, which toLongLong would accept.
            for (int i = 1; i < t.size(); ++i)
                if (t.at(i) < u'0' || t.at(i) > u'9')
                    return false;
            continue;
        }
        if (t.startsWith(u'"') && t.endsWith(u'"'))
            continue;
        return false;
    }
    return true;
}

// Expects a spec that passed valida_codigos_impressora: a token without # has its first and last
// characters dropped as quotes, whatever they are.
QString converte_codigos_impressora(const QString& spec) {
    QString out;
    if (spec.trimmed().isEmpty())
        return out;
    for (const QString& t : tokens(spec)) {
        if (t.startsWith(u'#')) {
            bool ok = false;
            const qlonglong n = t.mid(1).toLongLong(&ok);
            // Only the low byte counts, so #283 gives the same character as #27.
            if (ok)
                out += codeCharacter(int(n & 0xFF));
        } else {
            out += t.mid(1, t.size() - 2);
        }
    }
    return out.left(30);
}

// A blank spec and a refused one both give an empty text, without the apostrophes, so a caller
// cannot tell them apart.
QString codigos_de_configuracao(const QString& spec) {
    if (spec.trimmed().isEmpty() || !valida_codigos_impressora(spec))
        return {};
    return (u'\'' + converte_codigos_impressora(spec) + u'\'').left(30);
}

QString texto_data(const QDate& data, const QString& formato) {
    static const QString usual = QStringLiteral("dd/MM/yyyy");
    if (!data.isValid())
        return {};
    // One reckoning of the calendar for the three parts.
    int year = 0, month = 0, day = 0;
    data.getDate(&year, &month, &day);
    // The usual format is built by hand, without parsing the format text. Years outside 1 to 9999
    // do not fit its four digits and go to Qt, as other formats do.
    if (formato != usual || year < 1 || year > 9999)
        return data.toString(formato);
    const char16_t text[10] = {char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10),
                               u'/',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'/',
                               char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace generic
