#include "inspect/redaction/text_rules.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace rcp::inspect {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kRecord = "ZYPRA";
constexpr std::string_view kOriginBehind = "    (";  // as the texts of rcpinspect write it

bool isNameCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_' ||
           character == '.' || character == '-';
}

bool isAt(std::string_view text, std::size_t at, std::string_view characters) {
    return at < text.size() && characters.find(text[at]) != kNone;
}

std::size_t endOfLine(std::string_view text, std::size_t at) {
    return std::min(text.find('\n', at), text.size());
}

// The end of a property's value, which goes on behind a backslash.
std::size_t endOfEntry(std::string_view text, std::size_t at) {
    std::size_t end = endOfLine(text, at);
    while (end < text.size() && end > at && text[end - 1] == '\\') {
        end = endOfLine(text, end + 1);
    }
    return end;
}

std::size_t firstOf(std::string_view text, std::size_t at, std::size_t end,
                    std::initializer_list<std::string_view> ends) {
    for (const std::string_view one : ends) {
        end = std::min(end, text.substr(0, end).find(one, at));
    }
    return end;
}

struct Name {
    std::size_t begin = 0;
    std::size_t end = 0;
    [[nodiscard]] std::string_view in(std::string_view text) const {
        return text.substr(begin, end - begin);
    }
};

// The name that ends at `end`, blanks and a quote between.
Name nameBefore(std::string_view text, std::size_t end) {
    while (end > 0 && isAt(text, end - 1, kBlanks)) {
        --end;
    }
    if (end > 0 && isAt(text, end - 1, "\"'")) {
        --end;
    }
    std::size_t begin = end;
    while (begin > 0 && isNameCharacter(text[begin - 1])) {
        --begin;
    }
    return {begin, end};
}

// Whether a line, an entry or a comment begins behind that part of it; "FILE:12:" and an element's number may be it.
bool isFirstBehind(std::string_view front) {
    const bool isBehindPlace = front.size() > 1 && front.ends_with(':') &&
                               std::isdigit(static_cast<unsigned char>(front[front.size() - 2]));
    return isBehindPlace || front.find_first_not_of(" \t#!$+~\"'0123456789") == kNone;
}

// The quote that ends what the one at `at` begins, or the line's end.
std::size_t endOfQuoted(std::string_view text, std::size_t at) {
    const std::size_t line = endOfLine(text, at);
    std::size_t end = at + 1;
    while (end < line && text[end] != text[at]) {
        end += text[end] == '\\' ? 2 : 1;
    }
    return std::min(end, line);
}

// Of such a field all that stands in its line is secret.
bool isField(std::string_view word) {
    const std::vector<std::string> words = wordsOf(word);
    return !words.empty() && (words.back() == "authorization" || words.back() == "cookie");
}

std::size_t endOfValue(std::string_view text, const Name& name, std::size_t at, bool isFirst) {
    if (isAt(text, at, "\"'")) {
        return endOfQuoted(text, at);
    }
    if (text[name.end] == ':' && isField(name.in(text))) {
        return endOfLine(text, at);
    }
    if (name.begin > 0 && isAt(text, name.begin - 1, "?&")) {  // of a URL
        return std::min(text.find_first_of("&;# \t\n\"'<>)", at), text.size());
    }
    if (isFirst) {
        return firstOf(text, at, endOfEntry(text, at), {kOriginBehind});
    }
    const bool isOption = text[name.begin] == '-';
    return firstOf(text, at, endOfLine(text, at),
                   {", ", "\"", kOriginBehind, isOption ? " -" : ", "});
}

class Finder {
  public:
    Finder(std::string_view text, const SecretNames& names) : text_(text), names_(names) {}

    std::vector<SecretPart> find() {
        for (std::size_t at = text_.find_first_of("=:>,@- \n"); at != kNone;
             at = text_.find_first_of("=:>,@- \n", at + 1)) {
            findAt(at);
            if (text_[at] == '\n') {
                before_ = text_.substr(line_, at - line_);
                line_ = at + 1;
            }
        }
        findPrefixed("Bearer ", "bearer token");
        return merged();
    }

  private:
    void findAt(std::size_t at) {
        switch (text_[at]) {
            case '=':
            case ':':
                findValue(at);
                break;
            case '>':
                findElement(at);
                break;
            case ',':
                findDefault(at);
                findOption(at);
                break;
            case '@':
                findUserInfo(at);
                break;
            case '-':
                findPem(at);
                break;
            default:
                if (at > 0 && !isAt(text_, at - 1, " \t\n")) {  // there is no name otherwise
                    findOption(at);
                    findAfterBlank(at);
                }
        }
    }

    [[nodiscard]] bool isFirstInLine(std::size_t at) const {
        return isFirstBehind(text_.substr(line_, at - line_));
    }

    // Without the quote in front and what belongs to the line.
    void add(std::size_t begin, std::size_t end, std::string_view name) {
        while (begin < end && isAt(text_, begin, " \t\"'")) {
            ++begin;
        }
        while (end > begin && isAt(text_, end - 1, " \t\r\n")) {
            --end;
        }
        if (!isHarmless(text_.substr(begin, end - begin))) {
            parts_.push_back({begin, end, std::string(name)});
        }
    }

    // NAME=VALUE, NAME: VALUE
    void findValue(std::size_t at) {
        const Name name = nameBefore(text_, at);
        const std::string_view word = name.in(text_);
        if (text_.substr(line_).starts_with(kRecord)) {
            const std::string_view key = keyOfRecord(name);
            if (!key.empty() || word == "key") {
                addQuoted(at, key);
                return;
            }
        }
        const bool isColon = text_[at] == ':';
        if (word.empty() || (isColon && text_.substr(at).starts_with("://")) ||
            !names_.isSecret(word)) {
            return;
        }
        const bool isSentence =
            (word == "key" || word == "keys" || word == "pass") && !isAt(text_, name.end, "\"'");
        const bool isFirst = isFirstInLine(name.begin);
        if (isColon && isSentence && !isFirst) {
            return;
        }
        std::size_t begin = at + 1;
        while (isAt(text_, begin, kBlanks)) {
            ++begin;
        }
        add(begin, endOfValue(text_, name, begin, isFirst), word);
    }

    // A full log tells an entry in two records: 'attrib = "NAME"', or "key", then 'value = "VALUE"'.
    [[nodiscard]] std::string_view keyOfRecord(const Name& name) const {
        if (name.in(text_) != "value" || !before_.starts_with(kRecord)) {
            return {};
        }
        const std::size_t quote = before_.find("= \"");
        return quote == kNone ? std::string_view()
                              : before_.substr(quote + 3, before_.rfind('"') - quote - 3);
    }

    void addQuoted(std::size_t at, std::string_view key) {
        const std::size_t quote = text_.find('"', at);
        const std::size_t end = text_.rfind('"', endOfLine(text_, at));
        if (names_.isSecret(key) && quote < end) {
            add(quote + 1, end, key);
        }
    }

    // <NAME ATTRIBUTE="...">VALUE</NAME>
    void findElement(std::size_t at) {
        constexpr std::size_t kLongest = 1024;
        const std::size_t from = at - std::min(at, kLongest);
        const std::string_view front = text_.substr(from, at - from);
        const std::string_view tag = front.substr(front.rfind('<') + 1);
        const std::string_view name = tag.substr(0, tag.find_first_of(kBlanks));
        if (tag.size() < front.size() && names_.isSecret(name)) {
            add(at + 1, std::min(text_.find('<', at), text_.size()), name);
        }
    }

    // ${env.NAME,DEFAULT}
    void findDefault(std::size_t at) {
        const Name name = nameBefore(text_, at);
        const std::string_view word = name.in(text_);
        if (word.starts_with("env.") && names_.isSecret(word)) {
            add(at + 1, std::min(text_.find_first_of("}\n", at), text_.size()), word);
        }
    }

    // "-NAME, VALUE", "-NAME VALUE", and on two lines.
    void findOption(std::size_t at) {
        const Name name = nameBefore(text_, at);
        if (name.end != at || name.begin == at || text_[name.begin] != '-' ||
            !names_.isSecret(name.in(text_))) {
            return;
        }
        const bool isList = text_.substr(at).starts_with(", ");
        const bool isLine = text_[at] == '\n';
        const std::size_t begin = at + (isList ? 2 : 1);
        if ((text_[at] == ',' && !isList) || isAt(text_, begin, "-")) {
            return;
        }
        const std::size_t line = endOfLine(text_, begin);
        add(begin,
            isLine   ? line
            : isList ? firstOf(text_, begin, line, {", ", "\""})
                     : firstOf(text_, begin, line, {" ", "\"", ", "}),
            name.in(text_));
    }

    // A line of "NAME VALUE"
    void findAfterBlank(std::size_t at) {
        const Name name = nameBefore(text_, at);
        if (text_[at] == ' ' && name.end == at && name.begin < at && text_[name.begin] != '-' &&
            !isAt(text_, at + 1, "=:") && isFirstInLine(name.begin) &&
            SecretNames::isPlainlySecret(name.in(text_))) {
            add(at + 1, firstOf(text_, at, endOfEntry(text_, at), {kOriginBehind}), name.in(text_));
        }
    }

    // SCHEME://USER:PASSWORD@HOST. A password that is not encoded as it should be may hold a slash.
    void findUserInfo(std::size_t at) {
        constexpr std::size_t kLongest = 2048;
        const std::size_t from = at - std::min(at, kLongest);
        const std::size_t scheme = text_.substr(from, at - from).rfind("://");
        if (scheme == kNone) {
            return;
        }
        const std::size_t begin = from + scheme + 3;
        const std::string_view info = text_.substr(begin, at - begin);
        const std::string_view first = info.substr(0, info.find('/'));
        const std::size_t colon = first.find(':');
        const bool hasPassword =
            colon != kNone && first.find_first_not_of("0123456789", colon + 1) != kNone;
        if (info.find_first_of(" \t\n\"'<>") == kNone &&
            (first.size() == info.size() || hasPassword)) {
            add(begin, at, "user-info of a URL");
        }
    }

    void findPem(std::size_t at) {
        constexpr std::string_view kBegin = "-----BEGIN ";
        constexpr std::string_view kEnd = "-----END ";
        constexpr std::string_view kDashes = "-----";
        constexpr std::size_t kLongest = std::size_t{64} << 10U;
        if (!text_.substr(at).starts_with(kBegin)) {
            return;
        }
        const std::string_view block = text_.substr(at, kLongest);
        const std::size_t last = block.find(kEnd, kBegin.size());
        const bool isAnothers = block.find(kBegin, kBegin.size()) < last;
        const std::size_t dashes =
            last == kNone || isAnothers ? kNone : block.find(kDashes, last + kEnd.size());
        add(at, at + (dashes == kNone ? endOfKeyLines(block) : dashes + kDashes.size()),
            "PEM block");
    }

    // Of a block without end: as far as there is nothing but a key, behind the heading and in the lines below.
    static std::size_t endOfKeyLines(std::string_view block) {
        constexpr std::string_view kKey =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=-\\\r";
        const std::size_t heading = block.find("-----", std::string_view("-----BEGIN ").size());
        std::size_t end = std::min(block.find_first_of(" \n", heading), block.size());
        while (isAt(block, end, "\n")) {
            const std::size_t begin = block.find_first_not_of(" \t#!", end + 1);
            const std::size_t line = begin == kNone ? begin : endOfLine(block, begin);
            if (line == kNone || line == begin ||
                block.substr(begin, line - begin).find_first_not_of(kKey) != kNone) {
                break;
            }
            end = line;
        }
        return end;
    }

    void findPrefixed(std::string_view prefix, std::string_view name) {
        constexpr std::size_t kShortest = 8;
        for (std::size_t at = text_.find(prefix); at != kNone; at = text_.find(prefix, at + 1)) {
            const std::size_t begin = at + prefix.size();
            const std::size_t end =
                std::min(text_.find_first_of(" \t\n\"',<>)", begin), text_.size());
            if (end - begin >= kShortest) {
                add(begin, end, name);
            }
        }
    }

    std::vector<SecretPart> merged() {
        std::stable_sort(
            parts_.begin(), parts_.end(), [](const SecretPart& left, const SecretPart& right) {
                return left.begin != right.begin ? left.begin < right.begin : left.end > right.end;
            });
        std::vector<SecretPart> result;
        for (SecretPart& part : parts_) {
            if (result.empty() || part.begin >= result.back().end) {
                result.push_back(std::move(part));
            } else {
                result.back().end = std::max(result.back().end, part.end);
            }
        }
        return result;
    }

    std::string_view text_;
    const SecretNames& names_;
    std::size_t line_ = 0;     // where the line begins
    std::string_view before_;  // the line in front of it
    std::vector<SecretPart> parts_;
};

}  // namespace

std::vector<SecretPart> secretsIn(std::string_view text, const SecretNames& names) {
    return Finder(text, names).find();
}

bool isHarmless(std::string_view value) {
    constexpr std::string_view kWords[] = {"",    "true", "false", "yes",       "no",     "on",
                                           "off", "none", "null",  "(not set)", "not set"};
    const bool isPlaceholder =
        value.starts_with("${") && value.find('}') == value.size() - 1 && value.find(',') == kNone;
    const bool isChange = value.starts_with("(not set)") && value.find(kMark) != kNone;
    return isPlaceholder || isChange || value.starts_with(kMark) ||
           std::find(std::begin(kWords), std::end(kWords), value) != std::end(kWords);
}

}  // namespace rcp::inspect
