// Secrets that are known by what they look like, whatever name they have: user-info of URLs, keys, bearer tokens.
#pragma once

#include "inspect/redaction/text_parts.h"

#include <string_view>
#include <vector>

namespace rcp::inspect {

/// SCHEME://USER:PASSWORD@HOST and its relatives, with the "@" at that place.
void findUserInfo(std::string_view text, std::size_t at, std::vector<SecretPart>& parts);
/// A block of a key or certificate that begins at that place, or that ends there without having begun.
void findPem(std::string_view text, std::size_t at, std::vector<SecretPart>& parts);
/// Keys and certificates without heading, which begin as all of their kind do.
void findBareKeys(std::string_view text, std::vector<SecretPart>& parts);
/// What a line of a block holds of the key: without a comment's sign, and without the name where each line is a
/// property of its own. Empty when it is anything else.
std::string_view keyIn(std::string_view line);
/// What stands behind each such word.
void findPrefixed(std::string_view text, std::string_view prefix, const char* name,
                  std::vector<SecretPart>& parts);

}  // namespace rcp::inspect
