/*
 * Decodes stored body pictures and reads picture files to be stored, accepting the same three
 * formats both ways.
 */
#include "registry/fleet_catalogues/body_picture.h"

#include "db/query.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace registry {

namespace {

// Spelled as QImageReader::imageFormat reports them, since loadBodyPicture compares the names;
// "jpg" would not match.
const char* const Formats[] = {"jpeg", "png", "bmp"};

QImage decodeAs(const QByteArray& bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}

} // namespace

QImage decodeBodyPicture(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    for (const char* format : Formats) {
        QImage image = decodeAs(bytes, format);
        if (!image.isNull())
            return image;
    }
    return {};
}

std::optional<QByteArray> loadBodyPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format comes from the content, not the extension: a PNG named foto.jpg is accepted as
    // PNG. It must also decode, as a recognisable header alone proves little.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    for (const char* known : Formats)
        if (format == known && !decodeAs(bytes, known).isNull())
            return bytes;
    return std::nullopt;
}

QString vehiclesCaption(int count) {
    return QStringLiteral("Carros (%1)").arg(count);
}

} // namespace registry
