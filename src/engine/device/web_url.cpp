/*
 * Decides whether a link may go to the system browser and starts the program that opens it.
 * isWebUrl checks length, scheme, characters and host in that order and reports the first reason
 * to refuse; spawnOpener does no checking of its own, so callers run isWebUrl first.
 */
#include "engine/device/web_url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {
namespace {

bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Lowers `s` alone, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved, reserved (gen-delims and sub-delims) and '%' of RFC 3986.
bool isUrlChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // strchr also finds the terminating zero, so a NUL byte has to be excluded separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

bool isWebUrl(std::string_view url, std::string* why) {
  if (url.size() > kMaxUrlLength) return fail(why, "it is too long");
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return fail(why, "only http and https links are opened");
  }
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (!isUrlChar(url[i])) return fail(why, "it holds a character a URL may not carry");
    // Both hex digits must lie inside the link: a trailing %2 has i + 2 equal to the size and is
    // refused.
    if (url[i] == '%' && !(i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2])))
      return fail(why, "it holds a broken %-escape");
  }
  const std::size_t hostEnd = url.find_first_of("/?#", rest);
  const std::string_view authority = url.substr(rest, hostEnd == std::string_view::npos ? url.npos : hostEnd - rest);
  const std::size_t at = authority.rfind('@');
  // The host follows the last @, after any user details: the authority user@:80 leaves :80, which
  // names no host.
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host.front() == ':') return fail(why, "it names no host");
  return true;
}

bool spawnOpener(const std::string& program, const std::string& url, std::string* why) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's chatter is not the game's log; keep the terminal clean.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string argv0 = program;
  std::string arg1 = url;
  char* argv[] = {argv0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks the program up on PATH and returns the error number rather than setting
  // errno, hence strerror(rc) below.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (why) *why = std::strerror(rc);
    return false;
  }
  // Reap it whenever it ends, so no zombie is left behind; the game never waits.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace engine
