/*
 * Turns configuration text into one flat hash, looked up by section and key together. Both load
 * and fromText hand their text to parse, which fills the hash; contains and value build their key
 * with the same slot helper, so stored and requested names are normalised alike.
 */
#include "core/ini_file.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString slot(const QString& section, const QString& key) {
    return section.trimmed().toLower() + u'\n' + key.trimmed().toLower();
}
} // namespace

IniFile IniFile::fromText(const QString& text) {
    IniFile f;
    f.parse(text);
    return f;
}

bool IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    // Cleared only once the file has been read, so a failed open keeps the earlier values. Without
    // clearing, parse would keep the old value of a repeated key.
    values_.clear();
    parse(text);
    return true;
}

void IniFile::parse(const QString& text) {
    QString section;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // For "[Geral]" the bracket is at 6 and five characters are taken; without a closing
            // bracket the rest of the line is the name.
            section = line.mid(1, end < 0 ? -1 : end - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = slot(section, line.left(eq));
        if (!values_.contains(key)) // the first occurrence wins, as on Windows
            values_.insert(key, line.mid(eq + 1).trimmed());
    }
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return values_.contains(slot(section, key));
}

QString IniFile::value(const QString& section, const QString& key) const {
    return values_.value(slot(section, key));
}
