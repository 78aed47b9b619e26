#pragma once

#include "core/fixed.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The fuelling web service's answer read into the working list: a pure function of the bytes.
namespace fuel {

inline const QString UnrecognisedAnswer =
    QStringLiteral("Resposta do sistema Ipiranga não reconhecida");
// The service's own message is shown on one line, at most this long.
inline constexpr int ServiceMessageLength = 200;

// One fuelling of the working list, the cells as the grid shows them.
struct ServiceFuelling {
    QString startDate, startTime, endDate, endTime;
    QString vehicle;
    Fixed finalOdometer, initialOdometer, km, litres; // one decimal, as the grid holds them
    QString inconsistency;
    // The check's message for a number of the answer beyond every column (read as 0, never
    // written); empty when every number was read.
    QString unreadNumber;

    QString timeSpan() const;
};

// A number in text read the Brazilian way: first 20 characters, "." dropped, "," as the decimal
// point, four decimals kept; 0 when it is not a number; nothing for a number beyond the
// fixed-point type, which no column takes.
std::optional<Fixed> brazilianNumber(const QString& text);

// The answer read: the fuellings when the status is the success status; the service's own
// message for any other status (control characters and line breaks blanked, cut);
// UnrecognisedAnswer for an answer that is not the expected JSON.
struct ServiceAnswer {
    QList<ServiceFuelling> rows;
    std::optional<QString> failure;
};
ServiceAnswer readServiceAnswer(const QByteArray& answer);

} // namespace fuel
