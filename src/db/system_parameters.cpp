/*
 * Maps the MANPARAM row to SystemParameters through one table of columns, so that reading,
 * comparing and writing walk the same list. Each entry hands out a typed pointer to its member,
 * and a visitor picks the conversion, binding or comparison for that type. loadParameters reads
 * the columns by position in table order. writeParameters compares two copies and updates the
 * columns that differ, inside one transaction.
 */
#include "db/system_parameters.h"

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <functional>
#include <variant>

namespace db {

namespace {

using Field = std::variant<QString*, std::optional<int>*, int*, Fixed*, QDate*>;

// One column of the row and the member that holds it. Names come only from this table.
struct ParameterColumn {
    QString name;
    // Gives the address of the member inside the object passed in, so the result is valid only
    // while that object lives.
    std::function<Field(SystemParameters&)> field;
    int scale = Fixed::Decimals;
};

// The member's type selects the alternative of Field; a member of a type that Field does not list
// will not compile here.
template <class T>
ParameterColumn column(const char* name, T SystemParameters::*member, int scale = 4) {
    return {QString::fromLatin1(name),
            [member](SystemParameters& p) { return Field(&(p.*member)); }, scale};
}

// Adds one entry per array element, with names counted from 1: element 0 of P_MAT becomes P_MAT1,
// element 7 becomes P_MAT8.
template <std::size_t N>
void numbered(QList<ParameterColumn>& out, const char* prefix,
              std::array<QString, N> SystemParameters::*a) {
    for (std::size_t i = 0; i < N; ++i)
        out.append({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1),
                    [a, i](SystemParameters& p) { return Field(&(p.*a)[i]); }});
}

// Built on first use and unchanged afterwards, so the pointers to its entries that writeParameters
// collects stay valid.
const QList<ParameterColumn>& columns() {
    static const QList<ParameterColumn> all = [] {
        using P = SystemParameters;
        QList<ParameterColumn> c{
            column("P_ABA", &P::P_ABA),           column("P_TDI", &P::P_TDI),
            column("P_MOT", &P::P_MOT),           column("P_HOR", &P::P_HOR),
            column("P_HOD_INI", &P::P_HOD_INI),   column("P_ICA", &P::P_ICA),
            column("P_IHI", &P::P_IHI),           column("P_IFR", &P::P_IFR),
            column("P_IDI", &P::P_IDI),           column("P_IGR", &P::P_IGR),
            column("P_ARL", &P::P_ARL),           column("P_TAN", &P::P_TAN),
            column("P_CRITICA1", &P::P_CRITICA1), column("P_CRITICA2", &P::P_CRITICA2),
            column("P_CRITICA3", &P::P_CRITICA3), column("P_DATA_KM", &P::P_DATA_KM),
            column("P_DIGS", &P::P_DIGS),         column("P_NUMA", &P::P_NUMA),
            column("P_IMPS", &P::P_IMPS),         column("P_IMPS2", &P::P_IMPS2),
            column("P_DIGD", &P::P_DIGD),         column("P_INFE", &P::P_INFE),
            column("P_ZER", &P::P_ZER),           column("P_DIG_RECLAMACAO", &P::P_DIG_RECLAMACAO),
            column("P_OSS", &P::P_OSS),           column("P_TETO", &P::P_TETO),
        };
        numbered(c, "P_MAT", &P::P_MAT);
        numbered(c, "P_CC", &P::P_CC);
        c << column("P_ASSOC_ABA_EST", &P::P_ASSOC_ABA_EST) << column("P_MEDIA1", &P::P_MEDIA1, 1)
          << column("P_TOLER1", &P::P_TOLER1, 1) << column("P_TOLER2", &P::P_TOLER2, 1)
          << column("P_COMBOIO", &P::P_COMBOIO) << column("P_COMP_EXT", &P::P_COMP_EXT);
        numbered(c, "P_OUTROS", &P::P_OUTROS);
        return c;
    }();
    return all;
}

// Stores one database value in the member the visited pointer addresses. It keeps a reference to
// the value, which must outlive the visit.
struct Reader {
    const QVariant& v;
    int scale;
    void operator()(QString* f) const { *f = toText(v); }
    // Null and blank text both become nullopt, which keeps an unset column apart from a stored 0.
    void operator()(std::optional<int>* f) const {
        *f = v.isNull() || v.toString().trimmed().isEmpty() ? std::nullopt
                                                            : std::optional<int>(int(toInteger(v)));
    }
    void operator()(int* f) const { *f = int(toInteger(v)); }
    void operator()(Fixed* f) const { *f = Fixed::fromVariant(v, scale); }
    void operator()(QDate* f) const { *f = toDate(v); }
};

// Binds the member to the next placeholder of a prepared query, so visits must follow the order of
// the placeholders.
struct Binder {
    Query& q;
    int scale;
    void operator()(QString* f) const { q.bind(*f); }
    void operator()(std::optional<int>* f) const {
        // An empty optional is bound as a null of integer type, so the column is written as NULL
        // and not as 0.
        q.bind(*f ? QVariant(**f) : QVariant(QMetaType::fromType<int>()));
    }
    void operator()(int* f) const { q.bind(*f); }
    void operator()(Fixed* f) const { q.bind(f->rounded(scale)); }
    void operator()(QDate* f) const { q.bind(*f); }
};

// Both fields must come from the same column: the type is taken from `a`, and std::get throws when
// `b` holds another one.
bool sameValue(const Field& a, const Field& b, int scale) {
    return std::visit(
        [&](auto* x) {
            using T = std::remove_pointer_t<decltype(x)>;
            const T& y = *std::get<T*>(b);
            if constexpr (std::is_same_v<T, QString>) {
                // NULL, empty and trailing blanks are stored alike in CHAR columns.
                auto stored = [](const QString& s) {
                    qsizetype n = s.size();
                    while (n > 0 && s.at(n - 1) == u' ')
                        --n;
                    return s.left(n);
                };
                return stored(*x) == stored(y);
            } else if constexpr (std::is_same_v<T, Fixed>) {
                // At scale 1, 2.54 and 2.51 both round to 2.5 and count as unchanged.
                return x->rounded(scale) == y.rounded(scale);
            } else {
                return *x == y;
            }
        },
        a);
}

// P_EMP takes position 0 and the table's columns follow from position 1; loadParameters counts on
// this order.
QString selectList() {
    QStringList names{QStringLiteral("P_EMP")};
    for (const ParameterColumn& c : columns())
        names << c.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

// Works on copies because the column accessors need a non-const object. P_EMP is not in the table,
// so it is not compared.
QStringList SystemParameters::changedColumns(const SystemParameters& other) const {
    SystemParameters a = *this;
    SystemParameters b = other;
    QStringList changed;
    for (const ParameterColumn& c : columns())
        if (!sameValue(c.field(a), c.field(b), c.scale))
            changed << c.name;
    return changed;
}

std::optional<SystemParameters> loadParameters(Database& db) {
    Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANPARAM WHERE P_EMP = ?").arg(selectList()),
           {SystemParameters::Row});
    if (!q.next())
        return std::nullopt;
    SystemParameters p;
    p.P_EMP = q.text(0);
    int i = 1;
    for (const ParameterColumn& c : columns()) {
        const QVariant v = q.value(i++);
        std::visit(Reader{v, c.scale}, c.field(p));
    }
    return p;
}

bool writeParameters(Database& db, const SystemParameters& loaded, const SystemParameters& edited) {
    Transaction t(db);
    const QVariant exists = scalar(db, QStringLiteral("SELECT P_EMP FROM MANPARAM WHERE P_EMP = ?"),
                                   {SystemParameters::Row});
    // Returning before the commit makes the Transaction roll back.
    if (!exists.isValid())
        return false;
    SystemParameters a = loaded;
    SystemParameters b = edited;
    QStringList assignments;
    // Pointers to the entries are kept, not just names, because binding needs each column's
    // accessor and scale.
    QList<const ParameterColumn*> changed;
    for (const ParameterColumn& c : columns())
        if (!sameValue(c.field(a), c.field(b), c.scale)) {
            assignments << c.name + QStringLiteral(" = ?");
            changed << &c;
        }
    if (!changed.isEmpty()) {
        Query q(db);
        // With two changed columns this reads SET A = ?, B = ? WHERE P_EMP = ?, so the values are
        // bound in the order of the assignments and the row's code last.
        q.prepare(QStringLiteral("UPDATE MANPARAM SET %1 WHERE P_EMP = ?")
                      .arg(assignments.join(QStringLiteral(", "))));
        for (const ParameterColumn* c : changed)
            std::visit(Binder{q, c->scale}, c->field(b));
        q.bind(SystemParameters::Row);
        q.exec();
    }
    // Reached with no changed column too: the row exists, so the result is still true.
    t.commit();
    return true;
}

} // namespace db
