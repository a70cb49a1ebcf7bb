#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the standard alphabet and padding (RFC 4648).
namespace Y_Base64 {

std::string Base64Encode(const std::uint8_t* p, std::size_t n);
// Strict: only the alphabet, whitespace between groups, and correct padding.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace Y_Base64
