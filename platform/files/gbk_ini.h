#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace files {

// A settings file of "[section]" headers and "key=value" lines in GBK,
// read and written whole. Section and key names match regardless of letter
// case, as Windows settings files always have. Blank lines, comments and
// lines before the first section are not kept when the file is rewritten.
class GbkIni {
public:
    // A missing or unreadable file reads as an empty one.
    static GbkIni read(const QString& path);
    // False when the file could not be written; an interrupted write leaves
    // the old file whole.
    bool write(const QString& path) const;

    QStringList sections() const;
    bool hasSection(const QString& section) const;
    // The keys of a section in file order; none for a missing section.
    QStringList keys(const QString& section) const;
    QString value(const QString& section, const QString& key,
                  const QString& fallback = {}) const;

    // Adds the section and the key when they are missing.
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeSection(const QString& section);

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    std::vector<Section> sections_;
};

}  // namespace files
