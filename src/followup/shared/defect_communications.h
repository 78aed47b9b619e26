#pragma once

#include "db/list_query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

// Drivers' defect communications (COM_DEFEITOS), written by the drivers' terminal system: what
// the follow-up, the look-up and the work order's complaints picker read of them.
namespace followup {

struct Communication {
    QString CD_EMP;
    qint64 CD_NUM = 0;
    QDate CD_DAT;
    QString CD_HOR, CD_MOT, CD_CAR, CD_VAGO, CD_OK, CD_STA;
    std::array<QString, 4> CD_DE, CD_COMP, CD_TEXTO;
    qint64 CD_OS_NUM = 0;
    QDate CD_OS_DAT;
    QString CD_OS_OBS2, CD_TERMINAL;

    // The first five characters of the time.
    QString shortTime() const { return CD_HOR.left(5); }
    bool operator==(const Communication&) const = default;
};

} // namespace followup

// Lists of a year's communications grow by moving their bytes.
Q_DECLARE_TYPEINFO(followup::Communication, Q_RELOCATABLE_TYPE);

namespace followup {

// The breakdown and defect types (MANPANE of every company), loaded once per form.
class DefectDescriptions {
public:
    void load(db::Database& db);
    // The description of the first entry of that code, cut to `width` characters and trimmed;
    // empty for a blank or unknown code.
    QString description(const QString& code, int width = ListWidth) const;

private:
    static constexpr int ListWidth = 30;
    struct Entry {
        QString whole;
        QString cut; // to ListWidth, trimmed
    };
    // The description of the first entry of each code: the list looks one up per defect shown.
    QHash<QString, Entry> byCode_;
    // Codes looked up with their entry (none for an unknown code), each in the slot of the
    // place of its text: a list's codes are shared copies (readCommunications), so a code comes
    // again as the same text. Each kept code holds its text, whose place no other text takes.
    struct Recent {
        QString code;
        const Entry* entry = nullptr;
    };
    mutable std::array<Recent, 64> recent_; // 64: the slot is a place's top six bits mixed
    const Entry* find(const QString& code) const;
};

// The select list that readCommunications reads, in its order; room is made for `expected` rows
// at once, when the caller knows about how many there are.
QString communicationColumns();
QList<Communication> readCommunications(db::Query& q, qsizetype expected = 0);
std::optional<Communication> readCommunication(db::Database& db, const QString& company,
                                               qint64 number);
// The open complaints of a vehicle: defects reported, not answered or only scheduled ("0", "R"),
// by date and time.
QList<Communication> vehicleComplaints(db::Database& db, const QString& company,
                                       const QString& vehicle);

// The name of the first employee of that code; empty when there is none.
QString driverName(db::Database& db, const QString& code);

// The four lines the look-up draws for a communication: code, a blank and its description (a
// blank line for an empty slot).
QStringList defectLines(const Communication& c, const DefectDescriptions& d);
// The text of the technical-record sheet: per defect a blank line, the code with its
// description, then its complement and its free text when there are.
QString recordSheetText(const Communication& c, const DefectDescriptions& d);
// A complaint's defect as a work order line takes it: its description, with the complement
// in brackets; empty for a blank or unknown code.
QString complaintText(const Communication& c, int defect, const DefectDescriptions& d);

// The look-up of a period: the company's communications that reported defects, whatever their
// status, by date and number. Columns: CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_DE1..CD_DE4.
db::ListRequest defectCommunicationsList(const QString& company, const QDate& from,
                                         const QDate& to);

} // namespace followup
