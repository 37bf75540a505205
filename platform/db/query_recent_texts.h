#pragma once
#include "platform/db/query.h"
#include <QByteArray>
#include <array>
#include <cstring>
#include <optional>

namespace db {

// The texts a column read last. Rows of a grouped or joined statement repeat
// texts within a few rows (a product's name on each of its SKU rows, the
// warehouses, the colours and sizes): such a text is held once and shared.
class Query::RecentTexts {
public:
    // The pool index of the text when it is one of the recent ones. The
    // text the column had last is tried first: rows of one product follow
    // one another.
    std::optional<size_t> find(const char* text, int size) {
        if (matches(entries_[last_], text, size)) return entries_[last_].index;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (i == last_ || !matches(entries_[i], text, size)) continue;
            last_ = i;
            return entries_[i].index;
        }
        return std::nullopt;
    }
    // Remembers a new text in place of the one remembered longest ago.
    void remember(const char* text, int size, size_t index) {
        Entry& e = entries_[next_];
        last_ = next_;
        next_ = (next_ + 1) % entries_.size();
        e.bytes.resize(size);
        std::memcpy(e.bytes.data(), text, size_t(size));
        e.index = index;
        e.used = true;
    }

private:
    struct Entry {
        QByteArray bytes;
        size_t index = 0;
        bool used = false;
    };
    static bool matches(const Entry& e, const char* text, int size) {
        return e.used && e.bytes.size() == size && std::memcmp(e.bytes.constData(), text, size_t(size)) == 0;
    }
    std::array<Entry, 8> entries_;
    size_t next_ = 0;
    size_t last_ = 0;
};

}  // namespace db
