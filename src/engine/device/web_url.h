#pragma once
// Checks for links the game may hand to the system browser: http or https, a host, and
// only characters a URL may carry (RFC 3986: no spaces, controls, quotes or non-ASCII;
// "%" only as a valid escape). Anything else is refused rather than repaired.
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxUrlLength = 2048;

// True for an acceptable web link; otherwise false with the reason in `why`.
bool isWebUrl(std::string_view url, std::string* why = nullptr);

// Starts `program` with `url` as its single argument, directly (no shell in between), and
// does not wait for it. False, with the reason in `why`, when it cannot be started.
bool spawnOpener(const std::string& program, const std::string& url, std::string* why);

}  // namespace engine
