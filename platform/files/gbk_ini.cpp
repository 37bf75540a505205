/*
 * Holds a settings file in memory as an ordered list of sections, each with its ordered key and
 * value pairs. read() fills the list from decoded lines, and lookups by name go through find().
 * setValue and removeSection change only the memory; write() turns the whole list back into lines.
 */
#include "platform/files/gbk_ini.h"

#include "platform/files/line_file.h"

#include <algorithm>

namespace files {
namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A template so that both find() overloads share one search and keep their constness. The pointer
// leads into the vector and holds only until a section is added or removed.
template <class Sections>
auto* findSection(Sections& sections, const QString& name) {
    const auto it = std::find_if(sections.begin(), sections.end(),
                                 [&](const auto& s) { return sameName(s.name, name); });
    return it == sections.end() ? nullptr : &*it;
}

}  // namespace

GbkIni GbkIni::read(const QString& path) {
    GbkIni ini;
    Section* current = nullptr;
    for (const QString& raw : readGbkLines(path)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = ini.find(name);
            // A repeated header continues the first section of that name. Adding a section may
            // move the others, but `current` is set anew at each header, so it does not go stale.
            if (!current) current = &ini.sections_.emplace_back(Section{name, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no '=' or nothing before it, such as "=5". Only the first '=' splits:
        // "a=b=c" is key "a" with value "b=c".
        if (!current || eq <= 0 || line.startsWith(u';')) continue;
        const QString key = line.left(eq).trimmed();
        const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                       [&](const auto& e) { return sameName(e.first, key); });
        // The first of several equal keys wins: after "Port=1", a line "port=2" is dropped.
        if (!known) current->entries.emplace_back(key, line.mid(eq + 1).trimmed());
    }
    return ini;
}

bool GbkIni::write(const QString& path) const {
    QStringList lines;
    for (const Section& s : sections_) {
        lines << u'[' + s.name + u']';
        for (const auto& [key, value] : s.entries) lines << key + u'=' + value;
    }
    return writeGbkLines(path, lines);
}

GbkIni::Section* GbkIni::find(const QString& section) {
    return findSection(sections_, section);
}

const GbkIni::Section* GbkIni::find(const QString& section) const {
    return findSection(sections_, section);
}

QStringList GbkIni::sections() const {
    QStringList names;
    for (const Section& s : sections_) names << s.name;
    return names;
}

bool GbkIni::hasSection(const QString& section) const {
    return find(section) != nullptr;
}

QStringList GbkIni::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = find(section))
        for (const auto& e : s->entries) names << e.first;
    return names;
}

QString GbkIni::value(const QString& section, const QString& key, const QString& fallback) const {
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (sameName(e.first, key)) return e.second;
    // Reached only when the section or key is missing; a key with an empty value returns that
    // empty text.
    return fallback;
}

void GbkIni::setValue(const QString& section, const QString& key, const QString& value) {
    Section* s = find(section);
    if (!s) s = &sections_.emplace_back(Section{section, {}});
    for (auto& e : s->entries) {
        if (sameName(e.first, key)) {
            // Only the value changes; the key keeps its place and the spelling it had.
            e.second = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

void GbkIni::removeSection(const QString& section) {
    std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
}

}  // namespace files
