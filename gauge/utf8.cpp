/*
 * Walks UTF-8 text one character at a time through DecodeAt, which the checking, repairing,
 * counting, cutting and case-folding functions all share. DecodeAt takes at least one byte even
 * from malformed input, so their loops always end. A malformed byte and a real U+FFFD give the
 * same code point, and the length tells them apart: 1 for the byte, 3 for the character.
 */
#include "gauge/utf8.h"

namespace ork::text {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

}  // namespace

// The lead byte gives the length and the top bits, and each continuation byte adds six more. For
// "Ё", bytes D0 81: D0 leaves 0x10, shifted to 0x400, and 81 adds 1, giving U+0401.
DecodedChar DecodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80u) return {lead, 1};

    std::size_t length = 0;
    char32_t codePoint = 0;
    // The least code point that needs this many bytes. The pair C0 80 decodes to 0, which is under
    // 0x80, so it is refused as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        return {kInvalidCodePoint, 1};
    }
    // A sequence cut off by the end of the text gives up only its lead byte; the bytes after it
    // are then decoded on their own.
    if (pos + length > text.size()) return {kInvalidCodePoint, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        // Only one byte is taken here, so a valid character that follows a broken sequence is not
        // swallowed with it.
        if (!IsContinuation(byte)) return {kInvalidCodePoint, 1};
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {kInvalidCodePoint, 1};
    }
    return {codePoint, length};
}

// Does the reverse of DecodeAt but checks nothing: the caller must pass a code point no greater
// than U+10FFFF and outside the surrogates, or the bytes written will not decode again.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const DecodedChar c = DecodeAt(text, pos);
        // The length test lets through a U+FFFD that the text really contains, which is valid
        // UTF-8 of three bytes.
        if (c.codePoint == kInvalidCodePoint && c.length == 1 &&
            static_cast<unsigned char>(text[pos]) >= 0x80u) {
            return false;
        }
        pos += c.length;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const DecodedChar c = DecodeAt(text, pos);
        if (c.codePoint == kInvalidCodePoint && c.length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80u) {
            // One bad byte becomes three, so the result can outgrow the space reserved above, and
            // the string then reallocates.
            AppendCodePoint(valid, kInvalidCodePoint);
        } else {
            valid.append(text.substr(pos, c.length));
        }
        pos += c.length;
    }
    return valid;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) pos += DecodeAt(text, pos).length;
    return count;
}

// The cut falls between characters, so a valid sequence is never split. The result views the
// caller's text and must not outlive it.
std::string_view FirstChars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        pos += DecodeAt(text, pos).length;
    }
    return text.substr(0, pos);
}

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const DecodedChar c = DecodeAt(text, at);
        char32_t point = c.codePoint;
        // Both ranges keep a constant distance between capital and small letters. "Ё" lies outside
        // А to Я in Unicode and needs its own case.
        if (point >= U'A' && point <= U'Z') point += U'a' - U'A';
        else if (point >= U'А' && point <= U'Я') point += U'а' - U'А';
        else if (point == U'Ё' || point == U'ё') point = U'е';  // most people write "е" for it
        // Malformed bytes are copied as they stand, so two texts that differ only in such bytes
        // still fold to different keys.
        if (point == kInvalidCodePoint) folded.append(text.substr(at, c.length));
        else AppendCodePoint(folded, point);
        at += c.length;
    }
    return folded;
}

}  // namespace ork::text
