#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace registry {

// A stored body picture decoded as JPEG, then PNG, then BMP; a null image when none of them reads
// it (nothing is shown and nothing is said).
QImage decodeBodyPicture(const QByteArray& bytes);

// The bytes to store for a picture file: the file itself when it is a JPEG, PNG or BMP picture
// that decodes, so it keeps its own format. Nothing for a file that cannot be read or decoded:
// the body keeps the picture it has.
std::optional<QByteArray> loadBodyPicture(const QString& path);
inline const QString PictureNotLoaded = QStringLiteral("Não foi possível carregar a imagem.");

// The caption of "Carros" once the vehicles built on the body are listed (vehiclesWithBody).
QString vehiclesCaption(int count);

} // namespace registry
