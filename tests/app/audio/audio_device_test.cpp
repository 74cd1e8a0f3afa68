// End to end through SDL: a runtime plays a shot on an audio source and the mixer's
// device, on SDL's disk driver, writes what is heard to a file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <optional>

#include "app/audio/audio_mixer.h"
#include "audio_test_util.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/media.h"

namespace {

class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ws_audio_disk_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "clips");
    std::ofstream(dir / "clips" / "sounds.json")
        << R"({"clips": [{"name": "shot", "length": 1.2, "synth": "rifle_shot"}]})";
    output = dir / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    engine::registerMediaTypes();
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(dir);
  }

  // The samples written while a source plays the shot for half a second; nullopt when
  // SDL cannot open its disk driver here.
  std::optional<std::vector<std::int16_t>> playShot(bool mute) {
    engine::RuntimeOptions options;
    options.assetDir = dir;
    engine::Runtime runtime(options);
    engine::Entity& eye = runtime.createEntity("Eye");
    eye.setTag(engine::Camera::kMainCameraTag);
    eye.addComponent<engine::Camera>();
    engine::Entity& gun = runtime.createEntity("Gun");
    gun.transform().setPosition({0.3f, -0.2f, 0.6f});
    auto& source = gun.addComponent<engine::AudioSource>();
    source.setClip("shot");
    source.setMute(mute);
    {
      app::AudioMixer mixer;
      if (mixer.driver() != "disk") return std::nullopt;
      mixer.loadClips(runtime);
      source.play();
      for (int frame = 0; frame < 30; ++frame) {
        runtime.step(1.0 / 60);
        mixer.update(runtime);
        SDL_Delay(16);
      }
    }  // closing the device flushes the file
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::filesystem::path dir, output;
};

}  // namespace

TEST_F(DiskOutput, APlayingSourceIsHeardAndAMutedOneIsNot) {
  const auto heard = playShot(false);
  if (!heard) GTEST_SKIP() << "SDL's disk audio driver cannot open here";
  ASSERT_GT(heard->size(), 2u * 48000 / 4);  // a quarter of a second at the least
  EXPECT_GT(audiotest::peak(*heard), 10000);
  // The gun is to the right of the eye: the right channel is the louder.
  EXPECT_GT(audiotest::rms(*heard, 1), audiotest::rms(*heard, 0));

  const auto muted = playShot(true);
  ASSERT_TRUE(muted);
  ASSERT_GT(muted->size(), 2u * 48000 / 4);
  EXPECT_EQ(audiotest::peak(*muted), 0);
}
