/*
 * Reads and writes the text of a REGEDIT4 registry export as a RegistryTree, whose keys sit in a
 * map by lower-case normalised path. parse runs one LineReader over the text, follows the current
 * section, creates its key and sets each readable value. For hex data, parseValueData pulls
 * continuation lines from that same reader, so those lines never reach parse's own loop. serialise
 * writes the header, then each key in map order with its values in first-set order, as quoted
 * text, dword or hex lists. Every lookup normalises and lower-cases the path first, so "A\b" and
 * "\a\B\" reach the same key.
 */
#include "platform/registry_format.h"

#include <cstdio>
#include <optional>

namespace platform {
namespace {

constexpr std::string_view fileHeader = "REGEDIT4";
constexpr char keySeparator = '\\';
constexpr char deletedKeyMark = '-';  // "[-KEY]" in an export file deletes KEY
constexpr size_t hexBytesPerRow = 24;  // keeps continued hex rows under 80 columns
constexpr size_t number32Size = 4;
// Eight hex digits are the most a uint32_t holds, so parseHexNumber cannot overflow under this
// limit.
constexpr size_t maxNumber32Digits = 8;

// Only A to Z change; bytes from 0x80 up stay as they are, so non-ASCII letters in names compare
// with their case.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
    }
    return true;
}

// Control characters cannot stand inside a quoted name or a section line of the file.
bool isWritableName(std::string_view name) {
    for (unsigned char c : name) {
        // Only bytes below 0x20 and DEL are refused; bytes from 0x80 up, such as UTF-8 sequences,
        // pass.
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    // '\r' is trimmed only at the end, so a CRLF line loses its carriage return; for a line that
    // is only "\r", end is npos and end - begin + 1 wraps to 0, giving an empty view.
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Joins the parts between backslashes, dropping empty ones; empty when nothing is left or the
// path cannot be written back (a part with control characters, or a leading '-', which the
// file format reads as a deleted key).
std::string normalisedPath(std::string_view path) {
    std::string joined;
    size_t start = 0;
    // The "<=" lets the part after the last backslash be read; e.g. "\HKCU\\Soft\" yields parts
    // "", "HKCU", "", "Soft", "" and joins to "HKCU\Soft". An empty path gives one empty part and
    // an empty result.
    while (start <= path.size()) {
        size_t end = path.find(keySeparator, start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            if (!isWritableName(part)) return {};
            if (!joined.empty()) joined += keySeparator;
            joined += part;
        }
        start = end + 1;
    }
    // Only the first part is checked, since only a section line starting "[-" means deletion;
    // "a\-b" is kept.
    if (!joined.empty() && joined[0] == deletedKeyMark) return {};
    return joined;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<uint32_t> parseHexNumber(std::string_view digits, size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        // Empty digits fail rather than reading as 0; e.g. "1F" gives 1 × 16 + 15 = 31.
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    return number;
}

// "41,42,00" → the bytes; empty entries are skipped, anything else that is not a byte fails.
std::optional<std::vector<unsigned char>> parseHexBytes(std::string_view list) {
    std::vector<unsigned char> bytes;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        // Entries are trimmed, so "41, 42,,00," gives 0x41, 0x42, 0x00; doubled and trailing
        // commas only make empty entries, and an empty list gives zero bytes, not a failure.
        std::string_view entry = trimmed(list.substr(start, end - start));
        if (!entry.empty()) {
            std::optional<uint32_t> byte = parseHexNumber(entry, 2);
            if (!byte) return std::nullopt;
            bytes.push_back(static_cast<unsigned char>(*byte));
        }
        start = end + 1;
    }
    return bytes;
}

// A quoted text starting at text[pos]; \\ and \" are escapes, any other backslash is kept as
// it stands. Empty when the closing quote is missing.
std::optional<std::string> parseQuoted(std::string_view text, size_t& pos) {
    std::string unquoted;
    // pos enters on the opening quote and is left just past the closing one, where parse reads on.
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return unquoted;
        }
        // E.g. "C:\\dir" reads as C:\dir and "a\b" keeps its backslash; a backslash just before
        // the last quote escapes it, so "a\" has no closing quote and fails.
        if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) ++pos;
        unquoted += text[pos];
    }
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Escapes exactly what parseQuoted unescapes, so parseQuoted reads back what this writes.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

// Text with exactly one NUL, at its end, and no control character can be written as "…".
bool isPlainText(const RegistryValue& value) {
    const auto& bytes = value.bytes;
    // The final NUL is left out of the check; an inner NUL is below 0x20, so such text fails here
    // and is written as hex(1).
    if (value.type != registryText || bytes.empty() || bytes.back() != 0) return false;
    return isWritableName(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1));
}

std::string hexList(const std::vector<unsigned char>& bytes) {
    std::string out;
    char digits[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // After every 24th byte, the comma is followed by a backslash, newline and two-space
        // indent, which continuedHexList joins back. For example, 30 bytes give a row of 24 and a
        // row of 6.
        if (i > 0) out += (i % hexBytesPerRow == 0) ? ",\\\n  " : ",";
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
    return out;
}

std::string serialisedValue(const RegistryValue& value) {
    if (isPlainText(value)) {
        return quoted(std::string_view(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size() - 1));
    }
    const auto& b = value.bytes;
    char prefix[32];
    // Only exactly four bytes become dword; any other length of type 4 falls through to hex(4).
    if (value.type == registryNumber32 && b.size() == number32Size) {
        // Little-endian: bytes 78 56 34 12 give 0x12345678, written "dword:12345678".
        uint32_t number = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        std::snprintf(prefix, sizeof prefix, "dword:%08x", number);
        return prefix;
    }
    if (value.type == registryBinary) return "hex:" + hexList(b);
    // The type is printed in hex, e.g. 11 as "hex(b):".
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return prefix + hexList(b);
}

// Reads the file one line at a time; a hex list ending in a backslash continues on the next.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    // Lines read here are consumed from the shared reader, so parse never sees them as lines of
    // their own; at end of text the list stops with what it has.
    std::string continuedHexList(std::string_view first) {
        std::string list(trimmed(first));
        std::string_view line;
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (!next(line)) break;
            list += trimmed(line);
        }
        return list;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

std::optional<RegistryValue> parseHexValue(std::string_view data, LineReader& lines) {
    RegistryValue value{registryBinary, {}};
    if (startsWithIgnoringCase(data, "hex(")) {
        size_t close = data.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        // The digits between "hex(" and ")" give the type, e.g. "hex(7):00" gives type 7; "hex():"
        // has no digits and fails.
        std::optional<uint32_t> type = parseHexNumber(data.substr(4, close - 4), maxNumber32Digits);
        if (!type || close + 1 >= data.size() || data[close + 1] != ':') return std::nullopt;
        value.type = *type;
        data.remove_prefix(close + 2);
    } else {
        // parseValueData only calls this after matching "hex:" or "hex(", so this case is exactly
        // four characters.
        data.remove_prefix(4);  // "hex:"
    }
    std::optional<std::vector<unsigned char>> bytes = parseHexBytes(lines.continuedHexList(data));
    if (!bytes) return std::nullopt;
    value.bytes = std::move(*bytes);
    return value;
}

std::optional<RegistryValue> parseValueData(std::string_view data, LineReader& lines) {
    if (!data.empty() && data[0] == '"') {
        size_t pos = 0;
        std::optional<std::string> text = parseQuoted(data, pos);
        if (!text) return std::nullopt;
        RegistryValue value{registryText, std::vector<unsigned char>(text->begin(), text->end())};
        // The NUL is stored as part of the value, so isPlainText accepts it and serialise writes
        // it back as quoted text.
        value.bytes.push_back(0);
        return value;
    }
    if (startsWithIgnoringCase(data, "dword:")) {
        // Whitespace after "dword:" is allowed; e.g. "dword:ff" stores ff 00 00 00.
        std::optional<uint32_t> number = parseHexNumber(trimmed(data.substr(6)), maxNumber32Digits);
        if (!number) return std::nullopt;
        return RegistryValue{registryNumber32, {static_cast<unsigned char>(*number), static_cast<unsigned char>(*number >> 8),
                                                static_cast<unsigned char>(*number >> 16), static_cast<unsigned char>(*number >> 24)}};
    }
    if (startsWithIgnoringCase(data, "hex:") || startsWithIgnoringCase(data, "hex(")) return parseHexValue(data, lines);
    return std::nullopt;
}

}  // namespace

RegistryTree RegistryTree::parse(std::string_view text) {
    RegistryTree tree;
    LineReader lines(text);
    std::string currentKey;  // empty: the lines belong to no key
    std::string_view line;
    while (lines.next(line)) {
        line = trimmed(line);
        if (line.empty()) continue;
        if (line[0] == '[') {
            size_t close = line.rfind(']');
            // close > 1 rejects "[]". "[-KEY]" deletes nothing here; it only makes the lines below
            // it belong to no key, as does a path normalisedPath refuses.
            bool isKey = close != std::string_view::npos && close > 1 && line[1] != deletedKeyMark;
            currentKey = isKey ? normalisedPath(line.substr(1, close - 1)) : std::string();
            if (!currentKey.empty()) tree.createKey(currentKey);
            continue;
        }
        // Covers the REGEDIT4 header, comment lines and value lines before the first readable
        // section.
        if (currentKey.empty() || (line[0] != '"' && line[0] != '@')) continue;
        size_t pos = 0;
        // '@' names the default value, stored under the empty name, which serialise writes back as
        // '@'.
        std::optional<std::string> name = std::string();
        if (line[0] == '@') {
            pos = 1;
        } else {
            name = parseQuoted(line, pos);
        }
        if (!name) continue;
        std::string_view rest = trimmed(line.substr(pos));
        if (rest.empty() || rest[0] != '=') continue;
        std::optional<RegistryValue> value = parseValueData(trimmed(rest.substr(1)), lines);
        // A repeated name replaces the earlier value in its first position; setValue refuses a
        // name with control characters.
        if (value) tree.setValue(currentKey, *name, std::move(*value));
    }
    return tree;
}

std::string RegistryTree::serialise() const {
    std::string out(fileHeader);
    out += '\n';
    // Map order of lower-case paths puts each parent before its subkeys, since a prefix sorts
    // first.
    for (const auto& entry : keys_) {
        const Key& key = entry.second;
        out += "\n[" + key.path + "]\n";
        for (const NamedValue& named : key.values) {
            out += named.name.empty() ? std::string("@") : quoted(named.name);
            out += '=' + serialisedValue(named.value) + '\n';
        }
    }
    return out;
}

RegistryTree::Key* RegistryTree::findKey(std::string_view path) {
    // A path that normalises to empty finds nothing, since createKey never stores an empty path.
    auto found = keys_.find(lowerCase(normalisedPath(path)));
    return found == keys_.end() ? nullptr : &found->second;
}

const RegistryTree::Key* RegistryTree::findKey(std::string_view path) const {
    auto found = keys_.find(lowerCase(normalisedPath(path)));
    return found == keys_.end() ? nullptr : &found->second;
}

bool RegistryTree::hasKey(std::string_view path) const { return findKey(path) != nullptr; }

bool RegistryTree::hasSubkeys(std::string_view path) const {
    // For "A" the prefix is "a\"; every subkey begins with it and sorts at or after it, so
    // lower_bound lands on one if any exists. A refused path gives the prefix "\", which no stored
    // path starts with.
    std::string prefix = lowerCase(normalisedPath(path)) + keySeparator;
    auto next = keys_.lower_bound(prefix);
    return next != keys_.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

bool RegistryTree::createKey(std::string_view path) {
    std::string full = normalisedPath(path);
    if (full.empty()) return false;
    // Parents below the root get sections of their own, as a registry export writes them.
    size_t end = full.find(keySeparator);
    do {
        if (end != std::string::npos) end = full.find(keySeparator, end + 1);
        std::string part = full.substr(0, end);
        // try_emplace leaves an existing key, its spelling and its values untouched, so the first
        // spelling wins.
        keys_.try_emplace(lowerCase(part), Key{part, {}, {}});
    } while (end != std::string::npos);
    return true;
}

bool RegistryTree::deleteKey(std::string_view path) {
    if (!hasKey(path) || hasSubkeys(path)) return false;
    keys_.erase(lowerCase(normalisedPath(path)));
    return true;
}

const RegistryValue* RegistryTree::findValue(std::string_view path, std::string_view name) const {
    const Key* key = findKey(path);
    if (!key) return nullptr;
    auto found = key->valueIndex.find(lowerCase(name));
    return found == key->valueIndex.end() ? nullptr : &key->values[found->second].value;
}

bool RegistryTree::setValue(std::string_view path, std::string_view name, RegistryValue value) {
    Key* key = findKey(path);
    if (!key || !isWritableName(name)) return false;
    auto [found, isNew] = key->valueIndex.try_emplace(lowerCase(name), key->values.size());
    if (isNew) {
        key->values.push_back({std::string(name), std::move(value)});
    } else {
        // The index stored above is the size before push_back, the new value's slot; an existing
        // name keeps its first spelling and position.
        key->values[found->second].value = std::move(value);
    }
    return true;
}

}  // namespace platform
