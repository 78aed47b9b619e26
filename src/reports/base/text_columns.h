#pragma once

#include "core/fixed.h"

#include <QString>
#include <initializer_list>

// Fixed-width pieces of text report lines: numbers right-aligned in a field of a minimum width
// (a longer number is kept whole and pushes the rest of the line on), texts fitted to a width.
namespace reports::text {

QString milhar(Fixed value, int width);   // "#,##0"
QString milhar1(Fixed value, int width);  // "#,##0.0"
QString valor(Fixed value, int width);    // "#,##0.00"
QString decimal1(Fixed value, int width); // "#0.0"
QString decimal2(Fixed value, int width); // "#0.00"
QString inteiro(qint64 value, int width); // "#0"
// milhar, milhar1, valor, decimal1 and decimal2 put at the end of a line being built, without a
// string made per number.
void appendMilhar(QString& line, Fixed value, int width = 0);
void appendMilhar1(QString& line, Fixed value, int width);
void appendValor(QString& line, Fixed value, int width);
void appendDecimal1(QString& line, Fixed value, int width);
void appendDecimal2(QString& line, Fixed value, int width);
QString fit(const QString& text, int width); // ajusta_texto
QString blanks(int count);
// fit and blanks put at the end of a line being built, without a string made per piece.
void appendFit(QString& line, QStringView text, int width);
void appendBlanks(QString& line, int count);
// A column of a line being built: the text fitted to its width and the blank before the next.
void appendColumn(QString& line, QStringView text, int width);
// A CHAR(width) column as a server that pads it gives it back: cut or padded to its width.
QString asChar(const QString& text, int width);
// A heading line with each word starting at its column (counted from 1).
struct Heading {
    const char* text;
    int column;
};
QString placed(std::initializer_list<Heading> words);
// The page number as the headers print it: at least four digits.
QString pageNumber(int page);

// Ratios of the consumption figures, zero unless both terms are above zero.
Fixed ratio(Fixed dividend, Fixed divisor);
Fixed percent(Fixed part, Fixed whole); // part x 100 / whole

} // namespace reports::text
