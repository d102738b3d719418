// Secrets that are known by what they look like, whatever name they have: user-info of URLs, keys, bearer tokens.
#pragma once

#include "inspect/redaction/text_parts.h"

#include <string_view>
#include <vector>

namespace rcp::inspect {

/// SCHEME://USER:PASSWORD@HOST, with the "@" at that place.
void findUserInfo(std::string_view text, std::size_t at, std::vector<SecretPart>& parts);
/// A block of a key or certificate that begins at that place.
void findPem(std::string_view text, std::size_t at, std::vector<SecretPart>& parts);
/// What stands behind each such word.
void findPrefixed(std::string_view text, std::string_view prefix, const char* name,
                  std::vector<SecretPart>& parts);

}  // namespace rcp::inspect
