/*
 * Keeps the two consent values in a small text file and reads them back. format writes version,
 * status and privacy lines and closes them with a hash of that text; parse accepts the text only
 * if the hash matches, and then checks the fields. read falls back to the default values when that
 * fails, and write puts format's text in place through a temporary file.
 */
#include "sdk/consent/consent_store.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/content_hash.h"
#include "engine/core/log.h"

namespace sdk::consent {
namespace {

constexpr int kVersion = 1;
constexpr std::uintmax_t kMaxFileBytes = 4096;

// A whole decimal number within [lo, hi]; nothing else.
bool readInt(std::string_view text, int lo, int hi, int& out) {
  // Three digits at most keep the value below 1000, so it cannot overflow.
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

}  // namespace

ConsentStore::ConsentStore(std::string dataDir) : dataDir_(std::move(dataDir)) {
  if (!dataDir_.empty()) path_ = (std::filesystem::path(dataDir_) / kFileName).string();
}

std::string ConsentStore::format(const StoredConsent& consent) {
  const std::string body =
      fmt::format("version={}\nstatus={}\nprivacy={}\n", kVersion, static_cast<int>(consent.status),
                  static_cast<int>(consent.privacy));
  return body + fmt::format("check={:016x}\n", engine::contentHash(body));
}

bool ConsentStore::parse(const std::string& text, StoredConsent& out) {
  // The check must start a line, and the comparison below runs to the end of the text, so anything
  // after it or a missing final newline is refused.
  const auto checkAt = text.rfind("check=");
  if (checkAt == std::string::npos || (checkAt > 0 && text[checkAt - 1] != '\n')) return false;
  const std::string_view body(text.data(), checkAt);
  if (text.substr(checkAt) != fmt::format("check={:016x}\n", engine::contentHash(body))) return false;

  struct Field {
    std::string_view key;
    int max;
    int value = -1;
  };
  // The limits for status and privacy are the highest enumerator values, Obtained = 3 and Required
  // = 2; a new enumerator needs a higher limit here.
  std::array<Field, 3> fields{{{"version", 999}, {"status", 3}, {"privacy", 2}}};
  std::istringstream lines{std::string(body)};
  std::string line;
  while (std::getline(lines, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string_view key(line.data(), eq);
    Field* field = nullptr;
    for (auto& f : fields) {
      if (f.key == key) field = &f;
    }
    // Unknown keys, repeated keys and values out of range all mean damage.
    if (!field || field->value != -1) return false;
    if (!readInt(std::string_view(line).substr(eq + 1), 0, field->max, field->value)) return false;
  }
  const auto [version, status, privacy] =
      std::tuple(fields[0].value, fields[1].value, fields[2].value);
  if (version != kVersion || status < 0 || privacy < 0) return false;
  out.status = static_cast<ConsentStatus>(status);
  out.privacy = static_cast<PrivacyOptionsRequirementStatus>(privacy);
  return true;
}

StoredConsent ConsentStore::read() const {
  StoredConsent consent;
  if (path_.empty()) return consent;
  std::error_code ec;
  // A missing file is normal before the first write, so it gives no warning.
  if (!std::filesystem::exists(path_, ec)) return consent;
  const auto size = std::filesystem::file_size(path_, ec);
  std::string text;
  // An oversized file is not loaded; text stays empty and takes the same path as a damaged one.
  if (!ec && size <= kMaxFileBytes) {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  StoredConsent parsed;
  if (text.empty() || !parse(text, parsed)) {
    engine::logWarning("consent: the stored consent in {} is damaged; reading it as unknown",
                       path_);
    return consent;
  }
  return parsed;
}

void ConsentStore::write(const StoredConsent& consent) const {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  const std::string temp = path_ + ".tmp";
  {
    // The block closes the stream before the rename, and the flush brings a failed write to light
    // while the old file is still in place.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << format(consent);
    out.flush();
    if (!out) {
      engine::logError("consent: could not write {}", temp);
      return;
    }
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) engine::logError("consent: could not replace {}: {}", path_, ec.message());
}

void ConsentStore::erase() const {
  if (path_.empty()) return;
  std::error_code ec;
  // Removing a file that does not exist sets no error.
  std::filesystem::remove(path_, ec);
  if (ec) engine::logError("consent: could not remove {}: {}", path_, ec.message());
}

}  // namespace sdk::consent
