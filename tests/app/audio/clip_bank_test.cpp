/*
 * Tests how the clip bank turns table entries into samples, from the real sound table and from
 * small tables written to a temporary folder. The fixture writes a table and WAV files, a Runtime
 * reads them as its assets, and a ClipBank loads from that Runtime either while the test waits or
 * in the background. Results are checked through sample counts, peaks and the log lines added
 * since the test began. Together the cases cover length fitting, refused paths, reports of silent
 * clips, caching and the lifetime of background work.
 */
#include "app/audio/clip_bank.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "audio_test_util.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/value.h"
#include "engine/media/clip_library.h"

using app::ClipBank;
using app::ClipSamples;

namespace {

// A 16-bit PCM WAV file of a sine tone.
void writeWav(const std::filesystem::path& file, int rate, int channels, float seconds) {
  // Half a second at 22050 Hz gives 11025 frames; in stereo that is 44100 bytes of data.
  const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  const std::uint32_t bytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::ofstream out(file, std::ios::binary);
  // Writes the value's bytes as they lie in memory, which matches WAV's little-endian order on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
  // data.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long; the 1 after it marks plain PCM.
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, followed by bytes per frame: 88200 and 4 for 22050 Hz stereo.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      // A 440 Hz tone with amplitude 12000, the same in every channel, so mixing down to mono by
      // averaging keeps its level. The peak checks rely on it being well above their thresholds.
      const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * i / rate));
      u16(static_cast<std::uint16_t>(v));
    }
}

// Rounds instead of truncating, because a float length such as 0.1f is not exact: 0.1 s at 48000
// Hz must count as 4800 samples.
std::size_t samplesOf(float length, int rate) {
  return static_cast<std::size_t>(std::lround(length * static_cast<float>(rate)));
}

// Gives each test its own asset folder and a mark in the log, so neither files nor messages of
// other tests can satisfy its checks.
class TempAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ws_audio_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "clips");
    std::filesystem::create_directories(dir / "sounds");
    // Taken last in the setup; logged() looks only at lines from here on.
    logStart = engine::log::lineCount();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Takes the entries of the "clips" array as JSON text, separated by commas; an empty string
  // makes an empty table.
  void writeTable(const std::string& clips) {
    std::ofstream(dir / "clips" / "sounds.json") << "{\"clips\": [" << clips << "]}";
  }
  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }
  // Runtime options that read the assets from `dir`.
  engine::RuntimeOptions assets() const {
    engine::RuntimeOptions options;
    options.assetDir = dir;
    return options;
  }

  std::filesystem::path dir;
  std::size_t logStart = 0;
};

}  // namespace

// The real table: no clip is left silent, every clip lasts exactly its table length, and
// the music and ambience beds are heard at the listener.
TEST(ClipBankTable, EveryClipOfTheSoundTableHasSamplesOfItsLength) {
  engine::Runtime runtime;
  ClipBank bank;
  bank.loadTable(runtime);
  EXPECT_TRUE(bank.missing().empty()) << "clips without samples: " << ::testing::PrintToString(bank.missing());

  // The table is parsed again here, independently of the bank, so the expected names and lengths
  // do not come from the code under test.
  std::ifstream in(runtime.options().assetDir / "clips" / "sounds.json");
  std::stringstream text;
  text << in.rdbuf();
  const auto table = engine::Value::parse(text.str());
  ASSERT_TRUE(table);
  std::size_t checked = 0;
  for (const engine::Value& entry : table->find("clips")->asArray()) {
    const std::string& name = entry.find("name")->asString();
    const ClipSamples* clip = bank.find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->samples.size(), samplesOf(static_cast<float>(entry.find("length")->asDouble()), clip->rate)) << name;
    // A buffer of the right length could still be silence, so the level is checked too.
    EXPECT_GT(audiotest::peak(clip->samples), 1000) << name;
    ++checked;
  }
  // Guards against the loop passing because the table held almost nothing.
  EXPECT_GT(checked, 6u);
  struct Kind {
    const char* name;
    bool music, spatial;
  };
  // One clip of each kind: music, a bed that is neither music nor spatial, and a spatial effect.
  for (const Kind k : {Kind{"music_menu", true, false}, Kind{"ambience_forest", false, false},
                       Kind{"rifle_shot", false, true}}) {
    const ClipSamples* clip = bank.find(k.name);
    ASSERT_NE(clip, nullptr) << k.name;
    EXPECT_EQ(clip->music, k.music) << k.name;
    EXPECT_EQ(clip->spatial, k.spatial) << k.name;
  }
}

TEST_F(TempAssets, FilesLoadInsideTheSoundFolderAndEveryClipWithoutSamplesIsReported) {
  writeWav(dir / "sounds" / "beep.wav", 22050, 2, 0.5f);
  // A readable WAV just outside the sound folder: "outside" must be turned down for its path, not
  // because the file is absent.
  writeWav(dir / "secret.wav", 22050, 1, 0.5f);
  // Each entry takes a different route: a fitting file, a file shorter than its length, a
  // forbidden path with a recipe to fall back on, a missing file without one, no source at all,
  // and zero length.
  writeTable(R"({"name": "beep", "length": 0.5, "file": "beep.wav"},
                {"name": "longer", "length": 0.8, "file": "beep.wav"},
                {"name": "outside", "length": 0.2, "file": "../secret.wav", "synth": "ui_click"},
                {"name": "unreadable", "length": 0.3, "file": "missing.wav"},
                {"name": "mystery", "length": 1.0},
                {"name": "nothing", "length": 0})");
  engine::Runtime runtime(assets());
  ClipBank bank;
  bank.loadTable(runtime);

  // Converted to the mixer's rate and to mono, and fitted to the table's length.
  const ClipSamples* beep = bank.find("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->rate, 48000);
  EXPECT_EQ(beep->samples.size(), samplesOf(0.5f, 48000));
  EXPECT_GT(audiotest::peak(beep->samples), 8000);
  ASSERT_NE(bank.find("longer"), nullptr);
  // The file's 0.5 s make 24000 samples at 48000 Hz; padding brings them to 38400.
  EXPECT_EQ(bank.find("longer")->samples.size(), samplesOf(0.8f, 48000));
  EXPECT_TRUE(logged("sound clip 'longer': its file lasts 0.500 s but the table says 0.800 s; it is padded"));

  // A path out of the sound folder is refused; the recipe stands in.
  EXPECT_TRUE(logged("sound clip 'outside': \"file\" '../secret.wav' must be a relative path inside"));
  ASSERT_NE(bank.find("outside"), nullptr);
  EXPECT_EQ(bank.find("outside")->samples.size(), samplesOf(0.2f, 48000));

  EXPECT_TRUE(logged("sound clip 'unreadable': cannot read"));
  // Listed in table order. "outside" is absent because its recipe supplied samples.
  EXPECT_EQ(bank.missing(), (std::vector<std::string>{"unreadable", "mystery"}));
  EXPECT_TRUE(logged("audio: 2 sound clip(s) have no samples (no \"synth\" recipe or \"file\") and stay silent: unreadable, mystery"));
  ASSERT_NE(bank.find("nothing"), nullptr);  // a clip of no length needs no samples
  EXPECT_TRUE(bank.find("nothing")->samples.empty());
}

TEST_F(TempAssets, ClipsOutsideTheTableArePreparedOnFirstUseAndReportedOnce) {
  writeTable("");
  engine::Runtime runtime(assets());
  // No table is loaded into this bank, so every clip below has to be made by prepare().
  ClipBank bank(dir);
  engine::Value entry = engine::Value::Object{};
  entry["synth"] = "ui_click";
  const engine::SoundClip click{"generated_click", 0.1f, entry};
  const ClipSamples* first = bank.prepare(click);
  ASSERT_NE(first, nullptr);
  // Comparing pointers shows that the second call returns the stored clip instead of an equal
  // copy.
  EXPECT_EQ(bank.prepare(click), first);  // made once
  EXPECT_EQ(first->samples.size(), samplesOf(0.1f, 48000));
  // The same name at another length is made again; the old samples stay valid.
  const engine::SoundClip longer{"generated_click", 0.2f, entry};
  EXPECT_EQ(bank.prepare(longer)->samples.size(), samplesOf(0.2f, 48000));
  // Reads through the old pointer after the remake, so a bank that overwrote or freed the first
  // clip would fail here.
  EXPECT_EQ(first->samples.size(), samplesOf(0.1f, 48000));

  const engine::SoundClip silent{"unknown_thing", 1.0f, {}};
  EXPECT_EQ(bank.prepare(silent), nullptr);
  // The second request must fail as quietly as the count below demands: one report per clip, not
  // per call.
  EXPECT_EQ(bank.prepare(silent), nullptr);
  std::size_t reports = 0;
  for (const auto& line : engine::log::linesSince(logStart))
    reports += line.text.find("'unknown_thing' has no samples") != std::string::npos;
  EXPECT_EQ(reports, 1u);
}

TEST_F(TempAssets, PathInsideRefusesEveryWayOut) {
  std::filesystem::create_directories(dir / "sounds" / "sub");
  // The link leads from inside the sound folder back to its parent, so "up/secret.wav" looks
  // harmless as text and is caught only when links are resolved.
  std::filesystem::create_symlink(dir, dir / "sounds" / "up");
  const auto base = dir / "sounds";
  struct Case {
    const char* relative;
    bool inside;
  };
  // No a.wav is created, so an accepted path need not exist. "sub/../../a.wav" starts inside but
  // climbs one level too far, and an empty path is refused.
  for (const Case c : {Case{"a.wav", true}, Case{"sub/a.wav", true}, Case{"../a.wav", false},
                       Case{"sub/../../a.wav", false}, Case{"/etc/passwd", false}, Case{"", false},
                       Case{"up/secret.wav", false}}) {
    // pathInside answers a refusal with an empty path.
    EXPECT_EQ(!app::pathInside(base, c.relative).empty(), c.inside) << c.relative;
  }
}

// Started in the background, the bank settles files and reports every clip without
// samples at once; synthesised clips, a bed asked for among them, arrive later with
// the very samples the waiting load makes.
TEST_F(TempAssets, ABackgroundStartReportsAtOnceAndMakesTheSameSamples) {
  writeWav(dir / "sounds" / "beep.wav", 22050, 1, 0.5f);
  writeTable(R"({"name": "beep", "length": 0.5, "file": "beep.wav"},
                {"name": "click", "length": 0.1, "synth": "ui_click"},
                {"name": "bed", "length": 1.5, "synth": "ambience_forest"},
                {"name": "mystery", "length": 1.0})");
  engine::Runtime runtime(assets());
  // Loaded in the waiting way to serve as the reference for the samples made in the background.
  ClipBank waited;
  waited.loadTable(runtime);

  ClipBank bank;
  bank.startTable(runtime);
  // Checked before finishBackground(): a clip without a source is known at the start, while
  // pending clips must not be counted as missing.
  EXPECT_EQ(bank.missing(), (std::vector<std::string>{"mystery"}));
  EXPECT_TRUE(logged("audio: 1 sound clip(s) have no samples (no \"synth\" recipe or \"file\") and stay silent: mystery"));
  ASSERT_NE(bank.find("beep"), nullptr);  // files are read at the start
  EXPECT_EQ(bank.find("beep")->samples, waited.find("beep")->samples);
  EXPECT_TRUE(bank.pending("bed"));
  const engine::SoundClip* bed = runtime.service<engine::ClipLibrary>().sound("bed");
  ASSERT_NE(bed, nullptr);
  // A null result here means not ready yet, unlike the null for a clip that has no samples;
  // pending() tells the two apart.
  EXPECT_EQ(bank.prepare(*bed), nullptr);  // asked for: made next, not here
  EXPECT_TRUE(bank.pending("bed"));

  // Waits for the remaining clips, after which find() can be checked without a race against the
  // thread.
  bank.finishBackground();
  for (const char* name : {"click", "bed"}) {
    EXPECT_FALSE(bank.pending(name)) << name;
    ASSERT_NE(bank.find(name), nullptr) << name;
    EXPECT_EQ(bank.find(name)->samples, waited.find(name)->samples) << name;
    EXPECT_EQ(bank.find(name)->spatial, waited.find(name)->spatial) << name;
  }
  // Once finished, prepare() returns the bank's own clip and makes no second one.
  EXPECT_EQ(bank.prepare(*bed), bank.find("bed"));
  EXPECT_EQ(bank.missing(), (std::vector<std::string>{"mystery"}));
}

// The background thread needs nothing of the runtime that listed the clips: the runtime
// may go first, and a bank may go while its thread is busy.
TEST_F(TempAssets, BackgroundClipsOutliveTheirRuntime) {
  writeTable(R"({"name": "bed", "length": 2.0, "synth": "music_calm"},
                {"name": "click", "length": 0.1, "synth": "ui_click"})");
  // Both are declared outside the block so that they outlive the runtime.
  ClipBank bank, dropped;
  {
    engine::Runtime runtime(assets());
    bank.startTable(runtime);
    dropped.startTable(runtime);
    // Asks for the long bed so that this bank has work under way; the result does not matter. It
    // is never waited for, so its destructor has to cope with an unfinished thread.
    dropped.prepare(*runtime.service<engine::ClipLibrary>().sound("bed"));
  }
  bank.finishBackground();
  ASSERT_NE(bank.find("bed"), nullptr);
  // The full length and an audible level show that the work was completed after the runtime had
  // gone.
  EXPECT_EQ(bank.find("bed")->samples.size(), samplesOf(2.0f, bank.find("bed")->rate));
  EXPECT_GT(audiotest::peak(bank.find("bed")->samples), 1000);
}
