// Fuzz target: any bytes as the fuelling web service's answer. Reading it must never crash; a
// refused answer lists nothing, and every listed quantity is kept to one decimal.

#include "fuel/web_service_import/service_answer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuel::ServiceAnswer r = fuel::readServiceAnswer(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (r.failure && !r.rows.isEmpty())
        std::abort();
    for (const fuel::ServiceFuelling& l : r.rows) {
        if (l.vehicle.size() > 8 || l.startDate.size() > 10 || l.startTime.size() > 8)
            std::abort();
        for (const Fixed& f : {l.finalOdometer, l.km, l.litres})
            if (f.raw() % (Fixed::Scale / 10) != 0)
                std::abort();
        l.timeSpan();
    }
    return 0;
}
