/*
 * Looks up configured links by key and opens them through the device service. The file is read
 * once, on the first lookup, into a map kept for the life of the process, so later edits to it
 * have no effect until a restart. A missing file, a missing key and an empty link all yield an
 * empty string, which openMenuLink treats as nothing to open.
 */
#include "game/framework/store_links.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/value.h"
#include "engine/device/device.h"

namespace game {
namespace {
constexpr const char* kLinksFile = "config/links.json";

std::map<std::string, std::string, std::less<>> readLinks(const engine::Runtime& runtime) {
  std::map<std::string, std::string, std::less<>> links;
  const auto file = runtime.options().assetDir / kLinksFile;
  std::ifstream in(file);
  if (!in) return links;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto value = engine::Value::parse(text.str(), &error);
  if (!value || !value->isObject()) {
    engine::logError("{}: not a JSON object of links ({}); every link is empty", file.string(),
                     error);
    return links;
  }
  // Values that are not strings are skipped: {"a": "x", "b": 3} yields only the link for a.
  for (const auto& [key, link] : value->asObject())
    if (link.isString()) links[key] = link.asString();
  return links;
}
}  // namespace

std::string menuLink(const engine::Runtime& runtime, std::string_view key) {
  static const auto links = readLinks(runtime);
  const auto it = links.find(key);
  return it == links.end() ? std::string() : it->second;
}

void openMenuLink(engine::Runtime& runtime, std::string_view key) {
  const std::string link = menuLink(runtime, key);
  if (link.empty()) {
    static std::set<std::string, std::less<>> reported;
    // emplace reports true only when the key is new, which limits the message to once per key.
    if (reported.emplace(key).second) engine::logInfo("No link configured for {}", key);
    return;
  }
  runtime.service<engine::Device>().openUrl(link);
}

}  // namespace game
