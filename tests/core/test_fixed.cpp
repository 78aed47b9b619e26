/*
 * Pins down the behaviour of Fixed, a decimal number held as a signed 64-bit count of
 * ten-thousandths, so that 1.5 has the raw value 15000. The tests are table-driven: a function
 * ending in _data fills rows, and Qt Test calls the slot of the same name once for each row, which
 * fetches its columns and compares. The first tables cover text in and out, arithmetic, and
 * conversion from database values. Later ones cover the ends of the range, where an operation must
 * throw FixedOverflow and not wrap, and the question whether a value fits a NUMERIC column.
 * Rounding is half away from zero throughout.
 */
#include "core/fixed.h"
#include "test_registry.h"

#include <QtTest>

// Qt Test finds the tests through the private slots, so a new test has to be declared here. A slot
// ending in _data is not run as a test but supplies the rows for its partner, and the two names
// must match exactly. The object holds no fields, so no test depends on what another one left
// behind.
class TestFixed : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void toText_data();
    void toText();
    void arithmetic_data();
    void arithmetic();
    void fromVariant_data();
    void fromVariant();
    void sumsDoNotDrift();
    void fromDoubleAsTyped_data();
    void fromDoubleAsTyped();
    void limits_data();
    void limits();
    void boundAsDecimalText();
    void fitsColumn_data();
    void fitsColumn();
};

// The raw column is the expected value times 10000: "1234.5678" gives 12345678. In rows with ok
// false, raw is only a filler, since the test then expects the target to keep its earlier value.
void TestFixed::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("raw");
    QTest::newRow("four decimals") << "1234.5678" << true << 12345678LL;
    QTest::newRow("negative") << "-0.5" << true << -5000LL;
    QTest::newRow("plus sign") << "+2" << true << 20000LL;
    QTest::newRow("integer") << "12" << true << 120000LL;
    // A lone comma counts as the decimal point. The "grouped" row further down sets the limit:
    // "1,234.5" has both marks, so the comma is not taken as a thousands separator and the text is
    // refused.
    QTest::newRow("comma as point") << "1,5" << true << 15000LL;
    QTest::newRow("leading point") << ".5" << true << 5000LL;
    QTest::newRow("trailing point") << "3." << true << 30000LL;
    QTest::newRow("blanks around") << "  7  " << true << 70000LL;
    // Leading zeros must not count towards the size limit. The text has more whole digits than the
    // largest value, which has fifteen, yet it is only 7.5.
    QTest::newRow("leading zeros") << "0000000000000000007.5" << true << 75000LL;
    // The fifth decimal decides the rounding. 0.00005 is half of the smallest step and goes to raw
    // 1, its negative goes to -1, and 0.000049999 falls to 0. A carry may run through the whole
    // number, as in 9.99995, which becomes 10.0000 or raw 100000.
    QTest::newRow("half rounds up") << "0.00005" << true << 1LL;
    QTest::newRow("half away from zero") << "-0.00005" << true << -1LL;
    QTest::newRow("below half") << "0.000049999" << true << 0LL;
    QTest::newRow("carry") << "9.99995" << true << 100000LL;
    QTest::newRow("exponent") << "1e3" << true << 10000000LL;
    // The top of a signed 64-bit integer read as ten-thousandths. The next row is one step higher
    // and must be refused, not clamped or wrapped.
    QTest::newRow("largest") << "922337203685477.5807" << true << 9223372036854775807LL;
    QTest::newRow("overflow refused") << "922337203685477.5808" << false << 0LL;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("sign alone") << "-" << false << 0LL;
    QTest::newRow("two points") << "1.2.3" << false << 0LL;
    QTest::newRow("grouped") << "1,234.5" << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
    QTest::newRow("two signs") << "+-1" << false << 0LL;
    // These are the full-width forms of 1 and 2. Unicode classes them as digits, so a parser built
    // on QChar::isDigit would accept them; only the ASCII digits may pass.
    QTest::newRow("non-ASCII digits") << QStringLiteral("\uff11\uff12") << false << 0LL;
}

void TestFixed::parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, raw);
    // Starts from a value that no row expects. A default Fixed is zero, which would hide the
    // difference between a parse that wrote 0, as "below half" demands, and one that wrote
    // nothing.
    Fixed f = Fixed::fromRaw(-42);
    QCOMPARE(Fixed::parse(text, &f), ok);
    QCOMPARE(f.raw(), ok ? raw : -42LL); // untouched on failure
}

// Rounding on output follows the same rule as parsing: raw 1250 is 0.125 and prints as 0.13 with
// two decimals, while raw 1249 prints as 0.12.
void TestFixed::toText_data() {
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.125 two decimals") << 1250LL << 2 << "0.13";
    QTest::newRow("-0.125 two decimals") << -1250LL << 2 << "-0.13";
    QTest::newRow("0.1249 two decimals") << 1249LL << 2 << "0.12";
    QTest::newRow("2.5 no decimals") << 25000LL << 0 << "3";
    QTest::newRow("-2.5 no decimals") << -25000LL << 0 << "-3";
    // The sign has to be decided after rounding. Raw -40 is -0.004, which rounds to zero at two
    // decimals, and a sign taken from the raw value would print "-0.00".
    QTest::newRow("-0.004 two decimals no minus") << -40LL << 2 << "0.00";
    QTest::newRow("-0.0001 four") << -1LL << 4 << "-0.0001";
    QTest::newRow("999.995 carries") << 9999950LL << 2 << "1000.00";
    // Asking for more than the four decimals kept pads with zeros and must not scale the value:
    // raw 15000 with six decimals is "1.500000".
    QTest::newRow("more decimals than kept") << 15000LL << 6 << "1.500000";
    QTest::newRow("default four") << 10001LL << 4 << "1.0001";
}

void TestFixed::toText() {
    QFETCH(qlonglong, raw);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Fixed::fromRaw(raw).toString(decimals), expected);
}

// Operands and results are texts, so each row reads as the sum it checks. Expected texts carry
// four decimals because the test prints with toString's default.
void TestFixed::arithmetic_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    QTest::newRow("product") << "1.5" << QChar(u'*') << "2.25"
                             << "3.3750";
    // Multiplying two raw values gives a result scaled by 10000 twice, so one factor has to be
    // divided out with rounding. Here 1 times 5000 is 5000, exactly half of 10000, and goes up to
    // raw 1. With 0.4999 the product is 4999 and falls to 0.
    QTest::newRow("product rounds half up") << "0.0001" << QChar(u'*') << "0.5"
                                            << "0.0001";
    QTest::newRow("product rounds half away") << "-0.0001" << QChar(u'*') << "0.5"
                                              << "-0.0001";
    QTest::newRow("product below half") << "0.0001" << QChar(u'*') << "0.4999"
                                        << "0.0000";
    QTest::newRow("litres times price") << "123.456" << QChar(u'*') << "5.8299"
                                        << "719.7361";
    // The result fits easily but the step before it does not: raw 999999999999 times raw 10000000
    // is about 1.0e19, above the signed 64-bit limit of about 9.22e18. The multiplication
    // therefore needs a wider intermediate than the stored type.
    QTest::newRow("large product") << "99999999.9999" << QChar(u'*') << "1000"
                                   << "99999999999.9000";
    QTest::newRow("quotient") << "10" << QChar(u'/') << "3"
                              << "3.3333";
    // Negative quotients must round on their magnitude. Two thirds is 0.66666 and so on, giving
    // 0.6667, and -2 / 3 must mirror it as -0.6667 where truncation would give -0.6666.
    QTest::newRow("quotient rounds") << "2" << QChar(u'/') << "3"
                                     << "0.6667";
    QTest::newRow("negative quotient") << "-2" << QChar(u'/') << "3"
                                       << "-0.6667";
    QTest::newRow("both negative") << "-2" << QChar(u'/') << "-3"
                                   << "0.6667";
    QTest::newRow("km per litre") << "1234.5" << QChar(u'/') << "321.25"
                                  << "3.8428";
    // Division by zero is defined as zero and raises no error, unlike a quotient that is too
    // large, which throws FixedOverflow in the limits test.
    QTest::newRow("by zero gives zero") << "1" << QChar(u'/') << "0"
                                        << "0.0000";
    QTest::newRow("sum") << "0.1" << QChar(u'+') << "0.2"
                         << "0.3000";
    QTest::newRow("difference") << "0.1" << QChar(u'-') << "0.3"
                                << "-0.2000";
}

// Both operands go through Fixed::parse first, and QVERIFY stops the row if either text is
// refused, so a mistyped row cannot pass as a calculation on zeros.
void TestFixed::arithmetic() {
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    Fixed x, y;
    QVERIFY(Fixed::parse(a, &x));
    QVERIFY(Fixed::parse(b, &y));
    Fixed r;
    switch (op.unicode()) {
    case u'*':
        r = x * y;
        break;
    case u'/':
        r = x / y;
        break;
    case u'+':
        r = x + y;
        break;
    // Subtraction is the default branch, so a row with an operator not listed above would be
    // calculated as a difference. A new operator needs its own case.
    default:
        r = x - y;
    }
    QCOMPARE(r.toString(), expected);
}

// The scale column is the number of decimals to round to, but raw stays in ten-thousandths
// whatever the scale. So 2.675 at scale 2 becomes 2.68 and is expected as 26800, not 268.
void TestFixed::fromVariant_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<qlonglong>("raw");
    QTest::newRow("double 0.1") << QVariant(0.1) << 4 << 1000LL;
    QTest::newRow("double noise") << QVariant(0.1 + 0.2) << 4 << 3000LL;
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 requires the decimal digits to be recovered before rounding.
    QTest::newRow("double 2.675 to 2") << QVariant(2.675) << 2 << 26800LL;
    QTest::newRow("double 1.00005") << QVariant(1.00005) << 4 << 10001LL;
    QTest::newRow("double negative half") << QVariant(-2.5) << 0 << -30000LL;
    QTest::newRow("double tiny") << QVariant(1e-9) << 4 << 0LL;
    QTest::newRow("double large") << QVariant(12345678901.2345) << 4 << 123456789012345LL;
    QTest::newRow("float") << QVariant(0.5f) << 4 << 5000LL;
    QTest::newRow("text") << QVariant(QStringLiteral("12.34567")) << 4 << 123457LL;
    QTest::newRow("text scale 1") << QVariant(QStringLiteral("12.35")) << 1 << 124000LL;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 3.5 ")) << 4 << 35000LL;
    QTest::newRow("text exponent") << QVariant(QStringLiteral("1.5e-3")) << 4 << 15LL;
    QTest::newRow("negative text exponent") << QVariant(QStringLiteral("-1.5E-3")) << 4 << -15LL;
    QTest::newRow("double negative half away") << QVariant(-1234.56785) << 4 << -12345679LL;
    // Eleven whole digits and four decimals make fifteen significant digits, as many as a double
    // is sure to carry through from decimal text and back.
    QTest::newRow("double of fifteen digits")
        << QVariant(98765432109.8765) << 4 << 987654321098765LL;
    // Nothing to read means zero here: empty text, text that is not a number, an invalid QVariant
    // and a null one with a type all give raw 0. A number that is out of range is treated
    // differently and throws, as the limits rows show.
    QTest::newRow("empty text") << QVariant(QString()) << 4 << 0LL;
    QTest::newRow("bad text") << QVariant(QStringLiteral("abc")) << 4 << 0LL;
    QTest::newRow("int") << QVariant(-3) << 4 << -30000LL;
    QTest::newRow("long long") << QVariant(qlonglong(7)) << 0 << 70000LL;
    QTest::newRow("null") << QVariant() << 4 << 0LL;
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<double>()) << 4 << 0LL;
}

void TestFixed::fromVariant() {
    QFETCH(QVariant, value);
    QFETCH(int, scale);
    QFETCH(qlonglong, raw);
    QCOMPARE(Fixed::fromVariant(value, scale).raw(), raw);
}

// Each 0.1 becomes exactly raw 1000, so a thousand additions give raw 1000000, which is 100.0000.
// Adding doubles would gather a little binary error at each step. The sum also relies on a default
// Fixed starting at zero.
void TestFixed::sumsDoNotDrift() {
    Fixed total;
    for (int i = 0; i < 1000; ++i)
        total += Fixed::fromDouble(0.1);
    QCOMPARE(total.toString(), QStringLiteral("100.0000"));
}

// The largest value is 922337203685477.5807; one step past it, in any operation, is an error.
// A double read from the database is taken as it was typed, its 15 significant digits rounded
// half away from zero to four places: the short decimals of nearly every value, those with more
// places, sums off by their last bit, the edges of the short values' range and past it.
void TestFixed::fromDoubleAsTyped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tenth") << 0.1 << "0.1000";
    QTest::newRow("litres") << 27.78 << "27.7800";
    QTest::newRow("below its binary value") << 2.675 << "2.6750";
    QTest::newRow("smallest place") << -0.0001 << "-0.0001";
    // A double keeps the sign of zero, but the integer behind Fixed has no negative zero, so no
    // minus may appear.
    QTest::newRow("negative zero") << -0.0 << "0.0000";
    QTest::newRow("half of the smallest place") << 0.00005 << "0.0001";
    QTest::newRow("half of the smallest place, negative") << -0.00005 << "-0.0001";
    QTest::newRow("fifth place up") << 1.00005 << "1.0001";
    QTest::newRow("fifth place") << 1.23456 << "1.2346";
    QTest::newRow("sum off by its last bit") << 0.1 + 0.2 << "0.3000";
    QTest::newRow("many places") << 123456.78901234 << "123456.7890";
    QTest::newRow("tiny") << 1e-20 << "0.0000";
    // Eleven whole digits are the most that leave room for four decimals within fifteen
    // significant digits. The next two rows have twelve, which leaves three decimals, so values on
    // both sides of that edge are covered.
    QTest::newRow("eleven whole digits") << 99999999999.9999 << "99999999999.9999";
    QTest::newRow("twelve whole digits") << 100000000000.5 << "100000000000.5000";
    QTest::newRow("twelve whole digits, negative") << -123456789012.25 << "-123456789012.2500";
}

// Checks the direct conversion and the one through QVariant against the same text, so that the two
// ways of reading a double cannot come to differ.
void TestFixed::fromDoubleAsTyped() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Fixed::fromDouble(value).toString(4), expected);
    QCOMPARE(Fixed::fromVariant(QVariant(value), 4).toString(4), expected);
}

// The operation column names the branch that limits() takes. Column b is the second operand, or
// the number of decimals for the two rounding operations, and stays empty where there is just one
// input.
void TestFixed::limits_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected"); // "overflow" when refused
    const char* max = "922337203685477.5807";
    const char* min = "-922337203685477.5808";
    QTest::newRow("text at the top") << "text" << max << "" << max;
    QTest::newRow("text past the top") << "text"
                                       << "922337203685477.5808"
                                       << ""
                                       << "overflow";
    QTest::newRow("text of 20 digits") << "text"
                                       << "12345678901234567890"
                                       << ""
                                       << "overflow";
    // Whole units are multiplied by 10000. 922337203685477 becomes raw 9223372036854770000, just
    // under the top of 9223372036854775807, and one unit more gives 9223372036854780000, which is
    // past it.
    QTest::newRow("units at the top") << "units"
                                      << "922337203685477"
                                      << ""
                                      << "922337203685477.0000";
    QTest::newRow("units past the top") << "units"
                                        << "922337203685478"
                                        << ""
                                        << "overflow";
    QTest::newRow("double in range") << "double"
                                     << "123456789.25"
                                     << ""
                                     << "123456789.2500";
    QTest::newRow("double past the top") << "double"
                                         << "1e15"
                                         << ""
                                         << "overflow";
    // Infinity and not-a-number have no raw value. Converting them to an integer directly is
    // undefined in C++, so they have to be caught before the cast.
    QTest::newRow("double infinite") << "double"
                                     << "inf"
                                     << ""
                                     << "overflow";
    QTest::newRow("double not a number") << "double"
                                         << "nan"
                                         << ""
                                         << "overflow";
    QTest::newRow("database text past the top") << "variant"
                                                << "1e20"
                                                << ""
                                                << "overflow";
    QTest::newRow("database double past the top") << "variant double"
                                                  << "1e300"
                                                  << ""
                                                  << "overflow";
    QTest::newRow("sum at the top") << "+"
                                    << "922337203685477.5806"
                                    << "0.0001" << max;
    QTest::newRow("sum past the top") << "+" << max << "0.0001"
                                      << "overflow";
    QTest::newRow("difference past the bottom") << "-" << min << "0.0001"
                                                << "overflow";
    QTest::newRow("negation of the bottom") << "neg" << min << ""
                                            << "overflow";
    // Multiplying by 1 must give back the top unchanged, although the raw product before scaling
    // down is 10000 times too large for 64 bits. An overflow check has to look at the scaled
    // result, not at that intermediate.
    QTest::newRow("product at the top") << "*" << max << "1" << max;
    QTest::newRow("product past the top") << "*" << max << "1.0001"
                                          << "overflow";
    QTest::newRow("product of two large") << "*"
                                          << "100000000"
                                          << "100000000"
                                          << "overflow";
    QTest::newRow("quotient past the top") << "/" << max << "0.5"
                                           << "overflow";
    QTest::newRow("running sum past the top") << "+=" << max << "1"
                                              << "overflow";
    // Rounding and negation near the ends: an error, never a value wrapped round to the other
    // sign (the bottom itself has no positive counterpart).
    QTest::newRow("rounding past the top") << "round"
                                           << "922337203685477.58"
                                           << "1"
                                           << "overflow";
    QTest::newRow("rounding at the top") << "round"
                                         << "922337203685477.48"
                                         << "1"
                                         << "922337203685477.5000";
    QTest::newRow("rounding past the bottom") << "round raw"
                                              << "-9223372036854775808"
                                              << "0"
                                              << "overflow";
    QTest::newRow("rounding a negative") << "round"
                                         << "-922337203685477.45"
                                         << "1"
                                         << "-922337203685477.5000";
    // Rounding takes a 64-bit shortcut for values up to half the range: the same either side.
    QTest::newRow("rounding below half the range") << "round raw"
                                                   << "4611686018427387902"
                                                   << "0"
                                                   << "461168601842739.0000";
    QTest::newRow("rounding above half the range") << "round raw"
                                                   << "4611686018427387904"
                                                   << "0"
                                                   << "461168601842739.0000";
    QTest::newRow("rounding a negative below half the range") << "round raw"
                                                              << "-4611686018427387902"
                                                              << "2"
                                                              << "-461168601842738.7900";
    // Built from the raw number, so the bottom reaches the minus operator without passing through
    // parse.
    QTest::newRow("negation of the raw bottom") << "neg raw"
                                                << "-9223372036854775808"
                                                << ""
                                                << "overflow";
    // Printing the bottom cannot begin by negating it in 64 bits, because 9223372036854775808 does
    // not fit there. The digits have to come from an unsigned or wider magnitude.
    QTest::newRow("text of the raw bottom") << "raw"
                                            << "-9223372036854775808"
                                            << "" << min;
}

void TestFixed::limits() {
    QFETCH(QString, operation);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    // Turns a refused text into the same exception the operators throw, so refusal by parse and
    // overflow in a calculation both end as "overflow" in the result.
    const auto parsed = [](const QString& text) {
        Fixed f;
        if (!Fixed::parse(text, &f))
            throw FixedOverflow();
        return f;
    };
    QString result;
    try {
        Fixed r;
        if (operation == u"text")
            r = parsed(a);
        else if (operation == u"units")
            r = Fixed::fromInt(a.toLongLong());
        else if (operation == u"double")
            r = Fixed::fromDouble(a == u"inf" ? qInf() : a == u"nan" ? qQNaN() : a.toDouble());
        else if (operation == u"variant")
            r = Fixed::fromVariant(QVariant(a));
        else if (operation == u"variant double")
            r = Fixed::fromVariant(QVariant(a.toDouble()));
        else if (operation == u"+")
            r = parsed(a) + parsed(b);
        else if (operation == u"-")
            r = parsed(a) - parsed(b);
        else if (operation == u"neg")
            r = -parsed(a);
        else if (operation == u"raw")
            r = Fixed::fromRaw(a.toLongLong());
        else if (operation == u"neg raw")
            r = -Fixed::fromRaw(a.toLongLong());
        else if (operation == u"round")
            r = parsed(a).rounded(b.toInt());
        else if (operation == u"round raw")
            r = Fixed::fromRaw(a.toLongLong()).rounded(b.toInt());
        else if (operation == u"*")
            r = parsed(a) * parsed(b);
        else if (operation == u"/")
            r = parsed(a) / parsed(b);
        else {
            // Reached by "+=", and by any operation name not matched above. The addition is made
            // in place on r, so the compound operator is tested apart from the binary one.
            r = parsed(a);
            r += parsed(b);
        }
        result = r.toString();
    } catch (const FixedOverflow&) {
        result = QStringLiteral("overflow");
    }
    QCOMPARE(result, expected);
}

// Trailing zeros are dropped in the bound text: 40.5, -40 and 0, where toString would print
// 40.5000, -40.0000 and 0.0000. The first value has eighteen digits, more than a double can hold
// exactly, so the text form matters.
void TestFixed::boundAsDecimalText() {
    // Bound as text, the value reaches the NUMERIC column digit for digit.
    QCOMPARE(Fixed::fromRaw(123456789012345678).toVariant(),
             QVariant(QStringLiteral("12345678901234.5678")));
    QCOMPARE(Fixed::fromDouble(40.5).toVariant(), QVariant(QStringLiteral("40.5")));
    QCOMPARE(Fixed::fromInt(-40).toVariant(), QVariant(QStringLiteral("-40")));
    QCOMPARE(Fixed().toVariant(), QVariant(QStringLiteral("0")));
    QCOMPARE(Fixed::fromVariant(QVariant(QStringLiteral("12345678901234.5678"))).raw(),
             123456789012345678LL);
    // A Fixed stored directly in a QVariant has to come back with its raw value. It must not fall
    // into the branch for unreadable content, which gives zero.
    QCOMPARE(Fixed::fromVariant(QVariant::fromValue(Fixed::fromRaw(-5))).raw(), -5LL);
}

// A NUMERIC(p,s) column takes a value when, rounded to s decimals, it has at most p - s whole
// digits, as the servers judge it.
void TestFixed::fitsColumn_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("fits");
    QTest::newRow("six whole digits") << "999999" << 6 << 0 << true;
    QTest::newRow("seven whole digits") << "1000000" << 6 << 0 << false;
    // The value is rounded to the column's scale before its digits are counted: 999999.5 becomes
    // 1000000, seven digits where six are allowed, while 999999.4 becomes 999999 and fits.
    QTest::newRow("rounds up past the digits") << "999999.5" << 6 << 0 << false;
    QTest::newRow("rounds down within") << "999999.4" << 6 << 0 << true;
    QTest::newRow("negative within") << "-999999" << 6 << 0 << true;
    QTest::newRow("negative past") << "-999999.5" << 6 << 0 << false;
    QTest::newRow("litres of a card file") << "99999999.9" << 6 << 0 << false;
    // Precision 12 with scale 1 leaves eleven whole digits. 99999999999.94 rounds to 99999999999.9
    // and fits, but .95 carries to 100000000000.0, which needs twelve.
    QTest::newRow("one decimal column") << "99999999999.94" << 12 << 1 << true;
    QTest::newRow("one decimal column, rounded past") << "99999999999.95" << 12 << 1 << false;
    QTest::newRow("four decimals, eleven digits") << "99999999999.9999" << 15 << 4 << true;
    QTest::newRow("four decimals, twelve digits") << "100000000000" << 15 << 4 << false;
    QTest::newRow("the type's top in a wide column") << "922337203685477.5807" << 20 << 4 << true;
    QTest::newRow("the type's top in 14 whole digits")
        << "922337203685477.5807" << 18 << 4 << false;
    // Rounded to no decimals this is 922337203685478, more than a Fixed can hold, yet it has
    // fifteen digits and the column takes twenty. The answer must be true, so fits() cannot simply
    // call rounded(), which throws at this point.
    QTest::newRow("the type's top rounded") << "922337203685477.5807" << 20 << 0 << true;
    // Precision equal to scale leaves no whole digits. The zero before the point does not count as
    // one, so 0.5 fits.
    QTest::newRow("zero in a column of no whole digits") << "0.5" << 1 << 1 << true;
}

void TestFixed::fitsColumn() {
    QFETCH(QString, value);
    QFETCH(int, precision);
    QFETCH(int, scale);
    QFETCH(bool, fits);
    Fixed f;
    QVERIFY(Fixed::parse(value, &f));
    QCOMPARE(f.fits(precision, scale), fits);
}

// The moc output is included below because a class with Q_OBJECT is defined in a source file,
// where moc's code must be compiled after the class definition.
DARVO_TEST(TestFixed)
#include "test_fixed.moc"
