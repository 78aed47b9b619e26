#include "core/generic.h"
#include "lookups/lists.h"
#include "registry/shared/supplier_code.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QtTest>

namespace test_codes {

using namespace registry;

// The code fillings of the registry's fields: fleet numbers, suppliers, stock items, and who may
// correct a vehicle's km.
class TestCodes : public QObject {
    Q_OBJECT
private slots:
    void vehicleCode_data();
    void vehicleCode();
    void padOnly_data();
    void padOnly();
    void supplierCode_data();
    void supplierCode();
    void supplierBlankUnderEitherMask_data();
    void supplierBlankUnderEitherMask();
    void stockItemCode_data();
    void stockItemCode();
    void kmCorrectionUsers_data();
    void kmCorrectionUsers();
};

// A code is trimmed, filled with blanks to eight places and cut there. Where the company's name
// contains KOVA, a text made only of digits is filled with zeros on the left to seven places
// instead, so 12 becomes 0000012.
void TestCodes::vehicleCode_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString plain = QStringLiteral("VIACAO BOA VIAGEM");
    const QString kova = QStringLiteral("KOVA TRANSPORTES");
    QTest::newRow("plain number") << plain << "12"
                                  << "12      ";
    QTest::newRow("plain trimmed") << plain << "  12A "
                                   << "12A     ";
    QTest::newRow("plain cut at eight") << plain << "123456789"
                                        << "12345678";
    QTest::newRow("kova number") << kova << "12"
                                 << "0000012";
    QTest::newRow("kova blanks around") << kova << " 12 "
                                        << "0000012";
    QTest::newRow("kova letters") << kova << "12A"
                                  << "12A     ";
    // Eight digits are more than the seven that zeros fill up to. They stay whole, since the code
    // may have eight places.
    QTest::newRow("kova eight digits") << kova << "12345678"
                                       << "12345678";
    QTest::newRow("kova seven digits") << kova << "1234567"
                                       << "1234567";
    QTest::newRow("kova word inside") << QStringLiteral("EMPRESA KOVA SUL") << "7"
                                      << "0000007";
    // The sign makes this something other than digits only, so it takes the blanks, though a
    // conversion to a number would accept it.
    QTest::newRow("kova sign is not a number") << kova << "-5"
                                               << "-5      ";
    // Nothing typed stays empty. Seven zeros or eight blanks would look like a code.
    QTest::newRow("empty") << kova << ""
                           << "";
    QTest::newRow("blank") << plain << "   "
                           << "";
}

void TestCodes::vehicleCode() {
    QFETCH(QString, company);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(normaliseVehicleCode(typed, company), expected);
}

// The trimming and the cut at eight are those of vehicleCode(), but zeros are not put in for any
// number.
void TestCodes::padOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number stays unpadded by zeros") << "12"
                                                    << "12      ";
    QTest::newRow("trimmed") << " AB1 "
                             << "AB1     ";
    QTest::newRow("cut") << "ABCDEFGHIJ"
                         << "ABCDEFGH";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestCodes::padOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // Under this company the other function turns 12 into 0000012. The expected text ends in
    // blanks, which shows that padVehicleCode() does not look at the company.
    generic::nome_empresa = QStringLiteral("KOVA");
    QCOMPARE(padVehicleCode(typed), expected);
}

// The mask decides the shape: a capital letter, a dash and four digits, or six digits. Zeros are
// put before the digits typed, so "a-12  " gives A-0012 and "123" gives 000123.
void TestCodes::supplierCode_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // "<none>": blank, not looked up
    QTest::newRow("letter mask, lower case") << LetterSupplierMask << "a-12  "
                                             << "A-0012";
    QTest::newRow("letter mask, full") << LetterSupplierMask << "B-1234"
                                       << "B-1234";
    // Here the blanks come before the digit. They are dropped and zeros take their place.
    QTest::newRow("letter mask, one digit") << LetterSupplierMask << "C-   7"
                                            << "C-0007";
    // The dash belongs to the mask and not to the user, so a text with nothing else counts as
    // blank.
    QTest::newRow("letter mask, blank") << LetterSupplierMask << " -    "
                                        << "<none>";
    QTest::newRow("digit mask") << DigitSupplierMask << "12    "
                                << "000012";
    QTest::newRow("digit mask, three") << DigitSupplierMask << "123"
                                       << "000123";
    QTest::newRow("digit mask, blank") << DigitSupplierMask << "      "
                                       << "<none>";
}

void TestCodes::supplierCode() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const auto code = completeSupplierCode(typed, mask);
    QCOMPARE(code.value_or(QStringLiteral("<none>")), expected);
}

// supplierBlank() is not told the mask, so it has to take both a lone dash among blanks and blanks
// alone as empty.
void TestCodes::supplierBlankUnderEitherMask_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("letter mask literals") << " -    " << true;
    QTest::newRow("digit mask blanks") << "      " << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("letter code") << "A-0012" << false;
    QTest::newRow("digit code") << "000012" << false;
}

void TestCodes::supplierBlankUnderEitherMask() {
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(supplierBlank(text), blank);
}

// The code has two places for the division, two for the group and four for the item. Just the item
// is completed, so "3   " becomes 0003, while a blank division or group means that there is no
// code.
void TestCodes::stockItemCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // "<none>": not looked up
    QTest::newRow("short item part") << "01-02-3   "
                                     << "01-02-0003";
    QTest::newRow("full") << "01-02-1234"
                          << "01-02-1234";
    QTest::newRow("blank division") << "  -02-3   "
                                    << "<none>";
    QTest::newRow("blank group") << "01-  -3   "
                                 << "<none>";
    QTest::newRow("untouched") << "  -  -    "
                               << "<none>";
}

void TestCodes::stockItemCode() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(lookups::completeStockItemCode(typed).value_or(QStringLiteral("<none>")), expected);
}

// Names may be separated by a comma, a semicolon or a blank, and the first listed row mixes all
// three. Blanks around the user are ignored.
void TestCodes::kmCorrectionUsers_data() {
    QTest::addColumn<QString>("setting"); // "<absent>": no key in the file
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no setting: nobody") << "<absent>"
                                        << "JOSE" << false;
    QTest::newRow("empty setting: nobody") << ""
                                           << "JOSE" << false;
    QTest::newRow("listed") << "ANA, JOSE;MARIA"
                            << "JOSE" << true;
    QTest::newRow("listed, user with blanks") << "ANA JOSE"
                                              << " JOSE " << true;
    QTest::newRow("not listed") << "ANA,MARIA"
                                << "JOSE" << false;
    // JOSE is the beginning of JOSEF, so a plain search within the setting would let the wrong
    // user through. Whole names are compared.
    QTest::newRow("no prefix match") << "JOSEF"
                                     << "JOSE" << false;
    QTest::newRow("no user") << "ANA"
                             << "" << false;
}

void TestCodes::kmCorrectionUsers() {
    QFETCH(QString, setting);
    QFETCH(QString, user);
    QFETCH(bool, allowed);
    // A directory for each row, so that every setting is read from a new path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("darvo.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // This section is written for all rows, so the absent setting is tested with a file that
    // exists and has other content.
    QByteArray text = "[DataBase]\r\nProtocolo=SQLITE\r\n";
    // The absent case leaves out the section as well as the key, while an empty setting writes the
    // key with nothing after the equals sign.
    if (setting != u"<absent>")
        text += "[" + KmCorrectionSection.toUtf8() + "]\r\n" + KmCorrectionKey.toUtf8() + "=" +
                setting.toUtf8() + "\r\n";
    f.write(text);
    // The file must be closed before mayCorrectKm() reads it, or the text could still be in the
    // buffer.
    f.close();
    generic::arquivo_configuracao = path;
    generic::cod_usuario = user;
    QCOMPARE(mayCorrectKm(user), allowed);
    QCOMPARE(mayCorrectKm(generic::cod_usuario), allowed); // the logged-in user, as the form asks
}

DARVO_TEST(TestCodes)

} // namespace test_codes

#include "test_codes.moc"
