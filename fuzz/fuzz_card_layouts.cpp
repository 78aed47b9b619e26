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
    const auto layout = fuel::LayoutCartao(data[0] % 4);
    const QString line =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<fuel::RegistroCartao> r = fuel::leLinhaCartao(layout, line);
    if (r) {
        if (r->data.size() > 30 || r->hora.size() > 30 || r->veiculo.size() > 30 ||
            r->bomba.size() > 3 || r->tanque.size() > 3)
            std::abort();
        fuel::chavePeriodo(r->data, r->hora);
        fuel::numeroInteiro(r->odometro);
        Fixed f;
        Fixed::parse(r->litros, &f);
        if (r->anterior)
            fuel::textoDecimal(*r->anterior);
    }
    return 0;
}
