/*
 * Tests the shared helper routines of the generic namespace and the way keyboard focus returns
 * after dialogs. Most tests are tables: a _data function fills rows, and the slot of the same name
 * runs once per row. The focus tests show real windows, and one of them drives a real message box
 * from a timer. Tests of questions and modal forms use ScriptedDialogs, which supplies the answer
 * or runs a handler in place of the user. Some tests change global settings of the namespace and
 * put the old values back at the end.
 */
#include "core/dialogs.h"
#include "core/generic.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace test_generic {
// Lets one table drive eight formatting routines: a row names the routine and numberFormatting()
// turns that into the call.
enum class Routine { Numero, Valor, Dois, Tres, Um, Milhar1, Milhar, Inteiro };
} // namespace test_generic

// Needed before a Routine can be a column type or be read with QFETCH, as both go through
// QVariant. The macro specialises a template in Qt's own scope, so it must stand at global level,
// which is why the namespace is closed and opened again around it.
Q_DECLARE_METATYPE(test_generic::Routine)

namespace test_generic {

using namespace generic;

class TestGeneric : public QObject {
    Q_OBJECT
private slots:
    void numberFormatting_data();
    void numberFormatting();
    void preencheZeros_data();
    void preencheZeros();
    void ajustaTexto_data();
    void ajustaTexto();
    void nomeDoMes_data();
    void nomeDoMes();
    void textoData_data();
    void textoData();
    void confirmaOperacao_data();
    void confirmaOperacao();
    void validaCodigos_data();
    void validaCodigos();
    void converteCodigos_data();
    void converteCodigos();
    void leParametroIni();
    void shortStringsCut();
    void focusComesBackAfterAMessage_data();
    void focusComesBackAfterAMessage();
    void focusComesBackAfterAModalForm();
};

namespace {

// A form of two fields, shown and active with the keyboard on the second.
struct TwoFields {
    // Must stay the first member. The fields below take its address as their parent while they are
    // being constructed, and as their parent it deletes them, so the plain pointers need no
    // delete.
    QWidget form;
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* second = new QLineEdit(&form);
    // Call once, right after construction, and go on only if it returns true. The wait comes
    // before setFocus because QApplication::focusWidget() reports a field only while its window is
    // active. False means that the window system never activated the form or that the focus went
    // elsewhere.
    bool activeOnSecond() {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(first);
        layout->addWidget(second);
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        second->setFocus();
        return QApplication::focusWidget() == second;
    }
};

} // namespace

void TestGeneric::focusComesBackAfterAMessage_data() {
    QTest::addColumn<bool>("owned");   // the box is given the form as its owner
    QTest::addColumn<bool>("refocus"); // the caller focuses the first field after the box
    QTest::newRow("no owner") << false << false;
    QTest::newRow("owned") << true << false;
    QTest::newRow("caller refocuses") << false << true;
}

// A real message box, closed as the user closes it: the form is active again and the keyboard is
// on the field it was on, or on the one the caller chose after the box.
void TestGeneric::focusComesBackAfterAMessage() {
    QFETCH(bool, owned);
    QFETCH(bool, refocus);
    TwoFields f;
    QVERIFY(f.activeOnSecond());
    QWidget& form = f.form;
    QLineEdit* first = f.first;
    QLineEdit* second = f.second;

    bool boxSeen = false;
    // Set up before the call that opens the box, because that call does not return until the box
    // is closed. The timer fires inside the box's own event loop, finds it as the active modal
    // widget and presses Return. If no box is up, boxSeen stays false and the check after the call
    // fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxSeen = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    dialogs::warning(QStringLiteral("Campo inválido"), owned ? &form : nullptr);
    QVERIFY(boxSeen);
    // Runs after the box has closed, as a caller would do on finding an invalid field. Whatever
    // gives the focus back to the second field must not override this later choice.
    if (refocus)
        first->setFocus();
    // Window activation arrives through events, so these checks keep the event loop running and
    // retry until they hold or time out. A plain comparison could look too early.
    QTRY_VERIFY(form.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), refocus ? first : second);
}

// A modal form (a preview, a picker) run through the seam: once it is closed, and even when the
// window system left the keyboard nowhere, the calling form is active again on its field.
void TestGeneric::focusComesBackAfterAModalForm() {
    TwoFields f;
    QVERIFY(f.activeOnSecond());
    QWidget& form = f.form;

    ScriptedDialogs scripted;
    bool ran = false;
    // Takes the place of the dialog's own modal loop. The dialog is really shown and activated, so
    // the form truly loses the keyboard, and accept() then hides it and sets the result that
    // execModal must pass on.
    scripted.onModal = [&](QDialog* dialog) {
        dialog->show();
        dialog->activateWindow();
        ran = QTest::qWaitForWindowActive(dialog);
        dialog->accept();
        // Stands for a window system that activates nothing after the dialog closes. Without it
        // the form might become active again by itself, and the test would not show that execModal
        // restores it.
        QApplication::setActiveWindow(nullptr);
        return dialog->result();
    };
    QDialog preview(&form);
    QCOMPARE(dialogs::execModal(&preview), int(QDialog::Accepted));
    QVERIFY(ran);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QTRY_COMPARE(QApplication::focusWidget(), f.second);
}

// Width is a minimum: shorter results are padded with blanks on the left and longer ones are kept
// whole, as "1,234.6" at width 3 shows. Kind matters only to Routine::Numero, and the other rows
// pass 0.
void TestGeneric::numberFormatting_data() {
    QTest::addColumn<Routine>("routine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, Routine r, int kind, int width, double v, const char* e) {
        QTest::newRow(name) << r << kind << width << v << QString::fromLatin1(e);
    };
    row("milhar_1_decimal padded", Routine::Milhar1, 0, 9, 1234.56, "  1,234.6");
    row("milhar_1_decimal not cut", Routine::Milhar1, 0, 3, 1234.56, "1,234.6");
    // Rounding comes before grouping. 999999.96 becomes 1000000.0 at one decimal, which gains a
    // digit and with it a second comma.
    row("milhar_1_decimal carries", Routine::Milhar1, 0, 0, 999999.96, "1,000,000.0");
    // For formata_numero the kinds 0 to 4 are the number of decimals. The kinds tried outside that
    // range, 7 and -1, give blanks of the full width and no number. Kind 0 also differs from 1 to
    // 4 in having no thousands separator.
    row("numero kind 7 blanks", Routine::Numero, 7, 5, 12.5, "     ");
    row("numero kind -1 blanks", Routine::Numero, -1, 3, 12.5, "   ");
    row("numero kind 0", Routine::Numero, 0, 6, 1234.5678, "  1235");
    row("numero kind 1", Routine::Numero, 1, 0, 1234.5678, "1,234.6");
    row("numero kind 2", Routine::Numero, 2, 10, 1234.5678, "  1,234.57");
    row("numero kind 3", Routine::Numero, 3, 0, 1234.5678, "1,234.568");
    row("numero kind 4", Routine::Numero, 4, 0, 1234.5678, "1,234.5678");
    row("2 decimais half up 0.125", Routine::Dois, 0, 0, 0.125, "0.13");
    row("2 decimais half away -0.125", Routine::Dois, 0, 0, -0.125, "-0.13");
    // The double nearest to 1.005 is slightly below it, so rounding the binary value would print
    // 1.00. The expected 1.01 means that the number is rounded as it is written in decimal.
    row("2 decimais 1.005 as written", Routine::Dois, 0, 0, 1.005, "1.01");
    // -0.004 rounds to zero at two decimals, and the minus must go before the padding is added, so
    // that the result is "0.00" filled to six characters.
    row("2 decimais tiny negative no minus", Routine::Dois, 0, 6, -0.004, "  0.00");
    row("2 decimais no grouping", Routine::Dois, 0, 0, 1234567.891, "1234567.89");
    row("2 decimais tiny", Routine::Dois, 0, 0, 1e-7, "0.00");
    row("valor carries into thousands", Routine::Valor, 0, 12, 999.995, "    1,000.00");
    row("valor negative", Routine::Valor, 0, 10, -1234.5, " -1,234.50");
    row("valor half away negative", Routine::Valor, 0, 0, -0.005, "-0.01");
    row("valor zero", Routine::Valor, 0, 5, 0.0, " 0.00");
    row("3 decimais", Routine::Tres, 0, 8, 2.0005, "   2.001");
    row("3 decimais zero", Routine::Tres, 0, 0, 0.0, "0.000");
    row("1 decimal", Routine::Um, 0, 0, 0.05, "0.1");
    row("1 decimal negative", Routine::Um, 0, 6, -10.25, " -10.3");
    row("milhar", Routine::Milhar, 0, 0, -1234567.4, "-1,234,567");
    row("milhar below a thousand", Routine::Milhar, 0, 4, 999.4, " 999");
    row("milhar large", Routine::Milhar, 0, 0, 1e12, "1,000,000,000,000");
    row("inteiro half away", Routine::Inteiro, 0, 5, -2.5, "   -3");
    row("inteiro -0.4 no minus", Routine::Inteiro, 0, 0, -0.4, "0");
    row("inteiro no grouping", Routine::Inteiro, 0, 0, 123456.0, "123456");
}

void TestGeneric::numberFormatting() {
    QFETCH(Routine, routine);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Starts with text that no row expects, so a routine that appends to its output, or leaves it
    // alone, fails the comparison.
    QString out = QStringLiteral("junk");
    // There is no default branch, so a routine added to the enum without a case leaves "junk" in
    // out and its rows fail.
    switch (routine) {
    case Routine::Numero:
        formata_numero(width, kind, out, value);
        break;
    case Routine::Valor:
        formata_valor(width, out, value);
        break;
    case Routine::Dois:
        formata_2_decimais(width, out, value);
        break;
    case Routine::Tres:
        formata_3_decimais(width, out, value);
        break;
    case Routine::Um:
        formata_1_decimal(width, out, value);
        break;
    case Routine::Milhar1:
        formata_milhar_1_decimal(width, out, value);
        break;
    case Routine::Milhar:
        formata_milhar(width, out, value);
        break;
    case Routine::Inteiro:
        formata_inteiro(width, out, value);
        break;
    }
    QCOMPARE(out, expected);
}

// Blanks are removed wherever they stand, then zeros are added on the left up to the width: "1 2"
// at width 4 becomes "12" and then "0012". Text longer than the width is returned whole, so
// callers cannot count on a fixed length.
void TestGeneric::preencheZeros_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank inside removed") << "1 2" << 4 << "0012";
    QTest::newRow("longer kept whole") << "12345" << 3 << "12345";
    QTest::newRow("blanks around") << " 7 " << 2 << "07";
    QTest::newRow("empty") << "" << 3 << "000";
    QTest::newRow("exact") << "123" << 3 << "123";
}

void TestGeneric::preencheZeros() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(preenche_zeros(text, width), expected);
}

void TestGeneric::ajustaTexto_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed then padded") << "  ABC  " << 5 << "ABC  ";
    QTest::newRow("cut") << "ABCDEFG" << 3 << "ABC";
    // Shows the order of the steps. " ABCDE" is first cut to " AB", then trimmed to "AB", then
    // padded to "AB ". Trimming first would give "ABC".
    QTest::newRow("cut before trim") << " ABCDE" << 3 << "AB ";
    QTest::newRow("blank at the cut") << "AB CDEF" << 3 << "AB ";
    QTest::newRow("empty") << "" << 4 << "    ";
}

void TestGeneric::ajustaTexto() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(ajusta_texto(text, width), expected);
}

// The result always has nine characters, the length of "Fevereiro", so shorter names are padded on
// the right. The month is read as a number, which makes "05" the same as "5". Anything that is not
// a month from 1 to 12 gives nine blanks and no error.
void TestGeneric::nomeDoMes_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << "1"
                       << "Janeiro  ";
    QTest::newRow("2") << "2"
                       << "Fevereiro";
    QTest::newRow("3 without cedilla") << "3"
                                       << "Marco    ";
    QTest::newRow("9") << "9"
                       << "Setembro ";
    QTest::newRow("11") << "11"
                        << "Novembro ";
    QTest::newRow("12") << "12"
                        << "Dezembro ";
    QTest::newRow("leading zero") << "05"
                                  << "Maio     ";
    QTest::newRow("0") << "0"
                       << "         ";
    QTest::newRow("13") << "13"
                        << "         ";
    QTest::newRow("not a number") << "x"
                                  << "         ";
}

void TestGeneric::nomeDoMes() {
    QFETCH(QString, month);
    QFETCH(QString, expected);
    QCOMPARE(nome_do_mes(month), expected);
}

void TestGeneric::textoData_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("usual") << QDate(2024, 3, 9) << "dd/MM/yyyy"
                           << "09/03/2024";
    QTest::newRow("last day") << QDate(9999, 12, 31) << "dd/MM/yyyy"
                              << "31/12/9999";
    QTest::newRow("year of three digits") << QDate(999, 1, 2) << "dd/MM/yyyy"
                                          << "02/01/0999";
    // Takes the expected text from QDate itself, so the row demands the same output as Qt for a
    // year of five digits without fixing what that output is.
    QTest::newRow("year after 9999")
        << QDate(10000, 5, 6) << "dd/MM/yyyy" << QDate(10000, 5, 6).toString("dd/MM/yyyy");
    QTest::newRow("invalid") << QDate() << "dd/MM/yyyy" << QString();
    QTest::newRow("another format") << QDate(2024, 3, 9) << "yyyy-MM-dd"
                                    << "2024-03-09";
}

void TestGeneric::textoData() {
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(texto_data(date, format), expected);
    // When the row's format equals the default one, the call without a format is checked too, so
    // the default argument and the explicit one cannot drift apart.
    if (format == formato_data)
        QCOMPARE(texto_data(date), date.isValid() ? date.toString(formato_data) : QString());
}

// The codes I, A, E and P choose a fixed question, and other text is shown to the user unchanged.
// The match is case-sensitive, so "i" is displayed as the question itself.
void TestGeneric::confirmaOperacao_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    QTest::newRow("I ok") << "I" << true << QStringLiteral("Você Confirma a Inclusão ?");
    QTest::newRow("A cancel") << "A" << false << QStringLiteral("Você Confirma a Alteração ?");
    QTest::newRow("E ok") << "E" << true << QStringLiteral("Você Confirma a Exclusão ?");
    QTest::newRow("P ok") << "P" << true << QStringLiteral("Você Confirma o Processamento ?");
    QTest::newRow("other text shown as is")
        << "Apagar o mês ?" << true << QStringLiteral("Apagar o mês ?");
    QTest::newRow("lower-case code is other text") << "i" << false << QStringLiteral("i");
}

void TestGeneric::confirmaOperacao() {
    QFETCH(QString, operation);
    QFETCH(bool, ok);
    QFETCH(QString, question);
    // The variable has the same name as the namespace. Names such as dialogs::Answer still
    // resolve, because the lookup of a name before :: ignores variables. The answer must be set
    // before confirma_operacao runs, as the question is asked inside that call.
    ScriptedDialogs dialogs;
    dialogs.answer(ok ? dialogs::Answer::Ok : dialogs::Answer::Cancel);
    QCOMPARE(confirma_operacao(operation), ok);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().text, question);
    QCOMPARE(dialogs.shown.first().buttons, dialogs::Buttons::OkCancel);
    QCOMPARE(dialogs.shown.first().icon, dialogs::Icon::Information);
}

// A specification is a list of tokens joined by +, each either # with digits or text in double
// quotes. Blanks around tokens and empty tokens are ignored, and a blank specification is valid.
// At most ten tokens are accepted.
void TestGeneric::validaCodigos_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blank") << "   " << true;
    QTest::newRow("#27+#15") << "#27+#15" << true;
    QTest::newRow("blanks around tokens") << " #27 +  \"x\" " << true;
    // The ten-character limit for a token includes both quotes. Eight inner letters put the
    // closing quote in tenth place, and nine put it in eleventh, where it is no longer found, so
    // the next row is refused.
    QTest::newRow("quoted 8 inner characters") << "\"ABCDEFGH\"" << true;
    QTest::newRow("closing quote beyond 10th") << "\"ABCDEFGHI\"" << false;
    QTest::newRow("27 without #") << "27" << false;
    QTest::newRow("27+15") << "27+15" << false;
    QTest::newRow("# alone") << "#" << false;
    QTest::newRow("# alone after a good one") << "#27+#" << false;
    QTest::newRow("# with a letter") << "#2a" << false;
    QTest::newRow("opening quote only") << "\"AB" << false;
    QTest::newRow("empty tokens ignored") << "#27++#15+" << true;
    QTest::newRow("ten tokens") << "#1+#2+#3+#4+#5+#6+#7+#8+#9+#10" << true;
    QTest::newRow("eleven tokens refused") << "#1+#2+#3+#4+#5+#6+#7+#8+#9+#10+#11" << false;
}

void TestGeneric::validaCodigos() {
    QFETCH(QString, spec);
    QFETCH(bool, valid);
    QCOMPARE(valida_codigos_impressora(spec), valid);
}

// The converted column holds the bare characters. The configured one holds the same text between
// apostrophes, or nothing at all when the specification is blank or invalid.
void TestGeneric::converteCodigos_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("converted");
    QTest::addColumn<QString>("configured"); // as start-up stores it
    QTest::newRow("#27+#15") << "#27+#15" << QStringLiteral("\x1b\x0f")
                             << QStringLiteral("'\x1b\x0f'");
    QTest::newRow("#65 then quoted A") << "#65+\"A\""
                                       << "AA"
                                       << "'AA'";
    // Only the low eight bits of a code are used: 321 is 256 + 65, which leaves 65, the letter A.
    QTest::newRow("low eight bits") << "#321"
                                    << "A"
                                    << "'A'";
    QTest::newRow("literal then CR") << "\"AB\" + #13"
                                     << "AB\r"
                                     << "'AB\r'";
    QTest::newRow("upper half is Windows-1252")
        << "#128" << QStringLiteral("\u20ac") << QStringLiteral("'\u20ac'");
    QTest::newRow("blank") << "  "
                           << ""
                           << "";
    QTest::newRow("invalid not configured") << "27+15"
                                            << ""
                                            << "";
    // Four tokens give 32 letters and both results stop at 30 characters. In the configured form
    // the opening apostrophe takes one of them, so 29 letters remain and the closing apostrophe is
    // lost.
    QTest::newRow("cut to 30") << "\"ABCDEFGH\"+\"ABCDEFGH\"+\"ABCDEFGH\"+\"ABCDEFGH\""
                               << "ABCDEFGHABCDEFGHABCDEFGHABCDEF"
                               << "'ABCDEFGHABCDEFGHABCDEFGHABCDE";
}

void TestGeneric::converteCodigos() {
    QFETCH(QString, spec);
    QFETCH(QString, converted);
    QFETCH(QString, configured);
    QCOMPARE(converte_codigos_impressora(spec), converted);
    QCOMPARE(codigos_de_configuracao(spec), configured);
}

// Section and key are matched without regard to case, blanks around the value are dropped, and
// quotes and commas in it are returned as written. A missing key, section or file gives an empty
// string.
void TestGeneric::leParametroIni() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("darvo.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[DataBase]\r\nHost = srv1 \r\n[Impressao]\r\nNormal=#27+\"A,B\"\r\n");
    // Closing writes the buffered text to disk, so the reader, which opens the file by its path,
    // sees all of it.
    f.close();
    const QString saved = arquivo_configuracao;
    arquivo_configuracao = path;
    QCOMPARE(le_parametro_ini(QStringLiteral("database"), QStringLiteral("HOST")),
             QStringLiteral("srv1"));
    QCOMPARE(le_parametro_ini(QStringLiteral("Impressao"), QStringLiteral("Normal")),
             QStringLiteral("#27+\"A,B\""));
    QCOMPARE(le_parametro_ini(QStringLiteral("Impressao"), QStringLiteral("Rota")), QString());
    QCOMPARE(le_parametro_ini(QStringLiteral("Outra"), QStringLiteral("Host")), QString());
    arquivo_configuracao = dir.filePath(QStringLiteral("missing.ini"));
    QCOMPARE(le_parametro_ini(QStringLiteral("DataBase"), QStringLiteral("Host")), QString());
    arquivo_configuracao = saved;
}

void TestGeneric::shortStringsCut() {
    const QString saved = cod_empresa;
    // The variable holds at most three characters, and assigning more keeps the first three
    // without an error. The old value is put back because the variable is global and later tests
    // would see the change.
    cod_empresa = QStringLiteral("12345");
    QCOMPARE(cod_empresa.str(), QStringLiteral("123"));
    cod_empresa = saved;
    QCOMPARE(mascara_data.str(), QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(quebra_de_pagina.str(), QString(QChar(12)));
}

// Stands inside the namespace so that the class name resolves, while the moc output is included
// after the closing brace, because the code moc writes for the class expects to be compiled at
// global level.
DARVO_TEST(TestGeneric)

} // namespace test_generic

#include "test_generic.moc"
