// Every creature drawn alone, as a hunter sees it: close up and at hunting distance through
// the scope. The frames are written as PNGs when WS_RENDER_SNAPSHOTS names a folder, for
// looking at the models; the checks make sure each one shows up at 60 m with its own size.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "render/meshes.h"

namespace render {
namespace {

using testing::GlTest;

constexpr const char* kBirds[] = {"crow", "duck", "eagle", "pigeon", "seagull", "owl", "sparrow"};
constexpr const char* kAnimals[] = {"deer", "fox", "boar", "wolf", "bear"};

// A 4x scope on a 720-pixel-high window, scaled down to this frame's height: the same
// pixels per metre as the player gets through the lens.
float scopeFieldOfView(int frameHeight) {
  constexpr float kHipFov = 65.0f, kMagnification = 4.0f, kWindowHeight = 720.0f;
  float scopedHalf = std::atan(std::tan(glm::radians(kHipFov * 0.5f)) / kMagnification);
  return glm::degrees(2.0f * std::atan(std::tan(scopedHalf) * frameHeight / kWindowHeight));
}

// Frames laid out in a grid, one row per model, for looking at a whole family at once.
class ContactSheet {
 public:
  ContactSheet(int columns, int rows, int cellWidth, int cellHeight)
      : cellW_(cellWidth), cellH_(cellHeight) {
    sheet_.resize(columns * cellWidth, rows * cellHeight);
  }
  // Copies `frame` into cell (column, row); `zoom` > 1 enlarges its centre, pixel by pixel.
  void put(int column, int row, const Image& frame, int zoom = 1) {
    for (int y = 0; y < cellH_; ++y) {
      for (int x = 0; x < cellW_; ++x) {
        int sx = frame.width / 2 + (x - cellW_ / 2) / zoom,
            sy = frame.height / 2 + (y - cellH_ / 2) / zoom;
        const std::uint8_t* p =
            frame.pixel(std::clamp(sx, 0, frame.width - 1), std::clamp(sy, 0, frame.height - 1));
        std::uint8_t* q =
            sheet_.rgba.data() +
            4 * (static_cast<std::size_t>(row * cellH_ + y) * sheet_.width + column * cellW_ + x);
        std::copy(p, p + 4, q);
      }
    }
  }
  const Image& image() const { return sheet_; }

 private:
  int cellW_, cellH_;
  Image sheet_;
};

struct View {
  const char* name;
  engine::Vec3 direction;  // from the model towards the camera
  float distance;          // metres; 0: fitted to the model's size
  bool sky;
};

struct Family {
  const char* mesh;
  std::vector<std::string> species;
  View close[2];
  View far;
  PoseParams moving;  // the pose of the first close-up; the others are at rest
};

class ModelGalleryTest : public GlTest {
 protected:
  Image portrait(const Model& model, const View& view, const PoseParams& pose) {
    const Bounds& b = model.bounds();
    engine::Vec3 centre = (b.min + b.max) * 0.5f;
    Camera camera;
    camera.fieldOfView = view.distance > 0 ? scopeFieldOfView(kHeight) : 30.0f;
    float distance = view.distance > 0 ? view.distance : glm::length(b.size()) * 1.6f;
    camera.position = centre + engine::normalize(view.direction) * distance;
    camera.rotation = engine::lookRotation(centre - camera.position);
    Environment env = environmentPreset(EnvironmentPreset::GrassForest);
    env.shadows = false;
    renderer_->beginFrame(kWidth, kHeight, {0.55f, 0.6f, 0.58f});
    renderer_->beginPass(camera, env, {.drawSky = view.sky, .fog = view.sky});
    renderer_->draw(model, Material{}, engine::Mat4(1.0f), pose);
    renderer_->endPass();
    return grab();
  }

  std::map<std::string, int> drawFamily(const Family& family);

  void save(const Image& image, const std::string& name) {
    if (const char* dir = std::getenv("WS_RENDER_SNAPSHOTS"))
      writePng(std::string(dir) + "/" + name + ".png", image);
  }

  // Pixels that differ from the plain background.
  static int coverage(const Image& img) {
    const Image& blank = background();
    int n = 0;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
      int d = std::abs(img.rgba[i] - blank.rgba[i]) +
              std::abs(img.rgba[i + 1] - blank.rgba[i + 1]) +
              std::abs(img.rgba[i + 2] - blank.rgba[i + 2]);
      if (d > 24) ++n;
    }
    return n;
  }
  static const Image& background() {
    static Image blank = [] {
      renderer_->beginFrame(kWidth, kHeight, {0.55f, 0.6f, 0.58f});
      Image img;
      context_->readPixels(img);
      return img;
    }();
    return blank;
  }
};

// Each model close up, moving and at rest, then at 60 m on the plain background and on
// the sky, both enlarged; returns the pixels each one covers at 60 m.
std::map<std::string, int> ModelGalleryTest::drawFamily(const Family& family) {
  std::map<std::string, int> farPixels;
  ContactSheet sheet(4, static_cast<int>(family.species.size()), kWidth, kHeight);
  int row = 0;
  for (const std::string& species : family.species) {
    const Model* model = library_->get({family.mesh, species, 0});
    EXPECT_TRUE(model) << species;
    if (!model) continue;
    sheet.put(0, row, portrait(*model, family.close[0], family.moving));
    sheet.put(1, row, portrait(*model, family.close[1], {}));
    Image seen = portrait(*model, family.far, {});
    View onSky = family.far;
    onSky.sky = true;
    sheet.put(2, row, seen, 4);
    sheet.put(3, row++, portrait(*model, onSky, {}), 4);
    farPixels[species] = coverage(seen);
  }
  save(sheet.image(), std::string(family.mesh) + "s");
  return farPixels;
}

TEST_F(ModelGalleryTest, BirdsShowAtSixtyMetresThroughTheScopeInSizeOrder) {
  Family birds{"bird",
               {std::begin(kBirds), std::end(kBirds)},
               {{"side", {1.0f, 0.35f, 0.4f}, 0, false}, {"below", {0.3f, -1.0f, 0.5f}, 0, false}},
               {"60m", {0.5f, -0.25f, 1.0f}, 60.0f, false},
               {.flapDegrees = 35}};
  std::map<std::string, int> farPixels = drawFamily(birds);
  for (const auto& [species, pixels] : farPixels)
    EXPECT_GT(pixels, 8) << species << " vanishes at 60 m";
  EXPECT_GT(farPixels["eagle"], farPixels["seagull"]);
  EXPECT_GT(farPixels["seagull"], farPixels["pigeon"]);
  EXPECT_GT(farPixels["crow"], farPixels["sparrow"]);
  EXPECT_GT(farPixels["pigeon"], farPixels["sparrow"]);
}

TEST_F(ModelGalleryTest, AnimalsShowAtSixtyMetresThroughTheScopeInSizeOrder) {
  Family animals{"animal",
                 {std::begin(kAnimals), std::end(kAnimals)},
                 {{"side", {1.0f, 0.3f, 0.7f}, 0, false}, {"back", {-0.8f, 0.3f, -1.0f}, 0, false}},
                 {"60m", {1.0f, 0.08f, 0.5f}, 60.0f, false},
                 {.strideDegrees = 20}};
  std::map<std::string, int> farPixels = drawFamily(animals);
  EXPECT_GT(farPixels["bear"], farPixels["wolf"]);
  EXPECT_GT(farPixels["deer"], farPixels["fox"]);
  EXPECT_GT(farPixels["wolf"], farPixels["fox"]);
  EXPECT_GT(farPixels["fox"], 150);
}

}  // namespace
}  // namespace render
