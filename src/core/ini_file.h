#pragma once

#include <QHash>
#include <QString>

// A small reader of the configuration file. Values are taken as written (quotes and commas kept,
// so printer control specs survive); section and key names compare without regard to case.
class IniFile {
public:
    IniFile() = default;
    static IniFile fromText(const QString& text);
    // Reads the file as Windows-1252 unless it is valid UTF-8. False when it cannot be read.
    bool load(const QString& path);

    bool contains(const QString& section, const QString& key) const;
    // Empty when the section or key is absent.
    QString value(const QString& section, const QString& key) const;

private:
    void parse(const QString& text);
    QHash<QString, QString> values_; // "section\nkey" in lower case -> value
};
