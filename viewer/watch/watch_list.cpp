#include "viewer/watch/watch_list.h"

#include <array>

#include "common/cp932.h"

namespace viewer {

namespace {

bool IsLineBreak(char16_t ch) { return ch == u'\r' || ch == u'\n'; }

// Reads fields as a classic sequential "input" statement does.
class FieldReader {
public:
    explicit FieldReader(std::u16string_view text) : text_(text) {}

    // True when only blanks and line breaks are left and no comma has
    // opened a further field.
    bool AtEnd() const {
        if (afterComma_) return false;
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            if (text_[i] != u' ' && text_[i] != u'\t' && !IsLineBreak(text_[i])) return false;
        }
        return true;
    }
    // No field left: the text is used up and the last field was not ended by
    // a comma (a comma at the very end still opens an empty field).
    bool Exhausted() const { return pos_ >= text_.size() && !afterComma_; }

    // The next field; quotes are dropped, so it is a view into the text.
    std::u16string_view Next() {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
        std::u16string_view field;
        if (pos_ < text_.size() && text_[pos_] == u'"') {
            const std::size_t close = text_.find(u'"', pos_ + 1);
            const std::size_t end = close == std::u16string_view::npos ? text_.size() : close;
            field = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end == text_.size() ? end : end + 1;
            // Anything between the closing quote and the delimiter is dropped.
            while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineBreak(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineBreak(text_[pos_])) ++pos_;
            field = text_.substr(start, pos_ - start);
        }
        SkipDelimiter();
        return field;
    }

private:
    void SkipDelimiter() {
        afterComma_ = false;
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == u',') {
            afterComma_ = true;
            ++pos_;
        } else if (text_[pos_] == u'\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
        } else if (text_[pos_] == u'\n') {
            ++pos_;
        }
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
    bool afterComma_ = false;
};

}  // namespace

bool ForEachWatchListRecord(std::string_view fileBytes, const std::function<void(const WatchCondition&)>& each) {
    const std::u16string text = common::DecodeCp932(fileBytes);
    FieldReader reader(text);
    while (!reader.AtEnd()) {
        std::array<std::u16string_view, 4> fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The file may not end inside a record.
            if (i > 0 && reader.Exhausted()) return false;
            fields[i] = reader.Next();
        }
        each(ConditionFromList(fields[0], fields[1], fields[2], fields[3]));
    }
    return true;
}

std::optional<std::vector<WatchCondition>> ReadWatchList(std::string_view fileBytes) {
    std::vector<WatchCondition> records;
    if (!ForEachWatchListRecord(fileBytes, [&records](const WatchCondition& record) { records.push_back(record); })) {
        return std::nullopt;
    }
    return records;
}

}  // namespace viewer
