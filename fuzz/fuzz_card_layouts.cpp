// Fuzz target: any line through each fuel-card layout. The first byte picks the layout; the rest
// is the line as the import reads it (Latin-1). The parsers must never crash, and what they give
// must hold their widths.

#include "fuel/shared/fuel_card_layouts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto layout = fuel::CardLayout(data[0] % 4);
    const QString line =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<fuel::CardFuelling> r = fuel::readCardLine(layout, line);
    if (r) {
        if (r->date.size() > 30 || r->time.size() > 30 || r->vehicle.size() > 30 ||
            r->pump.size() > 3 || r->tank.size() > 3)
            std::abort();
        fuel::periodKey(r->date, r->time);
        fuel::wholeNumber(r->odometer);
        Fixed f;
        Fixed::parse(r->litres, &f);
        if (r->previousOdometer)
            fuel::decimalText(*r->previousOdometer);
    }
    return 0;
}
