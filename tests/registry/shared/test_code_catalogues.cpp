/*
 * Takes records of the catalogues through inclusion, alteration, deletion and listing, on a
 * database made anew for each data row. The catalogue functions report success as std::nullopt and
 * a refusal as a field name with a message, and the tests compare the two parts together. Each
 * _data slot feeds the slot of the same name. Picture files go to a directory that outlives the
 * rows, while the database does not, so what a test needs in the tables it must insert itself.
 */
#include "checked_db.h"
#include "db/list_query.h"
#include "db/query.h"
#include "registry/fleet_catalogues/body_picture.h"
#include "registry/shared/code_catalogues.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace test_code_catalogues {

using namespace registry;

using fixture::count;

// The code-and-description registries, with the body's capacity, area and picture.
class TestCodeCatalogues : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registryCycle_data();
    void registryCycle();
    void engineFlagFixedOnceIncluded();
    void codesThatCannotBeStoredAreRefused_data();
    void codesThatCannotBeStoredAreRefused();
    void bodyChecks_data();
    void bodyChecks();
    void bodyPictureRoundTrip_data();
    void bodyPictureRoundTrip();
    void bodyPictureKeptWhenNoNewFile();
    void undecodablePictures();
    void pickerOrder_data();
    void pickerOrder();
    void activeVehiclesOfABody();

private:
    // Filled by init() and emptied by cleanup(), so db() may be called only between the two.
    std::unique_ptr<fixture::CheckedDb> t_;
    // Shared by all the tests of the class and removed with it. Each test therefore writes under
    // file names of its own, and missing.jpg must stay unwritten.
    QTemporaryDir dir_;
    db::Database& db() { return t_->db(); }
};

// Qt Test calls this before each data row, not just once per slot. registryCycle() depends on it,
// since it reads a table without a WHERE and expects just its own record there.
void TestCodeCatalogues::init() {
    t_ = std::make_unique<fixture::CheckedDb>();
}

// Destroys the database at the end of the row that used it, rather than when the next init()
// replaces it.
void TestCodeCatalogues::cleanup() {
    t_.reset();
}

// The typed and code columns show the width each catalogue pads to: 7 becomes 007 for the chassis,
// 5 becomes 05 for the component type, and 123 already fills its three places. The last column
// holds the description of that catalogue.
void TestCodeCatalogues::registryCycle_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column");
    QTest::newRow("chassis") << 0 << "7"
                             << "007"
                             << "C_MA";
    QTest::newRow("brake") << 1 << "12"
                           << "012"
                           << "F_DE";
    QTest::newRow("transmission") << 2 << "3"
                                  << "003"
                                  << "T_DE";
    QTest::newRow("component type") << 3 << "5"
                                    << "05"
                                    << "T_DE";
    QTest::newRow("component brand") << 4 << "123"
                                     << "123"
                                     << "M_DE";
}

// Lets the data rows carry a plain int in place of a catalogue. A number outside 0 to 3 gives the
// component brand, so a further catalogue needs a case of its own here as well as a data row.
const Catalogue& catalogueNo(int which) {
    switch (which) {
    case 0:
        return chassisCatalogue();
    case 1:
        return brakeCatalogue();
    case 2:
        return transmissionCatalogue();
    case 3:
        return componentTypeCatalogue();
    default:
        return componentBrandCatalogue();
    }
}

void TestCodeCatalogues::registryCycle() {
    QFETCH(int, which);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, column);
    const Catalogue& c = catalogueNo(which);
    QCOMPARE(catalogueCode(c, typed), code);
    // Shows that the record found later comes from this test's inclusion.
    QVERIFY(!findInCatalogue(db(), c, code));

    CatalogueRecord r{code, {{column, QStringLiteral("PRIMEIRA")}}};
    QCOMPARE(includeInCatalogue(db(), c, r), std::nullopt);
    auto found = findInCatalogue(db(), c, code);
    QVERIFY(found);
    QCOMPARE(found->code, code);
    QCOMPARE(found->values.value(column).toString(), QStringLiteral("PRIMEIRA"));
    // The query names no code, so it reads the one row there is. The record gave no company, which
    // means that 001 was put in by the inclusion. Trimming keeps blanks at the end of the column
    // out of the comparison.
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT %1 FROM %2").arg(c.companyColumn, c.table))
                 .toString()
                 .trimmed(),
             QStringLiteral("001"));

    // The alteration changes the description, never the code or the company.
    db::execute(db(), QStringLiteral("UPDATE %1 SET %2 = '002'").arg(c.table, c.companyColumn));
    r.values[column] = QStringLiteral("SEGUNDA");
    // The alteration takes the record as loaded and then the new one. Reading it here, after the
    // company was changed, gives it the row as it now stands.
    QCOMPARE(alterInCatalogue(db(), c, *findInCatalogue(db(), c, code), r), std::nullopt);
    found = findInCatalogue(db(), c, code);
    QCOMPARE(found->values.value(column).toString(), QStringLiteral("SEGUNDA"));
    // Had the alteration written the company again, 001 would be back in place of the 002 set
    // directly above.
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT %1 FROM %2").arg(c.companyColumn, c.table))
                 .toString()
                 .trimmed(),
             QStringLiteral("002"));

    QCOMPARE(deleteFromCatalogue(db(), c, *findInCatalogue(db(), c, code)), std::nullopt);
    QVERIFY(!findInCatalogue(db(), c, code));
}

// T_MO is taken on inclusion and ignored afterwards: 01 goes in with S, and an alteration that
// carries N leaves S in place.
void TestCodeCatalogues::engineFlagFixedOnceIncluded() {
    const Catalogue& c = componentTypeCatalogue();
    QCOMPARE(includeInCatalogue(db(), c,
                                {QStringLiteral("01"),
                                 {{QStringLiteral("T_DE"), QStringLiteral("MOTOR")},
                                  {QStringLiteral("T_MO"), QStringLiteral("S")}}}),
             std::nullopt);
    QCOMPARE(
        includeInCatalogue(
            db(), c, {QStringLiteral("02"), {{QStringLiteral("T_DE"), QStringLiteral("CAIXA")}}}),
        std::nullopt);
    // The attempt to change T_MO brings no refusal. It is dropped, while the new T_DE in the same
    // record is stored, as the next two checks show.
    QCOMPARE(alterInCatalogue(db(), c, *findInCatalogue(db(), c, QStringLiteral("01")),
                              {QStringLiteral("01"),
                               {{QStringLiteral("T_DE"), QStringLiteral("MOTOR 2")},
                                {QStringLiteral("T_MO"), QStringLiteral("N")}}}),
             std::nullopt);
    QCOMPARE(findInCatalogue(db(), c, QStringLiteral("01"))->values.value("T_MO").toString(),
             QStringLiteral("S"));
    QCOMPARE(findInCatalogue(db(), c, QStringLiteral("01"))->values.value("T_DE").toString(),
             QStringLiteral("MOTOR 2"));
    // Record 02 was included without T_MO, and the column then holds N rather than staying empty.
    QCOMPARE(findInCatalogue(db(), c, QStringLiteral("02"))->values.value("T_MO").toString(),
             QStringLiteral("N"));
}

// Each row breaks one limit, and field tells which control the refusal points at. The message
// counts characters for the texts and digits for the number of tyres.
void TestCodeCatalogues::codesThatCannotBeStoredAreRefused_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("tyres");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("code too long") << "1234"
                                   << "X" << 0 << "Ecodi"
                                   << "Código aceita no máximo 3 caracteres.";
    // Two blanks count as no code at all, so the message asks for one instead of speaking of its
    // length.
    QTest::newRow("empty code") << "  "
                                << "X" << 0 << "Ecodi"
                                << "Informe o código.";
    // Twenty-one letters, one more than the brand may have, so the row sits right at the limit.
    QTest::newRow("brand too long") << "001" << QString(21, u'B') << 0 << "Edesc"
                                    << "Marca aceita no máximo 20 caracteres.";
    // 100 has three digits where two are allowed, so 99 is the highest number that fits.
    QTest::newRow("tyres too many") << "001"
                                    << "X" << 100 << "np"
                                    << "Número Pneus aceita no máximo 2 dígitos.";
}

void TestCodeCatalogues::codesThatCannotBeStoredAreRefused() {
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(int, tyres);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const CatalogueRecord r{
        code, {{QStringLiteral("C_MA"), description}, {QStringLiteral("C_NP"), tyres}}};
    // The parentheses around Refusal keep the comma inside its braces from being read as another
    // argument of the macro.
    QCOMPARE(includeInCatalogue(db(), chassisCatalogue(), r), (Refusal{field, message}));
    // A refusal comes before anything is written: the value is not cut to fit and stored all the
    // same.
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCHASS")), 0);
}

// Capacity is judged before area. The first row lacks both, yet only lot is named, so swapping the
// two checks would change what the user is told first.
void TestCodeCatalogues::bodyChecks_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("field"); // empty: accepted
    QTest::addColumn<QString>("message");
    QTest::newRow("no capacity, area not looked at")
        << 0 << 0.0 << "lot"
        << "Indique a capacidade de passageiros sentados";
    QTest::newRow("no area") << 40 << 0.0 << "are"
                             << "Indique a área útil desta carroceria";
    // 0.04 is above zero as a double but becomes 0.0 at one decimal, so the check has to look at
    // the rounded area and not at the number typed.
    QTest::newRow("area rounding to zero") << 40 << 0.04 << "are"
                                           << "Indique a área útil desta carroceria";
    QTest::newRow("accepted") << 40 << 12.5 << ""
                              << "";
}

// Handles both outcomes. An accepted body is read back, while a refused one is tried as an
// inclusion and as an alteration, and must leave the table empty.
void TestCodeCatalogues::bodyChecks() {
    QFETCH(int, capacity);
    QFETCH(double, area);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const CatalogueRecord r{QStringLiteral("010"),
                            {{QStringLiteral("A_MA"), QStringLiteral("M")},
                             {QStringLiteral("A_LOT"), capacity},
                             {QStringLiteral("A_ARE"), area}}};
    const auto refused = includeInCatalogue(db(), bodyCatalogue(), r);
    if (field.isEmpty()) {
        QCOMPARE(refused, std::nullopt);
        const auto found = findInCatalogue(db(), bodyCatalogue(), QStringLiteral("010"));
        // Both sides are turned into Fixed, so the comparison does not depend on how the database
        // hands the number back.
        QCOMPARE(Fixed::fromVariant(found->values.value("A_ARE")), Fixed::fromDouble(area));
        QVERIFY(found->values.value("A_IMA").toByteArray().isEmpty());
        // An empty byte array could come from a null or from a picture of no bytes. Counting the
        // NULLs settles it: a body without a picture has a null column.
        QCOMPARE(
            db::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARCE WHERE A_IMA IS NULL"))
                .toInt(),
            1);
    } else {
        QCOMPARE(refused, (Refusal{field, message}));
        // No record 010 is stored at this point, yet the refusal is about the field. The checks on
        // the values thus come before the stored record is looked at, and r can serve as both
        // arguments.
        QCOMPARE(alterInCatalogue(db(), bodyCatalogue(), r, r), (Refusal{field, message}));
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARCE")), 0);
    }
}

void TestCodeCatalogues::bodyPictureRoundTrip_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << QByteArray("JPEG");
    QTest::newRow("PNG") << QByteArray("PNG");
    QTest::newRow("BMP") << QByteArray("BMP");
}

void TestCodeCatalogues::bodyPictureRoundTrip() {
    QFETCH(QByteArray, format);
    // The format in lower case is also the extension, giving foto.jpeg, foto.png and foto.bmp, so
    // the three rows do not overwrite each other in the shared directory.
    const QString path =
        fixture::pictureFile(dir_, format.constData(), QStringLiteral("foto.") + format.toLower());
    // An empty path means that the fixture could not write the format, which here is a failure.
    QVERIFY(!path.isEmpty());
    const auto bytes = loadBodyPicture(path);
    QVERIFY(bytes);
    QCOMPARE(includeInCatalogue(db(), bodyCatalogue(),
                                {QStringLiteral("020"),
                                 {{QStringLiteral("A_LOT"), 30},
                                  {QStringLiteral("A_ARE"), 9.5},
                                  {QStringLiteral("A_IMA"), *bytes}}}),
             std::nullopt);
    const auto found = findInCatalogue(db(), bodyCatalogue(), QStringLiteral("020"));
    const QByteArray stored = found->values.value("A_IMA").toByteArray();
    // The picture is kept byte for byte as it was loaded, with no new encoding on the way in or
    // out.
    QCOMPARE(stored, *bytes);
    const QImage image = decodeBodyPicture(stored);
    QCOMPARE(image.size(), QSize(16, 8));
    // The colours are tested by a threshold because JPEG does not keep them exactly. The two
    // points lie in different halves of the 16 by 8 picture.
    QCOMPARE(image.pixelColor(2, 2).blue() > 200, true);
    QCOMPARE(image.pixelColor(12, 2).red() > 200, true);
}

// One record goes through three states: included with a PNG, altered without a picture, then
// altered with a BMP. The bytes read back tell which picture is stored.
void TestCodeCatalogues::bodyPictureKeptWhenNoNewFile() {
    const auto bytes = loadBodyPicture(fixture::pictureFile(dir_, "PNG", QStringLiteral("a.png")));
    QVERIFY(bytes);
    CatalogueRecord r{QStringLiteral("030"),
                      {{QStringLiteral("A_MA"), QStringLiteral("X")},
                       {QStringLiteral("A_LOT"), 30},
                       {QStringLiteral("A_ARE"), 9.5},
                       {QStringLiteral("A_IMA"), *bytes}}};
    QCOMPARE(includeInCatalogue(db(), bodyCatalogue(), r), std::nullopt);
    // A cancelled dialog or an undecodable file loads nothing: the record goes without a picture
    // and the stored one stays.
    QVERIFY(!loadBodyPicture(dir_.filePath(QStringLiteral("missing.jpg"))));
    // Taking the key out is what says that there is no new file. The capacity and the area stay in
    // the record, because an alteration is refused without them.
    r.values.remove(QStringLiteral("A_IMA"));
    r.values[QStringLiteral("A_MA")] = QStringLiteral("Y");
    QCOMPARE(alterInCatalogue(db(), bodyCatalogue(),
                              *findInCatalogue(db(), bodyCatalogue(), QStringLiteral("030")), r),
             std::nullopt);
    auto found = findInCatalogue(db(), bodyCatalogue(), QStringLiteral("030"));
    // The new brand proves that the alteration did write the row, so the old picture was kept and
    // not merely left by an alteration that did nothing.
    QCOMPARE(found->values.value("A_MA").toString(), QStringLiteral("Y"));
    QCOMPARE(found->values.value("A_IMA").toByteArray(), *bytes);
    // A new file replaces it.
    const auto other = loadBodyPicture(fixture::pictureFile(dir_, "BMP", QStringLiteral("b.bmp")));
    r.values[QStringLiteral("A_IMA")] = *other;
    QCOMPARE(alterInCatalogue(db(), bodyCatalogue(),
                              *findInCatalogue(db(), bodyCatalogue(), QStringLiteral("030")), r),
             std::nullopt);
    found = findInCatalogue(db(), bodyCatalogue(), QStringLiteral("030"));
    QCOMPARE(found->values.value("A_IMA").toByteArray(), *other);
}

// The name ends in .jpg but the content is plain text, so it is the decoding that decides and not
// the extension.
void TestCodeCatalogues::undecodablePictures() {
    const QString junk = dir_.filePath(QStringLiteral("junk.jpg"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    // Closing writes out what QFile still holds in its buffer, so the load below sees the whole
    // text.
    f.close();
    QVERIFY(!loadBodyPicture(junk));
    // Another format than the three is not taken either.
    const QString ppm = fixture::pictureFile(dir_, "PPM", QStringLiteral("p.ppm"));
    // Where the fixture cannot produce a PPM file the path is empty, and this case is left out
    // instead of failing.
    if (!ppm.isEmpty())
        QVERIFY(!loadBodyPicture(ppm));
    // Bytes that are no picture give a null image, and so does an empty array, which is what a
    // body without a picture yields.
    QVERIFY(decodeBodyPicture(QByteArray("garbage")).isNull());
    QVERIFY(decodeBodyPicture(QByteArray()).isNull());
}

// The codes column has three meanings: a list gives the expected order, a lone "*" stands for a
// list without any order, and an empty one for no list.
void TestCodeCatalogues::pickerOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("codes"); // empty: no list for the column
    QTest::newRow("code") << 0 << QStringList{"001", "002", "003"};
    // The brands are A for 003, AB for 001 and B for 002, so AB has to sort between the other two.
    QTest::newRow("brand") << 1 << QStringList{"003", "001", "002"};
    // The models are A for 002, B for 003 and C for 001.
    QTest::newRow("model") << 2 << QStringList{"002", "003", "001"};
    QTest::newRow("capacity: unordered") << 3 << QStringList{"*"};
    // The grid has the five columns 0 to 4, so 5 is the first number beyond it.
    QTest::newRow("outside the grid") << 5 << QStringList{};
    QTest::newRow("negative") << -1 << QStringList{};
}

void TestCodeCatalogues::pickerOrder() {
    QFETCH(int, column);
    QFETCH(QStringList, codes);
    // The rows go in as 002, 001, 003, which is none of the expected orders, so a list that was
    // left unsorted cannot pass by chance.
    db::execute(db(), QStringLiteral("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) "
                                     "VALUES ('001', '002', 'B', 'A', 1, 1)"));
    db::execute(db(), QStringLiteral("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) "
                                     "VALUES ('001', '001', 'AB', 'C', 2, 2)"));
    db::execute(db(), QStringLiteral("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) "
                                     "VALUES ('001', '003', 'A', 'B', 3, 3)"));
    const auto request = catalogueList(bodyCatalogue(), column);
    if (codes.isEmpty()) {
        QVERIFY(!request);
        return;
    }
    QVERIFY(request);
    const db::Rows rows = db::fetch(db(), *request);
    QCOMPARE(rows.size(), 3);
    // The list has all five columns whichever one it is sorted by.
    QCOMPARE(rows.first().size(), 5);
    if (codes == QStringList{"*"}) {
        // Without ORDER BY the database promises no order, so the SQL text is checked and not the
        // sequence of the rows.
        QVERIFY(!request->sql.contains(QStringLiteral("ORDER BY")));
        return;
    }
    QStringList got;
    for (const auto& row : rows)
        got << db::toText(row.first());
    QCOMPARE(got, codes);
}

// A vehicle counts when its C_CON is A and its C_AMA is the body asked for, whatever its company.
// Of the five rows, 20 and 10 qualify, 30 and 40 have another condition and 50 another body. The
// result is sorted by number, so 10 comes first although it was inserted second.
void TestCodeCatalogues::activeVehiclesOfABody() {
    QCOMPARE(vehiclesWithBody(db(), QStringLiteral("001")), QStringList());
    QCOMPARE(vehiclesCaption(0), QStringLiteral("Carros (0)"));
    // Each row gives company, number, condition and body, in the order of the columns in the
    // INSERT below.
    const char* rows[][4] = {{"001", "20", "A", "001"},
                             {"002", "10", "A", "001"},
                             {"001", "30", "V", "001"},
                             {"001", "40", "S", "001"},
                             {"001", "50", "A", "002"}};
    for (auto& r : rows)
        db::execute(
            db(),
            QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_AMA) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
             QString::fromLatin1(r[3])});
    QCOMPARE(vehiclesWithBody(db(), QStringLiteral("001")), (QStringList{"10", "20"}));
}

DARVO_TEST(TestCodeCatalogues)

} // namespace test_code_catalogues

#include "test_code_catalogues.moc"
