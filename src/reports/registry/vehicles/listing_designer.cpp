/*
 * Holds the catalogue of vehicle attributes and turns chosen ones into columns, text rows and
 * database rows. A column travels from an Attribute through ListingColumn::of() and row() to the
 * designer's list, and back through fromRow() when a layout is written. Stored layouts have one
 * database row per column, with the layout's settings repeated on each. Loading matches the stored
 * field names against a catalogue, and writes run in a transaction.
 */
#include "reports/registry/vehicles/listing_designer.h"

#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

namespace reports::registry::listing_designer {

namespace {

// One catalogue entry as plain constants. The type is C, N or D in the tables below, and the
// alignment is E, C or D for left, centre or right.
struct ListingField {
    const char* caption;
    const char* field;
    char type;
    int width;
    int decimals;
    char align;
    int px;
};

// The fuel-truck entries follow "Nº de Ordem" when the garage runs fuel trucks.
constexpr int ComboioAfter = 2;
const ListingField Comboio[] = {
    {"TIPO", "C_TIPO", 'N', 3, 0, 'C', 0},
    {"CARRETA", "C_CARRETA", 'C', 8, 0, 'C', 0},
};

// The order here is the order in the designer. Stored layouts refer to an entry by its field name,
// so captions may change, but a renamed field drops out of the layouts that use it.
const ListingField Entries[] = {
    {"Empresa", "C_EMP", 'C', 3, 0, 'C', 28},
    {"Nº de Ordem", "C_COD", 'C', 8, 0, 'C', 52},
    {"Nº no Validador", "C_BIL", 'N', 8, 0, 'C', 52},
    {"Nº no GPS", "C_GPS", 'N', 8, 0, 'C', 52},
    {"Nº de Ordem anterior", "C_ANTERIOR", 'C', 8, 0, 'C', 52},
    {"Placa", "C_PLA", 'C', 8, 0, 'C', 52},
    {"Código da Garagem", "C_GARAGEM", 'N', 3, 0, 'C', 28},
    {"Condição", "C_CON", 'C', 1, 0, 'C', 20},
    {"Lotação", "C_LOT", 'N', 3, 0, 'C', 20},
    {"Saída de Operação", "C_SOP", 'D', 10, 0, 'C', 54},
    {"Doc - Cert Vistoria", "C_NCE", 'C', 15, 0, 'E', 80},
    {"Doc - Renavan", "C_NRE", 'C', 15, 0, 'E', 80},
    {"Doc - CAT", "C_NCA", 'C', 15, 0, 'E', 80},
    {"Doc - Extintor", "C_NEX", 'C', 15, 0, 'E', 80},
    {"Venc - IPVA", "C_DCE", 'D', 10, 0, 'C', 52},
    {"Venc - Renavan", "C_DRE", 'D', 10, 0, 'C', 52},
    {"Venc - CAT", "C_DCA", 'D', 10, 0, 'C', 52},
    {"Venc - Extintor", "C_DEX", 'D', 10, 0, 'C', 52},
    {"Venc - Tacógrafo", "C_VEN_TAC", 'D', 10, 0, 'C', 60},
    {"Seguro - Nº Apólice", "C_NAP", 'C', 15, 0, 'E', 80},
    {"Seguro - Seguradora", "C_SEG", 'C', 30, 0, 'E', 156},
    {"Seguro - Vencimento", "C_VSE", 'D', 10, 0, 'C', 52},
    {"Chassi - Código", "C_CMA", 'C', 3, 0, 'C', 28},
    {"Chassi - Marca", "C_MA", 'C', 20, 0, 'E', 100},
    {"Chassi - Modelo", "C_MO", 'C', 20, 0, 'E', 100},
    {"Chassi - Numero", "C_CNU", 'C', 20, 0, 'C', 100},
    {"Chassi - Ano Fabricação", "C_CFA", 'N', 5, 0, 'C', 27},
    {"Chassi - Ano Modelo", "C_CMO", 'N', 5, 0, 'C', 27},
    {"Chassi - Km Atual", "C_KM", 'N', 12, 1, 'D', 52},
    {"Chassi - Comprimento", "C_COM", 'N', 8, 1, 'D', 36},
    {"Chassi - Dist. entre eixos", "C_DIS", 'N', 8, 1, 'D', 27},
    {"Chassi - NF Compra", "C_CNF", 'C', 10, 0, 'E', 52},
    {"Chassi - Fornecedor", "C_CFO", 'C', 6, 0, 'C', 36},
    {"Chassi - Data de Compra", "C_CDA", 'D', 10, 0, 'C', 52},
    {"Chassi - Valor", "C_CVD", 'N', 15, 2, 'D', 52},
    {"Carroceria - Código", "C_AMA", 'C', 3, 0, 'C', 28},
    {"Carroceria - Marca", "A_MA", 'C', 20, 0, 'E', 100},
    {"Carroceria - Modelo", "A_MO", 'C', 20, 0, 'E', 100},
    {"Carroceria - Numero", "C_ANU", 'C', 20, 0, 'E', 100},
    {"Carroceria - NF Compra", "C_ANF", 'C', 10, 0, 'E', 52},
    {"Carroceria - Fornecedor", "C_AFO", 'C', 6, 0, 'C', 36},
    {"Carroceria - Data de Compra", "C_ADA", 'D', 10, 0, 'C', 52},
    {"Carroceria - Valor", "C_AVA", 'N', 15, 2, 'D', 52},
    {"Tipo de Frota", "C_TFO", 'N', 3, 0, 'C', 25},
    {"Possui Roleta ?", "C_ROL", 'N', 3, 0, 'C', 25},
    {"Rádio Instalado ?", "C_RAD", 'N', 3, 0, 'C', 25},
    {"Financ - Situação", "C_SIT", 'N', 3, 0, 'C', 25},
    {"Financ - Banco", "C_FBA", 'C', 20, 0, 'E', 100},
    {"Financ - Modalidade", "C_FMO", 'C', 10, 0, 'E', 68},
    {"Financ - Vencimento", "C_FVE", 'D', 10, 0, 'C', 52},
    {"Freio", "C_MFE", 'C', 3, 0, 'C', 36},
    {"Transmissão", "C_MTR", 'C', 3, 0, 'C', 36},
    {"Capacidade do Carter", "C_MTA", 'N', 3, 0, 'C', 25},
    {"Abastecimento desde ult troca", "C_MCA", 'N', 3, 0, 'C', 52},
    {"Reposição desde ult troca", "C_MME", 'N', 15, 2, 'D', 52},
    {"Capacidade do Tanque", "C_TAN", 'N', 6, 2, 'D', 36},
    {"Motor - Numero", "C_NMOTOR", 'C', 30, 0, 'E', 100},
    {"Motor - Marca", "C_MAR", 'C', 3, 0, 'C', 25},
    {"Motor - Tipo", "C_TIP", 'C', 2, 0, 'C', 25},
    {"Motor - Potencia", "C_POT", 'N', 8, 0, 'C', 36},
    {"Motor - Média Km/Lt", "C_MED", 'N', 8, 2, 'D', 36},
    {"Motor - Tipo Combustivel", "C_TDC", 'N', 2, 0, 'C', 20},
    {"Motor - Posição", "C_POS", 'N', 2, 0, 'C', 20},
    {"Modelo (conv/micro/rodov)", "C_TFO2", 'N', 3, 0, 'C', 92},
    {"Piso", "C_PISO", 'N', 2, 0, 'C', 20},
    {"Data - Vistoria", "C_DAT_VIST", 'D', 10, 0, 'C', 52},
    {"Nº Registro", "C_NUM_REGI", 'C', 15, 0, 'E', 92},
    {"Data - Registro", "C_DAT_REGI", 'D', 10, 0, 'C', 52},
    {"Nº Licenciamento", "C_NUM_LICE", 'C', 15, 0, 'E', 92},
    {"Data - Licenciamento", "C_DAT_LICE", 'D', 10, 0, 'C', 52},
    {"Ar Condicionado", "C_ARCOND", 'C', 8, 0, 'C', 52},
};

Attribute attributeOf(const ListingField& e) {
    return {QString::fromUtf8(e.caption),
            QString::fromLatin1(e.field),
            QChar(e.type),
            e.width,
            e.decimals,
            QChar(e.align),
            e.px};
}

// Pads with zeros but never cuts: 8 becomes "008", while 1234 stays four characters long. The
// fixed positions in row() therefore hold for widths up to 999.
QString digits(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// Used for the numbering calls; the SQL texts spell the table name out, so a change has to reach
// both.
const QString Table = QStringLiteral("MANRELAT_VEICULOS");

// Writes one database row per non-blank designer row. It neither clears old rows nor opens a
// transaction; its callers do.
void insertRows(db::Database& db, int number, const Settings& s, const QStringList& rows) {
    // Three letters in fixed order, im, mu, ap: with only mu off the text is "SNS". load() reads
    // them back by position.
    const QString tipof = QString(s.im ? u'S' : u'N') + (s.mu ? u'S' : u'N') + (s.ap ? u'S' : u'N');
    int seq = 0;
    for (const QString& row : rows) {
        // Blank rows are skipped before the sequence advances, so VE_SEQ runs 1, 2, 3 without
        // gaps.
        if (row.trimmed().isEmpty())
            continue;
        const ListingColumn c = ListingColumn::fromRow(row);
        db::execute(db,
                    QStringLiteral("INSERT INTO MANRELAT_VEICULOS (VE_NUM, VE_SEQ, VE_NOM, VE_CAM, "
                                   "VE_DES, VE_TIP, VE_TAM, VE_DEC, VE_ALI, VE_ORDEM, VE_FINAL, "
                                   "VE_TIPOF, VE_CONDI, VE_TIPOR, VE_VEIC1, VE_VEIC2, VE_GARAG, "
                                   "VE_ORIEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?)"),
                    {number, ++seq, s.name.left(80), c.field.left(10), c.caption.trimmed().left(20),
                     QString(c.type), c.width, c.decimals, QString(c.align),
                     s.byPlate ? QStringLiteral("P") : QStringLiteral("N"), s.final.left(1), tipof,
                     s.condicao, s.detailLevel, s.car1.left(8), s.car2.left(8), s.garagem,
                     s.orientacao});
    }
}

void deleteRows(db::Database& db, int number) {
    db::execute(db, QStringLiteral("DELETE FROM MANRELAT_VEICULOS WHERE VE_NUM = ?"), {number});
}

} // namespace

// Fixed-width form: the field in 10 characters, then type, width in three digits, decimals and
// alignment, each after a space. For C_KM the part after the field reads "N 012 1 D".
QString Attribute::spec() const {
    return field.leftJustified(10, u' ', true) + u' ' + type + u' ' + digits(width, 3) + u' ' +
           QString::number(decimals) + u' ' + align;
}

QList<Attribute> catalogue(bool comboio) {
    // Made once each: the listings ask for it several times a run.
    const auto make = [](bool withComboio) {
        QList<Attribute> out;
        int i = 0;
        for (const ListingField& e : Entries) {
            out.append(attributeOf(e));
            // The counter covers only the common entries, so the extra ones land at indexes 2 and
            // 3 and push the rest down by two. An index is therefore valid only within the
            // catalogue it came from.
            if (++i == ComboioAfter && withComboio)
                for (const ListingField& c : Comboio)
                    out.append(attributeOf(c));
        }
        return out;
    };
    static const QList<Attribute> with = make(true);
    static const QList<Attribute> without = make(false);
    return comboio ? with : without;
}

// Finds an entry by exact field name, ignoring blanks around it. C_TFO and C_TFO2 are separate
// fields, so a match on the beginning would not do.
std::optional<Attribute> attribute(const QList<Attribute>& catalogue, const QString& field) {
    const QString f = field.trimmed();
    for (const Attribute& a : catalogue)
        if (a.field == f)
            return a;
    return std::nullopt;
}

// Only a to z change; accented letters stay as they are, so "Condição" becomes "CONDIçãO".
QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

// Lays the column out in 46 characters: caption 0 to 19, field 21 to 30, type 33, width 36 to 38,
// decimals 42, alignment 45. fromRow() and the designer's panel cut at these positions, so all
// three must change together.
QString ListingColumn::row() const {
    return text::fit(caption, 20) + u' ' + text::fit(field, 10) + QStringLiteral("  ") + type +
           QStringLiteral("  ") + digits(width, 3) + QStringLiteral(" , ") +
           QString::number(decimals) + QStringLiteral("  ") + align;
}

// The reverse of row(). The caption keeps its padding, which insertRows() trims, and numbers that
// cannot be read become 0.
ListingColumn ListingColumn::fromRow(const QString& row) {
    // Padding to 46 keeps at(33) and at(45) within range for a short or empty row.
    const QString r = row.leftJustified(46);
    ListingColumn c;
    c.caption = r.left(20);
    c.field = r.mid(21, 10).trimmed();
    c.type = r.at(33);
    c.width = r.mid(36, 3).trimmed().toInt();
    c.decimals = r.mid(42, 1).toInt();
    c.align = r.at(45);
    return c;
}

ListingColumn ListingColumn::of(const Attribute& a) {
    return {upperAscii(a.caption), a.field, a.type, a.width, a.decimals, a.align};
}

QString numberText(int number) {
    return digits(number, 3);
}

QString Saved::item() const {
    return numberText(number) + QStringLiteral(" - ") + name;
}

// Takes what stands before the first separator, so a dash within the name does no harm: "007 - A -
// B" gives 7. Text without a separator is read whole, and unreadable text gives 0.
int numberOf(const QString& item) {
    const qsizetype dash = item.indexOf(QStringLiteral(" - "));
    return (dash < 0 ? item : item.left(dash)).trimmed().toInt();
}

// Groups the column rows into one entry per number and name, lowest number first.
QList<Saved> savedLayouts(db::Database& db) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(QStringLiteral("SELECT VE_NUM, VE_NOM, COUNT(*) FROM MANRELAT_VEICULOS GROUP BY VE_NUM, "
                          "VE_NOM ORDER BY VE_NUM, VE_NOM"));
    QList<Saved> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.text(1)});
    return out;
}

// Reads a layout in column order. An unknown number gives an empty result with default settings.
Loaded load(db::Database& db, int number, const QList<Attribute>& catalogue) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(QStringLiteral("SELECT VE_NOM, VE_ORDEM, VE_FINAL, VE_TIPOF, VE_CONDI, VE_TIPOR, "
                          "VE_VEIC1, VE_VEIC2, VE_GARAG, VE_ORIEN, VE_CAM, VE_DES, VE_ALI FROM "
                          " MANRELAT_VEICULOS WHERE VE_NUM = ? ORDER BY VE_SEQ"),
           {number});
    Loaded l;
    while (q.next()) {
        // The settings are the same on each row, so assigning them again is harmless. They are
        // taken before the field is checked and so survive even when no column is known.
        Settings& s = l.settings;
        s.name = q.text(0);
        s.byPlate = q.text(1) != QStringLiteral("N");
        s.final = q.text(2);
        const QString tipof = q.text(3);
        s.im = tipof.mid(0, 1) == QStringLiteral("S");
        s.mu = tipof.mid(1, 1) == QStringLiteral("S");
        s.ap = tipof.mid(2, 1) == QStringLiteral("S");
        s.condicao = q.value(4).toInt();
        s.detailLevel = q.value(5).toInt();
        s.car1 = q.text(6);
        s.car2 = q.text(7);
        s.garagem = q.value(8).toInt();
        s.orientacao = q.value(9).toInt();
        // A field absent from this catalogue is left out, as with C_TIPO when the fuel-truck
        // entries are not included. The stored row remains until the layout is altered.
        const std::optional<Attribute> a = attribute(catalogue, q.text(10));
        if (!a)
            continue;
        // Type, width and decimals are the entry's (the designer never changes them); the
        // caption and the alignment are the layout's own.
        const QString ali = q.text(12);
        l.columns.append(
            {q.text(11), a->field, a->type, a->width, a->decimals,
             QStringLiteral("ECD").contains(ali) && ali.size() == 1 ? ali.at(0) : a->align});
    }
    return l;
}

bool hasColumns(const QStringList& rows) {
    for (const QString& r : rows)
        if (!r.trimmed().isEmpty())
            return true;
    return false;
}

// Takes the next number and writes the rows in one transaction. With only blank rows a number is
// returned but nothing is stored, so callers check hasColumns() first.
int include(db::Database& db, const Settings& s, const QStringList& rows) {
    db::Transaction t(db);
    const int number = int(db::nextNumber(db, Table, QStringLiteral("VE_NUM"), {}, {}));
    insertRows(db, number, s, rows);
    t.commit();
    return number;
}

// Replaces the layout in full, so columns taken out of the design leave no old rows behind. Delete
// and insert share one transaction, and the numbering lock comes first because the number has no
// rows in between.
void alter(db::Database& db, int number, const Settings& s, const QStringList& rows) {
    db::Transaction t(db);
    db::lockNumbering(db, Table, QStringLiteral("VE_NUM"));
    deleteRows(db, number);
    insertRows(db, number, s, rows);
    t.commit();
}

// Deletes the rows under this number; the other layouts keep theirs, so gaps may remain.
void remove(db::Database& db, int number) {
    db::Transaction t(db);
    db::lockNumbering(db, Table, QStringLiteral("VE_NUM"));
    deleteRows(db, number);
    t.commit();
}

} // namespace reports::registry::listing_designer
