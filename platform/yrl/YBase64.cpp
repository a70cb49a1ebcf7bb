/*
 * Converts bytes to base64 text and back with a single alphabet string, which the encoder indexes
 * and the decoder searches. Encoding yields one unbroken line. Decoding strips whitespace first,
 * then checks and converts groups of four characters.
 */
#include "yrl/YBase64.h"

#include <cstring>

namespace Y_Base64 {

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::uint8_t* p, std::size_t n)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t b0 = p[i];
        const std::uint32_t b1 = i + 1 < n ? p[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < n ? p[i + 2] : 0;
        // Missing bytes count as zero and show up as '=' below: the single byte 0x4D becomes
        // "TQ==".
        const std::uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kB64[v & 63] : '=';
    }
    return out;
}

// Strict: only the alphabet, whitespace between groups, and correct padding.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') s += c;
    // Empty text passes this test and decodes to no bytes.
    if (s.size() % 4 != 0) return false;
    std::vector<std::uint8_t> r;
    r.reserve(s.size() / 4 * 3);
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = s[i + k];
            int d;
            if (c == '=') {
                // Padding only in the last group's last two places.
                if (i + 4 != s.size() || k < 2) return false;
                ++pad;
                d = 0;
            } else {
                // Refuses data after padding within a group, as in "TQ=A".
                if (pad) return false;
                const char* f = std::strchr(kB64, c);
                // strchr also finds the terminating zero, so a NUL character in the text needs its
                // own test.
                if (!f || c == '\0') return false;
                d = static_cast<int>(f - kB64);
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        r.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) r.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) r.push_back(static_cast<std::uint8_t>(v));
    }
    // Assigned only after the whole text has passed, so a failed decode leaves the caller's vector
    // as it was.
    out = std::move(r);
    return true;
}

}  // namespace Y_Base64
