// Fuzz target: any bytes as the fuelling web service's answer. Reading it must never crash; a
// refused answer lists nothing, and every listed quantity is kept to one decimal.

#include "fuel/web_service_import/service_answer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuel::RespostaServico r = fuel::leRespostaServico(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (r.falha && !r.linhas.isEmpty())
        std::abort();
    for (const fuel::LinhaServico& l : r.linhas) {
        if (l.veiculo.size() > 8 || l.dataInicio.size() > 10 || l.horaInicio.size() > 8)
            std::abort();
        for (const Fixed& f : {l.hodFinal, l.km, l.litros})
            if (f.raw() % (Fixed::Scale / 10) != 0)
                std::abort();
        l.hora();
    }
    return 0;
}
